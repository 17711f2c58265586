// Landing returning aircraft (with night losses and refusals), putting landing troops ashore, and
// where a unit ordered back goes.
#include "tactics/unit_recovery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/game_state.h"
#include "data/tactical_map.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_movement.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "strategy/unit_moves.h"
#include "support/scripted_random.h"
#include "support/tac_unit_fixture.h"
#include "support/test_env.h"
#include "tactics/tactical_ai.h"
#include "tactics/unit_operations.h"

namespace {

using qorv::test::reportedErrors;
using qorv::test::ScriptedRandom;
namespace unit = qorv::test::combat_unit;

using Events = std::vector<std::string>;

// The loss count under this class is read before and after each landing, so the tests check only
// the increase and never depend on the count it starts from.
constexpr WORD kAircraftLosses = 9; // the loss class of aircraft

// Each test builds its units through the TacUnitTest helpers and calls clearTTT between cases, so
// a loop can reuse troop numbers 1 and 2 in country 0 without leftovers from the last case.
class UnitRecoveryTest : public qorv::test::TacUnitTest {
  protected:
    // Country 0's carrier 1 (num ships, room 10 each) at (100, 100) and its aircraft troop 2 of
    // count aircraft returning over it at class 5.
    static void returning(BYTE count, BYTE ships = 2, WORD carrierUnit = unit::kDeckCarrier) {
        // The carrier stands at class 4 while the aircraft flies above it at class 5, so a landing
        // has to bring the aircraft down onto the carrier's class.
        enter(0, 1, carrierUnit, ships, 100, 100, 4);
        airborne(0, 2, unit::kTorpedoPlane, 1, 100, 100, 5, count);
        // Operation 6 is the order back, the one that applyTDoperation is given elsewhere in this
        // file to send a unit home.
        setTDfOperation(0, 2, 6);
        // The move target (1, 2) is the pair that findTDreturnTarget sets for a unit bound for its
        // carrier, as the return test below shows, so recoverTDairUnit finds the aircraft already
        // headed to troop 1.
        setTDmCountry(0, 2, 1);
        setTDmTroop(0, 2, 2);
    }
};

// The wait is left in mCount after landing: 1 and 4 aircraft give 3, 5 give 6 and 9 give 9, so in
// these cases the wait is a multiple of 3 and never below 3.
TEST_F(UnitRecoveryTest, ALandingStrikesTheAircraftBelowForAWaitByTheirNumber) {
    struct Case {
        BYTE count;
        WORD wait;
    };
    for (const Case c : {Case{9, 9}, Case{4, 3}, Case{5, 6}, Case{1, 3}}) {
        SCOPED_TRACE(int{c.count});
        returning(c.count);
        // The moved-this-turn flag is set first so the landing can be seen to clear it, as
        // checkTDstatusMove returning 0 shows.
        bsetTDstatus2(0, 2, 0x10); // moved this turn
        // A return of 1 means the troop still exists after the landing; the all-lost case below
        // returns 0.
        EXPECT_EQ(recoverTDairUnit(0, 2), 1);
        EXPECT_EQ(getTDmCount(0, 2), c.wait);
        EXPECT_EQ(checkTDfCarry(0, 2), 1);
        EXPECT_EQ(checkTDstatusMove(0, 2), 0);
        EXPECT_EQ(checkTDsupply(0, 2), 1);
        EXPECT_EQ(getTDfOperation(0, 2), 17); // the attack code an aircraft with guns takes
        // A country of 0 clears the move target once the aircraft is aboard.
        EXPECT_EQ(getTDmCountry(0, 2), 0);
        EXPECT_EQ(getTDnoCarrier(0, 2), 2);
        EXPECT_EQ(getTDnum(0, 2), c.count);
        EXPECT_EQ(takeEvents(), (Events{"帰還しました"}));
        // The tables are cleared before the next count, because returning() enters troops 1 and 2
        // again.
        clearTTT();
    }
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(UnitRecoveryTest, NightLandingLossesFollowExperience) {
    // Day step 5 is night here, as the night attack at the end of the file also shows.
    setUDdayStep(5);
    // Experience 201 and above, or a night sight, lands every aircraft without a draw.
    returning(6);
    setTDexp(0, 2, 201);
    {
        // An empty script: the landing must take no draw at all for the test to pass.
        ScriptedRandom none({});
        EXPECT_EQ(recoverTDairUnit(0, 2), 1);
    }
    EXPECT_EQ(getTDnum(0, 2), 6);
    clearTTT();
    returning(6);
    setTDexp(0, 2, 1);
    // The 0x20 scout bit is the night sight, which spares the draw even at experience 1.
    bsetTDfScout(0, 2, 0x20);
    {
        ScriptedRandom none({});
        EXPECT_EQ(recoverTDairUnit(0, 2), 1);
    }
    EXPECT_EQ(getTDnum(0, 2), 6);
    // The landing notices are discarded, so that only the next case's events are compared.
    takeEvents();

    // Experience 1: a draw below 50 loses the aircraft.
    clearTTT();
    returning(6);
    setTDexp(0, 2, 1);
    const WORD before = getUDlossCount(0, kAircraftLosses);
    {
        // There is one draw per aircraft, and three of them (49, 0 and 10) fall below 50, so 3 of
        // the 6 aircraft are lost and 3 land. left() being 0 shows that no more and no fewer than
        // six draws were taken.
        ScriptedRandom draws({49, 50, 0, 99, 10, 60});
        EXPECT_EQ(recoverTDairUnit(0, 2), 1);
        EXPECT_EQ(draws.left(), 0u);
    }
    EXPECT_EQ(getTDnum(0, 2), 3);
    EXPECT_EQ(getTDendurance(0, 2, 0), 90);
    EXPECT_EQ(getUDlossCount(0, kAircraftLosses), before + 3);
    // A wait of 3 for the 3 surviving aircraft agrees with the table in the first test, where 1
    // and 4 aircraft both give 3.
    EXPECT_EQ(getTDmCount(0, 2), 3);
    EXPECT_EQ(takeEvents(), (Events{"着陸失敗！！ / 3機損壊しました", "帰還しました"}));
}

TEST_F(UnitRecoveryTest, ANightLandingThatLosesEveryAircraftRemovesTheTroop) {
    setUDdayStep(5);
    returning(6);
    setTDexp(0, 2, 1);
    const WORD before = getUDlossCount(0, kAircraftLosses);
    {
        // All six draws fall below 50, so every aircraft is lost. The call returns 0 and removes
        // the aircraft troop, but the carrier is kept.
        ScriptedRandom draws({0, 1, 2, 3, 4, 49});
        EXPECT_EQ(recoverTDairUnit(0, 2), 0);
    }
    EXPECT_EQ(checkTDexistence(0, 2), 0);
    EXPECT_EQ(getUDlossCount(0, kAircraftLosses), before + 6);
    EXPECT_EQ(takeEvents(), (Events{"着陸失敗！！ / 全機損壊しました"}));
    EXPECT_EQ(checkTDexistence(0, 1), 1);
}

TEST_F(UnitRecoveryTest, ACarrierWithoutRoomOrUnderWaterRefusesTheLanding) {
    struct Case {
        const char* what;
        WORD carrierUnit;
        BYTE ships;
        bool damaged;
        bool gone;
        BYTE layer;
        BYTE code;
        bool carrierKept;
        Events events;
    };
    // A refusal leaves operation 3, and the carrier cleared, when the carrier is full or damaged.
    // A carrier that is gone gives operation 17 with no notice. A carrier under water (class 3)
    // keeps the aircraft's carrier entry but does not take it aboard, and posts no notice.
    const Case cases[] = {
        {"no room",
         unit::kDeckCarrier,
         1,
         false,
         false,
         4,
         3,
         false,
         {"搭載容量を越えるため / 搭載できません"}},
        {"a damaged flight deck",
         unit::kDeckCarrier,
         2,
         true,
         false,
         4,
         3,
         false,
         {"甲板損傷の為 / 着艦できません"}},
        {"a damaged catapult",
         unit::kCatapultShip,
         2,
         true,
         false,
         4,
         3,
         false,
         {"射出機損傷の為 / 着艦できません"}},
        {"the carrier is gone", unit::kDeckCarrier, 2, false, true, 4, 17, false, {}},
        {"the carrier is submerged", unit::kDeckCarrier, 2, false, false, 3, 3, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        returning(6, c.ships, c.carrierUnit);
        // The same 0x10 damage bit reads as a damaged flight deck on a deck carrier and as a
        // damaged catapult on a catapult ship, as the two notices show.
        if (c.damaged) setTDstatusDamage(0, 1, 0x10);
        // Clearing status bit 0x01 makes the carrier count as gone from the battle.
        if (c.gone) bresetTDstatus(0, 1, 0x01);
        setLayer(0, 1, c.layer);
        EXPECT_EQ(recoverTDairUnit(0, 2), 1);
        EXPECT_EQ(getTDfOperation(0, 2), c.code);
        EXPECT_EQ(getTDnoCarrier(0, 2), c.carrierKept ? 2 : 0);
        EXPECT_EQ(checkTDfCarry(0, 2), 0);
        EXPECT_EQ(takeEvents(), c.events);
        clearTTT();
    }
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(UnitRecoveryTest, TheBattlesBaseTakesAircraftOnItsAirfieldAndSeaplanesInItsPort) {
    // The selected base is one-based: 1 selects base 0, the same offset that the b + 1 in the map
    // test uses.
    setUDselBase(1); // base 0: airfield building 1, port building 2
    struct Case {
        const char* what;
        WORD unit;
        // An endurance of 0 marks the building as wrecked.
        WORD airfield, port; // endurance
        bool lands;
    };
    const Case cases[] = {
        {"an airfield", unit::kTorpedoPlane, 600, 500, true},
        {"the airfield wrecked", unit::kTorpedoPlane, 0, 500, false},
        {"a seaplane in port", unit::kSeaplane, 0, 500, true},
        {"a seaplane with neither", unit::kSeaplane, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setBdDendurance(0, 1, c.airfield);
        setBdDendurance(0, 2, c.port);
        enter(1, 5, c.unit, 2, 84, 100, 5);
        // Type 4, corps 0, carrier entry 0x8002, move target (11, 2): the same values
        // applyTDoperation gives a unit it berths at the base's airfield in the computer-unit test
        // below.
        setTDtype(1, 5, 4);
        setTDnoCorps(1, 5, 0);
        setTDnoCarrier(1, 5, 0x8002);
        setTDmCountry(1, 5, 11);
        setTDmTroop(1, 5, 2);
        EXPECT_EQ(recoverTDairUnit(1, 5), 1);
        EXPECT_EQ(checkTDfCarry(1, 5), c.lands ? 1 : 0);
        // A refused unit has its carrier entry cleared to 0. A seaplane that lands keeps 0x8002
        // even when it is the port that takes it.
        EXPECT_EQ(getTDnoCarrier(1, 5), c.lands ? 0x8002 : 0);
        clearTTT();
    }
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(UnitRecoveryTest, AReturnGoesToTheCarrierOrTheBaseThatHoldsTheUnit) {
    enter(0, 1, unit::kDeckCarrier, 2, 100, 100, 4);
    // The aircraft flies at (300, 300), far from its carrier, so the target comes from the carrier
    // it belongs to and not from anything nearby.
    airborne(0, 2, unit::kTorpedoPlane, 1, 300, 300, 7);
    EXPECT_EQ(findTDreturnTarget(0, 2), 1);
    EXPECT_EQ(getTDmCountry(0, 2), 1);
    EXPECT_EQ(getTDmTroop(0, 2), 2);

    setUDselBase(1);
    setTDtype(0, 2, 4);
    setTDnoCorps(0, 2, 0);
    setTDnoCarrier(0, 2, 0x8002);
    // Once the unit is marked as held by the base (type 4, carrier entry 0x8002), the same call
    // targets (11, 2) instead of the carrier.
    EXPECT_EQ(findTDreturnTarget(0, 2), 1);
    EXPECT_EQ(getTDmCountry(0, 2), 11);
    EXPECT_EQ(getTDmTroop(0, 2), 2);

    // The player's unit with nowhere to go keeps flying: no move target, nothing removed.
    setTDnoCarrier(0, 2, 0);
    setTDtype(0, 2, 2);
    setTDmCountry(0, 2, 0);
    applyTDoperation(0, 2, 6);
    EXPECT_EQ(getTDfOperation(0, 2), 6);
    EXPECT_EQ(getTDmCountry(0, 2), 0);
    EXPECT_EQ(checkTDexistence(0, 2), 1);
}

TEST_F(UnitRecoveryTest, AUnitWhoseHomeIsElsewhereLeavesTheMapTowardIt) {
    // Positions pack x in the low word and y in the high word, so the battle stands at (100, 100).
    setUDbattlePos(100 | static_cast<DWORD>(100) << 16);
    struct Case {
        WORD x, y;
        std::vector<WORD> exit;
    };
    // Each direction from the battle gives its own exit point. On an axis where the squadron's
    // home lines up with the battle (x or y equal to 100), the exit uses the middle value 256.
    const Case cases[] = {
        {100, 20, {256, 3}},    {200, 20, {508, 3}}, {300, 100, {509, 256}}, {300, 300, {509, 508}},
        {100, 300, {256, 509}}, {20, 200, {3, 508}}, {20, 100, {3, 256}},    {20, 20, {3, 4}},
    };
    enter(1, 1, unit::kDeckCarrier, 2, 100, 100, 4);
    // With the carrier off the map, its squadron 5's position, which is moved in each case,
    // decides where the aircraft leaves.
    resetTDenter(1, 1); // its carrier has left the map
    setTDnoCorps(1, 1, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        const DWORD at = c.x | static_cast<DWORD>(c.y) << 16;
        setCpDposition(1, 5, &at);
        airborne(1, 2, unit::kTorpedoPlane, 1, 300, 300, 7);
        EXPECT_EQ(findTDreturnTarget(1, 2), 1);
        EXPECT_EQ(targetPointOf(1, 2), c.exit);
        // No move target is set: the unit heads for the exit point instead of a troop.
        EXPECT_EQ(getTDmCountry(1, 2), 0);
    }

    // A unit stationed at a base that is not the battle's leaves toward that base.
    setUDselBase(2);
    makeTroop(1, 3, unit::kTorpedoPlane);
    EXPECT_EQ(setTTTtroop(1, 3), 1);
    setTDtype(1, 3, 4);
    // Base 4 at (300, 300) gives the same exit, (509, 508), as a squadron standing at (300, 300)
    // above.
    setTDnoCorps(1, 3, 4); // base 4 at (300, 300)
    setTDnoCarrier(1, 3, 0x8002);
    EXPECT_EQ(findTDreturnTarget(1, 3), 1);
    EXPECT_EQ(targetPointOf(1, 3), (std::vector<WORD>{509, 508}));
    EXPECT_TRUE(reportedErrors().empty());
}

// A carrier that has left the map outside any squadron has no place the unit could fly to: it is
// no return target. The player's unit keeps flying; a computer's, with no other berth, is removed.
TEST_F(UnitRecoveryTest, ACarrierOffTheMapInNoSquadronIsNoReturnTarget) {
    setUDbattlePos(100 | static_cast<DWORD>(100) << 16);
    // Country 0 is the player and country 1 a computer power, and the outcomes differ only in what
    // happens to the unit without a target.
    for (WORD country : {0, 1}) {
        SCOPED_TRACE(country);
        enter(country, 1, unit::kDeckCarrier, 2, 100, 100, 4);
        resetTDenter(country, 1);
        setTDnoCorps(country, 1, kNoSquadron);
        airborne(country, 2, unit::kTorpedoPlane, 1, 300, 300, 7);
        setTDmCountry(country, 2, 0);
        const int result = findTDreturnTarget(country, 2);
        EXPECT_EQ(getTDmCountry(country, 2), 0) << "no move target";
        if (country == 0) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(checkTDexistence(0, 2), 1);
            // The player's unit must not be given (3, 4), the exit point that a home at (20, 20)
            // produces above.
            EXPECT_NE(targetPointOf(0, 2), (std::vector<WORD>{3, 4})) << "not sent off the map";
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(checkTDexistence(1, 2), 0);
        }
        clearTTT();
    }
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(UnitRecoveryTest, AComputerUnitWithNowhereToLandIsBerthedOrRemoved) {
    // No carrier, no base of its own, no computer turn running: removed when ordered back.
    airborne(1, 2, unit::kTorpedoPlane, 0, 300, 300, 7);
    setTDnoCarrier(1, 2, 0);
    setTDfOperation(1, 2, 17);
    applyTDoperation(1, 2, 6);
    EXPECT_EQ(checkTDexistence(1, 2), 0);

    // At its own country's base with building 1 standing it is berthed there.
    setUDselBase(1);
    // Country 1 owns base 0, the battle's base, so its unit counts as being at its own country's
    // base.
    setBDnoCountry(0, 1);
    airborne(1, 3, unit::kTorpedoPlane, 0, 300, 300, 7);
    setTDnoCarrier(1, 3, 0);
    applyTDoperation(1, 3, 6);
    EXPECT_EQ(getTDfOperation(1, 3), 6);
    EXPECT_EQ(getTDtype(1, 3), 4);
    EXPECT_EQ(getTDnoCorps(1, 3), 0);
    EXPECT_EQ(getTDnoCarrier(1, 3), 0x8002);
    EXPECT_EQ(getTDmCountry(1, 3), 11);
    EXPECT_EQ(getTDmTroop(1, 3), 2);
    // A seaplane is berthed in the port, building 2.
    airborne(1, 4, unit::kSeaplane, 0, 300, 300, 6);
    setTDnoCarrier(1, 4, 0);
    applyTDoperation(1, 4, 6);
    // 0x8003 is the port, building 2, against 0x8002 for the airfield.
    EXPECT_EQ(getTDnoCarrier(1, 4), 0x8003);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(UnitRecoveryTest, DuringAComputerTurnTheNearestDeckWithRoomTakesTheUnit) {
    enter(1, 10, unit::kDeckCarrier, 2, 500, 500, 4); // far
    enter(1, 11, unit::kDeckCarrier, 2, 320, 300, 4); // near
    enter(1, 12, unit::kDeckCarrier, 2, 300, 320, 4); // as near: the first of them is kept
    // One ship has no room for the 6 aircraft, so this carrier is passed over although it is the
    // nearest.
    enter(1, 13, unit::kDeckCarrier, 1, 300, 300, 4); // nearest, but no room for 6
    enter(1, 14, unit::kShip, 2, 300, 300, 4);        // no deck
    // Troop 14 is listed too, but, being a ship with no deck, it cannot take the unit.
    const std::vector<TacAIUnit> list = {{6, 10}, {6, 11}, {6, 12}, {6, 13}, {4, 14}};
    setTacAIUnits(list);
    airborne(1, 2, unit::kTorpedoPlane, 0, 300, 300, 7, 6);
    setTDnoCarrier(1, 2, 0);
    applyTDoperation(1, 2, 6);
    EXPECT_EQ(getTDtype(1, 2), 2);
    // The unit is put under carrier 12 and its move target is set to troop 12 of country 2.
    EXPECT_EQ(getTDnoCorps(1, 2), 96);
    EXPECT_EQ(getTDnoCarrier(1, 2), 12);
    EXPECT_EQ(getTDmCountry(1, 2), 2);
    EXPECT_EQ(getTDmTroop(1, 2), 12);
    // The computer's unit list is cleared so that later tests start without it.
    clearTacAIUnits();
}

TEST_F(UnitRecoveryTest, TroopsGoAshoreOnTheFirstLandingCellAndTheTransportDives) {
    // The transport at cell (12, 12); landing is possible above and to the left.
    setMCcode(12, 11, qorv::test::kBeachTerrain);
    setMCcode(11, 12, qorv::test::kBeachTerrain);
    setUDselBase(5); // base 4: nobody's
    enter(0, 1, unit::kTransport, 1, 100, 100, 4);
    setTDnoCorps(0, 1, 0);
    embark(0, 2, unit::kDivision, 1);
    embark(0, 3, unit::kDivision, 1);
    setTDfOperation(0, 1, 2);
    // The stored landing point is one past the transport's (100, 100), and this makes the
    // transport count as having arrived.
    const WORD point[2] = {101, 101}; // stored one past
    setTDlandinPoint(0, 1, point);
    // Move flag 0x10 is set so that stepTDoperation treats the transport as arriving at the
    // landing point.
    setTDfMove(0, 1, 0x10);
    EXPECT_EQ(stepTDoperation(0, 1), 1);
    for (WORD t : {2, 3}) {
        SCOPED_TRACE(t);
        WORD at[2] = {0, 0};
        getTDposition(0, t, at);
        EXPECT_EQ(at[0], 100);
        EXPECT_EQ(at[1], 92);
        EXPECT_EQ(getTDcPosition(0, t), 4);
        EXPECT_EQ(getTDnoCarrier(0, t), 0);
        EXPECT_EQ(checkTDfCarry(0, t), 0);
        // Each landed division is left with operation 1 and an order to attack, since base 4
        // belongs to nobody.
        EXPECT_EQ(getTDfOperation(0, t), 1);
        EXPECT_EQ(getTDstrAction(0, t), kActionDayAttack);
    }
    EXPECT_EQ(takeEvents(), (Events{"上陸完了しました！", "上陸完了しました！"}));
    EXPECT_EQ(getTDtCountry(0, 1), 0);

    // At a friendly base no strategic order is given.
    clearTTT();
    setUDselBase(1);
    enter(0, 1, unit::kTransport, 1, 100, 100, 4);
    embark(0, 4, unit::kDivision, 1);
    // unloadTDlanding is called directly, with no arrival step, to check only the order given at a
    // friendly base.
    unloadTDlanding(0, 1);
    EXPECT_EQ(getTDstrAction(0, 4), 0);
    EXPECT_EQ(getTDnoCarrier(0, 4), 0);

    // At a base of a country at war, at night: a night attack on it.
    clearTTT();
    setUDselBase(2); // base 1: America's
    // Diplomacy state 3 between the two countries puts them at war, and together with night step 5
    // this makes the order a night attack.
    setCDdiplo(1, 0, 3);
    setUDdayStep(5);
    enter(0, 1, unit::kTransport, 1, 100, 100, 4);
    setTDnoCorps(0, 1, 0);
    embark(0, 5, unit::kDivision, 1);
    unloadTDlanding(0, 1);
    EXPECT_EQ(getTDstrAction(0, 5), kActionNightAttack);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(UnitRecoveryTest, ALandingShipNotYetAtTheSurfaceGoesUpFirst) {
    // The transport starts at class 3, below the surface class 4 at which the other landing test
    // unloads.
    enter(0, 1, unit::kTransport, 1, 100, 100, 3);
    embark(0, 2, unit::kDivision, 1);
    setTDfOperation(0, 1, 2);
    const WORD point[2] = {101, 101};
    setTDlandinPoint(0, 1, point);
    setTDfMove(0, 1, 0x10);
    stepTDoperation(0, 1);
    // The first step orders the transport up to class 4 and leaves the division aboard.
    EXPECT_EQ(layerOrdered(0, 1), 4);
    EXPECT_EQ(checkTDfCarry(0, 2), 1);
    // Arrival at the point at class 4 unloads.
    setLayer(0, 1, 4);
    EXPECT_EQ(checkTDoperationArrival(0, 1), 1);
    EXPECT_EQ(checkTDfCarry(0, 2), 0);
}

} // namespace
