/*
 * Holds the per-country records and five side tables (national plans, intelligence rows,
 * intelligence plan dates, force patterns and scouting rings) in module tables. The accessors
 * decode little-endian fields at fixed offsets. On a bad index or an unallocated table, getters
 * return zero or null and setters do nothing. Allocation, freeing, saving and loading walk the
 * records, then the side tables in sideTables() order, then the production data, so that order is
 * the file layout. Loading reads every block into copies and installs them only after the whole
 * group has been read. Some setters carry rules of their own: a point cap, an army update, an
 * m-point floor and the war-outbreak date. The backup pair chains this table's snapshot with those
 * of commanders, fleets, corps, troops and user data.
 */
#include "data/country_table.h"

#include <algorithm>
#include <array>
#include <vector>

#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/corps_table.h"
#include "data/data_module.h"
#include "data/fleet_table.h"
#include "data/force_counts.h"
#include "data/game_state.h"
#include "data/production_lines.h"
#include "data/scenario_record.h"
#include "data/troop_table.h"
#include "data/unit_lists.h"
#include "shell/random.h"
#include "shell/state_resets.h"

namespace {

// Sized for 10 records of 57 bytes (570), but only the first getSDnumCountry() records are saved,
// loaded and reachable through countryAt.
ModuleTable gCountries;
ModuleTable gPlans;
ModuleTable gIntel;
ModuleTable gIntelPlanDates;
ModuleTable gForcePatterns;
ModuleTable gScoutRings;
// Ties freeCountryData to the Values reset stage, so the tables are released when that stage runs.
const StateReset kStateReset(ResetStage::Values, [] { freeCountryData(); });

// Plans 5*8=40, intelligence 4*35=140, dates 4*6=24, force patterns 5*8=40, rings
// 5*(2+16*15)=1210, for 1454 in all; the static_assert stops the build if a row size changes
// without kCountrySideTablesSize.
constexpr std::uint32_t kPlanTableSize = kMajorPowerCount * kPlanRowSize;
constexpr std::uint32_t kIntelTableSize = 4 * kIntelRowSize;
// Intelligence tables hold only four rows, one per power 1-4, and each date row is the six
// GameDate bytes.
constexpr std::uint32_t kIntelDateTableSize = 4 * 6;
constexpr std::uint32_t kForcePatternTableSize = kMajorPowerCount * kForcePatternRowSize;
constexpr std::uint32_t kScoutTableSize = kMajorPowerCount * kScoutRingSize;
static_assert(kPlanTableSize + kIntelTableSize + kIntelDateTableSize + kForcePatternTableSize +
                  kScoutTableSize ==
              kCountrySideTablesSize);

// The side tables in their save order.
std::array<ModuleTable*, 5> sideTables() {
    // Save, load and free all iterate this array, so reordering it changes the save file layout.
    return {&gPlans, &gIntel, &gIntelPlanDates, &gForcePatterns, &gScoutRings};
}

// Valid countries run from 0 to getSDnumCountry()-1, and the record sits at country*57; for
// example, country 2 starts at byte 114.
BYTE* countryAt(WORD country, std::string_view accessor, std::string_view kind = kCountryOutOfRange) {
    if (!checkRange(country, getSDnumCountry(), kind, accessor) || !gCountries.allocated()) return nullptr;
    return gCountries.data() + country * kCountryRecordSize;
}

// Plan rows exist for the major powers 0-4; country 3's row starts at byte 24.
BYTE* planAt(WORD country, std::string_view accessor) {
    if (!checkRange(country, kMajorPowerCount, kCountryOutOfRange, accessor) || !gPlans.allocated())
        return nullptr;
    return gPlans.data() + country * kPlanRowSize;
}

// The code byte of a plan entry; the message of a bad country names `accessor`.
BYTE* planEntryAt(WORD country, WORD entry, std::string_view accessor) {
    BYTE* row = planAt(country, accessor);
    if (row == nullptr || !checkRange(entry, 3, "計画番号が範囲外です", accessor)) return nullptr;
    // Entries are {code, argument} byte pairs at 0, 2 and 4, and only entries 0-2 pass the check.
    return row + entry * 2u;
}

// Intelligence rows exist for the major powers 1-4 only: country 0 is out of range.
BYTE* intelAt(WORD country, std::string_view accessor) {
    // Country 0 and countries 5 and up are refused, and an unallocated table is reported with the
    // same out-of-range message.
    if (country == 0 || country >= kMajorPowerCount || !gIntel.allocated()) {
        reportRange(kCountryOutOfRange, accessor);
        return nullptr;
    }
    // Rows are shifted down by one: country 1 uses row 0, and country 4 starts at byte 105.
    return gIntel.data() + (country - 1) * kIntelRowSize;
}

BYTE* intelPlanDateAt(WORD country, std::string_view accessor) {
    if (country == 0 || country >= kMajorPowerCount || !gIntelPlanDates.allocated()) {
        reportRange(kCountryOutOfRange, accessor);
        return nullptr;
    }
    // Country 4's six-byte date starts at byte 18 of the 24-byte table.
    return gIntelPlanDates.data() + (country - 1) * 6u;
}

BYTE* forcePatternAt(WORD country, std::string_view accessor) {
    if (!checkRange(country, kMajorPowerCount, "国番号", accessor) || !gForcePatterns.allocated())
        return nullptr;
    return gForcePatterns.data() + country * kForcePatternRowSize;
}

BYTE* scoutRingAt(WORD country, std::string_view accessor) {
    if (!checkRange(country, kMajorPowerCount, "国番号", accessor) || !gScoutRings.allocated())
        return nullptr;
    return gScoutRings.data() + country * kScoutRingSize;
}

// The ring's next index; a damaged save may hold any value there.
std::uint32_t scoutNext(const BYTE* ring) {
    // The modulo keeps every ring write in bounds: a stored 20 becomes slot 4.
    return loadLe16(ring) % kScoutReportCount;
}

void copyDate(BYTE* to, const GameDate* date) {
    // The six date fields are laid out in order; readDate reads them back in the same order.
    const BYTE raw[6] = {date->year, date->month, date->day, date->hour, date->minute, date->extra};
    std::copy_n(raw, 6, to);
}

void readDate(const BYTE* from, GameDate* out) {
    *out = GameDate{from[0], from[1], from[2], from[3], from[4], from[5]};
}

// Offsets of the power figures inside an intelligence row.
namespace intel_field {
// An intelligence row holds the plan copy in bytes 0-7, the president in 8, c-points as u32 in
// 9-12, then u16 fields, reservists as u32 in 19-22, and the date in 29-34, which ends the 35-byte
// row.
constexpr std::uint32_t kPlan = 0;
constexpr std::uint32_t kPresident = 8;
constexpr std::uint32_t kCPoint = 9;
constexpr std::uint32_t kSPoint = 13;
constexpr std::uint32_t kConfAndMPoint = 15;
constexpr std::uint32_t kFPoint = 17;
constexpr std::uint32_t kReservist = 19;
constexpr std::uint32_t kTransports = 23;
constexpr std::uint32_t kAircraft = 25;
constexpr std::uint32_t kWarships = 27;
constexpr std::uint32_t kDate = 29;
} // namespace intel_field

} // namespace

// ---- module ----

int allocCountryData() {
    // Short-circuits at the first failure and returns 0; tables allocated before it stay allocated
    // until freeCountryData runs. On success the result is allocProductionData's.
    if (!gCountries.allocate(kCountryTableSize) || !gPlans.allocate(kPlanTableSize) ||
        !gIntel.allocate(kIntelTableSize) || !gIntelPlanDates.allocate(kIntelDateTableSize) ||
        !gForcePatterns.allocate(kForcePatternTableSize) || !gScoutRings.allocate(kScoutTableSize))
        return 0;
    return allocProductionData();
}

int freeCountryData() {
    // Each release call comes before && all, so a failed release never makes the loop skip the
    // later tables.
    bool all = gCountries.release();
    for (ModuleTable* table : sideTables())
        all = table->release() && all;
    // Gives 1 only when every table released and freeProductionData also returned 1.
    return freeProductionData() == 1 && all ? 1 : 0;
}

std::uint32_t sizeCountryData() {
    // Counts only the live records: with 8 countries, 456 record bytes, plus production, plus
    // 1454.
    return getSDnumCountry() * kCountryRecordSize + sizeProductionData() + kCountrySideTablesSize;
}

int loadCountryData(HANDLE file) {
    if (!gCountries.allocated()) return 0;
    // Every block goes to a copy first; the copies replace the tables only once the production
    // blocks, read last, have been read whole too.
    std::vector<BYTE> records(getSDnumCountry() * kCountryRecordSize);
    // Only the live countries' records are in the file; the rest of the 10 slots are neither read
    // nor overwritten.
    if (loadRawBlock(file, records) == 0) return 0;
    std::vector<std::vector<BYTE>> sides;
    for (ModuleTable* table : sideTables()) {
        std::vector<BYTE> copy(table->size(), 0);
        // Saves before version 5 have no intelligence plan dates: those start at zero.
        const bool absent = table == &gIntelPlanDates && gSaveVersion < 5;
        if (!absent && loadRawBlock(file, copy) == 0) return 0;
        sides.push_back(std::move(copy));
    }
    // The production blocks come last; if they fail, the function returns before anything below
    // has touched the live tables.
    if (loadProductionData(file) == 0) return 0;
    std::copy(records.begin(), records.end(), gCountries.bytes().begin());
    const auto tables = sideTables();
    for (std::size_t i = 0; i < tables.size(); ++i)
        std::copy(sides[i].begin(), sides[i].end(), tables[i]->bytes().begin());
    return 1;
}

int saveCountryData(HANDLE file) {
    if (!gCountries.allocated()) return 0;
    // first() trims the table to the live records so the block matches what loadCountryData reads;
    // the write order here must stay the same as the read order there.
    if (saveRawBlock(file, gCountries.bytes().first(getSDnumCountry() * kCountryRecordSize)) == 0) return 0;
    for (ModuleTable* table : sideTables())
        if (saveRawBlock(file, table->bytes()) == 0) return 0;
    return saveProductionData(file);
}

void snapCountryData(WORD country, int mode, int restore) {
    // A country in range snapshots only its own 57-byte slice; any other value calls snap(0, 0)
    // with no slice. The production snapshot runs in either case.
    if (country < kMaxCountries)
        gCountries.snap(mode, restore, country * kCountryRecordSize, kCountryRecordSize);
    else
        gCountries.snap(0, 0);
    snapProductionData(country, mode, restore);
}

// The copy a force-organisation dialog restores when the player cancels: the country's record,
// production lines and the shared weapon stock (scrapping and building move units in and out of
// it), the commanders, the country's fleets, squadrons and troops, and the attack settings.
void backupGameData(WORD country) {
    // Mode 1 with restore 0 takes the copies; endBackupGameData later passes mode 0 with the
    // caller's restore, over the same six tables.
    snapCountryData(country, 1, 0);
    snapCommanderData(1, 0);
    snapshotFleetData(country, 1, 0);
    snapCorpsData(country, 1, 0);
    snapTroopTables(country, 1, 0);
    snapUserData(1, 0);
}

// Pairs with backupGameData for the same country: restore 1 brings back the copies taken there,
// and 0 keeps the edits.
void endBackupGameData(WORD country, int restore) {
    snapCountryData(country, 0, restore);
    snapCommanderData(0, restore);
    snapshotFleetData(country, 0, restore);
    snapCorpsData(country, 0, restore);
    snapTroopTables(country, 0, restore);
    snapUserData(0, restore);
}

// ---- country records ----

#define QORV_COUNTRY_GETTER(getter, T, offset)                                                               \
    T getter(WORD country) {                                                                                 \
        const BYTE* record = countryAt(country, #getter);                                                    \
        return record != nullptr ? loadLe<T>(record + (offset)) : T{0};                                      \
    }

// Plain fields: accessor pair, field type, offset.
#define QORV_COUNTRY_FIELDS(X)                                                                               \
    X(getCDnoCapital, setCDnoCapital, BYTE, country_field::kCapital)                                         \
    X(getCDnoBase, setCDnoBase, BYTE, country_field::kKeyBase)                                               \
    X(getCDnoPresident, setCDnoPresident, BYTE, country_field::kPresident)                                   \
    X(getCDprofPoint, setCDprofPoint, WORD, country_field::kProfPoint)                                       \
    X(getCDreservist, setCDreservist, DWORD, country_field::kReservist)

// Generates a getter and a setter per field: out of range, the getter gives 0 and the setter
// writes nothing. #setter puts the function's own name into the range message.
#define QORV_COUNTRY_ACCESSORS(getter, setter, T, offset)                                                    \
    QORV_COUNTRY_GETTER(getter, T, offset)                                                                   \
    void setter(WORD country, T value) {                                                                     \
        if (BYTE* record = countryAt(country, #setter)) storeLe<T>(record + (offset), value);                \
    }
// Expands to the five plain field pairs listed above.
QORV_COUNTRY_FIELDS(QORV_COUNTRY_ACCESSORS)
#undef QORV_COUNTRY_ACCESSORS

// Fields whose setters have rules of their own (below).
#define QORV_COUNTRY_RULED_FIELDS(X)                                                                         \
    X(getCDcPoint, DWORD, country_field::kCPoint)                                                            \
    X(getCDsPoint, WORD, country_field::kSPoint)                                                             \
    X(getCDmPoint, WORD, country_field::kMPoint)                                                             \
    X(getCDmaxfPoint, WORD, country_field::kMaxFPoint)
QORV_COUNTRY_RULED_FIELDS(QORV_COUNTRY_GETTER)
#undef QORV_COUNTRY_GETTER

BYTE getCDstatus(WORD country) {
    const BYTE* record = countryAt(country, "getCDstatus");
    // Bit 7 of this byte belongs to getCDstatus2 as 0x100, so it is masked off here.
    return record != nullptr ? record[country_field::kStatus] & 0x7F : 0;
}

void setCDstatus(WORD country, BYTE status) {
    BYTE* record = countryAt(country, "setCDstatus");
    // Only statuses 0-2 are accepted, and bit 7 is kept: a byte of 0x81 set to 2 becomes 0x82.
    if (record == nullptr || !checkRange(status, 3, "国状態が範囲外です", "setCDstatus")) return;
    record[country_field::kStatus] = static_cast<BYTE>((record[country_field::kStatus] & 0x80) | status);
}

BYTE checkCDenter(WORD country) {
    const BYTE* record = countryAt(country, "checkCDenter");
    // Compares the masked value, so the status2 bit in bit 7 does not hide status 1.
    return record != nullptr && (record[country_field::kStatus] & 0x7F) == 1 ? 1 : 0;
}

BYTE* pgetCDnameCountry(WORD country) {
    BYTE* record = countryAt(country, "pgetCDnameCountry");
    return record != nullptr ? record + country_field::kName : nullptr;
}

void setCDcPoint(WORD country, DWORD points) {
    // Writes are clamped: 1,200,000 is stored as 999999.
    if (BYTE* record = countryAt(country, "setCDcPoint"))
        storeLe32(record + country_field::kCPoint, std::min<DWORD>(points, 999999));
}

void setCDsPoint(WORD country, WORD points) {
    BYTE* record = countryAt(country, "setCDsPoint");
    if (record == nullptr) return;
    storeLe16(record + country_field::kSPoint, points);
    // The level is stored before evolveTDarmy runs, so the army update sees the new value; no
    // kMaxSPoints cap is applied here.
    evolveTDarmy(country);
}

void setCDmPoint(WORD country, WORD points) {
    BYTE* record = countryAt(country, "setCDmPoint");
    if (record == nullptr) return;
    // While these campaign flags stand, the two countries' m-points cannot fall.
    const bool floored = (country == 1 && checkUDfGlobal(ProgressFlag::FleetLeadersLost) == 1) ||
                         (country == 3 && checkUDfGlobal(ProgressFlag::StaffOfficerLost) == 1);
    // Only a fall is refused while the flag stands; equal or higher values are still written.
    if (floored && points < loadLe16(record + country_field::kMPoint)) return;
    storeLe16(record + country_field::kMPoint, points);
}

WORD getCDfPoint(WORD country) {
    // Countries 5 and up have no factory output and give 0.
    if (country >= kMajorPowerCount) return 0;
    // The factory of the key base, else of the capital.
    WORD base = getCDnoBase(country);
    WORD building = searchBdDkind(base, BuildingKind::KeyFactory);
    // A building number at or above kNoBuilding means the search found no key factory at that
    // base.
    if (building >= kNoBuilding) {
        base = getCDnoCapital(country);
        building = searchBdDkind(base, BuildingKind::KeyFactory);
    }
    // With no key factory at either base, the country gets a flat 12000.
    if (building >= kNoBuilding) return 12000;

    struct Scale {
        std::uint32_t share;
        std::uint32_t floor;
    };
    // Output is endurance*share/maximum + floor, and countries 2 and 4 keep this default. For
    // country 3 at endurance 50 of 100, 7500*50/100 + 7500 gives 11250; an undamaged country 1
    // gives 40000.
    Scale scale{6000, 6000};
    switch (country) {
    case 0:
        scale = getUDphase() != 0 ? Scale{1000, 3000} : Scale{1500, 4500};
        break;
    case 1:
        scale = {20000, 20000};
        break;
    case 3:
        scale = {7500, 7500};
        break;
    default:
        break;
    }
    const std::uint32_t endurance = getBdDendurance(base, building);
    const std::uint32_t maximum = getBdDmaxEndu(base, building);
    // A factory without a maximum endurance has no damage to scale by: it gives its full output.
    const std::uint32_t share =
        maximum == 0 ? scale.share
                     : static_cast<std::uint32_t>(std::uint64_t{endurance} * scale.share / maximum);
    // The result is clamped to 0xFFFF so it fits the WORD return.
    return static_cast<WORD>(std::min<std::uint32_t>(share + scale.floor, 0xFFFF));
}

BYTE getCDdiplo(WORD a, WORD b) {
    const BYTE* record = countryAt(a, "getCDdiplo");
    // The second country is checked against the live count, the same bound as the first.
    if (record == nullptr || !checkRange(b, getSDnumCountry(), kCountryOutOfRange, "getCDdiplo")) return 0;
    return record[country_field::kDiplo + b];
}

void setCDdiplo(WORD a, WORD b, BYTE relation) {
    BYTE* record = countryAt(a, "setCDdiplo");
    // Only relations 0-3 (alliance, neutral, ceasefire, war) pass.
    if (record == nullptr || !checkRange(b, getSDnumCountry(), kCountryOutOfRange, "setCDdiplo") ||
        !checkRange(relation, 4, "国関係が範囲外です", "setCDdiplo"))
        return;
    // The first declaration of war between countries 0 and 1 dates the outbreak of the war.
    if (a == 0 && b == 1 && relation == kRelationWar &&
        checkUDfGlobal(ProgressFlag::WarWithAmericaBegun) == 0) {
        setUDfGlobal(ProgressFlag::WarWithAmericaBegun);
        GameDate today{};
        getUDdate(&today);
        setUDspecialDate(2, &today);
    }
    record[country_field::kDiplo + b] = relation;
}

signed char getCDconf(WORD a, WORD b) {
    const BYTE* record = countryAt(a, "getCDconf");
    if (record == nullptr || !checkRange(b, getSDnumCountry(), kCountryOutOfRange, "getCDconf")) return 0;
    // The stored byte is reinterpreted as signed: 0xFF reads as -1.
    return static_cast<signed char>(record[country_field::kConf + b]);
}

void setCDconf(WORD a, WORD b, signed char value) {
    BYTE* record = countryAt(a, "setCDconf");
    if (record == nullptr || !checkRange(b, getSDnumCountry(), kCountryOutOfRange, "setCDconf")) return;
    record[country_field::kConf + b] = static_cast<BYTE>(value);
}

WORD getCDstatus2(WORD country) {
    const BYTE* record = countryAt(country, "getCDstatus2");
    if (record == nullptr) return 0;
    // Bit 7 of byte 0 is shifted to 0x100: with byte 0 at 0x81 and byte 56 at 0x40, the result is
    // 0x140.
    return static_cast<WORD>(record[country_field::kStatus2] |
                             ((record[country_field::kStatus] & 0x80) << 1));
}

void bsetCDstatus2(WORD country, WORD bits) {
    BYTE* record = countryAt(country, "bsetCDstatus2");
    if (record == nullptr) return;
    // Only exactly 0x100 reaches byte 0; a mix such as 0x140 takes the else branch, where the cast
    // drops 0x100 and only 0x40 is set.
    if (bits == 0x100)
        record[country_field::kStatus] |= 0x80;
    else
        record[country_field::kStatus2] |= static_cast<BYTE>(bits);
}

void bresetCDstatus2(WORD country, WORD bits) {
    BYTE* record = countryAt(country, "bresetCDstatus2");
    if (record == nullptr) return;
    if (bits == 0x100)
        record[country_field::kStatus] &= 0x7F;
    else
        record[country_field::kStatus2] &= static_cast<BYTE>(~bits);
}

BYTE checkCDvt(WORD country) {
    const BYTE* record = countryAt(country, "checkCDvt");
    // The vt flag is bit 7 of byte 56, which getCDstatus2 shows as 0x80.
    return record != nullptr && (record[country_field::kStatus2] & 0x80) != 0 ? 1 : 0;
}

BYTE checkCDleader(WORD country) {
    // Same check as checkCDvt on bit 6, but a bad country is reported under a different kind
    // label.
    const BYTE* record = countryAt(country, "checkCDleader", "国番号");
    return record != nullptr && (record[country_field::kStatus2] & 0x40) != 0 ? 1 : 0;
}

BYTE checkJapanEnemy(WORD country) {
    // Reads country 0's side only; the reverse relation is not consulted.
    return country != 0 && getCDdiplo(0, country) == kRelationWar ? 1 : 0;
}

WORD getCDvtFactor(WORD country) {
    // Without the vt flag the factor is 1. With it, for example, country 1 at 950 s-points gets 4
    // and country 0 at 800 gets 3.
    if (checkCDvt(country) == 0) return 1;
    const WORD s = getCDsPoint(country);
    switch (country) {
    case 0:
    case 2:
        return s >= 800 ? 3 : 2;
    case 1:
        return s < 900 ? 3 : 4;
    case 3:
        return s < 800 ? 3 : 4;
    default:
        return 1;
    }
}

// ---- plans ----

void getCDplan(WORD country, BYTE* out6) {
    const BYTE* row = planAt(country, "getCDplan");
    if (row == nullptr || out6 == nullptr) return;
    for (int entry = 0; entry < 3; ++entry) {
        // The getter hides the proponent bit 7 of each code byte; argument bytes pass unchanged.
        out6[entry * 2] = row[entry * 2] & 0x7F;
        out6[entry * 2 + 1] = row[entry * 2 + 1];
    }
}

void setCDplan(WORD country, const BYTE* in6, BYTE proponent) {
    BYTE* row = planAt(country, "setCDplan");
    if (row == nullptr || in6 == nullptr) return;
    // in6 is copied as given, bit 7 included. Byte 6, the elapsed days, restarts from
    // getRandomRange(30, 60), and byte 7 holds the proponent.
    std::copy_n(in6, 6, row);
    row[6] = static_cast<BYTE>(getRandomRange(30, 60));
    row[7] = proponent;
}

BYTE getCDelapsedDate(WORD country) {
    const BYTE* row = planAt(country, "getCDelapsedDate");
    return row != nullptr ? row[6] : 0;
}

void setCDelapsedDate(WORD country, BYTE days) {
    if (BYTE* row = planAt(country, "setCDelapsedDate")) row[6] = days;
}

BYTE getCDproponent(WORD country) {
    const BYTE* row = planAt(country, "getCDproponent");
    return row != nullptr ? row[7] : 0;
}

void setCDproponent(WORD country, WORD entry) {
    // Reported under the getter's name, as the game always has.
    if (BYTE* code = planEntryAt(country, entry, "getCDproponent")) *code |= 0x80;
}

BYTE checkCDproponent(WORD country, WORD entry) {
    const BYTE* code = planEntryAt(country, entry, "checkCDproponent");
    return code != nullptr && (*code & 0x80) != 0 ? 1 : 0;
}

void clearCDplan(WORD country, WORD entry) {
    // Zeroes only the code byte; the entry's argument byte is left as it was.
    if (BYTE* code = planEntryAt(country, entry, "clearCDplan")) *code = 0;
}

// ---- intelligence ----

void setIntelPlan(WORD country) {
    BYTE* row = intelAt(country, "setIntelPlan");
    if (row == nullptr || !gPlans.allocated()) return;
    // Copies the whole 8-byte plan row, elapsed days and proponent included; intelAt has already
    // limited country to 1-4, so the plan index is valid.
    std::copy_n(gPlans.data() + country * kPlanRowSize, kPlanRowSize, row + intel_field::kPlan);
}

void getIntelPlan(WORD country, BYTE* out6) {
    const BYTE* row = intelAt(country, "getIntelPlan");
    if (row != nullptr && out6 != nullptr) std::copy_n(row + intel_field::kPlan, 6, out6);
}

void setIntelPower(WORD country) {
    BYTE* row = intelAt(country, "setIntelPower");
    if (row == nullptr) return;
    using namespace intel_field;
    row[kPresident] = getCDnoPresident(country);
    storeLe32(row + kCPoint, getCDcPoint(country));
    storeLe16(row + kSPoint, getCDsPoint(country));
    // Standing is stored offset by 100, so a conference value of -30 becomes 70 in the high byte,
    // and the m-points take the low byte.
    const int standing = getCDconf(country, 0) + 100;
    storeLe16(row + kConfAndMPoint, static_cast<WORD>((standing << 8) | getCDmPoint(country)));
    storeLe16(row + kFPoint, getCDfPoint(country));
    storeLe32(row + kReservist, getCDreservist(country));
    storeLe16(row + kTransports, countCDtransports(country));
    // The aircraft count is a DWORD and is clamped to 0xFFFF before the 16-bit store.
    storeLe16(row + kAircraft, static_cast<WORD>(std::min<DWORD>(countCDaircraft(country), 0xFFFF)));
    storeLe16(row + kWarships, countCDwarships(country));
}

void setIntelPowerPresident(WORD country, BYTE person) {
    BYTE* row = intelAt(country, "setIntelPowerPresident");
    if (row == nullptr || !checkRange(person, kCommanderCount, "提督番号", "setIntelPowerPresident")) return;
    row[intel_field::kPresident] = person;
}

void getIntelPower(WORD country, CountrySummary* out) {
    const BYTE* row = intelAt(country, "getIntelPower");
    if (row == nullptr || out == nullptr) return;
    using namespace intel_field;
    // The country field comes from the argument, not from the row.
    out->country = static_cast<BYTE>(country);
    out->president = row[kPresident];
    out->cPoint = loadLe32(row + kCPoint);
    out->sPoint = loadLe16(row + kSPoint);
    out->confAndMPoint = loadLe16(row + kConfAndMPoint);
    out->fPoint = loadLe16(row + kFPoint);
    out->reservist = loadLe32(row + kReservist);
    out->transports = loadLe16(row + kTransports);
    out->aircraft = loadLe16(row + kAircraft);
    out->warships = loadLe16(row + kWarships);
}

// The date fills bytes 29-34, the end of the 35-byte row.
void setAddIntelDate(WORD country, const GameDate* date) {
    BYTE* row = intelAt(country, "setAddIntelDate");
    if (row != nullptr && date != nullptr) copyDate(row + intel_field::kDate, date);
}

void getAddIntelDate(WORD country, GameDate* out) {
    const BYTE* row = intelAt(country, "getAddIntelDate");
    if (row != nullptr && out != nullptr) readDate(row + intel_field::kDate, out);
}

void setAddIntelPlanDate(WORD country, const GameDate* date) {
    BYTE* at = intelPlanDateAt(country, "setAddIntelPlanDate");
    if (at != nullptr && date != nullptr) copyDate(at, date);
}

void getAddIntelPlanDate(WORD country, GameDate* out) {
    const BYTE* at = intelPlanDateAt(country, "getAddIntelPlanDate");
    if (at != nullptr && out != nullptr) readDate(at, out);
}

// ---- force patterns ----

BYTE getTWcorpsConstiNum(WORD country, WORD kind) {
    const BYTE* row = forcePatternAt(country, "getTWcorpsConstiNum");
    // Kinds 0-6 are squadron ship counts; byte 7 of the row is the fleet pattern.
    if (row == nullptr || !checkRange(kind, 7, "戦隊種類", "getTWcorpsConstiNum")) return 0;
    return row[kind];
}

void setTWcorpsConstiNum(WORD country, WORD kind, BYTE value) {
    BYTE* row = forcePatternAt(country, "setTWcorpsConstiNum");
    if (row == nullptr || !checkRange(kind, 7, "戦隊種類", "setTWcorpsConstiNum")) return;
    row[kind] = value;
}

BYTE getTWfleetPatt(WORD country) {
    const BYTE* row = forcePatternAt(country, "getTWfleetPatt");
    return row != nullptr ? row[7] : 0;
}

void setTWfleetPatt(WORD country, BYTE value) {
    if (BYTE* row = forcePatternAt(country, "setTWfleetPatt")) row[7] = value;
}

// ---- scouting reports ----

void setScoutInfo(WORD country, WORD unitCountry, WORD unitNumber, int isFleet) {
    BYTE* ring = scoutRingAt(country, "setScoutInfo");
    if (ring == nullptr) return;
    // The report goes into the slot the index names, and the index then advances: after writing
    // slot 15 it wraps to 0.
    const std::uint32_t next = scoutNext(ring);
    // The two-byte index sits before the reports, and each report takes 15 bytes.
    BYTE* report = ring + 2 + next * kScoutReportSize;

    GameDate today{};
    getUDdate(&today);
    DWORD position = 0;
    // Only isFleet equal to 1 reads a fleet position; any other value reads a corps position.
    if (isFleet == 1)
        getFDposition(unitCountry, unitNumber, &position);
    else
        getCpDposition(unitCountry, unitNumber, &position);
    BYTE counts[6] = {};
    countTDkinds(unitCountry, unitNumber, isFleet, counts);

    // Report layout: year, month and day in bytes 0-2, position as u32 at 3, the sighted country
    // as u16 at 7, and the six counts at 9-14.
    report[0] = today.year;
    report[1] = today.month;
    report[2] = today.day;
    storeLe32(report + 3, position);
    storeLe16(report + 7, unitCountry);
    std::copy_n(counts, 6, report + 9);
    storeLe16(ring, static_cast<WORD>((next + 1) % kScoutReportCount));
}

int getScoutInfo(WORD country, WORD n, BYTE* date3, DWORD* position, WORD* unitCountry, BYTE* counts6) {
    const BYTE* ring = scoutRingAt(country, "getScoutInfo");
    // The ring holds 16 reports: an older one than that is not there.
    if (ring == nullptr || n >= kScoutReportCount) return 0;
    // The newest report sits one before the index. With the index at 0, n 0 gives (0+32-1)%16 =
    // 15, and n 15 gives slot 0, the oldest; adding 2*16 keeps the sum positive.
    const std::uint32_t entry = (scoutNext(ring) + 2 * kScoutReportCount - 1 - n) % kScoutReportCount;
    const BYTE* report = ring + 2 + entry * kScoutReportSize;
    // A slot whose year byte is 0 counts as empty: the function returns 0 and writes nothing.
    if (report[0] == 0) return 0;
    if (date3 != nullptr) std::copy_n(report, 3, date3);
    if (position != nullptr) *position = loadLe32(report + 3);
    if (unitCountry != nullptr) *unitCountry = loadLe16(report + 7);
    if (counts6 != nullptr) std::copy_n(report + 9, 6, counts6);
    return 1;
}
