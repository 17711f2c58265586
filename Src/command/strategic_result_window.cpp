/*
 * Draws the strategic result log as a scrollable list of entries beside a vertical scroll bar, and
 * centres the map on an entry when it is clicked. Each paint walks the log's ring of entries from
 * the first shown one and draws each entry through EntryLines. EntryLines records in gWindow.lines
 * which entry each screen line belongs to. A click reads that table to find its entry, and busy
 * turns away clicks while the cursor blinks. The scroll position is kept in the log through
 * setStrResultScrollPos, so a window that is opened again takes up the same position.
 */
#include "command/strategic_result_window.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "Class/window_handles.h"
#include "data/base_table.h"
#include "data/data_module.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "platform/gdi/gdi_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/palette.h"
#include "shell/state_resets.h"
#include "shell/window_placement.h"
#include "strategy/main_menu.h"
#include "strategy/map_geometry.h"
#include "strategy/map_marks.h"
#include "strategy/status_windows.h"
#include "strategy/strategic_result_log.h"

namespace {

constexpr int kListWidth = 240;
constexpr int kBarWidth = 16;
// The blue rule drawn under every entry.
constexpr COLORREF kEntryRule = PALETTERGB(0, 0, 255);

struct ResultWindowState {
    HWND bar = nullptr;
    // Maps each screen line to the index of the entry drawn there, or to kNoResultLine.
    std::array<WORD, kStrResultLines> lines{};
    int linesDrawn = 0;
    BYTE busy = 0;
};

// The lines are filled with kNoResultLine because a default 0 would name entry 0.
ResultWindowState freshState() {
    ResultWindowState state;
    state.lines.fill(kNoResultLine);
    return state;
}

ResultWindowState gWindow = freshState();
const StateReset kStateReset(ResetStage::Values, [] { gWindow = freshState(); });

const BYTE* entryBytes(WORD index) {
    // Entries are fixed-size records, entry i starting at byte i * kStrResultEntrySize; callers
    // keep i below kStrResultCount.
    return viewStrResultLog().data() + static_cast<std::size_t>(index) * kStrResultEntrySize;
}

// The lines of the entry being drawn: each is recorded on its slot and drawn only while the window
// has room; an entry cut at the last line still counts its lines below it.
class EntryLines {
  public:
    // Starts on the line where the previous entry stopped.
    explicit EntryLines(WORD index) : index_(index), line_(gWindow.linesDrawn) {}
    // The y of the entry's next line, or -1 when it falls below the window.
    int next() {
        const int line = line_++;
        if (line >= kStrResultLines) return -1;
        gWindow.linesDrawn = line + 1;
        gWindow.lines[static_cast<std::size_t>(line)] = index_;
        // Line n is drawn at y = n * kStrResultLineHeight.
        return line * kStrResultLineHeight;
    }
    // The y of the entry's last line, drawn or not.
    int lastY() const { return (line_ - 1) * kStrResultLineHeight; }

  private:
    WORD index_;
    int line_;
};

void drawCountryFlags(int y, WORD countries) {
    int x = 32;
    for (WORD c = 0; c < kMaxCountries; ++c) {
        // Bit c of the mask selects country c: a mask of 0x0005 draws the flags of countries 0 and
        // 2 at x = 32 and 48.
        if ((countries & (1u << c)) == 0) continue;
        drowFlag(x, y, c);
        x += 16;
    }
}

void drawEntry(WORD index) {
    const BYTE* e = entryBytes(index);
    // Byte 0 is the kind and byte 1 a base or a country; bytes 2-3 hold the country mask, 4-7 the
    // position (x low, y high), 8-9 a kind-specific figure and 10-12 the date.
    const BYTE kind = e[0];
    const WORD field2 = loadLe16(e + 2);
    const DWORD position = loadLe32(e + 4);
    const int px = static_cast<int>(position & 0xFFFF);
    const int py = static_cast<int>(position >> 16);
    const WORD field8 = loadLe16(e + 8);
    EntryLines lines(index);
    char text[64];
    // Every kind starts with its date line.
    if (int y = lines.next(); y >= 0) {
        std::snprintf(text, sizeof text, sj("%s%2u年%2u月%2u日"), getEraName(), static_cast<unsigned>(e[10]),
                      static_cast<unsigned>(e[11]), static_cast<unsigned>(e[12]));
        drawText(0, y, text, kPaletteWhite);
    }
    switch (kind) {
    case 1: {
        // For a battle at a base, the figure holds the owner before the battle in its high byte
        // and the owner after it in its low byte.
        const BYTE before = static_cast<BYTE>(field8 >> 8);
        const BYTE after = static_cast<BYTE>(field8 & 0xFF);
        if (int y = lines.next(); y >= 0) {
            drowFlag(0, y, before);
            const BYTE* name = pgetBDnameBase(e[1]);
            // At most 16 bytes of the name are read, whether or not a terminator follows.
            const std::string base = name ? std::string(reinterpret_cast<const char*>(name),
                                                        strnlen(reinterpret_cast<const char*>(name), 16))
                                          : std::string();
            std::snprintf(text, sizeof text, sj("%sで戦闘発生"), base.c_str());
            drawText(16, y, text, kPaletteWhite);
        }
        if (int y = lines.next(); y >= 0) drawCountryFlags(y, field2);
        // The occupation line appears only when the base changed hands.
        if (before != after) {
            if (int y = lines.next(); y >= 0) {
                drowFlag(32, y, after);
                drawText(48, y, sj("により占領"), kPaletteWhite);
            }
        }
        break;
    }
    case 2:
        if (int y = lines.next(); y >= 0) {
            std::snprintf(text, sizeof text, sj("[%d,%d]地点にて戦闘発生"), px, py);
            drawText(0, y, text, kPaletteWhite);
        }
        if (int y = lines.next(); y >= 0) drawCountryFlags(y, field2);
        break;
    default:
        if (int y = lines.next(); y >= 0) {
            drowFlag(0, y, e[1]);
            // A figure of 0 reports the convoy as destroyed; otherwise it gives the number of
            // ships sunk.
            if (field8 == 0)
                std::snprintf(text, sizeof text, sj("輸送船団が壊滅[%d,%d]"), px, py);
            else
                std::snprintf(text, sizeof text, sj("輸送船団%u隻撃沈[%d,%d]"), static_cast<unsigned>(field8),
                              px, py);
            drawText(16, y, text, kPaletteWhite);
        }
        break;
    }
    const int y = lines.lastY();
    // The rule goes 17 pixels below the entry's last line, counting lines that were cut off.
    drawLine(0, y + 17, kListWidth, y + 17, kEntryRule);
}

// From the first shown entry until the next one to write comes round, an empty entry or the
// eighth line. The first shown entry is drawn even when it is the next one to write: in a full
// ring that is the oldest entry, at the top of the scroll range.
void drawEntries() {
    fillWinBack(0, 0, kListWidth, kStrResultHeight);
    // The line table is cleared before drawing, so lines below the last entry map to no entry and
    // clicks there do nothing.
    gWindow.linesDrawn = 0;
    gWindow.lines.fill(kNoResultLine);
    if (!viewStrResultLog().empty()) {
        WORD i = getStrResultFirstShown();
        for (int n = 0; n < kStrResultCount && gWindow.linesDrawn < kStrResultLines; ++n) {
            if (n > 0 && i == getStrResultNext()) break;
            // An entry whose kind byte is 0 is unused and ends the list.
            if (entryBytes(i)[0] == 0) break;
            drawEntry(i);
            // The index wraps at kStrResultCount to walk the ring.
            i = static_cast<WORD>((i + 1) % kStrResultCount);
        }
    }
}

void paintWindow(HWND window) {
    PalettePaint scope(window);
    drawEntries();
}

void onScroll(HWND window, WPARAM wParam) {
    if (gWindow.bar == nullptr) return;
    const std::optional<int> asked = requestedScrollPosition(wParam, GetScrollPos(gWindow.bar, SB_CTL), 2);
    if (!asked) return;
    // The asked position is clamped to the range 0 to the log's scroll maximum.
    const int position = std::max(0, std::min(*asked, getStrResultScrollMax()));
    if (position == GetScrollPos(gWindow.bar, SB_CTL)) return;
    SetScrollPos(gWindow.bar, SB_CTL, position, TRUE);
    // The position is stored in the log, where onCreate reads it back.
    setStrResultScrollPos(position);
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

// The map centres on the entry under the pointer and blinks its cursor there; the blinking waits,
// so a second click meanwhile is let go.
void onClick(LPARAM lParam) {
    if (gWindow.busy != 0) return;
    // The pointer's y is the signed high word, and dividing it by the line height gives the screen
    // line.
    const int line = static_cast<short>(HIWORD(static_cast<DWORD>(lParam))) / kStrResultLineHeight;
    if (line < 0 || line >= kStrResultLines) return;
    const WORD index = gWindow.lines[static_cast<std::size_t>(line)];
    // The index must lie inside the ring before its bytes are read.
    if (index >= kStrResultCount) return;
    gWindow.busy = 1;
    const DWORD position = loadLe32(entryBytes(index) + 4);
    // Each coordinate is taken as the low 15 bits of its half.
    const POINT cell{static_cast<LONG>(position & 0x7FFF), static_cast<LONG>((position >> 16) & 0x7FFF)};
    centerStrategicView(cell, 1);
    drawStrategicCursor(cell, kCursorBlinks);
    gWindow.busy = 0;
}

void onCreate(HWND window) {
    onSlotWindowCreate(window, kStrResultSlot, kCmdStrResult, "RESULT");
    // The list takes the left 240 pixels, and the bar the 16 pixels after it.
    resizeClientArea(window, kStrResultWidth, kStrResultHeight);
    gWindow.bar =
        createScrollBarWindow(window, SBS_VERT | WS_VISIBLE, kListWidth, 0, kBarWidth, kStrResultHeight);
    // Range and position come from the log, so a reopened window shows the same part of the
    // record.
    SetScrollRange(gWindow.bar, SB_CTL, 0, getStrResultScrollMax(), FALSE);
    SetScrollPos(gWindow.bar, SB_CTL, getStrResultScrollPos(), TRUE);
}

void onDestroy(HWND window) {
    // The bar is destroyed only when it is still a window, and its handle is cleared either way.
    if (gWindow.bar != nullptr && IsWindow(gWindow.bar)) DestroyWindow(gWindow.bar);
    gWindow.bar = nullptr;
    onSlotWindowDestroy(window, kStrResultSlot, "RESULTPOSX", "RESULTPOSY");
}

} // namespace

LRESULT strResultWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        onCreate(window);
        return 0;
    case WM_CLOSE:
        onSlotWindowClose(window, kCmdStrResult, "RESULT");
        return 0;
    case WM_DESTROY:
        onDestroy(window);
        return 0;
    case WM_PAINT:
        paintWindow(window);
        return 0;
    case WM_VSCROLL:
        onScroll(window, wParam);
        return 0;
    case WM_LBUTTONDOWN:
        onClick(lParam);
        return 0;
    default:
        return answerSlotWindow(window, message, wParam, lParam);
    }
}

WORD getStrResultLineEntry(int line) {
    if (line < 0 || line >= kStrResultLines) return kNoResultLine;
    return gWindow.lines[static_cast<std::size_t>(line)];
}

bool isStrResultEntryShown(WORD entry) {
    for (WORD line : gWindow.lines)
        if (line == entry) return true;
    return false;
}

HWND getStrResultScrollBar() {
    // Null while the window is closed, whatever handle gWindow still holds.
    return getWindowHandle(kStrResultSlot) != nullptr ? gWindow.bar : nullptr;
}

void repaintStrResultWindow() {
    HWND window = getWindowHandle(kStrResultSlot);
    if (window == nullptr) return;
    InvalidateRect(window, nullptr, FALSE);
    // Repaints at once rather than waiting for the next paint.
    UpdateWindow(window);
}
