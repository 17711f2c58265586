// The bases' battle maps in the data tree, read by the game's own loaders for every base of every
// scenario: each loads whole, places every building of the base, keeps to the coastline of the
// strategic map, lets ships in on one sea and gives a landing party a beach.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../../tools/mkdata/land_mask.h"
#include "content_mask.h"
#include "data/base_table.h"
#include "data/game_state.h"
#include "data/scenario_record.h"
#include "data/tactical_map.h"
#include "data/terrain_attributes.h"
#include "game/scenario_loading.h"
#include "game/startup_chain.h"
#include "platform/gdi/png_export.h"
#include "platform/gdi/surface.h"
#include "shell/data_files.h"
#include "shell/reder_archive.h"
#include "support/data_fixture.h"
#include "support/env_guard.h"
#include "support/test_env.h"
#include "tables/base_land_table.h"
#include "tables/terrain_tables.h"
#include "tables/world_tables.h"
#include "tactics/tactical_ground_orders.h"
#include "tools/pictures.h"

namespace {

namespace fs = std::filesystem;

// The source content tree holds the world, terrain sets and land mask, while kData is the built
// data tree that the game's loaders read.
const fs::path kContent = fs::path(QORV_SOURCE_DIR) / "content";
const fs::path kData = fs::path(QORV_DATA_DIR);
// Battle maps are kSide by kSide cells, 64 by 64.
constexpr int kSide = 64;

struct Cell {
    int x, y;
};

// A packed map position holds x in the low byte and y in the high byte: 0x0A05 is (5, 10).
Cell cellOf(WORD packed) {
    return {packed & 0xFF, packed >> 8};
}

// kind 0x80 is the kind bySea passes for ships, and 0x01 the kind the checks below use for land
// and division entries.
bool admits(int x, int y, BYTE kind) {
    return checkMGmove(getMCcode(static_cast<WORD>(x), static_cast<WORD>(y)), kind) != 0;
}

// A depth-first fill over the map from a cell: every cell taken from the stack is visited; its
// four neighbours on the map that pass and were not seen are pushed. The cells seen.
template <typename Passes, typename Visit> std::vector<bool> fill(Cell from, Passes passes, Visit visit) {
    std::vector<bool> seen(kSide * kSide);
    std::vector<Cell> stack{from};
    seen[static_cast<std::size_t>(from.y * kSide + from.x)] = true;
    while (!stack.empty()) {
        const Cell c = stack.back();
        stack.pop_back();
        visit(c);
        const Cell next[4] = {{c.x, c.y - 1}, {c.x + 1, c.y}, {c.x, c.y + 1}, {c.x - 1, c.y}};
        for (const Cell& n : next) {
            if (n.x < 0 || n.y < 0 || n.x >= kSide || n.y >= kSide) continue;
            const std::size_t i = static_cast<std::size_t>(n.y * kSide + n.x);
            if (seen[i] || !passes(n)) continue;
            seen[i] = true;
            stack.push_back(n);
        }
    }
    return seen;
}

// Which cells are reached by sea from a cell, over cells that take ships.
std::vector<bool> bySea(Cell from) {
    // The visitor does nothing: only the seen vector is wanted.
    return fill(
        from, [](Cell n) { return admits(n.x, n.y, 0x80); }, [](Cell) {});
}

class BaseMapsTest : public ::testing::Test {
  protected:
    // The world, the land mask and the four terrain set designs are read once for the suite.
    // Failures are kept in flags and asserted in SetUp, so that each test reports them.
    static void SetUpTestSuite() {
        std::string error;
        readOk_ = world::readWorld(kContent, world_, error);
        maskOk_ = static_cast<bool>(qorv::test::readContentMask(mask_));
        for (int s = 0; s < 4; ++s) {
            std::vector<std::string> errors;
            const std::string file = tables::terrainSource(s);
            tables::readTerrainSet(qorv::test::readFileBytes(kContent / file), file,
                                   designs_[static_cast<std::size_t>(s)], errors);
        }
    }
    void SetUp() override {
        ASSERT_TRUE(readOk_);
        ASSERT_TRUE(maskOk_);
        qorv::test::freshHeadless();
        // The source path is pointed at the built data tree before readInstallPaths, so that the
        // game's loaders read those files.
        src_ = std::make_unique<qorv::test::EnvGuard>("QORV_SRCPATH", (kData.string() + "/").c_str());
        readInstallPaths();
        ASSERT_EQ(initModules(), 1);
        ASSERT_EQ(initTacMap(), 1);
        // The working directory is moved into the data tree's game folder for each test, and
        // restored first in TearDown.
        inGame_ = std::make_unique<qorv::test::CwdGuard>((kData / "game").string());
    }
    // Teardown runs in the reverse order of SetUp. readInstallPaths is read again after the
    // environment guard is released, so that later tests see the old paths.
    void TearDown() override {
        inGame_.reset();
        exitTacMap();
        exitModules();
        src_.reset();
        readInstallPaths();
    }
    // The current map's code is looked up in the design of the terrain set that the loaded map
    // uses.
    bool isDeepSea(int x, int y) const {
        const auto& code = designs_[getMCterrainSet()][getMCcode(static_cast<WORD>(x), static_cast<WORD>(y))];
        return code.look == tables::TerrainLook::DeepSea;
    }

    // These are static inline, shared by every test of the fixture and its gallery alias, and
    // filled only in SetUpTestSuite.
    static inline world::World world_;
    static inline geography::LandMask mask_;
    static inline std::array<tables::TerrainSetDesign, 4> designs_;
    static inline bool readOk_ = false, maskOk_ = false;
    std::unique_ptr<qorv::test::EnvGuard> src_;
    std::unique_ptr<qorv::test::CwdGuard> inGame_;
};

TEST_F(BaseMapsTest, EveryBaseOfEveryScenarioPlacesAllItsBuildingsOnAMapThatFitsItsCoast) {
    for (const auto& s : world_.scenarios) {
        SCOPED_TRACE(s.file);
        qorv::test::freshHeadless();
        ASSERT_EQ(loadScenarioTables(s.file.c_str()), 1);
        // Every scenario must load as many bases as the world description lists, because
        // world_.bases is indexed by the same base number.
        ASSERT_EQ(getSDnumBase(), world_.bases.size());
        for (WORD b = 0; b < getSDnumBase(); ++b) {
            const world::Base& base = world_.bases[b];
            SCOPED_TRACE(base.code);
            EXPECT_EQ(getBdDkind(b, 0), BuildingKind::Headquarters);
            EXPECT_EQ(getBdDkind(b, 1), BuildingKind::Airfield);
            EXPECT_TRUE(checkBdDenter(b, 2) == 0 || getBdDkind(b, 2) == BuildingKind::Port);
            loadTacMap(getBDnoMap(b));
            ASSERT_EQ(checkMCmapLoaded(), 1);
            ASSERT_TRUE(qorv::test::reportedErrors().empty()) << qorv::test::reportedErrors()[0];
            EXPECT_EQ(getMCterrainSet(), world::terrainSetOf(base));
            // The map's codes are kept from before placeBdD so that placing the buildings can be
            // shown to change no cell: each building must already be drawn into the map.
            std::array<BYTE, kSide * kSide> before{};
            for (int c = 0; c < kSide * kSide; ++c)
                before[static_cast<std::size_t>(c)] =
                    getMCcode(static_cast<WORD>(c % kSide), static_cast<WORD>(c / kSide));
            std::array<bool, 8> entered{};
            for (WORD k = 0; k < 8; ++k) {
                entered[k] = checkBdDenter(b, k) != 0;
                // No entered building may be a city.
                EXPECT_NE(getBdDkind(b, k) == BuildingKind::City && entered[k], true) << "a city building";
            }
            placeBdD(b);
            for (int c = 0; c < kSide * kSide; ++c)
                ASSERT_EQ(getMCcode(static_cast<WORD>(c % kSide), static_cast<WORD>(c / kSide)),
                          before[static_cast<std::size_t>(c)])
                    << "cell " << c % kSide << ", " << c / kSide << " cleared";
            for (WORD k = 0; k < 8; ++k) {
                if (!entered[k]) continue;
                EXPECT_EQ(checkBdDenter(b, k), 1) << "building " << k << " lost";
                BYTE at[2] = {};
                getBdDposition(b, k, at);
                // The cell under each entered building must carry a code of the building's own
                // kind.
                EXPECT_EQ(getBuildingKindOfCode(getMCterrainSet(), getMCcode(at[0], at[1])),
                          getBdDkind(b, k));
            }
            // The maps are checked against the coast only for the first scenario. Buildings are
            // checked for every scenario.
            if (&s != &world_.scenarios.front()) continue; // the maps are the same in every scenario

            // Land share of each quarter against its strategic cell.
            for (int q = 0; q < 4; ++q) {
                int land = 0;
                for (int y = 0; y < 32; ++y)
                    for (int x = 0; x < 32; ++x)
                        land += admits(x + (q & 1) * 32, y + (q >> 1) * 32, 0x01) ? 1 : 0;
                const double share = land / 1024.0;
                const double level = mask_.level(base.x + (q & 1), base.y + (q >> 1)) / 15.0;
                // The tolerance is 4/15. A mask level of 15 (all land) needs at least 751 of the
                // 1024 cells to be land, and a level of 0 allows at most 273.
                EXPECT_LE(std::abs(share - level), 4.0 / 15.0) << "quarter " << q;
            }
            // Shallows whose tile draws surf on one side lie beside the land on that side; out at
            // sea their surf is a stray white strip on the water, and so is a surf side facing the
            // map's edge. Each base's strays are counted and the first named, so that one base's
            // do not hide another's.
            const auto& design = designs_[getMCterrainSet()];
            int strays = 0;
            std::string first;
            for (int c = 0; c < kSide * kSide; ++c) {
                const int x = c % kSide, y = c / kSide;
                const auto& code = design[getMCcode(static_cast<WORD>(x), static_cast<WORD>(y))];
                const int side = tables::terrainShoreSide(code.name);
                if (code.look != tables::TerrainLook::Shallows || side < 0) continue;
                // Sides 0 to 3 are north, east, south and west, the same order as fill's
                // neighbours.
                constexpr int kDx[4] = {0, 1, 0, -1}, kDy[4] = {-1, 0, 1, 0};
                const int nx = x + kDx[side], ny = y + kDy[side];
                const bool inside = nx >= 0 && ny >= 0 && nx < kSide && ny < kSide;
                // A surf side facing off the map is treated as deep sea, so it counts as a stray.
                const auto look = inside
                                      ? design[getMCcode(static_cast<WORD>(nx), static_cast<WORD>(ny))].look
                                      : tables::TerrainLook::DeepSea;
                if (look != tables::TerrainLook::DeepSea && look != tables::TerrainLook::Shallows) continue;
                // The count goes on after the first stray, but only the first is named.
                if (strays++ == 0)
                    first = code.name + " at " + std::to_string(x) + ", " + std::to_string(y) +
                            (inside ? " has water on its surf side" : " faces the map's edge");
            }
            EXPECT_EQ(strays, 0) << "shore shallows with no land on their surf side, the first: " << first;
            // Ships come in on deep sea, all eight on one sea.
            bool deep = false;
            for (int c = 0; c < kSide * kSide && !deep; ++c)
                deep = isDeepSea(c % kSide, c / kSide);
            // Maps with no deep sea skip the ship entry checks and the port reach check.
            if (deep) {
                WORD first = 0;
                // Heading 0's ship entry is the start of the fill, and every other heading must be
                // reachable from it, so all eight lie on one body of water.
                getMCpos(0, 0, &first);
                const auto reach = bySea(cellOf(first));
                for (WORD d = 0; d < 8; ++d) {
                    WORD p = 0;
                    getMCpos(0, d, &p);
                    const Cell c = cellOf(p);
                    EXPECT_TRUE(isDeepSea(c.x, c.y)) << "heading " << d;
                    // No ship entry may lie on row or column 0.
                    EXPECT_NE(c.x, 0);
                    EXPECT_NE(c.y, 0);
                    EXPECT_TRUE(reach[static_cast<std::size_t>(c.y * kSide + c.x)]) << "heading " << d;
                }
            }
            for (WORD d = 0; d < 8; ++d) {
                WORD p = 0;
                getMCpos(1, d, &p);
                // Entry group 1 holds the divisions' entry cells, and each must be land.
                EXPECT_TRUE(admits(p & 0xFF, p >> 8, 0x01)) << "division entry " << d;
            }
            if (base.port && deep) {
                // The port stands where ships coming in reach it.
                WORD first = 0;
                getMCpos(0, 0, &first);
                BYTE port[2] = {};
                getBdDposition(b, 2, port);
                EXPECT_TRUE(bySea(cellOf(first))[static_cast<std::size_t>(port[1] * kSide + port[0])]);
            }
            if (base.port) {
                // The computer's landing search finds a beach beside the sea the ships come in on.
                setUDselBase(static_cast<BYTE>(b + 1));
                resetTacLandingCell();
                searchLandingPoint(0);
                BYTE cell[2] = {};
                getTacLandingCell(cell);
                ASSERT_NE(cell[0], kLandingUnsearched) << "no beach to land on";
                EXPECT_EQ(checkMGlanding(getMCcode(cell[0], cell[1])), 1);
                setUDselBase(0);
            }
        }
    }
}

// A land file that no longer matches the bases, or is damaged, stops the build with a message
// and leaves no battle map file behind.
TEST(BaseMapsSource, AStaleOrDamagedLandFileStopsTheBuildWithoutABattleMapFile) {
    // Each damaged file is spliced from the real one. firstRow is the line after the first base
    // header.
    const std::string real = qorv::test::readFileBytes(kContent / "geography/basemaps.txt");
    const std::size_t firstBase = real.find("base ");
    const std::size_t firstRow = real.find('\n', firstBase) + 1;
    ASSERT_NE(firstBase, std::string::npos);
    const struct {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"a base moved since",
         real.substr(0, firstBase) + "base TKY 1 1" + real.substr(real.find('\n', firstBase)),
         "run tools/geography/make-basemaps.sh"},
        {"a short row", real.substr(0, firstRow) + "F*15\n" + real.substr(real.find('\n', firstRow) + 1),
         "16 hex digits"},
        {"a bad digit", real.substr(0, firstRow) + "G*16\n" + real.substr(real.find('\n', firstRow) + 1),
         "16 hex digits"},
        {"cut short", real.substr(0, real.find('\n', real.find('\n', firstRow) + 1) + 1), "ends before"},
        {"no size line", real.substr(real.find("base ")), "size 64 64"},
    };
    const fs::path dir = qorv::test::makeScratchDir("base_maps_source");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path content = dir / "content";
        fs::remove_all(content);
        fs::create_directories(content);
        // The three folders are copied fresh for each case, so that one case's damaged file cannot
        // carry over into the next.
        for (const char* folder : {"terrain", "world", "geography"})
            fs::copy(kContent / folder, content / folder, fs::copy_options::recursive);
        qorv::test::writeFileBytes(content / "geography/basemaps.txt", c.text);
        const fs::path out = dir / "out";
        fs::remove_all(out);
        const auto run =
            qorv::test::runTool("mkdata", {"--only", "terrain", content.string(), out.string()}, true);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
        // Besides the nonzero exit and the message, the battle map file must not be written.
        EXPECT_FALSE(fs::exists(out / "game/TACMAP.KTQ"));
    }
}

// The recipe's two steps: the sample points of each base's map, then the mask text from the ones
// on land, read back by the maker's reader. Here "land" is every point west of a meridian.
TEST(BaseMapsRecipe, TheMaskTextHoldsTheLandOfEachSampleWhereTheRecipeSampledIt) {
    if (std::system("python3 -c pass >/dev/null 2>&1") != 0) QORV_MISSING("no python3");
    const fs::path dir = qorv::test::makeScratchDir("base_maps_recipe");
    // Two bases: AAA at (100, 200) and BBB at (799, 10).
    qorv::test::writeFileBytes(dir / "bases.tsv", "no\tcode\tx\ty\n0\tAAA\t100\t200\n1\tBBB\t799\t10\n");
    const std::string script = (fs::path(QORV_SOURCE_DIR) / "tools/geography/basemaps.py").string();
    const std::string points = "python3 '" + script + "' points '" + (dir / "bases.tsv").string() +
                               "' -30 79 -62 800 400 > '" + (dir / "points.txt").string() + "'";
    ASSERT_EQ(std::system(points.c_str()), 0);
    // Base AAA covers longitudes 15 to 15.9 E: land west of 15.45 E, its first column of cells.
    // Base BBB covers 329.55 to 330.45 from the west edge, across the seam: land east of -30.
    std::string land;
    std::istringstream in(qorv::test::readFileBytes(dir / "points.txt"));
    double lon = 0, lat = 0;
    long index = 0;
    int count = 0;
    // Each sample line is longitude, latitude and index. Indices below 4096 (64 times 64) belong
    // to AAA and the rest to BBB.
    while (in >> lon >> lat >> index) {
        ++count;
        if ((index < 4096 && lon < 15.45) || (index >= 4096 && lon > -30 && lon < 0))
            land += std::to_string(lon) + " " + std::to_string(lat) + " " + std::to_string(index) + "\n";
    }
    // Every cell of both maps must be sampled exactly once: 4096 points for each base.
    ASSERT_EQ(count, 2 * 4096);
    qorv::test::writeFileBytes(dir / "land.txt", land);
    const std::string mask = "python3 '" + script + "' mask '" + (dir / "bases.tsv").string() + "' '" +
                             (dir / "land.txt").string() + "' > '" + (dir / "basemaps.txt").string() + "'";
    ASSERT_EQ(std::system(mask.c_str()), 0);
    std::vector<tables::BaseLand> lands;
    std::string error;
    ASSERT_TRUE(tables::parseBaseLand(qorv::test::readFileBytes(dir / "basemaps.txt"), lands, error))
        << error;
    ASSERT_EQ(lands.size(), 2u);
    EXPECT_EQ(lands[0].code, "AAA");
    EXPECT_EQ(lands[1].x, 799);
    // Every ninth row is checked (0, 9 up to 63). AAA's land must fill the western half of the map
    // and BBB's the eastern half.
    for (int y = 0; y < 64; y += 9)
        for (int x = 0; x < 64; ++x) {
            EXPECT_EQ(lands[0].land[static_cast<std::size_t>(y * 64 + x)], x < 32) << x << "," << y;
            EXPECT_EQ(lands[1].land[static_cast<std::size_t>(y * 64 + x)], x >= 32) << x << "," << y;
        }
}

// Pictures for a person to look at (ctest label gallery): every base's map at the overview scale on
// one contact sheet (in base order, 15 to a row), ten bases at the large scale by day and at night,
// and both pattern sheets enlarged.
using BaseMapsGallery = BaseMapsTest;

// The map block keeps its cell codes from byte 34, row by row. Each code's tile rectangle is
// copied from the tile picture through its palette into 0xRRGGBB values. The tile's width is used
// for both sides.
void paintMap(platform::Surface& out, int left, int top, const std::vector<std::uint8_t>& map,
              const qorv::test::Picture& tiles, TileScale scale) {
    for (int c = 0; c < kSide * kSide; ++c) {
        const RECT r = getLandTileRect(map[34 + static_cast<std::size_t>(c)], scale);
        const int side = r.right - r.left;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const RGBQUAD& q = tiles.colours[static_cast<std::size_t>(tiles.at(r.left + x, r.top + y))];
                out.setValue(left + c % kSide * side + x, top + c / kSide * side + y,
                             std::uint32_t{q.rgbRed} << 16 | std::uint32_t{q.rgbGreen} << 8 | q.rgbBlue);
            }
    }
}

// Each source pixel is enlarged into a scale-by-scale square by integer division of the output
// coordinates.
void savePicture(const qorv::test::Picture& p, int scale, const fs::path& path) {
    platform::Surface out(platform::PixelFormat::Rgb32, p.width * scale, p.height * scale, true);
    for (int y = 0; y < p.height * scale; ++y)
        for (int x = 0; x < p.width * scale; ++x) {
            const RGBQUAD& q = p.colours[static_cast<std::size_t>(p.at(x / scale, y / scale))];
            out.setValue(x, y, std::uint32_t{q.rgbRed} << 16 | std::uint32_t{q.rgbGreen} << 8 | q.rgbBlue);
        }
    ASSERT_TRUE(platform::savePng(out, path));
}

// Entries 0 to 15 of the tile file are read. The map for a base is taken at entry base + 1, and
// each map block must have the full block size.
TEST_F(BaseMapsGallery, DrawsTheBaseMapsAndThePatternsForAPersonToSee) {
    const auto tileFile = qorv::test::fileBytes(kData / "game/LANDGRAP.KTQ");
    const auto mapFile = qorv::test::fileBytes(kData / "game/TACMAP.KTQ");
    std::array<qorv::test::Picture, 16> tiles;
    for (int e = 0; e < 16; ++e) {
        std::vector<std::uint8_t> entry;
        ASSERT_EQ(decodeRederEntry(tileFile, e, entry), RederError::None);
        tiles[static_cast<std::size_t>(e)] = qorv::test::pictureOf(entry);
    }
    auto mapOf = [&](std::size_t base, std::vector<std::uint8_t>& out) {
        ASSERT_EQ(decodeRederEntry(mapFile, static_cast<int>(base) + 1, out), RederError::None);
        ASSERT_EQ(out.size(), kTacMapBlockSize);
    };
    const fs::path dir = qorv::test::testOutputDir();
    // A sheet cell is 260 pixels, room for 64 tiles of 4 pixels plus a 4-pixel gap. The row count
    // rounds up, so 16 bases make 2 rows.
    constexpr int kPerRow = 15, kCell = kSide * 4 + 4;
    const int rows = static_cast<int>((world_.bases.size() + kPerRow - 1) / kPerRow);
    platform::Surface sheet(platform::PixelFormat::Rgb32, kPerRow * kCell, rows * kCell, true);
    for (std::size_t b = 0; b < world_.bases.size(); ++b) {
        std::vector<std::uint8_t> map;
        ASSERT_NO_FATAL_FAILURE(mapOf(b, map));
        const int set = map[32];
        paintMap(sheet, static_cast<int>(b % kPerRow) * kCell, static_cast<int>(b / kPerRow) * kCell, map,
                 tiles[static_cast<std::size_t>(set)], TileScale::Overview);
    }
    ASSERT_TRUE(platform::savePng(sheet, dir / "base_maps_overview.png"));
    for (const char* code : {"TKY", "HWI", "PNM", "SGP", "MNL", "WKE", "GUM", "KRE", "SFC", "LDN"}) {
        const world::Base* base = world_.base(code);
        ASSERT_NE(base, nullptr) << code;
        std::vector<std::uint8_t> map;
        ASSERT_NO_FATAL_FAILURE(mapOf(static_cast<std::size_t>(base->no), map));
        for (int night = 0; night < 2; ++night) {
            platform::Surface large(platform::PixelFormat::Rgb32, kSide * 32, kSide * 32, true);
            // Byte 32 of the map holds its terrain set. The night tiles are the entry 4 further
            // on, so set 1 draws from entry 1 by day and entry 5 at night.
            paintMap(large, 0, 0, map, tiles[static_cast<std::size_t>(map[32] + 4 * night)],
                     TileScale::Large);
            ASSERT_TRUE(platform::savePng(
                large, dir / ("base_map_" + std::string(code) + (night != 0 ? "_night" : "_day") + ".png")));
        }
    }
    // The sixth letter of the name picks the enlargement: 2 for the L sheet and 4 for the S sheet.
    // The first six letters name the output file.
    for (const char* name : {"MPATTL.KTQ", "MPATTS.KTQ"})
        ASSERT_NO_FATAL_FAILURE(
            savePicture(qorv::test::pictureFile(kData / "game" / name), name[5] == 'L' ? 2 : 4,
                        dir / ("map_patterns_" + std::string(name).substr(0, 6) + ".png")));
    std::printf("the battle maps and map patterns are drawn in %s\n", dir.c_str());
}

} // namespace
