#include "strategy/strategic_map_view.h"

#include <cstring>

#include "Class/window_handles.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/palette.h"
#include "shell/settings.h"
#include "strategy/command_bar.h"
#include "strategy/main_window.h"
#include "strategy/map_commands.h"
#include "strategy/map_scroll_bars.h"
#include "strategy/status_windows.h"
#include "strategy/strategic_mode.h"

void openStrMapView() {
    // Whatever timer ran belonged to the view before: the mode starts the cycle's timer anew.
    clearDayTimerRunning();
    // The view's size from the ini file, the client area fitted to it and the scroll bars are not
    // written yet: the main window keeps the size it has.
}

void closeStrMapView() {
    if (getDayTimerRunning() == 1) {
        KillTimer(getWindowHandle(0), kDayTimerId);
        clearDayTimerRunning();
    }
    destroyMapScrollBars();
    closeCommandBar();
}

void resetStrMapView() {
    setStrCommandBarState();
    HWND main = getWindowHandle(0);
    getMemDC(0);
    clearClientArea(main);
    redrawStrMap(1);
    releaseMemDC(0);
    InvalidateRect(main, nullptr, FALSE);
    UpdateWindow(main);
}

void openStrSubWindows() {
    static const char* const kKeys[] = {"HQ", "INFO", "RESULT", "LIST"};
    static void (*const kOpen[])() = {openStrHq, openStrInfo, openStrResult, openStrList};
    for (int i = 0; i < 4; ++i) {
        char value[80] = {};
        readIniString("WINDOW", kKeys[i], "FALSE", value, sizeof value);
        if (std::strcmp(value, "FALSE") != 0) kOpen[i]();
    }
}

void closeStrSubWindows() {
    for (int slot = 2; slot <= 5; ++slot) {
        HWND window = getWindowHandle(slot);
        if (window && IsWindow(window)) DestroyWindow(window);
    }
}

void redrawStrMap(int notify) {
    // The map painters (background, grid marks, units, the view selection map and scroll positions)
    // are not written yet, so there is nothing to rebuild and the picture stays as it was.
    if (notify == 1) {
        if (HWND hq = getWindowHandle(2)) SendMessageA(hq, kMsgMapRedraw, 0, 0);
    }
}
