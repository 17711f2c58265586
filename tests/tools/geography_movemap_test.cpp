/*
 * Builds the game's movement map with mkdata and checks it against the land mask. The map has one
 * bit per block of 2 by 2 mask cells, set where ships may sail: 400 blocks a row in 50 bytes, 200
 * rows, 10000 bytes. The suite runs mkdata once in SetUpTestSuite and shares the bits and the
 * content mask with all its tests. A breadth-first search over sea blocks measures reachability
 * for the world's seas and the canals. Small worlds written to scratch directories show the rules
 * for partial blocks, hand settings, the bit order and the refusals.
 */
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "../../tools/mkdata/land_mask.h"
#include "content_mask.h"
#include "support/test_env.h"
#include "tools/tool_runner.h"

namespace {

namespace fs = std::filesystem;

struct Cell {
    int x, y;
};

class GeographyMoveMapTest : public ::testing::Test {
  protected:
    // mkdata builds only the movement map, into a scratch directory; the bits and the mask are
    // kept in static members for every test of the suite.
    static void SetUpTestSuite() {
        const auto out = qorv::test::makeScratchDir("geography_movemap");
        ASSERT_EQ(
            qorv::test::runTool("mkdata", {"--only", "movemap", fs::path(QORV_SOURCE_DIR) / "content", out})
                .exitCode,
            0);
        bits_ = qorv::test::readFileBytes(out / "game/WORLD.MAP");
        // TheMendedNecksCloseNoWaterToShips relies on this mask differing from the one parsed
        // straight from the mask text.
        ASSERT_TRUE(qorv::test::readContentMask(mask_));
    }

    // The game's addressing of the movement bit of a cell.
    static bool sea(const std::string& bits, Cell c) {
        // Cells halve to blocks. For example, cell (101, 11) is block column 50, row 5, giving
        // byte 5 * 50 + 50 / 8 = 256 and bit 0x80 >> 2 = 0x20.
        const int column = c.x / 2, row = c.y / 2;
        return (static_cast<std::uint8_t>(bits[static_cast<std::size_t>(row * 50 + column / 8)]) &
                (0x80 >> (column % 8))) != 0;
    }
    static void close(std::string& bits, Cell c) {
        const int column = c.x / 2, row = c.y / 2;
        // Clears the same bit that sea reads, making the block land in the given copy of the map.
        bits[static_cast<std::size_t>(row * 50 + column / 8)] &= static_cast<char>(~(0x80 >> (column % 8)));
    }
    static Cell cellOf(double longitude, double latitude) {
        const auto p = mask_.toMap(longitude, latitude);
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }
    // Blocks a ship passes from one cell to the other moving between blocks that share a side;
    // -1 when it cannot.
    static int sailingBlocks(const std::string& bits, Cell from, Cell to) {
        // One step count per block, -1 for not reached; blocks are indexed as y * 400 + x.
        std::vector<int> steps(200 * 400, -1);
        std::deque<Cell> open{{from.x / 2, from.y / 2}};
        steps[static_cast<std::size_t>(from.y / 2 * 400 + from.x / 2)] = 0;
        while (!open.empty()) {
            const Cell b = open.front();
            open.pop_front();
            const int here = steps[static_cast<std::size_t>(b.y * 400 + b.x)];
            // The target is checked when popped; breadth-first order makes that the fewest steps,
            // and a start and target in one block give 0.
            if (b.x == to.x / 2 && b.y == to.y / 2) return here;
            const Cell next[] = {
                {(b.x + 1) % 400, b.y}, {(b.x + 399) % 400, b.y}, {b.x, b.y + 1}, {b.x, b.y - 1}};
            for (const Cell n : next) {
                // Block coordinates are doubled back to a cell for sea; land blocks are never
                // entered.
                if (n.y < 0 || n.y >= 200 || !sea(bits, {n.x * 2, n.y * 2})) continue;
                auto& s = steps[static_cast<std::size_t>(n.y * 400 + n.x)];
                // Only unvisited blocks get a count, so each block enters the queue at most once.
                if (s < 0) {
                    s = here + 1;
                    open.push_back(n);
                }
            }
        }
        // The queue ran dry without reaching the target's block: no sea path joins them.
        return -1;
    }

    static inline std::string bits_;
    static inline geography::LandMask mask_;
};

TEST_F(GeographyMoveMapTest, EverySeaOfTheWorldIsReachedFromThePacificAndLakesAreClosed) {
    // 400 * 200 blocks at one bit each is 80000 bits, or 10000 bytes.
    ASSERT_EQ(bits_.size(), 10000u);
    const Cell pacific = cellOf(-160, 0);
    const struct {
        const char* name;
        double longitude, latitude;
    } seas[] = {
        {"Sea of Japan", 135, 40},     {"Sea of Okhotsk", 150, 53},
        {"Bering Sea", -178, 58},      {"Yellow Sea", 123, 35},
        {"South China Sea", 113, 12},  {"Java Sea", 110, -5},
        {"Coral Sea", 155, -15},       {"Tasman Sea", 160, -38},
        {"Bay of Bengal", 88, 15},     {"Arabian Sea", 64, 15},
        {"Persian Gulf", 51, 27},      {"Red Sea", 38, 21},
        {"Mediterranean", 18, 35},     {"Black Sea", 34, 43},
        {"North Sea", 3, 56},          {"Baltic", 19, 57},
        {"Gulf of Mexico", -90, 25},   {"Caribbean", -75, 15},
        {"North Atlantic", -40, 40},   {"Gulf of California", -111, 27},
        {"Hudson Bay", -85, 60},       {"Seto Inland Sea", 132.4, 34.1},
        {"Bass Strait", 146, -39.5},   {"Torres Strait", 142.5, -10.2},
        {"Sunda Strait", 105.8, -6},   {"Singapore Strait", 104, 1.2},
        {"Bering Strait", -169, 65.8},
    };
    for (const auto& s : seas) {
        const Cell c = cellOf(s.longitude, s.latitude);
        EXPECT_TRUE(sea(bits_, c)) << s.name;
        // More than 0 also requires the sea to lie in a different block from the Pacific start.
        EXPECT_GT(sailingBlocks(bits_, pacific, c), 0) << s.name << " cannot be reached";
    }
    const struct {
        const char* name;
        double longitude, latitude;
    } lakes[] = {{"Caspian Sea", 51, 42},
                 {"Lake Superior", -87.5, 47.6},
                 {"Lake Baikal", 108, 53.5},
                 {"Lake Victoria", 33, -1}};
    for (const auto& l : lakes) {
        // Lakes are water in the mask but must not be open to ships.
        EXPECT_FALSE(sea(bits_, cellOf(l.longitude, l.latitude))) << l.name;
    }
}

TEST_F(GeographyMoveMapTest, SeaBlocksAgreeWithTheMask) {
    // Blocks of solid land are land, except the canals and straits opened by hand; mostly-land
    // blocks are never sea unless opened by hand.
    std::vector<Cell> opened;
    const auto settings =
        qorv::test::readFileBytes(fs::path(QORV_SOURCE_DIR) / "content/geography/passages.tsv");
    std::size_t start = 0;
    while (start < settings.size()) {
        auto end = settings.find('\n', start);
        const std::string line =
            settings.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? settings.size() : end + 1;
        // Only "open" rows matter here; their x and y are cells, rounded down to even so they name
        // their block's first cell, as the loop below steps.
        if (line.rfind("open\t", 0) == 0) {
            int x = 0, y = 0;
            ASSERT_EQ(std::sscanf(line.c_str(), "open\t%d\t%d", &x, &y), 2) << line;
            opened.push_back({x / 2 * 2, y / 2 * 2});
        }
    }
    // Guards against a passages table with no open rows, which would make the by-hand checks below
    // vacuous.
    ASSERT_FALSE(opened.empty());
    int seaBlocks = 0, checked = 0;
    for (int y = 0; y < 400; y += 2)
        for (int x = 0; x < 800; x += 2) {
            int land = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    land += mask_.level(x + dx, y + dy);
            const bool isSea = sea(bits_, {x, y});
            seaBlocks += isSea;
            if (land == 4 * geography::kFullLand) {
                bool byHand = false;
                for (const Cell c : opened)
                    byHand = byHand || (c.x == x && c.y == y);
                // A solid land block is sea exactly when it was opened by hand.
                EXPECT_EQ(isSea, byHand) << "land block at cell " << x << ", " << y;
                ++checked;
            } else if (land * 2 > 4 * geography::kFullLand && isSea) {
                // More than half land (sum above 2 * kFullLand) may be sea only when opened by
                // hand; a block exactly half land may stay sea, as the small world shows.
                bool byHand = false;
                for (const Cell c : opened)
                    byHand = byHand || (c.x == x && c.y == y);
                EXPECT_TRUE(byHand) << "mostly land block at cell " << x << ", " << y;
            }
        }
    // Ensures the mask really holds solid land, so the check above is exercised on many blocks.
    EXPECT_GT(checked, 10000) << "solid land blocks";
    // About seven tenths of the world is sea; the map leaves out the polar seas.
    EXPECT_GT(seaBlocks, 80000 * 55 / 100);
    EXPECT_LT(seaBlocks, 80000 * 80 / 100);
}

TEST_F(GeographyMoveMapTest, TheGameCanalsAreTheOnlyWayThroughTheirIsthmuses) {
    const struct {
        const char* name;
        std::vector<Cell> cells; // the blocks the game closes for a hostile passage base
        Cell one, other;         // sea on either side
        int around;              // blocks of the way round without the canal, at least
    } canals[] = {
        {"Suez", {{138, 190}, {140, 190}}, cellOf(32.3, 31.8), cellOf(33.8, 27.5), 200},
        {"Panama",
         {{686, 232}, {688, 232}, {686, 234}, {688, 234}},
         cellOf(-79.6, 10.2),
         cellOf(-79.2, 7.2),
         200},
    };
    for (const auto& canal : canals) {
        SCOPED_TRACE(canal.name);
        for (const Cell c : canal.cells)
            EXPECT_TRUE(sea(bits_, c)) << c.x << ", " << c.y;
        ASSERT_TRUE(sea(bits_, canal.one) && sea(bits_, canal.other));
        // With the canal open, the two sides are fewer than 12 blocks apart.
        const int through = sailingBlocks(bits_, canal.one, canal.other);
        EXPECT_GT(through, 0);
        EXPECT_LT(through, 12);
        // A copy, so closing the canal leaves the shared bits_ as they were for the other tests.
        std::string closed = bits_;
        for (const Cell c : canal.cells)
            close(closed, c);
        const int round = sailingBlocks(closed, canal.one, canal.other);
        // With the canal closed, the sides must be disconnected or more than around blocks apart,
        // so no short bypass exists.
        EXPECT_TRUE(round < 0 || round > canal.around) << "a way past the canal of " << round << " blocks";
    }
}

// The necks the content mends (content/geography/necks.tsv) join lands for the roads where ships do
// not sail: the movement map made without them is the same, so every strait, and the water beside
// each neck, stays open to ships.
TEST_F(GeographyMoveMapTest, TheMendedNecksCloseNoWaterToShips) {
    // Parsed straight from the mask text, without the necks that the suite's mask has.
    geography::LandMask asMade;
    std::string error;
    ASSERT_TRUE(geography::parseLandMask(
        qorv::test::readFileBytes(fs::path(QORV_SOURCE_DIR) / "content" / geography::kLandMaskSource), asMade,
        error))
        << error;
    // Fails if readContentMask mended nothing, since the comparison would then prove nothing.
    ASSERT_NE(asMade.levels, mask_.levels) << "no neck is mended";
    const auto dir = qorv::test::makeScratchDir("geography_without_necks");
    // Only the mask and passages.tsv are copied, so the scratch content has no necks table and
    // mkdata builds from the unmended mask.
    for (const char* source : {geography::kLandMaskSource, "geography/passages.tsv"}) {
        fs::create_directories(dir / "content/geography");
        fs::copy_file(fs::path(QORV_SOURCE_DIR) / "content" / source, dir / "content" / source);
    }
    ASSERT_EQ(qorv::test::runTool("mkdata", {"--only", "movemap", dir / "content", dir / "out"}).exitCode, 0);
    // The map must match the suite's map byte for byte.
    EXPECT_EQ(qorv::test::readFileBytes(dir / "out/game/WORLD.MAP"), bits_);
}

// A small made-up world: water everywhere but one continent with a lake, a half-land block and a
// block that is mostly land, with hand settings on top.
class SmallWorld {
  public:
    // Every one of the 800 by 400 cells starts as water, level 0.
    SmallWorld() : levels_(800 * 400, 0) {}
    void set(int x, int y, int level) {
        levels_[static_cast<std::size_t>(y * 800 + x)] = static_cast<std::uint8_t>(level);
    }
    std::string text() const {
        std::string t = "# test world\nsize 800 400\nwest -30\nnorth 79\nsouth -62\n";
        for (int y = 0; y < 400; ++y) {
            for (int x = 0; x < 800; ++x)
                t += "0123456789ABCDEF"[levels_[static_cast<std::size_t>(y * 800 + x)]];
            t += '\n';
        }
        return t;
    }

  private:
    std::vector<std::uint8_t> levels_;
};

TEST_F(GeographyMoveMapTest, SmallWorldShowsTheRulesAndTheBitLayout) {
    SmallWorld world;
    // The continent covers cells 100..139 by 10..29, with a water hole at 116..123 by 16..21; land
    // surrounds the hole on all sides, so it is a lake.
    for (int y = 10; y < 30; ++y)
        for (int x = 100; x < 140; ++x)
            world.set(x, y, (y >= 16 && y < 22 && x >= 116 && x < 124) ? 0 : 15);
    // Block (200, 50) holds levels 15, 15, 0, 0: a sum of 30, exactly half of 4 * 15.
    world.set(200, 50, 15); // top half land: half water is enough for ships
    world.set(201, 50, 15);
    // Block (300, 60) holds 15, 15, 9, 0: a sum of 39, more than half of 60.
    world.set(300, 60, 15); // three quarters land: too little water
    world.set(301, 60, 15);
    world.set(300, 61, 9);
    const auto dir = qorv::test::makeScratchDir("geography_small_world");
    qorv::test::writeFileBytes(dir / "content/geography/landmask.txt", world.text());
    // The ocean row seeds the sea at cell (600, 300); open makes the continent's corner block
    // (100, 10) sea; close makes the water block (400, 200) land.
    qorv::test::writeFileBytes(
        dir / "content/geography/passages.tsv",
        "# settings\nocean\t600\t300\tsomewhere\nopen\t100\t10\tstrait\nclose\t400\t200\tisthmus\n");
    ASSERT_EQ(qorv::test::runTool("mkdata", {"--only", "movemap", dir / "content", dir / "out"}).exitCode, 0);
    const std::string bits = qorv::test::readFileBytes(dir / "out/game/WORLD.MAP");
    ASSERT_EQ(bits.size(), 10000u);
    const struct {
        const char* what;
        Cell cell;
        bool sea;
    } cases[] = {
        {"open water", {0, 0}, true},
        {"last cell", {799, 399}, true},
        {"continent", {130, 26}, false},
        {"lake inside the continent", {118, 18}, false},
        {"half land", {200, 50}, true},
        {"three quarters land", {300, 60}, false},
        {"opened by hand", {101, 11}, true},
        {"closed by hand", {401, 201}, false},
        {"beside the closed block", {402, 200}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sea(bits, c.cell), c.sea) << c.what;
    // The leftmost block of a byte is its highest bit; cell (799, 399) is the last bit of the file.
    EXPECT_EQ(static_cast<std::uint8_t>(bits[0]), 0xFF);
    EXPECT_EQ(static_cast<std::uint8_t>(bits[9999]), 0xFF);
    EXPECT_EQ(static_cast<std::uint8_t>(bits[5 * 50 + 50 / 8]), 0xE0)
        << "blocks 48, 49 sea, 50 opened, 51..55 the continent";
}

TEST_F(GeographyMoveMapTest, BadSettingsFailWithoutAMoveMap) {
    SmallWorld world;
    // Block (0, 0) is made solid land, so the "ocean on land" case points at land; the damaged
    // mask case cuts the text off inside its rows.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            world.set(x, y, 15);
    const struct {
        const char* what;
        std::string mask, settings;
    } cases[] = {
        {"unknown setting", world.text(), "ocean\t600\t300\nwiden\t10\t10\n"},
        {"cell outside the map", world.text(), "ocean\t600\t300\nopen\t800\t10\n"},
        {"not a number", world.text(), "ocean\t600\t300\nopen\tten\t10\n"},
        {"no ocean", world.text(), "open\t10\t10\n"},
        {"two oceans", world.text(), "ocean\t600\t300\nocean\t10\t10\n"},
        {"ocean on land", world.text(), "ocean\t0\t0\n"},
        {"damaged mask", world.text().substr(0, 5000), "ocean\t600\t300\n"},
    };
    // A counter gives each case its own scratch directory, so no map left by an earlier case can
    // be found.
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto dir = qorv::test::makeScratchDir("geography_bad_settings" + std::to_string(run++));
        qorv::test::writeFileBytes(dir / "content/geography/landmask.txt", c.mask);
        qorv::test::writeFileBytes(dir / "content/geography/passages.tsv", c.settings);
        // Each bad input must make the tool exit with 1 and leave no WORLD.MAP behind.
        EXPECT_EQ(qorv::test::runTool("mkdata", {"--only", "movemap", dir / "content", dir / "out"}).exitCode,
                  1);
        EXPECT_FALSE(fs::exists(dir / "out/game/WORLD.MAP"));
    }
}

} // namespace
