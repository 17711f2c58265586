// The opening picture: 640 × 400 in the game palette, with the sky above the horizon lighter toward
// it, the title drawn in the sky, and a sea darker than the sky's lowest row.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>

#include "shell/bitmap_files.h"
#include "support/test_env.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> fileBytes(const fs::path& p) {
    auto s = qorv::test::readFileBytes(p);
    return {s.begin(), s.end()};
}

TEST(OpeningMakerTest, PictureSizePaletteAndLayout) {
    const fs::path out = qorv::test::makeScratchDir("opening_maker");
    ASSERT_EQ(qorv::test::runTool("mkdata",
                                  {"--only", "palette,opening", fs::path(QORV_SOURCE_DIR) / "content", out})
                  .exitCode,
              0);
    PackedDIBPtr picture, palette;
    ASSERT_EQ(readDIB(fileBytes(out / "game/OP01.KTQ"), picture), DIBError::None);
    ASSERT_EQ(readDIB(fileBytes(out / "game/PAL.KTQ"), palette), DIBError::None);
    const auto& h = picture->header();
    ASSERT_EQ(h.biWidth, 640);
    ASSERT_EQ(h.biHeight, 400);
    ASSERT_EQ(h.biBitCount, 8);
    ASSERT_EQ(picture->colours().size(), 256u);
    for (std::size_t i = 0; i < 256; ++i) {
        EXPECT_EQ(picture->colours()[i].rgbRed, palette->colours()[i].rgbRed) << i;
        EXPECT_EQ(picture->colours()[i].rgbGreen, palette->colours()[i].rgbGreen) << i;
        EXPECT_EQ(picture->colours()[i].rgbBlue, palette->colours()[i].rgbBlue) << i;
    }

    auto rgb = [&](int x, int y) {
        const RGBQUAD c = picture->colours()[picture->bits()[static_cast<std::size_t>((399 - y) * 640 + x)]];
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
