/*
 * Implements windows on top of the shared windowSystem() state: class records, a map from handle
 * to record, the top-level list in z-order with the topmost window at the front, each parent's
 * child list, and the focus, active and capture handles. Every notification goes out through
 * SendMessageA and runs the window procedure at once. After each send the code looks the record up
 * again, because the procedure may have destroyed the window. Destruction runs in two passes:
 * WM_DESTROY goes from a window down through its children, then WM_NCDESTROY goes from the deepest
 * children up while records leave the lists and the map.
 */
#include "platform/win/window.h"

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <utility>

#include "platform/backend/backend.h"
#include "platform/win/control_classes.h"
#include "platform/win/dialog.h"
#include "platform/win/menus.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window_system.h"

using platform::WindowRecord;
using platform::windowSystem;

namespace {

// A fresh top-level window without a position cascades from here.
int gCascade = 0;

WindowRecord* rec(HWND window) {
    return windowSystem().find(window);
}

// Reads sizeof(T) extra bytes at index, or zero when they do not all fit. With 8 extra bytes, a
// LONG_PTR fits at index 0 but not at 4 (4 + 8 > 8), while a 4-byte LONG fits at 4.
template <typename T> T readExtra(const WindowRecord& w, int index) {
    T v{};
    if (index < 0 || static_cast<std::size_t>(index) + sizeof(T) > w.extra.size()) return v;
    std::memcpy(&v, w.extra.data() + index, sizeof(T));
    return v;
}

// Returns the old value; an index out of range writes nothing and returns zero.
template <typename T> T writeExtra(WindowRecord& w, int index, T value) {
    T old{};
    if (index < 0 || static_cast<std::size_t>(index) + sizeof(T) > w.extra.size()) return old;
    std::memcpy(&old, w.extra.data() + index, sizeof(T));
    std::memcpy(w.extra.data() + index, &value, sizeof(T));
    return old;
}

void eraseFrom(std::vector<HWND>& list, HWND h) {
    list.erase(std::remove(list.begin(), list.end(), h), list.end());
}

// The window, then every window it owns above it: the owned ones stay in front of their owner.
void collectOwned(HWND owner, std::vector<HWND>& out) {
    auto& ws = windowSystem();
    for (HWND h : ws.topLevels) {
        WindowRecord* w = ws.find(h);
        // Each window owned by owner is added, followed at once by its own owned windows, depth
        // first. A window already in out is skipped, so each appears only once.
        if (w != nullptr && w->owner == owner && std::find(out.begin(), out.end(), h) == out.end()) {
            out.push_back(h);
            collectOwned(h, out);
        }
    }
}

void raise(HWND top) {
    auto& ws = windowSystem();
    // Unknown handles and children are left alone, since only the top-level list has a z-order.
    if (ws.find(top) == nullptr || rec(top)->isChild()) return;
    std::vector<HWND> group;
    collectOwned(top, group);
    // Keep the owned windows' relative order, all above the raised window.
    std::vector<HWND> owned;
    // Scanning topLevels rather than group keeps the owned windows in their present order. With
    // [X, D, M] and D owned by M, raising M gives [D, M, X].
    for (HWND h : ws.topLevels)
        if (std::find(group.begin(), group.end(), h) != group.end()) owned.push_back(h);
    for (HWND h : owned)
        eraseFrom(ws.topLevels, h);
    eraseFrom(ws.topLevels, top);
    ws.topLevels.insert(ws.topLevels.begin(), top);
    ws.topLevels.insert(ws.topLevels.begin(), owned.begin(), owned.end());
}

// After the active window goes away: its owner, else the topmost visible enabled window.
void activateNext(HWND leaving) {
    auto& ws = windowSystem();
    WindowRecord* w = ws.find(leaving);
    HWND next = nullptr;
    // The owner is preferred only when it is visible through its parents and is enabled.
    if (w != nullptr && w->owner != nullptr) {
        WindowRecord* o = ws.find(w->owner);
        if (o != nullptr && platform::reallyVisible(*o) && !(o->style & WS_DISABLED)) next = w->owner;
    }
    if (next == nullptr) {
        for (HWND h : ws.topLevels) {
            WindowRecord* t = ws.find(h);
            if (h != leaving && t != nullptr && !t->destroying && platform::reallyVisible(*t) &&
                !(t->style & WS_DISABLED)) {
                next = h;
                break;
            }
        }
    }
    // Active is cleared before the switch, so SetActiveWindow sends no deactivation to the window
    // that is leaving.
    if (ws.active == leaving) ws.active = nullptr;
    if (next != nullptr) SetActiveWindow(next);
}

void sendDestroy(HWND h) {
    // The record is held across the send, so its child list can still be read if the procedure
    // removes the window.
    auto held = windowSystem().hold(h);
    if (!held) return;
    SendMessageA(h, WM_DESTROY, 0, 0);
    // The child list is copied because handlers may change it. Each child is marked as destroying
    // before its own WM_DESTROY.
    std::vector<HWND> children = held->children;
    for (HWND c : children) {
        if (WindowRecord* child = rec(c)) {
            child->destroying = true;
            sendDestroy(c);
        }
    }
}

void forget(HWND h) {
    auto& ws = windowSystem();
    auto held = ws.hold(h);
    if (!held) return;
    // Children are forgotten first, so WM_NCDESTROY reaches the deepest windows before their
    // parents.
    std::vector<HWND> children = held->children;
    for (HWND c : children)
        forget(c);
    SendMessageA(h, WM_NCDESTROY, 0, 0);
    std::erase_if(ws.timers, [h](const platform::TimerRecord& t) { return t.window == h; });
    if (held->isChild()) {
        if (WindowRecord* p = ws.find(held->parent)) eraseFrom(p->children, h);
    } else {
        eraseFrom(ws.topLevels, h);
    }
    // Every global handle that names the window is cleared, so none outlives the record.
    if (ws.focus == h) ws.focus = nullptr;
    if (ws.capture == h) ws.capture = nullptr;
    if (ws.active == h) ws.active = nullptr;
    if (ws.lastClickWindow == h) ws.lastClickWindow = nullptr;
    // The record is erased last; until here the window can still be found by the messages above.
    ws.windows.erase(reinterpret_cast<std::uintptr_t>(h));
}

void notifyMoveSize(WindowRecord& w, bool moved, bool sized) {
    HWND h = w.handle;
    if (moved) {
        // WM_MOVE carries the client origin, relative to the parent's client origin for a child. A
        // child client at screen (130, 90) inside a parent client at (100, 60) reports (30, 30).
        POINT o = platform::clientOrigin(w);
        if (w.isChild()) {
            if (WindowRecord* p = rec(w.parent)) {
                POINT po = platform::clientOrigin(*p);
                o.x -= po.x;
                o.y -= po.y;
            }
        }
        SendMessageA(h, WM_MOVE, 0, MAKELPARAM(o.x, o.y));
    }
    if (sized) {
        // Looked up again because the WM_MOVE handler may have destroyed the window.
        if (WindowRecord* again = rec(h)) {
            RECT c = platform::clientArea(*again);
            SendMessageA(h, WM_SIZE, again->iconic ? SIZE_MINIMIZED : SIZE_RESTORED,
                         MAKELPARAM(c.right - c.left, c.bottom - c.top));
        }
    }
}

bool textEquals(const std::string& a, const char* b) {
    return b != nullptr && a == b;
}

} // namespace

ATOM RegisterClassA(const WNDCLASSA* wc) {
    auto& ws = windowSystem();
    // Only string class names register; an atom passed as the name gives 0.
    if (wc == nullptr || wc->lpszClassName == nullptr || IS_INTRESOURCE(wc->lpszClassName)) return 0;
    // A duplicate name fails instead of replacing the class.
    if (ws.findClass(wc->lpszClassName)) return 0;
    auto c = std::make_shared<platform::WindowClassRecord>();
    c->name = wc->lpszClassName;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    // A negative extra-byte count becomes zero.
    c->wndExtra = std::max(0, wc->cbWndExtra);
    c->instance = wc->hInstance;
    c->icon = wc->hIcon;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    if (wc->lpszMenuName != nullptr) {
        // A numeric menu name is kept as an id and a string one by its name; CreateWindowExA loads
        // from whichever is set.
        if (IS_INTRESOURCE(wc->lpszMenuName))
            c->menuId = reinterpret_cast<std::uintptr_t>(wc->lpszMenuName);
        else
            c->menuName = wc->lpszMenuName;
    }
    ws.classes.push_back(c);
    // Atoms count from 0xC000 by the list size after the push, so the first class gets 0xC001.
    return static_cast<ATOM>(0xC000 + ws.classes.size());
}

BOOL GetClassInfoA(HINSTANCE, const char* className, WNDCLASSA* out) {
    if (className == nullptr || IS_INTRESOURCE(className) || out == nullptr) return FALSE;
    auto c = windowSystem().findClass(className);
    // A missing class fails. For a class that is found, the copy reports no class extra bytes and
    // no menu name.
    if (!c) return FALSE;
    *out = WNDCLASSA{c->style,  c->proc,       0,       c->wndExtra,    c->instance, c->icon,
                     c->cursor, c->background, nullptr, c->name.c_str()};
    return TRUE;
}

int GetClassNameA(HWND window, char* buffer, int size) {
    WindowRecord* w = rec(window);
    if (w == nullptr || buffer == nullptr || size <= 0 || !w->windowClass) return 0;
    // The name is cut so it fits with its terminator: size 4 and class "Button" copy "But" and
    // return 3.
    int n = std::min<int>(size - 1, static_cast<int>(w->windowClass->name.size()));
    std::memcpy(buffer, w->windowClass->name.data(), static_cast<std::size_t>(n));
    buffer[n] = '\0';
    return n;
}

HWND CreateWindowExA(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    auto& ws = windowSystem();
    platform::connectWindowSurfaces();
    if (className == nullptr || IS_INTRESOURCE(className)) return nullptr;
    auto cls = ws.findClass(className);
    // An unknown class triggers registration of the standard controls and one more lookup, so
    // control classes need no explicit registration.
    if (!cls) {
        platform::registerStandardControls();
        cls = ws.findClass(className);
    }
    if (!cls) return nullptr;
    bool child = (style & WS_CHILD) != 0;
    // A child needs an existing parent. A top-level window's parent may be null, the desktop, or
    // any existing window.
    if (child && (parent == nullptr || ws.find(parent) == nullptr)) return nullptr;
    if (!child && parent != nullptr && parent != GetDesktopWindow() && ws.find(parent) == nullptr)
        return nullptr;

    auto w = std::make_shared<WindowRecord>();
    w->handle = ws.newHandle();
    w->windowClass = cls;
    w->proc = cls->proc;
    w->style = style;
    w->exStyle = exStyle;
    w->instance = instance;
    w->extra.assign(static_cast<std::size_t>(cls->wndExtra), 0);
    // A top-level window without WS_POPUP is overlapped and always gets a caption and sibling
    // clipping.
    if (!child && (style & WS_POPUP) == 0)
        w->style |= WS_CLIPSIBLINGS | WS_CAPTION; // overlapped windows have a caption
    if (child) {
        w->parent = parent;
        // For a child, the menu argument carries its control id.
        w->id = reinterpret_cast<UINT_PTR>(menu);
    } else {
        // The owner is always a top-level window, even when a child is passed as the parent.
        if (parent != nullptr && parent != GetDesktopWindow()) w->owner = platform::topLevelOf(parent);
        w->menu = menu;
        // A window of a class with a menu gets its own copy of that menu.
        if (menu == nullptr && !cls->menuName.empty()) w->menu = LoadMenuA(instance, cls->menuName.c_str());
        if (menu == nullptr && cls->menuId != 0)
            w->menu = LoadMenuA(instance, MAKEINTRESOURCEA(static_cast<int>(cls->menuId)));
    }
    // A default x puts both coordinates on a cascade of 8 steps, 24 apart, starting from 32. The
    // third such window lands at (80, 80) and the ninth starts again at (32, 32); any y passed in
    // is ignored.
    if (x == CW_USEDEFAULT) {
        x = y = 32 + 24 * (gCascade++ % 8);
    }
    // A default width gives 640 by 480, whatever height was passed.
    if (width == CW_USEDEFAULT) {
        width = 640;
        height = 480;
    }
    // Negative sizes become zero, so right and bottom never lie before left and top.
    w->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};

    HWND h = w->handle;
    ws.windows.emplace(reinterpret_cast<std::uintptr_t>(h), w);
    // A child joins the end of its parent's list; a top-level window goes to the front, which is
    // the top of the z-order.
    if (child)
        ws.find(parent)->children.push_back(h);
    else
        ws.topLevels.insert(ws.topLevels.begin(), h);

    // CREATESTRUCTA is filled in its own field order, with height before width and y before x.
    CREATESTRUCTA cs{param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
                     windowName, className, exStyle};
    // A refused WM_NCCREATE only forgets the window; no WM_DESTROY is sent.
    if (!SendMessageA(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        forget(h);
        return nullptr;
    }
    // A WM_CREATE result of -1 destroys the window fully, with WM_DESTROY.
    if (SendMessageA(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(h);
        return nullptr;
    }
    // The procedure may destroy the window during creation, so every later step checks again.
    WindowRecord* made = ws.find(h);
    if (made == nullptr) return nullptr; // destroyed itself while being created
    // Creation ends with WM_MOVE and WM_SIZE, so the procedure learns its first geometry.
    notifyMoveSize(*made, true, true);
    made = ws.find(h);
    if (made == nullptr) return nullptr;
    // The flag is cleared and ShowWindow is called so the show goes through WM_SHOWWINDOW,
    // painting and activation, not just the style bit.
    if (made->style & WS_VISIBLE) {
        made->style &= ~WS_VISIBLE;
        ShowWindow(h, SW_SHOW);
    }
    return h;
}

BOOL DestroyWindow(HWND window) {
    auto& ws = windowSystem();
    auto held = ws.hold(window);
    // The destroying flag makes a nested DestroyWindow on the same window return FALSE instead of
    // recursing.
    if (!held || held->destroying) return FALSE;
    held->destroying = true;

    // Owned windows go first, as they cannot outlive their owner.
    std::vector<HWND> owned;
    // The owned windows are collected first because each DestroyWindow call changes topLevels.
    for (HWND h : ws.topLevels)
        if (WindowRecord* t = ws.find(h); t != nullptr && t->owner == window) owned.push_back(h);
    for (HWND h : owned)
        DestroyWindow(h);

    bool wasActive = ws.active == window;
    // Focus or capture held by the window or any of its descendants is dropped.
    if (ws.focus != nullptr && (ws.focus == window || IsChild(window, ws.focus))) ws.focus = nullptr;
    if (ws.capture != nullptr && (ws.capture == window || IsChild(window, ws.capture))) ws.capture = nullptr;
    // A visible window is hidden first, and for a child the parent repaints the area it leaves.
    if (held->style & WS_VISIBLE) {
        SendMessageA(window, WM_SHOWWINDOW, FALSE, 0);
        held->style &= ~WS_VISIBLE;
        if (held->isChild())
            if (WindowRecord* p = ws.find(held->parent)) platform::invalidate(*p, &held->rect, true);
    }
    // The next window is activated while this one is still in the lists; activateNext skips the
    // leaving window.
    if (wasActive) activateNext(window);

    sendDestroy(window);
    // The menu is read before forget erases the record. A top-level window's menu, whether loaded
    // from its class or passed in, is destroyed with the window.
    HMENU menu = held->isChild() ? nullptr : held->menu;
    forget(window);
    if (menu != nullptr) DestroyMenu(menu);
    return TRUE;
}

BOOL IsWindow(HWND window) {
    return rec(window) != nullptr;
}

BOOL IsChild(HWND parent, HWND window) {
    if (parent == nullptr) return FALSE;
    WindowRecord* w = rec(window);
    while (w != nullptr && w->isChild()) {
        if (w->parent == parent) return TRUE;
        w = rec(w->parent);
    }
    return FALSE;
}

LONG_PTR GetWindowLongPtrA(HWND window, int index) {
    WindowRecord* w = rec(window);
    if (w == nullptr) return 0;
    // For a dialog, the dialog slots are answered first, so they shadow the extra bytes at the
    // same non-negative indices.
    if (w->dialog && index >= 0) {
        if (index == DWLP_MSGRESULT) return w->dialog->msgResult;
        if (index == DWLP_DLGPROC) return reinterpret_cast<LONG_PTR>(w->dialog->proc);
        if (index == DWLP_USER) return w->dialog->user;
    }
    switch (index) {
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT:
        // Gives the parent of a child, or the owner of a top-level window.
        return reinterpret_cast<LONG_PTR>(w->isChild() ? w->parent : w->owner);
    case GWL_ID:
        return static_cast<LONG_PTR>(w->id);
    case GWL_STYLE:
        return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
    case GWL_USERDATA:
        return w->userData;
    default:
        // Any other index reads the extra bytes; a negative or out-of-range index gives zero.
        return readExtra<LONG_PTR>(*w, index);
    }
}

LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
    WindowRecord* w = rec(window);
    if (w == nullptr) return 0;
    if (w->dialog && index >= 0) {
        if (index == DWLP_MSGRESULT) return std::exchange(w->dialog->msgResult, value);
        if (index == DWLP_DLGPROC)
            return reinterpret_cast<LONG_PTR>(
                std::exchange(w->dialog->proc, reinterpret_cast<DLGPROC>(value)));
        if (index == DWLP_USER) return std::exchange(w->dialog->user, value);
    }
    switch (index) {
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(std::exchange(w->proc, reinterpret_cast<WNDPROC>(value)));
    case GWL_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(std::exchange(w->instance, reinterpret_cast<HINSTANCE>(value)));
    case GWL_HWNDPARENT: {
        // A child's parent is not changed here and is returned as it is. A new owner is replaced
        // by its top-level window.
        if (w->isChild()) return reinterpret_cast<LONG_PTR>(w->parent);
        HWND owner = reinterpret_cast<HWND>(value);
        return reinterpret_cast<LONG_PTR>(
            std::exchange(w->owner, owner ? platform::topLevelOf(owner) : nullptr));
    }
    case GWL_ID:
        return static_cast<LONG_PTR>(std::exchange(w->id, static_cast<UINT_PTR>(value)));
    case GWL_STYLE: {
        DWORD old = w->style;
        // The child bit decides which list the window lives in; it does not change after creation.
        w->style = (static_cast<DWORD>(value) & ~WS_CHILD) | (old & WS_CHILD);
        return static_cast<LONG_PTR>(static_cast<LONG>(old));
    }
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(static_cast<LONG>(std::exchange(w->exStyle, static_cast<DWORD>(value))));
    case GWL_USERDATA:
        return std::exchange(w->userData, value);
    default:
        return writeExtra<LONG_PTR>(*w, index, value);
    }
}

LONG GetWindowLongA(HWND window, int index) {
    WindowRecord* w = rec(window);
    if (w == nullptr) return 0;
    // For a window that is not a dialog, a non-negative index reads four bytes, not a
    // pointer-sized value. A dialog goes through the pointer path so its slots are found.
    if (index >= 0 && !w->dialog) return readExtra<LONG>(*w, index);
    return static_cast<LONG>(GetWindowLongPtrA(window, index));
}

LONG SetWindowLongA(HWND window, int index, LONG value) {
    WindowRecord* w = rec(window);
    if (w == nullptr) return 0;
    if (index >= 0 && !w->dialog) return writeExtra<LONG>(*w, index, value);
    return static_cast<LONG>(SetWindowLongPtrA(window, index, value));
}

WORD GetWindowWord(HWND window, int index) {
    WindowRecord* w = rec(window);
    return w ? readExtra<WORD>(*w, index) : 0;
}

WORD SetWindowWord(HWND window, int index, WORD value) {
    WindowRecord* w = rec(window);
    return w ? writeExtra<WORD>(*w, index, value) : 0;
}

BOOL SetPropA(HWND window, const char* name, HANDLE value) {
    WindowRecord* w = rec(window);
    if (w == nullptr || name == nullptr) return FALSE;
    for (auto& [key, v] : w->props) {
        // Property names compare without regard to case, and setting an existing name replaces its
        // value.
        if (strcasecmp(key.c_str(), name) == 0) {
            v = value;
            return TRUE;
        }
    }
    w->props.emplace_back(name, value);
    return TRUE;
}

HANDLE GetPropA(HWND window, const char* name) {
    WindowRecord* w = rec(window);
    if (w == nullptr || name == nullptr) return nullptr;
    for (auto& [key, v] : w->props)
        if (strcasecmp(key.c_str(), name) == 0) return v;
    return nullptr;
}

HANDLE RemovePropA(HWND window, const char* name) {
    WindowRecord* w = rec(window);
    if (w == nullptr || name == nullptr) return nullptr;
    for (auto it = w->props.begin(); it != w->props.end(); ++it) {
        if (strcasecmp(it->first.c_str(), name) == 0) {
            HANDLE v = it->second;
            w->props.erase(it);
            return v;
        }
    }
    return nullptr;
}

HWND GetParent(HWND window) {
    WindowRecord* w = rec(window);
    if (w == nullptr) return nullptr;
    return w->isChild() ? w->parent : w->owner;
}

HWND SetParent(HWND window, HWND newParent) {
    auto& ws = windowSystem();
    WindowRecord* w = rec(window);
    // Only children can move, and never under themselves or a descendant, which would form a loop.
    if (w == nullptr || !w->isChild() || rec(newParent) == nullptr || newParent == window ||
        IsChild(window, newParent))
        return nullptr;
    HWND old = w->parent;
    if (WindowRecord* p = rec(old)) eraseFrom(p->children, window);
    w->parent = newParent;
    // The window joins the end of the new parent's child list.
    ws.find(newParent)->children.push_back(window);
    InvalidateRect(window, nullptr, TRUE);
    return old;
}

HWND GetWindow(HWND window, UINT relation) {
    auto& ws = windowSystem();
    WindowRecord* w = rec(window);
    if (w == nullptr) return nullptr;
    if (relation == GW_OWNER) return w->isChild() ? nullptr : w->owner;
    if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
    // The siblings of a top-level window are the other top-level windows, in z-order from the top.
    const std::vector<HWND>* siblings = &ws.topLevels;
    if (w->isChild()) {
        WindowRecord* p = rec(w->parent);
        if (p == nullptr) return nullptr;
        siblings = &p->children;
    }
    if (siblings->empty()) return nullptr;
    auto it = std::find(siblings->begin(), siblings->end(), window);
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings->front();
    case GW_HWNDLAST:
        return siblings->back();
    case GW_HWNDNEXT:
        // NEXT is the entry after this one, which for top-level windows is the one below it; the
        // ends of the list give null.
        return (it == siblings->end() || it + 1 == siblings->end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return (it == siblings->end() || it == siblings->begin()) ? nullptr : *(it - 1);
    default:
        return nullptr;
    }
}

HWND FindWindowA(const char* className, const char* windowName) {
    auto& ws = windowSystem();
    for (HWND h : ws.topLevels) {
        WindowRecord* w = ws.find(h);
        if (w == nullptr || w->destroying) continue;
        // An atom passed as the class name never matches. Class names compare without regard to
        // case, while the title must match exactly.
        if (className != nullptr && (IS_INTRESOURCE(className) || !w->windowClass ||
                                     strcasecmp(w->windowClass->name.c_str(), className) != 0))
            continue;
        if (windowName != nullptr && !textEquals(w->text, windowName)) continue;
        // The first match in z-order wins, so the topmost such window is found.
        return h;
    }
    return nullptr;
}

int GetDlgCtrlID(HWND window) {
    WindowRecord* w = rec(window);
    return (w != nullptr && w->isChild()) ? static_cast<int>(w->id) : 0;
}

BOOL ShowWindow(HWND window, int command) {
    auto& ws = windowSystem();
    WindowRecord* w = rec(window);
    if (w == nullptr) return FALSE;
    // The result is whether the window was visible before the call.
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    bool wasIconic = w->iconic;
    bool activate = false;
    switch (command) {
    case SW_HIDE:
        if (!wasVisible) return FALSE;
        SendMessageA(window, WM_SHOWWINDOW, FALSE, 0);
        // The record is looked up again after the send; a window destroyed by its handler counts
        // as hidden.
        if ((w = rec(window)) == nullptr) return TRUE;
        w->style &= ~WS_VISIBLE;
        if (w->isChild()) {
            if (WindowRecord* p = rec(w->parent)) platform::invalidate(*p, &w->rect, true);
        }
        if (ws.focus != nullptr && (ws.focus == window || IsChild(window, ws.focus))) ws.focus = nullptr;
        if (ws.active == window) activateNext(window);
        return TRUE;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        // Children cannot be minimized; the call only reports their visibility.
        if (w->isChild()) return wasVisible;
        w->iconic = true;
        w->style |= WS_VISIBLE;
        if (ws.active == window) activateNext(window);
        // WM_SIZE with SIZE_MINIMIZED goes out only on the change into the iconic state.
        if (WindowRecord* again = rec(window); again && !wasIconic) notifyMoveSize(*again, false, true);
        return wasVisible;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWMAXIMIZED:
    case SW_SHOW:
    case SW_SHOWDEFAULT:
    default:
        // Every other command, including unknown ones, shows the window and activates it when it
        // is top-level.
        activate = !w->isChild();
        break;
    }
    // Only these two leave the iconic state; SW_SHOW on a minimized window keeps it minimized.
    if (command == SW_RESTORE || command == SW_SHOWNORMAL) w->iconic = false;
    if (!wasVisible) {
        SendMessageA(window, WM_SHOWWINDOW, TRUE, 0);
        if ((w = rec(window)) == nullptr) return FALSE;
        w->style |= WS_VISIBLE;
    }
    // A window that is newly shown, or that enters or leaves the iconic state, repaints whole.
    if (!wasVisible || wasIconic != w->iconic) platform::invalidate(*w, nullptr, true);
    if (wasIconic && !w->iconic) notifyMoveSize(*w, false, true);
    // A disabled window is shown but not activated.
    if (activate && (w = rec(window)) != nullptr && !(w->style & WS_DISABLED)) SetActiveWindow(window);
    return wasVisible;
}

BOOL IsWindowVisible(HWND window) {
    WindowRecord* w = rec(window);
    if (w == nullptr) return FALSE;
    // A window counts as visible only when it and every parent up to its top-level window have
    // WS_VISIBLE.
    for (WindowRecord* r = w; r != nullptr; r = r->isChild() ? rec(r->parent) : nullptr)
        if (!(r->style & WS_VISIBLE)) return FALSE;
    return TRUE;
}

BOOL IsIconic(HWND window) {
    WindowRecord* w = rec(window);
    return w != nullptr && w->iconic;
}

BOOL EnableWindow(HWND window, BOOL enable) {
    auto& ws = windowSystem();
    WindowRecord* w = rec(window);
    if (w == nullptr) return FALSE;
    bool wasDisabled = (w->style & WS_DISABLED) != 0;
    if (enable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    // Messages go out only on a real change. Disabling also drops focus held by the window or its
    // descendants.
    if (wasDisabled != !enable) {
        if (!enable && ws.focus != nullptr && (ws.focus == window || IsChild(window, ws.focus)))
            ws.focus = nullptr;
        SendMessageA(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
        // A control draws its disabled state and paints again; a top-level window looks the same
        // enabled or not (a modal dialog turns its owner off and on) and keeps its picture.
        WindowRecord* again = rec(window);
        if (again != nullptr && again->isChild()) platform::invalidate(*again, nullptr, true);
    }
    // Returns whether the window was disabled before.
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window) {
    WindowRecord* w = rec(window);
    return w != nullptr && !(w->style & WS_DISABLED);
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    WindowRecord* w = rec(window);
    if (w == nullptr) return FALSE;
    WINDOWPOS pos{window, insertAfter, x, y, width, height, flags};
    // With SWP_NOMOVE or SWP_NOSIZE the current values replace the ones passed, so handlers see
    // real values.
    if (flags & SWP_NOMOVE) {
        pos.x = w->rect.left;
        pos.y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        pos.cx = w->rect.right - w->rect.left;
        pos.cy = w->rect.bottom - w->rect.top;
    }
    // WM_WINDOWPOSCHANGING goes out only when a move or resize may happen. Its handler may edit
    // pos, including its flags, and the edited values are used below.
    if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) {
        SendMessageA(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
        if ((w = rec(window)) == nullptr) return FALSE;
    }
    RECT old = w->rect;
    RECT next = old;
    if (!(pos.flags & SWP_NOMOVE)) {
        next.left = pos.x;
        next.top = pos.y;
    }
    if (!(pos.flags & SWP_NOSIZE)) {
        next.right = next.left + std::max(0, pos.cx);
        next.bottom = next.top + std::max(0, pos.cy);
    } else {
        next.right = next.left + (old.right - old.left);
        next.bottom = next.top + (old.bottom - old.top);
    }
    // A call that changes neither the origin nor the size sends no move or size messages.
    bool moved = next.left != old.left || next.top != old.top;
    bool sized = (next.right - next.left) != (old.right - old.left) ||
                 (next.bottom - next.top) != (old.bottom - old.top);
    w->rect = next;
    // Only HWND_TOP and HWND_TOPMOST reorder; any other insertAfter leaves the z-order as it is.
    if (!(flags & SWP_NOZORDER) && !w->isChild() && (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST))
        raise(window);
    if (flags & SWP_SHOWWINDOW) ShowWindow(window, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(window, SW_HIDE);
    if ((w = rec(window)) == nullptr) return TRUE;
    if (moved || sized) {
        if (w->isChild()) {
            // The parent repaints the old area so the part the child leaves is drawn again.
            if (WindowRecord* p = rec(w->parent)) platform::invalidate(*p, &old, true);
        }
        // A top-level window that only moved keeps its picture; a resized window or a moved child
        // repaints.
        if (!(flags & SWP_NOREDRAW) && (sized || w->isChild())) platform::invalidate(*w, nullptr, true);
        SendMessageA(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
        if ((w = rec(window)) != nullptr) notifyMoveSize(*w, moved, sized);
    }
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    // Never reorders or activates the window.
    return SetWindowPos(window, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND window) {
    if (rec(window) == nullptr) return FALSE;
    // A child raises its top-level window.
    raise(platform::topLevelOf(window));
    return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
    if (rect == nullptr) return FALSE;
    if (window == GetDesktopWindow()) {
        *rect = RECT{0, 0, platform::desktopWidth(), platform::desktopHeight()};
        return TRUE;
    }
    WindowRecord* w = rec(window);
    if (w == nullptr) return FALSE;
    *rect = platform::screenRect(*w);
    return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
    if (rect == nullptr) return FALSE;
    if (window == GetDesktopWindow()) {
        *rect = RECT{0, 0, platform::desktopWidth(), platform::desktopHeight()};
        return TRUE;
    }
    WindowRecord* w = rec(window);
    if (w == nullptr) return FALSE;
    RECT c = platform::clientArea(*w);
    *rect = RECT{0, 0, c.right - c.left, c.bottom - c.top};
    return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
    WindowRecord* w = rec(window);
    // The desktop counts as success and leaves the point unchanged; any other unknown window, or a
    // null point, fails.
    if (w == nullptr || point == nullptr) return window == GetDesktopWindow();
    POINT o = platform::clientOrigin(*w);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
    WindowRecord* w = rec(window);
    if (w == nullptr || point == nullptr) return window == GetDesktopWindow();
    POINT o = platform::clientOrigin(*w);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    POINT a{0, 0}, b{0, 0};
    // An unknown window counts as origin 0, 0, so null maps to or from screen coordinates. From
    // origin (100, 50) to origin (20, 10), each point gains (80, 40).
    if (WindowRecord* f = rec(from)) a = platform::clientOrigin(*f);
    if (WindowRecord* t = rec(to)) b = platform::clientOrigin(*t);
    int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; points != nullptr && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // The two offsets come back packed into the low and high words.
    return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

HWND WindowFromPoint(POINT point) {
    return platform::hitTest(point).window;
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (rect == nullptr) return FALSE;
    WindowRecord probe;
    probe.style = style;
    probe.exStyle = exStyle;
    // The probe's non-null menu handle only makes frameMetrics count a menu bar and is never used
    // as a menu.
    probe.menu = menu ? reinterpret_cast<HMENU>(std::uintptr_t{1}) : nullptr;
    platform::FrameMetrics m = platform::frameMetrics(probe);
    // The rectangle grows by the frame on each side, by the caption and menu above, and by the
    // scroll bars on the right and bottom.
    rect->left -= m.frameX;
    rect->right += m.frameX + m.vscroll;
    rect->top -= m.frameY + m.caption + m.menu;
    rect->bottom += m.frameY + m.hscroll;
    return TRUE;
}

BOOL SetWindowTextA(HWND window, const char* text) {
    if (rec(window) == nullptr) return FALSE;
    // A null text is sent as an empty string.
    return SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowTextA(HWND window, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    // The buffer is emptied first, so a failed call still leaves a terminated string.
    buffer[0] = '\0';
    if (rec(window) == nullptr) return 0;
    return static_cast<int>(
        SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

HWND SetFocus(HWND window) {
    auto& ws = windowSystem();
    HWND old = ws.focus;
    if (window != nullptr) {
        WindowRecord* w = rec(window);
        if (w == nullptr || (w->style & WS_DISABLED)) return nullptr;
        HWND top = platform::topLevelOf(window);
        // Focusing a window activates its top-level window first. Activation handlers may move
        // focus, so old is read again.
        if (ws.active != top) SetActiveWindow(top);
        old = ws.focus;
    }
    if (old == window) return old;
    // Focus changes before WM_KILLFOCUS, and WM_SETFOCUS goes out only if no handler moved focus
    // in the meantime.
    ws.focus = window;
    if (old != nullptr && rec(old) != nullptr)
        SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    if (window != nullptr && ws.focus == window)
        SendMessageA(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus() {
    return windowSystem().focus;
}

HWND SetActiveWindow(HWND window) {
    auto& ws = windowSystem();
    HWND top = platform::topLevelOf(window);
    WindowRecord* w = rec(top);
    if (w == nullptr) return nullptr;
    HWND old = ws.active;
    // The window is raised even when it is already active.
    raise(top);
    if (old == top) return old;
    ws.active = top;
    // The old window is told first; the new one is told only if it is still active after that.
    if (old != nullptr && rec(old) != nullptr) {
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
        SendMessageA(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(top));
    }
    if (ws.active == top && rec(top) != nullptr) {
        SendMessageA(top, WM_NCACTIVATE, TRUE, 0);
        SendMessageA(top, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
    }
    return old;
}

HWND GetActiveWindow() {
    return windowSystem().active;
}
BOOL SetForegroundWindow(HWND window) {
    // True when there was an active window before, or when the window's top-level window is active
    // now.
    return SetActiveWindow(window) != nullptr || GetActiveWindow() == platform::topLevelOf(window);
}

HWND SetCapture(HWND window) {
    auto& ws = windowSystem();
    HWND old = ws.capture;
    // An unknown window does not take capture, but the previous holder is returned either way.
    if (rec(window) != nullptr) ws.capture = window;
    return old;
}

BOOL ReleaseCapture() {
    windowSystem().capture = nullptr;
    return TRUE;
}

HWND GetCapture() {
    return windowSystem().capture;
}

HMENU GetMenu(HWND window) {
    WindowRecord* w = rec(window);
    return (w != nullptr && !w->isChild()) ? w->menu : nullptr;
}

BOOL MessageBeep(UINT) {
    // No sound is made here.
    return TRUE;
}
