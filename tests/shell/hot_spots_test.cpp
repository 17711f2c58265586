#include "shell/hot_spots.h"

#include <gtest/gtest.h>

#include "platform/gdi_fixtures.h"
#include "shell/data_files.h"
#include "shell/drawing.h"

namespace {

using qorv::test::MemoryDC;

class HotSpotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        before_ = getDrawDC();
        setDrawDC(canvas_.dc());
        PatBlt(canvas_.dc(), 0, 0, 64, 64, BLACKNESS);
    }
    void TearDown() override { setDrawDC(before_); }
    bool inverted(int x, int y) const { return GetPixel(canvas_.dc(), x, y) != RGB(0, 0, 0); }

    MemoryDC canvas_ = MemoryDC::rgb(64, 64);
    HDC before_ = nullptr;
};

TEST_F(HotSpotTest, SetHotSpotMakesInclusiveCorners) {
    HotSpot s{};
    setHotSpot(&s, 10, 20, 24, 16, 15, 7, 1, 2, 99);
    EXPECT_EQ(s.right, 33);
    EXPECT_EQ(s.bottom, 35);
    EXPECT_EQ(s.id, 7);
    EXPECT_EQ(s.value, 99u);
}

TEST_F(HotSpotTest, FirstHitWinsAndAnOutsideRecordHitsOnlyOutsideItself) {
    HotSpot t[3]{};
    setHotSpot(&t[0], 0, 0, 40, 40, 0, kOutsideHotSpot, 0, 0, 0); // encloses the inner ones
    setHotSpot(&t[1], 4, 4, 8, 8, 0, 1, 0, 0, 0);
    setHotSpot(&t[2], 4, 4, 30, 30, 0, 2, 0, 0, 0);
    const struct {
        POINT p;
        int index;
    } cases[] = {{{5, 5}, 1}, {{11, 11}, 1}, {{12, 12}, 2}, {{33, 33}, 2}, {{36, 36}, -1}, {{50, 5}, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(trackHotSpot(3, t, c.p, 0, 0, -1), c.index) << c.p.x << "," << c.p.y;
    // The offset moves the table, not the point.
    EXPECT_EQ(trackHotSpot(3, t, POINT{105, 205}, 100, 200, -1), 1);
}

TEST_F(HotSpotTest, TrackingInvertsOnlyOnAChangeAndOnlyHighlightingStates) {
    HotSpot t[2]{};
    setHotSpot(&t[0], 0, 0, 8, 8, 15, 0, 0, 0, 0);
    setHotSpot(&t[1], 20, 0, 8, 8, 2, 1, 0, 0, 0); // state 2: only drawHotSpotState shows it
    int current = trackHotSpot(2, t, POINT{3, 3}, 0, 0, -1);
    EXPECT_EQ(current, 0);
    EXPECT_TRUE(inverted(3, 3));
    current = trackHotSpot(2, t, POINT{5, 5}, 0, 0, current); // same record: no second inversion
    EXPECT_TRUE(inverted(3, 3));
    current = trackHotSpot(2, t, POINT{22, 2}, 0, 0, current);
    EXPECT_EQ(current, 1);
    EXPECT_FALSE(inverted(3, 3)); // the old one is put back
    EXPECT_FALSE(inverted(22, 2));
    drawHotSpotState(t, 1, 0, 0);
    EXPECT_TRUE(inverted(22, 2));
}

TEST(ListScrollTest, FitKeepsTheTopInRangeAndSizesTheThumb) {
    static int position, length;
    setListScrollPainter([](const ListScrollState*, int p, int l) {
        position = p;
        length = l;
    });
    const struct {
        ListScrollState in;
        int top, position, length;
    } cases[] = {
        {{0, 10, 100, 5, 8, 3}, 0, 10, 100},   // fewer items than rows: whole track
        {{0, 10, 100, 20, 5, 18}, 15, 85, 25}, // pulled back to count − visible
        {{0, 10, 100, 20, 0, 4}, 0, 10, 0},    // no visible rows
        {{0, 10, 100, 20, 5, 5}, 5, 35, 25},
    };
    for (const auto& c : cases) {
        ListScrollState s = c.in;
        fitListScroll(&s);
        EXPECT_EQ(s.top, c.top);
        EXPECT_EQ(position, c.position);
        EXPECT_EQ(length, c.length);
    }
    setListScrollPainter(nullptr);
}

TEST(ListScrollTest, StepsByRowOrToThePointerAndReportsAChange) {
    const struct {
        ListScrollState in;
        int action;
        int pointerY;
        int changed, top;
    } cases[] = {
        {{0, 10, 100, 20, 5, 0}, 0, 0, 0, 0},    // already at the top
        {{0, 10, 100, 20, 5, 3}, 0, 0, 1, 2},    // a row up
        {{0, 10, 100, 20, 5, 15}, 2, 0, 0, 15},  // already at the bottom
        {{0, 10, 100, 20, 5, 3}, 2, 0, 1, 4},    // a row down
        {{0, 10, 100, 20, 5, 0}, 1, 60, 1, 8},   // (60 − 10) × 20 / 100 − 2
        {{0, 10, 100, 20, 5, 9}, 1, 200, 1, 15}, // held to count − visible
        {{0, 10, 100, 20, 5, 9}, 1, 0, 1, 0},    // held to 0
        {{0, 10, 100, 4, 5, 0}, 2, 0, 0, 0},     // nothing to scroll
        {{0, 10, 100, 20, 5, 3}, 7, 0, 0, 3},    // unknown action
    };
    for (const auto& c : cases) {
        ListScrollState s = c.in;
        EXPECT_EQ(scrollListStep(&s, c.action, POINT{0, c.pointerY}), c.changed);
        EXPECT_EQ(s.top, c.top);
    }
}

// The list's scroll buttons are the icon sheet's up and down icons: up just above the track, down
// just below it.
TEST_F(HotSpotTest, TheScrollButtonsAreTheUpAndDownIconsAroundTheTrack) {
    readInstallPaths();
    ASSERT_EQ(loadIconBitmap(), 1);
    MemoryDC icons = MemoryDC::rgb(48, 16);
    setDrawDC(icons.dc());
    drowScrollButton(0, 0, 0);
    drowScrollButton(24, 0, 1);
    setDrawDC(canvas_.dc());
    const ListScrollState state{20, 16, 30, 10, 4, 0};
    drawListScrollButtons(&state);
    int upDiffers = 0;
    int downDiffers = 0;
    int iconsDiffer = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x) {
            upDiffers += GetPixel(canvas_.dc(), 20 + x, y) != GetPixel(icons.dc(), x, y) ? 1 : 0;
            downDiffers += GetPixel(canvas_.dc(), 20 + x, 46 + y) != GetPixel(icons.dc(), 24 + x, y) ? 1 : 0;
            iconsDiffer += GetPixel(icons.dc(), x, y) != GetPixel(icons.dc(), 24 + x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(upDiffers, 0);
    EXPECT_EQ(downDiffers, 0);
    EXPECT_GT(iconsDiffer, 0);
    EXPECT_EQ(GetPixel(canvas_.dc(), 20, 16 + 10), RGB(0, 0, 0)); // the track itself is left alone
    freeIconBitmap();
}

} // namespace
