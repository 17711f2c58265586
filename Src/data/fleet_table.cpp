/*
 * Holds every major power's fleets as fixed-size records in one module table, one block of
 * kFleetsPerCountry records per country, and provides the field accessors over them. Each accessor
 * goes through fleetAt, which gives null for a bad country or fleet (after checkRange's report) or
 * when the table is not allocated. The caller then does nothing or gives 0. A fleet's squadrons
 * are found only through each squadron's own subordination test, so speeds, scouting and cascading
 * deletion all start from the scan in squadronsOfFleet.
 */
#include "data/fleet_table.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "data/corps_table.h"
#include "data/data_module.h"
#include "data/force_records.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "shell/state_resets.h"

namespace {

// Freed by the Values-stage state reset, so readers give 0 until allocFleetData runs again.
ModuleTable gFleets;
const StateReset kStateReset(ResetStage::Values, [] { freeFleetData(); });

// The kind word shown in range reports for a bad fleet number.
constexpr std::string_view kFleetKind = "艦隊番号";

// Field offsets inside a 57-byte record.
namespace field {
constexpr std::uint32_t kStatus = 0;
// The name fills bytes 1 to 16, up to kMove at 17.
constexpr std::uint32_t kName = 1;
constexpr std::uint32_t kMove = 17;
constexpr std::uint32_t kAdmiral = 18;
constexpr std::uint32_t kSpeedType = 19;
constexpr std::uint32_t kStrDirection = 20;
constexpr std::uint32_t kMaxSpeed = 21;
constexpr std::uint32_t kLongMove = 23;
constexpr std::uint32_t kStrTargets = 25;
// A packed 32-bit point, little-endian like every multi-byte field here.
constexpr std::uint32_t kPosition = 45;
constexpr std::uint32_t kScout = 49;
constexpr std::uint32_t kCompThink = 51;
constexpr std::uint32_t kFlagship = 52;
constexpr std::uint32_t kTacMoveCount = 53;
constexpr std::uint32_t kTacMoveFlag = 54;
// A 16-bit mask of observer bits, taking the record's last two bytes.
constexpr std::uint32_t kScoutedBy = 55;
} // namespace field

BYTE* fleetAt(WORD country, WORD fleet, std::string_view accessor) {
    // Before the table exists (start-up has not reached it) every reader quietly gives 0.
    if (!gFleets.allocated() || !checkRange(country, kMajorPowerCount, kCountryKind, accessor) ||
        !checkRange(fleet, kFleetsPerCountry, kFleetKind, accessor))
        return nullptr;
    // This offset agrees with blockOf only while kFleetBlockSize equals kFleetsPerCountry ×
    // kFleetRecordSize.
    return gFleets.data() + (country * kFleetsPerCountry + fleet) * kFleetRecordSize;
}

// The record the generated accessors work on.
BYTE* recordAt(WORD country, WORD fleet, std::string_view accessor) {
    return fleetAt(country, fleet, accessor);
}

BYTE* blockOf(WORD country) {
    // Does no checks: every caller tests the country and the allocation first.
    return gFleets.data() + country * kFleetBlockSize;
}

} // namespace

// ---- module ----

int allocFleetData() {
    // One block per major power in a single allocation; the result is 1 on success and 0
    // otherwise.
    return gFleets.allocate(kMajorPowerCount * kFleetBlockSize) ? 1 : 0;
}

int freeFleetData() {
    return gFleets.release() ? 1 : 0;
}

int loadFleetData(HANDLE file) {
    return loadPowerBlocks(gFleets, file, kFleetBlockSize);
}

int saveFleetData(HANDLE file) {
    return savePowerBlocks(gFleets, file, kFleetBlockSize);
}

std::uint32_t sizeFleetData() {
    return sizePowerBlocks(gFleets, kFleetBlockSize);
}

void snapshotFleetData(WORD country, int mode, int restore) {
    snapPowerBlock(gFleets, country, mode, restore, kFleetBlockSize);
}

void allclrFleetData(WORD country) {
    if (!checkRange(country, kMajorPowerCount, kCountryKind, "allclrFleetData") || !gFleets.allocated())
        return;
    // Zeroing the status bytes too makes every fleet of the power read as absent.
    std::fill_n(blockOf(country), kFleetBlockSize, BYTE{0});
}

// ---- fields ----

// Fields read and written whole: accessor pair, type, offset.
#define QORV_FLEET_PLAIN_FIELDS(X)                                                                           \
    X(getFDtypeSpeed, setFDtypeSpeed, BYTE, field::kSpeedType)                                               \
    X(getFDstrDirection, setFDstrDirection, BYTE, field::kStrDirection)                                      \
    X(getFDmaxSpeed, setFDmaxSpeed, WORD, field::kMaxSpeed)                                                  \
    X(getFDlongMove, setFDlongMove, WORD, field::kLongMove)                                                  \
    X(getFDnoFlagship, setFDnoFlagship, BYTE, field::kFlagship)                                              \
    X(getFDfMove, setFDfMove, BYTE, field::kTacMoveFlag)

// Each row becomes a getter and setter pair through QORV_FORCE_PLAIN_PAIR, all reaching the record
// through recordAt.
QORV_FLEET_PLAIN_FIELDS(QORV_FORCE_PLAIN_PAIR)

// Byte fields with a value bound: accessor pair, offset, bound (exclusive), index word.
#define QORV_FLEET_BOUNDED_FIELDS(X)                                                                         \
    X(getFDmove, setFDmove, field::kMove, 7, "移動方法番号")                                                 \
    X(getFDnoAdmiral, setFDnoAdmiral, field::kAdmiral, 24, "司令官番号")

QORV_FLEET_BOUNDED_FIELDS(QORV_FORCE_BOUNDED_PAIR)

const char* brokenFleetBound(WORD country, WORD number) {
    // Expands one bound check per bounded field in turn; null when none of them reports.
    QORV_FLEET_BOUNDED_FIELDS(QORV_FORCE_BOUND_BROKEN)
    return nullptr;
}

// Bit fields: get, set bits, clear bits.
#define QORV_FLEET_BIT_FIELDS(X)                                                                             \
    X(getFDstatus, bsetFDstatus, bresetFDstatus, field::kStatus)                                             \
    X(getFDcompThink, bsetFDcompThink, bresetFDcompThink, field::kCompThink)

QORV_FLEET_BIT_FIELDS(QORV_FORCE_BIT_FIELD)

#define QORV_FLEET_STATUS_TESTS(X)                                                                           \
    X(checkFDexistence, 0x01)                                                                                \
    X(checkFDstay, 0x80)                                                                                     \
    X(checkFDnondeploy, 0x08)                                                                                \
    X(checkFDcommand, 0x16)
QORV_FLEET_STATUS_TESTS(QORV_FORCE_STATUS_TEST)

BYTE* pgetFDsName(WORD country, WORD fleet) {
    BYTE* r = fleetAt(country, fleet, "pgetFDsName");
    // The name need not end in a NUL: a name of the field's full length fills every byte.
    return r != nullptr ? r + field::kName : nullptr;
}

void setFDsName(WORD country, WORD fleet, const char* text) {
    BYTE* r = fleetAt(country, fleet, "setFDsName");
    if (r == nullptr) return;
    BYTE* name = r + field::kName;
    // The whole field is zeroed first so that a shorter new name leaves no tail of the old one.
    std::fill_n(name, kFleetNameBytes, BYTE{0});
    if (text != nullptr) std::memcpy(name, text, strnlen(text, kFleetNameBytes));
}

namespace {

BYTE* targetAt(WORD country, WORD fleet, WORD index, std::string_view accessor) {
    BYTE* r = fleetAt(country, fleet, accessor);
    if (r == nullptr || !checkRange(index, kStrTargetCount, "目標の添え字", accessor)) return nullptr;
    // Each target is a 4-byte point: index 2 lies at byte 25 + 8 = 33 of the record.
    return r + field::kStrTargets + index * 4u;
}

} // namespace

void getFDstrTarget(WORD country, WORD fleet, WORD index, DWORD* point) {
    const BYTE* p = targetAt(country, fleet, index, "getFDstrTarget");
    // On any failure, *point is left as it was.
    if (p != nullptr && point != nullptr) *point = loadLe32(p);
}
void setFDstrTarget(WORD country, WORD fleet, WORD index, const DWORD* point) {
    BYTE* p = targetAt(country, fleet, index, "setFDstrTarget");
    if (p != nullptr && point != nullptr) storeLe32(p, *point);
}

void getFDposition(WORD country, WORD fleet, DWORD* point) {
    const BYTE* r = fleetAt(country, fleet, "getFDposition");
    if (r != nullptr && point != nullptr) *point = loadLe32(r + field::kPosition);
}
void setFDposition(WORD country, WORD fleet, const DWORD* point) {
    BYTE* r = fleetAt(country, fleet, "setFDposition");
    if (r != nullptr && point != nullptr) storeLe32(r + field::kPosition, *point);
}

void setFDstrScout(WORD country, WORD fleet, WORD value) {
    // The value is stored raw; getFDstrScout applies the move method only when it is read.
    if (BYTE* r = fleetAt(country, fleet, "setFDstrScout")) storeLe16(r + field::kScout, value);
}
WORD getFDstrScout(WORD country, WORD fleet) {
    const BYTE* r = fleetAt(country, fleet, "getFDstrScout");
    return r != nullptr ? scoutOfMove(loadLe16(r + field::kScout), r[field::kMove]) : 0;
}

void clrFDfTroop(WORD country, WORD fleet) {
    if (BYTE* r = fleetAt(country, fleet, "clrFDfTroop")) r[field::kTacMoveCount] = 0;
}
void setFDfTroop(WORD country, WORD fleet) {
    // Counts one more pending tactical move; checkFDfTroop reads a count of 0 as none pending.
    if (BYTE* r = fleetAt(country, fleet, "setFDfTroop")) ++r[field::kTacMoveCount];
}
// A count already at 0 stays there: wrapping to 255 would leave the move waiting for troops that
// never come.
void resetFDfTroop(WORD country, WORD fleet) {
    BYTE* r = fleetAt(country, fleet, "resetFDfTroop");
    if (r != nullptr && r[field::kTacMoveCount] != 0) --r[field::kTacMoveCount];
}
BYTE checkFDfTroop(WORD country, WORD fleet) {
    const BYTE* r = fleetAt(country, fleet, "checkFDfTroop");
    // 1 only for an existing record whose count is 0; a missing record gives 0.
    return r != nullptr && r[field::kTacMoveCount] == 0 ? 1 : 0;
}

void bsetFDstatusScout(WORD country, WORD fleet, WORD observer) {
    if (BYTE* r = fleetAt(country, fleet, "bsetFDstatusScout"))
        setObserverBit(r + field::kScoutedBy, observer, true);
}
void bresetFDstatusScout(WORD country, WORD fleet, WORD observer) {
    if (BYTE* r = fleetAt(country, fleet, "bresetFDstatusScout"))
        setObserverBit(r + field::kScoutedBy, observer, false);
}
BYTE checkFDstatusScout(WORD country, WORD fleet, WORD observer) {
    const BYTE* r = fleetAt(country, fleet, "checkFDstatusScout");
    // The observer is range-checked here before its bit is read.
    if (r == nullptr || !checkRange(observer, kMajorPowerCount, kCountryKind, "checkFDstatusScout")) return 0;
    return observerBitSet(r + field::kScoutedBy, observer) ? 1 : 0;
}
void initFDstatusScout(WORD country, WORD fleet) {
    // Clears every observer bit at once.
    if (BYTE* r = fleetAt(country, fleet, "initFDstatusScout")) storeLe16(r + field::kScoutedBy, 0);
}

// ---- creation and deletion ----

WORD getFDnullNo(WORD country) {
    if (!checkRange(country, kMajorPowerCount, kCountryKind, "getFDnullNo") || !gFleets.allocated())
        return kNoFleet;
    const BYTE* block = blockOf(country);
    for (WORD f = 0; f < kFleetsPerCountry; ++f)
        if ((block[f * kFleetRecordSize + field::kStatus] & kForceExists) == 0) return f;
    return kNoFleet;
}

// Callers test the result against 16, so a bad country gives 16 as well.
WORD newFleetData(WORD country) {
    if (!checkRange(country, kMajorPowerCount, kCountryKind, "newFleetData")) return kNoFleet;
    // getFDnullNo also gives kNoFleet when the table is not allocated, so blockOf below is reached
    // only with a table in place.
    const WORD fleet = getFDnullNo(country);
    if (fleet == kNoFleet) return kNoFleet;
    BYTE* r = blockOf(country) + fleet * kFleetRecordSize;
    // A reused record is zeroed whole, and only its exists bit is then set.
    std::fill_n(r, kFleetRecordSize, BYTE{0});
    r[field::kStatus] = kForceExists;
    return fleet;
}

void killFleetData(WORD country, WORD fleet) {
    // Clears only the status byte; the other fields and the fleet's squadrons stay as they were,
    // unlike killFleetDataDown.
    if (BYTE* r = fleetAt(country, fleet, "killFleetData")) r[field::kStatus] = 0;
}

void killFleetDataDown(WORD country, WORD fleet) {
    BYTE* r = fleetAt(country, fleet, "killFleetDataDown");
    if (r == nullptr) return;
    // Each squadron under the fleet is removed through killCorpsDataDown before the record itself
    // is zeroed.
    for (WORD corps : squadronsOfFleet(country, fleet))
        killCorpsDataDown(country, corps);
    std::fill_n(r, kFleetRecordSize, BYTE{0});
}

std::vector<WORD> squadronsOfFleet(WORD country, WORD fleet) {
    std::vector<WORD> squadrons;
    // Every squadron of the power is scanned, and the numbers come out in ascending order.
    for (WORD s = 0; s < kSquadronsPerPower; ++s)
        if (checkCpDexistence(country, s) == 1 && checkCpDsubordFor(country, s, fleet) == 1)
            squadrons.push_back(s);
    return squadrons;
}

// ---- speeds and scouting ----

WORD getFDspeed(WORD country, WORD fleet) {
    const BYTE* r = fleetAt(country, fleet, "getFDspeed");
    return r != nullptr ? speedOfType(loadLe16(r + field::kMaxSpeed), r[field::kSpeedType]) : 0;
}

WORD getFDcruiseSpeed(WORD country, WORD fleet) {
    const BYTE* r = fleetAt(country, fleet, "getFDcruiseSpeed");
    // The cruise speed comes from the full speed and the fleet's move method.
    return r != nullptr ? cruiseSpeedOf(getFDspeed(country, fleet), r[field::kMove]) : 0;
}

void compFDmaxSpeed(WORD country, WORD fleet) {
    if (fleetAt(country, fleet, "compFDmaxSpeed") == nullptr) return;
    // A fleet with no squadrons stores 0xFFFF.
    WORD slowest = 0xFFFF;
    for (WORD corps : squadronsOfFleet(country, fleet))
        slowest = std::min(slowest, getCpDmaxSpeed(country, corps));
    setFDmaxSpeed(country, fleet, slowest);
}

void compFDstrScout(WORD country, WORD fleet) {
    if (fleetAt(country, fleet, "compFDstrScout") == nullptr) return;
    // A fleet with no squadrons stores 0.
    WORD best = 0;
    for (WORD corps : squadronsOfFleet(country, fleet)) {
        // The fleet applies its own move method: take each squadron's strength without its own.
        WORD s = getCpDstrScout(country, corps);
        const BYTE method = getCpDmove(country, corps);
        // Method 1 halves a squadron's strength and methods 2 to 5 double it: 30 becomes 15 or 60.
        if (method == 1)
            s = static_cast<WORD>(s / 2);
        else if (method >= 2 && method <= 5)
            s = static_cast<WORD>(s * 2);
        best = std::max(best, s);
    }
    setFDstrScout(country, fleet, best);
}

void refreshFDstrScout(WORD country, WORD fleet) {
    compFDstrScout(country, fleet);
}

void adjustTacFlCpSpeed(WORD country, WORD number, int isFleet) {
    if (!checkRange(country, kMajorPowerCount, kCountryKind, "adjustTacFlCpSpeed")) return;
    // Marks which squadrons get the common speed; troops are matched to them by squadron number
    // below.
    std::array<bool, kSquadronsPerPower> marked{};
    WORD speed = 0xFFFF;
    if (isFleet == 1) {
        if (!checkRange(number, kFleetsPerCountry, kFleetKind, "adjustTacFlCpSpeed")) return;
        for (WORD corps : squadronsOfFleet(country, number)) {
            // Independent squadrons keep their own speed and take no part in the minimum.
            if (checkCpDindepend(country, corps) != 0) continue;
            marked[corps] = true;
            speed = std::min(speed, compTacCpDspeed(country, corps));
        }
    } else {
        if (!checkRange(number, kSquadronsPerPower, "戦隊番号", "adjustTacFlCpSpeed")) return;
        marked[number] = true;
        speed = compTacCpDspeed(country, number);
    }
    // A power the scenario does not play has no troops to level.
    if (country >= troopCountryLimit(TroopCountryBound::Scenario)) return;
    const WORD count = getMaxTroop(country);
    for (WORD troop = 0; troop < count; ++troop) {
        // Troops of type 3 and troops whose unit is not a ship kind are left as they are.
        if (checkTDexistence(country, troop) != 1 || getTDtype(country, troop) == 3) continue;
        if (!isShipKind(getUDtype(getTDnoUnit(country, troop)))) continue;
        const BYTE corps = getTDnoCorps(country, troop);
        // The bound test keeps a squadron number read from a troop inside the marked array.
        if (corps < kSquadronsPerPower && marked[corps]) setTDspeed(country, troop, speed);
    }
}
