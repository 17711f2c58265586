/*
 * Checks the strategic map's pictures against the land mask they are drawn from. Each 640 by 400
 * piece and each world map must show land colour over wholly-land cells and sea colour over
 * wholly-water cells, and small islands must still show some land. Cells are 8 pixels apart, so
 * the 800 by 400 cell mask covers 6400 by 3200 pixels. Only cells whose whole neighbourhood is one
 * level are tested, so coast cells may be drawn either way. The gallery test writes the map out as
 * PNG files for viewing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "../../tools/mkdata/land_mask.h"
#include "platform/gdi/png_export.h"
#include "platform/gdi/surface.h"
#include "shell/bitmap_files.h"
#include "shell/reder_archive.h"
#include "support/test_env.h"
#include "tools/pictures.h"
#include "tools/tool_runner.h"

namespace {

namespace fs = std::filesystem;

using qorv::test::landColour;
using qorv::test::Picture;
using qorv::test::seaColour;

class GeographyPictureTest : public qorv::test::StrategicMapSuite {
  protected:
    // Every cell within reach of (x, y) is wholly land (level 15) or wholly water (level 0).
    static bool solid(int x, int y, int reach, int level) {
        // Rows outside 0..399 make the result false, so a square reaching past the top or bottom
        // edge is never treated as solid.
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                if (y + dy < 0 || y + dy >= 400 || mask_.level(x + dx, y + dy) != level) return false;
        return true;
    }
};

TEST_F(GeographyPictureTest, PiecesAgreeWithTheMask) {
    for (const auto& p : pieces_) {
        ASSERT_EQ(p.width, 640);
        ASSERT_EQ(p.height, 400);
    }
    int land = 0, sea = 0;
    // Rows start at 1 so each 3 by 3 neighbourhood stays inside rows 0..399; every third cell is
    // sampled.
    for (int y = 1; y < 399; y += 3)
        for (int x = 0; x < 800; x += 3) {
            // The pixel at the cell's centre: cell (10, 20) is read at (84, 164).
            const int pixel = mapPixel(x * 8 + 4, y * 8 + 4);
            if (solid(x, y, 1, geography::kFullLand)) {
                EXPECT_TRUE(landColour(pixel)) << "cell " << x << ", " << y << ": colour " << pixel;
                ++land;
            } else if (solid(x, y, 1, 0)) {
                EXPECT_TRUE(seaColour(pixel)) << "cell " << x << ", " << y << ": colour " << pixel;
                ++sea;
            }
        }
    EXPECT_GT(land, 3000);
    EXPECT_GT(sea, 10000);
    // Islands too small to fill half a cell are still drawn.
    const struct {
        const char* name;
        double longitude, latitude;
    } islands[] = {{"Guam", 144.78, 13.44}, {"Oahu", -157.98, 21.47}, {"Midway", -177.37, 28.21}};
    for (const auto& island : islands) {
        const auto at = mask_.toMap(island.longitude, island.latitude);
        bool drawn = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                // Truncation can put the island's point in a neighbouring cell, which the 3 by 3
                // search allows for.
                const int cx = static_cast<int>(at.x) + dx, cy = static_cast<int>(at.y) + dy;
                if (mask_.level(cx, cy) == 0) continue;
                for (int py = 0; py < 8; ++py)
                    for (int px = 0; px < 8; ++px)
                        drawn = drawn || landColour(mapPixel(cx * 8 + px, cy * 8 + py));
            }
        EXPECT_TRUE(drawn) << island.name;
    }
}

TEST_F(GeographyPictureTest, WorldMapsAreTheWholeMapAtTheirScale) {
    for (const WorldMap& m : kWorldMaps) {
        SCOPED_TRACE(m.name);
        Picture p;
        ASSERT_NO_FATAL_FAILURE(readWorldMap(m, p));
        // How many cells one pixel spans, plus one: a 200-pixel-wide map gives 800 / 200 + 1 = 5.
        const int cellsPerPixel = 800 / m.width + 1;
        int checked = 0;
        for (int y = 0; y < m.height; y += 2)
            for (int x = 0; x < m.width; x += 2) {
                // The cell under the pixel's centre, as the overview windows scale cells to pixels.
                const int cx = (2 * x + 1) * 800 / (2 * m.width), cy = (2 * y + 1) * 400 / (2 * m.height);
                // For width 200 and x = 0, the cell is 1 * 800 / 400 = 2, and cells within 5 of it
                // must all share one level.
                if (solid(cx, cy, cellsPerPixel, geography::kFullLand)) {
                    EXPECT_TRUE(landColour(p.at(x, y))) << x << ", " << y;
                    ++checked;
                } else if (solid(cx, cy, cellsPerPixel, 0)) {
                    EXPECT_TRUE(seaColour(p.at(x, y))) << x << ", " << y;
                    ++checked;
                }
            }
        // Stepping by 2 each way samples a quarter of the pixels, so more than a quarter of those
        // samples must land on solid cells.
        EXPECT_GT(checked, m.width * m.height / 16);
    }
}

// Drawn for a person to look at (ctest label gallery).
using GeographyPictureGallery = GeographyPictureTest;

TEST_F(GeographyPictureGallery, WritesTheWholeMapForAPersonToSee) {
    // The 80 pieces, each shrunk to a quarter, laid out as the game draws them.
    constexpr int kScale = 4;
    // Each output pixel takes the map pixel at (4x, 4y), not an average of the 4 by 4 block.
    platform::Surface whole(platform::PixelFormat::Indexed8, 6400 / kScale, 3200 / kScale, true);
    whole.setColourTable(pieces_[0].colours);
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x)
            whole.setValue(x, y, static_cast<std::uint32_t>(mapPixel(x * kScale, y * kScale)));
    const auto path = qorv::test::testOutputDir() / "strategic_map.png";
    ASSERT_TRUE(platform::savePng(whole, path));
    EXPECT_GT(fs::file_size(path), 10000u);
    // One piece at full size: Japan.
    const auto& japan = pieces_[static_cast<std::size_t>(3 * 10 + 4)];
    platform::Surface piece(platform::PixelFormat::Indexed8, 640, 400, true);
    piece.setColourTable(japan.colours);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x)
            piece.setValue(x, y, static_cast<std::uint32_t>(japan.at(x, y)));
    ASSERT_TRUE(platform::savePng(piece, qorv::test::testOutputDir() / "strategic_map_piece_34.png"));
}

} // namespace
