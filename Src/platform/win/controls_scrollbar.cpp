/*
 * Runs the scroll bar logic shared by the SCROLLBAR control (bar SB_CTL) and a window's own
 * SB_HORZ and SB_VERT bars. stateOf finds a bar's ScrollBarState, and layoutOf turns that state
 * into arrow, track and thumb offsets; painting and hit testing both use the same layout, so what
 * is drawn and what is clicked agree. A press records the part hit in the single gTrack: arrows
 * and track send a request and start a repeat timer, while the thumb moves a separate trackPos.
 * Release sends SB_THUMBPOSITION and SB_ENDSCROLL. Control bars get the mouse through their own
 * messages and capture, frame bars through the windowSystem().mouseGrab hook, and the position
 * itself changes only through SetScrollPos, SetScrollInfo or the SBM_ messages.
 */
#include "platform/win/controls_scrollbar.h"

#include <algorithm>

#include "platform/backend/backend.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/shapes.h"
#include "platform/win/control_classes.h"
#include "platform/win/desktop.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/system_metrics.h"
#include "platform/win/window.h"

namespace platform {

namespace {

// Parts in order along the bar. kArrowUp is the start arrow (top or left) and kArrowDown the end
// arrow, whatever the orientation.
enum Part { kNone, kArrowUp, kPageUp, kThumb, kPageDown, kArrowDown };

// Returns null for an unknown window or any bar value other than SB_HORZ, SB_VERT or SB_CTL. A
// frame bar is found by indexing scrollBars with the bar value itself.
ScrollBarState* stateOf(HWND window, int bar) {
    WindowRecord* w = windowSystem().find(window);
    if (w == nullptr) return nullptr;
    if (bar == SB_CTL) return controlState<ScrollBarState>(window);
    if (bar == SB_HORZ || bar == SB_VERT) return &w->scrollBars[bar];
    return nullptr;
}

// The highest position at which a full page still fits; a page of 0 counts as 1, and the result is
// never below min. Example: min 0, max 99, page 10 gives 99 - 9 = 90; with page 0 it gives 99.
int maxPosition(const ScrollBarState& s) {
    return std::max(s.min, s.max - std::max(static_cast<int>(s.page) - 1, 0));
}

void clampPosition(ScrollBarState& s) {
    s.pos = std::clamp(s.pos, s.min, maxPosition(s));
}

// A bar with nothing to scroll is inert: it has no thumb and ignores presses. Example: min 0, max
// 9, page 10 gives maxPosition 0, which equals min.
bool usable(const ScrollBarState& s, bool enabled) {
    return enabled && !s.disabled && s.max > s.min && maxPosition(s) > s.min;
}

// Where the parts of a bar of this length lie, as offsets along it.
struct Layout {
    int arrow = 0;
    int trackStart = 0;
    int trackEnd = 0;
    int thumbStart = 0;
    int thumbLength = 0;
};

// Arrows are square at the bar's thickness unless the bar is shorter than two thicknesses; then
// each arrow takes half the length. The thumb is track * page / span, at least 8 pixels; with no
// page it is square. Example: length 100 and thickness 16 give a track of 68. With min 0, max 99
// and page 10, the thumb is max(8, 6) = 8, the room is 60 and the range 90, so pos 45 puts the
// thumb start at 16 + 60 * 45 / 90 = 46.
Layout layoutOf(int length, int thickness, const ScrollBarState& s, int pos, bool enabled) {
    Layout l;
    l.arrow = std::min(thickness, length / 2);
    l.trackStart = l.arrow;
    l.trackEnd = length - l.arrow;
    int track = l.trackEnd - l.trackStart;
    // A thumbLength of 0 means no thumb. partOf and paintScrollBar both rely on this.
    if (!usable(s, enabled) || track < 8) return l;
    int span = s.max - s.min + 1;
    l.thumbLength =
        s.page > 0 ? std::max(8, track * static_cast<int>(s.page) / span) : std::min(thickness, track);
    l.thumbLength = std::min(l.thumbLength, track);
    int range = maxPosition(s) - s.min;
    int room = track - l.thumbLength;
    l.thumbStart =
        l.trackStart + (range > 0 ? room * (std::clamp(pos, s.min, maxPosition(s)) - s.min) / range : 0);
    return l;
}

// Draws a four-row triangle 1, 3, 5 and 7 pixels wide. With towardsStart the narrow row comes
// first, so the arrow points up or left.
void drawArrow(HDC dc, RECT box, bool vertical, bool towardsStart, bool enabled) {
    fillSolid(dc, box, GetSysColor(COLOR_BTNFACE));
    drawEdge(dc, box, GetSysColor(COLOR_BTNHIGHLIGHT), 0x00000000);
    COLORREF c = enabled ? 0x00000000 : GetSysColor(COLOR_GRAYTEXT);
    int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    for (int i = 0; i < 4; ++i) {
        int d = towardsStart ? i : 3 - i;
        if (vertical)
            fillSolid(dc, RECT{cx - d, cy - 2 + i, cx + d + 1, cy - 1 + i}, c);
        else
            fillSolid(dc, RECT{cx - 2 + i, cy - d, cx - 1 + i, cy + d + 1}, c);
    }
}

// Control bars report synchronously to the parent, which can act (even release tracking) before
// this returns. The request goes in the low word of wParam and the position in the high word.
void notify(HWND window, int bar, WORD code, int pos) {
    if (bar == SB_CTL) {
        bool vertical = (GetWindowLongA(window, GWL_STYLE) & SBS_VERT) != 0;
        SendMessageA(GetParent(window), vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos),
                     reinterpret_cast<LPARAM>(window));
    } else {
        // A window's own bar is worked from inside the input routing: its requests are queued, so
        // that the window handles them from its message loop like any other message.
        PostMessageA(window, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), 0);
    }
}

// The bar's rectangle on the desktop.
RECT barRect(HWND window, int bar) {
    WindowRecord* w = windowSystem().find(window);
    if (w == nullptr) return RECT{};
    RECT s = screenRect(*w);
    if (bar == SB_CTL) return s;
    RECT c = clientArea(*w);
    FrameMetrics m = frameMetrics(*w);
    if (bar == SB_VERT)
        return RECT{s.left + c.right, s.top + c.top, s.left + c.right + m.vscroll, s.top + c.bottom};
    return RECT{s.left + c.left, s.top + c.bottom, s.left + c.right, s.top + c.bottom + m.hscroll};
}

bool isVertical(HWND window, int bar) {
    return bar == SB_CTL ? (GetWindowLongA(window, GWL_STYLE) & SBS_VERT) != 0 : bar == SB_VERT;
}

void redrawBar(HWND window, int bar) {
    // A window's own bars are part of its frame, which the desktop draws at every composition.
    if (bar == SB_CTL) InvalidateRect(window, nullptr, FALSE);
}

// The one bar that follows the mouse.
struct Tracking {
    HWND window = nullptr;
    int bar = SB_CTL;
    Part part = kNone;
    int grab = 0; // the mouse's offset into the thumb
} gTrack;

struct Geometry {
    RECT rect;
    bool vertical;
    int along; // the mouse along the bar
    Layout layout;
};

// Expects stateOf to succeed for this window and bar; every caller checks that first. The thumb's
// length and the track do not depend on pos, so drag can pass the committed position.
Geometry geometryAt(HWND window, int bar, POINT desktop, int pos) {
    Geometry g;
    g.rect = barRect(window, bar);
    g.vertical = isVertical(window, bar);
    int length = g.vertical ? g.rect.bottom - g.rect.top : g.rect.right - g.rect.left;
    int thickness = g.vertical ? g.rect.right - g.rect.left : g.rect.bottom - g.rect.top;
    g.along = g.vertical ? desktop.y - g.rect.top : desktop.x - g.rect.left;
    ScrollBarState* s = stateOf(window, bar);
    g.layout = layoutOf(length, thickness, *s, pos, IsWindowEnabled(window) != FALSE);
    return g;
}

// Arrows are tested first, so they answer even on a bar with no thumb. On such a bar the track
// itself is kNone.
Part partOf(const Geometry& g) {
    const Layout& l = g.layout;
    if (g.along < l.trackStart) return kArrowUp;
    if (g.along >= l.trackEnd) return kArrowDown;
    if (l.thumbLength == 0) return kNone;
    if (g.along < l.thumbStart) return kPageUp;
    if (g.along >= l.thumbStart + l.thumbLength) return kPageDown;
    return kThumb;
}

// Only called for the arrow and track parts. kThumb and kNone never reach here.
WORD requestOf(Part part) {
    switch (part) {
    case kArrowUp:
        return SB_LINEUP;
    case kArrowDown:
        return SB_LINEDOWN;
    case kPageUp:
        return SB_PAGEUP;
    default:
        return SB_PAGEDOWN;
    }
}

// Held on an arrow or the track, the request repeats (kRepeatDelayMs, then kRepeatMs); a page
// request stops when the thumb arrives.
UINT_PTR gRepeatTimer = 0;

void stopRepeat() {
    if (gRepeatTimer != 0) KillTimer(nullptr, gRepeatTimer);
    gRepeatTimer = 0;
}

// Each tick kills its timer and sets a new one, and stops for good once the button is up, the
// window is gone or tracking has ended. A request is sent only while the cursor is still over the
// pressed part. A page press therefore stops once the thumb reaches the cursor, yet resumes if the
// thumb moves away again while the button is held.
void repeatTick(HWND, UINT, UINT_PTR, DWORD) {
    stopRepeat();
    Part part = gTrack.part;
    if (part == kNone || part == kThumb || !IsWindow(gTrack.window) ||
        !(GetAsyncKeyState(VK_LBUTTON) & 0x8000))
        return;
    ScrollBarState* s = stateOf(gTrack.window, gTrack.bar);
    POINT cursor{};
    GetCursorPos(&cursor);
    if (s != nullptr && partOf(geometryAt(gTrack.window, gTrack.bar, cursor, s->pos)) == part)
        notify(gTrack.window, gTrack.bar, requestOf(part), 0);
    // Rechecked because notify may reach the owner synchronously, and the owner may end the
    // tracking meanwhile.
    if (gTrack.part == part) gRepeatTimer = SetTimer(nullptr, 0, kRepeatMs, repeatTick);
}

// gTrack is filled before any request is sent, so a re-entrant release during a synchronous notify
// finds it. The check before SetTimer then sees the change.
void press(HWND window, int bar, POINT desktop) {
    ScrollBarState* s = stateOf(window, bar);
    if (s == nullptr || !usable(*s, IsWindowEnabled(window) != FALSE)) return;
    Geometry g = geometryAt(window, bar, desktop, s->pos);
    Part part = partOf(g);
    gTrack = Tracking{window, bar, part, g.along - g.layout.thumbStart};
    stopRepeat();
    if (part == kThumb) {
        // While tracking, paint and GetScrollInfo's track position use trackPos; pos stays at its
        // committed value until the owner sets it.
        s->tracking = true;
        s->trackPos = s->pos;
    } else if (part != kNone) {
        notify(window, bar, requestOf(part), 0);
        if (gTrack.part == part) gRepeatTimer = SetTimer(nullptr, 0, kRepeatDelayMs, repeatTick);
    }
}

// Maps the thumb's offset back to a position, rounding to the nearest. Example: room 60, range 90
// and offset 31 give (2790 + 30) / 60 = 47. The owner hears of a drag only when that position
// changes.
void drag(POINT desktop) {
    if (gTrack.part != kThumb) return;
    ScrollBarState* s = stateOf(gTrack.window, gTrack.bar);
    if (s == nullptr) return;
    Geometry g = geometryAt(gTrack.window, gTrack.bar, desktop, s->pos);
    const Layout& l = g.layout;
    int room = (l.trackEnd - l.trackStart) - l.thumbLength;
    // Clamping pins the position at min or at maxPosition when the mouse goes past either end.
    int offset = std::clamp(g.along - gTrack.grab - l.trackStart, 0, std::max(room, 0));
    int range = maxPosition(*s) - s->min;
    int pos = s->min + (room > 0 ? (offset * range + room / 2) / room : 0);
    if (pos == s->trackPos) return;
    s->trackPos = pos;
    redrawBar(gTrack.window, gTrack.bar);
    notify(gTrack.window, gTrack.bar, SB_THUMBTRACK, pos);
}

// gTrack is cleared before any request is sent, so handlers running during notify see no tracking
// in progress. Every release of a part that was hit ends with SB_ENDSCROLL.
void release() {
    stopRepeat();
    HWND window = gTrack.window;
    int bar = gTrack.bar;
    Part part = gTrack.part;
    gTrack = Tracking{};
    if (part == kNone) return;
    ScrollBarState* s = stateOf(window, bar);
    if (s == nullptr) return;
    if (part == kThumb) {
        // A control's owner may read the thumb's place back (GetScrollInfo's track position) meanwhile.
        notify(window, bar, SB_THUMBPOSITION, s->trackPos);
        // The state is fetched again because the owner's handler may have destroyed the window.
        if ((s = stateOf(window, bar)) == nullptr) return;
        s->tracking = false;
        redrawBar(window, bar);
    }
    notify(window, bar, SB_ENDSCROLL, 0);
}

// Returns the position as it was before, not the clamped new one. Returns 0 for an unknown bar.
int setPos(HWND window, int bar, int pos, BOOL redraw) {
    ScrollBarState* s = stateOf(window, bar);
    if (s == nullptr) return 0;
    int old = s->pos;
    s->pos = pos;
    clampPosition(*s);
    if (redraw) redrawBar(window, bar);
    return old;
}

} // namespace

// Track, then both arrows, then the thumb: this covers the whole rectangle, which is why the
// control ignores WM_ERASEBKGND. Arrows are drawn grey whenever the bar is not usable.
void paintScrollBar(HDC dc, RECT r, bool vertical, const ScrollBarState& s, bool enabled) {
    int length = vertical ? r.bottom - r.top : r.right - r.left;
    int thickness = vertical ? r.right - r.left : r.bottom - r.top;
    Layout l = layoutOf(length, thickness, s, s.tracking ? s.trackPos : s.pos, enabled);
    auto span = [&](int from, int to) {
        return vertical ? RECT{r.left, r.top + from, r.right, r.top + to}
                        : RECT{r.left + from, r.top, r.left + to, r.bottom};
    };
    bool active = usable(s, enabled);
    fillSolid(dc, span(l.trackStart, l.trackEnd), GetSysColor(COLOR_SCROLLBAR));
    drawArrow(dc, span(0, l.arrow), vertical, true, active);
    drawArrow(dc, span(l.trackEnd, length), vertical, false, active);
    if (l.thumbLength > 0) {
        RECT thumb = span(l.thumbStart, l.thumbStart + l.thumbLength);
        fillSolid(dc, thumb, GetSysColor(COLOR_BTNFACE));
        drawEdge(dc, thumb, GetSysColor(COLOR_BTNHIGHLIGHT), 0x00000000);
    }
}

// Frame bars have no capture of their own, so the grab hook follows the mouse instead. Returning
// false ends the grab, either on button up or when the window is gone; any other event drags the
// thumb.
void beginNonClientScroll(HWND window, int bar, POINT desktopPoint) {
    press(window, bar, desktopPoint);
    if (gTrack.part == kNone) return;
    windowSystem().mouseGrab = [](const InputEvent& e) {
        if (e.kind == InputEvent::Kind::MouseUp) {
            release();
            return false;
        }
        if (gTrack.window == nullptr || windowSystem().find(gTrack.window) == nullptr) {
            gTrack = Tracking{};
            return false;
        }
        drag(POINT{e.x, e.y});
        return true;
    };
}

// The window procedure of the SCROLLBAR control. It keeps its state in
// controlState<ScrollBarState> and reports to its parent.
LRESULT scrollBarProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_CREATE:
        // A new control starts with a range of 0 to 100.
        controlState<ScrollBarState>(w)->max = 100;
        return 0;
    case WM_PAINT:
        return paintControl(w, [w](HDC dc) {
            RECT r;
            GetClientRect(w, &r);
            paintScrollBar(dc, r, isVertical(w, SB_CTL), *controlState<ScrollBarState>(w),
                           IsWindowEnabled(w) != FALSE);
        });
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        ClientToScreen(w, &p);
        press(w, SB_CTL, p);
        // Capture is taken only when a part was hit, and it is released on button up.
        if (gTrack.part != kNone) SetCapture(w);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (gTrack.window == w) {
            POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            ClientToScreen(w, &p);
            drag(p);
        }
        return 0;
    case WM_LBUTTONUP:
        if (gTrack.window == w) {
            ReleaseCapture();
            release();
        }
        return 0;
    case WM_KEYDOWN: {
        // 0xFFFF marks a key that does not scroll. Each scrolling key sends its request followed
        // at once by SB_ENDSCROLL.
        WORD code = 0xFFFF;
        switch (static_cast<int>(wp)) {
        case VK_UP:
        case VK_LEFT:
            code = SB_LINEUP;
            break;
        case VK_DOWN:
        case VK_RIGHT:
            code = SB_LINEDOWN;
            break;
        case VK_PRIOR:
            code = SB_PAGEUP;
            break;
        case VK_NEXT:
            code = SB_PAGEDOWN;
            break;
        case VK_HOME:
            code = SB_TOP;
            break;
        case VK_END:
            code = SB_BOTTOM;
            break;
        default:
            break;
        }
        if (code != 0xFFFF) {
            notify(w, SB_CTL, code, 0);
            notify(w, SB_CTL, SB_ENDSCROLL, 0);
        }
        return 0;
    }
    case WM_ENABLE:
        InvalidateRect(w, nullptr, FALSE);
        return 0;
    case SBM_SETPOS:
        return setPos(w, SB_CTL, static_cast<int>(wp), static_cast<BOOL>(lp));
    case SBM_GETPOS:
        return controlState<ScrollBarState>(w)->pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        ScrollBarState* s = controlState<ScrollBarState>(w);
        // Like SBM_SETPOS, this returns the position as it was before the change.
        int old = s->pos;
        s->min = static_cast<int>(wp);
        s->max = static_cast<int>(lp);
        clampPosition(*s);
        if (m == SBM_SETRANGEREDRAW) InvalidateRect(w, nullptr, FALSE);
        return old;
    }
    case SBM_GETRANGE: {
        ScrollBarState* s = controlState<ScrollBarState>(w);
        // wParam and lParam point at ints to fill; a null pointer is skipped.
        if (wp) *reinterpret_cast<int*>(wp) = s->min;
        if (lp) *reinterpret_cast<int*>(lp) = s->max;
        return 0;
    }
    case SBM_SETSCROLLINFO:
        return SetScrollInfo(w, SB_CTL, reinterpret_cast<const SCROLLINFO*>(lp), static_cast<BOOL>(wp));
    case SBM_GETSCROLLINFO:
        return GetScrollInfo(w, SB_CTL, reinterpret_cast<SCROLLINFO*>(lp));
    case SBM_ENABLE_ARROWS:
        // Only ESB_DISABLE_BOTH disables the bar. Any other value enables both arrows again.
        controlState<ScrollBarState>(w)->disabled = wp == ESB_DISABLE_BOTH;
        InvalidateRect(w, nullptr, FALSE);
        return TRUE;
    default:
        return DefWindowProcA(w, m, wp, lp);
    }
}

} // namespace platform

using platform::stateOf;

// Control bars go through SBM_SETPOS so that the control's own procedure does the work; frame bars
// are set directly.
int SetScrollPos(HWND window, int bar, int pos, BOOL redraw) {
    if (bar == SB_CTL)
        return static_cast<int>(SendMessageA(window, SBM_SETPOS, static_cast<WPARAM>(pos), redraw));
    return platform::setPos(window, bar, pos, redraw);
}

int GetScrollPos(HWND window, int bar) {
    platform::ScrollBarState* s = stateOf(window, bar);
    return s ? s->pos : 0;
}

// Returns FALSE only for an unknown bar. Page and position stay as they were, but the position is
// clamped to the new range.
BOOL SetScrollRange(HWND window, int bar, int minPos, int maxPos, BOOL redraw) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, minPos, maxPos, 0, 0, 0};
    if (stateOf(window, bar) == nullptr) return FALSE;
    SetScrollInfo(window, bar, &info, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND window, int bar, int* minPos, int* maxPos) {
    platform::ScrollBarState* s = stateOf(window, bar);
    if (s == nullptr) return FALSE;
    if (minPos) *minPos = s->min;
    if (maxPos) *maxPos = s->max;
    return TRUE;
}

// max is raised to at least min, and the page is capped at the span max - min + 1. The position is
// clamped only after all three fields are applied, so a new range and a new position can be given
// together. Returns the clamped position, or 0 on failure.
int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw) {
    platform::ScrollBarState* s = stateOf(window, bar);
    if (s == nullptr || info == nullptr) return 0;
    if (info->fMask & SIF_RANGE) {
        s->min = info->nMin;
        s->max = std::max(info->nMin, info->nMax);
    }
    if (info->fMask & SIF_PAGE)
        s->page = static_cast<int>(std::min<UINT>(info->nPage, static_cast<UINT>(s->max - s->min + 1)));
    if (info->fMask & SIF_POS) s->pos = info->nPos;
    platform::clampPosition(*s);
    if (redraw) platform::redrawBar(window, bar);
    return s->pos;
}

// Only the fields named in fMask are written. The track position equals the position when no thumb
// is being dragged.
BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info) {
    platform::ScrollBarState* s = stateOf(window, bar);
    if (s == nullptr || info == nullptr) return FALSE;
    if (info->fMask & SIF_RANGE) {
        info->nMin = s->min;
        info->nMax = s->max;
    }
    if (info->fMask & SIF_PAGE) info->nPage = static_cast<UINT>(s->page);
    if (info->fMask & SIF_POS) info->nPos = s->pos;
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = s->tracking ? s->trackPos : s->pos;
    return TRUE;
}
