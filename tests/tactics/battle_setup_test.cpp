// Battle set-up on a small battle (support/battle_setup_fixture.h).
#include "tactics/battle_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_lifecycle.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "support/battle_setup_fixture.h"
#include "support/scripted_random.h"
#include "tactics/tactical_ground_orders.h"

namespace {

using qorv::test::BattleSetupTest;
using qorv::test::ScriptedRandom;
namespace unit = qorv::test::combat_unit;

TEST_F(BattleSetupTest, EnteringKeepsThePointOnTheMapAndMarksArrivingAircraft) {
    baseBattle(0);
    makeTroop(0, 3, unit::kShip);
    makeTroop(0, 4, unit::kBomber);
    // Both coordinates lie off the map. Entering raises x 2 to 8 and lowers y 600 to 504, which
    // keeps the point on the map.
    const WORD far[2] = {2, 600};
    ASSERT_EQ(enterTacTroop(0, 3, far, 2, 1), 1);
    EXPECT_EQ(at(0, 3), (std::vector<WORD>{8, 504}));
    // The fourth argument, 2, is stored as the troop's facing direction.
    EXPECT_EQ(getTDfDirection(0, 3), 2);
    EXPECT_EQ(getTDcPosition(0, 3), 4);
    // Bits 1 to 3 of status2 hold 0x02 for this ship. The bomber below gets 0x0A, so the added
    // 0x08 goes with a troop arriving in the air.
    EXPECT_EQ(getTDstatus2(0, 3) & 0x0E, 0x02);
    EXPECT_EQ(getTDspeedType(0, 3), 0x8000);
    const WORD mid[2] = {100, 100};
    ASSERT_EQ(enterTacTroop(0, 4, mid, 0, 0), 1);
    EXPECT_EQ(getTDstatus2(0, 4) & 0x0E, 0x0A) << "in the air, arriving";
    // Each successful entry adds one row to the tactical troop table.
    EXPECT_EQ(getTTTtroopCount(), 2);
}

// Fills the tactical troop table, then enters one more troop. The entry must return 0 and leave
// the troop's own record, the row it names and the shared counters as they were.
TEST_F(BattleSetupTest, ATroopTheFullTableTurnsAwayChangesNoRecord) {
    baseBattle(0);
    makeTroop(0, 1, unit::kShip);
    const WORD point[2] = {100, 100};
    ASSERT_EQ(enterTacTroop(0, 1, point, 3, 1), 1);
    makeTroop(0, 9, unit::kShip);
    // Troop 1 already holds one row, so kTacTroopListSize - 1 more rows for troop 9 leave no row
    // free.
    for (WORD i = 1; i < kTacTroopListSize; ++i)
        ASSERT_EQ(setTTTtroop(0, 9), 1);
    // Troop 2 last fought in row 0, which troop 1 holds now.
    makeTroop(0, 2, unit::kShip, 1, 0);
    // The whole troop record and table row 0 are copied byte for byte, so any write by the refused
    // entry would show.
    const auto* ownRecord = troopRecordAt(0, 2, "test");
    const std::vector<BYTE> before(ownRecord, ownRecord + kTroopRecordSize);
    const BYTE* row = troopFieldAt(TroopRecordKind::Tactical, 0, 0, 1, "test");
    const std::vector<BYTE> rowBefore(row, row + kTacTroopRecordSize);
    // Giving the shared counters known values makes a stray update by the refused entry visible.
    gDefendersPlaced = 1;
    gAttackerKinds = 0;
    const WORD elsewhere[2] = {300, 300};
    EXPECT_EQ(enterTacTroop(0, 2, elsewhere, 5, 1), 0);
    EXPECT_EQ(std::vector<BYTE>(ownRecord, ownRecord + kTroopRecordSize), before);
    EXPECT_EQ(std::vector<BYTE>(row, row + kTacTroopRecordSize), rowBefore);
    EXPECT_EQ(at(0, 1), (std::vector<WORD>{100, 100}));
    EXPECT_EQ(gAttackerKinds, 0) << "a troop turned away takes no part";
}

// Each case enters a one-ship fleet with a heading. At the centre (256, 256) the heading 5 is
// kept. At (100, 100), (400, 100) and (256, 450) the facing becomes 3, 5 and 0 whatever heading
// was passed.
TEST_F(BattleSetupTest, AFleetTurnsTowardTheCentreUnlessItStandsInTheMiddle) {
    struct Case {
        WORD x, y, heading, expected;
    };
    const Case cases[] = {{256, 256, 5, 5}, {100, 100, 6, 3}, {400, 100, 0, 5}, {256, 450, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        // Selection and table are reset at the start of each case, and fleet and troop data are
        // dropped at its end, so every case starts from an empty battle.
        setUDselBase(0);
        clearTTT();
        const WORD fleet = fleetOf(0, {unit::kShip}, 0);
        const WORD point[2] = {c.x, c.y};
        setupTacticalFleet(0, fleet, point, c.heading);
        ASSERT_EQ(getTTTtroopCount(), 1);
        WORD country = 0, troop = 0;
        getTTTtroop(0, &country, &troop);
        EXPECT_EQ(getTDfDirection(country, troop), c.expected);
        EXPECT_EQ(at(country, troop), (std::vector<WORD>{c.x, c.y}));
        // After set-up the fleet reads as taking part in the tactical battle.
        EXPECT_EQ(checkTacFleet(0, fleet), 1);
        killFleetData(0, fleet);
        allclrTroopData(0);
    }
}

// The result is 1 when the battle is at the player's base with none of the player's troops there.
// It is 0 when a troop of the player's takes part, and 2 when the player has no part.
TEST_F(BattleSetupTest, TheResultTellsWhetherThePlayerIsInvolved) {
    // The player's base with nobody of the player's there: the player is still asked.
    baseBattle(0);
    EXPECT_EQ(setupTacticalBattle(4, 0), 1);
    // A division of the player's at the base takes part.
    baseBattle(0);
    station(0, 5, unit::kDivision, 0, 0);
    EXPECT_EQ(setupTacticalBattle(4, 0), 0);
    EXPECT_EQ(at(0, 5), (std::vector<WORD>{84, 84})) << "at the headquarters";
    // Placing the defender also gives it a nonzero operation.
    EXPECT_EQ(getTDfOperation(0, 5) != 0, true);
    EXPECT_EQ(getUDbattleCountries(), 1);
    EXPECT_EQ(gAttackerKinds, 0) << "defenders are no attackers";
    // Somebody else's base without the player.
    baseBattle(1);
    EXPECT_EQ(setupTacticalBattle(4, 1), 2);
}

// The player's plan marks base 1. Its aircraft go up only at day step 5 and on an odd draw. At
// step 4 no draw is taken at all, which the empty draw list together with the check that every
// scripted draw was used proves.
TEST_F(BattleSetupTest, AirCoverAtABaseThePlayersPlanNamesGoesUpOnlyAtNightOnOddDraws) {
    const BYTE plan[6] = {1, 1, 0, 0, 0, 0};
    setCDplan(0, plan, 0);
    struct Case {
        BYTE step;
        std::vector<int> draws;
        bool launched;
    };
    const Case cases[] = {{4, {}, false}, {5, {3}, true}, {5, {4}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << int{c.step});
        setUDdayStep(c.step);
        baseBattle(1);
        station(1, 7, unit::kSeaplane, 1, 16);
        // Draws start empty and each case adds only its own, so left() of 0 shows exactly that
        // many were taken.
        ScriptedRandom draws({});
        for (int d : c.draws)
            draws.add({d});
        EXPECT_EQ(setupTacticalBattle(4, 1), 2);
        EXPECT_EQ(draws.left(), 0u);
        // The carry check reads 0 for aircraft that went up and 1 for those that stayed.
        EXPECT_EQ(checkTDfCarry(1, 7), c.launched ? 0 : 1);
        EXPECT_EQ(getTDnoCarrier(1, 7), 0x8001) << "held at the port, building 0";
        EXPECT_EQ(at(1, 7), (std::vector<WORD>{44, 44}));
    }
}

// Two ships of one fleet both attack base 0. The fleet is drawn for once and entered once, which
// gives two troop rows but only one corps row.
TEST_F(BattleSetupTest, AFleetWithTwoAttackingShipsIsEnteredOnce) {
    baseBattle(0);
    // The fleet's position packs x 612 in the low word and y 300 in the high word.
    const WORD fleet = fleetOf(1, {unit::kShip, unit::kShip}, MAKELONG(612, 300));
    for (WORD troop = 0; troop < 2; ++troop) {
        // Action 4 with target 0 makes each ship an attacker of base 0 in this set-up.
        setTDstrAction(1, troop, 4);
        setTDstrActionTarget(1, troop, 0);
    }
    ScriptedRandom draws({0}); // one independence draw: one entry of the fleet
    EXPECT_EQ(setupTacticalBattle(4, 0), 1);
    EXPECT_EQ(draws.left(), 0u);
    EXPECT_EQ(getTTTtroopCount(), 2);
    EXPECT_EQ(getTTTcorpsCount(), 1);
    // Attacking ships alone leave the attacker kinds at 1. In the tests below a division gives 2
    // and aircraft give 4.
    EXPECT_EQ(gAttackerKinds, 1);
    // Country 0 defending and country 1 attacking make two countries in the battle.
    EXPECT_EQ(getUDbattleCountries(), 2);
    EXPECT_EQ(checkTacFleet(1, fleet), 1);
    // Both came in at the ship entry cell.
    EXPECT_EQ(at(1, 0), (std::vector<WORD>{240, 320}));
}

// A bomber at base 1 attacks base 0 and arrives in the air at the map's corner.
TEST_F(BattleSetupTest, AnAttackingAircraftFliesInFromItsBaseAndPaysForTheFlight) {
    baseBattle(0);
    station(1, 4, unit::kBomber, 1, 4);
    setTDstrActionTarget(1, 4, 0);
    setTDfuel(1, 4, 60000);
    std::fill_n(pgetUDrecord(unit::kBomber) + unit_field::kFConv, 3, BYTE{10}); // one unit a unit flown
    // The flight costs 101 cells at 224 / 10 each, which is 2262 in integer arithmetic, so 57738
    // of the 60000 fuel is left.
    EXPECT_EQ(setupTacticalBattle(4, 0), 1);
    EXPECT_EQ(gAttackerKinds, 4);
    EXPECT_EQ(getTDstatus2(1, 4) & 0x0E, 0x0A) << "arriving in the air";
    // 101 map cells from base 1 at (700, 200) to base 0 at (612, 150), at 224 / 10 a cell.
    EXPECT_EQ(getTDfuel(1, 4), 60000 - 101 * 224 / 10);
    // From the north-west no ship entry cell is set: the map's corner, kept on the map.
    EXPECT_EQ(at(1, 4), (std::vector<WORD>{8, 8}));
}

// A division attacks with an overrun whose stored point is unset, so the entry search places it.
TEST_F(BattleSetupTest, AnOverrunningDivisionWithNoStoredPointTakesTheEntrySearch) {
    baseBattle(0);
    makeTroop(1, 2, unit::kDivision);
    setTDstrAction(1, 2, 4);
    setTDstrActionTarget(1, 2, 0);
    setTDarmyOverrun(1, 2, 0, 0, 10);
    WORD stored[2] = {0, 0};
    // Reading the stored point back gives x 512, the unset value this test relies on.
    getTDarmyOverrunPos(1, 2, stored);
    ASSERT_EQ(stored[0], 512);
    EXPECT_EQ(setupTacticalBattle(4, 0), 1);
    // Direction 0 comes in on the sea; direction 1 is the first a division may enter.
    EXPECT_EQ(at(1, 2), (std::vector<WORD>{320, 40}));
    EXPECT_EQ(gAttackerKinds, 2);
}

// Checks the overrun entry search directly, starting from a kept direction of 7.
TEST_F(BattleSetupTest, TheOverrunEntryTakesTheFirstDirectionADivisionMayEnter) {
    baseBattle(0);
    makeTroop(1, 2, unit::kDivision);
    // Kept direction 7: the cells of 7 and then 0 wrap round; 7 is land at (40, 5).
    setTDarmyOverrun(1, 2, 0, 7, 10);
    WORD out[2] = {0, 0};
    getTDoverrunEntryPos(1, 2, out);
    // The result (320, 40) is eight times the cell (40, 5) named above. It is also the point the
    // previous test reached from direction 0.
    EXPECT_EQ(out[0], 320);
    EXPECT_EQ(out[1], 40);
}

TEST_F(BattleSetupTest, TheOverrunEntryFallsBackOnTheLandingCell) {
    qorv::test::TacMapSpec map = qorv::test::smallBattleMap();
    // Every division entry cell is set to the same packed value, x 20 in the low byte and y 50 in
    // the high byte. That cell is sea on this map, so no direction is open to a division.
    map.divisionEntries.fill(static_cast<std::uint16_t>(20 | 50 << 8)); // all at sea
    useMap(map);
    baseBattle(0);
    // The landing cell is cleared so the fallback must find it anew, which takes the one scripted
    // draw.
    resetTacLandingCell();
    makeTroop(1, 2, unit::kDivision);
    setTDarmyOverrun(1, 2, 0, 3, 10);
    ScriptedRandom draws({0});
    WORD out[2] = {0, 0};
    getTDoverrunEntryPos(1, 2, out);
    // The fallback gives the landing cell's point, (80, 88).
    EXPECT_EQ(out[0], 80);
    EXPECT_EQ(out[1], 88);
}

} // namespace
