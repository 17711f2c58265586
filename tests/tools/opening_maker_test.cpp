// The opening picture: 640 × 400 in the game palette, with the sky above the horizon lighter toward
// it, the title drawn in the sky, and a sea darker than the sky's lowest row.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "support/test_env.h"
#include "tool_runner.h"
#include "tools/pictures.h"

namespace {

TEST(OpeningMakerTest, PictureSizePaletteAndLayout) {
    qorv::test::Picture picture;
    ASSERT_NO_FATAL_FAILURE(
        qorv::test::makeGamePicture("opening_maker", "palette,opening", "OP01.KTQ", 640, 400, picture));

    auto rgb = [&](int x, int y) {
        const RGBQUAD c = picture.colours[static_cast<std::size_t>(picture.at(x, y))];
        return c.rgbRed + c.rgbGreen + c.rgbBlue;
    };
    // Dawn: the sky brightens toward the horizon; the sea below is darker than the sky above it.
    EXPECT_LT(rgb(5, 2), rgb(5, 240));
    EXPECT_GT(rgb(5, 240), rgb(5, 390));
    // The title stands out in the sky: its row holds more colours than a plain sky row.
    std::set<int> titleRow, skyRow;
    for (int x = 0; x < 640; ++x) {
        titleRow.insert(rgb(x, 80));
        skyRow.insert(rgb(x, 20));
    }
    EXPECT_GT(titleRow.size(), skyRow.size());
}

} // namespace
