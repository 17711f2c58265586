/*
 * Wraps the button, combo box, list box, scroll bar, up-down and static controls. Each constructor
 * fills the style and rectangle, from a create block or from a default style, and create attaches
 * to a dialog item or makes the window through createControl. The combo and list wrappers remember
 * a selection index that their -1 arguments stand for. Their own calls keep that index up, as does
 * dispatchControlDrawItem when a selected item is drawn. The scroll bar keeps its total, page and
 * position in the object and pushes them to the window; the up-down scales its position by a step.
 */
#include "Class/control_wrappers.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/win/common_controls.h"
#include "platform/win/control_classes.h"
#include "platform/win/controls_combobox.h"
#include "platform/win/controls_listbox.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"

namespace {

// The button style that makes the parent receive WM_DRAWITEM for the button.
constexpr DWORD kOwnerDrawButton = 11;

// Without a block only the default style is set and the rectangle stays as it was. With one,
// position and size each pack two 16-bit halves, low first: position 0x00140032 gives x 50 and y
// 20. WS_CHILD is always added to the block's style.
void applyBlock(ControlBase& c, DWORD defaultStyle, const ControlCreateBlock* block) {
    c.style = defaultStyle;
    if (block == nullptr) return;
    c.exStyle = block->exStyle;
    c.style = block->style | WS_CHILD;
    c.x = static_cast<std::int16_t>(LOWORD(block->position));
    c.y = static_cast<std::int16_t>(HIWORD(block->position));
    c.width = static_cast<std::int16_t>(LOWORD(block->size));
    c.height = static_cast<std::int16_t>(HIWORD(block->size));
}

// The item data of every item that has some, sorted, and written back to those items in order.
void sortItemData(ControlBase& c, UINT getCount, UINT getData, UINT setData, PtrArrayCompare compare,
                  void* context) {
    // Only item data moves, never the items' text. Items whose data is kPtrArrayEmpty keep their
    // place, and the rest are sorted among the remaining slots: data B, empty, A gives places 0
    // and 2, and after sorting item 0 gets A and item 2 gets B. If the copy cannot grow, nothing
    // is written back.
    LRESULT count = c.sendControlMessage(getCount, 0, 0);
    if (count <= 0 || compare == nullptr) return;
    PtrArray data(static_cast<std::uint32_t>(count));
    std::vector<int> places;
    for (LRESULT i = 0; i < count; ++i) {
        auto value = static_cast<PtrArrayItem>(c.sendControlMessage(getData, static_cast<WPARAM>(i), 0));
        if (value == kPtrArrayEmpty) continue;
        if (data.addPtrArray(value, 0) < 0) return;
        places.push_back(static_cast<int>(i));
    }
    data.sortPtrArray(compare, context);
    for (std::size_t k = 0; k < places.size(); ++k)
        c.sendControlMessage(setData, static_cast<WPARAM>(places[k]),
                             static_cast<LPARAM>(data.getPtrArrayAt(static_cast<std::uint32_t>(k))));
}

// After an item before the remembered one goes, the remembered one moved up a place.
void followDeletion(int& remembered, int deleted) {
    // With 5 remembered, deleting 2 gives 4, deleting 5 gives -1 and deleting 7 leaves 5.
    if (remembered < 0) return;
    if (remembered == deleted)
        remembered = -1;
    else if (deleted < remembered)
        --remembered;
}

// An error count, which is negative, reads as 0.
int countOf(ControlBase& c, UINT message) {
    LRESULT n = c.sendControlMessage(message, 0, 0);
    return n < 0 ? 0 : static_cast<int>(n);
}

} // namespace

// Returns -1 when the record is not for this control, or it has no draw function, or it has no
// items, or the record is for no item at all; otherwise it returns what the draw function returns.
LONG dispatchControlDrawItem(ControlBase& control, UINT controlType, DrawItemFunction draw,
                             DRAWITEMSTRUCT* item, int* rememberedSelection) {
    if (item == nullptr || item->CtlType != controlType || item->hwndItem != control.own ||
        item->CtlID != control.id || draw == nullptr)
        return -1;
    if (controlType == ODT_LISTBOX && countOf(control, LB_GETCOUNT) < 1) return -1;
    if (controlType == ODT_COMBOBOX && countOf(control, CB_GETCOUNT) < 1) return -1;
    // An item id of 0xFFFF in the low word means no item, as in an empty list with the focus, so
    // only the focus rectangle is drawn.
    if ((item->itemID & 0xFFFF) == 0xFFFF) {
        DrawFocusRect(item->hDC, &item->rcItem);
        return -1;
    }
    // The focus rectangle goes down before the item is drawn; a disabled control never gets one.
    if ((item->itemAction & ODA_FOCUS) && !(item->itemState & ODS_DISABLED))
        DrawFocusRect(item->hDC, &item->rcItem);
    // The selected item met while drawing becomes the remembered selection, so -1 arguments follow
    // the user's choice.
    if (rememberedSelection != nullptr && (item->itemState & ODS_SELECTED))
        *rememberedSelection = static_cast<int>(item->itemID);
    return draw(item);
}

// ---- Button -----------------------------------------------------------------------------------

ButtonControl::ButtonControl() {
    applyBlock(*this, 0x50000000, nullptr);
}
ButtonControl::ButtonControl(const ControlCreateBlock& block) {
    applyBlock(*this, 0x50000000, &block);
}
int ButtonControl::create(HWND parentWindow, int controlId, int flag) {
    // The owner-draw style is added only if a draw function is set before create.
    if (drawFunction != nullptr) style |= kOwnerDrawButton;
    return createControl(*this, "BUTTON", parentWindow, controlId, flag);
}
LONG ButtonControl::drawItem(DRAWITEMSTRUCT* item) {
    return dispatchControlDrawItem(*this, ODT_BUTTON, drawFunction, item, nullptr);
}

// ---- Combo box --------------------------------------------------------------------------------

ComboControl::ComboControl() {
    applyBlock(*this, 0x50200003, nullptr);
}
ComboControl::ComboControl(const ControlCreateBlock& block) {
    applyBlock(*this, 0x50200003, &block);
}
int ComboControl::create(HWND parentWindow, int controlId, int flag) {
    return createControl(*this, "COMBOBOX", parentWindow, controlId, flag);
}
LONG ComboControl::drawItem(DRAWITEMSTRUCT* item) {
    return dispatchControlDrawItem(*this, ODT_COMBOBOX, drawFunction, item, &selection);
}
int ComboControl::addComboString(const char* text) {
    return static_cast<int>(sendControlMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}
void ComboControl::resetCombo() {
    sendControlMessage(CB_RESETCONTENT, 0, 0);
    // The control is emptied, so the remembered selection is cleared to match.
    selection = -1;
}
void ComboControl::setComboSelection(int index) {
    sendControlMessage(CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // The index is remembered whether or not the control accepted it.
    selection = index;
}
// Asks the control itself, not the remembered index.
int ComboControl::getComboSelection() {
    return static_cast<int>(sendControlMessage(CB_GETCURSEL, 0, 0));
}
// -1 stands for the remembered selection; with none remembered nothing is deleted.
void ComboControl::deleteComboItem(int index) {
    if (index == -1) index = selection;
    if (index == -1) return;
    sendControlMessage(CB_DELETESTRING, static_cast<WPARAM>(index), 0);
    followDeletion(selection, index);
}
LRESULT ComboControl::getComboItemData(int index) {
    // When both the argument and the remembered selection are -1, -1 is sent to the control.
    return sendControlMessage(CB_GETITEMDATA, static_cast<WPARAM>(index == -1 ? selection : index), 0);
}
void ComboControl::setComboItemData(int index, LPARAM data) {
    sendControlMessage(CB_SETITEMDATA, static_cast<WPARAM>(index == -1 ? selection : index), data);
}
int ComboControl::getComboCount() {
    return countOf(*this, CB_GETCOUNT);
}
void ComboControl::setComboItemHeight(int index, int height) {
    if (index == -1) index = selection;
    if (index == -1) return;
    // The height is cut to its low 16 bits.
    sendControlMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(index),
                       static_cast<LPARAM>(static_cast<WORD>(height)));
}
void ComboControl::sortComboItems(PtrArrayCompare compare, void* context) {
    sortItemData(*this, CB_GETCOUNT, CB_GETITEMDATA, CB_SETITEMDATA, compare, context);
}

// ---- List box ---------------------------------------------------------------------------------

ListBoxControl::ListBoxControl() {
    applyBlock(*this, 0x50A00081, nullptr);
}
ListBoxControl::ListBoxControl(const ControlCreateBlock& block) {
    applyBlock(*this, 0x50A00081, &block);
}
int ListBoxControl::create(HWND parentWindow, int controlId, int flag) {
    return createControl(*this, "LISTBOX", parentWindow, controlId, flag);
}
LONG ListBoxControl::drawItem(DRAWITEMSTRUCT* item) {
    return dispatchControlDrawItem(*this, ODT_LISTBOX, drawFunction, item, &selection);
}
int ListBoxControl::addListString(const char* text) {
    return static_cast<int>(sendControlMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}
void ListBoxControl::resetListBox() {
    sendControlMessage(LB_RESETCONTENT, 0, 0);
    selection = -1;
}
// Appends n items, each added with kPtrArrayEmpty as its argument, the same value sortItemData
// passes over.
void ListBoxControl::addListEmptyItems(int n) {
    for (int i = 0; i < n; ++i)
        sendControlMessage(LB_ADDSTRING, 0, static_cast<LPARAM>(kPtrArrayEmpty));
}
void ListBoxControl::setListSelection(int index) {
    sendControlMessage(LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    selection = index;
}
void ListBoxControl::selectListItems(const int* indices, int n, BOOL select) {
    if (indices == nullptr) {
        // Null indices selects or clears every item at once through index -1; the remembered
        // selection becomes 0 or -1.
        sendControlMessage(LB_SETSEL, select ? TRUE : FALSE, -1);
        selection = select ? 0 : -1;
        return;
    }
    // The last index given is remembered, and any deselection clears it to -1.
    for (int i = 0; i < n; ++i) {
        sendControlMessage(LB_SETSEL, select ? TRUE : FALSE, indices[i]);
        selection = indices[i];
    }
    if (!select) selection = -1;
}
void ListBoxControl::deleteListItem(int index, BOOL reselect) {
    if (index == -1) index = selection;
    if (index == -1) return;
    sendControlMessage(LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    // When the remembered item goes and reselect is set, the same index stays selected, or the
    // last item when it was at the end. With 5 items and 4 selected, deleting 4 leaves 4 items and
    // selects 3; emptying the list gives count 0 and so -1.
    if (index == selection && reselect) {
        int count = getListCount();
        selection = std::min(selection, count - 1);
        setListSelection(selection);
        return;
    }
    followDeletion(selection, index);
}
LRESULT ListBoxControl::getListItemData(int index) {
    return sendControlMessage(LB_GETITEMDATA, static_cast<WPARAM>(index == -1 ? selection : index), 0);
}
void ListBoxControl::setListItemData(int index, LPARAM data) {
    sendControlMessage(LB_SETITEMDATA, static_cast<WPARAM>(index == -1 ? selection : index), data);
}
int ListBoxControl::getListCount() {
    return countOf(*this, LB_GETCOUNT);
}
void ListBoxControl::setListItemHeight(int index, int height) {
    if (index == -1) index = selection;
    if (index == -1) return;
    sendControlMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(index),
                       static_cast<LPARAM>(static_cast<WORD>(height)));
}
void ListBoxControl::sortListItems(PtrArrayCompare compare, void* context) {
    sortItemData(*this, LB_GETCOUNT, LB_GETITEMDATA, LB_SETITEMDATA, compare, context);
}

// ---- Scroll bar -------------------------------------------------------------------------------

ScrollBarControl::ScrollBarControl() {
    applyBlock(*this, 0x50000001, nullptr);
}
ScrollBarControl::ScrollBarControl(const ControlCreateBlock& block) {
    applyBlock(*this, 0x50000001, &block);
}
int ScrollBarControl::create(HWND parentWindow, int controlId, int flag) {
    return createControl(*this, "SCROLLBAR", parentWindow, controlId, flag);
}

// The highest position: total 100 and page 30 give 70; a page covering the total gives 0.
int ScrollBarControl::rangeEnd() const {
    return total > page ? static_cast<int>(total - page) : 0;
}

// The position is always stored and sent; only a change from lastPosition returns 1.
int ScrollBarControl::setScrollPosition(int p) {
    position = static_cast<DWORD>(p);
    // A disabled bar is not redrawn.
    SetScrollPos(own, SB_CTL, p, IsWindowEnabled(own));
    if (p == lastPosition) return 0;
    lastPosition = p;
    return 1;
}

// When the page covers the total, the total is raised to the page, the bar is disabled and the
// position goes to 0. A position outside the new range is reset to 0, not clamped: total 100, page
// 30 and position 80 give end 70 and so position 0. Returns 1 only when the position was reset.
int ScrollBarControl::applyRange() {
    bool empty = total <= page;
    if (empty) total = page;
    EnableWindow(own, empty ? FALSE : TRUE);
    SetScrollRange(own, SB_CTL, 0, rangeEnd(), IsWindowEnabled(own));
    if (empty || static_cast<int>(position) < 0 || static_cast<int>(position) > rangeEnd()) {
        setScrollPosition(0);
        return 1;
    }
    return 0;
}

int ScrollBarControl::setScrollMax(int value) {
    total = static_cast<DWORD>(std::max(value, 0));
    return applyRange();
}

int ScrollBarControl::setScrollPage(int value, int stepFlag) {
    page = static_cast<DWORD>(std::max(value, 0));
    // With stepFlag 1 the page step follows the page size.
    if (stepFlag == 1) pageStep = page;
    return applyRange();
}

int ScrollBarControl::setScrollPosInRange(int p) {
    return setScrollPosition(std::clamp(p, 0, rangeEnd()));
}

void ScrollBarControl::setScrollStep(int n) {
    pageStep = static_cast<DWORD>(std::max(n, 0));
}

int ScrollBarControl::addScrollPos(int d) {
    if (d == 0) return 0;
    // Worked in long long so a large d cannot overflow; position 60, end 70 and d 20 give 70.
    long long next =
        std::clamp<long long>(static_cast<long long>(static_cast<int>(position)) + d, 0, rangeEnd());
    if (next == static_cast<int>(position)) return 0;
    setScrollPosition(static_cast<int>(next));
    return 1;
}

int ScrollBarControl::subScrollPos(int n) {
    if (n == 0) return 0;
    // Negating INT32_MIN would overflow, so INT32_MAX is used; the clamp in addScrollPos gives the
    // same end position.
    return addScrollPos(n == INT32_MIN ? INT32_MAX : -n);
}

// Only messages for this bar are handled, and each move starts from lastPosition. thumbMode 0
// follows the thumb while it is dragged, using the 16-bit position in wParam. thumbMode 1 moves
// only when the drag ends, reading the track position. Any other value ignores thumb messages.
// Returns 1 only when the position changes.
int ScrollBarControl::handleScrollBar(WPARAM wParam, LPARAM lParam) {
    if (reinterpret_cast<HWND>(lParam) != own || own == nullptr) return 0;
    WORD code = LOWORD(wParam);
    long long p = lastPosition;
    switch (code) {
    case SB_LINEUP:
        p -= 1;
        break;
    case SB_LINEDOWN:
        p += 1;
        break;
    case SB_PAGEUP:
        p -= pageStep;
        break;
    case SB_PAGEDOWN:
        p += pageStep;
        break;
    case SB_THUMBPOSITION:
    case SB_ENDSCROLL: {
        if (thumbMode != 1) return 0;
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        GetScrollInfo(own, SB_CTL, &info);
        p = info.nTrackPos;
        break;
    }
    case SB_THUMBTRACK:
        if (thumbMode != 0) return 0;
        p = HIWORD(wParam);
        break;
    default:
        return 0;
    }
    p = std::clamp<long long>(p, 0, rangeEnd());
    if (p == lastPosition) return 0;
    setScrollPosition(static_cast<int>(p));
    return 1;
}

// ---- Up-down ----------------------------------------------------------------------------------

UpDownControl::UpDownControl() {
    applyBlock(*this, 0x50800084, nullptr);
}
UpDownControl::UpDownControl(const ControlCreateBlock& block) {
    applyBlock(*this, 0x50800084, &block);
}
int UpDownControl::create(HWND parentWindow, int controlId, int flag) {
    return createControl(*this, "msctls_updown32", parentWindow, controlId, flag);
}
// The control holds value divided by step, with truncation: step 5 and value 23 store 4, which
// reads back as 20.
void UpDownControl::setUpDownValue(int value) {
    // A step of 0 would divide by zero; it counts as 1.
    int s = step == 0 ? 1 : static_cast<int>(step);
    sendControlMessage(UDM_SETPOS, 0, MAKELPARAM(static_cast<WORD>(value / s), 0));
}
int UpDownControl::getUpDownValue() {
    return static_cast<int>(LOWORD(static_cast<std::uintptr_t>(sendControlMessage(UDM_GETPOS, 0, 0)))) *
           static_cast<int>(step);
}
void UpDownControl::setUpDownStep(int n) {
    step = static_cast<DWORD>(std::max(n, 0));
}
void UpDownControl::setUpDownRange(int lower, int upper) {
    // The upper limit goes in the low word and the lower in the high word.
    sendControlMessage(UDM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(upper), static_cast<WORD>(lower)));
}
void UpDownControl::getUpDownRange(int* lower, int* upper) {
    auto r = static_cast<std::uintptr_t>(sendControlMessage(UDM_GETRANGE, 0, 0));
    // Each half is read as a signed 16-bit value so negative limits survive.
    if (lower != nullptr) *lower = static_cast<SHORT>(HIWORD(r));
    if (upper != nullptr) *upper = static_cast<SHORT>(LOWORD(r));
}
void UpDownControl::setUpDownBuddy(HWND buddy) {
    // The buddy that was attached before is kept in previousBuddy.
    previousBuddy =
        reinterpret_cast<HWND>(sendControlMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0));
    refreshUpDownBuddy();
}
void UpDownControl::refreshUpDownBuddy() {
    auto buddy = reinterpret_cast<HWND>(sendControlMessage(UDM_GETBUDDY, 0, 0));
    if (buddy == nullptr) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", getUpDownValue());
    // The buddy shows the scaled value, position times step.
    SendMessageA(buddy, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}
int UpDownControl::handleUpDownScroll(WPARAM wParam, LPARAM lParam) {
    if (reinterpret_cast<HWND>(lParam) != own || own == nullptr) return 0;
    // The new position comes from the high word, is scaled by the step, and is held within the
    // range the control reports before being stored and shown in the buddy.
    int value = static_cast<int>(HIWORD(wParam)) * static_cast<int>(step);
    int lower = 0, upper = 0;
    getUpDownRange(&lower, &upper);
    if (value > upper)
        value = upper;
    else if (value < lower)
        value = lower;
    setUpDownValue(value);
    refreshUpDownBuddy();
    return 1;
}

// ---- Static -----------------------------------------------------------------------------------

StaticControl::StaticControl() {
    applyBlock(*this, 7, nullptr);
}
StaticControl::StaticControl(const ControlCreateBlock& block) {
    applyBlock(*this, 7, &block);
}
int StaticControl::create(HWND parentWindow, int controlId, int flag, const char* text) {
    style |= WS_CHILD;
    int made = createControl(*this, "STATIC", parentWindow, controlId, flag);
    // The text is set only when the window was made.
    if (made && text != nullptr) setWindowText(text);
    return made;
}
