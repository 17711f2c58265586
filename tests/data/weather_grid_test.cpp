/*
 * Tests the weather grid, rows of 80 cells, each holding a weather code. Helpers set the month,
 * copy the grid, predict the drift of one update and fill a repeatable pattern. The tests cover
 * the eastward drift with its wrap, the cycle in which one update of three draws a fresh grid, the
 * codes each season and latitude allow, a seeded draw pinned by its counts, hash and next random
 * value, lookup by map position, and save and load refusing a bad code.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "data/game_state.h"
#include "data/weather_grid.h"
#include "shell/random.h"
#include "support/data_fixture.h"
#include "support/test_env.h"

namespace {

using Grid = std::vector<BYTE>;

class WeatherGridTest : public qorv::test::TinyScenarioTest {
  protected:
    void setMonth(BYTE month) {
        // Only the month changes from test to test; the year and day stay fixed.
        GameDate d{16, month, 1, 0, 0, 0};
        setUDdate(&d);
    }
    // Copies the cells, so a grid kept in a test stays as it was after later updates.
    static Grid grid() { return {viewWeatherGrid().begin(), viewWeatherGrid().end()}; }
    static bool cycleFlagsClear() {
        return !checkUDfGlobal(ProgressFlag::WeatherCycle1) && !checkUDfGlobal(ProgressFlag::WeatherCycle2) &&
               !checkUDfGlobal(ProgressFlag::WeatherCycle3);
    }
    // Every row shifted one cell east, cells 0 and 1 both taking cell 79.
    static Grid drifted(const Grid& old) {
        Grid out(old.size());
        for (int r = 0; r < kWeatherRows; ++r) {
            for (int c = 0; c < kWeatherColumns; ++c)
                out[r * 80 + c] = old[r * 80 + (c < 2 ? 79 : c - 1)];
        }
        return out;
    }
    static void fillPattern(int codes) {
        for (int r = 0; r < kWeatherRows; ++r) {
            for (int c = 0; c < kWeatherColumns; ++c)
                setWeatherCell(c, r, static_cast<BYTE>((r * 7 + c * 3 + c / 5) % codes));
        }
    }
};

TEST_F(WeatherGridTest, DriftMovesEachRowOneCellEastAcrossTheWrap) {
    setMonth(7); // summer: only snow changes, and the pattern holds none
    fillPattern(4);
    const Grid before = grid();
    // With this flag set the update drifts the grid instead of drawing a new one.
    setUDfGlobal(ProgressFlag::WeatherCycle1);
    updateWeatherMap();
    EXPECT_EQ(grid(), drifted(before));
    EXPECT_EQ(grid()[1], before[79]);
    EXPECT_EQ(grid()[0], before[79]);
    EXPECT_EQ(grid()[2], before[1]);
}

TEST_F(WeatherGridTest, ThreeUpdatesRegenerateOnceAndClearTheCycle) {
    setMonth(7);
    setRandomSeed(77);
    ASSERT_TRUE(cycleFlagsClear());
    std::vector<Grid> grids{grid()};
    int regenerated = 0;
    for (int update = 0; update < 3; ++update) {
        updateWeatherMap();
        // Any update whose grid is not the drift of the one before counts as a fresh draw.
        if (grid() != drifted(grids.back())) ++regenerated;
        grids.push_back(grid());
    }
    EXPECT_EQ(regenerated, 1);
    EXPECT_NE(grids[1], grids[0]); // the first update was the fresh draw
    EXPECT_TRUE(cycleFlagsClear());
    updateWeatherMap();
    EXPECT_NE(grid(), drifted(grids.back()));
    // The cycle starts again: the fourth update draws afresh and sets the first flag once more.
    EXPECT_TRUE(checkUDfGlobal(ProgressFlag::WeatherCycle1));
}

TEST_F(WeatherGridTest, SeasonAndLatitudeRules) {
    struct SeasonCase {
        BYTE month;
        bool northRainOrFogAllowed;
        bool northSnowAllowed;
    };
    // Months 2 and 12 forbid rain and fog (codes 2 and 3) above row 19 and allow snow (4); month 7
    // does the opposite. Rows from 19 down never take snow.
    const SeasonCase cases[] = {{2, false, true}, {12, false, true}, {7, true, false}};
    for (const SeasonCase& c : cases) {
        setMonth(c.month);
        for (int update = 0; update < 3; ++update) {
            // Refilled before each update, so every pass starts from all six codes.
            fillPattern(6);
            updateWeatherMap();
            const Grid g = grid();
            for (int r = 0; r < kWeatherRows; ++r) {
                for (int col = 0; col < kWeatherColumns; ++col) {
                    const BYTE w = g[r * 80 + col];
                    ASSERT_LE(w, 5);
                    if (r >= 19) {
                        ASSERT_NE(w, 4) << "snow in the south, row " << r;
                    } else {
                        if (!c.northRainOrFogAllowed) {
                            ASSERT_TRUE(w != 2 && w != 3) << "month " << int(c.month) << " row " << r;
                        }
                        if (!c.northSnowAllowed) {
                            ASSERT_NE(w, 4) << "month " << int(c.month) << " row " << r;
                        }
                    }
                }
            }
        }
    }
}

std::uint64_t fnv1a(const Grid& g) {
    // The standard 64-bit FNV-1a offset basis and prime: any changed or reordered cell changes the
    // hash.
    std::uint64_t h = 1469598103934665603ull;
    for (BYTE b : g) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

TEST_F(WeatherGridTest, FixedSeedGivesTheSameGrid) {
    // Spring draws a further number for every northern snow cell, so this pins the order and the
    // count of the random calls, and the next value drawn after the update pins their number.
    setMonth(4);
    setRandomSeed(20261212);
    updateWeatherMap();
    const Grid g = grid();
    std::array<int, 6> counts{};
    for (BYTE w : g)
        ++counts[w];
    EXPECT_EQ(counts, (std::array<int, 6>{1924, 1142, 128, 0, 6, 0}));
    EXPECT_EQ(fnv1a(g), 15880172711517927677ull);
    // Were the update to draw one number more or fewer, this value would differ.
    EXPECT_EQ(nextRandomValue(), 5303);
}

TEST_F(WeatherGridTest, LookupByMapPosition) {
    setWeatherCell(79, 39, 5);
    setWeatherCell(0, 0, 3);
    setWeatherCell(12, 4, 1);
    setWeatherCell(0, 4, 2);
    setWeatherCell(12, 0, 4);
    struct LookupCase {
        WORD x, y;
        BYTE weather;
        WORD xAfter, yAfter;
    };
    // Positions are ten units a cell: x 129 is column 12 and y 45 is row 4. x 800 wraps to 0 and y
    // 400 wraps to 0, and the wrapped values are written back into pos.
    const LookupCase cases[] = {
        {799, 399, 5, 799, 399}, {0, 0, 3, 0, 0},       {129, 45, 1, 129, 45},
        {800, 45, 2, 0, 45},     {129, 400, 4, 129, 0},
    };
    for (const LookupCase& c : cases) {
        WORD pos[2] = {c.x, c.y};
        EXPECT_EQ(getWeatherAt(pos), c.weather) << c.x << "," << c.y;
        EXPECT_EQ(pos[0], c.xAfter);
        EXPECT_EQ(pos[1], c.yAfter);
    }
}

TEST_F(WeatherGridTest, RawBlockRoundTripsAndBadCodesAreRefused) {
    fillPattern(6);
    const Grid before = grid();
    const auto saved = qorv::test::saveWith(scratch("wg.bin"), saveWeatherGrid);
    EXPECT_EQ(saved, before);
    EXPECT_EQ(saved.size(), sizeWeatherGrid());

    clearWeatherGrid();
    ASSERT_EQ(qorv::test::loadWith(scratch("wg.bin"), loadWeatherGrid), 1);
    EXPECT_EQ(grid(), before);

    auto bad = saved;
    // 6 is one past the highest code, 5: the load returns 0 and leaves the grid all zeros as
    // clearWeatherGrid left it.
    bad[1234] = 6;
    qorv::test::writeBytes(scratch("bad.bin"), bad);
    clearWeatherGrid();
    EXPECT_EQ(qorv::test::loadWith(scratch("bad.bin"), loadWeatherGrid), 0);
    EXPECT_EQ(grid(), Grid(kWeatherGridSize, 0));
}

} // namespace
