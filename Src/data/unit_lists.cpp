/*
 * Answers list queries over the troop, squadron, fleet, unit-type, base and commander tables,
 * writing keys into the caller's span through ListOut, which refuses adds once the span is full so
 * each query can stop and return its count. Place queries turn their country argument into a list
 * of countries with placeCountries. They then test each unit's stay flag and the low half of its
 * position against the base, or test nearness at sea with checkPosNearWrap. Fleet answers are
 * built from squadron answers: getCpDlistSubordFor lists a fleet's squadrons, and per-squadron
 * queries run on each key after unitKeyIndex unpacks it. The only setter called here is
 * setTDseqNo, in getTDlistSubordFor with sort 1.
 */
#include "data/unit_lists.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/data_module.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/list_out.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_lifecycle.h"
#include "data/troop_membership.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_types.h"

namespace {

// Status value getADlistFree matches exactly; a commander with any other status is left out.
constexpr WORD kCommanderFree = 1;

// The troop countries the scenario plays; a query for another is reported once under its own name
// instead of once for each of the troop numbers it would ask after.
bool troopCountryOk(WORD country, std::string_view query) {
    // checkRange reports an out-of-range country under the query's name and returns false, and
    // callers then return an empty list.
    return checkRange(country, troopCountryLimit(TroopCountryBound::Scenario), kCountryKind, query);
}
// Fleet and squadron queries use the fixed major-power count as their bound instead of the
// scenario's troop-country bound.
bool powerCountryOk(WORD country, std::string_view query) {
    return checkRange(country, kMajorPowerCount, kCountryKind, query);
}

// The countries a place query covers, ascending: the country itself, or for kOwnerAndAllies the
// base's owner with every country in play allied with it, below limit (5 for fleets and
// squadrons, 10 for troops).
std::vector<WORD> placeCountries(WORD country, WORD base, WORD limit, std::string_view query) {
    std::vector<WORD> countries;
    // A single country is kept only if it passes the check for the limit's table, so an
    // out-of-range country gives an empty list and every place query built on it returns 0.
    if (country != kOwnerAndAllies) {
        // The limit picks the check: kMajorPowerCount selects the power check, and any other limit
        // (10 for troops) selects the troop check.
        if (limit == kMajorPowerCount ? powerCountryOk(country, query) : troopCountryOk(country, query))
            countries.push_back(country);
        return countries;
    }
    const BYTE owner = getBDnoCountry(base);
    // An unowned base has no side to gather, so owner-and-allies queries give nothing for it.
    if (owner == kNoOwner) return countries;
    // The walk stops at the smaller of the scenario's country count and the limit; with 7
    // countries in play and limit 5, countries 0 to 4 are covered.
    const WORD playing = std::min<WORD>(getSDnumCountry(), limit);
    for (WORD c = 0; c < playing; ++c)
        if (c == owner || (checkCDenter(c) == 1 && getCDdiplo(owner, c) == kRelationAlliance))
            countries.push_back(c);
    return countries;
}

// Base numbers are compared with this half of a packed position; 0x0003002A gives 0x002A, that is
// base 42.
WORD xHalf(DWORD point) {
    return static_cast<WORD>(point & 0xFFFF);
}

DWORD fleetPosition(WORD country, WORD fleet) {
    DWORD p = 0;
    getFDposition(country, fleet, &p);
    return p;
}
DWORD squadronPosition(WORD country, WORD corps) {
    DWORD p = 0;
    getCpDposition(country, corps, &p);
    return p;
}

// A unit is at the base only when its stay flag is 1 and the low half matches, so a unit at sea
// whose position happens to match is excluded.
bool fleetAtBase(WORD country, WORD fleet, WORD base) {
    return checkFDstay(country, fleet) == 1 && xHalf(fleetPosition(country, fleet)) == base;
}
bool squadronAtBase(WORD country, WORD corps, WORD base) {
    return checkCpDstay(country, corps) == 1 && xHalf(squadronPosition(country, corps)) == base;
}

// A fleet member stays, stands and is busy where and when its fleet is.
struct SquadronPlace {
    bool stays;
    DWORD position;
    // Comes from the command flag; the base branches of the range queries skip busy units.
    bool busy;
};
// A fleet number below kFleetsPerCountry means the squadron sails with that fleet, so the fleet's
// flags and position replace the squadron's own; any other value uses the squadron's.
SquadronPlace placeOf(WORD country, WORD corps) {
    const WORD fleet = getCpDnoFleet(country, corps);
    if (fleet < kFleetsPerCountry)
        return {checkFDstay(country, fleet) == 1, fleetPosition(country, fleet),
                checkFDcommand(country, fleet) == 1};
    return {checkCpDstay(country, corps) == 1, squadronPosition(country, corps),
            checkCpDcommand(country, corps) == 1};
}

// Troops of record type 3 are not ships here, even when their unit type is a ship kind.
bool isShip(WORD country, WORD troop) {
    return isShipKind(getUDtype(getTDnoUnit(country, troop))) && getTDtype(country, troop) != 3;
}

// The squadron's troops, or those of every squadron of a fleet, in list order.
std::vector<WORD> troopsOfUnit(WORD country, WORD unit, bool isFleet) {
    // Keys stay UnitKeys, and callers unpack them with unitKeyIndex; the vector is trimmed to the
    // returned count so only real entries are iterated.
    std::vector<WORD> keys(kTroopListCapacity);
    const int n =
        isFleet ? getTDlistOfFleet(country, unit, keys, 0) : getTDlistSubordFor(country, unit, keys, 0);
    keys.resize(static_cast<std::size_t>(n));
    return keys;
}

// Marks the squadron, or every existing squadron of the fleet.
std::array<bool, kSquadronsPerPower> markSquadrons(WORD country, WORD unit, bool isFleet) {
    std::array<bool, kSquadronsPerPower> marked{};
    if (!isFleet) {
        // An out-of-range squadron number marks nothing, so countTDkinds then counts zero.
        if (unit < kSquadronsPerPower) marked[unit] = true;
        return marked;
    }
    for (WORD s : squadronsOfFleet(country, unit))
        marked[s] = true;
    return marked;
}

// Selection sort: each position takes the smallest key among it and the entries after it (the
// first of equal ones).
template <typename Key> void selectionSort(std::span<WORD> list, Key key) {
    // Writing i + 1 < size instead of i < size - 1 keeps an empty list from underflowing the
    // unsigned size.
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        std::size_t best = i;
        for (std::size_t j = i + 1; j < list.size(); ++j)
            if (key(list[j]) < key(list[best])) best = j;
        std::swap(list[i], list[best]);
    }
}

// Troops stationed at the base (type 4, the base in the corps field) that pass the test.
template <typename Test>
int stationedAtBase(WORD country, WORD base, std::span<WORD> out, std::string_view query, Test test) {
    ListOut<WORD> list(out);
    // Troop lists use limit 10, so owner-and-allies can reach troop countries beyond the major
    // powers.
    for (WORD c : placeCountries(country, base, 10, query)) {
        const WORD troops = getMaxTroop(c);
        // For a country of the table the candidates come from the membership index: the existing
        // troops whose squadron byte holds the base, which is where a stationed troop keeps its base
        // (the tests change no troop). Any other country is walked number by number, which reports it;
        // a base past a byte has no troop there.
        const bool indexed = troopRecordInRange(c, 0) != nullptr;
        if (indexed && base > 0xFF) continue;
        const auto corps = static_cast<BYTE>(base);
        // On the indexed path each step asks for the next troop after the last one whose squadron
        // byte holds the base; the loop ends once a number not below troops comes back. On the
        // other path it steps by one.
        for (WORD t = indexed ? nextTroopWithCorpsByte(c, corps, 0) : 0; t < troops;
             t = indexed ? nextTroopWithCorpsByte(c, corps, static_cast<WORD>(t + 1))
                         : static_cast<WORD>(t + 1)) {
            // Every candidate is rechecked: the index matched only the low byte and the plain walk
            // matched nothing, so existence, type 4 and the full base number decide.
            if (checkTDexistence(c, t) != 1 || getTDtype(c, t) != 4 || getTDnoCorps(c, t) != base) continue;
            // A full array ends the whole query, not just this country, so later countries are
            // never reached.
            if (test(c, t) && !list.add(makeUnitKey(c, t))) return list.count();
        }
    }
    return list.count();
}

} // namespace

// ---- troops of squadrons and fleets ----

int getTDlistSubordFor(WORD country, WORD corps, std::span<WORD> out, int sort) {
    // An invalid country or squadron returns 0 before out is written.
    if (!troopCountryOk(country, "getTDlistSubordFor") ||
        !checkRange(corps, kSquadronsPerPower, "戦隊番号", "getTDlistSubordFor"))
        return 0;
    ListOut<WORD> list(out);
    for (WORD t : troopsOfSquadron(country, corps))
        if (!list.add(makeUnitKey(country, t))) break;
    const std::span<WORD> keys = list.written();
    // With fewer than two written keys, neither the order nor any sequence number changes.
    if (sort == 1 && keys.size() >= 2) {
        // Comparisons read the current sequence numbers; renumbering starts only after the sort,
        // so the sort never sees the new values.
        selectionSort(keys, [country](WORD k) { return getTDseqNo(country, unitKeyIndex(k)); });
        // Closes gaps in sorted order: sequence numbers 5, 2, 9 sort to 2, 5, 9 and are stored as
        // 0, 1, 2.
        for (std::size_t i = 0; i < keys.size(); ++i)
            setTDseqNo(country, unitKeyIndex(keys[i]), static_cast<BYTE>(i));
    }
    return list.count();
}

int getCpDlistSubordFor(WORD country, WORD fleet, std::span<WORD> out, int sort) {
    if (!powerCountryOk(country, "getCpDlistSubordFor")) return 0;
    ListOut<WORD> list(out);
    for (WORD s : squadronsOfFleet(country, fleet))
        if (!list.add(makeUnitKey(country, s))) break;
    const std::span<WORD> keys = list.written();
    if (sort == 1 && keys.size() >= 2)
        selectionSort(keys, [country](WORD k) {
            // The low byte is read as signed, so 0xFF (-1) sorts before 0; this sort renumbers
            // nothing.
            return static_cast<signed char>(getCpDrela(country, unitKeyIndex(k)) & 0xFF);
        });
    return list.count();
}

std::vector<WORD> listTroopsOf(WORD country, WORD corps, int sort) {
    std::vector<WORD> keys(kTroopListCapacity);
    // The buffer holds the largest troop block, the query fills it, and the result is cut to the
    // count before the keys are reduced to plain troop numbers.
    keys.resize(static_cast<std::size_t>(getTDlistSubordFor(country, corps, keys, sort)));
    return unitKeyIndices(keys);
}

std::vector<WORD> listSquadronsOf(WORD country, WORD fleet, int sort) {
    std::vector<WORD> keys(kSquadronListCapacity);
    keys.resize(static_cast<std::size_t>(getCpDlistSubordFor(country, fleet, keys, sort)));
    return unitKeyIndices(keys);
}

std::vector<WORD> unitKeyIndices(std::span<const WORD> keys) {
    std::vector<WORD> indices;
    indices.reserve(keys.size());
    for (WORD key : keys)
        indices.push_back(unitKeyIndex(key));
    return indices;
}

int getTDlistOfFleet(WORD country, WORD fleet, std::span<WORD> out, int) {
    // Squadron keys carry the country, and unitKeyIndex recovers each squadron number for the
    // per-squadron troop query.
    std::array<WORD, kSquadronListCapacity> squadrons{};
    const int n = getCpDlistSubordFor(country, fleet, squadrons, 0);
    ListOut<WORD> list(out);
    for (int i = 0; i < n; ++i) {
        std::array<WORD, kTroopListCapacity> troops{};
        // Sort 0, so listing a fleet never rewrites its troops' sequence numbers.
        const int m = getTDlistSubordFor(country, unitKeyIndex(squadrons[i]), troops, 0);
        for (int j = 0; j < m; ++j)
            if (!list.add(troops[j])) return list.count();
    }
    return list.count();
}

namespace {

bool isAircraftCarrier(WORD country, WORD troop) {
    const WORD unit = getTDnoUnit(country, troop);
    // Counts as an aircraft carrier only with a nonzero capacity and a carrier mask of exactly 8;
    // getTDlistOtherCarrier takes the capacity holders with any other mask.
    return getUDrCarrier(unit) != 0 && getUDfCarrier(unit) == 8;
}

} // namespace

int getTDlistCarrierInCpD(WORD country, WORD corps, std::span<WORD> out) {
    ListOut<WORD> list(out);
    for (WORD key : troopsOfUnit(country, corps, false))
        if (isAircraftCarrier(country, unitKeyIndex(key)) && !list.add(key)) break;
    return list.count();
}

int getTDlistCarriedInCpD(WORD country, WORD corps, std::span<WORD> out) {
    ListOut<WORD> list(out);
    std::vector<WORD> aboard(kTroopListCapacity);
    for (WORD key : troopsOfUnit(country, corps, false)) {
        const WORD carrier = unitKeyIndex(key);
        if (!isAircraftCarrier(country, carrier)) continue;
        // The first call, with a null buffer, returns only the count, so an empty carrier is
        // skipped before the buffer is filled.
        if (listTDcarried(country, carrier, nullptr, 0) == 0) continue;
        listTDcarried(country, carrier, aboard.data(), 0);
        // Only the first troop aboard each carrier is listed; the rest of its load does not
        // appear.
        if (!list.add(aboard[0])) break;
    }
    return list.count();
}

int getTDlistOtherCarrier(WORD country, WORD unit, int isFleet, std::span<WORD> out) {
    ListOut<WORD> list(out);
    // Any nonzero isFleet walks the fleet here, whereas getTDlistAirAtPlace needs isFleet to be
    // exactly 1.
    for (WORD key : troopsOfUnit(country, unit, isFleet != 0)) {
        const WORD type = getTDnoUnit(country, unitKeyIndex(key));
        if (getUDrCarrier(type) != 0 && getUDfCarrier(type) != 8 && !list.add(key)) break;
    }
    return list.count();
}

int getCpDlistWithCarrier(WORD country, WORD fleet, std::span<WORD> out) {
    std::array<WORD, kSquadronListCapacity> squadrons{};
    const int n = getCpDlistSubordFor(country, fleet, squadrons, 0);
    ListOut<WORD> list(out);
    for (int i = 0; i < n; ++i)
        if (checkCpDhasCarrier(country, unitKeyIndex(squadrons[i])) == 1 && !list.add(squadrons[i])) break;
    return list.count();
}

int getTDlistAirAtPlace(WORD country, WORD unit, int isFleet, std::span<WORD> out) {
    ListOut<WORD> list(out);
    std::vector<WORD> aboard(kTroopListCapacity);
    for (WORD key : troopsOfUnit(country, unit, isFleet == 1)) {
        const WORD ship = unitKeyIndex(key);
        if (!isShip(country, ship)) continue;
        // Count first; the buffer grows when a ship carries more than it holds, so the second call
        // always has room.
        const WORD n = listTDcarried(country, ship, nullptr, 0);
        if (n > aboard.size()) aboard.resize(n);
        listTDcarried(country, ship, aboard.data(), 0);
        for (WORD i = 0; i < n; ++i) {
            // A carried key can name another country's troop, so both country and index come from
            // the key itself.
            const WORD c = unitKeyCountry(aboard[i]), t = unitKeyIndex(aboard[i]);
            if (isAircraftKind(getUDtype(getTDnoUnit(c, t))) && !list.add(aboard[i])) return list.count();
        }
    }
    return list.count();
}

DWORD compTDcarriedNum(WORD country, WORD troop) {
    // The count sizes the buffer exactly; with nothing aboard the vector is empty and the total
    // stays 0.
    const WORD n = listTDcarried(country, troop, nullptr, 0);
    std::vector<WORD> aboard(n);
    listTDcarried(country, troop, aboard.data(), 0);
    DWORD total = 0;
    for (WORD key : aboard)
        total += getTDnum(unitKeyCountry(key), unitKeyIndex(key));
    return total;
}

void countTDkinds(WORD country, WORD unit, int isFleet, std::span<BYTE, 6> out) {
    // Zeroed first, so the early return still reports six zero counts.
    std::fill(out.begin(), out.end(), BYTE{0});
    // A scout report of something that is no power's squadron or fleet counts nothing; the ring
    // reports its own bad countries.
    if (country >= kMajorPowerCount || country >= getSDnumCountry()) return;
    // Surface kinds 128-145 by group: 0 carriers, 1 battleships, 2 cruisers, 3 destroyers,
    // 5 transports. Submarines count in group 4.
    static constexpr BYTE kGroupOfKind[18] = {1, 1, 0, 0, 0, 2, 2, 3, 3, 1, 1, 0, 2, 2, 3, 0, 5, 1};
    // Squadrons are marked once, then a single pass over all of the country's troops tallies those
    // whose squadron is marked.
    const auto marked = markSquadrons(country, unit, isFleet == 1);
    const WORD troops = getMaxTroop(country);
    for (WORD t = 0; t < troops; ++t) {
        if (checkTDexistence(country, t) != 1 || getTDtype(country, t) == 3) continue;
        const BYTE kind = getUDtype(getTDnoUnit(country, t));
        const BYTE corps = getTDnoCorps(country, t);
        // A squadron byte at or past kSquadronsPerPower belongs to no squadron and is skipped
        // before it indexes marked.
        if (!isShipKind(kind) || corps >= kSquadronsPerPower || !marked[corps]) continue;
        // A surface kind past the table belongs to no group.
        if (isSurfaceKind(kind) && kind - 0x80 >= static_cast<int>(std::size(kGroupOfKind))) continue;
        // Ship kinds that are not surface kinds all land in group 4.
        BYTE& slot = isSurfaceKind(kind) ? out[kGroupOfKind[kind - 0x80]] : out[4];
        // Each count stops at 0xFF instead of wrapping to 0.
        if (slot < 0xFF) ++slot;
    }
}

BYTE checkCpDneedRepair(WORD country, WORD corps) {
    // Stops at the first troop needing repair; an empty squadron gives 0.
    for (WORD key : troopsOfUnit(country, corps, false))
        if (checkTDneedRepair(country, unitKeyIndex(key)) == 1) return 1;
    return 0;
}

BYTE checkFDneedRepair(WORD country, WORD fleet) {
    std::array<WORD, kSquadronListCapacity> squadrons{};
    const int n = getCpDlistSubordFor(country, fleet, squadrons, 0);
    for (int i = 0; i < n; ++i)
        if (checkCpDneedRepair(country, unitKeyIndex(squadrons[i])) == 1) return 1;
    return 0;
}

// ---- fleets and squadrons at a base or near a unit ----

int getFDCpDlistAtPlace(WORD country, WORD base, std::span<WORD> out) {
    ListOut<WORD> list(out);
    for (WORD c : placeCountries(country, base, kMajorPowerCount, "getFDCpDlistAtPlace")) {
        // Per country, its fleets come first and then its squadrons, so countries appear in
        // ascending blocks.
        for (WORD f = 0; f < kFleetsPerCountry; ++f)
            if (checkFDexistence(c, f) == 1 && checkFDnondeploy(c, f) == 0 && fleetAtBase(c, f, base) &&
                !list.add(makeUnitKey(c, f)))
                return list.count();
        // Only stand-alone squadrons (subord 0) are listed, since a fleet member already appears
        // as its fleet entry; the mark tells the two kinds of key apart.
        for (WORD s = 0; s < kSquadronsPerPower; ++s)
            if (checkCpDexistence(c, s) == 1 && checkCpDsubord(c, s) == 0 && checkCpDnondeploy(c, s) == 0 &&
                squadronAtBase(c, s, base) && !list.add(makeUnitKey(c, kSquadronKeyMark | s)))
                return list.count();
    }
    return list.count();
}

int getCpDlistStayAtBase(WORD country, WORD base, std::span<WORD> out) {
    ListOut<WORD> list(out);
    // The list holds only squadrons, so these keys carry no kSquadronKeyMark.
    for (WORD c : placeCountries(country, base, kMajorPowerCount, "getCpDlistStayAtBase"))
        for (WORD s = 0; s < kSquadronsPerPower; ++s)
            if (checkCpDexistence(c, s) == 1 && checkCpDnondeploy(c, s) == 0 && checkCpDsubord(c, s) == 0 &&
                squadronAtBase(c, s, base) && !list.add(makeUnitKey(c, s)))
                return list.count();
    return list.count();
}

int getTDlistAtPlace(WORD country, WORD base, std::span<WORD> out) {
    ListOut<WORD> list(out);
    for (WORD c : placeCountries(country, base, kMajorPowerCount, "getTDlistAtPlace")) {
        std::array<bool, kSquadronsPerPower> here{};
        // Each squadron is marked by its own stay flag and position.
        for (WORD s = 0; s < kSquadronsPerPower; ++s)
            here[s] = checkCpDexistence(c, s) == 1 && squadronAtBase(c, s, base);
        // A country past the scenario's count is skipped after marking, so none of its troops are
        // read.
        if (c >= getSDnumCountry()) continue;
        const WORD troops = getMaxTroop(c);
        for (WORD t = 0; t < troops; ++t) {
            if (checkTDexistence(c, t) != 1 || !isShip(c, t)) continue;
            const BYTE corps = getTDnoCorps(c, t);
            // A troop's squadron byte indexes the marks; values past kSquadronsPerPower name no
            // squadron.
            if (corps < kSquadronsPerPower && here[corps] && !list.add(makeUnitKey(c, t)))
                return list.count();
        }
    }
    return list.count();
}

int getCpDlistCarrierAtPlace(WORD country, WORD base, std::span<WORD> out) {
    // One slot for every fleet and squadron of every major power, the most getFDCpDlistAtPlace can
    // return.
    std::vector<WORD> units(kMajorPowerCount * (kFleetsPerCountry + kSquadronsPerPower));
    const int n = getFDCpDlistAtPlace(country, base, units);
    ListOut<WORD> list(out);
    for (int i = 0; i < n; ++i) {
        // The country comes from each key, so allied squadrons keep their own country in the
        // result.
        const WORD c = unitKeyCountry(units[i]);
        std::array<WORD, kSquadronListCapacity> squadrons{};
        int m = 1;
        // A marked key is one stand-alone squadron numbered in its low 8 bits; an unmarked key is
        // a fleet opened into its squadrons. Both paths yield squadron keys without the mark.
        if ((units[i] & kSquadronKeyMark) != 0)
            squadrons[0] = makeUnitKey(c, units[i] & 0xFF);
        else
            m = getCpDlistSubordFor(c, unitKeyIndex(units[i]), squadrons, 0);
        for (int j = 0; j < m; ++j)
            if (checkCpDhasCarrier(c, unitKeyIndex(squadrons[j])) == 1 && !list.add(squadrons[j]))
                return list.count();
    }
    return list.count();
}

int getFDlistInRange(WORD country, WORD unit, WORD place, std::span<WORD> out) {
    if (!powerCountryOk(country, "getFDlistInRange")) return 0;
    const bool fromSquadron = (unit & kSquadronKeyMark) != 0;
    DWORD from = 0;
    // At sea the unit's own position is the reference; with a base place, from stays 0 and is not
    // read.
    if (place == kPlaceAtSea)
        from = fromSquadron ? squadronPosition(country, unit & 0xFF) : fleetPosition(country, unit);
    ListOut<WORD> list(out);
    for (WORD f = 0; f < kFleetsPerCountry; ++f) {
        // Undeployed fleets and busy ones (command flag set) never qualify in either branch.
        if (checkFDexistence(country, f) != 1 || checkFDnondeploy(country, f) != 0 ||
            checkFDcommand(country, f) != 0)
            continue;
        bool take = false;
        if (place == kPlaceAtSea)
            take = checkFDstay(country, f) == 0 && (fromSquadron || f != unit) &&
                   checkPosNearWrap(fleetPosition(country, f), from) == 1;
        else
            take = fleetAtBase(country, f, place);
        if (take && !list.add(makeUnitKey(country, f))) break;
    }
    return list.count();
}

int getCpDlistInRange(WORD country, WORD corps, WORD place, std::span<WORD> out) {
    if (!powerCountryOk(country, "getCpDlistInRange") ||
        !checkRange(corps, kSquadronsPerPower, "戦隊番号", "getCpDlistInRange"))
        return 0;
    // Only squadrons of the corps's own kind are candidates.
    const BYTE kind = getCpDkind(country, corps);
    const SquadronPlace self = placeOf(country, corps);
    ListOut<WORD> list(out);
    for (WORD s = 0; s < kSquadronsPerPower; ++s) {
        if (s == corps || checkCpDexistence(country, s) != 1 || getCpDkind(country, s) != kind) continue;
        const SquadronPlace other = placeOf(country, s);
        // At sea the reference is self.position, which for a fleet member is its fleet's point; at
        // a base only the other squadron's place is compared.
        const bool take = place == kPlaceAtSea
                              ? !other.stays && checkPosNearWrap(other.position, self.position) == 1
                              : other.stays && xHalf(other.position) == place && !other.busy;
        if (take && !list.add(makeUnitKey(country, s))) break;
    }
    return list.count();
}

int getCpDlistInRangeSubord(WORD country, WORD fleet, WORD place, std::span<WORD> out, int standAlone) {
    if (!powerCountryOk(country, "getCpDlistInRangeSubord")) return 0;
    const DWORD from = place == kPlaceAtSea ? fleetPosition(country, fleet) : 0;
    ListOut<WORD> list(out);
    for (WORD s = 0; s < kSquadronsPerPower; ++s) {
        // standAlone 1 drops fleet members; any other value keeps them.
        if (checkCpDexistence(country, s) != 1 || (standAlone == 1 && checkCpDsubord(country, s) != 0))
            continue;
        const SquadronPlace other = placeOf(country, s);
        const bool take = place == kPlaceAtSea ? !other.stays && checkPosNearWrap(other.position, from) == 1
                                               : other.stays && xHalf(other.position) == place && !other.busy;
        if (take && !list.add(makeUnitKey(country, s))) break;
    }
    return list.count();
}

WORD getUnitStayBase(WORD country, WORD unit, int isSquadron) {
    // An owner-and-allies value names no single unit, so the answer is at sea.
    if (country == kOwnerAndAllies) return kPlaceAtSea;
    DWORD position = 0;
    if (isSquadron == 1) {
        if (checkCpDstay(country, unit) != 1) return kPlaceAtSea;
        getCpDposition(country, unit, &position);
    } else {
        if (checkFDstay(country, unit) != 1) return kPlaceAtSea;
        getFDposition(country, unit, &position);
    }
    // Only the low byte of the position is returned as the base number.
    return static_cast<WORD>(position & 0xFF);
}

int getFDCpDlistInRange(WORD country, WORD unit, int isFleet, std::span<WORD> out) {
    constexpr std::size_t kGathered = kFleetsPerCountry + kSquadronsPerPower; // 112
    std::array<WORD, kGathered> keys{};
    const std::span<WORD> all(keys);
    int fleets = 0, squadrons = 0;
    if (isFleet == 0) {
        // Fleets fill the front of keys, capped at kFleetsPerCountry; squadrons fill the space
        // after them. Marking a squadron's number keeps getFDlistInRange from excluding a fleet of
        // that number.
        fleets = getFDlistInRange(country, static_cast<WORD>(unit | kSquadronKeyMark), kPlaceAtSea,
                                  all.first(kFleetsPerCountry));
        squadrons =
            getCpDlistInRange(country, unit, kPlaceAtSea, all.subspan(static_cast<std::size_t>(fleets)));
    } else {
        fleets = getFDlistInRange(country, unit, kPlaceAtSea, all.first(kFleetsPerCountry));
        squadrons = getCpDlistInRangeSubord(country, unit, kPlaceAtSea,
                                            all.subspan(static_cast<std::size_t>(fleets)), 1);
    }
    ListOut<WORD> list(out);
    for (int i = 0; i < fleets; ++i)
        if (!list.add(keys[i])) return list.count();
    for (int i = fleets; i < fleets + squadrons; ++i) {
        // Both paths keep only squadrons outside any fleet and add kSquadronKeyMark so fleets and
        // squadrons can be told apart in out.
        const WORD s = unitKeyIndex(keys[i]);
        if (getCpDnoFleet(country, s) == kCorpsOutsideFleet &&
            !list.add(static_cast<WORD>(keys[i] | kSquadronKeyMark)))
            break;
    }
    return list.count();
}

int getTDlistAirKind1AtBase(WORD country, WORD base, std::span<WORD> out) {
    return stationedAtBase(country, base, out, "getTDlistAirKind1AtBase",
                           [](WORD c, WORD t) { return getUDairKind(getTDnoUnit(c, t)) == 1; });
}

int getTDlistAirKind0AtBase(WORD country, WORD base, std::span<WORD> out) {
    return stationedAtBase(country, base, out, "getTDlistAirKind0AtBase",
                           [](WORD c, WORD t) { return getUDairKind(getTDnoUnit(c, t)) == 0; });
}

int getTDlistGroundAtBase(WORD country, WORD base, std::span<WORD> out) {
    return stationedAtBase(country, base, out, "getTDlistGroundAtBase", [](WORD c, WORD t) {
        // Only divisions are listed, and any flagged as overrunning are left out.
        return getUDtype(getTDnoUnit(c, t)) == kDivisionKind && checkTDarmyOverrun(c, t) == 0;
    });
}

int getTDlistCarrierAir(WORD country, WORD base, std::span<WORD> out) {
    if (!powerCountryOk(country, "getTDlistCarrierAir") || !troopCountryOk(country, "getTDlistCarrierAir"))
        return 0;
    std::array<bool, kFleetsPerCountry> fleetHere{};
    for (WORD f = 0; f < kFleetsPerCountry; ++f)
        fleetHere[f] = checkFDexistence(country, f) == 1 && fleetAtBase(country, f, base);
    std::array<bool, kSquadronsPerPower> marked{};
    for (WORD s = 0; s < kSquadronsPerPower; ++s) {
        if (checkCpDexistence(country, s) != 1 || checkCpDnondeploy(country, s) != 0) continue;
        const WORD fleet = getCpDnoFleet(country, s);
        // A fleet member's mark follows its fleet's place; a stand-alone squadron is tested at the
        // base itself; undeployed squadrons stay unmarked.
        marked[s] = fleet < kFleetsPerCountry ? fleetHere[fleet] : squadronAtBase(country, s, base);
    }
    auto squadronMarked = [&](WORD troop) {
        const BYTE corps = getTDnoCorps(country, troop);
        return corps < kSquadronsPerPower && marked[corps];
    };

    // One sortable row: the carrier troop, that carrier's capacity as the main sort key, and the
    // key to write out.
    struct Entry {
        WORD carrier;
        WORD capacity;
        WORD key;
    };
    std::vector<Entry> entries;
    const WORD troops = getMaxTroop(country);
    for (WORD t = 0; t < troops; ++t) {
        if (checkTDexistence(country, t) != 1 || getTDtype(country, t) == 3) continue;
        const WORD type = getTDnoUnit(country, t);
        const BYTE kind = getUDtype(type);
        if (isAircraftKind(kind)) {
            // Only a carrier troop number counts: a value with bit 15 names a holder at a base.
            const WORD carrier = static_cast<WORD>(getTDnoCarrier(country, t) - 1);
            // Stationed aircraft (type 4) are skipped, so only aircraft aboard a carrier are
            // listed here.
            if (getTDtype(country, t) == 4 || getTDnoCarrier(country, t) == 0 || carrier >= troops) continue;
            // An aircraft is listed only when its carrier's squadron is marked, and it takes the
            // carrier's capacity so it sorts with that carrier.
            if (squadronMarked(carrier))
                entries.push_back(
                    {carrier, getUDrCarrier(getTDnoUnit(country, carrier)), makeUnitKey(country, t)});
        } else if (isShipKind(kind) && squadronMarked(t) && (getUDfCarrier(type) & 0xF4) != 0 &&
                   compTDrCarrier(country, t) != 0) {
            entries.push_back({t, getUDrCarrier(type), makeUnitKey(country, kNoTroopNumber)});
        }
    }
    // Largest capacity first, then by carrier; a carrier's own entry (kNoTroopNumber) after its aircraft.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.capacity != b.capacity) return a.capacity > b.capacity;
        if (a.carrier != b.carrier) return a.carrier < b.carrier;
        return a.key < b.key;
    });
    ListOut<WORD> list(out);
    for (const Entry& e : entries) {
        // The row's kNoTroopNumber is replaced by the carrier's number with kCarrierShipKeyMark.
        // Carrier A (capacity 60) with two aircraft and carrier B (capacity 40) give A's aircraft,
        // A, then B's rows.
        const WORD key = unitKeyIndex(e.key) == kNoTroopNumber
                             ? makeUnitKey(country, static_cast<WORD>(kCarrierShipKeyMark | e.carrier))
                             : e.key;
        if (!list.add(key)) break;
    }
    return list.count();
}

int getFDlistNondeploy(WORD country, std::span<WORD> out) {
    if (!powerCountryOk(country, "getFDlistNondeploy")) return 0;
    ListOut<WORD> list(out);
    for (WORD f = 0; f < kFleetsPerCountry; ++f)
        if (checkFDexistence(country, f) == 1 && checkFDnondeploy(country, f) == 1 &&
            !list.add(makeUnitKey(country, f)))
            break;
    return list.count();
}

// ---- unit types, bases and commanders ----

int getUDlistUsable(WORD country, int airOnly, std::span<WORD> out) {
    // airOnly picks the aircraft bit, otherwise the ship bits, as the mask tested against each
    // type's kind.
    const BYTE mask = airOnly != 0 ? kAircraftKindBit : kShipKindBits;
    ListOut<WORD> list(out);
    for (WORD type = 0; type < kUnitTypeCount; ++type) {
        const BYTE kind = getUDtype(type);
        if ((kind & mask) == 0 || kind == kTransportKind || getUDfCountry(type) != country) continue;
        // The key pairs the asked country with the type number, not with a troop.
        if (checkUDfUseableUnit(type) == 1 && !list.add(makeUnitKey(country, type))) break;
    }
    return list.count();
}

int getBDlistEnterable(WORD country, std::span<BYTE> out) {
    ListOut<BYTE> list(out);
    const WORD bases = liveBases();
    for (WORD b = 0; b < bases; ++b) {
        if (checkBDenter(b) != 1 || getBDnoCountry(b) != country) continue;
        // Only the player sees its own secret bases in the lists.
        if (country != 0 && checkBDscecret(b) == 1) continue;
        if (!list.add(static_cast<BYTE>(b))) break;
    }
    return list.count();
}

int getBDlistRoadLinked(WORD country, WORD base, std::span<BYTE> out, int noTransport) {
    ListOut<BYTE> list(out);
    // Each base has six route nodes; a node holds the base number plus one, 0 meaning none, so
    // node 13 is base 12.
    for (WORD n = 0; n < 6; ++n) {
        const BYTE node = getBDnode(base, n);
        if (node == 0) continue;
        const WORD next = static_cast<WORD>(node - 1);
        if (checkBDenterable(country, next) != 1) continue;
        // A road link always counts; with noTransport 0, any link of a base with transport
        // capacity counts too.
        const bool linked = checkBDnodeRoad(base, n) == 1 || (getBDtrans(base) != 0 && noTransport == 0);
        if (linked && !list.add(static_cast<BYTE>(next))) break;
    }
    return list.count();
}

int getBDlistNeighbourForeign(WORD country, WORD base, std::span<BYTE> out) {
    ListOut<BYTE> list(out);
    for (WORD n = 0; n < 6; ++n) {
        const BYTE node = getBDnode(base, n);
        if (node == 0) continue;
        const WORD next = static_cast<WORD>(node - 1);
        // Only road links count here, and the country test is ownership by another country rather
        // than enterability.
        if (checkBDenter(next) == 1 && getBDnoCountry(next) != country && checkBDscecret(next) == 0 &&
            checkBDnodeRoad(base, n) == 1 && !list.add(static_cast<BYTE>(next)))
            break;
    }
    return list.count();
}

int getADlistFree(WORD country, std::span<BYTE> out) {
    ListOut<BYTE> list(out);
    // Commanders are scanned by number, so the list is in commander order and written as bytes.
    for (WORD a = 0; a < kCommanderCount; ++a)
        if (getADstatus(a) == kCommanderFree && getADnoCountry(a) == country && checkADadmiral(a) == 1 &&
            !list.add(static_cast<BYTE>(a)))
            break;
    return list.count();
}
