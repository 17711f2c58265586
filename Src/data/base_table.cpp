/*
 * Keeps the scenario's base table in one module block, where each base record is a head followed
 * by kBuildingsPerBase building records. Every accessor reaches a record through baseAt or
 * buildingAt, which check the index against the live base count; when that check fails, the
 * accessor returns a fixed default instead. The block must be allocated and loaded before the
 * accessors give real values, and it is freed again at the values reset stage. A building's status
 * byte packs a six-bit state together with two repair bits, and its maximum endurance is stored as
 * a byte counting kEnduranceStep steps. placeBdD ties a base's standing buildings to the building
 * cells of the loaded battle map, and stepBDrepair runs one day of fortification work, charging or
 * refunding the owner's points through the country table.
 */
#include "data/base_table.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "data/country_table.h"
#include "data/data_module.h"
#include "data/map_point.h"
#include "data/scenario_record.h"
#include "data/tactical_map.h"
#include "data/terrain_attributes.h"
#include "platform/sys/cp932.h"
#include "shell/state_resets.h"

namespace {

// The whole table, kBaseTableSize bytes once allocated; only the first liveBases() records of it
// are loaded and saved.
ModuleTable gBases;
// Frees the table when the values reset stage runs; from then on every accessor gives its default
// until allocBaseData succeeds again.
const StateReset kStateReset(ResetStage::Values, [] { freeBaseData(); });

constexpr std::string_view kBaseKind = "基地番号";
constexpr std::string_view kBuildingKind = "建物番号";
constexpr std::string_view kNodeKind = "ノードインデックス";

// Ceiling on a country's points when a fortification refund is added to them.
constexpr DWORD kMaxCPoint = 999999;

// Head fields.
constexpr std::uint32_t kStatus = 0;
constexpr std::uint32_t kOwner = 1;
constexpr std::uint32_t kName = 2;
constexpr std::uint32_t kCode = 18;
constexpr std::uint32_t kMapNo = 21;
constexpr std::uint32_t kPosition = 22;
constexpr std::uint32_t kPoints = 26;
constexpr std::uint32_t kCts = 28;
constexpr std::uint32_t kStrScout = 30;
constexpr std::uint32_t kTrans = 32;
constexpr std::uint32_t kWaitSupport = 33;
constexpr std::uint32_t kNodes = 34;
constexpr std::uint32_t kRoadBits = 40;
constexpr WORD kNodeCount = 6;

// Building fields.
constexpr std::uint32_t kBdStatus = 0;
constexpr std::uint32_t kBdKind = 1;
constexpr std::uint32_t kBdNoNormal = 2;
constexpr std::uint32_t kBdMaxEndu = 3;
constexpr std::uint32_t kBdEndurance = 4;
constexpr std::uint32_t kBdPosition = 6;
constexpr std::uint32_t kBdFortress = 8;
// In a building's status byte, the low six bits are its state and the top two bits are its repair
// setting; setBdDstatus and setBdDrepair each keep the other part intact.
constexpr BYTE kStatusBits = 0x3F;
constexpr BYTE kRepairGoesSlow = 0x40; // check gives 2
constexpr BYTE kRepairStopped = 0x80;  // check gives 0
// The state that standing() tests for; firstOfKind, usableFacility, placeBdD and searchBdDposition
// consider only buildings in it.
constexpr BYTE kBuildingStanding = 2;

// Scout strengths written by compBDstrScout: the larger one when a standing radar exists, the
// smaller one otherwise.
constexpr WORD kScoutWithRadar = 200;
constexpr WORD kScoutPlain = 50;

// Null when the index fails checkRange against liveBases or the table is not allocated; every
// accessor below turns this null into its default value.
BYTE* baseAt(WORD base, std::string_view accessor) {
    if (!checkRange(base, liveBases(), kBaseKind, accessor) || !gBases.allocated()) return nullptr;
    return gBases.data() + base * kBaseRecordSize;
}

// The base is checked first and the building index against kBuildingsPerBase second, so a bad base
// never reaches the building check.
BYTE* buildingAt(WORD base, WORD b, std::string_view accessor) {
    BYTE* record = baseAt(base, accessor);
    if (record == nullptr || !checkRange(b, kBuildingsPerBase, kBuildingKind, accessor)) return nullptr;
    return record + kBaseHeadSize + b * kBuildingRecordSize;
}

bool standing(const BYTE* building) {
    return (building[kBdStatus] & kStatusBits) == kBuildingStanding;
}

BuildingKind kindOf(const BYTE* building) {
    return static_cast<BuildingKind>(building[kBdKind]);
}

// The first standing building of a kind in a base record already checked; kNoBuilding for none.
WORD firstOfKind(const BYTE* record, BuildingKind kind) {
    // Record order decides: with two standing radars, the lower index is returned, and
    // getBDstrScout and checkBDstayPort judge only that one.
    for (WORD b = 0; b < kBuildingsPerBase; ++b) {
        const BYTE* building = record + kBaseHeadSize + b * kBuildingRecordSize;
        if (standing(building) && kindOf(building) == kind) return b;
    }
    return kNoBuilding;
}

const BYTE* buildingOf(const BYTE* record, WORD b) {
    return record + kBaseHeadSize + b * kBuildingRecordSize;
}

// A standing building of the kind that keeps more than a quarter of its maximum endurance.
BYTE usableFacility(WORD base, BuildingKind kind, std::string_view accessor) {
    const BYTE* record = baseAt(base, accessor);
    if (record == nullptr) return 0;
    for (WORD b = 0; b < kBuildingsPerBase; ++b) {
        const BYTE* building = buildingOf(record, b);
        if (!standing(building) || kindOf(building) != kind) continue;
        // Example: a maximum of 1000 with endurance 250 gives 1000 < 1000, so the building is not
        // usable; endurance 251 makes it usable. Any one qualifying building of the kind is
        // enough, so a worn first port does not hide a sound second one.
        const std::uint32_t maximum = building[kBdMaxEndu] * kEnduranceStep;
        if (maximum < std::uint32_t{loadLe16(building + kBdEndurance)} * 4) return 1;
    }
    return 0;
}

// Indexed by the building kind byte; getBdDsName refuses kinds at or past kBuildingKindCount
// before indexing.
const char* const kBuildingNames[kBuildingKindCount] = {
    "基地司令部", "飛行場", "港湾施設", "基地砲台",   "電探施設", "都市", "首都",
    "工場",       "工場",   "工場",     "燃料タンク", "基地砲台", "閘門",
};

} // namespace

WORD liveBases() {
    // Capped so that a scenario count above kMaxBases never sends an index past the allocated
    // table.
    return std::min<WORD>(getSDnumBase(), kMaxBases);
}

int allocBaseData() {
    // Returns 1 on success; loadBaseData and saveBaseData refuse to run until this has succeeded.
    return gBases.allocate(kBaseTableSize) ? 1 : 0;
}
int freeBaseData() {
    return gBases.release() ? 1 : 0;
}
std::uint32_t sizeBaseData() {
    // Only the live records are written to and read from the file; the rest of the allocated block
    // is left as it is.
    return liveBases() * kBaseRecordSize;
}
int loadBaseData(HANDLE file) {
    if (!gBases.allocated()) return 0;
    return loadRawBlock(file, gBases.bytes().first(sizeBaseData()));
}
int saveBaseData(HANDLE file) {
    if (!gBases.allocated()) return 0;
    return saveRawBlock(file, gBases.bytes().first(sizeBaseData()));
}

BYTE getBDstatus(WORD base) {
    const BYTE* record = baseAt(base, "getBDstatus");
    return record != nullptr ? record[kStatus] : 0;
}

void setBDstatus(WORD base, BYTE status) {
    if (BYTE* record = baseAt(base, "setBDstatus")) record[kStatus] = status;
}

WORD getBDcts(WORD base) {
    const BYTE* record = baseAt(base, "getBDcts");
    return record != nullptr ? loadLe16(record + kCts) : 0;
}

void setBDcts(WORD base, WORD value) {
    if (BYTE* record = baseAt(base, "setBDcts")) storeLe16(record + kCts, value);
}

BYTE getBDtrans(WORD base) {
    const BYTE* record = baseAt(base, "getBDtrans");
    return record != nullptr ? record[kTrans] : 0;
}

void setBDtrans(WORD base, BYTE value) {
    if (BYTE* record = baseAt(base, "setBDtrans")) record[kTrans] = value;
}

BYTE getBDnoMap(WORD base) {
    const BYTE* record = baseAt(base, "getBDnoMap");
    return record != nullptr ? record[kMapNo] : 0;
}

BYTE checkBDexistence(WORD base) {
    const BYTE* record = baseAt(base, "checkBDexistence");
    // Any nonzero status byte counts as existing, while checkBDenter and searchBDposition require
    // the low two bits to equal exactly 1.
    return record != nullptr && record[kStatus] != 0 ? 1 : 0;
}

BYTE checkBDenter(WORD base) {
    const BYTE* record = baseAt(base, "checkBDenter");
    return record != nullptr && (record[kStatus] & 0x03) == 0x01 ? 1 : 0;
}

BYTE checkBDscecret(WORD base) {
    const BYTE* record = baseAt(base, "checkBDscecret");
    return record != nullptr && (record[kStatus] & 0x08) != 0 ? 1 : 0;
}

BYTE getBDnoCountry(WORD base) {
    const BYTE* record = baseAt(base, "getBDnoCountry");
    return record != nullptr ? record[kOwner] : 0;
}

void setBDnoCountry(WORD base, BYTE country) {
    BYTE* record = baseAt(base, "setBDnoCountry");
    // Owners from 0 up to kNoOwner inclusive are accepted; stepFortification treats kNoOwner and
    // above as a base without a paying country.
    if (record == nullptr || !checkRange(country, kNoOwner + 1, "国番号", "setBDnoCountry")) return;
    record[kOwner] = country;
}

BYTE* pgetBDnameBase(WORD base) {
    // A pointer into the record itself, valid while the table stays allocated; writing through it
    // changes the base.
    BYTE* record = baseAt(base, "pgetBDnameBase");
    return record != nullptr ? record + kName : nullptr;
}

BYTE* pgetBDnamebase(WORD base) {
    BYTE* record = baseAt(base, "pgetBDnamebase");
    return record != nullptr ? record + kCode : nullptr;
}

void getBDposition(WORD base, WORD* out) {
    const BYTE* record = baseAt(base, "getBDposition");
    if (record == nullptr || out == nullptr) return;
    out[0] = loadLe16(record + kPosition);
    out[1] = loadLe16(record + kPosition + 2);
}

DWORD getBDpositionPoint(WORD base) {
    // A missing base leaves these zeros in place, so it packs to the point (0, 0).
    WORD at[2] = {0, 0};
    getBDposition(base, at);
    return packMapPoint(at[0], at[1]);
}

WORD getBDpoint(WORD base) {
    const BYTE* record = baseAt(base, "getBDpoint");
    if (record == nullptr) return 0;
    const WORD points = loadLe16(record + kPoints);
    // Without a standing factory, the stored points are returned unscaled.
    const WORD factory = firstOfKind(record, BuildingKind::Factory);
    if (factory == kNoBuilding) return points;
    const BYTE* building = buildingOf(record, factory);
    const std::uint32_t maximum = building[kBdMaxEndu] * kEnduranceStep;
    // A factory without a maximum cannot scale anything: the base keeps its full value.
    if (maximum == 0) return points;
    // The points are scaled by the first standing factory's endurance over its maximum: 300 points
    // at endurance 500 of 1000 give 150. Endurance above the maximum can scale the result past the
    // stored points, which is why it is capped at 0xFFFF.
    const std::uint32_t scaled = std::uint32_t{points} * loadLe16(building + kBdEndurance) / maximum;
    return static_cast<WORD>(std::min<std::uint32_t>(scaled, 0xFFFF));
}

BYTE getBDnode(WORD base, WORD n) {
    const BYTE* record = baseAt(base, "getBDnode");
    if (record == nullptr || !checkRange(n, kNodeCount, kNodeKind, "getBDnode")) return 0;
    return record[kNodes + n];
}

BYTE checkBDnodeRoad(WORD base, WORD n) {
    const BYTE* record = baseAt(base, "checkBDnodeRoad");
    if (record == nullptr || !checkRange(n, kNodeCount, kNodeKind, "checkBDnodeRoad")) return 0;
    // Bit n of the road byte belongs to node n, with n from 0 to 5 after the range check.
    return (record[kRoadBits] >> n) & 1;
}

bool readBaseRoadFields(std::span<BaseRoadFields> out) {
    // Fills out from base 0 upward, one entry per record; asking for more entries than there are
    // live bases, or having no table, fails before anything is written.
    if (out.size() > liveBases() || !gBases.allocated()) return false;
    const BYTE* record = gBases.data();
    for (BaseRoadFields& fields : out) {
        fields.status = record[kStatus];
        fields.owner = record[kOwner];
        fields.trans = record[kTrans];
        fields.roads = record[kRoadBits];
        std::copy_n(record + kNodes, kNodeCount, fields.nodes.begin());
        record += kBaseRecordSize;
    }
    return true;
}

BYTE getBDwaitSupport(WORD base) {
    const BYTE* record = baseAt(base, "getBDwaitSupport");
    // A missing base reports 8.
    return record != nullptr ? record[kWaitSupport] : 8;
}

void setBDwaitSupport(WORD base, BYTE value) {
    if (BYTE* record = baseAt(base, "setBDwaitSupport")) record[kWaitSupport] = value;
}

void compBDstrScout(WORD base) {
    BYTE* record = baseAt(base, "compBDstrScout");
    if (record == nullptr) return;
    // Only whether a standing radar exists counts here, not its endurance; getBDstrScout adds the
    // endurance check when the value is read.
    const bool radar = firstOfKind(record, BuildingKind::Radar) != kNoBuilding;
    storeLe16(record + kStrScout, radar ? kScoutWithRadar : kScoutPlain);
}

WORD getBDstrScout(WORD base) {
    const BYTE* record = baseAt(base, "getBDstrScout");
    if (record == nullptr) return 0;
    const WORD radar = firstOfKind(record, BuildingKind::Radar);
    // A standing radar at endurance 0 lowers the reported strength to the plain value without
    // rewriting the stored one, so repairing the radar brings the stored value back.
    if (radar != kNoBuilding && loadLe16(buildingOf(record, radar) + kBdEndurance) == 0) return kScoutPlain;
    return loadLe16(record + kStrScout);
}

BYTE checkEnablePort(WORD base) {
    return usableFacility(base, BuildingKind::Port, "checkEnablePort");
}

BYTE checkEnableAirport(WORD base) {
    return usableFacility(base, BuildingKind::Airfield, "checkEnableAirport");
}

BYTE checkBDstayPort(WORD base) {
    constexpr BYTE kNoPort = 2;
    const BYTE* record = baseAt(base, "checkBDstayPort");
    // A base that is not there has no port to stay in.
    if (record == nullptr) return kNoPort;
    // Returns 2 when no port stands, 0 when usableFacility finds a usable one, and 1 when a port
    // stands but none keeps more than a quarter of its endurance.
    if (firstOfKind(record, BuildingKind::Port) == kNoBuilding) return kNoPort;
    return checkEnablePort(base) != 0 ? 0 : 1;
}

// Building fields.

BYTE getBdDstatus(WORD base, WORD b) {
    const BYTE* building = buildingAt(base, b, "getBdDstatus");
    // Only the state bits are returned; the repair setting is read through checkBdDrepair.
    return building != nullptr ? building[kBdStatus] & kStatusBits : 0;
}

void setBdDstatus(WORD base, WORD b, BYTE status) {
    // The status has six bits; a larger value must not spill into the repair setting.
    if (BYTE* building = buildingAt(base, b, "setBdDstatus"))
        building[kBdStatus] =
            static_cast<BYTE>((building[kBdStatus] & ~kStatusBits) | (status & kStatusBits));
}

void setBdDrepair(WORD base, WORD b, BYTE value) {
    BYTE* building = buildingAt(base, b, "setBdDrepair");
    if (building == nullptr) return;
    // Keeps the state bits and sets exactly one repair bit, clearing the other: value 0 slows
    // repair, and any other value stops it.
    building[kBdStatus] = static_cast<BYTE>((building[kBdStatus] & kStatusBits) |
                                            (value == 0 ? kRepairGoesSlow : kRepairStopped));
}

void resetBdDrepair(WORD base, WORD b) {
    if (BYTE* building = buildingAt(base, b, "resetBdDrepair")) building[kBdStatus] &= kStatusBits;
}

BYTE checkBdDrepair(WORD base, WORD b) {
    const BYTE* building = buildingAt(base, b, "checkBdDrepair");
    if (building == nullptr) return 1;
    // Stopped is tested first, so a byte with both bits set reads as 0; a missing building reads
    // as 1, the same as having no setting.
    if ((building[kBdStatus] & kRepairStopped) != 0) return 0;
    if ((building[kBdStatus] & kRepairGoesSlow) != 0) return 2;
    return 1;
}

BuildingKind getBdDkind(WORD base, WORD b) {
    const BYTE* building = buildingAt(base, b, "getBdDkind");
    // A missing building reads as Headquarters.
    return building != nullptr ? kindOf(building) : BuildingKind::Headquarters;
}

BYTE getBdDnoNormal(WORD base, WORD b) {
    const BYTE* building = buildingAt(base, b, "getBdDnoNormal");
    return building != nullptr ? building[kBdNoNormal] : 0;
}

WORD getBdDmaxEndu(WORD base, WORD b) {
    const BYTE* building = buildingAt(base, b, "getBdDmaxEndu");
    // The maximum is stored as a count of kEnduranceStep steps, so it is always a whole multiple
    // of the step.
    return building != nullptr ? static_cast<WORD>(building[kBdMaxEndu] * kEnduranceStep) : 0;
}

// Rounds down to whole steps, so a value below one step stores a zero maximum.
void setBdDmaxEndu(WORD base, WORD b, WORD value) {
    // One byte of steps holds at most 12,750 points; more would wrap to a small maximum.
    if (BYTE* building = buildingAt(base, b, "setBdDmaxEndu"))
        building[kBdMaxEndu] = static_cast<BYTE>(std::min(value / kEnduranceStep, 255));
}

WORD getBdDendurance(WORD base, WORD b) {
    const BYTE* building = buildingAt(base, b, "getBdDendurance");
    return building != nullptr ? loadLe16(building + kBdEndurance) : 0;
}

void setBdDendurance(WORD base, WORD b, WORD value) {
    if (BYTE* building = buildingAt(base, b, "setBdDendurance")) storeLe16(building + kBdEndurance, value);
}

void getBdDposition(WORD base, WORD b, BYTE* out) {
    const BYTE* building = buildingAt(base, b, "getBdDposition");
    if (building == nullptr || out == nullptr) return;
    out[0] = building[kBdPosition];
    out[1] = building[kBdPosition + 1];
}

void setBdDposition(WORD base, WORD b, const BYTE* in) {
    BYTE* building = buildingAt(base, b, "setBdDposition");
    if (building == nullptr || in == nullptr) return;
    building[kBdPosition] = in[0];
    building[kBdPosition + 1] = in[1];
}

std::int16_t getBdDfortress(WORD base, WORD b) {
    const BYTE* building = buildingAt(base, b, "getBdDfortress");
    return building != nullptr ? static_cast<std::int16_t>(loadLe16(building + kBdFortress)) : 0;
}

void setBdDfortress(WORD base, WORD b, std::int16_t levels) {
    if (BYTE* building = buildingAt(base, b, "setBdDfortress"))
        storeLe16(building + kBdFortress, static_cast<std::uint16_t>(levels));
}

int getBdDfortressValue(WORD base, WORD b) {
    const BYTE* building = buildingAt(base, b, "getBdDfortressValue");
    return building != nullptr ? static_cast<std::int16_t>(loadLe16(building + kBdFortress)) * kEnduranceStep
                               : 0;
}

void setBdDfortressValue(WORD base, WORD b, int value) {
    BYTE* building = buildingAt(base, b, "setBdDfortressValue");
    if (building == nullptr) return;
    // The division truncates toward zero, so any remainder short of a whole step is lost; the
    // result is then clamped to the signed 16-bit field.
    const int levels = std::clamp(value / kEnduranceStep, -32768, 32767);
    storeLe16(building + kBdFortress, static_cast<std::uint16_t>(static_cast<std::int16_t>(levels)));
}

void resetBdDfortress(WORD base, WORD b) {
    if (BYTE* building = buildingAt(base, b, "resetBdDfortress")) storeLe16(building + kBdFortress, 0);
}

BYTE checkBdDfortress(WORD base, WORD b) {
    const BYTE* building = buildingAt(base, b, "checkBdDfortress");
    if (building == nullptr) return 1;
    const auto levels = static_cast<std::int16_t>(loadLe16(building + kBdFortress));
    // Returns 1 for no pending work, 0 for levels still to build (positive), and 2 for levels to
    // take down (negative); a missing building reads as 1.
    return levels > 0 ? 0 : levels == 0 ? 1 : 2;
}

BYTE checkBdDexisntece(WORD base, WORD b) {
    const BYTE* building = buildingAt(base, b, "checkBdDexisntece");
    // Any nonzero state counts here, unlike checkBdDenter, which requires the standing state.
    return building != nullptr && (building[kBdStatus] & kStatusBits) != 0 ? 1 : 0;
}

BYTE checkBdDenter(WORD base, WORD b) {
    const BYTE* building = buildingAt(base, b, "checkBdDenter");
    return building != nullptr && standing(building) ? 1 : 0;
}

BYTE checkBdDbreak(WORD base, WORD b) {
    const BYTE* building = buildingAt(base, b, "checkBdDbreak");
    // Only endurance is looked at, so a building in any state, including none, counts as broken at
    // 0.
    return building != nullptr && loadLe16(building + kBdEndurance) == 0 ? 1 : 0;
}

// Searches.

WORD searchBdDkind(WORD base, BuildingKind kind) {
    const BYTE* record = baseAt(base, "searchBdDkind");
    return record != nullptr ? firstOfKind(record, kind) : kNoBuilding;
}

WORD searchBdDkind2(WORD base) {
    const BYTE* record = baseAt(base, "searchBdDkind2");
    // Same search as searchBdDkind, fixed to the port kind.
    return record != nullptr ? firstOfKind(record, BuildingKind::Port) : kNoBuilding;
}

WORD searchBdDposition(WORD base, const BYTE* cell) {
    const BYTE* record = baseAt(base, "searchBdDposition");
    if (record == nullptr || cell == nullptr) return 0;
    for (WORD b = 0; b < kBuildingsPerBase; ++b) {
        const BYTE* building = buildingOf(record, b);
        // Returns the index plus one so that 0 can mean no standing building at the cell.
        if (standing(building) && building[kBdPosition] == cell[0] && building[kBdPosition + 1] == cell[1])
            return static_cast<WORD>(b + 1);
    }
    return 0;
}

WORD searchBDposition(const WORD* position) {
    if (position == nullptr || !gBases.allocated()) return 0;
    // The top bit of each coordinate is masked off before comparing.
    const std::uint32_t x = position[0] & 0x7FFF;
    const std::uint32_t y = position[1] & 0x7FFF;
    const WORD count = liveBases();
    for (WORD base = 0; base < count; ++base) {
        const BYTE* record = gBases.data() + base * kBaseRecordSize;
        if ((record[kStatus] & 0x03) != 0x01) continue;
        const std::uint32_t bx = loadLe16(record + kPosition);
        const std::uint32_t by = loadLe16(record + kPosition + 2);
        // Each base covers a 2 × 2 block starting at its stored position; the first enterable base
        // in index order whose block holds the point wins, returned as index plus one, with 0 for
        // none.
        if (bx <= x && x <= bx + 1 && by <= y && y <= by + 1) return static_cast<WORD>(base + 1);
    }
    return 0;
}

void getBdDsName(WORD base, WORD b, char* out) {
    if (out == nullptr) return;
    out[0] = '\0';
    const BYTE* building = buildingAt(base, b, "getBdDsName");
    // out is emptied first, so a missing building or an unknown kind leaves an empty string; the
    // caller's buffer must hold the longest name after sj.
    if (building == nullptr || building[kBdKind] >= kBuildingKindCount) return;
    const char* name = sj(kBuildingNames[building[kBdKind]]);
    std::strcpy(out, name);
}

void copyBdD(WORD to, WORD from) {
    BYTE* target = baseAt(to, "copyBdD");
    if (target == nullptr) return;
    const BYTE* source = baseAt(from, "copyBdD");
    // Copying a base onto itself is skipped; otherwise the map number and every building record
    // are taken over, while the rest of the head, such as owner, name, position and points, stays
    // as it was.
    if (source == nullptr || source == target) return;
    target[kMapNo] = source[kMapNo];
    std::memcpy(target + kBaseHeadSize, source + kBaseHeadSize, kBuildingsPerBase * kBuildingRecordSize);
}

// Battle map.

namespace {

constexpr BYTE kFirstBuildingCode = 48;
constexpr BYTE kBatteryCode = 60;
constexpr WORD kTerrainSets = 4;

} // namespace

BuildingKind getBuildingKindOfCode(WORD set, BYTE code) {
    using enum BuildingKind;
    // The building kind standing on each building code 48-63, by terrain set.
    static constexpr BuildingKind kKindOfCode[kTerrainSets][16] = {
        {Port, Port, Port, Port, Airfield, Radar, FuelTank, Headquarters, Factory, None, SpecialWorks, None,
         Battery, None, None, None},
        {Port, Port, Port, Port, Airfield, Radar, FuelTank, Headquarters, Factory, None, None, None, Battery,
         None, None, None},
        {None, None, None, None, Airfield, Radar, FuelTank, Headquarters, None, None, None, None, Battery,
         Port, Lock, None},
        {Port, Capital, Capital, Capital, Airfield, Radar, FuelTank, Headquarters, Factory, KeyFactory, None,
         Capital, Battery, None, None, None},
    };
    // Sets past the table, codes outside 48 to 63, and unused slots of a set all give None.
    if (set >= kTerrainSets || code < kFirstBuildingCode || code >= kFirstBuildingCode + 16) return None;
    return kKindOfCode[set][code - kFirstBuildingCode];
}

BYTE getPlainGroundCode(WORD set) {
    // The code a building cell becomes when no standing building of its kind is left for it: 1 for
    // sets 1 and 2, 2 for the others.
    return (set == 1 || set == 2) ? 1 : 2;
}

void placeBdD(WORD base) {
    BYTE* record = baseAt(base, "placeBdD");
    if (record == nullptr) return;
    // Without the battle's own map every building would look unplaced and be lost for good; the
    // failed load has been reported.
    if (checkMCmapLoaded() == 0) return;
    const WORD set = getMCterrainSet();
    if (!checkRange(set, kTerrainSets, "地形セット", "placeBdD")) return;
    const BYTE plainGround = getPlainGroundCode(set);
    // One flag per building, so that each building is matched to at most one cell; cells are
    // scanned row by row, so with two ports the lower-index port takes the first port cell met.
    bool placed[kBuildingsPerBase] = {};
    // The landing flag of each terrain, asked once instead of for each of the 4,096 cells; a code
    // past the terrains is still asked at its cell, which reports it there.
    std::array<bool, kTerrainCount> landing{};
    for (BYTE terrain = 0; terrain < kTerrainCount; ++terrain)
        landing[terrain] = checkMGlanding(terrain) != 0;

    for (WORD y = 0; y < kTacMapSide; ++y) {
        for (WORD x = 0; x < kTacMapSide; ++x) {
            const BYTE code = getMCcode(x, y);
            // A landing terrain marks its four neighbours, and the bounds keep those marks within
            // columns and rows 1 to 62.
            if (code < kTerrainCount ? landing[code] : checkMGlanding(code) != 0) {
                if (x > 1) setMClanding(x - 1, y);
                if (x < 62) setMClanding(x + 1, y);
                if (y > 1) setMClanding(x, y - 1);
                if (y < 62) setMClanding(x, y + 1);
            }
            if (code < kFirstBuildingCode || code >= kFirstBuildingCode + 16) continue;
            BuildingKind kind = getBuildingKindOfCode(set, code);
            if (kind == BuildingKind::None) continue;
            if (kind == BuildingKind::AntiAircraftBattery) {
                kind = BuildingKind::Battery;
                setMCcode(x, y, kBatteryCode);
            }
            WORD match = kNoBuilding;
            // Picks the first standing building of the kind that is not yet placed, in record
            // order.
            for (WORD b = 0; b < kBuildingsPerBase && match == kNoBuilding; ++b) {
                const BYTE* building = buildingOf(record, b);
                if (!placed[b] && standing(building) && kindOf(building) == kind) match = b;
            }
            if (match == kNoBuilding) {
                // A building cell with no building left for it becomes plain ground for this
                // battle.
                setMCcode(x, y, plainGround);
                continue;
            }
            BYTE* building = record + kBaseHeadSize + match * kBuildingRecordSize;
            building[kBdPosition] = static_cast<BYTE>(x);
            building[kBdPosition + 1] = static_cast<BYTE>(y);
            placed[match] = true;
        }
    }
    // A standing building that the map has no cell for is not there in this battle.
    for (WORD b = 0; b < kBuildingsPerBase; ++b) {
        BYTE* building = record + kBaseHeadSize + b * kBuildingRecordSize;
        // Clears only the state bits and keeps the repair setting, so the building no longer
        // counts as standing or existing.
        if (standing(building) && !placed[b]) building[kBdStatus] &= static_cast<BYTE>(~kStatusBits);
    }
}

// Fortification.

namespace {

// One day of work on one building: build a level, or take pending levels down at once with a
// refund. False when the building is damaged or its owner cannot pay.
bool stepFortification(BYTE* building, BYTE owner) {
    // Work happens only at full endurance: a damaged building returns false, and through
    // stepBDrepair that stops the day's work for the rest of its base.
    const auto fortress = static_cast<std::int16_t>(loadLe16(building + kBdFortress));
    int maximum = building[kBdMaxEndu] * kEnduranceStep;
    int endurance = loadLe16(building + kBdEndurance);
    if (static_cast<std::int16_t>(maximum) != static_cast<std::int16_t>(endurance)) return false;
    if (fortress == 0) return true;
    // Only a country pays for work and takes refunds; an ownerless base's orders wait.
    if (owner >= kNoOwner) return false;
    DWORD points = getCDcPoint(owner);

    int levels = fortress;
    if (fortress < 0) {
        const int removed = -fortress;
        // More levels removed than the building has leaves bare ground, not a negative maximum.
        maximum = std::max(0, maximum - kEnduranceStep * removed);
        // The refund is 100 points per whole five levels removed: taking down 7 levels refunds
        // 100, and 4 levels refund nothing.
        points = std::min<DWORD>(kMaxCPoint, points + static_cast<DWORD>(removed / 5) * 100);
        endurance = std::min(endurance, maximum);
        levels = 0;
    } else {
        // One level costs kEnduranceStep points; with fewer points the level waits and false is
        // returned.
        if (points < DWORD{kEnduranceStep}) return false;
        points -= kEnduranceStep;
        levels = fortress - 1;
        // A building with a zero maximum pays for the level but gains no endurance.
        if (maximum > 0) {
            // The byte of steps stops at 12,750; a level past it is paid for but adds nothing.
            maximum = std::min(maximum + kEnduranceStep, kMaxBuildingEndurance);
            endurance = std::min(endurance + kEnduranceStep, maximum);
        }
    }
    // Writes back the levels left, the owner's points, the maximum in whole steps, and the
    // endurance.
    storeLe16(building + kBdFortress, static_cast<std::uint16_t>(static_cast<std::int16_t>(levels)));
    setCDcPoint(owner, points);
    building[kBdMaxEndu] = static_cast<BYTE>(maximum / kEnduranceStep);
    storeLe16(building + kBdEndurance, static_cast<std::uint16_t>(endurance));
    return true;
}

} // namespace

int stepBDrepair(WORD base) {
    BYTE* record = baseAt(base, "stepBDrepair");
    if (record == nullptr) return 0;
    const BYTE owner = record[kOwner];
    for (WORD b = 0; b < kBuildingsPerBase; ++b) {
        BYTE* building = record + kBaseHeadSize + b * kBuildingRecordSize;
        // Buildings with a slow or stopped repair setting are passed over; the state is not looked
        // at, so an empty slot with nothing pending passes straight through.
        if ((building[kBdStatus] & (kRepairGoesSlow | kRepairStopped)) != 0) continue;
        // The first building that cannot work ends the pass with 0, leaving the buildings after it
        // untouched this day.
        if (!stepFortification(building, owner)) return 0;
    }
    return 1;
}
