/*
 * Holds the player's game-state record (date, mode, progress flags, unit-type knowledge nibbles,
 * attack priorities, loss counters) with the player's per-troop attack-priority rows, each major
 * power's fleet-relation slots and a four-byte cooperation request per major power. allocUserData
 * creates all the tables together and freeUserData releases them, also at the Values reset stage.
 * Every accessor reaches a table through user() or an allocated() check, so before allocation
 * reads give 0 and writes do nothing. Saves hold the record, the attack rows and the five relation
 * tables as packed blocks, then the cooperation table raw; loading reads everything aside before
 * installing any of it.
 */
#include "data/game_state.h"

#include <algorithm>
#include <array>
#include <vector>

#include "data/country_table.h"
#include "data/data_module.h"
#include "data/game_date.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_records.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "shell/block_packing.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "shell/state_resets.h"

namespace {

// One attack row for each troop slot of country 0 plus 100 more, matching the troop bound
// initTDattack accepts.
constexpr WORD kAttackRows = kTroopCapacity[0] + 100;
constexpr std::uint32_t kAttackTableSize = kAttackRows * kTroopAttackRowSize;

ModuleTable gUser;
ModuleTable gAttackRows;
// Per major power, two bytes per troop slot of that power's capacity, holding the fleet relation
// stored by setTDrelaFleet.
std::array<ModuleTable, kMajorPowerCount> gRelations;
ModuleTable gCoop;
// Releases every table of the module when the reset reaches its Values stage.
const StateReset kStateReset(ResetStage::Values, [] { freeUserData(); });

// Gives null before allocation; the offset itself is not checked, so callers pass user_field
// offsets inside the record.
BYTE* user(std::uint32_t offset) {
    return gUser.allocated() ? gUser.data() + offset : nullptr;
}

// Little-endian fields of the record by width.
template <typename T> T readField(std::uint32_t offset) {
    const BYTE* p = user(offset);
    return p != nullptr ? loadLe<T>(p) : T{0};
}

template <typename T> void writeField(std::uint32_t offset, T v) {
    if (BYTE* p = user(offset)) storeLe<T>(p, v);
}
BYTE readU8(std::uint32_t offset) {
    return readField<BYTE>(offset);
}
void writeU8(std::uint32_t offset, BYTE v) {
    writeField<BYTE>(offset, v);
}
WORD readU16(std::uint32_t offset) {
    return readField<WORD>(offset);
}
void writeU16(std::uint32_t offset, WORD v) {
    writeField<WORD>(offset, v);
}

// Bit access shared by the checked accessors and the module's own flags.
void putBit(WORD n, bool on) {
    // Flags are numbered from the top bit of each byte: flag 9 lies in the second flags byte under
    // mask 0x80 >> 1, which is 0x40.
    BYTE* p = user(user_field::kFlags + n / 8);
    if (p == nullptr) return;
    const BYTE bit = static_cast<BYTE>(0x80 >> (n % 8));
    *p = static_cast<BYTE>(on ? (*p | bit) : (*p & ~bit));
}
void putFlag(ProgressFlag f, bool on) {
    putBit(flagNumber(f), on);
}
bool bit(WORD n) {
    const BYTE* p = user(user_field::kFlags + n / 8);
    return p != nullptr && (*p & (0x80 >> (n % 8))) != 0;
}
bool flag(ProgressFlag f) {
    return bit(flagNumber(f));
}

constexpr std::string_view kFlagKind = "進行フラグの番号が範囲外です";

// Unit-type nibble: even types in the low half of the byte, odd in the high half.
constexpr BYTE kUsableBit = 0x8;
constexpr BYTE kKnownBit = 0x4;
constexpr BYTE kProducedBit = 0x2;

// Two unit types share a byte; type 5 lands in byte kUnitFlags + 2 with a shift of 4, so its
// usable bit is 0x80 and its produced bit 0x20.
BYTE* unitNibbleByte(WORD type, std::string_view accessor) {
    if (!checkRange(type, kUnitTypeCount, kUnitTypeOutOfRange, accessor)) return nullptr;
    return user(user_field::kUnitFlags + type / 2);
}
BYTE nibbleShift(WORD type) {
    return (type % 2) != 0 ? 4 : 0;
}

void putUnitBit(WORD type, BYTE bit, bool on, std::string_view accessor) {
    BYTE* p = unitNibbleByte(type, accessor);
    if (p == nullptr) return;
    const BYTE mask = static_cast<BYTE>(bit << nibbleShift(type));
    *p = static_cast<BYTE>(on ? (*p | mask) : (*p & ~mask));
}
BYTE unitBit(WORD type, BYTE bit, std::string_view accessor) {
    const BYTE* p = unitNibbleByte(type, accessor);
    return p != nullptr && (*p & (bit << nibbleShift(type))) != 0 ? 1 : 0;
}

// Class tables by unit kind 0x80-0x93.
constexpr BYTE kPlayerClassOfShip[20] = {1, 1, 0, 0, 0, 2, 2, 3, 3, 1, 1, 0, 2, 2, 3, 0, 6, 0, 0, 0};
constexpr BYTE kLossClassOfShip[20] = {3, 3, 0, 1, 2, 4, 5, 6, 6, 3, 3, 0, 4, 4, 6, 0, 8, 3, 0, 0};

// kRankIndexMap turns an index 0-39 into one of the 16 target classes of a row; kDefaultRanks
// gives two sets of values by class, one of which is picked at random per call.
constexpr BYTE kRankIndexMap[40] = {8, 11, 10, 13, 15, 9, 9, 12, 12, 12, 14, 13, 10, 0, 0, 0, 1, 1, 0, 0,
                                    0, 2,  2,  3,  3,  1, 1, 0,  2,  2,  3,  0,  6,  0, 0, 0, 0, 0, 0, 0};
constexpr BYTE kDefaultRanks[2][17] = {
    {2, 2, 2, 2, 2, 2, 2, 0, 0, 0, 2, 2, 2, 2, 2, 2, 0},
    {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 2, 0, 2, 2, 0},
};
// Each of the 16 rank bytes of a fresh row takes this value; byte 16, the long-attack byte, starts
// at 0.
constexpr BYTE kNewRowRank = 2;

WORD troopClassOfKind(BYTE kind) {
    // Surface kinds found in the ship table take their class from kTroopClassOfShip; submarines
    // give 4, aircraft 6, and every other kind 7.
    if (isSurfaceKind(kind)) return inShipTable(kind) ? kTroopClassOfShip[kind - kSurfaceKindBit] : 7;
    if (isSubmarineKind(kind)) return 4;
    if (isAircraftKind(kind)) return 6;
    return 7;
}

BYTE* attackRow(WORD troop) {
    // No bound check here: callers keep troop below kAttackRows before asking for a row.
    return gAttackRows.allocated() ? gAttackRows.data() + troop * kTroopAttackRowSize : nullptr;
}

void fillNewRow(BYTE* row) {
    // Assumes a row of at least 17 bytes: 16 ranks and the long-attack byte.
    std::fill(row, row + 16, kNewRowRank);
    row[16] = 0;
}

BYTE* coopEntry(WORD country, std::string_view accessor) {
    // Entry layout: byte 0 marks a request set, byte 1 is its wait countdown, bytes 2 and 3 hold
    // the two request values.
    if (!checkRange(country, kMajorPowerCount, "国番号", accessor) || !gCoop.allocated()) return nullptr;
    return gCoop.data() + country * 4;
}

// The packed blocks of the module in save order; the cooperation table follows them raw.
std::vector<ModuleTable*> packedTables() {
    // Save, load and size all walk this list, so its order is the order of the blocks in the file.
    std::vector<ModuleTable*> tables{&gUser, &gAttackRows};
    for (auto& relation : gRelations)
        tables.push_back(&relation);
    return tables;
}

} // namespace

// ---- lifecycle ----

int allocUserData() {
    // A failure part way returns 0 with the earlier tables still allocated; freeUserData releases
    // whatever was allocated.
    if (!gUser.allocate(kUserDataSize) || !gAttackRows.allocate(kAttackTableSize)) return 0;
    for (WORD troop = 0; troop < kAttackRows; ++troop)
        fillNewRow(attackRow(troop));
    for (WORD c = 0; c < kMajorPowerCount; ++c) {
        // Country c gets two bytes for every troop slot of its capacity.
        if (!gRelations[c].allocate(kTroopCapacity[c] * 2u)) return 0;
    }
    return gCoop.allocate(kCoopRequestTableSize) ? 1 : 0;
}

int freeUserData() {
    // Any failed release makes the result 0, except that of the cooperation table, whose outcome
    // is ignored.
    int result = 1;
    if (!gUser.release()) result = 0;
    if (!gAttackRows.release()) result = 0;
    for (auto& relation : gRelations) {
        if (!relation.release()) result = 0;
    }
    gCoop.release();
    return result;
}

int saveUserData(HANDLE file) {
    for (ModuleTable* table : packedTables()) {
        if (saveBlock(file, table->data(), static_cast<std::uint32_t>(table->size()), BlockLength::U16) == 0)
            return 0;
    }
    // The cooperation table goes last and unpacked, after every packed block.
    return saveRawBlock(file, gCoop.bytes());
}

int loadUserData(HANDLE file) {
    // Everything is read into copies first, so that a damaged save changes no table.
    const auto tables = packedTables();
    std::vector<std::vector<BYTE>> copies;
    for (ModuleTable* table : tables) {
        // A table not yet allocated fails the load before anything is read for it.
        if (!table->allocated()) return 0;
        std::vector<BYTE> copy(table->bytes().begin(), table->bytes().end());
        if (loadBlock(file, copy.data(), static_cast<std::uint32_t>(copy.size()), BlockLength::U16) == 0)
            return 0;
        copies.push_back(std::move(copy));
    }
    std::vector<BYTE> coop(kCoopRequestTableSize);
    // The raw cooperation table is read into its own buffer too, and must read whole for anything
    // to be installed.
    if (loadRawBlock(file, coop) == 0) return 0;
    // Installing starts only here, after every read has succeeded.
    for (std::size_t i = 0; i < tables.size(); ++i)
        std::copy(copies[i].begin(), copies[i].end(), tables[i]->bytes().begin());
    std::copy(coop.begin(), coop.end(), gCoop.bytes().begin());
    return 1;
}

std::uint32_t sizeUserData() {
    // The raw cooperation table counts at its full size; each packed block counts at its packed
    // length.
    std::uint32_t total = kCoopRequestTableSize;
    for (ModuleTable* table : packedTables())
        total += packedBlockSize(table->data(), static_cast<std::uint32_t>(table->size()), BlockLength::U16);
    return total;
}

void snapUserData(int mode, int restore) {
    // Only the attack rows are snapshotted; the record, relations and cooperation table are not.
    gAttackRows.snap(mode, restore);
}

void clearUserData() {
    // Zeroes only the record; attack rows, fleet relations and cooperation requests keep their
    // contents.
    if (gUser.allocated()) std::fill(gUser.bytes().begin(), gUser.bytes().end(), BYTE{0});
    // A new game starts with the weather setting of the options back at 1.
    setWeatherMode(1);
}

// ---- progress flags ----

void setUDfGlobal(ProgressFlag f) {
    // The flag number is checked against kProgressFlagCount before any bit is touched; an
    // out-of-range flag is reported and changes nothing.
    if (checkRange(flagNumber(f), kProgressFlagCount, kFlagKind, "setUDfGlobal")) putFlag(f, true);
}

void resetUDfGlobal(ProgressFlag f) {
    if (checkRange(flagNumber(f), kProgressFlagCount, kFlagKind, "resetUDfGlobal")) putFlag(f, false);
}

BYTE checkUDfGlobal(ProgressFlag f) {
    if (!checkRange(flagNumber(f), kProgressFlagCount, kFlagKind, "checkUDfGlobal")) return 0;
    return flag(f) ? 1 : 0;
}

void resetProgressFlagsButPhase() {
    // Every flag number below kProgressFlagCount is cleared unless it belongs to kPhaseFlags, so
    // getUDphase gives the same result afterwards.
    for (WORD n = 0; n < kProgressFlagCount; ++n) {
        const bool phase = std::any_of(kPhaseFlags.begin(), kPhaseFlags.end(),
                                       [n](const PhaseFlag& p) { return flagNumber(p.flag) == n; });
        if (!phase) putBit(n, false);
    }
}

void resetDiplomacyFlags() {
    // Only these twelve flags are cleared; every other progress flag keeps its value.
    static constexpr ProgressFlag kOrder[] = {
        ProgressFlag::OperationAdopted,   ProgressFlag::InvestedToday,         ProgressFlag::DevelopedToday,
        ProgressFlag::DiplomacyUsedToday, ProgressFlag::IntelligenceUse3,      ProgressFlag::IntelligenceUse1,
        ProgressFlag::IntelligenceUse2,   ProgressFlag::IntelligenceUse4,      ProgressFlag::IntelligenceUse5,
        ProgressFlag::ConscriptedToday,   ProgressFlag::AircraftImprovedToday, ProgressFlag::ShipDesigned};
    for (ProgressFlag f : kOrder)
        putFlag(f, false);
}

void setProgressFlags139(BYTE bits) {
    // Bits 0-3 of bits go to flag BuildSwitchFirst and the three flag numbers after it: 0x5 sets
    // the first and third and clears the second and fourth; bits 4-7 are ignored.
    for (WORD i = 0; i < 4; ++i)
        putBit(static_cast<WORD>(flagNumber(ProgressFlag::BuildSwitchFirst) + i), ((bits >> i) & 1) != 0);
}

BYTE getProgressFlags139() {
    // Reads the same four flags back into bits 0-3, so get after set gives the low four bits that
    // were set.
    BYTE bits = 0;
    for (WORD i = 0; i < 4; ++i) {
        if (bit(static_cast<WORD>(flagNumber(ProgressFlag::BuildSwitchFirst) + i)))
            bits = static_cast<BYTE>(bits | (1 << i));
    }
    return bits;
}

// ---- campaign phase ----

BYTE getUDphase() {
    // The first set flag in kPhaseFlags order decides, whatever flags follow it.
    for (const PhaseFlag& p : kPhaseFlags) {
        if (flag(p.flag)) return p.phase;
    }
    return 2;
}

void setUDphase(BYTE phase) {
    // The matching flag is set and no other phase flag is cleared, so a flag set earlier in
    // kPhaseFlags order still decides what getUDphase reads.
    for (const PhaseFlag& p : kPhaseFlags) {
        if (p.phase == phase) {
            putFlag(p.flag, true);
            return;
        }
    }
    // Phase 2 is the absence of every phase flag, so that it reads back as 2.
    if (phase == 2) return;
    // A phase found neither in kPhaseFlags nor equal to 2 sets the Phase3 flag.
    putFlag(ProgressFlag::Phase3, true);
}

// ---- plain fields ----

void setUDdate(const GameDate* date) {
    BYTE* p = user(user_field::kDate);
    if (p == nullptr || date == nullptr) return;
    // The six bytes go in record order: year, month, day, hour, minute, extra.
    const BYTE bytes[6] = {date->year, date->month, date->day, date->hour, date->minute, date->extra};
    std::copy(bytes, bytes + 6, p);
}

void getUDdate(GameDate* out) {
    const BYTE* p = user(user_field::kDate);
    if (out == nullptr) return;
    *out = p != nullptr ? GameDate{p[0], p[1], p[2], p[3], p[4], p[5]} : GameDate{};
}

void setUDmode(BYTE mode) {
    // Only modes 0 and 1 are stored; others are reported and leave the mode as it was.
    if (checkRange(mode, 2, "ゲームモード", "setUDmode")) writeU8(user_field::kMode, mode);
}

// The fields without a bound, one line each: accessor suffix, offset, width.
#define QORV_USER_FIELDS(X)                                                                                  \
    X(dayStep, user_field::kDayStep, BYTE)                                                                   \
    X(tacStep, user_field::kTacStep, BYTE)                                                                   \
    X(selBase, user_field::kSelBase, BYTE)                                                                   \
    X(weather, user_field::kWeather, BYTE)                                                                   \
    X(eventLevel, user_field::kEventLevel, BYTE)                                                             \
    X(battleWord, user_field::kBattleWord, WORD)                                                             \
    X(battleCountries, user_field::kBattleCountries, WORD)
// Each field gets a setUD and getUD pair with no range check; before allocation the getter gives
// 0.
#define QORV_USER_FIELD(name, offset, Type)                                                                  \
    void setUD##name(Type value) {                                                                           \
        writeField<Type>(offset, value);                                                                     \
    }                                                                                                        \
    Type getUD##name() {                                                                                     \
        return readField<Type>(offset);                                                                      \
    }
QORV_USER_FIELDS(QORV_USER_FIELD)
#undef QORV_USER_FIELD

bool isBaseBattle() {
    // selBase holds base number + 1, with 0 for no base battle: a stored 4 means base 3, and
    // getBattleBase on 0 gives 0xFFFF.
    return getUDselBase() != 0;
}

WORD getBattleBase() {
    return static_cast<WORD>(getUDselBase() - 1);
}

BYTE getUDmode() {
    return readU8(user_field::kMode);
}

BYTE* pgetUDname() {
    return user(user_field::kName);
}

// Exactly 14 bytes are copied, so name14 must point at least 14 readable bytes.
void setUDname(const BYTE* name14) {
    if (BYTE* p = user(user_field::kName); p != nullptr && name14 != nullptr)
        std::copy(name14, name14 + 14, p);
}

BYTE checkUDflag8() {
    // The switches word carries two flags: bit 8 (0x0100) and bit 15 (0x8000); the other bits pass
    // through the setters unchanged.
    return (readU16(user_field::kSwitches) & 0x0100) != 0 ? 1 : 0;
}
BYTE checkUDflag15() {
    return (readU16(user_field::kSwitches) & 0x8000) != 0 ? 1 : 0;
}

void setUDflag8(int on) {
    const WORD v = readU16(user_field::kSwitches);
    // Only on == 1 sets the bit; any other value clears it.
    writeU16(user_field::kSwitches, static_cast<WORD>(on == 1 ? (v | 0x0100) : (v & ~0x0100)));
}

void setUDflag15(int on) {
    const WORD v = readU16(user_field::kSwitches);
    writeU16(user_field::kSwitches, static_cast<WORD>(on == 1 ? (v | 0x8000) : (v & ~0x8000)));
}

void setUDatlong(BYTE distance) {
    // Distances 0 to 2 are stored; others are reported and leave the field unchanged.
    if (checkRange(distance, 3, "戦闘距離が範囲外です", "setUDatlong"))
        writeU8(user_field::kAtLong, distance);
}

BYTE getUDatlong() {
    return readU8(user_field::kAtLong);
}

BYTE getUDatRank(WORD index) {
    // An out-of-range index gives 1 rather than 0.
    if (!checkRange(index, 7, "攻撃優先順位のインデックスが範囲外です", "getUDatRank")) return 1;
    return readU8(user_field::kAtRank + index);
}

void setUDatRank(WORD index, BYTE rank) {
    if (checkRange(index, 7, "攻撃優先順位のインデックスが範囲外です", "setUDatRank"))
        writeU8(user_field::kAtRank + index, rank);
}

void setUDviewPos(const WORD* xy) {
    if (xy == nullptr) return;
    // x lies at the field's offset and y two bytes after it, each as a u16.
    writeU16(user_field::kViewPos, xy[0]);
    writeU16(user_field::kViewPos + 2, xy[1]);
}

void getUDviewPos(WORD* xy) {
    if (xy == nullptr) return;
    xy[0] = readU16(user_field::kViewPos);
    xy[1] = readU16(user_field::kViewPos + 2);
}

void setUDbattleScanPos(WORD country, WORD troop) {
    writeU16(user_field::kBattleScanCountry, country);
    writeU16(user_field::kBattleScanTroop, troop);
}

void getUDbattleScanPos(WORD* country, WORD* troop) {
    if (country != nullptr) *country = readU16(user_field::kBattleScanCountry);
    if (troop != nullptr) *troop = readU16(user_field::kBattleScanTroop);
}

void setUDbattlePos(DWORD position) {
    writeField<DWORD>(user_field::kBattlePos, position);
}
DWORD getUDbattlePos() {
    return readField<DWORD>(user_field::kBattlePos);
}

void getUDspecialDate(WORD index, GameDate* out) {
    // Ten special dates of six bytes each; an index from 10 up is reported and leaves out as it
    // was.
    if (!checkRange(index, 10, "最大値超過", "getUDspecialDate") || out == nullptr) return;
    const BYTE* p = user(user_field::kSpecialDates + index * 6u);
    *out = p != nullptr ? GameDate{p[0], p[1], p[2], p[3], p[4], p[5]} : GameDate{};
}

void setUDspecialDate(WORD index, const GameDate* date) {
    // The setter's report names the getter: both share one message.
    if (!checkRange(index, 10, "最大値超過", "getUDspecialDate") || date == nullptr) return;
    if (BYTE* p = user(user_field::kSpecialDates + index * 6u)) {
        const BYTE bytes[6] = {date->year, date->month, date->day, date->hour, date->minute, date->extra};
        std::copy(bytes, bytes + 6, p);
    }
}

WORD getUDeventCounter() {
    return readU16(user_field::kEventCounter);
}

void incUDeventCounter() {
    const WORD v = readU16(user_field::kEventCounter);
    // The counter stops at 0xFFFF instead of going back to 0.
    if (v != 0xFFFF) writeU16(user_field::kEventCounter, static_cast<WORD>(v + 1));
}

// ---- unit-type knowledge ----

void setUDfUseableUnit(WORD type) {
    putUnitBit(type, kUsableBit, true, "setUDfUseableUnit");
}
void resetUDfUseableUnit(WORD type) {
    putUnitBit(type, kUsableBit, false, "resetUDfUseableUnit");
}
void setUDfInfoUnit(WORD type) {
    putUnitBit(type, kKnownBit, true, "setUDfInfoUnit");
}
void setUDfProductUnit(WORD type) {
    putUnitBit(type, kProducedBit, true, "setUDfProductUnit");
}
BYTE checkUDfProductUnit(WORD type) {
    return unitBit(type, kProducedBit, "checkUDfProductUnit");
}

namespace {
// In phase 3 the player's own ships and submarines of the scenario are withheld.
bool withheldInPhase3(WORD type, bool exceptTransports) {
    // Withholding applies only in phase 3, to scenario types of a ship kind whose owning country
    // is 0, the player.
    if (!flag(ProgressFlag::Phase3) || type >= kScenarioUnitTypes) return false;
    const BYTE kind = getUDtype(type);
    if (!isShipKind(kind)) return false;
    // The usable check passes transports through; the knowledge check withholds them with the
    // other ships.
    if (exceptTransports && kind == kTransportKind) return false;
    return getUDfCountry(type) == 0;
}
} // namespace

BYTE checkUDfUseableUnit(WORD type) {
    // The type is bounded before withheldInPhase3 looks it up; an out-of-range type goes on to
    // unitBit, which reports it and gives 0.
    if (type < kUnitTypeCount && withheldInPhase3(type, true)) return 0;
    return unitBit(type, kUsableBit, "checkUDfUseableUnit");
}

BYTE checkUDfInfoUnit(WORD type) {
    if (type < kUnitTypeCount && withheldInPhase3(type, false)) return 0;
    return unitBit(type, kKnownBit, "checkUDfInfoUnit");
}

void initUDfUnits() {
    // A scenario type becomes usable and known when it exists and its entry value is at most its
    // owner's getCDsPoint; no bit is ever cleared here.
    for (WORD type = 0; type < kScenarioUnitTypes; ++type) {
        if (checkUDexistence(type) == 1 && getUDnEnter(type) <= getCDsPoint(getUDfCountry(type))) {
            setUDfUseableUnit(type);
            setUDfInfoUnit(type);
        }
    }
    // Countries are walked up to the scenario's count but never past kMaxCountries.
    const BYTE countries = std::min<BYTE>(getSDnumCountry(), kMaxCountries);
    for (WORD c = 0; c < countries; ++c) {
        const WORD troops = getMaxTroop(c);
        for (WORD t = 0; t < troops; ++t) {
            // Every unit type in use by an existing troop of any country is marked produced.
            if (checkTDexistence(c, t) == 1) setUDfProductUnit(getTDnoUnit(c, t));
        }
    }
}

// ---- attack priorities ----

BYTE getUDatRankOfKind(BYTE kind) {
    // The class picks one of the seven attack-rank bytes: surface kinds in the ship table by
    // kPlayerClassOfShip, submarines 4, aircraft 5, and any other kind, or a surface kind outside
    // the table, 6.
    WORD cls = 6;
    if (isSurfaceKind(kind))
        cls = inShipTable(kind) ? kPlayerClassOfShip[kind - 0x80] : 6;
    else if (isSubmarineKind(kind))
        cls = 4;
    else if (isAircraftKind(kind))
        cls = 5;
    return getUDatRank(cls);
}

namespace {
constexpr WORD kTargetClasses = 16;
// The attack-row checks shared by the getters and setters: country, then troop, then class.
BYTE* checkedAttackRow(WORD country, WORD troop, std::string_view accessor,
                       std::string_view troopKind = "部隊番号") {
    // Checks run country, then troop, and the first failure is the one reported; callers check the
    // class after them.
    if (!checkRange(country, getSDnumCountry(), "国番号", accessor)) return nullptr;
    if (!checkRange(troop, kAttackRows, troopKind, accessor)) return nullptr;
    return attackRow(troop);
}
} // namespace

BYTE getTDrankAttack(WORD country, WORD troop, WORD targetClass) {
    BYTE* row = checkedAttackRow(country, troop, "getTDrankAttack");
    if (row == nullptr || !checkRange(targetClass, kTargetClasses, "攻撃目標種別", "getTDrankAttack"))
        return 0;
    // Only country 0 has stored rows; every other country reads kNewRowRank for any class. Classes
    // stop at 15, so byte 16 is not reachable through this getter.
    return country == 0 ? row[targetClass] : kNewRowRank;
}

void setTDrankAttack(WORD country, WORD troop, WORD targetClass, BYTE value) {
    BYTE* row = checkedAttackRow(country, troop, "setTDrankAttack");
    if (row == nullptr || !checkRange(targetClass, kTargetClasses, "攻撃目標種別", "setTDrankAttack")) return;
    // For other countries the write passes every check and is then dropped.
    if (country == 0) row[targetClass] = value;
}

BYTE getTDlongAttack(WORD country, WORD troop) {
    const BYTE* row = checkedAttackRow(country, troop, "getTDlongAttack");
    // Byte 16 of country 0's row; other countries read 0.
    return row != nullptr && country == 0 ? row[16] : 0;
}

void setTDlongAttack(WORD country, WORD troop, BYTE value) {
    BYTE* row = checkedAttackRow(country, troop, "setTDlongAttack", "戦隊番号");
    if (row != nullptr && country == 0) row[16] = value;
}

BYTE getTDrankAttackOfKind(WORD troop, BYTE kind) {
    return getTDrankAttack(0, troop, troopClassOfKind(kind));
}

BYTE getTDrankAttackMapped(WORD troop, WORD i) {
    if (!checkRange(i, 40, "インデックスが範囲外です", "getTDrankAttackMapped")) return 0;
    // Index i goes through kRankIndexMap to a target class, so several indexes may read the same
    // rank byte.
    return getTDrankAttack(0, troop, kRankIndexMap[i]);
}

BYTE getDefaultRankOfKind(BYTE kind) {
    // The set of defaults is drawn at random on each call, so two calls for one kind may differ.
    return kDefaultRanks[getRandomRange(0, 1)][troopClassOfKind(kind)];
}

BYTE getDefaultRankMapped(WORD i) {
    if (!checkRange(i, 40, "インデックスが範囲外です", "getDefaultRankMapped")) return 0;
    return kDefaultRanks[getRandomRange(0, 1)][kRankIndexMap[i]];
}

void initTDattack(WORD country, WORD troop) {
    // The troop bound is the country's capacity plus 100, but only rows of country 0 below
    // kAttackRows are reset; any other country passes the checks and changes nothing.
    if (!checkRange(country, kMaxCountries, "国番号", "initTDattack") ||
        !checkRange(troop, getMaxTroop(country) + 100u, "部隊番号", "initTDattack"))
        return;
    if (country == 0 && troop < kAttackRows) {
        if (BYTE* row = attackRow(troop)) fillNewRow(row);
    }
}

// ---- fleet relations ----

namespace {
BYTE* relationSlot(WORD country, WORD troop, std::string_view accessor) {
    // The country must be below both the scenario's country count and kMajorPowerCount, and the
    // troop below that country's capacity; each troop owns two bytes.
    const std::uint32_t bound = std::min<std::uint32_t>(getSDnumCountry(), kMajorPowerCount);
    if (!checkRange(country, bound, "国番号", accessor) ||
        !checkRange(troop, kTroopCapacity[country], "戦隊番号", accessor))
        return nullptr;
    return gRelations[country].allocated() ? gRelations[country].data() + troop * 2u : nullptr;
}
} // namespace

void getTDrelaFleet(WORD country, WORD troop, WORD* out) {
    const BYTE* p = relationSlot(country, troop, "getTDrelaFleet");
    // On a range error or a missing table, out keeps its earlier value.
    if (p != nullptr && out != nullptr) *out = loadLe16(p);
}

void setTDrelaFleet(WORD country, WORD troop, const WORD* in) {
    BYTE* p = relationSlot(country, troop, "setTDrelaFleet");
    if (p != nullptr && in != nullptr) storeLe16(p, *in);
}

// ---- cooperation requests ----

void setUDcoopRequest(WORD country, BYTE a, BYTE b) {
    if (BYTE* e = coopEntry(country, "setUDcoopRequest")) {
        // A new request is marked set with a wait of 2, replacing any earlier one.
        e[0] = 1;
        e[1] = 2;
        e[2] = a;
        e[3] = b;
    }
}

void clearUDcoopRequest(WORD country) {
    if (BYTE* e = coopEntry(country, "clearUDcoopRequest")) std::fill(e, e + 4, BYTE{0});
}

int countUDcoopRequest(WORD country) {
    // Counts the wait down: after a set the first call lowers 2 to 1 and gives 0, the second drops
    // it to 0 and gives 1, and later calls give 0. Byte 0 stays set, so getUDcoopRequest keeps
    // giving the values until cleared.
    BYTE* e = coopEntry(country, "countUDcoopRequest");
    if (e == nullptr || e[1] == 0) return 0;
    if (e[1] > 1) {
        --e[1];
        return 0;
    }
    e[1] = 0;
    return 1;
}

BYTE getUDcoopRequestWait(WORD country) {
    const BYTE* e = coopEntry(country, "getUDcoopRequestWait");
    return e != nullptr ? e[1] : 0;
}

int getUDcoopRequest(WORD country, BYTE* a, BYTE* b) {
    const BYTE* e = coopEntry(country, "getUDcoopRequest");
    if (e == nullptr || e[0] == 0) return 0;
    if (a != nullptr) *a = e[2];
    if (b != nullptr) *b = e[3];
    return 1;
}

// ---- battle losses ----

namespace {
BYTE* lossCounter(WORD side, WORD cls) {
    // Two sides of kLossClasses u16 counters each: side 0 for the player, side 1 for every country
    // at war with it.
    return user(user_field::kLossCounts + (side * kLossClasses + cls) * 2u);
}
} // namespace

void addUDlossCount(WORD country, BYTE kind, WORD count) {
    if (!checkRange(country, kMaxCountries, "国番号", "addUDlossCount")) return;
    WORD side = 0;
    if (country != 0) {
        // Losses of a country other than the player count only while it is at war with country 0;
        // all others are dropped.
        if (getCDdiplo(0, country) != kRelationWar) return;
        side = 1;
    }
    WORD cls;
    // Divisions count as class 10, submarines 7, aircraft 9, and surface kinds take
    // kLossClassOfShip.
    if (kind == kDivisionKind)
        cls = 10;
    else if (isSubmarineKind(kind))
        cls = 7;
    else if (isAircraftKind(kind))
        cls = 9;
    else if (inShipTable(kind))
        cls = kLossClassOfShip[kind - 0x80];
    else
        return; // no unit kind of ours: nothing to count it under
    // The sum is kept in 16 bits.
    if (BYTE* p = lossCounter(side, cls)) storeLe16(p, static_cast<WORD>(loadLe16(p) + count));
}

WORD getUDlossCount(WORD side, WORD lossClass) {
    if (!checkRange(side, 2, "陣営番号", "getUDlossCount") ||
        !checkRange(lossClass, kLossClasses, "損害分類", "getUDlossCount"))
        return 0;
    const BYTE* p = lossCounter(side, lossClass);
    return p != nullptr ? loadLe16(p) : 0;
}

void clearTacParticipation() {
    // Clears only the loss counters: two sides × kLossClasses counters of two bytes each.
    if (BYTE* p = user(user_field::kLossCounts)) std::fill(p, p + 2 * kLossClasses * 2, BYTE{0});
}

// ---- battle participation ----

namespace {
bool tacFleetInRange(WORD country, WORD fleet, std::string_view accessor) {
    return checkRange(country, kMajorPowerCount, "国番号", accessor) &&
           checkRange(fleet, 16, "艦隊番号", accessor);
}
} // namespace

void setTacFleet(WORD country, WORD fleet) {
    // Each of the 16 fleets of every major power has its own progress flag through tacFleetFlag.
    if (tacFleetInRange(country, fleet, "setTacFleet")) putFlag(tacFleetFlag(country, fleet), true);
}

void resetTacFleet(WORD country, WORD fleet) {
    if (tacFleetInRange(country, fleet, "resetTacFleet")) putFlag(tacFleetFlag(country, fleet), false);
}

BYTE checkTacFleet(WORD country, WORD fleet) {
    if (!tacFleetInRange(country, fleet, "checkTacFleet")) return 0;
    return flag(tacFleetFlag(country, fleet)) ? 1 : 0;
}

void clearTacFleets() {
    // Eighty flags, as many as five powers × 16 fleets, are asked for as fleet numbers of country
    // 0, with no range check on n.
    for (WORD n = 0; n < 80; ++n)
        putFlag(tacFleetFlag(0, n), false);
}

void setTacAdmiral(WORD no) {
    if (checkRange(no, 23, "司令官番号", "setTacAdmiral")) putFlag(tacAdmiralFlag(no), true);
}

void resetTacAdmiral(WORD no) {
    if (checkRange(no, 23, "司令官番号", "resetTacAdmiral")) putFlag(tacAdmiralFlag(no), false);
}

BYTE checkTacAdmiral(WORD no) {
    if (!checkRange(no, 23, "司令官番号", "checkTacAdmiral")) return 0;
    return flag(tacAdmiralFlag(no)) ? 1 : 0;
}

void clearTacAdmirals() {
    // Clears the flags of admirals 0 to 22, the same range the checked accessors accept.
    for (WORD n = 0; n < 23; ++n)
        putFlag(tacAdmiralFlag(n), false);
}

// Only year, month and day of today are compared. op 0 asks for the same day, 2 after, 3 before, 4
// on or after and 5 on or before; 1 and any other op give 0.
BYTE checkGameDate(int op, BYTE year, BYTE month, BYTE day) {
    GameDate today{};
    getUDdate(&today);
    const int order = compareGameDates(today, GameDate{year, month, day, 0, 0, 0});
    switch (op) {
    case 0:
        return order == 0 ? 1 : 0;
    case 2:
        return order > 0 ? 1 : 0;
    case 3:
        return order < 0 ? 1 : 0;
    case 4:
        return order >= 0 ? 1 : 0;
    case 5:
        return order <= 0 ? 1 : 0;
    default:
        return 0;
    }
}

BYTE checkUDspecialDateAfter(WORD n, int op, BYTE years, BYTE months, BYTE days) {
    GameDate date{};
    getUDspecialDate(n, &date);
    // For a special date of December 20 and a span of 15 days, addDate gives January 4 of the next
    // year. An index out of range leaves the date zeroed, whose month 0 is taken as January, so a
    // span {1, 2, 3} compares against year 1, March 3.
    addDate(&date, DateSpan{years, months, days});
    return checkGameDate(op, date.year, date.month, date.day);
}
