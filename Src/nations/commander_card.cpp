/*
 * Shows a commander card as a child window of the main window. openCommanderCard creates it with
 * cardProc and stores the commander number in the window's user data. paintCard reads that number
 * back on every paint. cardProc registers the window with the palette handling when the window is
 * created and removes it when the window is destroyed. closeCommanderCard is the counterpart of
 * openCommanderCard.
 */
#include "nations/commander_card.h"

#include "Class/window_handles.h"
#include "data/commander_table.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/floating_windows.h"
#include "shell/list_colours.h"
#include "shell/palette.h"
#include "shell/window_registry.h"

namespace {

constexpr int kNameBytes = 14;

// A skill row holds the getter for one skill bonus and four falling thresholds, for the grades Ａ
// to Ｄ.
struct SkillRow {
    const char* label;
    BYTE (*value)(WORD commander);
    BYTE thresholds[4];
};
const SkillRow kSkillRows[] = {
    {"対艦", getADadjShip, {20, 18, 15, 12}},  {"対地", getADadjLand, {25, 20, 15, 10}},
    {"対空", getADadjAir, {5, 4, 3, 2}},       {"対潜", getADadjSab, {25, 20, 15, 10}},
    {"回避", getADadjAvoid, {30, 25, 20, 15}},
};

// The commander shown is kept in the window's user data.
void paintCard(HWND window) {
    PAINTSTRUCT ps{};
    HDC dc = beginPalPaint(window, &ps);
    HDC before = getDrawDC();
    // The drawing DC is swapped in for the paint and the earlier one restored, so drawing
    // elsewhere keeps its own target.
    setDrawDC(dc);
    const auto commander = static_cast<WORD>(GetWindowLongPtrA(window, GWLP_USERDATA));
    fillBox(0, 0, kCommanderCardWidth, kCommanderCardHeight, kDialogPanel);
    // The name field is drawn as at most kNameBytes raw bytes.
    if (const BYTE* name = pgetADname(commander))
        drawTextN(8, 8, reinterpret_cast<const char*>(name), kHighlight, kNameBytes);
    drowADgraph(16, 32, commander, 1);
    int y = 32;
    for (const SkillRow& row : kSkillRows) {
        drawText(104, y, sj(row.label), kDialogText);
        // The string returned by skillGrade lives until the end of this statement, so its c_str
        // stays valid while drawText runs.
        drawText(144, y, skillGrade(row.value(commander), row.thresholds).c_str(), kHighlight);
        y += 16;
    }
    setDrawDC(before);
    endPalPaint(window, &ps);
}

LRESULT cardProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        registerPalWindow(window);
        return 0;
    case WM_PAINT:
        paintCard(window);
        return 0;
    case WM_PALETTECHANGED:
        return onPaletteChanged(window, message, wParam, lParam);
    case WM_QUERYNEWPALETTE:
        return onQueryNewPalette(window, message, wParam, lParam);
    case WM_DESTROY:
        unregisterPalWindow(window);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace

std::string skillGrade(BYTE value, const BYTE (&thresholds)[4]) {
    static const char* const kGrades[] = {"Ａ", "Ｂ", "Ｃ", "Ｄ"};
    // The first threshold reached wins. For example, 対艦 at 16 against {20, 18, 15, 12} fails 20
    // and 18, then reaches 15, so it shows Ｃ. A value below every threshold falls through to Ｅ.
    for (int g = 0; g < 4; ++g)
        if (value >= thresholds[g]) return sj(kGrades[g]);
    return sj("Ｅ");
}

HWND openCommanderCard(int x, int y, WORD commander) {
    HWND card =
        createGlobalWindow(x, y, kCommanderCardWidth, kCommanderCardHeight, mainWindow(), WS_CHILD, cardProc);
    if (card == nullptr) return nullptr;
    // The commander is stored before the window is shown and updated, so the first paint reads the
    // right one.
    SetWindowLongPtrA(card, GWLP_USERDATA, commander);
    ShowWindow(card, SW_SHOW);
    UpdateWindow(card);
    return card;
}

void closeCommanderCard(HWND card) {
    // A null card is ignored.
    if (card != nullptr) destroyGlobalWindow(card);
}
