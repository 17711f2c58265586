// Giving operations, keeping them going after moves and arrivals, running out of ammunition, the
// supply and restock of a unit, and the action text the unit panel and the tactical lists show.
#include "tactics/unit_operations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/game_state.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "support/scripted_random.h"
#include "support/tac_unit_fixture.h"
#include "support/test_env.h"
#include "tactics/unit_supply.h"

namespace {

using qorv::test::reportedErrors;
using qorv::test::ScriptedRandom;
namespace unit = qorv::test::combat_unit;
namespace gun = qorv::test::combat_gun;

using Events = std::vector<std::string>;

// Adds two helpers to the shared tactical unit fixture. The tests enter the troops they need
// themselves and check results only through the troop accessors.
class UnitOperationsTest : public qorv::test::TacUnitTest {
  protected:
    // Sets a troop's attack target as a country and troop pair in the +1 form the record keeps, so
    // a country of 0 reads as no target. For example, setTarget(1, 2, 3, 2) aims at country 2's
    // troop 1, which is the ship the arrival test enters.
    static void setTarget(WORD country, WORD troop, WORD tc, WORD tt) {
        setTDtCountry(country, troop, tc);
        setTDtTroop(country, troop, tt);
    }
    // Sets the move target, also in +1 form: setMoveTarget(0, 4, 1, 4) points a plane at country
    // 0's troop 3, its carrier.
    static void setMoveTarget(WORD country, WORD troop, WORD mc, WORD mt) {
        setTDmCountry(country, troop, mc);
        setTDmTroop(country, troop, mt);
    }
};

// Applying code 1 refines it by kind. Kind 0x41 always gives 4. An aircraft gives 4 only with head
// 2 in slot 0 and 17 otherwise. A submarine gives 12, and a ship or division keeps 1. Heads 3 and
// 9 show that an extra tank or an out-of-range head counts as no strike load.
TEST_F(UnitOperationsTest, AnAttackIsRefinedByTheUnitsKind) {
    struct Case {
        const char* what;
        WORD unit;
        BYTE gunHead;
        BYTE code;
    };
    const Case cases[] = {
        {"kind 0x41 whatever its load", unit::kStrike41, 0, 4},
        {"kind 0x41 with slot 1 named", unit::kStrike41, 1, 4},
        {"a torpedo loaded", unit::kTorpedoPlane, 2, 4},
        {"an extra tank is no strike load", unit::kTorpedoPlane, 3, 17},
        {"guns only", unit::kTorpedoPlane, 0, 17},
        {"a gun head past the slots", unit::kTorpedoPlane, 9, 17},
        {"a submarine", unit::kSub, 0, 12},
        {"a ship", unit::kShip, 0, 1},
        {"a division", unit::kDivision, 0, 1},
    };
    // Each case takes the next troop number, so no case reuses a troop entered by an earlier one.
    WORD troop = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enter(1, troop, c.unit, 1, 100, 100, 6);
        setTDkGunHead(1, troop, 0, c.gunHead);
        applyTDoperation(1, troop, 1);
        EXPECT_EQ(getTDfOperation(1, troop), c.code);
        ++troop;
    }
    EXPECT_TRUE(reportedErrors().empty());
}

// Each row enters a troop at class layer, gives it every attack-state bit, a move target, an
// attack target and a target point, then applies code and checks which of these the order keeps.
// ordered is the class the order asks for; forced is up/down bit 0x20, which in these rows only
// code 18 from class 5 sets.
TEST_F(UnitOperationsTest, EachCodeSetsItsAltitudeAttackBitAndTargets) {
    struct Case {
        BYTE code;
        WORD unit;
        BYTE layer;
        BYTE ordered; // 0xFF: no altitude change under way
        bool forced;
        bool engaged; // attack-state bit 0x80 afterwards
        bool moveKept, attackKept, pointKept;
    };
    const Case cases[] = {
        {1, unit::kShip, 4, 0xFF, false, true, false, false, true},
        {12, unit::kTorpedoPlane, 5, 8, false, true, false, false, true},
        {14, unit::kBatterySub, 4, 1, false, true, false, false, true},
        {2, unit::kBatterySub, 4, 1, false, false, true, true, true},
        {3, unit::kShip, 4, 6, false, false, false, false, false},
        {3, unit::kTorpedoPlane, 7, 0xFF, false, false, false, false, false},
        {4, unit::kTorpedoPlane, 5, 6, false, false, false, true, true},
        {4, unit::kStrike41, 8, 6, false, false, false, true, true},
        {5, unit::kTorpedoPlane, 5, 0xFF, false, false, true, true, true},
        {7, unit::kTorpedoPlane, 5, 8, false, false, false, false, true},
        {8, unit::kStrike41, 5, 7, false, true, true, false, false},
        {8, unit::kTorpedoPlane, 5, 8, false, true, true, false, false},
        {10, unit::kBatterySub, 4, 1, false, false, true, false, true},
        {10, unit::kShip, 4, 0xFF, false, false, true, false, true},
        {11, unit::kBatterySub, 2, 4, false, true, true, true, true},
        {17, unit::kTorpedoPlane, 6, 8, false, false, false, true, true},
        {18, unit::kTorpedoPlane, 5, 8, true, true, false, false, true},
        {18, unit::kTorpedoPlane, 6, 0xFF, false, true, false, false, true},
        {19, unit::kTorpedoPlane, 6, 0xFF, false, true, true, true, true},
    };
    WORD troop = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << int{c.code} << " unit " << c.unit);
        enter(1, troop, c.unit, 1, 100, 100, c.layer);
        // A nonzero charge matters for the battery submarine rows: with 0, the next test shows a
        // dive order turning into 11.
        setTDelec(1, troop, 50);
        // Starting from 0xFF, the low seven bits must end as 0x2C for every code, while bit 0x80
        // depends on the row.
        bsetTDsAttack(1, troop, 0xFF);
        setMoveTarget(1, troop, 2, 3);
        setTarget(1, troop, 2, 4);
        const WORD point[2] = {40, 50};
        setTDtarget(1, troop, point, 0);
        applyTDoperation(1, troop, c.code);
        EXPECT_EQ(getTDfOperation(1, troop), c.code);
        EXPECT_EQ(layerOrdered(1, troop), c.ordered);
        EXPECT_EQ((getTDfUpDown1(1, troop) & 0x20) != 0, c.forced);
        // Every order clears 0xD3 first.
        EXPECT_EQ(getTDsAttack(1, troop) & 0x7F, 0x2C);
        EXPECT_EQ((getTDsAttack(1, troop) & 0x80) != 0, c.engaged);
        EXPECT_EQ(getTDmCountry(1, troop) != 0, c.moveKept);
        EXPECT_EQ(getTDtCountry(1, troop) != 0, c.attackKept);
        // The point counts as kept only if both words still read 40 and 50.
        EXPECT_EQ(targetPointOf(1, troop) == (std::vector<WORD>{40, 50}), c.pointKept);
        ++troop;
    }
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(UnitOperationsTest, ASubmarineWithAnEmptyBatterySurfacesInsteadOfDiving) {
    // With no charge, dive order 12 is replaced by 11, one message is posted to country 0, and bit
    // 0x80 is set, as for code 11 in the table above.
    enter(0, 1, unit::kBatterySub, 1, 100, 100, 4);
    setTDelec(0, 1, 0);
    applyTDoperation(0, 1, 12);
    EXPECT_EQ(getTDfOperation(0, 1), 11);
    EXPECT_EQ(layerOrdered(0, 1), 0xFF); // already at class 4
    EXPECT_EQ(getTDsAttack(0, 1) & 0x80, 0x80);
    EXPECT_EQ(takeEvents(), (Events{"電池切れの為 / 浮上します"}));

    // From class 2 the same surfacing has to climb, so class 4 is ordered; code 13 is replaced the
    // same way as 12.
    setLayer(0, 1, 2);
    applyTDoperation(0, 1, 13);
    EXPECT_EQ(getTDfOperation(0, 1), 11);
    EXPECT_EQ(layerOrdered(0, 1), 4);
    EXPECT_EQ(takeEvents().size(), 1u);

    // Charged, it dives to its lowest class; a submarine without a battery never runs flat.
    setTDelec(0, 1, 40);
    setLayer(0, 1, 4);
    applyTDoperation(0, 1, 12);
    EXPECT_EQ(getTDfOperation(0, 1), 12);
    EXPECT_EQ(layerOrdered(0, 1), 1);
    // kSub is entered without any setTDelec call and still keeps code 12 with no message.
    enter(0, 2, unit::kSub, 1, 100, 100, 4);
    applyTDoperation(0, 2, 12);
    EXPECT_EQ(getTDfOperation(0, 2), 12);
    EXPECT_TRUE(takeEvents().empty());
    // The computer's submarines run flat silently.
    enter(1, 3, unit::kBatterySub, 1, 100, 100, 4);
    // Even code 1 ends as 11 on an empty battery.
    setTDelec(1, 3, 0);
    applyTDoperation(1, 3, 1);
    EXPECT_EQ(getTDfOperation(1, 3), 11);
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(UnitOperationsTest, AReturnHeadsForTheCarrierAndTurnsInto20AfterBeingAttacked) {
    enter(0, 1, unit::kDeckCarrier, 1, 200, 200, 4);
    airborne(0, 2, unit::kTorpedoPlane, 1, 150, 150, 6);
    setTarget(0, 2, 2, 4);
    // Code 6 drops the attack target and makes the carrier the move target in +1 form: country 1,
    // troop 2 for country 0's troop 1. It also sets status bit 0x40, orders class 8 with the
    // forced bit, and posts the return message.
    applyTDoperation(0, 2, 6);
    EXPECT_EQ(getTDfOperation(0, 2), 6);
    EXPECT_EQ(layerOrdered(0, 2), 8);
    EXPECT_NE(getTDfUpDown1(0, 2) & 0x20, 0); // forced
    EXPECT_EQ(getTDtCountry(0, 2), 0);
    EXPECT_EQ(getTDmCountry(0, 2), 1);
    EXPECT_EQ(getTDmTroop(0, 2), 2);
    EXPECT_NE(getTDstatus(0, 2) & 0x40, 0);
    EXPECT_EQ(takeEvents(), (Events{"任務完了！帰還します"}));

    // With attack-state bit 0x02 set, the next return order becomes 20 and clears that bit again;
    // at class 9 no class change is ordered.
    bsetTDsAttack(0, 2, 0x02);
    // Clearing every up/down bit removes the forced flag left by the first order.
    bresetTDfUpDown1(0, 2, 0xFF);
    setLayer(0, 2, 9);
    applyTDoperation(0, 2, 6);
    EXPECT_EQ(getTDfOperation(0, 2), 20);
    EXPECT_EQ(layerOrdered(0, 2), 0xFF); // at class 9 it stays
    EXPECT_EQ(getTDsAttack(0, 2) & 0x02, 0);
    EXPECT_EQ(checkTDreturning(0, 2), 1);
}

TEST_F(UnitOperationsTest, ReturningAndMoveOrdersAreTheirCodes) {
    enter(1, 1, unit::kShip, 1, 10, 10, 4);
    // Each code is written directly rather than applied, so only the two classifications are
    // checked: 6, 8 and 20 are returning, and 2, 4, 17 and 19 are move orders.
    for (BYTE code = 0; code <= 20; ++code) {
        SCOPED_TRACE(int{code});
        setTDfOperation(1, 1, code);
        EXPECT_EQ(checkTDreturning(1, 1), code == 6 || code == 8 || code == 20 ? 1 : 0);
        EXPECT_EQ(checkTDmoveOrder(1, 1), code == 2 || code == 4 || code == 17 || code == 19 ? 1 : 0);
    }
}

TEST_F(UnitOperationsTest, ACorpsOperationReachesItsEnteredShipsOnly) {
    // Corps 3 of country 1 holds code 10. Applying it must reach only country 1's entered troops
    // of corps 3 that are a ship or a submarine, as the expectations below show.
    setCpDfOperation(1, 3, 10);
    enter(1, 1, unit::kShip, 1, 10, 10, 4);
    enter(1, 2, unit::kSub, 1, 10, 10, 4);
    enter(1, 3, unit::kTorpedoPlane, 1, 10, 10, 6); // an aircraft of the corps
    enter(1, 4, unit::kShip, 1, 10, 10, 4);         // another corps
    enter(1, 5, unit::kShip, 1, 10, 10, 4);         // not yet entered
    enter(2, 6, unit::kShip, 1, 10, 10, 4);         // another country's corps 3
    // Troop 5 is entered and then taken out, so it is in corps 3 but no longer entered.
    resetTDenter(1, 5);
    for (WORD t : {1, 2, 3, 5})
        setTDnoCorps(1, t, 3);
    setTDnoCorps(1, 4, 4);
    setTDnoCorps(2, 6, 3);
    // 99 lies outside the codes 0 to 20 used elsewhere, so any troop still holding it was skipped
    // by the corps order.
    for (WORD t : {1, 2, 3, 4, 5})
        setTDfOperation(1, t, 99);
    setTDfOperation(2, 6, 99);
    applyCpDoperation(1, 3);
    EXPECT_EQ(getTDfOperation(1, 1), 10);
    EXPECT_EQ(getTDfOperation(1, 2), 10);
    for (WORD t : {3, 4, 5})
        EXPECT_EQ(getTDfOperation(1, t), 99) << t;
    EXPECT_EQ(getTDfOperation(2, 6), 99);
}

TEST_F(UnitOperationsTest, TheTurnStepKeepsEachOperationGoing) {
    // Code 1: an aircraft low on fuel goes home; a ship does not.
    enter(1, 1, unit::kDeckCarrier, 1, 200, 200, 4);
    airborne(1, 2, unit::kTorpedoPlane, 1, 100, 100, 8);
    setTDfOperation(1, 2, 1);
    // With 99 fuel the aircraft on code 1 returns: the step reports 1 and the code becomes 6. The
    // ship below keeps code 1 even with no fuel.
    setTDfuel(1, 2, 99);
    EXPECT_EQ(stepTDoperation(1, 2), 1);
    EXPECT_EQ(getTDfOperation(1, 2), 6);
    setTDfOperation(1, 1, 1);
    setTDfuel(1, 1, 0);
    stepTDoperation(1, 1);
    EXPECT_EQ(getTDfOperation(1, 1), 1);

    // Code 4: at class 6 with its target gone from the move it strikes; elsewhere it descends.
    airborne(1, 3, unit::kTorpedoPlane, 1, 50, 50, 6);
    setTDfOperation(1, 3, 4);
    setTDfMove(1, 3, 0x01);
    stepTDoperation(1, 3);
    EXPECT_EQ(getTDsAttack(1, 3) & 0x80, 0x80);
    setLayer(1, 3, 8);
    // The strike bit is cleared first, so the step at class 8 starts with no strike; it orders
    // class 6 instead.
    bresetTDsAttack(1, 3, 0x80);
    stepTDoperation(1, 3);
    EXPECT_EQ(layerOrdered(1, 3), 6);
    // The course ended with no point and no target: home.
    resetTDfMove(1, 3, 0xFF);
    // All move flags are cleared before 0x10 is set, so the 0x01 from above cannot leak in. With
    // the point cleared and no attack target, code 4 becomes 6.
    setTDfMove(1, 3, 0x10);
    clrTDtarget(1, 3);
    stepTDoperation(1, 3);
    EXPECT_EQ(getTDfOperation(1, 3), 6);

    // Code 19: an attack target makes it follow the target once.
    airborne(1, 4, unit::kTorpedoPlane, 1, 50, 50, 6);
    setTDfOperation(1, 4, 19);
    clrTDtarget(1, 4);
    setTarget(1, 4, 3, 1);
    // The step sets attack-state bit 0x01, overwrites the cleared point with 0xF0BF in both words,
    // and keeps code 19.
    stepTDoperation(1, 4);
    EXPECT_EQ(getTDsAttack(1, 4) & 0x01, 0x01);
    EXPECT_EQ(targetPointOf(1, 4), (std::vector<WORD>{0xF0BF, 0xF0BF}));
    EXPECT_EQ(getTDfOperation(1, 4), 19);

    // Code 7: a patrol whose course ended without a point returns.
    airborne(1, 5, unit::kTorpedoPlane, 1, 50, 50, 8);
    setTDfOperation(1, 5, 7);
    clrTDtarget(1, 5);
    // Flags 0x11 are 0x10 plus 0x01. With the point cleared, patrol code 7 becomes 6 and also
    // drops its attack target.
    setTDfMove(1, 5, 0x11);
    setTarget(1, 5, 3, 1);
    stepTDoperation(1, 5);
    EXPECT_EQ(getTDfOperation(1, 5), 6);
    EXPECT_EQ(getTDtCountry(1, 5), 0);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(UnitOperationsTest, AirCoverPatrolsItsOwnSectorAndFollowsItsTargetsAltitude) {
    enter(1, 9, unit::kDeckCarrier, 1, 300, 300, 4);
    airborne(1, 1, unit::kTorpedoPlane, 9, 130, 70, 6); // sector 2 + 8 = 10
    setTDfOperation(1, 1, 18);
    clrTDtarget(1, 1);
    setTDfMove(1, 1, 0x10);
    {
        // Scripting the two draws, 63 then 0, makes the patrol point the step picks repeatable:
        // {191, 64}, with code 18 kept.
        ScriptedRandom draws({63, 0});
        stepTDoperation(1, 1);
    }
    EXPECT_EQ(targetPointOf(1, 1), (std::vector<WORD>{191, 64}));
    EXPECT_EQ(getTDfOperation(1, 1), 18);

    // A target at another class it can reach is followed there, forced.
    enter(2, 2, unit::kTorpedoPlane, 1, 100, 100, 8);
    // This aims at country 2's troop 2, the plane at class 8, in +1 form. Move flag 0x02 then lets
    // the step follow it, setting attack bit 0x01 and ordering class 8 with the forced bit.
    setTarget(1, 1, 3, 3);
    resetTDfMove(1, 1, 0xFF);
    setTDfMove(1, 1, 0x02);
    stepTDoperation(1, 1);
    EXPECT_EQ(getTDsAttack(1, 1) & 0x01, 0x01);
    EXPECT_EQ(layerOrdered(1, 1), 8);
    EXPECT_NE(getTDfUpDown1(1, 1) & 0x20, 0);
    // Above its own ceiling it is not.
    setLayer(1, 1, 6);
    // With the forced flag cleared and the target raised to class 9, the plane at class 6 gets no
    // class order, so layerOrdered reads 0xFF.
    bresetTDfUpDown1(1, 1, 0xFF);
    setLayer(2, 2, 9);
    stepTDoperation(1, 1);
    EXPECT_EQ(layerOrdered(1, 1), 0xFF);

    // Low on fuel it returns.
    setTDfuel(1, 1, 50);
    stepTDoperation(1, 1);
    EXPECT_EQ(getTDfOperation(1, 1), 6);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(UnitOperationsTest, AnEscortEndsWhenItsChargeIsHomeOrGone) {
    enter(1, 1, unit::kDeckCarrier, 1, 200, 200, 4);
    airborne(1, 2, unit::kTorpedoPlane, 1, 200, 200, 5); // the escorted bomber, over its carrier
    const WORD over[2] = {200, 200};
    // The bomber is returning on code 6, with the carrier (country 1's troop 1) as its move target
    // in +1 form.
    setTDfOperation(1, 2, 6);
    setMoveTarget(1, 2, 2, 2);
    airborne(1, 3, unit::kTorpedoPlane, 1, 150, 150, 8);
    setTDfOperation(1, 3, 8);
    // The escort on code 8 takes the bomber (country 1's troop 2) as its move target and keeps a
    // patrol point of {150, 150}.
    setMoveTarget(1, 3, 2, 3);
    const WORD point[2] = {150, 150};
    setTDtarget(1, 3, point, 0);
    setTDfMove(1, 3, 0x10);
    // Still on its way home: the escort goes on, without a new patrol point.
    const WORD away[2] = {180, 180};
    setTDposition(1, 2, away);
    stepTDoperation(1, 3);
    EXPECT_EQ(getTDfOperation(1, 3), 8);
    EXPECT_EQ(targetPointOf(1, 3), (std::vector<WORD>{150, 150}));
    // Once the bomber is over its carrier at {200, 200}, the escort's step turns it into 6.
    setTDposition(1, 2, over);
    stepTDoperation(1, 3);
    EXPECT_EQ(getTDfOperation(1, 3), 6);

    // An escort of nobody returns at once.
    airborne(1, 4, unit::kTorpedoPlane, 1, 150, 150, 8);
    // No move target is set, so this escort has no charge to follow.
    setTDfOperation(1, 4, 8);
    stepTDoperation(1, 4);
    EXPECT_EQ(getTDfOperation(1, 4), 6);

    // A computer escort of nobody, low on fuel and with nowhere to land, is removed once and left
    // alone after that.
    airborne(1, 5, unit::kTorpedoPlane, 1, 150, 150, 8);
    // With no carrier and 10 fuel, the step reports 1 and the troop no longer exists, but its code
    // is not changed.
    setTDnoCarrier(1, 5, 0);
    setTDfuel(1, 5, 10);
    setTDfOperation(1, 5, 8);
    EXPECT_EQ(stepTDoperation(1, 5), 1);
    EXPECT_EQ(checkTDexistence(1, 5), 0);
    EXPECT_EQ(getTDfOperation(1, 5), 8);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(UnitOperationsTest, ArrivalStrikesAtTheTargetAndLandsOverTheCarrier) {
    enter(2, 1, unit::kShip, 1, 300, 300, 4);
    // The plane sits at the ship's position {300, 300} and aims at it as (3, 2) in +1 form, so
    // arrival returns 1 and sets strike bit 0x80.
    enter(1, 2, unit::kTorpedoPlane, 1, 300, 300, 6);
    setTDfOperation(1, 2, 4);
    setTarget(1, 2, 3, 2);
    EXPECT_EQ(checkTDoperationArrival(1, 2), 1);
    EXPECT_EQ(getTDsAttack(1, 2) & 0x80, 0x80);
    // Code 4 strikes only from class 6; code 17 from anywhere.
    bresetTDsAttack(1, 2, 0x80);
    // At class 8, code 4 arrives without striking; switching to 17 strikes from the same class.
    setLayer(1, 2, 8);
    checkTDoperationArrival(1, 2);
    EXPECT_EQ(getTDsAttack(1, 2) & 0x80, 0);
    setTDfOperation(1, 2, 17);
    checkTDoperationArrival(1, 2);
    EXPECT_EQ(getTDsAttack(1, 2) & 0x80, 0x80);

    enter(0, 3, unit::kDeckCarrier, 1, 100, 100, 4);
    // The plane belongs to carrier troop 3 and sits right over it. On code 20, with the carrier as
    // move target (1, 4 in +1 form), arrival lands it: the carried flag is set and the return
    // message is posted.
    airborne(0, 4, unit::kTorpedoPlane, 3, 100, 100, 5, 2);
    setTDfOperation(0, 4, 20);
    setMoveTarget(0, 4, 1, 4);
    EXPECT_EQ(checkTDoperationArrival(0, 4), 1);
    EXPECT_EQ(checkTDfCarry(0, 4), 1);
    EXPECT_EQ(takeEvents(), (Events{"帰還しました"}));
}

TEST_F(UnitOperationsTest, OutOfAmmunitionTheUnitStopsOrReturns) {
    enter(1, 9, unit::kDeckCarrier, 1, 300, 300, 4);
    airborne(1, 1, unit::kTorpedoPlane, 9, 100, 100, 6);
    // Code 4 without its load: no target, but the code stays.
    setTDfOperation(1, 1, 4);
    setTarget(1, 1, 3, 1);
    bsetTDsAttack(1, 1, 0x80);
    // Index 0 has five rounds but index 2 none, so the check drops the attack target and bit 0x80
    // while code 4 stays.
    setTDrestGun(1, 1, 0, 5);
    checkTDammunition(1, 1);
    EXPECT_EQ(getTDfOperation(1, 1), 4);
    EXPECT_EQ(getTDtCountry(1, 1), 0);
    EXPECT_EQ(getTDsAttack(1, 1) & 0x80, 0);
    // With the load left nothing changes.
    setTarget(1, 1, 3, 1);
    // One round at index 2 is enough for the target to stay.
    setTDrestGun(1, 1, 2, 1);
    checkTDammunition(1, 1);
    EXPECT_EQ(getTDtCountry(1, 1), 3);
    // Code 18 needs its machine guns.
    setTDfOperation(1, 1, 18);
    // Code 18 becomes 6 once index 0 is empty, even with a round still at index 2.
    setTDrestGun(1, 1, 0, 0);
    checkTDammunition(1, 1);
    EXPECT_EQ(getTDfOperation(1, 1), 6);
    // Code 1 goes home only with every gun empty.
    setTDfOperation(1, 1, 1);
    // Code 1 stays while index 2 still holds a round, and becomes 6 only when that index is empty
    // too.
    checkTDammunition(1, 1);
    EXPECT_EQ(getTDfOperation(1, 1), 1);
    setTDrestGun(1, 1, 2, 0);
    checkTDammunition(1, 1);
    EXPECT_EQ(getTDfOperation(1, 1), 6);
}

TEST_F(UnitOperationsTest, SupplyInBattleOnlyCountsAWaitDown) {
    enter(0, 1, unit::kTorpedoPlane, 1, 100, 100, 5);
    setTDfuel(0, 1, 10);
    setTDmCount(0, 1, 5);
    // The supply flag is set and a wait of 5 counted. In battle, one call only lowers the wait to
    // 4 and leaves fuel and the flag alone.
    setTDsupply(0, 1);
    supplyTDunit(0, 1, 1);
    EXPECT_EQ(getTDmCount(0, 1), 4);
    EXPECT_EQ(getTDfuel(0, 1), 10);
    EXPECT_EQ(checkTDsupply(0, 1), 1);
    EXPECT_TRUE(takeEvents().empty());

    setTDmCount(0, 1, 0);
    // With the wait at 0 the call refills: fuel goes to 300 and the rounds to the values shown.
    // The flag is cleared and, with third argument 1, the completion message is posted.
    setTDkGunHead(0, 1, 0, 2); // the torpedo
    supplyTDunit(0, 1, 1);
    EXPECT_EQ(getTDfuel(0, 1), 300);
    EXPECT_EQ(getTDrestGun(0, 1, 0), 2);
    EXPECT_EQ(getTDrestGun(0, 1, 1), 3);
    EXPECT_EQ(compgetTDrestGun(0, 1, 2), 1);
    EXPECT_EQ(checkTDsupply(0, 1), 0);
    EXPECT_EQ(takeEvents(), (Events{"補給完了しました"}));

    // An extra tank adds fuel past the capacity and loads no rounds.
    setTDrestGun(0, 1, 2, 0);
    // With an extra tank in slot 0, fuel rises from 300 to 900 and index 2 stays empty. Third
    // argument 0 posts nothing and leaves the flag set.
    setTDkGunHead(0, 1, 0, 3);
    setTDsupply(0, 1);
    supplyTDunit(0, 1, 0);
    EXPECT_EQ(getTDfuel(0, 1), 900);
    EXPECT_EQ(getTDrestGun(0, 1, 2), 0);
    EXPECT_EQ(checkTDsupply(0, 1), 1); // not announced: the flag stays
    EXPECT_TRUE(takeEvents().empty());

    // A tank near the top of the scale does not wrap round to a few points, and an unlimited one
    // stays unlimited.
    BYTE* type = pgetUDrecord(unit::kTorpedoPlane);
    // The capacity is written little-endian into the type record at kFPoint. With 65000, the
    // refill from 900 must stop at 65534 rather than wrap; with 65535, the fuel stays 65535.
    for (const auto& [capacity, fuel] : {std::pair<WORD, WORD>{65000, 65534}, {65535, 65535}}) {
        SCOPED_TRACE(capacity);
        type[unit_field::kFPoint] = static_cast<BYTE>(capacity & 0xFF);
        type[unit_field::kFPoint + 1] = static_cast<BYTE>(capacity >> 8);
        supplyTDunit(0, 1, 0);
        EXPECT_EQ(getTDfuel(0, 1), fuel);
    }
}

TEST_F(UnitOperationsTest, SupplyOutsideABattleIgnoresTheWaitAndRestockFillsEverySlot) {
    // Mode 0 is outside a battle, so the wait of 5 is not counted down and the ship is supplied at
    // once.
    setUDmode(0);
    makeTroop(0, 1, unit::kShip);
    setTDmCount(0, 1, 5);
    supplyTDunit(0, 1, 1);
    EXPECT_EQ(getTDmCount(0, 1), 5);
    EXPECT_EQ(compgetTDrestGun(0, 1, 0), 2);
    EXPECT_EQ(compgetTDrestGun(0, 1, 1), 1);

    // All 21 entries are zeroed so only restockTDunit can refill them. Here the slots appear at
    // every third index, and empty slot 3 leaves index 9 at 0.
    for (WORD i = 0; i < 21; ++i)
        setTDrestGun(0, 1, i, 0);
    restockTDunit(0, 1);
    EXPECT_EQ(getTDrestGun(0, 1, 0), 2);
    EXPECT_EQ(getTDrestGun(0, 1, 3), 1);
    EXPECT_EQ(getTDrestGun(0, 1, 6), 1);
    EXPECT_EQ(getTDrestGun(0, 1, 9), 0); // slot 3 is empty
    EXPECT_TRUE(takeEvents().empty());
}

// ---- the action text of a troop, as the unit panel and the tactical lists show it ----

class ActionTextTest : public qorv::test::TacUnitTest {
  protected:
    // Each test starts from the fixture's setup and stops after a fatal failure. It then enters
    // the player's bomber as country 0's troop 1 and an enemy ship as country 1's troop 2, whose
    // name is longer than 20 bytes.
    void SetUp() override {
        TacUnitTest::SetUp();
        if (HasFatalFailure()) return;
        setUDselBase(1); // a battle at base 0: its headquarters is building 0
        enter(0, 1, unit::kBomber, 1, 100, 100, 6);
        enter(1, 2, unit::kShip, 1, 200, 200, 4);
        named(1, 2, "敵艦ノ名前ハ長クテ二十バイト超");
    }
    // Converts the UTF-8 name to CP932 and copies at most 20 bytes into a zeroed buffer, so a
    // longer name is cut. The ship's name keeps its first ten double-byte characters, 敵艦ノ名前ハ長クテ二.
    static void named(WORD country, WORD troop, const char* utf8) {
        BYTE name[20] = {};
        const std::string text = utf8ToCp932(utf8);
        std::memcpy(name, text.data(), std::min<std::size_t>(text.size(), sizeof name));
        setTDsName(country, troop, name);
    }
    static std::string actionOf(WORD country, WORD troop) {
        char out[kActionTextSize];
        // Filling the buffer with 'x' first means text written without its terminator would show a
        // strlen not below kActionTextSize.
        std::memset(out, 'x', sizeof out);
        getTDactionText(country, troop, out);
        EXPECT_LT(std::strlen(out), kActionTextSize);
        return cp932ToUtf8(out);
    }
    // The attack target in its + 1 form; country 10 is a building of the battle's base (written
    // straight into the record: the setter takes no more than the scenario's country count + 1).
    static void target(WORD country, WORD troop) {
        *troopFieldAt(TroopRecordKind::Tactical, tac_troop_field::kTCountry, 0, 1, "test") =
            static_cast<BYTE>(country + 1);
        // Both halves go to country 0's troop 1, the panel's bomber, whatever the arguments say.
        setTDtTroop(0, 1, static_cast<WORD>(troop + 1));
    }
};

TEST_F(ActionTextTest, WhatThePlayersTroopIsDoing) {
    // Each case sets up a state through make and gives the text expected; an empty want means the
    // panel shows nothing.
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string want;
    };
    const Case cases[] = {
        {"getting ready to take off, whatever else", [] { setTDfTakeoff(0, 1), setTDsupply(0, 1); },
         "出撃準備中"},
        {"returning after an attack", [] { setTDfOperation(0, 1, kOpReturnAttacked); }, "帰還"},
        {"supplied aboard", [] { setTDfCarry(0, 1), setTDsupply(0, 1); }, "補給中"},
        {"re-arming", [] { setTDchangePack(0, 1); }, "兵装交換中"},
        {"standing by", [] { setTDfOperation(0, 1, kOpStandBy); }, "待機中"},
        {"aboard and told to stand by", [] { setTDfCarry(0, 1), setTDfOperation(0, 1, kOpStandBy); }, ""},
        {"a strike whose target went", [] { setTDfOperation(0, 1, kOpStrike), bsetTDsAttack(0, 1, 0x02); },
         "目標撃破済み"},
        {"a strike under way", [] { setTDfOperation(0, 1, kOpAutoBombing); }, "自動爆撃"},
        {"a patrol", [] { setTDfOperation(0, 1, kOpPatrol); }, "哨戒"},
        {"attacking an enemy ship: its name in 20 bytes", [] { setTDfOperation(0, 1, 1), target(1, 2); },
         "敵艦ノ名前ハ長クテ二"},
        {"attacking a ship that left the battle", [] { target(1, 2), resetTDenter(1, 2); }, "目標撃破済み"},
        {"attacking the base's headquarters", [] { target(10, 0); }, "基地司令部"},
        {"the headquarters destroyed", [] { target(10, 0), setBdDendurance(0, 0, 0); }, "目標撃破済み"},
        {"landing: its order, not the landing point it keeps in the target",
         [] { setTDfOperation(0, 1, kOpLanding), target(1, 2); }, "上陸行動"},
        {"aboard with a target", [] { setTDfCarry(0, 1), target(1, 2); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both troops are entered again and the headquarters endurance is set to 400, so each case
        // starts from the same troops and an intact headquarters.
        enter(0, 1, unit::kBomber, 1, 100, 100, 6);
        enter(1, 2, unit::kShip, 1, 200, 200, 4);
        named(1, 2, "敵艦ノ名前ハ長クテ二十バイト超");
        setBdDendurance(0, 0, 400);
        // The lambdas join two setters with the comma operator. The rows show that taking off
        // outranks supply, and that being aboard with a standby order or a target shows nothing.
        c.make();
        EXPECT_EQ(actionOf(0, 1), c.want);
    }
    // Another country's troop tells nothing, whatever it does.
    setTDfOperation(1, 2, kOpStandBy);
    // Country 1's ship gets a standby order, yet only country 0's troops produce text.
    EXPECT_EQ(actionOf(1, 2), "");
}

} // namespace
