// The battle's music: at sea, at a capital, and at a base with or without a building of kind 2.
#include "tactics/battle_start.h"

#include <vector>

#include "data/country_table.h"
#include "data/game_state.h"
#include "support/data_fixture.h"

namespace {

using BattleMusicTest = qorv::test::TinyScenarioTest;

TEST_F(BattleMusicTest, TrackByPlace) {
    struct Case {
        BYTE selected; // base + 1, 0 at sea
        bool flag92;
        std::uint32_t track;
    };
    // Base 0 is country 0's capital and base 3 country 3's; countries 1 and 2 move theirs to base 4,
    // so that base 1, with its standing building of kind 2, is no capital. Base 2 has no buildings.
    setCDnoCapital(1, 4);
    setCDnoCapital(2, 4);
    const std::vector<Case> cases = {
        {0, false, 8}, {0, true, 9},   {1, false, 9}, {2, false, 11},
        {2, true, 9},  {3, false, 10}, {4, false, 9}, {5, false, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.selected) << c.flag92);
        c.flag92 ? setUDfGlobal(92) : resetUDfGlobal(92);
        setUDselBase(c.selected);
        EXPECT_EQ(getTacMusicTrack(), c.track);
    }
    EXPECT_TRUE(qorv::test::reportedErrors().empty()) << "only the countries in play are asked";
}

} // namespace
