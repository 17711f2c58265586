/*
 * Paints and updates the tactical information window: a date, time and weather strip, the map
 * point with its distance from the selected unit, the picking state, five message lines and a
 * progress bar. WM_PAINT redraws every field through paintWindow, while each notice message
 * redraws only its own field through redraw or onPoint. gPoint, gShownBar and gShownDate remember
 * what the window last showed, so the date and progress notices can skip redraws that would change
 * nothing. The state reset clears all three, but WM_DESTROY clears only the bar and date, so the
 * point outlives a closed window. In the ship test battle the date, time and weather are left
 * undrawn.
 */
#include "battleui/tactical_info_window.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "Class/window_handles.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "platform/gdi/gdi_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/palette.h"
#include "shell/state_resets.h"
#include "strategy/main_menu.h"
#include "strategy/map_geometry.h"
#include "strategy/status_windows.h"
#include "tactics/tactical_painter.h"

namespace {

constexpr int kBarLeft = 8;
constexpr int kBarTop = 142;
constexpr int kBarWidth = 320;
constexpr int kBarHeight = 16;
constexpr int kMessageLines = 5;
constexpr COLORREF kBarGreen = 0x0214CC14;
constexpr COLORREF kBarRed = 0x021414C8;

// The bar as the window shows it: its coloured length and whether it is red; width -1 before the
// window painted it.
struct ShownBar {
    int width = -1;
    BYTE red = 0;
};

// Only onPoint and the state reset change it; x equal to kTacInfoNoPoint tells drawPoint and
// drawDistance that there is no point.
POINT gPoint{kTacInfoNoPoint, kTacInfoNoPoint};
ShownBar gShownBar;
// The date as the window shows it; empty before the window painted it.
std::string gShownDate;
// Runs at the Values reset stage. It puts all three remembered values back to their unpainted
// state, so the next paint starts with no point and draws the whole bar and date.
const StateReset kStateReset(ResetStage::Values, [] {
    gPoint = {kTacInfoNoPoint, kTacInfoNoPoint};
    gShownBar = {};
    gShownDate.clear();
});

// True only when the ship test flag reads exactly 1.
bool shipTest() {
    return checkUDfGlobal(ProgressFlag::ShipTest) == 1;
}

void sunkenFrame(int left, int top, int right, int bottom) {
    drawBevelFrame(left, top, right, bottom, kPanelDark, kPanelLight);
}

GameDate today() {
    GameDate date{};
    getUDdate(&date);
    return date;
}

// Builds the era name followed by year, month and day, each padded to two places. snprintf
// truncates to the 48-byte buffer instead of overrunning it.
std::string dateText() {
    const GameDate date = today();
    char text[48];
    std::snprintf(text, sizeof text, sj("%s%2u年%2u月%2u日"), getEraName(), static_cast<unsigned>(date.year),
                  static_cast<unsigned>(date.month), static_cast<unsigned>(date.day));
    return text;
}

// Stores the text it draws so the date notice can compare and skip an unchanged date. In the ship
// test it returns before storing anything.
void drawDate() {
    if (shipTest()) return;
    fillBox(8, 8, 136, 16, kPanelBlack);
    gShownDate = dateText();
    drawText(8, 8, gShownDate.c_str(), kInfoAmber);
}

void drawTime() {
    if (shipTest()) return;
    fillBox(136, 8, 64, 16, kPanelBlack);
    const GameDate date = today();
    char text[24];
    std::snprintf(text, sizeof text, sj("%2u時%2u分"), static_cast<unsigned>(date.hour),
                  static_cast<unsigned>(date.minute));
    drawText(136, 8, text, kPaletteWhite);
}

// Weather 0-4 takes the matching label, and any higher value takes the fallback, so no weather
// code reads past the table.
const char* weatherLabel(BYTE weather) {
    static const char* const kLabels[] = {"晴", "曇", "雨", "霧", "雪"};
    return weather < std::size(kLabels) ? kLabels[weather] : "嵐";
}

void drawWeather() {
    if (shipTest()) return;
    fillBox(208, 8, 16, 16, kPanelBlack);
    drawText(208, 8, sj(weatherLabel(getUDweather())), kPaletteWhite);
}

void drawPoint() {
    fillBox(232, 8, 56, 16, kPanelBlack);
    char text[16];
    if (gPoint.x == kTacInfoNoPoint)
        std::snprintf(text, sizeof text, " - , -");
    else
        std::snprintf(text, sizeof text, "%3u.%3u", static_cast<unsigned>(gPoint.x),
                      static_cast<unsigned>(gPoint.y));
    drawText(232, 8, text, kInfoGreen);
}

void drawPicking() {
    fillWinBack(8, 32, 192, 16);
    // In view mode 0 nothing is being picked, so the field stays blank once its background is
    // refilled.
    if (getViewMode() == 0) return;
    WORD country = 0, troop = 0, weapon = 0;
    // The three unit values are filled but never used here; only whether the query answers 1
    // chooses the label.
    const bool special = getSpecialLaunchUnit(&country, &troop, &weapon) == 1;
    drawText(8, 32, sj(special ? "特殊兵器目標設定中" : "移動／攻撃目標設定中"), kPaletteWhite);
}

void drawDistance() {
    fillWinBack(200, 32, 56, 16);
    if (getViewMode() == 0 || gPoint.x == kTacInfoNoPoint) return;
    WORD country = 0, troop = 0;
    getSelectedUnit(&country, &troop);
    WORD at[2] = {};
    getTDposition(country, troop, at);
    int heading = 0;
    // The distance comes back in eighths: d / 8 is the whole part and d % 8 * 10 / 8 a single
    // tenths digit. For example, d = 21 gives 2 and 5 * 10 / 8 = 6, shown as 2.6.
    const int d = getHeadingDistance(POINT{at[0], at[1]}, gPoint, &heading);
    char text[24];
    std::snprintf(text, sizeof text, sj("%3d.%1d浬"), d / 8, d % 8 * 10 / 8);
    drawText(200, 32, text, kPaletteWhite);
}

void drawMessages() {
    fillWinBack(8, 56, 320, 80);
    const COLORREF colour = getTacPanelColour();
    // The five lines are drawn 16 pixels apart, all in the one panel colour.
    for (int i = 0; i < kMessageLines; ++i)
        drawText(8, 56 + 16 * i, getTacPanelShownLine(i), colour);
}

// Paints the whole bar: the coloured part from the left, then black for the rest. It records the
// width and colour so updateBar can later draw only the difference.
void drawBar() {
    const TacInfoProgress progress = getTacInfoProgress();
    const int w = tacInfoBarWidth(progress);
    const COLORREF colour = progress.red != 0 ? kBarRed : kBarGreen;
    fillBox(kBarLeft, kBarTop, w, kBarHeight, colour);
    // At full width (w = 320) there is no black remainder to draw.
    if (w < kBarWidth) fillBox(kBarLeft + w, kBarTop, kBarWidth - w, kBarHeight, kPanelBlack);
    gShownBar = {w, progress.red};
}

// The bar brought to the progress: only the stretch between the length shown and the new one,
// when the colour stays; the whole bar otherwise.
void updateBar() {
    const TacInfoProgress progress = getTacInfoProgress();
    const int w = tacInfoBarWidth(progress);
    // Before the first paint (width -1), or when the colour changes, the part already shown cannot
    // be reused and the whole bar is repainted.
    if (gShownBar.width < 0 || gShownBar.red != progress.red) {
        drawBar();
        return;
    }
    // A shrinking bar is blacked out from w to the old end, and a growing one is coloured from the
    // old end to w. For example, going from 100 to 160 fills 60 pixels starting at x 108.
    if (w < gShownBar.width)
        fillBox(kBarLeft + w, kBarTop, gShownBar.width - w, kBarHeight, kPanelBlack);
    else if (w > gShownBar.width)
        fillBox(kBarLeft + gShownBar.width, kBarTop, w - gShownBar.width, kBarHeight,
                progress.red != 0 ? kBarRed : kBarGreen);
    // The colour is unchanged on this path, so only the width needs recording.
    gShownBar.width = w;
}

// Clears the whole client, then draws each frame followed by the fields inside it. drawBar at the
// end also refreshes gShownBar, so later progress notices compare against this paint.
void paintWindow(HWND window) {
    PalettePaint scope(window);
    fillWinBack(0, 0, kTacInfoWidth, kTacInfoHeight);
    sunkenFrame(7, 7, 224, 24);
    // Outside the ship test the whole 216-pixel strip is blacked first, which also covers the gap
    // between the time and weather fields.
    if (!shipTest()) fillBox(8, 8, 216, 16, kPanelBlack);
    drawDate();
    drawTime();
    drawWeather();
    sunkenFrame(231, 7, 288, 24);
    drawPoint();
    sunkenFrame(7, 31, 256, 48);
    drawPicking();
    drawDistance();
    sunkenFrame(7, 55, 328, 136);
    drawMessages();
    sunkenFrame(7, 141, 328, 158);
    drawBar();
}

// The PaletteDrawing scope lasts for exactly one field's drawing.
void redraw(HWND window, void (*field)()) {
    PaletteDrawing drawing(window);
    field();
}

// Force 0 takes a new point and ignores the same one; force 1 redraws the point shown.
void onPoint(HWND window, WPARAM force, LPARAM lParam) {
    if (force != 1) {
        // The point arrives packed, x in the low word of lParam and y in the high word. An
        // unchanged point returns before anything is drawn.
        const POINT asked{LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam))};
        if (asked.x == gPoint.x && asked.y == gPoint.y) return;
        gPoint = asked;
    }
    // The distance is redrawn with the point because it is measured to gPoint.
    PaletteDrawing drawing(window);
    drawPoint();
    drawDistance();
}

} // namespace

HWND openTacInfo() {
    return openSlotWindow(kTacInfoSlot, sj("情報"), "TACINFOPOSX", "TACINFOPOSY", kTacInfoWidth,
                          kTacInfoHeight);
}

LRESULT tacInfoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        onSlotWindowCreate(window, kTacInfoSlot, kCmdStrInfo, "INFO");
        return 0;
    case WM_CLOSE:
        onSlotWindowClose(window, kCmdStrInfo, "INFO");
        return 0;
    // Forgets the shown bar and date so the next window paints them in full, but keeps gPoint.
    case WM_DESTROY:
        gShownBar = {};
        gShownDate.clear();
        onSlotWindowDestroy(window, kTacInfoSlot, "TACINFOPOSX", "TACINFOPOSY");
        return 0;
    case WM_PAINT:
        paintWindow(window);
        return 0;
    case kMsgTacInfoDate:
        // Redraws only when the date text differs from the one shown. In the ship test the redraw
        // is requested, but drawDate returns at once.
        if (shipTest() || gShownDate != dateText()) redraw(window, drawDate);
        return 0;
    case kMsgTacInfoTime:
        redraw(window, drawTime);
        return 0;
    case kMsgTacInfoWeather:
        redraw(window, drawWeather);
        return 0;
    case kMsgTacInfoPoint:
        onPoint(window, wParam, lParam);
        return 0;
    case kMsgTacInfoPicking:
        redraw(window, drawPicking);
        return 0;
    case kMsgTacInfoPanel:
        redraw(window, drawMessages);
        return 0;
    case kMsgTacInfoProgress: {
        const TacInfoProgress progress = getTacInfoProgress();
        // Compares the width and colour the bar would have now against those shown, so repeated
        // notices with no visible change draw nothing.
        if (tacInfoBarWidth(progress) != gShownBar.width || progress.red != gShownBar.red)
            redraw(window, updateBar);
        return 0;
    }
    default:
        return answerSlotWindow(window, message, wParam, lParam);
    }
}

// Scales left against total into 0-320 pixels. For example, left 3 of total 4 gives 3 * 320 / 4 =
// 240. A total of 0 counts as full, and left above total is capped at full width.
int tacInfoBarWidth(const TacInfoProgress& progress) {
    if (progress.total == 0) return kBarWidth;
    return std::min<int>(kBarWidth, progress.left * kBarWidth / progress.total);
}

POINT getTacInfoPoint() {
    return gPoint;
}
