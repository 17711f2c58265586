/*
 * Turns backend input events into queued window messages and holds the shared window tables, with
 * the geometry helpers that routing and painting rely on: frame metrics, client areas, screen
 * rectangles and hit testing. Mouse events pass through a mouse grab, then an active caption drag,
 * frame resize or close-box press, then capture or hit testing, and come out as client-relative
 * mouse messages. Key and text events go to whichever window has the focus when the program takes
 * the message. Every window, class, timer and focus and capture state lives in one WindowSystem,
 * which resetWindowSystem empties and then refills with the built-in classes.
 */
#include "platform/win/window_system.h"

#include <algorithm>
#include <cstdlib>
#include <strings.h>

#include "platform/backend/backend.h"
#include "platform/gdi/rect.h"
#include "platform/sys/cp932.h"
#include "platform/win/control_classes.h"
#include "platform/win/controls_combobox.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/dialog.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/system_metrics.h"

namespace platform {

namespace {

// A function-local static, so the system is built on first use from any of the functions below.
WindowSystem& instance() {
    static WindowSystem system;
    return system;
}

// Handles are never reused, so a stale copy can only ever name no window.
std::uintptr_t gNextHandle = 0x10000;

// Builds the MK_ flags of a mouse message's wParam from the key-state table, where bit 0x80 of an
// entry means that key or button is down.
WPARAM mouseKeyFlags(const WindowSystem& ws) {
    WPARAM flags = 0;
    if (ws.keys[VK_LBUTTON] & 0x80) flags |= MK_LBUTTON;
    if (ws.keys[VK_RBUTTON] & 0x80) flags |= MK_RBUTTON;
    if (ws.keys[VK_MBUTTON] & 0x80) flags |= MK_MBUTTON;
    if (ws.keys[VK_SHIFT] & 0x80) flags |= MK_SHIFT;
    if (ws.keys[VK_CONTROL] & 0x80) flags |= MK_CONTROL;
    return flags;
}

// Each queued message is stamped with the current backend tick count and the cursor position as
// routing last recorded it.
void queueInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& ws = instance();
    ws.input.push_back(MSG{window, message, wParam, lParam, static_cast<DWORD>(now()), ws.cursorPos});
}

// The nearest window from this one up that accepts input; null when a top-level window is disabled.
HWND enabledTarget(HWND window) {
    // target moves up to the parent of each disabled child met on the way up. For example, a click
    // on an enabled button inside a disabled child panel of an enabled frame goes to the frame,
    // but a disabled frame makes the whole result null.
    auto& ws = instance();
    HWND target = window;
    for (HWND w = window; w != nullptr;) {
        WindowRecord* r = ws.find(w);
        if (r == nullptr) return nullptr;
        if (r->style & WS_DISABLED) {
            if (!r->isChild()) return nullptr;
            target = r->parent;
        }
        w = r->isChild() ? r->parent : nullptr;
    }
    return target;
}

} // namespace

// Keys that reach the program while nothing has the focus go to the active window.
HWND keyboardTarget() {
    auto& ws = instance();
    // The focus wins. The active window is used only when nothing has the focus.
    HWND target = ws.focus != nullptr ? ws.focus : ws.active;
    if (target == nullptr || ws.find(target) == nullptr) return nullptr;
    // A disabled top-level window blocks keyboard input to all of its descendants, whichever of
    // them has the focus.
    WindowRecord* top = ws.find(topLevelOf(target));
    if (top == nullptr || (top->style & WS_DISABLED)) return nullptr;
    return target;
}

namespace {

void routeMouse(const InputEvent& e) {
    auto& ws = instance();
    POINT p{e.x, e.y};
    ws.cursorPos = p;
    const int buttonVk[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
    // Button numbers outside 0..2 are clamped, so both lookup tables below stay in range.
    int b = std::clamp(e.button, 0, 2);
    if (e.kind == InputEvent::Kind::MouseDown)
        ws.keys[buttonVk[b]] = static_cast<BYTE>((ws.keys[buttonVk[b]] ^ 1) | 0x80);
    if (e.kind == InputEvent::Kind::MouseUp) ws.keys[buttonVk[b]] &= static_cast<BYTE>(~0x80);

    if (ws.mouseGrab) {
        // The grab is copied before it is called, so it can clear ws.mouseGrab from inside itself
        // without destroying the callable while it runs. A false result ends the grab, and this
        // event is then routed normally.
        auto grab = ws.mouseGrab; // it may end itself
        if (grab(e)) return;
        ws.mouseGrab = nullptr;
    }

    // A caption drag or a pressed close box follows the mouse until the button comes up.
    if (ws.movingWindow != nullptr) {
        WindowRecord* w = ws.find(ws.movingWindow);
        if (w == nullptr || e.kind == InputEvent::Kind::MouseUp) {
            ws.movingWindow = nullptr;
            return;
        }
        // The grab offset keeps the point under the cursor fixed inside the window. The size is
        // passed back unchanged, so only the position moves.
        MoveWindow(w->handle, p.x - ws.moveGrab.x, p.y - ws.moveGrab.y, w->rect.right - w->rect.left,
                   w->rect.bottom - w->rect.top, TRUE);
        return;
    }
    if (ws.sizingWindow != nullptr) {
        WindowRecord* w = ws.find(ws.sizingWindow);
        if (w == nullptr || e.kind == InputEvent::Kind::MouseUp) {
            ws.sizingWindow = nullptr;
            return;
        }
        // Each drag is measured from the rectangle and cursor point saved when it began, not from
        // the last event, so rounding never builds up over many moves.
        RECT r = ws.sizingStart;
        int dx = p.x - ws.sizingGrab.x, dy = p.y - ws.sizingGrab.y;
        int area = ws.sizingArea;
        bool left = area == HTLEFT || area == HTTOPLEFT || area == HTBOTTOMLEFT;
        bool right = area == HTRIGHT || area == HTTOPRIGHT || area == HTBOTTOMRIGHT;
        bool top = area == HTTOP || area == HTTOPLEFT || area == HTTOPRIGHT;
        bool bottom = area == HTBOTTOM || area == HTBOTTOMLEFT || area == HTBOTTOMRIGHT;
        const int minW = GetSystemMetrics(SM_CXMIN), minH = GetSystemMetrics(SM_CYMIN);
        // Each moved edge stops where the window would drop below the SM_CXMIN or SM_CYMIN size.
        // If SM_CXMIN were 100 and the start rect ran from 50 to 250, dragging the left edge 150
        // to the right would stop it at min(200, 150) = 150.
        if (left) r.left = std::min<LONG>(r.left + dx, r.right - minW);
        if (right) r.right = std::max<LONG>(r.right + dx, r.left + minW);
        if (top) r.top = std::min<LONG>(r.top + dy, r.bottom - minH);
        if (bottom) r.bottom = std::max<LONG>(r.bottom + dy, r.top + minH);
        SetWindowPos(w->handle, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    if (ws.closeBoxWindow != nullptr) {
        // Until the button comes up, every event is swallowed. On release the close only goes
        // through when the pointer is still over the same window's close box.
        if (e.kind != InputEvent::Kind::MouseUp) return;
        HWND window = ws.closeBoxWindow;
        ws.closeBoxWindow = nullptr;
        HitResult hit = hitTest(p);
        if (hit.topLevel == window && hit.area == HTCLOSE) PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        return;
    }

    HWND target = nullptr;
    int area = HTCLIENT;
    // A capturing window that still exists takes every mouse event, with no hit test, no
    // activation and no non-client handling.
    if (ws.capture != nullptr && ws.find(ws.capture) != nullptr) {
        target = ws.capture;
    } else {
        HitResult hit = hitTest(p);
        if (hit.window == nullptr) return;
        area = hit.area;
        target = enabledTarget(hit.window);
        if (e.kind == InputEvent::Kind::MouseDown) {
            if (target == nullptr) {
                // A press on a window that a disabled ancestor blocks only beeps. Moves and
                // releases there are silently dropped.
                MessageBeep(0);
                return;
            }
            // A press on an inactive top-level window activates it. A press on the active one only
            // raises it.
            if (ws.active != hit.topLevel)
                SetActiveWindow(hit.topLevel);
            else
                BringWindowToTop(hit.topLevel);
        }
        if (target == nullptr) return;
        if (area != HTCLIENT) {
            // Only a left-button press starts any non-client action. Other buttons and moves over
            // the frame are consumed without a message.
            if (e.kind == InputEvent::Kind::MouseDown && b == 0) {
                WindowRecord* top = ws.find(hit.topLevel);
                if (area == HTCAPTION && top != nullptr) {
                    ws.movingWindow = hit.topLevel;
                    // The offset is from the outer top-left corner of the window, which the
                    // caption drag branch above subtracts again.
                    ws.moveGrab = POINT{p.x - top->rect.left, p.y - top->rect.top};
                } else if (area == HTCLOSE) {
                    ws.closeBoxWindow = hit.topLevel;
                } else if (area == HTVSCROLL || area == HTHSCROLL) {
                    beginNonClientScroll(hit.window, area == HTVSCROLL ? SB_VERT : SB_HORZ, p);
                } else if (area == HTMENU) {
                    // The menu runs its own loop; it must not run inside the input routing.
                    PostMessageA(hit.topLevel, WM_NCLBUTTONDOWN, HTMENU, MAKELPARAM(p.x, p.y));
                } else if (area >= HTLEFT && area <= HTBOTTOMRIGHT && top != nullptr) {
                    // The edge or corner, the cursor point and the outer rectangle are all saved
                    // here, because the sizing branch above measures each step from them.
                    ws.sizingWindow = hit.topLevel;
                    ws.sizingArea = area;
                    ws.sizingGrab = p;
                    ws.sizingStart = top->rect;
                }
            }
            return;
        }
    }

    WindowRecord* w = ws.find(target);
    if (w == nullptr) return;
    // Mouse positions are sent relative to the target's client origin, so they can be negative for
    // a capturing window when the pointer is outside it.
    POINT origin = clientOrigin(*w);
    LPARAM pos = MAKELPARAM(p.x - origin.x, p.y - origin.y);
    UINT message = WM_MOUSEMOVE;
    if (e.kind == InputEvent::Kind::MouseDown) {
        const UINT downs[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
        message = downs[b];
        // Double-clicks are only made for classes with CS_DBLCLKS. A second press must match the
        // window and button and stay within the time and distance limits of the first.
        bool dblclks = w->windowClass && (w->windowClass->style & CS_DBLCLKS);
        std::uint64_t t = now();
        if (dblclks && ws.lastClickWindow == target && ws.lastClickMessage == message &&
            t - ws.lastClickTime <= static_cast<std::uint64_t>(kDoubleClickMs) &&
            std::abs(p.x - ws.lastClickPos.x) <= kDoubleClickDistance &&
            std::abs(p.y - ws.lastClickPos.y) <= kDoubleClickDistance) {
            message += 2; // the button's double-click message
            // Clearing the record makes a third quick press start a new pair instead of giving a
            // second double-click.
            ws.lastClickWindow = nullptr;
        } else {
            ws.lastClickWindow = target;
            ws.lastClickMessage = message;
            ws.lastClickTime = t;
            ws.lastClickPos = p;
        }
    } else if (e.kind == InputEvent::Kind::MouseUp) {
        const UINT ups[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
        message = ups[b];
    }
    queueInput(target, message, mouseKeyFlags(ws), pos);
}

void routeKey(const InputEvent& e) {
    auto& ws = instance();
    // Only the low byte of the key code is kept, so it always indexes the 256-entry key table.
    int vk = e.vk & 0xFF;
    bool down = e.kind == InputEvent::Kind::KeyDown;
    bool wasDown = (ws.keys[vk] & 0x80) != 0;
    if (down)
        ws.keys[vk] = static_cast<BYTE>((wasDown ? ws.keys[vk] : ws.keys[vk] ^ 1) | 0x80);
    else
        ws.keys[vk] &= static_cast<BYTE>(~0x80);
    if (keyboardTarget() == nullptr) return;
    // Alt counts as held if it is down in the table or is the key being reported, so pressing Alt
    // itself already gives a WM_SYSKEY message.
    bool alt = (ws.keys[VK_MENU] & 0x80) != 0 || vk == VK_MENU;
    UINT message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    // lParam carries a repeat count of 1. Bit 30 marks a repeat or a release, and bit 31 marks a
    // release.
    LPARAM flags = 1;
    if (down && wasDown) flags |= LPARAM{1} << 30;
    if (!down) flags |= static_cast<LPARAM>(0xC0000000u);
    // The window that has the focus when the program takes the key gets it: a click queued
    // before it may still move the focus.
    queueInput(kToFocus, message, static_cast<WPARAM>(vk), flags);
}

// Text is dropped, like keys, when keyboardTarget finds no window or a disabled top level.
void routeText(const InputEvent& e) {
    if (keyboardTarget() == nullptr) return;
    // The program reads text byte by byte, as cp932, the way its edit controls expect it.
    for (unsigned char c : utf8ToCp932(e.text))
        queueInput(kToFocus, WM_CHAR, c, 1);
}

} // namespace

HWND mainWindow() {
    auto& ws = instance();
    // The first top-level, unowned window not being destroyed, in the table's iteration order.
    // Null when none is left.
    for (auto& [id, w] : ws.windows)
        if (!w->isChild() && w->owner == nullptr && !w->destroying) return w->handle;
    return nullptr;
}

WindowSystem& windowSystem() {
    return instance();
}

void resetWindowSystem() {
    auto& ws = instance();
    ws.windows.clear();
    ws.classes.clear();
    ws.topLevels.clear();
    ws.posted.clear();
    ws.input.clear();
    ws.quitPending = false;
    ws.quitCode = 0;
    ws.timers.clear();
    ws.focus = ws.active = ws.capture = nullptr;
    ws.keys.fill(0);
    ws.cursorPos = POINT{};
    ws.cursor = nullptr;
    ws.lastClickWindow = nullptr;
    ws.movingWindow = nullptr;
    ws.closeBoxWindow = nullptr;
    ws.sizingWindow = nullptr;
    ws.mouseGrab = nullptr;
    // The classes were cleared just above, so the dialog and standard control classes are
    // registered again for later windows to use.
    registerDialogClass();
    registerStandardControls();
}

// A raw pointer for immediate use. It is only good while the window stays in the table.
WindowRecord* WindowSystem::find(HWND window) {
    auto it = windows.find(reinterpret_cast<std::uintptr_t>(window));
    if (it == windows.end()) return nullptr;
    return it->second.get();
}

// Unlike find, it shares ownership of the record, so the record outlives its removal from the
// table for as long as the caller holds it.
std::shared_ptr<WindowRecord> WindowSystem::hold(HWND window) {
    auto it = windows.find(reinterpret_cast<std::uintptr_t>(window));
    if (it == windows.end()) return nullptr;
    return it->second;
}

std::shared_ptr<const WindowClassRecord> WindowSystem::findClass(std::string_view name) const {
    // The lengths must match before the case-insensitive compare, so "Edit" never matches a class
    // named "EditBox".
    for (const auto& c : classes)
        if (c->name.size() == name.size() && strncasecmp(c->name.data(), name.data(), name.size()) == 0)
            return c;
    return nullptr;
}

HWND WindowSystem::newHandle() {
    // Handles step by two from 0x10000, so the first one given out is 0x10002 and every one is
    // even.
    gNextHandle += 2;
    return reinterpret_cast<HWND>(gNextHandle);
}

int desktopWidth() {
    return currentBackend().desktopWidth();
}
int desktopHeight() {
    return currentBackend().desktopHeight();
}

std::uint64_t now() {
    return currentBackend().ticks();
}

FrameMetrics frameMetrics(const WindowRecord& w) {
    FrameMetrics m;
    // The frame width adds up from a one-border line and then either a dialog frame or a sizing
    // frame. A dialog frame wins when both styles are set.
    int frame = (w.style & WS_BORDER) ? kBorder : 0;
    bool dialogFrame =
        (w.style & WS_DLGFRAME) || (w.exStyle & WS_EX_DLGMODALFRAME) ||
        (w.windowClass && w.windowClass->name == kDialogClassName && (w.style & DS_MODALFRAME));
    if (dialogFrame)
        frame += kDialogFrame;
    else if (w.style & WS_THICKFRAME)
        frame += kSizingFrame;
    m.frameX = m.frameY = frame;
    // Both WS_CAPTION bits must be set. WS_BORDER alone gives a frame line but no caption.
    if ((w.style & WS_CAPTION) == WS_CAPTION) m.caption = kCaptionHeight;
    bool classMenu = w.windowClass && (!w.windowClass->menuName.empty() || w.windowClass->menuId != 0);
    // Only top-level windows get a menu bar, whether from their own menu handle or their class's
    // menu name or id.
    if (!w.isChild() && (w.menu != nullptr || classMenu)) m.menu = kMenuHeight;
    // A combo box's scroll-bar style is its dropped list's: the field itself has no scroll bar, and
    // one there would take the width of its text.
    const bool combo = w.windowClass && strcasecmp(w.windowClass->name.c_str(), kComboBoxClassName) == 0;
    if ((w.style & WS_VSCROLL) && !combo) m.vscroll = kScrollBarSize;
    if ((w.style & WS_HSCROLL) && !combo) m.hscroll = kScrollBarSize;
    return m;
}

// The result is in window-relative coordinates. The max calls keep it at zero size instead of
// inverted when the frame takes more than the window's width or height.
RECT clientArea(const WindowRecord& w) {
    FrameMetrics m = frameMetrics(w);
    int width = w.rect.right - w.rect.left;
    int height = w.rect.bottom - w.rect.top;
    RECT r;
    r.left = m.frameX;
    r.top = m.frameY + m.caption + m.menu;
    r.right = std::max<LONG>(r.left, width - m.frameX - m.vscroll);
    r.bottom = std::max<LONG>(r.top, height - m.frameY - m.hscroll);
    return r;
}

RECT screenRect(const WindowRecord& w) {
    // A top-level window's rect is already in screen coordinates. A child's is relative to its
    // parent's client area.
    if (!w.isChild()) return w.rect;
    WindowRecord* parent = instance().find(w.parent);
    if (parent == nullptr) return w.rect;
    // clientOrigin calls back into screenRect for the parent, so the offset adds up through every
    // ancestor to the top level.
    POINT o = clientOrigin(*parent);
    return RECT{w.rect.left + o.x, w.rect.top + o.y, w.rect.right + o.x, w.rect.bottom + o.y};
}

POINT clientOrigin(const WindowRecord& w) {
    RECT s = screenRect(w);
    RECT c = clientArea(w);
    return POINT{s.left + c.left, s.top + c.top};
}

bool reallyVisible(const WindowRecord& w) {
    const WindowRecord* r = &w;
    while (r != nullptr) {
        // A window counts as visible only when it and all its ancestors have WS_VISIBLE set and
        // are neither iconic nor being destroyed.
        if (!(r->style & WS_VISIBLE) || r->iconic || r->destroying) return false;
        r = r->isChild() ? instance().find(r->parent) : nullptr;
    }
    return true;
}

HWND topLevelOf(HWND window) {
    auto& ws = instance();
    WindowRecord* r = ws.find(window);
    // If a parent handle no longer names a record, the walk stops at the last child it could find
    // and returns that.
    while (r != nullptr && r->isChild()) {
        WindowRecord* p = ws.find(r->parent);
        if (p == nullptr) break;
        r = p;
    }
    return r ? r->handle : nullptr;
}

RECT closeBoxRect(const WindowRecord& w) {
    FrameMetrics m = frameMetrics(w);
    // The result is window-relative and empty unless the window has both a caption and a system
    // menu.
    if (m.caption == 0 || !(w.style & WS_SYSMENU)) return RECT{};
    int width = w.rect.right - w.rect.left;
    // If kCaptionHeight were 20, frameX 4 and the width 200, the box would be 15 square with its
    // right edge at 194, giving {177, top, 194, top + 15}.
    int size = kCaptionHeight - 5;
    int right = width - m.frameX - 2;
    int top = m.frameY + 2;
    return RECT{right - size - 2, top, right, top + size};
}

// Which edge or corner of a sizing frame the point (window-relative) is on; corners reach a caption's
// height along each edge.
static int sizingArea(const WindowRecord& w, POINT local) {
    // Windows without a sizing frame, and minimized ones, report a plain border that starts no
    // resize.
    if (!(w.style & WS_THICKFRAME) || w.iconic) return HTBORDER;
    FrameMetrics m = frameMetrics(w);
    int width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
    int corner = kCaptionHeight + m.frameX;
    bool left = local.x < m.frameX, right = local.x >= width - m.frameX;
    bool top = local.y < m.frameY, bottom = local.y >= height - m.frameY;
    bool nearLeft = local.x < corner, nearRight = local.x >= width - corner;
    bool nearTop = local.y < corner, nearBottom = local.y >= height - corner;
    // Corners are tested before plain edges, so a point on the top edge within the corner reach of
    // the left side resizes both ways.
    if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
    if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
    if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
    if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
    return HTBORDER;
}

HitResult hitTest(POINT p) {
    auto& ws = instance();
    HitResult hit;
    // The first top-level window in topLevels that is really visible and contains the point wins.
    // No match leaves the hit with a null window.
    for (HWND h : ws.topLevels) {
        WindowRecord* w = ws.find(h);
        if (w == nullptr || !reallyVisible(*w) || !rectContains(w->rect, p)) continue;
        hit.topLevel = hit.window = h;
        POINT local{p.x - w->rect.left, p.y - w->rect.top};
        RECT client = clientArea(*w);
        if (!rectContains(client, local)) {
            FrameMetrics m = frameMetrics(*w);
            RECT close = closeBoxRect(*w);
            int width = w->rect.right - w->rect.left;
            // Non-client parts are tried in a fixed order: close box, caption, menu bar, then the
            // scroll bars, with the sizing frame last.
            if (rectContains(close, local))
                hit.area = HTCLOSE;
            else if (m.caption && local.y >= m.frameY && local.y < m.frameY + m.caption &&
                     local.x >= m.frameX && local.x < width - m.frameX)
                hit.area = HTCAPTION;
            else if (m.menu && local.y >= m.frameY + m.caption && local.y < client.top)
                hit.area = HTMENU;
            else if (m.vscroll && local.x >= client.right && local.y >= client.top && local.y < client.bottom)
                hit.area = HTVSCROLL;
            else if (m.hscroll && local.y >= client.bottom && local.x >= client.left &&
                     local.x < client.right)
                hit.area = HTHSCROLL;
            else
                hit.area = sizingArea(*w, local);
            return hit;
        }
        hit.area = HTCLIENT;
        // Down through the children; siblings first in the z-order win.
        WindowRecord* cur = w;
        for (bool found = true; found;) {
            found = false;
            for (HWND c : cur->children) {
                WindowRecord* child = ws.find(c);
                // Children are only checked for their own WS_VISIBLE flag, since their ancestors
                // passed reallyVisible through the top level.
                if (child == nullptr || !(child->style & WS_VISIBLE) || !rectContains(screenRect(*child), p))
                    continue;
                // Group boxes and plain labels let the click through to what lies under them.
                if (SendMessageA(c, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)) == HTTRANSPARENT) continue;
                cur = child;
                hit.window = c;
                found = true;
                break;
            }
        }
        // A child's own scroll bars lie outside its client area.
        if (cur != w) {
            RECT s = screenRect(*cur);
            RECT c = clientArea(*cur);
            POINT in{p.x - s.left, p.y - s.top};
            FrameMetrics m = frameMetrics(*cur);
            // The scroll-bar tests match the ones for the top-level window but use the child's
            // window-relative point. Any other non-client part of a child stays HTCLIENT.
            if (m.vscroll && in.x >= c.right && in.y >= c.top && in.y < c.bottom)
                hit.area = HTVSCROLL;
            else if (m.hscroll && in.y >= c.bottom && in.x >= c.left && in.x < c.right)
                hit.area = HTHSCROLL;
        }
        return hit;
    }
    return hit;
}

void invalidate(WindowRecord& w, const RECT* rect, bool erase) {
    // rect is in client coordinates, null meaning the whole client area. It is clipped to the
    // client size before it joins the update region.
    RECT c = clientArea(w);
    RECT all{0, 0, c.right - c.left, c.bottom - c.top};
    RECT r = rect ? *rect : all;
    r.left = std::max(r.left, all.left);
    r.top = std::max(r.top, all.top);
    r.right = std::min(r.right, all.right);
    r.bottom = std::min(r.bottom, all.bottom);
    if (r.left < r.right && r.top < r.bottom) {
        w.update.add(r);
        // Erase requests build up: one erasing call marks the background, and later calls without
        // erase do not clear the mark.
        if (erase) w.eraseBackground = true;
    }
    // A DC clips to one rectangle, so a parent's painting covers its children whatever its
    // WS_CLIPCHILDREN says: the children under the area paint again after it.
    auto& ws = instance();
    for (HWND h : w.children) {
        WindowRecord* child = ws.find(h);
        if (child == nullptr) continue;
        RECT cr = child->rect;
        if (cr.right <= r.left || cr.left >= r.right || cr.bottom <= r.top || cr.top >= r.bottom) continue;
        // The child rect is in the parent's client coordinates. The area is shifted into the
        // child's window coordinates and then by its client offset, so the child gets it in its
        // own client coordinates.
        RECT local{r.left - cr.left, r.top - cr.top, r.right - cr.left, r.bottom - cr.top};
        RECT cc = clientArea(*child);
        local.left -= cc.left;
        local.right -= cc.left;
        local.top -= cc.top;
        local.bottom -= cc.top;
        invalidate(*child, &local, erase);
    }
}

std::uint64_t nextTimerDue() {
    // UINT64_MAX when no timer is set.
    std::uint64_t next = UINT64_MAX;
    for (const auto& t : instance().timers)
        next = std::min(next, t.due);
    return next;
}

LRESULT callWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Holding the record keeps it alive while the procedure runs, even if the window is removed
    // from the table during the call.
    std::shared_ptr<WindowRecord> w = instance().hold(window);
    if (!w || w->proc == nullptr) return 0;
    return w->proc(window, message, wParam, lParam);
}

void routeInput(const InputEvent& event) {
    switch (event.kind) {
    case InputEvent::Kind::MouseMove:
    case InputEvent::Kind::MouseDown:
    case InputEvent::Kind::MouseUp:
        routeMouse(event);
        break;
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
        routeKey(event);
        break;
    case InputEvent::Kind::Text:
        routeText(event);
        break;
    // A quit from the backend asks the main window to close the way its close box would. The
    // program quits outright only when no main window exists.
    case InputEvent::Kind::Quit: {
        HWND main = mainWindow();
        if (main != nullptr)
            PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0);
        else
            PostQuitMessage(0);
        break;
    }
    }
}

} // namespace platform
