/*
 * Moves tactical troops step by step along straight lines, and moves fleets and squadrons as
 * formations, leg by leg. procTacMove steps a formation's move state; moveTacFormation and
 * gatherTacFormation send each member ship to its place through setTDmoveCourse and count it. Each
 * ship that arrives is counted off, and procTacMove goes on only when all have arrived.
 * setTDmoveCourse either stores a line (octant, major and minor lengths in move words 0-2, the
 * error in word 3) or starts a turn toward the heading held in word 3. procTacCorpsMove spends the
 * troop's speed on stepTacTroopCell, which finds the goal, takes one step, pays fuel, and detours,
 * stops or leaves the battle as needed. gFollowAimed makes sure a troop following a unit is aimed
 * at it only once in a pass.
 */
#include "tactics/tactical_movement.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/tactical_map.h"
#include "data/tactical_troop_table.h"
#include "data/terrain_attributes.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "shell/state_resets.h"
#include "strategy/detection.h"
#include "strategy/fleet_organisation.h"
#include "strategy/map_geometry.h"
#include "tactics/battle_setup.h"
#include "tactics/detour_routes.h"
#include "tactics/unit_operations.h"

namespace {

// Target slot 0 holds this in x when the course follows the attack target unit instead of going to
// a point.
constexpr WORD kFollowAttack = 0xF0BF;

// Formation move states.
constexpr BYTE kStateIdle = 0;
// The formation move states that procTacMove steps through; the values match the move state bytes
// stored for fleets and squadrons.
constexpr BYTE kStateStart = 1;
constexpr BYTE kStateGather = 3;
constexpr BYTE kStateLeg = 4;
constexpr BYTE kStateLastLeg = 5;
constexpr BYTE kStateGathering = 7;
// A leg of a formation move is at most this many line steps, which is 20 map units.
constexpr int kLegSteps = 20;

// Speed budget: what a step or a turn costs, and the count of a troop already on its point.
constexpr int kShipStepCost = 75;
// Each step takes this much from the move count: 450 for an aircraft, 75 for a ship.
constexpr int kAirStepCost = 450;
// The count given to a troop already on its point. It equals one aircraft step, or six ship steps,
// so the next pass can end the course at once.
constexpr int kOnPointCount = 450;
// A diagonal line is longer than its steps: the first step waits this much longer.
constexpr int kShipDiagonalStart = -30;
// The troop must first earn back this debt before its first diagonal step: a ship needs 105 to
// reach 75, and an aircraft needs 636 to reach 450. Both are about √2 times a straight step.
constexpr int kAirDiagonalStart = -186;
// Added to the move count on each turnTacTroop call and spent at the type's turn speed for each
// eighth of a turn.
constexpr int kShipTurnBudget = 60;
constexpr int kAirTurnBudget = 10;
// In payForStep, each 80 of accumulated work costs one point of fuel or battery.
constexpr int kFuelUnit = 80;
// Speed type bits for full, cruise and slow; only these burn fuel.
constexpr WORD kBurningStates = 0xE000;
// In stepTDupDown, each 60 of the up/down count moves the troop one layer.
constexpr int kUpDownStep = 60;

// Status bits: the course is done (look for the next target), a new order to follow.
constexpr BYTE kStatusCourseDone = 0x80;
// Status byte 2: left the battle.
constexpr BYTE kLeftBattle = 0x04;
// Attack-state bits.
constexpr BYTE kAttackTargetLost = 0x02;
// Set when arriving at the move target unit should end the course instead of following the unit.
constexpr BYTE kAttackIgnoresMoveTarget = 0x10;
// Up/down state bits.
constexpr BYTE kUpDownForced = 0x20;
// The up/down direction bits; the forced bit lets a troop move while the change is still under
// way.
constexpr BYTE kUpDownDown = 0x40;
constexpr BYTE kUpDownUp = 0x80;

// Unit events.
constexpr int kEventCrashed = 1;
constexpr int kEventArrived = 8;
constexpr int kEventSquadronArrived = 9;
constexpr int kEventLeftBattle = 23;
constexpr int kEventOutOfFuelSurfaces = 32;
constexpr int kEventFleetArrived = 33;

// Line steps by octant: {straight dx, dy, diagonal dx, dy}. Even octants run along x.
constexpr std::array<std::array<int, 4>, 8> kLineSteps = {{
    {1, 0, 1, 1},
    {0, 1, 1, 1},
    {1, 0, 1, -1},
    {0, -1, 1, -1},
    {-1, 0, -1, 1},
    {0, 1, -1, 1},
    {-1, 0, -1, -1},
    {0, -1, -1, -1},
}};

// Set when a troop following a unit has been aimed at it again in this movement pass.
BYTE gFollowAimed = 0;
// Clears gFollowAimed at the state values reset.
const StateReset kStateReset(ResetStage::Values, [] { resetTacMovementState(); });

// The x and y distances of a line, split into the longer (major) and shorter (minor), with the
// octant that picks the step pair and the heading to face.
struct Line {
    int octant = 0;
    int major = 0;
    int minor = 0;
    int heading = 0;
};

Line lineBetween(const WORD* from, const WORD* to) {
    // lengths starts out holding the start point and is read back as the x and y distances that
    // getDirection8 works out.
    POINT lengths{from[0], from[1]};
    Line line;
    line.octant = getDirection8(&lengths, {to[0], to[1]}, &line.heading);
    line.major = std::max(lengths.x, lengths.y);
    line.minor = std::min(lengths.x, lengths.y);
    return line;
}

// One line step of point (signed, may leave the map) with the error carried.
void lineStep(int& x, int& y, int octant, int major, int minor, int& error) {
    // Error-carrying line step: minor is added each step, and when the sum reaches major a
    // diagonal step is taken and major subtracted. For example, with major 5 and minor 2 the steps
    // are straight, straight, diagonal, straight, diagonal, two diagonals in five steps.
    const auto& step = kLineSteps[static_cast<std::size_t>(octant) & 7];
    error += minor;
    if (error >= major) {
        error -= major;
        x += step[2];
        y += step[3];
    } else {
        x += step[0];
        y += step[1];
    }
}

bool isNone(const WORD* p) {
    // Either coordinate at kNoTargetPoint makes a point count as none.
    return p[0] == kNoTargetPoint || p[1] == kNoTargetPoint;
}

bool samePoint(const WORD* a, const WORD* b) {
    return a[0] == b[0] && a[1] == b[1];
}

// A troop standing outside the edges on either axis has left the map.
bool offEdge(const WORD* p) {
    return p[0] < kTacEdgeLow || p[0] > kTacEdgeHigh || p[1] < kTacEdgeLow || p[1] > kTacEdgeHigh;
}

BYTE kindOf(WORD country, WORD troop) {
    return getUDtype(getTDnoUnit(country, troop));
}

bool isAir(WORD country, WORD troop) {
    return isAircraftKind(kindOf(country, troop));
}

bool canEnter(const WORD* p, BYTE kind) {
    // Accepts only a checkMGmove result of exactly 1, while stepTacTroopCell lets any nonzero
    // result pass.
    return checkMGmove(getMCcode(p[0] / kUnitsPerCell, p[1] / kUnitsPerCell), kind) == 1;
}

int moveCountOf(WORD country, WORD troop) {
    // The count is stored in a WORD and read back signed, so the negative diagonal starts survive
    // being stored.
    return static_cast<std::int16_t>(getTDmCount(country, troop));
}

void setMoveCount(WORD country, WORD troop, int count) {
    // Clamped into the 16-bit signed range before it is stored.
    setTDmCount(country, troop,
                static_cast<WORD>(static_cast<std::int16_t>(std::clamp(count, -32768, 32767))));
}

void positionOf(WORD country, WORD troop, WORD* out) {
    out[0] = out[1] = 0;
    getTDposition(country, troop, out);
}

void targetSlot(WORD country, WORD troop, WORD slot, WORD* out) {
    // The slot starts at none, so a coordinate the getter leaves unwritten reads as no target.
    out[0] = out[1] = kNoTargetPoint;
    getTDtarget(country, troop, out, slot);
}

void stopTroop(WORD country, WORD troop) {
    // Clears the troop's move and turn status, so no further step or turn is taken until a course
    // is set again.
    resetTDstatusMove(country, troop);
    resetTDstatusTurn(country, troop);
}

// ---- formations ----

bool isFleetMode(int mode) {
    return mode == 1;
}

// A squadron that moves with its fleet: in one and not sailing apart.
bool movesWithFleet(WORD country, WORD corps) {
    // The squadron belongs to a fleet and has not been made independent.
    return getCpDnoFleet(country, corps) < kFleetsPerCountry && checkCpDindepend(country, corps) == 0;
}

// The fleet or squadron being moved, its lead squadron, the reference ship whose place is the leg
// point, and the squadrons whose ships move with it.
struct Formation {
    int mode = 0;
    WORD number = 0;
    WORD lead = kNoSquadron;   // the squadron whose targets and heading the formation follows
    WORD reference = 0;        // the ship whose place is the leg point
    WORD referencePlace = 0;   // its place in the formation
    std::vector<WORD> members; // squadrons
};

// A squadron's ships keep a place relative to their flagship, and a fleet's ships a place relative
// to the fleet.
WORD formationPlace(WORD country, WORD troop, int mode) {
    if (!isFleetMode(mode)) return getTDfFlagship(country, troop);
    WORD place = 0;
    getTDrelaFleet(country, troop, &place);
    return place;
}

bool formationOf(WORD country, WORD number, int mode, Formation& f) {
    // Only major powers have formations; an out-of-range number, a missing fleet flagship or a
    // reference ship out of range makes the formation unusable.
    if (country >= kMajorPowerCount) return false;
    f.mode = mode;
    f.number = number;
    if (isFleetMode(mode)) {
        if (number >= kFleetsPerCountry) return false;
        f.lead = getFDnoFlagship(country, number);
        if (f.lead >= kSquadronsPerPower) return false;
        // Squadrons of the fleet that sail independently are left out of the fleet's formation.
        for (WORD corps : squadronsOfFleet(country, number))
            if (checkCpDindepend(country, corps) == 0) f.members.push_back(corps);
    } else {
        if (number >= kSquadronsPerPower) return false;
        f.lead = number;
        f.members.push_back(number);
    }
    f.reference = getCpDnoFlagship(country, f.lead);
    if (f.reference >= getMaxTroop(country)) return false;
    f.referencePlace = formationPlace(country, f.reference, mode);
    return true;
}

BYTE moveStateOf(WORD country, WORD number, int mode) {
    return isFleetMode(mode) ? getFDfMove(country, number) : getCpDfMove(country, number);
}

void setMoveState(WORD country, WORD number, int mode, BYTE state) {
    if (isFleetMode(mode))
        setFDfMove(country, number, state);
    else
        setCpDfMove(country, number, state);
}

bool allArrived(WORD country, WORD number, int mode) {
    // A result of 1 from the fleet or squadron troop check means every counted ship has arrived.
    return (isFleetMode(mode) ? checkFDfTroop(country, number) : checkCpDfTroop(country, number)) == 1;
}

void countMember(WORD country, WORD number, int mode, WORD troop) {
    // The fleet's count takes no troop, while the squadron's count is kept per troop.
    if (isFleetMode(mode))
        setFDfTroop(country, number);
    else
        setCpDfTroop(country, number, troop);
}

// The entered ships of the formation's squadrons, in troop table order.
std::vector<WORD> formationShips(WORD country, const Formation& f) {
    std::vector<WORD> ships;
    const WORD entries = getTTTtroopCount();
    for (WORD i = 0; i < entries; ++i) {
        WORD c = 0xFFFF, t = 0xFFFF;
        getTTTtroop(i, &c, &t);
        // Tactical troop table entries that belong to another country, are out of range, have not
        // entered, or are not ships are skipped.
        if (c != country || t >= getMaxTroop(c) || checkTDenter(c, t) == 0 || !isShipKind(kindOf(c, t)))
            continue;
        if (std::find(f.members.begin(), f.members.end(), getTDnoCorps(c, t)) != f.members.end())
            ships.push_back(t);
    }
    return ships;
}

bool landingPointOf(WORD country, WORD troop, WORD* out) {
    WORD p[2] = {0, 0};
    getTDlandinPoint(country, troop, p);
    // A stored coordinate of 0 means no landing point; stored values are one more than the point.
    if (p[0] == 0 || p[1] == 0) return false;
    out[0] = static_cast<WORD>(p[0] - 1);
    out[1] = static_cast<WORD>(p[1] - 1);
    return true;
}

// A member's course to its place, counted; one already there stops.
void sendToPlace(WORD country, const Formation& f, WORD troop, const WORD* place) {
    WORD at[2];
    positionOf(country, troop, at);
    // A ship already in its place is stopped and not counted, so the formation does not wait for
    // it.
    if (samePoint(place, at)) {
        stopTroop(country, troop);
        return;
    }
    setTDtarget(country, troop, place, 0);
    // Sets the line with the diagonal start and drops any route, then counts the ship; shipArrived
    // counts it off again on arrival.
    setTDmoveCourse(country, troop, place, 1, 1);
    countMember(country, f.number, f.mode, troop);
}

// ---- the course's goal ----

enum class Goal : std::uint8_t { Point, AttackUnit, MoveUnit, Ended, SetAgain };

// The attack target unit as a goal: Ended (after marking it lost) when it left the map.
Goal attackUnitGoal(WORD country, WORD troop) {
    // A target that is still on the map is chased. Otherwise the target is marked lost and
    // cleared, and the course ends.
    if (checkTDtEnter(country, troop) == 1) return Goal::AttackUnit;
    bsetTDsAttack(country, troop, kAttackTargetLost);
    clearTDattackTarget(country, troop);
    return Goal::Ended;
}

// Where the course leads when no route is followed. SetAgain: the course was set anew toward
// target slot 0 and this step ends.
Goal courseGoal(WORD country, WORD troop, WORD* goal) {
    // Goals are tried in this order: the follow-attack marker, a slot 0 point, an aircraft's
    // attack target, the move target unit, and then a fresh aim at slot 0 when an attack flag is
    // still set.
    WORD slot0[2];
    targetSlot(country, troop, 0, slot0);
    if (slot0[0] == kFollowAttack) {
        // With no attack target country, or no position to read for it, the course ends.
        if (getTDtCountry(country, troop) == 0 || compTDtPosition(country, troop, goal) == 0)
            return Goal::Ended;
        return attackUnitGoal(country, troop);
    }
    const BYTE attack = getTDsAttack(country, troop);
    // A slot 0 point wins only while the troop has no attack target flagged.
    if (!isNone(slot0) && (attack & kAttackHasTarget) == 0) {
        goal[0] = slot0[0];
        goal[1] = slot0[1];
        return Goal::Point;
    }
    // Only aircraft chase the attack target at this stage.
    if (isAir(country, troop) && getTDtCountry(country, troop) != 0 &&
        compTDtPosition(country, troop, goal) == 1) {
        if (attackUnitGoal(country, troop) == Goal::AttackUnit) return Goal::AttackUnit;
        if ((attack & kAttackHasTarget) == 0) return Goal::Ended;
        // The attack target is gone, so the flag is cleared and the course goes to slot 0 on a
        // later step.
        bresetTDsAttack(country, troop, kAttackHasTarget);
        setTDmoveCourse(country, troop, slot0, 0, 0);
        return Goal::SetAgain;
    }
    if (getTDmCountry(country, troop) != 0 && compTDmPosition(country, troop, goal) == 1) {
        // A move target unit that has left the map is cleared, and the course ends.
        if (checkTDmEnter(country, troop) == 0) {
            clearTDmoveTarget(country, troop);
            return Goal::Ended;
        }
        return (attack & kAttackIgnoresMoveTarget) == 0 ? Goal::MoveUnit : Goal::Ended;
    }
    // Ships with a flagged attack target but no unit to follow drop the flag and turn back to slot
    // 0.
    if ((attack & kAttackHasTarget) != 0) {
        bresetTDsAttack(country, troop, kAttackHasTarget);
        setTDmoveCourse(country, troop, slot0, 0, 0);
        return Goal::SetAgain;
    }
    return Goal::Ended;
}

int endCourse(WORD country, WORD troop, BYTE flags) {
    // Returning 1 tells procTacCorpsMove that the course is over, and it then runs courseEnded.
    setTDfMove(country, troop, static_cast<BYTE>(flags | kMoveCourseEnded));
    resetTDstatusMove(country, troop);
    // Clearing the mark lets a later course that follows a unit re-aim at it.
    gFollowAimed = 0;
    return 1;
}

// Records in the move flags whether the course ended on the attack target or on the move target
// unit.
BYTE arrivalFlags(Goal goal) {
    if (goal == Goal::AttackUnit) return kMoveOnAttackTarget;
    if (goal == Goal::MoveUnit) return kMoveOnMoveTarget;
    return 0;
}

// ---- consumption ----

void loseAirUnit(WORD country, WORD troop) {
    showTacUnitEvent(country, troop, kEventCrashed);
    WORD at[2];
    positionOf(country, troop, at);
    // The area around the lost unit is redrawn before its data is removed.
    setMCredrowAround(at[0], at[1]);
    addUDlossCount(country, kindOf(country, troop), getTDnum(country, troop));
    killTroopData(country, troop, 1);
}

// Work byte plus the fuel factor; every 80 of it costs a point of battery (submerged, with a
// battery) or fuel. false when the troop was lost for want of fuel.
bool payForStep(WORD country, WORD troop) {
    const WORD type = getTDnoUnit(country, troop);
    // Only a speed state (full, cruise, slow) burns fuel; a stopped troop takes no steps anyway.
    const WORD state = getTDspeedType(country, troop);
    // A troop not at a burning speed only spends the work it has already saved.
    const int factor = (state & kBurningStates) != 0 ? getUDfconv(type, state) : 0;
    const int work = getTDwWork(country, troop) + factor;
    const int points = work / kFuelUnit;
    setTDwWork(country, troop, static_cast<BYTE>(work % kFuelUnit));
    if (points == 0) return true;

    const WORD battery = getUDnEPoint(type);
    // A troop below the surface layer with a battery (not 0 and not 0xFFFF) draws on the battery
    // instead of fuel, and running the battery dry never loses the troop.
    if (getTDcPosition(country, troop) < kSurfaceLayer && battery != 0 && battery != 0xFFFF) {
        const WORD charge = getTDelec(country, troop);
        if (charge > points) {
            setTDelec(country, troop, static_cast<WORD>(charge - points));
        } else {
            setTDelec(country, troop, 0);
            // The empty battery event fires only on the step that drains a charge that was still
            // above 0.
            if (charge != 0) showTacUnitEvent(country, troop, kEventBatteryEmpty);
        }
        return true;
    }
    const WORD fuel = getTDfuel(country, troop);
    // A fuel value of 0xFFFF is never drawn down.
    if (fuel == 0xFFFF) return true;
    if (fuel >= points) {
        setTDfuel(country, troop, static_cast<WORD>(fuel - points));
        return true;
    }
    const BYTE kind = getUDtype(type);
    // An aircraft that runs out of fuel is lost at once, and false tells the caller it no longer
    // exists.
    if (isAircraftKind(kind)) {
        loseAirUnit(country, troop);
        return false;
    }
    setTDfuel(country, troop, 0);
    // A submerged submarine that runs out of fuel is brought up to the surface layer.
    if (isSubmarineKind(kind) && getTDcPosition(country, troop) < kSurfaceLayer) {
        moveTDcPosition(country, troop, kSurfaceLayer, 0);
        showTacUnitEvent(country, troop, kEventOutOfFuelSurfaces);
    }
    return true;
}

// ---- leaving the battle ----

void leaveWithCargo(WORD country, WORD troop, const WORD* at) {
    // The list is sized for the largest troop block. Its entries are unit keys, which are split
    // back into country and troop index.
    std::vector<WORD> carried(kLargestTroopBlock);
    const WORD count = listTDcarried(country, troop, carried.data(), 0);
    // Each leaving troop, and everything it carries, is put at the leaving troop's point, marked
    // as having left the battle, and stopped.
    auto leave = [at](WORD c, WORD t) {
        WORD from[2];
        positionOf(c, t, from);
        setMCredrowAround(from[0], from[1]);
        setTDposition(c, t, at);
        bsetTDstatus2(c, t, kLeftBattle);
        stopTroop(c, t);
    };
    leave(country, troop);
    for (WORD i = 0; i < count; ++i)
        leave(unitKeyCountry(carried[i]), unitKeyIndex(carried[i]));
}

// The squadrons that leave with a formation lead of the squadron.
std::vector<WORD> formationSquadrons(WORD country, WORD corps) {
    // An independent or fleetless squadron leaves alone; otherwise every squadron sailing with the
    // fleet leaves with it.
    if (!movesWithFleet(country, corps)) return {corps};
    std::vector<WORD> squadrons;
    for (WORD s : squadronsOfFleet(country, getCpDnoFleet(country, corps)))
        if (checkCpDindepend(country, s) == 0) squadrons.push_back(s);
    return squadrons;
}

void countOff(WORD country, WORD corps, WORD troop) {
    // Troops of minor powers, or troops with no squadron, have no formation count to take off.
    if (corps >= kSquadronsPerPower || country >= kMajorPowerCount) return;
    if (movesWithFleet(country, corps))
        resetFDfTroop(country, getCpDnoFleet(country, corps));
    else
        resetCpDfTroop(country, corps, troop);
}

// ---- the end of a course ----

// A formation ship at the end of its course: it faces the squadron's heading while the formation
// is still moving, then is counted off.
void shipArrived(WORD country, WORD troop) {
    const WORD corps = getTDnoCorps(country, troop);
    if (corps >= kSquadronsPerPower || country >= kMajorPowerCount) {
        cutTDtarget(country, troop);
        return;
    }
    const bool fleet = movesWithFleet(country, corps);
    const WORD number = fleet ? getCpDnoFleet(country, corps) : corps;
    const int mode = fleet ? 1 : 0;
    // The state is read from the fleet when the squadron moves with it, and from the squadron
    // otherwise.
    const BYTE state = moveStateOf(country, number, mode);
    const BYTE heading = getCpDfDirection(country, corps);
    const bool moving = state == kStateLeg || state == kStateLastLeg || state == kStateGathering;
    // The ship is counted off only on a later arrival, once its heading matches.
    if (moving && getTDfDirection(country, troop) != heading) {
        setTDstatusTurn(country, troop);
        // Move word 3 holds the wanted heading during a turn.
        setTDwMove(country, troop, 3, heading);
        setMoveCount(country, troop, 0);
        return;
    }
    cutTDtarget(country, troop);
    countOff(country, corps, troop);
    // The arrival event is shown only when the last ship of the final leg arrives.
    if (state != kStateLastLeg || !allArrived(country, number, mode)) return;
    const WORD lead = fleet ? getFDnoFlagship(country, number) : corps;
    if (lead >= kSquadronsPerPower) return;
    DWORD next = kNoStrTarget;
    getCpDtarget(country, lead, 1, &next);
    // A lead whose target slot 1 is set gets no arrival event.
    if (LOWORD(next) != kNoTargetPoint && HIWORD(next) != kNoTargetPoint) return;
    showTacUnitEvent(country, number, fleet ? kEventFleetArrived : kEventSquadronArrived);
}

void courseEnded(WORD country, WORD troop) {
    const BYTE type = getTDtype(country, troop);
    const BYTE flags = getTDfMove(country, troop);
    // For troops of kAboardType or kAtBaseType, the course-done status makes stepTroopOrderFlags
    // look for the next order.
    if (type == kAboardType || type == kAtBaseType) {
        if ((flags & kMoveCourseEnded) != 0) {
            bsetTDstatus(country, troop, kStatusCourseDone);
            cutTDtarget(country, troop);
            WORD next[2];
            targetSlot(country, troop, 0, next);
            // The arrival event is shown only for non-aircraft with no next target in slot 0.
            if (isNone(next) && !isAir(country, troop)) showTacUnitEvent(country, troop, kEventArrived);
        }
    } else if (checkTDfCarry(country, troop) == 0 && (flags & kMoveCourseEnded) != 0) {
        shipArrived(country, troop);
    }
    // Runs the troop's operation step on every course end, whatever the troop's type.
    stepTDoperation(country, troop);
}

} // namespace

// ---- formations ----

void procTacMove(WORD country, WORD number, int mode) {
    Formation f;
    if (!formationOf(country, number, mode, f)) return;
    // Start, then leg, then last leg, then start again, or gather then gathering then start, each
    // step waiting until every counted ship has arrived.
    switch (moveStateOf(country, number, mode)) {
    case kStateStart:
        if (isFleetMode(mode))
            clrFDfTroop(country, number);
        else
            clrCpDfTroop(country, number);
        // The state becomes Leg before the call, because moveTacFormation may set it to LastLeg
        // itself when the target is near. With no target, the formation goes idle.
        setMoveState(country, number, mode, kStateLeg);
        if (moveTacFormation(country, number, kStateLeg, mode) == 0)
            setMoveState(country, number, mode, kStateIdle);
        break;
    case kStateGather:
        if (isFleetMode(mode))
            clrFDfTroop(country, number);
        else
            clrCpDfTroop(country, number);
        gatherTacFormation(country, number, mode);
        setMoveState(country, number, mode, kStateGathering);
        break;
    case kStateLeg:
        if (!allArrived(country, number, mode)) break;
        setMoveState(country, number, mode, kStateLastLeg);
        // The final leg sends every ship to its place around the target itself.
        moveTacFormation(country, number, kStateLastLeg, mode);
        break;
    case kStateLastLeg:
        if (!allArrived(country, number, mode)) break;
        // After the final leg the lead's target is cut, and the next start state aims at whatever
        // slot 0 then holds, or goes idle if it holds none.
        cutCpDtarget(country, f.lead);
        setMoveState(country, number, mode, kStateStart);
        break;
    case kStateGathering:
        // A gathered formation starts moving again on the next call.
        if (allArrived(country, number, mode)) setMoveState(country, number, mode, kStateStart);
        break;
    default:
        break;
    }
}

int moveTacFormation(WORD country, WORD number, int stage, int mode) {
    Formation f;
    if (!formationOf(country, number, mode, f)) return 0;
    DWORD packed = kNoStrTarget;
    getCpDtarget(country, f.lead, 0, &packed);
    // The lead squadron's slot 0 holds x in the low word and y in the high word.
    const WORD target[2] = {LOWORD(packed), HIWORD(packed)};
    if (isNone(target)) return 0;

    WORD landing[2] = {0, 0};
    // A landing formation whose target is the reference ship's landing point sends each ship to
    // its own landing point instead of a formation place.
    const bool lands = getTDfOperation(country, f.reference) == kOpLanding &&
                       landingPointOf(country, f.reference, landing) && samePoint(landing, target);

    WORD heading = getCpDfDirection(country, f.lead);
    WORD leg[2] = {target[0], target[1]};
    // In the last leg stage the leg point is the target itself, and the heading is the one already
    // stored for the lead.
    if (stage == kStateLeg) {
        WORD p[2];
        positionOf(country, f.reference, p);
        if (!samePoint(p, target)) {
            heading = static_cast<WORD>(lineBetween(p, target).heading);
            // Every squadron of the formation faces the way it goes: its ships turn to it on arrival.
            for (WORD corps : f.members)
                setCpDfDirection(country, corps, heading);
        }
        // A target more than 20 steps away gets a leg point 20 steps along the line. If the
        // reference ship cannot enter that point, or the target is within reach, this becomes the
        // last leg.
        if (!lands && walkTacLine(p, target, kLegSteps) == 1) {
            leg[0] = p[0];
            leg[1] = p[1];
            if (!canEnter(leg, kindOf(country, f.reference))) {
                leg[0] = target[0];
                leg[1] = target[1];
                setMoveState(country, number, mode, kStateLastLeg);
            }
        } else {
            setMoveState(country, number, mode, kStateLastLeg);
        }
    }

    static constexpr WORD kNone[2] = {kNoTargetPoint, kNoTargetPoint};
    for (WORD troop : formationShips(country, f)) {
        // Target slot 1 is cleared on every ship before it is sent.
        setTDtarget(country, troop, kNone, 1);
        WORD place[2];
        if (lands && landingPointOf(country, troop, place)) {
            sendToPlace(country, f, troop, place);
            continue;
        }
        place[0] = leg[0];
        place[1] = leg[1];
        // Other ships are placed by their place relative to the reference ship's place, turned to
        // the heading.
        if (troop != f.reference)
            offsetInFormation(place, formationPlace(country, troop, mode), f.referencePlace, heading);
        WORD at[2];
        positionOf(country, troop, at);
        // A place the ship cannot enter, or that lies off the edge for any ship but the reference,
        // falls back to the leg point; a ship already standing there keeps it.
        if (!samePoint(place, at) &&
            (!canEnter(place, kindOf(country, troop)) || (troop != f.reference && offEdge(place)))) {
            place[0] = leg[0];
            place[1] = leg[1];
        }
        sendToPlace(country, f, troop, place);
    }
    return 1;
}

void gatherTacFormation(WORD country, WORD number, int mode) {
    Formation f;
    if (!formationOf(country, number, mode, f)) return;
    const WORD heading = getCpDfDirection(country, f.lead);
    // The ships of every squadron face the flagship's way once in their places.
    for (WORD corps : f.members)
        setCpDfDirection(country, corps, heading);
    WORD centre[2];
    // The reference ship stays where it is and the others close up around it; the gathering state
    // waits until all counted ships arrive.
    positionOf(country, f.reference, centre);
    for (WORD troop : formationShips(country, f)) {
        if (troop == f.reference) continue;
        WORD place[2] = {centre[0], centre[1]};
        offsetInFormation(place, formationPlace(country, troop, mode), f.referencePlace, heading);
        if (!canEnter(place, kindOf(country, troop))) {
            place[0] = centre[0];
            place[1] = centre[1];
        }
        sendToPlace(country, f, troop, place);
    }
}

// ---- courses ----

void setTDmoveCourse(WORD country, WORD troop, const WORD* point, int setCount, int dropRoute) {
    // Every call stops the troop first, so the troop only moves on when a line or a turn is set
    // below.
    if (point == nullptr || !checkTroopIndex(country, troop, "setTDmoveCourse")) return;
    stopTroop(country, troop);
    const bool air = isAir(country, troop);
    if (isNone(point)) {
        // With no point, the troop keeps its move status only when it has a move target unit, or
        // as an aircraft an attack target; stepTacTroopCell then aims it at the unit.
        if (getTDmCountry(country, troop) != 0 || (air && getTDtCountry(country, troop) != 0))
            setTDstatusMove(country, troop);
        return;
    }
    if (point[0] == kFollowAttack) {
        setTDstatusMove(country, troop);
        return;
    }
    // dropRoute 1 discards any route the troop is following.
    if (dropRoute == 1 && checkTDdefrag(country, troop) == 1) clearRouteEntry(country, troop);
    WORD at[2];
    positionOf(country, troop, at);
    if (samePoint(at, point)) {
        setTDstatusMove(country, troop);
        // On the point already: the next step ends the course.
        setMoveCount(country, troop, kOnPointCount);
        return;
    }
    const Line line = lineBetween(at, point);
    // Facing the right way: the line goes into move words 0-2 and the error starts at 0 in word 3.
    // setCount 1 also adds the diagonal start debt for a pure diagonal line.
    if (getTDfDirection(country, troop) == line.heading) {
        setTDwMove(country, troop, 0, static_cast<WORD>(line.octant));
        setTDwMove(country, troop, 1, static_cast<WORD>(line.major));
        setTDwMove(country, troop, 2, static_cast<WORD>(line.minor));
        setTDwMove(country, troop, 3, 0);
        setTDstatusMove(country, troop);
        if (setCount == 1) {
            const int diagonal = air ? kAirDiagonalStart : kShipDiagonalStart;
            setMoveCount(country, troop, line.major == line.minor ? diagonal : 0);
        }
        return;
    }
    // Facing the wrong way: a turn starts toward the line's heading, and turnTacTroop sets the
    // course again once the troop faces it.
    setTDstatusTurn(country, troop);
    setTDwMove(country, troop, 3, static_cast<WORD>(line.heading));
    if (setCount == 1) setMoveCount(country, troop, 0);
}

int walkTacLine(WORD* point, const WORD* target, int n) {
    const Line line = lineBetween(point, target);
    int x = point[0], y = point[1], error = 0;
    // Stops early when the target is reached, so a target closer than n steps leaves point on the
    // target.
    for (int i = 0; i < n && (x != target[0] || y != target[1]); ++i)
        lineStep(x, y, line.octant, line.major, line.minor, error);
    point[0] = static_cast<WORD>(x);
    point[1] = static_cast<WORD>(y);
    // Returns 0 when point reached the target and 1 when it stopped short.
    return samePoint(point, target) ? 0 : 1;
}

int resolveAirTargetPoint(WORD country, WORD troop, WORD* out) {
    if (out == nullptr || !checkTroopIndex(country, troop, "resolveAirTargetPoint")) return 0;
    // A route entry comes first.
    if (checkTDdefrag(country, troop) == 1 && getRouteEntry(country, troop, out) == 1) return 1;
    WORD slot0[2];
    targetSlot(country, troop, 0, slot0);
    const bool pointFirst = (getTDsAttack(country, troop) & kAttackHasTarget) == 0;
    // Next comes a slot 0 point, which is taken only while no attack target is flagged.
    if (!isNone(slot0) && slot0[0] != kFollowAttack && pointFirst) {
        out[0] = slot0[0];
        out[1] = slot0[1];
        return 1;
    }
    // Then the attack target's position, and then the move target's position unless slot 0 holds
    // the follow-attack marker.
    if (getTDtCountry(country, troop) != 0 && compTDtPosition(country, troop, out) == 1) return 1;
    if (slot0[0] != kFollowAttack && getTDmCountry(country, troop) != 0 &&
        compTDmPosition(country, troop, out) == 1)
        return 1;
    // With nothing found, slot 0 is given back as it is, and the result is 0.
    out[0] = slot0[0];
    out[1] = slot0[1];
    return 0;
}

// ---- the troops' steps ----

int stepTroopOrderFlags(WORD country, WORD troop) {
    if (!checkTroopIndex(country, troop, "stepTroopOrderFlags")) return 0;
    WORD slot0[2];
    targetSlot(country, troop, 0, slot0);
    // A finished course becomes a new order only when there is a point, an aircraft's attack
    // target or a move target unit to go to.
    if ((getTDstatus(country, troop) & kStatusCourseDone) != 0) {
        bresetTDstatus(country, troop, kStatusCourseDone);
        if (!isNone(slot0) || (isAir(country, troop) && getTDtCountry(country, troop) != 0) ||
            getTDmCountry(country, troop) != 0)
            bsetTDstatus(country, troop, kStatusNewOrder);
    }
    if ((getTDstatus(country, troop) & kStatusNewOrder) != 0) {
        // The new course gets the diagonal start and drops any old route.
        setTDmoveCourse(country, troop, slot0, 1, 1);
        bresetTDstatus(country, troop, kStatusNewOrder);
    }
    return 0;
}

int turnTacTroop(WORD country, WORD troop) {
    if (!checkTroopIndex(country, troop, "turnTacTroop")) return 0;
    const bool air = isAir(country, troop);
    const int speed = getUDturnSpeed(getTDnoUnit(country, troop));
    const int wanted = getTDwMove(country, troop, 3) & 7;
    int heading = getTDfDirection(country, troop) & 7;
    // For example, a ship with turn speed 20 and a count of 0 gets 60, enough for three eighths of
    // a turn this call.
    int count = moveCountOf(country, troop) + (air ? kAirTurnBudget : kShipTurnBudget);
    WORD at[2];
    positionOf(country, troop, at);
    // A type without a turn speed turns at once rather than never.
    if (speed == 0 && heading != wanted) {
        heading = wanted;
        setMCredrowAround(at[0], at[1]);
    }
    while (heading != wanted && count >= speed) {
        // The shorter way round is taken, clockwise on a tie. For example, from 1 to 6 clockwise
        // is 5 eighths, so the troop turns back through 0 and 7 to 6 in three steps.
        const int clockwise = (wanted - heading + 8) % 8;
        heading = (heading + (clockwise <= 4 ? 1 : 7)) % 8;
        setMCredrowAround(at[0], at[1]);
        count -= speed;
    }
    setTDfDirection(country, troop, static_cast<WORD>(heading));
    setMoveCount(country, troop, count);
    // Still turning: the leftover count is kept for the next call.
    if (heading != wanted) return 0;

    WORD point[2];
    if (air) {
        resolveAirTargetPoint(country, troop, point);
    } else if (checkTDdefrag(country, troop) == 0 || getRouteEntry(country, troop, point) == 0) {
        targetSlot(country, troop, 0, point);
    }
    setTDmoveCourse(country, troop, point, 0, 0);
    // Leftover turn budget is not carried over into movement.
    setMoveCount(country, troop, 0);
    return 0;
}

int procTacCorpsMove(WORD country, WORD troop) {
    if (!checkTroopIndex(country, troop, "procTacCorpsMove")) return 0;
    const BYTE upDown = getTDfUpDown1(country, troop);
    // A troop changing layers does not move unless the change is forced.
    if (upDown != 0 && (upDown & kUpDownForced) == 0) return 0;
    gFollowAimed = 0;
    const int cost = isAir(country, troop) ? kAirStepCost : kShipStepCost;
    // For example, a ship with a speed of 200 and a count of 0 takes two steps of 75 and keeps 50.
    setMoveCount(country, troop, moveCountOf(country, troop) + compTDspeed(country, troop));
    bool ended = false;
    // The loop also stops as soon as a step clears the move status, for example by starting a turn
    // or a detour.
    while (moveCountOf(country, troop) >= cost && checkTDstatusMove(country, troop) == 1) {
        setMoveCount(country, troop, moveCountOf(country, troop) - cost);
        if (stepTacTroopCell(country, troop) == 1) {
            ended = true;
            break;
        }
        // Lost for want of fuel, or gone off the map: nothing more to move.
        if (checkTDexistence(country, troop) == 0 || checkTDenter(country, troop) == 0) return 0;
    }
    // courseEnded runs once, after the last step.
    if (ended) courseEnded(country, troop);
    return 0;
}

int stepTacTroopCell(WORD country, WORD troop) {
    if (!checkTroopIndex(country, troop, "stepTacTroopCell")) return 1;
    // Clearing the move flags each step means the arrival flags set by endCourse describe only
    // this step.
    resetTDfMove(country, troop, 0xFF);

    WORD goal[2] = {kNoTargetPoint, kNoTargetPoint};
    Goal kind = Goal::Point;
    const bool routed = checkTDdefrag(country, troop) == 1;
    if (routed && getRouteEntry(country, troop, goal) == 0) {
        // A route flag without an entry (its slot was taken by a later search): the flag goes, or
        // the troop would stand here for ever asking for it.
        resetTDdefrag(country, troop);
        WORD slot0[2];
        targetSlot(country, troop, 0, slot0);
        setTDmoveCourse(country, troop, slot0, 0, 0);
        return 0;
    }
    if (!routed) {
        kind = courseGoal(country, troop, goal);
        if (kind == Goal::Ended) return endCourse(country, troop, 0);
        if (kind == Goal::SetAgain) return 0;
        // The move flag records that the course follows the attack target unit.
        if (kind == Goal::AttackUnit) setTDfMove(country, troop, kMoveFollowsAttackTarget);
    }
    const bool follows = kind == Goal::AttackUnit || kind == Goal::MoveUnit;
    // A followed unit moves, so the troop is aimed at it again once in each pass. If the new aim
    // needs a turn, the step ends there.
    if (follows && gFollowAimed == 0) {
        gFollowAimed = 1;
        setTDmoveCourse(country, troop, goal, 0, 0);
        if (checkTDstatusTurn(country, troop) == 1) return 0;
    }

    WORD at[2];
    positionOf(country, troop, at);
    if (samePoint(at, goal)) {
        // Outside a route, reaching the goal ends the course with the arrival flags of the goal's
        // kind.
        if (!routed) return endCourse(country, troop, arrivalFlags(kind));
        // On the route's cell: on to its next cell, or straight for the target once it is used up.
        WORD next[2];
        // On a route cell the troop goes on to the next entry when stepRouteEntry gives 0 and
        // another entry exists; otherwise the route is dropped and the real goal is aimed at.
        if (stepRouteEntry(country, troop) == 0 && getRouteEntry(country, troop, next) == 1) {
            setTDmoveCourse(country, troop, next, 0, 0);
            return 0;
        }
        clearRouteEntry(country, troop);
        kind = courseGoal(country, troop, next);
        if (kind == Goal::Ended) return endCourse(country, troop, 0);
        if (kind != Goal::SetAgain) setTDmoveCourse(country, troop, next, 0, 0);
        return 0;
    }

    // A course set without a line (toward a unit) gets its line here.
    if (getTDwMove(country, troop, 1) == 0) {
        setTDmoveCourse(country, troop, goal, 0, 0);
        if (checkTDstatusMove(country, troop) == 0 || getTDwMove(country, troop, 1) == 0) return 0;
    }
    int x = at[0], y = at[1];
    // Move word 3 carries the line error from the previous step.
    int error = getTDwMove(country, troop, 3);
    lineStep(x, y, getTDwMove(country, troop, 0), getTDwMove(country, troop, 1),
             getTDwMove(country, troop, 2), error);
    // Stepping off the map units makes the troop leave the battle.
    if (x < 0 || y < 0 || x > kLastMapUnit || y > kLastMapUnit) {
        withdrawTacTroop(country, troop);
        return 0;
    }
    const WORD next[2] = {static_cast<WORD>(x), static_cast<WORD>(y)};
    const BYTE code = getMCcode(next[0] / kUnitsPerCell, next[1] / kUnitsPerCell);
    // A cell the troop's kind cannot enter triggers a fresh route search, and the troop heads for
    // the route's first entry if one is found.
    if (checkMGmove(code, kindOf(country, troop)) == 0) {
        clearRouteEntry(country, troop);
        WORD detour[2];
        if (searchTDroute(country, troop) == 1 && getRouteEntry(country, troop, detour) == 1) {
            setTDmoveCourse(country, troop, detour, 0, 0);
            return 0;
        }
        // No way round: the troop stops rather than steer on into what blocks it.
        clearRouteEntry(country, troop);
        return endCourse(country, troop, 0);
    }
    const WORD floor = getMGkodo(code);
    // A troop below the cell's getMGkodo layer is lifted to it first. The step is not taken,
    // though its cost is already spent.
    if (getTDcPosition(country, troop) < floor) {
        moveTDcPosition(country, troop, floor, 0);
        return 0;
    }
    // The error is saved only when the step is actually taken, so a step that is retried repeats
    // from the same error.
    setTDwMove(country, troop, 3, static_cast<WORD>(error));
    setMCredrowAround(at[0], at[1]);
    setTDposition(country, troop, next);
    setMCredrowAround(next[0], next[1]);
    paintTDsearchArea(country, troop);
    // A step past the edges makes the troop leave the battle, and it pays no fuel for that step.
    if (offEdge(next)) {
        withdrawTacTroop(country, troop);
        return 0;
    }
    // An aircraft lost here is noticed by procTacCorpsMove's existence check, which stops its
    // loop.
    payForStep(country, troop);
    return 0;
}

int stepAirStandby(WORD country, WORD troop) {
    if (!checkTroopIndex(country, troop, "stepAirStandby")) return 0;
    // A standing-by aircraft pays fuel as if it took a step each call; if it is lost, nothing more
    // is done.
    if (!payForStep(country, troop)) return 0;
    const BYTE op = getTDfOperation(country, troop);
    // Low fuel sends the aircraft home. So does a strike or air attack operation for any country
    // but 0.
    if (getTDfuel(country, troop) < kLowFuel || (country != 0 && (op == kOpStrike || op == kOpAirAttack)))
        applyTDoperation(country, troop, kOpReturn);
    return 0;
}

int withdrawTacTroop(WORD country, WORD troop) {
    if (!checkTroopIndex(country, troop, "withdrawTacTroop")) return 0;
    WORD at[2];
    positionOf(country, troop, at);
    // The troop and its cargo leave at the troop's own point.
    leaveWithCargo(country, troop, at);
    showTacUnitEvent(country, troop, kEventLeftBattle);
    const BYTE type = getTDtype(country, troop);
    const WORD corps = getTDnoCorps(country, troop);
    if (corps >= kSquadronsPerPower || country >= kMajorPowerCount) return 0;
    // A flagship takes every entered flagship and member ship of its formation's squadrons out
    // with it, each with its cargo.
    if (type == kFlagshipType) {
        const std::vector<WORD> squadrons = formationSquadrons(country, corps);
        const WORD entries = getTTTtroopCount();
        for (WORD i = 0; i < entries; ++i) {
            WORD c = 0xFFFF, t = 0xFFFF;
            getTTTtroop(i, &c, &t);
            if (c != country || t == troop || t >= getMaxTroop(c) || checkTDenter(c, t) == 0) continue;
            const BYTE memberType = getTDtype(c, t);
            if (memberType != kFlagshipType && memberType != kMemberType) continue;
            if (std::find(squadrons.begin(), squadrons.end(), getTDnoCorps(c, t)) != squadrons.end())
                leaveWithCargo(c, t, at);
        }
    } else if (type == kMemberType) {
        // A member ship leaving alone is counted off, so its formation does not wait for it.
        countOff(country, corps, troop);
    }
    return 0;
}

void stepTDupDown(WORD country, WORD troop) {
    if (!checkTroopIndex(country, troop, "stepTDupDown")) return;
    const BYTE upDown = getTDfUpDown1(country, troop);
    if ((upDown & (kUpDownUp | kUpDownDown)) == 0) return;
    const bool up = (upDown & kUpDownUp) != 0;
    const WORD wanted = getTDfUpDown2(country, troop);
    const WORD type = getTDnoUnit(country, troop);
    int count = getTDudCount(country, troop);
    WORD at[2];
    positionOf(country, troop, at);
    const WORD floor = getMGkodo(getMCcode(at[0] / kUnitsPerCell, at[1] / kUnitsPerCell));
    // The loop tests for more than 60, so a count of exactly 60 waits for the next call. A move
    // blocked by the floor or the layer range 0-10 still uses up its 60.
    while (count > kUpDownStep) {
        count -= kUpDownStep;
        const int now = getTDcPosition(country, troop);
        const int next = up ? now + 1 : now - 1;
        if (next < floor || next < 0 || next > 10) continue;
        setTDcPosition(country, troop, static_cast<WORD>(next));
        // Crossing the surface layer in either direction changes the speed: the squadron's when
        // the troop has one, otherwise the troop's own.
        if ((now < kSurfaceLayer) != (next < kSurfaceLayer)) {
            const WORD corps = getTDnoCorps(country, troop);
            if (corps < kSquadronsPerPower && country < kMajorPowerCount)
                adjustTacFlCpSpeed(country, corps, 0);
            else
                adjustTDspeed(country, troop);
        }
        // At the wanted layer the up/down state and count are cleared, and a troop that still
        // exists gets a new order so its course is set again.
        if (next == wanted) {
            bresetTDfUpDown1(country, troop, 0xFF);
            setTDudCount(country, troop, 0);
            checkTDoperationArrival(country, troop);
            if (checkTDexistence(country, troop) == 1) bsetTDstatus(country, troop, kStatusNewOrder);
            return;
        }
    }
    // The unit type's up or down class value is added for the next call.
    setTDudCount(country, troop, static_cast<WORD>(count + getUDspClass(type, up ? 0 : 1)));
}

void resetTacMovementState() {
    gFollowAimed = 0;
}

void makeCpDindependent(WORD country, WORD squadron) {
    const WORD fleet = getCpDnoFleet(country, squadron);
    const BYTE move = getFDfMove(country, fleet);
    // While the fleet is on a leg, the last leg or gathering, each of the squadron's ships that is
    // still moving or turning is taken off the fleet's arrival count, as shipArrived's count-off
    // would be.
    if (move == 4 || move == 5 || move == 7) {
        for (const WORD troop : listTroopsOf(country, squadron, 0))
            if (checkTDstatusMove(country, troop) != 0 || checkTDstatusTurn(country, troop) != 0)
                resetFDfTroop(country, fleet);
    }
    setCpDindepend(country, squadron);
    // The fleet's top speed is worked out again without the squadron, and both the fleet's and the
    // squadron's speeds are adjusted.
    compFDmaxSpeed(country, fleet);
    adjustTacFlCpSpeed(country, fleet, 1);
    adjustTacFlCpSpeed(country, squadron, 0);
    // The squadron keeps heading the way the fleet's flagship squadron faces.
    setCpDfDirection(country, squadron, getCpDfDirection(country, getFDnoFlagship(country, fleet)));
}
