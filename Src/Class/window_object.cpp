/*
 * Routes dialog messages to WindowObject handlers and wraps the Win32 calls the wrappers use.
 * runDialog and createDialog pass the object's address as the dialog's creation parameter.
 * dispatchDialogMessage binds that address to the window as a window property at WM_INITDIALOG,
 * looks it up for every later message, and unbinds it at WM_DESTROY. The sizing helpers turn a
 * client size into a window size and place the window; createControl builds or adopts a child
 * control; combinePixelByte mixes two bytes under flag bits.
 */
#include "Class/window_object.h"

#include "Class/control_base.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/system_metrics.h"
#include "platform/win/window.h"

namespace {

constexpr const char* kObjectProperty = "w+";

// The range spans WM_MOUSEMOVE through WM_MBUTTONDBLCLK, so button presses and releases count as
// mouse messages too, and onMouse sees them before the button handlers.
bool isMouseMessage(UINT m) {
    return m >= WM_MOUSEMOVE && m <= WM_MBUTTONDBLCLK;
}

// Dialog templates are found by id alone, so no module instance is needed to run one.
HINSTANCE dialogInstance() {
    return nullptr;
}

} // namespace

// Answering 1 to WM_INITDIALOG lets the dialog manager set the default focus. The other defaults
// return 0, which tells the dialog manager to do its default processing; onDestroy is the
// exception and returns 1.
LONG MessageTarget::onInitDialog(WindowMessage&) {
    return 1;
}
LONG MessageTarget::onPaint(WindowMessage&) {
    return 0;
}
LONG MessageTarget::onClose(WindowMessage&) {
    return 0;
}
LONG MessageTarget::onDestroy(WindowMessage&) {
    return 1;
}
LONG MessageTarget::onLButtonDown(WindowMessage&) {
    return 0;
}
LONG MessageTarget::onRButtonDown(WindowMessage&) {
    return 0;
}
LONG MessageTarget::onLButtonUp(WindowMessage&) {
    return 0;
}
LONG MessageTarget::onRButtonUp(WindowMessage&) {
    return 0;
}
LONG MessageTarget::onTimer(WindowMessage&) {
    return 0;
}
LONG MessageTarget::onDrawItem(WindowMessage&) {
    return 0;
}
LONG MessageTarget::onCommand(WindowMessage&) {
    return 0;
}
LONG MessageTarget::onKey(WindowMessage&) {
    return 0;
}
LONG MessageTarget::onMouse(WindowMessage&) {
    return 0;
}
LONG MessageTarget::onScroll(WindowMessage&) {
    return 0;
}
LONG MessageTarget::onNotify(WindowMessage&) {
    return 0;
}
LONG MessageTarget::onMessage(WindowMessage&) {
    return 0;
}
LONG MessageTarget::onUserMessage(WindowMessage&) {
    return 0;
}

void WindowHandlePair::enableWindow(BOOL flag) {
    EnableWindow(own, flag);
}
void WindowHandlePair::disableWindow() {
    EnableWindow(own, FALSE);
}
void WindowHandlePair::setWindowVisible(BOOL flag) {
    // Only a flag of exactly 1 shows the window; any other true value, such as 2, hides it.
    ShowWindow(own, flag == 1 ? SW_SHOW : SW_HIDE);
}
void WindowHandlePair::setWindowText(const char* text) {
    SetWindowTextA(own, text);
}
void WindowHandlePair::setWindowFont(HGDIOBJ font, BOOL redraw) {
    SendMessageA(own, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
}
void WindowHandlePair::moveWindowRect(int x, int y, int width, int height, BOOL repaint) {
    MoveWindow(own, x, y, width, height, repaint);
}
void WindowHandlePair::repaintWindow() {
    // Invalidating with erase and then calling UpdateWindow paints the window before returning,
    // instead of waiting for the message queue.
    InvalidateRect(own, nullptr, TRUE);
    UpdateWindow(own);
}
void WindowHandlePair::repaintWindowRect(const RECT* rect, BOOL erase) {
    InvalidateRect(own, rect, erase);
    UpdateWindow(own);
}
void WindowHandlePair::getWindowRect(RECT* rect) {
    GetWindowRect(own, rect);
}
LONG WindowHandlePair::readWindowLong(int index) {
    return GetWindowLongA(own, index);
}
LRESULT WindowHandlePair::sendControlMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessageA(own, message, wParam, lParam);
}

// Blocks until EndDialog is called; the dispatcher sets own during WM_INITDIALOG, and result then
// holds the value DialogBoxParamA returned.
LONG runDialog(WindowObject& object, HWND parent, int templateId) {
    object.modal = 1;
    object.parent = parent;
    INT_PTR r = DialogBoxParamA(dialogInstance(), MAKEINTRESOURCEA(templateId), parent, dispatchDialogMessage,
                                reinterpret_cast<LPARAM>(&object));
    object.result = static_cast<LONG>(r);
    return object.result;
}

LONG createDialog(WindowObject& object, HWND parent, int templateId) {
    object.modal = 0;
    object.parent = parent;
    HWND made = CreateDialogParamA(dialogInstance(), MAKEINTRESOURCEA(templateId), parent,
                                   dispatchDialogMessage, reinterpret_cast<LPARAM>(&object));
    // own receives the handle, which is null if creation failed.
    object.own = made;
    return 1;
}

void closeWindow(WindowObject& object, LONG result) {
    // result is recorded even when there is no window. A modal dialog's EndDialog makes
    // DialogBoxParamA return this value; a modeless window is destroyed, and its WM_DESTROY passes
    // through the dispatcher.
    object.result = result;
    if (object.own == nullptr) return;
    if (object.modal)
        EndDialog(object.own, result);
    else
        DestroyWindow(object.own);
}

INT_PTR dispatchDialogMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowMessage msg{message, wParam, lParam, 0};
    if (message == WM_INITDIALOG) {
        // lParam carries the object address given by runDialog or createDialog. The property is
        // set before onInitDialog so that messages sent during it find the object; messages
        // arriving before WM_INITDIALOG find no property and return 0.
        auto* object = reinterpret_cast<WindowObject*>(lParam);
        if (object == nullptr) return 0;
        object->own = window;
        SetPropA(window, kObjectProperty, object);
        return object->onInitDialog(msg);
    }
    auto* object = static_cast<WindowObject*>(GetPropA(window, kObjectProperty));
    if (object == nullptr) return 0;
    if (message == WM_DESTROY) {
        // The property is removed before onDestroy runs, so any message sent during onDestroy
        // finds no object and returns 0.
        RemovePropA(object->own, kObjectProperty);
        LONG r = object->onDestroy(msg);
        // The window is gone: a later closeWindow must not reach a dead handle.
        object->own = nullptr;
        return r;
    }
    // The mouse, key, scroll and notify handlers get the first chance at their messages; only an
    // answer of 1 ends dispatch. Any other answer falls through, so WM_LBUTTONDOWN reaches
    // onLButtonDown when onMouse returns 0, and an unhandled key message ends at onMessage.
    if (isMouseMessage(message) && object->onMouse(msg) == 1) return 1;
    if ((message == WM_KEYDOWN || message == WM_KEYUP) && object->onKey(msg) == 1) return 1;
    if ((message == WM_HSCROLL || message == WM_VSCROLL) && object->onScroll(msg) == 1) return 1;
    // A message in the application range from WM_USER to 0x7FFF always ends at onUserMessage,
    // whatever that handler returns.
    if (message >= WM_USER && message <= 0x7FFF) return object->onUserMessage(msg);
    if (message == WM_NOTIFY && object->onNotify(msg) == 1) return 1;
    switch (message) {
    case WM_DRAWITEM:
        return object->onDrawItem(msg);
    case WM_PAINT:
        return object->onPaint(msg);
    case WM_CLOSE:
        // If onClose returns 0, as the default does, the window is closed with result 0; any other
        // value keeps it open. Either way the message counts as handled.
        if (object->onClose(msg) == 0) closeWindow(*object, 0);
        return 1;
    case WM_COMMAND:
        return object->onCommand(msg);
    case WM_TIMER:
        return object->onTimer(msg);
    case WM_LBUTTONDOWN:
        return object->onLButtonDown(msg);
    case WM_LBUTTONUP:
        return object->onLButtonUp(msg);
    case WM_RBUTTONDOWN:
        return object->onRButtonDown(msg);
    case WM_RBUTTONUP:
        return object->onRButtonUp(msg);
    default:
        return object->onMessage(msg);
    }
}

// Each flag bit adds one part: 0x1 and 0x2 add the frame's width and height, 0x4 the vertical
// scroll bar, 0x8 the horizontal one, 0x10 the caption and 0x20 the menu height when WS_SYSMENU is
// set. A dialog frame takes precedence over a thick frame. Example: with WS_BORDER and a border
// metric of 1, flag 0x1 adds 2 to the width.
void addWindowDecorations(DWORD style, DWORD flags, int& width, int& height) {
    int frameW = 0, frameH = 0;
    if (style & WS_BORDER) {
        frameW += 2 * GetSystemMetrics(SM_CXBORDER);
        frameH += 2 * GetSystemMetrics(SM_CYBORDER);
    }
    if ((style & WS_DLGFRAME) || (style & DS_MODALFRAME)) {
        frameW += 2 * GetSystemMetrics(SM_CXDLGFRAME);
        frameH += 2 * GetSystemMetrics(SM_CYDLGFRAME);
    } else if (style & WS_THICKFRAME) {
        frameW += 2 * GetSystemMetrics(SM_CXFRAME);
        frameH += 2 * GetSystemMetrics(SM_CYFRAME);
    }
    if (flags & 0x1) width += frameW;
    if (flags & 0x2) height += frameH;
    if (flags & 0x4) width += (style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    if (flags & 0x8) height += (style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0;
    // WS_CAPTION combines WS_BORDER and WS_DLGFRAME, so both bits must be set to count as a
    // caption.
    if (flags & 0x10) height += (style & WS_CAPTION) == WS_CAPTION ? GetSystemMetrics(SM_CYCAPTION) : 0;
    if (flags & 0x20) height += (style & WS_SYSMENU) ? GetSystemMetrics(SM_CYMENU) : 0;
}

// Grows the client size by the window decorations, optionally repositions the window against the
// screen or its parent, then moves it.
void fitWindowToClient(WindowHandlePair& pair, int x, int y, int width, int height, DWORD flags) {
    addWindowDecorations(static_cast<DWORD>(GetWindowLongA(pair.own, GWL_STYLE)), flags, width, height);
    // Flag 0x80 moves the window without repainting it.
    BOOL repaint = (flags & 0x80) ? FALSE : TRUE;

    // Positioning runs only when a bit from 0x1000 to 0x800000 is set; the reference bits and the
    // clamp bit take effect only inside this block.
    if (flags & 0xFFF000) {
        int screenW = GetSystemMetrics(SM_CXFULLSCREEN);
        int screenH = GetSystemMetrics(SM_CYFULLSCREEN);
        RECT ref{0, 0, screenW, screenH};
        // 0x8000000 uses the parent's rectangle in screen coordinates; 0x4000000 uses only the
        // parent's size, placed at origin 0.
        if (flags & (0x4000000 | 0x8000000)) {
            GetWindowRect(pair.parent, &ref);
            if (flags & 0x4000000) ref = RECT{0, 0, ref.right - ref.left, ref.bottom - ref.top};
        }
        // Example: on a 1024-wide reference with width 400, flag 0x1000 gives x = 312.
        if (flags & 0x1000) x = (ref.right - ref.left - width) / 2;
        if (flags & 0x2000) y = (ref.bottom - ref.top - height) / 2;
        // Treats x and y as the window's centre: x 500 with width 400 becomes 300.
        if (flags & 0x4000) x -= width / 2;
        if (flags & 0x8000) y -= height / 2;
        x += ref.left;
        y += ref.top;
        if (flags & 0x30000) {
            // The window's place in the coordinates MoveWindow takes (its parent's client area for
            // a child).
            RECT current{};
            GetWindowRect(pair.own, &current);
            if (GetWindowLongA(pair.own, GWL_STYLE) & WS_CHILD) {
                POINT p{current.left, current.top};
                ScreenToClient(GetParent(pair.own), &p);
                current.left = p.x;
                current.top = p.y;
            }
            if (flags & 0x10000) x = current.left;
            if (flags & 0x20000) y = current.top;
        }
        if (flags & 0x2000000) {
            // The left and top checks come last, so a window larger than the screen is placed at
            // 0.
            if (x + width > screenW) x = screenW - width;
            if (y + height > screenH) y = screenH - height;
            if (x < 0) x = 0;
            if (y < 0) y = 0;
        }
    }
    pair.moveWindowRect(x, y, width, height, repaint);
}

// If the parent already has an item with this id, such as one from a dialog template, it is
// adopted: its styles replace the remembered ones, and it is moved only when a size was set.
// Otherwise a child window is created from the remembered style and geometry, with the id as its
// child id. The last parameter is unused. Returns 1 when a handle exists.
int createControl(ControlBase& control, const char* className, HWND parent, int id, int) {
    control.parent = parent;
    control.id = static_cast<DWORD>(id);
    if (HWND item = GetDlgItem(parent, id)) {
        control.own = item;
        control.exStyle = static_cast<DWORD>(GetWindowLongA(item, GWL_EXSTYLE));
        control.style = static_cast<DWORD>(GetWindowLongA(item, GWL_STYLE));
        if (control.width != 0 || control.height != 0)
            MoveWindow(item, control.x, control.y, control.width, control.height, FALSE);
    } else {
        control.own = CreateWindowExA(
            control.exStyle, className, nullptr, control.style, control.x, control.y, control.width,
            control.height, parent,
            reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(static_cast<DWORD>(id))), nullptr, nullptr);
    }
    return control.own != nullptr ? 1 : 0;
}

BYTE combinePixelByte(BYTE destination, BYTE source, DWORD flags) {
    // 0x8 inverts the source first; then only the first bit set among 0x4 (XOR), 0x1 (OR) and 0x2
    // (AND) applies. Example: destination 0xF0, source 0x3C and flags 0x9 give 0xF0 | 0xC3 = 0xF3.
    if (flags == 0) return source;
    if (flags & 0x8) source = static_cast<BYTE>(~source);
    if (flags & 0x4) return static_cast<BYTE>(destination ^ source);
    if (flags & 0x1) return static_cast<BYTE>(destination | source);
    if (flags & 0x2) return static_cast<BYTE>(destination & source);
    // Reached when only 0x8 or unlisted bits are set: the destination byte is kept.
    return destination;
}
