// The strategic map's music by the campaign's progress and the war between countries 0 and 1.
#include "flow/developer_commands.h"

#include <vector>

#include "data/country_table.h"
#include "data/game_state.h"
#include "support/data_fixture.h"

namespace {

using MusicChoiceTest = qorv::test::TinyScenarioTest;

TEST_F(MusicChoiceTest, StrategicMapTrack) {
    struct Case {
        bool flag92, flag0;
        BYTE relation; // of country 0 toward country 1
        std::uint32_t track;
    };
    const std::vector<Case> cases = {
        {true, true, 3, 9},  {true, false, 1, 9}, {false, false, 3, 5},
        {false, true, 1, 6}, {false, true, 0, 6}, {false, true, 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flag92 << c.flag0 << int(c.relation));
        c.flag92 ? setUDfGlobal(92) : resetUDfGlobal(92);
        c.flag0 ? setUDfGlobal(0) : resetUDfGlobal(0);
        setCDdiplo(0, 1, c.relation);
        setCDdiplo(1, 0, c.relation == 3 ? 1 : 3); // only country 0's view counts
        EXPECT_EQ(getStrMapMusicTrack(), c.track);
    }
    EXPECT_TRUE(qorv::test::reportedErrors().empty());
}

} // namespace
