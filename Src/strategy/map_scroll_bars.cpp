/*
 * Keeps the map view's vertical bar, horizontal bar and corner box as file-level handles, and sets
 * the bars' ranges and thumbs from the strategic or tactical view state. createMapScrollBars takes
 * its sizes and places from the main client area once, when it runs, and the corner box places
 * itself in its WM_INITDIALOG. Every setter skips a bar that does not exist, so a call made before
 * creation or after destruction changes nothing. The value reset stage only forgets the handles;
 * destroyMapScrollBars destroys the windows.
 */
#include "strategy/map_scroll_bars.h"

#include "Class/window_handles.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "shell/palette.h"
#include "shell/startup.h"
#include "shell/state_resets.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"
#include "strategy/command_bar.h"

namespace {

// The thickness of each bar, and the side of the corner box.
constexpr int kBar = 16;
// The strategic map is 800 x 400 cells; the tactical map is 64 cells on each side.
constexpr int kStrMapCells[2] = {800, 400};
constexpr int kTacMapCells = 64;

HWND gHBar = nullptr;
HWND gVBar = nullptr;
HWND gCorner = nullptr;
const StateReset kStateReset(ResetStage::Values, [] { gHBar = gVBar = gCorner = nullptr; });

SIZE mainClientSize() {
    RECT r{};
    GetClientRect(mainWindow(), &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// The palette messages keep the box's colours right while the game's palette is realized.
INT_PTR cornerBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        registerPalWindow(dialog);
        const SIZE client = mainClientSize();
        // The box fills the 16-pixel square at the bottom right of the client area, where the two
        // bars meet.
        MoveWindow(dialog, client.cx - kBar, client.cy - kBar, kBar, kBar, TRUE);
        return TRUE;
    }
    case WM_QUERYNEWPALETTE:
        return onQueryNewPalette(dialog, message, wParam, lParam);
    case WM_PALETTECHANGED:
        return onPaletteChanged(dialog, message, wParam, lParam);
    case WM_DESTROY:
        unregisterPalWindow(dialog);
        return TRUE;
    default:
        return FALSE;
    }
}

// The template is registered under the same id that the creation below asks for.
DialogTemplate cornerBoxTemplate() {
    DialogTemplate t;
    t.id = kCornerBoxDialog;
    t.style = WS_CHILD;
    t.width = kBar;
    t.height = kBar;
    return t;
}

const DialogTemplateRegistration gCornerBoxTemplate{cornerBoxTemplate()};

} // namespace

void createMapScrollBars() {
    // Destroying first lets a repeated call replace the windows instead of adding a second set.
    destroyMapScrollBars();
    HWND main = mainWindow();
    const SIZE client = mainClientSize();
    // The vertical bar runs from under the command bar down to the top of the horizontal bar.
    gVBar = createScrollBarWindow(main, SBS_VERT, client.cx - kBar, kCommandBarHeight, kBar,
                                  client.cy - kCommandBarHeight - kBar);
    gHBar = createScrollBarWindow(main, SBS_HORZ, 0, client.cy - kBar, client.cx - kBar, kBar);
    gCorner = CreateDialogParamA(gInstance, MAKEINTRESOURCEA(kCornerBoxDialog), main, cornerBoxProc, 0);
    // A window that failed to create is skipped, and the others are still shown.
    for (HWND w : {gVBar, gHBar, gCorner})
        if (w != nullptr) ShowWindow(w, SW_SHOW);
}

void destroyMapScrollBars() {
    destroyIfAlive(gHBar);
    destroyIfAlive(gVBar);
    destroyIfAlive(gCorner);
}

void setStrategicScrollRange() {
    WORD view[2] = {};
    getMapViewPixelSize(view);
    // The horizontal range always covers the whole width. The vertical range ends where the view's
    // bottom meets the map's bottom: with 8-pixel cells, a view 400 pixels high gives 0 .. 350.
    if (gHBar) SetScrollRange(gHBar, SB_CTL, 0, kStrMapCells[0] - 1, TRUE);
    if (gVBar) SetScrollRange(gVBar, SB_CTL, 0, kStrMapCells[1] - view[1] / kStrCellPixels, TRUE);
}

namespace {
// A bar already at the position is left alone: setting it again would only repaint it.
void moveThumb(HWND bar, int position) {
    if (bar && GetScrollPos(bar, SB_CTL) != position) SetScrollPos(bar, SB_CTL, position, TRUE);
}
} // namespace

void setStrategicScrollPos() {
    WORD position[2] = {};
    getUDviewPos(position);
    // View pixels are divided down to cells, so the thumbs move one step per whole cell scrolled.
    moveThumb(gHBar, position[0] / kStrCellPixels);
    moveThumb(gVBar, position[1] / kStrCellPixels);
}

void setTacticalScrollRange() {
    BYTE size[2] = {};
    getViewMapSize(getViewScale(), size);
    // For a view 16 cells across, the range is 0 .. 48, so the view's right edge can reach the
    // last column and no further.
    if (gHBar) SetScrollRange(gHBar, SB_CTL, 0, kTacMapCells - size[0], TRUE);
    if (gVBar) SetScrollRange(gVBar, SB_CTL, 0, kTacMapCells - size[1], TRUE);
}

void setTacticalScrollPos() {
    BYTE origin[2] = {};
    getViewOrigin(origin);
    moveThumb(gHBar, origin[0]);
    moveThumb(gVBar, origin[1]);
}

HWND getMapHScrollBar() {
    return gHBar;
}
HWND getMapVScrollBar() {
    return gVBar;
}
HWND getMapCornerBox() {
    return gCorner;
}
