/*
 * Checks the land mask that mkdata reads. The content's own mask is parsed once and probed at
 * known coordinates: shores must be land or coast, open seas level 0, and inland points wholly
 * land. Further probes cover the seam and wrap of its columns, the game's canal blocks and every
 * listed small island. Small hand-made mask texts then test the run syntax, the parser's refusals
 * and the mending of necks, which must leave the mask untouched when it fails.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "../../tools/mkdata/land_mask.h"
#include "support/test_env.h"
#include "tables/source_table.h"

namespace {

namespace fs = std::filesystem;

// Parses the content's mask on the first call only, through the static's initializer, so a parse
// failure is reported once by the EXPECT inside the lambda, in whichever test runs first.
const geography::LandMask& contentMask() {
    static const geography::LandMask mask = [] {
        geography::LandMask m;
        std::string error;
        const auto text =
            qorv::test::readFileBytes(fs::path(QORV_SOURCE_DIR) / "content" / geography::kLandMaskSource);
        EXPECT_TRUE(geography::parseLandMask(text, m, error)) << error;
        return m;
    }();
    return mask;
}

struct Place {
    const char* name;
    double longitude, latitude;
};

TEST(GeographyMaskTest, KnownPlacesAreLandOrCoastAndOpenSeasAreWater) {
    const auto& mask = contentMask();
    // The content mask is 800 columns by 400 rows, one level per cell.
    ASSERT_EQ(mask.levels.size(), 800u * 400u);
    const Place shores[] = {
        {"Tokyo", 139.69, 35.69},          {"Honolulu", -157.86, 21.31},   {"Sydney", 151.21, -33.87},
        {"San Francisco", -122.42, 37.77}, {"Singapore", 103.82, 1.35},    {"Manila", 120.98, 14.60},
        {"London", -0.13, 51.51},          {"Wellington", 174.78, -41.29},
    };
    for (const auto& p : shores) {
        const auto at = mask.toMap(p.longitude, p.latitude);
        // toMap gives fractional cell coordinates; truncating them picks the cell that holds the
        // point.
        const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
        // Coast is accepted because a shore city can fall in a cell that is only partly land.
        EXPECT_TRUE(mask.isLand(x, y) || mask.isCoast(x, y)) << p.name << " at cell " << x << ", " << y;
    }
    const Place seas[] = {
        {"mid-Pacific", -150, 5},  {"North Pacific", 170, 40},   {"South Pacific", -120, -40},
        {"mid-Atlantic", -40, 30}, {"South Atlantic", -15, -30}, {"Indian Ocean", 80, -20},
        {"Coral Sea", 155, -15},   {"Philippine Sea", 132, 20},
    };
    for (const auto& p : seas) {
        const auto at = mask.toMap(p.longitude, p.latitude);
        // An open sea must read level 0, no land at all, not merely coast.
        EXPECT_EQ(mask.level(static_cast<int>(at.x), static_cast<int>(at.y)), 0) << p.name;
    }
    const Place inland[] = {{"Central Asia", 80, 45},
                            {"Sahara", 15, 22},
                            {"Great Plains", -100, 40},
                            {"Central Australia", 134, -24}};
    for (const auto& p : inland) {
        const auto at = mask.toMap(p.longitude, p.latitude);
        // Inland points must be wholly land, not coast.
        EXPECT_EQ(mask.level(static_cast<int>(at.x), static_cast<int>(at.y)), geography::kFullLand) << p.name;
    }
}

TEST(GeographyMaskTest, TheSeamRunsThroughTheAtlanticAndWraps) {
    const auto& mask = contentMask();
    // Column 0 starts at 30 W; the Pacific lies whole inside the map.
    EXPECT_NEAR(mask.toMap(-30, 0).x, 0, 1e-9);
    // Columns are 0.45 degrees wide (360 / 800), so 30.1 W lies 0.1 / 0.45 ≈ 0.22 columns west of
    // the seam and wraps to about 799.78.
    EXPECT_NEAR(mask.toMap(-30.1, 0).x, 800 - 0.1 / 0.45, 1e-6);
    // 150 E is 180 degrees east of the seam: 180 / 0.45 = 400 columns.
    EXPECT_NEAR(mask.toMap(150, 0).x, 400, 1e-9);
    // Greenland lies across the seam: land on both sides of it, and the reader wraps.
    const auto west = mask.toMap(-31, 72), east = mask.toMap(-29, 72);
    // -31 maps near 800 - 1 / 0.45 ≈ 797.8 and -29 near 2.2, so the two probes sit at opposite
    // ends of the map.
    EXPECT_GE(static_cast<int>(west.x), 795);
    EXPECT_LE(static_cast<int>(east.x), 4);
    EXPECT_TRUE(mask.isLand(static_cast<int>(west.x), static_cast<int>(west.y)));
    EXPECT_TRUE(mask.isLand(static_cast<int>(east.x), static_cast<int>(east.y)));
    for (int y = 0; y < 400; y += 37) {
        // level wraps x: column -1 reads column 799 and column 800 reads column 0; rows are
        // sampled every 37.
        EXPECT_EQ(mask.level(-1, y), mask.level(799, y));
        EXPECT_EQ(mask.level(800, y), mask.level(0, y));
    }
}

TEST(GeographyMaskTest, TheGameCanalBlocksFallOnSuezAndPanama) {
    const auto& mask = contentMask();
    // The canal blocks that the game closes for hostile passage bases (Suez: cells 138..141,
    // 190..191; Panama: 686..689, 232..235) must sit on the isthmuses.
    const auto suez = mask.toMap(32.4, 30.6);
    // Suez's blocks span cells 138..141 by 190..191; 2.5 cells of slack lets the point fall
    // anywhere within that range.
    EXPECT_NEAR(suez.x, 140, 2.5);
    EXPECT_NEAR(suez.y, 191, 2.5);
    const auto panama = mask.toMap(-79.7, 9.15);
    EXPECT_NEAR(panama.x, 688, 2.5);
    EXPECT_NEAR(panama.y, 234, 2.5);
    // The weather treats rows above 190 as the snowy north: about 30 N.
    EXPECT_NEAR(mask.latitudeAt(190), 31, 1.5);
}

TEST(GeographyMaskTest, EveryListedSmallIslandHasLand) {
    // The recipe adds these to the mask; an island listed after the mask was last made fails here
    // until the recipe is run again.
    const auto& mask = contentMask();
    const auto text = qorv::test::readFileBytes(fs::path(QORV_SOURCE_DIR) / "content/geography/islands.tsv");
    int islands = 0;
    // Each data row starts with longitude, then latitude.
    for (const tables::SourceLine& row : tables::rowLines(text)) {
        const std::string line(row.text);
        const auto fields = tables::splitFields(row.text);
        double longitude = 0, latitude = 0;
        ASSERT_TRUE(fields.size() >= 2 && tables::parseReal(fields[0], longitude) &&
                    tables::parseReal(fields[1], latitude))
            << line;
        const auto at = mask.toMap(longitude, latitude);
        // Any nonzero level counts, since a small island may cover only part of a cell.
        EXPECT_GE(mask.level(static_cast<int>(at.x), static_cast<int>(at.y)), 1) << line;
        ++islands;
    }
    // Guards against a table that reads as empty, which would let the loop pass with nothing
    // checked.
    EXPECT_GT(islands, 10);
}

TEST(GeographyMaskTest, DamagedMaskTextIsRefusedWithAReason) {
    std::string rows;
    // "0*800" is a run: the digit 0 repeated 800 times, one whole row of water.
    for (int y = 0; y < 400; ++y)
        rows += "0*800\n";
    const std::string head = "# test\nsize 800 400\nwest -30\nnorth 79\nsouth -62\n";
    geography::LandMask mask;
    std::string error;
    ASSERT_TRUE(geography::parseLandMask(head + rows, mask, error)) << error;
    // rows.substr(6) drops the first row's six characters "0*800\n"; the new first row is F*400,
    // 0*396 and four single digits 1, A, 2, B: 400 + 396 + 4 = 800 cells, so cells 796..799 are 1,
    // A, 2, B.
    ASSERT_TRUE(geography::parseLandMask(head + "F*400 0*396 1A2B\n" + rows.substr(6), mask, error)) << error;
    EXPECT_EQ(mask.level(0, 0), 15);
    EXPECT_EQ(mask.level(797, 0), 0xA);
    EXPECT_EQ(mask.level(799, 0), 0xB);

    // Each text breaks one rule: the size, a missing or non-numeric field, pole latitudes, a row's
    // cell count, a run's count or digit, or the row count; "run past the row" has a count larger
    // than 2^64.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"other size", "size 400 200\nwest -30\nnorth 79\nsouth -62\n" + rows},
        {"missing field", "size 800 400\nwest -30\nnorth 79\n" + rows},
        {"field not a number", "size 800 400\nwest x\nnorth 79\nsouth -62\n" + rows},
        {"poles", "size 800 400\nwest -30\nnorth 90\nsouth -62\n" + rows},
        {"short row", head + "0*799\n" + rows.substr(6)},
        {"long row", head + "0*800 1\n" + rows.substr(6)},
        {"run past the row", head + "0*99999999999999999999\n" + rows.substr(6)},
        {"bad digit", head + "0*799 G\n" + rows.substr(6)},
        {"bad run", head + "0*0 0*800\n" + rows.substr(6)},
        {"missing row", head + rows.substr(6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so that the message checked below can only come from this case.
        error.clear();
        EXPECT_FALSE(geography::parseLandMask(c.text, mask, error));
        EXPECT_FALSE(error.empty());
    }
}

// The necks' table makes its cells wholly land; a table out of form, or one naming a cell that is
// wholly land already (left over when the mask was made again), is refused with its line and leaves
// the mask as it was.
TEST(GeographyMaskTest, NecksMakeTheirCellsWhollyLandAndABadTableChangesNothing) {
    std::string rows;
    // Row 10 reads 0*5, then the digits 7, E, 0, 0, F, then 0*790: cells 5..9 are 7, E, 0, 0, F,
    // so cell 9 is already wholly land while 5 and 6 are partial.
    for (int y = 0; y < 400; ++y)
        rows += y == 10 ? "0*5 7E00F 0*790\n" : "0*800\n";
    const std::string text = "# test\nsize 800 400\nwest -30\nnorth 79\nsouth -62\n" + rows;
    geography::LandMask mask;
    std::string error;
    ASSERT_TRUE(geography::parseLandMask(text, mask, error)) << error;
    // Table rows are x, y and a land name separated by tabs; the comment line and the blank line
    // are skipped.
    ASSERT_TRUE(geography::mendNecks("# x y land\n5\t10\tone land\n\n6\t10\tone land\n", mask, error))
        << error;
    EXPECT_EQ(mask.level(5, 10), geography::kFullLand);
    EXPECT_EQ(mask.level(6, 10), geography::kFullLand);
    EXPECT_EQ(mask.level(7, 10), 0);

    const struct {
        const char* name;
        const char* necks;
        const char* where; // the line the message names
    } cases[] = {
        {"no land named", "5\t10\n", "necks.tsv:1: "},
        {"an empty land", "5\t10\t\n", "necks.tsv:1: "},
        {"a field more", "5\t10\tland\tmore\n", "necks.tsv:1: "},
        {"off the map", "5\t10\tland\n6\t400\tland\n", "necks.tsv:2: "},
        {"not a number", "# x y land\nfive\t10\tland\n", "necks.tsv:2: "},
        {"wholly land already", "5\t10\tland\n9\t10\tland\n", "necks.tsv:2: cell 9,10"},
        {"a cell twice", "5\t10\tland\n6\t10\tland\n5\t10\tland\n", "necks.tsv:3: cell 5,10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The mask is parsed afresh for each case, so the levels checked below show only what this
        // case's failed mend left.
        ASSERT_TRUE(geography::parseLandMask(text, mask, error)) << error;
        error.clear();
        EXPECT_FALSE(geography::mendNecks(c.necks, mask, error));
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
        // A fault on a later line must not keep the earlier lines' changes: cell 5,10 stays 7 and
        // 6,10 stays E.
        EXPECT_EQ(mask.level(5, 10), 7);
        EXPECT_EQ(mask.level(6, 10), 0xE);
    }
}

} // namespace
