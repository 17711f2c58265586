/*
 * Exercises the unit-move routines for country 1 in a tiny campaign with naval bases loaded. The
 * tests cover fleets and squadrons returning to base and setting out again, loading a troop onto a
 * carrier, marking loss think bits, and levelling speeds after damage. Each test builds its
 * fleets, squadrons and troops with the lifecycle calls, seeds marker values into fields, runs one
 * routine, and reads the fields back through accessors to see which ones it changed. Tests that
 * log errors finish by asserting that none were reported.
 */
#include <gtest/gtest.h>

#include <utility>

#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "strategy/fleet_organisation.h"
#include "strategy/unit_moves.h"
#include "support/campaign_fixture.h"
#include "support/data_fixture.h"

namespace {

constexpr WORD kUs = 1;

class UnitMovesTest : public qorv::test::TinyCampaignTest {
  protected:
    void SetUp() override {
        TinyCampaignTest::SetUp();
        // Naval bases are loaded on top of the tiny campaign. The tests expect base 1's map point,
        // 110 and 51, as the position after setting out from port.
        loadNavalBases();
    }
    // Reads a squadron's position through the out-parameter. The value starts at 0, so it stays 0
    // if the getter writes nothing.
    static DWORD corpsPosition(WORD corps) {
        DWORD p = 0;
        getCpDposition(kUs, corps, &p);
        return p;
    }
};

TEST_F(UnitMovesTest, AFleetReturnsHomeIntoPortAndSetsOutFromThere) {
    const WORD fleet = newFleetData(kUs);
    // The seeded values are fleet status 0x08, squadron a's 0x02, target slot 3, speed type 0 and
    // long move 77. They are markers, so the test can see which of them the return and stop
    // routines change.
    bsetFDstatus(kUs, fleet, 0x08);
    const WORD a = newCorpsData(kUs, fleet);
    const WORD b = newCorpsData(kUs, fleet);
    bsetCpDstatus(kUs, a, 0x02);
    const WORD elsewhere = newCorpsData(kUs, kCorpsOutsideFleet);
    const DWORD target = 0x00100020;
    setFDstrTarget(kUs, fleet, 3, &target);
    setFDtypeSpeed(kUs, fleet, 0);
    setFDlongMove(kUs, fleet, 77);

    returnFDtoBase(kUs, fleet);
    // The home position packs the country's base number into both the low and the high word, and
    // the returned fleet and its squadrons all take that value.
    const DWORD home = getCDnoBase(kUs) | static_cast<DWORD>(getCDnoBase(kUs)) << 16;
    // Returning sets status bit 0x80 and clears 0x08 on the fleet. Each squadron in the fleet
    // gains 0x10 and loses 0x02, while a squadron outside the fleet gains nothing.
    EXPECT_EQ(getFDstatus(kUs, fleet) & 0x88, 0x80);
    EXPECT_EQ(fleetPosition(kUs, fleet), home);
    for (WORD corps : {a, b}) {
        EXPECT_EQ(getCpDstatus(kUs, corps) & 0x12, 0x10);
        EXPECT_EQ(corpsPosition(corps), home);
    }
    EXPECT_EQ(getCpDstatus(kUs, elsewhere) & 0x10, 0);

    // Stopping a fleet that sits in port puts it at base 1's map point, fills target slot 3 with
    // 0xF0C0F0C0, sets speed type 1, clears the long move and drops the squadrons' 0x10 bit.
    stopFDmove(kUs, fleet);
    EXPECT_EQ(checkFDstay(kUs, fleet), 0);
    EXPECT_EQ(fleetPosition(kUs, fleet), 110u | 51u << 16); // base 1's map point
    DWORD slot = 0;
    getFDstrTarget(kUs, fleet, 3, &slot);
    EXPECT_EQ(slot, 0xF0C0F0C0u);
    EXPECT_EQ(getFDtypeSpeed(kUs, fleet), 1);
    EXPECT_EQ(getFDlongMove(kUs, fleet), 0);
    EXPECT_EQ(getCpDstatus(kUs, a) & 0x10, 0);

    // At sea already: the position stays.
    const DWORD atSea = 0x00400200;
    // A position that is not the home value counts as at sea, so stopping leaves it as it is.
    setFDposition(kUs, fleet, &atSea);
    stopFDmove(kUs, fleet);
    EXPECT_EQ(fleetPosition(kUs, fleet), atSea);
}

TEST_F(UnitMovesTest, ASquadronReturnsAndSetsOutOnItsOwn) {
    const WORD corps = newCorpsData(kUs, kCorpsOutsideFleet);
    bsetCpDstatus(kUs, corps, 0x02);
    // A squadron outside any fleet gets the same status change as one in a fleet, and its position
    // becomes 1 in both words.
    returnCpDtoBase(kUs, corps);
    EXPECT_EQ(getCpDstatus(kUs, corps) & 0x12, 0x10);
    EXPECT_EQ(corpsPosition(corps), 1u | 1u << 16);
    stopCpDmove(kUs, corps);
    EXPECT_EQ(checkCpDstay(kUs, corps), 0);
    EXPECT_EQ(corpsPosition(corps), 110u | 51u << 16);
    EXPECT_EQ(getCpDtypeSpeed(kUs, corps), 1);

    // A deleted squadron is left alone.
    killCorpsData(kUs, corps);
    // After killCorpsData the status reads 0, and returning a deleted squadron sets no bits.
    returnCpDtoBase(kUs, corps);
    EXPECT_EQ(getCpDstatus(kUs, corps), 0);
}

TEST_F(UnitMovesTest, LoadingPutsATroopAboardItsCarrier) {
    const WORD ship = newTroopData(kUs, kNoSquadron, qorv::test::campaign_unit::kUsTransport);
    const WORD division = newTroopData(kUs, 1, qorv::test::campaign_unit::kUsInfantry);
    // Loading moves the division to squadron number 225 and type 2, and stores its carrier as the
    // ship's index plus one.
    loadTDonCarrier(kUs, division, ship);
    EXPECT_EQ(getTDnoCorps(kUs, division), 225);
    EXPECT_EQ(getTDtype(kUs, division), 2);
    EXPECT_EQ(getTDnoCarrier(kUs, division), ship + 1);
}

TEST_F(UnitMovesTest, LossesRaiseTheThinkBitsOfTheSquadronAndItsFleet) {
    namespace unit = qorv::test::campaign_unit;
    const WORD fleet = newFleetData(kUs);
    const WORD inFleet = newCorpsData(kUs, fleet);
    const WORD alone = newCorpsData(kUs, kCorpsOutsideFleet);
    const WORD carrier = newTroopData(kUs, inFleet, unit::kUsCarrier);
    const WORD ship = newTroopData(kUs, alone, unit::kUsDestroyer);
    const WORD aboard = newTroopData(kUs, kNoSquadron, unit::kUsFighter);
    loadTDonCarrier(kUs, aboard, carrier);
    const WORD stationed = newTroopData(kUs, kNoSquadron, unit::kUsFighter);
    // With its high bit set, 0x8001 makes markCarrierLossThink treat this fighter as having no
    // carrier.
    setTDnoCarrier(kUs, stationed, 0x8001); // an airfield's building, not a carrier

    // A loss in a squadron outside any fleet marks only that squadron. A loss in a fleet's
    // squadron marks the fleet as well.
    markCpDlossThink(kUs, ship);
    EXPECT_EQ(getCpDcompThink(kUs, alone), kThinkLoss);
    EXPECT_EQ(getFDcompThink(kUs, fleet), 0);
    markCpDlossThink(kUs, carrier);
    EXPECT_EQ(getCpDcompThink(kUs, inFleet), kThinkLoss);
    EXPECT_EQ(getFDcompThink(kUs, fleet), kThinkLoss);

    // A loss aboard a carrier adds kThinkCarrierLoss to the carrier's squadron and fleet, keeping
    // the kThinkLoss already there.
    markCarrierLossThink(kUs, aboard);
    EXPECT_EQ(getCpDcompThink(kUs, inFleet), kThinkLoss | kThinkCarrierLoss);
    EXPECT_EQ(getFDcompThink(kUs, fleet), kThinkLoss | kThinkCarrierLoss);
    // Neither a unit on an airfield nor one without a carrier has a carrier to mark.
    markCarrierLossThink(kUs, stationed);
    markCarrierLossThink(kUs, ship);
    EXPECT_EQ(getCpDcompThink(kUs, alone), kThinkLoss);
    EXPECT_TRUE(qorv::test::reportedErrors().empty()) << testing::PrintToString(qorv::test::reportedErrors());
}

TEST_F(UnitMovesTest, ASpeedChangedByDamageIsEvenedOutOverTheFleetOrTheSquadron) {
    namespace unit = qorv::test::campaign_unit;
    const WORD fleet = newFleetData(kUs);
    const WORD slow = newCorpsData(kUs, fleet);
    const WORD fast = newCorpsData(kUs, fleet);
    const WORD battleship = newTroopData(kUs, slow, unit::kUsBattleship);
    const WORD destroyer = newTroopData(kUs, fast, unit::kUsDestroyer);
    // Both squadrons' true maximum speeds are computed first. Setting 99 later fakes a change, and
    // trueSpeed shows that the update restores the computed value.
    compCpDmaxSpeed(kUs, slow);
    compCpDmaxSpeed(kUs, fast);
    const WORD trueSpeed = getCpDmaxSpeed(kUs, fast);
    const auto speeds = [&] { return std::pair{getTDspeed(kUs, battleship), getTDspeed(kUs, destroyer)}; };
    const auto reset = [&] {
        setTDspeed(kUs, battleship, 0);
        setTDspeed(kUs, destroyer, 0);
    };

    // Unchanged speed: nothing is levelled.
    reset();
    // When the stored maximum already matches the computed one, the troop speeds stay at the reset
    // value of 0.
    updateCpDspeedOnDamage(kUs, destroyer);
    EXPECT_EQ(speeds(), (std::pair<WORD, WORD>{0, 0}));

    // Changed, in a fleet: both squadrons move at the fleet's speed.
    setCpDmaxSpeed(kUs, fast, 99);
    // After a change inside a fleet, both troops in both squadrons get the same nonzero speed.
    updateCpDspeedOnDamage(kUs, destroyer);
    EXPECT_EQ(getCpDmaxSpeed(kUs, fast), trueSpeed);
    const auto fleetSpeeds = speeds();
    EXPECT_NE(fleetSpeeds.first, 0);
    EXPECT_EQ(fleetSpeeds.second, fleetSpeeds.first);

    // An independent squadron is levelled on its own.
    reset();
    // Once the fast squadron is independent, only its destroyer is given a speed and the
    // battleship stays at 0.
    setCpDindepend(kUs, fast);
    setCpDmaxSpeed(kUs, fast, 99);
    updateCpDspeedOnDamage(kUs, destroyer);
    EXPECT_EQ(speeds().first, 0);
    EXPECT_NE(speeds().second, 0);

    // The refresh recomputes an existing squadron, else levels the fleet.
    reset();
    // Naming an existing squadron recomputes that squadron alone. Naming kCorpsOutsideFleet levels
    // the fleet, still skipping the independent squadron, and kNoFleet changes nothing.
    refreshFlCpSpeed(kUs, fleet, slow);
    EXPECT_NE(speeds().first, 0);
    EXPECT_EQ(speeds().second, 0) << "the independent squadron keeps its own";
    reset();
    refreshFlCpSpeed(kUs, fleet, kCorpsOutsideFleet);
    EXPECT_NE(speeds().first, 0);
    EXPECT_EQ(speeds().second, 0);
    reset();
    refreshFlCpSpeed(kUs, kNoFleet, kCorpsOutsideFleet);
    EXPECT_EQ(speeds(), (std::pair<WORD, WORD>{0, 0}));
    EXPECT_TRUE(qorv::test::reportedErrors().empty()) << testing::PrintToString(qorv::test::reportedErrors());
}

} // namespace
