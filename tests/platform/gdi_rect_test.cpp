/*
 * Tests rectIntersection and rectContains on RECTs that hold their left and top edges but not
 * their right and bottom. Intersections are compared exactly in both argument orders and must
 * never have a negative width or height.
 */
#include <gtest/gtest.h>

#include "platform/gdi/rect.h"

namespace {

using platform::rectContains;
using platform::rectEmpty;
using platform::rectIntersection;

// Field-by-field equality.
bool same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Clipping chains intersections; an empty one must stay empty, with no negative size, however it
// is intersected further.
TEST(GdiRect, IntersectionKeepsTheSharedPartAndNeverGoesNegative) {
    // A disjoint pair still yields a definite empty rectangle. For "apart", left and top are the
    // larger of each (20, 30), and the smaller right and bottom (5, 5) are raised to them, giving
    // {20,30,20,30}.
    const struct {
        const char* name;
        RECT a, b, expected;
    } cases[] = {
        {"overlapping", {0, 0, 10, 8}, {4, 3, 20, 20}, {4, 3, 10, 8}},
        {"one inside the other", {0, 0, 100, 100}, {10, 20, 30, 40}, {10, 20, 30, 40}},
        {"touching edges share nothing", {0, 0, 10, 10}, {10, 0, 20, 10}, {10, 0, 10, 10}},
        {"apart", {0, 0, 5, 5}, {20, 30, 40, 50}, {20, 30, 20, 30}},
        {"with an empty one", {0, 0, 50, 50}, {8, 8, 8, 20}, {8, 8, 8, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RECT r = rectIntersection(c.a, c.b);
        EXPECT_TRUE(same(r, c.expected)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        EXPECT_TRUE(same(rectIntersection(c.b, c.a), r));
        EXPECT_GE(r.right, r.left);
        EXPECT_GE(r.bottom, r.top);
        // An empty result stays empty when intersected again.
        EXPECT_EQ(rectEmpty(r), rectEmpty(rectIntersection(r, RECT{-100, -100, 100, 100})));
    }
}

TEST(GdiRect, ContainsItsLeftAndTopEdgesButNotItsRightAndBottom) {
    const RECT r{2, 3, 6, 8};
    EXPECT_TRUE(rectContains(r, 2, 3));
    EXPECT_TRUE(rectContains(r, 5, 7));
    EXPECT_FALSE(rectContains(r, 6, 7));
    EXPECT_FALSE(rectContains(r, 5, 8));
    EXPECT_FALSE(rectContains(r, 1, 3));
    EXPECT_FALSE(rectContains(r, POINT{2, 2}));
    // A zero-width rectangle contains no point, not even on its left edge.
    EXPECT_FALSE(rectContains(RECT{4, 4, 4, 9}, 4, 5));
}

} // namespace
