// The search coverage of the tactical battle and the daily detection of the strategic map: discs,
// the hiding pass, the chance table, filters, reports, convoy lanes and the convoy report.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/tactical_map.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "platform/gdi_fixtures.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_queue.h"
#include "shell/bitmap_files.h"
#include "shell/data_files.h"
#include "shell/shared_bitmaps.h"
#include "strategy/detection.h"
#include "strategy/strategic_result_log.h"
#include "support/data_fixture.h"
#include "support/env_guard.h"
#include "support/notice_fixture.h"
#include "support/scripted_random.h"
#include "support/test_env.h"
#include "support/unit_fixture.h"

namespace {

using qorv::test::ScriptedRandom;
namespace unit = qorv::test::campaign_unit;

// Packs a map point as one DWORD, x in the low word and y in the high word; at(410, 200) is 410 |
// 200 << 16. Mark bits such as 0x8000 ride along inside x or y unchanged.
DWORD at(int x, int y) {
    return static_cast<DWORD>(x) | static_cast<DWORD>(y) << 16;
}

// Asks coverage for one country by its bit in the country mask: country 2 asks with 0x04. Only a
// return of exactly 1 counts as covered.
bool covered(WORD country, int layer, int x, int y) {
    return isSearchCovered(x, y, static_cast<BYTE>(1u << country), layer) == 1;
}

// ---- search coverage ----

class SearchMapTest : public qorv::test::TinyCampaignTest {
  protected:
    // The tactical troop table is allocated before the search map and freed after it in TearDown,
    // the reverse order.
    void SetUp() override {
        TinyCampaignTest::SetUp();
        ASSERT_EQ(allocTTT(), 1);
        allocSearchMap();
    }
    void TearDown() override {
        freeSearchMap();
        freeTTT();
        TinyCampaignTest::TearDown();
    }
    // Scans row by row, y outer and x inner, so the cells come out sorted by y and then by x. The
    // expected lists in the tests are written in that order.
    static std::vector<std::pair<int, int>> cells(WORD country, int layer) {
        std::vector<std::pair<int, int>> out;
        for (int y = 0; y < kSearchGrid; ++y)
            for (int x = 0; x < kSearchGrid; ++x)
                if (covered(country, layer, x, y)) out.emplace_back(x, y);
        return out;
    }
};

// Radius 0 covers the centre alone and radius 1 a plus of five cells. At the corner (0, 0) the
// plus is cut to three cells. Each case calls allocSearchMap again so no earlier disc shows, and
// checks that the neighbouring layer and country stay empty.
TEST_F(SearchMapTest, DiscsOfTheEdgeCases) {
    struct Case {
        int cx, cy, r;
        std::vector<std::pair<int, int>> expected;
    };
    const Case cases[] = {
        {20, 30, 0, {{20, 30}}},
        {20, 30, 1, {{20, 29}, {19, 30}, {20, 30}, {21, 30}, {20, 31}}},
        {0, 0, 1, {{0, 0}, {1, 0}, {0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        allocSearchMap();
        paintSearchDisc(2, 1, c.cx, c.cy, c.r);
        EXPECT_EQ(cells(2, 1), c.expected);
        EXPECT_TRUE(cells(2, 0).empty());
        EXPECT_TRUE(cells(1, 1).empty());
    }
}

// Each row is four WORDs of sixteen columns, 64 columns in all, with bit 0 of a word for its last
// column. Column 62 is bit 1 (0x0002), and columns 59-63 are bits 4..0 (0x001F). The disc would
// reach column 65, so the cut is visible in row 10.
TEST_F(SearchMapTest, ADiscAtTheEastEdgeIsCutAtColumn63) {
    paintSearchDisc(0, 0, 62, 10, 3);
    const WORD* words = viewSearchMap();
    // Row 10: columns 59-63, the last four bits of its last word and nothing else there.
    EXPECT_EQ(words[10 * 4 + 0], 0);
    EXPECT_EQ(words[10 * 4 + 3], 0x001F);
    EXPECT_EQ(words[11 * 4 + 0], 0);
    EXPECT_EQ(words[7 * 4 + 3], 0x0002); // the top of the disc: column 62 alone
    for (int x = 59; x < 64; ++x)
        EXPECT_TRUE(covered(0, 0, x, 10)) << x;
    EXPECT_FALSE(covered(0, 0, 58, 10));
}

// Radius 90 is not taken geometrically. From the off-grid centre (-5, 70) the corner (63, 0) lies
// about 97.6 away, yet every one of the 64 x 64 cells is covered. Other layers of the same country
// are untouched.
TEST_F(SearchMapTest, Radius90FillsTheLayerWherever) {
    paintSearchDisc(3, 2, -5, 70, 90);
    EXPECT_EQ(cells(3, 2).size(), static_cast<std::size_t>(kSearchGrid * kSearchGrid));
    EXPECT_TRUE(cells(3, 1).empty());
    EXPECT_TRUE(cells(3, 3).empty());
}

// Every disc stays inside its circle, is symmetric, and holds its four axis ends.
TEST_F(SearchMapTest, DiscsLieInsideTheirCircles) {
    // For each radius 1-39 around (32, 31), every covered cell is checked against r squared and
    // against its mirror across column 32 where that mirror is on the grid. The east end is
    // clamped at column 63 once 32 + r passes it, and the north end is checked only while 31 - r
    // is on the grid.
    for (int r = 1; r < 40; ++r) {
        SCOPED_TRACE(r);
        allocSearchMap();
        paintSearchDisc(1, 3, 32, 31, r);
        for (const auto& [x, y] : cells(1, 3)) {
            const int dx = x - 32, dy = y - 31;
            EXPECT_LE(dx * dx + dy * dy, r * r);
            if (32 - dx < kSearchGrid && 32 - dx >= 0) {
                EXPECT_TRUE(covered(1, 3, 32 - dx, y));
            }
        }
        EXPECT_TRUE(covered(1, 3, std::min(32 + r, 63), 31));
        if (31 - r >= 0) {
            EXPECT_TRUE(covered(1, 3, 32, 31 - r));
        }
    }
}

// Layer 0 is filled whole, yet columns or rows 64 and -1 and layer 4 still report 0. The checks
// rest on bounds, not on painted bits.
TEST_F(SearchMapTest, CellsOffTheGridOrLayersPastFourAreNeverCovered) {
    paintSearchDisc(0, 0, 0, 0, 90);
    EXPECT_EQ(isSearchCovered(64, 0, 0x01, 0), 0);
    EXPECT_EQ(isSearchCovered(0, 64, 0x01, 0), 0);
    EXPECT_EQ(isSearchCovered(-1, 0, 0x01, 0), 0);
    EXPECT_EQ(isSearchCovered(0, 0, 0x01, 4), 0);
    // Countries past the scenario's count are not asked.
    paintSearchDisc(5, 0, 0, 0, 90);
    EXPECT_EQ(isSearchCovered(1, 1, 0x20, 0), 0);
}

// The hiding pass over submerged units in the tactical troop table.
TEST_F(SearchMapTest, SubmergedUnitsHideFromCoverageOfOtherLayersAndCountries) {
    // initTacMap provides the cells whose redraw flags the hiding pass sets. Each case paints only
    // the submarine's own cell (12, 25) with radius 0, in the searcher's bit and the chosen layer.
    // The table shows the submarine at depth 2 is found only when layer 2 is covered or its damage
    // holds bit 0x10, and only for the searcher listed as finding it.
    ASSERT_EQ(initTacMap(), 1);
    struct Case {
        const char* what;
        WORD country;
        WORD searcher;
        int layer;
        BYTE damage;
        bool found;
    };
    const Case cases[] = {
        {"the player's, covered only in layer 1", 0, 3, 1, 0, false},
        {"the player's, covered in layer 2", 0, 3, 2, 0, true},
        {"the player's, damaged on deck", 0, 3, 1, 0x10, true},
        {"the player's, other damage does not show it", 0, 3, 1, 0x80, false},
        {"America's, covered by the player", 1, 0, 2, 0, true},
        {"America's, covered by Britain", 1, 2, 2, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The troop table and the search map are cleared for every case so no earlier submarine or
        // disc carries over.
        clearTTT();
        allocSearchMap();
        const WORD sub = newTroopData(c.country, kNoSquadron, unit::kUsSubmarine);
        ASSERT_EQ(setTTTtroop(c.country, sub), 1);
        // Bit 0x02 of the second status is the one the next test's unit lacks when it "never
        // entered the battle".
        bsetTDstatus2(c.country, sub, 0x02);
        setTDcPosition(c.country, sub, 2);
        // Position (100, 200) falls in cell (12, 25) at eight units a cell: 100 / 8 truncates to
        // 12 and 200 / 8 is 25.
        const WORD pos[2] = {100, 200}; // cell (12, 25)
        setTDposition(c.country, sub, pos);
        // The unit starts seen, so the pass must clear its scout mark for it to count as hidden.
        setTDscout(c.country, sub);
        if (c.damage != 0) setTDstatusDamage(c.country, sub, c.damage);
        paintSearchDisc(c.searcher, static_cast<WORD>(c.layer), 12, 25, 0);
        // All redraw flags are reset so that any flag found afterwards was set by the hiding pass.
        for (WORD x = 0; x < 64; ++x)
            for (WORD y = 0; y < 64; ++y)
                resetMCredrow(x, y);
        updateTacHiddenDetection();
        EXPECT_EQ(checkTDscout(c.country, sub) != 0, c.found);
        // One that hides again is redrawn.
        EXPECT_EQ(checkMCredrow(12, 25) != 0, !c.found);
        killTroopData(c.country, sub, 0); // it is in no squadron to bring up to date
    }
    exitTacMap();
}

// No disc is painted here, so nothing is covered. The battleship and the submarine at depth 4 are
// still seen, while the unit without bit 0x02 keeps a scout mark of 0.
TEST_F(SearchMapTest, UnitsThatCannotHideAreAlwaysSeen) {
    ASSERT_EQ(initTacMap(), 1);
    const WORD ship = newTroopData(1, kNoSquadron, unit::kUsBattleship);
    const WORD deep = newTroopData(1, kNoSquadron, unit::kUsSubmarine);
    const WORD ashore = newTroopData(1, kNoSquadron, unit::kUsBattleship);
    for (WORD t : {ship, deep, ashore})
        ASSERT_EQ(setTTTtroop(1, t), 1);
    bsetTDstatus2(1, ship, 0x02);
    bsetTDstatus2(1, deep, 0x02);
    setTDcPosition(1, deep, 4); // below the searched layers: never hidden
    updateTacHiddenDetection();
    EXPECT_NE(checkTDscout(1, ship), 0);
    EXPECT_NE(checkTDscout(1, deep), 0);
    EXPECT_EQ(checkTDscout(1, ashore), 0); // never entered the battle
    exitTacMap();
}

// A point counts only within the segment's extent, in either order of ends. On (10, 10)-(20, 5) at
// x = 15 the expected y is 10 + 5 x (-5) / 10 = 10 - 2 = 8, since -25 / 10 truncates toward zero.
// A degenerate segment holds its single point alone, and vertical or horizontal legs are checked
// by range.
TEST(SegmentTest, PointsOnLegs) {
    struct Case {
        POINT a, b, p;
        int on;
    };
    const Case cases[] = {
        {{10, 10}, {20, 15}, {12, 11}, 1}, {{10, 10}, {20, 15}, {12, 12}, 0},
        {{20, 15}, {10, 10}, {12, 11}, 1}, // either way round
        {{10, 10}, {20, 15}, {21, 15}, 0}, {{10, 10}, {20, 15}, {10, 10}, 1},
        {{10, 10}, {20, 5}, {15, 8}, 1}, // 10 + 5 x (-5) / 10 truncates toward zero
        {{5, 5}, {5, 5}, {5, 5}, 1},       {{5, 5}, {5, 5}, {5, 6}, 0},
        {{5, 9}, {5, 2}, {5, 4}, 1}, // vertical, either order of y
        {{5, 9}, {5, 2}, {5, 10}, 0},      {{3, 7}, {9, 7}, {9, 7}, 1},
        {{3, 7}, {9, 7}, {2, 7}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isPointOnSegment(c.a, c.b, c.p), c.on)
            << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y << " " << c.p.x << "," << c.p.y;
}

// ---- daily detection ----

constexpr WORD kJapan = 0;
// Country indexes as the tables use them: Japan 0 is the player, America 1, Britain 2.
constexpr WORD kUs = 1;
constexpr WORD kUk = 2;
// The eleventh base, which exists only because SetUp rewrites the scenario record with eleven
// bases.
constexpr WORD kLaneBase = 10;

// NoticeTest with an eleven-base scenario, Japan at war with America only, no convoys, and a
// fighter whose surface search is 50. The portrait file is supplied when the build's pictures are
// absent.
class DetectionTest : public qorv::test::NoticeTest {
  protected:
    void SetUp() override {
        NoticeTest::SetUp();
        // Eleven bases, so that base 10 can hold a convoy.
        qorv::test::TinyScenario eleven = spec_;
        eleven.bases = 11;
        // The rewritten record must load whole, so the loader has to report exactly
        // kScenarioRecordSize bytes.
        qorv::test::writeBytes(scratch("eleven.scn"), qorv::test::makeScenarioRecord(eleven));
        ASSERT_EQ(qorv::test::loadWith(scratch("eleven.scn"),
                                       [](HANDLE h) { return static_cast<int>(loadSDrecord(h)); }),
                  static_cast<int>(kScenarioRecordSize));
        // Japan's bases 0 at (100, 100), 10 at (140, 100) and 1 at (200, 100); the others
        // nobody's, far away. No base sees far.
        std::vector<qorv::test::BaseSpec> bases;
        // The owner byte is 0 for Japan's three bases and 10 for the rest. Unowned bases sit at x
        // 600 and y 300 + b, well apart from each other and from the sea used below.
        for (WORD b = 0; b < 11; ++b) {
            const bool japans = b == 0 || b == 1 || b == kLaneBase;
            const int x = b == 0 ? 100 : b == 1 ? 200 : b == kLaneBase ? 140 : 600;
            bases.push_back({0x01,
                             static_cast<std::uint8_t>(japans ? 0 : 10),
                             "基地",
                             "BSE",
                             1,
                             static_cast<std::uint16_t>(x),
                             static_cast<std::uint16_t>(japans ? 100 : 300 + b),
                             100,
                             100,
                             {},
                             0,
                             {}});
        }
        qorv::test::writeBytes(scratch("detect.bdt"), qorv::test::makeBaseTable(bases));
        ASSERT_EQ(qorv::test::loadWith(scratch("detect.bdt"), loadBaseData), 1);
        // Every base starts without transports, so only a test's own setBDtrans makes a convoy.
        for (WORD b = 0; b < getSDnumBase(); ++b)
            setBDtrans(b, 0);
        // Every pair of countries is set to 1, and a country toward itself to 0. After that, war()
        // raises Japan and America to 3 both ways.
        for (WORD a = 0; a < getSDnumCountry(); ++a)
            for (WORD c = 0; c < getSDnumCountry(); ++c)
                setCDdiplo(a, c, a == c ? 0 : 1);
        war(kJapan, kUs);
        ASSERT_EQ(allocStrResultLog(), 1);
        BYTE* fighter = pgetUDrecord(unit::kFighter);
        // The fighter's surface search of 50 feeds the plane's range in scoutPlane and its chance
        // in AnAirUnitsChanceIsHeldAt255.
        fighter[unit_field::kScWat] = 50;
        // The convoy report draws a portrait: without the build's pictures a plain strip stands in.
        if (!std::filesystem::exists(std::filesystem::path(QORV_DATA_DIR) / "game" / "MAN.KTQ")) {
            const auto table = qorv::test::rampTable();
            std::vector<std::uint8_t> bits(
                static_cast<std::size_t>(kPortraitCount) * kPortraitSize * kPortraitSize, 60);
            auto dib = makePackedDIB(kPortraitCount * kPortraitSize, kPortraitSize, 8, table, bits);
            ASSERT_NE(dib, nullptr);
            const auto file = dibFileBytes(*dib);
            std::filesystem::create_directories(scratch("src/game"));
            qorv::test::writeBytes(scratch("src/game/MAN.KTQ"), {file.begin(), file.end()});
            srcPath_ = std::make_unique<qorv::test::EnvGuard>("QORV_SRCPATH",
                                                              (scratch("src").string() + "/").c_str());
            readInstallPaths();
        }
    }
    // Pending clicks are dropped first so none fires after the fixture's windows and environment
    // are gone. The path guard is released before the base teardown.
    void TearDown() override {
        headless().clearScheduled();
        srcPath_.reset();
        freeStrResultLog();
        NoticeTest::TearDown();
    }

    // Diplomacy 3 is set both ways, since each direction is stored separately.
    static void war(WORD a, WORD b) {
        setCDdiplo(a, b, 3);
        setCDdiplo(b, a, 3);
    }

    // A fleet at sea with one squadron of the kind (5 submarines) holding a ship, sighting over
    // its scouting value.
    static WORD fleetAt(WORD country, DWORD where, BYTE move, WORD kind = 2, WORD scout = 0) {
        const WORD fleet = newFleetData(country);
        setFDposition(country, fleet, &where);
        setFDmove(country, fleet, move);
        const WORD corps = newCorpsData(country, fleet);
        setCpDkind(country, corps, kind);
        setCpDposition(country, corps, &where);
        EXPECT_NE(newTroopData(country, corps, country == kJapan ? unit::kBattleship : unit::kUsBattleship),
                  kNoTroopNumber);
        setFDstrScout(country, fleet, scout);
        return fleet;
    }
    // A squadron outside any fleet, given its own move method and scout value, holding one
    // destroyer.
    static WORD squadronAt(WORD country, DWORD where, BYTE move, WORD kind = 2, WORD scout = 0) {
        const WORD corps = newCorpsData(country, kCorpsOutsideFleet);
        setCpDkind(country, corps, kind);
        setCpDposition(country, corps, &where);
        setCpDmove(country, corps, move);
        setCpDstrScout(country, corps, scout);
        EXPECT_NE(newTroopData(country, corps, country == kJapan ? unit::kDestroyer : unit::kUsDestroyer),
                  kNoTroopNumber);
        return corps;
    }
    // A fighter aboard a carrier in a new squadron of the fleet, scouting toward the filter.
    static WORD scoutPlane(WORD fleet, BYTE filter, BYTE exp = 0) {
        const WORD corps = newCorpsData(kJapan, fleet);
        const WORD carrier = newTroopData(kJapan, corps, unit::kCarrier);
        const WORD plane = newTroopData(kJapan, kNoSquadron, unit::kFighter);
        setTDtype(kJapan, plane, kAboardType);
        setTDnoCarrier(kJapan, plane, static_cast<WORD>(carrier + 1));
        setTDfuel(kJapan, plane, 400); // 400 / 4 x 50 / 10 = 500 miles: 22 cells
        setTDstrAction(kJapan, plane, 15);
        setTDstrActionTarget(kJapan, plane, filter);
        setTDexp(kJapan, plane, exp);
        return plane;
    }
    static DWORD point(int x, int y) { return at(x, y); }

    // Runs the day's detection; every report and dialog is closed by a click; the notices' lines
    // (UTF-8, " / " between lines) and the number of windows closed are kept.
    void detect() {
        notices_.clear();
        closed_ = 0;
        headless().clearDebugLog();
        for (int i = 1; i <= 12; ++i) {
            later(20 * i, [this](HWND w) {
                if (w == nullptr || w == main_) return;
                ++closed_;
                clickClient(w, 20, 20);
            });
        }
        runDetectionPhase();
        platform::pumpReadyMessages();
        headless().clearScheduled();
        for (const std::string& line : headless().debugLog())
            if (line.rfind("notice: ", 0) == 0) notices_.push_back(cp932ToUtf8(line.substr(8)));
    }

    // The notices of the last detect(), in the order logged.
    std::vector<std::string> notices_;
    // Windows the scheduled clicks closed during the last detect().
    int closed_ = 0;

  private:
    std::unique_ptr<qorv::test::EnvGuard> srcPath_;
};

// One day over a small sea: a fleet and its plane of the player, an American fleet, submarine
// squadron and a fleet out of reach. The draws, in their order: the plane at the fleet (chance
// 60 halved: 30, drawn 30, missed), the plane at the submarines (60 / 4 = 15, drawn 14, found),
// the player's fleet at the American fleet (100 halved, drawn 49, found), the American fleet at
// the player's (drawn 99, missed).
TEST_F(DetectionTest, GoldenDrawOrderOfOneDay) {
    // Both fleets scout with 448, enough to reach ten points. The fleet at x 500 is out of every
    // reach and takes no draw.
    const WORD mine = fleetAt(kJapan, at(400, 200), 0, 2, 448);
    scoutPlane(mine, 8);
    const WORD theirs = fleetAt(kUs, at(410, 200), 0, 2, 448);
    const WORD subs = squadronAt(kUs, at(405, 205), 1, 5);
    const WORD far = fleetAt(kUs, at(500, 200), 0);
    ScriptedRandom random({30, 14, 49, 99});
    detect();
    const std::vector<std::pair<int, int>> everyDraw(4, {0, 99});
    // Every draw is asked over 0..99, and all four scripted values are used.
    EXPECT_EQ(random.asked(), everyDraw);
    EXPECT_EQ(random.left(), 0u);
    EXPECT_EQ(checkCpDstatusScout(kUs, subs, 0), 1);
    EXPECT_EQ(checkFDstatusScout(kUs, theirs, 0), 1);
    EXPECT_EQ(checkFDstatusScout(kUs, far, 0), 0);
    // The American fleet's draw of 99 left the player's fleet unknown to America.
    EXPECT_EQ(checkFDstatusScout(kJapan, mine, kUs), 0);
    ASSERT_EQ(notices_.size(), 2u);
    EXPECT_EQ(closed_, 2);
    // The newest report is the fleet's, found by the fleet.
    BYTE counts[6] = {};
    DWORD where = 0;
    WORD flag = 9;
    // Index 0 is the newest sighting. flag receives the country of the unit found, and where its
    // position.
    ASSERT_EQ(getScoutInfo(0, 0, nullptr, &where, &flag, counts), 1);
    EXPECT_EQ(where, at(410, 200));
    EXPECT_EQ(flag, kUs);
    EXPECT_NE(notices_[1].find("より、 / 我、  艦隊を発見せり。戦艦1  / 座標410,200の海域を航海中"),
              std::string::npos)
        << notices_[1];
}

// The chance against a fleet by its move method and whether it is all submarines; each case is
// drawn just below its chance (found) and at it (missed).
TEST_F(DetectionTest, TheChanceTableByMoveMethodAndHiding) {
    // A draw below the chance finds and a draw equal to it misses. Case {0, 5, 12} draws 11
    // (found) and 12 (missed). For the chance 100 the draw of 100 is skipped, so only 99 is tried
    // and found.
    struct Case {
        BYTE move;
        WORD kind;
        int chance;
    };
    const Case cases[] = {
        {0, 5, 12}, {0, 2, 50}, {1, 5, 25}, {1, 2, 70}, {2, 2, 10},
        {3, 5, 40}, {3, 2, 85}, {5, 5, 40}, {5, 2, 85}, {6, 5, 100},
    };
    for (const Case& c : cases) {
        for (int draw : {c.chance - 1, c.chance}) {
            if (draw > 99) continue;
            SCOPED_TRACE(std::to_string(c.move) + " " + std::to_string(c.kind) + " " + std::to_string(draw));
            clearForces();
            fleetAt(kJapan, at(400, 200), 0, 2, 448);
            const WORD theirs = fleetAt(kUs, at(410, 200), c.move, c.kind);
            ScriptedRandom random({draw});
            detect();
            EXPECT_EQ(random.left(), 0u);
            EXPECT_EQ(checkFDstatusScout(kUs, theirs, 0), draw < c.chance ? 1 : 0);
        }
    }
}

// Both draws of 0 are spent and still neither unit is found. Since draw < chance never holds here,
// their chance is 0.
TEST_F(DetectionTest, SubmarinesOfMoveMethod2AreNeverFound) {
    fleetAt(kJapan, at(400, 200), 0, 2, 448);
    const WORD theirs = fleetAt(kUs, at(410, 200), 2, 5);
    const WORD alone = squadronAt(kUs, at(405, 200), 2, 5);
    ScriptedRandom random({0, 0});
    detect();
    EXPECT_EQ(random.left(), 0u);
    EXPECT_EQ(checkFDstatusScout(kUs, theirs, 0), 0);
    EXPECT_EQ(checkCpDstatusScout(kUs, alone, 0), 0);
    EXPECT_TRUE(notices_.empty());
}

// A squadron of the fleet lying in port with a troop on watch screens it: 50 x 25 / 100 = 12.
TEST_F(DetectionTest, AScreenedFleetIsHarderToFind) {
    fleetAt(kJapan, at(400, 200), 0, 2, 448);
    const WORD theirs = fleetAt(kUs, at(410, 200), 0, 2);
    const WORD picket = newCorpsData(kUs, theirs);
    bsetCpDstatus(kUs, picket, kCorpsInPort);
    const WORD watch = newTroopData(kUs, picket, unit::kUsDestroyer);
    bsetTDfScout(kUs, watch, 0x08);
    // The first day draws 12 against the screened 12 and misses, leaving the fleet unknown. The
    // second day draws 11 and finds it.
    for (int draw : {12, 11}) {
        ScriptedRandom random({draw});
        detect();
        EXPECT_EQ(checkFDstatusScout(kUs, theirs, 0), draw < 12 ? 1 : 0) << draw;
    }
}

// Move method 4 takes no draw at all, as the empty script shows. Japan and Britain, both at war
// with America, mark it, while country 3 at peace does not. Britain's sighting list gets the
// entry.
TEST_F(DetectionTest, AFleetThatCannotHideIsFoundByEveryEnemyAtOnce) {
    const WORD theirs = fleetAt(kUs, at(410, 200), 4);
    war(kUk, kUs);
    ScriptedRandom random({});
    detect();
    EXPECT_EQ(checkFDstatusScout(kUs, theirs, kJapan), 1);
    EXPECT_EQ(checkFDstatusScout(kUs, theirs, kUk), 1);
    EXPECT_EQ(checkFDstatusScout(kUs, theirs, 3), 0);
    WORD sighted = 9;
    EXPECT_EQ(getScoutInfo(kUk, 0, nullptr, nullptr, &sighted, nullptr), 1);
    EXPECT_EQ(sighted, kUs);
    // No search, so no report.
    EXPECT_TRUE(notices_.empty());
}

// Only one draw is taken, so the filter drops the west and north targets before any draw. The draw
// of 59 then finds the fleet to the south-east.
TEST_F(DetectionTest, ADirectionFilterLimitsAScoutPlane) {
    const WORD mine = fleetAt(kJapan, at(400, 200), 0);
    scoutPlane(mine, 3);
    const WORD west = fleetAt(kUs, at(399, 200), 6);      // one cell west
    const WORD southEast = fleetAt(kUs, at(405, 205), 6); // direction 3
    const WORD north = squadronAt(kUs, at(400, 199), 6);  // direction 0
    ScriptedRandom random({59});
    detect();
    EXPECT_EQ(random.left(), 0u);
    EXPECT_EQ(checkFDstatusScout(kUs, west, 0), 0);
    EXPECT_EQ(checkFDstatusScout(kUs, southEast, 0), 1);
    EXPECT_EQ(checkCpDstatusScout(kUs, north, 0), 0);
}

// Both days spend a draw of 0 and the fleet stays found, but only the first day reports it.
TEST_F(DetectionTest, AUnitAlreadyToldOfIsFoundAgainWithoutASecondReport) {
    fleetAt(kJapan, at(400, 200), 0, 2, 448);
    const WORD theirs = fleetAt(kUs, at(410, 200), 6);
    ScriptedRandom random({0, 0});
    detect();
    EXPECT_EQ(notices_.size(), 1u);
    detect();
    EXPECT_TRUE(notices_.empty());
    EXPECT_EQ(checkFDstatusScout(kUs, theirs, 0), 1);
    EXPECT_EQ(random.left(), 0u);
}

// The cases show the chance growing with experience and surface search and held at 255 at the top.
TEST_F(DetectionTest, AnAirUnitsChanceIsHeldAt255) {
    struct Case {
        BYTE exp;
        BYTE surfaceSearch;
        int chance;
    };
    const Case cases[] = {{0, 0, 40}, {100, 50, 90}, {250, 234, 255}, {255, 255, 255}};
    const WORD plane = scoutPlane(fleetAt(kJapan, at(400, 200), 0), 8);
    for (const Case& c : cases) {
        pgetUDrecord(unit::kFighter)[unit_field::kScWat] = c.surfaceSearch;
        setTDexp(kJapan, plane, c.exp);
        EXPECT_EQ(airScoutChance(kJapan, plane), c.chance) << static_cast<int>(c.exp);
    }
    // A computed 300 finds a fleet on a draw of 99, which a wrapped 44 would miss.
    pgetUDrecord(unit::kFighter)[unit_field::kScWat] = 234;
    setTDexp(kJapan, plane, 250);
    const WORD theirs = fleetAt(kUs, at(405, 200), 6);
    ScriptedRandom random({99});
    detect();
    EXPECT_EQ(checkFDstatusScout(kUs, theirs, 0), 1);
}

// ---- convoys ----

class ConvoyTest : public DetectionTest {
  protected:
    // A lane of Japan's base to base 1 by the points given (x, y raw, with their marks).
    static void lane(WORD base, std::vector<DWORD> points) {
        setMovHeadForTest(base, 0, 1);
        WORD xy[2] = {};
        getBDposition(base, xy);
        setMovValue(base, 0, 0, at(xy[0], xy[1]));
        for (WORD k = 1; k < 9; ++k)
            setMovValue(base, 0, k, k <= points.size() ? points[k - 1] : 0xFFFFFFFF);
    }
    static void setMovHeadForTest(WORD base, WORD slot, WORD to) { setLane(base, slot, to); }

    // The newest record sits one before the next slot and wraps, so a next of 0 reads entry
    // kStrResultCount - 1. Its bytes 8-9 hold a little-endian count.
    static WORD recordCount() {
        const auto log = viewStrResultLog();
        const WORD last = static_cast<WORD>((getStrResultNext() + kStrResultCount - 1) % kStrResultCount);
        const BYTE* e = log.data() + last * kStrResultEntrySize;
        return static_cast<WORD>(e[8] | e[9] << 8);
    }
};

// The draws are asked over {0, 0}, {3, 3}, {0, 0}, {0, 0}. The single {3, 3} is the loss draw of
// the one convoy report for base 0's three transports. A draw of 3 sinks them all, so the record
// counts 0.
TEST_F(ConvoyTest, AConvoyBaseDrawnThriceIsCheckedOnce) {
    setBDtrans(0, 3);
    lane(0, {at(120, 100), at(0x8000 | 200, 100)});
    fleetAt(kUs, at(110, 100), 6);
    ScriptedRandom random({0, 3, 0, 0});
    detect();
    EXPECT_EQ(random.asked(), (std::vector<std::pair<int, int>>{{0, 0}, {3, 3}, {0, 0}, {0, 0}}));
    EXPECT_EQ(closed_, 1);
    EXPECT_EQ(getBDtrans(0), 0);
    EXPECT_EQ(recordCount(), 0); // the whole convoy
}

// Base 10 takes part only through the eleven-base scenario. A met convoy of four is lost whole.
TEST_F(ConvoyTest, Base10IsCheckedWhenDrawn) {
    setBDtrans(kLaneBase, 4);
    lane(kLaneBase, {at(150, 100), at(0x8000 | 200, 100)});
    fleetAt(kUs, at(145, 100), 6);
    ScriptedRandom random({0, 4, 0, 0});
    detect();
    EXPECT_EQ(closed_, 1);
    EXPECT_EQ(getBDtrans(kLaneBase), 0);
}

// Lanes followed point by point: across the seam, to a base mark, and to the end mark.
TEST_F(ConvoyTest, LanesAreFollowedToTheirEnds) {
    struct Case {
        const char* what;
        std::vector<DWORD> points;
        DWORD enemy;
        bool met;
    };
    const Case cases[] = {
        {"on the second leg", {at(120, 100), at(140, 120), at(0x8000 | 200, 100)}, at(130, 110), true},
        {"behind a base mark", {at(0x8000 | 120, 100), at(140, 100)}, at(130, 100), false},
        // The bogus leg from (120, 100) toward the end mark would pass (140, 120).
        {"behind the last real point", {at(120, 100)}, at(140, 120), false},
        {"east across the seam", {at(790, 100), at(10, 100)}, at(5, 100), true},
        {"west across the seam", {at(10, 0x8000 | 100), at(790, 0x8000 | 100)}, at(795, 100), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearForces();
        setBDtrans(0, 3);
        lane(0, c.points);
        fleetAt(kUs, c.enemy, 6);
        ScriptedRandom random({0});
        if (c.met) random.add({3});
        random.add({0, 0});
        detect();
        EXPECT_EQ(random.left(), 0u);
        EXPECT_EQ(closed_, c.met ? 1 : 0);
        EXPECT_EQ(getBDtrans(0), c.met ? 0 : 3);
    }
}

// Losses are drawn from min(5, t) to min(t, 10) for t transports. For 7 the range is {5, 7}, and a
// draw of 5 leaves 2 and records 5. For 12 it is {5, 10}, and a draw of 10 leaves 2 and records
// 10. Drawing all of 10 records 0. Each report adds exactly one record.
TEST_F(ConvoyTest, LossesAndTheWarRecord) {
    const WORD theirs = fleetAt(kUs, at(110, 100), 6);
    // The war record counts the ships sunk, and 0 for a convoy lost whole (read as 壊滅).
    struct Case {
        BYTE transports;
        int draw;
        std::pair<int, int> asked;
        WORD counted;
    };
    const Case cases[] = {
        {3, 3, {3, 3}, 0}, {7, 5, {5, 7}, 5}, {7, 7, {5, 7}, 0}, {12, 10, {5, 10}, 10}, {10, 10, {5, 10}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.transports) * 100 + c.draw);
        setBDtrans(0, c.transports);
        const WORD next = getStrResultNext();
        ScriptedRandom random({c.draw});
        later(20, [](HWND w) { clickClient(w, 300, 60); });
        showConvoyReport(main_, kUs, theirs, 1, 0);
        headless().clearScheduled();
        EXPECT_EQ(random.asked(), (std::vector<std::pair<int, int>>{c.asked}));
        EXPECT_EQ(getBDtrans(0), c.transports - c.draw);
        EXPECT_EQ(getStrResultNext(), (next + 1) % kStrResultCount);
        EXPECT_EQ(recordCount(), c.counted);
    }
}

// Neither side is the player's, so no draw is asked, no transport is lost and no record is
// written.
TEST_F(ConvoyTest, AnInterceptionBetweenComputerPowersChangesNothing) {
    setBDnoCountry(1, kUs);
    setBDtrans(1, 7);
    const WORD theirs = fleetAt(kUk, at(110, 100), 6);
    const WORD next = getStrResultNext();
    ScriptedRandom random({});
    showConvoyReport(main_, kUk, theirs, 1, 1);
    EXPECT_EQ(getBDtrans(1), 7);
    EXPECT_EQ(getStrResultNext(), next);
}

// A click at (30, 100), away from any button spot used elsewhere, closes the 544 x 112 report.
// Afterwards the shared small-buttons bitmap has no users left.
TEST_F(ConvoyTest, TheReportIsOfItsSizeAndClosesOnAClickAnywhere) {
    setBDtrans(0, 3);
    const WORD theirs = fleetAt(kUs, at(110, 100), 6);
    SIZE size{};
    later(20, [&](HWND w) {
        size = clientSize(w);
        clickClient(w, 30, 100);
    });
    ScriptedRandom random({3});
    showConvoyReport(main_, kUs, theirs, 1, 0);
    EXPECT_EQ(size.cx, 544);
    EXPECT_EQ(size.cy, 112);
    EXPECT_EQ(sharedBitmapUsers(kSmallButtonsBitmap), 0);
}

// The first report is of the player's convoy at base 0, sunk whole by the American fleet at (110,
// 100). The second is of the player's named fleet at (150, 120) sinking all ten of base 1's
// American transports. The draws 3 and 10 each take a whole convoy.
TEST_F(ConvoyTest, TheReportTellsTheLossesOfEitherSide) {
    setBDtrans(0, 3);
    setBDtrans(1, 10);
    setBDnoCountry(1, kUs);
    const WORD theirs = fleetAt(kUs, at(110, 100), 6);
    const WORD mine = fleetAt(kJapan, at(150, 120), 6);
    setFDsName(kJapan, mine, sj("第二艦隊"));
    headless().clearDebugLog();
    for (int i = 1; i <= 2; ++i)
        later(20 * i, [](HWND w) { clickClient(w, 300, 60); });
    ScriptedRandom random({3, 10});
    showConvoyReport(main_, kUs, theirs, 1, 0);
    showConvoyReport(main_, kJapan, mine, 1, 1);
    std::vector<std::string> traced;
    for (const std::string& line : headless().debugLog())
        if (line.rfind("convoy report: ", 0) == 0) traced.push_back(cp932ToUtf8(line));
    ASSERT_EQ(traced.size(), 2u);
    EXPECT_EQ(traced[0], "convoy report: 我が方のBSE基地輸送船団が[110,100]海域で敵艦隊に遭遇。 / "
                         "3隻全隻沈没との知らせがありました。");
    EXPECT_EQ(traced[1], "convoy report: 我が第二艦隊より報告。 / BSE基地輸送船団と[150,120]海域で交戦、 / "
                         "10隻全隻撃沈との知らせがありました。");
}

// Pictures of the discovery report and of both forms of the convoy report.
class DetectionGallery : public DetectionTest {};

// The American fleet's squadron gets a carrier as well. shoot copies the name and click point into
// the scheduled lambda, so they outlive the call. The first script is scoped so the day's single
// draw ends before the convoy reports' draws 3 and 6 begin.
TEST_F(DetectionGallery, TheReportsArePictured) {
    if (!pictures()) QORV_MISSING("the build's data tree is not made");
    setFDsName(kJapan, fleetAt(kJapan, at(400, 200), 0, 2, 448), sj("第一航空艦隊"));
    const WORD theirs = fleetAt(kUs, at(410, 200), 6);
    EXPECT_NE(newTroopData(kUs, squadronsOf(kUs).back(), unit::kUsCarrier), kNoTroopNumber);
    std::vector<bool> pictured;
    auto shoot = [&](const char* name, int x, int y) {
        later(20, [&, name, x, y](HWND w) {
            pictured.push_back(picture(name));
            clickClient(w, x, y);
        });
    };
    {
        ScriptedRandom random({0});
        shoot("detection_discovery_report", 20, 20);
        runDetectionPhase();
    }
    setBDtrans(0, 3);
    setBDtrans(1, 8);
    setBDnoCountry(1, kUs);
    ScriptedRandom random({3, 6});
    shoot("detection_convoy_attacked", 300, 60);
    showConvoyReport(main_, kUs, theirs, 1, 0);
    shoot("detection_convoy_sunk", 300, 60);
    showConvoyReport(main_, kJapan, 0, 1, 1);
    // One picture is taken for each of the three reports, and each must succeed.
    EXPECT_EQ(pictured, std::vector<bool>(3, true));
}

} // namespace
