// The terrain rules by unit kind, and the terrain tiles and map patterns drawn from their pictures
// at the places their layouts give.
#include "data/terrain_attributes.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "data/tactical_map.h"
#include "platform/gdi_fixtures.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/reder_archive.h"
#include "support/data_fixture.h"
#include "support/tactical_map_fixture.h"
#include "support/test_env.h"

namespace {

using qorv::test::MemoryDC;
using qorv::test::reportedErrors;
using Errors = std::vector<std::string>;

class TerrainAttributesTest : public qorv::test::TacMapTest {};

TEST_F(TerrainAttributesTest, AUnitKindIsAskedAboutItsFirstClassBitOnly) {
    // Terrain n admits the classes of the bits of n, so the answer shows which flag was asked.
    std::array<std::uint16_t, 80> flags{};
    for (std::size_t n = 0; n < flags.size(); ++n)
        flags[n] = static_cast<std::uint16_t>(n & 0x1F);
    qorv::test::writeLandFile(scratch(""), {flags});
    loadLandTable(0);

    struct Case {
        BYTE kind;
        WORD flag; // the one flag the kind is tested against
    };
    const Case cases[] = {
        {0x80, kTerrainShips},      {0x90, kTerrainShips},      {0xC0, kTerrainShips},
        {0xA0, kTerrainShips},      {0x40, kTerrainAircraft},   {0x60, kTerrainAircraft},
        {0x20, kTerrainSubmarines}, {0x21, kTerrainSubmarines}, {0x01, kTerrainOthers},
        {0x00, kTerrainOthers},     {0x1F, kTerrainOthers},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.kind));
        for (WORD n = 0; n < kTerrainCount; ++n)
            ASSERT_EQ(checkMGmove(n, c.kind), (n & c.flag) != 0 ? 1 : 0) << "terrain " << n;
    }
    EXPECT_EQ(checkMGmove(79, 0x01), 1);
    EXPECT_EQ(checkMGlanding(79), 0); // 0x4F: no landing bit
    EXPECT_EQ(checkMGlanding(16), 1);
    EXPECT_EQ(getMGkodo(79), 0);
    EXPECT_TRUE(reportedErrors().empty());

    EXPECT_EQ(checkMGmove(80, 0x80), 0);
    EXPECT_EQ(getMGkodo(80), 0);
    drowMGbig(0, 0, 80);
    drowMGsmall(0, 0, 0xFFFF);
    EXPECT_EQ(reportedErrors(), (Errors{"引数の地形番号(checkMGmove)\n", "引数の地形番号(getMGkodo)\n",
                                        "地形番号(drowMGbig)\n", "地形番号(drowMGsmall)\n"}));
}

TEST(TerrainTiles, EachTerrainHasATileAtEachScale) {
    struct Case {
        BYTE terrain;
        TileScale scale;
        RECT rect;
    };
    const Case cases[] = {
        {0, TileScale::Large, {0, 0, 32, 32}},           {79, TileScale::Large, {224, 288, 256, 320}},
        {9, TileScale::Large, {32, 32, 64, 64}},         {0, TileScale::Small, {0, 320, 16, 336}},
        {79, TileScale::Small, {112, 464, 128, 480}},    {0, TileScale::Overview, {128, 320, 132, 324}},
        {79, TileScale::Overview, {156, 356, 160, 360}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.terrain) << " at scale " << int(c.scale));
        const RECT r = getLandTileRect(c.terrain, c.scale);
        EXPECT_EQ(r.left, c.rect.left);
        EXPECT_EQ(r.top, c.rect.top);
        EXPECT_EQ(r.right, c.rect.right);
        EXPECT_EQ(r.bottom, c.rect.bottom);
    }
}

// An 8-bit BMP in the ramp colours, each pixel's index given by the function.
std::vector<std::uint8_t> bmpOf(int width, int height, const std::function<int(int, int)>& index) {
    const auto table = qorv::test::rampTable();
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) // bottom-up rows; the widths here are whole words
            bits[static_cast<std::size_t>((height - 1 - y) * width + x)] =
                static_cast<std::uint8_t>(index(x, y));
    PackedDIBPtr dib = makePackedDIB(width, height, 8, table, bits);
    return dibFileBytes(*dib);
}

// Fixture: a drawing DC in the same colours, filled with index 7.
class TerrainDrawingTest : public qorv::test::TacMapTest {
  protected:
    void SetUp() override {
        TacMapTest::SetUp();
        target_.fill(7);
        setDrawDC(target_.dc());
    }
    void TearDown() override {
        setDrawDC(nullptr);
        TacMapTest::TearDown();
    }
    // The values of a square of the target.
    std::vector<std::uint32_t> square(int x0, int y0, int side) const {
        std::vector<std::uint32_t> v;
        for (int y = y0; y < y0 + side; ++y)
            for (int x = x0; x < x0 + side; ++x)
                v.push_back(target_.at(x, y));
        return v;
    }
    MemoryDC target_ = MemoryDC::indexed(64, 64);
};

TEST_F(TerrainDrawingTest, TilesAreCopiedFromTheirPlaceInTheTilesPicture) {
    // Large tiles hold their terrain + 10, small ones + 90, overview ones + 170: a tile from the
    // wrong place or scale shows as a wrong value.
    auto value = [](int x, int y) {
        if (y < 320) return x / 32 + y / 32 * 8 + 10;
        if (x < 128) return x / 16 + (y - 320) / 16 * 8 + 90;
        if (x < 160 && y < 360) return (x - 128) / 4 + (y - 320) / 4 * 8 + 170;
        return 1;
    };
    const std::vector<std::vector<std::uint8_t>> entries = {bmpOf(256, 480, value)};
    std::vector<std::uint8_t> file;
    ASSERT_EQ(encodeRederArchive(entries, file), RederError::None);
    qorv::test::writeBytes(scratch("LANDGRAP.KTQ"), file);
    loadLandGraphic(0);
    ASSERT_TRUE(reportedErrors().empty());

    drowMGbig(4, 8, 79);
    drowMGsmall(40, 2, 79);
    drowMGsmall(40, 30, 0);
    EXPECT_EQ(square(4, 8, 32), std::vector<std::uint32_t>(32 * 32, 79 + 10));
    EXPECT_EQ(square(40, 2, 16), std::vector<std::uint32_t>(16 * 16, 79 + 90));
    EXPECT_EQ(square(40, 30, 16), std::vector<std::uint32_t>(16 * 16, 0 + 90));
    EXPECT_EQ(target_.at(3, 8), 7u);
    EXPECT_EQ(target_.at(36, 8), 7u);

    freeLandGraphic();
    freeLandGraphic(); // the battle's end may free what is already gone
    target_.fill(7);
    drowMGbig(0, 0, 5);
    EXPECT_EQ(square(0, 0, 32), std::vector<std::uint32_t>(32 * 32, 7)) << "no tiles, nothing drawn";

    loadLandGraphic(1);
    EXPECT_EQ(reportedErrors(), Errors{"LANDGRAP.KTQ: 地形グラフィックが読めません\n"});
}

TEST_F(TerrainDrawingTest, PatternsAreDrawnWithBlackTransparent) {
    // Pattern p holds p + 100 except on its first row, which is black; 20 patterns to a row.
    auto pattern = [](int side) {
        return [side](int x, int y) { return y % side == 0 ? 0 : x / side + y / side * 20 + 100; };
    };
    qorv::test::writeBytes(scratch("MPATTL.KTQ"), bmpOf(640, 128, pattern(32)));
    qorv::test::writeBytes(scratch("MPATTS.KTQ"), bmpOf(320, 64, pattern(16)));
    loadMapPattern();
    ASSERT_TRUE(reportedErrors().empty());

    drowMapPatt(0, 0, 75); // the last pattern, at (480, 96) of the large sheet
    drawMapPattSmall(40, 40, 21);
    auto expectPattern = [&](int x0, int y0, int side, std::uint32_t value) {
        const auto got = square(x0, y0, side);
        std::vector<std::uint32_t> want(got.size(), value);
        std::fill(want.begin(), want.begin() + side, 7u); // the black row left what lay under it
        EXPECT_EQ(got, want) << "at " << x0 << "," << y0;
    };
    expectPattern(0, 0, 32, 175);
    expectPattern(40, 40, 16, 121);

    drowMapPatt(0, 0, 76);
    drawMapPattSmall(0, 0, 76);
    EXPECT_EQ(reportedErrors(), (Errors{"マップパターン番号が範囲外です(drowMapPatt)\n",
                                        "マップパターン番号が範囲外です(drowMapPatt)\n"}));
    expectPattern(0, 0, 32, 175);

    freeMapPattern();
    freeMapPattern();
    target_.fill(7);
    drowMapPatt(0, 0, 1);
    EXPECT_EQ(square(0, 0, 32), std::vector<std::uint32_t>(32 * 32, 7));
}

} // namespace
