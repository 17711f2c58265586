// The tactical mode: its rows driven one message at a time over a small battle, and the real main
// window in mode 2 for the timer, the commands, the window's sizing, the ending and a battle
// resumed from the battle test save.
#include "game/tactical_mode.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Class/window_handles.h"
#include "battleui/tactical_info_window.h"
#include "data/country_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "game/game_modes.h"
#include "game/save_file.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "shell/data_files.h"
#include "shell/notices.h"
#include "shell/settings.h"
#include "strategy/command_bar.h"
#include "strategy/main_mode.h"
#include "strategy/map_marks.h"
#include "support/fresh_state.h"
#include "support/main_window_fixture.h"
#include "support/tac_unit_fixture.h"
#include "support/test_env.h"

namespace {

namespace unit = qorv::test::combat_unit;

// The messages the rows post (to no window here) delivered to the handler as the main window would;
// `last` is the row a message left off in.
struct Delivered {
    UINT message;
    BYTE row;
};

class TacPhaseRowsTest : public qorv::test::TacUnitTest {
  protected:
    // Runs the posted messages through the handler until one would move into row `until` (left in
    // the queue's place: not delivered) or nothing is left; what was delivered, in order.
    static std::vector<Delivered> deliverUntilRow(BYTE until, int limit = 1000) {
        std::vector<Delivered> out;
        MSG msg{};
        while (limit-- > 0 && platform::takeMessage(&msg, nullptr, 0, 0, true)) {
            if (msg.message == kMsgTacNextRow && TacPhaseTable[gTacPhase].next == until) break;
            int handled = 0;
            handleMainWindowMessage(nullptr, msg.message, msg.wParam, msg.lParam, &handled);
            out.push_back({msg.message, gTacPhase});
        }
        return out;
    }
    static void dropPosted() {
        MSG msg{};
        while (platform::takeMessage(&msg, nullptr, 0, 0, true)) {
        }
    }
    static WORD progressSteps() {
        const TacInfoProgress p = getTacInfoProgress();
        return static_cast<WORD>(p.total - p.left);
    }
};

TEST_F(TacPhaseRowsTest, SevenTroopsTakeFortyTwoAirMessagesAndSevenProgressSteps) {
    for (WORD troop = 0; troop < 7; ++troop)
        enter(0, troop, troop % 2 == 0 ? unit::kBomber : unit::kShip, 1, 100, 100, troop % 2 == 0 ? 6 : 4);
    ASSERT_EQ(getTTTtroopCount(), 7);
    setTacInfoProgress(100);
    gTacPhase = 2;
    PostMessageA(nullptr, kMsgTacNextRow, 0, 0);
    const auto delivered = deliverUntilRow(4);

    ASSERT_EQ(delivered.size(), 42u);
    EXPECT_EQ(delivered.front().message, kMsgTacNextRow);
    for (std::size_t i = 1; i < delivered.size(); ++i)
        EXPECT_EQ(delivered[i].message, kMsgTacStep) << i;
    for (const Delivered& d : delivered)
        EXPECT_EQ(d.row, 3);
    EXPECT_EQ(progressSteps(), 7);
    // The passes end clean for the next turn.
    EXPECT_EQ(gTacCursor, 0);
    EXPECT_EQ(gTacSubStep, 0);
}

// Row 4 runs one troop a message and counts every entered troop's charge counters down, in port
// too; a counter of 0 stays 0.
TEST_F(TacPhaseRowsTest, TheSurfaceRowCountsTheChargeCountersDown) {
    enter(0, 0, unit::kShip, 1, 100, 100, 4);
    enter(0, 1, unit::kShip, 1, 120, 100, 4);
    setTDstayPort(0, 1);
    const BYTE before[7] = {61, 60, 255, 1, 0, 120, 200};
    const BYTE after[7] = {1, 0, 240, 0, 0, 60, 140};
    for (WORD troop : {0, 1})
        for (WORD slot = 0; slot < 7; ++slot)
            setTDcCount(0, troop, slot, before[slot]);
    setTacInfoProgress(100);
    gTacPhase = 3;
    PostMessageA(nullptr, kMsgTacNextRow, 0, 0);
    const auto delivered = deliverUntilRow(5);

    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[1].message, kMsgTacStep);
    EXPECT_EQ(progressSteps(), 2);
    for (WORD troop : {0, 1})
        for (WORD slot = 0; slot < 7; ++slot)
            EXPECT_EQ(getTDcCount(0, troop, slot), after[slot]) << "troop " << troop << " slot " << slot;
    EXPECT_EQ(gTacSubStep, 0);
}

TEST(TacticalModeCharge, ACounterRunsDownAMinuteATurn) {
    struct Case {
        BYTE count;
        BYTE left;
    };
    for (const Case c : {Case{61, 1}, Case{60, 0}, Case{255, 240}, Case{1, 0}, Case{0, 0}, Case{254, 194}})
        EXPECT_EQ(countDownCharge(c.count), c.left) << int(c.count);
}

// A turn's end moves the clock on a minute, leaves the tactical step at 0 and goes straight on to
// row 1, which (with no break asked) moves on by the timer.
TEST_F(TacPhaseRowsTest, TheTurnEndMovesTheClockAndGoesOnToTheNextTurn) {
    enter(0, 0, unit::kShip, 1, 100, 100, 4);
    enter(1, 0, unit::kShip, 1, 300, 100, 4);
    setCDdiplo(0, 1, 3);
    setCDdiplo(1, 0, 3);
    GameDate start{16, 12, 8, 12, 59, 0};
    setUDdate(&start);
    setUserBreak(0);
    gTacPhase = 8;
    PostMessageA(nullptr, kMsgTacNextRow, 0, 0);
    const auto delivered = deliverUntilRow(2);
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[1].row, 1);
    GameDate now{};
    getUDdate(&now);
    EXPECT_EQ(now.hour, 13);
    EXPECT_EQ(now.minute, 0);
    EXPECT_EQ(getUDtacStep(), 0);
    EXPECT_EQ(gTacInputOpen, 0);
}

// A break asked for during the movement rows opens the input at the next wait row, and only there.
TEST_F(TacPhaseRowsTest, ABreakOpensTheOrderInputAtTheWaitRow) {
    enter(0, 0, unit::kShip, 1, 100, 100, 4);
    setUserBreak(1);
    gTacPhase = 5;
    PostMessageA(nullptr, kMsgTacNextRow, 0, 0);
    deliverUntilRow(7);
    EXPECT_EQ(gTacPhase, 6);
    EXPECT_EQ(gTacInputOpen, 1);
    dropPosted();
}

// An attack that decides the game ends the battle at once.
TEST_F(TacPhaseRowsTest, AGameResultDuringTheAttacksEndsTheBattle) {
    enter(0, 0, unit::kShip, 1, 100, 100, 4);
    enter(1, 0, unit::kShip, 1, 200, 100, 4);
    setGameResult(1);
    setUDtacStep(4);
    gTacPhase = 7;
    PostMessageA(nullptr, kMsgTacNextRow, 0, 0);
    MSG msg{};
    ASSERT_TRUE(platform::takeMessage(&msg, nullptr, 0, 0, true));
    int handled = 0;
    handleMainWindowMessage(nullptr, msg.message, msg.wParam, msg.lParam, &handled);
    ASSERT_TRUE(platform::takeMessage(&msg, nullptr, 0, 0, true));
    EXPECT_EQ(msg.message, kMsgEndBattle);
    EXPECT_EQ(msg.lParam, 1);
    EXPECT_EQ(getUDtacStep(), 0);
    setGameResult(0);
}

// --- The real main window in mode 2 ---

struct Seen {
    int mode;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Seen> gSeen;

// The game's own messages and the timers of a mode, recorded and taken; the window's others are
// left to it.
template <int Mode> LRESULT recordMode(HWND, UINT message, WPARAM wParam, LPARAM lParam, int* handled) {
    *handled = message >= WM_USER || message == WM_TIMER ? 1 : 0;
    if (*handled == 1) gSeen.push_back({Mode, message, wParam, lParam});
    return 0;
}

// The tactical handler, with the moves into a row recorded by the row they go to.
std::vector<BYTE> gRowsEntered;
LRESULT recordRows(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled) {
    if (message == kMsgTacNextRow) gRowsEntered.push_back(TacPhaseTable[gTacPhase].next);
    return handleMainWindowMessage(window, message, wParam, lParam, handled);
}

class TacticalModeTest : public qorv::test::MainWindowFixture {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        openMainWindow("tactical_mode");
        if (HasFatalFailure()) return;
        gSeen.clear();
        gRowsEntered.clear();
        for (BYTE mode : {1, 4, 5})
            setGameModeHandlerForTest(mode, mode == 1   ? recordMode<1>
                                            : mode == 4 ? recordMode<4>
                                                        : recordMode<5>);
    }
    void TearDown() override {
        platform::setTimersFailForTest(false);
        gMainMode = 0;
        closeMainWindow();
        WindowTest::TearDown();
    }
    // A handler call as the main window makes it; handled comes back.
    int send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        int handled = -1;
        handleMainWindowMessage(main_, message, wParam, lParam, &handled);
        return handled;
    }
    // The battle test save of the build's data tree, loaded over the running window; false when the
    // data tree has none (one it has must load).
    static bool loadBattleSave() {
        const std::string save = std::string(getSrcPath()) + "game/tacbattle.ktq";
        if (!std::filesystem::exists(save)) return false;
        EXPECT_EQ(loadAllData(save.c_str()), 1) << save;
        return true;
    }
};

TEST_F(TacticalModeTest, TheTimersIntervalFollowsTheGameSpeed) {
    struct Case {
        SHORT speed;
        UINT interval;
    };
    gMainMode = 2;
    setGameModeHandlerForTest(2, recordRows);
    for (const Case c : {Case{0, 10}, Case{1, 50}, Case{2, 100}}) {
        SCOPED_TRACE(c.speed);
        ASSERT_TRUE(setGameSpeed(c.speed));
        EXPECT_EQ(tacPhaseInterval(), c.interval);
        // Row 0 moves on to row 1 when the timer fires, not before.
        gTacPhase = 0;
        gRowsEntered.clear();
        startPhaseTimer();
        platform::runFor(c.interval - 1);
        EXPECT_TRUE(gRowsEntered.empty());
        platform::runFor(1);
        ASSERT_EQ(gRowsEntered.size(), 1u);
        EXPECT_EQ(gRowsEntered[0], 1);
        EXPECT_EQ(gTacTimerFlag, 0);
        send(kMsgBattleLeave); // the timer and the battle both ended
    }
}

// The timer moves every row on but the three that drive themselves; a failed timer moves the row on
// at once (and marks it), but never a holding row.
TEST_F(TacticalModeTest, TimerFiveNeverMovesTheHoldingRowsOn) {
    gMainMode = 2;
    setGameModeHandlerForTest(2, recordRows);
    for (BYTE row = 0; row < kTacPhaseRows; ++row) {
        SCOPED_TRACE(int(row));
        const bool holds = row == 3 || row == 4 || row == 8;
        EXPECT_EQ(TacPhaseHoldTable[row] == 1, holds);
        gTacPhase = row;
        gRowsEntered.clear();
        EXPECT_EQ(send(WM_TIMER, kTacPhaseTimerId), 1);
        // Only the row's next is wanted here: the rows themselves are not run.
        setGameModeHandlerForTest(2, recordMode<2>);
        platform::pumpReadyMessages();
        setGameModeHandlerForTest(2, recordRows);
        int moves = 0;
        for (const Seen& s : gSeen)
            if (s.message == kMsgTacNextRow && s.wParam == row) ++moves;
        EXPECT_EQ(moves, holds ? 0 : 1);
        gSeen.clear();

        platform::setTimersFailForTest(true);
        gTacTimerFlag = 0;
        startPhaseTimer();
        platform::setTimersFailForTest(false);
        EXPECT_EQ(gTacTimerFlag, holds ? 0 : 1);
        setGameModeHandlerForTest(2, recordMode<2>);
        platform::pumpReadyMessages();
        setGameModeHandlerForTest(2, recordRows);
        moves = 0;
        for (const Seen& s : gSeen)
            if (s.message == kMsgTacNextRow) ++moves;
        EXPECT_EQ(moves, holds ? 0 : 1);
        gSeen.clear();
    }
}

// The end of the orders: refused while a target is picked, else the input closes, the break is off
// and the timer moves the wait row on.
// The turn's rows run here with no game loaded: the turn's end reports the countries the disc
// sighting check asks for.
void expectNoGameReports(const qorv::test::ExpectedErrorBoxes& noGame) {
    for (const std::string& text : noGame.texts())
        EXPECT_EQ(text, "ERROR:国番号が範囲外です(getCDdiplo)\n\n");
}

TEST_F(TacticalModeTest, TheOrdersEndUnlessATargetIsBeingPicked) {
    const qorv::test::ExpectedErrorBoxes noGame;
    gMainMode = 2;
    setGameModeHandlerForTest(2, recordRows);
    gTacPhase = 6;
    gTacInputOpen = 1;
    setUserBreak(1);
    setViewMode(1);
    EXPECT_EQ(send(WM_COMMAND, kCmdTacResume), 0);
    EXPECT_EQ(gTacInputOpen, 1);
    setViewMode(0);
    EXPECT_EQ(send(WM_COMMAND, kCmdTacResume), 1);
    EXPECT_EQ(gTacInputOpen, 0);
    EXPECT_EQ(getUserBreak(), 0u);
    platform::runFor(tacPhaseInterval());
    ASSERT_FALSE(gRowsEntered.empty());
    EXPECT_EQ(gRowsEntered[0], 7);
    send(kMsgBattleLeave);
    expectNoGameReports(noGame);
}

// Row 9 starts the timer and moves on to row 1 at once: when row 1 opens the input, the timer's
// pending tick must not carry the turn on to the movement rows while the player gives orders.
TEST_F(TacticalModeTest, AWaitRowThatOpensTheInputHoldsTheTurnUntilTheOrdersEnd) {
    const qorv::test::ExpectedErrorBoxes noGame;
    gMainMode = 2;
    setGameModeHandlerForTest(2, recordRows);
    for (BYTE row : {BYTE{1}, BYTE{6}}) {
        SCOPED_TRACE(int(row));
        gRowsEntered.clear();
        gTacPhase = row;
        gTacInputOpen = 0;
        setViewMode(0);
        startPhaseTimer();
        setUserBreak(1);
        runTacOrderWait(0, 0);
        EXPECT_EQ(gTacInputOpen, 1);
        EXPECT_EQ(gTacTimerFlag, 0);
        platform::runFor(tacPhaseInterval() * 5);
        EXPECT_TRUE(gRowsEntered.empty()) << "moved on to row " << int(gRowsEntered.front());
        EXPECT_EQ(gTacPhase, row);
        EXPECT_EQ(gTacInputOpen, 1);
        // The orders' end starts the timer again, and the turn goes on.
        EXPECT_EQ(send(WM_COMMAND, kCmdTacResume), 1);
        platform::runFor(tacPhaseInterval());
        ASSERT_FALSE(gRowsEntered.empty());
        EXPECT_EQ(gRowsEntered.front(), TacPhaseTable[row].next);
        send(kMsgBattleLeave);
    }
    expectNoGameReports(noGame);
}

// The order commands are taken (and do nothing) while the input is closed; the pause asks for a
// break unless a target is picked; a command of no battle is left to the main window.
TEST_F(TacticalModeTest, TheBarsCommandsAreTakenAndThePauseAsksForABreak) {
    gTacInputOpen = 0;
    for (WORD id : {kCmdTacScale, kCmdTacTroop, kCmdTacFacilities, kCmdTargetDecide, kCmdTacSurrender})
        EXPECT_EQ(send(WM_COMMAND, id), 1) << id;
    EXPECT_EQ(send(WM_COMMAND, 40002), 0);
    setUserBreak(0);
    setViewMode(1);
    EXPECT_EQ(send(WM_COMMAND, kCmdTacPause), 1);
    EXPECT_EQ(getUserBreak(), 0u);
    setViewMode(0);
    setTacInfoProgress(5);
    EXPECT_EQ(send(WM_COMMAND, kCmdTacPause), 1);
    EXPECT_EQ(getUserBreak(), 1u);
    EXPECT_EQ(getTacInfoProgress().red, 1);
}

// Each kind of ending goes back to where the battle came from.
TEST_F(TacticalModeTest, TheBattlesEndReturnsToTheModeItCameFrom) {
    struct Case {
        LPARAM kind;
        std::optional<ProgressFlag> flag;
        int mode;
        UINT message;
        LPARAM lParam;
    };
    constexpr std::nullopt_t none = std::nullopt;
    constexpr ProgressFlag exercise = ProgressFlag::Exercise;
    const Case cases[] = {
        {1, none, 1, kMsgBattleDone, 1},
        {2, none, 1, kMsgBattleDone, 2},
        {1, exercise, 5, kMsgExerciseBattleDone, 1},
        {1, ProgressFlag::ShipTest, 4, kMsgTestBattleDone, 0},
        {0, none, 1, kMsgModeEnter, 1},
        {0, exercise, 5, kMsgModeEnter, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " flag " + std::to_string(c.flag ? flagNumber(*c.flag) : 0));
        for (ProgressFlag flag : {ProgressFlag::ShipTest, ProgressFlag::Exercise})
            resetUDfGlobal(flag);
        if (c.flag) setUDfGlobal(*c.flag);
        setUDmode(1);
        gMainMode = 2;
        gSeen.clear();
        // The phase timer still runs (the turn's end starts it): it must not fire in the mode the
        // battle returns to, whose own day cycle runs on a timer of the same number.
        gTacPhase = 5;
        startPhaseTimer();
        EXPECT_EQ(send(kMsgEndBattle, 0, c.kind), 1);
        EXPECT_EQ(getUDmode(), c.kind == 0 ? 1 : 0);
        platform::runFor(200);
        ASSERT_EQ(gSeen.size(), 1u);
        EXPECT_EQ(gSeen[0].mode, c.mode);
        EXPECT_EQ(gSeen[0].message, c.message);
        EXPECT_EQ(gSeen[0].lParam, c.lParam);
    }
}

// The window snaps to whole cells within its limits while the player may act, and keeps its size
// while a row runs.
TEST_F(TacticalModeTest, TheWindowSnapsToWholeCellsOnlyWhileTheInputIsOpen) {
    RECT client{}, outer{};
    GetClientRect(main_, &client);
    GetWindowRect(main_, &outer);
    const int frameW = (outer.right - outer.left) - client.right;
    const int frameH = (outer.bottom - outer.top) - client.bottom;
    struct Case {
        int width, height; // the view asked for
        int wantW, wantH;  // the view given
    };
    gTacInputOpen = 1;
    for (const Case c : {Case{500, 300, 480, 288}, Case{100, 100, 448, 224}, Case{2000, 2000, 896, 896}}) {
        WINDOWPOS pos{};
        pos.cx = c.width + 16 + frameW;
        pos.cy = c.height + 44 + frameH;
        EXPECT_EQ(send(WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos)), 0);
        EXPECT_EQ(pos.cx, c.wantW + 16 + frameW);
        EXPECT_EQ(pos.cy, c.wantH + 44 + frameH);
        BYTE cells[2] = {};
        getViewMapSize(0, cells);
        EXPECT_EQ(cells[0], c.wantW / 32);
        EXPECT_EQ(cells[1], c.wantH / 32);
    }
    gTacInputOpen = 0;
    WINDOWPOS pos{};
    pos.cx = 700;
    pos.cy = 500;
    send(WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    EXPECT_NE(pos.flags & SWP_NOSIZE, 0u);
    EXPECT_EQ(pos.cx, 700);
}

// The battle test save stands at the first wait for orders of a day battle; loaded, it goes back
// into the battle with the order input open in row 6, and the orders' end runs the turn on.
TEST_F(TacticalModeTest, ABattleSavedAtItsOrderWaitResumesWithTheInputOpen) {
    if (!loadBattleSave()) QORV_MISSING("the build's data tree has no battle test save");
    EXPECT_EQ(getUDmode(), 1);
    EXPECT_EQ(getUDdayStep(), 4);
    EXPECT_EQ(getUDtacStep(), 4);
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::Exercise), 0);
    EXPECT_GT(getTTTtroopCount(), 0);
    setGameModeHandlerForTest(2, recordRows);
    PostMessageA(main_, kMsgSetMode, 2, 1);
    platform::pumpReadyMessages();
    EXPECT_EQ(gMainMode, 2);
    EXPECT_EQ(gTacPhase, 6);
    EXPECT_EQ(gTacInputOpen, 1);
    EXPECT_TRUE(gRowsEntered.empty()) << "no row was moved into";
    EXPECT_NE(getCommandBar(), nullptr);

    GameDate start{};
    getUDdate(&start);
    EXPECT_EQ(start.hour, 10);
    EXPECT_EQ(start.minute, 0);
    SendMessageA(main_, WM_COMMAND, kCmdTacResume, 0);
    EXPECT_EQ(gTacInputOpen, 0);
    // The first shots may bring up a unit event in its modal loop.
    acknowledgeNotices();
    platform::runFor(50 * tacPhaseInterval());
    headless().clearScheduled();
    ASSERT_GE(gRowsEntered.size(), 4u);
    EXPECT_EQ(gRowsEntered[0], 7);
    EXPECT_EQ(gRowsEntered[1], 8);
    // The attacks of every troop, then the turn's end and the next turn.
    EXPECT_EQ(gRowsEntered[2], 9);
    EXPECT_EQ(gRowsEntered[3], 1);
    // A minute a turn, the turns paced by the timer.
    GameDate now{};
    getUDdate(&now);
    EXPECT_EQ(now.hour, 10);
    EXPECT_GT(now.minute, 1);
    SendMessageA(main_, kMsgBattleLeave, 0, 0);
    EXPECT_EQ(getCommandBar(), nullptr);
}

// The battle's four side windows follow the ini file's shown keys: a key the file lacks keeps its
// window shut, so a first battle leaves the map and its command bar clear; "TRUE" opens one.
TEST_F(TacticalModeTest, TheSideWindowsOpenOnlyWhereTheIniSaysSo) {
    if (!loadBattleSave()) QORV_MISSING("the build's data tree has no battle test save");
    struct Case {
        const char* what;
        std::vector<const char*> trueKeys;
        std::array<bool, 4> open; // whole map, information, result, list (slots 6 to 9)
    };
    const Case cases[] = {
        {"no keys", {}, {false, false, false, false}},
        {"whole map and result", {"HQ", "RESULT"}, {true, false, true, false}},
    };
    const std::string save = std::string(getSrcPath()) + "game/tacbattle.ktq";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* key : c.trueKeys)
            EXPECT_TRUE(writeIniString("WINDOW", key, "TRUE"));
        ASSERT_EQ(loadAllData(save.c_str()), 1);
        PostMessageA(main_, kMsgSetMode, 2, 1);
        platform::pumpReadyMessages();
        ASSERT_EQ(gMainMode, 2);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(getWindowHandle(6 + i) != nullptr, c.open[static_cast<std::size_t>(i)])
                << "slot " << 6 + i;
        SendMessageA(main_, kMsgBattleLeave, 0, 0);
        gMainMode = 0;
    }
}

// The battle test save run turn by turn through the phase cycle from its order wait, every notice
// acknowledged: a day battle ends at the turn whose clock shows 14:00 (its 240th), a night battle
// at 02:00, and an exercise runs on past both. The battle marks its units from the tactical sheets
// and gives back the sheets it found: the strategic map's, or none in an exercise started from the
// opening screen.
TEST_F(TacticalModeTest, TheBattleRunsToItsTimeLimitThroughThePhaseCycle) {
    struct Run {
        const char* name;
        BYTE dayStep;
        BYTE startHour;
        bool exercise;
        BYTE endHour;
        BYTE sheets; // in force when the battle is entered
    };
    for (const Run run :
         {Run{"day", 4, 10, false, 14, kMarkModeStrategic}, Run{"night", 5, 22, false, 2, kMarkModeStrategic},
          Run{"exercise", 4, 10, true, 0, kMarkModeNone}}) {
        SCOPED_TRACE(run.name);
        if (!loadBattleSave()) QORV_MISSING("the build's data tree has no battle test save");
        setUDdayStep(run.dayStep);
        GameDate date{};
        getUDdate(&date);
        date.hour = run.startHour;
        date.minute = 0;
        setUDdate(&date);
        if (run.exercise) setUDfGlobal(ProgressFlag::Exercise);
        gSeen.clear();
        gRowsEntered.clear();
        setGameModeHandlerForTest(2, recordRows);
        loadCountryMarks(run.sheets);
        PostMessageA(main_, kMsgSetMode, 2, 1);
        platform::pumpReadyMessages();
        ASSERT_EQ(gTacInputOpen, 1);
        EXPECT_EQ(getMarkMode(), kMarkModeTactical);
        const std::size_t logFrom = headless().debugLog().size();
        SendMessageA(main_, WM_COMMAND, kCmdTacResume, 0);
        // A notice or unit event up in its modal loop is acknowledged at the next look, every 20 ms.
        acknowledgeNotices();
        for (int slice = 0; slice < 400 && gMainMode == 2; ++slice) {
            platform::runFor(40);
            if (run.exercise && std::count(gRowsEntered.begin(), gRowsEntered.end(), 9) > 300) break;
        }
        headless().clearScheduled();
        int notices = 0;
        for (std::size_t i = logFrom; i < headless().debugLog().size(); ++i)
            notices += headless().debugLog()[i].find("notice: ") == 0 ? 1 : 0;
        const auto turns = std::count(gRowsEntered.begin(), gRowsEntered.end(), 9);
        getUDdate(&date);
        if (run.exercise) {
            EXPECT_EQ(gMainMode, 2);
            EXPECT_GT(turns, 300);
            EXPECT_EQ(notices, 0);
            SendMessageA(main_, kMsgBattleLeave, 0, 0);
            EXPECT_EQ(getMarkMode(), run.sheets);
            resetUDfGlobal(ProgressFlag::Exercise);
            continue;
        }
        EXPECT_EQ(getMarkMode(), run.sheets);
        EXPECT_EQ(turns, 240);
        EXPECT_EQ(date.hour, run.endHour);
        EXPECT_EQ(date.minute, 0);
        EXPECT_EQ(notices, 1);
        ASSERT_FALSE(gSeen.empty());
        EXPECT_EQ(gSeen.back().mode, 1);
        EXPECT_EQ(gSeen.back().message, kMsgBattleDone);
        EXPECT_EQ(getUDmode(), 0);
        gMainMode = 0;
    }
}

} // namespace
