/*
 * Gives the computer player its fleet, ground and landing orders for a tactical battle.
 * buildTacThreatOrder ranks the 64 sectors by the weights of viewTacSectorMap, heaviest first. The
 * fleet and ground orders take a goal sector from that ranking and move one neighbouring sector
 * toward it, or away from it on a retreat. Fleets and squadrons get their target in target slot 0
 * and are started through procTacMove; ground troops get slot 0 and the new-order status. The
 * landing cell comes from two flood fills, one over the sea and one over the land, and stays in a
 * file-wide cell until it is reset.
 */
#include "tactics/tactical_ground_orders.h"

#include <array>
#include <bitset>
#include <cstddef>

#include <algorithm>
#include <vector>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/map_point.h"
#include "data/runtime_state.h"
#include "data/tactical_map.h"
#include "data/tactical_troop_table.h"
#include "data/terrain_attributes.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_lifecycle.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "data/weather_grid.h"
#include "shell/random.h"
#include "shell/state_resets.h"
#include "tactics/tactical_ai.h"
#include "tactics/tactical_ai_memory.h"
#include "tactics/tactical_movement.h"
#include "tactics/unit_operations.h"

namespace {

// One bit of a CellSet and one stack entry in fillFrom for each cell of the square map.
constexpr std::size_t kCells = kTacMapSide * kTacMapSide;
// Up, right, down, left.
constexpr std::array<std::array<int, 2>, 4> kSteps = {{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};

// Only x is tested against kLandingUnsearched, by orderTacLanding and by the getter's callers.
std::array<BYTE, 2> gLandingCell = {kLandingUnsearched, kLandingUnsearched};
// The state reset clears both coordinates, while resetTacLandingCell clears only x.
const StateReset kStateReset(ResetStage::Values, [] {
    gLandingCell = {kLandingUnsearched, kLandingUnsearched};
});

using CellSet = std::bitset<kCells>;

// Row-major index with no range check; fillFrom and seaAt call onMap before they use it.
std::size_t indexOf(int x, int y) {
    return static_cast<std::size_t>(y * kTacMapSide + x);
}

bool onMap(int x, int y) {
    return x >= 0 && y >= 0 && x < kTacMapSide && y < kTacMapSide;
}

// True when the cell's terrain code lets the given unit kind or kind bit move there.
bool admits(int x, int y, BYTE kind) {
    return checkMGmove(getMCcode(static_cast<WORD>(x), static_cast<WORD>(y)), kind) != 0;
}

// Depth-first fill from a cell over the cells that pass. A cell is marked seen when pushed, so the
// stack never holds more than the map's 4,096 cells.
template <typename Passes, typename Visit> void fillFrom(int x, int y, Passes passes, Visit visit) {
    // The stack is popped last-in first-out, so cells are visited depth first and not in order of
    // distance from the start.
    std::array<WORD, kCells> stack{};
    std::size_t depth = 0;
    CellSet seen;
    // The start cell is marked and visited without the passes test, so a start the test would
    // reject is still visited.
    seen.set(indexOf(x, y));
    stack[depth++] = static_cast<WORD>(indexOf(x, y));
    while (depth > 0) {
        const WORD cell = stack[--depth];
        const int cx = cell % kTacMapSide;
        const int cy = cell / kTacMapSide;
        // visit runs once for each cell reached, because a cell is marked seen before it is
        // pushed.
        visit(cx, cy);
        for (const auto& step : kSteps) {
            const int nx = cx + step[0];
            const int ny = cy + step[1];
            if (!onMap(nx, ny) || seen.test(indexOf(nx, ny)) || !passes(nx, ny)) continue;
            seen.set(indexOf(nx, ny));
            stack[depth++] = static_cast<WORD>(indexOf(nx, ny));
        }
    }
}

// An off-map neighbour is never sea, so a beach at the map's edge needs a sea cell inside the map.
bool seaAt(const CellSet& sea, int x, int y) {
    return onMap(x, y) && sea.test(indexOf(x, y));
}

constexpr BYTE kFleetlessKind = 5;
constexpr BYTE kBaseGuardKind = 6;
// Marks a group's point in orderTacGroundAttack as not yet chosen in this call.
constexpr WORD kUnsetGroup = 0xFFFF;
// A ground troop whose endurance slot 0 is below this retreats in chooseGroundSector.
constexpr WORD kRetreatEndurance = 150;

// Needs both coordinates set, whereas a point with either coordinate at kNoTargetPoint counts as
// none.
bool hasPoint(const WORD* point) {
    return point[0] != kNoTargetPoint && point[1] != kNoTargetPoint;
}

// Points are in map units of 8 per cell, so each coordinate is divided by 8 before the terrain
// code is looked up.
bool terrainAdmits(const WORD* point, BYTE unitClass) {
    return checkMGmove(getMCcode(static_cast<WORD>(point[0] / 8), static_cast<WORD>(point[1] / 8)),
                       unitClass) != 0;
}

// One at random among the run of equal weights at the order's position.
WORD pickAmongEqual(const TacThreatOrder& order, std::size_t at) {
    const auto weights = viewTacSectorMap();
    std::size_t run = 1;
    while (at + run < order.size() && weights[order[at + run]] == weights[order[at]])
        ++run;
    return order[at + static_cast<std::size_t>(getRandomRange(0, static_cast<int>(run) - 1))];
}

// Heading 0-7 from one sector toward another (up = 0, clockwise); the same sector a random one.
int headingToward(WORD from, WORD to) {
    // Sectors form an 8 by 8 grid numbered y * 8 + x. For example, from 9 (1,1) to 18 (2,2), gx >
    // cx and gy > cy, which gives 3, down and to the right.
    const int cx = from % 8, cy = from / 8, gx = to % 8, gy = to / 8;
    if (gx < cx) return gy < cy ? 7 : gy == cy ? 6 : 5;
    if (gx > cx) return gy < cy ? 1 : gy == cy ? 2 : 3;
    if (gy < cy) return 0;
    if (gy == cy) return getRandomRange(0, 7);
    return 4;
}

// Turns a heading half way round, so 6 gives 2 and 1 gives 5.
int opposite(int d) {
    return d - 4 < 0 ? d + 4 : d - 4;
}

// A neighbour near heading d: three places from d - 1 shuffled, the first on the map; none, any
// of places 0-6 after a shuffle; none at all, the current sector.
WORD stepSector(WORD current, int d) {
    std::array<BYTE, 8> n{};
    getNeighbourSectors(current, n.data());
    // Heading 0 starts at place 7, so the three places tried are 7, 0 and 1.
    const int start = d == 0 ? 7 : d - 1;
    for (int i = 0; i < 3; ++i)
        std::swap(n[static_cast<std::size_t>((start + i) % 8)],
                  n[static_cast<std::size_t>((start + getRandomRange(0, 2)) % 8)]);
    for (int i = 0; i < 3; ++i)
        if (const BYTE s = n[static_cast<std::size_t>((start + i) % 8)]; s != kNoSector) return s;
    // In the fallback, only places 0 to 2 are drawn as swap partners, and place 7 is never looked
    // at.
    for (std::size_t i = 0; i < 7; ++i)
        std::swap(n[i], n[static_cast<std::size_t>(getRandomRange(0, 2))]);
    for (std::size_t i = 0; i < 7; ++i)
        if (n[i] != kNoSector) return n[i];
    return current;
}

WORD sectorOfTroop(WORD country, WORD troop) {
    WORD at[2] = {0, 0};
    getTDposition(country, troop, at);
    // The position is clamped onto the map first, so a troop at an edge still maps to a sector.
    clampTacPosition(at);
    return sectorOfTacPoint(at);
}

// The headquarters building of the battle's base, or kNoBuilding for none.
WORD headquartersOf(int base) {
    // searchBdDkind gives a value of kNoBuilding or above for none; the callers compare it with
    // kNoBuilding or kBuildingsPerBase.
    return base < 0 ? kNoBuilding : searchBdDkind(static_cast<WORD>(base), BuildingKind::Headquarters);
}

// Whether the ground attack assaults this turn; the wait mode turns into the assault once it
// is late enough and a 1-in-30 draw says so.
bool assaultNow(WORD country) {
    // Without a battle base, or when the base is not hostile to the country, the attack always
    // assaults.
    if (tacBattleBase() < 0 || !tacBaseIsHostile(country)) return true;
    if (checkUDfGlobal(ProgressFlag::AssaultHold) != 0) return false;
    if (checkUDfGlobal(ProgressFlag::AssaultWait) != 0) {
        GameDate now{};
        getUDdate(&now);
        const int minutes = now.hour * 60 + now.minute;
        // At night the late window is before 06:00 or from 23:30; by day it is from 11:30. For
        // example, 11:45 by day gives 705 minutes, which is at least 690, so it is late, and a
        // draw of 0 out of 0-29 is still needed.
        const bool late =
            checkNightBattle() != 0 ? (now.hour < 6 || minutes >= 23 * 60 + 30) : minutes >= 11 * 60 + 30;
        if (!late || getRandomRange(0, 29) != 0) return false;
        // Once the wait flag is cleared, later calls skip this branch and assault every turn.
        resetUDfGlobal(ProgressFlag::AssaultWait);
        setUDfGlobal(ProgressFlag::Assault);
    }
    return true;
}

} // namespace

void getTacLandingCell(BYTE* xy) {
    xy[0] = gLandingCell[0];
    xy[1] = gLandingCell[1];
}

void setTacLandingCell(BYTE x, BYTE y) {
    gLandingCell = {x, y};
}

void resetTacLandingCell() {
    // Leaves y as it was; a cell whose x is kLandingUnsearched counts as unknown whatever y holds.
    gLandingCell[0] = kLandingUnsearched;
}

void searchLandingPoint(int mode) {
    if (!isBaseBattle()) return;
    const WORD base = getBattleBase();
    const WORD headquarters = searchBdDkind(base, BuildingKind::Headquarters);
    if (headquarters >= kNoBuilding) return;

    int startX = -1, startY = -1;
    // Each of the 8 directions gives a packed entry cell, x in the low byte and y in the high
    // byte. The first entry with neither coordinate 0 becomes the start of the sea fill.
    for (WORD direction = 0; direction < 8 && startX < 0; ++direction) {
        WORD packed = 0;
        getMCpos(0, direction, &packed);
        const int x = packed & 0xFF;
        const int y = packed >> 8;
        if (x != 0 && y != 0 && onMap(x, y)) startX = x, startY = y;
    }
    if (startX < 0) return;

    CellSet sea;
    // Sea here is every cell reached from the entry through cells that both surface ships and
    // submarines can enter.
    fillFrom(
        startX, startY,
        [](int x, int y) { return admits(x, y, kSurfaceKindBit) && admits(x, y, kSubmarineKindBit); },
        [&sea](int x, int y) { sea.set(indexOf(x, y)); });

    BYTE hq[2] = {0, 0};
    getBdDposition(base, headquarters, hq);
    if (!onMap(hq[0], hq[1])) return;
    std::array<WORD, kCells> candidates{};
    std::size_t count = 0;
    // The land fill runs from the headquarters cell through cells a division can enter, so only
    // beaches joined by land to the headquarters qualify.
    fillFrom(
        hq[0], hq[1], [](int x, int y) { return admits(x, y, kDivisionKind); },
        [&](int x, int y) {
            if (checkMGlanding(getMCcode(static_cast<WORD>(x), static_cast<WORD>(y))) == 0) return;
            for (const auto& step : kSteps)
                if (seaAt(sea, x + step[0], y + step[1])) {
                    // Each beach is added at most once, because the loop returns at its first sea
                    // neighbour and fillFrom visits a cell only once, so count stays within
                    // kCells.
                    candidates[count++] = static_cast<WORD>(indexOf(x, y));
                    return;
                }
        });
    if (count == 0) return;

    // count is at least 1 here, so the draw range 0 to count - 1 is never empty.
    const WORD chosen = candidates[static_cast<std::size_t>(getRandomRange(0, static_cast<int>(count - 1)))];
    const int cx = chosen % kTacMapSide;
    const int cy = chosen / kTacMapSide;
    // Any mode other than 1 stores the beach cell itself.
    if (mode != 1) {
        setTacLandingCell(static_cast<BYTE>(cx), static_cast<BYTE>(cy));
        return;
    }
    // Mode 1 stores a sea cell beside the beach. A candidate always has a sea neighbour, so this
    // loop always stores one.
    const int first = getRandomRange(0, 3);
    for (int i = 0; i < 4; ++i) {
        const auto& step = kSteps[static_cast<std::size_t>((first + i) % 4)];
        if (seaAt(sea, cx + step[0], cy + step[1])) {
            setTacLandingCell(static_cast<BYTE>(cx + step[0]), static_cast<BYTE>(cy + step[1]));
            return;
        }
    }
}

TacThreatOrder buildTacThreatOrder() {
    const auto weights = viewTacSectorMap();
    TacThreatOrder order{};
    // A selection sort, heaviest first; of equal weights the first found is taken and swapped
    // forward, which is the order the moves depend on. The weights travel with the sectors, and
    // once only the lightest weight is left no pass would move anything.
    std::array<BYTE, std::tuple_size_v<TacThreatOrder>> weight{};
    for (std::size_t s = 0; s < order.size(); ++s) {
        order[s] = static_cast<BYTE>(s);
        weight[s] = weights[s];
    }
    // With weights 2,5,2,5 for sectors 0-3, heavier starts at 2. Pass 0 moves sector 1 forward and
    // pass 1 moves sector 3 forward, giving 1,3,2,0. The loop then stops, and the lightest sectors
    // keep the order the swaps left them in.
    const BYTE lightest = *std::min_element(weight.begin(), weight.end());
    auto heavier = static_cast<std::size_t>(
        std::count_if(weight.begin(), weight.end(), [lightest](BYTE w) { return w > lightest; }));
    for (std::size_t i = 0; i < order.size() && heavier > 0; ++i) {
        std::size_t best = i;
        for (std::size_t j = i + 1; j < order.size(); ++j)
            if (weight[j] > weight[best]) best = j;
        std::swap(order[i], order[best]);
        std::swap(weight[i], weight[best]);
        // Only placing a weight above the lightest uses up the count, so the loop ends right after
        // the last heavier sector is placed.
        if (weight[i] > lightest) --heavier;
    }
    return order;
}

void orderTacFleetMoves(WORD country) {
    const TacThreatOrder order = buildTacThreatOrder();
    const bool baseBattle = tacBattleBase() >= 0;
    const bool storm = getUDweather() == kStormWeather;
    for (WORD i = 0; i < getTTTcorpsCount(); ++i) {
        WORD c = 0;
        WORD corps = 0;
        getTTTcorps(i, &c, &corps);
        // Only the country's corps that have entered the battle get orders.
        if (c != country || checkCpDenter(c, corps) == 0) continue;
        const BYTE kind = getCpDkind(c, corps);
        const BYTE fleet = getCpDnoFleet(c, corps);
        if (baseBattle && kind == kBaseGuardKind) continue;
        // A corps on a landing operation counts as not ordered and never gets a move here, so the
        // course that orderTacLanding sets is kept.
        const bool ordered = getCpDfOperation(c, corps) != kOpLanding;
        int mode = -1;
        // A squadron in a fleet stays put in a storm. An independent squadron moves alone in mode
        // 0. The fleet's flagship squadron moves the whole fleet in mode 1, and the fleet's other
        // squadrons get no order.
        if (fleet < kFleetsPerCountry) {
            if (storm) continue;
            if (checkCpDindepend(c, corps) != 0) {
                if (ordered) mode = 0;
            } else if (getFDnoFlagship(c, fleet) == corps && ordered) {
                mode = 1;
            }
        } else if (ordered && (!storm || kind == kFleetlessKind)) {
            mode = 0;
        }
        if (mode < 0) continue;

        DWORD slot0 = 0;
        getCpDtarget(c, corps, 0, &slot0);
        // Target slot 0 is packed with x in the low word and y in the high word; either one at
        // kNoTargetPoint means no target.
        const bool empty = (slot0 & 0xFFFF) == kNoTargetPoint || (slot0 >> 16) == kNoTargetPoint;
        // A corps that already has a target gets a new one only on a draw of 0 out of 0-40.
        if (!empty && getRandomRange(0, 40) != 0) continue;
        const WORD sector = chooseFleetSector(c, corps, mode, order);
        WORD point[2] = {0, 0};
        randomPointInSector(sector, point);
        const BYTE flagshipKind = getUDtype(getTDnoUnit(c, getCpDnoFlagship(c, corps)));
        // A point the flagship's unit type cannot enter gives no order this turn, and the next
        // call draws again.
        if (!terrainAdmits(point, flagshipKind)) continue;
        const DWORD entry = packMapPoint(point[0], point[1]);
        setCpDtarget(c, corps, 0, &entry);
        // Move state 1 is the start state that procTacMove turns into the first leg toward slot 0.
        if (mode == 1) {
            setFDfMove(c, fleet, 1);
            procTacMove(c, fleet, 1);
        } else {
            setCpDfMove(c, corps, 1);
            procTacMove(c, corps, 0);
        }
    }
}

WORD chooseFleetSector(WORD country, WORD corps, int fleetMode, const TacThreatOrder& order) {
    const bool fleet = fleetMode == 1;
    // The fleet's strength is counted over its squadrons, and a squadron's over its own ships.
    const WORD strength = fleet ? sumCorpsStrength(country, getCpDnoFleet(country, corps), 1)
                                : sumCorpsStrength(country, corps, 0);
    // A whole fleet uses kind 2, which is not kFleetlessKind, so a fleet that finds no match
    // always retreats.
    const BYTE kind = fleet ? 2 : getCpDkind(country, corps);
    const WORD flagship = getCpDnoFlagship(country, corps);
    const int heading = getCpDfDirection(country, corps);

    const auto weights = viewTacSectorMap();
    // The goal is the heaviest sector whose weight lies from 1 up to the strength. For example,
    // with strength 12 and weights 20, 12, 7 at the head of the order, the goal is the sector
    // weighing 12.
    const auto match = std::find_if(order.begin(), order.end(),
                                    [&](BYTE s) { return weights[s] >= 1 && weights[s] <= strength; });
    bool retreat = false;
    WORD goal = 0;
    if (match != order.end()) {
        goal = pickAmongEqual(order, static_cast<std::size_t>(match - order.begin()));
    } else {
        // With no sector weak enough, the corps heads away from the heaviest sector, except for a
        // corps of kFleetlessKind, which heads toward it.
        retreat = kind != kFleetlessKind;
        goal = pickAmongEqual(order, 0);
    }
    const WORD current = sectorOfTroop(country, flagship);
    if (!retreat && current == goal) return current;

    int d = headingToward(current, goal);
    // Outside a base battle the new heading is blended with the corps' current heading h. First d
    // is moved 8 up when that puts it on the nearer side of h, then (d - 1 + h) / 2 is taken. For
    // example, with h = 1 and d = 7, d becomes 15, and the blend gives (15 - 1 + 1) / 2 = 7.
    if (tacBattleBase() < 0) {
        if (retreat) d = opposite(d);
        const int h = heading;
        if (d < h && d + 8 - h < h - d)
            d += 8;
        else if (d > h && h + 8 - d < d - h)
            d += 8;
        // The blend can reach 8; the neighbour places wrap.
        if (d != h) d = (d - 1 + h) / 2;
    }
    return stepSector(current, d % 8);
}

WORD sumCorpsStrength(WORD country, WORD number, int fleetMode) {
    std::vector<WORD> marked;
    // In fleet mode the marked corps are the fleet's squadrons, and otherwise just the squadron
    // itself.
    if (fleetMode == 1)
        marked = listSquadronsOf(country, number, 0);
    else
        marked.push_back(number);
    WORD sum = 0;
    for (const TacAIUnit& unit : viewTacAIUnits()) {
        const WORD t = unit.troop;
        // Only entered ships in the tactical AI unit list count; aircraft and ground troops
        // carried by a corps add nothing.
        if (checkTDenter(country, t) == 0 || !isShipKind(getUDtype(getTDnoUnit(country, t)))) continue;
        if (std::find(marked.begin(), marked.end(), getTDnoCorps(country, t)) == marked.end()) continue;
        sum = static_cast<WORD>(sum + getTDendurance(country, t, 0) / 10);
    }
    return sum;
}

void orderTacGroundAttack(WORD country) {
    const int base = tacBattleBase();
    WORD hqSector = 0;
    if (base >= 0) {
        BYTE cell[2] = {0, 0};
        // The fallback sector is the cell of building 0 of the base, turned into map units at 8
        // per cell.
        getBdDposition(static_cast<WORD>(base), 0, cell);
        const WORD at[2] = {static_cast<WORD>(cell[0] * 8), static_cast<WORD>(cell[1] * 8)};
        hqSector = sectorOfTacPoint(at);
    }
    const bool assault = assaultNow(country);
    const TacThreatOrder order = buildTacThreatOrder();
    std::array<std::array<WORD, 2>, 8> groupPoints{};
    for (auto& p : groupPoints)
        p = {kUnsetGroup, kUnsetGroup};
    std::array<bool, 8> marked{};

    for (const TacAIUnit& unit : viewTacAIUnits()) {
        const WORD t = unit.troop;
        if (unit.unitClass != kTacClassGround || checkTDenter(country, t) == 0 ||
            checkTDfCarry(country, t) != 0)
            continue;
        WORD value = 0;
        getTDarmyOverrun(country, t, &value);
        // The group is the high byte of the troop's army overrun value, capped at 7 so it fits the
        // eight group slots.
        const std::size_t group = std::min<std::size_t>(value >> 8, 7);
        WORD slot0[2] = {0, 0};
        getTDtarget(country, t, slot0, 0);
        bool retarget = false;
        // A troop with no target always gets one.
        if (!hasPoint(slot0)) {
            retarget = true;
        } else if (assault) {
            retarget = getRandomRange(0, 39) == 0;
        } else {
            // Otherwise only the first troop met in each group draws the 1-in-40 chance. Once a
            // point has been chosen for a group, every later troop of the group in this call takes
            // that same point.
            if (!marked[group]) {
                marked[group] = true;
                retarget = getRandomRange(0, 39) == 0;
            }
            if (groupPoints[group][0] != kUnsetGroup) retarget = true;
        }
        if (!retarget) continue;

        // An assault uses slot 0 but never stores its point there, so each retargeting troop draws
        // a sector of its own.
        const std::size_t g = assault ? 0 : group;
        WORD point[2] = {groupPoints[g][0], groupPoints[g][1]};
        if (point[0] == kUnsetGroup) {
            randomPointInSector(chooseGroundSector(country, t, order), point);
            clampTacPosition(point);
            // A point a division cannot enter is replaced by one in the fallback sector, and that
            // point is not tested again.
            if (!terrainAdmits(point, kDivisionKind)) {
                randomPointInSector(hqSector, point);
                clampTacPosition(point);
            }
            if (!assault) groupPoints[g] = {point[0], point[1]};
        }
        setTDtarget(country, t, point, 0);
        // The new-order status makes stepTroopOrderFlags set the troop's course toward slot 0.
        bsetTDstatus(country, t, kStatusNewOrder);
    }
}

WORD chooseGroundSector(WORD country, WORD troop, const TacThreatOrder& order) {
    // The goal is always the heaviest sector, with ties broken at random, whatever the troop's
    // strength.
    const WORD goal = pickAmongEqual(order, 0);
    const bool retreat = getTDendurance(country, troop, 0) < kRetreatEndurance;
    const WORD current = sectorOfTroop(country, troop);
    if (!retreat && current == goal) return current;
    int d = headingToward(current, goal);
    // A weak troop steps one sector directly away from the goal, with no blending with its current
    // heading.
    if (retreat) d = opposite(d);
    return stepSector(current, d);
}

void orderTacGroundDefence(WORD country) {
    const int base = tacBattleBase();
    const WORD hq = headquartersOf(base);
    // Without a battle base, headquartersOf gives kNoBuilding, which this test also rejects.
    if (hq >= kBuildingsPerBase) return;
    BYTE cell[2] = {0, 0};
    getBdDposition(static_cast<WORD>(base), hq, cell);
    // The middle map unit of the headquarters cell: 8 units per cell plus 4.
    const WORD centre[2] = {static_cast<WORD>(cell[0] * 8 + 4), static_cast<WORD>(cell[1] * 8 + 4)};
    const auto inCell = [&](const WORD* p) { return p[0] / 8 == cell[0] && p[1] / 8 == cell[1]; };
    for (const TacAIUnit& unit : viewTacAIUnits()) {
        const WORD t = unit.troop;
        if (unit.unitClass != kTacClassGround || checkTDenter(country, t) == 0 ||
            checkTDfCarry(country, t) != 0)
            continue;
        WORD at[2] = {0, 0};
        WORD slot0[2] = {0, 0};
        getTDposition(country, t, at);
        getTDtarget(country, t, slot0, 0);
        // Troops already standing in the headquarters cell, or heading there, keep their orders.
        if (inCell(at) || inCell(slot0)) continue;
        setTDtarget(country, t, centre, 0);
        bsetTDstatus(country, t, kStatusNewOrder);
    }
}

void orderTacLanding(WORD country) {
    const int base = tacBattleBase();
    if (base < 0 || !tacBaseIsHostile(country) || headquartersOf(base) >= kBuildingsPerBase) return;
    // Mode 1 stores a sea cell beside the beach, which a transport can reach. If nothing is found,
    // the search runs again on the next call.
    if (gLandingCell[0] == kLandingUnsearched) searchLandingPoint(1);
    if (gLandingCell[0] == kLandingUnsearched) return;
    const WORD cx = static_cast<WORD>(gLandingCell[0] * 8 + 4);
    const WORD cy = static_cast<WORD>(gLandingCell[1] * 8 + 4);
    const bool storm = getUDweather() == kStormWeather;

    for (const TacAIUnit& unit : viewTacAIUnits()) {
        const WORD t = unit.troop;
        // Only transports in the AI unit list that carry at least one troop are sent.
        if (unit.unitClass != kTacClassTransport || listTDcarried(country, t, nullptr, 0) == 0) continue;
        // In a storm only submarine transports sail.
        if (storm && !isSubmarineKind(getUDtype(getTDnoUnit(country, t)))) continue;
        if (getTDfOperation(country, t) == kOpLanding) continue;
        // Only a ship placed in a squadron moves as one: the field holds a base for a stationed
        // troop and 225 for none.
        const WORD corps = getTDnoCorps(country, t);
        if (corps >= kNoSquadron || getTDtype(country, t) > 1) continue;
        // A squadron that sails with its fleet is made independent first, so that it can move
        // alone in mode 0.
        if (getCpDnoFleet(country, corps) < kFleetsPerCountry && checkCpDindepend(country, corps) == 0)
            makeCpDindependent(country, corps);
        const DWORD none = packMapPoint(kNoTargetPoint, kNoTargetPoint);
        // All four target slots are cleared before slot 0 gets the landing point and slot 1 the
        // transport's current place.
        for (WORD slot = 0; slot < 4; ++slot)
            setCpDtarget(country, corps, slot, &none);
        const DWORD landing = packMapPoint(cx, cy);
        setCpDtarget(country, corps, 0, &landing);
        WORD at[2] = {0, 0};
        getTDposition(country, t, at);
        const DWORD here = packMapPoint(at[0], at[1]);
        setCpDtarget(country, corps, 1, &here);
        // The landing operation also keeps orderTacFleetMoves from giving this squadron any later
        // move.
        setCpDfOperation(country, corps, kOpLanding);
        applyCpDoperation(country, corps);
        setCpDfMove(country, corps, 1);
        procTacMove(country, corps, 0);
        // The landing point is stored one unit above the cell's centre on each axis;
        // landingPointOf in the movement code subtracts 1 again and reads a 0 as no point.
        WORD point[2] = {static_cast<WORD>(cx + 1), static_cast<WORD>(cy + 1)};
        clampTacPosition(point);
        setTDlandinPoint(country, getCpDnoFlagship(country, corps), point);
    }
}
