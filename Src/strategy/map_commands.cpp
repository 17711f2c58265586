/*
 * Forwards the strategic map's state to the information window (handle 3) by synchronous
 * SendMessageA calls and keeps the cursor lines, their colour and the map highlight in module
 * state. StateReset restores that state to its starting values. Callers write lines with
 * setCursorLine and then call notifyCursorLines, which sends only when the text differs from the
 * copy last sent.
 */
#include "strategy/map_commands.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "Class/window_handles.h"
#include "data/country_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_queue.h"
#include "shell/cd_music.h"
#include "shell/drawing.h"
#include "shell/notices.h"
#include "shell/popup_menus.h"
#include "shell/settings.h"
#include "shell/state_resets.h"
#include "shell/window_registry.h"
#include "strategy/command_bar.h"
#include "strategy/day_cycle.h"
#include "strategy/status_windows.h"

namespace {

// Running states are 6-9, chosen by whether the day step is 0 and whether the strategy turn is 0.
// Paused states depend on the view: view mode 0 gives 2 or 4, mode 8 gives 5 and others 1; for
// example, paused with view 0 at step 3 gives 4.
int commandBarState() {
    const BYTE step = getUDdayStep();
    if (getStrPauseFlag() == 0) {
        const bool everyPhase = getStrategyTurn() == 0;
        if (step == 0) return everyPhase ? 8 : 6;
        return everyPhase ? 9 : 7;
    }
    const BYTE viewMode = getViewMode();
    if (viewMode == 0) return step == 0 ? 2 : 4;
    return viewMode == 8 ? 5 : 1;
}

void tellInfo(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    // Nothing is sent when the information window does not exist.
    if (HWND info = getWindowHandle(3)) SendMessageA(info, message, wParam, lParam);
}

// Each line with room for its terminator; the copies are what the window was last told of.
struct CursorLines {
    // The +1 leaves room for the terminator even at the full byte limit.
    char text[kCursorLineCount][kCursorLineBytes + 1];
};
CursorLines gLines{};
CursorLines gShownLines{};
constexpr DWORD kStartLineColor = 0x02FFFFFF;
DWORD gLineColor = kStartLineColor;
BYTE gHighlight = kNoMapHighlight;
const StateReset kStateReset(ResetStage::Values, [] {
    gLines = {};
    gShownLines = {};
    gLineColor = kStartLineColor;
    gHighlight = kNoMapHighlight;
});

std::size_t lineBytes(int line) {
    // The status line has its own byte limit; every other line uses kCursorLineBytes.
    return line == kCursorStatusLine ? kCursorStatusBytes : kCursorLineBytes;
}

} // namespace

void setStrCommandBarState() {
    refreshCommandBar(commandBarState());
    tellInfo(kMsgInfoStatusPane);
    tellInfo(kMsgInfoDatePane);
    tellInfo(kMsgInfoModePane);
}

void updateInfoPanel() {
    tellInfo(kMsgInfoDatePane);
}

void setInfoPanelCursor(int x, int y, int force) {
    tellInfo(kMsgInfoPositionPane, static_cast<WPARAM>(force),
             MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

void notifyInfoRouteChanged() {
    tellInfo(kMsgInfoRoutePane);
}

void notifyInfoPickEnd() {
    tellInfo(kMsgInfoDistancePane);
}

void setCursorLine(int line, const char* text) {
    if (line < 0 || line >= kCursorLineCount) return;
    // A null text clears the line; cp932CutLength bounds the copy to the line's limit before the
    // terminator is written.
    const std::string_view whole = text ? text : "";
    const std::size_t n = cp932CutLength(whole, lineBytes(line));
    std::memcpy(gLines.text[line], whole.data(), n);
    gLines.text[line][n] = '\0';
}

const char* getCursorLine(int line) {
    if (line < 0 || line >= kCursorLineCount) return "";
    return gLines.text[line];
}

void clearCursorLines() {
    for (auto& line : gLines.text)
        line[0] = '\0';
}

void setCursorLineColor(DWORD color) {
    gLineColor = color;
}

DWORD getCursorLineColor() {
    return gLineColor;
}

void notifyCursorLines() {
    HWND info = getWindowHandle(3);
    if (info == nullptr) return;
    bool changed = false;
    for (int i = 0; i < kCursorLineCount; ++i)
        changed = changed || std::strcmp(gLines.text[i], gShownLines.text[i]) != 0;
    // When the window is missing, the shown copy is left as it was, so the next call once the
    // window exists still sends the change.
    if (!changed) return;
    gShownLines = gLines;
    SendMessageA(info, kMsgInfoCursorLines, 0, 0);
}

BYTE getStrMapHighlight() {
    return gHighlight;
}

void setStrMapHighlight(BYTE direction) {
    gHighlight = direction;
}

void forgetStrMapHighlight() {
    gHighlight = kNoMapHighlight;
}
