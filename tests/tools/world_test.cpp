// The world made from content/world: every scenario file read by the game's own loaders, the
// bases on the map where they belong, the node graph joined up and agreeing with the route table,
// and one checked list of the bases, countries and commanders that the game looks up by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../../tools/mkdata/land_mask.h"
#include "../../tools/mkdata/land_roads.h"
#include "content_mask.h"
#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/text_table.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/unit_types.h"
#include "flow/event_table.h"
#include "game/scenario_loading.h"
#include "game/startup_chain.h"
#include "platform/gdi/png_export.h"
#include "platform/gdi/surface.h"
#include "platform/sys/cp932.h"
#include "shell/data_files.h"
#include "strategy/map_orders.h"
#include "strategy/target_picking.h"
#include "support/env_guard.h"
#include "support/test_env.h"
#include "tables/source_table.h"
#include "tables/world_tables.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;
using qorv::test::runTool;

// Every base code that the game's rules and event references look up.
const std::vector<std::string> kLookedUpCodes = {
    // event references
    "TKY", "KRE", "HWI", "KPT", "SEZ", "PNM", "MNL", "GUM", "MND", "WKE", "SGP", "PBN", "RGN", "JRT", "SRB",
    "DHB", "SMA", "CMS", "LAM", "SDG", "NBG", "AHG", "FFG", "MJG", "WHH", "KIL", "NYK", "BSL", "HKN", "SFC",
    "DWN", "JLT", "MTS", "PLU", "THL", "NHA", "HNI", "IOJ", "SPN", "TPE", "SHI", "TRK", "WST", "NGY", "MRK",
    "SPR", "ANC", "VCV", "STL", "LOS", "PTL", "STT", "KSH",
    // the cities whose buildings a story effect strengthens
    "SDC", "OTW", "CCG", "STD", "MMS", "MTA", "MNG", "ATL", "MPS", "EPS", "GML", "IDP", "CDB", "OKL", "REG",
    "PHS", "MTR", "BSC", "WPG", "NOL", "HST", "DVR", "CGR", "WRV", "SLC",
    // capitals whose fall a special weapon marks
    "BRN", "LDN"};

const std::vector<std::string> kCountryNames = {"日本",     "アメリカ",       "イギリス", "ドイツ", "ソ連",
                                                "オランダ", "オーストラリア", "タイ",     "インド", "中国"};

std::string field(const BYTE* p, std::size_t width) {
    std::size_t n = 0;
    while (n < width && p[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

bool hasBuildingKind(WORD base, BuildingKind kind) {
    return searchBdDkind(base, kind) != kNoBuilding;
}

// The world's data made once into a scratch tree; the tables read from the sources beside it.
class WorldContentTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!dir_.empty()) return; // made once for the tests and the gallery
        dir_ = qorv::test::makeScratchDir("world_content") / "data";
        // The world maker has the route table, whose lanes its node slots take, made first.
        const std::string makers = "units,movemap,world,eventscripts";
        const fs::path roads = dir_.parent_path() / "world-no-roads.txt";
        const auto made = runTool(
            "mkdata", {"--only", makers, "--roads", roads, fs::path(QORV_SOURCE_DIR) / "content", dir_});
        exitCode_ = made.exitCode;
        madeOutput_ = made.out;
        roadsList_ = qorv::test::readFileBytes(roads);
        readOk_ = world::readWorld(fs::path(QORV_SOURCE_DIR) / "content", world_, readError_);
    }
    void SetUp() override {
        ASSERT_EQ(exitCode_, 0);
        ASSERT_TRUE(readOk_) << readError_;
        qorv::test::freshHeadless();
        src_.emplace("QORV_SRCPATH", (dir_.string() + "/").c_str());
        readInstallPaths();
        ASSERT_EQ(initModules(), 1);
    }
    void TearDown() override {
        exitModules();
        src_.reset();
        readInstallPaths();
    }
    // Loads a scenario through the developer path's loader; no box may be shown.
    void loadScenario(const std::string& file) {
        qorv::test::freshHeadless();
        ASSERT_EQ(loadScenarioTables(file.c_str()), 1) << file;
        EXPECT_TRUE(qorv::test::shownBoxTexts().empty())
            << file << ": " << (qorv::test::shownBoxTexts().empty() ? "" : qorv::test::shownBoxTexts()[0]);
    }
    // Base number by code, looked up the way the game does: the first three bytes of the code field.
    static int findBase(const std::string& code) {
        int found = -1;
        for (WORD b = 0; b < getSDnumBase(); ++b)
            if (std::memcmp(pgetBDnamebase(b), code.data(), 3) == 0) {
                if (found >= 0) return -2;
                found = b;
            }
        return found;
    }
    static const world::Scenario& scenario(const std::string& file) {
        for (const auto& s : world_.scenarios)
            if (s.file == file) return s;
        return world_.scenarios.front();
    }

    static inline fs::path dir_;
    static inline int exitCode_ = -1;
    static inline std::string madeOutput_; // what the makers printed
    static inline std::string roadsList_;  // the world maker's list of the pairs without a road
    static inline world::World world_;
    static inline bool readOk_ = false;
    static inline std::string readError_;
    std::optional<qorv::test::EnvGuard> src_;
};

TEST_F(WorldContentTest, EveryScenarioOfTheMenuAndTheTestScenarioHasItsFile) {
    std::set<std::string> files;
    for (const auto& s : world_.scenarios)
        files.insert(s.file);
    for (int row = 0; row < 9; ++row)
        EXPECT_TRUE(files.count(scenarioFileName(row))) << scenarioFileName(row);
    EXPECT_TRUE(files.count("taiman.scn"));
}

TEST_F(WorldContentTest, EveryScenarioLoadsThroughTheGameLoadersWithItsRecordTextsAndItsStory) {
    for (const auto& s : world_.scenarios) {
        SCOPED_TRACE(s.file);
        loadScenario(s.file);
        EXPECT_EQ(getSDnumCountry(), 10);
        EXPECT_EQ(getSDnumBase(), world_.bases.size());
        GameDate start{}, second{};
        getSDstartDate(&start);
        getSDsecondDate(&second);
        EXPECT_EQ(start.year + 1925, s.start.year);
        EXPECT_EQ(start.month, s.start.month);
        EXPECT_EQ(start.day, s.start.day);
        EXPECT_EQ(second.year + 1925, s.second.year);
        EXPECT_LT(std::make_tuple(s.start.year, s.start.month, s.start.day),
                  std::make_tuple(s.second.year, s.second.month, s.second.day));
        EXPECT_EQ(field(pgetSDunitFile(), 14), "UNITDATA.KTQ");
        EXPECT_EQ(field(pgetSDarmFile(), 14), "ARMDATA1.KTQ");
        EXPECT_EQ(field(pgetSDarmFile2(), 14), "ARMDATA2.KTQ");
        EXPECT_EQ(field(pgetSDmoveMapFile(), 14), "WORLD.MAP");
        EXPECT_EQ(field(pgetSDmapGraphFile(), 8), "STRMAP");
        // The movement map the record names is in the tree.
        std::error_code ec;
        EXPECT_EQ(fs::file_size(dir_ / "game" / field(pgetSDmoveMapFile(), 14), ec), 10000u);
        const std::string stem = s.file.substr(0, s.file.size() - 4);
        EXPECT_EQ(field(pgetSDeventFile(), 18), stem + ".evt");
        EXPECT_EQ(field(pgetSDtextFile(), 18), stem + ".msg");
        EXPECT_GT(getEventCount(), 0);
        EXPECT_LE(getEventBodySize(), kEventTableSize);
        ASSERT_EQ(loadTextTable(), 1);
        EXPECT_EQ(cp932ToUtf8(getTextEntry(0)), s.title);
        EXPECT_FALSE(std::string(getTextEntry(1)).empty());
        freeTextTable();
        // Every field of every base, country and commander reads back without a range report.
        for (WORD b = 0; b < getSDnumBase(); ++b) {
            EXPECT_EQ(checkBDenter(b), 1);
            EXPECT_EQ(getBDnoCountry(b), world_.bases[b].ownerIn(s.era)) << world_.bases[b].code;
            for (WORD n = 0; n < 6; ++n)
                EXPECT_LE(getBDnode(b, n), getSDnumBase());
            for (WORD k = 0; k < 8; ++k)
                if (checkBdDexisntece(b, k)) {
                    EXPECT_EQ(getBdDendurance(b, k), getBdDmaxEndu(b, k));
                }
        }
        for (WORD c = 0; c < 10; ++c) {
            EXPECT_LT(getCDnoCapital(c), getSDnumBase());
            EXPECT_LT(getCDnoBase(c), getSDnumBase());
            EXPECT_LT(getCDnoPresident(c), kCommanderCount);
            EXPECT_EQ(getCDdiplo(c, c), 0);
        }
        EXPECT_TRUE(qorv::test::shownBoxTexts().empty());
    }
}

TEST_F(WorldContentTest, EveryCodeTheGameLooksUpNamesExactlyOneBase) {
    loadScenario("scen002.scn");
    for (const auto& code : kLookedUpCodes) {
        const int base = findBase(code);
        EXPECT_GE(base, 0) << code << (base == -2 ? " names two bases" : " names no base");
    }
    // Names are the game's own text, the same as the source; deployment scripts find a base by the
    // beginning of its name and take the first match, so no name may begin another.
    for (const auto& b : world_.bases) {
        const std::string name = field(pgetBDnameBase(static_cast<WORD>(b.no)), 16);
        EXPECT_EQ(cp932ToUtf8(name), b.name) << b.code;
        for (const auto& other : world_.bases)
            if (other.no != b.no) {
                EXPECT_FALSE(other.nameCp932.starts_with(name)) << b.name << " begins " << other.name;
            }
    }
}

TEST_F(WorldContentTest, TheBasesTheRulesSingleOutHaveWhatTheRulesLookFor) {
    loadScenario("scen001.scn");
    // Capitals whose fall a special weapon marks stand as capitals.
    for (const char* code : {"TKY", "WST", "LDN", "BRN"})
        EXPECT_TRUE(hasBuildingKind(static_cast<WORD>(findBase(code)), BuildingKind::Capital)) << code;
    // The canal's locks, and the research works whose destruction the rules follow.
    EXPECT_TRUE(hasBuildingKind(static_cast<WORD>(findBase("PNM")), BuildingKind::Lock));
    for (const char* code : {"LAM", "NBG", "AHG"})
        EXPECT_TRUE(hasBuildingKind(static_cast<WORD>(findBase(code)), BuildingKind::SpecialWorks)) << code;
    // The work in the desert is secret until the story uncovers it; the island pens take
    // submarines only and hide them.
    EXPECT_EQ(checkBDscecret(static_cast<WORD>(findBase("LAM"))), 1);
    EXPECT_EQ(checkBDscecret(static_cast<WORD>(findBase("KPT"))), 1);
    // The bombers' base is owned by a friend of country 1 and has an airfield.
    const WORD ksh = static_cast<WORD>(findBase("KSH"));
    EXPECT_TRUE(hasBuildingKind(ksh, BuildingKind::Airfield));
    EXPECT_EQ(getCDdiplo(getBDnoCountry(ksh), 1), 0);
    // The passage bases stand at their canals: Suez by the first blocks, Panama by the second.
    WORD pos[2];
    getBDposition(static_cast<WORD>(findBase("SEZ")), pos);
    EXPECT_LE(std::abs(pos[0] - 139), 3);
    EXPECT_LE(std::abs(pos[1] - 191), 3);
    getBDposition(static_cast<WORD>(findBase("PNM")), pos);
    EXPECT_LE(std::abs(pos[0] - 687), 3);
    EXPECT_LE(std::abs(pos[1] - 233), 3);
    // The home bases the earthquakes strike belong to the player.
    for (const char* code : {"TKY", "KRE", "NGY", "MRK", "SPR"})
        EXPECT_EQ(getBDnoCountry(static_cast<WORD>(findBase(code))), 0) << code;
}

TEST_F(WorldContentTest, NavalBasesAndOnlyTheyHaveADock) {
    loadScenario("scen002.scn");
    int docks = 0;
    for (const auto& b : world_.bases) {
        const bool dock = (getBDstatus(static_cast<WORD>(b.no)) & kBaseStatusDock) != 0;
        EXPECT_EQ(dock, b.has("naval")) << b.code;
        docks += dock ? 1 : 0;
    }
    EXPECT_GT(docks, 0);
    // A dock leaves the base in play and secret bases secret.
    EXPECT_EQ(checkBDenter(static_cast<WORD>(findBase("YKS"))), 1);
    EXPECT_EQ(checkBDscecret(static_cast<WORD>(findBase("KPT"))), 1);
}

// The battle reads building 1 as the airfield and building 2 as the port facilities, and a
// building the base's battle map has no cell for is deleted by its first battle.
TEST_F(WorldContentTest, EveryBaseHasHeadquartersAirfieldAndPortFirstAndOnlyBuildingsItsMapPlaces) {
    for (const auto& s : world_.scenarios) {
        SCOPED_TRACE(s.file);
        loadScenario(s.file);
        for (WORD b = 0; b < getSDnumBase(); ++b) {
            const world::Base& source = world_.bases[b];
            SCOPED_TRACE(source.code);
            EXPECT_EQ(checkBdDenter(b, 0), 1);
            EXPECT_EQ(getBdDkind(b, 0), BuildingKind::Headquarters);
            EXPECT_EQ(checkBdDenter(b, 1), 1);
            EXPECT_EQ(getBdDkind(b, 1), BuildingKind::Airfield);
            if (source.port) {
                EXPECT_EQ(checkBdDenter(b, 2), 1);
                EXPECT_EQ(getBdDkind(b, 2), BuildingKind::Port);
            } else {
                EXPECT_EQ(getBdDstatus(b, 2), 0);
            }
            const WORD set = static_cast<WORD>(world::terrainSetOf(source));
            for (WORD k = 0; k < 8; ++k) {
                if (checkBdDenter(b, k) == 0) continue;
                const BuildingKind kind = getBdDkind(b, k);
                EXPECT_NE(kind, BuildingKind::City) << "building " << k << " is a city";
                bool placeable = false;
                for (int code = world::kFirstBuildingCode; code < world::kFirstBuildingCode + 16; ++code)
                    placeable = placeable || getBuildingKindOfCode(set, static_cast<BYTE>(code)) == kind;
                EXPECT_TRUE(placeable)
                    << "building " << k << " of kind " << int{kindByte(kind)} << " in set " << set;
            }
        }
    }
}

TEST_F(WorldContentTest, CountriesHaveTheirNamesCapitalsHeadsAndFullIndustry) {
    for (const char* file : {"scen001.scn", "scen002.scn", "scen005.scn", "scen007.scn"}) {
        SCOPED_TRACE(file);
        loadScenario(file);
        const std::string era = scenario(file).era;
        for (WORD c = 0; c < 10; ++c) {
            EXPECT_EQ(cp932ToUtf8(field(pgetCDnameCountry(c), 16)), kCountryNames[c]);
            EXPECT_TRUE(hasBuildingKind(getCDnoCapital(c), BuildingKind::Capital)) << c;
            EXPECT_EQ(getADnoCountry(getCDnoPresident(c)), c) << "the head of state of " << c;
            if (checkCDenter(c)) {
                EXPECT_EQ(getBDnoCountry(getCDnoCapital(c)), c) << "capital of " << c;
            }
            // Relations hold both ways alike.
            for (WORD k = 0; k < 10; ++k)
                EXPECT_EQ(getCDdiplo(c, k), getCDdiplo(k, c)) << c << " and " << k;
        }
        // The major powers' factories stand whole, so that production runs at its own pace.
        for (WORD c = 1; c < 5; ++c)
            EXPECT_EQ(getCDfPoint(c), getCDmaxfPoint(c)) << c;
        EXPECT_EQ(getCDdiplo(0, 3), 0); // the player's ally from the start
        EXPECT_EQ(getCDdiplo(0, 9), 3); // and the war already under way
        if (era != "pre41") {
            for (WORD enemy : {1, 2, 5, 6})
                EXPECT_EQ(getCDdiplo(0, enemy), 3) << enemy;
        }
    }
}

TEST_F(WorldContentTest, TheCommandersTheStoryNamesAreThereInTheirRoles) {
    loadScenario("scen002.scn");
    std::map<std::string, std::vector<int>> byRole;
    std::set<std::string> refNames;
    int refs = 0;
    for (const auto& c : world_.commanders) {
        for (const auto& r : c.roles)
            byRole[r].push_back(c.country);
        const std::string name = field(pgetADname(static_cast<WORD>(c.no)), 16);
        EXPECT_EQ(cp932ToUtf8(name), c.name);
        EXPECT_EQ(getADnoCountry(static_cast<WORD>(c.no)), c.country);
        if (c.ref >= 0) {
            ++refs;
            // The references compare four bytes of the name: those must tell the commanders apart.
            EXPECT_TRUE(refNames.insert(name.substr(0, 4)).second) << c.name;
        }
    }
    EXPECT_EQ(refs, 13);
    const struct {
        const char* role;
        std::size_t count;
        int country;
    } kRoles[] = {{"main_fleet", 1, 0},      {"staff_question", 1, 0},   {"surrender_japan", 1, 0},
                  {"surrender_enemy", 2, 1}, {"fate_decides_end", 1, 0}, {"joining_event", 1, 1},
                  {"new_head_phase6", 1, 1}, {"lost_in_phase6", 7, -1},  {"lost_in_phase7", 2, 0}};
    for (const auto& r : kRoles) {
        const auto& countries = byRole[r.role];
        EXPECT_EQ(countries.size(), r.count) << r.role;
        if (r.country >= 0) {
            for (int c : countries)
                EXPECT_EQ(c, r.country) << r.role;
        }
    }
}

TEST_F(WorldContentTest, EveryBaseStandsOnLandAtItsPlaceAndEveryPortBesideOpenSea) {
    geography::LandMask mask;
    ASSERT_TRUE(qorv::test::readContentMask(mask));
    const std::string moveMap = qorv::test::readFileBytes(dir_ / "game" / "WORLD.MAP");
    ASSERT_EQ(moveMap.size(), 10000u);
    auto sea = [&](int x, int y) {
        x = ((x % 800) + 800) % 800;
        if (y < 0 || y >= 400) return false;
        const int c = x / 2, r = y / 2;
        return (static_cast<unsigned char>(moveMap[static_cast<std::size_t>(r * 50 + c / 8)]) &
                (0x80 >> (c % 8))) != 0;
    };
    std::map<std::pair<int, int>, std::string> taken;
    for (const auto& b : world_.bases) {
        EXPECT_TRUE(mask.level(b.x, b.y) > 0) << b.code << " stands in the sea";
        // A port may stand a cell further off: it must stand where a fleet can sail in.
        const double reach = b.port ? 5.0 : 4.0;
        const auto at = mask.toMap(b.lon, b.lat);
        const double dx = std::min(std::abs(at.x - b.x), 800 - std::abs(at.x - b.x));
        EXPECT_LE(dx, reach) << b.code;
        EXPECT_LE(std::abs(at.y - b.y), reach) << b.code;
        // The map finds a base by its cell.
        const auto [other, fresh] = taken.insert({{b.x, b.y}, b.code});
        EXPECT_TRUE(fresh) << b.code << " shares its cell with " << other->second;
        if (!b.port) continue;
        EXPECT_TRUE(mask.isCoast(b.x, b.y)) << b.code << " is a port away from the coast";
        // A fleet's route into port ends on the port's own cell, and the game refuses a leg that
        // ends on a closed block.
        EXPECT_TRUE(sea(b.x, b.y)) << b.code << " is a port on a block closed to ships";
    }
}

TEST_F(WorldContentTest, TheNodeGraphJoinsEveryBaseWithMutualRoadsAndTheRouteTableLanes) {
    loadScenario("scen001.scn");
    const WORD n = getSDnumBase();
    const std::string mov = qorv::test::readFileBytes(dir_ / "game" / "WORLD.mov");
    for (WORD b = 0; b < n; ++b)
        for (WORD s = 0; s < 6; ++s) {
            const BYTE node = getBDnode(b, s);
            if (!mov.empty() && mov[b * 6u + s] != 0) {
                EXPECT_EQ(node, static_cast<BYTE>(mov[b * 6u + s])) << b;
            }
            if (node == 0) {
                EXPECT_EQ(checkBDnodeRoad(b, s), 0) << b;
                continue;
            }
            EXPECT_NE(node - 1, b);
            if (checkBDnodeRoad(b, s) == 0) continue;
            bool back = false;
            for (WORD t = 0; t < 6; ++t)
                back = back || (getBDnode(static_cast<WORD>(node - 1), t) == b + 1 &&
                                checkBDnodeRoad(static_cast<WORD>(node - 1), t) == 1);
            EXPECT_TRUE(back) << "road from " << b << " to " << node - 1 << " one way only";
        }
    if (mov.empty()) QORV_MISSING("no route table: the islands have no lanes to join them");
    std::vector<bool> seen(n, false);
    std::vector<WORD> stack{0};
    seen[0] = true;
    while (!stack.empty()) {
        const WORD b = stack.back();
        stack.pop_back();
        for (WORD s = 0; s < 6; ++s) {
            const BYTE node = getBDnode(b, s);
            if (node != 0 && !seen[node - 1u]) {
                seen[node - 1u] = true;
                stack.push_back(static_cast<WORD>(node - 1));
            }
        }
    }
    for (WORD b = 0; b < n; ++b)
        EXPECT_TRUE(seen[b]) << field(pgetBDnamebase(b), 3) << " is cut off from the rest of the world";
}

// Whether a road leads from one base of the loaded scenario to another.
bool roadBetween(WORD from, WORD to) {
    for (WORD s = 0; s < 6; ++s)
        if (getBDnode(from, s) == to + 1 && checkBDnodeRoad(from, s) == 1) return true;
    return false;
}

// A road joins two bases only where they stand on one land mass with land between them to walk. A
// base on the coast stands on the land it belongs to, not on a speck off the coast that lies nearer
// to it: roads run along the coasts of Japan, Taiwan, Malaya, Europe and America. The necks the mask
// parts by cells of partly water are mended (Kansai, Kyushu, Java, the North Island, Florida, the
// Kra isthmus, the Liaodong peninsula, Karelia, the Chignecto isthmus), a strait is not: it parts
// two masses (Kyushu and Honshu from Korea and from each other, Hokkaido from Honshu, Taiwan from
// China, Malaya and Java from Sumatra, Florida from Cuba, Orkney from Britain, Malta from Italy, and
// Africa from Sinai at the Suez canal, スエズ standing on the African side), and the Yellow Sea parts
// Korea from the coast of China, though the land round it joins them. Roads join neighbours: a
// base's near neighbours across a border are not crowded out of its slots, and no road leaps past a
// base on its way (ワルシャワ–ローマ past ニュルンベルク, ミンスク–オデッサ past キエフ), nor between near
// neighbours past a base nearly on its line (漢口–香港 past 長沙, 北京–南京 past 天津, 桂林–香港 past
// 広東 two cells from 香港), while near neighbours off each other's line keep their triangle
// (シンガポール, クアラルンプル and コタバル; 上海, 南京 and 福州; ワシントン–モントリオール with
// ニューヨーク, 1.15 times the road through it), and a base on a cell next to one end stands at that
// end, not between (東京–名古屋 beside 横須賀, ベルリン–ヴィルヘルム港 beside ハンブルク). The base
// between joins both ends of every leap: each of its legs is a road, or a leap whose own legs are in
// turn (マイアミ–モンゴメリー past アトランタ, whose roads to both take their slots first). No kept road
// passes a base standing on its line, though the first base between has no slots left for the legs:
// another base between takes them (大阪–大湊 past 名古屋, 舞鶴 being full; 桂林–蘭州 past 成都), or a
// longer link of the base gives way (ハンブルク–パリ past アムステルダム, whose lanes give way); and
// near neighbours a few cells apart keep their road before a longer link takes it (舞鶴–大阪). The
// same in every scenario. The content build names each link it leaves without a road, each pair of one land
// within a road's reach that gets none and each pair of near neighbours on two masses, with why: the
// masses the two stand on, the way over land against its bound, the base between the two, or the
// full slots.
TEST_F(WorldContentTest, RoadsJoinOnlyBasesWithLandBetweenThem) {
    struct Case {
        const char* from;
        const char* to;
        bool road;
        const char* why; // what the build's line says, where there is no road
    } const cases[] = {
        {"SOU", "PUS", true, ""},               // 京城 and 釜山
        {"SHI", "NKN", true, ""},               // 上海 and 南京
        {"YKS", "NGY", true, ""},               // 横須賀 and 名古屋
        {"KRE", "OSK", true, ""},               // 呉 and 大阪
        {"TPE", "TKO", true, ""},               // 台北 and 高雄
        {"SGP", "KTB", true, ""},               // シンガポール and コタバル
        {"KTB", "SGK", true, ""},               // コタバル and ソンクラー
        {"WHH", "AMS", true, ""},               // ヴィルヘルム港 and アムステルダム
        {"LNG", "RGA", true, ""},               // レニングラード and リガ
        {"SFC", "LOS", true, ""},               // 桑港 and ロサンゼルス
        {"SDC", "PTL", true, ""},               // サクラメント and ポートランド
        {"STL", "VCV", true, ""},               // シアトル and バンクーバー
        {"NGY", "OSK", true, ""},               // 名古屋 and 大阪, over Kansai
        {"SSB", "NGS", true, ""},               // 佐世保 and 長崎
        {"JRT", "SRB", true, ""},               // バタビア and スラバヤ
        {"AKL", "WLG", true, ""},               // オークランド and ウェリントン
        {"THL", "SGK", true, ""},               // バンコク and ソンクラー, over Kra
        {"DRN", "MKD", true, ""},               // 大連 and 奉天
        {"MRM", "LNG", true, ""},               // ムルマンスク and レニングラード
        {"HLF", "MTR", true, ""},               // ハリファックス and モントリオール
        {"WRS", "MIN", true, ""},               // ワルシャワ and ミンスク
        {"KTN", "CSA", true, ""},               // 広東 and 長沙, across the front
        {"NKN", "FZH", true, ""},               // 南京 and 福州, a triangle with 上海
        {"WST", "MTR", true, ""},               // ワシントン and モントリオール
        {"MTA", "ATL", true, ""},               // マイアミ and アトランタ, over Florida's neck
        {"CAI", "SEZ", true, ""},               // カイロ and スエズ, west of the canal
        {"CAI", "ALX", true, ""},               // カイロ and アレキサンドリア
        {"ALX", "TBK", true, ""},               // アレキサンドリア and トブルク
        {"PUS", "SHI", false, "round by land"}, // 釜山 and 上海
        {"PUS", "TSD", false, "round by land"}, // 釜山 and 青島
        {"SOU", "NKN", false, "round by land"}, // 京城 and 南京
        {"KRE", "PUS", false, "cells at"},      // 呉 and 釜山
        {"SSB", "PUS", false, "cells at"},      // 佐世保 and 釜山
        {"KRE", "SSB", false, "cells at"},      // 呉 and 佐世保, the 関門 strait
        {"OMN", "MRK", false, "cells at"},      // 大湊 and 室蘭
        {"TPE", "FZH", false, "cells at"},      // 台北 and 福州
        {"SGP", "PBN", false, "cells at"},      // シンガポール and パレンバン
        {"PNG", "MDN", false, "cells at"},      // ペナン and メダン
        {"JRT", "PBN", false, "cells at"},      // バタビア and パレンバン, Sunda: no link
        {"SEZ", "HFA", false, "cells at"},      // スエズ and ハイファ, the canal: its sea lane
        {"MTA", "GTM", false, "cells at"},      // マイアミ and グアンタナモ
        {"MLT", "TRT", false, "on no mass"},    // マルタ and ターラント
        {"GLS", "SCF", false, "cells at"},      // グラスゴー and スカパフロー
        {"WRS", "ROM", false, "ニュルンベルク stands between"}, // ワルシャワ and ローマ
        {"WRS", "TRT", false, "ベルリン stands between"},       // ワルシャワ and ターラント
        {"BDX", "ROM", false, "パリ stands between"},           // ボルドー and ローマ
        {"BDX", "NPL", false, "ローマ stands between"},         // ボルドー and ナポリ
        {"MIN", "ODS", false, "キエフ stands between"},         // ミンスク and オデッサ
        {"BRN", "KIL", false, "キール's six slots are taken"},  // ベルリン and キール
        // Near neighbours past a base nearly on their line.
        {"HKW", "HKN", false, "長沙 stands between"},           // 漢口 and 香港
        {"GLN", "HKN", false, "広東 stands between"},           // 桂林 and 香港
        {"KTN", "HKW", false, "長沙 stands between"},           // 広東 and 漢口
        {"PKN", "NKN", false, "天津 stands between"},           // 北京 and 南京
        {"KLL", "THL", false, "ソンクラー stands between"},     // クアラルンプル and バンコク
        {"CRB", "THL", false, "サイゴン stands between"},       // カムラン湾 and バンコク
        {"SGP", "SGK", false, "コタバル stands between"},       // シンガポール and ソンクラー
        {"CLC", "MDL", false, "チッタゴン stands between"},     // カルカッタ and マンダレー
        {"KIL", "AMS", false, "ヴィルヘルム港 stands between"}, // キール and アムステルダム
        {"ALX", "SEZ", false, "カイロ stands between"},         // アレキサンドリア and スエズ
        {"MTA", "NOL", false, "モンゴメリー stands between"},   // マイアミ and ニューオリンズ
        {"MTA", "MNG", false, "アトランタ stands between"},     // マイアミ and モンゴメリー
        {"SFC", "PTL", false, "サクラメント stands between"},   // 桑港 and ポートランド
        // Past a base a cell from one end, which stands at that end, not between, though the legs
        // through it come to 1.11 and 1.004 times the road: roads.
        {"TKY", "NGY", true, ""}, // 東京 and 名古屋, 横須賀 beside 東京
        {"BRN", "WHH", true, ""}, // ベルリン and ヴィルヘルム港, ハンブルク beside ヴィルヘルム港
        // A leg of a leap past it (ヴィルヘルム港–パリ) takes its slots before the nearer roads that
        // would fill アムステルダム's.
        {"AMS", "PAR", true, ""}, // アムステルダム and パリ
        // Near neighbours a few cells apart with no base between keep their road before a longer
        // link takes the slot.
        {"MZR", "OSK", true, ""}, // 舞鶴 and 大阪, 3 cells apart
        // A road past a base on its line, the first base between short of slots: another takes the
        // legs, or a longer link of the base gives way.
        {"OSK", "OMN", false, " stands between"}, // 大阪 and 大湊, past 舞鶴 and 名古屋
        {"GLN", "LCW", false, " stands between"}, // 桂林 and 蘭州, past 重慶 and 成都
        {"HMB", "PAR", false, " stands between"}, // ハンブルク and パリ, past アムステルダム
    };
    // The build's line on a pair, names in base order; empty for none.
    auto noRoadLine = [](int a, int b) {
        const std::string head = "world: no road " + world_.bases[std::min(a, b)].name + " - " +
                                 world_.bases[std::max(a, b)].name + " (";
        std::istringstream lines(roadsList_);
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with(head)) return line;
        return std::string();
    };
    // The leaps the build names, by their ends in base order: the base between.
    std::map<std::pair<int, int>, int> leaps;
    {
        std::map<std::string, int> byName;
        for (std::size_t b = 0; b < world_.bases.size(); ++b)
            byName[world_.bases[b].name] = static_cast<int>(b);
        const std::string head = "world: no road ", dash = " - ", but = "but ", between = " stands between";
        std::istringstream lines(roadsList_);
        for (std::string line; std::getline(lines, line);) {
            const std::size_t at = line.find(dash), open = line.find(" ("), c = line.find(but),
                              end = line.find(between);
            if (!line.starts_with(head) || end == std::string::npos) continue;
            const std::string names[] = {line.substr(head.size(), at - head.size()),
                                         line.substr(at + dash.size(), open - at - dash.size()),
                                         line.substr(c + but.size(), end - c - but.size())};
            for (const std::string& name : names)
                ASSERT_TRUE(byName.count(name)) << line;
            leaps[{byName[names[0]], byName[names[1]]}] = byName[names[2]];
        }
    }
    EXPECT_GT(leaps.size(), 50u);
    // Whether the base between joins both ends of a leap: each leg a road, or a leap whose own two
    // legs are in turn (each shorter, so the walk ends).
    std::function<bool(int, int)> joined = [&](int a, int b) {
        if (roadBetween(static_cast<WORD>(a), static_cast<WORD>(b))) return true;
        const auto leap = leaps.find({std::min(a, b), std::max(a, b)});
        return leap != leaps.end() && joined(a, leap->second) && joined(leap->second, b);
    };
    for (const auto& scenario : world_.scenarios) {
        SCOPED_TRACE(scenario.file);
        loadScenario(scenario.file);
        for (const auto& [ends, c] : leaps) {
            const auto [a, b] = ends;
            EXPECT_TRUE(joined(a, c) && joined(c, b))
                << world_.bases[a].name << " - " << world_.bases[b].name << " leaps past "
                << world_.bases[c].name << ", which a road does not join to "
                << world_.bases[joined(a, c) ? b : a].name;
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.from) + " - " + c.to);
            const int from = findBase(c.from), to = findBase(c.to);
            ASSERT_GE(from, 0);
            ASSERT_GE(to, 0);
            for (const auto& [a, b] : {std::pair{from, to}, std::pair{to, from}})
                EXPECT_EQ(roadBetween(static_cast<WORD>(a), static_cast<WORD>(b)), c.road)
                    << "from " << field(pgetBDnamebase(static_cast<WORD>(a)), 3);
            const std::string line = noRoadLine(from, to);
            if (c.road) {
                EXPECT_EQ(line, "");
            } else {
                EXPECT_NE(line.find(c.why), std::string::npos) << line;
            }
        }
        // No road passes a base standing on its line: a base of the same land (the same road
        // network), more than a cell from either end, whose legs are each shorter than the road,
        // together at most 1.15 times it, and each a pair a road may join: within a road's reach
        // (across a border, by the 1941 owners, counting twice its length) and not parted by the sea.
        const WORD n = getSDnumBase();
        std::vector<int> network(n, -1);
        for (WORD first = 0; first < n; ++first) {
            if (network[first] >= 0) continue;
            std::vector<WORD> stack{first};
            network[first] = first;
            while (!stack.empty()) {
                const WORD b = stack.back();
                stack.pop_back();
                for (WORD s = 0; s < 6; ++s) {
                    const BYTE node = getBDnode(b, s);
                    if (node == 0 || checkBDnodeRoad(b, s) == 0 || network[node - 1u] >= 0) continue;
                    network[node - 1u] = first;
                    stack.push_back(static_cast<WORD>(node - 1));
                }
            }
        }
        auto squared = [](int a, int b) {
            const auto &pa = world_.bases[static_cast<std::size_t>(a)],
                       &pb = world_.bases[static_cast<std::size_t>(b)];
            const int dx = std::min(std::abs(pa.x - pb.x), geography::kMapColumns - std::abs(pa.x - pb.x)),
                      dy = pa.y - pb.y;
            return dx * dx + dy * dy;
        };
        auto mayJoin = [&](int a, int b) {
            const bool border = world_.bases[static_cast<std::size_t>(a)].owner !=
                                world_.bases[static_cast<std::size_t>(b)].owner;
            const std::string line = noRoadLine(a, b);
            return squared(a, b) * (border ? 4 : 1) <= landroads::kMaxRoadCells * landroads::kMaxRoadCells &&
                   line.find("round by land") == std::string::npos &&
                   line.find("no way over land") == std::string::npos;
        };
        for (WORD a = 0; a < n; ++a)
            for (WORD s = 0; s < 6; ++s) {
                const BYTE node = getBDnode(a, s);
                if (node == 0 || node - 1 < a || checkBDnodeRoad(a, s) == 0) continue;
                const int b = node - 1, road = squared(a, b);
                for (int c = 0; c < n; ++c) {
                    if (c == a || c == b || network[static_cast<std::size_t>(c)] != network[a]) continue;
                    const int toA = squared(c, a), toB = squared(c, b);
                    if (toA <= 2 || toB <= 2 || toA >= road || toB >= road || !mayJoin(c, a) ||
                        !mayJoin(c, b))
                        continue;
                    EXPECT_GT(100 * (std::sqrt(double(toA)) + std::sqrt(double(toB))),
                              landroads::kNearLeapHundredths * std::sqrt(double(road)))
                        << world_.bases[a].name << " - " << world_.bases[b].name << " passes "
                        << world_.bases[c].name << " on its line";
                }
            }
        // Every link without a road is on the build's list, with the link it is.
        for (WORD a = 0; a < getSDnumBase(); ++a)
            for (WORD s = 0; s < 6; ++s) {
                const BYTE node = getBDnode(a, s);
                if (node == 0 || checkBDnodeRoad(a, s) == 1) continue;
                const std::string line = noRoadLine(a, node - 1);
                EXPECT_NE(line, "") << field(pgetBDnamebase(a), 3) << " - "
                                    << field(pgetBDnamebase(node - 1), 3);
                EXPECT_EQ(line.find(": no link"), std::string::npos) << line;
            }
    }
}

// The list of the links and pairs without a road runs to hundreds of lines: the world maker writes
// it to the file mkdata is given and prints one line that names it, and none of the list. The build
// gives a file of its own folder: made from the same content, it holds the list made here.
TEST_F(WorldContentTest, TheListOfPairsWithoutARoadGoesToAFileThatOneLineNames) {
    const fs::path roads = dir_.parent_path() / "world-no-roads.txt";
    EXPECT_EQ(madeOutput_.find("no road"), std::string::npos) << madeOutput_;
    const auto count = std::count(roadsList_.begin(), roadsList_.end(), '\n');
    EXPECT_GT(count, 100);
    EXPECT_NE(madeOutput_.find("world: " + std::to_string(count) +
                               " links and pairs without a road, with why, listed in " + roads.string() +
                               "\n"),
              std::string::npos)
        << madeOutput_;
    std::istringstream lines(roadsList_);
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(line.starts_with("world: no road ")) << line;
    if (!fs::exists(fs::path(QORV_DATA_DIR) / ".made")) QORV_MISSING("the build's data tree is not made");
    EXPECT_EQ(qorv::test::readFileBytes(QORV_ROADS_LIST), roadsList_) << QORV_ROADS_LIST;
}

// A division at a base it holds is offered the foreign bases a road joins to it (the pick of an
// attack): at コタバル, taken, the Malay coast's road leads it on to シンガポール, and at ソンクラー to
// コタバル; at ペナン the strait keeps メダン out of its reach.
TEST_F(WorldContentTest, ADivisionIsOfferedTheForeignBasesItsRoadsReach) {
    loadScenario("scen002.scn");
    WORD division = 0; // the first division type of country 0
    while (division < kUnitTypeCount && (getUDtype(division) != 1 || getUDfCountry(division) != 0))
        ++division;
    ASSERT_LT(division, kUnitTypeCount) << "no division of country 0";
    struct Case {
        const char* at; // taken by country 0
        const char* target;
        bool offered;
    } const cases[] = {
        {"KTB", "SGP", true},  // コタバル and シンガポール
        {"SGK", "KTB", true},  // ソンクラー and コタバル
        {"PNG", "MDN", false}, // ペナン and メダン
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.at) + " - " + c.target);
        loadScenario("scen002.scn");
        const int at = findBase(c.at), target = findBase(c.target);
        ASSERT_GE(at, 0);
        ASSERT_GE(target, 0);
        setBDnoCountry(static_cast<WORD>(at), 0);
        ASSERT_NE(getBDnoCountry(static_cast<WORD>(target)), 0);
        const WORD troop = newTroopData(0, kCorpsOutsideFleet, division);
        ASSERT_LT(troop, getMaxTroop(0));
        setTDtype(0, troop, 4);
        setTDnoCorps(0, troop, static_cast<WORD>(at));
        setSelectedUnit(0, troop);
        startDivisionTargetPick(1);
        const BYTE* reach = getPickReachTable();
        ASSERT_NE(reach, nullptr);
        EXPECT_EQ(reach[target] == 1, c.offered);
        resetMapOrderState();
    }
}

// The network search of the day step (the bases a country reaches from its home base through its
// own and its allies' bases, by road or where either end keeps transport ships) finds every base of
// every country at the start of every scenario: none is cut off from its supply. Later starts have
// fronts, and a place whose every link leads to the enemy is besieged there, as it was.
TEST_F(WorldContentTest, EveryCountryReachesAllItsBasesFromItsHomeBaseAtEveryStart) {
    for (const auto& scenario : world_.scenarios) {
        const std::string& file = scenario.file;
        SCOPED_TRACE(file);
        loadScenario(file);
        const WORD n = getSDnumBase();
        for (WORD k = 0; k < 10; ++k) {
            std::vector<bool> seen(n, false), reached(n, false);
            std::vector<WORD> stack{getCDnoBase(k)};
            seen[stack[0]] = true;
            while (!stack.empty()) {
                const WORD b = stack.back();
                stack.pop_back();
                const BYTE owner = getBDnoCountry(b);
                if (owner != k && (owner == 10 || getCDdiplo(k, owner) != 0)) continue;
                reached[b] = true;
                for (WORD s = 0; s < 6; ++s) {
                    const BYTE node = getBDnode(b, s);
                    if (node == 0) continue;
                    const WORD next = static_cast<WORD>(node - 1);
                    if (seen[next] || (checkBDscecret(next) && getBDnoCountry(next) != k)) continue;
                    if (checkBDnodeRoad(b, s) || getBDtrans(b) != 0 || getBDtrans(next) != 0) {
                        seen[next] = true;
                        stack.push_back(next);
                    }
                }
            }
            auto besieged = [&](WORD b) {
                for (WORD s = 0; s < 6; ++s) {
                    const BYTE node = getBDnode(b, s);
                    if (node == 0) return false;
                    const BYTE owner = getBDnoCountry(static_cast<WORD>(node - 1));
                    if (owner == kNoOwner || getCDdiplo(k, owner) != kRelationWar) return false;
                }
                return true;
            };
            for (WORD b = 0; b < n; ++b)
                if (getBDnoCountry(b) == k) {
                    EXPECT_TRUE(reached[b] || besieged(b))
                        << "country " << k << " cannot reach " << field(pgetBDnamebase(b), 3);
                }
        }
    }
}

// The recipe that puts ports where fleets can sail in, on a small table: a port on a closed block
// in Tokyo Bay moves to an open coast cell near its place but not onto the base that holds the
// nearest one; a port already on an open block stays; a second run changes nothing. It takes the
// mkdata the build names, and the land mask, necks mended, from mkdata's own reader, which reads a
// comment in Japanese as the makers do, with its checks: a necks' table naming a cell that is wholly land
// already, or a mask whose size line is not the map's, stops the recipe, and so does a run that names no
// mkdata, though the movement map lies in a build's tree beside its bin/mkdata; each leaves the base table as
// it was.
TEST_F(WorldContentTest, PlacingThePortsMovesOnlyPortsOnClosedBlocks) {
    if (std::system("python3 -c pass >/dev/null 2>&1") != 0) QORV_MISSING("no python3");
    const fs::path content = qorv::test::makeScratchDir("place_ports") / "content";
    // The mask as its recipe writes it, with a comment in Japanese, which the makers' reader passes over.
    const std::string maskText =
        "# 陸地の割合（十五分の一）\n" +
        qorv::test::readFileBytes(fs::path(QORV_SOURCE_DIR) / "content" / geography::kLandMaskSource);
    qorv::test::writeFileBytes(content / geography::kLandMaskSource, maskText);
    const std::string table = "no\tcode\tx\ty\tport\tlon\tlat\n"
                              "0\tTKY\t377\t179\t1\t139.77\t35.68\n"
                              "1\tYOK\t377\t180\t0\t139.64\t35.44\n"
                              "2\tYKS\t377\t181\t1\t139.67\t35.28\n";
    qorv::test::writeFileBytes(content / "world/bases.tsv", table);
    const std::string script =
        "python3 " + qorv::test::shellQuoted(fs::path(QORV_SOURCE_DIR) / "tools/world/place-ports.py");
    const std::string command = script + " --mkdata " +
                                qorv::test::shellQuoted(std::string(QORV_BIN_DIR) + "/mkdata") + " " +
                                qorv::test::shellQuoted(dir_ / "game/WORLD.MAP") + " " +
                                qorv::test::shellQuoted(content) + " > /dev/null 2>&1";
    auto refused = [&](const std::string& run) {
        EXPECT_NE(std::system(run.c_str()), 0) << run;
        EXPECT_EQ(qorv::test::readFileBytes(content / "world/bases.tsv"), table) << run;
    };
    // 376,178 is wholly land: the necks' reader refuses the table.
    qorv::test::writeFileBytes(content / geography::kNecksSource, "376\t178\tHonshu\n");
    refused(command);
    fs::remove(content / geography::kNecksSource);
    // A mask of the map's rows and cells whose size line says another size: the mask's reader refuses it.
    const std::size_t sizeLine = maskText.find("size 800 400\n");
    ASSERT_NE(sizeLine, std::string::npos);
    qorv::test::writeFileBytes(content / geography::kLandMaskSource,
                               std::string(maskText).replace(sizeLine, 12, "size 800 399"));
    refused(command);
    qorv::test::writeFileBytes(content / geography::kLandMaskSource, maskText);
    // No mkdata named: a build's tree holds the movement map and the program beside it, but the
    // recipe guesses no program from the map's folder.
    const fs::path tree = content.parent_path() / "build";
    fs::create_directories(tree / "bin");
    fs::create_directories(tree / "data/game");
    fs::create_symlink(fs::path(QORV_BIN_DIR) / "mkdata", tree / "bin/mkdata");
    fs::copy_file(dir_ / "game/WORLD.MAP", tree / "data/game/WORLD.MAP");
    refused(script + " " + qorv::test::shellQuoted(tree / "data/game/WORLD.MAP") + " " +
            qorv::test::shellQuoted(content) + " > /dev/null 2>&1");
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string placed = qorv::test::readFileBytes(content / "world/bases.tsv");
    tables::Table rows;
    std::string why;
    ASSERT_TRUE(tables::parseTable(placed, rows, why)) << why;
    ASSERT_GE(rows.column("x"), 0);
    ASSERT_GE(rows.column("y"), 0);
    std::vector<std::array<int, 2>> cells;
    for (const auto& fields : rows.rows)
        cells.push_back({std::atoi(fields.at(static_cast<std::size_t>(rows.column("x"))).c_str()),
                         std::atoi(fields.at(static_cast<std::size_t>(rows.column("y"))).c_str())});
    ASSERT_EQ(cells.size(), 3u);
    std::string text =
        qorv::test::readFileBytes(fs::path(QORV_SOURCE_DIR) / "content" / geography::kLandMaskSource);
    geography::LandMask mask;
    std::string error;
    ASSERT_TRUE(geography::parseLandMask(text, mask, error)) << error;
    const std::string moveMap = qorv::test::readFileBytes(dir_ / "game/WORLD.MAP");
    ASSERT_EQ(moveMap.size(), 10000u);
    auto open = [&](int x, int y) {
        const int c = x / 2;
        return (static_cast<unsigned char>(moveMap[static_cast<std::size_t>(y / 2 * 50 + c / 8)]) &
                (0x80 >> (c % 8))) != 0;
    };
    const auto at = mask.toMap(139.77, 35.68);
    EXPECT_TRUE(open(cells[0][0], cells[0][1])) << cells[0][0] << ", " << cells[0][1];
    EXPECT_TRUE(mask.isCoast(cells[0][0], cells[0][1]));
    EXPECT_LE(std::abs(cells[0][0] - at.x), 5.0);
    EXPECT_LE(std::abs(cells[0][1] - at.y), 5.0);
    EXPECT_NE(cells[0], (std::array<int, 2>{377, 180}));
    EXPECT_EQ(cells[1], (std::array<int, 2>{377, 180}));
    EXPECT_EQ(cells[2], (std::array<int, 2>{377, 181}));
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(qorv::test::readFileBytes(content / "world/bases.tsv"), placed);
}

// The base table as the makers read it, with one thing put wrong in the real one: the table is
// refused with a message naming the fault.
TEST(WorldTables, ABaseTableWithTwoBasesOnOneCellOrACodeTwiceIsRefused) {
    const std::string text =
        qorv::test::readFileBytes(fs::path(QORV_SOURCE_DIR) / "content" / "world" / "bases.tsv");
    world::Table real;
    std::string error;
    ASSERT_TRUE(world::parseTable(text, real, error)) << error;
    ASSERT_GT(real.rows.size(), 2u);
    auto column = [&](const char* name) { return static_cast<std::size_t>(real.column(name)); };
    const struct {
        const char* what;
        std::vector<std::pair<const char*, std::string>> base1; // fields of base 1 to change
        const char* message;
    } cases[] = {
        {"as it is", {}, ""},
        {"on base 0's cell",
         {{"x", real.rows[0][column("x")]}, {"y", real.rows[0][column("y")]}},
         "holds another base"},
        {"with base 0's code", {{"code", real.rows[0][column("code")]}}, "twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world::Table changed = real;
        for (const auto& [name, value] : c.base1)
            changed.rows[1][column(name)] = value;
        std::vector<world::Base> bases;
        error.clear();
        const bool read = world::readBases(changed, bases, error);
        EXPECT_EQ(read, std::string(c.message).empty()) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// A country's figures stay within what the game's rules let a country hold: the table maker
// refuses a scenario that would start above a cap (its first monthly step would cut the figure,
// and conscription would be refused until then).
TEST(WorldTables, ACountryFigureAboveItsCapIsRefused) {
    const fs::path world = fs::path(QORV_SOURCE_DIR) / "content" / "world";
    world::Table baseTable, real;
    std::string error;
    ASSERT_TRUE(world::parseTable(qorv::test::readFileBytes(world / "bases.tsv"), baseTable, error)) << error;
    ASSERT_TRUE(world::parseTable(qorv::test::readFileBytes(world / "countries.tsv"), real, error)) << error;
    std::vector<world::Base> bases;
    ASSERT_TRUE(world::readBases(baseTable, bases, error)) << error;
    const struct {
        const char* column;
        const char* value;
        bool read;
    } cases[] = {
        {"reservist", "999999", true}, {"reservist", "1000000", false}, {"spoint", "3000", true},
        {"spoint", "3001", false},     {"mpoint", "99", true},          {"mpoint", "100", false},
        {"cpoint", "999999", true},    {"cpoint", "1000000", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.value);
        world::Table changed = real;
        changed.rows[1][static_cast<std::size_t>(changed.column(c.column))] = c.value;
        std::vector<world::Country> countries;
        error.clear();
        EXPECT_EQ(world::readCountries(changed, bases, countries, error), c.read) << error;
        if (!c.read) {
            EXPECT_NE(error.find(c.column), std::string::npos) << error;
        }
    }
}

TEST(WorldTables, TheTerrainSetFollowsTheBuildingsAndTheLatitudeAndRefusesABaseItCannotPlace) {
    const struct {
        const char* kinds;
        double lat;
        int set;
        bool placeable;
    } cases[] = {
        {"capital,city,factory", 60.0, 3, true},
        {"keyfactory", 5.0, 3, true},
        {"lock,battery", 9.0, 2, true},
        {"special", 10.0, 0, true},
        {"naval,radar", 30.0, 1, true},
        {"port,air", -30.5, 0, true},
        {"city", -12.0, 1, true},
        {"lock,factory", 9.0, 2, false},
        {"special,capital", 50.0, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kinds);
        world::Base b;
        b.code = "TST";
        b.lat = c.lat;
        b.port = true;
        std::string kinds = c.kinds;
        for (std::size_t at = 0; at != std::string::npos;) {
            const std::size_t comma = kinds.find(',', at);
            b.kinds.insert(kinds.substr(at, comma == std::string::npos ? comma : comma - at));
            at = comma == std::string::npos ? comma : comma + 1;
        }
        EXPECT_EQ(world::terrainSetOf(b), c.set);
        std::string error;
        EXPECT_EQ(world::checkBuildingsPlaceable(b, error), c.placeable) << error;
        if (!c.placeable) {
            EXPECT_NE(error.find("TST"), std::string::npos);
        }
    }
}

// The bases over the land mask, two pixels a cell, for a person to look at: each base a square in
// its owner's colour at the start of the war (white for none), roads as grey lines, the other node
// links (lanes and shipping) as blue ones, each straight from end to end; a black frame round a port.
// (ctest label gallery)
using WorldContentGallery = WorldContentTest;

TEST_F(WorldContentGallery, WritesTheBasesOverTheMapForAPersonToSee) {
    loadScenario("scen002.scn");
    geography::LandMask mask;
    ASSERT_TRUE(qorv::test::readContentMask(mask));
    constexpr int kScale = 2, kWidth = 800 * kScale, kHeight = 400 * kScale;
    platform::Surface map(platform::PixelFormat::Rgb32, kWidth, kHeight, true);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            map.setValue(
                x, y, mask.level(x / kScale, y / kScale) * 2 > geography::kFullLand ? 0x9CB07Cu : 0x2A4A7Au);
    auto line = [&](int x0, int y0, int x1, int y1, std::uint32_t colour) {
        // The short way round the seam; a link that crosses it is drawn in two halves.
        if (std::abs(x1 - x0) > kWidth / 2) x1 += x1 < x0 ? kWidth : -kWidth;
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= steps; ++i) {
            const int x = x0 + (x1 - x0) * i / std::max(steps, 1),
                      y = y0 + (y1 - y0) * i / std::max(steps, 1);
            map.setValue(((x % kWidth) + kWidth) % kWidth, y, colour);
        }
    };
    const WORD n = getSDnumBase();
    auto centre = [&](WORD b, int& x, int& y) {
        WORD pos[2];
        getBDposition(b, pos);
        x = pos[0] * kScale + kScale / 2;
        y = pos[1] * kScale + kScale / 2;
    };
    for (WORD b = 0; b < n; ++b)
        for (WORD s = 0; s < 6; ++s) {
            const BYTE node = getBDnode(b, s);
            if (node == 0) continue;
            int x0, y0, x1, y1;
            centre(b, x0, y0);
            centre(static_cast<WORD>(node - 1), x1, y1);
            line(x0, y0, x1, y1, checkBDnodeRoad(b, s) ? 0x606060u : 0x80A0E0u);
        }
    static constexpr std::uint32_t kOwnerColours[11] = {0xE02020, 0x2060E0, 0xE0A020, 0x202020,
                                                        0xA02080, 0xF08000, 0x20A0A0, 0x80C020,
                                                        0xC06040, 0xE0E040, 0xFFFFFF};
    for (WORD b = 0; b < n; ++b) {
        int x, y;
        centre(b, x, y);
        const bool port = searchBdDkind2(b) != kNoBuilding;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const bool edge = std::abs(dx) == 3 || std::abs(dy) == 3;
                if (edge && !port) continue;
                const int px = ((x + dx) % kWidth + kWidth) % kWidth, py = std::clamp(y + dy, 0, kHeight - 1);
                map.setValue(px, py, edge ? 0x000000u : kOwnerColours[std::min<int>(getBDnoCountry(b), 10)]);
            }
    }
    const auto file = qorv::test::testOutputDir() / "world_bases.png";
    ASSERT_TRUE(platform::savePng(map, file));
    EXPECT_GT(fs::file_size(file), 10000u);
    std::printf("the bases and their links are drawn in %s\n", file.c_str());
}

} // namespace
