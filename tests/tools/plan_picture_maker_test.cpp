// The plan room picture: 640 × 400 in the game palette, a dark wall round a framed chart drawn from
// the strategic map's land mask, so that land stands where the map has it and the open Pacific is sea.
#include <gtest/gtest.h>

#include "support/test_env.h"
#include "tool_runner.h"
#include "tools/pictures.h"

namespace {

TEST(PlanPictureMakerTest, AChartOfThePacificInAFrameOnADarkWall) {
    qorv::test::Picture picture;
    ASSERT_NO_FATAL_FAILURE(
        qorv::test::makeGamePicture("plan_picture_maker", "palette,plan", "PLAN.KTQ", 640, 400, picture));
    auto rgb = [&](int x, int y) {
        const RGBQUAD c = picture.colours[static_cast<std::size_t>(picture.at(x, y))];
        return c.rgbRed + c.rgbGreen + c.rgbBlue;
    };
    auto sea = [&](int x, int y) {
        const RGBQUAD c = picture.colours[static_cast<std::size_t>(picture.at(x, y))];
        return c.rgbBlue > c.rgbRed;
    };
    // The wall round the chart is darker than anything on the chart.
    EXPECT_LT(rgb(4, 4), rgb(320, 200));
    EXPECT_LT(rgb(636, 396), rgb(320, 200));
    // The chart spans 95°E to 170°W and 50°N downward, 592 pixels wide from x 24: Honshu's middle
    // (138°E, 36°N) is land, the sea between Wake and Hawaii (175°E, 20°N) and off the Philippines'
    // east coast (130°E, 12°N) is sea.
    auto column = [](double lon) { return 24 + static_cast<int>((lon - 95.0) / 95.0 * 592); };
    int landInJapan = 0;
    for (int y = 60; y < 120; ++y)
        if (!sea(column(138), y) && rgb(column(138), y) > 300) ++landInJapan;
    EXPECT_GT(landInJapan, 5);
    int seaRows = 0;
    for (int y = 150; y < 250; ++y)
        if (sea(column(175), y) && sea(column(130), y)) ++seaRows;
    EXPECT_GT(seaRows, 80);
}

} // namespace
