/*
 * Runs the strategic map: runStrMapPhase takes the main window's messages, sends map commands,
 * mouse and window messages to their handlers, and drives the day through DayPhaseTable. The day
 * is a chain of posted messages. kMsgDayTimer sets a timer, and its tick posts kMsgNextPhase. That
 * moves gDayPhase to the row's next and calls the row with step 0, and a row that goes on posts
 * kMsgDayTimer again. Calls into other subsystems go through gCalls and gCommandCalls so a test
 * can swap them, and a state reset puts the globals and the real calls back.
 */
#include "game/strategic_mode.h"

#include "Class/window_handles.h"
#include "battleui/battle_reports.h"
#include "command/fleet_info_window.h"
#include "command/status_notices.h"
#include "command/strategic_side_windows.h"
#include "data/base_table.h"
#include "data/country_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "data/troop_lifecycle.h"
#include "data/weather_grid.h"
#include "flow/event_table.h"
#include "flow/game_end.h"
#include "game/battle_finder.h"
#include "game/day_step.h"
#include "game/developer_commands.h"
#include "nations/computer_phases.h"
#include "nations/diplomacy_menu.h"
#include "nations/national_affairs.h"
#include "nations/operation_plans.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "shell/cd_music.h"
#include "shell/drawing.h"
#include "shell/palette.h"
#include "shell/settings.h"
#include "shell/state_resets.h"
#include "shell/window_registry.h"
#include "shipyard/base_supply_dialog.h"
#include "shipyard/equipment_news.h"
#include "shipyard/yard_commands.h"
#include "strategy/command_bar.h"
#include "strategy/daily_movement.h"
#include "strategy/day_cycle.h"
#include "strategy/detection.h"
#include "strategy/fortification.h"
#include "strategy/lane_editor.h"
#include "strategy/main_menu.h"
#include "strategy/main_mode.h"
#include "strategy/map_commands.h"
#include "strategy/map_marks.h"
#include "strategy/map_orders.h"
#include "strategy/map_picture.h"
#include "strategy/status_windows.h"
#include "strategy/storms.h"
#include "strategy/strategic_map_view.h"
#include "strategy/strategic_result_log.h"
#include "strategy/target_picking.h"
#include "strategy/unit_settings.h"
#include "tactics/battle_outcome.h"

// Rows follow their next fields: 0 leads to 1 and 11 back to 1, so row 0 is passed only when a new
// game's cycle starts. Example: row 3 ends with goOn, the tick posts kMsgNextPhase, and row 4,
// runPlayerOrderPhase, is entered with step 0.
const PhaseStep DayPhaseTable[kDayPhaseRows] = {
    {nullptr, 1},
    {runDayStartPhase, 2},
    {runDevelopRepairPhase, 3},
    {runDiplomacyPhase, 4},
    {runPlayerOrderPhase, 5},
    {runMovementPhase, 6},
    {runArrivalPhase, 7},
    {runPlayerOrderPhase2, 8},
    {runCompPlanTurnPhase, 9},
    {runDayBattlePhase, 10},
    {runNightBattlePhase, 11},
    {runDayEndPhase, 1},
};

namespace {

// The row now running or waiting; kMsgNextPhase advances it before the handler is called.
BYTE gDayPhase = 0;
// 1 makes the next order phase stop. It is set on entering the mode and by the resume command
// while the day runs, and cleared by endOrderPhase.
BYTE gStopAtOrders = 0;
// Set when a requested design returns; runDiplomacyPhase reads it once and clears it.
DWORD gDesignReturnPending = 0;

// Fits runStormEvents to the one-argument slot of DayPhaseCalls; the report object lives only for
// the call.
void runStormsWithReport(HWND window) {
    StormReportWindow report;
    runStormEvents(&report, window, 0);
}

constexpr DayPhaseCalls kRealCalls = {
    .updateWeatherMap = updateWeatherMap,
    .runStormEvents = runStormsWithReport,
    .runEventsByTrigger = runEventsByTrigger,
    .announceNewEquipment = announceNewEquipment,
    .finishOperation = finishOperation,
    .runMonthlyEvents = runMonthlyEvents,
    .runDiplomacyEventPhase = runDiplomacyEventPhase,
};
// The calls actually made; setDayPhaseCallsForTest replaces them and the state reset restores
// kRealCalls.
DayPhaseCalls gCalls = kRealCalls;

constexpr MapCommandCalls kRealCommandCalls = {
    .showOperationTarget = showOperationTarget,
    .showDiplomacyMenu = showDiplomacyMenu,
    .runDeployCommand = runDeployCommand,
    .showFleetInfoWindow = showFleetInfoWindow,
    .runDesignCommand = runDesignCommand,
    .showNationalPolicyMenu = showNationalPolicyMenu,
    .issueTargetOrder = issueTargetOrder,
    .showCommanderAppointment = showCommanderAppointment,
    .doIntelligence = doIntelligence,
    .openSupplyDialogFromMap = openSupplyDialogFromMap,
    .openFDinfoFromMap = openFDinfoFromMap,
    .openCpDinfoFromMap = openCpDinfoFromMap,
    .onStrMapClick = onStrMapClick,
    .onStrMapPointerMove = onStrMapPointerMove,
    .cancelLaneEdit = cancelLaneEdit,
    .stepBackTargetPick = stepBackTargetPick,
};
MapCommandCalls gCommandCalls = kRealCommandCalls;

// At the Values stage the cycle's row, both flags and both call tables go back to their starting
// values, so calls a test replaced do not outlive it.
const StateReset kStateReset(ResetStage::Values, [] {
    gDayPhase = 0;
    gStopAtOrders = 0;
    gDesignReturnPending = 0;
    gCalls = kRealCalls;
    gCommandCalls = kRealCommandCalls;
});

void postToMain(UINT message, LPARAM lParam = 0) {
    PostMessageA(mainWindow(), message, 0, lParam);
}

// Ends a phase that goes on: the posted kMsgDayTimer starts the timer whose tick enters the next
// row.
void goOn() {
    postToMain(kMsgDayTimer);
}

// Any handler or command may leave a game result: the game ends after the current message.
void testGameResult() {
    if (getGameResult() != 0) postToMain(kMsgGameEnd);
}

void playMapMusic() {
    playCDTrack(static_cast<int>(getStrMapMusicTrack()), 0);
}

// The news of new equipment when the player's s-points moved since they were last announced.
void announceEquipmentIfChanged() {
    const WORD now = getCDsPoint(0);
    const WORD before = getAnnouncedCDsPoint();
    if (now == before) return;
    gCalls.announceNewEquipment(now, before);
    // Stored only after the announcement, so the next check compares against what was last shown.
    setAnnouncedCDsPoint(now);
}

// The design's price in c-points; an event may ask for a design the player cannot pay in full, so
// the points stop at nothing instead of wrapping round to a fortune.
void payForDesign() {
    const DWORD points = getCDcPoint(0);
    setCDcPoint(0, points > kDesignCost ? points - kDesignCost : 0);
    notifyStrListCountry(0);
}

void restartMapMusicUnlessFinale() {
    if (!checkUDfGlobal(ProgressFlag::Finale)) playMapMusic();
}

// A stopping order phase posts nothing more. The pause flag gates the paused-only commands and map
// clicks until endOrderPhase clears it.
void stopForOrders() {
    setStrPauseFlag(1);
    resetStrMapView();
    enableGameMenu(0);
}

void goOnWithoutStop() {
    resetStrMapView();
    goOn();
}

// Row 0's null handler is skipped. Any game result the handler left becomes kMsgGameEnd.
void callPhase(DWORD step, DWORD argument) {
    if (PhaseHandler handler = DayPhaseTable[gDayPhase].handler) handler(step, argument);
    testGameResult();
}

// The ending flag goes up first so a close request is swallowed while the end screen runs.
// showGameEnd returning 1 posts mode 1, anything else mode 0.
void endStrGame() {
    setStrEnding(1);
    setStrPauseFlag(0);
    disableMainMenu();
    freeStrMapBitmapCache();
    closeStrMapView();
    closeStrSubWindows();
    const int again = showGameEnd();
    setStrEnding(0);
    postModeChange(again == 1 ? 1 : 0, 0);
}

// If the timer cannot be made, the next phase is posted at once, so the day does not stall for
// want of a timer.
void onDayTimerStart(HWND window) {
    if (SetTimer(window, kDayTimerId, kDayTimerMs, nullptr) != 0)
        setDayTimerRunning();
    else
        PostMessageA(window, kMsgNextPhase, 0, 0);
}

// The cycle waits while the player holds the left button (a drag, a click being made).
void onDayTimerTick(HWND window) {
    // The timer is left running while the button is down, so the check repeats every kDayTimerMs
    // until the button is released.
    if (GetKeyState(VK_LBUTTON) & 0x8000) return;
    KillTimer(window, kDayTimerId);
    clearDayTimerRunning();
    PostMessageA(window, kMsgNextPhase, 0, 0);
}

void onDesignDone(LPARAM design) {
    enableStrategicMenu(0);
    // -1 means no design was made: nothing is paid and the flag is left as it was.
    if (design != -1) {
        setUDfGlobal(ProgressFlag::ShipDesigned);
        payForDesign();
    }
    restartMapMusicUnlessFinale();
    openStrMapView();
    openStrSubWindows();
    resetStrMapView();
}

// Unlike onDesignDone this always pays and sets the flag. It also restarts the day with goOn and
// marks gDesignReturnPending for runDiplomacyPhase.
void onRequestedDesignDone() {
    enableStrategicMenu(0);
    gDesignReturnPending = 1;
    openStrMapView();
    openStrSubWindows();
    resetStrMapView();
    goOn();
    setUDfGlobal(ProgressFlag::ShipDesigned);
    payForDesign();
    restartMapMusicUnlessFinale();
}

void onResumeCommand(HWND window) {
    // Paused: the order phase ends now and the floating bar button is released. Running: the
    // request is stored so that the next order phase stops.
    if (getStrPauseFlag() == 1) {
        enableCommandBar(0);
        endOrderPhase(window);
        if (HWND button = getWindowHandle(11)) SendMessageA(button, kMsgFloatRelease, 0, 0);
        enableCommandBar(1);
    } else {
        gStopAtOrders = 1;
    }
}

// The view is set up again after a dialog that may have covered or changed it.
void reopenMapView() {
    openStrMapView();
    resetStrMapView();
}

// The intelligence uses are counted in four progress flags, and the fifth once all four are set.
void countIntelligenceUse() {
    // Example: with the first two flags set, the call sets the third and returns; once every flag
    // but the last is set, each call sets the last one.
    for (std::size_t i = 0; i + 1 < kIntelligenceUseFlags.size(); ++i) {
        if (checkUDfGlobal(kIntelligenceUseFlags[i]) == 0) {
            setUDfGlobal(kIntelligenceUseFlags[i]);
            return;
        }
    }
    setUDfGlobal(kIntelligenceUseFlags.back());
}

// pausedOnly marks a command whose action is skipped while the day runs; the command still counts
// as the mode's own.
struct MapCommand {
    WORD id;
    bool pausedOnly;
    void (*action)(HWND window);
};

// The commands of the bar the mode takes (the resume command aside). The paused-only ones do
// nothing while the day runs, so that no order is given in the middle of a phase.
constexpr MapCommand kMapCommands[] = {
    {kCmdStrMapHq, false, [](HWND) { toggleStrHq(); }},
    {kCmdTargetHq, false, [](HWND) { toggleStrHq(); }},
    {kCmdScoutHq, false, [](HWND) { toggleStrHq(); }},
    {kCmdStrMapList, false,
     [](HWND window) {
         // With the override key held the list command opens the debug menu instead, and only
         // while paused.
         if (checkOverrideKey() != 1)
             toggleStrList();
         else if (getStrPauseFlag() == 1)
             runDebugMenu(window);
     }},
    {kCmdStrOperations, true,
     [](HWND window) {
         if (gCommandCalls.showOperationTarget(window) == 1) reopenMapView();
     }},
    {kCmdStrDiplomacy, true,
     [](HWND window) {
         if (gCommandCalls.showDiplomacyMenu(window) == 1) setUDfGlobal(ProgressFlag::DiplomacyUsedToday);
         testGameResult();
     }},
    {kCmdStrDeploy, true, [](HWND window) { gCommandCalls.runDeployCommand(window); }},
    {kCmdStrDesign, false,
     [](HWND window) {
         // The override key opens the fleet info window at any time; without it the design command
         // runs only while paused, although the entry is not pausedOnly.
         if (checkOverrideKey() == 1)
             gCommandCalls.showFleetInfoWindow(window);
         else if (getStrPauseFlag() == 1)
             gCommandCalls.runDesignCommand(window);
     }},
    {kCmdStrPolicy, true,
     [](HWND window) {
         if (gCommandCalls.showNationalPolicyMenu(window, 0) == 1) reopenMapView();
         announceEquipmentIfChanged();
     }},
    {kCmdTargetDecide, true, [](HWND) { gCommandCalls.issueTargetOrder(); }},
    {kCmdStrPersonnel, true,
     [](HWND window) {
         gCommandCalls.showCommanderAppointment(window, 0);
         reopenMapView();
     }},
    {kCmdStrIntelligence, true,
     [](HWND window) {
         if (gCommandCalls.doIntelligence(window) == 1) countIntelligenceUse();
     }},
};

// 1 when the command was the mode's own.
bool onCommand(HWND window, WORD id) {
    if (id == kCmdStrResume || id == kCmdStrEndTurn) {
        onResumeCommand(window);
        return true;
    }
    // The bar is disabled around every matching action. True is returned even when the pause check
    // skipped the action.
    for (const MapCommand& command : kMapCommands) {
        if (command.id != id) continue;
        enableCommandBar(0);
        if (!command.pausedOnly || getStrPauseFlag() == 1) command.action(window);
        enableCommandBar(1);
        return true;
    }
    return false;
}

// Messages 1088 to 1090: the window of what was clicked on the map.
void openMapWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Any message other than the base and fleet ones is taken as the squadron window;
    // runStrMapPhase sends only those three here.
    enableCommandBar(0);
    const WORD what = LOWORD(wParam);
    if (message == kMsgMapBaseWindow)
        gCommandCalls.openSupplyDialogFromMap(window, what, lParam);
    else if (message == kMsgMapFleetWindow)
        gCommandCalls.openFDinfoFromMap(window, what, lParam);
    else
        gCommandCalls.openCpDinfoFromMap(window, what, lParam);
    enableCommandBar(1);
}

void onLeftButtonDown(HWND window, LPARAM lParam) {
    // Alt starts a map drag at any time; plain clicks reach the map only while paused.
    if (GetKeyState(VK_MENU) & 0x8000) {
        beginStrMapDrag(window, lParam);
        return;
    }
    if (getStrPauseFlag() != 1) return;
    enableCommandBar(0);
    gCommandCalls.onStrMapClick(window, lParam);
    enableCommandBar(1);
}

void onRightButtonDown() {
    if (getStrPauseFlag() != 1) return;
    enableCommandBar(0);
    onStrMapRightClick();
    enableCommandBar(1);
}

void onMouseMove(HWND window, LPARAM lParam) {
    // While a drag runs, the pointer only moves the map: the cursor is not reset and no hover
    // lines are drawn.
    if (dragStrMap(window, lParam) == 1) return;
    SetCursor(getMainCursor(kMainCursorArrow));
    if (getStrPauseFlag() != 1) return;
    // The hover lines are cleared before the pointer handler draws new ones, and notified after.
    clearCursorLines();
    gCommandCalls.onStrMapPointerMove(window, lParam);
    notifyCursorLines();
}

// WM_SYSCOMMAND: 1 when it is swallowed.
bool onSysCommand(WPARAM command) {
    switch (command & 0xFFF0) {
    case SC_CLOSE:
        // Close is swallowed only while the end screen runs.
        return getStrEnding() == 1;
    case SC_MINIMIZE:
        // Minimizing is refused while the day runs; otherwise it is allowed and marked with
        // setStrMinimizing.
        if (getStrPauseFlag() == 0) return true;
        setStrMinimizing(1);
        return false;
    case SC_RESTORE:
        setStrRestoring(1);
        return false;
    default:
        return false;
    }
}

void onModeLeave() {
    closeStrMapView();
    freeStrMapBitmapCache();
    closeStrSubWindows();
}

// The battle that just ended goes into the war record, at sea by its position, at a base with
// the owners before and after it.
void recordBattle() {
    GameDate date{};
    getUDdate(&date);
    // The date is handed on as the raw bytes of GameDate.
    const auto* bytes = reinterpret_cast<const BYTE*>(&date);
    // The game state keeps the battle's base as its number + 1, 0 for a battle at sea.
    if (!isBaseBattle()) {
        addStrResultPoint(getUDbattleCountries(), getUDbattlePos(), bytes);
        return;
    }
    const WORD base = getBattleBase();
    const BaseCapture capture = getBattleBaseCapture();
    BYTE before = capture.formerOwner;
    BYTE after = capture.newOwner;
    // With no capture, the base's present owner stands for both before and after.
    if (capture.changed != 1) before = after = getBDnoCountry(base);
    addStrResultBase(base, before, after, getUDbattleCountries(), bytes);
}

void returnFromBattle() {
    // BaseBattleStart is cleared even when a game result cuts the return short. Each later step
    // that may end the game is followed by a check, and runStrMapPhase's testGameResult turns the
    // result into kMsgGameEnd.
    resetUDfGlobal(ProgressFlag::BaseBattleStart);
    if (getGameResult() != 0) return;
    openStrMapView();
    showEnemyLeaderReaction();
    openStrSubWindows();
    recordBattle();
    resetStrMapView();
    playMapMusic();
    reportAdmiralFate();
    if (getGameResult() != 0) return;
    showBattleResultReport(mainWindow(), 1);
    showBattleResultReport(mainWindow(), 0);
    runEventsByTrigger(EventTrigger::AfterBattle);
    if (getGameResult() != 0) return;
    const BaseCapture capture = getBattleBaseCapture();
    // Only a capture that makes a country fall runs judgeGameEnd.
    if (capture.changed == 1 && judgeCountryFall(capture.formerOwner, capture.newOwner) == 1) {
        judgeGameEnd();
        if (getGameResult() != 0) return;
    }
    // The scan carries on from its stored position; only runBattlePhase resets it to the start.
    findStrBattles();
}

} // namespace

int runDayStartPhase(DWORD, DWORD) {
    // Steps 0 and 1 and the argument are all treated alike. Weather and storms run every day,
    // while the override key skips the day's events and operations.
    gCalls.updateWeatherMap();
    gCalls.runStormEvents(mainWindow());
    setUDdayStep(7);
    updateInfoPanel();
    if (checkOverrideKey() == 0) {
        gCalls.runEventsByTrigger(EventTrigger::DayStart);
        announceEquipmentIfChanged();
    }
    // The key is read again: an event's dialog may have taken long enough for it to change.
    if (checkOverrideKey() == 0) {
        gCalls.finishOperation();
        gCalls.runMonthlyEvents();
    }
    goOn();
    return 0;
}

int runDevelopRepairPhase(DWORD, DWORD) {
    // The player's troop actions are reset with 0 here and with 1 in the arrival phase. The
    // computer phases are skipped while the override key is held.
    resetTDstrActions(0);
    if (checkOverrideKey() == 0) {
        runCompDevelopPhase();
        runCompArmyPhase();
        runFacilityRepairPhase();
    }
    goOn();
    return 0;
}

int runDiplomacyPhase(DWORD, DWORD) {
    runCompScoutPhase();
    gCalls.runDiplomacyEventPhase();
    // With a game result the timer stays off: the message handler ends the game instead.
    if (getGameResult() == 0) {
        notifyStrListAll();
        notifyStrHq();
        goOn();
    }
    // The design flag is set after resetDiplomacyFlags, so it stands when the phase ends whatever
    // that call clears.
    resetDiplomacyFlags();
    if (gDesignReturnPending == 1) setUDfGlobal(ProgressFlag::ShipDesigned);
    gDesignReturnPending = 0;
    return 0;
}

int runPlayerOrderPhase(DWORD, DWORD) {
    // Day step 0 is what startStrMapMode reads to resume a loaded game at row 4.
    setUDdayStep(0);
    bool stop = true;
    if (gStopAtOrders == 0) {
        GameDate date{};
        getUDdate(&date);
        const int turn = getStrategyTurn();
        // Example: StrategyTurn 2 stops on day 8 (8 % 7 == 1) and goes on on day 9. Turn 3 stops
        // only on day 1. Any other setting, or gStopAtOrders 1, stops every day.
        if (turn == 2) stop = date.day % 7 == 1;
        if (turn == 3) stop = date.day == 1;
    }
    if (stop)
        stopForOrders();
    else
        goOnWithoutStop();
    return 0;
}

int runMovementPhase(DWORD, DWORD) {
    runCompStrategyPhase();
    runCompOffensivePhase();
    setUDdayStep(1);
    runDailyMovement();
    setUDdayStep(2);
    runDetectionPhase();
    notifyStrListAll();
    notifyStrHq();
    goOn();
    return 0;
}

int runArrivalPhase(DWORD, DWORD) {
    showPortWelcome();
    resetTDstrActions(1);
    goOn();
    return 0;
}

int runPlayerOrderPhase2(DWORD, DWORD) {
    // Day step 3 makes a loaded game resume at row 7. This row stops only on request or with
    // StrategyTurn 0.
    setUDdayStep(3);
    if (gStopAtOrders == 1 || getStrategyTurn() == 0)
        stopForOrders();
    else
        goOnWithoutStop();
    return 0;
}

int runCompPlanTurnPhase(DWORD, DWORD) {
    if (checkOverrideKey() == 0) runCompPlanPhase();
    goOn();
    return 0;
}

namespace {
// The battle phases: a resumed battle goes straight back to the tactical mode, otherwise the scan
// starts from the first country and moves the day on itself when it finds nothing to fight.
int runBattlePhase(BYTE dayStep, DWORD argument) {
    // Day step 4 or 5 is what startStrMapMode reads to put a loaded battle back at row 9 or 10.
    setUDdayStep(dayStep);
    // Argument 1 comes only from kMsgPhaseReenter when a loaded battle is resumed; the mode change
    // sends it back to the tactical mode.
    if (argument == 1) {
        postModeChange(2, 1);
        return 0;
    }
    setUDbattleScanPos(0, 0);
    findStrBattles();
    return 0;
}
} // namespace

int runDayBattlePhase(DWORD, DWORD argument) {
    return runBattlePhase(4, argument);
}

int runNightBattlePhase(DWORD, DWORD argument) {
    return runBattlePhase(5, argument);
}

int runDayEndPhase(DWORD, DWORD) {
    setUDdayStep(6);
    // When runDayStep returns 1 the day is not moved on here. With a game result the handler's
    // check ends the game instead.
    if (runDayStep() != 1 && getGameResult() == 0) goOn();
    return 0;
}

void startStrMapMode(HWND window, LPARAM argument) {
    // Clears the result and the view states, takes the present s-points as already announced, and
    // forces the first order phase to stop.
    setupMainMenu();
    openStrMapView();
    setGameResult(0);
    setStrMoveMapShown(0);
    setStrMoveMapEditing(0);
    setStrLaneEditor(0);
    setViewMode(0);
    loadCountryMarks(2);
    setAnnouncedCDsPoint(getCDsPoint(0));
    clearDayTimerRunning();
    gStopAtOrders = 1;
    setStrPauseFlag(0);

    getMemDC(0);
    clearClientArea(window);
    releaseMemDC(0);
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);

    // Resume: UD mode 1 means a battle was under way, so day step 4 gives row 9 and any other step
    // row 10. Otherwise step 0 gives row 4 and any other step row 7. kMsgPhaseReenter then calls
    // that row with step 1 and argument 1, without advancing it.
    if (argument == 1) {
        const BYTE step = getUDdayStep();
        if (getUDmode() == 1) {
            gDayPhase = step == 4 ? 9 : 10;
        } else {
            openStrSubWindows();
            playMapMusic();
            gDayPhase = step == 0 ? 4 : 7;
        }
        resetStrNewGameFlag();
        PostMessageA(window, kMsgPhaseReenter, 0, 0);
        return;
    }
    openStrSubWindows();
    gCalls.runEventsByTrigger(EventTrigger::MapEntry);
    resetStrNewGameFlag();
    // A new game starts at row 0; the first tick advances it to row 1 before anything is called.
    gDayPhase = 0;
    PostMessageA(window, kMsgDayTimer, 0, 0);
    playMapMusic();
    resetStrMapView();
}

void onStrMapRightClick() {
    if (getStrLaneEditor() == 1)
        gCommandCalls.cancelLaneEdit();
    else if (getViewMode() != 0)
        gCommandCalls.stepBackTargetPick();
}

void resumeStrAfterBattle(LPARAM argument) {
    if (argument == 1)
        returnFromBattle();
    else if (argument == 0)
        postModeChange(checkUDfGlobal(ProgressFlag::Exercise) ? 5 : 1, 1);
    else
        postModeChange(0, 0);
}

void endOrderPhase(HWND window) {
    enableGameMenu(1);
    setStrPauseFlag(0);
    // Clearing the stop request here means only a later resume command can make an order phase
    // stop before the StrategyTurn setting does.
    gStopAtOrders = 0;
    swapBarButtonsA(1);
    PostMessageA(window, kMsgDayTimer, 0, 0);
}

// handled stays 1 for every message that returns early. Messages that break out, including
// ModeLeave, window-position, redraw and button-up after they are acted on, end with 0 so the
// caller's default processing runs as well.
LRESULT runStrMapPhase(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled) {
    *handled = 1;
    switch (message) {
    case kMsgModeEnter:
        startStrMapMode(window, lParam);
        return 0;
    case kMsgGameEnd:
        endStrGame();
        return 0;
    case kMsgDayTimer:
        onDayTimerStart(window);
        return 0;
    case kMsgNextPhase:
        // The row advances before its handler is called with step 0.
        gDayPhase = DayPhaseTable[gDayPhase].next;
        callPhase(0, static_cast<DWORD>(lParam));
        return 0;
    case kMsgPhaseStep:
        // kMsgPhaseStep calls the same row again with step 1, without advancing it.
        callPhase(1, static_cast<DWORD>(lParam));
        return 0;
    case kMsgPhaseReenter:
        callPhase(1, 1);
        return 0;
    case kMsgDesignDone:
        onDesignDone(lParam);
        return 0;
    case kMsgOpenMapView:
        openStrMapView();
        resetStrMapView();
        return 0;
    case kMsgBattleDone:
        resumeStrAfterBattle(lParam);
        // Checked after resumeStrAfterBattle, so a result left by the return ends the game.
        testGameResult();
        return 0;
    case kMsgDesignRequest:
        onRequestedDesignDone();
        return 0;
    case kMsgModeLeave:
        onModeLeave();
        break;
    case WM_TIMER:
        if (wParam == kDayTimerId) {
            onDayTimerTick(window);
            return 0;
        }
        break;
    case WM_COMMAND:
        if (onCommand(window, LOWORD(wParam))) return 0;
        break;
    case WM_WINDOWPOSCHANGING:
        snapStrMapWindow(window, reinterpret_cast<WINDOWPOS*>(lParam));
        break;
    case WM_SIZE:
        onStrMapSize(window);
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        onStrMapScroll(message, wParam);
        return 0;
    case WM_SYSCOMMAND:
        if (onSysCommand(wParam)) return 0;
        break;
    case kMsgMapBaseWindow:
    case kMsgMapFleetWindow:
    case kMsgMapSquadronWindow:
        openMapWindow(window, message, wParam, lParam);
        return 0;
    case kMsgMapRedraw:
        onStrMapRedrawRequest(window);
        break;
    case WM_LBUTTONDOWN:
        onLeftButtonDown(window, lParam);
        return 0;
    case WM_LBUTTONUP:
        endStrMapDrag(window);
        break;
    case WM_RBUTTONDOWN:
        onRightButtonDown();
        return 0;
    case WM_MOUSEMOVE:
        onMouseMove(window, lParam);
        return 0;
    default:
        break;
    }
    *handled = 0;
    return 0;
}

BYTE getDayPhase() {
    return gDayPhase;
}

BYTE getStopAtOrders() {
    return gStopAtOrders;
}

void setDayPhaseCallsForTest(const DayPhaseCalls* calls) {
    // Null restores the real table; the struct is copied, so the caller's need not outlive the
    // call.
    gCalls = calls ? *calls : kRealCalls;
}

void setMapCommandCallsForTest(const MapCommandCalls* calls) {
    // Null restores the real table; the struct is copied here as well.
    gCommandCalls = calls ? *calls : kRealCommandCalls;
}
