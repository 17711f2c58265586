// What the standard controls of the layer share: their registration, the state each keeps with its
// window, the notifications to the parent and the plain look they draw in.
#pragma once

#include <memory>

#include "platform/gdi/gdi_types.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/window_system.h"

// WM_CTLCOLOR answers and the like may name a brush by handle.
using HBRUSH_RESULT = LRESULT;

// Starts the common controls (tab control, up-down, toolbar, tool tips). They are registered with
// the standard classes anyway; the call stays for the game's start-up.
void InitCommonControls();

// Inverts every other pixel of the rectangle's outline; drawing it twice takes it away again.
BOOL DrawFocusRect(HDC dc, const RECT* rect);

namespace platform {

// Registers "BUTTON", "STATIC", "EDIT", "LISTBOX", "COMBOBOX", "SCROLLBAR" and the common controls
// when they are not registered yet (the window system forgets classes when it starts afresh).
void registerStandardControls();

// A press held on a scroll arrow, a scroll track or an up-down arrow repeats its step: first after
// kRepeatDelayMs, then every kRepeatMs, for as long as the mouse stays on the part it pressed.
inline constexpr UINT kRepeatDelayMs = 400;
inline constexpr UINT kRepeatMs = 50;

// The control's own record, made on first use and released with the window. A control whose
// window went away while it was telling its parent something reads an empty record from then on.
template <typename T> T* controlState(HWND window) {
    WindowRecord* w = windowSystem().find(window);
    if (w == nullptr) {
        static T gone;
        gone = T{};
        return &gone;
    }
    if (!w->control) w->control = std::make_shared<T>();
    return static_cast<T*>(w->control.get());
}

// Answers WM_PAINT: paint(dc) between BeginPaint and EndPaint, when a DC was given.
template <typename Paint> LRESULT paintControl(HWND window, Paint paint) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (dc != nullptr) paint(dc);
    EndPaint(window, &ps);
    return 0;
}

// WM_COMMAND (id, code) with the control as lParam, sent to the parent.
void notifyParent(HWND control, WORD code);
// The item height an owner-drawn list or combo box (control type ODT_LISTBOX or ODT_COMBOBOX) gets
// from its parent with WM_MEASUREITEM; the height it has when the parent gives none.
int measureItemHeight(HWND control, UINT controlType, int height);
// Ends a press the control followed with the mouse captured (nothing when it followed none).
void endMouseTracking(bool& tracking);

// The message families the list, combo and edit procedures route alike: the control's window
// itself (WM_PAINT, WM_ERASEBKGND, WM_GETDLGCODE, WM_SETFOCUS, WM_KILLFOCUS, WM_ENABLE), and the
// left button with the mouse moving under it (WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
// WM_MOUSEMOVE).
bool isControlWindowMessage(UINT message);
bool isLeftButtonMessage(UINT message);
// The font set with WM_SETFONT, else the layer's dialog font.
HFONT controlFont(HWND control);
// Asks the parent for its colours (WM_CTLCOLORxxx); the brush it gives fills the background, else
// the face colour does.
HBRUSH parentBrush(HWND control, HDC dc, UINT ctlColorMessage);

void fillSolid(HDC dc, RECT r, COLORREF colour);
// A raised (or, with light and dark swapped, sunken) one-pixel edge.
void drawEdge(HDC dc, RECT r, COLORREF light, COLORREF dark);
// The two-pixel sunken field of edits, lists and combo boxes.
void drawSunkenField(HDC dc, RECT r);
// A dotted-looking focus frame (drawn solid in this plain look).
void drawFocusFrame(HDC dc, RECT r);
bool pointIn(const RECT& r, int x, int y);

} // namespace platform
