/*
 * Keeps the main window's recorded client size, which the Values reset puts back to 640 × 400, and
 * sizes and places windows against the desktop or the screen. resizeClientArea records the size
 * and rebuilds the back buffer for the main window. It then adds the current frame to the
 * requested client and hands the outer size to fitWindowToDesktop, raising gResizing around the
 * move. The other functions are standalone helpers over Win32 calls: caption clamping, dialog
 * placement by flag bits, table-driven item layout, scroll-bar stepping and child-control
 * creation.
 */
#include "shell/window_placement.h"

#include <algorithm>

#include "Class/window_handles.h"
#include "Class/window_object.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/system_metrics.h"
#include "platform/win/window.h"
#include "shell/palette.h"
#include "shell/state_resets.h"

namespace {

bool gResizing = false;
constexpr WORD kStartClient[2] = {640, 400};
WORD gMainClient[2] = {kStartClient[0], kStartClient[1]};
const StateReset kStateReset(ResetStage::Values, [] {
    resetMainClientSize();
    gResizing = false;
});

} // namespace

void getMainClientSize(WORD* out) {
    if (out != nullptr) std::copy_n(gMainClient, 2, out);
}
void setMainClientSize(const WORD* in) {
    if (in != nullptr) std::copy_n(in, 2, gMainClient);
}
void resetMainClientSize() {
    std::copy_n(kStartClient, 2, gMainClient);
}

bool isResizingClientArea() {
    return gResizing;
}

int resizeClientArea(HWND window, int width, int height) {
    if (window != nullptr && window == mainWindow()) {
        // This runs before the size check below, so the main window's recorded size and back
        // buffer are renewed even when its client already matches.
        WORD size[2] = {static_cast<WORD>(width), static_cast<WORD>(height)};
        setMainClientSize(size);
        createBackBitmap(window);
    }
    RECT client{}, outer{};
    if (!GetClientRect(window, &client) || !GetWindowRect(window, &outer)) return 0;
    if (client.right == width && client.bottom == height) return 0;
    gResizing = true;
    // Frame sizes are the outer rectangle minus the client: a 656 × 439 window around a 640 × 400
    // client gives 16 and 39, so an 800 × 600 client asks for 816 × 639.
    int frameW = (outer.right - outer.left) - client.right;
    int frameH = (outer.bottom - outer.top) - client.bottom;
    POINT at{outer.left, outer.top};
    // A main window narrowed while it stood far to the left would leave the desktop altogether.
    if (window == mainWindow()) at = keepCaptionOnDesktop(at, width + frameW);
    // Rule 0: fitWindowToDesktop keeps the corner worked out here unchanged.
    fitWindowToDesktop(window, at.x, at.y, width + frameW, height + frameH, TRUE, 0);
    gResizing = false;
    return 1;
}

POINT keepCaptionOnDesktop(const RECT& desktop, POINT at, int width) {
    // grip is kCaptionGrip, or the whole width when narrower, and at least 1: for width 60 on a
    // desktop from 0 to 1920, x is held between 0 and 1860.
    const int grip = std::min<int>(kCaptionGrip, std::max(width, 1));
    at.x = std::max<int>(at.x, desktop.left + grip - width);
    at.x = std::min<int>(at.x, desktop.right - grip);
    at.y = std::max<int>(at.y, desktop.top);
    // The top may come no lower than kCaptionGrip above the desktop's bottom, but never above its
    // top on a desktop shorter than the grip.
    at.y = std::min<int>(at.y, std::max<int>(desktop.top, desktop.bottom - kCaptionGrip));
    return at;
}

POINT keepCaptionOnDesktop(POINT at, int width) {
    RECT d{};
    GetWindowRect(GetDesktopWindow(), &d);
    return keepCaptionOnDesktop(d, at, width);
}

POINT keepCaptionStartOnDesktop(const RECT& desktop, POINT at, int width) {
    at = keepCaptionOnDesktop(desktop, at, width);
    // This bound is tighter than the one above, so the left edge may leave the desktop by the
    // sizing frame only.
    at.x = std::max<int>(at.x, desktop.left - GetSystemMetrics(SM_CXFRAME));
    return at;
}

POINT keepCaptionStartOnDesktop(POINT at, int width) {
    RECT d{};
    GetWindowRect(GetDesktopWindow(), &d);
    return keepCaptionStartOnDesktop(d, at, width);
}

int fitWindowToDesktop(HWND window, int x, int y, int width, int height, BOOL repaint, int rule) {
    RECT d{};
    GetWindowRect(GetDesktopWindow(), &d);
    int nx = x, ny = y;
    switch (rule) {
    // Rule 1 pushes the whole window onto the desktop; a window wider or taller than the desktop
    // keeps its left or top edge at the desktop's.
    case 1:
        if (nx < d.left) nx = d.left;
        if (ny < d.top) ny = d.top;
        if (nx + width > d.right) nx = std::max<int>(d.right - width, d.left);
        if (ny + height > d.bottom) ny = std::max<int>(d.bottom - height, d.top);
        break;
    case 2:
        // Rule 2 clamps only the top-left corner into the half-open desktop rectangle, so x =
        // d.right becomes d.right - 1.
        if (nx < d.left)
            nx = d.left;
        else if (nx >= d.right)
            nx = d.right - 1;
        if (ny < d.top)
            ny = d.top;
        else if (ny >= d.bottom)
            ny = d.bottom - 1;
        break;
    case 3: {
        auto on = [&](int px, int py) {
            return px >= d.left && px < d.right && py >= d.top && py < d.bottom;
        };
        // Rule 3 tests the four corner pixels, the far ones at width - 1 and height - 1, and moves
        // to the desktop's corner only when none of them lies on it.
        if (!on(x, y) && !on(x + width - 1, y) && !on(x, y + height - 1) &&
            !on(x + width - 1, y + height - 1)) {
            nx = d.left;
            ny = d.top;
        }
        break;
    }
    default:
        break;
    }
    MoveWindow(window, nx, ny, width, height, repaint);
    // 1 only when a rule changed x or y; rule 0 or an untouched position gives 0.
    return (nx != x || ny != y) ? 1 : 0;
}

void placeDialog(HWND window, int x, int y, int width, int height, DWORD flags) {
    // 0x2000 is added to every caller's flags before addWindowDecorations sees them.
    flags |= 0x2000;
    BOOL repaint = (flags & 0x80) ? FALSE : TRUE;
    addWindowDecorations(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), flags, width, height);

    int screenW = GetSystemMetrics(SM_CXSCREEN);
    int screenH = GetSystemMetrics(SM_CYSCREEN);
    RECT area{0, 0, screenW, screenH};
    // 0x4000 keeps the parent's size but drops its position, so centring measures from the screen
    // origin; 0x8000 alone centres over the parent where it stands.
    if (flags & (0x8000 | 0x4000)) {
        GetWindowRect(GetParent(window), &area);
        if (flags & 0x4000) area = RECT{0, 0, area.right - area.left, area.bottom - area.top};
    }
    // On a 1024-wide screen a 300-wide dialog with 0x0100 gets x = (1024 - 300) / 2 = 362.
    if (flags & 0x0100) x = (area.right - area.left - width) / 2;
    if (flags & 0x0200) y = (area.bottom - area.top - height) / 2;
    if (flags & 0x0400) x -= width / 2;
    if (flags & 0x0800) y -= height / 2;
    x += area.left;
    y += area.top;
    // Held to the screen, not the desktop. The right and bottom checks run first, so a window
    // larger than the screen ends at 0, 0.
    if (x + width > screenW) x = screenW - width;
    if (y + height > screenH) y = screenH - height;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    MoveWindow(window, x, y, width, height, repaint);
}

void layoutDlgItems(HWND dialog, const DlgItemRow* rows, int n) {
    // A null table moves nothing; each row's item is found by its id with GetDlgItem.
    for (int i = 0; rows != nullptr && i < n; ++i)
        MoveWindow(GetDlgItem(dialog, rows[i].id), rows[i].x, rows[i].y, rows[i].width, rows[i].height,
                   FALSE);
}

int stepScrollBar(HWND scrollBar, int delta) {
    int lo = 0, hi = 0;
    // SBM_GETRANGE fills the minimum and maximum through the two pointers.
    SendMessageA(scrollBar, SBM_GETRANGE, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
    int old = static_cast<int>(SendMessageA(scrollBar, SBM_GETPOS, 0, 0));
    int next = old + delta;
    // Below the minimum the position becomes 0, not lo: with range 5 to 20, position 6 and delta
    // -3 give 0.
    if (next < lo)
        next = 0;
    else if (next > hi)
        next = hi;
    // When clamping leaves the position where it was, as at either end of the range, no SBM_SETPOS
    // is sent and the result is 0.
    if (next == old) return 0;
    SendMessageA(scrollBar, SBM_SETPOS, static_cast<WPARAM>(next), TRUE);
    return 1;
}

std::optional<int> requestedScrollPosition(WPARAM wParam, int position, int page) {
    switch (LOWORD(wParam)) {
    case SB_LINEUP:
        return position - 1;
    case SB_LINEDOWN:
        return position + 1;
    case SB_PAGEUP:
        return position - page;
    case SB_PAGEDOWN:
        return position + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // The thumb position is taken as the signed high word, so a negative track position stays
        // negative.
        return static_cast<short>(HIWORD(wParam));
    default:
        return std::nullopt;
    }
}

HWND createToolbar(HWND parent, int id, int width, int height, int, int) {
    return CreateWindowExA(0, "ToolbarWindow32", nullptr, 0x40000004, 0, 0, width, height, parent,
                           reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
}

HWND createScrollBarWindow(HWND parent, DWORD style, int x, int y, int width, int height) {
    return CreateWindowExA(0, "SCROLLBAR", nullptr, style | WS_CHILD, x, y, width, height, parent, nullptr,
                           nullptr, nullptr);
}

POINT quarterInside(HWND window, POINT fallback) {
    RECT r{};
    if (window == nullptr || GetWindowRect(window, &r) == FALSE) return fallback;
    POINT at{r.left + (r.right - r.left) / 4, r.top + (r.bottom - r.top) / 4};
    // The point is turned into the main window's client coordinates when there is a main window,
    // then held to 0 or more; without one it stays in screen coordinates.
    if (HWND main = mainWindow()) ScreenToClient(main, &at);
    return {std::max<LONG>(at.x, 0), std::max<LONG>(at.y, 0)};
}
