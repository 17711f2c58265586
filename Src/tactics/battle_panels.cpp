/*
 * Keeps the battle's progress bar state and sends the tactical information window its notices.
 * Each progress setter changes the module's progress record, then posts kMsgTacInfoProgress so the
 * window can read the record back with getTacInfoProgress. refreshTacPanels picks the command bar
 * mode, then sends the picking, point, date, time and weather notices; redrawTacMap adds a redraw
 * of the view and a repaint of the main window. The Values-stage reset clears both the input flag
 * and the progress record.
 */
#include "tactics/battle_panels.h"

#include "Class/window_handles.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/palette.h"
#include "shell/state_resets.h"
#include "strategy/command_bar.h"
#include "strategy/map_geometry.h"

BYTE gTacInputOpen = 0;

namespace {

TacInfoProgress gProgress{};
const StateReset kStateReset(ResetStage::Values, [] {
    gTacInputOpen = 0;
    gProgress = {};
});

void postToInfoWindow() {
    if (HWND info = getWindowHandle(kTacInfoSlot)) PostMessageA(info, kMsgTacInfoProgress, 0, 0);
}

void repaintMain() {
    HWND main = mainWindow();
    InvalidateRect(main, nullptr, FALSE);
    UpdateWindow(main);
}

void postToSlot(int slot, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    if (HWND window = getWindowHandle(slot)) PostMessageA(window, message, wParam, lParam);
}

void sendToInfo(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    if (HWND info = getWindowHandle(7)) SendMessageA(info, message, wParam, lParam);
}

} // namespace

void setTacInfoProgress(WORD n) {
    // Both total and left start at n and red is cleared; with n 0, stepTacInfoProgress never
    // counts below 0.
    gProgress = {n, n, 0};
    postToInfoWindow();
}

void stepTacInfoProgress() {
    if (gProgress.left > 0) --gProgress.left;
    postToInfoWindow();
}

void setTacInfoProgressRed() {
    gProgress.red = 1;
    postToInfoWindow();
}

TacInfoProgress getTacInfoProgress() {
    return gProgress;
}

void refreshTacPanels() {
    // Mode 1 for any non-zero view mode, else 3 while the ship-test flag reads 1, else 0.
    const int mode = getViewMode() != 0 ? 1 : checkUDfGlobal(ProgressFlag::ShipTest) == 1 ? 3 : 0;
    refreshCommandBar(mode);
    postToSlot(7, kMsgTacInfoPicking);
    // Force 1: the point shown is redrawn as it is; a refresh must not move it.
    sendTacInfo1070(1, 0, 0);
    sendTacInfo1067();
    sendTacInfo1068();
    sendTacInfo1069();
}

void redrawTacMap() {
    refreshTacPanels();
    // The view is drawn into memory DC 0 between get and release, then the main window is
    // invalidated without erasing and painted at once.
    getMemDC(0);
    redrawViewAt(1);
    releaseMemDC(0);
    repaintMain();
}

void sendTacInfo1067() {
    sendToInfo(kMsgTacInfoDate);
}

void sendTacInfo1068() {
    sendToInfo(kMsgTacInfoTime);
}

void sendTacInfo1069() {
    sendToInfo(kMsgTacInfoWeather);
}

void sendTacInfo1070(WPARAM wParam, WORD a, WORD b) {
    // a goes in the low word and b in the high: a 3 and b 5 give 0x00050003.
    sendToInfo(kMsgTacInfoPoint, wParam, static_cast<LPARAM>(a | static_cast<DWORD>(b) << 16));
}
