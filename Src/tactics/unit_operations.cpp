/*
 * Sets and keeps up the operation code of a tactical troop. applyTDoperation is where every code
 * is stored: it first turns a plain attack into the code for the unit's kind, clears the
 * attack-state bits in 0xD3, then sets altitude class, engaged bit and targets for the code.
 * stepTDoperation after each move, checkTDoperationArrival on arrival and checkTDammunition after
 * firing read the stored code and act on it. They may call returnHome, which goes back through
 * applyTDoperation with code 6. getTDactionText turns the stored code and targets into status text
 * for the player's troops.
 */
#include "tactics/unit_operations.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "Class/window_handles.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_lifecycle.h"
#include "data/troop_movement.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "shell/text_cutting.h"
#include "strategy/unit_notices.h"
#include "tactics/tactical_ai_memory.h"
#include "tactics/tactical_movement.h"
#include "tactics/unit_recovery.h"
#include "tactics/unit_supply.h"

namespace {

// Attack-state bits.
constexpr BYTE kAttackEngaged = 0x80;
// Read from the state saved before an order is applied: set when a return is given, it makes the
// stored code 20 instead of 6.
constexpr BYTE kAttackReturnTurned = 0x02;
// Covers both kAttackEngaged and kAttackReturnTurned, so each case below sets the engaged bit
// again only where it wants it.
constexpr BYTE kAttackClearedOnOrder = 0xD3;

// Altitude class a strike climbs to at most.
constexpr WORD kStrikeClass = 6;
// Altitude class returns and escorts climb to at most.
constexpr WORD kReturnClass = 8;

// Armament types of a strike load.
constexpr std::array<BYTE, 5> kStrikeLoads = {9, 12, 17, 22, 23};

BYTE kindOf(WORD country, WORD troop) {
    return getUDtype(getTDnoUnit(country, troop));
}

// A move point counts as set only when neither coordinate of target slot 0 is kNoTargetPoint.
bool hasMovePoint(WORD country, WORD troop) {
    WORD p[2] = {kNoTargetPoint, kNoTargetPoint};
    getTDtarget(country, troop, p, 0);
    return p[0] != kNoTargetPoint && p[1] != kNoTargetPoint;
}

bool samePoint(const WORD* a, const WORD* b) {
    return a[0] == b[0] && a[1] == b[1];
}

// The stored landing point is one-based with 0 meaning none, so a stored (5, 7) matches position
// (4, 6).
bool atLandingPoint(WORD country, WORD troop, const WORD* position) {
    WORD p[2] = {0, 0};
    getTDlandinPoint(country, troop, p);
    if (p[0] == 0 || p[1] == 0) return false;
    const WORD point[2] = {static_cast<WORD>(p[0] - 1), static_cast<WORD>(p[1] - 1)};
    return samePoint(point, position);
}

WORD highest(WORD country, WORD troop) {
    return getUDmaxHi(getTDnoUnit(country, troop));
}

// Never above the type's highest class: a unit whose maximum is 5, given cap 8, goes to 5.
void climbAtMost(WORD country, WORD troop, WORD cap, int forced) {
    moveTDcPosition(country, troop, std::min(highest(country, troop), cap), forced);
}

// A submarine with a battery and no charge left cannot dive: it surfaces and runs as code 11.
bool batteryForcesSurface(WORD country, WORD troop) {
    // A capacity of 0 or 0xFFFF counts as no battery, so only a unit with a real capacity and zero
    // charge is forced up.
    const WORD capacity = getUDnEPoint(getTDnoUnit(country, troop));
    if (capacity == 0 || capacity == 0xFFFF || getTDelec(country, troop) != 0) return false;
    showTacUnitEvent(country, troop, kEventBatteryEmpty);
    moveTDcPosition(country, troop, kSurfaceLayer, 0);
    bsetTDsAttack(country, troop, kAttackEngaged);
    return true;
}

// Aircraft kind 0x41 always strikes. Other aircraft strike only when the armament loaded on gun
// head 0 is one of kStrikeLoads, else they take code 17. Submarines take 12 and every other kind
// keeps code 1.
BYTE refineAttack(WORD country, WORD troop) {
    const BYTE kind = kindOf(country, troop);
    if (isAircraftKind(kind)) {
        if (kind == 0x41) return kOpStrike;
        const BYTE load = loadedArmamentType(country, troop, getTDkGunHead(country, troop, 0));
        return std::find(kStrikeLoads.begin(), kStrikeLoads.end(), load) != kStrikeLoads.end() ? kOpStrike
                                                                                               : kOpAirAttack;
    }
    if (isSubmarineKind(kind)) return kOpSubmerged;
    return kOpAttack;
}

// Goes through applyTDoperation, so it gets the same climb, clearing and return-target search as
// an ordered return.
void returnHome(WORD country, WORD troop) {
    applyTDoperation(country, troop, kOpReturn);
}

// The air-cover steps, shared by escorts (without a new patrol point) and code 18.
void stepAirCover(WORD country, WORD troop, BYTE move, bool patrol) {
    const BYTE targetCountry = getTDtCountry(country, troop);
    if (targetCountry != 0) bsetTDsAttack(country, troop, kAttackHasTarget);
    // The target's class is followed only when the move flags ask for it, bits 0xE0 of
    // getTDfUpDown1 are clear and the target is a troop, not a building; its one-based country and
    // troop are range-checked first.
    if ((move & kMoveFollowsAttackTarget) != 0 && (getTDfUpDown1(country, troop) & 0xE0) == 0 &&
        targetCountry != 0 && targetCountry < kBuildingTarget) {
        const WORD tc = static_cast<WORD>(targetCountry - 1);
        const WORD tt = static_cast<WORD>(getTDtTroop(country, troop) - 1);
        if (tc < kTroopCountryCount && tt < getMaxTroop(tc)) {
            const WORD theirs = getTDcPosition(tc, tt);
            // Changes class only when it differs and the target's class is within the unit's
            // reach.
            if (theirs != getTDcPosition(country, troop) && theirs <= highest(country, troop))
                moveTDcPosition(country, troop, theirs, 1);
        }
    }
    // Patrol only: once the course has ended with no move point, a random point in the current
    // sector, clamped to the map, becomes both target and course.
    if (patrol && (move & kMoveCourseEnded) != 0 && !hasMovePoint(country, troop)) {
        WORD at[2] = {0, 0};
        getTDposition(country, troop, at);
        WORD point[2] = {at[0], at[1]};
        randomPointInSector(sectorOfTacPoint(at), point);
        clampTacPosition(point);
        setTDtarget(country, troop, point, 0);
        setTDmoveCourse(country, troop, point, 1, 1);
    }
    if (getTDfuel(country, troop) < kLowFuel) returnHome(country, troop);
}

// An escort ends when its charge heads home and stands where it was bound.
bool escortedHome(WORD country, WORD troop) {
    // The move target names the escorted troop, one-based; none or a building never ends the
    // escort.
    const BYTE mc = getTDmCountry(country, troop);
    if (mc == 0 || mc >= kBuildingTarget) return false;
    const WORD ec = static_cast<WORD>(mc - 1);
    const WORD et = static_cast<WORD>(getTDmTroop(country, troop) - 1);
    if (ec >= kTroopCountryCount || et >= getMaxTroop(ec)) return false;
    const BYTE op = getTDfOperation(ec, et);
    if (op != kOpReturn && op != kOpReturnAttacked) return false;
    WORD bound[2] = {0, 0};
    WORD at[2] = {0, 0};
    // The charge's bound point has to be known and equal its current position.
    if (compTDmPosition(ec, et, bound) == 0) return false;
    getTDposition(ec, et, at);
    return samePoint(bound, at);
}

} // namespace

void clearTDattackTarget(WORD country, WORD troop) {
    setTDtCountry(country, troop, 0);
    setTDtTroop(country, troop, 0);
}

void clearTDmoveTarget(WORD country, WORD troop) {
    setTDmCountry(country, troop, 0);
    setTDmTroop(country, troop, 0);
}

// Only country 0 gets the message; other countries' events pass silently.
void showTacUnitEvent(WORD country, WORD troop, int code) {
    if (country == 0) showUnitEventMessage(mainWindow(), 0, 0, country, troop, code);
}

void applyTDoperation(WORD country, WORD troop, BYTE code) {
    if (!checkTroopIndex(country, troop, "applyTDoperation")) return;
    const WORD type = getTDnoUnit(country, troop);
    const BYTE kind = getUDtype(type);
    const bool aircraft = isAircraftKind(kind);
    const bool submarine = !aircraft && isSubmarineKind(kind);
    // Refined first, so the switch sees 4, 12, 17 or 1 in place of a plain attack.
    if (code == kOpAttack) code = refineAttack(country, troop);
    // Saved before the clear, as the return case still needs bit 0x02.
    const BYTE before = getTDsAttack(country, troop);
    bresetTDsAttack(country, troop, kAttackClearedOnOrder);

    switch (code) {
    case kOpAttack:
    case kOpSubmerged:
    case kOpBaseDefence:
        // Aircraft climb to their type's highest class and submarines dive to their lowest, unless
        // a flat battery surfaces them and code 11 is stored instead; all become engaged and lose
        // their move and target countries.
        if (aircraft) {
            moveTDcPosition(country, troop, getUDmaxHi(type), 0);
        } else if (submarine) {
            if (batteryForcesSurface(country, troop)) {
                code = kOpSurfaced;
                break;
            }
            moveTDcPosition(country, troop, getUDmaxLow(type), 0);
        }
        bsetTDsAttack(country, troop, kAttackEngaged);
        setTDmCountry(country, troop, 0);
        setTDtCountry(country, troop, 0);
        break;
    case kOpLanding:
        moveTDcPosition(country, troop, getUDmaxLow(type), 0);
        bresetTDsAttack(country, troop, kAttackEngaged);
        break;
    case kOpStandBy: {
        clrTDtarget(country, troop);
        clearTDattackTarget(country, troop);
        clearTDmoveTarget(country, troop);
        const WORD now = getTDcPosition(country, troop);
        // Moving to the current class ends any change of altitude under way.
        moveTDcPosition(country, troop, now == kSurfaceLayer ? kStrikeClass : now, 0);
        bresetTDsAttack(country, troop, kAttackEngaged);
        break;
    }
    case kOpStrike:
        climbAtMost(country, troop, kStrikeClass, 0);
        bresetTDsAttack(country, troop, kAttackEngaged);
        clearTDmoveTarget(country, troop);
        break;
    case kOpReturn:
        if ((before & kAttackReturnTurned) != 0) code = kOpReturnAttacked;
        // Only a unit below class 8 climbs, with a forced move; one already above 8 keeps its
        // class.
        if (getTDcPosition(country, troop) < kReturnClass) climbAtMost(country, troop, kReturnClass, 1);
        clearTDattackTarget(country, troop);
        clrTDtarget(country, troop);
        // A result of 0 means the troop has been removed, so nothing more is written to it, not
        // even the code.
        if (findTDreturnTarget(country, troop) == 0) return;
        bresetTDsAttack(country, troop, kAttackEngaged);
        showTacUnitEvent(country, troop, kEventReturning);
        bsetTDstatus(country, troop, kStatusNewOrder);
        break;
    case kOpPatrol:
        moveTDcPosition(country, troop, getUDmaxHi(type), 0);
        bresetTDsAttack(country, troop, kAttackEngaged);
        clearTDmoveTarget(country, troop);
        clearTDattackTarget(country, troop);
        break;
    case kOpEscort:
        clrTDtarget(country, troop);
        clearTDattackTarget(country, troop);
        bsetTDsAttack(country, troop, kAttackEngaged);
        // Escorts stay engaged but climb to at most class 8.
        climbAtMost(country, troop, kReturnClass, 0);
        break;
    case kOpNoAttack:
    case kOpNormal:
        // Submarines dive to their lowest class unless a flat battery surfaces them; other kinds
        // keep their class.
        if (submarine) {
            if (batteryForcesSurface(country, troop)) {
                code = kOpSurfaced;
                break;
            }
            moveTDcPosition(country, troop, getUDmaxLow(type), 0);
        }
        bresetTDsAttack(country, troop, kAttackEngaged);
        clearTDattackTarget(country, troop);
        break;
    case kOpSurfaced:
        moveTDcPosition(country, troop, kSurfaceLayer, 0);
        bsetTDsAttack(country, troop, kAttackEngaged);
        break;
    case kOpAirAttack:
        moveTDcPosition(country, troop, getUDmaxHi(type), 0);
        bresetTDsAttack(country, troop, kAttackEngaged);
        clearTDmoveTarget(country, troop);
        break;
    case kOpAirCover:
        // Only a unit still at the launch class climbs; one already airborne keeps its class.
        if (getTDcPosition(country, troop) == kLaunchClass)
            moveTDcPosition(country, troop, getUDmaxHi(type), 1);
        bsetTDsAttack(country, troop, kAttackEngaged);
        clearTDmoveTarget(country, troop);
        clearTDattackTarget(country, troop);
        break;
    case kOpAutoBombing:
        // Only the engaged bit; stepTDoperation sets the course once a target exists.
        bsetTDsAttack(country, troop, kAttackEngaged);
        break;
    default:
        break;
    }
    // May store 11 where a flat battery changed the order.
    setTDfOperation(country, troop, code);
}

// Gives the corps's code to each tactical-table entry of this country whose troop index is in
// range, which has entered, belongs to the corps and is a ship kind as isShipKind judges.
void applyCpDoperation(WORD country, WORD corps) {
    const BYTE code = getCpDfOperation(country, corps);
    const WORD entries = getTTTtroopCount();
    for (WORD i = 0; i < entries; ++i) {
        WORD c = 0xFFFF, t = 0xFFFF;
        getTTTtroop(i, &c, &t);
        if (c != country || t >= getMaxTroop(c) || checkTDenter(c, t) == 0 || getTDnoCorps(c, t) != corps ||
            !isShipKind(kindOf(c, t)))
            continue;
        applyTDoperation(c, t, code);
    }
}

// Code, move flags, fuel, class and position are read once here, so cases that change the troop
// still test the values from before the step. Returns 1 except where recoverTDairUnit's result is
// passed on.
int stepTDoperation(WORD country, WORD troop) {
    if (!checkTroopIndex(country, troop, "stepTDoperation")) return 1;
    const BYTE op = getTDfOperation(country, troop);
    const BYTE move = getTDfMove(country, troop);
    const WORD fuel = getTDfuel(country, troop);
    const WORD now = getTDcPosition(country, troop);
    WORD at[2] = {0, 0};
    getTDposition(country, troop, at);

    switch (op) {
    case kOpAttack:
        // Of plain attacks, only aircraft turn home on low fuel.
        if (isAircraftKind(kindOf(country, troop)) && fuel < kLowFuel) returnHome(country, troop);
        break;
    case kOpLanding:
        // At the landing point after the course ends, a surfaced unit unloads; any other first
        // surfaces and unloads on a later step.
        if ((move & kMoveCourseEnded) != 0 && atLandingPoint(country, troop, at)) {
            if (now == kSurfaceLayer)
                unloadTDlanding(country, troop);
            else
                moveTDcPosition(country, troop, kSurfaceLayer, 0);
        }
        break;
    case kOpStandBy:
        if ((move & kMoveOnAttackTarget) != 0) clearTDattackTarget(country, troop);
        if (fuel < kLowFuel) returnHome(country, troop);
        break;
    case kOpStrike:
        // On the attack target, a unit at class 6 engages; one not yet engaged is sent to class 6
        // first.
        if ((move & kMoveOnAttackTarget) != 0) {
            if (now == kStrikeClass)
                bsetTDsAttack(country, troop, kAttackEngaged);
            else if ((getTDsAttack(country, troop) & kAttackEngaged) == 0)
                moveTDcPosition(country, troop, kStrikeClass, 0);
        }
        // With the course ended, no move point and no attack target left, the strike is over.
        if ((move & kMoveCourseEnded) != 0 && !hasMovePoint(country, troop) &&
            getTDtCountry(country, troop) == 0)
            returnHome(country, troop);
        break;
    case kOpReturn:
    case kOpReturnAttacked:
        if ((move & kMoveOnAttackTarget) != 0) clearTDattackTarget(country, troop);
        // On its carrier or base, a unit at the launch class is recovered; otherwise it goes down
        // to the launch class unless it is engaged with bit 0x80 of getTDfUpDown1 clear.
        if ((move & kMoveOnMoveTarget) != 0) {
            if (now == kLaunchClass) return recoverTDairUnit(country, troop);
            const bool holding = (getTDsAttack(country, troop) & kAttackEngaged) != 0 &&
                                 (getTDfUpDown1(country, troop) & 0x80) == 0;
            if (!holding) moveTDcPosition(country, troop, kLaunchClass, 0);
        }
        break;
    case kOpPatrol:
        if ((move & kMoveOnAttackTarget) != 0) clearTDattackTarget(country, troop);
        if ((move & kMoveCourseEnded) != 0 && !hasMovePoint(country, troop)) returnHome(country, troop);
        break;
    case kOpEscort:
        // An escort with no charge, or whose troop charge has got home, returns too.
        if (getTDmCountry(country, troop) == 0) {
            returnHome(country, troop);
        } else if (getTDmCountry(country, troop) != kBuildingTarget && escortedHome(country, troop)) {
            returnHome(country, troop);
        }
        // A computer escort with nowhere to land is gone now; its record is not worked on further.
        if (checkTDexistence(country, troop) == 0) break;
        stepAirCover(country, troop, move, false);
        break;
    case kOpAirCover:
        stepAirCover(country, troop, move, true);
        break;
    case kOpAirAttack:
        if ((move & kMoveOnAttackTarget) != 0) bsetTDsAttack(country, troop, kAttackEngaged);
        if ((move & kMoveCourseEnded) != 0 && !hasMovePoint(country, troop) &&
            getTDtCountry(country, troop) == 0)
            returnHome(country, troop);
        break;
    case kOpAutoBombing:
        // Done once per target: the has-target bit stops it repeating, and the follow marker as
        // move point and course makes the unit chase the target.
        if (getTDtCountry(country, troop) != 0 && (getTDsAttack(country, troop) & kAttackHasTarget) == 0) {
            bsetTDsAttack(country, troop, kAttackHasTarget);
            const WORD follow[2] = {kFollowAttackTarget, kFollowAttackTarget};
            setTDtarget(country, troop, follow, 0);
            setTDmoveCourse(country, troop, follow, 1, 1);
        }
        if ((move & kMoveCourseEnded) != 0 && !hasMovePoint(country, troop)) returnHome(country, troop);
        break;
    default:
        break;
    }
    return 1;
}

// Checks exact positions: a target point is compared only when compTDtPosition or compTDmPosition
// returns 1.
int checkTDoperationArrival(WORD country, WORD troop) {
    if (!checkTroopIndex(country, troop, "checkTDoperationArrival")) return 1;
    WORD at[2] = {0, 0};
    getTDposition(country, troop, at);
    const WORD now = getTDcPosition(country, troop);
    WORD target[2] = {0, 0};
    switch (getTDfOperation(country, troop)) {
    case kOpLanding:
        // Unloads only when already surfaced; unlike stepTDoperation it does not surface the unit.
        if (atLandingPoint(country, troop, at) && now == kSurfaceLayer) unloadTDlanding(country, troop);
        break;
    case kOpStrike:
        if (compTDtPosition(country, troop, target) == 1 && samePoint(target, at) && now == kStrikeClass)
            bsetTDsAttack(country, troop, kAttackEngaged);
        break;
    case kOpReturn:
    case kOpReturnAttacked:
        if (compTDmPosition(country, troop, target) == 1 && samePoint(target, at) && now == kLaunchClass)
            return recoverTDairUnit(country, troop);
        break;
    case kOpAirAttack:
        if (compTDtPosition(country, troop, target) == 1 && samePoint(target, at))
            bsetTDsAttack(country, troop, kAttackEngaged);
        break;
    default:
        break;
    }
    return 1;
}

// Plain air attacks need gun ammunition and escorts and air cover machine-gun rounds; both go home
// without it. Strike kinds without their load only drop target and engagement and keep the code.
void checkTDammunition(WORD country, WORD troop) {
    if (!checkTroopIndex(country, troop, "checkTDammunition")) return;
    switch (getTDfOperation(country, troop)) {
    case kOpAttack:
        if (isAircraftKind(kindOf(country, troop)) && checkATDrestGun(country, troop) == 0) {
            bresetTDsAttack(country, troop, kAttackEngaged);
            returnHome(country, troop);
        }
        break;
    case kOpEscort:
    case kOpAirCover:
        if (checkATDrestMachine(country, troop) == 0) {
            bresetTDsAttack(country, troop, kAttackEngaged);
            returnHome(country, troop);
        }
        break;
    case kOpStrike:
    case kOpAirAttack:
    case kOpAutoBombing:
        if (checkATDrestOpt(country, troop) == 0) {
            clearTDattackTarget(country, troop);
            bresetTDsAttack(country, troop, kAttackEngaged);
        }
        break;
    default:
        break;
    }
}

// Escort, code 8, counts as returning as well.
int checkTDreturning(WORD country, WORD troop) {
    const BYTE op = getTDfOperation(country, troop);
    return op == kOpReturn || op == kOpEscort || op == kOpReturnAttacked ? 1 : 0;
}

int checkTDmoveOrder(WORD country, WORD troop) {
    const BYTE op = getTDfOperation(country, troop);
    return op == kOpLanding || op == kOpStrike || op == kOpAirAttack || op == kOpAutoBombing ? 1 : 0;
}

namespace {

constexpr BYTE kTargetDestroyed = 0x02;

// Copies at most 63 bytes and terminates; null or empty text gives an empty string.
void put(char* out, const char* text) {
    const std::size_t n = text != nullptr ? strnlen(text, kActionTextSize - 1) : 0;
    if (n != 0) std::memcpy(out, text, n);
    out[n] = '\0';
    cutTextToLimit(out, static_cast<int>(n));
}

const char* destroyed() {
    return sj("目標撃破済み");
}

// The text of a troop without a target to name (or landing, or carried).
const char* orderText(WORD country, WORD troop, BYTE operation) {
    const bool carried = checkTDfCarry(country, troop) == 1;
    if (operation == kOpReturnAttacked && !carried) return sj("帰還");
    if (checkTDsupply(country, troop) == 1) return sj("補給中");
    if (checkTDchangePack(country, troop) == 1) return sj("兵装交換中");
    if (operation == kOpStandBy && !carried) return sj("待機中");
    if (carried) return "";
    const bool strike = operation == kOpStrike || operation == kOpAttackAction || operation == kOpAirAttack ||
                        operation == kOpAutoBombing;
    // Strike-type codes whose target is gone, attack-state bit 0x02, show the destroyed text
    // instead of the code's name.
    if (strike && (getTDsAttack(country, troop) & kTargetDestroyed) != 0) return destroyed();
    return getOpeTypeName(operation);
}

} // namespace

void getTDactionText(WORD country, WORD troop, char* out) {
    if (out == nullptr) return;
    out[0] = '\0';
    // Text is only made for country 0.
    if (country != 0) return;
    const BYTE operation = getTDfOperation(country, troop);
    if (checkTDfTakeoff(country, troop) == 1) {
        put(out, sj("出撃準備中"));
        return;
    }
    const BYTE targetCountry = getTDtCountry(country, troop);
    // No target, a landing or a carried troop shows the order text instead of a target name.
    if (targetCountry == 0 || operation == kOpLanding || checkTDfCarry(country, troop) == 1) {
        put(out, orderText(country, troop, operation));
        return;
    }
    const WORD target = getTDtTroop(country, troop);
    // A target troop of 0 leaves the text empty.
    if (target == 0) return;
    const auto index = static_cast<WORD>(target - 1);
    // Buildings are named only in a base battle, and a broken one shows the destroyed text.
    if (targetCountry == kBuildingTarget) {
        if (!isBaseBattle()) return;
        const auto base = getBattleBase();
        if (checkBdDbreak(base, index) == 1) {
            put(out, destroyed());
        } else {
            char name[kActionTextSize] = "";
            getBdDsName(base, index, name);
            put(out, name);
        }
        return;
    }
    const auto c = static_cast<WORD>(targetCountry - 1);
    // A target troop that has not entered counts as destroyed.
    if (checkTDenter(c, index) != 1) {
        put(out, destroyed());
        return;
    }
    const BYTE* name = pgetTDsName(c, index);
    if (name == nullptr) return;
    // The name is read up to kTroopNameSize bytes, as it need not be terminated.
    const std::size_t n = strnlen(reinterpret_cast<const char*>(name), kTroopNameSize);
    std::memcpy(out, name, n);
    out[n] = '\0';
    cutTextToLimit(out, static_cast<int>(n));
}
