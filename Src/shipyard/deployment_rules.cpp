/*
 * Turns the deployment choices into changes to the country, troop, squadron, fleet, stock and
 * production-line tables, and keeps no state of its own. Divisions are raised from and returned to
 * the reservists, and aircraft and ships are ordered on free production lines. Stocked aircraft
 * are formed into air units at the home base or aboard carriers, and ships are assigned to, moved
 * within or taken out of squadrons. Orders and new troops are checked before anything is written,
 * so a refused step leaves every table unchanged. Cancelling or scrapping pays back a tenth of the
 * construction cost in national points.
 */
#include "shipyard/deployment_rules.h"

#include <algorithm>
#include <array>
#include <span>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/production_lines.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_table.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "strategy/army_buildup.h"
#include "strategy/fleet_organisation.h"
#include "strategy/unit_moves.h"

namespace {

constexpr DWORD kLargestAirOrder = 500;
constexpr DWORD kStockCap = 0xFFFF;
constexpr DWORD kLargestAirUnit = 20;
constexpr BYTE kFirstAircraftKind = 64;
constexpr BYTE kLastAircraftKind = 92;

// Adds without passing cap: with value 999990, add 20 and cap 999999, min(20, 9) is added, giving
// 999999. A value already at or above cap comes back as cap itself.
DWORD addCapped(DWORD value, DWORD add, DWORD cap) {
    return std::min<DWORD>(cap, value >= cap ? cap : value + std::min<DWORD>(add, cap - value));
}

// The capped form stops at kDeployPointsCap. The other adds the points plainly.
void refund(WORD country, DWORD points, bool capped) {
    const DWORD now = getCDcPoint(country);
    setCDcPoint(country, capped ? addCapped(now, points, kDeployPointsCap) : now + points);
}

// Copies the first n entries a list call filled into a vector. A negative count gives an empty
// vector.
std::vector<WORD> keysOf(std::span<WORD> found, int n) {
    return {found.begin(), found.begin() + std::max(n, 0)};
}

// Unlike usableOwnType, the type must also pass the evolution check with 1.
bool ownBuildable(WORD country, WORD type) {
    return checkUDfUseableUnit(type) != 0 && getUDfCountry(type) == country && checkUDevolution(type) == 1;
}

// A country other than 0 shares its stock row with the others: it counts only what others make.
bool stockCounts(WORD country, WORD type) {
    // A type that no longer exists, or one with no stock, never counts, whatever its maker.
    if (checkUDexistence(type) == 0 || getPNnum(country, type) == 0) return false;
    return country == 0 || getUDfCountry(type) != country;
}

bool homeServes(WORD country, WORD type) {
    const WORD home = getCDnoBase(country);
    // Air kind 1 needs a port at the home base; every other air kind needs an airport there.
    if (getUDairKind(type) == 1) return checkEnablePort(home) != 0;
    return checkEnableAirport(home) != 0;
}

// Adds up the aircraft in every air unit the carrier holds. Through units it also reports how many
// unit records there are, which airDeployLimit tests against kUnitsPerCarrier.
int aircraftAboard(WORD country, WORD carrier, int* units) {
    std::array<WORD, kTroopListCapacity> carried{};
    const WORD n = listTDcarried(country, carrier, carried.data(), 0);
    int aircraft = 0;
    for (WORD i = 0; i < n; ++i)
        aircraft += getTDnum(unitKeyCountry(carried[i]), unitKeyIndex(carried[i]));
    if (units != nullptr) *units = n;
    return aircraft;
}

} // namespace

int undeployedDivisions(WORD country) {
    // Whole divisions only: with 500 men a division, 1250 reservists give 2.
    return static_cast<int>(getCDreservist(country) / kDivisionMen);
}

std::vector<WORD> capitalDivisionKeys(WORD country) {
    std::array<WORD, kTroopListCapacity> found{};
    // The list is taken for the owner and its allies, so keys of other countries can appear.
    // returnDivision rejects those.
    const int n = getTDlistGroundAtBase(kOwnerAndAllies, getCDnoCapital(country), found);
    return keysOf(found, n);
}

int deployDivisions(WORD country, int n) {
    int raised = 0;
    for (; raised < n; ++raised) {
        // The reservists are read afresh on each pass and only taken after raiseDivision succeeds,
        // so a failed raise costs no men. An n of 0 or less raises nothing.
        const DWORD men = getCDreservist(country);
        if (men < kDivisionMen) break;
        if (raiseDivision(country, getCDnoCapital(country)) == kNoTroopNumber) break;
        setCDreservist(country, men - kDivisionMen);
    }
    return raised;
}

bool returnDivision(WORD country, WORD key) {
    const WORD troop = unitKeyIndex(key);
    if (unitKeyCountry(key) != country || checkTDexistence(country, troop) != 1) return false;
    // The men are read before killTroopData, since the record is gone afterwards.
    const DWORD men = getTDendurance(country, troop, 0);
    setCDreservist(country, addCapped(getCDreservist(country), men, kReservistCap));
    killTroopData(country, troop, 1);
    return true;
}

DWORD aircraftIndustrialShare(DWORD cost, DWORD n) {
    // The product is taken in 64 bits so that cost × 9 × n cannot overflow before the division.
    // For example, cost 120 and n 7 give 7560 / 100 = 75, while rounding per aircraft would give 7
    // × 10 = 70.
    return static_cast<DWORD>(static_cast<std::uint64_t>(cost) * 9u * n / 100u);
}

DWORD aircraftOrderLimit(DWORD cost, DWORD points, WORD stock) {
    // Example: stock 65500 leaves room for 35, which is below 500. With cost 40 and 1000 points,
    // 1000 / 40 = 25 is the limit.
    DWORD limit = std::min<DWORD>(kLargestAirOrder, kStockCap - stock);
    if (cost != 0) limit = std::min<DWORD>(limit, points / cost);
    return limit;
}

int freeAircraftLine(WORD country) {
    for (WORD line = 0; line < kProductionLines; ++line)
        if (getPLno(country, kAircraftCategory, line) == 0) return line;
    return -1;
}

std::vector<BYTE> orderableAircraftKinds(WORD country) {
    std::vector<BYTE> kinds;
    // A kind is listed only when orderableAircraftTypes finds at least one type for it, so the two
    // lists always agree.
    for (BYTE kind = kFirstAircraftKind; kind <= kLastAircraftKind; ++kind)
        if (!orderableAircraftTypes(country, kind).empty()) kinds.push_back(kind);
    return kinds;
}

std::vector<WORD> orderableAircraftTypes(WORD country, BYTE kind) {
    std::vector<WORD> types;
    for (WORD t = 0; t < kUnitTypeCount; ++t)
        if (getUDtype(t) == kind && ownBuildable(country, t)) types.push_back(t);
    // The stable sort keeps type order among types with equal entry numbers.
    std::stable_sort(types.begin(), types.end(),
                     [](WORD a, WORD b) { return getUDnEnter(a) < getUDnEnter(b); });
    return types;
}

AirOrder orderAircraft(WORD country, WORD type, DWORD n) {
    // The checks run in this order: count, free line, national points, industrial points. Nothing
    // is written until all of them pass.
    if (n == 0) return AirOrder::Nothing;
    const int line = freeAircraftLine(country);
    if (line < 0) return AirOrder::NoLine;
    const DWORD cost = getUDnCPoint(type);
    // The price is computed in 64 bits, so a large n cannot wrap below the points and slip past
    // the check.
    const std::uint64_t price = static_cast<std::uint64_t>(cost) * n;
    if (price > getCDcPoint(country)) return AirOrder::NoPoints;
    const DWORD share = aircraftIndustrialShare(cost, n);
    if (share > getCDprofPoint(country)) return AirOrder::NoIndustry;
    setPLorderAir(country, static_cast<WORD>(line), type, static_cast<WORD>(n));
    setCDcPoint(country, getCDcPoint(country) - static_cast<DWORD>(price));
    setCDprofPoint(country, static_cast<WORD>(getCDprofPoint(country) - share));
    return AirOrder::Placed;
}

void cancelAircraftLine(WORD country, WORD line) {
    const WORD stored = getPLno(country, kAircraftCategory, line);
    if (stored == 0) return;
    // Lines store the type one above its number, because 0 marks a free line.
    const DWORD cost = getUDnCPoint(static_cast<WORD>(stored - 1));
    // Example: cost 150 with 30 aircraft on the line refunds 4500 / 10 = 450. The industrial share
    // is not returned.
    refund(country, cost * getPLnum(country, line) / 10u, true);
    setPLno(country, kAircraftCategory, line, 0);
    setPLday(country, kAircraftCategory, line, 0);
}

std::vector<BYTE> stockAircraftKinds(WORD country) {
    std::vector<BYTE> kinds;
    for (BYTE kind = kFirstAircraftKind; kind <= kLastAircraftKind; ++kind)
        if (!stockAircraftTypes(country, kind).empty()) kinds.push_back(kind);
    return kinds;
}

std::vector<WORD> stockAircraftTypes(WORD country, BYTE kind) {
    std::vector<WORD> types;
    // A type must pass both tests: the stock counts for this country, and the home base can serve
    // its air kind.
    for (WORD t = 0; t < kUnitTypeCount; ++t)
        if (getUDtype(t) == kind && stockCounts(country, t) && homeServes(country, t)) types.push_back(t);
    return types;
}

std::vector<WORD> airDestinations(WORD country, WORD type) {
    // The home base is always the first entry. Later entries are the troop indices of the
    // carriers.
    std::vector<WORD> places{kHomeBaseDestination};
    std::array<WORD, kTroopListCapacity> found{};
    const int n = getTDlistAtPlace(country, getCDnoBase(country), found);
    for (int i = 0; i < n; ++i) {
        const WORD key = found[static_cast<std::size_t>(i)];
        // Allied troops at the base are skipped. Only the country's own ships can carry its
        // aircraft.
        if (unitKeyCountry(key) != country) continue;
        const WORD ship = getTDnoUnit(country, unitKeyIndex(key));
        // A ship qualifies only when it has carrier capacity and at least one of its carrier flag
        // bits matches the aircraft type's flags.
        if (getUDrCarrier(ship) > 0 && (getUDfCarrier(ship) & getUDfhCarrier(type)) != 0)
            places.push_back(unitKeyIndex(key));
    }
    return places;
}

std::vector<WORD> airUnitsAt(WORD country, WORD destination) {
    std::array<WORD, kTroopListCapacity> found{};
    if (destination != kHomeBaseDestination) {
        const WORD n = listTDcarried(country, destination, found.data(), 0);
        return keysOf(found, n);
    }
    const WORD home = getCDnoBase(country);
    // Each list call refills the same buffer, so the kind-1 keys are copied out before the kind-0
    // call overwrites them.
    std::vector<WORD> keys = keysOf(found, getTDlistAirKind1AtBase(country, home, found));
    const std::vector<WORD> land = keysOf(found, getTDlistAirKind0AtBase(country, home, found));
    keys.insert(keys.end(), land.begin(), land.end());
    return keys;
}

DWORD airDeployLimit(WORD country, WORD type, WORD destination) {
    DWORD room = kLargestAirUnit;
    if (destination != kHomeBaseDestination) {
        int units = 0;
        const int aboard = aircraftAboard(country, destination, &units);
        // A carrier that already holds kUnitsPerCarrier units takes no more, however much aircraft
        // room it has left.
        if (units >= kUnitsPerCarrier) return 0;
        const int capacity = getUDrCarrier(getTDnoUnit(country, destination));
        // Example: capacity 30 with 18 aircraft aboard leaves 12. A negative room becomes 0 and
        // anything over 20 becomes 20.
        room = static_cast<DWORD>(std::clamp(capacity - aboard, 0, static_cast<int>(kLargestAirUnit)));
    }
    return std::min<DWORD>(room, getPNnum(country, type));
}

WORD deployAirUnit(WORD country, WORD type, WORD destination, DWORD n) {
    // Zero or more than the destination and stock allow is refused before any troop is made.
    if (n == 0 || n > airDeployLimit(country, type, destination)) return kNoTroopNumber;
    const WORD troop = newAirGroup(country, getCDnoBase(country), type, static_cast<WORD>(n));
    if (troop == kNoTroopNumber || destination == kHomeBaseDestination) return troop;
    // An air unit bound for a carrier is marked as aboard, and it records the carrier's troop
    // index plus one.
    setTDnoCorps(country, troop, kAboardCorps);
    setTDtype(country, troop, kAboardType);
    setTDnoCarrier(country, troop, static_cast<WORD>(destination + 1));
    return troop;
}

void returnAirUnit(WORD country, WORD key) {
    const WORD troop = unitKeyIndex(key);
    if (unitKeyCountry(key) != country || checkTDexistence(country, troop) != 1) return;
    const WORD type = getTDnoUnit(country, troop);
    // The count and type are read before the troop is killed. The stock that results is capped at
    // 65535.
    const DWORD stock = addCapped(getPNnum(country, type), getTDnum(country, troop), kStockCap);
    killTroopData(country, troop, 1);
    setPNnum(country, type, static_cast<WORD>(stock));
}

void scrapStockAircraft(WORD country, WORD type, DWORD n) {
    const WORD stock = getPNnum(country, type);
    // A request larger than the stock scraps only what is there, and the refund is paid on that
    // clamped number: cost 200 and n 7 give 140.
    n = std::min<DWORD>(n, stock);
    setPNnum(country, type, static_cast<WORD>(stock - n));
    refund(country, getUDnCPoint(type) * n / 10u, false);
}

void scrapAirUnit(WORD country, WORD key) {
    const WORD troop = unitKeyIndex(key);
    if (unitKeyCountry(key) != country || checkTDexistence(country, troop) != 1) return;
    // The size and type are read before killTroopData removes the record.
    const DWORD n = getTDnum(country, troop);
    const WORD type = getTDnoUnit(country, troop);
    killTroopData(country, troop, 1);
    refund(country, getUDnCPoint(type) * n / 10u, false);
}

// ---- ships ----

namespace {

constexpr DWORD kLargestTransportOrder = 50;
constexpr BYTE kFirstShipKind = 128;
constexpr BYTE kShipKinds = 18;
constexpr BYTE kFirstSubmarineKind = 32;
constexpr BYTE kSubmarineKinds = 7;
constexpr BYTE kWithheldPhase = 3;
// Indexed by ship kind minus 128: for example, kind 130 reads entry 2, which is 1.
constexpr std::array<BYTE, kShipKinds> kShipSquadronKinds{2, 2, 1, 1, 1, 3, 4, 4, 4,
                                                          2, 2, 1, 3, 4, 4, 1, 6, 2};

bool usableOwnType(WORD country, WORD type) {
    // Unlike ownBuildable, this has no evolution check. buildableShipTypes adds that check where
    // types are offered.
    return checkUDfUseableUnit(type) != 0 && getUDfCountry(type) == country;
}

bool hasUsableOfKind(WORD country, BYTE kind) {
    for (WORD t = 0; t < kUnitTypeCount; ++t)
        if (getUDtype(t) == kind && usableOwnType(country, t)) return true;
    return false;
}

WORD stockTransportType(WORD country) {
    return searchUDkind144(country);
}

WORD shipTypeOf(WORD country, WORD key) {
    // Stock transport entries have no troop record, so their type is the country's transport type.
    if (unitKeyIndex(key) == kStockTransportIndex) return stockTransportType(country);
    return getTDnoUnit(country, unitKeyIndex(key));
}

void renumberAfterChange(WORD country, WORD corps) {
    renumberCorpsMembers(country, corps);
    const WORD fleet = getCpDnoFleet(country, corps);
    // Only a squadron that belongs to one of the country's fleets has a fleet relation to reset.
    if (fleet < kFleetsPerCountry) resetFleetRelation(country, fleet);
}

} // namespace

DWORD shipIndustrialShare(DWORD cost) {
    // Example: cost 11 gives 99 / 100 = 0, and cost 12 gives 1.
    return cost * 9u / 100u;
}

int freeShipLine(WORD country) {
    for (WORD line = 0; line < kProductionLines; ++line)
        if (getPLno(country, kShipCategory, line) == 0) return line;
    return -1;
}

std::vector<BYTE> constructionKinds(WORD country) {
    std::vector<BYTE> kinds;
    // Surface kinds come first, then submarine kinds, and the page lists them in that order.
    for (BYTE k = 0; k < kShipKinds; ++k)
        if (hasUsableOfKind(country, static_cast<BYTE>(kFirstShipKind + k)))
            kinds.push_back(static_cast<BYTE>(kFirstShipKind + k));
    for (BYTE k = 0; k < kSubmarineKinds; ++k)
        if (hasUsableOfKind(country, static_cast<BYTE>(kFirstSubmarineKind + k)))
            kinds.push_back(static_cast<BYTE>(kFirstSubmarineKind + k));
    return kinds;
}

std::vector<WORD> buildableShipTypes(WORD country, BYTE kind) {
    if (kind == kTransportKind) {
        const WORD type = stockTransportType(country);
        // The transport type is checked against the table size, since the search may find none.
        return type < kUnitTypeCount ? std::vector<WORD>{type} : std::vector<WORD>{};
    }
    // While the home fleet is withheld the player's own base types are not offered.
    const bool hideBase = checkUDfGlobal(ProgressFlag::Phase3) != 0;
    std::vector<WORD> types;
    for (WORD t = 0; t < kUnitTypeCount; ++t) {
        if (getUDtype(t) != kind || !usableOwnType(country, t) || checkUDevolution(t) != 1) continue;
        // Only maker-less types below kScenarioUnitTypes are hidden, and only while the flag is
        // set.
        if (hideBase && t < kScenarioUnitTypes && getUDfCountry(t) == 0) continue;
        types.push_back(t);
    }
    return types;
}

ShipOrder checkShipOrder(WORD country, WORD type) {
    // The checks run in the same order as in orderShip: a free line, then national points, then
    // industrial points.
    if (freeShipLine(country) < 0) return ShipOrder::NoLine;
    const DWORD cost = getUDnCPoint(type);
    if (cost > getCDcPoint(country)) return ShipOrder::NoPoints;
    if (shipIndustrialShare(cost) > getCDprofPoint(country)) return ShipOrder::NoIndustry;
    return ShipOrder::Placed;
}

ShipOrder orderShip(WORD country, WORD type, const BYTE* name) {
    const ShipOrder check = checkShipOrder(country, type);
    if (check != ShipOrder::Placed) return check;
    const DWORD cost = getUDnCPoint(type);
    // No table has changed since checkShipOrder, so freeShipLine finds the same line again.
    setPLorderShip(country, static_cast<WORD>(freeShipLine(country)), name, type);
    setCDcPoint(country, getCDcPoint(country) - cost);
    setCDprofPoint(country, static_cast<WORD>(getCDprofPoint(country) - shipIndustrialShare(cost)));
    return ShipOrder::Placed;
}

DWORD transportOrderLimit(DWORD cost, DWORD points, DWORD industry, WORD stock) {
    DWORD limit = std::min<DWORD>(kLargestTransportOrder, kStockCap - stock);
    if (cost != 0) limit = std::min<DWORD>(limit, points / cost);
    // Example: cost 300, 5000 points, 100 industry and an empty stock give min(50, 5000 / 300 =
    // 16, 100 / 27 = 3) = 3.
    if (const DWORD share = shipIndustrialShare(cost); share != 0)
        limit = std::min<DWORD>(limit, industry / share);
    return limit;
}

ShipOrder orderTransports(WORD country, WORD type, DWORD n) {
    const int line = freeShipLine(country);
    // Unlike orderAircraft, the line is tested before the count, so an order of 0 with no free
    // line reports NoLine.
    if (line < 0) return ShipOrder::NoLine;
    if (n == 0) return ShipOrder::Nothing;
    const DWORD cost = getUDnCPoint(type);
    const std::uint64_t price = static_cast<std::uint64_t>(cost) * n;
    // The share is rounded per ship and then multiplied: cost 150 gives 13 per ship and 52 for
    // four ships, whereas the aircraft rule would give 54.
    const std::uint64_t share = static_cast<std::uint64_t>(shipIndustrialShare(cost)) * n;
    if (price > getCDcPoint(country)) return ShipOrder::NoPoints;
    if (share > getCDprofPoint(country)) return ShipOrder::NoIndustry;
    const auto at = static_cast<WORD>(line);
    // The type is stored one above its number, as for aircraft lines. The day field then holds the
    // transport count.
    setPLno(country, kShipCategory, at, static_cast<WORD>(type + 1));
    setPLname(country, at, pgetUDsName(type));
    setPLday(country, kShipCategory, at, static_cast<WORD>(n));
    setCDcPoint(country, getCDcPoint(country) - static_cast<DWORD>(price));
    setCDprofPoint(country, static_cast<WORD>(getCDprofPoint(country) - share));
    return ShipOrder::Placed;
}

void cancelShipLine(WORD country, WORD line) {
    const WORD stored = getPLno(country, kShipCategory, line);
    if (stored == 0) return;
    const auto type = static_cast<WORD>(stored - 1);
    // Only transport lines keep a count in the day field; any other ship line refunds one ship.
    const DWORD n = getUDtype(type) == kTransportKind ? getPLday(country, kShipCategory, line) : 1;
    refund(country, getUDnCPoint(type) * n / 10u, true);
    setPLno(country, kShipCategory, line, 0);
    setPLday(country, kShipCategory, line, 0);
}

BYTE squadronKindOf(BYTE kind) {
    if (kind >= kFirstShipKind && kind < kFirstShipKind + kShipKinds)
        return kShipSquadronKinds[kind - kFirstShipKind];
    if (kind >= kFirstSubmarineKind && kind < kFirstSubmarineKind + kSubmarineKinds)
        return kSubmarineSquadron;
    return 0;
}

std::vector<BYTE> deploymentKinds(WORD country) {
    // The arrays are sized for every BYTE value, so any ship kind indexes them.
    std::array<bool, 256> idle{};
    std::array<bool, 256> inSquadron{};
    for (WORD t = 0; t < getMaxTroop(country); ++t) {
        if (checkTDexistence(country, t) != 1) continue;
        const BYTE kind = getUDtype(getTDnoUnit(country, t));
        const BYTE troopType = getTDtype(country, t);
        if (troopType == kNoSquadronType) idle[kind] = true;
        if (troopType == kFlagshipType || troopType == kMemberType) inSquadron[kind] = true;
    }
    const WORD transport = stockTransportType(country);
    // Transports in stock have no troop record, so they would be missed by the loop above; they
    // mark the transport kind as idle here.
    if (transport < kUnitTypeCount && getPNnum(country, transport) > 0) idle[kTransportKind] = true;
    std::vector<BYTE> kinds;
    for (BYTE k = 0; k < kShipKinds; ++k) {
        const auto kind = static_cast<BYTE>(kFirstShipKind + k);
        if (idle[kind] || inSquadron[kind]) kinds.push_back(kind);
    }
    const bool phase3 = getUDphase() == kWithheldPhase;
    for (BYTE k = 0; k < kSubmarineKinds; ++k) {
        const auto kind = static_cast<BYTE>(kFirstSubmarineKind + k);
        // Outside the withheld phase the first submarine kind is always offered. In that phase,
        // submarine kinds with ships in squadrons are offered as well.
        if (idle[kind] || (kind == kFirstSubmarineKind && !phase3) || (phase3 && inSquadron[kind]))
            kinds.push_back(kind);
    }
    return kinds;
}

std::vector<WORD> idleShips(WORD country, BYTE kind) {
    std::vector<WORD> keys;
    if (kind == kTransportKind) {
        const WORD transport = stockTransportType(country);
        const WORD stock = transport < kUnitTypeCount ? getPNnum(country, transport) : 0;
        // Every stock transport shows as the same key, whose index marks it as stock. The count is
        // kept below that index.
        keys.assign(std::min<WORD>(stock, kStockTransportIndex - 1),
                    makeUnitKey(country, kStockTransportIndex));
        return keys;
    }
    for (WORD t = 0; t < getMaxTroop(country); ++t)
        if (checkTDexistence(country, t) == 1 && getTDtype(country, t) == kNoSquadronType &&
            getUDtype(getTDnoUnit(country, t)) == kind)
            keys.push_back(makeUnitKey(country, t));
    return keys;
}

std::vector<WORD> squadronChoices(WORD country, BYTE kind) {
    std::vector<WORD> keys;
    // The new-squadron entry appears only while the free squadron number is not kNewSquadronIndex
    // itself.
    if (getCpDnullNo(country) != kNewSquadronIndex) keys.push_back(makeUnitKey(country, kNewSquadronIndex));
    std::array<WORD, kSquadronsPerPower> found{};
    const int n = getCpDlistInRangeSubord(country, kNoFleet, getCDnoBase(country), found, 0);
    // Only squadrons of the squadron kind this ship kind forms, and that belong to no fleet, are
    // offered.
    const BYTE wanted = squadronKindOf(kind);
    for (int i = 0; i < n; ++i) {
        const WORD corps = unitKeyIndex(found[static_cast<std::size_t>(i)]);
        if (getCpDkind(country, corps) == wanted) keys.push_back(makeUnitKey(country, corps));
    }
    return keys;
}

WORD makeSquadron(WORD country, BYTE kind) {
    const WORD corps = newCorpsData(country, kCorpsOutsideFleet);
    if (corps == kNoSquadron) return kNoSquadron;
    setCpDkind(country, corps, squadronKindOf(kind));
    // The sequence number is set before the squadron goes back to base.
    setCpDseqNo(country, corps, static_cast<BYTE>(searchCpDseqNo(country, corps)));
    returnCpDtoBase(country, corps);
    return corps;
}

std::vector<WORD> squadronMembers(WORD country, WORD corps) {
    std::array<WORD, kTroopListCapacity> found{};
    const int n = getTDlistSubordFor(country, corps, found, 1);
    std::vector<WORD> members;
    for (int i = 0; i < n; ++i)
        members.push_back(unitKeyIndex(found[static_cast<std::size_t>(i)]));
    return members;
}

bool assignShip(WORD country, WORD key, WORD corps) {
    const std::vector<WORD> members = squadronMembers(country, corps);
    // Fullness is tested first, so no transport leaves the stock for a squadron that cannot take
    // it.
    if (members.size() >= static_cast<std::size_t>(kSquadronMembers)) return false;
    WORD troop = unitKeyIndex(key);
    if (troop == kStockTransportIndex) {
        const WORD type = stockTransportType(country);
        troop = newTroopData(country, corps, type);
        if (troop == kNoTroopNumber) return false;
        // The stock is reduced only after a troop was made for the transport.
        setPNnum(country, type, static_cast<WORD>(getPNnum(country, type) - 1));
    }
    // The new sequence number is the current member count, so the ship goes last. The first ship
    // of an empty squadron becomes its flagship.
    setTDseqNo(country, troop, static_cast<BYTE>(members.size()));
    setTDnoCorps(country, troop, corps);
    setTDtype(country, troop, members.empty() ? kFlagshipType : kMemberType);
    renumberAfterChange(country, corps);
    return true;
}

void withdrawShip(WORD country, WORD troop) {
    if (getUDtype(getTDnoUnit(country, troop)) == kTransportKind)
        disposeTDship(country, troop);
    else
        leaveTDfromCorps(country, troop);
}

void swapMembers(WORD country, WORD corps, WORD first, WORD second) {
    if (first == second) return;
    const BYTE seqFirst = getTDseqNo(country, first);
    const BYTE typeFirst = getTDtype(country, first);
    setTDseqNo(country, first, getTDseqNo(country, second));
    setTDseqNo(country, second, seqFirst);
    // The types are exchanged only when one of the two is the flagship. For example, swapping the
    // flagship at 0 with the member at 3 makes the ship now at 0 the flagship.
    if (typeFirst == kFlagshipType || getTDtype(country, second) == kFlagshipType) {
        setTDtype(country, first, getTDtype(country, second));
        setTDtype(country, second, typeFirst);
    }
    renumberAfterChange(country, corps);
}

void scrapShip(WORD country, WORD key, WORD corps) {
    // The type is taken before the troop is killed, because the refund needs it afterwards.
    const WORD type = shipTypeOf(country, key);
    const WORD troop = unitKeyIndex(key);
    if (troop == kStockTransportIndex) {
        const WORD stock = getPNnum(country, type);
        // An empty stock scraps nothing and refunds nothing.
        if (stock == 0) return;
        setPNnum(country, type, static_cast<WORD>(stock - 1));
    } else {
        // The squadron role is read before the record is killed. An idle ship passes a corps
        // outside the squadron range, so no renumbering is done for it.
        const bool member =
            getTDtype(country, troop) == kFlagshipType || getTDtype(country, troop) == kMemberType;
        killTroopData(country, troop, 0);
        if (member && corps < kSquadronsPerPower) {
            const std::vector<WORD> rest = squadronMembers(country, corps);
            // The remaining members are numbered from 0 without gaps, and the first of them is
            // made flagship in case the scrapped ship was.
            for (std::size_t i = 0; i < rest.size(); ++i)
                setTDseqNo(country, rest[i], static_cast<BYTE>(i));
            if (!rest.empty()) setTDtype(country, rest.front(), kFlagshipType);
            renumberAfterChange(country, corps);
        }
    }
    // Example: cost 420 refunds 42, capped at kDeployPointsCap.
    refund(country, getUDnCPoint(type) / 10u, true);
}
