// The order phase's design command through the real main window: its menu, the two refusals, and
// the ship design mode, which here is left at its first menu and gives the player back to the map
// without a design.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Class/window_handles.h"
#include "data/country_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "game/game_modes.h"
#include "game/scenario_loading.h"
#include "game/strategic_mode.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_box.h"
#include "shell/notices.h"
#include "shell/popup_menus.h"
#include "shell/settings.h"
#include "shipyard/yard_commands.h"
#include "strategy/command_bar.h"
#include "strategy/day_cycle.h"
#include "strategy/main_mode.h"
#include "strategy/map_scroll_bars.h"
#include "strategy/strategic_map_view.h"
#include "support/main_window_fixture.h"
#include "support/menu_clicks.h"
#include "support/quiet_day_phases.h"

namespace {

// What the ship design mode was entered with, and whether the map was down meanwhile.
struct DesignEntry {
    // The lParam of the mode-enter message, checked below against kMsgDesignDone or
    // kMsgDesignRequest.
    LPARAM argument;
    // True when the map's horizontal scroll bar is gone at entry, which the tests read as the map
    // being down.
    bool mapClosed;
};
// Cleared in SetUp, and filled by the handler installed for mode 3.
std::vector<DesignEntry> gDesignEntries;

// Records each entry, then hands every message on to the real design mode so it behaves as usual.
LRESULT watchDesignMode(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled) {
    if (message == kMsgModeEnter) gDesignEntries.push_back({lParam, getMapHScrollBar() == nullptr});
    return shipDesignModeProc(window, message, wParam, lParam, handled);
}

class DesignCommandTest : public qorv::test::MainWindowFixture {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        openMainWindow("design_command");
        // Every later step needs the main window, so setup stops here if opening it failed.
        if (HasFatalFailure()) return;
        clearUserData();
        ASSERT_TRUE(loadScenarioNo(1));
        gDesignEntries.clear();
        setDayPhaseCallsForTest(&qorv::test::kQuietDayPhases);
        // Mode 3 is the ship design mode; the watcher sees every message it gets.
        setGameModeHandlerForTest(3, watchDesignMode);
        qorv::test::keepDrawnMenus();
        setStrategyTurn(1);
        // The year is stored as an offset from kGameYearBase.
        GameDate d{static_cast<std::uint8_t>(1941 - kGameYearBase), 12, 7, 0, 0, 0};
        setUDdate(&d);
        // Enters mode 1, which every test expects to be current again afterwards.
        PostMessageA(main_, kMsgSetMode, 1, 0);
        platform::pumpReadyMessages();
        runToStop();
        // Each test starts with the strategic day cycle paused.
        ASSERT_EQ(getStrPauseFlag(), 1);
    }
    void TearDown() override {
        resetMenuDrawProc();
        setDayPhaseCallsForTest(nullptr);
        // Mode 0 before the map view and window are closed.
        gMainMode = 0;
        closeStrMapView();
        closeMainWindow();
        WindowTest::TearDown();
    }

    // Runs at most 600 × 100 ms of headless time, stopping as soon as the cycle pauses.
    static void runToStop() {
        for (int t = 0; t < 600 && getStrPauseFlag() == 0; ++t)
            platform::runFor(100);
    }
    // A notice raised is acknowledged, then a menu over the main window (the design mode's class
    // menu) is left.
    void answerNoticeThenLeaveMenu() {
        // At +100 an open notice is acknowledged. At +200 anything still active over the main
        // window is cancelled, and nothing is posted if the main window is already active.
        headless().scheduleAt(headless().now() + 100,
                              [] { PostMessageA(GetActiveWindow(), WM_COMMAND, kNoticeOkId, 0); });
        headless().scheduleAt(headless().now() + 200, [this] {
            if (GetActiveWindow() != main_) PostMessageA(GetActiveWindow(), WM_COMMAND, IDCANCEL, 0);
        });
    }
    // The design command with the menu's item chosen; a notice it raises is acknowledged.
    void design(int item) {
        // The menu click is scheduled at +10, ahead of the notice answer at +100.
        headless().scheduleAt(headless().now() + 10,
                              [item] { qorv::test::clickMenuItem(GetActiveWindow(), item); });
        answerNoticeThenLeaveMenu();
        // Clearing the log here means notices() sees only what this command traces.
        headless().clearDebugLog();
        SendMessageA(main_, WM_COMMAND, kCmdStrDesign, 0);
        platform::pumpReadyMessages();
        // Drops leftover scheduled actions so they cannot fire during a later step.
        headless().clearScheduled();
    }
    // The notices traced while the command ran, as UTF-8.
    static std::vector<std::string> notices() {
        std::vector<std::string> out;
        for (const std::string& line : headless().debugLog())
            if (line.rfind("notice: ", 0) == 0) out.push_back(cp932ToUtf8(line.substr(8)));
        return out;
    }
};

TEST_F(DesignCommandTest, ShipDesignIsRefusedOnceADayAndBelowFiftyPoints) {
    struct Case {
        const char* what;
        DWORD points;
        bool designedToday;
        const char* notice;
    };
    const Case cases[] = {
        {"designed today", 500, true, "１日に１度しか行えません"},
        {"forty-nine points", 49, false, "艦船設計には国力Ｐが５０必要です"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setCDcPoint(0, c.points);
        if (c.designedToday)
            setUDfGlobal(ProgressFlag::ShipDesigned);
        else
            resetUDfGlobal(ProgressFlag::ShipDesigned);
        // Item 0 of the design menu is ship design.
        design(0);
        EXPECT_EQ(notices(), std::vector<std::string>{c.notice});
        // A refusal never enters the design mode, stays in mode 1 and charges nothing.
        EXPECT_TRUE(gDesignEntries.empty());
        EXPECT_EQ(gMainMode, 1);
        EXPECT_EQ(getCDcPoint(0), c.points);
    }
}

TEST_F(DesignCommandTest, AShipDesignWithoutADesignReturnsToThePausedMapUnpaid) {
    // 50 points is enough, where 49 was refused above.
    setCDcPoint(0, 50);
    resetUDfGlobal(ProgressFlag::ShipDesigned);
    const BYTE step = getUDdayStep();
    GameDate before{};
    getUDdate(&before);
    design(0);
    // The remaining design count is announced before the mode opens.
    EXPECT_EQ(notices(), std::vector<std::string>{"残り64隻設計可能です"});
    ASSERT_EQ(gDesignEntries.size(), 1u);
    EXPECT_EQ(gDesignEntries[0].argument, static_cast<LPARAM>(kMsgDesignDone));
    // The map was down while the design mode ran.
    EXPECT_TRUE(gDesignEntries[0].mapClosed);
    EXPECT_EQ(gMainMode, 1);
    EXPECT_NE(getMapHScrollBar(), nullptr) << "the map and its bar are back";
    // Leaving without a design keeps the cycle paused and the date and day step as they were,
    // charges nothing and leaves the day's design flag clear.
    EXPECT_EQ(getStrPauseFlag(), 1);
    EXPECT_EQ(getDayTimerRunning(), 0);
    EXPECT_EQ(getUDdayStep(), step);
    GameDate after{};
    getUDdate(&after);
    EXPECT_EQ(after.day, before.day);
    EXPECT_EQ(getCDcPoint(0), 50u);
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::ShipDesigned), 0);
}

TEST_F(DesignCommandTest, AnEventsDesignRequestComesBackWithTheCycleGoingOn) {
    // The cycle is resumed first, so the test can check it is still running after the event's
    // request.
    SendMessageA(main_, WM_COMMAND, kCmdStrResume, 0);
    ASSERT_EQ(getStrPauseFlag(), 0);
    answerNoticeThenLeaveMenu();
    // Enters design mode as an event does, with kMsgDesignRequest rather than through the menu.
    postModeChange(3, kMsgDesignRequest);
    platform::pumpReadyMessages();
    headless().clearScheduled();
    ASSERT_EQ(gDesignEntries.size(), 1u);
    EXPECT_EQ(gDesignEntries[0].argument, static_cast<LPARAM>(kMsgDesignRequest));
    EXPECT_EQ(gMainMode, 1);
    EXPECT_NE(getMapHScrollBar(), nullptr);
    EXPECT_EQ(getDayTimerRunning(), 1);
}

TEST_F(DesignCommandTest, AircraftImprovementIsRefusedOnceADayAndOtherwiseSetsUpTheMapAgain) {
    setUDfGlobal(ProgressFlag::AircraftImprovedToday);
    // Item 1 of the design menu is aircraft improvement.
    design(1);
    EXPECT_EQ(notices(), std::vector<std::string>{"１日に１度しか行えません"});
    resetUDfGlobal(ProgressFlag::AircraftImprovedToday);
    design(1);
    EXPECT_TRUE(notices().empty());
    // Nothing can be improved yet: the day's improvement is still to be had.
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::AircraftImprovedToday), 0);
    EXPECT_EQ(gMainMode, 1);
    EXPECT_NE(getMapHScrollBar(), nullptr);
}

} // namespace
