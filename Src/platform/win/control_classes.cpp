/*
 * Registers the layer's standard and common control window classes and supplies the helpers every
 * control procedure shares: notifying the parent through WM_COMMAND, asking it for an owner-drawn
 * item height, releasing mouse capture, the fallback font, parent-chosen colours, and plain edge
 * and fill drawing. registerStandardControls must run before any of these classes is created, and
 * InitCommonControls only forwards to it. fillSolid drops empty rectangles, so drawEdge and
 * drawSunkenField can be called on controls too small for their frame.
 */
#include "platform/win/control_classes.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/font_text.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/rect.h"
#include "platform/gdi/shapes.h"
#include "platform/sys/cp932.h"
#include "platform/win/common_controls.h"
#include "platform/win/controls_button.h"
#include "platform/win/controls_combobox.h"
#include "platform/win/controls_edit.h"
#include "platform/win/controls_listbox.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/controls_static.h"
#include "platform/win/menus.h"
#include "platform/win/message_queue.h"
#include "platform/win/owner_draw.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

void InitCommonControls() {
    platform::registerStandardControls();
}

// Each dot is a one-pixel InvertRect, so the frame shows on any background. For {0,0,6,4} the top
// and bottom rows get x = 0, 2, 4 at y = 0 and y = 3, and the side loop adds (0,2) and (5,2).
BOOL DrawFocusRect(HDC dc, const RECT* rect) {
    if (dc == nullptr || rect == nullptr) return FALSE;
    const RECT& r = *rect;
    auto dot = [&](int x, int y) {
        RECT p{x, y, x + 1, y + 1};
        InvertRect(dc, &p);
    };
    for (int x = r.left; x < r.right; x += 2) {
        dot(x, r.top);
        // On a rectangle one pixel high the bottom row is the top row, and inverting it a second
        // time would cancel the dot.
        if (r.bottom - 1 > r.top) dot(x, r.bottom - 1);
    }
    // Starts two pixels below the top so the sides keep the two-pixel spacing that the corner dots
    // of the top row set.
    for (int y = r.top + 2; y < r.bottom - 1; y += 2) {
        dot(r.left, y);
        if (r.right - 1 > r.left) dot(r.right - 1, y);
    }
    return TRUE;
}

namespace platform {

namespace {

void addClass(const char* name, WNDPROC proc, UINT style) {
    // A class that is already registered is left alone, so a repeated call keeps its first
    // procedure and style.
    if (windowSystem().findClass(name)) return;
    WNDCLASSA wc{};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    RegisterClassA(&wc);
}

} // namespace

void registerStandardControls() {
    // The button class stands for the whole set: if it exists, all the other classes are assumed
    // to be registered too.
    if (windowSystem().findClass(kButtonClassName)) return;
    addClass(kButtonClassName, buttonProc, CS_DBLCLKS | CS_PARENTDC);
    addClass(kStaticClassName, staticProc, CS_PARENTDC);
    addClass(kEditClassName, editProc, CS_DBLCLKS | CS_PARENTDC);
    addClass(kListBoxClassName, listBoxProc, CS_DBLCLKS | CS_PARENTDC);
    addClass(kComboBoxClassName, comboBoxProc, CS_DBLCLKS | CS_PARENTDC);
    addClass(kComboListClassName, comboListProc, CS_DBLCLKS | CS_SAVEBITS);
    addClass(kScrollBarClassName, scrollBarProc, CS_DBLCLKS | CS_PARENTDC);
    addClass(kTabControlClassName, tabControlProc, CS_DBLCLKS | CS_PARENTDC);
    addClass(kUpDownClassName, upDownProc, CS_PARENTDC);
    addClass(kToolbarClassName, toolbarProc, CS_DBLCLKS | CS_PARENTDC);
    addClass(kToolTipClassName, toolTipProc, CS_SAVEBITS);
    addClass(kPopupMenuClassName, popupMenuProc, CS_SAVEBITS);
}

void notifyParent(HWND control, WORD code) {
    HWND parent = GetParent(control);
    if (parent == nullptr) return;
    // MAKEWPARAM puts the control id in the low word and the notification code in the high word,
    // which is where WM_COMMAND handlers read them.
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
                 reinterpret_cast<LPARAM>(control));
}

int measureItemHeight(HWND control, UINT controlType, int height) {
    MEASUREITEMSTRUCT measure{controlType, static_cast<UINT>(GetDlgCtrlID(control)), 0, 0, 16, 0};
    SendMessageA(GetParent(control), WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
    // The result is whatever itemHeight the parent leaves in the record; only a value that is not
    // positive falls back to height.
    return measure.itemHeight > 0 ? static_cast<int>(measure.itemHeight) : height;
}

void endMouseTracking(bool& tracking) {
    if (!tracking) return;
    tracking = false;
    ReleaseCapture();
}

bool isControlWindowMessage(UINT message) {
    switch (message) {
    case WM_PAINT:
    case WM_ERASEBKGND:
    case WM_GETDLGCODE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
        return true;
    default:
        return false;
    }
}

bool isLeftButtonMessage(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_LBUTTONDBLCLK ||
           message == WM_MOUSEMOVE;
}

HFONT controlFont(HWND control) {
    if (auto f = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0))) return f;
    // Created once, on first need, and kept for the life of the process; every control without its
    // own font shares this handle.
    static HFONT font = CreateFontA(-12, 0, 0, 0, 400, 0, 0, 0, 128, 0, 0, 0, 0, sj("ＭＳ Ｐゴシック"));
    return font;
}

HBRUSH parentBrush(HWND control, HDC dc, UINT ctlColorMessage) {
    // Edit and list box backgrounds default to the window colour and every other control to the
    // face colour. Both colours are set before the parent is asked, so its WM_CTLCOLOR handler can
    // still change them.
    SetBkColor(dc, GetSysColor(ctlColorMessage == WM_CTLCOLOREDIT || ctlColorMessage == WM_CTLCOLORLISTBOX
                                   ? COLOR_WINDOW
                                   : COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    HWND parent = GetParent(control);
    if (parent == nullptr) return nullptr;
    return reinterpret_cast<HBRUSH>(SendMessageA(parent, ctlColorMessage, reinterpret_cast<WPARAM>(dc),
                                                 reinterpret_cast<LPARAM>(control)));
}

void fillSolid(HDC dc, RECT r, COLORREF colour) {
    // Empty or inverted rectangles are skipped, so the edge helpers do nothing harmful on tiny
    // rectangles.
    if (r.left >= r.right || r.top >= r.bottom) return;
    gdi::fillSolidRect(dc, r, colour);
}

void drawEdge(HDC dc, RECT r, COLORREF light, COLORREF dark) {
    fillSolid(dc, RECT{r.left, r.top, r.right, r.top + 1}, light);
    fillSolid(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, light);
    // Bottom and right are drawn after top and left, so the top-right and bottom-left corner
    // pixels end up dark.
    fillSolid(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, dark);
    fillSolid(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, dark);
}

void drawSunkenField(HDC dc, RECT r) {
    // The outer ring is shadow at top-left and highlight at bottom-right; the inner ring is black
    // at top-left and face at bottom-right, which gives a two-pixel sunken well.
    drawEdge(dc, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    drawEdge(dc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, 0x00000000,
             GetSysColor(COLOR_BTNFACE));
}

void drawFocusFrame(HDC dc, RECT r) {
    HBRUSH b = CreateSolidBrush(0x00000000);
    FrameRect(dc, &r, b);
    DeleteObject(b);
}

bool pointIn(const RECT& r, int x, int y) {
    return rectContains(r, x, y);
}

} // namespace platform
