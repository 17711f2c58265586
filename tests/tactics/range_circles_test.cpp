// The map circle: a hollow circle of the radius round its centre on the drawing DC.
#include "tactics/range_circles.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gdi_fixtures.h"
#include "shell/drawing.h"

namespace {

TEST(RangeCirclesTest, TheMapCircleIsHollowInTheBoxOfItsRadiusRoundItsCentre) {
    constexpr std::uint32_t kBackground = 7;
    qorv::test::MemoryDC target = qorv::test::MemoryDC::indexed(64, 64);
    target.fill(kBackground);
    setDrawDC(target.dc());
    drawMapCircle(32, 30, 10, 0x02FFFFFF);
    setDrawDC(nullptr);

    int left = 64, right = -1, top = 64, bottom = -1;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            if (target.at(x, y) == kBackground) continue;
            EXPECT_EQ(target.at(x, y), 255u) << "white, at " << x << "," << y;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    // The box from (x - r, y - r) to (x + r, y + r), its right and bottom edges outside.
    EXPECT_EQ(left, 22);
    EXPECT_EQ(right, 41);
    EXPECT_EQ(top, 20);
    EXPECT_EQ(bottom, 39);
    EXPECT_EQ(target.at(32, 30), kBackground) << "hollow";
}

} // namespace
