// The view selection map: rectangles of target codes, the ambiguous mark where marks overlap, and
// the exact reports of places off the grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/work_buffers.h"
#include "strategy/view_sel_map.h"
#include "support/data_fixture.h"
#include "support/test_env.h"

namespace {

using Errors = std::vector<std::string>;

class ViewSelMapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qorv::test::freshHeadless();
        ASSERT_EQ(allocWorkBuffers(), 1);
    }
    void TearDown() override { freeWorkBuffers(); }
    static Errors errors() { return qorv::test::reportedErrors(); }
    // Every cell holding a value, as {x, y, value}.
    static std::vector<std::vector<DWORD>> filled() {
        std::vector<std::vector<DWORD>> cells;
        for (WORD y = 0; y < kViewSelSide; ++y)
            for (WORD x = 0; x < kViewSelSide; ++x)
                if (const DWORD v = getViewSelMap(x, y); v != 0) cells.push_back({x, y, v});
        return cells;
    }
};

TEST_F(ViewSelMapTest, OverlappingMarksLeaveTheAmbiguousValue) {
    const DWORD base = 0x4000000 | 17;
    const DWORD fleet = 0x8000000 | 0x1003;
    setViewSelMap(10, 20, 2, 2, base);
    setViewSelMap2(11, 21, 2, 1, fleet);
    setViewSelCell(223, 223, 0x1000000 | 5);
    EXPECT_EQ(filled(), (std::vector<std::vector<DWORD>>{{10, 20, base},
                                                         {11, 20, base},
                                                         {10, 21, base},
                                                         {11, 21, kViewSelSeveral},
                                                         {12, 21, fleet},
                                                         {223, 223, 0x1000000 | 5}}));
    // The plain form overwrites whatever is there.
    setViewSelMap(11, 21, 1, 1, fleet);
    EXPECT_EQ(getViewSelMap(11, 21), fleet);
    clearViewSelMap();
    EXPECT_TRUE(filled().empty());
    EXPECT_TRUE(errors().empty());
}

// A clear wipes each written rectangle while they are few, and the band of rows they span once they
// are too many to keep: either way nothing written survives, and the first clear wipes the grid.
TEST_F(ViewSelMapTest, AClearWipesEverythingWrittenHoweverManyMarks) {
    // A program that has not cleared yet takes the whole grid as written, whatever it holds.
    setViewSelMap(0, 0, kViewSelSide, kViewSelSide, 3);
    qorv::test::freshHeadless();
    clearViewSelMap();
    EXPECT_TRUE(filled().empty());
    for (const int marks : {1, 2, 127, 128, 129, 400}) {
        SCOPED_TRACE(marks);
        for (int i = 0; i < marks; ++i) {
            // Scattered marks of several shapes, some overlapping, one cell and rectangles.
            const auto x = static_cast<WORD>(i * 37 % 220);
            const auto y = static_cast<WORD>(i * 53 % 221);
            if (i % 3 == 0)
                setViewSelCell(x, y, 0x1000000 | static_cast<DWORD>(i));
            else if (i % 3 == 1)
                setViewSelMap(x, y, 4, 3, 0x2000000 | static_cast<DWORD>(i));
            else
                setViewSelMap2(x, y, 3, 2, 0x8000000 | static_cast<DWORD>(i));
        }
        EXPECT_FALSE(filled().empty());
        clearViewSelMap();
        EXPECT_TRUE(filled().empty());
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(ViewSelMapTest, PlacesOffTheGridAreReportedAndChangeNothing) {
    struct Case {
        const char* what;
        void (*call)();
        const char* message; // UTF-8, without its line feed
    };
    const Case cases[] = {
        {"read x", [] { EXPECT_EQ(getViewSelMap(224, 0), 0u); }, "Ｘ位置が範囲外です(getViewSelMap)"},
        {"read y", [] { EXPECT_EQ(getViewSelMap(0, 224), 0u); }, "Ｙ位置が範囲外です(getViewSelMap)"},
        {"cell x", [] { setViewSelCell(224, 0, 1); }, "Ｘ位置が範囲外です(setViewSelMap)"},
        {"cell y", [] { setViewSelCell(0, 224, 1); }, "Ｙ位置が範囲外です(setViewSelMap)"},
        {"rect x", [] { setViewSelMap(224, 0, 1, 1, 1); }, "Ｘ位置が範囲外です(setViewSelMap)"},
        {"rect y", [] { setViewSelMap(0, 300, 1, 1, 1); }, "Ｙ位置が範囲外です(setViewSelMap)"},
        {"rect width", [] { setViewSelMap(220, 0, 5, 1, 1); }, "横幅が範囲外です(setViewSelMap)"},
        {"rect height", [] { setViewSelMap(0, 223, 1, 2, 1); }, "縦幅が範囲外です(setViewSelMap)"},
        {"second x", [] { setViewSelMap2(224, 0, 1, 1, 1); }, "Ｘ位置が範囲外です(setViewSelMap2)"},
        {"second width", [] { setViewSelMap2(200, 0, 25, 1, 1); }, "横幅が範囲外です(setViewSelMap2)"},
        {"second height", [] { setViewSelMap2(0, 0, 1, 225, 1); }, "縦幅が範囲外です(setViewSelMap2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qorv::test::freshHeadless();
        c.call();
        EXPECT_EQ(errors(), Errors{std::string(c.message) + "\n"});
        EXPECT_TRUE(filled().empty());
    }
    // The whole grid is in reach.
    setViewSelMap(0, 0, 224, 224, 9);
    EXPECT_EQ(getViewSelMap(223, 223), 9u);
    EXPECT_EQ(getViewSelMap(0, 0), 9u);
}

} // namespace
