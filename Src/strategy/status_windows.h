// The four status windows of each map mode: headquarters, information, results and lists.
#pragma once

#include <array>

#include "data/country_table.h"
#include "platform/gdi/gdi_types.h"
#include "platform/win/messages.h"

// The keys of the ini section "WINDOW" that say whether each status window is open, in slot order:
// headquarters, information, results, lists.
inline constexpr std::array<const char*, 4> kStatusWindowKeys = {"HQ", "INFO", "RESULT", "LIST"};

// Both map modes' headquarters windows mark the major powers in these colours.
inline constexpr std::array<COLORREF, kMajorPowerCount> kHqCountryColours = {
    PALETTERGB(0, 200, 0), PALETTERGB(0, 0, 200), PALETTERGB(200, 200, 0), PALETTERGB(200, 0, 0),
    PALETTERGB(128, 0, 0)};

// Both information windows draw their pane texts in these two colours, the date in amber.
inline constexpr COLORREF kInfoAmber = PALETTERGB(255, 192, 48);
inline constexpr COLORREF kInfoGreen = PALETTERGB(32, 192, 48);

// The notices the strategic information window (slot 3) takes, one for each of its panes: the date;
// the cursor cell for the position pane (wParam 1 redraws it even unchanged, lParam x | y << 16);
// the cursor lines changed; the mode (order or battle phase); the pick's status; the pick's route;
// the distance from the pick to the cursor.
inline constexpr UINT kMsgInfoDatePane = WM_USER + 37;
inline constexpr UINT kMsgInfoPositionPane = WM_USER + 38;
inline constexpr UINT kMsgInfoCursorLines = WM_USER + 39;
inline constexpr UINT kMsgInfoModePane = WM_USER + 40;
inline constexpr UINT kMsgInfoStatusPane = WM_USER + 41;
inline constexpr UINT kMsgInfoRoutePane = WM_USER + 42;
inline constexpr UINT kMsgInfoDistancePane = WM_USER + 68;

// The toggles of the window menu: close the window when it is open, else open it. The openers
// answer the window, or null when it could not be made (or is not written yet).
void toggleStrHq();
void toggleStrInfo();
void toggleStrResult();
void toggleStrList();
HWND openStrHq();
HWND openStrInfo();
HWND openStrResult();
HWND openStrList();
void toggleTacHq();
void toggleTacInfo();
void toggleTacResult();
void toggleTacList();

// Opens each of a map mode's four status windows (headquarters, information, results, lists) that
// the ini section "WINDOW" does not mark "FALSE" under "HQ", "INFO", "RESULT", "LIST". A key the
// file lacks reads as "FALSE" on the strategic map and in a battle alike, so a first game shows
// neither mode's windows until the player opens them from the window menu.
void openStatusWindowsFromIni(HWND (*const open[4])());

// A status window of a window slot: owned by the main window, with a caption and a system menu, a
// client area of width x height, placed at the ini keys of section "WINDOW" (its caption's start
// held on the desktop) or, when they are missing, at its first opening place clear of the main
// window's header (for the client size `sizedClient` when the window takes that size once made),
// shown and updated. Null when it could not be made.
HWND openSlotWindow(int slot, const char* title, const char* keyX, const char* keyY, int width, int height,
                    SIZE sizedClient = SIZE{0, 0});
// What every status window does when it is made, closed and destroyed: enters the palette registry,
// ticks its menu item, takes its slot and writes its open flag ("TRUE"); unticks and writes "FALSE"
// (then destroys itself); writes its left and top under the keys, frees the slot and leaves the
// registry.
void onSlotWindowCreate(HWND window, int slot, UINT menuItem, const char* openKey);
void onSlotWindowClose(HWND window, UINT menuItem, const char* openKey);
void onSlotWindowDestroy(HWND window, int slot, const char* keyX, const char* keyY);
// What every status window answers alike: no background erase (its painter covers the client), the
// palette messages, and the default procedure for the rest.
LRESULT answerSlotWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// What a status window's toolbar dialog answers alike: it joins the palette registry on
// WM_INITDIALOG and leaves it on WM_DESTROY, erases nothing, hands every command to its window and
// answers the palette messages. FALSE for the rest (its painter and button drawing are its own).
INT_PTR answerToolbarDialog(HWND toolbar, UINT message, WPARAM wParam, LPARAM lParam);
