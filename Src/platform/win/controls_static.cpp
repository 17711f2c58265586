/*
 * Paints the STATIC control and handles its messages. paint chooses by the type in the low five
 * style bits: rectangle types are filled, frame types outlined, an owner-drawn static is handed to
 * its parent through WM_DRAWITEM, and every other type draws its text over the parent's
 * WM_CTLCOLORSTATIC brush. Changes of text or enabled state invalidate the control, so the next
 * WM_PAINT shows them.
 */
#include "platform/win/controls_static.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/font_text.h"
#include "platform/gdi/shapes.h"
#include "platform/win/control_classes.h"
#include "platform/win/message_queue.h"
#include "platform/win/owner_draw.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

namespace platform {

namespace {

void paint(HWND w, HDC dc) {
    DWORD style = static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE));
    // The type is a value within the mask, not a set of flags, so exactly one case applies.
    DWORD type = style & SS_TYPEMASK;
    RECT r;
    GetClientRect(w, &r);
    switch (type) {
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT:
        fillSolid(dc, r,
                  type == SS_BLACKRECT  ? 0x00000000
                  : type == SS_GRAYRECT ? GetSysColor(COLOR_BTNSHADOW)
                                        : GetSysColor(COLOR_BTNHIGHLIGHT));
        return;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME: {
        COLORREF c = type == SS_BLACKFRAME  ? 0x00000000
                     : type == SS_GRAYFRAME ? GetSysColor(COLOR_BTNSHADOW)
                                            : GetSysColor(COLOR_BTNHIGHLIGHT);
        drawEdge(dc, r, c, c);
        return;
    }
    case SS_OWNERDRAW: {
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_STATIC;
        item.CtlID = static_cast<UINT>(GetDlgCtrlID(w));
        item.itemAction = ODA_DRAWENTIRE;
        // ODS_DISABLED is the only state reported; itemID, itemData and the rest stay zero.
        if (!IsWindowEnabled(w)) item.itemState |= ODS_DISABLED;
        item.hwndItem = w;
        item.hDC = dc;
        item.rcItem = r;
        // The parent draws with the control's font already chosen.
        HGDIOBJ oldFont = SelectObject(dc, controlFont(w));
        SendMessageA(GetParent(w), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
        SelectObject(dc, oldFont);
        return;
    }
    default:
        break;
    }
    HGDIOBJ oldFont = SelectObject(dc, controlFont(w));
    // With no brush from the parent, the background is the button face colour.
    HBRUSH brush = parentBrush(w, dc, WM_CTLCOLORSTATIC);
    if (brush != nullptr)
        FillRect(dc, &r, brush);
    else
        fillSolid(dc, r, GetSysColor(COLOR_BTNFACE));
    if (style & SS_SUNKEN) {
        drawEdge(dc, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        // The sunken edge is one pixel wide, so the text area shrinks by one pixel on each side.
        r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    // The text is read into a fixed 1024-byte buffer.
    char text[1024];
    GetWindowTextA(w, text, sizeof text);
    UINT format = type == SS_CENTER ? DT_CENTER : type == SS_RIGHT ? DT_RIGHT : DT_LEFT;
    if (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP)
        format |= DT_SINGLELINE;
    else
        format |= DT_WORDBREAK;
    // SS_CENTERIMAGE turns off word wrap and draws a single line centred vertically.
    if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    if (!IsWindowEnabled(w)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, text, -1, &r, format);
    SelectObject(dc, oldFont);
}

} // namespace

LRESULT staticProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_PAINT:
        return paintControl(w, [w](HDC dc) { paint(w, dc); });
    case WM_ERASEBKGND:
        return 1;
    case WM_NCHITTEST:
        // Without SS_NOTIFY the control is transparent to hit testing, so clicks go to whatever
        // lies beneath it.
        return (GetWindowLongA(w, GWL_STYLE) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (GetWindowLongA(w, GWL_STYLE) & SS_NOTIFY)
            notifyParent(w, m == WM_LBUTTONDOWN ? STN_CLICKED : STN_DBLCLK);
        return 0;
    case WM_SETTEXT:
    case WM_ENABLE: {
        LRESULT r = DefWindowProcA(w, m, wp, lp);
        // Erasing is requested as well, so text that got shorter leaves nothing behind.
        InvalidateRect(w, nullptr, TRUE);
        return m == WM_SETTEXT ? r : 0;
    }
    default:
        return DefWindowProcA(w, m, wp, lp);
    }
}

} // namespace platform
