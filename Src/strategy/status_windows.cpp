/*
 * Opens, closes and places the status windows, each kept in a numbered window slot whose handle is
 * the state every function here reads or writes. A toggle sends WM_CLOSE to the slot's window when
 * there is one, else calls the opener, which works out a client size and hands it to
 * openSlotWindow to make and place the window. onSlotWindowCreate, onSlotWindowClose and
 * onSlotWindowDestroy keep the slot handle, the menu tick and the ini keys in step with each
 * window's life. The open flags written there are what openStatusWindowsFromIni reads at the next
 * start.
 */
#include "strategy/status_windows.h"

#include <cstring>

#include "Class/window_handles.h"
#include "battleui/tactical_hq_window.h"
#include "battleui/tactical_info_window.h"
#include "battleui/tactical_list_window.h"
#include "battleui/tactical_result_window.h"
#include "battleui/tactical_side_windows.h"
#include "command/strategic_hq_window.h"
#include "command/strategic_info_window.h"
#include "command/strategic_list_window.h"
#include "command/strategic_result_window.h"
#include "platform/sys/cp932.h"
#include "platform/win/menus.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/palette.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/window_registry.h"
#include "strategy/window_places.h"

namespace {

// One style feeds both AdjustWindowRectEx calls and CreateWindowExA, so the frame size worked out
// from the client size matches the frame the window is made with.
constexpr DWORD kSlotWindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;

// The window of the slot closes itself (as its close box does); else the opener makes it.
void toggleSlot(int slot, HWND (*open)()) {
    // SendMessageA runs the window's close handling before it returns. The opener's answer is
    // dropped, so a failed open leaves the slot empty and the next toggle tries again.
    if (HWND window = getWindowHandle(slot)) {
        SendMessageA(window, WM_CLOSE, 0, 0);
        return;
    }
    open();
}

void checkMainMenuItem(UINT item, bool checked) {
    // Without a main window or a menu the tick is skipped, so the hooks still work then.
    HWND main = mainWindow();
    if (main == nullptr) return;
    if (HMENU menu = GetMenu(main))
        CheckMenuItem(menu, item, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

} // namespace

void toggleStrHq() {
    toggleSlot(kStrHqSlot, openStrHq);
}

void toggleStrInfo() {
    toggleSlot(kStrInfoSlot, openStrInfo);
}

void toggleStrResult() {
    toggleSlot(kStrResultSlot, openStrResult);
}

void toggleStrList() {
    toggleSlot(kStrListSlot, openStrList);
}

// The tactical toggles work exactly like the strategic ones, over the tactical slots.
void toggleTacHq() {
    toggleSlot(kTacHqSlot, openTacHq);
}

void toggleTacInfo() {
    toggleSlot(kTacInfoSlot, openTacInfo);
}

void toggleTacResult() {
    toggleSlot(kTacResultSlot, openTacResult);
}

void toggleTacList() {
    toggleSlot(kTacListSlot, openTacList);
}

// The window lays itself out for its size while it is made.
HWND openStrHq() {
    // The client size comes from a saved size setting looked up in hqSize.
    const HqSize& size = hqSize(readStrHqSize());
    return openSlotWindow(kStrHqSlot, sj("全体マップ"), "HQPOSX", "HQPOSY", size.clientWidth,
                          size.clientHeight);
}

HWND openStrInfo() {
    return openSlotWindow(kStrInfoSlot, sj("情報"), "INFOPOSX", "INFOPOSY", kStrInfoWidth, kStrInfoHeight);
}

HWND openStrResult() {
    return openSlotWindow(kStrResultSlot, sj("戦歴"), "RESULTPOSX", "RESULTPOSY", kStrResultWidth,
                          kStrResultHeight);
}

// Opened on the country page; the window sizes itself to the page it shows.
HWND openStrList() {
    // The client size is taken from the country page, so the window opens already fitting the page
    // it first shows.
    const SIZE page = strListPageSize(kListPageCountry, 0);
    return openSlotWindow(kStrListSlot, sj("リスト"), "LISTPOSX", "LISTPOSY", page.cx, page.cy);
}

// The four openers must come in slot order to match kStatusWindowKeys. Any value other than
// exactly "FALSE" opens the window, whether "TRUE" or something unexpected, and a missing key
// reads as the default "FALSE".
void openStatusWindowsFromIni(HWND (*const open[4])()) {
    for (int i = 0; i < 4; ++i) {
        char value[80] = {};
        readIniString("WINDOW", kStatusWindowKeys[i], "FALSE", value, sizeof value);
        if (std::strcmp(value, "FALSE") != 0) open[i]();
    }
}

HWND openSlotWindow(int slot, const char* title, const char* keyX, const char* keyY, int width, int height,
                    SIZE sizedClient) {
    // A map view opened again over windows still standing keeps them: no second one in the slot.
    if (HWND open = getWindowHandle(slot)) return open;
    HWND main = mainWindow();
    // Turns the requested client size into the outer frame size for the slot style; this is the
    // size the window is created with.
    RECT outer{0, 0, width, height};
    AdjustWindowRectEx(&outer, kSlotWindowStyle, FALSE, 0);
    // A window that sizes itself once made is placed for the size it will take.
    RECT sized{0, 0, sizedClient.cx > 0 ? sizedClient.cx : width,
               sizedClient.cy > 0 ? sizedClient.cy : height};
    AdjustWindowRectEx(&sized, kSlotWindowStyle, FALSE, 0);
    // With no sizedClient, sized equals outer. With sizedClient.cx 400 and width 300, the place is
    // chosen for a 400-wide client while the window is made 300 wide.
    const POINT at = keptOrFirstPlace(keyX, keyY, SIZE{sized.right - sized.left, sized.bottom - sized.top});
    HWND window =
        CreateWindowExA(0, getWindowClassName(slot), title, kSlotWindowStyle, at.x, at.y,
                        outer.right - outer.left, outer.bottom - outer.top, main, nullptr, nullptr, nullptr);
    if (window == nullptr) return nullptr;
    // UpdateWindow paints the window at once, before the caller gets the handle.
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    return window;
}

// Filling the slot here is what later makes toggles close the window and makes openSlotWindow
// return it instead of making a second one.
void onSlotWindowCreate(HWND window, int slot, UINT menuItem, const char* openKey) {
    registerPalWindow(window);
    checkMainMenuItem(menuItem, true);
    setWindowHandle(slot, window);
    rememberIniString("WINDOW", openKey, "TRUE");
}

void onSlotWindowClose(HWND window, UINT menuItem, const char* openKey) {
    checkMainMenuItem(menuItem, false);
    // Only a close writes "FALSE". A window destroyed without WM_CLOSE keeps the "TRUE" written
    // when it was made, so it reopens at the next start.
    rememberIniString("WINDOW", openKey, "FALSE");
    DestroyWindow(window);
}

void onSlotWindowDestroy(HWND window, int slot, const char* keyX, const char* keyY) {
    RECT at{};
    // The window rect is in screen coordinates and is read while the window still exists. The slot
    // is freed so that the next toggle opens a new window.
    GetWindowRect(window, &at);
    rememberIniInt("WINDOW", keyX, at.left);
    rememberIniInt("WINDOW", keyY, at.top);
    setWindowHandle(slot, nullptr);
    unregisterPalWindow(window);
}

LRESULT answerSlotWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        // A nonzero answer reports the background as erased, so the default erase never runs.
        return 1;
    case WM_QUERYNEWPALETTE:
        return onQueryNewPalette(window, message, wParam, lParam);
    case WM_PALETTECHANGED:
        return onPaletteChanged(window, message, wParam, lParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

INT_PTR answerToolbarDialog(HWND toolbar, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        registerPalWindow(toolbar);
        return TRUE;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_COMMAND:
        // A toolbar button's command reaches the status window as if the window had sent it
        // itself.
        SendMessageA(GetParent(toolbar), WM_COMMAND, wParam, lParam);
        return TRUE;
    case WM_QUERYNEWPALETTE:
        return onQueryNewPalette(toolbar, message, wParam, lParam);
    case WM_PALETTECHANGED:
        return onPaletteChanged(toolbar, message, wParam, lParam);
    case WM_DESTROY:
        unregisterPalWindow(toolbar);
        return TRUE;
    default:
        return FALSE;
    }
}
