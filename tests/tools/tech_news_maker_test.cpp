// The technology news pictures and the shared small buttons as the content build makes them: four
// distinct 160 × 160 drawings side by side in the game palette, and resource 213 with every
// button cell where the dialogs cut it out, its pressed state different from its raised one.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <vector>

#include "support/test_env.h"
#include "tool_runner.h"
#include "tools/pictures.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> cellOf(const qorv::test::Picture& p, int x0, int y0, int w, int h) {
    std::vector<std::uint8_t> cell;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            cell.push_back(static_cast<std::uint8_t>(p.at(x, y)));
    return cell;
}

std::size_t coloursIn(const std::vector<std::uint8_t>& cell) {
    return std::set<std::uint8_t>(cell.begin(), cell.end()).size();
}

TEST(TechNewsMakerTest, FourDistinctPicturesAndTheButtonSheet) {
    fs::path tree;
    ASSERT_NO_FATAL_FAILURE(
        qorv::test::makeContent("tech_news_maker", "palette,technews,smallbuttons", tree));

    qorv::test::Picture strip;
    ASSERT_NO_FATAL_FAILURE(qorv::test::readGamePicture(tree, "NEWWPN.KTQ", 640, 160, strip));
    std::set<std::vector<std::uint8_t>> pictures;
    for (int n = 0; n < 4; ++n) {
        const auto picture = cellOf(strip, 160 * n, 0, 160, 160);
        EXPECT_GE(coloursIn(picture), 8u) << "picture " << n << " is a drawing, not a fill";
        pictures.insert(picture);
    }
    EXPECT_EQ(pictures.size(), 4u);

    const auto sheet = qorv::test::pictureFile(tree / "res/213.bmp");
    ASSERT_EQ(sheet.width, 72);
    ASSERT_EQ(sheet.height, 72);
    ASSERT_NO_FATAL_FAILURE(
        qorv::test::expectSameColours(sheet, qorv::test::pictureFile(tree / "game/PAL.KTQ")));
    struct Button {
        int upX, upY, downX, downY, w, h;
    };
    std::vector<Button> buttons;
    for (int n = 0; n < 4; ++n)
        buttons.push_back({18 * n, 0, 18 * n, 18, 18, 18});
    buttons.push_back({0, 36, 0, 54, 36, 18});
    std::set<std::vector<std::uint8_t>> raised;
    for (const Button& b : buttons) {
        const auto up = cellOf(sheet, b.upX, b.upY, b.w, b.h);
        EXPECT_GE(coloursIn(up), 3u) << b.upX << "," << b.upY;
        EXPECT_NE(up, cellOf(sheet, b.downX, b.downY, b.w, b.h)) << b.upX << "," << b.upY;
        raised.insert(up);
    }
    EXPECT_EQ(raised.size(), buttons.size());
}

} // namespace
