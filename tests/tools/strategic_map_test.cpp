// The strategic map as a whole: the movement map the game loads and the map pictures it draws
// must tell the same story of land and sea, and a person can look at the whole map.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "../../tools/mkdata/land_mask.h"
#include "data/movement_map.h"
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
using qorv::test::seaColour;

class StrategicMapTest : public qorv::test::StrategicMapSuite {
  protected:
    void SetUp() override {
        // The movement map as the game reads it at a new game.
        ASSERT_EQ(allocMoveMap(), 1);
        ASSERT_EQ(loadMoveMap((out_ / "game/WORLD.MAP").string().c_str()), 1);
    }
    void TearDown() override { freeMoveMap(); }

    static bool sea(int x, int y) { return checkMoveMapBit(static_cast<DWORD>(x | y << 16)) == 1; }
    static int countPixels(int x0, int y0, int size, bool (*kind)(int)) {
        int n = 0;
        for (int y = y0; y < y0 + size; ++y)
            for (int x = x0; x < x0 + size; ++x)
                n += kind(mapPixel(x, y));
        return n;
    }
};

TEST_F(StrategicMapTest, EveryBlockAShipMayEnterShowsWaterAndSolidLandBlocksShowLand) {
    // A block is 2 x 2 cells, 16 x 16 pixels of the pieces.
    int open = 0, closed = 0;
    for (int by = 0; by < 200; ++by)
        for (int bx = 0; bx < 400; ++bx) {
            const int x = bx * 2, y = by * 2;
            const int water = countPixels(x * 8, y * 8, 16, seaColour);
            if (sea(x, y)) {
                // The hand-cut canals and straits included: the channel must show.
                EXPECT_GT(water, 0) << "block at cell " << x << ", " << y << " is open but drawn dry";
                ++open;
                continue;
            }
            bool solid = true;
            for (int dy = -1; dy <= 2; ++dy)
                for (int dx = -1; dx <= 2; ++dx)
                    solid = solid && mask_.level(x + dx, y + dy) == geography::kFullLand;
            if (solid) {
                EXPECT_EQ(water, 0) << "solid land at cell " << x << ", " << y << " is drawn wet";
                EXPECT_EQ(countPixels(x * 8, y * 8, 16, landColour), 256) << "cell " << x << ", " << y;
                ++closed;
            }
        }
    EXPECT_GT(open, 40000);
    EXPECT_GT(closed, 8000);
}

TEST_F(StrategicMapTest, TheSmallWorldMapsAgreeWithThePieces) {
    for (const WorldMap& m : kWorldMaps) {
        SCOPED_TRACE(m.name);
        qorv::test::Picture small;
        ASSERT_NO_FATAL_FAILURE(readWorldMap(m, small));
        // Where the pieces under a pixel are all sea or all land, the pixel is too.
        const int step = 6400 / m.width;
        int checked = 0;
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x) {
                const int water = countPixels(x * step, y * step, step, seaColour);
                if (water == step * step) {
                    EXPECT_TRUE(seaColour(small.at(x, y))) << x << ", " << y;
                    ++checked;
                } else if (water == 0 && countPixels(x * step, y * step, step, landColour) == step * step) {
                    EXPECT_TRUE(landColour(small.at(x, y))) << x << ", " << y;
                    ++checked;
                }
            }
        EXPECT_GT(checked, m.width * m.height / 2);
    }
}

// Drawn for a person to look at (ctest label gallery).
using StrategicMapGallery = StrategicMapTest;

TEST_F(StrategicMapGallery, WritesTheWholeMapForAPersonToSee) {
    // The 80 pieces scaled down to 1000 x 500, and beside it the same with the movement map laid
    // over: red where the picture shows water that ships may not enter (lakes), yellow where
    // ships pass through what the picture shows as land.
    constexpr int kWidth = 1000, kHeight = 500;
    platform::Surface plain(platform::PixelFormat::Rgb32, kWidth, kHeight, true);
    platform::Surface overlay(platform::PixelFormat::Rgb32, kWidth, kHeight, true);
    const auto& colours = pieces_[0].colours;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int px = x * 6400 / kWidth + 3, py = y * 3200 / kHeight + 3;
            const int index = mapPixel(px, py);
            const platform::Pixel32 colour =
                platform::pixelFromQuad(colours[static_cast<std::size_t>(index)]);
            plain.setValue(x, y, colour);
            const bool open = sea(px / 8, py / 8);
            if (!open && seaColour(index))
                overlay.setValue(x, y, 0xC02020);
            else if (open && landColour(index))
                overlay.setValue(x, y, 0xE0E000);
            else
                overlay.setValue(x, y, colour);
        }
    const auto dir = qorv::test::testOutputDir();
    ASSERT_TRUE(platform::savePng(plain, dir / "strategic_map_1000.png"));
    ASSERT_TRUE(platform::savePng(overlay, dir / "strategic_map_movement.png"));
    EXPECT_GT(fs::file_size(dir / "strategic_map_1000.png"), 10000u);
    std::printf("the whole map is in %s, with the movement map laid over in %s\n",
                (dir / "strategic_map_1000.png").c_str(), (dir / "strategic_map_movement.png").c_str());
}

} // namespace
