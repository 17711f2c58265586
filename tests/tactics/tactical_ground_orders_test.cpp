// The computer's landing search on the small battle map (support/battle_setup_fixture.h).
#include "tactics/tactical_ground_orders.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "data/game_state.h"
#include "support/battle_setup_fixture.h"
#include "support/scripted_random.h"

namespace {

using qorv::test::BattleSetupTest;
using qorv::test::ScriptedRandom;

TEST_F(BattleSetupTest, TheLandingSearchFindsTheBeachAndTheSeaBesideIt) {
    struct Case {
        int mode;
        std::vector<int> draws;
        BYTE x, y;
    };
    // The beach (10, 11) has sea to its right and below: the start direction picks one.
    const Case cases[] = {{0, {0}, 10, 11}, {1, {0, 0}, 11, 11}, {1, {0, 2}, 10, 12}, {1, {0, 3}, 11, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.draws.back());
        setUDselBase(1);
        resetTacLandingCell();
        ScriptedRandom draws({});
        for (int d : c.draws)
            draws.add({d});
        searchLandingPoint(c.mode);
        EXPECT_EQ(draws.left(), 0u);
        EXPECT_EQ(draws.asked().front(), std::make_pair(0, 0)) << "one candidate";
        BYTE cell[2] = {0, 0};
        getTacLandingCell(cell);
        EXPECT_EQ(cell[0], c.x);
        EXPECT_EQ(cell[1], c.y);
    }
}

TEST_F(BattleSetupTest, NoShipEntryCellNoLandingCell) {
    qorv::test::TacMapSpec map = qorv::test::smallBattleMap();
    map.shipEntries.fill(0);
    useMap(map);
    setUDselBase(1);
    resetTacLandingCell();
    ScriptedRandom draws({});
    searchLandingPoint(1);
    BYTE cell[2] = {0, 0};
    getTacLandingCell(cell);
    EXPECT_EQ(cell[0], kLandingUnsearched);
}

} // namespace
