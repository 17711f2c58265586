// The battle reports: the result report's rows and size, the pictures of the battle-occurred,
// annihilation and occupation reports and where they stand, and how each report closes.
#include "battleui/battle_reports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/base_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "platform/sys/cp932.h"
#include "platform/win/dialog.h"
#include "platform/win/system_metrics.h"
#include "platform/win/window.h"
#include "platform/win/window_system.h"
#include "shell/floating_windows.h"
#include "shell/startup.h"
#include "support/combat_fixture.h"
#include "support/notice_fixture.h"
#include "support/test_env.h"
#include "tactics/battle_setup.h"

namespace {

using qorv::test::NoticeWindow;

// Base index as the base table takes it; setUDselBase takes it plus one, so kForeignBase + 1 puts
// the battle at this base and 0 puts it at sea.
constexpr WORD kForeignBase = 1; // グレイヘイヴン (GRH), America's
// All zeros: no base changed hands, so base rows follow the base's owner as it stands now.
constexpr BaseCapture kNoCapture{0, 0, 0};

class BattleReportsTest : public qorv::test::CombatTest {
  protected:
    // The fleet data is made before the main window and freed after it closes. The global classes
    // are registered so the reports' picture windows can be made and then found by look. Countries
    // 0 and 1 get the relation 3 toward each other, in both directions.
    void SetUp() override {
        CombatTest::SetUp();
        ASSERT_EQ(allocFleetData(), 1);
        window_.open();
        ASSERT_EQ(registerGlobalClasses(nullptr), 1);
        setCDdiplo(0, 1, 3);
        setCDdiplo(1, 0, 3);
    }
    void TearDown() override {
        window_.close();
        freeFleetData();
        CombatTest::TearDown();
    }

    // Label, building and text are joined by bars, so a counted row with no building shows two
    // bars side by side, as in "戦艦||沈没2".
    static std::vector<std::string> texts(const std::vector<BattleResultRow>& rows) {
        std::vector<std::string> out;
        for (const BattleResultRow& r : rows)
            out.push_back(cp932ToUtf8(r.label) + "|" + cp932ToUtf8(r.building) + "|" + cp932ToUtf8(r.text));
        return out;
    }
    // Building names are read from the table rather than written out, so the expected base rows
    // hold whatever the data gives.
    static std::string buildingName(WORD base, WORD b) {
        char name[32] = {};
        getBdDsName(base, b, name);
        return cp932ToUtf8(name);
    }

    // The report's pictures as they stand while it waits (their screen rectangles), the report's
    // own rectangle and client size; the report is closed by a left click in it.
    struct Shown {
        std::vector<RECT> pictures;
        RECT report{};
        SIZE client{};
        bool opened = false;
    };
    // Schedules a look at the window that is up once the delay of 20 has passed, while the
    // report's own wait runs. shown is captured by reference, so each show call must come straight
    // after look. Only a dialog counts as opened; with none up, nothing is recorded and no click
    // is made.
    static void look(Shown& shown, int clickX = 20, int clickY = 20) {
        NoticeWindow::later(20, [&shown, clickX, clickY](HWND w) {
            shown.opened = w != nullptr && dialogTemplateId(w) != 0;
            if (!shown.opened) return;
            GetWindowRect(w, &shown.report);
            shown.client = NoticeWindow::clientSize(w);
            for (HWND top : platform::windowSystem().topLevels) {
                const platform::WindowRecord* r = platform::windowSystem().find(top);
                // A picture is a visible top-level window whose class name begins with
                // QorvGlobalWindowClass; rfind at position 0 is a prefix test.
                if (r == nullptr || !r->windowClass || !IsWindowVisible(top) ||
                    r->windowClass->name.rfind("QorvGlobalWindowClass", 0) != 0)
                    continue;
                RECT rect{};
                GetWindowRect(top, &rect);
                shown.pictures.push_back(rect);
            }
            NoticeWindow::clickClient(w, clickX, clickY);
        });
    }
    // The report pictures need both data files; if either is absent, the test stops through
    // QORV_MISSING.
    static void pictureDataOrMissing() {
        if (!std::filesystem::exists(std::filesystem::path(QORV_DATA_DIR) / "game/STARTFT.KTQ") ||
            !std::filesystem::exists(std::filesystem::path(QORV_DATA_DIR) / "game/EVGRP01.KTQ"))
            QORV_MISSING("the build's data tree is not made");
    }

    NoticeWindow window_;
};

TEST_F(BattleReportsTest, TheResultRowsAreTheCountedCategoriesAndTheDamagedBuildingsOfTheSidesBase) {
    // Losses and results: two battleships and an air unit's aircraft of the player's, a cruiser,
    // aircraft and men of America's.
    addUDlossCount(0, 0x81, 2);
    // 0x45 is counted for both sides, 7 for side 0 and 30 for side 1, and each count shows only in
    // its own side's rows.
    addUDlossCount(0, 0x45, 7);
    addUDlossCount(1, 0x85, 1);
    addUDlossCount(1, 0x45, 30);
    addUDlossCount(1, 1, 500);
    setUDselBase(kForeignBase + 1);
    // The foreign base's first building is down to 1 of 1000; its second is wrecked; its third has
    // no maximum to fall short of.
    setBdDmaxEndu(kForeignBase, 0, 1000);
    // 1 standing of 1000 is 99.9 percent destroyed, and the row shows 99: the percentage is cut
    // down, not rounded.
    setBdDendurance(kForeignBase, 0, 1);
    const std::string first = buildingName(kForeignBase, 0), second = buildingName(kForeignBase, 1);
    // Side 0's rows are its own counts, worded as sunk and lost; the base is side 1's, so no
    // building rows follow here.
    EXPECT_EQ(texts(battleResultRows(0, kNoCapture)),
              (std::vector<std::string>{"戦艦||沈没2", "航空機||損失7"}));
    // The same kinds of count read as results for side 1. Its base's damaged buildings follow
    // under the short name GRH; the second reads as wrecked, and the third, with no maximum, gives
    // no row.
    EXPECT_EQ(texts(battleResultRows(1, kNoCapture)),
              (std::vector<std::string>{"重巡洋艦||撃沈1", "航空機||撃墜30", "陸上部隊||撃滅500",
                                        "GRH|" + first + "|破壊度99％", "GRH|" + second + "|壊滅"}));
    // 125 of 500: a quarter standing.
    setBdDmaxEndu(kForeignBase, 0, 500);
    // (500 - 125) * 100 / 500 = 75; index 3 is the first building's row.
    setBdDendurance(kForeignBase, 0, 125);
    EXPECT_EQ(texts(battleResultRows(1, kNoCapture))[3], "GRH|" + first + "|破壊度75％");
}

TEST_F(BattleReportsTest, ABaseThatChangedHandsIsReportedByItsOwnerBeforeTheBattle) {
    setUDselBase(kForeignBase + 1);
    struct Case {
        const char* what;
        BYTE ownerNow;
        BaseCapture capture;
        WORD sideWithTheBase;
    } const cases[] = {
        {"the player took the enemy's base: the player's results", 0, {1, 1, 0}, 1},
        {"the enemy took the player's base: the player's losses", 1, {1, 0, 1}, 0},
        {"the enemy's base held: the player's results", 1, kNoCapture, 1},
        {"the player's base held: the player's losses", 0, kNoCapture, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The capture decides, not ownerNow. In the first case the player now holds the base, yet
        // the rows go to side 1, which held it before the battle. No loss is counted in this test,
        // so both rows are the base's.
        setBDnoCountry(kForeignBase, c.ownerNow);
        EXPECT_EQ(battleResultRows(c.sideWithTheBase, c.capture).size(), 2u);
        EXPECT_TRUE(battleResultRows(static_cast<WORD>(1 - c.sideWithTheBase), c.capture).empty());
    }
    // A battle at sea has no base rows.
    setUDselBase(0);
    EXPECT_TRUE(battleResultRows(1, kNoCapture).empty());
}

TEST_F(BattleReportsTest, TheResultReportIsSixteenPixelsARowAndClosesOnItsButtonOrAClick) {
    struct Case {
        const char* what;
        WORD side;
        int clickX, clickY; // in the report's client area
        int height;
    } const cases[] = {
        {"no losses, its button", 0, 208 + 18, 70 - 30 + 9, 70},
        {"no results, a click on the field", 1, 100, 30, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shown shown;
        // The first click falls inside the button at x 208, whose top is 30 above the bottom of
        // the 70-high client; the second falls on the field clear of it. Either one closes the
        // report.
        look(shown, c.clickX, c.clickY);
        showBattleResultReport(window_.main(), c.side);
        NoticeWindow::headless().clearScheduled();
        ASSERT_TRUE(shown.opened);
        // 256 wide whatever the rows. With no row the client is 70 high, 16 more than the 54 that
        // rows are added to below.
        EXPECT_EQ(shown.client.cx, 256);
        EXPECT_EQ(shown.client.cy, c.height);
        // The main client is 1024 wide at the origin, so a centred report has its middle at 512.
        EXPECT_EQ((shown.report.left + shown.report.right) / 2, 512) << "centred on the main window";
        EXPECT_TRUE(shown.pictures.empty());
    }
    EXPECT_EQ(cp932ToUtf8(battleResultNothing(0)), "戦闘による損失はありません");
    EXPECT_EQ(cp932ToUtf8(battleResultNothing(1)), "戦果はありません");
    EXPECT_NE(battleResultTitle(0), battleResultTitle(1));
    // Three rows.
    addUDlossCount(0, 0x81, 1);
    addUDlossCount(0, 0x20, 1);
    addUDlossCount(0, 1, 10);
    Shown shown;
    look(shown);
    showBattleResultReport(window_.main(), 0);
    // Three rows of 16 over the fixed 54 make 102.
    EXPECT_EQ(shown.client.cy, 16 * 3 + 54);
}

TEST_F(BattleReportsTest, TheBattleOccurredReportShowsAPictureForEachKindOfAttacker) {
    pictureDataOrMissing();
    // Each picture is 200 by 120 in client size plus the dialog frames. It is centred on row 384
    // of the 768-high main client, so its top is y0 = 384 - h / 2.
    const int w = 200 + 2 * GetSystemMetrics(SM_CXDLGFRAME);
    const int h = 120 + 2 * GetSystemMetrics(SM_CYDLGFRAME);
    const int reportWidth = 160 + 2 * GetSystemMetrics(SM_CXDLGFRAME);
    const int y0 = 384 - h / 2;
    // By the case names, bit 1 is ships, 2 divisions and 4 aircraft. A pair stands 208 apart,
    // centred on 512, and its report is centred under their 200 + 208 = 408 span, (408 - 160) / 2
    // in. With three pictures, the first stands in the middle and the others 208 to either side.
    struct Case {
        const char* what;
        BYTE kinds;
        std::vector<int> lefts; // of the pictures, in bit order
        int reportLeft;
    } const cases[] = {
        {"ships alone", 1, {512 - w / 2}, 512 - w / 2 + (w - reportWidth) / 2},
        {"aircraft alone", 4, {512 - w / 2}, 512 - w / 2 + (w - reportWidth) / 2},
        {"ships and divisions, side by side", 3, {512 - w, 512 - w + 208}, 512 - w + (408 - 160) / 2},
        {"all three: the second left of the first, the third right of it",
         7,
         {512 - w / 2, 512 - w / 2 - 208, 512 - w / 2 + 208},
         512 - w / 2 + (w - reportWidth) / 2},
    };
    // Any point will do; it goes with the 0 before it, a battle at sea.
    const WORD point[2] = {123, 45};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gAttackerKinds = c.kinds;
        Shown shown;
        look(shown);
        showBattleOccurredReport(window_.main(), 0, point);
        NoticeWindow::headless().clearScheduled();
        ASSERT_TRUE(shown.opened);
        // The lefts are compared sorted, so the order in which windows are listed does not matter.
        ASSERT_EQ(shown.pictures.size(), c.lefts.size());
        std::vector<int> lefts;
        for (const RECT& r : shown.pictures) {
            EXPECT_EQ(r.top, y0);
            EXPECT_EQ(r.right - r.left, w);
            EXPECT_EQ(r.bottom - r.top, h);
            lefts.push_back(r.left);
        }
        std::vector<int> expected = c.lefts;
        std::sort(expected.begin(), expected.end());
        std::sort(lefts.begin(), lefts.end());
        EXPECT_EQ(lefts, expected);
        EXPECT_EQ(shown.report.left, c.reportLeft);
        // The report stands 16 below the pictures: y0 + h + 16 = y0 + 136 + 2 * frame.
        EXPECT_EQ(shown.report.top, y0 + 136 + 2 * GetSystemMetrics(SM_CYDLGFRAME));
        EXPECT_EQ(shown.client.cx, 160);
        EXPECT_EQ(shown.client.cy, 86);
        EXPECT_EQ(countGlobalWindows(), 0) << "the pictures go with the report";
    }
    // No force of a known kind: nothing is shown.
    gAttackerKinds = 0;
    Shown shown;
    look(shown);
    showBattleOccurredReport(window_.main(), 0, point);
    NoticeWindow::headless().clearScheduled();
    // With no kind bit set, no dialog comes up, so look's callback leaves opened false.
    EXPECT_FALSE(shown.opened);
}

TEST_F(BattleReportsTest, TheAnnihilationAndOccupationReportsStandBelowTheirPictures) {
    pictureDataOrMissing();
    const int fx = GetSystemMetrics(SM_CXDLGFRAME), fy = GetSystemMetrics(SM_CYDLGFRAME);
    const WORD fleet = newFleetData(0);
    ASSERT_LT(fleet, kFleetsPerCountry);
    setFDsName(0, fleet, sj("第二水雷戦隊"));
    {
        SCOPED_TRACE("annihilated");
        Shown shown;
        look(shown);
        showAnnihilatedReport(window_.main(), 0, fleet);
        ASSERT_EQ(shown.pictures.size(), 1u);
        // The main client is 768 high: the picture ends 16 above its middle, the report 16 below.
        EXPECT_EQ(shown.pictures[0].left, 512 - (200 + 2 * fx) / 2);
        EXPECT_EQ(shown.pictures[0].top, 384 - (120 + 2 * fy) - 16);
        EXPECT_EQ(shown.report.top, 384 + 16);
        EXPECT_EQ(shown.report.left, 512 - (160 + 2 * fx) / 2);
        EXPECT_EQ(countGlobalWindows(), 0);
    }
    for (DWORD occupied : {DWORD{1}, DWORD{0}}) {
        SCOPED_TRACE(occupied == 1 ? "occupied" : "fallen");
        Shown shown;
        look(shown);
        showOccupationReport(kForeignBase, occupied);
        ASSERT_EQ(shown.pictures.size(), 1u);
        // The occupation picture is 240 by 160 plus frames for both the occupied and the fallen
        // case. Its report stands 16 below the middle, as the annihilation one does.
        EXPECT_EQ(shown.pictures[0].right - shown.pictures[0].left, 240 + 2 * fx);
        EXPECT_EQ(shown.pictures[0].top, 384 - (160 + 2 * fy) - 16);
        EXPECT_EQ(shown.report.top, 384 + 16);
        EXPECT_EQ(countGlobalWindows(), 0);
    }
}

// The reports over the main window, for a person to look at.
class BattleReportsGallery : public BattleReportsTest {};

TEST_F(BattleReportsGallery, EachReportAsShown) {
    pictureDataOrMissing();
    if (!window_.pictures()) QORV_MISSING("the build's data tree is not made");
    // Each shot is scheduled before its report opens, takes the picture while the report waits,
    // and closes it with a click, so every report needs its own shoot first.
    auto shoot = [](const std::string& name) {
        NoticeWindow::later(20, [name](HWND w) {
            EXPECT_TRUE(NoticeWindow::picture(name));
            NoticeWindow::clickClient(w, 20, 20);
        });
    };
    addUDlossCount(0, 0x81, 2);
    addUDlossCount(1, 0x45, 30);
    setUDselBase(kForeignBase + 1);
    gAttackerKinds = 7;
    shoot("battle_occurred_report");
    // Here the battle is at the foreign base, given in its + 1 form, with no point.
    showBattleOccurredReport(window_.main(), kForeignBase + 1, nullptr);
    shoot("battle_result_report_1");
    showBattleResultReport(window_.main(), 1);
    shoot("battle_result_report_0");
    showBattleResultReport(window_.main(), 0);
    const WORD fleet = newFleetData(0);
    ASSERT_LT(fleet, kFleetsPerCountry);
    setFDsName(0, fleet, sj("第二水雷戦隊"));
    shoot("annihilated_report");
    showAnnihilatedReport(window_.main(), 0, fleet);
    shoot("occupation_report");
    showOccupationReport(kForeignBase, 1);
}

} // namespace
