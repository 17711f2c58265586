// The strategic day on the virtual clock: the real main window in mode 1, its phases paced by
// timer 5, stopping for orders by the StrategyTurn setting and the resume button.
#include "strategy/strategic_mode.h"

#include <optional>
#include <string>
#include <vector>

#include "data/country_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/scenario_loading.h"
#include "shell/settings.h"
#include "strategy/game_date.h"
#include "strategy/game_modes.h"
#include "strategy/main_window.h"
#include "strategy/strategic_map_view.h"
#include "support/env_guard.h"
#include "support/main_window_fixture.h"

namespace {

using Kind = platform::InputEvent::Kind;

std::vector<std::string> gCalls;
struct ModeEntry {
    int mode;
    LPARAM argument;
};
std::vector<ModeEntry> gEntries;

// Stands in for the handlers of modes 0, 2 and 5. It claims both the enter and the leave message
// through *handled, so no other handler acts on them, but it records only entries, with their
// LPARAM. The template parameter gives each mode its own function pointer and its own mode number
// in the record.
template <int Mode> LRESULT enterRecorder(HWND, UINT message, WPARAM, LPARAM lParam, int* handled) {
    *handled = message == kMsgModeEnter || message == kMsgModeLeave;
    if (message == kMsgModeEnter) gEntries.push_back({Mode, lParam});
    return 0;
}

// The hooks are listed in the order of the DayPhaseCalls fields. Each one only appends its name,
// or "events" with its trigger number, so a whole day runs without weather, storms, events, news
// or diplomacy doing real work.
const DayPhaseCalls kRecordingCalls = {
    [] { gCalls.push_back("weather"); },
    [](HWND) { gCalls.push_back("storms"); },
    [](int trigger) { gCalls.push_back("events " + std::to_string(trigger)); },
    [](WORD, WORD) { gCalls.push_back("news"); },
    [] { gCalls.push_back("operation"); },
    [] { gCalls.push_back("monthly"); },
    [] { gCalls.push_back("diplomacy"); },
};

// The year is kept as its distance from kGameYearBase in one byte, so day(1941, 12, 7) stores 1941
// - kGameYearBase, 12 and 7, with the last three fields zero. A year more than 255 past the base
// would wrap.
constexpr GameDate day(int year, int month, int d) {
    return GameDate{static_cast<std::uint8_t>(year - kGameYearBase),
                    static_cast<std::uint8_t>(month),
                    static_cast<std::uint8_t>(d),
                    0,
                    0,
                    0};
}

class StrategicModeTest : public qorv::test::MainWindowFixture {
  protected:
    // The window must be open before scenario 1 is loaded, and the load comes before the hooks are
    // installed. The mode handlers are replaced, so leaving mode 1 is recorded rather than opening
    // the real screens.
    void SetUp() override {
        WindowTest::SetUp();
        openMainWindow("strategic_mode");
        if (HasFatalFailure()) return;
        clearUserData();
        // The build's first scenario, for its map picture and the player's points.
        ASSERT_TRUE(loadScenarioNo(1));
        gCalls.clear();
        gEntries.clear();
        setDayPhaseCallsForTest(&kRecordingCalls);
        for (BYTE mode : {0, 2, 5})
            setGameModeHandlerForTest(mode, mode == 0   ? enterRecorder<0>
                                            : mode == 2 ? enterRecorder<2>
                                                        : enterRecorder<5>);
    }
    // Timers are made to work again and the day hooks are removed before the window closes.
    // gMainMode is set back to 0 so the next test starts on the opening screen.
    void TearDown() override {
        EXPECT_TRUE(headless().messageBoxLog().empty()) << "the day runs without an error box";
        platform::setTimersFailForTest(false);
        setDayPhaseCallsForTest(nullptr);
        gMainMode = 0;
        closeStrMapView(); // neither the bar nor the scroll bars outlive a test
        closeMainWindow();
        WindowTest::TearDown();
    }

    // The mode entered as the main window enters it: argument 0 a new game, 1 a loaded one.
    void enterMode(LPARAM argument) {
        // The mode message is posted and then only the messages already queued are delivered. The
        // virtual clock does not advance, as the test without a timer checks by comparing now()
        // before and after.
        PostMessageA(main_, kMsgSetMode, 1, argument);
        platform::pumpReadyMessages();
    }
    // The command is sent, not posted, so its effect can be checked on the next line. At a stop it
    // clears the pause; while the day runs it only asks for a stop.
    void resume() { SendMessageA(main_, WM_COMMAND, kCmdStrResume, 0); }
    static void setToday(GameDate d) { setUDdate(&d); }
    static GameDate today() {
        GameDate d{};
        getUDdate(&d);
        return d;
    }
    // Lets the day run until it stops for orders (or the time is up).
    static void runToStop(std::uint64_t ms = 60000) {
        for (std::uint64_t t = 0; t < ms && getStrPauseFlag() == 0; t += 100)
            platform::runFor(100);
    }
};

TEST_F(StrategicModeTest, OrderPhasesStopByTheStrategyTurnSettingAndTheResumeButtonsRequest) {
    // turn is the StrategyTurn value. stopRow is the day phase of the second stop: 4 for the first
    // order phase, 7 for the second. For example, weekly from the 8th with no request passes the
    // second order phase and stops next on the 15th at phase 4.
    struct Case {
        const char* what;
        int turn;
        GameDate start;
        bool pressWhileRunning; // the resume button once more while the day runs
        GameDate stopDay;
        BYTE stopRow;
    };
    const Case cases[] = {
        {"every phase stops at the second order phase", 0, day(1941, 12, 7), false, day(1941, 12, 7), 7},
        {"daily skips the second order phase", 1, day(1941, 12, 7), false, day(1941, 12, 8), 4},
        {"weekly stops on day 8", 2, day(1941, 12, 7), false, day(1941, 12, 8), 4},
        {"weekly does not stop on day 9", 2, day(1941, 12, 8), false, day(1941, 12, 15), 4},
        {"weekly with a stop requested", 2, day(1941, 12, 8), true, day(1941, 12, 8), 7},
        {"monthly stops on the 1st only", 3, day(1941, 12, 2), false, day(1942, 1, 1), 4},
        {"monthly with a stop requested", 3, day(1941, 12, 2), true, day(1941, 12, 2), 7},
    };
    // The fixture's state carries from case to case; each case resets the setting and the date and
    // enters mode 0 again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setStrategyTurn(c.turn);
        setToday(c.start);
        enterMode(0);
        runToStop();
        // The mode always stops at its first order phase.
        ASSERT_EQ(getStrPauseFlag(), 1);
        EXPECT_EQ(getDayPhase(), 4);
        EXPECT_EQ(today().day, c.start.day);
        resume();
        EXPECT_EQ(getStrPauseFlag(), 0);
        EXPECT_EQ(getStopAtOrders(), 0);
        if (c.pressWhileRunning) {
            // 150 ms is more than one tick past the first order phase, so the day is running when
            // the button is pressed again.
            platform::runFor(150); // into the movement phase
            ASSERT_EQ(getStrPauseFlag(), 0);
            resume();
            EXPECT_EQ(getStrPauseFlag(), 0) << "pressed while running it only asks for a stop";
        }
        runToStop();
        ASSERT_EQ(getStrPauseFlag(), 1);
        EXPECT_EQ(getDayPhase(), c.stopRow);
        const GameDate d = today();
        EXPECT_EQ(d.year, c.stopDay.year);
        EXPECT_EQ(d.month, c.stopDay.month);
        EXPECT_EQ(d.day, c.stopDay.day);
        // The saved day step is checked against the phase: step 0 goes with phase 4 and step 3
        // with phase 7.
        EXPECT_EQ(getUDdayStep(), c.stopRow == 4 ? 0 : 3);
    }
}

TEST_F(StrategicModeTest, PhasesAreAtLeastATickApartAndAHeldLeftButtonHoldsTheCycle) {
    setStrategyTurn(1);
    setToday(day(1941, 12, 7));
    enterMode(0);
    EXPECT_EQ(getDayPhase(), 0);
    EXPECT_EQ(getDayTimerRunning(), 1);
    // After 99 ms the phase has not moved; the 100th millisecond brings the first tick.
    platform::runFor(99);
    EXPECT_EQ(getDayPhase(), 0) << "the first phase waits for the timer";
    platform::runFor(1);
    EXPECT_EQ(getDayPhase(), 1);

    // The press goes to client point (5, 5) at the current virtual time. While it is held, 5 s
    // pass without a phase change, yet the timer keeps running.
    headless().injectAt(headless().now(), {Kind::MouseDown, 5, 5, 0, 0, {}});
    platform::runFor(5000);
    EXPECT_EQ(getDayPhase(), 1) << "held down, the button holds the day";
    EXPECT_EQ(getDayTimerRunning(), 1);
    headless().injectAt(headless().now(), {Kind::MouseUp, 5, 5, 0, 0, {}});
    platform::runFor(100);
    EXPECT_EQ(getDayPhase(), 2);
}

TEST_F(StrategicModeTest, WithoutATimerTheDayStillGoesOnAtOnce) {
    // With every timer failing to start, each phase runs at once inside the message handling. Each
    // resume goes straight on to the next order phase without the clock moving, and no day timer
    // is ever left running.
    platform::setTimersFailForTest(true);
    setStrategyTurn(0);
    setToday(day(1941, 12, 7));
    const std::uint64_t start = headless().now();
    enterMode(0);
    EXPECT_EQ(getStrPauseFlag(), 1);
    EXPECT_EQ(getDayPhase(), 4);
    resume();
    platform::pumpReadyMessages();
    EXPECT_EQ(getStrPauseFlag(), 1);
    EXPECT_EQ(getDayPhase(), 7);
    resume();
    platform::pumpReadyMessages();
    EXPECT_EQ(getDayPhase(), 4);
    EXPECT_EQ(today().day, 8);
    EXPECT_EQ(headless().now(), start) << "no time had to pass";
    EXPECT_EQ(getDayTimerRunning(), 0);
}

TEST_F(StrategicModeTest, TheDeveloperKeySkipsTheDayStartsEventsButNotItsWeather) {
    const std::vector<std::string> all = {"events 4", "weather",   "storms",  "events 0",
                                          "news",     "operation", "monthly", "diplomacy"};
    const std::vector<std::string> skipped = {"events 4", "weather", "storms", "diplomacy"};
    struct Case {
        const char* developer;
        bool shift;
        const std::vector<std::string>& calls;
    };
    // Only the developer setting "1" together with a held Shift skips anything. It drops "events
    // 0", news, operation and monthly, but "events 4", weather, storms and diplomacy still run.
    const Case cases[] = {{"1", true, skipped}, {"1", false, all}, {"0", true, all}};
    setStrategyTurn(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("developer ") + c.developer + (c.shift ? " with Shift" : ""));
        qorv::test::EnvGuard developer("QORV_DEVELOPER", c.developer);
        setToday(day(1941, 12, 7));
        gCalls.clear();
        // Shift goes down before the mode is entered, so it is held while the day starts, and it
        // is released only after the stop.
        if (c.shift) headless().injectAt(headless().now(), {Kind::KeyDown, 0, 0, 0, VK_SHIFT, {}});
        enterMode(0);
        setCDsPoint(0, static_cast<WORD>(getCDsPoint(0) + 1)); // something new to announce
        runToStop();
        if (c.shift) headless().injectAt(headless().now(), {Kind::KeyUp, 0, 0, 0, VK_SHIFT, {}});
        platform::pumpReadyMessages();
        EXPECT_EQ(gCalls, c.calls);
        // The announced point catches up with the country's point unless the news phase was
        // skipped. In that case the raised point is still unannounced.
        EXPECT_EQ(getAnnouncedCDsPoint() == getCDsPoint(0), !c.shift || c.developer[0] == '0')
            << "skipped news stays to be told";
    }
}

TEST_F(StrategicModeTest, AGameResultInTheDiplomacyPhaseEndsTheGameWithoutRestartingTheTimer) {
    // The hooks are copied, and diplomacy is changed to set a game result, so every other phase is
    // still recorded.
    DayPhaseCalls calls = kRecordingCalls;
    calls.runDiplomacyEventPhase = [] { setGameResult(1); };
    setDayPhaseCallsForTest(&calls);
    setStrategyTurn(1);
    setToday(day(1941, 12, 7));
    enterMode(0);
    // Entries are cleared after entering mode 1, so only the switch caused by the result is
    // counted.
    gEntries.clear();
    platform::runFor(5000);
    EXPECT_EQ(getDayPhase(), 3) << "no order phase after the result";
    EXPECT_EQ(getUDdayStep(), 7);
    EXPECT_EQ(getDayTimerRunning(), 0);
    // KillTimer failing shows that no timer with the day's id is left on the window.
    EXPECT_FALSE(KillTimer(main_, kDayTimerId));
    EXPECT_EQ(getStrEnding(), 0);
    ASSERT_EQ(gEntries.size(), 1u) << "the game ends once";
    EXPECT_EQ(gEntries[0].mode, 0) << "back to the opening screen";
    EXPECT_EQ(gEntries[0].argument, 0);
    EXPECT_EQ(gMainMode, 0);
}

TEST_F(StrategicModeTest, ALoadedGameReentersItsSavedPhase) {
    struct Case {
        BYTE savedMode; // 1: saved during a battle
        BYTE dayStep;
        BYTE row;
        // A save made during a battle reopens mode 2 at once with argument 1. A save made in an
        // order phase reenters the matching phase: step 0 gives phase 4 and step 3 gives phase 7.
        std::optional<int> switchedTo; // the mode asked for at once, with argument 1
    };
    const Case cases[] = {
        {1, 4, 9, 2},
        {1, 5, 10, 2},
        {0, 0, 4, std::nullopt},
        {0, 3, 7, std::nullopt},
    };
    // Monthly turns on the 7th would not stop by the setting, so the expected pause comes from the
    // loaded order phase alone.
    setStrategyTurn(3);
    setToday(day(1941, 12, 7));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.savedMode) << " step " << int(c.dayStep));
        gMainMode = 0;
        gEntries.clear();
        setUDmode(c.savedMode);
        setUDdayStep(c.dayStep);
        enterMode(1);
        EXPECT_EQ(getDayPhase(), c.row);
        if (c.switchedTo) {
            ASSERT_EQ(gEntries.size(), 1u);
            EXPECT_EQ(gEntries[0].mode, *c.switchedTo);
            EXPECT_EQ(gEntries[0].argument, 1);
        } else {
            EXPECT_TRUE(gEntries.empty());
            EXPECT_EQ(getStrPauseFlag(), 1) << "an order phase stops again whatever the setting";
        }
    }
}

} // namespace

// A finished design costs the player 50 c-points; an event may ask for one the player cannot pay in
// full, and then the points stop at nothing instead of wrapping round to a fortune.
TEST_F(StrategicModeTest, AFinishedDesignCostsFiftyCPointsAndNeverWrapsBelowNothing) {
    // The game is first brought to a stop, so each design request is handled while the day is
    // held.
    enterMode(0);
    runToStop();
    struct Case {
        DWORD before;
        DWORD after;
    };
    // 120 less 50 leaves 70 and 50 leaves exactly 0. 49 and 0 both end at 0 instead of wrapping,
    // since the points are an unsigned DWORD.
    for (const Case c : {Case{120, 70}, Case{50, 0}, Case{49, 0}, Case{0, 0}}) {
        setCDcPoint(0, c.before);
        SendMessageA(main_, kMsgDesignRequest, 0, 0);
        platform::pumpReadyMessages();
        EXPECT_EQ(getCDcPoint(0), c.after) << "from " << c.before;
        // runToStop returns at once if the game is still stopped. Otherwise it lets the day reach
        // its next stop before the next case.
        runToStop();
    }
}
