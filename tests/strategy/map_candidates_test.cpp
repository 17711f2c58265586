// The candidate lists: what is collected at a map point and in which order, the capacity of the
// array, the landing places of an air unit, and the general list with its buttons as the player
// clicks it.
#include "strategy/map_candidates.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/commander_table.h"
#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_lifecycle.h"
#include "data/troop_records.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/win/input.h"
#include "shell/data_files.h"
#include "shell/drawing.h"
#include "shell/window_placement.h"
#include "strategy/map_orders.h"
#include "strategy/stay_troops.h"
#include "strategy/view_sel_map.h"
#include "support/map_order_fixture.h"
#include "support/notice_fixture.h"
#include "support/test_env.h"
#include "support/window_pixels.h"

namespace {

using qorv::test::MapOrderTest;
using qorv::test::NoticeWindow;
namespace unit = qorv::test::order_unit;
namespace base = qorv::test::order_base;

// Candidate tests on the order map. at() collects the rows at a point and checks that the returned
// count matches them, and same() compares rows by country and index only.
class MapCandidatesTest : public MapOrderTest {
  protected:
    static std::vector<MapCandidate> at(DWORD p) {
        std::vector<MapCandidate> rows;
        const int count = collectMapCandidates(p, &rows);
        EXPECT_EQ(count, static_cast<int>(rows.size()));
        return rows;
    }
    static bool same(const std::vector<MapCandidate>& a, const std::vector<MapCandidate>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].country != b[i].country || a[i].index != b[i].index) return false;
        return true;
    }
};

TEST_F(MapCandidatesTest, ABaseFleetsSquadronsAndOverrunningDivisionsInThatOrder) {
    // A division of America overruns from Hawaii (20, 10) toward south-east: shown at (22, 12).
    const WORD division = divisionAt(1, unit::kUsDivision, base::kHawaii, 7, base::kHawaii);
    const WORD squadron = squadronAt(0, 20, 10, unit::kBattleship);
    const WORD fleet = fleetAt(1, 20, 10, unit::kUsDestroyer);
    // The fleet's own squadron is drawn with its fleet, not on its own.
    const WORD inPort = fleetAt(0, 20, 10, unit::kBattleship);
    // This fleet is absent from the expected rows, so a fleet with status byte 0x80 at the spot is
    // not collected.
    bsetFDstatus(0, inPort, 0x80);
    // The base comes first, with kCandidateBase as its country; then fleets follow, then
    // squadrons, whose index carries the kCandidateSquadron bit.
    const std::vector<MapCandidate> expected = {
        {kCandidateBase, base::kHawaii},
        {1, fleet},
        {0, static_cast<WORD>(squadron | kCandidateSquadron)},
    };
    // A query one cell south-east of (20, 10) still finds what stands there, but not the division
    // drawn at (22, 12), which needs its own point.
    EXPECT_TRUE(same(at(point(21, 11)), expected));
    EXPECT_TRUE(same(at(point(22, 12)), {{1, static_cast<WORD>(division | kCandidateDivision)}}));
    // candidateToCode drops the candidate bits and gives the country from bit 12 upward. Country 0
    // adds nothing, so the squadron's code is just kSelSquadron | squadron.
    EXPECT_EQ(candidateToCode(kCandidateBase, base::kHawaii), kSelBase | base::kHawaii);
    EXPECT_EQ(candidateToCode(1, fleet), kSelFleet | 1u << 12 | fleet);
    EXPECT_EQ(candidateToCode(0, static_cast<WORD>(squadron | kCandidateSquadron)), kSelSquadron | squadron);
    EXPECT_EQ(candidateToCode(1, static_cast<WORD>(division | kCandidateDivision)),
              kSelArmy | 1u << 12 | division);
    DWORD codes[3] = {};
    // listCursorCandidates takes pixels: (8 * 21, 8 * 11 + 28) is cell (21, 11), and it reports
    // the same three rows in the same order.
    EXPECT_EQ(listCursorCandidates(8 * 21, 8 * 11 + 28, codes), 3);
    EXPECT_EQ(codes[1], kSelFleet | 1u << 12 | fleet);
}

TEST_F(MapCandidatesTest, AnOverrunningDivisionIsFoundTwoCellsFromItsBaseByItsDirection) {
    struct Case {
        int direction;
        int dx, dy;
    };
    // The empty atoll stands at (50, 10).
    for (const Case c : {Case{3, -2, -2}, Case{0, 0, 2}, Case{6, 2, 0}}) {
        const WORD division = divisionAt(1, unit::kUsDivision, base::kEmpty, c.direction, base::kEmpty);
        const std::vector<MapCandidate> rows = at(point(50 + c.dx, 10 + c.dy));
        ASSERT_EQ(rows.size(), 1u) << c.direction;
        EXPECT_EQ(rows[0].index, division | kCandidateDivision);
        // The cell opposite the shown one must be empty. Where an offset is zero, the check moves
        // 3 cells instead so it does not land on the base's own cell. For direction 0, for
        // example, it checks (53, 8).
        EXPECT_TRUE(at(point(50 - c.dx + (c.dx == 0 ? 3 : 0), 10 - c.dy + (c.dy == 0 ? 3 : 0))).empty());
        // Each division is removed before the next case, so every case finds only its own.
        killTroopData(1, division, 0);
    }
}

TEST_F(MapCandidatesTest, ASpotWithMoreDivisionsThanTheArrayHoldsFillsItAndStops) {
    const int capacity = mapCandidateCapacity();
    // The capacity is (6 + 3360) / 3, which is 1122 rows.
    ASSERT_EQ(capacity, (6 + 3360) / 3);
    // More divisions than one country's block holds: every country puts its own there.
    int placed = 0;
    // Divisions are added country by country until 20 more than the capacity exist; a country's
    // block is done when newTroopData returns kNoTroopNumber.
    for (WORD c = 0; c < getSDnumCountry() && placed < capacity + 20; ++c) {
        for (; placed < capacity + 20; ++placed) {
            const WORD troop = newTroopData(c, kCorpsOutsideFleet, unit::kDivision);
            if (troop == kNoTroopNumber) break;
            setTDnoCorps(c, troop, base::kEmpty);
            setTDtype(c, troop, 4);
            // Every division overruns from kEmpty in direction 0, which shows it at (50, 12).
            setTDarmyOverrun(c, troop, base::kEmpty, 0, 1);
        }
    }
    ASSERT_GT(placed, capacity);
    std::vector<MapCandidate> rows;
    // Collection stops at the capacity, and the cursor list reports the same count.
    EXPECT_EQ(collectMapCandidates(point(50, 12), &rows), capacity);
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(capacity));
    DWORD codes[3] = {};
    EXPECT_EQ(listCursorCandidates(8 * 50, 8 * 12 + 28, codes), capacity);
}

TEST_F(MapCandidatesTest, ACarrierWithLessRoomThanTheSelectedAirUnitsNeedIsNotOffered) {
    const WORD fleet = fleetAt(0, 14, 16, unit::kCarrier);
    const WORD big = ship_;
    const WORD small = newTroopData(0, squadron_, unit::kSmallCarrier);
    (void)fleet;
    const WORD fighters = airUnitAt(0, unit::kFighter, base::kHome, 500, 2);
    std::vector<WORD> keys;
    // Both the carrier and the small carrier of the fleet at (14, 16) are offered at (15, 17) to
    // one unit of two fighters.
    EXPECT_EQ(collectAirMoveTargets(0, fighters, point(15, 17), &keys), 2);
    EXPECT_EQ(keys, (std::vector<WORD>{big, small}));
    // A second unit of two fighters listed with it: four places, more than the small carrier has.
    const WORD more = airUnitAt(0, unit::kFighter, base::kHome, 500, 2);
    // With multi-select on, both listed units count: four places, which only the big carrier has.
    setMultiSelect(1);
    addUnitRef(0, fighters);
    addUnitRef(0, more);
    EXPECT_EQ(collectAirMoveTargets(0, fighters, point(15, 17), &keys), 1);
    EXPECT_EQ(keys, std::vector<WORD>{big});
    // Only the seaplane may land on the support ship.
    const WORD tenderFleet = fleetAt(0, 30, 30, unit::kTender);
    (void)tenderFleet;
    const WORD seaplane = airUnitAt(0, unit::kSeaplane, base::kHome, 500, 20);
    setMultiSelect(0);
    clearUnitRefList();
    // At the tender's cell, the seaplane and the two-fighter unit each get one target, and the
    // eleven-fighter unit gets none.
    EXPECT_EQ(collectAirMoveTargets(0, seaplane, point(30, 30), &keys), 1);
    EXPECT_EQ(collectAirMoveTargets(0, fighters, point(30, 30), &keys), 1) << "two places of ten";
    const WORD crowd = airUnitAt(0, unit::kFighter, base::kHome, 500, 11);
    EXPECT_EQ(collectAirMoveTargets(0, crowd, point(30, 30), &keys), 0);
}

TEST_F(MapCandidatesTest, AnAirUnitAtASpotWithOnlyAUsableBaseMovesThereWithoutAList) {
    const WORD fighter = airUnitAt(0, unit::kFighter, base::kHome, 500);
    WORD country = 0, index = fighter;
    // No window: a list would fail to open, so the answer shows that none was needed.
    EXPECT_EQ(listAirMoveTargets(nullptr, 0, 0, basePoint(base::kIsland), &country, &index), 0);
    EXPECT_EQ(country, kCandidateBase);
    EXPECT_EQ(index, base::kIsland);
    std::vector<WORD> keys;
    // The enemy base at Hawaii gives no landing place.
    EXPECT_EQ(collectAirMoveTargets(0, fighter, basePoint(base::kHawaii), &keys), 0) << "an enemy base";
}

TEST_F(MapCandidatesTest, OwnUnitsAreNoAirTargetsUnlessASeaplaneCanRefuelThere) {
    const WORD fighter = airUnitAt(0, unit::kFighter, base::kHome, 500);
    const WORD seaplane = airUnitAt(0, unit::kSeaplane, base::kHome, 500);
    fleetAt(0, 30, 30, unit::kBattleship);
    fleetAt(0, 40, 40, unit::kTender);
    struct Case {
        WORD troop;
        DWORD at;
        int result; // 1: nothing to attack, answered without a list
    };
    // Each case gives 1 with a null window: nothing to attack, so no list is needed. This holds
    // for the battleship and tender cells and for open sea.
    for (const Case c : {Case{fighter, point(30, 30), 1}, Case{seaplane, point(30, 30), 1},
                         Case{fighter, point(40, 40), 1}, Case{seaplane, point(70, 70), 1}}) {
        WORD country = 0, index = c.troop;
        EXPECT_EQ(listAirAttackTargets(nullptr, 0, 0, c.at, &country, &index), c.result);
    }
}

// Rows 1 and 2 are country 0's entries with the 0x4000 bit. They toggle on their own and keep each
// other's marks. Any other row clears every mark and marks only itself, as row 1 shows after row
// 3. Row 9 is past the end and changes nothing.
TEST(CandidateMarks, OwnDivisionsToggleAndAnythingElseStandsAlone) {
    const std::vector<MapCandidate> rows = {
        {kCandidateBase, 3}, {0, 0x4001}, {0, 0x4002}, {1, 0x4003}, {1, 2},
    };
    struct Step {
        int row;
        std::vector<BYTE> marks;
    };
    const Step steps[] = {
        {1, {0, 1, 0, 0, 0}}, {2, {0, 1, 1, 0, 0}}, {1, {0, 0, 1, 0, 0}}, {0, {1, 0, 0, 0, 0}},
        {2, {0, 0, 1, 0, 0}}, {3, {0, 0, 0, 1, 0}}, {1, {0, 1, 0, 0, 0}}, {9, {0, 1, 0, 0, 0}},
    };
    std::vector<BYTE> marks(rows.size(), 0);
    for (const Step& s : steps) {
        markCandidateRow(rows, marks, s.row);
        EXPECT_EQ(marks, s.marks) << "after row " << s.row;
    }
}

// The popups as the player clicks them, with a main window for them.
class CandidateListTest : public MapCandidatesTest {
  protected:
    // Each popup needs the main window open and a 1024 by 768 client size.
    void SetUp() override {
        MapCandidatesTest::SetUp();
        window_.open();
        const WORD client[2] = {1024, 768};
        setMainClientSize(client);
    }
    void TearDown() override {
        // Scheduled clicks are dropped before the window closes, so none fires after the test
        // ends.
        NoticeWindow::headless().clearScheduled();
        window_.close();
        MapCandidatesTest::TearDown();
    }
    // Clicks (client points of the popup) one after another, the last closing it; a picture is
    // taken before the last when named.
    void script(std::vector<POINT> clicks, const char* shot = nullptr, int button = 0) {
        std::uint64_t t = 20;
        for (std::size_t i = 0; i < clicks.size(); ++i, t += 20) {
            const POINT p = clicks[i];
            const bool last = i + 1 == clicks.size();
            NoticeWindow::later(t, [=, this](HWND w) {
                if (w == window_.main() || w == nullptr) return;
                size_ = NoticeWindow::clientSize(w);
                if (last && shot != nullptr && window_.pictures()) NoticeWindow::picture(shot);
                NoticeWindow::clickClient(w, p.x, p.y, last ? button : 0);
            });
        }
    }
    // country_ is reset to 0xFF so that a value left from an earlier pick cannot pass. The result
    // is 0 for a choice and -1 for none.
    int pick(DWORD at, std::vector<POINT> clicks, const char* shot = nullptr) {
        script(std::move(clicks), shot);
        country_ = 0xFF;
        index_ = 0;
        return pickMapCandidate(window_.main(), 100, 100, at, &country_, &index_);
    }
    NoticeWindow window_;
    SIZE size_{0, 0};
    BYTE country_ = 0;
    WORD index_ = 0;
};

// The rows lie 16 pixels apart from y 12, and the three buttons lie on the line at y 115.
constexpr POINT kRow0{20, 12};
constexpr POINT kRow1{20, 28};
constexpr POINT kSelectAll{30, 115};
constexpr POINT kDecide{80, 115};
constexpr POINT kCancel{120, 115};

TEST_F(CandidateListTest, TwoOwnDivisionsGiveTheListWithButtonsAndDecideListsTheMarkedOnes) {
    // Both overrun west of Hawaii (20, 10): shown at (18, 10).
    const WORD first = divisionAt(0, unit::kDivision, base::kHawaii, 2, base::kHawaii);
    const WORD second = divisionAt(0, unit::kDivision, base::kHawaii, 2, base::kHawaii);
    // Row 1 and then row 0 marks both divisions. 決定 answers with the first division, turns
    // multi-select on and lists both in order. The list with buttons is 136 pixels high, against
    // 112 for the plain list.
    EXPECT_EQ(pick(point(18, 10), {kRow1, kRow0, kDecide}, "map_candidates_buttons"), 0);
    EXPECT_EQ(size_.cy, 136);
    EXPECT_EQ(country_, 0);
    EXPECT_EQ(index_, first | kCandidateDivision);
    EXPECT_EQ(checkMultiSelect(), 1u);
    ASSERT_EQ(getUnitRefCount(), 2);
    EXPECT_EQ(getUnitRef(0), first);
    EXPECT_EQ(getUnitRef(1), second);
    setMultiSelect(0);
    clearUnitRefList();
    // 決定 with nothing marked, and 取消 after marking everything, choose nothing.
    EXPECT_EQ(pick(point(18, 10), {kDecide}), -1);
    EXPECT_EQ(pick(point(18, 10), {kSelectAll, kCancel}), -1);
    EXPECT_EQ(getUnitRefCount(), 0);
    EXPECT_EQ(checkMultiSelect(), 0u);
    // 全選択 then 決定: the first division, both listed.
    EXPECT_EQ(pick(point(18, 10), {kSelectAll, kDecide}), 0);
    EXPECT_EQ(getUnitRefCount(), 2);
}

// Return is the list's drawn 決定.
TEST_F(CandidateListTest, ReturnIsTheListsDecide) {
    divisionAt(0, unit::kDivision, base::kHawaii, 2, base::kHawaii);
    divisionAt(0, unit::kDivision, base::kHawaii, 2, base::kHawaii);
    // 全選択 is clicked, and Return is sent at 60 ms. If Return did nothing, the right click at 300
    // ms would cancel, giving -1 and failing the check.
    script({kSelectAll});
    NoticeWindow::later(60, [](HWND) {
        using K = platform::InputEvent::Kind;
        auto& headless = NoticeWindow::headless();
        headless.injectAt(headless.now(), {K::KeyDown, 0, 0, 0, VK_RETURN, {}});
        headless.injectAt(headless.now() + 1, {K::KeyUp, 0, 0, 0, VK_RETURN, {}});
    });
    // Should Return do nothing, the right button cancels.
    NoticeWindow::later(300, [](HWND w) { NoticeWindow::clickClient(w, 2, 2, 1); });
    country_ = 0xFF;
    EXPECT_EQ(pickMapCandidate(window_.main(), 100, 100, point(18, 10), &country_, &index_), 0);
    EXPECT_EQ(getUnitRefCount(), 2);
    setMultiSelect(0);
    clearUnitRefList();
}

TEST_F(CandidateListTest, OneOwnDivisionAndAnEnemyFleetGiveThePlainList) {
    const WORD division = divisionAt(0, unit::kDivision, base::kHawaii, 2, base::kHawaii);
    // The enemy fleet stands on the cell where the division is shown, so row 0 is the fleet and no
    // multi-select is set.
    const WORD enemy = fleetAt(1, 18, 10, unit::kUsDestroyer);
    (void)division;
    // The fleet comes before the division.
    EXPECT_EQ(pick(point(18, 10), {kRow0}, "map_candidates_plain"), 0);
    EXPECT_EQ(size_.cy, 112);
    EXPECT_EQ(country_, 1);
    EXPECT_EQ(index_, enemy);
    EXPECT_EQ(checkMultiSelect(), 0u);
    // A right click closes it without a choice.
    script({{20, 12}}, nullptr, 1);
    EXPECT_EQ(pickMapCandidate(window_.main(), 100, 100, point(18, 10), &country_, &index_), -1);
}

// The seaplane is offered its own fleet with the tender, and row 0 answers 0 with country 0. A
// right click instead answers 2.
TEST_F(CandidateListTest, ASeaplaneIsOfferedItsOwnFleetWithASupportShip) {
    const WORD seaplane = airUnitAt(0, unit::kSeaplane, base::kHome, 500);
    const WORD fleet = fleetAt(0, 40, 40, unit::kTender);
    script({kRow0});
    WORD country = 0, index = seaplane;
    EXPECT_EQ(listAirAttackTargets(window_.main(), 100, 100, point(40, 40), &country, &index), 0);
    EXPECT_EQ(country, 0);
    EXPECT_EQ(index, fleet);
    script({{5, 5}}, nullptr, 1);
    index = seaplane;
    EXPECT_EQ(listAirAttackTargets(window_.main(), 100, 100, point(40, 40), &country, &index), 2);
}

// The warning is given by the staff officer of portrait 26, drawn framed at (16, 32) beside the text.
TEST_F(CandidateListTest, TheStayRiskWarningShowsItsSpeakersPortrait) {
    // The check needs the window pictures and the portrait file; without them it is skipped.
    if (!window_.pictures() || findGameFile("MAN.KTQ").empty())
        QORV_MISSING("the portraits in the build's data tree");
    airUnitAt(0, unit::kFighter, base::kBritish, 500);
    std::vector<COLORREF> shown;
    std::vector<COLORREF> portrait;
    // The popup's pixels at the portrait's frame are compared with the same frame drawn by
    // drowADgraph for portrait 26. The click at (320, 106) then closes the warning.
    NoticeWindow::later(20, [&](HWND w) {
        if (w == window_.main() || w == nullptr) return;
        shown = qorv::test::windowPixels(w, 16, 32, kPortraitSize, kPortraitSize);
        portrait = qorv::test::referencePixels(w, 16, 32, kPortraitSize, kPortraitSize,
                                               [] { drowADgraph(16, 32, 26, 1); });
        NoticeWindow::clickClient(w, 320, 106);
    });
    EXPECT_EQ(confirmStayTroopRisk(window_.main(), 0, 2, 1), 0);
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(kPortraitSize * kPortraitSize));
    EXPECT_EQ(shown, portrait);
}

class MapOrdersGallery : public CandidateListTest {};

// The item at y 45 answers 1, the one at y 20 answers 0, and a right click answers -1.
TEST_F(MapOrdersGallery, TheDayOrNightMenuAnswersItsItem) {
    script({{30, 45}}, "map_orders_day_night");
    EXPECT_EQ(selectDayNightBattle(window_.main(), 200, 200), 1);
    script({{30, 20}});
    EXPECT_EQ(selectDayNightBattle(window_.main(), 200, 200), 0);
    script({{5, 5}}, nullptr, 1);
    EXPECT_EQ(selectDayNightBattle(window_.main(), 200, 200), -1);
}

TEST_F(MapOrdersGallery, TheBerthMenuMarksTheWaypointAsABerth) {
    // No prompt callbacks are set, so the berth menu opens as a real popup that the script can
    // click.
    setMapOrderPrompts(nullptr);
    const WORD fleet = fleetAt(0, 8, 12, unit::kBattleship);
    setUDdayStep(0);
    setSelectedUnit(0, fleet);
    setViewMode(kViewFleetPick);
    saveRouteForPick(0, fleet);
    // The menu's first item, "する", under its title.
    script({{30, 50}}, "map_orders_berth");
    // The order to the home base stores the berth flag on target 1 and returns the view to the
    // plain map.
    checkMoveOrder(200, 200, 0, fleet, basePoint(base::kHome), kSelBase | base::kHome);
    DWORD stored = 0;
    getFDstrTarget(0, fleet, 1, &stored);
    EXPECT_EQ(stored, basePoint(base::kHome) | kWaypointBerth);
    EXPECT_EQ(getViewMode(), kViewPlainMap);
}

TEST_F(MapOrdersGallery, TheStayRiskWarningGoesOnOnlyWithItsExecuteButton) {
    airUnitAt(0, unit::kFighter, base::kBritish, 500);
    struct Case {
        POINT click;
        int button;
        int result;
    };
    // Only the execute button at (260, 106) answers 1; the other button and a right click both
    // answer 0. The dialog is 376 pixels wide each time.
    const Case cases[] = {{{260, 106}, 0, 1}, {{320, 106}, 0, 0}, {{100, 60}, 1, 0}};
    bool first = true;
    for (const Case& c : cases) {
        script({c.click}, first ? "stay_risk_dialog" : nullptr, c.button);
        first = false;
        EXPECT_EQ(confirmStayTroopRisk(window_.main(), 0, 2, 1), c.result);
        EXPECT_EQ(size_.cx, 376);
    }
    // Nothing at the other country's bases: no question at all.
    EXPECT_EQ(confirmStayTroopRisk(window_.main(), 0, 1, 0), 1);
}

} // namespace
