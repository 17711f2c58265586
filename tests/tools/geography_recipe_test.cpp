#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../../tools/mkdata/land_mask.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

// The recipe's last step turns a fine land grid into the mask text the makers read. Run it on a
// small made-up grid (two samples a cell across, half a degree down) and read the result back.
TEST(GeographyRecipeTest, MaskTextFromAGridReadsBackCellForCell) {
    if (std::system("python3 -c pass >/dev/null 2>&1") != 0) QORV_MISSING("no python3");
    constexpr int kColumns = 1600, kRows = 290; // 81 N to 64 S by half degrees
    std::string grid(kColumns * kRows, '\0');
    auto land = [&](int x, int y) { grid[static_cast<std::size_t>(y * kColumns + x)] = 1; };
    for (int y = 0; y < kRows; ++y) {
        for (int x = 200; x < 400; ++x)
            land(x, y); // cells 100..199 land all the way down
        if (y < 162) {  // cell 300 land north of the equator
            land(600, y);
            land(601, y);
        }
        land(800, y); // half of cell 400
    }
    const auto dir = qorv::test::makeScratchDir("geography_recipe");
    qorv::test::writeFileBytes(dir / "grid.bin", grid);
    qorv::test::writeFileBytes(dir / "islands.tsv", "# test\n160.225\t0.1\tan island\n");
    const std::string command = "python3 '" +
                                (fs::path(QORV_SOURCE_DIR) / "tools/geography/landmask.py").string() + "' '" +
                                (dir / "grid.bin").string() + "' 1600 290 0.5 81 -30 79 -62 800 400 '" +
                                (dir / "islands.tsv").string() + "' > '" + (dir / "mask.txt").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);

    const std::string text = qorv::test::readFileBytes(dir / "mask.txt");
    geography::LandMask mask;
    std::string error;
    ASSERT_TRUE(geography::parseLandMask(text, mask, error)) << error;
    EXPECT_NE(text.find(" 0*"), std::string::npos) << "runs are written as runs";
    for (int y = 0; y < 400; y += 7) {
        SCOPED_TRACE(y);
        EXPECT_EQ(mask.level(150, y), 15);
        EXPECT_EQ(mask.level(99, y), 0);
        EXPECT_EQ(mask.level(400, y), 8);
        if (mask.latitudeAt(y + 1) > 0.5) {
            EXPECT_EQ(mask.level(300, y), 15);
        } else if (mask.latitudeAt(y) < -0.5) {
            EXPECT_EQ(mask.level(300, y), 0);
        }
    }
    const auto island = mask.toMap(160.225, 0.1);
    EXPECT_EQ(mask.level(static_cast<int>(island.x), static_cast<int>(island.y)), 1);
    EXPECT_EQ(mask.level(static_cast<int>(island.x) + 1, static_cast<int>(island.y)), 0);
}

} // namespace
