// The line-up dialogs' selection map: rectangles fill exactly their cells, and every range check
// reports its own message and leaves the whole map as it was.
#include "data/fleet_line_sel_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/data_fixture.h"
#include "support/test_env.h"

namespace {

using qorv::test::reportedErrors;

// Every cell, row by row.
std::vector<WORD> wholeMap() {
    // Row by row with x running fastest, so two snapshots compare cell for cell.
    std::vector<WORD> out;
    for (int y = 0; y < kFleetLineSelMapSide; ++y)
        for (int x = 0; x < kFleetLineSelMapSide; ++x)
            out.push_back(getFleetLineSelMap(x, y));
    return out;
}

class FleetLineSelMapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // freshHeadless comes first, so the error list starts empty.
        qorv::test::freshHeadless();
        ASSERT_EQ(allocFleetLineSelMap(), 1);
    }
    void TearDown() override { freeFleetLineSelMap(); }
};

TEST_F(FleetLineSelMapTest, ARectangleFillsItsCellsAndNoOthersUpToTheFarCorner) {
    rsetFleetLineSelMap(10, 20, 8, 8, 0x1005);
    // The side is 130: 122 + 8 reaches the last column and row, and 130 itself fails the range
    // check in the next test.
    rsetFleetLineSelMap(122, 122, 8, 8, 7); // the last 8 × 8 that fits
    rsetFleetLineSelMap(14, 24, 8, 8, 9);   // a later fill wins the shared cells
    // The third rectangle covers x 14 to 21 and y 24 to 31. It overlaps the first over x 14 to 17
    // and y 24 to 27, 16 cells, so the first keeps 64 - 16.
    int first = 0, second = 0, corner = 0;
    for (int y = 0; y < kFleetLineSelMapSide; ++y)
        for (int x = 0; x < kFleetLineSelMapSide; ++x) {
            const WORD v = getFleetLineSelMap(x, y);
            const bool inSecond = x >= 14 && x < 22 && y >= 24 && y < 32;
            const bool inFirst = x >= 10 && x < 18 && y >= 20 && y < 28 && !inSecond;
            const bool inCorner = x >= 122 && y >= 122;
            const WORD want = inSecond ? 9 : inFirst ? 0x1005 : inCorner ? 7 : 0;
            ASSERT_EQ(v, want) << x << "," << y;
            first += inFirst;
            second += inSecond;
            corner += inCorner;
        }
    EXPECT_EQ(first, 64 - 16);
    EXPECT_EQ(second, 64);
    EXPECT_EQ(corner, 64);
    EXPECT_TRUE(reportedErrors().empty());
    clearFleetLineSelMap();
    EXPECT_EQ(wholeMap(), std::vector<WORD>(kFleetLineSelMapSide * kFleetLineSelMapSide, 0));
}

TEST_F(FleetLineSelMapTest, EachRangeCheckReportsItsMessageAndWritesNothing) {
    rsetFleetLineSelMap(0, 0, 4, 4, 3);
    const std::vector<WORD> before = wholeMap();
    struct Case {
        int x, y, w, h;
        const char* message;
    };
    // A start of 123 with a width of 8 ends at 131, past the side, so width and height are checked
    // against the far edge as well as the start.
    const Case cases[] = {
        {130, 0, 1, 1, "Ｘ位置が範囲外です(rsetFleetLineSelMap)\n"},
        {0, 130, 1, 1, "Ｙ位置が範囲外です(rsetFleetLineSelMap)\n"},
        {123, 0, 8, 1, "横幅が範囲外です(rsetFleetLineSelMap)\n"},
        {0, 123, 1, 8, "縦幅が範囲外です(rsetFleetLineSelMap)\n"},
        // Both edges bad: the x check speaks first.
        {200, 200, 8, 8, "Ｘ位置が範囲外です(rsetFleetLineSelMap)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The error list is cleared before the bad call and again before wholeMap, so each case
        // sees only its own message.
        qorv::test::freshHeadless();
        rsetFleetLineSelMap(c.x, c.y, c.w, c.h, 0xBEEF);
        EXPECT_EQ(reportedErrors(), std::vector<std::string>{c.message});
        qorv::test::freshHeadless();
        EXPECT_EQ(wholeMap(), before);
    }
    qorv::test::freshHeadless();
    // Reads out of range answer 0 and report under the getter's name, x before y.
    EXPECT_EQ(getFleetLineSelMap(130, 0), 0);
    EXPECT_EQ(getFleetLineSelMap(0, 130), 0);
    EXPECT_EQ(reportedErrors(), (std::vector<std::string>{"Ｘ位置が範囲外です(getFleetLineSelMap)\n",
                                                          "Ｙ位置が範囲外です(getFleetLineSelMap)\n"}));
}

} // namespace
