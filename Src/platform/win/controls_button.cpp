/*
 * Implements the BUTTON window class: push, default push, check, three-state, radio, group box and
 * owner-drawn buttons, chosen by the BS_ type bits of the window style. Each window keeps a
 * ButtonState holding its check value, whether it is shown pressed, and whether a mouse press is
 * being followed with capture held. Mouse and space-bar input change pushed through setPushed,
 * which repaints at once. A completed press goes through click, which updates the check of the
 * automatic types, unchecks radio siblings and then sends BN_CLICKED. paint draws every type
 * itself except owner-drawn buttons, which the parent draws through WM_DRAWITEM.
 */
#include "platform/win/controls_button.h"

#include <algorithm>
#include <string>

#include "platform/gdi/device_context.h"
#include "platform/gdi/font_text.h"
#include "platform/gdi/shapes.h"
#include "platform/win/control_classes.h"
#include "platform/win/dialog.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/owner_draw.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

namespace platform {

namespace {

struct ButtonState {
    // One of BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE; BM_SETCHECK keeps it within that
    // range.
    WPARAM check = BST_UNCHECKED;
    // Drawn pressed; true while the mouse is down over the button or the space bar is held.
    bool pushed = false;
    // True between a left-button press and its release, while the button holds mouse capture.
    bool tracking = false;
};

DWORD typeOf(HWND w) {
    // The low bits of the style select the button type; other style bits, such as WS_GROUP, are
    // masked off.
    return static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE)) & BS_TYPEMASK;
}

bool isRadio(DWORD type) {
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

bool isCheck(DWORD type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}

// Owner-drawn: the parent draws the button on the button's own DC.
void drawOwner(HWND w, HDC dc, UINT action) {
    ButtonState* s = controlState<ButtonState>(w);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(w));
    item.itemID = 0;
    item.itemAction = action;
    // pushed becomes ODS_SELECTED; the disabled and focus states are read from the window each
    // time.
    if (s->pushed) item.itemState |= ODS_SELECTED;
    if (!IsWindowEnabled(w)) item.itemState |= ODS_DISABLED;
    if (GetFocus() == w) item.itemState |= ODS_FOCUS;
    item.hwndItem = w;
    item.hDC = dc;
    GetClientRect(w, &item.rcItem);
    // The parent draws with the control's font already chosen.
    HGDIOBJ oldFont = SelectObject(dc, controlFont(w));
    SendMessageA(GetParent(w), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    SelectObject(dc, oldFont);
}

void drawLabel(HDC dc, const std::string& text, RECT r, UINT format, bool enabled) {
    // Disabled text is embossed: a highlight copy one pixel down and to the right, then the grey
    // text over it. The text colour stays grey afterwards, so a caller sets it again before
    // drawing more.
    if (!enabled) {
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        RECT shadow{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
        DrawTextA(dc, text.c_str(), -1, &shadow, format);
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    DrawTextA(dc, text.c_str(), -1, &r, format);
}

void paint(HWND w, HDC dc, UINT action) {
    DWORD type = typeOf(w);
    if (type == BS_OWNERDRAW) {
        drawOwner(w, dc, action);
        return;
    }
    ButtonState* s = controlState<ButtonState>(w);
    RECT r;
    GetClientRect(w, &r);
    char buffer[256];
    // Text longer than 255 characters is cut short to fit the buffer.
    GetWindowTextA(w, buffer, sizeof buffer);
    std::string text = buffer;
    bool enabled = IsWindowEnabled(w) != FALSE;
    bool focus = GetFocus() == w;
    HGDIOBJ oldFont = SelectObject(dc, controlFont(w));
    // Transparent text mode lets each branch's own background fill show behind the label.
    SetBkMode(dc, TRANSPARENT);
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
        fillSolid(dc, r, GetSysColor(COLOR_BTNFACE));
        RECT face = r;
        // A default button gets an outer black frame and draws its face one pixel inside it.
        if (type == BS_DEFPUSHBUTTON) {
            drawFocusFrame(dc, r);
            face = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        }
        // Pressed, the face has one flat shadow ring. Raised, it has a highlight and black ring
        // with a face and shadow ring inside it.
        if (s->pushed) {
            drawEdge(dc, face, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
        } else {
            drawEdge(dc, face, GetSysColor(COLOR_BTNHIGHLIGHT), 0x00000000);
            drawEdge(dc, RECT{face.left + 1, face.top + 1, face.right - 1, face.bottom - 1},
                     GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNSHADOW));
        }
        // While the button is pressed, the label moves one pixel down and to the right with the
        // sunken face.
        int shift = s->pushed ? 1 : 0;
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        drawLabel(dc, text, RECT{r.left + shift, r.top + shift, r.right + shift, r.bottom + shift},
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE, enabled);
        if (focus) drawFocusFrame(dc, RECT{r.left + 4, r.top + 4, r.right - 4, r.bottom - 4});
    } else if (type == BS_GROUPBOX) {
        HBRUSH brush = parentBrush(w, dc, WM_CTLCOLORSTATIC);
        SIZE extent{};
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        // The frame's top line runs through the middle of the caption: with text 12 pixels high it
        // lies 6 pixels below the client top.
        int lineY = r.top + extent.cy / 2;
        RECT frame{r.left, lineY, r.right, r.bottom};
        // The three overlapping rings leave a shadow line with a highlight line beside it, inside
        // at top and left and outside at bottom and right, so the frame looks etched.
        drawEdge(dc, frame, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
        drawEdge(dc, RECT{frame.left + 1, frame.top + 1, frame.right, frame.bottom},
                 GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNHIGHLIGHT));
        drawEdge(dc, RECT{frame.left, frame.top, frame.right - 1, frame.bottom - 1},
                 GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
        if (!text.empty()) {
            // The caption's backing strip runs from x = 8 to 12 plus the text width and covers the
            // frame line; for text 40 wide that is 8 to 52, with the text starting at 10.
            RECT label{r.left + 8, r.top, r.left + 12 + extent.cx, r.top + extent.cy};
            if (brush != nullptr)
                FillRect(dc, &label, brush);
            else
                fillSolid(dc, label, GetSysColor(COLOR_BTNFACE));
            label.left += 2;
            drawLabel(dc, text, label, DT_LEFT | DT_TOP | DT_SINGLELINE, enabled);
        }
    } else {
        // Check boxes and radio buttons take their background from the parent's WM_CTLCOLORBTN
        // answer, or else from the face colour.
        HBRUSH brush = parentBrush(w, dc, WM_CTLCOLORBTN);
        if (brush != nullptr)
            FillRect(dc, &r, brush);
        else
            fillSolid(dc, r, GetSysColor(COLOR_BTNFACE));
        const int box = 13;
        // The 13-pixel mark is centred vertically: in a client area 20 pixels high its top is (20
        // - 13) / 2 = 3.
        int top = r.top + (r.bottom - r.top - box) / 2;
        RECT mark{r.left, top, r.left + box, top + box};
        if (isRadio(type)) {
            // A pressed radio circle is filled light grey instead of white; the stock objects
            // selected here are put back after drawing.
            HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(s->pushed ? LTGRAY_BRUSH : WHITE_BRUSH));
            HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
            Ellipse(dc, mark.left, mark.top, mark.right, mark.bottom);
            if (s->check == BST_CHECKED) {
                SelectObject(dc, GetStockObject(BLACK_BRUSH));
                // The checked dot is the circle inset 4 pixels on each side, which leaves it 5
                // pixels across.
                Ellipse(dc, mark.left + 4, mark.top + 4, mark.right - 4, mark.bottom - 4);
            }
            SelectObject(dc, oldPen);
            SelectObject(dc, oldBrush);
        } else {
            // The check box well shows the face colour while the box is pressed or indeterminate,
            // and the window colour otherwise.
            fillSolid(dc, mark,
                      s->pushed || s->check == BST_INDETERMINATE ? GetSysColor(COLOR_BTNFACE)
                                                                 : GetSysColor(COLOR_WINDOW));
            drawSunkenField(dc, mark);
            if (s->check != BST_UNCHECKED) {
                COLORREF tick = s->check == BST_INDETERMINATE ? GetSysColor(COLOR_GRAYTEXT) : 0x00000000;
                // A tick of two strokes, two pixels thick.
                for (int i = 0; i < 3; ++i)
                    fillSolid(dc,
                              RECT{mark.left + 3 + i, mark.top + 5 + i, mark.left + 4 + i, mark.top + 8 + i},
                              tick);
                for (int i = 0; i < 4; ++i)
                    fillSolid(dc,
                              RECT{mark.left + 6 + i, mark.top + 6 - i, mark.left + 7 + i, mark.top + 9 - i},
                              tick);
            }
        }
        RECT label{r.left + box + 4, r.top, r.right, r.bottom};
        drawLabel(dc, text, label, DT_LEFT | DT_VCENTER | DT_SINGLELINE, enabled);
        // The focus frame hugs the measured text, one pixel out on each side, rather than the
        // whole label rectangle; a button with no text gets no frame.
        if (focus && !text.empty()) {
            SIZE extent{};
            GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
            int ty = r.top + (r.bottom - r.top - extent.cy) / 2;
            drawFocusFrame(dc, RECT{label.left - 1, ty - 1, label.left + extent.cx + 1, ty + extent.cy + 1});
        }
    }
    SelectObject(dc, oldFont);
}

// Draws at once, the way a button shows a press before anything else happens.
void redrawNow(HWND w, UINT action) {
    // Invisible buttons are not drawn, but callers have already updated the stored state.
    if (!IsWindowVisible(w)) return;
    HDC dc = GetDC(w);
    if (dc == nullptr) return;
    paint(w, dc, action);
    ReleaseDC(w, dc);
}

void setPushed(HWND w, bool pushed) {
    ButtonState* s = controlState<ButtonState>(w);
    // An unchanged state skips the repaint, so repeated WM_MOUSEMOVE messages inside the button do
    // not redraw it.
    if (s->pushed == pushed) return;
    s->pushed = pushed;
    // ODA_SELECT tells an owner-drawn parent that only the pressed state changed.
    redrawNow(w, ODA_SELECT);
}

void setCheck(HWND w, WPARAM check) {
    ButtonState* s = controlState<ButtonState>(w);
    if (s->check == check) return;
    s->check = check;
    // A change of check is only invalidated, not drawn at once as a press is.
    InvalidateRect(w, nullptr, FALSE);
}

// The siblings of an automatic radio button's group: from the nearest WS_GROUP item at or
// before it up to the next WS_GROUP item.
void uncheckGroupOthers(HWND w) {
    HWND parent = GetParent(w);
    WindowRecord* p = windowSystem().find(parent);
    if (p == nullptr) return;
    const auto& kids = p->children;
    auto at = std::find(kids.begin(), kids.end(), w);
    if (at == kids.end()) return;
    auto first = at;
    // Walks back from the button to the nearest earlier child with WS_GROUP, or to the first child
    // when none has that style.
    while (first != kids.begin() && !(GetWindowLongA(*first, GWL_STYLE) & WS_GROUP))
        --first;
    for (auto it = first; it != kids.end(); ++it) {
        // The next child with WS_GROUP begins another group and ends the scan.
        if (it != first && (GetWindowLongA(*it, GWL_STYLE) & WS_GROUP)) break;
        if (*it == w) continue;
        char cls[16];
        GetClassNameA(*it, cls, sizeof cls);
        // Only automatic radio buttons of the BUTTON class are cleared; plain radio buttons and
        // other controls in the group keep their state.
        if (std::string_view(cls) == kButtonClassName && typeOf(*it) == BS_AUTORADIOBUTTON)
            setCheck(*it, BST_UNCHECKED);
    }
}

void click(HWND w) {
    DWORD type = typeOf(w);
    ButtonState* s = controlState<ButtonState>(w);
    if (type == BS_AUTOCHECKBOX) setCheck(w, s->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    // Cycles unchecked, checked, indeterminate and back again: 0 to 1, 1 to 2, 2 to 0.
    if (type == BS_AUTO3STATE) setCheck(w, (s->check + 1) % 3);
    if (type == BS_AUTORADIOBUTTON) {
        setCheck(w, BST_CHECKED);
        uncheckGroupOthers(w);
    }
    // BN_CLICKED goes out after the check has changed, so a parent that reads BM_GETCHECK in its
    // handler sees the new value.
    notifyParent(w, BN_CLICKED);
}

} // namespace

LRESULT buttonProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_CREATE:
        // Creates the state record up front so that later messages find it.
        controlState<ButtonState>(w);
        return 0;
    case WM_PAINT:
        return paintControl(w, [w](HDC dc) { paint(w, dc, ODA_DRAWENTIRE); });
    case WM_ERASEBKGND:
        // A nonzero answer reports the background as handled; each branch of paint draws its own
        // background.
        return 1;
    case WM_NCHITTEST:
        // A group box lets mouse hits fall through to the windows under it, so the controls it
        // frames get the clicks.
        return typeOf(w) == BS_GROUPBOX ? HTTRANSPARENT : HTCLIENT;
    case WM_GETDLGCODE: {
        DWORD type = typeOf(w);
        if (type == BS_DEFPUSHBUTTON) return 0x0010;                      // DLGC_DEFPUSHBUTTON
        if (type == BS_PUSHBUTTON || type == BS_OWNERDRAW) return 0x0020; // DLGC_UNDEFPUSHBUTTON
        if (isRadio(type)) return 0x0040;                                 // DLGC_RADIOBUTTON
        if (type == BS_GROUPBOX) return 0x0100;                           // DLGC_STATIC
        return 0x2000;                                                    // DLGC_BUTTON
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (typeOf(w) == BS_GROUPBOX) return 0;
        // Capture keeps WM_MOUSEMOVE and WM_LBUTTONUP arriving after the pointer leaves the
        // button, so releasing outside can cancel the press.
        SetCapture(w);
        SetFocus(w);
        controlState<ButtonState>(w)->tracking = true;
        setPushed(w, true);
        return 0;
    case WM_MOUSEMOVE:
        if (ButtonState* s = controlState<ButtonState>(w); s->tracking) {
            RECT r;
            GetClientRect(w, &r);
            // During a press the button shows pressed only while the pointer is over it.
            setPushed(w, pointIn(r, GET_X_LPARAM(lp), GET_Y_LPARAM(lp)));
        }
        return 0;
    case WM_LBUTTONUP: {
        ButtonState* s = controlState<ButtonState>(w);
        if (!s->tracking) return 0;
        s->tracking = false;
        ReleaseCapture();
        RECT r;
        GetClientRect(w, &r);
        bool inside = pointIn(r, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        // The button is drawn released before click sends BN_CLICKED; a release outside the button
        // ends the press with no click.
        setPushed(w, false);
        if (inside) click(w);
        return 0;
    }
    case WM_KEYDOWN:
        if (wp == VK_SPACE && typeOf(w) != BS_GROUPBOX) setPushed(w, true);
        return 0;
    case WM_KEYUP:
        // Releasing the space bar clicks only if the button is still pressed, so losing focus in
        // between, which clears pushed, cancels the click.
        if (wp == VK_SPACE && controlState<ButtonState>(w)->pushed) {
            setPushed(w, false);
            click(w);
        }
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Losing focus ends any mouse or keyboard press without a click.
        if (m == WM_KILLFOCUS) {
            ButtonState* s = controlState<ButtonState>(w);
            if (s->tracking) {
                s->tracking = false;
                ReleaseCapture();
            }
            if (s->pushed) setPushed(w, false);
        }
        // Owner-drawn buttons tell the parent at once with ODA_FOCUS; the other types repaint on
        // the next WM_PAINT.
        if (typeOf(w) == BS_OWNERDRAW)
            redrawNow(w, ODA_FOCUS);
        else
            InvalidateRect(w, nullptr, FALSE);
        return 0;
    case WM_ENABLE:
        InvalidateRect(w, nullptr, FALSE);
        return 0;
    case BM_GETCHECK:
        return static_cast<LRESULT>(controlState<ButtonState>(w)->check);
    case BM_SETCHECK: {
        DWORD type = typeOf(w);
        // Push buttons, group boxes and owner-drawn buttons ignore BM_SETCHECK.
        if (!isRadio(type) && !isCheck(type)) return 0;
        WPARAM v = wp;
        // Values out of range, and BST_INDETERMINATE on a two-state button, become BST_CHECKED:
        // sending 2 to an automatic check box checks it.
        if (v > BST_INDETERMINATE || (v == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE))
            v = BST_CHECKED;
        setCheck(w, v);
        return 0;
    }
    case BM_GETSTATE: {
        ButtonState* s = controlState<ButtonState>(w);
        // The check value sits in the low bits, with the pressed and focus bits ORed on.
        return static_cast<LRESULT>(s->check) | (s->pushed ? BST_PUSHED : 0) |
               (GetFocus() == w ? BST_FOCUS : 0);
    }
    case BM_SETSTATE:
        setPushed(w, wp != 0);
        return 0;
    case BM_SETSTYLE: {
        DWORD style = static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE));
        // Only the low 16 bits, the button style, are replaced, and the window-style bits above
        // them are kept; a nonzero lParam repaints the button.
        SetWindowLongA(w, GWL_STYLE,
                       static_cast<LONG>((style & ~0xFFFFu) | (static_cast<DWORD>(wp) & 0xFFFF)));
        if (lp) InvalidateRect(w, nullptr, TRUE);
        return 0;
    }
    case BM_CLICK:
        // A disabled button ignores BM_CLICK; otherwise the press is shown and undone before the
        // click.
        if (!IsWindowEnabled(w)) return 0;
        setPushed(w, true);
        setPushed(w, false);
        click(w);
        return 0;
    case WM_SETTEXT: {
        // The default procedure stores the text, and the invalidation makes the new caption show.
        LRESULT r = DefWindowProcA(w, m, wp, lp);
        InvalidateRect(w, nullptr, TRUE);
        return r;
    }
    default:
        return DefWindowProcA(w, m, wp, lp);
    }
}

} // namespace platform

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND item = GetDlgItem(dialog, id);
    // FALSE only when the dialog has no item with that id.
    if (item == nullptr) return FALSE;
    SendMessageA(item, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendMessageA(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    // Each id from firstId to lastId that exists gets BST_CHECKED if it is checkId and 0
    // otherwise. Missing ids are skipped, and the result is TRUE even when firstId exceeds lastId.
    for (int id = firstId; id <= lastId; ++id)
        if (HWND item = GetDlgItem(dialog, id))
            SendMessageA(item, BM_SETCHECK, id == checkId ? BST_CHECKED : 0, 0);
    return TRUE;
}
