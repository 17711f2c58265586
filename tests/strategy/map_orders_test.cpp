// The map orders: the route of a fleet or squadron clicked waypoint by waypoint, its berth, the
// attacks of fleets and air units with their refusals and ranges, the seaplane's refuelling hop,
// the division orders, the declaration of war, and stepping a pick back.
#include "strategy/map_orders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/weather_grid.h"
#include "game/strategic_mode.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/sys/cp932.h"
#include "strategy/map_candidates.h"
#include "strategy/view_sel_map.h"
#include "support/map_order_fixture.h"

namespace {

using qorv::test::MapOrderTest;
namespace unit = qorv::test::order_unit;
namespace base = qorv::test::order_base;

// The value a route slot holds right after its last waypoint.
constexpr DWORD kEnd = kRouteEndMarker;

class RoutePickTest : public MapOrderTest {
  protected:
    // A route pick of country 0's fleet as its start leaves it: view mode 1 in day step 0.
    void startRoute(WORD fleet) {
        setUDdayStep(0);
        setSelectedUnit(0, fleet);
        setViewMode(kViewFleetPick);
        // saveRouteForPick keeps the route as it was, so abandoning the pick with the right button
        // can restore all five slots.
        saveRouteForPick(0, fleet);
    }
    // p starts at 0, so a slot the getter does not fill reads as 0.
    static DWORD slot(WORD fleet, WORD n) {
        DWORD p = 0;
        getFDstrTarget(0, fleet, n, &p);
        return p;
    }
};

TEST_F(RoutePickTest, WaypointsFillTheSlotsAndTheLastOneClickedAgainEndsTheRoute) {
    const WORD fleet = fleetAt(0, 20, 30, unit::kBattleship);
    const DWORD old[5] = {point(1, 1), point(2, 2), kEnd, 0, 0};
    for (WORD s = 0; s < 5; ++s)
        setFDstrTarget(0, fleet, s, &old[s]);
    setFDlongMove(0, fleet, 77);
    // Starting the pick clears the long-move value 77 set just before.
    startRoute(fleet);
    EXPECT_EQ(getFDlongMove(0, fleet), 0);
    // After one click, slot 0 holds the fleet's own cell, slot 1 the waypoint and slot 2 the end
    // marker; of five slots, three are then left, which is what getPickWaypoints returns.
    click(24, 30);
    EXPECT_EQ(getPickWaypoints(), 3);
    EXPECT_EQ(slot(fleet, 0), point(20, 30));
    EXPECT_EQ(slot(fleet, 1), point(24, 30));
    EXPECT_EQ(slot(fleet, 2), kEnd);
    // A leg of 4 cells counts 4·224/10 = 89 in integer arithmetic, the same 89 miles the air tests
    // use.
    EXPECT_EQ(compRouteLength(0, fleet), 4u * 224 / 10);
    click(28, 34);
    EXPECT_EQ(getPickWaypoints(), 2);
    EXPECT_EQ(slot(fleet, 3), kEnd);
    // The last waypoint clicked again: the route stands and the pick is over.
    click(28, 34);
    EXPECT_EQ(getViewMode(), kViewPlainMap);
    EXPECT_EQ(slot(fleet, 2), point(28, 34));
    EXPECT_EQ(getFDlongMove(0, fleet), 0);
    EXPECT_TRUE(notices.empty());
}

// With all five slots used, getPickWaypoints is 0: a click on a new cell such as (40,40) is
// ignored, and only clicking the last waypoint again ends the pick.
TEST_F(RoutePickTest, WithEverySlotUsedOnlyTheLastWaypointEndsTheRoute) {
    const WORD fleet = fleetAt(0, 20, 30, unit::kBattleship);
    startRoute(fleet);
    for (int x : {22, 24, 26, 28})
        click(x, 30);
    ASSERT_EQ(getPickWaypoints(), 0);
    click(40, 40);
    EXPECT_EQ(getViewMode(), kViewFleetPick);
    EXPECT_EQ(slot(fleet, 4), point(28, 30));
    click(28, 30);
    EXPECT_EQ(getViewMode(), kViewPlainMap);
}

// The blocked cell (24,30) lies on the straight leg to (28,30). The first click is refused,
// leaving the pick with no waypoint yet, and the cursor no longer reaches (28,30) while (20,34)
// still can.
TEST_F(RoutePickTest, ALegOverAnImpassableBlockIsRefusedAndGivesTheStartBack) {
    const WORD fleet = fleetAt(0, 20, 30, unit::kBattleship);
    resetMoveMapBit(point(24, 30));
    startRoute(fleet);
    click(28, 30);
    EXPECT_EQ(notices, std::vector<std::string>{"移動不可能な場所が航路にあります"});
    EXPECT_EQ(getPickWaypoints(), kNoWaypointYet);
    // Pointer pixels map to cells at 8 pixels per cell, with the map starting 28 pixels down, so
    // cell (28,30) is pixel (224, 268).
    EXPECT_EQ(checkCursorReach(8 * 28, 8 * 30 + 28), 0);
    EXPECT_EQ(checkCursorReach(8 * 20, 8 * 34 + 28), 1);
    click(20, 34);
    EXPECT_EQ(getPickWaypoints(), 3);
    // A later leg refused keeps the points already stored.
    click(24, 30);
    EXPECT_EQ(getPickWaypoints(), 3);
    EXPECT_EQ(slot(fleet, 2), kEnd);
}

// checkMoveOrder is called directly in place of a click. A leg from 798 east to 3 carries no flag.
// Legs that head west, whether back over the seam to 796 or plainly to 790, have kWaypointWest
// ORed into the stored point.
TEST_F(RoutePickTest, ALegRunningWestAcrossTheSeamCarriesTheWestFlag) {
    const WORD fleet = fleetAt(0, 798, 30, unit::kBattleship);
    startRoute(fleet);
    checkMoveOrder(0, 0, 0, fleet, point(3, 30), 0);
    EXPECT_EQ(slot(fleet, 1), point(3, 30)) << "east over the seam";
    checkMoveOrder(0, 0, 0, fleet, point(796, 30), 0);
    EXPECT_EQ(slot(fleet, 2), point(796, 30) | kWaypointWest) << "back west over the seam";
    checkMoveOrder(0, 0, 0, fleet, point(790, 30), 0);
    EXPECT_EQ(slot(fleet, 3), point(790, 30) | kWaypointWest) << "west without the seam";
    EXPECT_TRUE(notices.empty());
}

// The fleet starts two cells west of the base, and the click lands on the base's column. A point
// is stored only when there is no notice and the menu was not closed. It carries kWaypointBerth
// when the fleet berths, and a berth also ends the pick, which puts the view back on the plain
// map.
TEST_F(RoutePickTest, TheBerthQuestionAndItsRefusals) {
    struct Case {
        const char* what;
        WORD type;
        WORD kind;
        WORD at;
        DWORD code; // 0: the base's own code
        int answer;
        const char* notice; // null for none
        bool berth;
        bool asked;
    };
    const Case cases[] = {
        {"a surface fleet at the island", unit::kBattleship, 1, base::kIsland, 0, 0,
         "ヴェルトラ島へ入港できるのは潜水艦のみです", false, true},
        {"submarines at the island", unit::kSubmarine, 5, base::kIsland, 0, 0, nullptr, true, true},
        {"berth declined", unit::kBattleship, 1, base::kHome, 0, 1, nullptr, false, true},
        {"menu closed", unit::kBattleship, 1, base::kHome, 0, -1, nullptr, false, true},
        {"an ally's port", unit::kBattleship, 1, base::kBritish, 0, 0, nullptr, true, true},
        {"an enemy's port", unit::kBattleship, 1, base::kHawaii, 0, 0, nullptr, false, false},
        {"no port", unit::kBattleship, 1, base::kInland, 0, 0, nullptr, false, false},
        {"several things at an own port", unit::kBattleship, 1, base::kHome, kViewSelSeveral, 0, nullptr,
         true, true},
        {"several things at an ally's port", unit::kBattleship, 1, base::kBritish, kViewSelSeveral, 0,
         nullptr, false, false},
    };
    // Country 2's relation to country 0 is set to 0 beforehand; the cases call this base an ally's
    // port.
    setCDdiplo(2, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DWORD at = basePoint(c.at);
        const WORD fleet = fleetAt(0, static_cast<int>(at & 0xFFFF) - 2, 12, c.type, c.kind);
        startRoute(fleet);
        // A zero code in the table means the base's own selection code; kViewSelSeveral stands in
        // for a cell where several things are registered.
        code(static_cast<int>(at & 0xFFFF), 10, c.code != 0 ? c.code : kSelBase | c.at);
        answers.berth = c.answer;
        notices.clear();
        asked.clear();
        click(static_cast<int>(at & 0xFFFF), 10);
        EXPECT_EQ(asked.size(), c.asked ? 1u : 0u);
        EXPECT_EQ(notices.size(), c.notice ? 1u : 0u);
        if (c.notice != nullptr && !notices.empty()) {
            EXPECT_EQ(notices[0], c.notice);
        }
        const bool stored = c.notice == nullptr && c.answer != -1;
        EXPECT_EQ(getViewMode(), c.berth ? kViewPlainMap : kViewFleetPick);
        EXPECT_EQ(slot(fleet, 1), stored ? at | (c.berth ? kWaypointBerth : 0) : 0);
        // Ending the pick and removing the fleet keep each case from seeing the previous one's
        // route or fleet.
        issueTargetOrder();
        killFleetDataDown(0, fleet);
    }
}

TEST_F(RoutePickTest, AWreckedHarbourTakesNoBerth) {
    const WORD fleet = fleetAt(0, 8, 12, unit::kBattleship);
    // With the home base's endurance at 0, the berth is refused with a notice and the pick stays
    // open.
    setBdDendurance(base::kHome, 0, 0);
    startRoute(fleet);
    code(10, 10, kSelBase | base::kHome);
    answers.berth = 0;
    click(10, 10);
    EXPECT_EQ(notices, std::vector<std::string>{"港湾が破壊されている為移動できません"});
    EXPECT_EQ(getViewMode(), kViewFleetPick);
}

// Each right click first takes back one waypoint: the count returns from 2 to 3 and then to 4. The
// third right click abandons the pick and restores all five saved slots, including the old point
// (60,60).
TEST_F(RoutePickTest, TheRightButtonTakesBackTheLastWaypointThenAbandonsThePick) {
    const WORD fleet = fleetAt(0, 20, 30, unit::kBattleship);
    const DWORD old[5] = {point(20, 30), point(60, 60), kEnd, 0, 0};
    for (WORD s = 0; s < 5; ++s)
        setFDstrTarget(0, fleet, s, &old[s]);
    startRoute(fleet);
    click(24, 30);
    click(24, 34);
    onStrMapRightClick();
    EXPECT_EQ(getPickWaypoints(), 3);
    EXPECT_EQ(slot(fleet, 2), kEnd);
    EXPECT_EQ(getViewMode(), kViewFleetPick);
    onStrMapRightClick();
    EXPECT_EQ(getPickWaypoints(), 4);
    onStrMapRightClick();
    EXPECT_EQ(getViewMode(), kViewPlainMap);
    for (WORD s = 0; s < 5; ++s)
        EXPECT_EQ(slot(fleet, s), old[s]) << s;
}

// The passage cells closed before the pick are open again once the target order ends it.
TEST_F(RoutePickTest, TheEndOfAPickOpensThePassagesAgain) {
    const WORD fleet = fleetAt(0, 20, 30, unit::kBattleship);
    for (DWORD cell : kPassageCells)
        resetMoveMapBit(cell);
    startRoute(fleet);
    issueTargetOrder();
    for (DWORD cell : kPassageCells)
        EXPECT_EQ(checkMoveMapBit(cell), 1);
}

// Countries 0 and 1 are set to relation 3 toward each other, the value a declaration of war sets
// in WarTest, and day step 3 is used for attacks where the route tests use step 0.
class AttackPickTest : public MapOrderTest {
  protected:
    void SetUp() override {
        MapOrderTest::SetUp();
        setCDdiplo(0, 1, 3);
        setCDdiplo(1, 0, 3);
        setUDdayStep(3);
    }
    void startAttack(WORD unit) {
        setSelectedUnit(0, unit);
        setViewMode(kViewFleetPick);
    }
};

// The range is two cells, counted across the seam: 20 to 22 and 799 to 1 are both two cells and
// attack, while 20 to 23 and 1 to 798 are three and do not.
TEST_F(AttackPickTest, AFleetAttacksOnlyWhatLiesWithinTwoCellsAcrossTheSeam) {
    struct Case {
        int fromX, toX;
        bool attacks;
    };
    for (const Case c : {Case{20, 23, false}, Case{20, 22, true}, Case{799, 1, true}, Case{1, 798, false}}) {
        SCOPED_TRACE(std::to_string(c.fromX) + " to " + std::to_string(c.toX));
        const WORD fleet = fleetAt(0, c.fromX, 30, unit::kBattleship);
        // Read right after fleetAt, ship_ is the ship just placed in the fleet, and the attack
        // order is stored on it.
        const WORD flagship = ship_;
        const WORD enemy = fleetAt(1, c.toX, 30, unit::kUsDestroyer);
        startAttack(fleet);
        asked.clear();
        // The code is what the view registered where the enemy fleet is drawn.
        code(50, 50, kSelFleet | 1u << kSelCountryShift | enemy);
        click(50, 50);
        EXPECT_EQ(asked.size(), c.attacks ? 1u : 0u);
        EXPECT_EQ(getTDstrAction(0, flagship), c.attacks ? 5 : 0);
        EXPECT_EQ(getViewMode(), c.attacks ? kViewPlainMap : kViewFleetPick);
        EXPECT_TRUE(notices.empty());
        killFleetDataDown(0, fleet);
        killFleetDataDown(1, enemy);
    }
}

// The pointer's reach follows what lies under it; a pointer left of or above the map's area (the
// one move of an Alt-drag after the capture left the client) lies over nothing, without a range
// error.
TEST_F(AttackPickTest, TheCursorReachesATargetInRangeAndNothingOffTheMap) {
    const WORD fleet = fleetAt(0, 20, 30, unit::kBattleship);
    const WORD enemy = fleetAt(1, 22, 30, unit::kUsDestroyer);
    startAttack(fleet);
    // Over the whole first column of the view selection map, as a mark at the map's left edge.
    for (int y = 0; y < 224; ++y)
        setViewSelCell(0, static_cast<WORD>(y), kSelFleet | 1u << kSelCountryShift | enemy);
    struct Case {
        int x, y;
        int reach;
    };
    for (const Case c : {Case{1, 8 * 30 + 28, 1}, Case{-1, 8 * 30 + 28, 0}, Case{-5, 8 * 30 + 28, 0},
                         Case{-900, 8 * 30 + 28, 0}, Case{1, 27, 0}}) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        EXPECT_EQ(checkCursorReach(c.x, c.y), c.reach);
    }
    EXPECT_TRUE(platform::headless::backend().messageBoxLog().empty());
}

// The first four refusals are checked with the pick left open. Then a weather value of 5 on the
// target's 10×10 weather square (2,1) blocks the attack, while 3 lets it through and ends the
// pick, so the inland base case restarts it.
TEST_F(AttackPickTest, RefusedTargetsTellWhy) {
    const WORD fleet = fleetAt(0, 20, 12, unit::kBattleship);
    const WORD own = squadronAt(0, 21, 12, unit::kBattleship);
    const WORD usDivision = divisionAt(1, unit::kUsDivision, base::kHawaii);
    struct Case {
        DWORD code;
        const char* notice;
    };
    const Case cases[] = {
        {kSelBase | base::kHome, "自国の基地には戦闘をしかけることはできません"},
        {kSelSquadron | own, "自国の部隊には戦闘をしかけることはできません"},
        {kSelArmy | 1u << kSelCountryShift | usDivision, "師団を目標にはできません"},
        {kSelBase | base::kEmpty, nullptr}, // too far: nothing said
    };
    startAttack(fleet);
    for (const Case& c : cases) {
        notices.clear();
        code(50, 50, c.code);
        click(50, 50);
        EXPECT_EQ(notices, c.notice ? std::vector<std::string>{c.notice} : std::vector<std::string>{});
    }
    // A storm over the target, and bad weather that does not stop a fleet.
    const WORD enemy = fleetAt(1, 22, 12, unit::kUsDestroyer);
    for (const BYTE weather : {BYTE{5}, BYTE{3}}) {
        setWeatherCell(22 / 10, 12 / 10, weather);
        notices.clear();
        code(50, 50, kSelFleet | 1u << kSelCountryShift | enemy);
        click(50, 50);
        EXPECT_EQ(notices, weather == 5 ? std::vector<std::string>{"目標地点が嵐の為攻撃できません"}
                                        : std::vector<std::string>{});
    }
    EXPECT_EQ(getViewMode(), kViewPlainMap);
    startAttack(fleet);
    // An inland base is refused before its distance is looked at.
    setBDnoCountry(base::kInland, 1);
    notices.clear();
    code(50, 50, kSelBase | base::kInland);
    click(50, 50);
    EXPECT_EQ(notices, std::vector<std::string>{"内陸部の基地には攻撃できません"});
    EXPECT_EQ(getViewMode(), kViewFleetPick);
}

// Country 2 is at relation 1. Declining the war question leaves no order and the relation
// unchanged, while accepting gives the flagship action 7 against the British base and moves both
// to relation 3.
TEST_F(AttackPickTest, ANightAttackOnABaseAsksTheWarQuestionOfANeutral) {
    setCDdiplo(0, 2, 1);
    const WORD fleet = fleetAt(0, 28, 12, unit::kBattleship);
    const WORD flagship = ship_;
    startAttack(fleet);
    answers.dayNight = 1;
    answers.yes = 0;
    code(50, 50, kSelBase | base::kBritish);
    click(50, 50);
    EXPECT_EQ(asked, (std::vector<std::string>{"daynight", "宣戦布告していない国ですがよろしいですか"}));
    EXPECT_EQ(getTDstrAction(0, flagship), 0);
    EXPECT_EQ(getCDdiplo(0, 2), 1);
    answers.yes = 1;
    click(50, 50);
    EXPECT_EQ(getTDstrAction(0, flagship), 7);
    EXPECT_EQ(getTDstrActionTarget(0, flagship), base::kBritish);
    EXPECT_EQ(getCDdiplo(0, 2), 3);
}

class AirPickTest : public MapOrderTest {
  protected:
    // The name field takes 20 bytes whatever the name's length.
    static void nameTroop(WORD troop, std::string name) {
        // resize both pads a short name with zero bytes and cuts a long one, so exactly 20 bytes
        // are always passed.
        name.resize(20, '\0');
        setTDsName(0, troop, reinterpret_cast<const BYTE*>(name.data()));
    }
    void startAir(WORD troop, BYTE step) {
        setUDdayStep(step);
        // Bit 0x4000 in the selected unit marks the selection as a troop rather than a fleet; the
        // division picks use the same bit.
        setSelectedUnit(0, static_cast<WORD>(troop | 0x4000));
        setViewMode(kViewAirPick);
        allocPickReachTable();
        setAirStartPoint(basePoint(base::kHome));
        setPickOrigin(kOriginBase, base::kHome);
        markAirTargetBases(1);
    }
};

// 40 cells are 40·224/10 = 896 miles. Fuel 895 falls one short: the base is left unmarked in the
// reach table and the move is refused with a notice. 896 and the 65535 of unlimited fuel give move
// action 1 and end the pick.
TEST_F(AirPickTest, FuelLimitsTheMoveAndUnlimitedFuelPassesEveryRangeTest) {
    struct Case {
        WORD fuel;
        const char* notice;
    };
    // The empty atoll lies 40 cells away: 896 miles.
    const Case cases[] = {
        {895, "Ａあいうえおかきくけの航続距離(895浬)では目標(896浬)まで移動できません"},
        {896, nullptr},
        {65535, nullptr},
    };
    setBDnoCountry(base::kEmpty, 0);
    for (const Case& c : cases) {
        const WORD troop = airUnitAt(0, unit::kFighter, base::kHome, c.fuel);
        // 21 bytes: the name is cut before the character that would pass 20.
        nameTroop(troop, utf8ToCp932("Ａあいうえおかきくけこ") + "x");
        startAir(troop, 0);
        EXPECT_EQ(getPickReachTable()[base::kEmpty], c.notice ? 0 : 1);
        answers.candidateCountry = kCandidateBase;
        answers.candidateIndex = base::kEmpty;
        notices.clear();
        code(50, 10, kSelBase | base::kEmpty);
        click(50, 10);
        EXPECT_EQ(notices, c.notice ? std::vector<std::string>{c.notice} : std::vector<std::string>{});
        EXPECT_EQ(getTDstrAction(0, troop), c.notice ? 0 : 1);
        EXPECT_EQ(getViewMode(), c.notice ? kViewAirPick : kViewPlainMap);
        freePickReachTable();
    }
}

// The radius is fuel·2/5: 250 gives 100 miles, so an enemy 4 cells out at 89 miles is attacked
// with action 5, while one 5 cells out at 112 miles is refused.
TEST_F(AirPickTest, TheAttackRadiusIsTwoFifthsOfTheFuel) {
    setCDdiplo(0, 1, 3);
    struct Case {
        WORD fuel;
        int cells;
        const char* notice;
    };
    // Fuel 250: radius 100 miles; 4 cells are 89 miles, 5 cells 112.
    const Case cases[] = {
        {250, 4, nullptr},
        {250, 5, "零式の作戦行動距離(100浬)では目標(112浬)まで移動できません"},
        {65535, 30, nullptr},
    };
    for (const Case& c : cases) {
        const WORD troop = airUnitAt(0, unit::kFighter, base::kHome, c.fuel);
        nameTroop(troop, utf8ToCp932("零式"));
        const WORD enemy = fleetAt(1, 10 + c.cells, 10, unit::kUsDestroyer);
        startAir(troop, 3);
        notices.clear();
        code(50, 50, kSelFleet | 1u << kSelCountryShift | enemy);
        click(50, 50);
        EXPECT_EQ(notices, c.notice ? std::vector<std::string>{c.notice} : std::vector<std::string>{});
        EXPECT_EQ(getTDstrAction(0, troop), c.notice ? 0 : 5);
        killFleetDataDown(1, enemy);
    }
}

// Only a seaplane aimed at an own fleet that has a support ship hops. The air start point moves to
// the clicked cell, the notice says it refuels, and the pick stays open with no order. A fighter,
// or a fleet with no such ship, is refused as an attack on an own unit.
TEST_F(AirPickTest, ASeaplaneAimedAtAnOwnFleetWithASupportShipHopsAndThePickStaysOpen) {
    const WORD seaplane = airUnitAt(0, unit::kSeaplane, base::kHome, 500);
    const WORD fighter = airUnitAt(0, unit::kFighter, base::kHome, 500);
    const WORD tenderFleet = fleetAt(0, 14, 16, unit::kTender);
    const WORD tender = ship_;
    const WORD plainFleet = fleetAt(0, 14, 20, unit::kBattleship);
    EXPECT_EQ(checkSeaplaneTender(0, tenderFleet, 1), 1);
    EXPECT_EQ(checkSeaplaneTender(0, squadron_, 0), 0);
    struct Case {
        WORD troop;
        WORD fleet;
        const char* notice;
        bool hop;
    };
    const Case cases[] = {
        {seaplane, tenderFleet, "水上機支援艦より給油を行います", true},
        {fighter, tenderFleet, "自国の部隊には戦闘をしかけることはできません", false},
        {seaplane, plainFleet, "自国の部隊には戦闘をしかけることはできません", false},
    };
    for (const Case& c : cases) {
        startAir(c.troop, 3);
        notices.clear();
        code(15, 17, kSelFleet | c.fleet);
        click(15, 17);
        EXPECT_EQ(notices, std::vector<std::string>{c.notice});
        EXPECT_EQ(getAirStartPoint(), c.hop ? point(15, 17) : basePoint(base::kHome));
        EXPECT_EQ(getViewMode(), kViewAirPick);
        EXPECT_EQ(getTDstrAction(0, c.troop), 0);
        freePickReachTable();
    }
    // The same hop in the move phase, through the landing list.
    startAir(seaplane, 0);
    answers.candidateCountry = 0;
    answers.candidateIndex = tender;
    notices.clear();
    code(15, 17, kSelFleet | tenderFleet);
    click(15, 17);
    EXPECT_EQ(notices, std::vector<std::string>{"水上機支援艦より給油を行います"});
    EXPECT_EQ(getAirStartPoint(), point(15, 17));
    EXPECT_EQ(getViewMode(), kViewAirPick);
}

// Targeting a friend's base where forces are stationed asks the stay-risk question. On the answer
// given here the fighter is lost, the pick ends and both countries move to relation 3.
TEST_F(AirPickTest, AFriendWithForcesInItsBasesIsAskedTheStayRiskQuestion) {
    // Britain is Japan's friend, and a Japanese fighter is stationed at its port.
    setCDdiplo(0, 2, 0);
    const WORD fighter = airUnitAt(0, unit::kFighter, base::kBritish, 500);
    startAir(fighter, 3);
    setAirStartPoint(basePoint(base::kBritish));
    code(30, 10, kSelBase | base::kBritish);
    click(30, 10);
    EXPECT_EQ(asked, (std::vector<std::string>{"daynight", "stayrisk 1"}));
    // The fighter was lost with the forces at the friend's bases: the pick is over.
    EXPECT_EQ(checkTDexistence(0, fighter), 0);
    EXPECT_EQ(getViewMode(), kViewPlainMap);
    EXPECT_EQ(getCDdiplo(0, 2), 3);
    EXPECT_EQ(getCDdiplo(2, 0), 3);
}

// answers.yes = 0 declines continuing the scouting. Both listed units still get action 15 toward 5
// with the continue flag off, and the multi-selection, the unit references and the reach table are
// all cleared.
TEST_F(AirPickTest, AScoutingOrderGoesToEveryListedUnitAndEndsThePick) {
    const WORD first = airUnitAt(0, unit::kSeaplane, base::kHome, 500);
    const WORD second = airUnitAt(0, unit::kSeaplane, base::kHome, 500);
    startAir(first, 0);
    setViewMode(kViewScoutPick);
    setMultiSelect(1);
    addUnitRef(0, first);
    addUnitRef(0, second);
    answers.yes = 0;
    issueScoutOrder(5);
    EXPECT_EQ(asked, std::vector<std::string>{"索敵任務を継続させますか"});
    for (WORD troop : {first, second}) {
        EXPECT_EQ(getTDstrAction(0, troop), 15);
        EXPECT_EQ(getTDstrActionTarget(0, troop), 5);
        EXPECT_EQ(checkTDstrActionContinue(0, troop), 0);
    }
    EXPECT_EQ(getViewMode(), kViewPlainMap);
    EXPECT_EQ(checkMultiSelect(), 0u);
    EXPECT_EQ(getUnitRefCount(), 0);
    EXPECT_EQ(getPickReachTable(), nullptr);
}

class WarTest : public MapOrderTest {};

// Besides the relation, the declaration sets country 2's confidence in Japan to −99 and its points
// to 99. Its ally America also drops to −99. Germany, neutral toward Britain, loses 50: −70 stops
// at −99, while 20 later gives −30. The war flag and country 2's offensive request are set, but
// country 4's request and the America flag are not.
TEST_F(WarTest, ADeclarationSetsRelationsConfidencesPointsAndFlags) {
    setCDstatus(3, 1);
    setCDdiplo(0, 2, 1);
    setCDdiplo(2, 1, 0); // America is Britain's ally: its confidence in Japan is lost
    setCDdiplo(2, 3, 1); // Germany is neutral toward Britain: it thinks 50 less of Japan
    setCDconf(1, 0, 10);
    setCDconf(3, 0, -70);
    setCDmPoint(2, 5);
    EXPECT_EQ(confirmAttackOnNeutral(0, 2, kNoAttackingUnit, kSelBase | base::kBritish), 1);
    EXPECT_EQ(asked, std::vector<std::string>{"宣戦布告していない国ですがよろしいですか"});
    EXPECT_EQ(getCDdiplo(0, 2), 3);
    EXPECT_EQ(getCDdiplo(2, 0), 3);
    EXPECT_EQ(getCDconf(2, 0), -99);
    EXPECT_EQ(getCDmPoint(2), 99);
    EXPECT_EQ(getCDconf(1, 0), -99);
    EXPECT_EQ(getCDconf(3, 0), -99);
    EXPECT_EQ(checkUDfGlobal(warDeclaredFlag(2)), 1);
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::OffensiveRequestCountry2), 1);
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::OffensiveRequestCountry4), 0);
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::AmericaRoused), 0);
    setCDconf(3, 0, 20);
    setCDdiplo(0, 2, 1);
    EXPECT_EQ(confirmAttackOnNeutral(0, 2, kNoAttackingUnit, kSelBase | base::kBritish), 1);
    EXPECT_EQ(getCDconf(3, 0), -30);
}

// Answering no returns 0 and changes nothing. Against a friend hosting Japanese forces, the
// stay-risk question replaces the war question, and answering 0 keeps the fighter and relation 0.
TEST_F(WarTest, DrawingBackChangesNothing) {
    setCDdiplo(0, 1, 1);
    setCDmPoint(1, 5);
    answers.yes = 0;
    EXPECT_EQ(confirmAttackOnNeutral(0, 1, kNoAttackingUnit, kSelBase | base::kHawaii), 0);
    EXPECT_EQ(getCDdiplo(0, 1), 1);
    EXPECT_EQ(getCDmPoint(1), 5);
    EXPECT_EQ(checkUDfGlobal(warDeclaredFlag(1)), 0);
    // A friend with forces at its bases: the stay risk question instead, and no there.
    setCDdiplo(0, 2, 0);
    const WORD fighter = airUnitAt(0, unit::kFighter, base::kBritish, 500);
    answers.stayRisk = 0;
    asked.clear();
    EXPECT_EQ(confirmAttackOnNeutral(0, 2, kNoAttackingUnit, kSelBase | base::kBritish), 0);
    EXPECT_EQ(asked, std::vector<std::string>{"stayrisk 0"});
    EXPECT_EQ(checkTDexistence(0, fighter), 1);
    EXPECT_EQ(getCDdiplo(0, 2), 0);
}

TEST_F(WarTest, AttackingHawaiiHeldByAmericaSetsItsFlagOnce) {
    struct Case {
        BYTE owner;
        DWORD code;
        bool flag;
    };
    const Case cases[] = {
        {1, kSelBase | base::kHawaii, true},
        {2, kSelBase | base::kHawaii, false},
        {1, kSelBase | base::kEmpty, false},
    };
    // The flag is cleared before each case, so it is set only by attacking Hawaii while country 1
    // owns it: owner 2, or a different base, leaves it clear.
    for (const Case& c : cases) {
        resetUDfGlobal(ProgressFlag::AmericaRoused);
        setBDnoCountry(base::kHawaii, c.owner);
        setCDdiplo(0, c.owner, 1);
        EXPECT_EQ(confirmAttackOnNeutral(0, c.owner, kNoAttackingUnit, c.code), 1);
        EXPECT_EQ(checkUDfGlobal(ProgressFlag::AmericaRoused), c.flag ? 1 : 0);
    }
    // Once set, the flag stays and the message is not given again.
    setBDnoCountry(base::kHawaii, 1);
    setCDdiplo(0, 1, 1);
    setUDfGlobal(ProgressFlag::AmericaRoused);
    EXPECT_EQ(confirmAttackOnNeutral(0, 1, kNoAttackingUnit, kSelBase | base::kHawaii), 1);
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::AmericaRoused), 1);
}

class DivisionPickTest : public MapOrderTest {
  protected:
    // Division picks start from the home base with a fresh reach table; the mode selects the order
    // kind, and 1 is used below for an attack.
    void startDivision(WORD troop, DWORD mode) {
        setSelectedUnit(0, static_cast<WORD>(troop | 0x4000));
        setViewMode(kViewDivisionPick);
        setDivisionPickMode(mode);
        setPickOrigin(kOriginBase, base::kHome);
        allocPickReachTable();
    }
};

TEST_F(DivisionPickTest, OnlyAMarkedBaseTakesTheOrder) {
    const WORD division = divisionAt(0, unit::kDivision, base::kHome);
    startDivision(division, 0);
    // Only the island is marked. The click at (20,10) lies on a base that is not marked and is
    // ignored, while (40,10) on the island gives action 1, ends the pick and frees the table.
    getPickReachTable()[base::kIsland] = 1;
    click(20, 10);
    EXPECT_EQ(getViewMode(), kViewDivisionPick);
    EXPECT_EQ(getTDstrAction(0, division), 0);
    click(40, 10);
    EXPECT_EQ(getViewMode(), kViewPlainMap);
    EXPECT_EQ(getTDstrAction(0, division), 1);
    EXPECT_EQ(getPickReachTable(), nullptr);
}

TEST_F(DivisionPickTest, AnAttackAsksDayOrNightAndAClosedMenuGivesNoOrder) {
    setCDdiplo(0, 1, 3);
    const WORD division = divisionAt(0, unit::kDivision, base::kHome);
    startDivision(division, 1);
    getPickReachTable()[base::kHawaii] = 1;
    // −1 stands for the day-or-night menu being closed: no order is given and the pick stays open;
    // answering 1 on the next click gives the order.
    answers.dayNight = -1;
    click(20, 10);
    EXPECT_EQ(asked, std::vector<std::string>{"daynight"});
    EXPECT_EQ(getViewMode(), kViewDivisionPick);
    answers.dayNight = 1;
    click(20, 10);
    EXPECT_EQ(getViewMode(), kViewPlainMap);
    EXPECT_NE(getTDstrAction(0, division), 0);
}

} // namespace
