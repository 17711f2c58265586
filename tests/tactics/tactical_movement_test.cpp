// Tactical movement on a small battle map (support/battle_setup_fixture.h): formation legs, the
// speed budget, fuel and battery, turning, diving, detours and leaving the battle; and a squadron
// leaving its fleet (the fleet's count of members still to move, the speeds, the heading).
#include "tactics/tactical_movement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Class/window_handles.h"
#include "data/corps_table.h"
#include "data/data_module.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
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
#include "game/game_modes.h"
#include "game/save_file.h"
#include "game/tactical_mode.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "shell/data_files.h"
#include "shell/notices.h"
#include "shell/settings.h"
#include "strategy/command_bar.h"
#include "strategy/main_mode.h"
#include "strategy/map_geometry.h"
#include "support/battle_setup_fixture.h"
#include "support/main_window_fixture.h"
#include "support/test_env.h"
#include "tactics/battle_setup.h"
#include "tactics/detour_routes.h"
#include "tactics/unit_operations.h"

namespace {

namespace unit = qorv::test::combat_unit;
using qorv::test::kBattleLand;
using qorv::test::TacMapSpec;
using Events = std::vector<std::string>;
using Point = std::vector<WORD>;

// Speed-type word that every test passes to setTDspeedType, so that each unit runs at full speed.
constexpr WORD kFull = 0x8000;
// Headings run 0 to 7 round the compass with 0 north. The turning test steps 0, 1, 2, 3 towards
// south-east and 0, 7, 6 towards west, so 2 is east.
constexpr BYTE kEast = 2;

// Every test here starts on an open-sea map with an empty table of troops in battle. Any events
// that setup raised have already been drained.
class TacticalMovementTest : public qorv::test::BattleSetupTest {
  protected:
    void SetUp() override {
        BattleSetupTest::SetUp();
        useMap(TacMapSpec{}); // open sea
        // Empties the table of troops in battle, so units entered by earlier steps cannot join a
        // case's movement.
        clearTTT();
        setUDmode(1);
        // Drops setup's events, so a later takeEvents sees only what the test itself caused.
        takeEvents();
    }

    // A ship of the unit type at {x, y} on the surface, facing the heading, at full speed.
    static void ship(WORD country, WORD troop, WORD x, WORD y, BYTE heading, WORD speed,
                     WORD type = unit::kShip) {
        // Layer 4 is the surface here. The running-dry cases treat layer 2 as submerged and layer
        // 8 as air.
        enter(country, troop, type, 1, x, y, 4);
        // Clears any target the troop slot kept, so only points the test sets can steer it.
        clrTDtarget(country, troop);
        setTDfDirection(country, troop, heading);
        setTDspeedType(country, troop, kFull);
        setTDspeed(country, troop, speed);
    }

    // A squadron (in no fleet) of the ships, the first its flagship; places as {x, y} bytes.
    static WORD squadron(WORD country, std::vector<std::pair<WORD, WORD>> shipsAndPlaces, BYTE heading) {
        // The squadron is created outside any fleet and marked as deployed. The fleet test
        // attaches it to a fleet afterwards.
        const WORD corps = newCorpsData(country, kCorpsOutsideFleet);
        bresetCpDstatus(country, corps, kCorpsNotDeployed);
        setCpDfDirection(country, corps, heading);
        // The first pair becomes the flagship and the rest members. Each place is stored as the
        // member's offset from the flagship, which the formation legs later turn by the squadron's
        // heading.
        for (std::size_t i = 0; i < shipsAndPlaces.size(); ++i) {
            const auto [troop, place] = shipsAndPlaces[i];
            setTDnoCorps(country, troop, corps);
            setTDtype(country, troop, i == 0 ? kFlagshipType : kMemberType);
            setTDfFlagship(country, troop, place);
        }
        setCpDnoFlagship(country, corps, shipsAndPlaces.front().first);
        // All four target slots start empty, so only a slot set through setCorpsTarget gives the
        // squadron a destination.
        const DWORD none = kNoStrTarget;
        for (WORD slot = 0; slot < 4; ++slot)
            setCpDtarget(country, corps, slot, &none);
        return corps;
    }

    // Packs a signed offset, x in the low byte and y in the high byte. For example, place(-20, 0)
    // gives 0x00EC and place(0, 10) gives 0x0A00. In the tests, x runs to starboard and y astern.
    static WORD place(int x, int y) {
        return static_cast<WORD>(static_cast<BYTE>(x) | static_cast<BYTE>(y) << 8);
    }

    static void setCorpsTarget(WORD country, WORD corps, WORD slot, WORD x, WORD y) {
        // Packs the point as one DWORD with x in the low word and y in the high word. For example,
        // (200, 200) gives 0x00C800C8.
        const DWORD packed = static_cast<DWORD>(x) | static_cast<DWORD>(y) << 16;
        setCpDtarget(country, corps, slot, &packed);
    }

    static void setFuelFactor(WORD type, BYTE factor) {
        // Writes the same factor into three consecutive bytes of the unit record and 1000 into the
        // little-endian word at kFPoint. The fuel cases rely only on these values being equal.
        std::fill_n(pgetUDrecord(type) + unit_field::kFConv, 3, factor);
        storeLe16(pgetUDrecord(type) + unit_field::kFPoint, 1000);
    }

    // The troop's part of the surface row: a turn, else its move.
    static void troopTurn(WORD country, WORD troop) {
        // A troop that has left the battle, or was never entered, does nothing in its row.
        if (checkTDenter(country, troop) == 0) return;
        // A troop that is turning spends its row on the turn and does not also move. This matches
        // the separate turn and move calls in the tests below.
        if (checkTDstatusTurn(country, troop) == 1)
            turnTacTroop(country, troop);
        else if (checkTDstatusMove(country, troop) == 1)
            procTacCorpsMove(country, troop);
    }

    // The point also goes into target slot 0. Building the course then sets either the move status
    // or the turn status, depending on the heading.
    static void course(WORD country, WORD troop, WORD x, WORD y) {
        const WORD point[2] = {x, y};
        setTDtarget(country, troop, point, 0);
        setTDmoveCourse(country, troop, point, 1, 1);
    }
};

// A ship at speed 150 makes two steps of 75 a call, as the speed-budget test shows. The 20-step
// leg therefore takes ten calls, and an eleventh is needed to see the arrival. The remaining 80
// steps take 40 calls plus one, which gives 41.
TEST_F(TacticalMovementTest, ASquadronGoesAFirstLegOf20StepsThenTheRestInOneLeg) {
    ship(0, 1, 100, 200, kEast, 150);
    ship(0, 2, 90, 200, kEast, 150);
    const WORD corps = squadron(0, {{1, place(0, 0)}, {2, place(0, 10)}}, kEast);
    setCorpsTarget(0, corps, 0, 200, 200);
    setCpDfMove(0, corps, 1);

    // Move state 1 starts a move. One call sets the first leg (state 4): the flagship's point lies
    // 20 steps along the line to (200, 200), and each member's point is its place round that
    // point.
    procTacMove(0, corps, 0);
    EXPECT_EQ(getCpDfMove(0, corps), 4);
    EXPECT_EQ(targetPointOf(0, 1), (Point{120, 200}));
    EXPECT_EQ(targetPointOf(0, 2), (Point{110, 200})); // 10 astern
    // Zero means members are still counted as moving, so the squadron keeps waiting.
    EXPECT_EQ(checkCpDfTroop(0, corps), 0);

    // Two units a turn: the leg takes ten turns, an eleventh finds them there, and the squadron
    // waits for both.
    int turns = 0;
    while (checkCpDfTroop(0, corps) == 0 && turns < 50) {
        procTacMove(0, corps, 0);
        // The state must stay at 4 for the whole leg. The squadron does not leave it until both
        // ships have reported arrival.
        ASSERT_EQ(getCpDfMove(0, corps), 4);
        troopTurn(0, 1);
        troopTurn(0, 2);
        ++turns;
    }
    EXPECT_EQ(turns, 11);
    EXPECT_EQ(positionOf(0, 1), (Point{120, 200}));
    EXPECT_EQ(positionOf(0, 2), (Point{110, 200}));
    EXPECT_TRUE(takeEvents().empty());

    // With the first leg done, one call starts the last leg (state 5) straight to the corps
    // target, again with each member at its place.
    procTacMove(0, corps, 0);
    EXPECT_EQ(getCpDfMove(0, corps), 5);
    EXPECT_EQ(targetPointOf(0, 1), (Point{200, 200}));
    EXPECT_EQ(targetPointOf(0, 2), (Point{190, 200}));
    turns = 0;
    while (checkCpDfTroop(0, corps) == 0 && turns < 100) {
        troopTurn(0, 1);
        troopTurn(0, 2);
        ++turns;
    }
    EXPECT_EQ(turns, 41);
    EXPECT_EQ(positionOf(0, 1), (Point{200, 200}));
    EXPECT_EQ(positionOf(0, 2), (Point{190, 200}));
    // The arrival event comes once for the squadron, not once per ship.
    EXPECT_EQ(takeEvents(), (Events{"目的地へ移動完了！！"}));

    // State 1 after arrival clears target slot 0 back to kNoStrTarget. The next call then drops
    // the squadron to state 0, idle.
    procTacMove(0, corps, 0);
    EXPECT_EQ(getCpDfMove(0, corps), 1);
    DWORD target = 0;
    getCpDtarget(0, corps, 0, &target);
    EXPECT_EQ(target, kNoStrTarget);
    procTacMove(0, corps, 0);
    EXPECT_EQ(getCpDfMove(0, corps), 0);
}

// Each member's place is worked out round the leg point. A place that falls off the map's edge or
// on a cell ships cannot enter is replaced by the leg point itself.
TEST_F(TacticalMovementTest, AMemberWhosePlaceCannotBeReachedTakesTheLegPoint) {
    TacMapSpec map;
    // Cells are 8 units square: 120 / 8 = 15 and 30 / 8 = 3, so starboard of (120, 20) by 10 lies
    // on this land.
    map.set(15, 3, kBattleLand); // under (120, 30)
    useMap(map);
    ship(0, 1, 100, 20, kEast, 150);
    ship(0, 2, 100, 10, kEast, 150);
    ship(0, 3, 100, 30, kEast, 150);
    ship(0, 4, 90, 20, kEast, 150);
    ship(0, 5, 100, 40, kEast, 150);
    const WORD corps = squadron(0,
                                {{1, place(0, 0)},
                                 {2, place(-20, 0)}, // port side, off the map's edge
                                 {3, place(10, 0)},  // starboard, on land
                                 {4, place(0, 10)},  // astern, at sea
                                 {5, place(20, 0)}}, // starboard, at sea
                                kEast);
    setCorpsTarget(0, corps, 0, 300, 20);
    setCpDfMove(0, corps, 1);
    // Heading east, port is north. Ship 2's place at y 20 - 20 = 0 lies off the edge, and ship 3's
    // at (120, 30) is on land, so both take the leg point (120, 20). Ship 4 goes 10 astern and
    // ship 5 goes 20 south.
    procTacMove(0, corps, 0);

    EXPECT_EQ(targetPointOf(0, 1), (Point{120, 20}));
    EXPECT_EQ(targetPointOf(0, 2), (Point{120, 20}));
    EXPECT_EQ(targetPointOf(0, 3), (Point{120, 20}));
    EXPECT_EQ(targetPointOf(0, 4), (Point{110, 20}));
    EXPECT_EQ(targetPointOf(0, 5), (Point{120, 40}));
    // Every member, the flagship included, either turns or moves off, never both and never
    // neither.
    for (WORD troop = 1; troop <= 5; ++troop)
        EXPECT_EQ(checkTDstatusMove(0, troop) + checkTDstatusTurn(0, troop), 1) << troop;
}

// Squadrons a and b move as one fleet with a's flagship as the reference, while the independent
// squadron c is left alone. In this test, places come from the fleet-relative offsets, not the
// squadron ones.
TEST_F(TacticalMovementTest, AFleetMovesItsSquadronsAsOneButNotAnIndependentOne) {
    ship(0, 1, 100, 300, kEast, 150);
    ship(0, 2, 90, 300, kEast, 150);
    ship(0, 3, 100, 310, kEast, 150);
    ship(0, 4, 100, 400, kEast, 150);
    const WORD fleet = newFleetData(0);
    const WORD a = squadron(0, {{1, 0}, {2, 0}}, 0);
    const WORD b = squadron(0, {{3, 0}}, 0);
    const WORD c = squadron(0, {{4, 0}}, 0);
    for (WORD corps : {a, b, c})
        setCpDnoFleet(0, corps, fleet);
    setCpDindepend(0, c);
    setFDnoFlagship(0, fleet, static_cast<BYTE>(a));
    // Places in the fleet: ship 2 astern of the flagship, ship 3 to starboard.
    const WORD places[4] = {place(0, 0), place(0, 10), place(10, 0), place(0, 0)};
    for (WORD troop = 1; troop <= 4; ++troop)
        setTDrelaFleet(0, troop, &places[troop - 1]);
    setCorpsTarget(0, a, 0, 150, 300);
    setFDfMove(0, fleet, 1);

    // The third argument 1 makes the call act on the fleet rather than a squadron. Like a
    // squadron, the fleet enters its first leg in state 4.
    procTacMove(0, fleet, 1);
    EXPECT_EQ(getFDfMove(0, fleet), 4);
    EXPECT_EQ(targetPointOf(0, 1), (Point{120, 300}));
    EXPECT_EQ(targetPointOf(0, 2), (Point{110, 300}));
    // Ship 3 belongs to squadron b but still takes its place relative to a's flagship: 10 to
    // starboard, which is south when heading east.
    EXPECT_EQ(targetPointOf(0, 3), (Point{120, 310}));
    EXPECT_EQ(targetPointOf(0, 4), (Point{kNoTargetPoint, kNoTargetPoint}));
    EXPECT_EQ(checkTDstatusMove(0, 4), 0);
    EXPECT_EQ(checkFDfTroop(0, fleet), 0);
    // Squadron a is no longer counted as moving on its own, since the fleet now does the counting.
    EXPECT_EQ(checkCpDfTroop(0, a), 1);
    // Squadron b is turned to the fleet's heading although it was created facing north.
    EXPECT_EQ(getCpDfDirection(0, b), kEast);

    // The loop runs until the fleet's move returns to state 1, with a cap of 100 calls so that a
    // stuck move ends the test.
    for (int turns = 0; getFDfMove(0, fleet) != 1 && turns < 100; ++turns) {
        procTacMove(0, fleet, 1);
        for (WORD troop = 1; troop <= 4; ++troop)
            troopTurn(0, troop);
    }
    EXPECT_EQ(positionOf(0, 1), (Point{150, 300}));
    EXPECT_EQ(positionOf(0, 2), (Point{140, 300}));
    EXPECT_EQ(positionOf(0, 3), (Point{150, 310}));
    EXPECT_EQ(positionOf(0, 4), (Point{100, 400}));
    EXPECT_EQ(takeEvents().size(), 1u); // the fleet's arrival, once
    procTacMove(0, fleet, 1);
    EXPECT_EQ(getFDfMove(0, fleet), 0);
}

// Closing up (state 3 becomes 7) sends each member to its place round the flagship's current
// position. The flagship itself stays put.
TEST_F(TacticalMovementTest, ClosingUpBringsTheMembersToTheFlagshipAndTurnsThemItsWay) {
    ship(0, 1, 200, 200, 0, 150);
    ship(0, 2, 150, 150, 0, 150);
    const WORD corps = squadron(0, {{1, place(0, 0)}, {2, place(10, 0)}}, 0);
    setCpDfMove(0, corps, 3);
    procTacMove(0, corps, 0);
    // State 7 is the closing-up phase. It returns to state 1 only when the members are in place
    // and facing the flagship's heading.
    EXPECT_EQ(getCpDfMove(0, corps), 7);
    EXPECT_EQ(targetPointOf(0, 2), (Point{210, 200})); // 10 to starboard, facing north
    // The flagship gets neither a move nor a turn, because it already stands at the reference
    // point.
    EXPECT_EQ(checkTDstatusMove(0, 1) + checkTDstatusTurn(0, 1), 0);

    int turns = 0;
    for (; getCpDfMove(0, corps) != 1 && turns < 100; ++turns) {
        procTacMove(0, corps, 0);
        troopTurn(0, 2);
    }
    EXPECT_LT(turns, 100);
    EXPECT_EQ(positionOf(0, 2), (Point{210, 200}));
    EXPECT_EQ(getTDfDirection(0, 2), 0);
    EXPECT_EQ(positionOf(0, 1), (Point{200, 200}));
}

// Each cell step costs a ship 75 and an air unit 450 from its speed. A diagonal course also starts
// the budget behind. For example, a ship at 150 starts at -30, so it has 120: one step of 75
// leaves 45, which is short of a second. An air unit at 900 starts at -186, so it has 714: one
// step of 450 leaves 264.
TEST_F(TacticalMovementTest, TheSpeedBudgetPaysForCellSteps) {
    struct Case {
        const char* what;
        bool air;
        WORD speed;
        WORD targetY; // the target lies 100 units east, and this far south
        int steps;
        int countLeft;
    };
    const Case cases[] = {
        {"a ship at 150 makes two steps of 75", false, 150, 100, 2, 0},
        {"a ship at 100 makes one and keeps 25", false, 100, 100, 1, 25},
        {"an air unit at 900 makes two steps of 450", true, 900, 100, 2, 0},
        {"a ship on a diagonal starts 30 behind", false, 150, 200, 1, 45},
        {"an air unit on a diagonal starts 186 behind", true, 900, 200, 1, 264},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearTTT();
        if (c.air) {
            ship(0, 1, 300, 300, 0, 0, unit::kCarrier);
            // The air unit is launched from the carrier set up just before it, in the air layer
            // (8).
            airborne(0, 2, unit::kTorpedoPlane, 1, 100, 100, 8);
        } else {
            ship(0, 2, 100, 100, 0, 0);
        }
        setTDspeedType(0, 2, kFull);
        setTDspeed(0, 2, c.speed);
        // Facing the course's own direction (east, or south-east for the diagonal) means
        // setTDmoveCourse sets a move, not a turn.
        setTDfDirection(0, 2, c.targetY == 100 ? 2 : 3);
        course(0, 2, 200, c.targetY);
        ASSERT_EQ(checkTDstatusMove(0, 2), 1);
        procTacCorpsMove(0, 2);
        // Every diagonal step moves one unit on both axes, so the southward shift equals the
        // number of steps.
        const WORD dy = c.targetY == 100 ? 0 : static_cast<WORD>(c.steps);
        EXPECT_EQ(positionOf(0, 2), (Point{static_cast<WORD>(100 + c.steps), static_cast<WORD>(100 + dy)}));
        // The count can be negative, as the -30 diagonal start in the course test shows, so it is
        // read back as a signed value.
        EXPECT_EQ(static_cast<std::int16_t>(getTDmCount(0, 2)), c.countLeft);
    }
}

// At speed 75 a ship makes one step a call, reaching x 104 after four calls. With factor 40, the
// fuel falls only on the second and fourth calls. No shortage event comes while fuel remains.
TEST_F(TacticalMovementTest, TheFuelFactorIsPaidEvery80) {
    setFuelFactor(unit::kShip, 40);
    ship(0, 1, 100, 100, kEast, 75);
    setTDfuel(0, 1, 10);
    course(0, 1, 200, 100);
    std::vector<WORD> fuel;
    for (int i = 0; i < 4; ++i) {
        procTacCorpsMove(0, 1);
        fuel.push_back(getTDfuel(0, 1));
    }
    EXPECT_EQ(fuel, (std::vector<WORD>{10, 9, 9, 8}));
    EXPECT_EQ(positionOf(0, 1), (Point{104, 100}));
    EXPECT_TRUE(takeEvents().empty());
}

// With factor 80, each call of one step costs one unit. When nothing is left, what happens depends
// on the kind and layer: an aircraft is lost, a submarine is ordered up to layer 4, and a surface
// ship simply drifts without an event. A submerged battery unit pays from its charge and leaves
// the fuel alone.
TEST_F(TacticalMovementTest, RunningDryDependsOnTheUnit) {
    struct Case {
        const char* what;
        WORD type;
        BYTE layer;
        WORD fuel;
        WORD battery;
        Events events;
        bool lost;
        BYTE layerOrdered;
        WORD fuelAfter;
        WORD batteryAfter;
    };
    const Case cases[] = {
        {"an aircraft falls",
         unit::kTorpedoPlane,
         8,
         0,
         0,
         {"我、燃料欠乏ノ為、 / 墜落ス。後ヲ頼ム・・"},
         true,
         0xFF,
         0,
         0},
        {"a submarine surfaces", unit::kSub, 2, 0, 0, {"燃料切れの為 / 浮上します"}, false, 4, 0, 0},
        {"a ship drifts", unit::kShip, 4, 0, 0, {}, false, 0xFF, 0, 0},
        {"a submerged battery pays, not the fuel",
         unit::kBatterySub,
         2,
         5,
         1,
         {"電池切れの為 / 浮上します"},
         false,
         0xFF,
         5,
         0},
        {"with charge left it just pays", unit::kBatterySub, 2, 5, 3, {}, false, 0xFF, 5, 2},
        {"a surfaced one pays fuel", unit::kBatterySub, 4, 5, 3, {}, false, 0xFF, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearTTT();
        // Each case sets its own unit type's factor, because the table row belongs to the type,
        // not the troop.
        setFuelFactor(c.type, 80);
        if (isAircraftKind(getUDtype(c.type))) {
            ship(0, 1, 300, 300, 0, 0, unit::kCarrier);
            airborne(0, 2, c.type, 1, 100, 100, c.layer);
        } else {
            ship(0, 2, 100, 100, 0, 0, c.type);
            setLayer(0, 2, c.layer);
        }
        setTDfDirection(0, 2, kEast);
        setTDspeedType(0, 2, kFull);
        // These speeds give exactly one step per call: 450 for an air unit and 75 for anything
        // else.
        setTDspeed(0, 2, isAircraftKind(getUDtype(c.type)) ? 450 : 75);
        setTDfuel(0, 2, c.fuel);
        setTDelec(0, 2, c.battery);
        course(0, 2, 200, 100);
        procTacCorpsMove(0, 2);
        EXPECT_EQ(takeEvents(), c.events);
        EXPECT_EQ(checkTDexistence(0, 2) == 0, c.lost);
        // A lost unit's other fields are not checked once it no longer exists.
        if (c.lost) continue;
        EXPECT_EQ(layerOrdered(0, 2), c.layerOrdered);
        EXPECT_EQ(getTDfuel(0, 2), c.fuelAfter);
        EXPECT_EQ(getTDelec(0, 2), c.batteryAfter);
    }
}

// Ships stand at x 4, heading west (6), with a course to x 0. One step onto x 3 leaves the battle.
// Any other troop that goes with the mover, such as its formation or carried aircraft, ends at the
// mover's new position.
TEST_F(TacticalMovementTest, StepingOverTheEdgeLeavesTheBattle) {
    struct Case {
        const char* what;
        WORD mover;
        std::vector<WORD> leaving;
        std::vector<WORD> staying;
    };
    // Troop 1 leads, 2 follows and carries aircraft 4; 3 sails in another squadron.
    const Case cases[] = {
        {"a lead takes its formation and cargo", 1, {1, 2, 4}, {3}},
        {"a member leaves alone with its cargo", 2, {2, 4}, {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearTTT();
        allclrCorpsData(0);
        ship(0, 1, 4, 200, 6, 75);
        ship(0, 2, 4, 210, 6, 75, unit::kCarrier);
        ship(0, 3, 4, 220, 6, 75);
        // Aircraft 4 rides aboard troop 2, the carrier, so it leaves whenever troop 2 does.
        embark(0, 4, unit::kCarried, 2);
        const WORD corps = squadron(0, {{1, place(0, 0)}, {2, place(10, 0)}}, 6);
        squadron(0, {{3, place(0, 0)}}, 6);
        // Two members counted as still to move. When only the member leaves, the count drops to
        // one, which the last checks below read back.
        setCpDfTroop(0, corps, 1);
        setCpDfTroop(0, corps, 2);

        WORD from[2] = {0, 0};
        getTDposition(0, c.mover, from);
        course(0, c.mover, 0, from[1]);
        procTacCorpsMove(0, c.mover);
        EXPECT_EQ(takeEvents(), (Events{"戦闘区域より離脱！！"}));
        for (WORD t : c.leaving) {
            // Status2 bit 0x04 is set on each troop that left, alongside clearing its entered flag
            // and its move status.
            EXPECT_EQ(getTDstatus2(0, t) & 0x04, 0x04) << t;
            EXPECT_EQ(checkTDenter(0, t), 0) << t;
            EXPECT_EQ(positionOf(0, t), (Point{3, from[1]})) << t;
            EXPECT_EQ(checkTDstatusMove(0, t), 0) << t;
        }
        for (WORD t : c.staying)
            EXPECT_EQ(checkTDenter(0, t), 1) << t;
        // A member that left is no longer waited for; a lead's squadron has left whole.
        EXPECT_EQ(checkCpDenter(0, corps), c.mover == 1 ? 0 : 1);
        if (c.mover == 2) {
            EXPECT_EQ(checkCpDfTroop(0, corps), 0);
            resetCpDfTroop(0, corps, 1); // only the lead was still counted
            EXPECT_EQ(checkCpDfTroop(0, corps), 1);
        }
    }
}

// setTDmoveCourse either starts a run, filling work slots 1 and 2 with the distance to go and
// setting a starting count, or sets a turn with the wanted heading in slot 3. Slots it does not
// touch keep the 0xFFFF put there first. For example, from (100, 100) to (150, 110), slots 1 and 2
// hold 50 and 10.
TEST_F(TacticalMovementTest, ACourseEitherTurnsOrRuns) {
    ship(0, 1, 100, 100, kEast, 150);
    ship(1, 1, 100, 100, kEast, 150);
    struct Case {
        const char* what;
        WORD x, y;
        BYTE heading;
        bool moving;
        bool turning;
        int count;
        std::vector<WORD> work;
    };
    // Standing on the point still sets a move, with a count of 450. A diagonal starts at -30. A
    // point behind, or steeply to the north-west, gives a turn to heading 6 or 0, since (90, 40)
    // lies 60 north against 10 west.
    const Case cases[] = {
        {"already on the point", 100, 100, kEast, true, false, 450, {}},
        {"facing the point", 150, 110, kEast, true, false, 0, {0, 50, 10, 0}},
        {"facing a diagonal", 150, 150, 3, true, false, -30, {0, 50, 50, 0}},
        {"facing away", 50, 90, kEast, false, true, 0, {0xFFFF, 0xFFFF, 0xFFFF, 6}},
        {"north-west and steep", 90, 40, kEast, false, true, 0, {0xFFFF, 0xFFFF, 0xFFFF, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Work slots and the count are preset to values the call may overwrite, so each case shows
        // exactly which ones it writes.
        for (WORD i = 0; i < 4; ++i)
            setTDwMove(0, 1, i, 0xFFFF);
        setTDmCount(0, 1, 7);
        setTDfDirection(0, 1, c.heading);
        const WORD point[2] = {c.x, c.y};
        setTDmoveCourse(0, 1, point, 1, 1);
        EXPECT_EQ(checkTDstatusMove(0, 1) == 1, c.moving);
        EXPECT_EQ(checkTDstatusTurn(0, 1) == 1, c.turning);
        EXPECT_EQ(static_cast<std::int16_t>(getTDmCount(0, 1)), c.count);
        if (!c.work.empty()) {
            std::vector<WORD> work;
            for (WORD i = 0; i < 4; ++i)
                work.push_back(getTDwMove(0, 1, i));
            EXPECT_EQ(work, c.work);
        }
    }

    // No point: only a unit to follow makes a course; the follow mark always does.
    const WORD none[2] = {kNoTargetPoint, kNoTargetPoint};
    // Without a point and without a unit to follow, no course is built.
    setTDmoveCourse(0, 1, none, 1, 1);
    EXPECT_EQ(checkTDstatusMove(0, 1), 0);
    setTDmCountry(0, 1, 2);
    setTDmTroop(0, 1, 2);
    setTDmoveCourse(0, 1, none, 1, 1);
    EXPECT_EQ(checkTDstatusMove(0, 1), 1);
    // The follow mark sets a move even with the follow country cleared on the next line.
    const WORD follow[2] = {0xF0BF, 0xF0BF};
    setTDmCountry(0, 1, 0);
    setTDmoveCourse(0, 1, follow, 1, 1);
    EXPECT_EQ(checkTDstatusMove(0, 1), 1);
}

// With a turn value of 30, one call turns two eighths, taking the shorter way round: north to west
// goes through 7 to 6, not through 1 to 5.
TEST_F(TacticalMovementTest, TurningTakesTheShorterWayAtTheTurnSpeed) {
    pgetUDrecord(unit::kShip)[unit_field::kTurn] = 30;
    ship(0, 1, 100, 100, 0, 150);
    course(0, 1, 50, 100); // west: 0 -> 7 -> 6
    ASSERT_EQ(checkTDstatusTurn(0, 1), 1);
    turnTacTroop(0, 1);
    EXPECT_EQ(getTDfDirection(0, 1), 6);
    EXPECT_EQ(checkTDstatusMove(0, 1), 1);
    // The count is left at 0 after the turn.
    EXPECT_EQ(getTDmCount(0, 1), 0);

    setTDfDirection(0, 1, 0);
    // From north to south-east is three eighths, so the first call stops at 2 with the turn still
    // set, and the second call reaches 3.
    course(0, 1, 150, 150); // south-east: 0 -> 1 -> 2, then 3 on the next turn
    turnTacTroop(0, 1);
    EXPECT_EQ(getTDfDirection(0, 1), 2);
    EXPECT_EQ(checkTDstatusTurn(0, 1), 1);
    turnTacTroop(0, 1);
    EXPECT_EQ(getTDfDirection(0, 1), 3);
    EXPECT_EQ(checkTDstatusMove(0, 1), 1);
    // The ship moved two diagonal steps at speed 150, not the one step of the speed-budget
    // diagonal case. That indicates no diagonal starting penalty after the turns.
    procTacCorpsMove(0, 1);
    EXPECT_EQ(positionOf(0, 1), (Point{102, 102}));
}

// The troop is on an all-land map, so a land unit can move freely. Reaching its first point does
// not end the order: the troop marks status bit 0x80 and takes up the next target slot as its
// target point.
TEST_F(TacticalMovementTest, AUnitOnItsOwnTakesUpItsNextPointWhenItArrives) {
    TacMapSpec land;
    std::fill(land.cells.begin(), land.cells.end(), kBattleLand);
    useMap(land);
    ship(0, 1, 100, 100, kEast, 150, unit::kDivision);
    setTDtype(0, 1, kAtBaseType);
    const WORD first[2] = {102, 100};
    const WORD second[2] = {102, 110};
    setTDtarget(0, 1, first, 0);
    setTDtarget(0, 1, second, 1);
    setTDmoveCourse(0, 1, first, 1, 1);
    procTacCorpsMove(0, 1);
    EXPECT_EQ(positionOf(0, 1), (Point{102, 100}));
    procTacCorpsMove(0, 1);
    // Bit 0x80 marks that a next point is waiting. The course is only built at the next order
    // step.
    EXPECT_EQ(getTDstatus(0, 1) & 0x80, 0x80);
    EXPECT_EQ(targetPointOf(0, 1), (Point{102, 110}));
    EXPECT_TRUE(takeEvents().empty());

    // The next order step gives the course; at the last point the player is told.
    stepTroopOrderFlags(0, 1);
    EXPECT_EQ(getTDstatus(0, 1) & 0xC0, 0);
    EXPECT_EQ(checkTDstatusTurn(0, 1), 1);
    turnTacTroop(0, 1);
    // Ten steps south at two a call take five calls, and a sixth sees the arrival. This is the
    // last point, so the arrival event is raised.
    for (int i = 0; i < 6; ++i)
        procTacCorpsMove(0, 1);
    EXPECT_EQ(positionOf(0, 1), (Point{102, 110}));
    EXPECT_EQ(takeEvents(), (Events{"目的地へ移動完了！！"}));
    // Past the last point, the order step leaves the troop idle.
    stepTroopOrderFlags(0, 1);
    EXPECT_EQ(getTDstatus(0, 1) & 0xC0, 0);
    EXPECT_EQ(checkTDstatusMove(0, 1), 0);
    EXPECT_EQ(checkTDstatusTurn(0, 1), 0);
}

// The target (180, 100) lies in cell (22, 12), inside a closed ring of land. No route exists, so
// the troop runs up to the wall and its course ends without a detour.
TEST_F(TacticalMovementTest, AWalledInTargetGivesNoRouteAndTheTroopStops) {
    TacMapSpec map;
    for (int y = 10; y <= 14; ++y)
        for (int x = 20; x <= 24; ++x)
            if (x == 20 || x == 24 || y == 10 || y == 14) map.set(x, y, kBattleLand);
    useMap(map); // a ring of land round (22, 12)
    ship(0, 1, 140, 100, kEast, 150);
    course(0, 1, 180, 100);
    for (int i = 0; i < 20; ++i)
        troopTurn(0, 1);
    // x 159 is the last unit before cell 20 (160 / 8), the ring's west side.
    EXPECT_EQ(positionOf(0, 1), (Point{159, 100}));
    EXPECT_EQ(checkTDstatusMove(0, 1), 0);
    EXPECT_EQ(getTDfMove(0, 1), kMoveCourseEnded);
    EXPECT_EQ(checkTDdefrag(0, 1), 0);
    WORD route[2] = {0, 0};
    EXPECT_EQ(getRouteEntry(0, 1, route), 0);
    // The route table's last byte stays 0. This shows the failed search did not claim a route
    // slot.
    EXPECT_EQ(viewRouteTable().back(), 0); // no slot was taken
}

// The wall covers cells (20, 5) to (20, 20), across the straight line at cell row 12. The ship
// must go round its northern end, through row 4, and still finish on the target.
TEST_F(TacticalMovementTest, ABlockedLineTurnsIntoADetourRoundTheWall) {
    TacMapSpec map;
    for (int y = 5; y <= 20; ++y)
        map.set(20, y, kBattleLand); // a wall across the way, open 8 cells to the north
    useMap(map);
    ship(0, 1, 140, 100, kEast, 150);
    course(0, 1, 200, 100);
    std::vector<Point> path;
    // The loop runs until the troop neither moves nor turns, capped at 200 rows.
    for (int i = 0; i < 200 && checkTDstatusMove(0, 1) + checkTDstatusTurn(0, 1) != 0; ++i) {
        troopTurn(0, 1);
        path.push_back(positionOf(0, 1));
    }
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), (Point{200, 100}));
    int northmost = 64;
    for (const Point& p : path) {
        // Positions are divided by 8 to give cells. No step may enter a wall cell.
        EXPECT_FALSE(p[0] / 8 == 20 && p[1] / 8 >= 5 && p[1] / 8 <= 20) << p[0] << "," << p[1];
        northmost = std::min(northmost, p[1] / 8);
    }
    EXPECT_EQ(northmost, 4); // round the wall's nearer end
    // The detour flag is cleared once the target is reached.
    EXPECT_EQ(checkTDdefrag(0, 1), 0);
}

// A prepared route entry is copied into the first slot of the route table, and the troop is
// flagged as on a route. Its first course point (92, 84) is the route cell's corner, and the final
// target is kept separately in target slot 0.
TEST_F(TacticalMovementTest, ATroopSteersFromRouteCellToRouteCellThenForItsTarget) {
    ship(0, 1, 84, 84, kEast, 150);
    auto table = viewRouteTable();
    const BYTE entry[kRouteEntrySize] = {1, 1, 0, 11, 10, 0, 4, 255, 255, 255, 255, 255, 255, 255};
    std::copy(std::begin(entry), std::end(entry), table.begin());
    setTDdefrag(0, 1);
    const WORD target[2] = {120, 108};
    setTDtarget(0, 1, target, 0);
    const WORD first[2] = {92, 84};
    setTDmoveCourse(0, 1, first, 1, 0);

    std::vector<Point> path;
    for (int i = 0; i < 40 && checkTDstatusMove(0, 1) + checkTDstatusTurn(0, 1) != 0; ++i) {
        troopTurn(0, 1);
        path.push_back(positionOf(0, 1));
    }
    ASSERT_GE(path.size(), 4u);
    // 8 units at two steps a call take four calls, so the fourth recorded position is the first
    // route point.
    EXPECT_EQ(path[3], (Point{92, 84}));                                       // the route's cell (11, 10)
    EXPECT_NE(std::find(path.begin(), path.end(), Point{92, 92}), path.end()); // then one cell down
    EXPECT_EQ(path.back(), (Point{120, 108}));
    EXPECT_EQ(checkTDdefrag(0, 1), 0);
}

// The troop follows an attack target through the follow mark. It steps towards the target while
// the target stands. Once the target is gone, the course ends where the troop is, attack bit 0x02
// is set, and the target country is cleared.
TEST_F(TacticalMovementTest, FollowingALostAttackTargetEndsTheCourse) {
    ship(0, 1, 100, 100, kEast, 150);
    ship(1, 2, 200, 100, kEast, 0);
    setTDtCountry(0, 1, 2);
    setTDtTroop(0, 1, 3);
    course(0, 1, 0xF0BF, 0xF0BF);
    procTacCorpsMove(0, 1);
    // One call at speed 150 is two steps east towards the target at (200, 100).
    EXPECT_EQ(positionOf(0, 1), (Point{102, 100}));
    EXPECT_EQ(getTDfMove(0, 1), kMoveFollowsAttackTarget);

    // Clearing bit 0x01 on the target is enough for the follower to treat it as lost.
    bresetTDstatus(1, 2, 0x01); // sunk
    procTacCorpsMove(0, 1);
    EXPECT_EQ(positionOf(0, 1), (Point{102, 100}));
    EXPECT_EQ(checkTDstatusMove(0, 1), 0);
    EXPECT_EQ(getTDsAttack(0, 1) & 0x02, 0x02);
    EXPECT_EQ(getTDtCountry(0, 1), 0);
}

// Diving to layer 2 from the surface goes one layer per step. While between layers, the speed is
// halved (16 to 8) and bit 0x40 of the up-down flags is set. On arrival, the flags are cleared and
// status bit 0x40 is set instead.
TEST_F(TacticalMovementTest, DivingGoesAClassForEvery60AndSlowsBelowTheSurface) {
    storeLe16(pgetUDrecord(unit::kSub) + unit_field::kDescent, 70);
    ship(0, 1, 100, 100, kEast, 16, unit::kSub);
    // adjustTDspeed brings the computed speed in line with the set one before the dive, so the
    // halving can be checked against 16.
    adjustTDspeed(0, 1);
    ASSERT_EQ(compTDspeed(0, 1), 16);
    moveTDcPosition(0, 1, 2, 0);
    stepTDupDown(0, 1);
    EXPECT_EQ(getTDcPosition(0, 1), 3);
    EXPECT_EQ(compTDspeed(0, 1), 8);
    EXPECT_EQ(getTDfUpDown1(0, 1) & 0x40, 0x40);
    stepTDupDown(0, 1);
    EXPECT_EQ(getTDcPosition(0, 1), 2);
    EXPECT_EQ(getTDfUpDown1(0, 1), 0);
    EXPECT_EQ(getTDstatus(0, 1) & 0x40, 0x40);
}

// An idle air unit goes home when its fuel is below 100, or when it is a computer country's strike
// or air attack. The player's strike keeps waiting. Each country has its own carrier to return to.
TEST_F(TacticalMovementTest, AnIdleAirUnitLowOnFuelOrAComputerStrikeGoesHome) {
    ship(0, 1, 300, 300, 0, 0, unit::kCarrier);
    ship(1, 1, 400, 300, 0, 0, unit::kCarrier);
    struct Case {
        const char* what;
        WORD country;
        WORD fuel;
        BYTE op;
        BYTE after;
    };
    const Case cases[] = {
        {"enough fuel", 0, 300, kOpPatrol, kOpPatrol},
        {"fuel below 100", 0, 99, kOpPatrol, kOpReturn},
        {"the player's strike waits", 0, 300, kOpStrike, kOpStrike},
        {"a computer strike goes home", 1, 300, kOpStrike, kOpReturn},
        {"a computer air attack goes home", 1, 300, kOpAirAttack, kOpReturn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Troop 2 is entered again for each case, so every case starts from its own fuel and
        // operation.
        airborne(c.country, 2, unit::kTorpedoPlane, 1, 100, 100, 8);
        setTDspeedType(c.country, 2, kFull);
        setTDfuel(c.country, 2, c.fuel);
        setTDfOperation(c.country, 2, c.op);
        stepAirStandby(c.country, 2);
        EXPECT_EQ(getTDfOperation(c.country, 2), c.after);
    }
    // Drops any events the standby steps raised.
    takeEvents();
}

// walkTacLine moves the point at most n unit steps towards the target. It returns 1 if it stopped
// short and 0 if the target was reached, including when starting on it. The shorter axis advances
// in proportion: from (100, 100) towards (140, 120), 20 steps reach (120, 110); towards (60, 70),
// 8 steps move 8 west and 6 north.
TEST(TacticalLine, WalkingStopsAtTheTargetOrAfterNSteps) {
    struct Case {
        WORD from[2];
        WORD to[2];
        int n;
        int result;
        WORD at[2];
    };
    const Case cases[] = {
        {{100, 100}, {200, 100}, 20, 1, {120, 100}}, {{100, 100}, {110, 100}, 20, 0, {110, 100}},
        {{100, 100}, {100, 100}, 20, 0, {100, 100}}, {{100, 100}, {140, 120}, 20, 1, {120, 110}},
        {{100, 100}, {90, 60}, 40, 0, {90, 60}},     {{100, 100}, {60, 70}, 8, 1, {92, 94}},
    };
    for (const Case& c : cases) {
        WORD p[2] = {c.from[0], c.from[1]};
        EXPECT_EQ(walkTacLine(p, c.to, c.n), c.result);
        EXPECT_EQ((Point{p[0], p[1]}), (Point{c.at[0], c.at[1]}));
    }
}

// ---- through the tactical mode's phase cycle ----

// Positions of the player's fleet in the battle test save, taken each time a turn reaches its
// per-turn update (row 5, after the movement rows).
struct FleetRun {
    // Fleet index of the player's fleet found in the save.
    WORD fleet = 0;
    // Troop numbers of the ships followed. This order is also the order of each recorded turn's
    // positions.
    std::vector<WORD> ships;
    // One entry per recorded turn: every followed ship's position at that moment.
    std::vector<std::vector<Point>> turns;
    // The fleet's move state at each recorded turn, aligned with the positions.
    std::vector<BYTE> states;
};
// The record is global because the mode handler is a plain function with no user data to carry it.
FleetRun gRun;
// More than a battle's 240 turns.
constexpr std::size_t kMostTurns = 300;

// Wraps the main window's handler. When a next-row message takes the phase from 4 to 5, it records
// every followed ship's position and the fleet's move state, up to kMostTurns entries.
LRESULT recordFleetTurns(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled) {
    // The phase is read before the call, because the handler itself advances it.
    const BYTE before = gTacPhase;
    const LRESULT result = handleMainWindowMessage(window, message, wParam, lParam, handled);
    if (message == kMsgTacNextRow && before == 4 && gTacPhase == 5 && gRun.turns.size() < kMostTurns) {
        std::vector<Point> at;
        for (WORD troop : gRun.ships) {
            WORD p[2] = {0, 0};
            getTDposition(0, troop, p);
            at.push_back({p[0], p[1]});
        }
        gRun.turns.push_back(at);
        gRun.states.push_back(getFDfMove(0, gRun.fleet));
    }
    return result;
}

class TacticalMovementCycleTest : public qorv::test::MainWindowFixture {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        openMainWindow("tactical_movement_cycle");
    }
    void TearDown() override {
        // Scheduled messages are dropped and the main mode reset before the window closes.
        headless().clearScheduled();
        gMainMode = 0;
        closeMainWindow();
        WindowTest::TearDown();
    }
};

// The fleet's lead squadron is given a point 32 units away in open sea; turn by turn its ships close on their
// places round it, the first leg of 20 steps and then the rest, and end there in formation.
TEST_F(TacticalMovementCycleTest, ThePlayersFleetReachesItsTargetInFormationTurnByTurn) {
    const std::string save = std::string(getSrcPath()) + "game/tacbattle.ktq";
    // Without the save, the test is skipped rather than failed.
    if (!std::filesystem::exists(save)) QORV_MISSING("the build's data tree has no battle test save");
    ASSERT_EQ(loadAllData(save.c_str()), 1) << save;
    // The player's fleet in the battle and its ships.
    gRun = {};
    bool found = false;
    // Takes the first of country 0's corps in battle that is entered and belongs to a fleet. A
    // fleet number of kFleetsPerCountry or more means no fleet.
    for (WORD i = 0; i < getTTTcorpsCount() && !found; ++i) {
        WORD c = 0, corps = 0;
        getTTTcorps(i, &c, &corps);
        if (c != 0 || checkCpDenter(0, corps) == 0 || getCpDnoFleet(0, corps) >= kFleetsPerCountry) continue;
        gRun.fleet = getCpDnoFleet(0, corps);
        found = true;
    }
    ASSERT_TRUE(found);
    const WORD lead = getFDnoFlagship(0, gRun.fleet);
    // The lead squadron's flagship is the reference ship: its fleet place is the origin for every
    // other ship's place.
    const WORD reference = getCpDnoFlagship(0, lead);
    for (WORD i = 0; i < getTTTtroopCount(); ++i) {
        WORD c = 0, t = 0;
        getTTTtroop(i, &c, &t);
        // Keeps country 0's entered troops whose unit type has any of the 0xA0 bits, in table
        // order, and then only those in the fleet's squadrons that are not independent.
        if (c != 0 || checkTDenter(0, t) == 0 || (getUDtype(getTDnoUnit(0, t)) & 0xA0) == 0) continue;
        const WORD corps = getTDnoCorps(0, t);
        if (corps < kSquadronsPerPower && getCpDnoFleet(0, corps) == gRun.fleet &&
            checkCpDindepend(0, corps) == 0)
            gRun.ships.push_back(t);
    }
    ASSERT_GE(gRun.ships.size(), 2u);

    // A point 32 units from the fleet, and each ship's place round it facing the way there: straight
    // ahead, or in the first direction round from there whose point and places are all open sea.
    BYTE heading = getCpDfDirection(0, lead);
    WORD start[2] = {0, 0};
    getTDposition(0, reference, start);
    WORD referencePlace = 0;
    getTDrelaFleet(0, reference, &referencePlace);
    // Each ship's place round the point, or the point itself for a place ships cannot take.
    auto placesAround = [&](const WORD* point, bool* allOpen) {
        std::vector<Point> places;
        for (WORD troop : gRun.ships) {
            WORD p[2] = {point[0], point[1]};
            WORD own = 0;
            getTDrelaFleet(0, troop, &own);
            if (troop != reference) offsetInFormation(p, own, referencePlace, heading);
            const BYTE kind = getUDtype(getTDnoUnit(0, troop));
            const bool offMap = p[0] < 4 || p[0] > 508 || p[1] < 4 || p[1] > 508;
            if (checkMGmove(getMCcode(p[0] / 8, p[1] / 8), kind) == 0 || (troop != reference && offMap)) {
                p[0] = point[0];
                p[1] = point[1];
                if (allOpen != nullptr) *allOpen = false;
            }
            places.push_back({p[0], p[1]});
        }
        return places;
    };
    WORD target[2] = {0, 0};
    bool open = false;
    const BYTE ahead0 = heading;
    // Tries the current heading first, then each of the other seven clockwise. It takes the first
    // where the point 32 ahead and every place round it are open.
    for (BYTE turn = 0; turn < 8 && !open; ++turn) {
        heading = static_cast<BYTE>((ahead0 + turn) & 7);
        POINT ahead{start[0], start[1]};
        offsetPosByDirection(&ahead, 0, 32, heading);
        target[0] = static_cast<WORD>(ahead.x);
        target[1] = static_cast<WORD>(ahead.y);
        open = true;
        placesAround(target, &open);
    }
    ASSERT_TRUE(open) << "open sea round the fleet";
    WORD leg[2] = {start[0], start[1]};
    // The target is 32 units away, so a 20-step walk must stop short and return 1. The result is
    // the first leg's point.
    ASSERT_EQ(walkTacLine(leg, target, 20), 1);
    const std::vector<Point> legPlaces = placesAround(leg, nullptr);
    const std::vector<Point> places = placesAround(target, nullptr);
    // Packed as for setCorpsTarget: x low, y high.
    const DWORD packed = static_cast<DWORD>(target[0]) | static_cast<DWORD>(target[1]) << 16;
    setCpDtarget(0, lead, 0, &packed);
    setFDfMove(0, gRun.fleet, 1);

    // Report mode 2 keeps unit events from interrupting the run.
    setReportMode(2); // no unit events in the way
    acknowledgeNotices();
    setGameModeHandlerForTest(2, recordFleetTurns);
    // Switching to mode 2 opens the tactical input. The resume command then starts the phase cycle
    // that drives recordFleetTurns.
    PostMessageA(main_, kMsgSetMode, 2, 1);
    platform::pumpReadyMessages();
    ASSERT_EQ(gTacInputOpen, 1);
    SendMessageA(main_, WM_COMMAND, kCmdTacResume, 0);
    // Runs in 40-unit slices, at most 400 of them. It stops when the mode leaves 2 or the fleet's
    // recorded state reaches 0.
    for (int slice = 0; slice < 400 && gMainMode == 2 && (gRun.states.empty() || gRun.states.back() != 0);
         ++slice)
        platform::runFor(40);
    ASSERT_FALSE(gRun.turns.empty());
    EXPECT_EQ(gRun.states.back(), 0) << "the fleet's move ran out of turns";

    // Turn by turn no ship falls back from its place for the leg under way (the first leg's while
    // the fleet is in state 4, the last one's after), and the states run 4, 5, 1, 0 in order. The
    // save's fleet stands near the coast, so places of the first leg that fall on land fall back to
    // the leg point and those ships move out to their places on the last.
    auto distance = [](const Point& a, const Point& b) {
        return std::max(std::abs(a[0] - b[0]), std::abs(a[1] - b[1]));
    };
    EXPECT_EQ(gRun.states.front(), 4);
    for (std::size_t turn = 1; turn < gRun.turns.size(); ++turn) {
        const BYTE was = gRun.states[turn - 1], now = gRun.states[turn];
        EXPECT_TRUE(now == was || (was == 4 && now == 5) || (was == 5 && now == 1) || (was == 1 && now == 0))
            << int(was) << " then " << int(now) << " at turn " << turn;
        // During the first leg (state 4), ships are measured against the leg places, and
        // afterwards against the final places.
        const std::vector<Point>& goal = now == 4 ? legPlaces : places;
        for (std::size_t s = 0; s < gRun.ships.size(); ++s)
            EXPECT_LE(distance(gRun.turns[turn][s], goal[s]), distance(gRun.turns[turn - 1][s], goal[s]))
                << "ship " << gRun.ships[s] << " turn " << turn;
    }
    // The turn before the last leg began, every ship stood in its place round the first leg's point.
    const auto lastLeg = std::find(gRun.states.begin(), gRun.states.end(), 5);
    ASSERT_NE(lastLeg, gRun.states.end()) << "a first leg, then the last";
    ASSERT_NE(lastLeg, gRun.states.begin());
    // The recorded turn just before the first state 5 is the last one of the first leg.
    const std::size_t legEnd = static_cast<std::size_t>(lastLeg - gRun.states.begin()) - 1;
    for (std::size_t s = 0; s < gRun.ships.size(); ++s) {
        EXPECT_EQ(gRun.turns[legEnd][s], legPlaces[s]) << "ship " << gRun.ships[s];
        EXPECT_EQ(gRun.turns.back()[s], places[s]) << "ship " << gRun.ships[s];
    }
    // Leaves the battle, so teardown starts from the main mode.
    SendMessageA(main_, kMsgBattleLeave, 0, 0);
}

class MakeIndependentTest : public qorv::test::BattleSetupTest {
  protected:
    // Country 1's fleet: the flagship squadron of one transport (heading 3) and a squadron of two
    // ships (heading 6), every ship at speed 1 in the battle.
    void SetUp() override {
        BattleSetupTest::SetUp();
        fleet_ = fleetOf(1, {unit::kTransport}, 0);
        flagship_ = getFDnoFlagship(1, fleet_);
        second_ = newCorpsData(1, fleet_);
        // Clears status bit 0x02 on the new squadron, as for the flagship squadron.
        bresetCpDstatus(1, second_, 0x02);
        for (int i = 0; i < 2; ++i) {
            const WORD troop = newTroopData(1, second_, unit::kShip);
            setTDnum(1, troop, 1);
            // The first troop added becomes the flagship, since the squadron has none yet. The
            // second leaves it as is.
            if (getCpDnoFlagship(1, second_) >= kNoSquadron) setCpDnoFlagship(1, second_, troop);
            ships_.push_back(troop);
        }
        // A transport's 12 knots against the ships' 30.
        setCpDmaxSpeed(1, flagship_, 12);
        setCpDmaxSpeed(1, second_, 30);
        setCpDfDirection(1, flagship_, 3);
        setCpDfDirection(1, second_, 6);
        for (WORD corps : {flagship_, second_})
            for (WORD troop : listTroopsOf(1, corps, 0)) {
                bringIn(1, troop, 240, 400, 4);
                setTDspeed(1, troop, 1);
            }
    }
    // The fleet's count of members still to move, read by counting it down.
    int membersToMove() const {
        int n = 0;
        while (checkFDfTroop(1, fleet_) == 0 && n < 300) {
            resetFDfTroop(1, fleet_);
            ++n;
        }
        return n;
    }

    WORD fleet_ = 0;
    WORD flagship_ = 0;
    WORD second_ = 0;
    std::vector<WORD> ships_;
};

// In the forming-up states 4, 5 and 7, the fleet drops one from its count for each ship of the
// leaving squadron that is moving or turning. A ship doing both counts once, for example state 7
// goes from 5 to 4. In states 1, 3 and 0 the count stays. The count does not go below zero: 1 with
// two moving ships gives 0.
TEST_F(MakeIndependentTest, TheFleetForgetsTheMembersThatMovedWhileItFormsUp) {
    struct Case {
        BYTE fleetMove;
        bool moved0, turned0, moved1, turned1;
        int before, after;
    };
    const Case cases[] = {
        {4, true, false, false, false, 5, 4}, {5, true, false, false, true, 5, 3},
        {7, true, true, false, false, 5, 4},  {4, false, false, false, false, 5, 5},
        {1, true, false, true, false, 5, 5},  {3, true, true, true, true, 5, 5},
        {0, true, false, true, false, 5, 5},  {4, true, false, true, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "move flag " << int{c.fleetMove} << ", " << c.before << " to move");
        // Each case starts with the squadron back in the fleet, so makeCpDindependent acts afresh.
        resetCpDindepend(1, second_);
        setFDfMove(1, fleet_, c.fleetMove);
        // The count is cleared, then raised to the case's starting value one member at a time.
        clrFDfTroop(1, fleet_);
        for (int i = 0; i < c.before; ++i)
            setFDfTroop(1, fleet_);
        const bool moved[2] = {c.moved0, c.moved1};
        const bool turned[2] = {c.turned0, c.turned1};
        for (std::size_t i = 0; i < 2; ++i) {
            moved[i] ? setTDstatusMove(1, ships_[i]) : resetTDstatusMove(1, ships_[i]);
            turned[i] ? setTDstatusTurn(1, ships_[i]) : resetTDstatusTurn(1, ships_[i]);
        }
        makeCpDindependent(1, second_);
        EXPECT_EQ(membersToMove(), c.after);
        EXPECT_EQ(checkCpDindepend(1, second_), 1);
    }
}

// Leaving the fleet, the squadron's ships take its own maximum speed of 30, and the fleet's
// maximum falls to the 12 of what remains. The squadron also takes the flagship squadron's
// heading, 3.
TEST_F(MakeIndependentTest, TheSquadronTakesItsOwnSpeedAndTheFlagshipsHeading) {
    setFDmaxSpeed(1, fleet_, 999);
    makeCpDindependent(1, second_);
    EXPECT_EQ(checkCpDindepend(1, flagship_), 0);
    EXPECT_EQ(getFDmaxSpeed(1, fleet_), 12);
    for (WORD troop : ships_)
        EXPECT_EQ(getTDspeed(1, troop), 30);
    EXPECT_EQ(getTDspeed(1, getCpDnoFlagship(1, flagship_)), 12) << "the fleet at the speed of the rest";
    EXPECT_EQ(getCpDfDirection(1, second_), 3);
}

} // namespace

// ---- the order dialog ----

namespace {} // namespace
