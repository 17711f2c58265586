/*
 * Gives windows somewhere to paint: each top-level window owns one picture that its children
 * share, and targetFor maps a window onto that picture with an origin and a clip cut down by every
 * ancestor's client area. InvalidateRect grows a window's update list and ValidateRect removes the
 * rectangles that get covered. BeginPaint takes the whole list at once, leaves the window valid,
 * and builds a DC limited to the update rectangles, then sends WM_ERASEBKGND when an erase was
 * asked for. connectWindowSurfaces hands targetFor to setWindowTargetSource a single time, and
 * BeginPaint and GetWindowDC call it before making any DC.
 */
#include "platform/win/paint.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/objects.h"
#include "platform/gdi/pixel_rows.h"
#include "platform/gdi/rect.h"
#include "platform/gdi/shapes.h"
#include "platform/win/message_queue.h"
#include "platform/win/window_system.h"

using platform::WindowRecord;
using platform::windowSystem;

namespace {

// Where a window's client area (or whole window) lies on its top-level window's picture, clipped
// by every ancestor's client area.
std::optional<platform::SurfaceTarget> targetFor(HWND window, bool wholeWindow) {
    auto& ws = windowSystem();
    WindowRecord* w = ws.find(window);
    if (w == nullptr) return std::nullopt;
    HWND top = platform::topLevelOf(window);
    WindowRecord* t = ws.find(top);
    // windowSurface also resizes the picture to the top-level window's current size, so the target
    // is computed against its present dimensions.
    auto surface = platform::windowSurface(top);
    if (t == nullptr || !surface) return std::nullopt;
    RECT topScreen = platform::screenRect(*t);
    RECT own = platform::screenRect(*w);
    POINT origin = wholeWindow ? POINT{own.left, own.top} : platform::clientOrigin(*w);
    RECT clip = own;
    if (!wholeWindow) {
        RECT c = platform::clientArea(*w);
        // clientArea is relative to the window's own rectangle, so it is shifted into screen
        // coordinates: a window at (100,50) whose client area is (3,22,203,122) clips to
        // (103,72,303,172).
        clip = RECT{own.left + c.left, own.top + c.top, own.left + c.right, own.top + c.bottom};
    }
    // The loop starts at the window's parent and stops once it has used a parent that is not a
    // child, so the top-level window's client area cuts the clip too, while a top-level window
    // itself is never cut.
    for (WindowRecord* p = w->isChild() ? ws.find(w->parent) : nullptr; p != nullptr;
         p = p->isChild() ? ws.find(p->parent) : nullptr) {
        RECT ps = platform::screenRect(*p);
        RECT pc = platform::clientArea(*p);
        clip = platform::rectIntersection(
            clip, RECT{ps.left + pc.left, ps.top + pc.top, ps.left + pc.right, ps.top + pc.bottom});
    }
    platform::SurfaceTarget target;
    target.surface = surface;
    // Screen coordinates become picture coordinates by subtracting the top-level window's corner:
    // a client origin at screen (120,90) under a top-level window at (100,50) draws at (20,40).
    target.origin = POINT{origin.x - topScreen.left, origin.y - topScreen.top};
    target.clip = RECT{clip.left - topScreen.left, clip.top - topScreen.top, clip.right - topScreen.left,
                       clip.bottom - topScreen.top};
    if (platform::rectEmpty(target.clip)) target.clip = RECT{0, 0, 0, 0};
    return target;
}

} // namespace

namespace platform {

std::shared_ptr<Surface> windowSurface(HWND topLevel) {
    WindowRecord* w = windowSystem().find(topLevel);
    if (w == nullptr || w->isChild()) return nullptr;
    // Sizes are kept at least 1×1, so a window with a zero or inverted rectangle still gets a
    // picture.
    int width = std::max<LONG>(1, w->rect.right - w->rect.left);
    int height = std::max<LONG>(1, w->rect.bottom - w->rect.top);
    if (!w->surface) {
        w->surface = std::make_shared<Surface>(PixelFormat::Rgb32, width, height, true);
    } else if (w->surface->width() != width || w->surface->height() != height) {
        // Keep what was drawn where it still fits and clear the rest (the program repaints it):
        // only the part the old picture does not cover is zeroed.
        const Surface& old = *w->surface;
        // The new picture is made unfilled because every row is written below, either by the copy
        // or by the memset.
        auto next = std::make_shared<Surface>(PixelFormat::Rgb32, width, height, true, Surface::Unfilled{});
        const int keptWidth = std::min(width, old.width());
        const int keptHeight = std::min(height, old.height());
        gdi::copyColours(*next, 0, 0, old);
        // Pixels are 4 bytes each. Going from 300×200 to 400×250, rows 0–199 keep their first 1200
        // bytes and are zeroed after that, and rows 200–249 are zeroed whole.
        const std::size_t keptBytes = 4 * static_cast<std::size_t>(keptWidth);
        for (int y = 0; y < height; ++y) {
            const std::size_t from = y < keptHeight ? keptBytes : 0;
            // Zeroing runs up to the stride, not to 4×width, so any padding at the end of a row is
            // cleared as well.
            std::memset(next->row(y) + from, 0, static_cast<std::size_t>(next->stride()) - from);
        }
        w->surface = std::move(next);
    }
    return w->surface;
}

void connectWindowSurfaces() {
    static bool connected = false;
    if (connected) return;
    connected = true;
    // DCs from this source draw on the client area only; GetWindowDC builds its own target for the
    // whole window instead.
    setWindowTargetSource([](HWND window) { return targetFor(window, false); });
}

bool eraseBackground(HWND window, HDC dc) {
    WindowRecord* w = windowSystem().find(window);
    if (w == nullptr || !w->windowClass || w->windowClass->background == nullptr || dc == nullptr)
        return false;
    RECT client;
    GetClientRect(window, &client);
    auto value = reinterpret_cast<std::uintptr_t>(w->windowClass->background);
    // A brush value of 31 or less is read as a colour index + 1: COLOR_BTNFACE + 1 = 16 gives
    // index 15, which is 0x00C0C0C0. Zero never gets here because a null background returned false
    // above.
    if (value <= 31) {
        // A system colour index + 1.
        HBRUSH brush = CreateSolidBrush(GetSysColor(static_cast<int>(value) - 1));
        FillRect(dc, &client, brush);
        // Only the brush made for this fill is deleted; the class brush in the else branch is left
        // alone.
        DeleteObject(brush);
    } else {
        FillRect(dc, &client, w->windowClass->background);
    }
    return true;
}

} // namespace platform

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    auto& ws = windowSystem();
    if (window == nullptr) {
        // With a null window, each top-level window is invalidated whole, and only the top-level
        // list is walked here.
        for (HWND h : ws.topLevels)
            if (WindowRecord* w = ws.find(h)) platform::invalidate(*w, nullptr, erase != FALSE);
        return TRUE;
    }
    WindowRecord* w = ws.find(window);
    if (w == nullptr) return FALSE;
    platform::invalidate(*w, rect, erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
    WindowRecord* w = windowSystem().find(window);
    if (w == nullptr) return FALSE;
    // The update area's rectangles become valid one by one, once the validated part covers each.
    if (rect == nullptr)
        w->update.clear();
    else
        w->update.removeCovered(*rect);
    // The erase request is dropped only once nothing remains to paint.
    if (w->update.empty()) w->eraseBackground = false;
    return TRUE;
}

BOOL UpdateWindow(HWND window) {
    WindowRecord* w = windowSystem().find(window);
    if (w == nullptr) return FALSE;
    // The message is sent, not posted, so painting finishes before UpdateWindow returns, and a
    // window that is not really visible keeps its update area.
    if (!w->update.empty() && platform::reallyVisible(*w)) SendMessageA(window, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL GetUpdateRect(HWND window, RECT* rect, BOOL) {
    WindowRecord* w = windowSystem().find(window);
    if (w == nullptr) return FALSE;
    // The result is the bounding box of every update rectangle, and the erase argument is ignored.
    if (rect != nullptr) *rect = w->update.bounds();
    return w->update.empty() ? FALSE : TRUE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    WindowRecord* w = windowSystem().find(window);
    if (w == nullptr || paint == nullptr) return nullptr;
    *paint = PAINTSTRUCT{};
    paint->rcPaint = w->update.bounds();
    bool erase = w->eraseBackground;
    // The list is moved out and cleared before any drawing, so invalidations made while painting,
    // including during WM_ERASEBKGND, go into a fresh update area and lead to another WM_PAINT.
    const platform::RectList update = std::move(w->update);
    w->update.clear();
    w->eraseBackground = false;
    HDC dc = nullptr;
    platform::connectWindowSurfaces();
    if (auto target = targetFor(window, false)) {
        // Painting touches only what needed it: the update area's rectangles, each kept apart.
        const POINT at = target->origin;
        const RECT surface{0, 0, target->surface->width(), target->surface->height()};
        platform::RectList onSurface(platform::kUpdateRectangles);
        for (const RECT& r : update.rects())
            onSurface.add(RECT{r.left + at.x, r.top + at.y, r.right + at.x, r.bottom + at.y});
        const RECT within = platform::rectIntersection(target->clip, surface);
        target->region = onSurface.disjoint(within);
        // The clip narrows to the update rectangles' bounding box inside the visible area: with a
        // visible area of (20,40,220,140) and updates spanning (30,50,80,60), the clip becomes
        // (30,50,80,60).
        target->clip = platform::rectIntersection(within, onSurface.bounds());
        if (platform::rectEmpty(target->clip)) target->clip = RECT{0, 0, 0, 0};
        // One rectangle is the clip itself.
        if (target->region.size() <= 1) target->region.clear();
        dc = platform::createSurfaceDC(*target, window);
    }
    paint->hdc = dc;
    // fErase is TRUE when the handler returned zero, telling the WM_PAINT code that the background
    // still needs erasing. The DC sent may be null when no target was found.
    if (erase)
        paint->fErase = SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    // Only the DC is released here, because BeginPaint already emptied the update area.
    if (paint != nullptr && paint->hdc != nullptr) ReleaseDC(window, paint->hdc);
    return TRUE;
}

HDC GetWindowDC(HWND window) {
    platform::connectWindowSurfaces();
    // The whole-window target has its origin at the window's top-left corner, and its clip is the
    // full window rectangle cut by the ancestors' client areas.
    auto target = targetFor(window, true);
    if (!target) return nullptr;
    return platform::createSurfaceDC(*target, window);
}

DWORD GetSysColor(int index) {
    // A plain grey look: light faces, dark shadows, navy captions.
    switch (index) {
    case COLOR_SCROLLBAR:
        return 0x00C0C0C0;
    case COLOR_BACKGROUND:
        return 0x00808000;
    case COLOR_ACTIVECAPTION:
        return 0x00800000;
    case COLOR_INACTIVECAPTION:
        return 0x00808080;
    case COLOR_MENU:
        return 0x00C0C0C0;
    case COLOR_WINDOW:
        return 0x00FFFFFF;
    case COLOR_WINDOWFRAME:
        return 0x00000000;
    case COLOR_MENUTEXT:
        return 0x00000000;
    case COLOR_WINDOWTEXT:
        return 0x00000000;
    case COLOR_CAPTIONTEXT:
        return 0x00FFFFFF;
    case COLOR_ACTIVEBORDER:
        return 0x00C0C0C0;
    case COLOR_INACTIVEBORDER:
        return 0x00C0C0C0;
    case COLOR_APPWORKSPACE:
        return 0x00808080;
    case COLOR_HIGHLIGHT:
        return 0x00800000;
    case COLOR_HIGHLIGHTTEXT:
        return 0x00FFFFFF;
    case COLOR_BTNFACE:
        return 0x00C0C0C0;
    case COLOR_BTNSHADOW:
        return 0x00808080;
    case COLOR_GRAYTEXT:
        return 0x00808080;
    case COLOR_BTNTEXT:
        return 0x00000000;
    case COLOR_INACTIVECAPTIONTEXT:
        return 0x00C0C0C0;
    case COLOR_BTNHIGHLIGHT:
        return 0x00FFFFFF;
    default:
        return 0;
    }
}
