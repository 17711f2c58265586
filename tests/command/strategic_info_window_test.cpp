// The strategic information window over the notice fixture's main window: which notices repaint
// which pane, what the panes show by the day step and the view mode, and how the cursor lines move
// into the window.
#include "command/strategic_info_window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Class/window_handles.h"
#include "command/strategic_side_windows.h"
#include "data/country_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "strategy/map_commands.h"
#include "strategy/map_orders.h"
#include "strategy/status_windows.h"
#include "strategy/unit_notices.h"
#include "support/notice_fixture.h"
#include "support/test_env.h"
#include "support/window_pixels.h"

namespace {

using qorv::test::referencePixels;
using qorv::test::windowPixels;

constexpr COLORREF kWhite = PALETTERGB(255, 255, 255);

class StrInfoWindowTest : public qorv::test::NoticeTest {
  protected:
    void SetUp() override {
        NoticeTest::SetUp();
        const auto dir = qorv::test::makeScratchDir("str_info_window");
        gIniPath = (dir / "qorv.ini").string();
        std::filesystem::remove(dir / "qorv.ini");
        WNDCLASSA wc{};
        wc.lpfnWndProc = strInfoWindowProc;
        wc.lpszClassName = getWindowClassName(kStrInfoSlot);
        RegisterClassA(&wc);
        info_ = openStrInfo();
        ASSERT_NE(info_, nullptr);
    }
    // The panes are compared as drawn: without the palette, the backgrounds and the fonts of the
    // data tree every text would be black on black.
    bool drawn() const { return pictures(); }
    void TearDown() override {
        if (IsWindow(info_)) DestroyWindow(info_);
        NoticeTest::TearDown();
    }
    // The pane's inside painted over, so that a repaint shows.
    void smear(int x, int y, int width, int height) {
        PaletteDrawing drawing(info_);
        fillBox(x, y, width, height, PALETTERGB(0, 0, 255));
    }
    HWND info_ = nullptr;
};

TEST_F(StrInfoWindowTest, ThePositionPaneRepaintsANewCellAndTheSameCellOnlyWhenForced) {
    if (!drawn()) QORV_MISSING("the build's data tree is not made");
    struct Case {
        const char* what;
        WORD x, y;
        WPARAM force;
        bool repainted;
    };
    const Case cases[] = {
        {"a first cell", 10, 20, 0, true},
        {"the same cell", 10, 20, 0, false},
        {"the same cell forced", 10, 20, 1, true},
        {"another column", 11, 20, 0, true},
        {"another row", 11, 21, 0, true},
        {"no cell", 0xFFFF, 0xFFFF, 0, true},
        {"still no cell", 0xFFFF, 0xFFFF, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        smear(232, 8, 56, 16);
        const auto smeared = windowPixels(info_, 232, 8, 56, 16);
        SendMessageA(info_, kMsgInfoPositionPane, c.force, MAKELPARAM(c.x, c.y));
        EXPECT_EQ(windowPixels(info_, 232, 8, 56, 16) != smeared, c.repainted);
    }
    // What it shows: the cell, or the dashes without one.
    SendMessageA(info_, kMsgInfoPositionPane, 1, MAKELPARAM(7, 399));
    const auto shown = windowPixels(info_, 232, 8, 56, 16);
    EXPECT_EQ(shown, referencePixels(info_, 232, 8, 56, 16, [] {
                  fillBox(232, 8, 56, 16, PALETTERGB(0, 0, 0));
                  drawText(232, 8, "  7.399", PALETTERGB(32, 192, 48));
              }));
}

TEST_F(StrInfoWindowTest, TheModeAndStatusPanesFollowTheDayStepAndTheViewMode) {
    if (!drawn()) QORV_MISSING("the build's data tree is not made");
    struct Case {
        BYTE viewMode;
        BYTE step;
        const char* mode;
        COLORREF modeColour;
        const char* status;
    };
    const COLORREF green = PALETTERGB(32, 192, 48), amber = PALETTERGB(255, 192, 48);
    const Case cases[] = {
        {1, 0, "移動／編成", green, "移動目標設定中"},
        {1, 3, "戦闘指示", amber, "攻撃目標設定中"},
        {7, 0, "移動／編成", green, "航空隊移動目標基地設定中"},
        {7, 3, "戦闘指示", amber, "航空隊攻撃目標設定中"},
        {8, 0, "移動／編成", green, "航空隊索敵範囲設定中"},
        {8, 3, "戦闘指示", amber, "航空隊索敵範囲設定中"},
        {0, 3, "戦闘指示", amber, ""},
    };
    // A pick stands for the unit selected on the map (its route's length shows in the pane).
    setSelectedUnit(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.viewMode) + " " + std::to_string(c.step));
        setViewMode(c.viewMode);
        setUDdayStep(c.step);
        smear(144, 8, 80, 16);
        smear(8, 32, 192, 16);
        SendMessageA(info_, kMsgInfoModePane, 0, 0);
        SendMessageA(info_, kMsgInfoStatusPane, 0, 0);
        const auto mode = windowPixels(info_, 144, 8, 80, 16);
        const auto status = windowPixels(info_, 8, 32, 192, 16);
        EXPECT_EQ(mode, referencePixels(info_, 144, 8, 80, 16, [&] {
                      fillBox(144, 8, 80, 16, PALETTERGB(0, 0, 0));
                      drawText(144, 8, sj(c.mode), c.modeColour);
                  }));
        EXPECT_EQ(status, referencePixels(info_, 8, 32, 192, 16, [&] {
                      fillWinBack(8, 32, 192, 16);
                      drawText(8, 32, sj(c.status), kWhite);
                  }));
    }
}

TEST_F(StrInfoWindowTest, TheCursorLinesMoveIntoTheWindowOnceAndTheStatusLineWhole) {
    // The longest status, sixteen full-width characters, fills the 32 pending bytes, and the window
    // shows them all.
    const std::string longest = "目標が複数あるため確定できません";
    setCursorLine(0, sj("第一艦隊"));
    setCursorLine(1, sj("  空母2 戦艦1"));
    setCursorLine(kCursorStatusLine, sj(longest.c_str()));
    setCursorLineColor(0x021414C8);
    notifyCursorLines();
    EXPECT_EQ(cp932ToUtf8(getStrInfoShownLine(0)), "第一艦隊");
    EXPECT_EQ(cp932ToUtf8(getStrInfoShownLine(1)), "  空母2 戦艦1");
    EXPECT_EQ(cp932ToUtf8(getStrInfoShownLine(kCursorStatusLine)), longest);
    EXPECT_EQ(getStrInfoShownColor(), 0x021414C8u);
    for (int line = 0; line < kCursorLineCount; ++line)
        EXPECT_STREQ(getCursorLine(line), "") << "emptied by the copy: " << line;

    // The same text again is not told: it stays pending, and the window keeps what it shows.
    setCursorLine(0, sj("第一艦隊"));
    setCursorLine(1, sj("  空母2 戦艦1"));
    setCursorLine(kCursorStatusLine, sj(longest.c_str()));
    notifyCursorLines();
    EXPECT_EQ(cp932ToUtf8(getCursorLine(0)), "第一艦隊");
    // A change is told.
    setCursorLine(1, sj("  空母3"));
    notifyCursorLines();
    EXPECT_STREQ(getCursorLine(0), "");
    EXPECT_EQ(cp932ToUtf8(getStrInfoShownLine(1)), "  空母3");
}

// However a pick ends, what it told of the pointer goes with it: the status line under the cursor
// lines, the distance to the cursor and the route's length, each cleared in the window at once,
// without waiting for the pointer to move over the map again.
TEST_F(StrInfoWindowTest, EveryEndOfAPickClearsItsStatusLineAndItsDistances) {
    struct Case {
        const char* what;
        BYTE viewMode;
        BYTE step;
        const char* status;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"a route given", kViewFleetPick, 0, "移動指定可能です", [] { issueTargetOrder(); }},
        {"a route stepped back out of", kViewFleetPick, 0, "移動不可能な地点が間にあります",
         [] { stepBackTargetPick(); }},
        {"an attack pick stepped back out of", kViewFleetPick, 3, "攻撃範囲外です",
         [] { stepBackTargetPick(); }},
        {"an attack given", kViewFleetPick, 3, "攻撃可能です", [] { issueTargetOrder(); }},
        {"an air pick ended", kViewAirPick, 0, "航空隊", [] { endTargetPick(); }},
        {"a division pick ended", kViewDivisionPick, 0, "師団", [] { endDivisionTargetPick(); }},
    };
    // The pick's unit: its route's length and its distance to the cursor show while it lasts.
    setSelectedUnit(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setUDdayStep(c.step);
        setViewMode(c.viewMode);
        setPickWaypoints(kNoWaypointYet);
        setPickOrigin(kOriginOwn, 0);
        setDivisionPickMode(2);
        SendMessageA(info_, kMsgInfoPositionPane, 1, MAKELPARAM(40, 30));
        SendMessageA(info_, kMsgInfoDistancePane, 0, 0);
        SendMessageA(info_, kMsgInfoStatusPane, 0, 0);
        setCursorLine(0, sj("第一艦隊"));
        setCursorLine(kCursorStatusLine, sj(c.status));
        notifyCursorLines();
        ASSERT_EQ(cp932ToUtf8(getStrInfoShownLine(kCursorStatusLine)), c.status);
        const auto blackDistance = [] { fillBox(264, 32, 64, 16, PALETTERGB(0, 0, 0)); };
        if (drawn() && c.viewMode != kViewDivisionPick) {
            const auto distance = windowPixels(info_, 264, 32, 64, 16);
            ASSERT_NE(distance, referencePixels(info_, 264, 32, 64, 16, blackDistance))
                << "no distance shown to be cleared";
            // The reference was drawn over it: the pane as the pick shows it again.
            SendMessageA(info_, kMsgInfoDistancePane, 0, 0);
        }

        c.end();
        EXPECT_EQ(getViewMode(), kViewPlainMap);
        for (int line = 0; line < kCursorLineCount; ++line)
            EXPECT_STREQ(getStrInfoShownLine(line), "") << line;
        if (!drawn()) continue;
        // Each pane as the window shows it, then as it shows nothing.
        const auto distance = windowPixels(info_, 264, 32, 64, 16);
        const auto status = windowPixels(info_, 8, 32, 248, 16);
        const auto text = windowPixels(info_, 8, 56, 320, 48);
        EXPECT_EQ(distance, referencePixels(info_, 264, 32, 64, 16, blackDistance));
        EXPECT_EQ(status, referencePixels(info_, 8, 32, 248, 16, [] { fillWinBack(8, 32, 248, 16); }));
        EXPECT_EQ(text, referencePixels(info_, 8, 56, 320, 48, [] { fillWinBack(8, 56, 320, 48); }));
    }
}

// The industry figure at the line's end is shown too (40,000 points make a full month for country 1).
TEST_F(StrInfoWindowTest, ThePowerLineStandsOnTheThirdRowWithItsIndustryFigure) {
    if (!drawn()) QORV_MISSING("the build's data tree is not made");
    setCDcPoint(1, 1234);
    setCDprofPoint(1, 20000);
    showCDpowerLine(1);
    const std::string shown = cp932ToUtf8(getStrInfoShownLine(kCursorStatusLine));
    EXPECT_EQ(shown, "国力Ｐ    1234  工業力 50％");
    EXPECT_STREQ(getCursorLine(kCursorStatusLine), "");
    const auto third = windowPixels(info_, 8, 88, 320, 16);
    EXPECT_EQ(third, referencePixels(info_, 8, 88, 320, 16, [&] {
                  fillWinBack(8, 88, 320, 16);
                  drawText(8, 88, sj(shown.c_str()), kWhite);
              }));
    // The first two rows are empty.
    const auto first = windowPixels(info_, 8, 56, 320, 32);
    EXPECT_EQ(first, referencePixels(info_, 8, 56, 320, 32, [] { fillWinBack(8, 56, 320, 32); }));
}

} // namespace
