/*
 * Composes the visible top-level windows onto the screen surface and presents only the parts that
 * changed. Changes reach gMarked by three routes: drawing through a window's DC (the surfaceDrawn
 * hook), frame pixels that differ after the frames are redrawn, and layout differences from the
 * windows shown in the last frame (gShown). presentDesktop runs these steps in order, then
 * recomposes each marked rectangle and hands them to the backend. composeDesktop instead redraws
 * everything, for captures.
 */
#include "platform/win/desktop.h"

#include <algorithm>
#include <cstring>

#include "platform/backend/backend.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/font_text.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/pixel_rows.h"
#include "platform/gdi/png_export.h"
#include "platform/gdi/rect.h"
#include "platform/gdi/rect_list.h"
#include "platform/gdi/shapes.h"
#include "platform/sys/cp932.h"
#include "platform/win/control_classes.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/input.h"
#include "platform/win/menus.h"
#include "platform/win/paint.h"
#include "platform/win/system_metrics.h"
#include "platform/win/window_system.h"

namespace platform {

namespace {

std::uint64_t gLastPresent = 0;

// What changed on the desktop since the last frame, and what that frame showed: the visible
// top-level windows from the bottom up, where they were and the picture they had then.
// Beyond this many rectangles, the two closest become one.
constexpr std::size_t kMaxMarked = 32;
// Once more than kMaxMarked rectangles are added, the two closest are merged. Areas are therefore
// approximate, never lost.
RectList gMarked(kMaxMarked);
struct Shown {
    HWND window;
    RECT rect;
    std::shared_ptr<Surface> surface; // held, so that a remade picture is never mistaken for it
};
std::vector<Shown> gShown;
// The first present installs the drawing hook, shows the cursor and marks the whole desktop.
bool gPresentedOnce = false;
// Set while refreshFrames draws frames, so that surfaceDrawn ignores those draws; the pixel
// comparison decides what changed instead.
bool gDrawingFrames = false;
HCURSOR gShownCursor = nullptr;

RECT desktopRect() {
    return RECT{0, 0, desktopWidth(), desktopHeight()};
}

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Drawing through a window's DC: the DC's area of a visible top-level window's picture, on the
// desktop. The frames drawn for a frame are compared instead (they are mostly unchanged).
void surfaceDrawn(const Surface& surface, const RECT& area) {
    // area is relative to the surface and is shifted by the window's desktop origin. Draws into a
    // window that is not really visible mark nothing, and only the first top-level using the
    // surface is considered.
    if (gDrawingFrames) return;
    auto& ws = windowSystem();
    for (HWND h : ws.topLevels) {
        WindowRecord* w = ws.find(h);
        if (w == nullptr || w->surface.get() != &surface) continue;
        if (reallyVisible(*w))
            markDesktop(RECT{w->rect.left + area.left, w->rect.top + area.top, w->rect.left + area.right,
                             w->rect.top + area.bottom});
        return;
    }
}

// topLevels is walked backwards, so the list runs bottom-first, the order composition stacks
// layers in.
std::vector<Shown> visibleWindows() {
    auto& ws = windowSystem();
    std::vector<Shown> shown;
    for (auto it = ws.topLevels.rbegin(); it != ws.topLevels.rend(); ++it) {
        WindowRecord* w = ws.find(*it);
        if (w != nullptr && reallyVisible(*w) && w->surface) shown.push_back({*it, w->rect, w->surface});
    }
    return shown;
}

// Windows shown, hidden, moved, resized, given a new picture or restacked since the last frame:
// their old and new places.
void markLayoutChanges(const std::vector<Shown>& now) {
    auto find = [](const std::vector<Shown>& list, HWND h) {
        return std::find_if(list.begin(), list.end(), [h](const Shown& s) { return s.window == h; });
    };
    for (const Shown& old : gShown) {
        auto it = find(now, old.window);
        if (it == now.end() || !sameRect(it->rect, old.rect) || it->surface != old.surface) {
            markDesktop(old.rect);
            if (it != now.end()) markDesktop(it->rect);
        }
    }
    for (const Shown& s : now)
        if (find(gShown, s.window) == gShown.end()) markDesktop(s.rect);
    // Restacked: the order of the windows both frames show differs.
    std::vector<HWND> before, after;
    // before and after hold the same windows, the ones both frames show, in old and new order.
    // Each position where they differ marks that window's new place. Example: A, B becoming B, A
    // marks both windows.
    for (const Shown& s : gShown)
        if (find(now, s.window) != now.end()) before.push_back(s.window);
    for (const Shown& s : now)
        if (find(gShown, s.window) != gShown.end()) after.push_back(s.window);
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i]) markDesktop(find(now, after[i])->rect);
}

// The parts of a window outside its client area, window-relative: where its frame, caption, menu
// bar and scroll bars are drawn; the same for its children with frames of their own.
void addFrameParts(const WindowRecord& w, POINT topOrigin, std::vector<RECT>& parts) {
    // Four bands around the client area: top (caption and menu bar), bottom, left and right.
    // Shifting by topOrigin makes them relative to the top-level's surface. The recursion reaches
    // visible children at every depth; a child whose client area fills its window gives empty
    // bands.
    RECT s = screenRect(w);
    RECT outer{s.left - topOrigin.x, s.top - topOrigin.y, s.right - topOrigin.x, s.bottom - topOrigin.y};
    RECT c = clientArea(w);
    RECT client{outer.left + c.left, outer.top + c.top, outer.left + c.right, outer.top + c.bottom};
    parts.push_back(RECT{outer.left, outer.top, outer.right, client.top});
    parts.push_back(RECT{outer.left, client.bottom, outer.right, outer.bottom});
    parts.push_back(RECT{outer.left, client.top, client.left, client.bottom});
    parts.push_back(RECT{client.right, client.top, outer.right, client.bottom});
    auto& ws = windowSystem();
    for (HWND h : w.children) {
        WindowRecord* child = ws.find(h);
        if (child != nullptr && (child->style & WS_VISIBLE)) addFrameParts(*child, topOrigin, parts);
    }
}

// Draws the frames of the visible windows and marks the parts whose pixels changed.
void refreshFrames(const std::vector<Shown>& shown) {
    // Copies each part's pixels (4 bytes each) before drawNonClient, then compares row by row
    // afterwards. For each part it marks the bounding box of the rows that changed, at the part's
    // full width. Parts are clipped to the surface first, so every read stays inside it, and at
    // walks before in the same order the copy filled it.
    auto& ws = windowSystem();
    std::vector<RECT> parts;
    std::vector<std::uint8_t> before;
    for (const Shown& s : shown) {
        WindowRecord* w = ws.find(s.window);
        if (w == nullptr) continue;
        // Holding the pointer keeps the old surface alive through drawNonClient, which may replace
        // w->surface.
        const std::shared_ptr<Surface> held = w->surface;
        const Surface& surface = *held;
        const RECT bounds{0, 0, surface.width(), surface.height()};
        parts.clear();
        addFrameParts(*w, POINT{w->rect.left, w->rect.top}, parts);
        before.clear();
        for (RECT& part : parts) {
            part = rectIntersection(part, bounds);
            for (int y = part.top; y < part.bottom; ++y)
                before.insert(before.end(), surface.row(y) + 4 * part.left, surface.row(y) + 4 * part.right);
        }
        gDrawingFrames = true;
        drawNonClient(s.window);
        gDrawingFrames = false;
        if (w->surface != held) continue; // the picture was remade: the layout marks it whole
        std::size_t at = 0;
        for (const RECT& part : parts) {
            if (rectEmpty(part)) continue;
            const auto width = static_cast<std::size_t>(4 * (part.right - part.left));
            RECT changed{0, 0, 0, 0};
            for (int y = part.top; y < part.bottom; ++y, at += width) {
                if (std::memcmp(before.data() + at, surface.row(y) + 4 * part.left, width) == 0) continue;
                RECT row{part.left, y, part.right, y + 1};
                changed = rectEmpty(changed) ? row : rectUnion(changed, row);
            }
            if (!rectEmpty(changed))
                markDesktop(RECT{w->rect.left + changed.left, w->rect.top + changed.top,
                                 w->rect.left + changed.right, w->rect.top + changed.bottom});
        }
    }
}

COLORREF sys(int index) {
    return GetSysColor(index);
}

// Created once on first use and kept for the program's life. The height of -12 asks for a 12-pixel
// character height, and charset 128 is the Shift JIS charset.
HFONT captionFont() {
    static HFONT font = CreateFontA(-12, 0, 0, 0, 400, 0, 0, 0, 128, 0, 0, 0, 0, sj("ＭＳ Ｐゴシック"));
    return font;
}

// Two diagonal strokes, each drawn twice one pixel apart, form an X two pixels thick. The pen is
// deselected before it is deleted.
void drawCloseBox(HDC dc, RECT box) {
    fillSolid(dc, box, sys(COLOR_BTNFACE));
    drawEdge(dc, box, sys(COLOR_BTNHIGHLIGHT), 0x00000000);
    HPEN pen = CreatePen(0, 1, 0x00000000);
    HGDIOBJ old = SelectObject(dc, pen);
    int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    for (int d = 0; d < 2; ++d) {
        MoveToEx(dc, cx - 4 + d, cy - 3, nullptr);
        LineTo(dc, cx + 3 + d, cy + 4);
        MoveToEx(dc, cx + 2 + d, cy - 3, nullptr);
        LineTo(dc, cx - 5 + d, cy + 4);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

// Draws in this order: an optional one-pixel black border, then frame rings, the caption with its
// title and close box, the menu bar, and the scroll bars beside the client area. All coordinates
// are relative to outer.
void drawFrame(HDC dc, const WindowRecord& w, RECT outer, bool active) {
    FrameMetrics m = frameMetrics(w);
    RECT r = outer;
    if (w.style & WS_BORDER) {
        HBRUSH black = CreateSolidBrush(0x00000000);
        FrameRect(dc, &r, black);
        DeleteObject(black);
        r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    // The rings fill whatever frame width the border has not used. Example: frameX 4 with
    // WS_BORDER gives 3 rings; only the outermost is shaded, the rest are face colour.
    int inner = m.frameX - (r.left - outer.left);
    if (inner > 0) {
        COLORREF face = sys(COLOR_BTNFACE);
        for (int i = 0; i < inner; ++i) {
            RECT ring{r.left + i, r.top + i, r.right - i, r.bottom - i};
            if (i == 0)
                drawEdge(dc, ring, sys(COLOR_BTNHIGHLIGHT), sys(COLOR_BTNSHADOW));
            else
                drawEdge(dc, ring, face, face);
        }
    }
    RECT client = clientArea(w);
    int width = outer.right - outer.left;
    // The caption fill stops one pixel short of its height, and that last line is drawn in face
    // colour.
    if (m.caption) {
        RECT cap{outer.left + m.frameX, outer.top + m.frameY, outer.left + width - m.frameX,
                 outer.top + m.frameY + m.caption - 1};
        fillSolid(dc, cap, active ? sys(COLOR_ACTIVECAPTION) : sys(COLOR_INACTIVECAPTION));
        fillSolid(dc, RECT{cap.left, cap.bottom, cap.right, cap.bottom + 1}, sys(COLOR_BTNFACE));
        SetBkMode(dc, 1);
        SetTextColor(dc, active ? sys(COLOR_CAPTIONTEXT) : sys(COLOR_INACTIVECAPTIONTEXT));
        HGDIOBJ oldFont = SelectObject(dc, captionFont());
        RECT close = closeBoxRect(w);
        // Title text must end 2 pixels before the close box, or before the caption's end if there
        // is no close box.
        int textRight = close.right > close.left ? outer.left + close.left - 2 : cap.right - 2;
        // The title is cut to what fits before the close box, never inside a character.
        std::size_t n = w.text.size();
        SIZE extent{};
        while (n > 0) {
            GetTextExtentPoint32A(dc, w.text.c_str(), static_cast<int>(n), &extent);
            if (cap.left + 4 + extent.cx <= textRight) break;
            // cp932CutLength steps back to a character boundary, so a double-byte character is
            // never split.
            n = cp932CutLength(w.text, n - 1);
        }
        if (n > 0) TextOutA(dc, cap.left + 4, cap.top + 3, w.text.c_str(), static_cast<int>(n));
        SelectObject(dc, oldFont);
        if (close.right > close.left)
            drawCloseBox(dc, RECT{outer.left + close.left, outer.top + close.top, outer.left + close.right,
                                  outer.top + close.bottom});
    }
    if (m.menu) {
        RECT bar{outer.left + m.frameX, outer.top + m.frameY + m.caption, outer.left + width - m.frameX,
                 outer.top + client.top};
        fillSolid(dc, bar, sys(COLOR_MENU));
        fillSolid(dc, RECT{bar.left, bar.bottom - 1, bar.right, bar.bottom}, sys(COLOR_BTNSHADOW));
        paintMenuBar(dc, bar, w.handle);
    }
    bool enabled = !(w.style & WS_DISABLED);
    if (m.vscroll)
        paintScrollBar(dc,
                       RECT{outer.left + client.right, outer.top + client.top,
                            outer.left + client.right + m.vscroll, outer.top + client.bottom},
                       true, w.scrollBars[SB_VERT], enabled);
    if (m.hscroll)
        paintScrollBar(dc,
                       RECT{outer.left + client.left, outer.top + client.bottom, outer.left + client.right,
                            outer.top + client.bottom + m.hscroll},
                       false, w.scrollBars[SB_HORZ], enabled);
    // When both bars are present, the square where they meet is filled with face colour.
    if (m.vscroll && m.hscroll)
        fillSolid(dc,
                  RECT{outer.left + client.right, outer.top + client.bottom,
                       outer.left + client.right + m.vscroll, outer.top + client.bottom + m.hscroll},
                  sys(COLOR_BTNFACE));
}

// Children's frames lie in their parent's client area, so they are drawn after the parent painted.
void drawChildFrames(HDC dc, const WindowRecord& parent, POINT topOrigin) {
    auto& ws = windowSystem();
    for (auto it = parent.children.rbegin(); it != parent.children.rend(); ++it) {
        WindowRecord* c = ws.find(*it);
        if (c == nullptr || !(c->style & WS_VISIBLE)) continue;
        RECT s = screenRect(*c);
        FrameMetrics m = frameMetrics(*c);
        if (m.frameX || m.caption || m.vscroll || m.hscroll)
            drawFrame(dc, *c,
                      RECT{s.left - topOrigin.x, s.top - topOrigin.y, s.right - topOrigin.x,
                           s.bottom - topOrigin.y},
                      false);
        drawChildFrames(dc, *c, topOrigin);
    }
}

} // namespace

// Works only for top-level windows. The window's surface is requested before a DC onto it is
// taken.
void drawNonClient(HWND topLevel) {
    auto& ws = windowSystem();
    WindowRecord* w = ws.find(topLevel);
    if (w == nullptr || w->isChild()) return;
    windowSurface(topLevel);
    HDC dc = GetWindowDC(topLevel);
    if (dc == nullptr) return;
    RECT outer{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    drawFrame(dc, *w, outer, ws.active == topLevel);
    drawChildFrames(dc, *w, POINT{w->rect.left, w->rect.top});
    ReleaseDC(topLevel, dc);
}

// Redraws every visible frame and composes the whole screen, with no change tracking. The capture
// functions use it.
const Surface& composeDesktop() {
    auto& ws = windowSystem();
    Surface& screen = *screenSurface();
    std::vector<HWND> order(ws.topLevels.rbegin(), ws.topLevels.rend());
    for (HWND h : order) {
        WindowRecord* w = ws.find(h);
        if (w != nullptr && reallyVisible(*w)) drawNonClient(h);
    }
    std::vector<gdi::Layer> layers;
    for (HWND h : order) {
        WindowRecord* w = ws.find(h);
        if (w != nullptr && reallyVisible(*w) && w->surface)
            layers.push_back({w->surface.get(), w->rect.left, w->rect.top});
    }
    gdi::composeLayers(screen, kDesktopColour, layers);
    return screen;
}

// Areas are clipped to the desktop before they are recorded.
void markDesktop(const RECT& area) {
    gMarked.add(rectIntersection(area, desktopRect()));
}

// Unless forced, returns if fewer than 15 units of now() have passed since the last present.
// Frames are refreshed first because drawing them can remake a window's surface; the window list
// is then taken again before the layout is compared. gShown is updated even when nothing is marked
// and the call returns early.
void presentDesktop(bool force) {
    std::uint64_t t = now();
    if (!force && t - gLastPresent < 15) return;
    gLastPresent = t;
    auto& backend = currentBackend();
    if (!gPresentedOnce) gdi::setSurfaceDrawnHook(surfaceDrawn);
    HCURSOR cursor = GetCursor();
    if (cursor != gShownCursor || !gPresentedOnce) {
        gShownCursor = cursor;
        backend.showCursor(cursor);
    }
    std::vector<Shown> shown = visibleWindows();
    refreshFrames(shown);
    // A window's picture may have been remade while its frame was drawn.
    shown = visibleWindows();
    markLayoutChanges(shown);
    gShown = std::move(shown);
    // The backend can ask for a full frame, and the first frame is always full.
    if (backend.takeFullFrameRequest() || !gPresentedOnce) {
        gMarked.clear();
        gMarked.add(desktopRect());
    }
    gPresentedOnce = true;
    if (gMarked.empty()) return;
    std::vector<gdi::Layer> layers;
    for (const Shown& s : gShown)
        layers.push_back({s.surface.get(), s.rect.left, s.rect.top});
    Surface& screen = *screenSurface();
    // The rectangles are copied out before gMarked is cleared, so composition works from a fixed
    // list.
    const std::vector<RECT> changed(gMarked.rects().begin(), gMarked.rects().end());
    gMarked.clear();
    for (const RECT& r : changed)
        gdi::composeLayers(screen, kDesktopColour, layers, r);
    backend.present(screen, changed);
}

bool captureDesktopPng(const std::filesystem::path& path) {
    return savePng(composeDesktop(), path);
}

// Saves the top-level window's own surface, with its frame freshly drawn, rather than a piece of
// the desktop. Any child window resolves to its top-level.
bool captureWindowPng(HWND window, const std::filesystem::path& path) {
    HWND top = topLevelOf(window);
    if (top == nullptr) return false;
    drawNonClient(top);
    auto surface = windowSurface(top);
    return surface && savePng(*surface, path);
}

} // namespace platform
