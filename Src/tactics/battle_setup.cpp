/*
 * Puts the troops of one battle onto the tactical map. setupTacticalBattle first places the
 * defenders for the battle kind: a base's divisions, aircraft and ships at their buildings, or a
 * fleet or squadron at the map centre. It then sets gDefendersPlaced, so every troop entered
 * afterwards is an attacker whose kind is added to gAttackerKinds. Attackers are the existing
 * troops whose order and order target match the battle; each comes in at the entry cell for the
 * heading from where it stands on the strategic map. Every placement goes through placeBattleTroop
 * and enterTacTroop, which take a tactical troop row, reset the troop's tactical fields and bring
 * in what it carries.
 */
#include "tactics/battle_setup.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/map_point.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/tactical_map.h"
#include "data/tactical_troop_table.h"
#include "data/terrain_attributes.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_lifecycle.h"
#include "data/troop_membership.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "shell/random.h"
#include "shell/state_resets.h"
#include "shell/window_registry.h"
#include "strategy/daily_movement.h"
#include "strategy/map_geometry.h"
#include "tactics/tactical_ground_orders.h"
#include "tactics/unit_operations.h"

// 1 when the weather code is 0 or 1; defence aircraft on cover take off only then.
BYTE gGoodWeather = 0;
// Bits for the attackers' kinds: 1 ship, 2 division, 4 aircraft.
BYTE gAttackerKinds = 0;
// 0 while the defenders are placed, 1 once the attackers start entering.
BYTE gDefendersPlaced = 0;

namespace {

// Each squadron comes into a battle once, so the battle's list of squadrons never fills.
static_assert(kTacCorpsListSize >= kMajorPowerCount * kSquadronsPerPower);

// Middle of the map, whose points run to 512; a defending fleet or squadron stands here.
constexpr WORD kMapCentre = 256;
// Written into each of a squadron's four target slots to mean no target.
constexpr DWORD kNoCorpsTarget = 0xF0C0F0C0;
constexpr BYTE kHeldAtBaseStatus = 0x40;
// Troops of this type are never brought in as attackers.
constexpr WORD kStayTroopType = 3;
// Work buffers: the units of a base, the squadrons of a fleet (the troops of a fleet or a carrier
// take kTroopListCapacity).
constexpr std::size_t kBaseUnitList = 5790;
constexpr std::size_t kFleetSquadronList = 96;

// Module state of the battle being set up.
BYTE gPlanFlag = 0;
// A new game clears all of this module's state through resetBattleSetupState.
const StateReset kStateReset(ResetStage::Game, [] { resetBattleSetupState(); });

// Kinds 4 and 7 are fought at a base; setupTacticalBattle takes 5 and 8 as fleet battles and 6 and
// 9 as squadron battles.
bool isBaseBattle(WORD kind) {
    return kind == 4 || kind == 7;
}

BYTE unitKindOf(WORD country, WORD troop) {
    return getUDtype(getTDnoUnit(country, troop));
}

// x is the low word, y the high.
POINT toPoint(DWORD packed) {
    return {LOWORD(packed), HIWORD(packed)};
}

// A troop that may fight where it stands: at rest, or ordered to a night attack while the day
// battle runs, or on the night's work in the night battle.
bool eligibleDefender(WORD country, WORD troop) {
    const BYTE action = getTDstrAction(country, troop);
    const BYTE step = getUDdayStep();
    if (action == 0) return true;
    if (step == 4 && action >= 7 && action <= 9) return true;
    return step == 5 && getTDwWork(country, troop) == 10;
}

// The centre of the base's first standing building of the kind; kNoBuilding when it has none.
WORD buildingCentre(WORD base, BuildingKind kind, WORD* point) {
    // A result at or past kNoBuilding means none.
    const WORD building = searchBdDkind(base, kind);
    if (building >= kNoBuilding) return kNoBuilding;
    BYTE cell[2] = {0, 0};
    getBdDposition(base, building, cell);
    // Cells are 8 map units wide, so cell (3, 5) gives the centre (28, 44).
    point[0] = static_cast<WORD>(cell[0] * 8 + 4);
    point[1] = static_cast<WORD>(cell[1] * 8 + 4);
    return building;
}

// Calls visit(country, index) for each of the first count keys of a list.
template <typename Visit> void forEachKey(const std::vector<WORD>& keys, int count, Visit visit) {
    // keys must hold at least count entries; each key splits into a country and an index.
    for (int i = 0; i < count; ++i) {
        const WORD key = keys[static_cast<std::size_t>(i)];
        visit(unitKeyCountry(key), unitKeyIndex(key));
    }
}

// The order of a squadron's ships in battle: its kind and whose it is decide.
WORD battleOrderOf(WORD country, WORD corps) {
    const BYTE kind = getCpDkind(country, corps);
    if (kind == 6) return 13;
    if (country == 0 && kind == 5) return 11;
    return 1;
}

void clearCorpsTargets(WORD country, WORD corps) {
    for (WORD slot = 0; slot < 4; ++slot)
        setCpDtarget(country, corps, slot, &kNoCorpsTarget);
}

// The speed type, maximum speed and tactical speed are reworked only after the new order is
// applied.
void giveCorpsOrder(WORD country, WORD corps, WORD order) {
    setCpDfOperation(country, corps, order);
    applyCpDoperation(country, corps);
    setCpDspeedType(country, corps, 0x8000);
    compCpDmaxSpeed(country, corps);
    adjustTacFlCpSpeed(country, corps, 0);
}

// Linear search of the tactical squadron list; a squadron found there was already brought in.
bool corpsInBattle(WORD country, WORD corps) {
    const WORD count = getTTTcorpsCount();
    for (WORD i = 0; i < count; ++i) {
        WORD c = 0xFFFF, s = 0xFFFF;
        getTTTcorps(i, &c, &s);
        if (c == country && s == corps) return true;
    }
    return false;
}

// Without a headquarters no division is placed. Each eligible division of the owner and allies
// enters at the headquarters centre, then gets the attack operation and the held-at-base status
// bit.
void placeBaseDivisions(WORD base) {
    WORD point[2] = {0, 0};
    if (buildingCentre(base, BuildingKind::Headquarters, point) == kNoBuilding) return;
    std::vector<WORD> keys(kBaseUnitList);
    forEachKey(keys, getTDlistGroundAtBase(kOwnerAndAllies, base, keys), [&](WORD country, WORD troop) {
        if (!eligibleDefender(country, troop) || placeBattleTroop(country, troop, point, point, 0, 1) == 0)
            return;
        applyTDoperation(country, troop, kOpAttack);
        bsetTDstatus(country, troop, kHeldAtBaseStatus);
    });
}

// The base's aircraft of one air kind at their building: those on air cover take off in good
// weather, unless the player's plan names the base, when they go up only at night and then about
// half the time; every other stays aboard its building.
void placeBaseAir(WORD base, BuildingKind buildingKind, int airKind, int night) {
    WORD point[2] = {0, 0};
    const WORD building = buildingCentre(base, buildingKind, point);
    if (building == kNoBuilding) return;
    std::vector<WORD> keys(kBaseUnitList);
    const int count = airKind == 0 ? getTDlistAirKind0AtBase(kOwnerAndAllies, base, keys)
                                   : getTDlistAirKind1AtBase(kOwnerAndAllies, base, keys);
    forEachKey(keys, count, [&](WORD country, WORD troop) {
        const bool onCover = getTDstrAction(country, troop) == kActionCover;
        if (!onCover && !eligibleDefender(country, troop)) return;
        if (placeBattleTroop(country, troop, point, point, 0, 1) == 0) return;
        bool launch = onCover && gGoodWeather == 1;
        // With the plan flag set, a cover aircraft launches only at night and only when the 0 to
        // 99 roll is odd.
        if (launch && gPlanFlag == 1) launch = night != 0 && getRandomRange(0, 99) % 2 == 1;
        if (launch)
            launchDefenceAir(country, troop);
        else
            setTDfCarry(country, troop);
        // The carrier number is building + 1 with bit 15 set, marking a building rather than a
        // troop: building 2 gives 0x8003.
        setTDnoCarrier(country, troop, static_cast<WORD>((building + 1) | 0x8000));
    });
}

void placeBaseShips(WORD base) {
    WORD point[2] = {0, 0};
    if (buildingCentre(base, BuildingKind::Port, point) == kNoBuilding) return;
    std::vector<WORD> keys(kBaseUnitList);
    forEachKey(keys, getFDCpDlistAtPlace(kOwnerAndAllies, base, keys), [&](WORD country, WORD index) {
        // A key carrying kSquadronKeyMark names a squadron in its low byte, and any other key
        // names a fleet. A squadron with status bit 0x20 and a fleet with bit 0x04 are skipped.
        if ((index & kSquadronKeyMark) != 0) {
            const WORD corps = index & 0xFF;
            if ((getCpDstatus(country, corps) & 0x20) == 0) setupSquadronAtBase(country, corps, point, 0);
        } else if ((getFDstatus(country, index) & 0x04) == 0) {
            setupFleetAtBase(country, index, point, 0);
        }
    });
}

// Where a division or aircraft sets out from on the strategic map: its base, or, carried aboard,
// its carrier's fleet (its squadron when that is in no fleet).
DWORD originOf(WORD country, WORD troop) {
    const BYTE corps = getTDnoCorps(country, troop);
    if (corps != kAboardCorps) {
        WORD at[2] = {0, 0};
        getBDposition(corps, at);
        return packMapPoint(at[0], at[1]);
    }
    // The carrier's troop number is stored + 1.
    const WORD carrier = static_cast<WORD>(getTDnoCarrier(country, troop) - 1);
    const BYTE squadron = getTDnoCorps(country, carrier);
    const BYTE fleet = getCpDnoFleet(country, squadron);
    DWORD at = 0;
    if (fleet == kCorpsOutsideFleet)
        getCpDposition(country, squadron, &at);
    else
        getFDposition(country, fleet, &at);
    return at;
}

// The entry point of a unit coming from the origin: the entry cell of its table for the heading of
// its approach, which is returned.
int entryFrom(DWORD origin, DWORD battle, WORD table, WORD* point, int* distance) {
    // The heading is reduced to 0 to 7 and picks the table's entry cell. The cell packs x in the
    // low byte and y in the high byte, both counted in cells, so 0x0A03 gives the point (24, 80).
    int heading = 0;
    const int d = getMapDistance(toPoint(origin), toPoint(battle), &heading);
    heading &= 7;
    WORD cell = 0;
    getMCpos(table, static_cast<WORD>(heading), &cell);
    point[0] = static_cast<WORD>((cell & 0xFF) * 8);
    point[1] = static_cast<WORD>((cell >> 8) * 8);
    if (distance != nullptr) *distance = d;
    return heading;
}

void enterGroundOrAirAttacker(WORD country, WORD troop, DWORD battle) {
    // An overrun troop enters at its overrun position, or at the overrun entry when x reads 512,
    // facing the centre. Every other troop comes from its origin, divisions by entry table 1 and
    // aircraft by table 0, and only those aircraft pass arriving 0.
    const bool division = unitKindOf(country, troop) == kDivisionKind;
    WORD point[2] = {0, 0};
    int heading = 0;
    int arriving = 1;
    int distance = 0;
    if (checkTDarmyOverrun(country, troop) != 0) {
        getTDarmyOverrunPos(country, troop, point);
        if (point[0] == 512) getTDoverrunEntryPos(country, troop, point);
        heading = getFacingToCentre(point);
    } else {
        heading = entryFrom(originOf(country, troop), battle, division ? 1 : 0, point, &distance);
        arriving = division ? 1 : 0;
    }
    if (placeBattleTroop(country, troop, point, point, static_cast<WORD>(heading), arriving) == 0) return;
    if (division) {
        applyTDoperation(country, troop, kOpAttack);
        bsetTDstatus(country, troop, kHeldAtBaseStatus);
    } else {
        // Aircraft pay fuel for the distance flown, converted by mapMiles and capped at 0xFFFF to
        // fit a WORD; an overrun troop's distance stays 0.
        const long fuel = mapMiles(static_cast<long>(distance));
        useTDfuel(country, troop, static_cast<WORD>(std::min<long>(fuel, 0xFFFF)), 1);
    }
}

// A ship brings its whole fleet, or its squadron when that is in no fleet; each only once however
// many of its ships carry the attack.
void enterShipAttacker(WORD country, WORD troop, DWORD battle) {
    // Minor powers keep no squadrons or fleets to bring.
    if (country >= kMajorPowerCount) return;
    const BYTE corps = getTDnoCorps(country, troop);
    // A squadron number at or past kNoSquadron has nothing to bring.
    if (corps >= kNoSquadron) return;
    const BYTE fleet = getCpDnoFleet(country, corps);
    WORD point[2] = {0, 0};
    DWORD origin = 0;
    // A fleet already in the battle is not set up again; a squadron in no fleet is checked against
    // the tactical squadron list instead.
    if (fleet < kFleetsPerCountry) {
        if (checkTacFleet(country, fleet) != 0) return;
        getFDposition(country, fleet, &origin);
        const int heading = entryFrom(origin, battle, 0, point, nullptr);
        setupTacticalFleet(country, fleet, point, static_cast<WORD>(heading));
        return;
    }
    if (corpsInBattle(country, corps)) return;
    getCpDposition(country, corps, &origin);
    const int heading = entryFrom(origin, battle, 0, point, nullptr);
    setupTacticalSquadron(country, corps, point, static_cast<WORD>(heading));
}

// The flag is set only in a base battle while getCDproponent(0) is 0, when one of the three plan
// entries of a kind other than 0 and 3 names the target and country 0 owns that base.
void readPlanFlag(WORD kind, WORD target) {
    gPlanFlag = 0;
    if (getCDproponent(0) != 0 || !isBaseBattle(kind)) return;
    BYTE plan[6] = {};
    getCDplan(0, plan);
    for (int entry = 0; entry < 3; ++entry) {
        const BYTE planKind = plan[entry * 2];
        if (planKind == 0 || planKind == 3 || plan[entry * 2 + 1] != target) continue;
        if (getBDnoCountry(target) != 0) gPlanFlag = 1;
    }
}

} // namespace

// own and reference pack signed byte offsets, x low and y high. dx is own x minus reference x and
// dy is reference y minus own y, so own 0x0102 against reference 0x0000 gives dx 2 and dy -1.
// These are turned by heading through offsetPosByDirection.
void offsetInFormation(WORD* point, WORD own, WORD reference, WORD heading) {
    const int dx = static_cast<std::int8_t>(own & 0xFF) - static_cast<std::int8_t>(reference & 0xFF);
    const int dy = static_cast<std::int8_t>(reference >> 8) - static_cast<std::int8_t>(own >> 8);
    POINT p{point[0], point[1]};
    offsetPosByDirection(&p, static_cast<std::int8_t>(dx), static_cast<std::int8_t>(dy), heading);
    point[0] = static_cast<WORD>(p.x);
    point[1] = static_cast<WORD>(p.y);
}

// Returns 0 when any troop of country 0 entered, 1 for a base battle at country 0's base with none
// of its troops entered, and 2 otherwise.
int setupTacticalBattle(WORD kind, WORD target) {
    // Every troop placed is asked what it carries: who carries whom is kept for the set-up.
    const CarriedTroopsScope carried;
    int result = 2;
    readPlanFlag(kind, target);
    const int night = checkNightBattle();
    resetTacLandingCell();
    gAttackerKinds = 0;
    clearTacFleets();
    clearTacAdmirals();
    clearTacParticipation();
    resetUDfGlobal(ProgressFlag::Surrender);
    gDefendersPlaced = 0;
    const BYTE weather = getUDweather();
    gGoodWeather = weather == 0 || weather == 1 ? 1 : 0;

    DWORD battle = 0;
    const WORD centre[2] = {kMapCentre, kMapCentre};
    // A base with no owner (kNoOwner) gets no defenders; only its position becomes the battle
    // point.
    if (isBaseBattle(kind)) {
        WORD at[2] = {0, 0};
        getBDposition(target, at);
        battle = packMapPoint(at[0], at[1]);
        if (getBDnoCountry(target) != kNoOwner) {
            placeBaseDivisions(target);
            placeBaseAir(target, BuildingKind::Airfield, 0, night);
            placeBaseAir(target, BuildingKind::Port, 1, night);
            placeBaseShips(target);
        }
    } else if (kind == 5 || kind == 8) {
        const WORD country = unitKeyCountry(target);
        const WORD fleet = unitKeyIndex(target);
        setupTacticalFleet(country, fleet, centre, getFDstrDirection(country, fleet));
        getFDposition(country, fleet, &battle);
    } else if (kind == 6 || kind == 9) {
        const WORD country = unitKeyCountry(target);
        const WORD corps = unitKeyIndex(target);
        setupTacticalSquadron(country, corps, centre, getCpDstrDirection(country, corps));
        getCpDposition(country, corps, &battle);
    }
    setUDbattlePos(battle);
    // From here on each troop entered counts as an attacker in gAttackerKinds.
    gDefendersPlaced = 1;

    // Only the countries the scenario plays have troops.
    const WORD countries = std::min<WORD>(kMaxCountries, getSDnumCountry());
    for (WORD country = 0; country < countries; ++country) {
        forEachExistingTroop(country, [&](WORD troop) {
            // Every existing troop is asked: its type and order are read from the record when it is
            // in range, as the accessors read them.
            if (const BYTE* record = troopRecordInRange(country, troop)) [[likely]] {
                if ((record[troop_field::kTypeSeq] & 0x0F) == kStayTroopType ||
                    (record[troop_field::kAction] & 0x7F) != kind)
                    return;
            } else if (getTDtype(country, troop) == kStayTroopType ||
                       getTDstrAction(country, troop) != kind) {
                return;
            }
            // Only troops whose order target is this battle's target join; a troop at work 10 or
            // 11 stays out.
            if (getTDstrActionTarget(country, troop) != target) return;
            const BYTE work = getTDwWork(country, troop);
            if (work == 10 || work == 11) return;
            const BYTE unitKind = unitKindOf(country, troop);
            // Divisions and aircraft enter one by one; any other kind is taken as a ship and
            // brings its fleet or squadron.
            if (unitKind == kDivisionKind || (unitKind & kAircraftKindBit) != 0)
                enterGroundOrAirAttacker(country, troop, battle);
            else
                enterShipAttacker(country, troop, battle);
        });
    }

    // Bit c is set for each country with a troop entered: troops of countries 0 and 3 give 0x0009.
    WORD mask = 0;
    const WORD entered = getTTTtroopCount();
    for (WORD i = 0; i < entered; ++i) {
        WORD c = 0, t = 0;
        getTTTtroop(i, &c, &t);
        if (c < kMaxCountries) mask = static_cast<WORD>(mask | (1u << c));
    }
    setUDbattleCountries(mask);
    if ((mask & 1) != 0)
        result = 0;
    else if (isBaseBattle(kind) && getBDnoCountry(target) == 0)
        result = 1;

    // Each fleet in the battle registers its commander (stored + 1) as a tactical admiral.
    for (WORD country = 0; country < kMajorPowerCount; ++country)
        for (WORD fleet = 0; fleet < kFleetsPerCountry; ++fleet) {
            if (checkTacFleet(country, fleet) == 0) continue;
            const BYTE admiral = getFDnoAdmiral(country, fleet);
            if (admiral != 0) setTacAdmiral(static_cast<WORD>(admiral - 1));
        }
    return result;
}

void setupTacticalFleet(WORD country, WORD fleet, const WORD* point, WORD heading) {
    setTacFleet(country, fleet);
    // Formations outside the middle third turn toward the centre.
    constexpr std::array<std::array<WORD, 3>, 3> kFacing = {{{3, 4, 5}, {2, 2, 6}, {1, 0, 7}}};
    auto third = [](WORD v) { return v < 170 ? 0 : (v < 341 ? 1 : 2); };
    const int cx = third(point[0]);
    const int cy = third(point[1]);
    if (cx != 1 || cy != 1) heading = kFacing[static_cast<std::size_t>(cy)][static_cast<std::size_t>(cx)];

    bool independent = false;
    // A computer country's fleet fights independently when the 0 to 99 roll is above 69 and
    // checkOverrideKey returns 0.
    if (country != 0) independent = getRandomRange(0, 99) > 69 && checkOverrideKey() == 0;

    std::vector<WORD> squadronKeys(kFleetSquadronList);
    // The list starts at 96 entries and is cut to the count returned.
    squadronKeys.resize(static_cast<std::size_t>(getCpDlistSubordFor(country, fleet, squadronKeys, 1)));
    std::vector<WORD> troops;
    for (WORD key : squadronKeys) {
        const WORD corps = unitKeyIndex(key);
        (void)setTTTcorps(country, corps); // the list has room for every squadron (static_assert above)
        clearCorpsTargets(country, corps);
        // A computer country's kind-6 squadron in a base battle also fights independently.
        const bool guard = country != 0 && getCpDkind(country, corps) == 6 && isBaseBattle();
        if (independent || guard)
            setCpDindepend(country, corps);
        else
            resetCpDindepend(country, corps);
        setCpDfDirection(country, corps, heading);
        std::vector<WORD> members(kTroopListCapacity);
        members.resize(static_cast<std::size_t>(getTDlistSubordFor(country, corps, members, 1)));
        // The troops of all squadrons go into one list, capped at kTroopListCapacity.
        for (WORD m : members)
            if (troops.size() < kTroopListCapacity) troops.push_back(unitKeyIndex(m));
    }

    // The first troop's fleet-relative position is the reference. That troop stands on point, and
    // the others keep their offsets from it.
    WORD reference = 0;
    if (!troops.empty()) getTDrelaFleet(country, troops.front(), &reference);
    for (std::size_t i = 0; i < troops.size(); ++i) {
        WORD at[2] = {point[0], point[1]};
        if (i > 0) {
            WORD own = 0;
            getTDrelaFleet(country, troops[i], &own);
            offsetInFormation(at, own, reference, heading);
        }
        // A troop the full troop table turns away stays out of the battle.
        (void)placeBattleTroop(country, troops[i], at, point, heading, 1);
    }

    // The orders are given only after every troop is placed.
    for (WORD key : squadronKeys) {
        const WORD corps = unitKeyIndex(key);
        giveCorpsOrder(country, corps, battleOrderOf(country, corps));
    }
    adjustTacFlCpSpeed(country, fleet, 1);
}

void setupTacticalSquadron(WORD country, WORD corps, const WORD* point, WORD heading) {
    setCpDfDirection(country, corps, heading);
    (void)setTTTcorps(country, corps); // the list has room for every squadron (static_assert above)
    std::vector<WORD> keys(kTroopListCapacity);
    keys.resize(static_cast<std::size_t>(getTDlistSubordFor(country, corps, keys, 1)));
    WORD reference = 0;
    // The reference is the flagship value of the first troop of type 0; when there is none it
    // stays 0.
    for (WORD key : keys)
        if (getTDtype(country, unitKeyIndex(key)) == 0) {
            reference = getTDfFlagship(country, unitKeyIndex(key));
            break;
        }
    for (WORD key : keys) {
        const WORD troop = unitKeyIndex(key);
        WORD at[2] = {point[0], point[1]};
        // Carried troops stand on point itself, not in formation.
        if (checkTDfCarry(country, troop) == 0)
            offsetInFormation(at, getTDfFlagship(country, troop), reference, heading);
        // A troop the full troop table turns away stays out of the battle.
        (void)placeBattleTroop(country, troop, at, point, heading, 1);
    }
    setCpDwWork(country, corps, 0);
    clearCorpsTargets(country, corps);
    giveCorpsOrder(country, corps, battleOrderOf(country, corps));
}

void setupFleetAtBase(WORD country, WORD fleet, const WORD* point, WORD heading) {
    setTacFleet(country, fleet);
    // Each squadron is set up at the point, then made dependent on the fleet and given the heading
    // again.
    for (WORD corps : listSquadronsOf(country, fleet, 0)) {
        setupSquadronAtBase(country, corps, point, heading);
        resetCpDindepend(country, corps);
        setCpDfDirection(country, corps, heading);
    }
    adjustTacFlCpSpeed(country, fleet, 1);
}

void setupSquadronAtBase(WORD country, WORD corps, const WORD* point, WORD heading) {
    setCpDfDirection(country, corps, heading);
    (void)setTTTcorps(country, corps); // the list has room for every squadron (static_assert above)
    // A troop the full troop table turns away stays out of the battle.
    for (WORD troop : listTroopsOf(country, corps, 0))
        (void)placeBattleTroop(country, troop, point, point, heading, 1);
    setCpDwWork(country, corps, 0);
    clearCorpsTargets(country, corps);
    // A squadron at a base always gets order 1.
    giveCorpsOrder(country, corps, 1);
}

int placeBattleTroop(WORD country, WORD troop, const WORD* point, const WORD* fallback, WORD heading,
                     int arriving) {
    const WORD type = getTDnoUnit(country, troop);
    const BYTE kind = getUDtype(type);
    // The cell the troop will stand on, the point kept on the map as entering it does.
    const WORD x = std::clamp<WORD>(point[0], 8, 504);
    const WORD y = std::clamp<WORD>(point[1], 8, 504);
    const WORD* at = checkMGmove(getMCcode(x / 8, y / 8), kind) != 0 ? point : fallback;
    if (enterTacTroop(country, troop, at, heading, arriving) == 0) return 0;

    // For a computer country's ship, each gun armament (stored + 1) gets its gun head; a computed
    // 0 becomes 1 in a base battle.
    if (country != 0 && (kind & kShipKindBits) != 0) {
        for (WORD slot = 0; slot < 3; ++slot) {
            const WORD armament = getUDwpNo(type, slot);
            if (armament == 0 || getWDtype(static_cast<WORD>(armament - 1)) != kArmamentGun) continue;
            BYTE head = compWDgunHead(static_cast<WORD>(armament - 1));
            if (head == 0) head = isBaseBattle() ? 1 : 0;
            setTDkGunHead(country, troop, slot, head);
        }
    }

    // Carried troops enter at the position the carrier got, with its heading. Those with an order
    // other than none or cover that may not fight stay out. Cover aircraft launch in good weather,
    // and the rest are marked as carried.
    std::vector<WORD> carried(kTroopListCapacity);
    carried.resize(listTDcarried(country, troop, carried.data(), 0));
    WORD entered[2] = {0, 0};
    getTDposition(country, troop, entered);
    for (WORD key : carried) {
        const WORD c = unitKeyCountry(key);
        const WORD t = unitKeyIndex(key);
        const BYTE action = getTDstrAction(c, t);
        if (action != 0 && action != kActionCover && !eligibleDefender(c, t)) continue;
        if (enterTacTroop(c, t, entered, heading, arriving) == 0) continue;
        if (action == kActionCover && gGoodWeather == 1)
            launchDefenceAir(c, t);
        else
            setTDfCarry(c, t);
    }
    return 1;
}

int enterTacTroop(WORD country, WORD troop, const WORD* point, WORD heading, int arriving) {
    const WORD at[2] = {std::clamp<WORD>(point[0], 8, 504), std::clamp<WORD>(point[1], 8, 504)};
    // A troop the full table turns away gets no tactical row: writing its tactical fields would
    // overwrite the row another troop holds.
    if (setTTTtroop(country, troop) == 0) return 0;
    // No kind is added to gAttackerKinds until the defenders are placed.
    if (gDefendersPlaced == 1) {
        const BYTE kind = unitKindOf(country, troop);
        gAttackerKinds |= (kind & kAircraftKindBit) != 0 ? 4 : (kind == kDivisionKind ? 2 : 1);
    }
    initTDtactics(country, troop);
    setTDposition(country, troop, at);
    setTDfDirection(country, troop, heading);
    bresetTDsAttack(country, troop, 0xFF);
    setTDcPosition(country, troop, 4);
    setTDwWork(country, troop, 0);
    bsetTDstatus2(country, troop, 0x02);
    // arriving 0 sets status2 bit 0x08 and clears 0x04; any other value clears both; bit 0x02 is
    // set either way.
    if (arriving == 0) {
        bresetTDstatus2(country, troop, 0x04);
        bsetTDstatus2(country, troop, 0x08);
    } else {
        bresetTDstatus2(country, troop, 0x0C);
    }
    // The four target slots, their move counts and the other target, counter and flag fields are
    // reset, so the troop starts with none of them set.
    const WORD none[2] = {kNoTargetPoint, kNoTargetPoint};
    for (WORD slot = 0; slot < 4; ++slot) {
        setTDtarget(country, troop, none, slot);
        setTDwMove(country, troop, slot, 0);
    }
    setTDtCountry(country, troop, 0);
    setTDtTroop(country, troop, 0);
    setTDmCountry(country, troop, 0);
    setTDmTroop(country, troop, 0);
    setTDcTakeoff(country, troop, 0);
    resetTDfMove(country, troop, 0xFF);
    bresetTDfUpDown1(country, troop, 0xFF);
    setTDudCount(country, troop, 0);
    for (WORD slot = 0; slot < 7; ++slot)
        setTDcCount(country, troop, slot, 0);
    resetTDstayPort(country, troop);
    setTDfOperation(country, troop, kOpAttack);
    setTDspeedType(country, troop, 0x8000);
    adjustTDspeed(country, troop);
    return 1;
}

// The direction code is reduced to 0 to 7.
WORD getFacingToCentre(const WORD* point) {
    int code = 0;
    getDistanceDirection({point[0], point[1]}, {kMapCentre, kMapCentre}, &code);
    return static_cast<WORD>(code & 7);
}

void launchDefenceAir(WORD country, WORD troop) {
    const WORD type = getTDnoUnit(country, troop);
    // Fuel is half the type's fuel points, and the altitude is the type's maximum capped at 8.
    setTDfuel(country, troop, static_cast<WORD>(getUDnFPoint(type) / 2));
    setTDcPosition(country, troop, std::min<BYTE>(getUDmaxHi(type), 8));
    applyTDoperation(country, troop, kOpAirCover);
}

// The landing cell is marked unsearched, so the next getTDoverrunEntryPos that needs it searches
// again.
void resetBattleSetupState() {
    gGoodWeather = 0;
    gAttackerKinds = 0;
    gDefendersPlaced = 0;
    gPlanFlag = 0;
    setTacLandingCell(kLandingUnsearched, kLandingUnsearched);
}

namespace {

// getMCpos's table of the divisions' entry cells.
constexpr WORD kDivisionEntries = 1;

} // namespace

// Tries the eight division entry cells in turn, starting at the heading held in the high byte of
// the overrun value, and takes the first cell a division can move on: first 6 tries 6, 7, 0 and on
// to 5. When all fail, the landing cell is used, searched once if not yet known; if it is still
// unsearched, out is left unchanged.
void getTDoverrunEntryPos(WORD country, WORD troop, WORD* out) {
    const WORD first = static_cast<WORD>(getTDarmyOverrun(country, troop, nullptr) >> 8);
    for (WORD i = 0; i < 8; ++i) {
        WORD packed = 0;
        getMCpos(kDivisionEntries, static_cast<WORD>((first + i) % 8), &packed);
        const WORD x = packed & 0xFF;
        const WORD y = packed >> 8;
        if (checkMGmove(getMCcode(x, y), kDivisionKind) != 0) {
            out[0] = static_cast<WORD>(x * 8);
            out[1] = static_cast<WORD>(y * 8);
            return;
        }
    }
    BYTE cell[2] = {0, 0};
    getTacLandingCell(cell);
    if (cell[0] == kLandingUnsearched) {
        searchLandingPoint(0);
        getTacLandingCell(cell);
        if (cell[0] == kLandingUnsearched) return;
    }
    out[0] = static_cast<WORD>(cell[0] * 8);
    out[1] = static_cast<WORD>(cell[1] * 8);
}
