/*
 * Changes where fleets, squadrons and troops are and what they are ordered to do. It puts units
 * into port or back at the home base, stops moves, and sets troops' strategic actions and attack
 * targets. It also supplies troops at bases, places production orders, shares fuel among a unit's
 * ships and counts supply days. A unit in port holds its base number in both halves of its
 * position; at sea the low half holds the x and the high half the y of its map point, and
 * pointOfPort and pointOf convert the first form to the second. A troop's carrier field stores the
 * carrier's troop number plus one, so 0 means none.
 */
#include "strategy/unit_moves.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "Class/window_handles.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/production_lines.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "shell/window_registry.h"
#include "strategy/fleet_organisation.h"
#include "strategy/fleet_reorganisation.h"
#include "strategy/map_geometry.h"
#include "strategy/unit_notices.h"

namespace {

constexpr BYTE kCruise = 1;

// The position of a unit in port: the base in both halves.
DWORD portPosition(WORD base) {
    // For example, base 5 gives 0x00050005.
    return base | static_cast<DWORD>(base) << 16;
}

// A unit in port keeps its base number in the low half of its position; at sea it needs the
// base's map point instead.
DWORD pointOfPort(DWORD position) {
    WORD xy[2] = {};
    // Only the low half is read as the base; the high half is ignored.
    getBDposition(static_cast<WORD>(position & 0xFFFF), xy);
    return xy[0] | static_cast<DWORD>(xy[1]) << 16;
}

} // namespace

void putFDinPort(WORD country, WORD fleet, WORD base) {
    // Clears not-deployed before setting in-port, then writes the port position.
    bresetFDstatus(country, fleet, kFleetNotDeployed);
    bsetFDstatus(country, fleet, kFleetInPort);
    const DWORD port = portPosition(base);
    setFDposition(country, fleet, &port);
}

void putCpDinPort(WORD country, WORD corps, WORD base) {
    bresetCpDstatus(country, corps, kCorpsNotDeployed);
    bsetCpDstatus(country, corps, kCorpsInPort);
    const DWORD port = portPosition(base);
    setCpDposition(country, corps, &port);
}

void returnFDtoBase(WORD country, WORD fleet) {
    if (checkFDexistence(country, fleet) == 0) return;
    // The fleet and every one of its squadrons go to the country's home base; a fleet that does
    // not exist is left alone.
    const WORD home = getCDnoBase(country);
    putFDinPort(country, fleet, home);
    for (WORD corps : listSquadronsOf(country, fleet, 0))
        putCpDinPort(country, corps, home);
}

void returnCpDtoBase(WORD country, WORD corps) {
    if (checkCpDexistence(country, corps) == 0) return;
    putCpDinPort(country, corps, getCDnoBase(country));
}

void stopFDmove(WORD country, WORD fleet) {
    if (checkFDexistence(country, fleet) == 0) return;
    // A unit staying in port leaves it at its base's map point: the port position is converted and
    // the in-port flag cleared, so later code reads a sea position.
    if (checkFDstay(country, fleet) == 1) {
        DWORD position = 0;
        getFDposition(country, fleet, &position);
        position = pointOfPort(position);
        setFDposition(country, fleet, &position);
        bresetFDstatus(country, fleet, kFleetInPort);
    }
    // Every strategic target is cleared, long move and direction are zeroed and the speed type is
    // reset to cruise, whether or not the unit was in port.
    for (WORD i = 0; i < kStrTargetCount; ++i)
        setFDstrTarget(country, fleet, i, &kNoStrTarget);
    setFDlongMove(country, fleet, 0);
    setFDstrDirection(country, fleet, 0);
    setFDtypeSpeed(country, fleet, kCruise);
    // The fleet's squadrons only lose their in-port flag here.
    for (WORD corps : listSquadronsOf(country, fleet, 0))
        bresetCpDstatus(country, corps, kCorpsInPort);
}

void stopCpDmove(WORD country, WORD corps) {
    if (checkCpDexistence(country, corps) == 0) return;
    if (checkCpDstay(country, corps) == 1) {
        DWORD position = 0;
        getCpDposition(country, corps, &position);
        position = pointOfPort(position);
        setCpDposition(country, corps, &position);
        bresetCpDstatus(country, corps, kCorpsInPort);
    }
    for (WORD i = 0; i < kStrTargetCount; ++i)
        setCpDstrTarget(country, corps, i, &kNoStrTarget);
    setCpDlongMove(country, corps, 0);
    setCpDstrDirection(country, corps, 0);
    setCpDtypeSpeed(country, corps, kCruise);
}

void loadTDonCarrier(WORD country, WORD troop, WORD carrier) {
    // The carrier is stored plus one, so 0 means none; markCarrierLossThink and orderTDtoTarget
    // subtract the one again.
    setTDnoCorps(country, troop, kAboardCorps);
    setTDtype(country, troop, kAboardType);
    setTDnoCarrier(country, troop, static_cast<WORD>(carrier + 1));
}

namespace {

void markThink(WORD country, WORD corps, BYTE bits) {
    bsetCpDcompThink(country, corps, bits);
    const BYTE fleet = getCpDnoFleet(country, corps);
    // A fleet index of kFleetsPerCountry or more means the squadron is in no fleet, so only the
    // squadron is marked.
    if (fleet < kFleetsPerCountry) bsetFDcompThink(country, fleet, bits);
}

// A squadron in a fleet that does not move on its own takes the fleet's battle speed.
void adjustSquadronSpeed(WORD country, WORD corps) {
    if (checkCpDsubord(country, corps) != 0 && checkCpDindepend(country, corps) == 0)
        adjustTacFlCpSpeed(country, getCpDnoFleet(country, corps), 1);
    else
        adjustTacFlCpSpeed(country, corps, 0);
}

} // namespace

void markCpDlossThink(WORD country, WORD troop) {
    markThink(country, getTDnoCorps(country, troop), kThinkLoss);
}

void markCarrierLossThink(WORD country, WORD troop) {
    const WORD carrier = getTDnoCarrier(country, troop);
    // No carrier, or a carrier field holding a building (as stationTDatBase sets it), marks
    // nothing; otherwise the carrier troop's squadron gets the carrier-loss bits.
    if (carrier == 0 || (carrier & kCarrierIsBuilding) != 0) return;
    markThink(country, getTDnoCorps(country, static_cast<WORD>(carrier - 1)), kThinkCarrierLoss);
}

void updateCpDspeedOnDamage(WORD country, WORD troop) {
    const WORD corps = getTDnoCorps(country, troop);
    const WORD before = getCpDmaxSpeed(country, corps);
    // The max speed is recomputed and compared with the old one; an unchanged speed returns before
    // any message or speed adjustment.
    compCpDmaxSpeed(country, corps);
    const WORD after = getCpDmaxSpeed(country, corps);
    if (after == before) return;
    // Only country 0 gets the immobile notice, and only when the speed fell to 0.
    if (country == 0 && after == 0)
        showUnitEventMessage(mainWindow(), 0, 0, country, troop, kUnitEventImmobile);
    adjustSquadronSpeed(country, corps);
}

void refreshFlCpSpeed(WORD country, WORD fleet, WORD squadron) {
    // A valid, existing squadron wins over the fleet; when neither is valid and existing, nothing
    // changes.
    if (squadron < kSquadronsPerPower && checkCpDexistence(country, squadron) != 0) {
        compCpDmaxSpeed(country, squadron);
        adjustSquadronSpeed(country, squadron);
    } else if (fleet < kFleetsPerCountry && checkFDexistence(country, fleet) != 0) {
        adjustTacFlCpSpeed(country, fleet, 1);
    }
}

namespace {

constexpr WORD kKptThink = 64;
constexpr WORD kUnlimitedBudget = 65535;
constexpr WORD kCruiseUse = 0x4000;
constexpr WORD kMilesPerDay = 360;

bool isKpt(WORD base) {
    // Compared against the base that the event reference KPT names.
    return base == getEventBaseRef("KPT");
}

// A consumption of 0 in the data would divide by nothing: it counts as 1, as in the range.
WORD cruiseUse(WORD type) {
    const BYTE use = getUDfconv(type, kCruiseUse);
    return use != 0 ? use : 1;
}

// The map point of a fleet or squadron position (a unit in port holds its base in both halves).
POINT pointOf(DWORD position, bool inPort) {
    if (inPort) position = pointOfPort(position);
    return {static_cast<LONG>(position & 0xFFFF), static_cast<LONG>(position >> 16)};
}

POINT basePoint(WORD base) {
    WORD xy[2] = {};
    getBDposition(base, xy);
    return {xy[0], xy[1]};
}

// Takes up to `units` from the budget; what it lacks goes to the shortfall. The units taken.
WORD draw(WORD& budget, DWORD& shortfall, WORD units) {
    // For example, a budget of 5 asked for 8 units adds 3 to the shortfall, returns 5 and leaves
    // the budget at 0.
    if (budget < units) {
        shortfall += units - budget;
        const WORD taken = budget;
        budget = 0;
        return taken;
    }
    budget = static_cast<WORD>(budget - units);
    return units;
}

void refillAmmunition(WORD country, WORD troop, WORD type, BYTE kind) {
    if (isAircraftKind(kind)) {
        // Aircraft refill their first two weapon slots into rest-gun slots 0 and 1. Rest-gun slot
        // 2 gets the slot named by gun head 0, when that head is 1 to kWeaponSlotCount − 1.
        for (WORD slot = 0; slot < 2; ++slot)
            if (getUDwpNo(type, slot) != 0) setTDrestGun(country, troop, slot, getUDwpGun(type, slot));
        const BYTE head = getTDkGunHead(country, troop, 0);
        if (head != 0 && head < kWeaponSlotCount) setTDrestGun(country, troop, 2, getUDwpGun(type, head));
        return;
    }
    const bool ship = isShipKind(kind);
    for (WORD slot = 0; slot < kWeaponSlotCount; ++slot) {
        const WORD armament = getUDwpNo(type, slot);
        // Armament numbers are stored plus one. Ships skip gun armaments, and each other slot
        // refills rest-gun index slot × 3.
        if (armament == 0 || (ship && getWDtype(static_cast<WORD>(armament - 1)) == kArmamentGun)) continue;
        setTDrestGun(country, troop, static_cast<WORD>(slot * 3), getUDwpGun(type, slot));
    }
    // A ship whose scout bits carry the missile-launcher bit also gets scoutPlaneRounds for its
    // kind.
    if (ship && (getTDfScout(country, troop) & kMissileLauncherBit) != 0)
        setTDrestGun(country, troop, kMissileAmmoIndex, scoutPlaneRounds(kind));
}

WORD halvedOrderDays(WORD country, WORD days) {
    // Country 1 after the AmericaRoused flag, or any country other than 0 in phase 2, gets half
    // the days rounded up, so 7 becomes 4 and 1 stays 1.
    if ((country == 1 && checkUDfGlobal(ProgressFlag::AmericaRoused) == 1) ||
        (country != 0 && getUDphase() == 2))
        return static_cast<WORD>((days + 1) / 2);
    return days;
}

} // namespace

int enterFDport(WORD country, WORD fleet, WORD base) {
    // The KPT base takes only all-submarine fleets, and a base where checkBDstayPort answers
    // nonzero takes none; 0 means refused, 1 means entered.
    if (isKpt(base) && checkFDallSubmarine(country, fleet) != 1) return 0;
    if (checkBDstayPort(base) != 0) return 0;
    putFDinPort(country, fleet, base);
    // Countries other than 0 also get think bit 64 on entering.
    if (country != 0) bsetFDcompThink(country, fleet, kKptThink);
    for (WORD corps : listSquadronsOf(country, fleet, 0))
        putCpDinPort(country, corps, base);
    return 1;
}

int enterCpDport(WORD country, WORD corps, WORD base) {
    if (isKpt(base) && getCpDkind(country, corps) != kSubmarineSquadron) return 0;
    if (checkBDstayPort(base) != 0) return 0;
    putCpDinPort(country, corps, base);
    if (country != 0) bsetCpDcompThink(country, corps, kKptThink);
    return 1;
}

WORD supplyTDatBase(WORD country, WORD troop, WORD base, int mode) {
    // Mode 1 draws from the base's stock and writes the remainder back; other modes draw from an
    // unlimited budget and leave the base untouched.
    WORD budget = mode == 1 ? getBDcts(base) : kUnlimitedBudget;
    DWORD shortfall = 0;
    const WORD type = getTDnoUnit(country, troop);
    const BYTE kind = getUDtype(type);
    const WORD capacity = getUDnFPoint(type);
    const WORD fuel = getTDfuel(country, troop);
    if (fuel < capacity) {
        // A ship short of fuel fills its transport fuel hold, not its own fuel.
        if (isShipKind(kind)) {
            const WORD carried = getTDtransFuel(country, troop);
            const WORD hold = getUDtransFuel(type);
            if (carried < hold)
                setTDtransFuel(
                    country, troop,
                    static_cast<WORD>(carried + draw(budget, shortfall, static_cast<WORD>(hold - carried))));
        } else {
            // Each supply unit buys twice the cruise consumption in fuel points. For example,
            // capacity 100, fuel 37 and use 3 give unit 6 and 11 units: all 11 fill to 100, while
            // only 4 taken give 61.
            const DWORD unit = 2u * cruiseUse(type);
            const DWORD units = (capacity - fuel + unit - 1) / unit;
            const WORD taken = draw(budget, shortfall, static_cast<WORD>(std::min<DWORD>(units, 0xFFFF)));
            setTDfuel(country, troop, taken == units ? capacity : static_cast<WORD>(fuel + taken * unit));
        }
    }
    const WORD points = getUDnEPoint(type);
    const WORD elec = getTDelec(country, troop);
    if (elec < points) {
        // Electronics buy 10 points per unit, with the count rounded down; for example, 95 wanted
        // and 40 held gives 5 units, which fill to 95.
        const auto units = static_cast<WORD>((points - elec) / 10);
        const WORD taken = draw(budget, shortfall, units);
        setTDelec(country, troop, taken == units ? points : static_cast<WORD>(elec + taken * 10));
    }
    if (mode == 1) setBDcts(base, budget);
    // Ammunition is refilled whatever the budget or shortfall.
    refillAmmunition(country, troop, type, kind);
    // The shortfall is capped to fit a WORD.
    return static_cast<WORD>(std::min<DWORD>(shortfall, 0xFFFF));
}

DWORD supplyCpDatBase(WORD country, WORD corps, WORD base) {
    DWORD shortfall = 0;
    // Every troop draws from the base stock (mode 1); the supplied flag is set only when no troop
    // fell short.
    for (WORD troop : listTroopsOf(country, corps, 0))
        shortfall += supplyTDatBase(country, troop, base, 1);
    if (shortfall == 0) bsetCpDstatus(country, corps, kCorpsSupplied);
    return shortfall;
}

DWORD supplyFDatBase(WORD country, WORD fleet, WORD base) {
    DWORD shortfall = 0;
    // As with a squadron, the fleet is marked supplied only when none of its squadrons fell short.
    for (WORD corps : listSquadronsOf(country, fleet, 0))
        shortfall += supplyCpDatBase(country, corps, base);
    if (shortfall == 0) bsetFDstatus(country, fleet, kFleetSupplied);
    return shortfall;
}

void stationTDatBase(WORD country, WORD troop, WORD base) {
    // A troop at a base keeps the base number in its corps field; its carrier field holds the
    // headquarters building's index plus one, with the building flag.
    setTDnoCorps(country, troop, base);
    setTDtype(country, troop, kAtBaseType);
    setTDnoCarrier(
        country, troop,
        static_cast<WORD>((searchBdDkind(base, BuildingKind::Headquarters) + 1) | kCarrierIsBuilding));
}

void setTDactionMove(WORD country, WORD troop, WORD base) {
    setTDstrAction(country, troop, kActionMove);
    setTDstrActionTarget(country, troop, base);
}

void setTDactionMoveTo(WORD country, WORD troop, WORD kind, WORD index) {
    // A base target is a plain move. Any other kind becomes a boarding action whose target packs
    // the kind above bit 12, so kind 2 and index 5 give 0x2005.
    if (kind == kTargetKindBase) {
        setTDactionMove(country, troop, index);
        return;
    }
    setTDstrAction(country, troop, kActionBoard);
    setTDstrActionTarget(country, troop, static_cast<WORD>(kind << 12 | index));
}

void setTDactionScout(WORD country, WORD troop, WORD target) {
    setTDstrAction(country, troop, kActionScout);
    setTDstrActionTarget(country, troop, target);
}

void setTDactionCover(WORD country, WORD troop) {
    setTDstrAction(country, troop, kActionCover);
    setTDstrActionTarget(country, troop, 0);
}

void orderTDtoTarget(WORD country, WORD troop, WORD base, int night) {
    setTDstrAction(country, troop, night == 1 ? kActionNightAttack : kActionDayAttack);
    // With no target only the overrun record is written; the strategic action target keeps its old
    // value.
    if (base == kOverrunNoTarget) {
        setTDarmyOverrun(country, troop, kOverrunNoTarget, 0, static_cast<WORD>(night));
        return;
    }
    POINT from{};
    // The attack starts at the troop's base. For a troop aboard a carrier it starts at the
    // carrier's squadron, or at that squadron's fleet if it has one, with port positions converted
    // to map points.
    if (getTDtype(country, troop) == kAtBaseType) {
        from = basePoint(getTDnoCorps(country, troop));
    } else {
        WORD corps = getTDnoCorps(country, troop);
        const WORD carrier = getTDnoCarrier(country, troop);
        if (corps == kAboardCorps && carrier != 0 && (carrier & kCarrierIsBuilding) == 0)
            corps = getTDnoCorps(country, static_cast<WORD>(carrier - 1));
        const BYTE fleet = getCpDnoFleet(country, corps);
        DWORD position = 0;
        if (fleet < kFleetsPerCountry) {
            getFDposition(country, fleet, &position);
            from = pointOf(position, checkFDstay(country, fleet) == 1);
        } else {
            getCpDposition(country, corps, &position);
            from = pointOf(position, checkCpDstay(country, corps) == 1);
        }
    }
    int code = 0;
    // Only the code that getMapDistance writes is kept in the overrun record; the distance itself
    // is dropped.
    getMapDistance(from, basePoint(base), &code);
    setTDarmyOverrun(country, troop, base, static_cast<BYTE>(code), static_cast<WORD>(night));
    setTDstrActionTarget(country, troop, base);
}

void setTDactionAttack(WORD country, WORD troop, BYTE action, WORD kind, WORD index) {
    setTDstrAction(country, troop, action);
    const bool onBase = action == kActionDayAttack || action == kActionNightAttack;
    // Day and night attacks aim at a base number; the other actions pack the kind above bit 12, as
    // setTDactionMoveTo does.
    setTDstrActionTarget(country, troop, onBase ? index : static_cast<WORD>(kind << 12 | index));
}

void setFlagshipAction(WORD country, WORD mover, BYTE action, WORD kind, WORD index) {
    WORD corps = kNoSquadron;
    // Bit 15 marks a squadron, with its index in the low 12 bits; a fleet stands for its first
    // squadron. With no squadron, or a flagship number past the country's troops, nothing is set.
    if ((mover & 0x8000) != 0) {
        corps = static_cast<WORD>(mover & 0xFFF);
    } else {
        const std::vector<WORD> squadrons = listSquadronsOf(country, mover, 0);
        if (!squadrons.empty()) corps = squadrons.front();
    }
    if (corps >= kNoSquadron) return;
    const WORD flagship = getCpDnoFlagship(country, corps);
    if (flagship >= getMaxTroop(country)) return;
    setTDactionAttack(country, flagship, action, kind, index);
}

void setPLorderShip(WORD country, WORD entry, const BYTE* name, WORD type) {
    // Ship orders use production list 0 and air orders list 1; the type is stored plus one.
    setPLno(country, 0, entry, static_cast<WORD>(type + 1));
    setPLname(country, entry, name);
    WORD days = compPLday(country, type, 1);
    // The override key makes a ship take 1 day, before any halving.
    if (checkOverrideKey() != 0) days = 1;
    setPLday(country, 0, entry, halvedOrderDays(country, days));
}

void setPLorderAir(WORD country, WORD entry, WORD type, WORD count) {
    setPLno(country, 1, entry, static_cast<WORD>(type + 1));
    setPLnum(country, entry, count);
    setPLday(country, 1, entry, halvedOrderDays(country, compPLday(country, type, count)));
}

void changeFDflagship(WORD country, WORD fleet) {
    const std::vector<WORD> squadrons = listSquadronsOf(country, fleet, 1);
    // The first squadron that listSquadronsOf gives with flag 1 becomes flagship. Country 0 then
    // has its fleet relations reset; other countries have their squadrons arranged.
    if (!squadrons.empty() && getFDnoFlagship(country, fleet) != squadrons.front())
        setFDnoFlagship(country, fleet, static_cast<BYTE>(squadrons.front()));
    if (country == 0)
        resetFleetRelation(country, fleet);
    else
        arrangeFDcorps(country, fleet);
}

void averageFDfuel(WORD country, WORD unit, int isFleet) {
    // The squadrons taking part: every squadron of the fleet, or just the one squadron.
    std::array<bool, kSquadronsPerPower> marked{};
    if (isFleet == 1) {
        for (WORD corps : listSquadronsOf(country, unit, 0))
            marked[corps] = true;
    } else if (unit < kSquadronsPerPower) {
        marked[unit] = true;
    }
    std::vector<WORD> ships;
    std::int64_t pool = 0;
    const WORD troops = getMaxTroop(country);
    for (WORD troop = 0; troop < troops; ++troop) {
        if (checkTDexistence(country, troop) != 1 || getTDtype(country, troop) == kNoSquadronType) continue;
        if (!isShipKind(getUDtype(getTDnoUnit(country, troop)))) continue;
        const BYTE corps = getTDnoCorps(country, troop);
        if (corps >= kSquadronsPerPower || !marked[corps]) continue;
        // Each ship with a finite range adds its range to the pool and is emptied; a range of
        // 65535 leaves the ship as it is.
        const WORD range = compTDfuelRange(country, troop);
        if (range == kUnlimitedBudget) continue;
        pool += range;
        setTDfuel(country, troop, 0);
        ships.push_back(troop);
    }
    while (!ships.empty()) {
        // Each round shares the pool evenly. A ship whose share would overflow it is filled to
        // capacity, pays back only the range that filling took, and drops out. The rest take the
        // full share and go on, until no ships are left or the share falls to 0.
        const std::int64_t share = pool / static_cast<std::int64_t>(ships.size());
        if (share <= 0) break;
        std::vector<WORD> staying;
        for (WORD troop : ships) {
            const WORD type = getTDnoUnit(country, troop);
            const std::int64_t use = cruiseUse(type);
            const std::int64_t fuel = getTDfuel(country, troop);
            const std::int64_t capacity = getUDnFPoint(type);
            // Range converts to fuel as range × use / 10, and back as fuel × 10 / use. For
            // example, pool 300 over two ships of use 2: the one of capacity 20 fills for 100 of
            // range, the one of capacity 100 takes 30 for 150, and the next round gives it the
            // last 50, ending at 40.
            const std::int64_t target = share * use / 10 + fuel;
            if (target > capacity) {
                setTDfuel(country, troop, static_cast<WORD>(capacity));
                pool = std::max<std::int64_t>(0, pool - (capacity - fuel) * 10 / use);
            } else {
                setTDfuel(country, troop, static_cast<WORD>(target));
                pool -= share;
                staying.push_back(troop);
            }
        }
        ships = std::move(staying);
    }
}

WORD compSupplyDays(WORD country, WORD base) {
    int code = 0;
    // Days are the miles from the home base to the base, divided by 360 and rounded up, so 700
    // miles give 2 days and 0 miles give 0.
    const int miles = mapMiles(getMapDistance(basePoint(getCDnoBase(country)), basePoint(base), &code));
    return static_cast<WORD>((miles + kMilesPerDay - 1) / kMilesPerDay);
}
