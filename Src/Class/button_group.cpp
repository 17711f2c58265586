/*
 * Builds owned-draw buttons from a table, keeps each button object in owned_ and a pointer to it
 * in buttons, and finds them by control id. Each button window carries a pointer to its object as
 * user data, so the plain draw function can reach it, and clearButtonGroup removes that pointer
 * before the objects go. drawButtonGroupItem is the WM_DRAWITEM entry: it works out the state a
 * press gives, draws through drawInState and posts the command. A radio button that comes down
 * brings the other down buttons of its group up.
 */
#include "Class/button_group.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/device_context.h"
#include "platform/gdi/font_text.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/shapes.h"
#include "platform/win/control_classes.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

namespace {

constexpr DWORD kGroupButtonStyle = 0x4000000B; // child, owner-draw, shown after creation

// The old object is selected back before the pen is deleted, because a pen still selected into the
// DC cannot be freed.
void polyline(HDC dc, COLORREF colour, std::initializer_list<POINT> points) {
    HPEN pen = CreatePen(0, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    Polyline(dc, points.begin(), static_cast<int>(points.size()));
    SelectObject(dc, old);
    DeleteObject(pen);
}

// The light edge runs along the left and top, the dark along the right and bottom; right and
// bottom are drawn at minus one because a RECT excludes its right and bottom edges.
void bevel(HDC dc, const RECT& r, COLORREF light, COLORREF dark) {
    polyline(dc, light, {{r.left, r.bottom - 1}, {r.left, r.top}, {r.right - 1, r.top}});
    polyline(dc, dark, {{r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}});
}

} // namespace

// Centres the window text in the item rectangle. A text wider than the rectangle starts at 0
// rather than being cut on both sides: right 40 and text width 50 give (40 - 50) / 2 = -5, so x is
// 0.
void drawGroupButtonDefault(const DRAWITEMSTRUCT* item) {
    if (item == nullptr) return;
    auto* button = reinterpret_cast<GroupButton*>(GetWindowLongPtrA(item->hwndItem, GWL_USERDATA));
    // A window whose object was cleared has no user data, so it is still drawn with its text.
    if (button != nullptr && (button->flags & kGroupButtonNoText)) return;
    HDC dc = item->hDC;
    const RECT& r = item->rcItem;
    // Text longer than 255 characters is cut to fit the buffer.
    char text[256] = {};
    GetWindowTextA(item->hwndItem, text, sizeof text);
    int length = static_cast<int>(std::strlen(text));
    SIZE extent{};
    GetTextExtentPoint32A(dc, text, length, &extent);
    int x = std::max<int>(0, (r.right - extent.cx) / 2);
    int y = std::max<int>(0, (r.bottom - extent.cy) / 2);
    COLORREF face = GetSysColor(COLOR_BTNFACE), ink = GetSysColor(COLOR_BTNTEXT);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    platform::fillSolid(dc, r, face);
    // Pressed: the bevel is inverted and the text moves one pixel down and right.
    if (item->itemState & ODS_SELECTED) {
        bevel(dc, r, 0x00000000, 0x00FFFFFF);
        SetTextColor(dc, ink);
        TextOutA(dc, x + 1, y + 1, text, length);
    } else {
        bevel(dc, r, 0x00FFFFFF, 0x00000000);
        // Disabled: the text is drawn once in white and again in the grey text colour one pixel up
        // and left, which gives it an engraved look.
        if (item->itemState & ODS_DISABLED) {
            SetTextColor(dc, 0x00FFFFFF);
            TextOutA(dc, x, y, text, length);
            SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
            TextOutA(dc, x - 1, y - 1, text, length);
        } else {
            SetTextColor(dc, ink);
            TextOutA(dc, x, y, text, length);
        }
    }
    SetBkMode(dc, oldMode);
}

// Clears first so that no window keeps a pointer to an object that is about to be freed.
ButtonGroup::~ButtonGroup() {
    clearButtonGroup();
}

GroupButton* ButtonGroup::buttonOf(int id) {
    int i = findGroupButton(id);
    return i < 0 ? nullptr
                 : reinterpret_cast<GroupButton*>(buttons.getPtrArrayAt(static_cast<std::uint32_t>(i)));
}

// On a failed create, 0 is returned at once; the earlier buttons and the failed one stay in the
// group and built is left as it was.
int ButtonGroup::createButtonGroup(HWND parent, const ButtonItem* rows, int n, int clear) {
    if (clear == 1) clearButtonGroup();
    for (int i = 0; rows != nullptr && i < n; ++i) {
        const ButtonItem& row = rows[i];
        auto made = std::make_unique<GroupButton>();
        GroupButton& b = *made;
        b.style = kGroupButtonStyle;
        b.x = row.x;
        b.y = row.y;
        b.width = row.width;
        b.height = row.height;
        b.flags = row.flags;
        b.group = row.group;
        b.text = row.text;
        b.state = kGroupButtonUp;
        owned_.push_back(std::move(made));
        // The pointer stays valid as owned_ grows, because the vector moves the unique_ptrs and
        // not the objects they hold.
        buttons.addPtrArray(reinterpret_cast<PtrArrayItem>(&b), 0);
        if (!b.create(parent, static_cast<int>(row.id), 0)) return 0;
        // This user data is what drawGroupButtonDefault reads and what clearButtonGroup resets.
        SetWindowLongPtrA(b.own, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&b));
        if (!(b.flags & kGroupButtonHidden)) b.setWindowVisible(TRUE);
        if (b.flags & kGroupButtonDisabled) {
            b.state = kGroupButtonGreyed;
            b.disableWindow();
        }
        // The row's text pointer is kept as it is, not copied.
        if (!(b.flags & kGroupButtonNoText) && b.text != nullptr) b.setWindowText(b.text);
    }
    built = 1;
    return 1;
}

void ButtonGroup::clearButtonGroup() {
    built = 0;
    // The windows belong to the parent; only the objects go. A window that outlives its object
    // must not lead drawing to it.
    for (auto& b : owned_)
        if (IsWindow(b->own) &&
            GetWindowLongPtrA(b->own, GWL_USERDATA) == reinterpret_cast<LONG_PTR>(b.get()))
            SetWindowLongPtrA(b->own, GWL_USERDATA, 0);
    owned_.clear();
    buttons.clearPtrArray();
    current = nullptr;
}

// The index in buttons, not the id; null and empty slots are passed over, and -1 means no button
// has the id.
int ButtonGroup::findGroupButton(int id) {
    for (std::uint32_t i = 0; i < buttons.getPtrArrayCount(); ++i) {
        auto* b = reinterpret_cast<GroupButton*>(buttons.getPtrArrayAt(i));
        if (b != nullptr && reinterpret_cast<PtrArrayItem>(b) != kPtrArrayEmpty &&
            b->id == static_cast<DWORD>(id))
            return static_cast<int>(i);
    }
    return -1;
}

// An unknown id leaves current null.
int ButtonGroup::selectGroupButton(int id) {
    current = buttonOf(id);
    return current != nullptr ? 1 : 0;
}

int ButtonGroup::getGroupButtonState(int id) {
    GroupButton* b = buttonOf(id);
    return b != nullptr ? b->state : kGroupButtonUnknown;
}

// The new state is stored before the window is changed. Up and down only repaint, so a greyed or
// hidden button is not enabled or shown again by them. A negative state is refused like one above
// 3. Setting id 7 to 3, for instance, hides button 7 and returns the state it had.
int ButtonGroup::setGroupButtonState(int id, int state) {
    GroupButton* b = buttonOf(id);
    if (b == nullptr) return kGroupButtonUnknown;
    int old = b->state;
    if (state < 0 || state > 3) return old;
    b->state = static_cast<std::uint8_t>(state);
    if (state == kGroupButtonUp || state == kGroupButtonDown)
        b->repaintWindow();
    else if (state == kGroupButtonGreyed)
        b->disableWindow();
    else
        b->setWindowVisible(FALSE);
    return old;
}

// Showing leaves the state as it was, so a button hidden here still reads as gone after it is
// shown.
void ButtonGroup::showGroupButton(int id, BOOL show) {
    GroupButton* b = buttonOf(id);
    if (b == nullptr) return;
    b->setWindowVisible(show ? TRUE : FALSE);
    if (!show) b->state = kGroupButtonGone;
}

// Enabling leaves the state as it was, as with showing.
void ButtonGroup::enableGroupButton(int id, BOOL enable) {
    GroupButton* b = buttonOf(id);
    if (b == nullptr) return;
    b->enableWindow(enable ? TRUE : FALSE);
    if (!enable) b->state = kGroupButtonGreyed;
}

// Buttons are searched in the order they were added.
int ButtonGroup::findGroupButtonByState(int state) {
    for (std::uint32_t i = 0; i < buttons.getPtrArrayCount(); ++i) {
        auto* b = reinterpret_cast<GroupButton*>(buttons.getPtrArrayAt(i));
        if ((b->flags & kGroupButtonRadio) && b->state == state) return static_cast<int>(b->id);
    }
    return -1;
}

int ButtonGroup::setGroupButtonText(int id, const char* text) {
    GroupButton* b = buttonOf(id);
    if (b == nullptr) return -1;
    b->setWindowText(text);
    return 1;
}

int ButtonGroup::setGroupButtonFont(int id, HGDIOBJ font) {
    GroupButton* b = buttonOf(id);
    if (b == nullptr) return -1;
    b->setWindowFont(font, TRUE);
    return 1;
}

// An unknown id gives 4, the unknown-state value, rather than the -1 of the other setters.
int ButtonGroup::moveGroupButton(int id, int x, int y, int width, int height, BOOL repaint) {
    GroupButton* b = buttonOf(id);
    if (b == nullptr) return 4;
    b->moveWindowRect(x, y, width, height, repaint);
    return 1;
}

int ButtonGroup::redrawGroupButton(int id) {
    GroupButton* b = buttonOf(id);
    if (b == nullptr) return -1;
    b->repaintWindow();
    return 1;
}

// The selected and disabled bits are forced to match the state, so the draw function shows the
// state chosen here and not the one Windows reports.
void ButtonGroup::drawInState(GroupButton& button, DRAWITEMSTRUCT& item, int state) {
    if (state == kGroupButtonGreyed) {
        item.itemState = (item.itemState | ODS_DISABLED) & ~ODS_SELECTED;
    } else if (state == kGroupButtonDown) {
        item.itemState |= ODS_SELECTED;
    } else {
        item.itemState &= ~(ODS_SELECTED | ODS_DISABLED);
    }
    button.state = static_cast<std::uint8_t>(state);
    if (customDraw != nullptr)
        customDraw(&item);
    else
        drawGroupButtonDefault(&item);
    // From drawButtonGroupItem, current is the button being drawn, so this asks whether that
    // button is a radio button.
    if (state != kGroupButtonDown || current == nullptr || !(current->flags & kGroupButtonRadio)) return;
    // The other down buttons of the same radio group come up, drawn at once.
    for (std::uint32_t i = 0; i < buttons.getPtrArrayCount(); ++i) {
        auto* other = reinterpret_cast<GroupButton*>(buttons.getPtrArrayAt(i));
        if (other == &button || other->group != button.group || !(other->flags & kGroupButtonRadio) ||
            other->state != kGroupButtonDown)
            continue;
        // The state is set before drawing so a draw function that reads it sees the button as up.
        other->state = kGroupButtonUp;
        HDC dc = GetDC(other->own);
        // Without a DC the button is still up in state; only its drawing waits for the next
        // repaint.
        if (dc == nullptr) continue;
        DRAWITEMSTRUCT again{};
        again.CtlType = ODT_BUTTON;
        again.CtlID = other->id;
        again.itemAction = ODA_DRAWENTIRE;
        again.hwndItem = other->own;
        again.hDC = dc;
        GetClientRect(other->own, &again.rcItem);
        if (customDraw != nullptr)
            customDraw(&again);
        else
            drawGroupButtonDefault(&again);
        ReleaseDC(other->own, dc);
    }
}

// Returns 0 for any record that is not one of this group's buttons, so the caller can hand it on.
// Disabled buttons draw greyed. Push buttons follow the pressed state Windows reports and keep no
// state of their own. A toggle flips on each press. A sticky button comes down on every press.
// Each press of a toggle or sticky button posts its command.
LONG ButtonGroup::drawButtonGroupItem(DRAWITEMSTRUCT* item) {
    if (item == nullptr || item->CtlType != ODT_BUTTON) return 0;
    GroupButton* b = buttonOf(static_cast<int>(item->CtlID));
    if (b == nullptr || b->own != item->hwndItem) return 0;
    current = b;
    bool selected = (item->itemState & ODS_SELECTED) != 0;
    if (item->itemState & ODS_DISABLED) {
        drawInState(*b, *item, kGroupButtonGreyed);
        return 1;
    }
    if (b->flags & kGroupButtonPush) {
        drawInState(*b, *item, selected ? kGroupButtonDown : kGroupButtonUp);
        return 1;
    }
    // Only the press itself (a change of the selection) flips the button and commands; a repaint
    // of a button still held down shows its state and no more, or a parent that repaints it while
    // acting on the command would be sent the command again, ahead of the release, for ever.
    if ((item->itemAction & ODA_SELECT) == 0) selected = false;
    if (selected) {
        if (b->flags & kGroupButtonSticky)
            b->state = kGroupButtonDown;
        else
            b->state = b->state == kGroupButtonDown ? kGroupButtonUp : kGroupButtonDown;
    }
    // A greyed or gone state is drawn as up here, and drawInState then stores up as the button's
    // state.
    int state = b->state == kGroupButtonDown ? kGroupButtonDown : kGroupButtonUp;
    drawInState(*b, *item, state);
    // Posted, so that the parent acts on it after the drawing is done.
    if (selected)
        PostMessageA(b->parent, WM_COMMAND, static_cast<WPARAM>(b->id), reinterpret_cast<LPARAM>(b->own));
    return 1;
}
