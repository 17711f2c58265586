/*
 * Runs a drop-down combo box as two windows: the field, handled by comboBoxProc, and a popup list
 * created on opening, handled by comboListProc. Both share one ComboState kept on the field; the
 * list reaches it through a ListLink that names the field, and the field reaches the list through
 * ComboState::list. Opening creates the list, captures the mouse to it and notifies CBN_DROPDOWN;
 * closing always goes through destroyList and then notifies CBN_SELCHANGE (when the pick changed)
 * and CBN_CLOSEUP. Keys and CB_ messages move either the chosen item (list closed) or the
 * highlighted row (list open), and each family of messages has its own handler.
 */
#include "platform/win/controls_combobox.h"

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

// Width in pixels of the arrow button drawn at the right end of the field, inside its sunken
// border.
constexpr int kButtonWidth = 16;

struct Item {
    std::string text;
    UINT_PTR data = 0;
};

// Per-field state; current and highlight use -1 for no item, and top is the first item shown in
// the dropped list.
struct ComboState {
    std::vector<Item> items;
    int current = -1;
    int itemHeight = 16;
    int fieldHeight = 22;
    int dropHeight = 100;
    // Non-null exactly while the list is open, since openList sets it after creating the window
    // and destroyList clears it before destroying it.
    HWND list = nullptr; // the dropped list while open
    int highlight = -1;
    int top = 0;
    // Set by a press on an item in the dropped list and cleared on each opening; it lets the
    // release take even the already chosen item.
    bool pressedInList = false;
};

// State of the dropped list window, naming the field it belongs to.
struct ListLink {
    HWND combo = nullptr;
};

ComboState* state(HWND w) {
    return controlState<ComboState>(w);
}
DWORD styleOf(HWND w) {
    return static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE));
}
bool ownerDraw(HWND w) {
    return (styleOf(w) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}
bool hasStrings(HWND w) {
    return !ownerDraw(w) || (styleOf(w) & CBS_HASSTRINGS);
}
bool valid(ComboState* s, int i) {
    return validItemIndex(s->items, i);
}

// The field keeps its own height; the rest of the height asked for is the dropped list's.
void keepFieldHeight(HWND w, int requested) {
    // Example: a field of height 22 created with cy 122 gets dropHeight 100 and its window
    // rectangle cut to 22 high; a request of 0, as CB_SETITEMHEIGHT makes, keeps dropHeight and
    // only resizes the rectangle.
    ComboState* s = state(w);
    if (requested > s->fieldHeight) s->dropHeight = requested - s->fieldHeight;
    if (WindowRecord* r = windowSystem().find(w)) r->rect.bottom = r->rect.top + s->fieldHeight;
}

// Rows the dropped list shows: as many items as fit in dropHeight, but not more than there are
// items and never fewer than 1. Example: itemHeight 16 and dropHeight 100 fit 6, and with 3 items
// the list shows 3 rows.
int listRows(ComboState* s) {
    int fit = std::max(1, s->dropHeight / std::max(1, s->itemHeight));
    return std::max(1, std::min(static_cast<int>(s->items.size()), fit));
}

// Owner-drawn boxes hand each item to the parent as WM_DRAWITEM; itemData is filled only for a
// valid index, so the empty field (index -1) goes out with zero data.
void drawItem(HWND combo, HDC dc, int index, RECT r, bool selected, bool field) {
    ComboState* s = state(combo);
    if (ownerDraw(combo)) {
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_COMBOBOX;
        item.CtlID = static_cast<UINT>(GetDlgCtrlID(combo));
        item.itemID = static_cast<UINT>(index);
        item.itemAction = ODA_DRAWENTIRE;
        if (selected) item.itemState |= ODS_SELECTED;
        if (field) item.itemState |= ODS_COMBOBOXEDIT;
        if (field && GetFocus() == combo) item.itemState |= ODS_FOCUS;
        if (!IsWindowEnabled(combo)) item.itemState |= ODS_DISABLED;
        if (valid(s, index)) item.itemData = s->items[static_cast<std::size_t>(index)].data;
        item.hwndItem = combo;
        item.hDC = dc;
        item.rcItem = r;
        SendMessageA(GetParent(combo), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
        return;
    }
    // The background is filled even for an invalid index, so a field with nothing chosen paints
    // blank.
    fillSolid(dc, r, selected ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_WINDOW));
    if (!valid(s, index)) return;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, selected                 ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                     : IsWindowEnabled(combo) ? GetSysColor(COLOR_WINDOWTEXT)
                                              : GetSysColor(COLOR_GRAYTEXT));
    RECT t{r.left + 2, r.top, r.right, r.bottom};
    DrawTextA(dc, s->items[static_cast<std::size_t>(index)].text.c_str(), -1, &t,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// Layout inside the client area: a 2-pixel sunken border, then the button kButtonWidth wide at the
// right, and the item drawn 1 pixel inside the remaining text area; the item is shown selected
// only while focused with the list closed.
void paintField(HWND w, HDC dc) {
    ComboState* s = state(w);
    RECT r;
    GetClientRect(w, &r);
    HGDIOBJ oldFont = SelectObject(dc, controlFont(w));
    parentBrush(w, dc, WM_CTLCOLOREDIT);
    drawSunkenField(dc, r);
    RECT inner{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
    RECT button{inner.right - kButtonWidth, inner.top, inner.right, inner.bottom};
    RECT text{inner.left, inner.top, button.left, inner.bottom};
    fillSolid(dc, text, GetSysColor(COLOR_WINDOW));
    RECT itemRect{text.left + 1, text.top + 1, text.right - 1, text.bottom - 1};
    bool focus = GetFocus() == w && s->list == nullptr;
    drawItem(w, dc, s->current, itemRect, focus, true);
    fillSolid(dc, button, GetSysColor(COLOR_BTNFACE));
    // While the list is open the button gets shadow on both edges so it looks pressed.
    if (s->list != nullptr)
        drawEdge(dc, button, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
    else
        drawEdge(dc, button, GetSysColor(COLOR_BTNHIGHLIGHT), 0x00000000);
    COLORREF arrow = IsWindowEnabled(w) ? 0x00000000 : GetSysColor(COLOR_GRAYTEXT);
    int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2 - 1;
    // Four rows of widths 7, 5, 3 and 1 pixels, each one pixel lower, make the downward arrow.
    for (int i = 0; i < 4; ++i)
        fillSolid(dc, RECT{cx - 3 + i, cy + i, cx + 4 - i, cy + i + 1}, arrow);
    SelectObject(dc, oldFont);
}

// Draws items from top until the client area is full, then fills what is left below the last item
// with the window colour.
void paintList(HWND list, HDC dc) {
    auto* link = controlState<ListLink>(list);
    HWND combo = link->combo;
    ComboState* s = state(combo);
    if (s == nullptr) return;
    RECT r;
    GetClientRect(list, &r);
    HGDIOBJ oldFont = SelectObject(dc, controlFont(combo));
    int y = 0;
    for (int i = s->top; i < static_cast<int>(s->items.size()) && y < r.bottom; ++i, y += s->itemHeight)
        drawItem(combo, dc, i, RECT{0, y, r.right, y + s->itemHeight}, i == s->highlight, false);
    if (y < r.bottom) fillSolid(dc, RECT{0, y, r.right, r.bottom}, GetSysColor(COLOR_WINDOW));
    SelectObject(dc, oldFont);
}

// Scrolls the list just enough to show the highlighted row. Example: with 6 rows, top 0 and index
// 8, top becomes 3; index -1 leaves top as it is.
void showHighlight(HWND w, int index) {
    ComboState* s = state(w);
    s->highlight = index;
    int rows = listRows(s);
    if (index >= 0 && index < s->top) s->top = index;
    if (index >= s->top + rows) s->top = index - rows + 1;
    if (s->list != nullptr) InvalidateRect(s->list, nullptr, FALSE);
}

// An index outside the items clears the choice to -1; no notification is sent here, callers send
// CBN_SELCHANGE themselves.
void setCurrent(HWND w, int index) {
    ComboState* s = state(w);
    s->current = valid(s, index) ? index : -1;
    InvalidateRect(w, nullptr, FALSE);
}

void openList(HWND w) {
    ComboState* s = state(w);
    if (s->list != nullptr || !IsWindowEnabled(w)) return;
    // The list's rows are counted after CBN_DROPDOWN has gone out.
    notifyParent(w, CBN_DROPDOWN);
    RECT field;
    GetWindowRect(w, &field);
    int rows = listRows(s);
    // A vertical scroll bar only when there are more items than rows; the height adds 2 for the
    // border.
    DWORD style = WS_POPUP | WS_BORDER | (static_cast<int>(s->items.size()) > rows ? WS_VSCROLL : 0);
    int height = rows * s->itemHeight + 2;
    // Below the field, or above it when the desktop ends first.
    int y = field.bottom;
    if (y + height > desktopHeight()) y = field.top - height;
    HWND list = CreateWindowExA(WS_EX_TOOLWINDOW, kComboListClassName, "", style, field.left, y,
                                field.right - field.left, height, topLevelOf(w), nullptr, nullptr, nullptr);
    if (list == nullptr) return;
    // The link is set before the list is shown so its paint and mouse handlers can find the field.
    controlState<ListLink>(list)->combo = w;
    s->list = list;
    s->top = 0;
    s->pressedInList = false;
    showHighlight(w, s->current);
    if (style & WS_VSCROLL)
        SetScrollRange(list, 1, 0, std::max(0, static_cast<int>(s->items.size()) - rows), FALSE);
    ShowWindow(list, SW_SHOWNA);
    // Capturing the mouse lets the list see presses outside itself, which listMouseMessage treats
    // as closing the list.
    SetCapture(list);
    InvalidateRect(w, nullptr, FALSE);
}

// Takes the dropped list away, its hold on the mouse released; false when none was open.
bool destroyList(ComboState* s) {
    HWND list = s->list;
    if (list == nullptr) return false;
    // Cleared before the window is destroyed, so anything reached during destruction sees the list
    // as closed and a second call returns false.
    s->list = nullptr;
    if (GetCapture() == list) ReleaseCapture();
    DestroyWindow(list);
    return true;
}

// Does nothing when no list is open, so the focus, enable and reset paths can call it freely;
// CBN_SELCHANGE goes out only for a pick that changes the choice.
void closeList(HWND w, bool pick) {
    ComboState* s = state(w);
    if (s == nullptr || !destroyList(s)) return;
    InvalidateRect(w, nullptr, FALSE);
    if (pick && valid(s, s->highlight) && s->highlight != s->current) {
        setCurrent(w, s->highlight);
        notifyParent(w, CBN_SELCHANGE);
    }
    notifyParent(w, CBN_CLOSEUP);
}

// Opens the list, or closes it (taking the highlighted item when pick is set).
void toggleList(HWND w, bool pick) {
    if (state(w)->list != nullptr)
        closeList(w, pick);
    else
        openList(w);
}

// A key that moves the choice while the list is closed changes it at once.
void step(HWND w, int to) {
    ComboState* s = state(w);
    if (s->items.empty()) return;
    // Example: with 5 items and the choice at 4, a down arrow asks for 5, clamps to 4 and,
    // matching the current item, changes nothing.
    to = std::clamp(to, 0, static_cast<int>(s->items.size()) - 1);
    if (s->list != nullptr) {
        showHighlight(w, to);
        return;
    }
    if (to == s->current) return;
    setCurrent(w, to);
    notifyParent(w, CBN_SELCHANGE);
}

int insertItem(HWND w, int at, LPARAM lp) {
    ComboState* s = state(w);
    // Sorting applies only when the box keeps strings and has CBS_SORT.
    return insertControlItem(s->items, s->current, at, makeControlItem<Item>(hasStrings(w), lp),
                             hasStrings(w) && (styleOf(w) & CBS_SORT));
}

LRESULT findString(HWND w, WPARAM after, LPARAM lp, bool exact) {
    const int i = findControlItem(state(w)->items, itemIndexArg(after), lp, hasStrings(w), exact);
    return i < 0 ? CB_ERR : i;
}

// ---- one family of messages each ----

// Creation, size, destruction, painting, focus and enabling.
LRESULT windowMessage(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    ComboState* s = state(w);
    switch (m) {
    case WM_CREATE:
        // fieldHeight is the item height plus 6: the 2-pixel border and the 1-pixel inset around
        // the item on each side in paintField.
        if (ownerDraw(w)) s->itemHeight = measureItemHeight(w, ODT_COMBOBOX, s->itemHeight);
        s->fieldHeight = s->itemHeight + 6;
        keepFieldHeight(w, reinterpret_cast<const CREATESTRUCTA*>(lp)->cy);
        return 0;
    case WM_SIZE:
        keepFieldHeight(w, HIWORD(static_cast<std::uintptr_t>(lp)));
        return 0;
    case WM_DESTROY:
        destroyList(s);
        return 0;
    case WM_PAINT:
        return paintControl(w, [w](HDC dc) { paintField(w, dc); });
    case WM_ERASEBKGND:
        // paintField covers the whole client area, so no separate erase is needed.
        return 1;
    case WM_GETDLGCODE:
        // While the list is open the field asks for all keys, so Enter and Escape reach keyDown
        // rather than the dialog.
        return s->list != nullptr ? (DLGC_WANTALLKEYS | DLGC_WANTARROWS) : DLGC_WANTARROWS;
    case WM_SETFOCUS:
        InvalidateRect(w, nullptr, FALSE);
        notifyParent(w, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        closeList(w, false);
        InvalidateRect(w, nullptr, FALSE);
        notifyParent(w, CBN_KILLFOCUS);
        return 0;
    default: // WM_ENABLE
        // Disabling closes the list without taking the highlighted item.
        if (!wp) closeList(w, false);
        InvalidateRect(w, nullptr, FALSE);
        return 0;
    }
}

LRESULT keyDown(HWND w, int key) {
    ComboState* s = state(w);
    const bool open = s->list != nullptr;
    // Keys move from the highlighted row while open and from the chosen item otherwise; with
    // nothing chosen the arrows start at item 0.
    const int at = open ? s->highlight : s->current;
    switch (key) {
    case VK_UP:
    case VK_LEFT:
        step(w, at < 0 ? 0 : at - 1);
        break;
    case VK_DOWN:
    case VK_RIGHT:
        step(w, at < 0 ? 0 : at + 1);
        break;
    case VK_PRIOR:
        // Paging moves by one row less than a page so one row stays in view. Example: 6 rows at
        // item 2, Page Down asks for 7.
        step(w, at - listRows(s) + 1);
        break;
    case VK_NEXT:
        step(w, at + listRows(s) - 1);
        break;
    case VK_HOME:
        step(w, 0);
        break;
    case VK_END:
        step(w, static_cast<int>(s->items.size()) - 1);
        break;
    case VK_F1 + 3: // F4
        toggleList(w, true);
        break;
    case VK_RETURN:
        if (open) closeList(w, true);
        break;
    case VK_ESCAPE:
        if (open) closeList(w, false);
        break;
    default:
        break;
    }
    return 0;
}

// Adding, emptying, counting and searching the items.
LRESULT contentMessage(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case CB_ADDSTRING:
        return insertItem(w, -1, lp);
    case CB_INSERTSTRING:
        return insertItem(w, itemIndexArg(wp), lp);
    case CB_RESETCONTENT: {
        // The list is closed first so it never paints items that are gone.
        closeList(w, false);
        ComboState* s = state(w);
        s->items.clear();
        s->current = -1;
        InvalidateRect(w, nullptr, FALSE);
        return CB_OKAY;
    }
    case CB_GETCOUNT:
        return static_cast<LRESULT>(state(w)->items.size());
    default: // CB_FINDSTRING, CB_FINDSTRINGEXACT
        return findString(w, wp, lp, m == CB_FINDSTRINGEXACT);
    }
}

// The messages about the one item whose index wParam holds: CB_ERR for an index outside the list.
LRESULT itemMessage(HWND w, UINT m, int i, LPARAM lp) {
    ComboState* s = state(w);
    if (!valid(s, i)) return CB_ERR;
    Item& item = s->items[static_cast<std::size_t>(i)];
    switch (m) {
    case CB_DELETESTRING:
        eraseControlItem(s->items, s->current, i);
        InvalidateRect(w, nullptr, FALSE);
        return static_cast<LRESULT>(s->items.size());
    case CB_GETLBTEXT:
    case CB_GETLBTEXTLEN:
        // The length message passes a zero buffer, so only the length comes back.
        return controlItemText(item, hasStrings(w), m == CB_GETLBTEXT ? lp : 0);
    case CB_GETITEMDATA:
        return static_cast<LRESULT>(item.data);
    default: // CB_SETITEMDATA
        item.data = static_cast<UINT_PTR>(lp);
        return CB_OKAY;
    }
}

LRESULT selectionMessage(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    // A programmatic choice sends no CBN_SELCHANGE; an index of -1 clears the choice and returns
    // CB_ERR.
    case CB_SETCURSEL: {
        const int i = itemIndexArg(wp);
        setCurrent(w, i);
        if (state(w)->list != nullptr) showHighlight(w, state(w)->current);
        return valid(state(w), i) ? i : CB_ERR;
    }
    case CB_SELECTSTRING: {
        const LRESULT i = findString(w, wp, lp, false);
        if (i != CB_ERR) setCurrent(w, static_cast<int>(i));
        return i;
    }
    default: // CB_GETCURSEL
        return state(w)->current;
    }
}

// The heights of the field and the items, and the dropped list.
LRESULT dropMessage(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    ComboState* s = state(w);
    switch (m) {
    case CB_SETITEMHEIGHT: {
        const int h = LOWORD(static_cast<std::uintptr_t>(lp));
        // Heights outside 1 to 255 are refused. An index of -1 sets the field, whose stored height
        // adds the 6 pixels of border and inset that CB_GETITEMHEIGHT takes off again.
        if (h <= 0 || h > 255) return CB_ERR;
        if (itemIndexArg(wp) == -1) {
            s->fieldHeight = h + 6;
            keepFieldHeight(w, 0);
        } else {
            s->itemHeight = h;
        }
        // The parent is repainted with erase because the field's outer size may have changed.
        InvalidateRect(GetParent(w), nullptr, TRUE);
        return CB_OKAY;
    }
    case CB_GETITEMHEIGHT:
        return itemIndexArg(wp) == -1 ? s->fieldHeight - 6 : s->itemHeight;
    case CB_SHOWDROPDOWN:
        if (wp)
            openList(w);
        else
            closeList(w, false);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return s->list != nullptr ? TRUE : FALSE;
    default: { // CB_GETDROPPEDCONTROLRECT
        // Reports the window rectangle of the field stretched down by dropHeight, the height the
        // list is allowed.
        if (lp == 0) return CB_ERR;
        RECT r;
        GetWindowRect(w, &r);
        r.bottom = r.top + s->fieldHeight + s->dropHeight;
        *reinterpret_cast<RECT*>(lp) = r;
        return CB_OKAY;
    }
    }
}

// The combo box whose dropped list this is, or null when it is gone.
ComboState* comboOfList(HWND list, HWND& combo) {
    combo = controlState<ListLink>(list)->combo;
    // IsWindow guards against a field destroyed while its list still gets messages.
    return combo != nullptr && IsWindow(combo) ? state(combo) : nullptr;
}

// The item row of the dropped list under a point inside it, else -1.
int listRowAt(HWND list, const ComboState& s, int x, int y) {
    RECT r;
    GetClientRect(list, &r);
    if (x < 0 || y < 0 || x >= r.right || y >= r.bottom) return -1;
    // Example: itemHeight 16, top 3 and y 40 give row 3 + 2 = 5.
    const int row = s.top + y / std::max(1, s.itemHeight);
    return validItemIndex(s.items, row) ? row : -1;
}

// The mouse on the dropped list: moving highlights, a press on an item holds it (a press beside
// the items closes the list), and the release takes it.
LRESULT listMouseMessage(HWND w, UINT m, LPARAM lp) {
    HWND combo = nullptr;
    ComboState* s = comboOfList(w, combo);
    if (s == nullptr) return 0;
    const int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
    const int row = listRowAt(w, *s, x, y);
    switch (m) {
    case WM_MOUSEMOVE:
        if (row >= 0 && row != s->highlight) showHighlight(combo, row);
        return 0;
    case WM_LBUTTONUP:
        // The release that ends the press opening the list lands here with pressedInList false, so
        // releasing over the already chosen item keeps the list open.
        if (row >= 0 && (s->pressedInList || row != s->current)) {
            s->highlight = row;
            closeList(combo, true);
        }
        return 0;
    default: { // WM_LBUTTONDOWN, WM_LBUTTONDBLCLK
        RECT r;
        GetClientRect(w, &r);
        // With the mouse captured, presses arrive at points beyond the client area; a strip 16
        // pixels wide to its right is taken as the scroll bar, whose upper half scrolls up one row
        // and lower half down one.
        if (x >= r.right && x < r.right + 16 && y >= 0 && y < r.bottom) {
            // The list's own scroll bar, reached while the list holds the mouse.
            const int maxTop = std::max(0, static_cast<int>(s->items.size()) - listRows(s));
            s->top = std::clamp(s->top + (y < r.bottom / 2 ? -1 : 1), 0, maxTop);
            SetScrollPos(w, 1, s->top, TRUE);
            InvalidateRect(w, nullptr, FALSE);
            return 0;
        }
        // A press beside the items, including anywhere outside the list, closes it without a pick.
        if (row < 0) {
            closeList(combo, false);
            return 0;
        }
        s->pressedInList = true;
        showHighlight(combo, row);
        return 0;
    }
    }
}

} // namespace

// Create, size, destroy and the messages isControlWindowMessage accepts go to windowMessage; each
// CB_ family goes to its own handler.
LRESULT comboBoxProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_CREATE || m == WM_SIZE || m == WM_DESTROY || isControlWindowMessage(m))
        return windowMessage(w, m, wp, lp);
    switch (m) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetFocus(w);
        // A click on the field opens the list or closes it without taking the highlight.
        toggleList(w, false);
        return 0;
    case WM_KEYDOWN:
        return keyDown(w, static_cast<int>(wp));
    case WM_SYSKEYDOWN:
        // Alt with an up or down arrow opens or closes the list.
        if (wp != static_cast<WPARAM>(VK_DOWN) && wp != static_cast<WPARAM>(VK_UP))
            return DefWindowProcA(w, m, wp, lp);
        toggleList(w, true);
        return 0;
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
    case CB_RESETCONTENT:
    case CB_GETCOUNT:
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
        return contentMessage(w, m, wp, lp);
    case CB_DELETESTRING:
    case CB_GETLBTEXT:
    case CB_GETLBTEXTLEN:
    case CB_GETITEMDATA:
    case CB_SETITEMDATA:
        return itemMessage(w, m, itemIndexArg(wp), lp);
    case CB_GETCURSEL:
    case CB_SETCURSEL:
    case CB_SELECTSTRING:
        return selectionMessage(w, m, wp, lp);
    case CB_SETITEMHEIGHT:
    case CB_GETITEMHEIGHT:
    case CB_SHOWDROPDOWN:
    case CB_GETDROPPEDSTATE:
    case CB_GETDROPPEDCONTROLRECT:
        return dropMessage(w, m, wp, lp);
    default:
        return DefWindowProcA(w, m, wp, lp);
    }
}

// Window procedure of the dropped list: it paints only while its field still exists and leaves
// activation alone when clicked.
LRESULT comboListProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_PAINT:
        return paintControl(w, [w](HDC dc) {
            HWND combo = nullptr;
            if (comboOfList(w, combo) != nullptr) paintList(w, dc);
        });
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEACTIVATE:
        return 3; // MA_NOACTIVATE
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
        return listMouseMessage(w, m, lp);
    default:
        return DefWindowProcA(w, m, wp, lp);
    }
}

} // namespace platform
