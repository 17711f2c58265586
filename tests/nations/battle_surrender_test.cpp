// The entry of overrunning divisions on the small battle map (support/battle_setup_fixture.h).
#include "nations/battle_surrender.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "data/troop_combat.h"
#include "support/battle_setup_fixture.h"
#include "support/scripted_random.h"
#include "tactics/tactical_ground_orders.h"

namespace {

using qorv::test::BattleSetupTest;
using qorv::test::ScriptedRandom;
namespace unit = qorv::test::combat_unit;

TEST_F(BattleSetupTest, TheOverrunEntryTakesTheFirstDirectionADivisionMayEnter) {
    baseBattle(0);
    makeTroop(1, 2, unit::kDivision);
    // Kept direction 7: the cells of 7 and then 0 wrap round; 7 is land at (40, 5).
    setTDarmyOverrun(1, 2, 0, 7, 10);
    WORD out[2] = {0, 0};
    getTDoverrunEntryPos(1, 2, out);
    EXPECT_EQ(out[0], 320);
    EXPECT_EQ(out[1], 40);
}

TEST_F(BattleSetupTest, TheOverrunEntryFallsBackOnTheLandingCell) {
    qorv::test::TacMapSpec map = qorv::test::smallBattleMap();
    map.divisionEntries.fill(static_cast<std::uint16_t>(20 | 50 << 8)); // all at sea
    useMap(map);
    baseBattle(0);
    resetTacLandingCell();
    makeTroop(1, 2, unit::kDivision);
    setTDarmyOverrun(1, 2, 0, 3, 10);
    ScriptedRandom draws({0});
    WORD out[2] = {0, 0};
    getTDoverrunEntryPos(1, 2, out);
    EXPECT_EQ(out[0], 80);
    EXPECT_EQ(out[1], 88);
}

} // namespace
