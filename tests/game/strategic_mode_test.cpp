// The strategic day on the virtual clock: the real main window in mode 1, its phases paced by
// timer 5, stopping for orders by the StrategyTurn setting and the resume button.
#include "game/strategic_mode.h"
#include "strategy/day_cycle.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Class/window_handles.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "game/game_modes.h"
#include "game/scenario_loading.h"
#include "nations/computer_phases.h"
#include "platform/gdi/objects.h"
#include "shell/drawing.h"
#include "shell/palette.h"
#include "shell/settings.h"
#include "strategy/command_bar.h"
#include "strategy/main_mode.h"
#include "strategy/map_commands.h"
#include "strategy/map_geometry.h"
#include "strategy/status_windows.h"
#include "strategy/strategic_map_view.h"
#include "strategy/view_sel_map.h"
#include "support/env_guard.h"
#include "support/idle_computer_powers.h"
#include "support/info_window_recorder.h"
#include "support/main_window_fixture.h"
#include "support/progress_flag_text.h"

namespace {

using Kind = platform::InputEvent::Kind;

// Names of the day-phase calls in the order they ran; SetUp clears it and tests compare it whole,
// so both order and count matter.
std::vector<std::string> gCalls;
// One entry into a recorded mode: the mode's number and the lParam it was entered with.
struct ModeEntry {
    int mode;
    LPARAM argument;
};
std::vector<ModeEntry> gEntries;

// One instantiation per recorded mode gives each its own plain function pointer that knows its
// number. Entering and leaving are reported as handled and every other message as not; only
// entries are logged.
template <int Mode> LRESULT enterRecorder(HWND, UINT message, WPARAM, LPARAM lParam, int* handled) {
    *handled = message == kMsgModeEnter || message == kMsgModeLeave;
    if (message == kMsgModeEnter) gEntries.push_back({Mode, lParam});
    return 0;
}

// Each phase call is swapped for one that logs a name; event runs log their trigger number too, so
// a run with trigger 4 and one with trigger 0 log differently.
const DayPhaseCalls kRecordingCalls = {
    .updateWeatherMap = [] { gCalls.push_back("weather"); },
    .runStormEvents = [](HWND) { gCalls.push_back("storms"); },
    .runEventsByTrigger =
        [](EventTrigger trigger) { gCalls.push_back("events " + std::to_string(static_cast<int>(trigger))); },
    .announceNewEquipment = [](WORD, WORD) { gCalls.push_back("news"); },
    .finishOperation = [] { gCalls.push_back("operation"); },
    .runMonthlyEvents = [] { gCalls.push_back("monthly"); },
    .runDiplomacyEventPhase = [] { gCalls.push_back("diplomacy"); },
};

// The map's calls into the subsystems that own them, each with what it was given; a call made while
// the floating button was enabled says so, for all but the pointer's moves run with it disabled.
std::vector<std::string> gMapCalls;
// What every recorded dialog that returns gDialogAnswer hands back; tests set it before a command
// to choose the branch that follows.
int gDialogAnswer = 0;
// When set, the diplomacy dialog sets game result 1 before returning.
bool gDiplomacyEndsGame = false;
const char* gPointerLine = "";

// Reads window 11's state at the moment of the call, so an expected plain name proves the command
// ran with the floating button disabled; with no such window the name stays plain.
void recordCall(std::string what) {
    HWND button = getWindowHandle(11);
    if (button && IsWindowEnabled(button)) what += " with the bar enabled";
    gMapCalls.push_back(what);
}

// Uses the signed GET_X_LPARAM and GET_Y_LPARAM macros, so MAKELPARAM(120, 80) gives "120,80".
std::string at(LPARAM lParam) {
    return std::to_string(GET_X_LPARAM(lParam)) + "," + std::to_string(GET_Y_LPARAM(lParam));
}

const MapCommandCalls kRecordingCommands = {
    .showOperationTarget =
        [](HWND) {
            recordCall("operation target");
            return gDialogAnswer;
        },
    .showDiplomacyMenu =
        [](HWND) {
            recordCall("diplomacy");
            if (gDiplomacyEndsGame) setGameResult(1);
            return gDialogAnswer;
        },
    .runDeployCommand = [](HWND) { recordCall("deploy"); },
    .showFleetInfoWindow =
        [](HWND) {
            recordCall("fleet info");
            return 1;
        },
    .runDesignCommand = [](HWND) { recordCall("design"); },
    .showNationalPolicyMenu =
        [](HWND, int country) {
            recordCall("policy " + std::to_string(country));
            return gDialogAnswer;
        },
    .issueTargetOrder = [] { recordCall("target order"); },
    .showCommanderAppointment = [](HWND,
                                   int country) { recordCall("appointment " + std::to_string(country)); },
    .doIntelligence =
        [](HWND) {
            recordCall("intelligence");
            return gDialogAnswer;
        },
    .openSupplyDialogFromMap =
        [](HWND, WORD base, LPARAM place) {
            // The map-window test expects "base 17 1" from a wParam of MAKEWPARAM(17, 99), so only
            // its low word arrives here as the base.
            recordCall("base " + std::to_string(base) + " " + std::to_string(place));
            return 1;
        },
    .openFDinfoFromMap =
        [](HWND, WORD key, LPARAM place) {
            // The whole key is printed in decimal: 0x2003 arrives as 8195.
            recordCall("fleet " + std::to_string(key) + " " + std::to_string(place));
        },
    .openCpDinfoFromMap =
        [](HWND, WORD key, LPARAM place) {
            recordCall("squadron " + std::to_string(key) + " " + std::to_string(place));
        },
    .onStrMapClick = [](HWND, LPARAM lParam) { recordCall("click " + at(lParam)); },
    .onStrMapPointerMove =
        [](HWND, LPARAM lParam) {
            // Pushed directly rather than through recordCall, so pointer moves never carry the bar
            // suffix.
            gMapCalls.push_back("pointer " + at(lParam));
            setCursorLine(0, gPointerLine);
        },
    .cancelLaneEdit = [] { recordCall("cancel lane"); },
    .stepBackTargetPick =
        [] {
            recordCall("step back");
            return 0;
        },
};

// Builds a date with the year stored as its distance from kGameYearBase in one byte and the last
// three fields zero; day(1941, 12, 7) keeps month 12 and day 7 as given.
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
    // Order matters: the base fixture, then the real main window, then scenario 1; the logs are
    // cleared and the recorders installed only after loading, so nothing the loading does lands in
    // them.
    void SetUp() override {
        WindowTest::SetUp();
        openMainWindow("strategic_mode");
        // The rest of setup needs the main window, so a failed open stops here.
        if (HasFatalFailure()) return;
        // The month's income, told by the commander, closes by itself at the message speed.
        setStrMessPause(0);
        clearUserData();
        // The build's first scenario, for its map picture and the player's points.
        ASSERT_TRUE(loadScenarioNo(1));
        gCalls.clear();
        gEntries.clear();
        gMapCalls.clear();
        gDialogAnswer = 0;
        gDiplomacyEndsGame = false;
        gPointerLine = "";
        setDayPhaseCallsForTest(&kRecordingCalls);
        setMapCommandCallsForTest(&kRecordingCommands);
        setComputerPowerCallsForTest(&qorv::test::kIdlePowers);
        // Modes 0, 2 and 5 get recorders; the conditional picks a separate instantiation for each
        // because the template argument must be a compile-time constant, which the loop variable
        // is not.
        for (BYTE mode : {0, 2, 5})
            setGameModeHandlerForTest(mode, mode == 0   ? enterRecorder<0>
                                            : mode == 2 ? enterRecorder<2>
                                                        : enterRecorder<5>);
    }
    // The message-box check runs first so it covers the whole test; then every hook is reset to
    // null and timers allowed again before any window closes, so the next test starts from the
    // real calls.
    void TearDown() override {
        EXPECT_TRUE(headless().messageBoxLog().empty()) << "the day runs without an error box";
        platform::setTimersFailForTest(false);
        setDayPhaseCallsForTest(nullptr);
        setMapCommandCallsForTest(nullptr);
        setComputerPowerCallsForTest(nullptr);
        info_.close();
        // gMainMode returns to 0, the value the game's ending leaves it at.
        gMainMode = 0;
        closeStrMapView(); // neither the bar nor the scroll bars outlive a test
        closeMainWindow();
        WindowTest::TearDown();
    }

    // The mode entered as the main window enters it: argument 0 a new game, 1 a loaded one.
    void enterMode(LPARAM argument) {
        // Posts, then pumps only what is ready, so the entry runs now while timer-paced phases
        // still wait for the virtual clock; wParam 1 names the strategic mode.
        PostMessageA(main_, kMsgSetMode, 1, argument);
        platform::pumpReadyMessages();
    }
    // Sent, not posted: the resume button's effect is visible as soon as this returns.
    void resume() { SendMessageA(main_, WM_COMMAND, kCmdStrResume, 0); }
    void command(WORD id) { SendMessageA(main_, WM_COMMAND, id, 0); }
    // The day stopped at its first order phase, with the information window open and told of
    // nothing yet.
    void waitForOrders() {
        setStrategyTurn(1);
        setToday(day(1941, 12, 7));
        enterMode(0);
        runToStop();
        ASSERT_EQ(getStrPauseFlag(), 1);
        info_.open();
        clearCursorLines();
        notifyCursorLines();
        qorv::test::InfoWindowRecorder::forget();
        gMapCalls.clear();
        gCalls.clear();
    }
    static void holdKey(int vk, bool down) {
        // Injected at the current virtual time and pumped at once, so the key state has changed
        // before the next SendMessage reads it.
        headless().injectAt(headless().now(), {down ? Kind::KeyDown : Kind::KeyUp, 0, 0, 0, vk, {}});
        platform::pumpReadyMessages();
    }
    // The view was set up again: the information window's cursor cell was forced.
    static bool viewReopened() {
        // A position notice with wParam 1 is the sign that the view was set up again.
        for (const auto& notice : qorv::test::InfoWindowRecorder::notices())
            if (notice.message == kMsgInfoPositionPane && notice.wParam == 1) return true;
        return false;
    }
    qorv::test::InfoWindowRecorder info_;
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
    struct Case {
        const char* what;
        int turn;
        GameDate start;
        bool pressWhileRunning; // the resume button once more while the day runs
        GameDate stopDay;
        BYTE stopRow;
    };
    // Row 4 is the first order phase, row 7 the second. The weekly case from the 8th, for example,
    // stops on the 8th at row 4, then runs the rest of the 8th and the 9th to the 14th unpaused
    // and stops on the 15th at row 4; the monthly case from the 2nd next stops on 1 January 1942.
    const Case cases[] = {
        {"every phase stops at the second order phase", 0, day(1941, 12, 7), false, day(1941, 12, 7), 7},
        {"daily skips the second order phase", 1, day(1941, 12, 7), false, day(1941, 12, 8), 4},
        {"weekly stops on day 8", 2, day(1941, 12, 7), false, day(1941, 12, 8), 4},
        {"weekly does not stop on day 9", 2, day(1941, 12, 8), false, day(1941, 12, 15), 4},
        {"weekly with a stop requested", 2, day(1941, 12, 8), true, day(1941, 12, 8), 7},
        {"monthly stops on the 1st only", 3, day(1941, 12, 2), false, day(1942, 1, 1), 4},
        {"monthly with a stop requested", 3, day(1941, 12, 2), true, day(1941, 12, 2), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setStrategyTurn(c.turn);
        setToday(c.start);
        enterMode(0);
        runToStop();
        // The mode always stops at its first order phase.
        ASSERT_EQ(getStrPauseFlag(), 1);
        EXPECT_EQ(getDayPhase(), 4);
        // The first stop always falls on the start day, whatever the setting.
        EXPECT_EQ(today().day, c.start.day);
        resume();
        EXPECT_EQ(getStrPauseFlag(), 0);
        // Resuming clears both the pause and any pending stop request.
        EXPECT_EQ(getStopAtOrders(), 0);
        if (c.pressWhileRunning) {
            // Past the first 100 ms tick, so the second press comes while the day runs.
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
        // Step 0 goes with row 4 and step 3 with row 7, the same pairing the loaded-game test
        // restores.
        EXPECT_EQ(getUDdayStep(), c.stopRow == 4 ? 0 : 3);
    }
}

// A day in which nothing in view moves: both order phases set the view up again from the map's
// kept picture without drawing a cell of it, and the picture and its clickable marks are those a
// drawing afresh makes. Once something in view changes, the map is drawn again.
TEST_F(StrategicModeTest, ADayWithNothingMovingInViewCopiesTheMapInsteadOfDrawingIt) {
    // Copies the bits rather than keeping a view of them, so the snapshot survives later drawing.
    const auto backBuffer = [] {
        const auto bits = platform::bitmapSurface(gBackBitmap)->bits();
        return std::vector<BYTE>(bits.begin(), bits.end());
    };
    // Reads the whole selection map row by row, kViewSelSide cells on each side, so two reads
    // compare cell for cell.
    const auto hotSpots = [] {
        std::vector<DWORD> codes;
        for (WORD y = 0; y < kViewSelSide; ++y)
            for (WORD x = 0; x < kViewSelSide; ++x)
                codes.push_back(getViewSelMap(x, y));
        return codes;
    };
    // No fleet or squadron has anywhere to go; the view round the scenario's first base.
    for (WORD c = 0; c < kMajorPowerCount; ++c)
        for (WORD slot = 0; slot < 5; ++slot) {
            for (WORD f = 0; f < kFleetsPerCountry; ++f)
                setFDstrTarget(c, f, slot, &kNoStrTarget);
            for (WORD k = 0; k < kSquadronsPerPower; ++k)
                setCpDstrTarget(c, k, slot, &kNoStrTarget);
        }
    WORD cell[2] = {};
    getBDposition(0, cell);
    centerStrategicView({cell[0], cell[1]}, 0);
    ASSERT_NO_FATAL_FAILURE(waitForOrders());
    // Baseline taken at the first stop: anything drawn from here on raises the count.
    const int drawings = countStrMapPaintings();
    const std::vector<BYTE> picture = backBuffer();
    const std::vector<DWORD> spots = hotSpots();
    // The first cell marked as a base; its low 16 bits are used below as the base's number.
    const auto base = std::ranges::find_if(spots, [](DWORD code) { return (code & kSelBase) != 0; });
    ASSERT_NE(base, spots.end()) << "a base in view";

    resume();
    runToStop();
    ASSERT_EQ(getStrPauseFlag(), 1);
    ASSERT_EQ(today().day, 8) << "a whole day went by";
    EXPECT_EQ(countStrMapPaintings(), drawings) << "no cell of the map drawn again";
    EXPECT_TRUE(backBuffer() == picture);
    EXPECT_TRUE(hotSpots() == spots);
    // The memory DC is taken before the clear and the fresh drawing and given back after, and the
    // result is compared with the kept picture.
    getMemDC(0);
    clearClientArea(main_);
    redrawStrMap(0);
    releaseMemDC(0);
    EXPECT_TRUE(backBuffer() == picture) << "the same as drawn afresh";

    const auto number = static_cast<WORD>(*base & 0xFFFF);
    // Flips the base's country: a base of country 0 goes to 1 and any other goes to 0, so its flag
    // differs either way.
    setBDnoCountry(number, static_cast<BYTE>(getBDnoCountry(number) == 0 ? 1 : 0));
    resetStrMapView();
    // Resetting the view after the change raises the painting count by exactly two from the
    // baseline.
    EXPECT_EQ(countStrMapPaintings(), drawings + 2) << "the base's new flag is drawn";
    EXPECT_FALSE(backBuffer() == picture);
}

TEST_F(StrategicModeTest, PhasesAreAtLeastATickApartAndAHeldLeftButtonHoldsTheCycle) {
    setStrategyTurn(1);
    setToday(day(1941, 12, 7));
    enterMode(0);
    EXPECT_EQ(getDayPhase(), 0);
    EXPECT_EQ(getDayTimerRunning(), 1);
    // Phase 0 runs on entry and each later phase needs a full 100 ms tick: at 99 ms the day is
    // still at phase 0, at 100 ms it reaches phase 1.
    platform::runFor(99);
    EXPECT_EQ(getDayPhase(), 0) << "the first phase waits for the timer";
    platform::runFor(1);
    EXPECT_EQ(getDayPhase(), 1);

    // A left press at 5,5 is held for five virtual seconds; the timer keeps running yet the phase
    // waits for the release, after which one tick brings phase 2.
    headless().injectAt(headless().now(), {Kind::MouseDown, 5, 5, 0, 0, {}});
    platform::runFor(5000);
    EXPECT_EQ(getDayPhase(), 1) << "held down, the button holds the day";
    EXPECT_EQ(getDayTimerRunning(), 1);
    headless().injectAt(headless().now(), {Kind::MouseUp, 5, 5, 0, 0, {}});
    platform::runFor(100);
    EXPECT_EQ(getDayPhase(), 2);
}

TEST_F(StrategicModeTest, WithoutATimerTheDayStillGoesOnAtOnce) {
    // With timers failing the day cannot be paced, so entry and each resume run the phases
    // straight through while pumping: phase 4 on entry, phase 7 after one resume, the next day's
    // phase 4 after another, with the virtual clock unmoved.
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
    // Under the daily setting from 7 December the first day makes all eight calls in this order;
    // the developer key drops events 0, news, operation and monthly and keeps the rest in place.
    const std::vector<std::string> all = {"events 4", "weather",   "storms",  "events 0",
                                          "news",     "operation", "monthly", "diplomacy"};
    const std::vector<std::string> skipped = {"events 4", "weather", "storms", "diplomacy"};
    struct Case {
        const char* developer;
        bool shift;
        const std::vector<std::string>& calls;
    };
    // Only developer mode "1" together with Shift counts as the developer key; either alone gives
    // the full list.
    const Case cases[] = {{"1", true, skipped}, {"1", false, all}, {"0", true, all}};
    setStrategyTurn(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("developer ") + c.developer + (c.shift ? " with Shift" : ""));
        qorv::test::EnvGuard developer("QORV_DEVELOPER", c.developer);
        setToday(day(1941, 12, 7));
        gCalls.clear();
        // Shift is held from before entry until after the stop, covering every phase of the day.
        if (c.shift) headless().injectAt(headless().now(), {Kind::KeyDown, 0, 0, 0, VK_SHIFT, {}});
        enterMode(0);
        setCDsPoint(0, static_cast<WORD>(getCDsPoint(0) + 1)); // something new to announce
        runToStop();
        if (c.shift) headless().injectAt(headless().now(), {Kind::KeyUp, 0, 0, 0, VK_SHIFT, {}});
        platform::pumpReadyMessages();
        EXPECT_EQ(gCalls, c.calls);
        // The announced points catch up with the current ones only when the news call ran.
        EXPECT_EQ(getAnnouncedCDsPoint() == getCDsPoint(0), !c.shift || c.developer[0] == '0')
            << "skipped news stays to be told";
    }
}

// Phases 2 and 8 leave the computer powers out only while the developer key is held in developer
// mode: Shift alone is no developer key.
TEST_F(StrategicModeTest, ShiftWithoutDeveloperModeStillLetsTheComputerPowersWork) {
    // Static so the captureless lambdas, which must convert to plain function pointers, can still
    // reach it; product choice is logged once per run of consecutive calls.
    static std::vector<std::string> powers;
    const ComputerPowerCalls recording = {
        .chooseCompProduct =
            [](WORD, WORD, WORD) {
                if (powers.empty() || powers.back() != "product") powers.push_back("product");
                return 1;
            },
        .buildUpCompArmy = [](WORD) { powers.push_back("build"); },
        .reorganizeCompFleets =
            [](WORD) {
                powers.push_back("fleets");
                return 1;
            },
        .raiseCompDivisions = [](WORD) { powers.push_back("raise"); },
        .replenishCompUnits = [](WORD) { powers.push_back("replenish"); },
        .runCompScouting =
            [] {
                powers.push_back("scouting");
                return 1;
            },
        .redeployCompForces =
            [](WORD) {
                powers.push_back("redeploy");
                return 1;
            },
        .launchCompOffensive =
            [](WORD) {
                powers.push_back("offensive");
                return 1;
            },
        .planComputerCountries =
            [] {
                powers.push_back("planning");
                return 1;
            },
        .makeCompOperationPlan = [](WORD) { powers.push_back("plan"); },
    };
    setComputerPowerCallsForTest(&recording);
    struct Case {
        const char* developer;
        bool shift;
        bool phases2And8;
    };
    // Only developer mode with Shift held leaves out the phase 2 and 8 calls.
    const Case cases[] = {{"0", true, true}, {"1", false, true}, {"1", true, false}};
    setStrategyTurn(1);
    auto ran = [](const char* call) { return std::find(powers.begin(), powers.end(), call) != powers.end(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("developer ") + c.developer + (c.shift ? " with Shift" : ""));
        qorv::test::EnvGuard developer("QORV_DEVELOPER", c.developer);
        // The 8th is a build-up, replenishment and strategy day of country 1.
        setToday(day(1942, 3, 8));
        powers.clear();
        if (c.shift) headless().injectAt(headless().now(), {Kind::KeyDown, 0, 0, 0, VK_SHIFT, {}});
        enterMode(0);
        runToStop();
        resume();
        runToStop(); // through the planning phase to the next day's orders
        if (c.shift) headless().injectAt(headless().now(), {Kind::KeyUp, 0, 0, 0, VK_SHIFT, {}});
        platform::pumpReadyMessages();
        // These five appear only when phases 2 and 8 run; scouting and redeploy are expected in
        // every case.
        for (const char* call : {"product", "build", "fleets", "replenish", "planning"})
            EXPECT_EQ(ran(call), c.phases2And8) << call;
        for (const char* call : {"scouting", "redeploy"})
            EXPECT_TRUE(ran(call)) << call;
    }
}

TEST_F(StrategicModeTest, AGameResultInTheDiplomacyPhaseEndsTheGameWithoutRestartingTheTimer) {
    // Copies the recording calls and replaces only diplomacy, so the result comes from the day's
    // own diplomacy phase.
    DayPhaseCalls calls = kRecordingCalls;
    calls.runDiplomacyEventPhase = [] { setGameResult(1); };
    setDayPhaseCallsForTest(&calls);
    setStrategyTurn(1);
    setToday(day(1941, 12, 7));
    enterMode(0);
    // The entry into mode 1 is dropped from the log, so only the ending's switch is counted.
    gEntries.clear();
    // The day stays at phase 3 with step 7 through five virtual seconds, and KillTimer failing on
    // kDayTimerId shows no day timer is left.
    platform::runFor(5000);
    EXPECT_EQ(getDayPhase(), 3) << "no order phase after the result";
    EXPECT_EQ(getUDdayStep(), 7);
    EXPECT_EQ(getDayTimerRunning(), 0);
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
        std::optional<int> switchedTo; // the mode asked for at once, with argument 1
    };
    // A battle save (mode 1) reopens at row 9 or 10 for steps 4 and 5 and asks at once for mode 2
    // with argument 1; a map save at step 0 or 3 reopens at row 4 or 7 and stays paused.
    const Case cases[] = {
        {1, 4, 9, 2},
        {1, 5, 10, 2},
        {0, 0, 4, std::nullopt},
        {0, 3, 7, std::nullopt},
    };
    setStrategyTurn(3);
    setToday(day(1941, 12, 7));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.savedMode) << " step " << int(c.dayStep));
        // Each case starts from mode 0 with an empty log.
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
    // Each case sets the points, asks for a design and expects 50 less, floored at 0: 120 gives
    // 70, 50 gives 0, and 49 gives 0 rather than wrapping.
    enterMode(0);
    runToStop();
    struct Case {
        DWORD before;
        DWORD after;
    };
    for (const Case c : {Case{120, 70}, Case{50, 0}, Case{49, 0}, Case{0, 0}}) {
        setCDcPoint(0, c.before);
        SendMessageA(main_, kMsgDesignRequest, 0, 0);
        platform::pumpReadyMessages();
        EXPECT_EQ(getCDcPoint(0), c.after) << "from " << c.before;
        // Lets the day reach its next stop if the request left it running; already paused, this
        // returns at once.
        runToStop();
    }
}

// The order phase's commands run only while the day waits for the player, each between the
// floating button's disabling and enabling; while the day runs they do nothing.
TEST_F(StrategicModeTest, TheOrderPhasesCommandsRunOnlyWhileTheDayWaitsWithTheBarDisabled) {
    struct Case {
        WORD id;
        const char* call;
    };
    const Case cases[] = {
        {kCmdStrOperations, "operation target"},
        {kCmdStrDiplomacy, "diplomacy"},
        {kCmdStrDeploy, "deploy"},
        {kCmdStrDesign, "design"},
        {kCmdStrPolicy, "policy 0"},
        {kCmdTargetDecide, "target order"},
        {kCmdStrPersonnel, "appointment 0"},
        {kCmdStrIntelligence, "intelligence"},
    };
    // All commands share one stop; each case also checks the day still waits afterwards.
    waitForOrders();
    HWND button = getWindowHandle(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << c.id << " while waiting");
        gMapCalls.clear();
        command(c.id);
        // Exactly the one call and with no bar suffix, so the button was disabled while it ran.
        EXPECT_EQ(gMapCalls, std::vector<std::string>{c.call});
        EXPECT_TRUE(IsWindowEnabled(button)) << "the bar is enabled again";
        EXPECT_EQ(getStrPauseFlag(), 1);
    }
    // After resuming, the same commands must leave no call and the button enabled.
    resume();
    ASSERT_EQ(getStrPauseFlag(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << c.id << " while the day runs");
        gMapCalls.clear();
        command(c.id);
        EXPECT_TRUE(gMapCalls.empty());
        EXPECT_TRUE(IsWindowEnabled(button));
    }
}

TEST_F(StrategicModeTest, WithTheDeveloperKeyTheDesignCommandOpensTheFleetWindowEvenWhileTheDayRuns) {
    struct Case {
        const char* developer;
        bool shift;
        bool paused;
        std::vector<std::string> calls;
    };
    // In developer mode Shift turns design into the fleet window whether or not the day waits, and
    // without Shift a running day ignores it; outside developer mode Shift changes nothing, so
    // design runs only while waiting.
    const Case cases[] = {
        {"1", true, true, {"fleet info"}},
        {"1", true, false, {"fleet info"}},
        {"1", false, false, {}},
        {"0", true, true, {"design"}},
        {"0", true, false, {}},
    };
    waitForOrders();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "developer " << c.developer << (c.shift ? " with Shift" : "")
                                        << (c.paused ? " waiting" : " running"));
        qorv::test::EnvGuard developer("QORV_DEVELOPER", c.developer);
        // Running cases resume first; each case ends paused again through runToStop, so the next
        // starts from a stop.
        if (!c.paused) resume();
        if (c.shift) holdKey(VK_SHIFT, true);
        gMapCalls.clear();
        command(kCmdStrDesign);
        if (c.shift) holdKey(VK_SHIFT, false);
        EXPECT_EQ(gMapCalls, c.calls);
        runToStop();
        ASSERT_EQ(getStrPauseFlag(), 1);
    }
}

// What follows a dialog: the map set up again, the new equipment told, the diplomacy flag, and
// the intelligence uses counted in four flags and a fifth.
TEST_F(StrategicModeTest, TheCommandsFollowWhatTheirDialogsAnswer) {
    struct Case {
        const char* what;
        WORD id;
        int answer;
        bool pointsMoved;
        bool reopened;
        std::vector<std::string> dayCalls; // "news" when the new equipment was told
    };
    // Operation and policy set the view up again only for a nonzero answer, personnel always; news
    // is told only when a policy was chosen and the points had moved.
    const Case cases[] = {
        {"an operation target that changed nothing", kCmdStrOperations, 0, false, false, {}},
        {"an operation target that changed the map", kCmdStrOperations, 1, false, true, {}},
        {"a national policy with new points", kCmdStrPolicy, 1, true, true, {"news"}},
        {"a national policy without new points", kCmdStrPolicy, 1, false, true, {}},
        {"no national policy", kCmdStrPolicy, 0, false, false, {}},
        {"the commanders appointed", kCmdStrPersonnel, 0, false, true, {}},
    };
    waitForOrders();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gDialogAnswer = c.answer;
        if (c.pointsMoved) setCDsPoint(0, static_cast<WORD>(getCDsPoint(0) + 1));
        qorv::test::InfoWindowRecorder::forget();
        gCalls.clear();
        command(c.id);
        EXPECT_EQ(viewReopened(), c.reopened);
        EXPECT_EQ(gCalls, c.dayCalls);
        // After every command the announced points equal the current ones, whether or not news was
        // told.
        EXPECT_EQ(getAnnouncedCDsPoint(), getCDsPoint(0));
    }
}

TEST_F(StrategicModeTest, DiplomacySetsItsFlagAndAResultItLeavesEndsTheGame) {
    waitForOrders();
    // The flag follows the answer: set for 1, left clear for 0.
    for (int answer : {0, 1}) {
        resetUDfGlobal(ProgressFlag::DiplomacyUsedToday);
        gDialogAnswer = answer;
        command(kCmdStrDiplomacy);
        EXPECT_EQ(checkUDfGlobal(ProgressFlag::DiplomacyUsedToday), answer) << "answer " << answer;
    }
    gEntries.clear();
    gDiplomacyEndsGame = true;
    command(kCmdStrDiplomacy);
    // Pumped so anything the command posted has run before the check.
    platform::pumpReadyMessages();
    ASSERT_EQ(gEntries.size(), 1u) << "the game ends after the command";
    EXPECT_EQ(gEntries[0].mode, 0);
    EXPECT_EQ(gMainMode, 0);
}

TEST_F(StrategicModeTest, EachIntelligenceUseSetsTheFirstFlagNotYetSetAndAllFourTheFifth) {
    using enum ProgressFlag;
    struct Case {
        std::vector<ProgressFlag> before;
        int answer;
        std::vector<ProgressFlag> after;
    };
    // Each nonzero answer sets the lowest of the first four flags still clear, and with all four
    // set, the fifth; a gap is filled first, and answer 0 sets none.
    const Case cases[] = {
        {{}, 1, {IntelligenceUse1}},
        {{IntelligenceUse1}, 1, {IntelligenceUse1, IntelligenceUse2}},
        {{IntelligenceUse1, IntelligenceUse2}, 1, {IntelligenceUse1, IntelligenceUse2, IntelligenceUse3}},
        {{IntelligenceUse1, IntelligenceUse2, IntelligenceUse3},
         1,
         {IntelligenceUse1, IntelligenceUse2, IntelligenceUse3, IntelligenceUse4}},
        {{IntelligenceUse1, IntelligenceUse2, IntelligenceUse3, IntelligenceUse4},
         1,
         {IntelligenceUse1, IntelligenceUse2, IntelligenceUse3, IntelligenceUse4, IntelligenceUse5}},
        {{IntelligenceUse2}, 1, {IntelligenceUse1, IntelligenceUse2}},
        {{IntelligenceUse1}, 0, {IntelligenceUse1}},
    };
    waitForOrders();
    gDialogAnswer = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before.size() << " set before, answer " << c.answer);
        // Every flag in kIntelligenceUseFlags is cleared before the case's own are set, so cases
        // do not leak into each other.
        for (ProgressFlag flag : kIntelligenceUseFlags)
            resetUDfGlobal(flag);
        for (ProgressFlag flag : c.before)
            setUDfGlobal(flag);
        gDialogAnswer = c.answer;
        command(kCmdStrIntelligence);
        std::vector<ProgressFlag> after;
        for (ProgressFlag flag : kIntelligenceUseFlags)
            if (checkUDfGlobal(flag)) after.push_back(flag);
        EXPECT_EQ(after, c.after);
    }
}

TEST_F(StrategicModeTest, TheMapsWindowMessagesOpenTheirWindowsWithTheBarDisabled) {
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        const char* call;
    };
    // Base takes the low word of wParam (17) and lParam; fleet and squadron take wParam whole as a
    // key, 0x2003 as 8195 and 0x105F as 4191.
    const Case cases[] = {
        {kMsgMapBaseWindow, MAKEWPARAM(17, 99), 1, "base 17 1"},
        {kMsgMapFleetWindow, 0x2003, 1, "fleet 8195 1"},
        {kMsgMapSquadronWindow, 0x105F, 0, "squadron 4191 0"},
    };
    waitForOrders();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        gMapCalls.clear();
        // Each message returns 0 and leaves the button enabled afterwards.
        EXPECT_EQ(SendMessageA(main_, c.message, c.wParam, c.lParam), 0);
        EXPECT_EQ(gMapCalls, std::vector<std::string>{c.call});
        EXPECT_TRUE(IsWindowEnabled(getWindowHandle(11)));
    }
}

TEST_F(StrategicModeTest, TheRightButtonCancelsTheLaneEditOrStepsThePickBack) {
    struct Case {
        const char* what;
        BYTE laneEditor;
        BYTE viewMode;
        bool paused;
        std::vector<std::string> calls;
    };
    // Lane editor set: the edit is cancelled; view mode 7 without it: the pick steps back; view
    // mode 0: nothing; a running day: nothing even in view mode 1.
    const Case cases[] = {
        {"the lane editor", 1, 1, true, {"cancel lane"}},
        {"a pick", 0, 7, true, {"step back"}},
        {"the plain map", 0, 0, true, {}},
        {"a pick while the day runs", 0, 1, false, {}},
    };
    waitForOrders();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.paused) resume();
        setStrLaneEditor(c.laneEditor);
        setViewMode(c.viewMode);
        gMapCalls.clear();
        SendMessageA(main_, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(100, 100));
        EXPECT_EQ(gMapCalls, c.calls);
        // Both are reset and the day brought to a stop, so each case starts from the plain map
        // while waiting.
        setStrLaneEditor(0);
        setViewMode(0);
        runToStop();
        ASSERT_EQ(getStrPauseFlag(), 1);
    }
}

// The left button clicks the map while the day waits, or with Alt starts dragging it whenever;
// the pointer's moves fill the cursor lines, which the information window hears of only when they
// changed.
TEST_F(StrategicModeTest, TheLeftButtonAndThePointerReachTheMapOnlyWhileTheDayWaits) {
    waitForOrders();
    // A plain press and release while waiting reach the map as one click at the press point and
    // leave no capture.
    SendMessageA(main_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(120, 80));
    SendMessageA(main_, WM_LBUTTONUP, 0, MAKELPARAM(120, 80));
    EXPECT_EQ(gMapCalls, std::vector<std::string>{"click 120,80"});
    EXPECT_EQ(GetCapture(), nullptr);

    holdKey(VK_MENU, true);
    gMapCalls.clear();
    // With Alt held the press captures the pointer for a drag instead of clicking.
    SendMessageA(main_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(120, 80));
    EXPECT_TRUE(gMapCalls.empty()) << "Alt drags instead of clicking";
    EXPECT_EQ(GetCapture(), main_);
    SendMessageA(main_, WM_LBUTTONUP, 0, MAKELPARAM(120, 80));
    EXPECT_EQ(GetCapture(), nullptr) << "the button's release ends the drag";
    holdKey(VK_MENU, false);

    gPointerLine = "Fleet 1";
    gMapCalls.clear();
    qorv::test::InfoWindowRecorder::forget();
    // Two moves with the same line tell the window once; an emptied line at a third point tells it
    // again.
    SendMessageA(main_, WM_MOUSEMOVE, 0, MAKELPARAM(200, 90));
    SendMessageA(main_, WM_MOUSEMOVE, 0, MAKELPARAM(201, 90));
    EXPECT_EQ(gMapCalls, (std::vector<std::string>{"pointer 200,90", "pointer 201,90"}));
    EXPECT_EQ(qorv::test::InfoWindowRecorder::count(kMsgInfoCursorLines), 1)
        << "told once, not again unchanged";
    EXPECT_EQ(GetCursor(), getMainCursor(kMainCursorArrow));
    gPointerLine = "";
    SendMessageA(main_, WM_MOUSEMOVE, 0, MAKELPARAM(300, 90));
    EXPECT_EQ(qorv::test::InfoWindowRecorder::count(kMsgInfoCursorLines), 2) << "emptied for the new point";

    // Once the day runs, clicks and moves are dropped, yet an Alt drag still captures.
    resume();
    gMapCalls.clear();
    SendMessageA(main_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(120, 80));
    SendMessageA(main_, WM_LBUTTONUP, 0, MAKELPARAM(120, 80));
    SendMessageA(main_, WM_MOUSEMOVE, 0, MAKELPARAM(200, 90));
    EXPECT_TRUE(gMapCalls.empty()) << "nothing reaches the map while the day runs";
    holdKey(VK_MENU, true);
    SendMessageA(main_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(120, 80));
    EXPECT_EQ(GetCapture(), main_) << "the map is dragged while the day runs too";
    SendMessageA(main_, WM_LBUTTONUP, 0, MAKELPARAM(120, 80));
    holdKey(VK_MENU, false);
}

// The list command with Shift held opens the developer's menu only in developer mode; without it
// the command toggles the list window as it always does.
TEST_F(StrategicModeTest, WithoutDeveloperModeShiftAndTheListCommandOnlyToggleTheList) {
    waitForOrders();
    const qorv::test::EnvGuard developer("QORV_DEVELOPER", "0");
    // Window 5 is the list; a missing window counts as hidden.
    auto listShown = [] {
        HWND list = getWindowHandle(5);
        return list != nullptr && IsWindowVisible(list) != 0;
    };
    const bool before = listShown();
    // Two presses from the same start: the first flips the list, the second restores it.
    for (int press = 1; press <= 2; ++press) {
        holdKey(VK_SHIFT, true);
        command(kCmdStrMapList);
        holdKey(VK_SHIFT, false);
        platform::pumpReadyMessages();
        EXPECT_EQ(listShown(), press == 1 ? !before : before) << press;
    }
}
