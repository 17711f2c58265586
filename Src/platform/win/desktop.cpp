#include "platform/win/desktop.h"

#include <algorithm>

#include "platform/backend/backend.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/font_text.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/pixel_rows.h"
#include "platform/gdi/png_export.h"
#include "platform/gdi/shapes.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/menus.h"
#include "platform/win/paint.h"
#include "platform/win/system_metrics.h"
#include "platform/win/window_system.h"

namespace platform {

namespace {

std::uint64_t gLastPresent = 0;

COLORREF sys(int index) {
    return GetSysColor(index);
}

void fill(HDC dc, RECT r, COLORREF colour) {
    if (r.left >= r.right || r.top >= r.bottom) return;
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// A raised edge: light on the top and left, dark on the bottom and right.
void bevel(HDC dc, RECT r, COLORREF light, COLORREF dark) {
    fill(dc, RECT{r.left, r.top, r.right, r.top + 1}, light);
    fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, light);
    fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, dark);
    fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, dark);
}

HFONT captionFont() {
    static HFONT font = CreateFontA(-12, 0, 0, 0, 400, 0, 0, 0, 128, 0, 0, 0, 0, sj("ＭＳ Ｐゴシック"));
    return font;
}

void drawCloseBox(HDC dc, RECT box) {
    fill(dc, box, sys(COLOR_BTNFACE));
    bevel(dc, box, sys(COLOR_BTNHIGHLIGHT), 0x00000000);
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

void drawFrame(HDC dc, const WindowRecord& w, RECT outer, bool active) {
    FrameMetrics m = frameMetrics(w);
    RECT r = outer;
    if (w.style & WS_BORDER) {
        HBRUSH black = CreateSolidBrush(0x00000000);
        FrameRect(dc, &r, black);
        DeleteObject(black);
        r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    int inner = m.frameX - (r.left - outer.left);
    if (inner > 0) {
        COLORREF face = sys(COLOR_BTNFACE);
        for (int i = 0; i < inner; ++i) {
            RECT ring{r.left + i, r.top + i, r.right - i, r.bottom - i};
            if (i == 0)
                bevel(dc, ring, sys(COLOR_BTNHIGHLIGHT), sys(COLOR_BTNSHADOW));
            else
                bevel(dc, ring, face, face);
        }
    }
    RECT client = clientArea(w);
    int width = outer.right - outer.left;
    if (m.caption) {
        RECT cap{outer.left + m.frameX, outer.top + m.frameY, outer.left + width - m.frameX,
                 outer.top + m.frameY + m.caption - 1};
        fill(dc, cap, active ? sys(COLOR_ACTIVECAPTION) : sys(COLOR_INACTIVECAPTION));
        fill(dc, RECT{cap.left, cap.bottom, cap.right, cap.bottom + 1}, sys(COLOR_BTNFACE));
        SetBkMode(dc, 1);
        SetTextColor(dc, active ? sys(COLOR_CAPTIONTEXT) : sys(COLOR_INACTIVECAPTIONTEXT));
        HGDIOBJ oldFont = SelectObject(dc, captionFont());
        RECT close = closeBoxRect(w);
        int textRight = close.right > close.left ? outer.left + close.left - 2 : cap.right - 2;
        // The title is cut to what fits before the close box, never inside a character.
        std::size_t n = w.text.size();
        SIZE extent{};
        while (n > 0) {
            GetTextExtentPoint32A(dc, w.text.c_str(), static_cast<int>(n), &extent);
            if (cap.left + 4 + extent.cx <= textRight) break;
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
        fill(dc, bar, sys(COLOR_MENU));
        fill(dc, RECT{bar.left, bar.bottom - 1, bar.right, bar.bottom}, sys(COLOR_BTNSHADOW));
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
    if (m.vscroll && m.hscroll)
        fill(dc,
             RECT{outer.left + client.right, outer.top + client.bottom, outer.left + client.right + m.vscroll,
                  outer.top + client.bottom + m.hscroll},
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

void presentDesktop(bool force) {
    std::uint64_t t = now();
    if (!force && t - gLastPresent < 15) return;
    gLastPresent = t;
    currentBackend().present(composeDesktop());
}

bool captureDesktopPng(const std::filesystem::path& path) {
    return savePng(composeDesktop(), path);
}

bool captureWindowPng(HWND window, const std::filesystem::path& path) {
    HWND top = topLevelOf(window);
    if (top == nullptr) return false;
    drawNonClient(top);
    auto surface = windowSurface(top);
    return surface && savePng(*surface, path);
}

} // namespace platform
