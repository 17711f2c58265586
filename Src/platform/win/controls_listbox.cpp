/*
 * Runs a list box whose rows are kept in a per-window ListState: a vector of items, the current
 * row, the anchor, the top row and the row height. listBoxProc sorts each message into a family
 * handler. Mouse presses, drags and arrow keys reach clickRow, which applies the single, multiple
 * or extended selection rules and sends LBN_SELCHANGE under LBS_NOTIFY. Scrolling changes only the
 * top row, through setTop, which clamps it and updates the scroll bar. Painting draws the rows
 * from the top, either itself or through WM_DRAWITEM to the parent for owner-draw styles. Adding,
 * finding and removing items go through shared item helpers that are also handed the current
 * index.
 */
#include "platform/win/controls_listbox.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/font_text.h"
#include "platform/gdi/shapes.h"
#include "platform/win/control_classes.h"
#include "platform/win/control_items.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/dialog.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/owner_draw.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

namespace platform {

namespace {

// data is the word set by LB_SETITEMDATA. selected is used in every style, and selectOnly keeps at
// most one flag set in a single-selection list.
struct Item {
    std::string text;
    UINT_PTR data = 0;
    bool selected = false;
};

// current and anchor are -1 when there is none, and only extended-selection clicks use anchor. top
// is the index of the first row shown. itemHeight starts at 16 until an owner-draw measure or
// LB_SETITEMHEIGHT changes it.
struct ListState {
    std::vector<Item> items;
    int current = -1; // the selection of a single-selection list; the caret of a multiple one
    int anchor = -1;
    int top = 0;
    int itemHeight = 16;
    bool tracking = false;
};

DWORD styleOf(HWND w) {
    return static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE));
}
bool ownerDraw(HWND w) {
    return (styleOf(w) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}
bool hasStrings(HWND w) {
    // Lists that are not owner-drawn always keep strings. Owner-drawn ones keep them only with
    // LBS_HASSTRINGS, and otherwise sorting is off.
    return !ownerDraw(w) || (styleOf(w) & LBS_HASSTRINGS);
}
bool multiple(HWND w) {
    return (styleOf(w) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

ListState* state(HWND w) {
    return controlState<ListState>(w);
}

// Example: a 100-pixel client area with 16-pixel rows gives 6 whole rows. The result is never
// below 1, and a zero height is treated as 1.
int visibleRows(HWND w) {
    RECT r;
    GetClientRect(w, &r);
    int h = std::max(1, state(w)->itemHeight);
    return std::max(1, static_cast<int>(r.bottom) / h);
}

void updateScrollBar(HWND w) {
    if (!(styleOf(w) & WS_VSCROLL)) return;
    ListState* s = state(w);
    // Example: 10 items and 6 visible rows give a range of 0 to 9 with a page of 6, so the thumb
    // tops out at 4, the same limit that setTop enforces.
    SCROLLINFO info{sizeof(SCROLLINFO),
                    SIF_ALL,
                    0,
                    std::max(0, static_cast<int>(s->items.size()) - 1),
                    static_cast<UINT>(visibleRows(w)),
                    s->top,
                    0};
    SetScrollInfo(w, SB_VERT, &info, TRUE);
}

void setTop(HWND w, int top) {
    ListState* s = state(w);
    int count = static_cast<int>(s->items.size());
    // Example: 10 items and 6 rows clamp top to 0 through 4, so the last page is always full. An
    // unchanged top skips the repaint.
    top = std::clamp(top, 0, std::max(0, count - visibleRows(w)));
    if (top == s->top) return;
    s->top = top;
    updateScrollBar(w);
    InvalidateRect(w, nullptr, TRUE);
}

void ensureVisible(HWND w, int index) {
    ListState* s = state(w);
    if (index < 0) return;
    // Scrolls as little as needed: a row above the view becomes the top row, and a row below it
    // becomes the last visible row.
    if (index < s->top)
        setTop(w, index);
    else if (index >= s->top + visibleRows(w))
        setTop(w, index - visibleRows(w) + 1);
}

void changed(HWND w) {
    updateScrollBar(w);
    InvalidateRect(w, nullptr, TRUE);
}

void notify(HWND w, WORD code) {
    if (styleOf(w) & LBS_NOTIFY) notifyParent(w, code);
}

// Single selection: the one selected row (or none for -1).
void selectOnly(HWND w, int index) {
    // Clears every flag first. An index of -1 leaves nothing selected, but current is still set to
    // it.
    ListState* s = state(w);
    for (auto& item : s->items)
        item.selected = false;
    if (index >= 0 && index < static_cast<int>(s->items.size()))
        s->items[static_cast<std::size_t>(index)].selected = true;
    s->current = index;
    InvalidateRect(w, nullptr, TRUE);
}

void drawRow(HWND w, HDC dc, int index, RECT r, UINT action) {
    ListState* s = state(w);
    bool focus = GetFocus() == w;
    // In owner-draw mode the parent does all the drawing. Index -1 means an empty list that only
    // needs its focus shown, and it becomes all bits set in itemID.
    if (ownerDraw(w)) {
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_LISTBOX;
        item.CtlID = static_cast<UINT>(GetDlgCtrlID(w));
        item.itemID = static_cast<UINT>(index);
        item.itemAction = action;
        if (index >= 0) {
            const Item& it = s->items[static_cast<std::size_t>(index)];
            if (it.selected) item.itemState |= ODS_SELECTED;
            item.itemData = it.data;
        }
        if (focus && index == s->current) item.itemState |= ODS_FOCUS;
        if (!IsWindowEnabled(w)) item.itemState |= ODS_DISABLED;
        item.hwndItem = w;
        item.hDC = dc;
        item.rcItem = r;
        SendMessageA(GetParent(w), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
        return;
    }
    // Here the index must be a real row, because the item is read without a check.
    const Item& it = s->items[static_cast<std::size_t>(index)];
    COLORREF back = it.selected ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_WINDOW);
    fillSolid(dc, r, back);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, it.selected          ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                     : IsWindowEnabled(w) ? GetSysColor(COLOR_WINDOWTEXT)
                                          : GetSysColor(COLOR_GRAYTEXT));
    RECT t{r.left + 2, r.top, r.right, r.bottom};
    DrawTextA(dc, it.text.c_str(), -1, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (focus && index == s->current) drawFocusFrame(dc, r);
}

void paint(HWND w, HDC dc) {
    ListState* s = state(w);
    RECT client;
    GetClientRect(w, &client);
    HGDIOBJ oldFont = SelectObject(dc, controlFont(w));
    HBRUSH brush = parentBrush(w, dc, WM_CTLCOLORLISTBOX);
    int count = static_cast<int>(s->items.size());
    int y = 0;
    // Rows are drawn from top until the client bottom, so the last row may be cut off.
    for (int i = s->top; i < count && y < client.bottom; ++i, y += s->itemHeight)
        drawRow(w, dc, i, RECT{0, y, client.right, y + s->itemHeight}, ODA_DRAWENTIRE);
    RECT rest{0, y, client.right, client.bottom};
    // The space below the last row is filled here, because WM_ERASEBKGND leaves the background to
    // paint.
    if (rest.top < rest.bottom) {
        if (brush != nullptr)
            FillRect(dc, &rest, brush);
        else
            fillSolid(dc, rest, GetSysColor(COLOR_WINDOW));
    }
    // An empty list still shows that it has the focus.
    if (count == 0 && GetFocus() == w && ownerDraw(w))
        drawRow(w, dc, -1, RECT{0, 0, client.right, s->itemHeight}, ODA_FOCUS);
    SelectObject(dc, oldFont);
}

int rowAt(HWND w, int y) {
    ListState* s = state(w);
    if (y < 0) return -1;
    // Example: with top 3 and 16-pixel rows, y 40 gives row 5. A point above the client area or
    // below the last item gives -1.
    int row = s->top + y / std::max(1, s->itemHeight);
    return row < static_cast<int>(s->items.size()) ? row : -1;
}

void clickRow(HWND w, int row, bool dragging) {
    ListState* s = state(w);
    // A miss or a LBS_NOSEL list changes nothing.
    if (row < 0 || (styleOf(w) & LBS_NOSEL)) return;
    DWORD style = styleOf(w);
    // Multiple selection: each press toggles one row and moves current to it. Drags are ignored,
    // so a toggle is not repeated while the mouse moves.
    if (style & LBS_MULTIPLESEL) {
        if (dragging) return;
        auto& item = s->items[static_cast<std::size_t>(row)];
        item.selected = !item.selected;
        s->current = row;
        InvalidateRect(w, nullptr, TRUE);
        notify(w, LBN_SELCHANGE);
        return;
    }
    if (style & LBS_EXTENDEDSEL) {
        bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
        // A Ctrl press toggles one row and makes it the new anchor.
        if (control && !dragging) {
            auto& item = s->items[static_cast<std::size_t>(row)];
            item.selected = !item.selected;
            s->anchor = row;
        } else {
            // A plain click restarts the range at the row. Shift or a drag keep the anchor and
            // select the range from it to the row, clearing all others. Example: anchor 2,
            // Shift-click on 5 selects rows 2 to 5.
            if (!(shift || dragging) || s->anchor < 0) s->anchor = row;
            for (int i = 0; i < static_cast<int>(s->items.size()); ++i)
                s->items[static_cast<std::size_t>(i)].selected =
                    i >= std::min(s->anchor, row) && i <= std::max(s->anchor, row);
        }
        s->current = row;
        InvalidateRect(w, nullptr, TRUE);
        notify(w, LBN_SELCHANGE);
        return;
    }
    // Single selection: a press on the row already chosen sends no LBN_SELCHANGE.
    if (s->current == row) return;
    selectOnly(w, row);
    notify(w, LBN_SELCHANGE);
}

int insertItem(HWND w, int at, LPARAM lp) {
    ListState* s = state(w);
    // at is -1 for LB_ADDSTRING. Sorting applies only to lists with strings and LBS_SORT. The
    // index where the item landed is returned.
    at = insertControlItem(s->items, s->current, at, makeControlItem<Item>(hasStrings(w), lp),
                           hasStrings(w) && (styleOf(w) & LBS_SORT));
    changed(w);
    return at;
}

LRESULT findString(HWND w, WPARAM after, LPARAM lp, bool exact) {
    // after is the index the search starts from; no match gives LB_ERR.
    const int i = findControlItem(state(w)->items, itemIndexArg(after), lp, hasStrings(w), exact);
    return i < 0 ? LB_ERR : i;
}

void moveCaret(HWND w, int to) {
    ListState* s = state(w);
    int count = static_cast<int>(s->items.size());
    if (count == 0) return;
    to = std::clamp(to, 0, count - 1);
    ensureVisible(w, to);
    // In a plain multiple-selection list the keys move only the caret, and Space toggles it.
    // Extended and single lists select through clickRow, so Shift with a key extends from the
    // anchor in an extended list.
    if (multiple(w) && !(styleOf(w) & LBS_EXTENDEDSEL)) {
        s->current = to;
        InvalidateRect(w, nullptr, TRUE);
        return;
    }
    clickRow(w, to, false);
}

// ---- one family of messages each ----

// Creation, size, painting, focus and enabling.
LRESULT windowMessage(HWND w, UINT m) {
    ListState* s = state(w);
    switch (m) {
    case WM_CREATE:
        // Owner-draw lists ask for their row height at creation, starting from 16.
        if (ownerDraw(w)) s->itemHeight = measureItemHeight(w, ODT_LISTBOX, s->itemHeight);
        updateScrollBar(w);
        return 0;
    case WM_SIZE:
        // A new size changes the number of visible rows, so the top row is clamped again.
        setTop(w, s->top);
        updateScrollBar(w);
        return 0;
    case WM_PAINT:
        return paintControl(w, [w](HDC dc) { paint(w, dc); });
    case WM_ERASEBKGND:
        return 1;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(w, nullptr, TRUE);
        notify(w, m == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return 0;
    default: // WM_ENABLE
        InvalidateRect(w, nullptr, TRUE);
        return 0;
    }
}

// A press chooses the row under it; dragging with the button held extends the choice.
LRESULT mouseMessage(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    ListState* s = state(w);
    const int y = GET_Y_LPARAM(lp);
    switch (m) {
    case WM_LBUTTONDOWN:
        SetFocus(w);
        SetCapture(w);
        s->tracking = true;
        clickRow(w, rowAt(w, y), false);
        return 0;
    case WM_MOUSEMOVE:
        if (s->tracking && (wp & MK_LBUTTON)) {
            RECT r;
            GetClientRect(w, &r);
            // y is kept inside the client area. A drag past an edge picks the first or last
            // visible row, and the list does not scroll.
            clickRow(w, rowAt(w, std::clamp(y, 0, std::max<int>(0, r.bottom - 1))), true);
        }
        return 0;
    case WM_LBUTTONUP:
        endMouseTracking(s->tracking);
        return 0;
    default: // WM_LBUTTONDBLCLK
        SetFocus(w);
        // LBN_DBLCLK is sent only when the double click lands on a row.
        if (rowAt(w, y) >= 0) notify(w, LBN_DBLCLK);
        return 0;
    }
}

LRESULT keyDown(HWND w, int key) {
    ListState* s = state(w);
    const int rows = visibleRows(w);
    // With no current row, Up and Down go to row 0, and the page keys count from row 0.
    const int cur = std::max(s->current, 0);
    switch (key) {
    case VK_UP:
        moveCaret(w, s->current < 0 ? 0 : cur - 1);
        break;
    case VK_DOWN:
        moveCaret(w, s->current < 0 ? 0 : cur + 1);
        break;
    case VK_PRIOR:
        // Page keys move by one row less than a page. Example: current 10 with 6 rows goes to 15
        // on Page Down; moveCaret then clamps to the list.
        moveCaret(w, cur - rows + 1);
        break;
    case VK_NEXT:
        moveCaret(w, cur + rows - 1);
        break;
    case VK_HOME:
        moveCaret(w, 0);
        break;
    case VK_END:
        moveCaret(w, static_cast<int>(s->items.size()) - 1);
        break;
    case VK_SPACE:
        // Space toggles the caret row, but only in an LBS_MULTIPLESEL list.
        if ((styleOf(w) & LBS_MULTIPLESEL) && s->current >= 0) clickRow(w, s->current, false);
        break;
    default:
        break;
    }
    return 0;
}

// WM_VSCROLL from the list's own bar: the top row follows the request.
LRESULT scroll(HWND w, WORD request, int position) {
    ListState* s = state(w);
    const int rows = visibleRows(w);
    switch (request) {
    case SB_LINEUP:
        setTop(w, s->top - 1);
        break;
    case SB_LINEDOWN:
        setTop(w, s->top + 1);
        break;
    case SB_PAGEUP:
        setTop(w, s->top - rows);
        break;
    case SB_PAGEDOWN:
        setTop(w, s->top + rows);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // The thumb position comes from the high word of wParam, so it is limited to 16 bits.
        setTop(w, position);
        break;
    case SB_TOP:
        setTop(w, 0);
        break;
    case SB_BOTTOM:
        // The item count is past the last possible top row; setTop clamps it to the last full
        // page.
        setTop(w, static_cast<int>(s->items.size()));
        break;
    default:
        break;
    }
    return 0;
}

// Adding, emptying, counting and searching the items.
LRESULT contentMessage(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    ListState* s = state(w);
    switch (m) {
    case LB_ADDSTRING:
        return insertItem(w, -1, lp);
    case LB_INSERTSTRING:
        return insertItem(w, itemIndexArg(wp), lp);
    case LB_RESETCONTENT:
        // Clearing also forgets the current row, the anchor and the scroll position.
        s->items.clear();
        s->current = s->anchor = -1;
        s->top = 0;
        changed(w);
        return 0;
    case LB_GETCOUNT:
        return static_cast<LRESULT>(s->items.size());
    default: // LB_FINDSTRING, LB_FINDSTRINGEXACT
        return findString(w, wp, lp, m == LB_FINDSTRINGEXACT);
    }
}

// The messages about the one item whose index wParam holds: LB_ERR for an index outside the list.
LRESULT itemMessage(HWND w, UINT m, int i, LPARAM lp) {
    ListState* s = state(w);
    // The index is checked once for every message in this family, before the switch.
    if (!validItemIndex(s->items, i)) return LB_ERR;
    Item& item = s->items[static_cast<std::size_t>(i)];
    switch (m) {
    case LB_DELETESTRING:
        // setTop runs after the erase, because fewer items can lower the largest top row allowed.
        eraseControlItem(s->items, s->current, i);
        setTop(w, s->top);
        changed(w);
        return static_cast<LRESULT>(s->items.size());
    case LB_GETSEL:
        return item.selected ? 1 : 0;
    case LB_SETCARETINDEX:
        s->current = i;
        ensureVisible(w, i);
        InvalidateRect(w, nullptr, TRUE);
        return 0;
    case LB_GETTEXT:
    case LB_GETTEXTLEN:
        return controlItemText(item, hasStrings(w), m == LB_GETTEXT ? lp : 0);
    case LB_GETITEMRECT: {
        if (lp == 0) return LB_ERR;
        RECT client;
        GetClientRect(w, &client);
        // y is measured from the top row shown, so rows above it get a negative y. A rectangle is
        // given even for rows outside the view.
        const int y = (i - s->top) * s->itemHeight;
        *reinterpret_cast<RECT*>(lp) = RECT{0, y, client.right, y + s->itemHeight};
        return 1;
    }
    case LB_GETITEMDATA:
        return static_cast<LRESULT>(item.data);
    default: // LB_SETITEMDATA
        item.data = static_cast<UINT_PTR>(lp);
        InvalidateRect(w, nullptr, TRUE);
        return 0;
    }
}

// The choice of a single-selection list (the caret of a multiple one).
LRESULT selectionMessage(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    ListState* s = state(w);
    switch (m) {
    case LB_SETCURSEL: {
        // Multiple-selection lists refuse LB_SETCURSEL. An index of -1 clears the choice and still
        // returns LB_ERR.
        if (multiple(w)) return LB_ERR;
        const int i = itemIndexArg(wp);
        if (i >= static_cast<int>(s->items.size())) return LB_ERR;
        selectOnly(w, i < 0 ? -1 : i);
        ensureVisible(w, i);
        return i < 0 ? LB_ERR : i;
    }
    case LB_SELECTSTRING: {
        const LRESULT i = findString(w, wp, lp, false);
        // The search result is returned even in a multiple-selection list, where nothing is
        // selected.
        if (i != LB_ERR && !multiple(w)) {
            selectOnly(w, static_cast<int>(i));
            ensureVisible(w, static_cast<int>(i));
        }
        return i;
    }
    default: // LB_GETCURSEL, LB_GETCARETINDEX
        // Both messages return current, -1 when there is none.
        return s->current;
    }
}

// The selection of a multiple-selection list: LB_ERR for a single-selection one.
LRESULT multipleSelectionMessage(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (!multiple(w)) return LB_ERR;
    ListState* s = state(w);
    switch (m) {
    case LB_SETSEL: {
        const int i = static_cast<int>(lp);
        // lp is the row and -1 means every row; wp says select or clear. No LBN_SELCHANGE is sent.
        if (i == -1) {
            for (auto& item : s->items)
                item.selected = wp != 0;
        } else if (validItemIndex(s->items, i)) {
            s->items[static_cast<std::size_t>(i)].selected = wp != 0;
            s->current = i;
        } else {
            return LB_ERR;
        }
        InvalidateRect(w, nullptr, TRUE);
        return 0;
    }
    case LB_GETSELCOUNT:
        return std::count_if(s->items.begin(), s->items.end(), [](const Item& it) { return it.selected; });
    default: { // LB_GETSELITEMS
        auto* out = reinterpret_cast<int*>(lp);
        int n = 0;
        // wp caps how many rows are reported. With a null buffer the selected rows are only
        // counted, up to that cap.
        for (int i = 0; i < static_cast<int>(s->items.size()) && n < static_cast<int>(wp); ++i)
            if (s->items[static_cast<std::size_t>(i)].selected) {
                if (out) out[n] = i;
                ++n;
            }
        return n;
    }
    }
}

// The rows shown: the top row, the row height and the row under a point.
LRESULT viewMessage(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    ListState* s = state(w);
    switch (m) {
    case LB_GETTOPINDEX:
        return s->top;
    case LB_SETTOPINDEX: {
        const int i = itemIndexArg(wp);
        // Zero is accepted even for an empty list; setTop clamps any other valid index to the last
        // full page.
        if (i < 0 || (i >= static_cast<int>(s->items.size()) && i != 0)) return LB_ERR;
        setTop(w, i);
        return 0;
    }
    case LB_SETITEMHEIGHT: {
        // Only the low word of lParam counts, and it must be between 1 and 255.
        const int h = static_cast<int>(LOWORD(static_cast<std::uintptr_t>(lp)));
        if (h <= 0 || h > 255) return LB_ERR;
        s->itemHeight = h;
        setTop(w, s->top);
        changed(w);
        return 0;
    }
    case LB_GETITEMHEIGHT:
        return s->itemHeight;
    default: { // LB_ITEMFROMPOINT
        const int row = rowAt(w, GET_Y_LPARAM(lp));
        // Only y is used. A point below the items returns the last index, or 0 when the list is
        // empty, with 1 in the high word.
        if (row < 0)
            return MAKELONG(static_cast<WORD>(std::max<int>(0, static_cast<int>(s->items.size()) - 1)), 1);
        return MAKELONG(static_cast<WORD>(row), 0);
    }
    }
}

} // namespace

LRESULT listBoxProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    // WM_CREATE and WM_SIZE go to windowMessage along with the shared window messages. Item
    // messages get their wParam index converted once by itemIndexArg.
    if (m == WM_CREATE || m == WM_SIZE || isControlWindowMessage(m)) return windowMessage(w, m);
    if (isLeftButtonMessage(m)) return mouseMessage(w, m, wp, lp);
    switch (m) {
    case WM_KEYDOWN:
        return keyDown(w, static_cast<int>(wp));
    case WM_VSCROLL:
        return scroll(w, LOWORD(wp), HIWORD(wp));
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_RESETCONTENT:
    case LB_GETCOUNT:
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return contentMessage(w, m, wp, lp);
    case LB_DELETESTRING:
    case LB_GETSEL:
    case LB_SETCARETINDEX:
    case LB_GETTEXT:
    case LB_GETTEXTLEN:
    case LB_GETITEMRECT:
    case LB_GETITEMDATA:
    case LB_SETITEMDATA:
        return itemMessage(w, m, itemIndexArg(wp), lp);
    case LB_SETCURSEL:
    case LB_SELECTSTRING:
    case LB_GETCURSEL:
    case LB_GETCARETINDEX:
        return selectionMessage(w, m, wp, lp);
    case LB_SETSEL:
    case LB_GETSELCOUNT:
    case LB_GETSELITEMS:
        return multipleSelectionMessage(w, m, wp, lp);
    case LB_GETTOPINDEX:
    case LB_SETTOPINDEX:
    case LB_SETITEMHEIGHT:
    case LB_GETITEMHEIGHT:
    case LB_ITEMFROMPOINT:
        return viewMessage(w, m, wp, lp);
    default:
        return DefWindowProcA(w, m, wp, lp);
    }
}

} // namespace platform
