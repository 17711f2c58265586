#include "strategy/window_places.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "Class/window_handles.h"
#include "platform/win/window.h"
#include "shell/settings.h"
#include "shell/window_placement.h"
#include "strategy/command_bar.h"

namespace {

// The status windows of both map modes, which stack along the main window's edge, hold the slots
// from the strategic whole map's to the tactical list's.
constexpr int kFirstStatusSlot = kStrHqSlot;
constexpr int kLastStatusSlot = kTacListSlot;

bool overlaps(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

RECT desktopRect() {
    RECT d{};
    GetWindowRect(GetDesktopWindow(), &d);
    return d;
}

int standingWindows(RECT* out, int capacity) {
    int n = 0;
    for (int slot = kFirstStatusSlot; slot <= kLastStatusSlot && n < capacity; ++slot) {
        HWND w = getWindowHandle(slot);
        if (w == nullptr || !IsWindowVisible(w)) continue;
        GetWindowRect(w, &out[n++]);
    }
    return n;
}

} // namespace

RECT mainWindowHeader() {
    HWND main = mainWindow();
    if (main == nullptr) return RECT{};
    RECT outer{};
    GetWindowRect(main, &outer);
    POINT origin{0, 0};
    ClientToScreen(main, &origin);
    return RECT{outer.left, outer.top, outer.right, origin.y + kCommandBarHeight};
}

POINT firstOpeningPlace(SIZE outer) {
    const RECT desktop = desktopRect();
    HWND main = mainWindow();
    if (main == nullptr) return POINT{desktop.left, desktop.top};
    RECT mainRect{}, client{};
    GetWindowRect(main, &mainRect);
    GetClientRect(main, &client);
    POINT origin{0, 0};
    ClientToScreen(main, &origin);
    const int top = std::max<int>(desktop.top, origin.y + kCommandBarHeight);
    const int clientRight = origin.x + client.right;
    RECT standing[kLastStatusSlot - kFirstStatusSlot + 1];
    const int count = standingWindows(standing, static_cast<int>(std::size(standing)));
    // The candidates: beside the main window's right edge outside it, flush with that edge inside
    // it, and beside or below the windows already standing; the first that keeps clear of them and
    // of the header and fits the desktop wins, one that leaves the main window uncovered first,
    // then the highest, then the nearest the main window's right edge.
    std::vector<LONG> xs{mainRect.right, clientRight - outer.cx};
    std::vector<LONG> ys{top};
    for (int i = 0; i < count; ++i) {
        xs.push_back(standing[i].right);
        xs.push_back(standing[i].left - outer.cx);
        xs.push_back(standing[i].left);
        ys.push_back(standing[i].bottom);
    }
    bool found = false;
    POINT best{};
    std::tuple<bool, LONG, LONG> bestRank{};
    for (const LONG y : ys) {
        for (const LONG x : xs) {
            const RECT at{x, y, x + outer.cx, y + outer.cy};
            if (at.top < top || at.left < desktop.left || at.right > desktop.right ||
                at.bottom > desktop.bottom)
                continue;
            bool clear = true;
            for (int i = 0; i < count && clear; ++i)
                clear = !overlaps(at, standing[i]);
            if (!clear) continue;
            const std::tuple<bool, LONG, LONG> rank{overlaps(at, mainRect), y,
                                                    std::abs(at.right - clientRight)};
            if (!found || rank < bestRank) {
                found = true;
                best = POINT{x, y};
                bestRank = rank;
            }
        }
    }
    if (found) return best;
    // No room clear of the others: flush with the main window's right edge just below the bar,
    // kept on the desktop.
    const int x = std::max<int>(desktop.left, std::min<int>(clientRight, desktop.right) - outer.cx);
    return POINT{x, top};
}

POINT belowHeaderPlace(SIZE outer) {
    const RECT desktop = desktopRect();
    POINT at{desktop.left + (desktop.right - desktop.left - outer.cx) / 2,
             desktop.top + (desktop.bottom - desktop.top - outer.cy) / 2};
    if (mainWindow() != nullptr) {
        const RECT header = mainWindowHeader();
        at = POINT{header.left + (header.right - header.left - outer.cx) / 2, header.bottom};
    }
    at.x = std::max<LONG>(desktop.left, std::min<LONG>(at.x, desktop.right - outer.cx));
    at.y = std::max<LONG>(desktop.top, std::min<LONG>(at.y, desktop.bottom - outer.cy));
    return at;
}

void fitBelowHeader(WindowHandlePair& window, int width, int height) {
    int outerWidth = width;
    int outerHeight = height;
    addWindowDecorations(static_cast<DWORD>(window.readWindowLong(GWL_STYLE)), 0x3, outerWidth, outerHeight);
    const POINT at = belowHeaderPlace(SIZE{outerWidth, outerHeight});
    fitWindowToClient(window, at.x, at.y, width, height, 0x3);
}

POINT keptOrFirstPlace(const char* keyX, const char* keyY, SIZE outer) {
    const int x = readIniInt("WINDOW", keyX, INT_MIN);
    const int y = readIniInt("WINDOW", keyY, INT_MIN);
    if (x == INT_MIN || y == INT_MIN) return firstOpeningPlace(outer);
    return keepCaptionStartOnDesktop(POINT{x, y}, outer.cx);
}

POINT keptOrClearPlace(const char* keyX, const char* keyY, SIZE outer, POINT fallback) {
    const int x = readIniInt("WINDOW", keyX, INT_MIN);
    const int y = readIniInt("WINDOW", keyY, INT_MIN);
    if (x != INT_MIN && y != INT_MIN) return keepCaptionStartOnDesktop(POINT{x, y}, outer.cx);
    const RECT header = mainWindowHeader();
    const RECT at{fallback.x, fallback.y, fallback.x + outer.cx, fallback.y + outer.cy};
    if (overlaps(at, header)) fallback.y = header.bottom;
    return fallback;
}
