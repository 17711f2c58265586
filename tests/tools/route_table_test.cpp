#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../../tools/mkdata/land_mask.h"
#include "content_mask.h"
#include "data/movement_map.h"
#include "platform/gdi/png_export.h"
#include "platform/gdi/surface.h"
#include "shell/work_buffers.h"
#include "support/test_env.h"
#include "tables/source_table.h"
#include "tools/tool_runner.h"

namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(QORV_SOURCE_DIR) / "content";

struct Base {
    int no = 0;
    std::string code;
    int x = 0, y = 0;
    bool port = false;
};

struct MapPoint {
    int x, y;
    bool atBase, west;
};
MapPoint pointOf(DWORD word) {
    return {static_cast<int>(word & 0x7FFF), static_cast<int>(word >> 16 & 0x7FFF), (word & 0x8000) != 0,
            (word & 0x8000'0000u) != 0};
}
int wrap(int x) {
    return ((x % 800) + 800) % 800;
}
// The shorter way round the seam from one column to another.
int shortDx(int from, int to) {
    int d = wrap(to - from);
    return d >= 400 ? d - 800 : d;
}

// Runs mkdata with its messages; the exit code and what it printed.
qorv::test::ToolRun runMkdata(const std::vector<std::string>& args) {
    return qorv::test::runTool("mkdata", args, true);
}

geography::LandMask loadMask() {
    geography::LandMask mask;
    EXPECT_TRUE(qorv::test::readContentMask(mask));
    return mask;
}

std::vector<Base> parseBases(const std::string& text) {
    tables::Table table;
    std::string error;
    EXPECT_TRUE(tables::parseTable(text, table, error)) << error;
    std::vector<Base> bases;
    for (const auto& fields : table.rows) {
        auto field = [&](const char* name) {
            return fields.at(static_cast<std::size_t>(table.column(name)));
        };
        bases.push_back({std::atoi(field("no").c_str()), field("code"), std::atoi(field("x").c_str()),
                         std::atoi(field("y").c_str()), field("port") == "1"});
    }
    return bases;
}

// The movement map the real geography gives, made once.
const std::string& realMoveMap() {
    static const std::string bytes = [] {
        const auto dir = qorv::test::makeScratchDir("route_table_real_map");
        const auto run = runMkdata({"--only", "movemap", kContent.string(), dir.string()});
        EXPECT_EQ(run.exitCode, 0) << run.out;
        return qorv::test::readFileBytes(dir / "game/WORLD.MAP");
    }();
    return bytes;
}
bool openBlock(const std::string& moveMap, int x, int y) {
    if (moveMap.size() != 10000 || y < 0 || y >= 400) return false;
    const int c = wrap(x) / 2, r = y / 2;
    return (static_cast<unsigned char>(moveMap[static_cast<std::size_t>(r * 50 + c / 8)]) &
            (0x80 >> (c % 8))) != 0;
}

// A small world of our own: real harbours on both oceans and on both sides of the seam in the
// Atlantic, placed on the nearest coast cell of the mask whose block a fleet can enter, and one
// inland base without a port.
struct FixtureBase {
    const char* code;
    double longitude, latitude;
    bool port;
};
constexpr FixtureBase kFixture[] = {
    {"TKY", 139.77, 35.6, true},   {"KRE", 132.55, 34.23, true}, {"SPR", 141.35, 43.06, false},
    {"HWI", -157.95, 21.35, true}, {"MNL", 120.97, 14.6, true},  {"GUM", 144.7, 13.45, true},
    {"SGP", 103.85, 1.28, true},   {"SFC", -122.4, 37.8, true},  {"SDG", -117.17, 32.7, true},
    {"PNM", -79.55, 8.95, true},   {"NYK", -74.0, 40.7, true},   {"LDN", 0.0, 51.5, true},
    {"KIL", 10.15, 54.33, true},   {"SEZ", 32.55, 29.95, true},  {"KPT", 18.42, -33.9, true},
    {"WKE", 166.6, 19.3, true},    {"TRK", 151.85, 7.45, true},  {"SYD", 151.2, -33.85, true},
    {"HKN", 114.17, 22.3, true},   {"SHI", 121.5, 31.23, true},  {"RGN", 96.2, 16.8, true},
    {"CMS", 79.85, 6.93, true},    {"JRT", 106.8, -6.1, true},   {"MID", -177.37, 28.21, true},
    {"DHB", -149.5, 61.2, true},   {"AHG", 143.35, -14.6, true}, {"BSL", -66.1, 18.45, true},
    {"RCF", -34.9, -8.05, true},   {"DKR", -17.4, 14.7, true},   {"AZR", -25.7, 37.7, true},
    {"SJN", -52.7, 47.6, true},    {"GBR", -5.35, 36.14, true},  {"BRL", 13.4, 52.5, false},
};

std::string fixtureTable(const geography::LandMask& mask) {
    std::string text = "no\tcode\tname\tx\ty\tport\tnote\n";
    int no = 0;
    for (const auto& b : kFixture) {
        const auto at = mask.toMap(b.longitude, b.latitude);
        int bestX = -1, bestY = -1;
        double best = 1e9;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                const int x = wrap(static_cast<int>(at.x) + dx), y = static_cast<int>(at.y) + dy;
                if (b.port && !(mask.isCoast(x, y) && openBlock(realMoveMap(), x, y))) continue;
                if (!b.port && !mask.isLand(x, y)) continue;
                const double ex = static_cast<int>(at.x) + dx + 0.5 - at.x, ey = y + 0.5 - at.y;
                if (ex * ex + ey * ey < best) {
                    best = ex * ex + ey * ey;
                    bestX = x;
                    bestY = y;
                }
            }
        EXPECT_GE(bestX, 0) << b.code;
        text += std::to_string(no++) + "\t" + b.code + "\t" + b.code + "\t" + std::to_string(bestX) + "\t" +
                std::to_string(bestY) + "\t" + (b.port ? "1" : "0") + "\tfixture\n";
    }
    return text;
}

// A content folder with the real geography, the given base table and, when given, ocean lanes.
fs::path contentWith(const fs::path& dir, const std::string& bases, const std::string& lanes = {}) {
    for (const char* source :
         {geography::kLandMaskSource, geography::kNecksSource, "geography/passages.tsv"}) {
        fs::create_directories(dir / "content/geography");
        fs::copy_file(kContent / source, dir / "content" / source, fs::copy_options::overwrite_existing);
    }
    qorv::test::writeFileBytes(dir / "content/world/bases.tsv", bases);
    if (!lanes.empty()) qorv::test::writeFileBytes(dir / "content/world/lanes.tsv", lanes);
    return dir / "content";
}

struct World {
    std::vector<Base> bases;
    fs::path game; // the made data folder
    bool made = false;
};

// One lane as the game keeps it: points up to and including the one at the far base.
struct Lane {
    int from = 0, slot = 0, far = 0;
    std::vector<DWORD> points;
};

class RouteTableTest : public ::testing::TestWithParam<const char*> {
  protected:
    static void SetUpTestSuite() {
        if (!worlds_.empty()) return; // made once for the tests and the gallery
        mask_ = loadMask();
        const auto dir = qorv::test::makeScratchDir("route_table");
        World& fixture = worlds_["fixture"];
        const std::string table = fixtureTable(mask_);
        fixture.bases = parseBases(table);
        const auto run =
            runMkdata({"--only", "movemap,routetable", contentWith(dir / "fixture", table).string(),
                       (dir / "fixture/out").string()});
        EXPECT_EQ(run.exitCode, 0) << run.out;
        fixture.game = dir / "fixture/out/game";
        fixture.made = run.exitCode == 0;

        World& content = worlds_["content"];
        if (fs::exists(kContent / "world/bases.tsv")) {
            content.bases = parseBases(qorv::test::readFileBytes(kContent / "world/bases.tsv"));
            const auto made =
                runMkdata({"--only", "movemap,routetable", kContent.string(), (dir / "content").string()});
            EXPECT_EQ(made.exitCode, 0) << made.out;
            content.game = dir / "content/game";
            content.made = made.exitCode == 0;
        }
    }

    void SetUp() override {
        world_ = &worlds_[GetParam()];
        if (world_->bases.empty()) QORV_MISSING("no bases in content/world/bases.tsv");
        ASSERT_TRUE(world_->made);
        // Read back as the game reads them at a new game: the movement map and the route table
        // that goes with it, by the bare file name from the data folder.
        ASSERT_EQ(allocMoveMap(), 1);
        ASSERT_EQ(allocWorkBuffers(), 1);
        ASSERT_EQ(fs::file_size(world_->game / "WORLD.mov"), kMovTableSize);
        const fs::path before = fs::current_path();
        fs::current_path(world_->game);
        const int map = loadMoveMap("WORLD.MAP");
        const int routes = loadMovRouteTable("WORLD.MAP");
        fs::current_path(before);
        ASSERT_EQ(map, 1);
        ASSERT_EQ(routes, 1);
        for (const Base& b : world_->bases)
            for (WORD slot = 0; slot < kMovSlots; ++slot) {
                const BYTE head = getMovHead(static_cast<WORD>(b.no), slot);
                if (head == 0) continue;
                Lane lane{b.no, slot, head - 1, {}};
                for (WORD k = 0; k < kMovPoints; ++k) {
                    DWORD word = 0;
                    getMovValue(static_cast<WORD>(b.no), slot, k, &word);
                    if ((word & 0xFFFF) == 0xFFFF || word >> 16 == 0xFFFF) break;
                    lane.points.push_back(word);
                    if (k > 0 && pointOf(word).atBase) break;
                }
                lanes_.push_back(lane);
            }
    }
    void TearDown() override {
        freeWorkBuffers();
        freeMoveMap();
    }

    const Base& base(int no) const { return world_->bases.at(static_cast<std::size_t>(no)); }
    bool sea(int x, int y) const { return checkMoveMapBit(static_cast<DWORD>(wrap(x) | y << 16)) == 1; }
    // A block the movement map opens by hand (content/geography/passages.tsv).
    static bool openedByHand(int x, int y) {
        static const std::set<std::pair<int, int>> opened = [] {
            std::set<std::pair<int, int>> blocks;
            std::istringstream in(qorv::test::readFileBytes(kContent / "geography/passages.tsv"));
            std::string what;
            int bx = 0, by = 0;
            for (std::string line; std::getline(in, line);) {
                std::istringstream fields(line);
                if (fields >> what >> bx >> by && what == "open") blocks.insert({bx / 2, by / 2});
            }
            return blocks;
        }();
        return opened.count({x / 2, y / 2}) != 0;
    }
    static bool near(int x, int y, const Base& b, int reach) {
        return std::abs(shortDx(b.x, x)) <= reach && std::abs(y - b.y) <= reach;
    }

    // The cells the game's leg check tests on a leg between two table points, in walking order.
    static std::vector<std::array<int, 2>> legCells(DWORD from, DWORD to) {
        std::vector<std::array<int, 2>> cells;
        walkRouteLine(from, to, [&](int x, int y) {
            cells.push_back({x, y});
            return true;
        });
        return cells;
    }

    static inline geography::LandMask mask_;
    static inline std::map<std::string, World> worlds_;
    World* world_ = nullptr;
    std::vector<Lane> lanes_;
};

TEST_P(RouteTableTest, EveryPortHasLanesToOtherPortsAndTheyJoinAllPorts) {
    std::map<int, std::set<int>> links;
    for (const Lane& lane : lanes_) {
        EXPECT_TRUE(base(lane.from).port) << base(lane.from).code << " has a lane but no port";
        ASSERT_LT(lane.far, static_cast<int>(world_->bases.size()));
        EXPECT_TRUE(base(lane.far).port) << base(lane.from).code << " to " << base(lane.far).code;
        EXPECT_NE(lane.far, lane.from) << base(lane.from).code;
        EXPECT_TRUE(links[lane.from].insert(lane.far).second)
            << base(lane.from).code << " has two lanes to " << base(lane.far).code;
    }
    // Every port reaches every other port from lane to lane: the computer countries route fleets
    // through them.
    int ports = 0;
    const Base* first = nullptr;
    for (const Base& b : world_->bases) {
        if (!b.port) {
            for (WORD slot = 0; slot < kMovSlots; ++slot)
                EXPECT_EQ(getMovHead(static_cast<WORD>(b.no), slot), 0) << b.code;
            continue;
        }
        ++ports;
        EXPECT_FALSE(links[b.no].empty()) << "port " << b.code << " has no lane";
        if (first == nullptr) first = &b;
    }
    ASSERT_NE(first, nullptr);
    std::set<int> reached{first->no};
    std::vector<int> open{first->no};
    while (!open.empty()) {
        const int at = open.back();
        open.pop_back();
        for (int next : links[at])
            if (reached.insert(next).second) open.push_back(next);
    }
    EXPECT_EQ(static_cast<int>(reached.size()), ports) << "ports the lanes from " << first->code << " reach";
    // Slots beyond the bases of the table are empty.
    for (WORD no = static_cast<WORD>(world_->bases.size()); no < kMovBases; ++no)
        for (WORD slot = 0; slot < kMovSlots; ++slot)
            EXPECT_EQ(getMovHead(no, slot), 0);
}

TEST_P(RouteTableTest, LanesRunFromTheirBaseToTheFarBaseAndBothWaysWhereThereIsRoom) {
    std::map<std::pair<int, int>, const Lane*> byEnds;
    std::map<int, int> count;
    for (const Lane& lane : lanes_) {
        SCOPED_TRACE(base(lane.from).code + " to " + base(lane.far).code);
        byEnds[{lane.from, lane.far}] = &lane;
        ++count[lane.from];
        ASSERT_GE(lane.points.size(), 2u);
        const MapPoint start = pointOf(lane.points.front()), end = pointOf(lane.points.back());
        EXPECT_EQ(lane.points.front(), static_cast<DWORD>(base(lane.from).x | base(lane.from).y << 16));
        EXPECT_TRUE(end.atBase) << "the lane has no end at a base";
        EXPECT_EQ(end.x, base(lane.far).x);
        EXPECT_EQ(end.y, base(lane.far).y);
        EXPECT_FALSE(start.atBase);
        for (std::size_t k = 1; k + 1 < lane.points.size(); ++k)
            EXPECT_FALSE(pointOf(lane.points[k]).atBase) << "point " << k;
        // Nothing behind the end.
        for (WORD k = static_cast<WORD>(lane.points.size()); k < kMovPoints; ++k) {
            DWORD word = 0;
            getMovValue(static_cast<WORD>(lane.from), static_cast<WORD>(lane.slot), k, &word);
            EXPECT_EQ(word, 0xFFFF'FFFFu) << "point " << k;
        }
    }
    for (const Lane& lane : lanes_) {
        const auto back = byEnds.find({lane.far, lane.from});
        if (back == byEnds.end()) {
            EXPECT_EQ(count[lane.far], kMovSlots)
                << base(lane.far).code << " has room but no lane back to " << base(lane.from).code;
            continue;
        }
        // The way back is the same way.
        const auto& there = lane.points;
        const auto& home = back->second->points;
        ASSERT_EQ(there.size(), home.size());
        for (std::size_t k = 0; k < there.size(); ++k) {
            const MapPoint p = pointOf(there[k]), q = pointOf(home[home.size() - 1 - k]);
            EXPECT_EQ(p.x, q.x);
            EXPECT_EQ(p.y, q.y);
        }
    }
}

TEST_P(RouteTableTest, NoLanePointOrLegIsOnLand) {
    int legs = 0;
    for (const Lane& lane : lanes_) {
        SCOPED_TRACE(base(lane.from).code + " to " + base(lane.far).code);
        for (std::size_t k = 1; k + 1 < lane.points.size(); ++k) {
            const MapPoint p = pointOf(lane.points[k]);
            EXPECT_TRUE(sea(p.x, p.y)) << "point " << k << " at " << p.x << ", " << p.y;
            // On water in the map pictures too, but for the canals and straits cut by hand.
            EXPECT_TRUE(openedByHand(p.x, p.y) || !mask_.isLand(p.x, p.y))
                << "point " << k << " at " << p.x << ", " << p.y;
        }
        // Every leg passes the game's leg check on the movement map alone, the legs that leave
        // and reach the ports too: a fleet follows them into port.
        for (std::size_t k = 1; k < lane.points.size(); ++k) {
            EXPECT_EQ(checkRouteLine(lane.points[k - 1], lane.points[k]), 1) << "leg " << k;
            ++legs;
        }
    }
    EXPECT_GT(legs, 0);
}

// A berth order ends on the port's own cell, and the leg check tests every cell of a leg but the
// one it is walked from, which is the port's when the port lies west: the port's cell must be open
// whichever way a fleet comes, and the leg a player draws from a lane's sea point next to the port
// into it, flagged west as the move order flags it, must pass.
TEST_P(RouteTableTest, AFleetCanBerthAtEveryPortFromItsLanes) {
    for (const Base& b : world_->bases)
        if (b.port) {
            EXPECT_TRUE(sea(b.x, b.y))
                << b.code << " at " << b.x << ", " << b.y << " stands on a block closed to ships";
        }
    auto berthLeg = [](DWORD from, int x, int y) {
        const int px = static_cast<int>(from & 0x7FFF);
        const int direct = std::abs(x - px), across = 800 - direct;
        const bool west = px < x ? across < direct : direct < across;
        return static_cast<DWORD>(x) | static_cast<DWORD>(y | (west ? 0x8000 : 0)) << 16;
    };
    int legs = 0;
    for (const Lane& lane : lanes_) {
        SCOPED_TRACE(base(lane.from).code + " to " + base(lane.far).code);
        ASSERT_GE(lane.points.size(), 2u);
        const Base& home = base(lane.from);
        const Base& far = base(lane.far);
        // Back into the home port from the first point after it, and into the far port from the
        // last point before it.
        const DWORD first = lane.points[1] & 0x7FFF'7FFFu,
                    last = lane.points[lane.points.size() - 2] & 0x7FFF'7FFFu;
        for (const auto& [from, port] : {std::pair{first, &home}, std::pair{last, &far}}) {
            EXPECT_EQ(checkRouteLine(from, berthLeg(from, port->x, port->y)), 1) << "into " << port->code;
            ++legs;
        }
    }
    EXPECT_GT(legs, 0);
}

TEST_P(RouteTableTest, LegsFollowTheShortWayAndTheSeamIsCrossedByTheWestFlag) {
    int eastAcross = 0, westAcross = 0;
    for (const Lane& lane : lanes_) {
        SCOPED_TRACE(base(lane.from).code + " to " + base(lane.far).code);
        for (std::size_t k = 1; k < lane.points.size(); ++k) {
            // As the daily movement walks a leg.
            MapPoint a = pointOf(lane.points[k - 1]), b = pointOf(lane.points[k]);
            const int before = shortDx(a.x, b.x);
            int dx;
            if (b.west) {
                if (a.x < b.x) a.x += 800;
                dx = b.x - a.x;
                EXPECT_LE(dx, 0) << "leg " << k << " flagged west runs east";
                westAcross += a.x >= 800;
            } else {
                if (a.x > b.x) b.x += 800;
                dx = b.x - a.x;
                EXPECT_GE(dx, 0) << "leg " << k << " runs east";
                eastAcross += b.x >= 800;
            }
            EXPECT_EQ(dx, before) << "leg " << k << " goes the long way round";
        }
    }
    if (GetParam() == std::string("fixture")) {
        // The fixture has harbours on both sides of the Atlantic seam.
        EXPECT_GT(eastAcross, 0);
        EXPECT_GT(westAcross, 0);
    }
}

TEST_P(RouteTableTest, ALaneThroughACanalBeginsOrEndsAtThePortHoldingIt) {
    // The blocks the game closes while the port at the canal is not friendly.
    const std::vector<std::vector<std::array<int, 2>>> canals = {
        {{138, 190}, {140, 190}},
        {{686, 232}, {688, 232}, {686, 234}, {688, 234}},
    };
    for (std::size_t g = 0; g < canals.size(); ++g) {
        SCOPED_TRACE("canal " + std::to_string(g));
        const Base* holder = nullptr;
        for (const Base& b : world_->bases)
            if (b.port && near(canals[g][0][0], canals[g][0][1], b, 4) &&
                (holder == nullptr ||
                 std::max(std::abs(shortDx(b.x, canals[g][0][0])), std::abs(b.y - canals[g][0][1])) <
                     std::max(std::abs(shortDx(holder->x, canals[g][0][0])),
                              std::abs(holder->y - canals[g][0][1]))))
                holder = &b;
        ASSERT_NE(holder, nullptr) << "no port at the canal";
        int through = 0;
        for (const Lane& lane : lanes_) {
            bool crosses = false;
            for (std::size_t k = 1; k < lane.points.size(); ++k) {
                for (const auto& c : legCells(lane.points[k - 1], lane.points[k]))
                    for (const auto& cell : canals[g])
                        crosses = crosses || (c[0] / 2 == cell[0] / 2 && c[1] / 2 == cell[1] / 2);
            }
            if (!crosses) continue;
            ++through;
            EXPECT_TRUE(lane.from == holder->no || lane.far == holder->no)
                << base(lane.from).code << " to " << base(lane.far).code << " passes the canal of "
                << holder->code;
        }
        EXPECT_GT(through, 0) << "no lane uses the canal of " << holder->code;
    }
}

// Drawn for a person to look at (ctest label gallery).
using RouteTableGallery = RouteTableTest;

TEST_P(RouteTableGallery, DrawsTheLanesOnTheMapForAPersonToSee) {
    // Cells at 2 pixels: sea blue, land green, lanes white, ports red.
    constexpr int kScale = 2;
    platform::Surface picture(platform::PixelFormat::Rgb32, 800 * kScale, 400 * kScale, true);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setValue(x, y, sea(x / kScale, y / kScale) ? 0x203870 : 0x406830);
    auto dot = [&](int x, int y, std::uint32_t colour) {
        for (int dy = 0; dy < kScale; ++dy)
            for (int dx = 0; dx < kScale; ++dx)
                if (picture.contains(wrap(x) * kScale + dx, y * kScale + dy))
                    picture.setValue(wrap(x) * kScale + dx, y * kScale + dy, colour);
    };
    for (const Lane& lane : lanes_)
        for (std::size_t k = 1; k < lane.points.size(); ++k) {
            for (const auto& c : legCells(lane.points[k - 1], lane.points[k]))
                dot(c[0], c[1], 0xF0F0F0);
        }
    for (const Base& b : world_->bases)
        dot(b.x, b.y, b.port ? 0xE02020 : 0xE0E020);
    const auto path = qorv::test::testOutputDir() / (std::string("sea_lanes_") + GetParam() + ".png");
    ASSERT_TRUE(platform::savePng(picture, path));
    std::printf("the sea lanes are drawn in %s\n", path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Worlds, RouteTableTest, ::testing::Values("fixture", "content"));
INSTANTIATE_TEST_SUITE_P(Worlds, RouteTableGallery, ::testing::Values("fixture", "content"));

TEST(RouteTableMaker, TwoRunsGiveTheSameTable) {
    const auto mask = loadMask();
    const auto dir = qorv::test::makeScratchDir("route_table_twice");
    const auto content = contentWith(dir, fixtureTable(mask));
    ASSERT_EQ(runMkdata({"--only", "routetable", content.string(), (dir / "a").string()}).exitCode, 0);
    ASSERT_EQ(runMkdata({"--only", "routetable", content.string(), (dir / "b").string()}).exitCode, 0);
    EXPECT_EQ(qorv::test::readFileBytes(dir / "a/game/WORLD.mov"),
              qorv::test::readFileBytes(dir / "b/game/WORLD.mov"));
}

// A content folder with a made-up world: water where the function says, land elsewhere, and the
// given ports, with their owners when given, and ocean lanes when given.
fs::path madeUpWorld(const fs::path& dir, const std::function<bool(int, int)>& water,
                     const std::vector<std::array<int, 2>>& ports, const std::vector<int>& owners = {},
                     const std::string& lanes = {}) {
    std::string mask = "size 800 400\nwest -30\nnorth 79\nsouth -62\n";
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 800;) {
            const bool wet = water(x, y);
            int run = 0;
            while (x + run < 800 && water(x + run, y) == wet)
                ++run;
            mask += std::string(wet ? "0*" : "F*") + std::to_string(run) + " ";
            x += run;
        }
        mask += "\n";
    }
    qorv::test::writeFileBytes(dir / "content/geography/landmask.txt", mask);
    qorv::test::writeFileBytes(dir / "content/geography/passages.tsv", "ocean\t400\t200\n");
    std::string bases = std::string("no\tcode\tname\tx\ty\tport") + (owners.empty() ? "\n" : "\towner\n");
    for (std::size_t n = 0; n < ports.size(); ++n)
        bases += std::to_string(n) + "\tP" + std::to_string(n) + "\tx\t" + std::to_string(ports[n][0]) +
                 "\t" + std::to_string(ports[n][1]) + "\t1" +
                 (owners.empty() ? "\n" : "\t" + std::to_string(owners.at(n)) + "\n");
    qorv::test::writeFileBytes(dir / "content/world/bases.tsv", bases);
    if (!lanes.empty()) qorv::test::writeFileBytes(dir / "content/world/lanes.tsv", lanes);
    return dir / "content";
}
fs::path waterWorld(const fs::path& dir, const std::vector<std::array<int, 2>>& ports,
                    const std::vector<int>& owners = {}, const std::string& lanes = {}) {
    return madeUpWorld(
        dir, [](int, int) { return true; }, ports, owners, lanes);
}

std::uint32_t tableWord(const std::string& table, std::size_t at) {
    std::uint32_t word = 0;
    for (int i = 3; i >= 0; --i)
        word = word << 8 | static_cast<std::uint8_t>(table.at(at + static_cast<std::size_t>(i)));
    return word;
}

TEST(RouteTableMaker, ALaneAcrossTheSeamIsFlaggedOnlyGoingWest) {
    const auto dir = qorv::test::makeScratchDir("route_table_seam");
    const auto content = waterWorld(dir, {{796, 100}, {4, 103}});
    ASSERT_EQ(runMkdata({"--only", "routetable", content.string(), (dir / "out").string()}).exitCode, 0);
    const std::string table = qorv::test::readFileBytes(dir / "out/game/WORLD.mov");
    ASSERT_EQ(table.size(), kMovTableSize);
    ASSERT_EQ(table[0], 2);
    ASSERT_EQ(table[6], 1);
    // East from 796 to 4 over open water: one leg, the smaller x alone saying it crossed.
    EXPECT_EQ(tableWord(table, 1350 + 0), 796u | 100u << 16);
    EXPECT_EQ(tableWord(table, 1350 + 4), (4u | 0x8000u) | 103u << 16);
    EXPECT_EQ(tableWord(table, 1350 + 8), 0xFFFF'FFFFu);
    // West from 4 to 796: the flag on the far point's y.
    EXPECT_EQ(tableWord(table, 1350 + 216), 4u | 103u << 16);
    EXPECT_EQ(tableWord(table, 1350 + 216 + 4), (796u | 0x8000u) | (100u | 0x8000u) << 16);
}

// The far bases of a base's lanes, from the table's heads.
std::set<int> lanesOf(const std::string& table, int base) {
    std::set<int> far;
    for (int slot = 0; slot < 6; ++slot)
        if (const auto head = static_cast<std::uint8_t>(table.at(static_cast<std::size_t>(base * 6 + slot))))
            far.insert(head - 1);
    return far;
}

TEST(RouteTableMaker, APortThatIsEveryonesNearestKeepsToSixLanes) {
    // Eight ports in a ring round a ninth, all in open water: the centre is everyone's nearest.
    std::vector<std::array<int, 2>> ports = {{400, 200}};
    const int ring[8][2] = {{12, 0}, {8, 8}, {0, 12}, {-8, 8}, {-12, 0}, {-8, -8}, {0, -12}, {8, -8}};
    for (const auto& r : ring)
        ports.push_back({400 + r[0], 200 + r[1]});
    const auto dir = qorv::test::makeScratchDir("route_table_ring");
    ASSERT_EQ(
        runMkdata({"--only", "routetable", waterWorld(dir, ports).string(), (dir / "out").string()}).exitCode,
        0);
    const std::string table = qorv::test::readFileBytes(dir / "out/game/WORLD.mov");
    ASSERT_EQ(table.size(), kMovTableSize);
    EXPECT_EQ(lanesOf(table, 0).size(), 6u);
    for (int p = 1; p <= 8; ++p) {
        SCOPED_TRACE(p);
        EXPECT_FALSE(lanesOf(table, p).empty());
        // Both ways, but for the centre when it has no room left.
        for (int f : lanesOf(table, p))
            EXPECT_TRUE(lanesOf(table, f).count(p) || (f == 0 && lanesOf(table, 0).size() == 6u))
                << "no lane back from " << f;
    }
    for (int base = 9; base < 225; ++base)
        EXPECT_TRUE(lanesOf(table, base).empty());
}

TEST(RouteTableMaker, APortThatJoinsTheOthersTakesAllSixSlotsAndNoMore) {
    // Eight channels running out from one point, along the axes and the diagonals, with a port
    // at the end of each and one where they meet: the channel ports are apart but for that one.
    auto water = [](int x, int y) {
        const int dx = x - 400, dy = y - 200;
        return (std::abs(dx) <= 4 && std::abs(dy) <= 4) || (std::abs(dy) <= 2 && std::abs(dx) <= 60) ||
               (std::abs(dx) <= 2 && std::abs(dy) <= 60) ||
               ((std::abs(dx - dy) <= 3 || std::abs(dx + dy) <= 3) && std::abs(dx) <= 44);
    };
    const std::vector<std::array<int, 2>> ports = {{400, 200}, {459, 200}, {341, 200}, {400, 141}, {400, 259},
                                                   {443, 243}, {357, 157}, {443, 157}, {357, 243}};
    const auto dir = qorv::test::makeScratchDir("route_table_channels");
    const auto run =
        runMkdata({"--only", "routetable", madeUpWorld(dir, water, ports).string(), (dir / "out").string()});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string table = qorv::test::readFileBytes(dir / "out/game/WORLD.mov");
    ASSERT_EQ(table.size(), kMovTableSize);
    EXPECT_EQ(lanesOf(table, 0).size(), 6u);
    // Every port is reached, the two the middle port has no room for through another channel port.
    std::set<int> reached{0};
    std::vector<int> open{0};
    while (!open.empty()) {
        const int at = open.back();
        open.pop_back();
        for (int f : lanesOf(table, at))
            if (reached.insert(f).second) open.push_back(f);
    }
    EXPECT_EQ(reached.size(), ports.size());
    for (int p = 1; p <= 8; ++p) {
        SCOPED_TRACE(p);
        for (int f : lanesOf(table, p))
            if (f != 0) {
                EXPECT_TRUE(lanesOf(table, f).count(p)) << "no lane back from " << f;
            }
    }
    for (int base = 9; base < 225; ++base)
        EXPECT_TRUE(lanesOf(table, base).empty());
}

// Ports in a row on open water: each lies on the way from its neighbour to the next, so the
// nearest neighbours alone join only the next ones along the row.
const std::vector<std::array<int, 2>> kRow = {{100, 200}, {120, 200}, {140, 200}, {160, 200}, {180, 200}};

TEST(RouteTableMaker, APortIsJoinedToItsNearestPortOfTheSameOwner) {
    // The ends belong to one country, the three between to others.
    const auto dir = qorv::test::makeScratchDir("route_table_owner");
    const auto run = runMkdata(
        {"--only", "routetable", waterWorld(dir, kRow, {1, 2, 3, 10, 1}).string(), (dir / "out").string()});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string table = qorv::test::readFileBytes(dir / "out/game/WORLD.mov");
    ASSERT_EQ(table.size(), kMovTableSize);
    EXPECT_EQ(lanesOf(table, 0), (std::set<int>{1, 4}));
    EXPECT_EQ(lanesOf(table, 4), (std::set<int>{3, 0}));
    // No owner (10) is no country: the port between keeps to its neighbours.
    EXPECT_EQ(lanesOf(table, 3), (std::set<int>{2, 4}));
    EXPECT_EQ(lanesOf(table, 2), (std::set<int>{1, 3}));
}

// A port's lanes leave a slot for the road the world maker gives it first, which goes to a near
// neighbour before any far road, though a road across a border counts twice its length: on a coast,
// P0 has a near neighbour of another country, P1, 15 cells off (30 as the road counts), and one of
// its own, P2, 22 cells off. Its lanes, four asked for out to sea, one to P1 and one to P3 just off
// the coast, take all six slots: the lane to P1 carries its first road, so no slot is kept and P2's
// road has none, where a road order that put P2 first would have kept one.
TEST(RouteTableMaker, APortsFirstRoadGoesToItsNearNeighbourBeforeAFarOneOfItsOwn) {
    auto water = [](int x, int y) { return x < 380 || x > 460 || y < 215 || y > 240; };
    const std::vector<std::array<int, 2>> ports = {{420, 213}, {435, 213}, {398, 213}, {420, 210},
                                                   {320, 150}, {420, 130}, {520, 150}, {420, 60}};
    const std::string lanes = "from\tto\nP0\tP1\nP0\tP4\nP0\tP5\nP0\tP6\nP0\tP7\n";
    const auto dir = qorv::test::makeScratchDir("route_table_near_first");
    // Verbose, the maker names each port that gives a lane up.
    const auto run = runMkdata({"--verbose", "--only", "routetable",
                                madeUpWorld(dir, water, ports, {1, 2, 1, 1, 1, 1, 1, 1}, lanes).string(),
                                (dir / "out").string()});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out.find("P0 gives a lane up"), std::string::npos) << run.out;
    const std::string table = qorv::test::readFileBytes(dir / "out/game/WORLD.mov");
    ASSERT_EQ(table.size(), kMovTableSize);
    EXPECT_EQ(lanesOf(table, 0), (std::set<int>{1, 3, 4, 5, 6, 7}));
}

// A port gives a lane up to its road only where no base is cut off by it. On a thin strip of land
// P0, on the north coast, has a road to B1 inland; P2 lies at the far end of a channel whose mouth
// is at P0. Twelve ports off the coast (P3 to P14) have all their slots filled by the ocean lanes
// asked for, five of them to P0 and one to P15, far to the east. P0's sixth lane is to P2: given up,
// it would leave P2 a lane of its own to P0 but reached by none, every port it knows of full. P0
// keeps its six lanes.
TEST(RouteTableMaker, APortKeepsTheLaneThatAloneReachesABase) {
    auto water = [](int x, int y) {
        const bool strip = x >= 290 && x < 450 && y >= 100 && y < 104;
        const bool wall = x >= 290 && x < 398 && y >= 92 && y < 96;
        const bool cap = x >= 290 && x < 296 && y >= 96 && y < 100;
        return !strip && !wall && !cap;
    };
    const auto dir = qorv::test::makeScratchDir("route_table_no_cut");
    const auto content = madeUpWorld(dir, water, {});
    std::string bases = "no\tcode\tname\tx\ty\tport\towner\n";
    auto base = [&](int no, int x, int y, bool port, int owner) {
        bases += std::to_string(no) + (port ? "\tP" : "\tB") + std::to_string(no) + "\tx\t" +
                 std::to_string(x) + "\t" + std::to_string(y) + (port ? "\t1\t" : "\t0\t") +
                 std::to_string(owner) + "\n";
    };
    base(0, 400, 98, true, 1);
    base(1, 406, 102, false, 1);
    base(2, 302, 98, true, 2);
    // The ring off the coast: each port joined to the three on either side, but for P3-P4, P5-P6 and
    // P7-P8, whose slots go to P0 (P3 to P7) and P15 (P8).
    constexpr int kRing = 12;
    constexpr std::array<std::array<int, 2>, kRing> kAt = {{{435, 75},
                                                            {434, 80},
                                                            {430, 84},
                                                            {425, 85},
                                                            {420, 84},
                                                            {416, 80},
                                                            {415, 75},
                                                            {416, 70},
                                                            {420, 66},
                                                            {425, 65},
                                                            {430, 66},
                                                            {434, 70}}};
    for (int k = 0; k < kRing; ++k)
        base(3 + k, kAt[static_cast<std::size_t>(k)][0], kAt[static_cast<std::size_t>(k)][1], true, 1);
    base(15, 560, 75, true, 1);
    qorv::test::writeFileBytes(content / "world/bases.tsv", bases);
    std::string lanes = "from\tto\n";
    auto lane = [&](int a, int b) { lanes += "P" + std::to_string(a) + "\tP" + std::to_string(b) + "\n"; };
    for (int k = 0; k < kRing; ++k)
        for (int step = 1; step <= 3; ++step) {
            const int far = (k + step) % kRing;
            if (step == 1 && k < 5 && k % 2 == 0) continue;
            lane(3 + k, 3 + far);
        }
    for (int k = 0; k < 5; ++k)
        lane(0, 3 + k);
    lane(8, 15);
    qorv::test::writeFileBytes(content / "world/lanes.tsv", lanes);

    const auto run =
        runMkdata({"--verbose", "--only", "routetable", content.string(), (dir / "out").string()});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out.find("P0 gives a lane up"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("routetable: P0 keeps its lanes: a lane fewer would cut two bases apart\n"),
              std::string::npos)
        << run.out;
    const std::string table = qorv::test::readFileBytes(dir / "out/game/WORLD.mov");
    ASSERT_EQ(table.size(), kMovTableSize);
    EXPECT_EQ(lanesOf(table, 0), (std::set<int>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(lanesOf(table, 2), (std::set<int>{0}));
}

TEST(RouteTableMaker, AnOceanLaneAskedForJoinsItsPortsBothWays) {
    const auto dir = qorv::test::makeScratchDir("route_table_ocean");
    const auto run = runMkdata({"--only", "routetable",
                                waterWorld(dir, kRow, {}, "from\tto\tnote\nP0\tP3\tacross\n").string(),
                                (dir / "out").string()});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string table = qorv::test::readFileBytes(dir / "out/game/WORLD.mov");
    ASSERT_EQ(table.size(), kMovTableSize);
    EXPECT_EQ(lanesOf(table, 0), (std::set<int>{1, 3}));
    EXPECT_EQ(lanesOf(table, 3), (std::set<int>{0, 2, 4}));
    // The crossing is one straight leg over open water, the far port marked.
    std::size_t slot = 0;
    while (static_cast<std::uint8_t>(table[slot]) != 4)
        ++slot;
    EXPECT_EQ(tableWord(table, 1350 + slot * 36), 100u | 200u << 16);
    EXPECT_EQ(tableWord(table, 1350 + slot * 36 + 4), (160u | 0x8000u) | 200u << 16);
}

TEST(RouteTableMaker, AnOceanLaneThatCannotBeMadeFailsTheRunWithoutATable) {
    const struct {
        const char* what;
        std::string lanes;
        const char* message;
    } cases[] = {
        {"an unknown code", "from\tto\nP0\tXX9\n", "\"XX9\" is the code of no port"},
        {"no header", "P0\tP3\n", "\"from\" and \"to\""},
        {"a lane twice", "from\tto\nP0\tP3\nP3\tP0\n", "asked for twice"},
        {"a port to itself", "from\tto\nP2\tP2\n", "to itself"},
        {"seven lanes at a port", "from\tto\nP0\tP1\nP0\tP2\nP0\tP3\nP0\tP4\nP0\tP5\nP0\tP6\nP0\tP7\n",
         "more than 6 lanes"},
    };
    std::vector<std::array<int, 2>> ports = kRow;
    for (int y : {230, 250, 270})
        ports.push_back({100, y});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto dir = qorv::test::makeScratchDir("route_table_bad_ocean");
        const auto content = waterWorld(dir, ports, {}, c.lanes);
        const auto run = runMkdata({"--only", "routetable", content.string(), (dir / "out").string()});
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
        EXPECT_FALSE(fs::exists(dir / "out/game/WORLD.mov"));
    }
}

TEST(RouteTableMaker, ABadBaseTableFailsTheRunWithoutATable) {
    const auto mask = loadMask();
    const std::string header = "no\tcode\tname\tx\ty\tport\n";
    const std::string good = fixtureTable(mask);
    const struct {
        const char* what;
        std::string table;
        const char* message;
    } cases[] = {
        {"a missing column", "no\tcode\tname\tx\ty\n0\tTKY\tx\t377\t179\n", "no column \"port\""},
        {"a gap in the numbers", header + "0\tTKY\tx\t377\t179\t1\n2\tKRE\tx\t361\t182\t1\n", "should be 1"},
        {"a cell off the map", header + "0\tTKY\tx\t800\t179\t1\n", "800 x 400"},
        {"a port flag of 2", header + "0\tTKY\tx\t377\t179\t2\n", "0 or 1"},
        {"a short line", header + "0\tTKY\tx\t377\n", "fields"},
        // Deep in Asia, nowhere near the sea.
        {"an inland port", good + "33\tULN\tx\t270\t150\t1\tsteppe\n",
         "ULN at cell 270, 150 has no open sea"},
        {"a lone port", header + "0\tTKY\tx\t377\t180\t1\n1\tSPR\tx\t380\t161\t0\n",
         "TKY reaches no other port"},
        // On the coast of Tokyo Bay, but in a block mostly land: no route could end there.
        {"a port on a closed block", good + "33\tTKB\tx\t377\t179\t1\tbay\n",
         "TKB at cell 377, 179 has no open sea"},
        {"an owner past the countries", "no\tcode\tname\tx\ty\tport\towner\n0\tTKY\tx\t377\t180\t1\t11\n",
         "owner should be"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto dir = qorv::test::makeScratchDir("route_table_bad");
        const auto run =
            runMkdata({"--only", "routetable", contentWith(dir, c.table).string(), (dir / "out").string()});
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
        EXPECT_FALSE(fs::exists(dir / "out/game/WORLD.mov"));
    }
}

} // namespace
