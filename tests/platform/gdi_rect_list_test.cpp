/*
 * Tests RectList. Adding keeps rectangles apart unless one covers another or their union is itself
 * a rectangle. A count limit forces the closest pair into one. removeCovered drops only rectangles
 * lying wholly inside its argument. disjoint splits the list into non-overlapping pieces clipped
 * to an area. Results are compared as sorted text, so the order rects() returns them in never
 * matters, and the random rounds use a fixed seed so a failure repeats.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/rect_list.h"

namespace {

using platform::RectList;

// Formats a rectangle as {left,top,right,bottom}, e.g. {0,0,16,16}, so a failed comparison prints
// readable coordinates and sorting has a key.
std::string text(const RECT& r) {
    return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + "}";
}

// The rectangles in a fixed order, as text.
std::vector<std::string> sorted(std::span<const RECT> rects) {
    std::vector<std::string> out;
    for (const RECT& r : rects)
        out.push_back(text(r));
    // This is string order, not numeric order ("{100,..." sorts before "{20,..."), which is enough
    // because both sides of each comparison are sorted the same way.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(GdiRectList, KeepsRectanglesApartAndJoinsOnlyWhatMakesOneRectangle) {
    // Each case gives the rectangles in the order they are added and the set expected afterwards;
    // order matters, as the two covering cases show. In the square case the third cell may join
    // either earlier cell, but the fourth always completes 0..16 on both axes. Zero-width and
    // zero-height rectangles leave the list empty.
    const struct {
        const char* name;
        std::vector<RECT> added;
        std::vector<RECT> kept;
    } cases[] = {
        {"two cells far apart stay two",
         {{0, 0, 16, 16}, {800, 600, 816, 616}},
         {{0, 0, 16, 16}, {800, 600, 816, 616}}},
        {"one inside another goes", {{10, 10, 20, 20}, {0, 0, 50, 50}}, {{0, 0, 50, 50}}},
        {"one covered by another is not added", {{0, 0, 50, 50}, {10, 10, 20, 20}}, {{0, 0, 50, 50}}},
        {"side by side in a row", {{0, 0, 16, 16}, {16, 0, 32, 16}, {32, 0, 48, 16}}, {{0, 0, 48, 16}}},
        {"one above the other", {{5, 0, 21, 16}, {5, 16, 21, 32}}, {{5, 0, 21, 32}}},
        {"overlapping over the same rows", {{0, 0, 30, 10}, {20, 0, 50, 10}}, {{0, 0, 50, 10}}},
        {"a cell leaving and one entering, diagonal",
         {{0, 0, 16, 16}, {16, 16, 32, 32}},
         {{0, 0, 16, 16}, {16, 16, 32, 32}}},
        {"a fourth cell closes a square",
         {{0, 0, 8, 8}, {8, 8, 16, 16}, {8, 0, 16, 8}, {0, 8, 8, 16}},
         {{0, 0, 16, 16}}},
        {"empty ones add nothing", {{5, 5, 5, 9}, {3, 3, 9, 3}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh list per case, so no merge carries over from an earlier case.
        RectList list;
        for (const RECT& r : c.added)
            list.add(r);
        EXPECT_EQ(sorted(list.rects()), sorted(c.kept));
    }
}

TEST(GdiRectList, BeyondItsLimitTheClosestTwoBecomeOne) {
    // A limit of two: the third add must fold two rectangles together even though no pair unites
    // into an exact rectangle.
    RectList list(2);
    list.add(RECT{0, 0, 10, 10});
    list.add(RECT{100, 0, 110, 10});
    list.add(RECT{0, 20, 10, 30}); // 10 rows below the first: far closer than the second
    // {0,0,10,10} and {0,20,10,30} become their bounding box {0,0,10,30}, which also takes in the
    // 10-row gap between them.
    EXPECT_EQ(sorted(list.rects()), sorted(std::vector<RECT>{{0, 0, 10, 30}, {100, 0, 110, 10}}));
    // The bounds span every rectangle: x from 0 to 110, y from 0 to 30.
    const RECT all = list.bounds();
    EXPECT_EQ(text(all), text(RECT{0, 0, 110, 30}));

    // Many cells over a large area: the list stays within its limit and covers every cell.
    RectList many(16);
    std::vector<RECT> cells;
    for (int i = 0; i < 60; ++i)
        cells.push_back(RECT{(i * 97) % 1000, (i * 61) % 700, (i * 97) % 1000 + 16, (i * 61) % 700 + 16});
    for (const RECT& r : cells)
        many.add(r);
    EXPECT_LE(many.rects().size(), 16u);
    for (const RECT& cell : cells)
        EXPECT_TRUE(std::any_of(many.rects().begin(), many.rects().end(), [&](const RECT& r) {
            return platform::rectCovers(r, cell);
        })) << text(cell);
    // Far less than the rectangle round them all.
    long long area = 0;
    for (const RECT& r : many.rects())
        area += platform::rectArea(r);
    // The summed area of the kept rectangles must stay under half of the bounding box's area, so
    // merging under the limit has not collapsed everything into one big rectangle.
    EXPECT_LT(area, platform::rectArea(many.bounds()) / 2);
}

TEST(GdiRectList, ValidatingRemovesOnlyTheRectanglesItCovers) {
    RectList list;
    list.add(RECT{0, 0, 10, 10});
    list.add(RECT{50, 50, 60, 60});
    // {0,0,10,10} lies wholly inside {0,0,20,20} and goes; {50,50,60,60} does not and stays.
    list.removeCovered(RECT{0, 0, 20, 20});
    EXPECT_EQ(sorted(list.rects()), sorted(std::vector<RECT>{{50, 50, 60, 60}}));
    list.removeCovered(RECT{55, 55, 70, 70}); // a part only: the rectangle stays whole
    EXPECT_EQ(list.rects().size(), 1u);
    list.clear();
    EXPECT_TRUE(list.empty());
    // Once the list is empty its bounds are empty too.
    EXPECT_TRUE(platform::rectEmpty(list.bounds()));
}

// Drawing through the disjoint rectangles must reach each pixel of the area once, and no other.
TEST(GdiRectList, DisjointRectanglesCoverTheSamePixelsOnce) {
    constexpr int kSide = 64;
    // A fixed seed, so every round draws the same rectangles on each run.
    std::mt19937 rng(31);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        RectList list(8);
        std::vector<RECT> added;
        const int count = 1 + static_cast<int>(rng() % 12);
        for (int i = 0; i < count; ++i) {
            // Corners from -3 to 66 and sides from 1 to 20 pixels, so some rectangles cross the
            // area's edges or the 64-pixel side.
            const int x = static_cast<int>(rng() % 70) - 3, y = static_cast<int>(rng() % 70) - 3;
            const RECT r{x, y, x + 1 + static_cast<int>(rng() % 20), y + 1 + static_cast<int>(rng() % 20)};
            added.push_back(r);
            list.add(r);
        }
        const RECT within{2, 1, kSide - 3, kSide - 2};
        const std::vector<RECT> parts = list.disjoint(within);
        // The scan reaches 5 pixels past every side, so a piece leaking outside the area is also
        // caught.
        for (int y = -5; y < kSide + 5; ++y)
            for (int x = -5; x < kSide + 5; ++x) {
                const bool listed = std::any_of(list.rects().begin(), list.rects().end(), [&](const RECT& r) {
                    return platform::rectContains(r, x, y);
                });
                const auto hits = std::count_if(parts.begin(), parts.end(), [&](const RECT& r) {
                    return platform::rectContains(r, x, y);
                });
                // A pixel in some listed rectangle and inside the area must lie in exactly one
                // piece; any other pixel must lie in none.
                ASSERT_EQ(hits, listed && platform::rectContains(within, x, y) ? 1 : 0) << x << "," << y;
            }
        // Whatever the list merged, every added pixel inside the area is still there.
        for (const RECT& r : added)
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) {
                    if (!platform::rectContains(within, x, y)) continue;
                    ASSERT_TRUE(std::any_of(parts.begin(), parts.end(),
                                            [&](const RECT& p) { return platform::rectContains(p, x, y); }))
                        << x << "," << y;
                }
    }
    // Two overlapping rectangles: three bands, the middle one a single span.
    RectList cross;
    cross.add(RECT{0, 0, 10, 10});
    cross.add(RECT{5, 5, 20, 20});
    // Rows 0..5 hold only the first rectangle, rows 5..10 both (one span from 0 to 20), and rows
    // 10..20 only the second.
    EXPECT_EQ(sorted(cross.disjoint(RECT{0, 0, 100, 100})),
              sorted(std::vector<RECT>{{0, 0, 10, 5}, {0, 5, 20, 10}, {5, 10, 20, 20}}));
}

} // namespace
