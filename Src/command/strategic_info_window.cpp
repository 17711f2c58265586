/*
 * Draws the strategic information window's six sunken panes and answers the messages that redraw
 * them one at a time. The cell under the pointer (gCellX, gCellY) and the copied cursor lines
 * (gShown) are the only state here, and both return to empty on the Values reset stage. WM_PAINT
 * draws every pane inside a PalettePaint scope, while each pane notice redraws a single pane
 * inside a PaletteDrawing scope. The cursor-lines notice first copies the pending lines into
 * gShown and only then draws them, and the two getters at the end read that copy.
 */
#include "command/strategic_info_window.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "Class/window_handles.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "platform/gdi/gdi_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/palette.h"
#include "shell/state_resets.h"
#include "strategy/main_menu.h"
#include "strategy/map_commands.h"
#include "strategy/map_orders.h"
#include "strategy/status_windows.h"

namespace {

// Marks a coordinate as not yet known: the position pane then shows " - , -" and the distance pane
// stays blank.
constexpr WORD kNoCell = 0xFFFF;

struct ShownLines {
    char text[kCursorLineCount][kCursorLineBytes + 1];
    DWORD color;
};

// Both coordinates start unknown and come only from the position notice's lParam.
WORD gCellX = kNoCell;
WORD gCellY = kNoCell;
constexpr ShownLines kNoLines{{}, kPaletteWhite};
ShownLines gShown = kNoLines;
const StateReset kStateReset(ResetStage::Values, [] {
    gCellX = gCellY = kNoCell;
    gShown = kNoLines;
});

// Each pane's frame sits one pixel outside its black fill: the date frame runs from 7 to 136
// around a fill from 8 that is 128 wide, ending at 136.
void sunkenFrame(int left, int top, int right, int bottom) {
    drawBevelFrame(left, top, right, bottom, kPanelDark, kPanelLight);
}

void drawDatePane() {
    sunkenFrame(7, 7, 136, 24);
    fillBox(8, 8, 128, 16, kPanelBlack);
    GameDate date{};
    getUDdate(&date);
    char text[48];
    // Each %2u pads to two characters, so the date keeps a fixed width whatever the month or day.
    std::snprintf(text, sizeof text, sj("%s%2u年%2u月%2u日"), getEraName(), static_cast<unsigned>(date.year),
                  static_cast<unsigned>(date.month), static_cast<unsigned>(date.day));
    drawText(8, 8, text, kInfoAmber);
}

void drawModePane() {
    sunkenFrame(143, 7, 224, 24);
    fillBox(144, 8, 80, 16, kPanelBlack);
    // A day step of 0 is the movement and organisation step, shown in green; any other step is
    // battle orders, shown in amber.
    if (getUDdayStep() == 0)
        drawText(144, 8, sj("移動／編成"), kInfoGreen);
    else
        drawText(144, 8, sj("戦闘指示"), kInfoAmber);
}

void drawPositionPane() {
    sunkenFrame(231, 7, 288, 24);
    fillBox(232, 8, 56, 16, kPanelBlack);
    char text[16];
    // The placeholder shows only when both coordinates are unknown.
    if (gCellX == kNoCell && gCellY == kNoCell)
        std::snprintf(text, sizeof text, " - , -");
    else
        std::snprintf(text, sizeof text, "%3u.%3u", static_cast<unsigned>(gCellX),
                      static_cast<unsigned>(gCellY));
    drawText(232, 8, text, kInfoGreen);
}

// Returns the unconverted literal, which the caller passes through sj. For any other view mode it
// returns the empty string, so the status pane is only cleared.
const char* statusText() {
    const bool orders = getUDdayStep() == 0;
    switch (getViewMode()) {
    case kViewFleetPick:
        return orders ? "移動目標設定中" : "攻撃目標設定中";
    case kViewAirPick:
        return orders ? "航空隊移動目標基地設定中" : "航空隊攻撃目標設定中";
    case kViewScoutPick:
        return "航空隊索敵範囲設定中";
    default:
        return "";
    }
}

void drawRoutePane() {
    // The background is filled before the check so that a stale length is wiped when the pick ends
    // or the day step changes.
    fillWinBack(200, 32, 56, 16);
    if (getViewMode() != kViewFleetPick || getUDdayStep() != 0) return;
    WORD country = 0, unit = 0;
    getSelectedUnit(&country, &unit);
    char text[24];
    // The length is that of the selected unit's route, for fleet picks during the orders step
    // only.
    std::snprintf(text, sizeof text, sj("%5d浬"), static_cast<int>(compRouteLength(country, unit)));
    drawText(200, 32, text, kPaletteWhite);
}

// The route length stands in the status pane's frame, so it follows the pick's status.
void drawStatusPane() {
    sunkenFrame(7, 31, 256, 48);
    // The 192-pixel fill ends at x = 200, where the route pane's 56-pixel area begins, so the two
    // share one frame.
    fillWinBack(8, 32, 192, 16);
    drawText(8, 32, sj(statusText()), kPaletteWhite);
    drawRoutePane();
}

void drawDistancePane() {
    sunkenFrame(263, 31, 328, 48);
    fillBox(264, 32, 64, 16, kPanelBlack);
    const BYTE mode = getViewMode();
    // A distance is drawn only for fleet or air picks, and only while a cell is known.
    if ((mode != kViewFleetPick && mode != kViewAirPick) || (gCellX == kNoCell && gCellY == kNoCell)) return;
    char text[24];
    std::snprintf(text, sizeof text, sj("%6u浬"),
                  static_cast<unsigned>(compDistanceToCursor(gCellX, gCellY)));
    drawText(264, 32, text, kPaletteWhite);
}

void drawTextPane() {
    sunkenFrame(7, 55, 328, 104);
    fillWinBack(8, 56, 320, 48);
    drawText(8, 56, gShown.text[0], gShown.color);
    drawText(8, 72, gShown.text[1], gShown.color);
    drawText(8, 88, gShown.text[kCursorStatusLine], gShown.color);
}

// The pending lines become the shown ones, each whole: the status line keeps all the room it has
// while pending, so that its longest message ("目標が複数あるため確定できません", 32 bytes) and the
// power line's industry figure at its end stay on it. Each is cut on a character boundary, and
// every shown line has room for its terminator besides.
void takeCursorLines() {
    for (int line = 0; line < kCursorLineCount; ++line) {
        const std::string_view pending = getCursorLine(line);
        const std::size_t room = line == kCursorStatusLine ? kCursorStatusBytes : kCursorLineBytes;
        const std::size_t n = cp932CutLength(pending, room);
        std::memcpy(gShown.text[line], pending.data(), n);
        gShown.text[line][n] = '\0';
    }
    // One colour, taken with the lines, serves all three drawn lines.
    gShown.color = getCursorLineColor();
    clearCursorLines();
}

void redrawPane(HWND window, void (*pane)()) {
    // The scope must outlive the pane call, because the pane draws outside WM_PAINT.
    PaletteDrawing drawing(window);
    pane();
}

// The position pane draws a new cell; the same cell again only when forced.
void onCursorCell(HWND window, WPARAM force, LPARAM lParam) {
    // lParam packs x in the low word and y in the high word: for example, 0x00780005 gives x = 5
    // and y = 120.
    const WORD x = LOWORD(static_cast<DWORD>(lParam));
    const WORD y = HIWORD(static_cast<DWORD>(lParam));
    // A wParam of exactly 1 forces the redraw; any other value skips an unchanged cell.
    if (force != 1 && x == gCellX && y == gCellY) return;
    gCellX = x;
    gCellY = y;
    redrawPane(window, drawPositionPane);
}

void paintWindow(HWND window) {
    PalettePaint scope(window);
    drawStrInfoPanes();
}

} // namespace

void drawStrInfoPanes() {
    // The whole 336 by 112 client area is cleared first, so the gaps between frames show the
    // window background.
    fillWinBack(0, 0, kStrInfoWidth, kStrInfoHeight);
    drawDatePane();
    drawModePane();
    drawPositionPane();
    drawStatusPane();
    drawDistancePane();
    drawTextPane();
}

LRESULT strInfoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // Opening, closing and destroying are left to the shared slot helpers. Only destruction is
        // given the keys under which the window's position is kept.
        onSlotWindowCreate(window, kStrInfoSlot, kCmdStrInfo, "INFO");
        return 0;
    case WM_CLOSE:
        onSlotWindowClose(window, kCmdStrInfo, "INFO");
        return 0;
    case WM_DESTROY:
        onSlotWindowDestroy(window, kStrInfoSlot, "INFOPOSX", "INFOPOSY");
        return 0;
    case WM_PAINT:
        paintWindow(window);
        return 0;
    case kMsgInfoDatePane:
        redrawPane(window, drawDatePane);
        return 0;
    case kMsgInfoPositionPane:
        onCursorCell(window, wParam, lParam);
        return 0;
    case kMsgInfoCursorLines:
        takeCursorLines();
        redrawPane(window, drawTextPane);
        return 0;
    case kMsgInfoModePane:
        redrawPane(window, drawModePane);
        return 0;
    case kMsgInfoStatusPane:
        redrawPane(window, drawStatusPane);
        return 0;
    case kMsgInfoRoutePane:
        redrawPane(window, drawRoutePane);
        return 0;
    case kMsgInfoDistancePane:
        redrawPane(window, drawDistancePane);
        return 0;
    default:
        return answerSlotWindow(window, message, wParam, lParam);
    }
}

const char* getStrInfoShownLine(int line) {
    // A line out of range yields an empty string rather than reading outside the copy.
    if (line < 0 || line >= kCursorLineCount) return "";
    return gShown.text[line];
}

DWORD getStrInfoShownColor() {
    return gShown.color;
}
