// Forces kept at another country's bases: found, withdrawn to the refuges when the other country
// is the player, lost otherwise.
#include "strategy/stay_troops.h"

#include <gtest/gtest.h>

#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "strategy/unit_moves.h"
#include "support/map_order_fixture.h"

namespace {

using qorv::test::MapOrderTest;
namespace unit = qorv::test::order_unit;
namespace base = qorv::test::order_base;

class StayTroopsTest : public MapOrderTest {};

TEST_F(StayTroopsTest, ForcesAtThePlayersBasesWithdrawToTheirCountrysRefuges) {
    ASSERT_EQ(getCDnoBase(1), base::kHawaii);
    ASSERT_EQ(getCDnoCapital(1), base::kHawaii);
    // With nothing placed yet there is nothing to find.
    EXPECT_EQ(withdrawStayTroops(1, 0, 0), 0);
    const WORD fighter = airUnitAt(1, unit::kFighter, base::kHome, 500);
    const WORD division = divisionAt(1, unit::kUsDivision, base::kIsland);
    const WORD squadron = squadronAt(1, 0, 0, unit::kUsDestroyer);
    const WORD destroyer = ship_;
    putCpDinPort(1, squadron, base::kHome);
    // Only the forces at the other country's bases count.
    EXPECT_EQ(withdrawStayTroops(1, 2, 0), 0);
    // A third argument of 0 only looks: it moves nothing, so the next call still finds the forces,
    // and 1 withdraws them.
    EXPECT_EQ(withdrawStayTroops(1, 0, 0), 1);
    EXPECT_EQ(withdrawStayTroops(1, 0, 1), 1);
    // Both the air unit and the division now stand at Hawaii, country 1's base and capital, and
    // the destroyer is kept.
    EXPECT_EQ(getTDnoCorps(1, fighter), base::kHawaii);
    EXPECT_EQ(getTDnoCorps(1, division), base::kHawaii);
    EXPECT_EQ(checkTDexistence(1, destroyer), 1);
    DWORD at = 0;
    getCpDposition(1, squadron, &at);
    // The low word of a squadron's position is the base it lies at.
    EXPECT_EQ(at & 0xFFFF, base::kHawaii);
    EXPECT_EQ(withdrawStayTroops(1, 0, 0), 0);
}

TEST_F(StayTroopsTest, ForcesAtAnotherCountrysBasesAreLostWhenResolved) {
    const WORD fighter = airUnitAt(0, unit::kFighter, base::kBritish, 500);
    const WORD home = airUnitAt(0, unit::kFighter, base::kHome, 500);
    // The arguments are passed as country 0 and then 1; with nothing of country 0 at America's
    // bases, 1 comes back and no question is recorded.
    EXPECT_EQ(confirmStayTroopRisk(nullptr, 0, 1, 0), 1) << "nothing at America's bases: no question";
    // Resolving country 0's forces at country 2's bases removes the fighter there and keeps the
    // one at home.
    EXPECT_EQ(withdrawStayTroops(0, 2, 1), 1);
    EXPECT_EQ(checkTDexistence(0, fighter), 0);
    EXPECT_EQ(checkTDexistence(0, home), 1);
}

} // namespace
