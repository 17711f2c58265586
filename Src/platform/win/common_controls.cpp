/*
 * Implements a tab strip, an up-down spinner with an optional buddy, a toolbar and its tool-tip
 * window as window procedures, each keeping its per-window state in controlState<T>. Each control
 * reports to its parent. Tabs send WM_NOTIFY TCN_SELCHANGING and TCN_SELCHANGE, and the up-down
 * sends UDN_DELTAPOS followed by WM_VSCROLL or WM_HSCROLL. The toolbar sends WM_COMMAND and asks
 * for tip text with TTN_NEEDTEXTA. Every paint fills the whole client area itself, so
 * WM_ERASEBKGND is swallowed. Mouse presses use capture plus timers: a repeat timer for the
 * up-down, and hover and leave timers for the toolbar's tip.
 */
#include "platform/win/common_controls.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/blit.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/font_text.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/shapes.h"
#include "platform/win/control_classes.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/dialog.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

namespace platform {

namespace {

// Fills hwndFrom and idFrom from the control itself and returns the parent's answer; callers treat
// a nonzero answer as a veto.
LRESULT sendNotify(HWND from, NMHDR& header) {
    header.hwndFrom = from;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(from));
    return SendMessageA(GetParent(from), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

// ---- Tab control ----------------------------------------------------------------------------

constexpr int kTabHeight = 20;

// image is only stored and returned through TCM_GETITEMA; painting never draws it.
struct Tab {
    std::string text;
    LPARAM param = 0;
    int image = -1;
};

struct TabState {
    std::vector<Tab> tabs;
    // -1 means no tab is selected; the first insertion makes it 0.
    int current = -1;
};

// Tabs are laid out left to right from x = 2, each as wide as its text plus 16, spanning y 2 to
// kTabHeight. Texts 40 and 30 pixels wide give {2,2,58,20} and {58,2,104,20}. The control's font
// must already be selected in dc so the widths match what is painted.
std::vector<RECT> tabRects(HWND w, HDC dc) {
    auto* s = controlState<TabState>(w);
    std::vector<RECT> out;
    int x = 2;
    for (const Tab& t : s->tabs) {
        SIZE extent{};
        GetTextExtentPoint32A(dc, t.text.c_str(), static_cast<int>(t.text.size()), &extent);
        int width = extent.cx + 16;
        out.push_back(RECT{x, 2, x + width, kTabHeight});
        x += width;
    }
    return out;
}

// Gets its own DC with the control's font selected, for hit tests made outside painting; if no DC
// is available it returns no rectangles.
std::vector<RECT> tabRectsOf(HWND w) {
    std::vector<RECT> out;
    HDC dc = GetDC(w);
    if (dc == nullptr) return out;
    HGDIOBJ old = SelectObject(dc, controlFont(w));
    out = tabRects(w, dc);
    SelectObject(dc, old);
    ReleaseDC(w, dc);
    return out;
}

void paintTabs(HWND w, HDC dc) {
    auto* s = controlState<TabState>(w);
    RECT r;
    GetClientRect(w, &r);
    HGDIOBJ old = SelectObject(dc, controlFont(w));
    // The parent may supply a background brush through WM_CTLCOLORSTATIC; otherwise the strip uses
    // the button face colour.
    HBRUSH brush = parentBrush(w, dc, WM_CTLCOLORSTATIC);
    RECT strip{0, 0, r.right, kTabHeight};
    if (brush != nullptr)
        FillRect(dc, &strip, brush);
    else
        fillSolid(dc, strip, GetSysColor(COLOR_BTNFACE));
    // The panel starts one pixel above the strip's bottom so that the current tab's enlarged
    // rectangle covers the panel's top edge.
    RECT panel{0, kTabHeight - 1, r.right, r.bottom};
    fillSolid(dc, RECT{panel.left + 1, panel.top + 1, panel.right - 1, panel.bottom - 1},
              GetSysColor(COLOR_BTNFACE));
    drawEdge(dc, panel, GetSysColor(COLOR_BTNHIGHLIGHT), 0x00000000);
    auto rects = tabRects(w, dc);
    SetBkMode(dc, TRANSPARENT);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        RECT t = rects[i];
        bool current = static_cast<int>(i) == s->current;
        // The current tab grows 2 pixels to each side and upwards and 1 downwards, hiding the
        // panel edge beneath it so the tab appears joined to the page.
        if (current) t = RECT{t.left - 2, t.top - 2, t.right + 2, t.bottom + 1};
        fillSolid(dc, t, GetSysColor(COLOR_BTNFACE));
        fillSolid(dc, RECT{t.left, t.top, t.right - 1, t.top + 1}, GetSysColor(COLOR_BTNHIGHLIGHT));
        fillSolid(dc, RECT{t.left, t.top, t.left + 1, t.bottom}, GetSysColor(COLOR_BTNHIGHLIGHT));
        fillSolid(dc, RECT{t.right - 1, t.top + 1, t.right, t.bottom}, 0x00000000);
        SetTextColor(dc, IsWindowEnabled(w) ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT));
        RECT text = t;
        DrawTextA(dc, s->tabs[i].text.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (current && GetFocus() == w)
            drawFocusFrame(dc, RECT{t.left + 3, t.top + 3, t.right - 3, t.bottom - 2});
    }
    SelectObject(dc, old);
}

void selectTab(HWND w, int index, bool notify) {
    auto* s = controlState<TabState>(w);
    // An index out of range or already current does nothing, so no notification is sent for it.
    if (index < 0 || index >= static_cast<int>(s->tabs.size()) || index == s->current) return;
    if (notify) {
        NMHDR h{nullptr, 0, TCN_SELCHANGING};
        if (sendNotify(w, h) != 0) return; // the parent keeps the page
    }
    s->current = index;
    // The control is repainted before TCN_SELCHANGE, so the parent's handling of that notification
    // already sees the new current tab.
    InvalidateRect(w, nullptr, TRUE);
    if (notify) {
        NMHDR h{nullptr, 0, TCN_SELCHANGE};
        sendNotify(w, h);
    }
}

// ---- Up-down control ------------------------------------------------------------------------

constexpr UINT_PTR kRepeatTimer = 1;

struct UpDownState {
    // The default range runs from 100 down to 0, so it starts reversed; stepUpDown handles a
    // reversed range.
    int lower = 100;
    int upper = 0;
    int pos = 0;
    HWND buddy = nullptr;
    int pressed = 0; // +1 the upper arrow, -1 the lower one
};

void refreshBuddy(HWND w) {
    auto* s = controlState<UpDownState>(w);
    // The buddy's text is rewritten only under UDS_SETBUDDYINT, formatted as a signed decimal.
    if (s->buddy == nullptr || !(GetWindowLongA(w, GWL_STYLE) & UDS_SETBUDDYINT)) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", s->pos);
    SetWindowTextA(s->buddy, text);
}

// With an align style and a buddy that shares its parent, the control takes a width of at least 16
// and moves inside the buddy's right or left edge, while the buddy shrinks with a 2-pixel overlap.
// For a buddy at {10,10,110,30} with width 16 and right alignment, the buddy becomes 86 wide
// starting at 10 and the control covers 94 to 110.
void attachBuddy(HWND w, HWND buddy) {
    auto* s = controlState<UpDownState>(w);
    s->buddy = buddy;
    DWORD style = static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE));
    if (buddy == nullptr || !(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) return;
    WindowRecord* b = windowSystem().find(buddy);
    WindowRecord* self = windowSystem().find(w);
    if (b == nullptr || self == nullptr || b->parent != self->parent) return;
    int width = std::max<int>(16, self->rect.right - self->rect.left);
    RECT br = b->rect;
    int height = br.bottom - br.top;
    if (style & UDS_ALIGNRIGHT) {
        MoveWindow(buddy, br.left, br.top, std::max<int>(0, br.right - br.left - width + 2), height, TRUE);
        MoveWindow(w, br.right - width, br.top, width, height, TRUE);
    } else {
        MoveWindow(buddy, br.left + width - 2, br.top, std::max<int>(0, br.right - br.left - width + 2),
                   height, TRUE);
        MoveWindow(w, br.left, br.top, width, height, TRUE);
    }
}

void stepUpDown(HWND w, int direction) {
    auto* s = controlState<UpDownState>(w);
    // "Up" always moves towards the upper end, whichever way round the range is given.
    int delta = s->upper >= s->lower ? direction : -direction;
    NMUPDOWN n{{nullptr, 0, UDN_DELTAPOS}, s->pos, delta};
    // A nonzero reply vetoes the step. The parent may also change n.iDelta, which is read only
    // after the send.
    if (sendNotify(w, n.hdr) != 0) return;
    int lo = std::min(s->lower, s->upper), hi = std::max(s->lower, s->upper);
    int next = s->pos + n.iDelta;
    // Out of range, UDS_WRAP jumps to the opposite end; otherwise the position clamps. With range
    // 0–10 and pos 10, +1 gives 0 when wrapping, or stays at 10 and returns without any scroll
    // message.
    if (next < lo || next > hi) {
        if (GetWindowLongA(w, GWL_STYLE) & UDS_WRAP)
            next = next < lo ? hi : lo;
        else
            next = std::clamp(next, lo, hi);
    }
    if (next == s->pos) return;
    s->pos = next;
    refreshBuddy(w);
    bool horizontal = (GetWindowLongA(w, GWL_STYLE) & UDS_HORZ) != 0;
    // The new position travels in the high word of wParam, and lParam carries the control's
    // handle.
    SendMessageA(GetParent(w), horizontal ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, s->pos),
                 reinterpret_cast<LPARAM>(w));
}

void paintUpDown(HWND w, HDC dc) {
    auto* s = controlState<UpDownState>(w);
    RECT r;
    GetClientRect(w, &r);
    bool horizontal = (GetWindowLongA(w, GWL_STYLE) & UDS_HORZ) != 0;
    // The first half is the top one, or the left one when the control is laid horizontally.
    RECT first = horizontal ? RECT{0, 0, r.right / 2, r.bottom} : RECT{0, 0, r.right, r.bottom / 2};
    RECT second =
        horizontal ? RECT{r.right / 2, 0, r.right, r.bottom} : RECT{0, r.bottom / 2, r.right, r.bottom};
    COLORREF arrow = IsWindowEnabled(w) ? 0x00000000 : GetSysColor(COLOR_GRAYTEXT);
    for (int k = 0; k < 2; ++k) {
        RECT b = k == 0 ? first : second;
        bool down = (k == 0 && s->pressed > 0) || (k == 1 && s->pressed < 0);
        fillSolid(dc, b, GetSysColor(COLOR_BTNFACE));
        drawEdge(dc, b, down ? GetSysColor(COLOR_BTNSHADOW) : GetSysColor(COLOR_BTNHIGHLIGHT),
                 down ? GetSysColor(COLOR_BTNSHADOW) : 0x00000000);
        int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
        // Each arrow is drawn as three 1-pixel strips of half-widths 0, 1, 2 for the first arrow
        // and 2, 1, 0 for the second, which makes a small triangle.
        for (int i = 0; i < 3; ++i) {
            int d = k == 0 ? i : 2 - i; // the first arrow points up (or left)
            if (horizontal)
                fillSolid(dc, RECT{cx - 1 + i, cy - d, cx + i, cy + d + 1}, arrow);
            else
                fillSolid(dc, RECT{cx - d, cy - 1 + i, cx + d + 1, cy + i}, arrow);
        }
    }
}

// ---- Toolbar and tool tips --------------------------------------------------------------------

struct ToolbarState {
    // Buttons are copied by value. Every index used by the other fields and helpers refers to this
    // vector.
    std::vector<TBBUTTON> buttons;
    // Holds one image strip; button images are cut from it at iBitmap × bitmapWidth.
    HBITMAP bitmap = nullptr;
    int bitmapWidth = 16;
    int bitmapHeight = 15;
    int buttonWidth = 23;
    int buttonHeight = 22;
    // The button held down by the mouse while capture is on, or -1.
    int pressedIndex = -1;
    // The button under the cursor, which the tip belongs to, or -1.
    int hoverIndex = -1;
    // Created on the first tip shown, and destroyed with the toolbar on WM_DESTROY.
    HWND tip = nullptr;
};

// The hover timer delays showing the tip. The leave timer polls every 100 ms for the cursor
// leaving the button.
constexpr UINT_PTR kHoverTimer = 1;
constexpr UINT_PTR kLeaveTimer = 2;
constexpr int kSeparatorWidth = 8;

// Returns one rectangle per button, in the same order as the buttons. A hidden button gets an
// empty rectangle at the current x, so indexes stay aligned and the buttons after it move left. A
// separator is iBitmap pixels wide when that is positive, otherwise 8.
std::vector<RECT> buttonRects(HWND w) {
    auto* s = controlState<ToolbarState>(w);
    std::vector<RECT> out;
    int x = 0;
    for (const TBBUTTON& b : s->buttons) {
        if (b.fsState & TBSTATE_HIDDEN) {
            out.push_back(RECT{x, 0, x, 0});
            continue;
        }
        int width =
            (b.fsStyle & TBSTYLE_SEP) ? (b.iBitmap > 0 ? b.iBitmap : kSeparatorWidth) : s->buttonWidth;
        out.push_back(RECT{x, 2, x + width, 2 + s->buttonHeight});
        x += width;
    }
    return out;
}

// Marks for repaint what a button's new state changes: the button, or the whole bar when the
// button is shown or hidden (the buttons after it move).
void invalidateButton(HWND w, int index, BYTE before, BYTE after) {
    // The XOR picks out a change in the hidden bit alone.
    if (((before ^ after) & TBSTATE_HIDDEN) != 0) {
        InvalidateRect(w, nullptr, FALSE);
        return;
    }
    const RECT r = buttonRects(w)[static_cast<std::size_t>(index)];
    InvalidateRect(w, &r, FALSE);
}

// Separators are never hit; the first button whose rectangle holds the point wins.
int buttonAt(HWND w, int x, int y) {
    auto* s = controlState<ToolbarState>(w);
    auto rects = buttonRects(w);
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (!(s->buttons[i].fsStyle & TBSTYLE_SEP) && pointIn(rects[i], x, y)) return static_cast<int>(i);
    return -1;
}

// Returns the first non-separator button with that command id, so a duplicate id reaches only the
// first such button.
int indexOfCommand(HWND w, WPARAM id) {
    auto* s = controlState<ToolbarState>(w);
    for (std::size_t i = 0; i < s->buttons.size(); ++i)
        if (s->buttons[i].idCommand == static_cast<int>(id) && !(s->buttons[i].fsStyle & TBSTYLE_SEP))
            return static_cast<int>(i);
    return -1;
}

// Draws the bar; buttons wholly outside the area (the paint's update bounds) are left as they are.
void paintToolbar(HWND w, HDC dc, const RECT& area) {
    auto* s = controlState<ToolbarState>(w);
    RECT r;
    GetClientRect(w, &r);
    fillSolid(dc, r, GetSysColor(COLOR_BTNFACE));
    if (!(GetWindowLongA(w, GWL_STYLE) & CCS_NODIVIDER))
        fillSolid(dc, RECT{0, 0, r.right, 1}, GetSysColor(COLOR_BTNHIGHLIGHT));
    auto rects = buttonRects(w);
    // A memory DC holding the image strip is made only when a bitmap has been added.
    HDC source = s->bitmap ? CreateCompatibleDC(dc) : nullptr;
    HGDIOBJ oldBitmap = source ? SelectObject(source, s->bitmap) : nullptr;
    for (std::size_t i = 0; i < s->buttons.size(); ++i) {
        const TBBUTTON& b = s->buttons[i];
        RECT br = rects[i];
        // Hidden buttons and empty rectangles are skipped.
        if ((b.fsState & TBSTATE_HIDDEN) || br.left >= br.right) continue;
        if (br.right <= area.left || br.left >= area.right || br.bottom <= area.top || br.top >= area.bottom)
            continue;
        if (b.fsStyle & TBSTYLE_SEP) {
            int x = (br.left + br.right) / 2;
            fillSolid(dc, RECT{x - 1, br.top + 2, x, br.bottom - 2}, GetSysColor(COLOR_BTNSHADOW));
            fillSolid(dc, RECT{x, br.top + 2, x + 1, br.bottom - 2}, GetSysColor(COLOR_BTNHIGHLIGHT));
            continue;
        }
        bool down = (b.fsState & (TBSTATE_PRESSED | TBSTATE_CHECKED)) != 0;
        bool enabled = (b.fsState & TBSTATE_ENABLED) != 0;
        if (down)
            drawEdge(dc, br, 0x00000000, GetSysColor(COLOR_BTNHIGHLIGHT));
        else
            drawEdge(dc, br, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
        // A pressed or checked button draws its image 1 pixel down and to the right.
        int shift = down ? 1 : 0;
        int ix = br.left + (br.right - br.left - s->bitmapWidth) / 2 + shift;
        int iy = br.top + (br.bottom - br.top - s->bitmapHeight) / 2 + shift;
        // The image's x offset in the strip is iBitmap × bitmapWidth; image 3 at width 16 starts
        // at x 48. A negative iBitmap draws no image.
        if (source != nullptr && b.iBitmap >= 0)
            BitBlt(dc, ix, iy, s->bitmapWidth, s->bitmapHeight, source, b.iBitmap * s->bitmapWidth, 0,
                   SRCCOPY);
        if (!enabled) {
            // Greyed: every other pixel of the picture covered by the face.
            gdi::setCheckerPixels(dc, RECT{ix, iy, ix + s->bitmapWidth, iy + s->bitmapHeight},
                                  GetSysColor(COLOR_BTNFACE));
        }
    }
    // The strip's bitmap is selected out before the DC is deleted, so the bitmap is not left
    // inside a deleted DC.
    if (source != nullptr) {
        SelectObject(source, oldBitmap);
        DeleteDC(source);
    }
}

void hideTip(HWND w) {
    auto* s = controlState<ToolbarState>(w);
    // Stops the leave timer as well, so no poll runs while no tip is shown.
    KillTimer(w, kLeaveTimer);
    if (s->tip != nullptr) ShowWindow(s->tip, SW_HIDE);
}

void showTip(HWND w) {
    auto* s = controlState<ToolbarState>(w);
    int index = s->hoverIndex;
    if (index < 0 || index >= static_cast<int>(s->buttons.size())) return;
    // The tip is made again if it was destroyed, owned by the toolbar's top-level window.
    if (s->tip == nullptr || !IsWindow(s->tip))
        s->tip =
            CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kToolTipClassName, "", WS_POPUP | WS_BORDER, 0,
                            0, 10, 10, topLevelOf(w), nullptr, nullptr, nullptr);
    if (s->tip == nullptr) return;
    NMTTDISPINFOA info{};
    info.hdr.code = TTN_NEEDTEXTA;
    // The text pointer starts at the structure's own buffer; the parent may fill that buffer or
    // point the field at its own string.
    info.lpszText = info.szText;
    // The request names the button's command, as the parent knows its buttons by command.
    info.hdr.hwndFrom = s->tip;
    info.hdr.idFrom = static_cast<UINT_PTR>(s->buttons[static_cast<std::size_t>(index)].idCommand);
    SendMessageA(GetParent(w), WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
    const char* text = info.lpszText;
    // Text given as a resource id, or an empty string, shows no tip.
    if (text == nullptr || IS_INTRESOURCE(text) || text[0] == '\0') return;
    SetWindowTextA(s->tip, text);
    HDC dc = GetDC(s->tip);
    SIZE extent{};
    if (dc != nullptr) {
        HGDIOBJ old = SelectObject(dc, controlFont(w));
        GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &extent);
        SelectObject(dc, old);
        ReleaseDC(s->tip, dc);
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    // The window is sized to the text extent plus 8 by 4 and placed 20 pixels below the cursor.
    MoveWindow(s->tip, cursor.x, cursor.y + 20, extent.cx + 8, extent.cy + 4, TRUE);
    SetWindowPos(s->tip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // From here on the leave timer polls every 100 ms until the cursor leaves the button.
    SetTimer(w, kLeaveTimer, 100, nullptr);
}

bool cursorOverButton(HWND w, int index) {
    POINT p{};
    GetCursorPos(&p);
    // A window lying over the toolbar counts as not over the button, even inside the button's
    // rectangle.
    if (WindowFromPoint(p) != w) return false;
    ScreenToClient(w, &p);
    return buttonAt(w, p.x, p.y) == index;
}

} // namespace

// Answers the tab messages from TabState and passes any other message to DefWindowProcA.
LRESULT tabControlProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    auto* s = controlState<TabState>(w);
    switch (m) {
    case WM_PAINT:
        return paintControl(w, [w](HDC dc) { paintTabs(w, dc); });
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN: {
        auto rects = tabRectsOf(w);
        for (std::size_t i = 0; i < rects.size(); ++i)
            if (pointIn(rects[i], GET_X_LPARAM(lp), GET_Y_LPARAM(lp))) {
                // Focus is set before selecting, so the repaint triggered by the selection draws
                // the focus frame on the new tab.
                SetFocus(w);
                selectTab(w, static_cast<int>(i), true);
                break;
            }
        return 0;
    }
    case WM_NCHITTEST: {
        // Only the tabs take the mouse: the pages that lie over the control's body are its
        // siblings and get their clicks.
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        ScreenToClient(w, &p);
        for (const RECT& r : tabRectsOf(w))
            if (pointIn(r, p.x, p.y)) return HTCLIENT;
        return HTTRANSPARENT;
    }
    case WM_KEYDOWN:
        // The arrow keys move to the neighbouring tab; selectTab ignores the ends, so the
        // selection does not wrap.
        if (wp == static_cast<WPARAM>(VK_LEFT)) selectTab(w, s->current - 1, true);
        if (wp == static_cast<WPARAM>(VK_RIGHT)) selectTab(w, s->current + 1, true);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        // The focus frame lies on the current tab: only the strip paints again, so that the pages
        // over the control's body are not painted over.
        RECT strip{};
        GetClientRect(w, &strip);
        // The repaint covers tab height + 1 rows so that the current tab's extra bottom pixel is
        // included.
        strip.bottom = std::min<LONG>(strip.bottom, kTabHeight + 1);
        InvalidateRect(w, &strip, FALSE);
        return 0;
    }
    case TCM_GETITEMCOUNT:
        return static_cast<LRESULT>(s->tabs.size());
    case TCM_INSERTITEMA: {
        auto* item = reinterpret_cast<const TCITEMA*>(lp);
        if (item == nullptr) return -1;
        Tab t;
        if ((item->mask & TCIF_TEXT) && item->pszText) t.text = item->pszText;
        if (item->mask & TCIF_PARAM) t.param = item->lParam;
        if (item->mask & TCIF_IMAGE) t.image = item->iImage;
        // The insert position is clamped, so wp 99 with 3 tabs appends at index 3, which is
        // returned.
        int at = std::clamp(static_cast<int>(wp), 0, static_cast<int>(s->tabs.size()));
        s->tabs.insert(s->tabs.begin() + at, t);
        // When the insert lands at or before the current tab, current moves up with it so the same
        // tab stays selected. Current 1 with an insert at 0 becomes 2.
        if (s->current < 0)
            s->current = 0;
        else if (s->current >= at && s->tabs.size() > 1)
            ++s->current;
        InvalidateRect(w, nullptr, TRUE);
        return at;
    }
    case TCM_SETITEMA:
    case TCM_GETITEMA: {
        auto* item = reinterpret_cast<TCITEMA*>(lp);
        int i = static_cast<int>(wp);
        if (item == nullptr || i < 0 || i >= static_cast<int>(s->tabs.size())) return FALSE;
        Tab& t = s->tabs[static_cast<std::size_t>(i)];
        if (m == TCM_SETITEMA) {
            if ((item->mask & TCIF_TEXT) && item->pszText) t.text = item->pszText;
            if (item->mask & TCIF_PARAM) t.param = item->lParam;
            InvalidateRect(w, nullptr, TRUE);
        } else {
            // The copy is cut to cchTextMax - 1 bytes and always terminated; a cchTextMax of 0
            // copies nothing.
            if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
                std::size_t n =
                    std::min<std::size_t>(t.text.size(), static_cast<std::size_t>(item->cchTextMax) - 1);
                std::memcpy(item->pszText, t.text.data(), n);
                item->pszText[n] = '\0';
            }
            if (item->mask & TCIF_PARAM) item->lParam = t.param;
            if (item->mask & TCIF_IMAGE) item->iImage = t.image;
        }
        return TRUE;
    }
    case TCM_DELETEITEM: {
        int i = static_cast<int>(wp);
        if (i < 0 || i >= static_cast<int>(s->tabs.size())) return FALSE;
        s->tabs.erase(s->tabs.begin() + i);
        // Deleting the last tab moves current back by one; deleting the only tab leaves it at -1.
        if (s->current >= static_cast<int>(s->tabs.size())) s->current = static_cast<int>(s->tabs.size()) - 1;
        InvalidateRect(w, nullptr, TRUE);
        return TRUE;
    }
    case TCM_DELETEALLITEMS:
        s->tabs.clear();
        s->current = -1;
        InvalidateRect(w, nullptr, TRUE);
        return TRUE;
    case TCM_GETCURSEL:
        return s->current;
    case TCM_SETCURSEL: {
        // Unlike a click, this selects without sending notifications. It returns the previous
        // index, or -1 for an index out of range.
        int old = s->current;
        int i = static_cast<int>(wp);
        if (i < 0 || i >= static_cast<int>(s->tabs.size())) return -1;
        s->current = i;
        InvalidateRect(w, nullptr, TRUE);
        return old;
    }
    case TCM_GETITEMRECT: {
        auto rects = tabRectsOf(w);
        int i = static_cast<int>(wp);
        if (lp == 0 || i < 0 || i >= static_cast<int>(rects.size())) return FALSE;
        *reinterpret_cast<RECT*>(lp) = rects[static_cast<std::size_t>(i)];
        return TRUE;
    }
    case TCM_ADJUSTRECT: {
        auto* r = reinterpret_cast<RECT*>(lp);
        if (r == nullptr) return 0;
        // A nonzero wp grows a display rectangle into the window rectangle; a zero wp shrinks it
        // by the strip and borders. A window of {0,0,200,150} gives a display area of
        // {2,21,198,148}.
        if (wp) { // display rectangle to window rectangle
            r->left -= 2;
            r->right += 2;
            r->top -= kTabHeight + 1;
            r->bottom += 2;
        } else {
            r->left += 2;
            r->right -= 2;
            r->top += kTabHeight + 1;
            r->bottom -= 2;
        }
        return 0;
    }
    default:
        return DefWindowProcA(w, m, wp, lp);
    }
}

// Answers the up-down messages from UpDownState and passes any other message to DefWindowProcA.
LRESULT upDownProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    auto* s = controlState<UpDownState>(w);
    switch (m) {
    case WM_CREATE:
        // UDS_AUTOBUDDY takes the previous window in the z-order as the buddy.
        if (GetWindowLongA(w, GWL_STYLE) & UDS_AUTOBUDDY) attachBuddy(w, GetWindow(w, GW_HWNDPREV));
        return 0;
    case WM_PAINT:
        return paintControl(w, [w](HDC dc) { paintUpDown(w, dc); });
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        RECT r;
        GetClientRect(w, &r);
        bool horizontal = (GetWindowLongA(w, GWL_STYLE) & UDS_HORZ) != 0;
        // The top arrow (or, laid horizontally, the right one) counts up.
        bool up = horizontal ? GET_X_LPARAM(lp) >= r.right / 2 : GET_Y_LPARAM(lp) < r.bottom / 2;
        s->pressed = up ? 1 : -1;
        SetCapture(w);
        InvalidateRect(w, nullptr, FALSE);
        stepUpDown(w, s->pressed);
        // The parent's handling inside stepUpDown may destroy the control, so the timer is armed
        // only while the window still exists. The first delay is kRepeatDelayMs; later ticks use
        // kRepeatMs.
        if (IsWindow(w)) SetTimer(w, kRepeatTimer, kRepeatDelayMs, nullptr);
        return 0;
    }
    case WM_TIMER: {
        if (wp != kRepeatTimer) return 0;
        // The timer is killed and re-armed on each tick, so only one is ever pending.
        KillTimer(w, kRepeatTimer);
        if (s->pressed == 0 || !(GetAsyncKeyState(VK_LBUTTON) & 0x8000)) return 0;
        // Held, the arrow repeats while the mouse stays on it.
        POINT p{};
        GetCursorPos(&p);
        ScreenToClient(w, &p);
        RECT r;
        GetClientRect(w, &r);
        bool horizontal = (GetWindowLongA(w, GWL_STYLE) & UDS_HORZ) != 0;
        bool onUp = horizontal ? p.x >= r.right / 2 : p.y < r.bottom / 2;
        // The value steps only while the cursor is over the pressed arrow. The timer keeps running
        // anyway, so moving back onto the arrow resumes the repeat.
        if (pointIn(r, p.x, p.y) && onUp == (s->pressed > 0)) stepUpDown(w, s->pressed);
        if (IsWindow(w)) SetTimer(w, kRepeatTimer, kRepeatMs, nullptr);
        return 0;
    }
    case WM_LBUTTONUP:
        KillTimer(w, kRepeatTimer);
        if (s->pressed != 0) {
            s->pressed = 0;
            ReleaseCapture();
            InvalidateRect(w, nullptr, FALSE);
            bool horizontal = (GetWindowLongA(w, GWL_STYLE) & UDS_HORZ) != 0;
            // SB_ENDSCROLL, carrying the final position, ends the sequence of SB_THUMBPOSITION
            // messages.
            SendMessageA(GetParent(w), horizontal ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, s->pos),
                         reinterpret_cast<LPARAM>(w));
        }
        return 0;
    case WM_ENABLE:
        InvalidateRect(w, nullptr, FALSE);
        return 0;
    case UDM_SETRANGE:
        // upper comes from the low word and lower from the high word, each sign-extended from 16
        // bits. A new range does not re-clamp pos.
        s->upper = static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lp)));
        s->lower = static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lp)));
        return 0;
    case UDM_GETRANGE:
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(s->upper), static_cast<WORD>(s->lower)));
    case UDM_SETPOS: {
        int old = s->pos;
        int lo = std::min(s->lower, s->upper), hi = std::max(s->lower, s->upper);
        // The requested position is read as a signed 16-bit value and clamped into the range; the
        // old position is returned.
        s->pos =
            std::clamp(static_cast<int>(static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lp)))), lo, hi);
        refreshBuddy(w);
        return old;
    }
    case UDM_GETPOS:
        // The position goes in the low word, with the high word left 0.
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(s->pos), 0));
    case UDM_SETBUDDY: {
        HWND old = s->buddy;
        // Attaching may move and resize both windows; the previous buddy is returned.
        attachBuddy(w, reinterpret_cast<HWND>(wp));
        return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(s->buddy);
    default:
        return DefWindowProcA(w, m, wp, lp);
    }
}

// Answers the toolbar messages from ToolbarState and passes any other message to DefWindowProcA.
LRESULT toolbarProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    auto* s = controlState<ToolbarState>(w);
    // Sets or clears one state bit on the button with command id; returns FALSE for an unknown id,
    // and repaints only when the byte actually changed.
    auto setState = [&](WPARAM id, BYTE bit, bool on) -> LRESULT {
        int i = indexOfCommand(w, id);
        if (i < 0) return FALSE;
        BYTE& state = s->buttons[static_cast<std::size_t>(i)].fsState;
        BYTE next = on ? static_cast<BYTE>(state | bit) : static_cast<BYTE>(state & ~bit);
        if (next != state) {
            const BYTE before = state;
            state = next;
            invalidateButton(w, i, before, next);
        }
        return TRUE;
    };
    // Returns -1 for an unknown command id, otherwise TRUE or FALSE for the bit.
    auto hasState = [&](WPARAM id, BYTE bit) -> LRESULT {
        int i = indexOfCommand(w, id);
        return i < 0 ? -1 : ((s->buttons[static_cast<std::size_t>(i)].fsState & bit) ? TRUE : FALSE);
    };
    switch (m) {
    case WM_DESTROY:
        if (s->tip != nullptr && IsWindow(s->tip)) DestroyWindow(s->tip);
        s->tip = nullptr;
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        // The update bounds are passed on so that buttons outside them are not redrawn.
        if (dc != nullptr) paintToolbar(w, dc, ps.rcPaint);
        EndPaint(w, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEMOVE: {
        int at = buttonAt(w, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        // Moving to another button, or off all buttons, hides the tip and restarts the hover
        // delay.
        if (at != s->hoverIndex) {
            s->hoverIndex = at;
            hideTip(w);
            KillTimer(w, kHoverTimer);
            if (at >= 0) SetTimer(w, kHoverTimer, kToolTipDelayMs, nullptr);
        }
        // While a button is held, it looks pressed only while the cursor is over it. Capture keeps
        // the moves arriving when the cursor is outside.
        if (s->pressedIndex >= 0) {
            bool over = at == s->pressedIndex;
            BYTE& state = s->buttons[static_cast<std::size_t>(s->pressedIndex)].fsState;
            BYTE next = over ? static_cast<BYTE>(state | TBSTATE_PRESSED)
                             : static_cast<BYTE>(state & ~TBSTATE_PRESSED);
            if (next != state) {
                state = next;
                InvalidateRect(w, nullptr, FALSE);
            }
        }
        return 0;
    }
    case WM_TIMER:
        if (wp == kHoverTimer) {
            KillTimer(w, kHoverTimer);
            // The tip appears only when no button is held and the cursor is still over the same
            // button.
            if (s->pressedIndex < 0 && s->hoverIndex >= 0 && cursorOverButton(w, s->hoverIndex)) showTip(w);
        } else if (wp == kLeaveTimer) {
            // Clearing hoverIndex means the next move onto a button starts the hover delay again.
            if (!cursorOverButton(w, s->hoverIndex)) {
                s->hoverIndex = -1;
                hideTip(w);
            }
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        hideTip(w);
        KillTimer(w, kHoverTimer);
        int at = buttonAt(w, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        // Clicks on a separator, on empty space or on a disabled button are ignored.
        if (at < 0 || !(s->buttons[static_cast<std::size_t>(at)].fsState & TBSTATE_ENABLED)) return 0;
        s->pressedIndex = at;
        s->buttons[static_cast<std::size_t>(at)].fsState |= TBSTATE_PRESSED;
        SetCapture(w);
        InvalidateRect(w, nullptr, FALSE);
        return 0;
    }
    case WM_LBUTTONUP: {
        int index = s->pressedIndex;
        if (index < 0) return 0;
        s->pressedIndex = -1;
        ReleaseCapture();
        TBBUTTON& b = s->buttons[static_cast<std::size_t>(index)];
        b.fsState &= static_cast<BYTE>(~TBSTATE_PRESSED);
        InvalidateRect(w, nullptr, FALSE);
        // Releasing away from the pressed button cancels it, and no command is sent.
        if (buttonAt(w, GET_X_LPARAM(lp), GET_Y_LPARAM(lp)) != index) return 0;
        // A check button toggles before WM_COMMAND is sent, so the parent already sees the new
        // state.
        if (b.fsStyle & TBSTYLE_CHECK) b.fsState ^= TBSTATE_CHECKED;
        // The command travels with a high word of 0 and the toolbar's handle in lParam.
        SendMessageA(GetParent(w), WM_COMMAND, MAKEWPARAM(b.idCommand, 0), reinterpret_cast<LPARAM>(w));
        return 0;
    }
    case TB_BUTTONSTRUCTSIZE:
    // Both messages are accepted and change nothing.
    case TB_AUTOSIZE:
        return 0;
    case TB_SETBITMAPSIZE:
        // Only later paints use the new image size; nothing is invalidated here.
        s->bitmapWidth = LOWORD(static_cast<std::uintptr_t>(lp));
        s->bitmapHeight = HIWORD(static_cast<std::uintptr_t>(lp));
        return TRUE;
    case TB_SETBUTTONSIZE:
        s->buttonWidth = LOWORD(static_cast<std::uintptr_t>(lp));
        s->buttonHeight = HIWORD(static_cast<std::uintptr_t>(lp));
        InvalidateRect(w, nullptr, FALSE);
        return TRUE;
    case TB_ADDBITMAP: {
        auto* add = reinterpret_cast<const TBADDBITMAP*>(lp);
        if (add == nullptr || add->hInst != nullptr) return -1; // only bitmaps given by handle
        // A later call replaces the earlier bitmap rather than adding images to it.
        s->bitmap = reinterpret_cast<HBITMAP>(add->nID);
        InvalidateRect(w, nullptr, FALSE);
        return 0;
    }
    case TB_ADDBUTTONSA: {
        auto* buttons = reinterpret_cast<const TBBUTTON*>(lp);
        if (buttons == nullptr) return FALSE;
        // Exactly wp structures are copied from lp and appended at the end.
        for (WPARAM i = 0; i < wp; ++i)
            s->buttons.push_back(buttons[i]);
        InvalidateRect(w, nullptr, FALSE);
        return TRUE;
    }
    case TB_DELETEBUTTON: {
        // wp is a button index, not a command id.
        if (wp >= s->buttons.size()) return FALSE;
        s->buttons.erase(s->buttons.begin() + static_cast<std::ptrdiff_t>(wp));
        InvalidateRect(w, nullptr, FALSE);
        return TRUE;
    }
    case TB_BUTTONCOUNT:
        return static_cast<LRESULT>(s->buttons.size());
    case TB_COMMANDTOINDEX:
        return indexOfCommand(w, wp);
    case TB_ENABLEBUTTON:
        // The bit is set when the low word of lp is nonzero and cleared otherwise.
        return setState(wp, TBSTATE_ENABLED, LOWORD(static_cast<std::uintptr_t>(lp)) != 0);
    case TB_CHECKBUTTON:
        return setState(wp, TBSTATE_CHECKED, LOWORD(static_cast<std::uintptr_t>(lp)) != 0);
    case TB_PRESSBUTTON:
        return setState(wp, TBSTATE_PRESSED, LOWORD(static_cast<std::uintptr_t>(lp)) != 0);
    case TB_HIDEBUTTON:
        return setState(wp, TBSTATE_HIDDEN, LOWORD(static_cast<std::uintptr_t>(lp)) != 0);
    case TB_ISBUTTONENABLED:
        return hasState(wp, TBSTATE_ENABLED);
    case TB_ISBUTTONCHECKED:
        return hasState(wp, TBSTATE_CHECKED);
    case TB_ISBUTTONPRESSED:
        return hasState(wp, TBSTATE_PRESSED);
    case TB_ISBUTTONHIDDEN:
        return hasState(wp, TBSTATE_HIDDEN);
    case TB_GETSTATE: {
        int i = indexOfCommand(w, wp);
        // Returns the whole state byte, or -1 for an unknown command id.
        return i < 0 ? -1 : s->buttons[static_cast<std::size_t>(i)].fsState;
    }
    case TB_SETSTATE: {
        int i = indexOfCommand(w, wp);
        if (i < 0) return FALSE;
        // A state set again as it is changes no pixel: the bar is not repainted for it.
        BYTE& state = s->buttons[static_cast<std::size_t>(i)].fsState;
        // The whole state is replaced by the low byte of lp's low word.
        const auto next = static_cast<BYTE>(LOWORD(static_cast<std::uintptr_t>(lp)));
        if (next != state) {
            const BYTE before = state;
            state = next;
            invalidateButton(w, i, before, next);
        }
        return TRUE;
    }
    case TB_GETITEMRECT: {
        auto rects = buttonRects(w);
        // wp is a button index; hidden buttons yield their empty rectangle.
        if (lp == 0 || wp >= rects.size()) return FALSE;
        *reinterpret_cast<RECT*>(lp) = rects[wp];
        return TRUE;
    }
    case TB_GETTOOLTIPS:
        // Null until the first tip has been shown.
        return reinterpret_cast<LRESULT>(s->tip);
    default:
        return DefWindowProcA(w, m, wp, lp);
    }
}

// Paints its window text centred on a solid fill with the toolbar-style control font; & is drawn
// as-is.
LRESULT toolTipProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_PAINT:
        return paintControl(w, [w](HDC dc) {
            RECT r;
            GetClientRect(w, &r);
            fillSolid(dc, r, 0x00E1FFFF);
            char text[256];
            // At most 255 bytes of the text are drawn.
            GetWindowTextA(w, text, sizeof text);
            HGDIOBJ old = SelectObject(dc, controlFont(w));
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, 0x00000000);
            DrawTextA(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            SelectObject(dc, old);
        });
    case WM_ERASEBKGND:
        return 1;
    case WM_SETTEXT: {
        // The default procedure stores the text, then the window repaints to show it.
        LRESULT r = DefWindowProcA(w, m, wp, lp);
        InvalidateRect(w, nullptr, FALSE);
        return r;
    }
    default:
        return DefWindowProcA(w, m, wp, lp);
    }
}

} // namespace platform
