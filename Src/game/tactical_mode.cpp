/*
 * Runs a tactical battle on the main window: handleMainWindowMessage takes its messages and walks
 * TacPhaseTable, a turn that goes from the order wait through the fleet, air and surface moves,
 * the turn update and the attacks to the turn's end. Rows advance either by the phase timer, whose
 * tick posts kMsgTacNextRow unless TacPhaseHoldTable holds the row, or by rows posting
 * kMsgTacNextRow themselves. Held rows work one troop per kMsgTacStep message, with gTacCursor and
 * gTacSubStep keeping their place between messages. enterTacticalMode loads the battle's graphics,
 * marks and panels, and endTacticalBattle frees or restores them.
 */
#include "game/tactical_mode.h"

#include <algorithm>

#include "Class/window_handles.h"
#include "battleui/facility_list.h"
#include "battleui/tactical_info_window.h"
#include "battleui/tactical_order_entry.h"
#include "battleui/tactical_side_windows.h"
#include "battleui/tactical_unit_picks.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/tactical_map.h"
#include "data/tactical_troop_table.h"
#include "data/terrain_attributes.h"
#include "data/troop_accessors.h"
#include "data/troop_movement.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "data/weather_grid.h"
#include "nations/ally_cooperation.h"
#include "nations/battle_surrender.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/cd_music.h"
#include "shell/drawing.h"
#include "shell/notices.h"
#include "shell/palette.h"
#include "shell/settings.h"
#include "shell/state_resets.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"
#include "strategy/command_bar.h"
#include "strategy/detection.h"
#include "strategy/main_menu.h"
#include "strategy/main_mode.h"
#include "strategy/map_geometry.h"
#include "strategy/map_marks.h"
#include "strategy/map_scroll_bars.h"
#include "strategy/status_windows.h"
#include "strategy/strategic_map_view.h"
#include "tactics/air_sortie.h"
#include "tactics/attack_animation.h"
#include "tactics/attack_resolution.h"
#include "tactics/battle_clock.h"
#include "tactics/battle_outcome.h"
#include "tactics/battle_scenes.h"
#include "tactics/battle_start.h"
#include "tactics/delegated_battles.h"
#include "tactics/tactical_ai.h"
#include "tactics/tactical_ground_orders.h"
#include "tactics/tactical_movement.h"
#include "tactics/tactical_painter.h"
#include "tactics/tactical_selection.h"
#include "tactics/target_fire.h"
#include "tactics/unit_supply.h"

// Rows 1 and 6 are both the order wait. Row 9 leads back to row 1, and row 0 is never a current
// row during a turn.
const PhaseStep TacPhaseTable[kTacPhaseRows] = {
    {nullptr, 1},
    {runTacOrderWait, 2},
    {runTacFleetMovePhase, 3},
    {runTacAirMovePhase, 4},
    {runTacSurfaceMovePhase, 5},
    {runTacTurnUpdatePhase, 6},
    {runTacOrderWait, 7},
    {beginTacAttackPhase, 8},
    {runTacAttackPhase, 9},
    {runTacTurnEndPhase, 1},
};

// 1 for rows 3, 4 and 8, which post their own kMsgTacStep and kMsgTacNextRow; a timer tick in them
// only kills the timer.
const DWORD TacPhaseHoldTable[kTacPhaseRows] = {0, 0, 0, 1, 1, 0, 0, 0, 1, 0};

// The row now running or waiting.
BYTE gTacPhase = 0;
// The troop index the air row is on; the fleet row and the attack row's start reset it.
WORD gTacCursor = 0;
// The air row's pass number, or the troop index in stepTroopRow.
WORD gTacSubStep = 0;
// Cleared whenever the timer is killed; startPhaseTimer sets it only when it falls back on posting
// the next row.
BYTE gTacTimerFlag = 0;

namespace {

// The air row walks the troop table this many times per turn.
constexpr int kAirPasses = 6;
// The number of charge counters each troop has, counted down in the surface row.
constexpr int kChargeSlots = 7;
constexpr BYTE kViewModePick = 1;

// Set by a minimize command and used up by the next WM_SIZE, which it makes skip.
BYTE gMinimizing = 0;
// Set by a restore and used up by the next position change, which it lets pass unchanged.
BYTE gRestoring = 0;
POINT gDragFrom{};
// The view origin when the attacks began; the turn's end returns the view to it.
BYTE gAttackOrigin[2] = {};
// The mark sheets in force before the battle, loaded back by endTacticalBattle.
BYTE gKeptMarkScale = kMarkModeStrategic;
const StateReset kStateReset(ResetStage::Values, [] { resetTacticalModeState(); });
// The battle's place in its turn and the attack being ordered belong to the game that ran it.
const StateReset kGameReset(ResetStage::Game, [] {
    gTacPhase = 0;
    gTacCursor = 0;
    gTacSubStep = 0;
    gAttackOrigin[0] = gAttackOrigin[1] = 0;
});

void postToMain(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    PostMessageA(mainWindow(), message, wParam, lParam);
}

// Every path that stops the timer clears the flag too.
void killPhaseTimer() {
    KillTimer(mainWindow(), kTacPhaseTimerId);
    gTacTimerFlag = 0;
}

void repaintMain() {
    HWND main = mainWindow();
    InvalidateRect(main, nullptr, FALSE);
    UpdateWindow(main);
}

// The painter has told the main window which cells it repainted: only they go to the screen.
void showPaintedCells() {
    UpdateWindow(mainWindow());
}

BYTE unitKind(WORD country, WORD troop) {
    return getUDtype(getTDnoUnit(country, troop));
}

bool onMap(WORD country, WORD troop) {
    return checkTDenter(country, troop) == 1 && checkTDfCarry(country, troop) == 0;
}

void postToSlot(int slot, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    if (HWND window = getWindowHandle(slot)) PostMessageA(window, message, wParam, lParam);
}

void callCurrentRow(DWORD step, DWORD argument) {
    // A row past the table's end calls nothing.
    if (gTacPhase >= kTacPhaseRows) return;
    if (PhaseHandler handler = TacPhaseTable[gTacPhase].handler) handler(step, argument);
}

// A row that runs one troop a message: the troop at gTacSubStep takes its step (false stops the
// row there), the progress bar moves, and the next message follows, or the row's end.
template <typename Step> void stepTroopRow(Step step) {
    // Example with three troops: the messages for sub-steps 0 and 1 post kMsgTacStep, and the one
    // for 2 resets to 0 and posts kMsgTacNextRow. With no troops the first message goes straight
    // to the next row.
    const WORD count = getTTTtroopCount();
    if (gTacSubStep < count) {
        WORD country = 0, troop = 0;
        getTTTtroop(gTacSubStep, &country, &troop);
        // False leaves gTacSubStep as it is and posts nothing, so the row stops without reaching
        // its next row.
        if (!step(country, troop)) return;
        stepTacInfoProgress();
    }
    ++gTacSubStep;
    if (gTacSubStep < count) {
        postToMain(kMsgTacStep);
    } else {
        gTacSubStep = 0;
        postToMain(kMsgTacNextRow);
    }
}

// --- Entering ---

// The weather where the battle is fought: at its base, else at its stored point.
BYTE battleWeather() {
    WORD at[2] = {};
    if (isBaseBattle()) {
        getBDposition(getBattleBase(), at);
    } else {
        const DWORD battle = getUDbattlePos();
        // The stored battle point holds x in the low word and y in the high word.
        at[0] = LOWORD(battle);
        at[1] = HIWORD(battle);
    }
    return getWeatherAt(at);
}

POINT firstViewCell() {
    if (isBaseBattle()) {
        const WORD base = getBattleBase();
        // For a base owned by country 0 the view opens on its headquarters. A base without one
        // leaves the cell at 0,0.
        if (getBDnoCountry(base) == 0) {
            BYTE cell[2] = {};
            const WORD hq = searchBdDkind(base, BuildingKind::Headquarters);
            if (hq < kBuildingsPerBase) getBdDposition(base, hq, cell);
            return {cell[0], cell[1]};
        }
    }
    const WORD count = getTTTtroopCount();
    for (WORD i = 0; i < count; ++i) {
        WORD country = 0, troop = 0;
        getTTTtroop(i, &country, &troop);
        // Otherwise the view opens on country 0's first troop on the map. Positions divided by 8
        // give the cell, for example 100,57 becomes 12,7.
        if (country != 0 || !onMap(country, troop)) continue;
        WORD at[2] = {};
        getTDposition(country, troop, at);
        return {at[0] / 8, at[1] / 8};
    }
    return {0, 0};
}

void openTacSidePanels() {
    static HWND (*const kOpen[])() = {openTacHq, openTacInfo, openTacResult, openTacList};
    openStatusWindowsFromIni(kOpen);
}

// A new battle: every unit type on the map is known from now on, and the first hidden-unit
// detection runs over the troops as they were placed.
void prepareNewBattle() {
    const WORD count = getTTTtroopCount();
    for (WORD i = 0; i < count; ++i) {
        WORD country = 0, troop = 0;
        getTTTtroop(i, &country, &troop);
        // Only troops that exist mark their unit type as known.
        if (checkTDexistence(country, troop) == 1) setUDfInfoUnit(getTDnoUnit(country, troop));
    }
    // Here the search map lives only for this first detection; within a turn it lives from the
    // fleet row to the turn-update row.
    allocSearchMap();
    for (WORD i = 0; i < count; ++i) {
        WORD country = 0, troop = 0;
        getTTTtroop(i, &country, &troop);
        if (onMap(country, troop)) paintTDsearchArea(country, troop);
    }
    updateTacHiddenDetection();
    freeSearchMap();
}

// --- The orders' end, the surrender and the other commands ---

void endOrders() {
    // Closes the input and lets the turn run: clearing the user break makes the following order
    // waits pass on until it is set again, and the timer started here carries the turn on.
    enableGameMenu(1);
    swapBarButtonsB(0);
    if (HWND button = getWindowHandle(11)) SendMessageA(button, kMsgFloatRelease, 0, 0);
    setViewFlag1(1);
    setViewFlag2(1);
    // With the override key held, the enemies are annihilated as the orders end.
    if (checkOverrideKey() != 0) annihilateTacEnemies();
    gTacInputOpen = 0;
    setUserBreak(0);
    startPhaseTimer();
    exitTacSelection();
}

void showFacilities(HWND window) {
    if (!isBaseBattle()) {
        // A battle not at a base has no buildings, so a notice is shown instead of the list.
        NoticeDesc desc{-1, -1, 0, sj("建物は存在しません"), kDialogText, kDialogPanel, 1};
        showNotice(window, &desc);
        return;
    }
    showFacilityList(window, getBattleBase());
}

void surrender(HWND window) {
    // The battle ends only when the surrender is chosen and checkBattleEnd then reports the end;
    // kind 1 goes on to onEndBattle.
    if (selectSurrenderMenu(window) == 1 && checkBattleEnd() == 1) {
        enableGameMenu(1);
        postToMain(kMsgEndBattle, 0, 1);
    }
}

// 1 when the command was taken. The commands that take orders run only while the input is open;
// every one runs with the bar's floating button disabled.
int onCommand(HWND window, WORD id) {
    const bool picking = getViewMode() == kViewModePick;
    const bool open = gTacInputOpen == 1;
    // Example: kCmdTacScale while a row runs returns 1 and does nothing; kCmdTacResume during a
    // pick returns 0 so the caller's default handling sees it; kCmdTacList runs at any time.
    switch (id) {
    case kCmdTacScale:
    case kCmdTacTroop:
    case kCmdTacFacilities:
    case kCmdTargetDecide:
    case kCmdTacSurrender:
    case kCmdTacResume:
        if (id == kCmdTacResume && picking) return 0;
        if (!open) return 1;
        break;
    case kCmdTargetHq:
    case kCmdTacHq2:
    case kCmdTacList:
    case kCmdTacPause:
        break;
    default:
        return 0;
    }
    enableCommandBar(0);
    switch (id) {
    case kCmdTacScale:
        toggleTacViewScale(window);
        break;
    case kCmdTacTroop:
        bringOnAirUnits(window);
        break;
    case kCmdTacFacilities:
        showFacilities(window);
        break;
    case kCmdTacResume:
        endOrders();
        break;
    case kCmdTargetHq:
    case kCmdTacHq2:
        toggleTacHq();
        break;
    case kCmdTargetDecide:
        confirmTacTarget();
        break;
    case kCmdTacList:
        toggleTacList();
        break;
    case kCmdTacSurrender:
        surrender(window);
        break;
    case kCmdTacPause:
        // During a pick the pause does nothing, but the command still counts as taken.
        if (!picking) {
            swapBarButtonsB(1);
            requestTacBreak();
        }
        break;
    default:
        break;
    }
    enableCommandBar(1);
    return 1;
}

// --- Mouse, scroll bars and the window's size ---

POINT screenPoint(HWND window, LPARAM lParam) {
    // Drag points are kept in screen coordinates, so they do not depend on where the client area
    // sits.
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(window, &p);
    return p;
}

bool altHeld() {
    return (GetKeyState(VK_MENU) & 0x8000) != 0;
}

void onLeftButtonDown(HWND window, WPARAM wParam, LPARAM lParam) {
    // Alt starts a drag at any time; plain clicks reach the battle only while the input is open.
    if (altHeld()) {
        gDragFrom = screenPoint(window, lParam);
        SetCapture(window);
        return;
    }
    if (gTacInputOpen != 1) return;
    enableCommandBar(0);
    forwardTacClick(window, wParam, lParam);
    enableCommandBar(1);
}

void onMouseMove(HWND window, LPARAM lParam) {
    const bool captured = GetCapture() == window;
    // The view does not move while an animation runs. Example: a pointer 20 px right of gDragFrom
    // scrolls 2 cells, and gDragFrom then moves the full 20 px, so the 4 px left over are dropped.
    if (captured && altHeld() && gAnimating == 0) {
        SetCursor(getMainCursor(kMainCursorDrag));
        const POINT at = screenPoint(window, lParam);
        scrollTacticalView((at.x - gDragFrom.x) / 8, (at.y - gDragFrom.y) / 8);
        setTacticalScrollPos();
        gDragFrom = at;
        return;
    }
    // Letting go of Alt during a drag ends the capture.
    if (captured && !altHeld()) ReleaseCapture();
    SetCursor(getMainCursor(kMainCursorArrow));
    if (gTacInputOpen != 1) return;
    // Nothing under the pointer leaves the lines empty: the panel then clears.
    clearTacPanelLines();
    drawTroopInfoPanel(lParam);
    syncTacInfoPanel();
}

void onRightButtonDown() {
    if (gTacInputOpen != 1) return;
    // With no pick under way the right button clears the selection; during a pick it steps the
    // pick back.
    if (getViewMode() == 0)
        clearTacSelection(1);
    else
        stepBackTacPick();
}

int scrollStep(WORD code, int thumb, int origin) {
    // Example: a thumb at 10 with the origin at 7 scrolls 3 cells; lines move 1 cell and pages 4.
    switch (code) {
    case SB_LINEUP:
        return -1;
    case SB_LINEDOWN:
        return 1;
    case SB_PAGEUP:
        return -4;
    case SB_PAGEDOWN:
        return 4;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        return thumb - origin;
    default:
        return 0;
    }
}

void onScroll(UINT message, WPARAM wParam) {
    // Scrolling is ignored while an animation draws.
    if (gAnimating != 0) return;
    BYTE origin[2] = {};
    getViewOrigin(origin);
    const WORD code = LOWORD(wParam);
    const int thumb = HIWORD(wParam);
    if (message == WM_HSCROLL)
        scrollTacticalView(scrollStep(code, thumb, origin[0]), 0);
    else
        scrollTacticalView(0, scrollStep(code, thumb, origin[1]));
    setTacticalScrollPos();
}

void onSize(HWND window) {
    // The size message that follows a minimize is skipped once.
    if (gMinimizing == 1) {
        gMinimizing = 0;
        return;
    }
    resizeCommandBar();
    rebuildTacView(window);
    if (HWND button = getWindowHandle(11)) SendMessageA(button, kMsgFloatPlace, 0, 0);
}

int holdViewSide(int pixels, int least) {
    // Rounds the side down to whole cells, then holds it between least and kMaxViewSide.
    return std::clamp(pixels / kTacCellPixels * kTacCellPixels, least, kMaxViewSide);
}

// The window snaps to whole cells of the view, and only while the player may act: a row running
// draws into the view it has.
void snapTacWindow(HWND window, WINDOWPOS* pos) {
    // The first position change after a restore passes unchanged.
    if (gRestoring == 1) {
        gRestoring = 0;
        return;
    }
    if (pos == nullptr || gMinimizing == 1 || isResizingClientArea() || pos->cx == 0) return;
    if (gTacInputOpen != 1) {
        // While a row runs, the size is kept and only a move passes.
        pos->flags |= SWP_NOSIZE;
        return;
    }
    RECT client{}, outer{};
    GetClientRect(window, &client);
    GetWindowRect(window, &outer);
    // The frame is the window size less the client size. It is added back after the view size is
    // snapped.
    const int frameW = (outer.right - outer.left) - client.right;
    const int frameH = (outer.bottom - outer.top) - client.bottom;
    // The view area leaves out kViewExtraWidth and kViewExtraHeight, which are added back to give
    // the client size and then the window size.
    const int width = holdViewSide(pos->cx - frameW - kViewExtraWidth, kMinViewWidth);
    const int height = holdViewSide(pos->cy - frameH - kViewExtraHeight, kMinViewHeight);
    const BYTE cells[2] = {static_cast<BYTE>(width / kTacCellPixels),
                           static_cast<BYTE>(height / kTacCellPixels)};
    setViewMapSize(cells);
    const WORD clientSize[2] = {static_cast<WORD>(width + kViewExtraWidth),
                                static_cast<WORD>(height + kViewExtraHeight)};
    setMainClientSize(clientSize);
    clampTacViewOrigin();
    pos->cx = width + kViewExtraWidth + frameW;
    pos->cy = height + kViewExtraHeight + frameH;
}

// WM_SYSCOMMAND: true when it is swallowed.
bool onSysCommand(WPARAM command) {
    switch (command & 0xFFF0) {
    case SC_MINIMIZE:
        // Minimizing is refused while a row runs.
        if (gTacInputOpen != 1) return true;
        gMinimizing = 1;
        return false;
    case SC_RESTORE:
        gRestoring = 1;
        return false;
    default:
        return false;
    }
}

// --- Leaving ---

void onEndBattle(LPARAM kind) {
    // Kind 0 returns to mode 5 for an exercise or mode 1 otherwise, and stops the music only for
    // an exercise. Any other kind posts the done message for a ship test, an exercise or a normal
    // battle, carrying the kind, and always stops the music.
    exitTacSelection();
    killPhaseTimer();
    endTacticalBattle(kind);
    const bool exercise = checkUDfGlobal(ProgressFlag::Exercise) == 1;
    if (kind == 0) {
        postToMain(kMsgSetMode, exercise ? 5 : 1, 1);
        if (exercise) stopCDAudio();
        return;
    }
    if (checkUDfGlobal(ProgressFlag::ShipTest) == 1)
        postToMain(kMsgTestBattleDone, 0, 0);
    else if (exercise)
        postToMain(kMsgExerciseBattleDone, 0, kind);
    else
        postToMain(kMsgBattleDone, 0, kind);
    stopCDAudio();
}

} // namespace

// --- The handler ---

LRESULT handleMainWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled) {
    *handled = 1;
    switch (message) {
    case kMsgModeEnter:
        enterTacticalMode(lParam);
        return 0;
    case kMsgEndBattle:
        onEndBattle(lParam);
        return 0;
    case kMsgTacNextRow:
        // An out-of-range row counts as row 0, so the next row is 1.
        gTacPhase = TacPhaseTable[gTacPhase < kTacPhaseRows ? gTacPhase : 0].next;
        callCurrentRow(0, static_cast<DWORD>(lParam));
        return 0;
    case kMsgTacStep:
        callCurrentRow(1, static_cast<DWORD>(lParam));
        return 0;
    case kMsgTacResume:
        callCurrentRow(1, 1);
        return 0;
    case kMsgBattleLeave:
        killPhaseTimer();
        // Ends with kind 2 and posts no mode change.
        endTacticalBattle(2);
        stopCDAudio();
        return 0;
    case kMsgTacRepaint:
        getMemDC(0);
        redrawViewAt(0);
        releaseMemDC(0);
        repaintMain();
        return 0;
    case kMsgBattleToMenu:
        exitTacSelection();
        killPhaseTimer();
        endTacticalBattle(lParam);
        stopCDAudio();
        postToMain(kMsgSetMode, 0, 1);
        return 0;
    case WM_TIMER:
        // Only the phase timer is handled here; other timers go on to default processing.
        if (wParam != kTacPhaseTimerId) break;
        // The turn waits while the player holds the left button (a drag, a click being made).
        if ((GetKeyState(VK_LBUTTON) & 0x8000) == 0) {
            killPhaseTimer();
            // The row number goes in wParam. In a held row the tick only stops the timer.
            if (gTacPhase < kTacPhaseRows && TacPhaseHoldTable[gTacPhase] == 0)
                postToMain(kMsgTacNextRow, gTacPhase, 0);
        }
        return 0;
    case WM_COMMAND:
        if (onCommand(window, LOWORD(wParam)) == 1) return 0;
        break;
    case WM_LBUTTONDOWN:
        onLeftButtonDown(window, wParam, lParam);
        return 0;
    case WM_MOUSEMOVE:
        onMouseMove(window, lParam);
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == window) ReleaseCapture();
        break;
    case WM_RBUTTONDOWN:
        onRightButtonDown();
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        onScroll(message, wParam);
        return 0;
    case WM_SIZE:
        onSize(window);
        return 0;
    case WM_WINDOWPOSCHANGING:
        snapTacWindow(window, reinterpret_cast<WINDOWPOS*>(lParam));
        break;
    case WM_SYSCOMMAND:
        if (onSysCommand(wParam)) return 0;
        break;
    case WM_QUERYOPEN:
        gRestoring = 1;
        break;
    default:
        break;
    }
    *handled = 0;
    return 0;
}

UINT tacPhaseInterval() {
    // Game speed 0 ticks every 10 ms, 1 every 50 ms, and any other speed every 100 ms.
    switch (getGameSpeed()) {
    case 0:
        return 10;
    case 1:
        return 50;
    default:
        return 100;
    }
}

void startPhaseTimer() {
    HWND main = mainWindow();
    // When SetTimer fails, the next row is posted at once instead, unless the row is held.
    if (SetTimer(main, kTacPhaseTimerId, tacPhaseInterval(), nullptr) != 0) return;
    if (gTacPhase < kTacPhaseRows && TacPhaseHoldTable[gTacPhase] == 0) {
        PostMessageA(main, kMsgTacNextRow, gTacPhase, 0);
        gTacTimerFlag = 1;
    }
}

void enterTacticalMode(LPARAM resume) {
    WORD set = getMCterrainSet();
    // Example: terrain set 2 in a night battle under weather 3 loads set 14.
    if (checkNightBattle() == 1) set = static_cast<WORD>(set + 4);
    if (battleWeather() > 1) set = static_cast<WORD>(set + 8);
    loadLandGraphic(set);
    loadMapPattern();
    // The sheets in force (the strategic map's, or whatever the exercise or the ship test left) are
    // the ones the battle's end loads back: read before the tactical sheets replace them.
    gKeptMarkScale = getMarkMode();
    loadCountryMarks(kMarkModeTactical);
    setViewMode(0);
    loadTacWindowSize();
    setupMainMenu();
    setViewScale(checkUDfGlobal(ProgressFlag::LargeScale) == 1 ? 1 : 0);

    scrollViewToPoint(firstViewCell(), 0);
    forgetTroopInfoPanel();
    openTacSidePanels();
    playCDTrack(static_cast<int>(getTacMusicTrack()), 0);

    setTacLandingCell(kLandingUnsearched, kLandingUnsearched);
    // The user break starts at 1, so the first order wait opens the input.
    setUserBreak(1);
    setUDmode(1);
    checkPlanTarget();

    gTacInputOpen = 0;
    gTacTimerFlag = 0;
    gTacCursor = 0;
    gTacSubStep = 0;
    // The flags' frame follows the battle clock, not whatever battle ran before: a loaded battle
    // shows the same flags however it was reached.
    GameDate now{};
    getUDdate(&now);
    gTacFlagFrame = static_cast<BYTE>(now.minute & 1);
    UINT message = kMsgTacNextRow;
    // A battle saved with tac step 4, after the turn update, resumes at the second order wait, row
    // 6; any other saved step resumes at row 1. kMsgTacResume calls that row with step 1 without
    // advancing. A new battle posts kMsgTacNextRow from row 1, so its first row run is the fleet
    // row, 2.
    if (resume == 1) {
        gTacPhase = getUDtacStep() == 4 ? 6 : 1;
        message = kMsgTacResume;
    } else {
        gTacPhase = 1;
        setUDtacStep(0);
        prepareNewBattle();
    }
    redrawTacMap();
    setViewFlag1(1);
    setViewFlag2(1);
    postToMain(message);
    resetSpecialScenes();
}

void endTacticalBattle(LPARAM kind) {
    HWND main = mainWindow();
    // Only kind 1 reports sinkings, applies the result and clears the screen.
    if (kind == 1) {
        reportSinkings(main);
        applyBattleResult(1);
        getMemDC(0);
        clearClientArea(main);
        releaseMemDC(0);
        repaintMain();
    }
    // When the base changed hands, the repair state of every building is reset.
    if (getBattleBaseCapture().changed == 1) {
        if (isBaseBattle())
            for (WORD b = 0; b < kBuildingsPerBase; ++b)
                resetBdDrepair(getBattleBase(), b);
    }
    saveTacWindowState();
    // Kind 0 leaves the game mode at 1.
    if (kind != 0) setUDmode(0);
    freeLandGraphic();
    freeMapPattern();
    loadCountryMarks(gKeptMarkScale);
    closeTacSidePanels();
    gTacInputOpen = 0;
}

void closeTacSidePanels() {
    // Slots 6 to 9 are cleared even when their window is already gone.
    for (int slot = 6; slot <= 9; ++slot) {
        HWND window = getWindowHandle(slot);
        if (window && IsWindow(window)) DestroyWindow(window);
        setWindowHandle(slot, nullptr);
    }
}

void resetTacticalModeState() {
    gTacInputOpen = 0;
    gTacTimerFlag = 0;
    gMinimizing = 0;
    gRestoring = 0;
    gDragFrom = {};
    gKeptMarkScale = kMarkModeStrategic;
}

BYTE countDownCharge(BYTE count) {
    // Examples: 100 counts down to 40, 60 or less goes to 0, and 255 goes only to 240.
    if (count == 0) return 0;
    if (count <= 60) return 0;
    if (count == 255) return 240;
    return static_cast<BYTE>(count - 60);
}

// --- The rows ---

int runTacOrderWait(DWORD, DWORD) {
    // The turn's moves or attacks may have changed what the panel tells (a building's endurance,
    // a unit sunk): it is told anew, pointer moved or not.
    refreshTroopInfoPanel();
    syncTacInfoPanel();
    // With no user break the turn runs on: the tick of the timer started here advances to the next
    // row.
    if (getUserBreak() != 1) {
        startPhaseTimer();
        return 0;
    }
    // Row 9 starts the timer before it moves on here: its tick must not carry the turn past the
    // open input. The resume command (kCmdTacResume) starts it again.
    killPhaseTimer();
    initTacSelection();
    clearTacSelection(0);
    enableGameMenu(0);
    // From here the commands and clicks gated on gTacInputOpen work until endOrders.
    gTacInputOpen = 1;
    postToSlot(6, kMsgTacHqRefresh);
    notifyTacListAll();
    return 0;
}

int runTacFleetMovePhase(DWORD, DWORD) {
    // Progress counts two steps per troop: one from the air row and one from the surface row.
    setTacInfoProgress(static_cast<WORD>(getTTTtroopCount() * 2));
    const WORD count = getTTTcorpsCount();
    for (WORD i = 0; i < count; ++i) {
        WORD country = 0, corps = 0;
        getTTTcorps(i, &country, &corps);
        if (checkCpDenter(country, corps) != 1) continue;
        const WORD fleet = getCpDnoFleet(country, corps);
        // A corps with no fleet, or an independent one, moves alone; a fleet moves once, through
        // its flagship corps.
        if (fleet >= kFleetsPerCountry || checkCpDindepend(country, corps) == 1)
            procTacMove(country, corps, 0);
        else if (getFDnoFlagship(country, fleet) == corps)
            procTacMove(country, fleet, 1);
    }
    // Freed by the turn-update row after the surface row has painted the search areas into it.
    allocSearchMap();
    setUDtacStep(1);
    gTacCursor = 0;
    gTacSubStep = 0;
    postToMain(kMsgTacNextRow);
    return 0;
}

int runTacAirMovePhase(DWORD, DWORD) {
    const WORD count = getTTTtroopCount();
    if (gTacCursor < count) {
        WORD country = 0, troop = 0;
        getTTTtroop(gTacCursor, &country, &troop);
        if (onMap(country, troop) && (unitKind(country, troop) & kAircraftKindBit) != 0) {
            stepTroopOrderFlags(country, troop);
            if (checkTDstatusTurn(country, troop) == 1)
                turnTacTroop(country, troop);
            else if (checkTDstatusMove(country, troop) == 1)
                procTacCorpsMove(country, troop);
            else
                stepAirStandby(country, troop);
        }
    }
    // Example with eight troops: pass 0 steps progress at cursors 0 and 6, pass 1 at 1 and 7, and
    // passes 2 to 5 at one cursor each, so progress moves once per troop over the six passes.
    if (gTacCursor % kAirPasses == gTacSubStep) stepTacInfoProgress();
    ++gTacCursor;
    // Each message handles one troop in one pass, so the row takes six messages per troop; with no
    // troops it still takes six.
    if (gTacCursor >= count) {
        gTacCursor = 0;
        ++gTacSubStep;
        if (gTacSubStep >= kAirPasses) {
            gTacSubStep = 0;
            postToMain(kMsgTacNextRow);
            return 0;
        }
    }
    postToMain(kMsgTacStep);
    return 0;
}

namespace {

// The first due step of a troop not in port: supply, a load change, a take-off, or a turn or move
// of a troop that is not an aircraft and has fuel.
void stepSurfaceTroop(WORD country, WORD troop) {
    const BYTE kind = unitKind(country, troop);
    const bool carried = checkTDfCarry(country, troop) == 1;
    // Only divisions have their order flags stepped here.
    if (kind == kDivisionKind && !carried) stepTroopOrderFlags(country, troop);
    if (!carried) paintTDsearchArea(country, troop);
    if (getTDfUpDown1(country, troop) != 0 && !carried) stepTDupDown(country, troop);
    const bool moves = (kind & kAircraftKindBit) == 0 && getTDfuel(country, troop) != 0;
    // Only the first due action runs in each row.
    if (checkTDsupply(country, troop) == 1)
        supplyTDunit(country, troop, 1);
    else if (checkTDchangePack(country, troop) == 1)
        stepTDchangePack(country, troop);
    else if (checkTDfTakeoff(country, troop) == 1)
        stepTDtakeoff(country, troop);
    else if (checkTDstatusTurn(country, troop) == 1 && moves)
        turnTacTroop(country, troop);
    else if (checkTDstatusMove(country, troop) == 1 && moves)
        procTacCorpsMove(country, troop);
}

} // namespace

int runTacSurfaceMovePhase(DWORD, DWORD) {
    stepTroopRow([](WORD country, WORD troop) {
        // Troops not entered are skipped but still count toward progress.
        if (checkTDenter(country, troop) != 1) return true;
        // A troop in port takes no step, yet its charges still count down.
        if (checkTDstayPort(country, troop) == 0) stepSurfaceTroop(country, troop);
        // A troop its step destroyed has no counters left to run down.
        if (checkTDenter(country, troop) == 1)
            for (WORD slot = 0; slot < kChargeSlots; ++slot)
                if (const BYTE charge = getTDcCount(country, troop, slot); charge != 0)
                    setTDcCount(country, troop, slot, countDownCharge(charge));
        return true;
    });
    return 0;
}

int runTacTurnUpdatePhase(DWORD, DWORD) {
    setUDtacStep(2);
    updateTacTroopsPerTurn();
    setUDtacStep(3);
    updateTacHiddenDetection();
    freeSearchMap();
    getMemDC(0);
    drawTacMap(0);
    releaseMemDC(0);
    showPaintedCells();
    // Tac step 4, set last, is what enterTacticalMode reads to resume a loaded battle at row 6.
    setUDtacStep(4);
    // Row 5 is not held, so the tick advances to row 6.
    startPhaseTimer();
    return 0;
}

int beginTacAttackPhase(DWORD, DWORD) {
    setTacInfoProgress(getTTTtroopCount());
    GameDate now{};
    getUDdate(&now);
    gTacFlagFrame = static_cast<BYTE>(now.minute & 1);
    // Recorded so that the turn's end can put the view back.
    getViewOrigin(gAttackOrigin);
    gTacCursor = 0;
    gTacSubStep = 0;
    postToMain(kMsgTacNextRow);
    return 0;
}

int runTacAttackPhase(DWORD, DWORD) {
    stepTroopRow([](WORD country, WORD troop) {
        if (!onMap(country, troop)) return true;
        runTroopAttack(country, troop);
        // A game result stops the row: tac step goes to 0 and the battle ends with kind 1.
        if (getGameResult() == 0) return true;
        setUDtacStep(0);
        postToMain(kMsgEndBattle, 0, 1);
        return false;
    });
    return 0;
}

int runTacTurnEndPhase(DWORD, DWORD) {
    HWND main = mainWindow();
    if (checkUDfGlobal(ProgressFlag::BrokenPromise) == 1) declareWarOnBetrayal(main);
    if (isBaseBattle()) runBaseDefenceFire(getBattleBase());

    // An attack may have moved the view to show itself: the view goes back to where the turn's
    // attacks found it.
    BYTE origin[2] = {};
    getViewOrigin(origin);
    getMemDC(0);
    // An unmoved view is drawn with drawTacMap(1); a moved one gets its origin back and is redrawn
    // there.
    if (origin[0] == gAttackOrigin[0] && origin[1] == gAttackOrigin[1]) {
        drawTacMap(1);
    } else {
        setViewOrigin(gAttackOrigin);
        redrawViewAt(1);
    }
    releaseMemDC(0);
    showPaintedCells();

    setUDtacStep(5);
    // Countries 0 to 4 run runTacAI and countries 5 to 9 run runTacAIminor.
    for (WORD country = 0; country < 5; ++country)
        runTacAI(country);
    for (WORD country = 5; country < 10; ++country)
        runTacAIminor(country);
    setUDtacStep(6);

    GameDate now{};
    getUDdate(&now);
    tickBattleClock(&now);
    setUDdate(&now);
    showRetreatCall();
    checkDiscAircraftSighting();
    sendTacInfo1067();
    sendTacInfo1068();

    setUDtacStep(7);
    // Tac step 7 covers the end check, and step 0 is stored before either outcome.
    const bool end = checkBattleEnd() == 1;
    setUDtacStep(0);
    if (end) {
        postToMain(kMsgEndBattle, 0, 1);
        return 0;
    }
    startPhaseTimer();
    postToSlot(6, kMsgTacHqRefresh);
    notifyTacListAll();
    // Moves from row 9 back to row 1, the order wait, after the HQ panel and the list are told of
    // the turn's results.
    postToMain(kMsgTacNextRow);
    return 0;
}
