/*
 * Gives the computer player's aircraft their orders for one turn. Each order walks the run's unit
 * list, keeps the units of one class, and launches those that can take off with takeoffTDairUnit.
 * It then sets an operation, clears the old target, writes one-based target references or random
 * points in a sector, and marks the troop with kStatusNewOrder. Strikes draw from the run's target
 * list and the base's buildings by weight, may call assignTacEscort for a fighter, and pick a
 * weapon through chooseStrikeWeapon; scouting reads the sector weights of the AI memory.
 */
#include "tactics/tactical_air_orders.h"

#include <algorithm>
#include <vector>

#include "data/base_table.h"
#include "data/event_references.h"
#include "data/game_state.h"
#include "data/troop_accessors.h"
#include "data/troop_movement.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "shell/random.h"
#include "strategy/map_geometry.h"
#include "tactics/air_sortie.h"
#include "tactics/tactical_ai.h"
#include "tactics/tactical_ai_memory.h"
#include "tactics/unit_operations.h"
#include "tactics/unit_supply.h"

namespace {

// Corps number written for an aircraft given a berth aboard another troop.
constexpr WORD kNoCorpsOfBerth = 96;
// Written to both axes of one target slot of each strike, before or between the random points in
// the target's sector.
constexpr WORD kOwnPositionMark = 0xF0BF;
// Fighters farther than this from the escorted aircraft are not chosen; a distance of exactly 80
// still qualifies.
constexpr int kEscortRange = 80;
// Strike and anti-submarine weapons are looked for in slots 2 through 6 of the unit type.
constexpr WORD kFirstStrikeWeaponSlot = 2;
constexpr WORD kLastStrikeWeaponSlot = 6;

BYTE kindOf(WORD country, WORD troop) {
    return getUDtype(getTDnoUnit(country, troop));
}

// Counted as up when it is not carried or already has its takeoff flag set.
bool airborne(WORD country, WORD troop) {
    return checkTDfCarry(country, troop) == 0 || checkTDfTakeoff(country, troop) != 0;
}

// A point counts as set only when neither axis holds kNoTargetPoint.
bool hasPoint(const WORD* point) {
    return point[0] != kNoTargetPoint && point[1] != kNoTargetPoint;
}

// A random point near a map edge, as in sector 0, may fall outside the edge band; clamping moves
// it back in.
void randomClampedPoint(WORD sector, WORD* out) {
    randomPointInSector(sector, out);
    clampTacPosition(out);
}

void setRandomTarget(WORD country, WORD troop, WORD sector, WORD slot) {
    WORD point[2] = {0, 0};
    randomClampedPoint(sector, point);
    setTDtarget(country, troop, point, slot);
}

// The centre of a building cell of the battle's base.
POINT buildingCentre(WORD building) {
    // Outside a base battle there is no building to locate, so the origin is returned.
    if (!isBaseBattle()) return {0, 0};
    BYTE cell[2] = {0, 0};
    getBdDposition(getBattleBase(), building, cell);
    // Cells are 8 units wide: cell {3, 5} gives {28, 44}.
    return {cell[0] * 8 + 4, cell[1] * 8 + 4};
}

// Where an aircraft is for the escort choice: aboard, its carrier's place (a troop or a building
// of the battle's base), else its own.
POINT placeOf(WORD country, WORD troop) {
    // The carrier reference is one-based. With kCarrierIsBuilding set it names building number +
    // 1, otherwise troop number + 1. A reference of 0 falls through to the aircraft's own
    // position.
    if (checkTDfCarry(country, troop) != 0) {
        const WORD reference = getTDnoCarrier(country, troop);
        if ((reference & kCarrierIsBuilding) != 0)
            return buildingCentre(static_cast<WORD>((reference & ~kCarrierIsBuilding) - 1));
        if (reference != 0) {
            WORD at[2] = {0, 0};
            getTDposition(country, static_cast<WORD>(reference - 1), at);
            return {at[0], at[1]};
        }
    }
    WORD at[2] = {0, 0};
    getTDposition(country, troop, at);
    return {at[0], at[1]};
}

// Loads the weapon slot as the unit's weapon and refills it; the move counter stays as it was.
void loadAndSupply(WORD country, WORD troop, WORD slot) {
    setTDkGunHead(country, troop, 0, static_cast<BYTE>(slot));
    // The count is read before the refill and written back after it, so any change supplyTDunit
    // makes to it is undone.
    const WORD moves = getTDmCount(country, troop);
    supplyTDunit(country, troop, 0);
    setTDmCount(country, troop, moves);
}

// A strike's target: a troop of the run's target list, or a building of the battle's base.
struct StrikeTarget {
    bool building = false;
    WORD country = 0;
    WORD index = 0;
};

// Stores the target one-based, as country + 1 or kBuildingTarget with index + 1, since 0 in these
// fields means no attack target.
void setAttackTarget(WORD country, WORD troop, const StrikeTarget& target) {
    if (target.building) {
        setTDtCountry(country, troop, kBuildingTarget);
        setTDtTroop(country, troop, static_cast<WORD>(target.index + 1));
    } else {
        setTDtCountry(country, troop, static_cast<WORD>(target.country + 1));
        setTDtTroop(country, troop, static_cast<WORD>(target.index + 1));
    }
}

// The target's position is clamped first, so a point at the map edge still maps to a sector in
// 0..63.
WORD targetSector(WORD country, WORD troop) {
    WORD at[2] = {0, 0};
    compTDtPosition(country, troop, at);
    clampTacPosition(at);
    return sectorOfTacPoint(at);
}

// Newcomer is an aircraft just placed on the map this turn; Launcher is one that has just taken
// off. They differ when no weapon fits and in their chance of an escort.
enum class Arrival { Newcomer, Launcher };

void strikeTarget(WORD country, WORD troop, Arrival arrival, const std::vector<WORD>& buildings,
                  bool special) {
    applyTDoperation(country, troop, kOpAttack);
    clrTDtarget(country, troop);
    const auto targets = viewTacAITargets();
    const auto n = static_cast<int>(targets.size());
    const auto b = static_cast<int>(buildings.size());
    // The draw spans W = n(n + 1)/2 + b entries; orderTacStrikes returns before calling when W is
    // 0.
    const int pick = pickStrikeEntry(n, getRandomRange(0, n * (n + 1) / 2 + b - 1));
    StrikeTarget target;
    if (pick < n)
        target = {false, targets[static_cast<std::size_t>(pick)].country,
                  targets[static_cast<std::size_t>(pick)].troop};
    else
        target = {true, kBuildingTarget, buildings[static_cast<std::size_t>(pick - n)]};
    // In special mode, a unit of the type getB30TypeRef returns drops the weighted pick and takes
    // a building chosen uniformly.
    if (special && b != 0 && getTDnoUnit(country, troop) == getB30TypeRef())
        target = {true, kBuildingTarget, buildings[static_cast<std::size_t>(getRandomRange(0, b - 1))]};

    // Country 0 keeps the load it has. Other countries need a weapon that fits the target's class:
    // 0 for a building, 2 for a submarine, 1 for anything else.
    if (country != 0) {
        const int targetClass = target.building                                         ? 0
                                : isSubmarineKind(kindOf(target.country, target.index)) ? 2
                                                                                        : 1;
        if (chooseStrikeWeapon(country, troop, targetClass) == 0) {
            // A launcher without a fitting weapon is put back by cancelling its takeoff.
            if (arrival == Arrival::Launcher) {
                cancelTDtakeoff(country, troop);
            } else {
                // It still flies toward the target's sector, without an attack target.
                setAttackTarget(country, troop, target);
                // The attack target is set first so that targetSector can locate it. Right after,
                // the target fields are cleared to 0 and only the flight point remains.
                setRandomTarget(country, troop, targetSector(country, troop), 0);
                bsetTDstatus(country, troop, kStatusNewOrder);
                setTDtCountry(country, troop, 0);
                setTDtTroop(country, troop, 0);
            }
            return;
        }
    }
    setAttackTarget(country, troop, target);
    bsetTDstatus(country, troop, kStatusNewOrder);
    // One strike in six (a draw of 0 out of 0..5) takes w = 1.
    const WORD w = getRandomRange(0, 5) == 0 ? 1 : 0;
    const WORD own[2] = {kOwnPositionMark, kOwnPositionMark};
    // With w = 0, slot 0 holds the mark and slot 1 a point in the target's sector. With w = 1,
    // slots 0 and 2 hold such points around the mark in slot 1.
    setTDtarget(country, troop, own, w);
    const WORD sector = targetSector(country, troop);
    if (w == 1) setRandomTarget(country, troop, sector, 0);
    setRandomTarget(country, troop, sector, static_cast<WORD>(w + 1));
    // Half of the launchers ask for an escort; newcomers never do.
    if (arrival == Arrival::Launcher && getRandomRange(0, 99) >= 50) assignTacEscort(country, troop);
}

POINT positionOf(WORD country, WORD troop) {
    WORD at[2] = {0, 0};
    getTDposition(country, troop, at);
    return {at[0], at[1]};
}

} // namespace

// The base's airfield, or its port, is tried first, but only in a base battle the country owns;
// the aircraft then gets a reference of building + 1 under kCarrierIsBuilding. Otherwise the
// nearest list troop that is on the map and accepts the aircraft is chosen. On equal distances the
// first in list order stays, since only a strictly shorter distance replaces it.
int autoEmbarkAirUnits(WORD country, WORD troop) {
    if (isBaseBattle()) {
        const WORD base = getBattleBase();
        if (getBDnoCountry(base) == country) {
            const WORD building = getUDairKind(getTDnoUnit(country, troop)) == 1 ? kPortSlot : kAirfieldSlot;
            if (checkBdDenter(base, building) == 1 && checkBdDbreak(base, building) == 0) {
                setTDtype(country, troop, kAtBaseType);
                setTDnoCorps(country, troop, base);
                setTDnoCarrier(country, troop, static_cast<WORD>(kCarrierIsBuilding | (building + 1)));
                return 1;
            }
        }
    }
    const POINT from = positionOf(country, troop);
    bool found = false;
    WORD nearest = 0;
    int best = 0;
    for (const TacAIUnit& unit : viewTacAIUnits()) {
        if (unit.troop == troop || checkTDenter(country, unit.troop) == 0 ||
            checkTrooptoCarrier(country, troop, unit.troop, 1) == 0)
            continue;
        int code = 0;
        const int distance = getDistanceDirection(from, positionOf(country, unit.troop), &code);
        if (!found || distance < best) {
            found = true;
            best = distance;
            nearest = unit.troop;
        }
    }
    if (!found) return 0;
    setTDtype(country, troop, kAboardType);
    setTDnoCorps(country, troop, kNoCorpsOfBerth);
    // The carrier reference is one-based, so troop 0 is stored as 1.
    setTDnoCarrier(country, troop, static_cast<WORD>(nearest + 1));
    return 1;
}

// Removes each target's weight from the draw in turn. A draw past all target weights becomes
// targets plus the remainder, the index of a building after the targets. With 3 targets and 2
// buildings (W = 8): draws 0-2 give 0, 3-4 give 1, 5 gives 2, 6 gives 3 and 7 gives 4.
int pickStrikeEntry(int targets, int draw) {
    for (int i = 0; i < targets; ++i) {
        if (draw < targets - i) return i;
        draw -= targets - i;
    }
    return targets + draw;
}

// Sectors are listed in three bands (weights 1-3, then 0, then 4 and above), and each band is
// shuffled in place. Every weight falls in exactly one band, so all 64 sectors appear once. Only
// one class launches per call: the first in the country's order with a nonzero count. Each
// launched aircraft patrols toward the next sector of the list, wrapping round.
void launchTacScouts(WORD country, const std::array<BYTE, kTacAIClassCount>& classCounts) {
    const auto weights = viewTacSectorMap();
    std::vector<WORD> bands;
    std::array<std::size_t, 4> edges{};
    const auto band = [&](auto within) {
        for (WORD s = 0; s < kTacSectorCount; ++s)
            if (within(weights[s])) bands.push_back(s);
    };
    band([](BYTE w) { return w >= 1 && w <= 3; });
    edges[1] = bands.size();
    band([](BYTE w) { return w == 0; });
    edges[2] = bands.size();
    band([](BYTE w) { return w >= 4; });
    edges[3] = bands.size();
    // Band k runs from edges[k] to edges[k + 1] - 1; an empty band gives last < first, and its
    // loop does nothing.
    for (std::size_t k = 0; k < 3; ++k) {
        const int first = static_cast<int>(edges[k]);
        const int last = static_cast<int>(edges[k + 1]) - 1;
        for (int i = first; i <= last; ++i)
            std::swap(bands[static_cast<std::size_t>(i)],
                      bands[static_cast<std::size_t>(getRandomRange(first, last))]);
    }

    constexpr std::array<BYTE, 4> kPlayerOrder = {kTacClassScout, kTacClassFighter, kTacClassStrike,
                                                  kTacClassASW};
    constexpr std::array<BYTE, 4> kComputerOrder = {kTacClassScout, kTacClassStrike, kTacClassFighter,
                                                    kTacClassASW};
    const auto& order = country == 0 ? kPlayerOrder : kComputerOrder;
    const BYTE* found = std::find_if(order.begin(), order.end(), [&](BYTE c) { return classCounts[c] != 0; });
    if (found == order.end()) return;
    const BYTE cls = *found;

    unsigned quota = classCounts[cls];
    const auto units = viewTacAIUnits();
    // Scouts launch up to their count, while other classes fill up to six of that class in the
    // air. With 4 already up the quota is 2; with 6 it is 0, and with more the call returns.
    if (cls != kTacClassScout) {
        unsigned up = 0;
        for (const TacAIUnit& unit : units)
            if (unit.unitClass == cls && airborne(country, unit.troop)) ++up;
        if (up > 6) return;
        quota = 6 - up;
    }
    unsigned launched = 0;
    std::size_t next = 0;
    for (const TacAIUnit& unit : units) {
        if (unit.unitClass != cls) continue;
        if (launched >= quota) break;
        if (checkTDtakeoff(country, unit.troop) == 0) continue;
        // Each non-scout candidate is skipped with chance one in two, so fewer than the quota may
        // go.
        if (cls != kTacClassScout && getRandomRange(0, 99) >= 50) continue;
        if (takeoffTDairUnit(country, unit.troop, 0) != 1) continue;
        applyTDoperation(country, unit.troop, kOpPatrol);
        clrTDtarget(country, unit.troop);
        setRandomTarget(country, unit.troop, bands[next], 0);
        next = (next + 1) % bands.size();
        bsetTDstatus(country, unit.troop, kStatusNewOrder);
        ++launched;
    }
}

// Builds the building list, then orders every strike-class unit of the list according to where it
// stands. Buildings count only in a base battle against a base the country may attack, and only
// those present and unbroken. In special mode only capitals and factories count, and listing a
// capital sets CapitalTargeted.
void orderTacStrikes(WORD country) {
    // Special strike mode is read once: listing its first target building ends it for later runs.
    const bool special = checkUDfGlobal(ProgressFlag::RaidBombersBased) != 0 &&
                         checkUDfGlobal(ProgressFlag::CapitalTargeted) == 0;
    std::vector<WORD> buildings;
    if (isBaseBattle() && tacBaseIsHostile(country)) {
        const WORD base = getBattleBase();
        for (WORD b = 0; b < kBuildingsPerBase; ++b) {
            if (checkBdDenter(base, b) == 0 || checkBdDbreak(base, b) != 0) continue;
            const BuildingKind kind = getBdDkind(base, b);
            if (special) {
                if (kind != BuildingKind::Capital && kind != BuildingKind::Factory &&
                    kind != BuildingKind::KeyFactory)
                    continue;
                if (kind == BuildingKind::Capital) setUDfGlobal(ProgressFlag::CapitalTargeted);
            }
            buildings.push_back(b);
        }
    }
    const std::size_t n = viewTacAITargets().size();
    // With no targets and no buildings the weighted draw would have no entries, so no strike is
    // ordered.
    if (n * (n + 1) / 2 + buildings.size() == 0) return;

    for (const TacAIUnit& unit : viewTacAIUnits()) {
        if (unit.unitClass != kTacClassStrike) continue;
        const WORD t = unit.troop;
        // There are three cases. A unit not yet on the map is placed at its direction and sent.
        // One that may take off launches with chance one in five. One in flight that is neither
        // supplying nor changing its load is sent back when its strike has neither an attack
        // target nor a point in slot 0.
        if (checkTDnonEnter(country, t) != 0) {
            placeTacTroop(country, t, getTDfDirection(country, t));
            strikeTarget(country, t, Arrival::Newcomer, buildings, special);
        } else if (checkTDtakeoff(country, t) != 0) {
            if (getRandomRange(0, 99) < 20 && takeoffTDairUnit(country, t, 0) == 1)
                strikeTarget(country, t, Arrival::Launcher, buildings, special);
        } else if (checkTDsupply(country, t) == 0 && checkTDchangePack(country, t) == 0) {
            const BYTE code = getTDfOperation(country, t);
            WORD slot0[2] = {0, 0};
            getTDtarget(country, t, slot0, 0);
            if ((code == kOpStrike || code == 5) && getTDtCountry(country, t) == 0 &&
                slot0[0] == kNoTargetPoint)
                applyTDoperation(country, t, kOpReturn);
        }
    }
}

// Uses placeOf for both sides, so an aircraft still aboard is measured from its carrier. On equal
// distances the later fighter in the list wins, since a distance equal to the best replaces it.
// The escort link is one-based: country + 1 and troop + 1.
void assignTacEscort(WORD country, WORD escorted) {
    const POINT to = placeOf(country, escorted);
    int best = kEscortRange;
    bool found = false;
    WORD chosen = 0;
    for (const TacAIUnit& unit : viewTacAIUnits()) {
        if (unit.unitClass != kTacClassFighter || checkTDtakeoff(country, unit.troop) == 0) continue;
        int code = 0;
        const int distance = getDistanceDirection(placeOf(country, unit.troop), to, &code);
        if (distance <= best) {
            best = distance;
            chosen = unit.troop;
            found = true;
        }
    }
    if (!found || takeoffTDairUnit(country, chosen, 0) != 1) return;
    applyTDoperation(country, chosen, kOpEscort);
    clrTDtarget(country, chosen);
    setTDmCountry(country, chosen, static_cast<WORD>(country + 1));
    setTDmTroop(country, chosen, static_cast<WORD>(escorted + 1));
    bsetTDstatus(country, chosen, kStatusNewOrder);
}

// Each fighter that can take off launches with chance one in five and escorts its own berth. A
// building reference keeps its one-based building number once the kCarrierIsBuilding bit is
// removed, and a troop reference is already troop + 1, so both are stored as they are.
void launchTacPatrols(WORD country) {
    for (const TacAIUnit& unit : viewTacAIUnits()) {
        const WORD t = unit.troop;
        if (unit.unitClass != kTacClassFighter || checkTDtakeoff(country, t) == 0) continue;
        if (getRandomRange(0, 99) >= 20 || takeoffTDairUnit(country, t, 0) != 1) continue;
        applyTDoperation(country, t, kOpEscort);
        clrTDtarget(country, t);
        const WORD reference = getTDnoCarrier(country, t);
        if ((reference & kCarrierIsBuilding) != 0) {
            setTDmCountry(country, t, kBuildingTarget);
            setTDmTroop(country, t, static_cast<WORD>(reference & ~kCarrierIsBuilding));
        } else {
            setTDmCountry(country, t, static_cast<WORD>(country + 1));
            setTDmTroop(country, t, reference);
        }
    }
}

// r is drawn from 0..k, and r = k leaves the aircraft on deck, so with k submarines each aircraft
// goes with chance k/(k+1). With no submarines k is 0 and nothing launches. Only the first 30 keys
// can be chosen, and the target is taken one-based from the key's country and index.
void launchTacASW(WORD country, std::span<const WORD> submarineKeys) {
    const int k = static_cast<int>(std::min(submarineKeys.size(), kTacAISubmarineLimit));
    for (const TacAIUnit& unit : viewTacAIUnits()) {
        const WORD t = unit.troop;
        if (unit.unitClass != kTacClassASW || checkTDtakeoff(country, t) == 0) continue;
        const int r = getRandomRange(0, k);
        if (r == k || takeoffTDairUnit(country, t, 0) != 1) continue;
        applyTDoperation(country, t, kOpAttack);
        clrTDtarget(country, t);
        const WORD key = submarineKeys[static_cast<std::size_t>(r)];
        setTDtCountry(country, t, static_cast<WORD>(unitKeyCountry(key) + 1));
        setTDtTroop(country, t, static_cast<WORD>(unitKeyIndex(key) + 1));
        const WORD type = getTDnoUnit(country, t);
        std::vector<WORD> slots;
        for (WORD slot = kFirstStrikeWeaponSlot; slot <= kLastStrikeWeaponSlot; ++slot) {
            const WORD number = getUDwpNo(type, slot);
            if (number == 0) continue;
            const BYTE armament = getWDtype(static_cast<WORD>(number - 1));
            // Only slots whose weapon has type 12 or 9 are candidates; an aircraft with none keeps
            // its target and its current load.
            if (armament == 12 || armament == 9) slots.push_back(slot);
        }
        if (slots.empty()) continue;
        loadAndSupply(country, t,
                      slots[static_cast<std::size_t>(getRandomRange(0, static_cast<int>(slots.size()) - 1))]);
    }
}

void orderIdleAirPatrols(WORD country) {
    for (const TacAIUnit& unit : viewTacAIUnits()) {
        const WORD t = unit.troop;
        // Only classes 0 to 3 that are not carried are looked at.
        if (unit.unitClass > kTacClassFighter || checkTDfCarry(country, t) != 0) continue;
        // The code is stored as it stands: the attack refinement waits for a target.
        if (getTDfOperation(country, t) == 0) setTDfOperation(country, t, kOpAttack);
        if (getTDfOperation(country, t) != kOpAttack) continue;
        WORD slot0[2] = {0, 0};
        getTDtarget(country, t, slot0, 0);
        // An aircraft that already has a point in slot 0, an attack target or an escort target
        // keeps its orders.
        if (hasPoint(slot0) || checkTDtEnter(country, t) != 0 || checkTDmEnter(country, t) != 0) continue;
        setRandomTarget(country, t, static_cast<WORD>(getRandomRange(0, kTacSectorCount - 1)), 0);
        bsetTDstatus(country, t, kStatusNewOrder);
    }
}

// Only strike units not yet on the map are placed and sent. Each of their three target slots gets
// a random point in sector 27 or 28, side by side in the middle of row 3 (x 192..319, y 192..255).
void musterTacStrikers(WORD country) {
    constexpr WORD kCentreSector = 27;
    for (const TacAIUnit& unit : viewTacAIUnits()) {
        const WORD t = unit.troop;
        if (unit.unitClass != kTacClassStrike || checkTDnonEnter(country, t) == 0) continue;
        placeTacTroop(country, t, getTDfDirection(country, t));
        applyTDoperation(country, t, kOpAutoBombing);
        clrTDtarget(country, t);
        bsetTDstatus(country, t, kStatusNewOrder);
        for (WORD slot = 0; slot < 3; ++slot)
            setRandomTarget(country, t, static_cast<WORD>(kCentreSector + getRandomRange(0, 1)), slot);
        // A striker with no weapon for the class flies with the load it has.
        if (country != 0) (void)chooseStrikeWeapon(country, t, 2);
    }
}

// Maps the target class to a warhead index (0 to 1, 1 to 0, 2 to 2) and keeps the slots whose
// weapon has nonzero hit power with it; one is picked uniformly and loaded. A class outside 0..2,
// or no fitting slot, returns 0 without touching the unit.
int chooseStrikeWeapon(WORD country, WORD troop, int targetClass) {
    constexpr std::array<WORD, 3> kWarheadOfClass = {1, 0, 2};
    if (targetClass < 0 || targetClass > 2) return 0;
    const WORD warhead = kWarheadOfClass[static_cast<std::size_t>(targetClass)];
    const WORD type = getTDnoUnit(country, troop);
    std::vector<WORD> slots;
    for (WORD slot = kFirstStrikeWeaponSlot; slot <= kLastStrikeWeaponSlot; ++slot) {
        const WORD number = getUDwpNo(type, slot);
        if (number != 0 && getWDgunHitPower(static_cast<WORD>(number - 1), warhead, 0) != 0)
            slots.push_back(slot);
    }
    if (slots.empty()) return 0;
    loadAndSupply(country, troop,
                  slots[static_cast<std::size_t>(getRandomRange(0, static_cast<int>(slots.size()) - 1))]);
    return 1;
}
