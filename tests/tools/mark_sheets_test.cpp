// The mark sheets: each in the game palette at the size the drawing functions address, with a
// picture in every cell they cut out and distinct pictures where a cell stands for a choice.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/test_env.h"
#include "tool_runner.h"
#include "tools/pictures.h"

namespace {

namespace fs = std::filesystem;

struct Cell {
    int x, y, w, h;
};

class MarkSheetsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        out_ = qorv::test::makeScratchDir("mark_sheets_maker");
        ASSERT_EQ(qorv::test::runTool("mkdata", {"--only", "palette,mark_sheets",
                                                 fs::path(QORV_SOURCE_DIR) / "content", out_})
                      .exitCode,
                  0);
    }

    static qorv::test::Picture load(const std::string& name) {
        SCOPED_TRACE(name);
        return qorv::test::pictureFile(out_ / "game" / name);
    }
    // The cell's pixels, and whether any of them is not black (the masked blits' clear colour).
    static std::vector<std::uint8_t> pixels(const qorv::test::Picture& d, Cell c) {
        std::vector<std::uint8_t> p;
        for (int y = c.y; y < c.y + c.h; ++y)
            for (int x = c.x; x < c.x + c.w; ++x)
                p.push_back(static_cast<std::uint8_t>(d.at(x, y)));
        return p;
    }
    static bool drawn(const qorv::test::Picture& d, Cell c) {
        for (std::uint8_t i : pixels(d, c)) {
            const RGBQUAD q = d.colours[i];
            if (q.rgbRed != 0 || q.rgbGreen != 0 || q.rgbBlue != 0) return true;
        }
        return false;
    }
    // Every cell drawn and all of them different.
    void expectDistinct(const qorv::test::Picture& d, const std::vector<Cell>& cells, const char* what) {
        std::set<std::vector<std::uint8_t>> seen;
        for (const Cell& c : cells) {
            EXPECT_TRUE(drawn(d, c)) << what << " at " << c.x << "," << c.y;
            seen.insert(pixels(d, c));
        }
        EXPECT_EQ(seen.size(), cells.size()) << what;
    }

    static fs::path out_;
};

fs::path MarkSheetsTest::out_;

TEST_F(MarkSheetsTest, SheetsHaveTheirSizesInTheGamePalette) {
    const struct {
        const char* name;
        int width, height;
    } sheets[] = {{"NTFLAG.KTQ", 512, 24},   {"ICON01.KTQ", 48, 16},   {"weather.KTQ", 96, 16},
                  {"HQMARK.KTQ", 128, 8},    {"SFLG001.KTQ", 256, 80}, {"STRMARK.KTQ", 416, 400},
                  {"UMARKL.KTQ", 320, 1560}, {"UMARKS.KTQ", 160, 780}, {"MAKEMARK.KTQ", 288, 48}};
    const auto palette = load("PAL.KTQ");
    for (const auto& s : sheets) {
        SCOPED_TRACE(s.name);
        const auto d = load(s.name);
        EXPECT_EQ(d.width, s.width);
        EXPECT_EQ(d.height, s.height);
        EXPECT_FALSE(d.topDown);
        EXPECT_EQ(d.bitCount, 8);
        qorv::test::expectSameColours(d, palette);
    }
}

TEST_F(MarkSheetsTest, ChoiceCellsAreDrawnAndDistinct) {
    std::vector<Cell> flags, flags2, weather, hq, levels, bigFlags, smallFlags;
    for (int n = 0; n < 32; ++n)
        flags.push_back({16 * n, 0, 16, 12}), flags2.push_back({16 * n, 12, 16, 12});
    for (int n = 0; n < 6; ++n)
        weather.push_back({16 * n, 0, 16, 16});
    for (int n = 0; n < 10; ++n)
        hq.push_back({8 * n, 0, 8, 8});
    for (int n = 0; n < 6; ++n)
        levels.push_back({80 + 8 * n, 0, 8, 8});
    for (int n = 0; n < 16; ++n)
        bigFlags.push_back({32 * (n % 8), 32 * (n / 8), 32, 32}), smallFlags.push_back({16 * n, 64, 16, 16});
    const auto ntflag = load("NTFLAG.KTQ");
    expectDistinct(ntflag, flags, "flag");
    expectDistinct(ntflag, flags2, "second-row flag");
    expectDistinct(load("ICON01.KTQ"), {{0, 0, 24, 16}, {24, 0, 24, 16}}, "scroll button");
    expectDistinct(load("weather.KTQ"), weather, "weather");
    const auto hqSheet = load("HQMARK.KTQ");
    expectDistinct(hqSheet, hq, "headquarters");
    // Level 0 has no bar lit but is still a visible mark.
    expectDistinct(hqSheet, levels, "level");
    const auto sflag = load("SFLG001.KTQ");
    expectDistinct(sflag, bigFlags, "flagship flag");
    expectDistinct(sflag, smallFlags, "small flagship flag");
}

// The battle's flags: pictures 2c and 2c + 1 are the two frames of country c's flagship squadrons'
// flag, 8 + 2c and 9 + 2c those of its other squadrons'; the battle flips the frame every minute,
// so both frames, large and small, show the colours of the country's national flag.
TEST_F(MarkSheetsTest, BattleFlagsShowTheirCountryInBothFrames) {
    const auto colours = [](const qorv::test::Picture& d, Cell c) {
        std::set<std::uint8_t> used;
        for (std::uint8_t i : pixels(d, c))
            used.insert(i);
        return used;
    };
    const auto national = load("NTFLAG.KTQ");
    const auto sflag = load("SFLG001.KTQ");
    for (int country = 0; country < 4; ++country) {
        const std::set<std::uint8_t> flag = colours(national, {16 * country, 0, 16, 12});
        for (int n : {2 * country, 2 * country + 1, 8 + 2 * country, 9 + 2 * country}) {
            SCOPED_TRACE(testing::Message() << "country " << country << " picture " << n);
            const std::set<std::uint8_t> big = colours(sflag, {32 * (n % 8), 32 * (n / 8), 32, 32});
            const std::set<std::uint8_t> small = colours(sflag, {16 * n, 64, 16, 16});
            for (std::uint8_t c : flag) {
                EXPECT_TRUE(big.count(c)) << "colour " << int{c};
                EXPECT_TRUE(small.count(c)) << "colour " << int{c};
            }
        }
    }
}

TEST_F(MarkSheetsTest, StrategicSheetKeepsBothUsesOfItsSharedRows) {
    const auto s = load("STRMARK.KTQ");
    std::vector<Cell> countryMarks, army, unitA, unitB, small, directions, air;
    // Country rows outside the shared rows 64–111, every column the country marks use.
    for (int c = 0; c < 25; ++c) {
        if (c >= 4 && c <= 6) continue;
        for (int col = 0; col <= 16; ++col)
            countryMarks.push_back({16 * col, 16 * c, 16, 16});
        if (c < 4)
            for (int n = 0; n < 7; ++n)
                air.push_back({16 * n + 288, 16 * c, 16, 16});
    }
    for (int k = 0; k < 6; ++k)
        army.push_back({16 * k, 64, 16, 16}), unitB.push_back({112 + 32 * k, 64, 32, 16});
    for (int k = 0; k < 8; ++k)
        unitA.push_back({32 * k, 80, 32, 16});
    for (int n = 0; n < 8; ++n)
        small.push_back({16 * n + 16, 96, 16, 16});
    for (int d = 0; d < 8; ++d)
        directions.push_back({16 * d + 160, 96, 16, 16});
    expectDistinct(s, countryMarks, "country mark");
    expectDistinct(s, army, "army mark");
    expectDistinct(s, unitA, "unit mark A");
    expectDistinct(s, unitB, "unit mark B");
    expectDistinct(s, small, "small mark");
    expectDistinct(s, directions, "direction");
    for (const Cell& c : air)
        EXPECT_TRUE(drawn(s, c)) << "air " << c.x << "," << c.y;
    for (const Cell& c : std::vector<Cell>{
             {96, 64, 16, 16}, {336, 64, 32, 16}, {400, 64, 16, 16}, {144, 96, 16, 16}, {0, 96, 8, 8}})
        EXPECT_TRUE(drawn(s, c)) << "fixed cell " << c.x << "," << c.y;
}

// Small marks 0 and 1 are a list row's check box, empty and ticked. A row's mark is redrawn in place
// when its choice changes, through the masked blit: the box must cover itself whole, so that the
// empty box drawn over the ticked one takes the tick away, and the two may differ only inside it.
TEST_F(MarkSheetsTest, CheckBoxCellsAreOneOpaqueBoxEmptyAndTicked) {
    const auto s = load("STRMARK.KTQ");
    const Cell empty{16, 96, 16, 16}, ticked{32, 96, 16, 16};
    int differing = 0;
    for (int y = 1; y < 15; ++y)
        for (int x = 1; x < 15; ++x) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
            EXPECT_TRUE(drawn(s, {empty.x + x, empty.y + y, 1, 1}));
            EXPECT_TRUE(drawn(s, {ticked.x + x, ticked.y + y, 1, 1}));
            const bool edge = x == 1 || y == 1 || x == 14 || y == 14;
            if (s.at(empty.x + x, empty.y + y) == s.at(ticked.x + x, ticked.y + y)) continue;
            EXPECT_FALSE(edge) << "the box's edge is the same in both";
            ++differing;
        }
    EXPECT_GE(differing, 10) << "the tick is a visible mark";
}

TEST_F(MarkSheetsTest, TacticalAndFormationSheetsFillEveryAddressedCell) {
    const struct {
        const char* name;
        int size;
    } tactical[] = {{"UMARKL.KTQ", 40}, {"UMARKS.KTQ", 20}};
    for (const auto& t : tactical) {
        const auto d = load(t.name);
        // The eight directions of one type differ; every cell up to the last mark (305) is drawn.
        std::vector<Cell> facing;
        for (int dir = 0; dir < 8; ++dir)
            facing.push_back({t.size * dir, t.size * 3, t.size, t.size});
        expectDistinct(d, facing, t.name);
        for (int n = 0; n < 306; ++n)
            EXPECT_TRUE(drawn(d, {t.size * (n % 8), t.size * (n / 8), t.size, t.size})) << t.name << " " << n;
    }
    const auto f = load("MAKEMARK.KTQ");
    std::vector<Cell> members, states;
    for (int k = 0; k < 8; ++k)
        members.push_back({32 * k, 0, 32, 16});
    for (int state = 0; state < 4; ++state)
        states.push_back(
            {16 * 2 + ((state == 1 || state == 3) ? 128 : 0), 16 + (state >= 2 ? 16 : 0), 16, 16});
    expectDistinct(f, members, "member mark");
    expectDistinct(f, states, "formation state");
    EXPECT_TRUE(drawn(f, {256, 0, 16, 16}));
    EXPECT_TRUE(drawn(f, {272, 0, 8, 8}));
}

} // namespace
