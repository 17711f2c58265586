// A squadron leaving its fleet in the battle (the order dialog's independence and the computer's
// landings): the fleet's count of members still to move, the speeds and the heading.
#include "battleui/unit_order_dialog.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_status.h"
#include "data/unit_lists.h"
#include "support/battle_setup_fixture.h"

namespace {

namespace unit = qorv::test::combat_unit;

class MakeIndependentTest : public qorv::test::BattleSetupTest {
  protected:
    // Country 1's fleet: the flagship squadron of one transport (heading 3) and a squadron of two
    // ships (heading 6), every ship at speed 1 in the battle.
    void SetUp() override {
        BattleSetupTest::SetUp();
        fleet_ = fleetOf(1, {unit::kTransport}, 0);
        flagship_ = getFDnoFlagship(1, fleet_);
        second_ = newCorpsData(1, fleet_);
        bresetCpDstatus(1, second_, 0x02);
        for (int i = 0; i < 2; ++i) {
            const WORD troop = newTroopData(1, second_, unit::kShip);
            setTDnum(1, troop, 1);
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
        resetCpDindepend(1, second_);
        setFDfMove(1, fleet_, c.fleetMove);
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
