// The control wrappers over real controls of the layer: scroll bar arithmetic, the up-down's
// value steps, list and combo operations, sorting by item data and owner-draw dispatch.
#include <vector>

#include "Class/control_wrappers.h"
#include "platform/win_controls_fixture.h"

namespace {

using qorv::test::ControlTest;
using qorv::test::hostItemHeight;

class WrapperTest : public ControlTest {};

// ---- Scroll bar -------------------------------------------------------------------------------

class ScrollWrapperTest : public WrapperTest {
  protected:
    ScrollBarControl bar;
    void SetUp() override {
        WrapperTest::SetUp();
        bar.x = 300;
        bar.height = 200;
        bar.width = 16;
        ASSERT_EQ(bar.create(host, 80, 0), 1);
    }
    int barPos() { return GetScrollPos(bar.own, SB_CTL); }
    int barMax() {
        int lo = -1, hi = -1;
        GetScrollRange(bar.own, SB_CTL, &lo, &hi);
        EXPECT_EQ(lo, 0);
        return hi;
    }
};

TEST_F(ScrollWrapperTest, TotalNotAbovePageDisablesTheBarAtZero) {
    bar.setScrollPosition(7);
    const struct {
        int total, page;
        bool enabled;
        int rangeEnd;
        int result;
    } cases[] = {{30, 30, false, 0, 1}, {10, 30, false, 0, 1}, {100, 30, true, 70, 0}, {50, 10, true, 40, 0}};
    for (const auto& c : cases) {
        bar.setScrollPosition(c.rangeEnd > 7 ? 7 : 0);
        bar.setScrollMax(c.total);
        EXPECT_EQ(bar.setScrollPage(c.page, 1), c.result) << c.total << "/" << c.page;
        EXPECT_EQ(IsWindowEnabled(bar.own) != 0, c.enabled);
        EXPECT_EQ(barMax(), c.rangeEnd);
        EXPECT_EQ(bar.pageStep, static_cast<DWORD>(c.page));
        if (!c.enabled) {
            EXPECT_EQ(bar.getScrollPos(), 0);
            EXPECT_EQ(bar.total, static_cast<DWORD>(c.page));
        }
    }
    // A position left beyond a shrunken range goes back to 0.
    bar.setScrollMax(100);
    bar.setScrollPosition(60);
    EXPECT_EQ(bar.setScrollMax(50), 1);
    EXPECT_EQ(bar.getScrollPos(), 0);
    EXPECT_EQ(barPos(), 0);
}

TEST_F(ScrollWrapperTest, RequestsMoveWithinTheRange) {
    bar.setScrollMax(100);
    bar.setScrollPage(30, 1);
    bar.setScrollPosition(0);
    auto req = [&](WORD code, int pos = 0) {
        return bar.handleScrollBar(MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(bar.own));
    };
    EXPECT_EQ(req(SB_PAGEDOWN), 1);
    EXPECT_EQ(req(SB_PAGEDOWN), 1);
    EXPECT_EQ(req(SB_PAGEDOWN), 1);
    EXPECT_EQ(bar.getScrollPos(), 70); // total - page
    EXPECT_EQ(barPos(), 70);
    // A request that does not move gives 0 and leaves the bar alone.
    SetScrollPos(bar.own, SB_CTL, 5, FALSE);
    EXPECT_EQ(req(SB_LINEDOWN), 0);
    EXPECT_EQ(barPos(), 5);
    EXPECT_EQ(req(SB_LINEUP), 1);
    EXPECT_EQ(bar.getScrollPos(), 69);
    EXPECT_EQ(req(SB_THUMBTRACK, 12), 1);
    EXPECT_EQ(bar.getScrollPos(), 12);
    EXPECT_EQ(req(SB_THUMBPOSITION, 40), 0); // thumb mode 0 follows the track only
    EXPECT_EQ(req(SB_TOP), 0);
    // Another bar's request is not this one's.
    EXPECT_EQ(bar.handleScrollBar(MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(host)), 0);
    // Thumb mode 1 reads the place back from the bar when the drag ends.
    bar.thumbMode = 1;
    EXPECT_EQ(req(SB_THUMBTRACK, 30), 0);
    SetScrollPos(bar.own, SB_CTL, 33, FALSE);
    EXPECT_EQ(req(SB_ENDSCROLL), 1);
    EXPECT_EQ(bar.getScrollPos(), 33);
}

TEST_F(ScrollWrapperTest, AddAndSubHoldBothEndsAndMoveTheBar) {
    bar.setScrollMax(100);
    bar.setScrollPage(30, 1);
    const struct {
        int start;
        bool add;
        int amount;
        int result;
        int position;
    } cases[] = {
        {10, true, 5, 1, 15},   // inside the range the bar moves too
        {10, true, -20, 1, 0},  // below 0 stops at 0, not at the end
        {60, true, 50, 1, 70},  // past the end stops at the end
        {70, true, 5, 0, 70},   // already there
        {10, true, 0, 0, 10},   //
        {10, false, 4, 1, 6},   //
        {3, false, 5, 1, 0},    // to 0, and the bar goes there too
        {0, false, 5, 0, 0},    //
        {70, false, -5, 0, 70}, // a negative step back cannot pass the end
    };
    for (const auto& c : cases) {
        bar.setScrollPosition(c.start);
        int r = c.add ? bar.addScrollPos(c.amount) : bar.subScrollPos(c.amount);
        EXPECT_EQ(r, c.result) << c.start << (c.add ? " + " : " - ") << c.amount;
        EXPECT_EQ(bar.getScrollPos(), c.position) << c.start << (c.add ? " + " : " - ") << c.amount;
        EXPECT_EQ(barPos(), c.position) << c.start << (c.add ? " + " : " - ") << c.amount;
    }
}

// ---- Up-down ----------------------------------------------------------------------------------

UpDownControl* gSpin = nullptr;

LRESULT spinHost(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_VSCROLL && gSpin != nullptr) {
        gSpin->handleUpDownScroll(wp, lp);
        return 0;
    }
    return DefWindowProcA(w, m, wp, lp);
}

TEST_F(WrapperTest, UpDownStepsInValueUnitsAndHoldsTheUpperEnd) {
    registerPlainClass("SpinHost", spinHost);
    HWND parent = CreateWindowExA(0, "SpinHost", "", WS_POPUP | WS_VISIBLE, 500, 500, 300, 100, nullptr,
                                  nullptr, nullptr, nullptr);
    HWND buddy = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 10, 10, 80, 22, parent, nullptr,
                                 nullptr, nullptr);
    UpDownControl spin;
    gSpin = &spin;
    spin.width = 16;
    spin.height = 22;
    ASSERT_EQ(spin.create(parent, 5, 0), 1);
    spin.setUpDownStep(250);
    spin.setUpDownRange(1, 12500);
    int lower = 0, upper = 0;
    spin.getUpDownRange(&lower, &upper);
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 12500);
    spin.setUpDownBuddy(buddy);
    spin.setUpDownValue(12250);
    EXPECT_EQ(spin.getUpDownValue(), 12250);
    RECT r;
    GetWindowRect(spin.own, &r);
    for (int i = 0; i < 3; ++i)
        click(r.left + 4, r.top + 3); // up, beyond the upper end
    char text[16];
    GetWindowTextA(buddy, text, sizeof text);
    EXPECT_STREQ(text, "12500");
    EXPECT_EQ(spin.getUpDownValue(), 12500);
    // A scroll of another window is not this control's.
    EXPECT_EQ(spin.handleUpDownScroll(MAKEWPARAM(SB_THUMBPOSITION, 3), reinterpret_cast<LPARAM>(buddy)), 0);
    // A step of 0 neither divides by zero nor moves anything.
    spin.setUpDownStep(0);
    spin.setUpDownValue(40);
    EXPECT_EQ(spin.getUpDownValue(), 0);
    gSpin = nullptr;
}

// ---- Lists ------------------------------------------------------------------------------------

int descending(PtrArrayItem a, PtrArrayItem b, void*) {
    return a < b ? -1 : a > b ? 1 : 0;
}

TEST_F(WrapperTest, ListOperationsKeepTheRememberedSelection) {
    ListBoxControl list;
    list.style |= LBS_OWNERDRAWFIXED | LBS_MULTIPLESEL;
    list.width = 100;
    list.height = 100;
    ASSERT_EQ(list.create(host, 40, 0), 1);
    list.addListEmptyItems(5);
    EXPECT_EQ(list.getListCount(), 5);
    EXPECT_EQ(list.getListItemData(4), -1);
    for (int i = 0; i < 5; ++i)
        list.setListItemData(i, 10 * i);
    const int some[] = {1, 3};
    list.selectListItems(some, 2, TRUE);
    EXPECT_EQ(list.selection, 3);
    EXPECT_EQ(SendMessageA(list.own, LB_GETSELCOUNT, 0, 0), 2);
    list.selectListItems(nullptr, 0, TRUE);
    EXPECT_EQ(list.selection, 0);
    EXPECT_EQ(SendMessageA(list.own, LB_GETSELCOUNT, 0, 0), 5);
    list.selectListItems(some, 2, FALSE);
    EXPECT_EQ(list.selection, -1);

    // Deleting the remembered selection with reselect keeps a selection in the list.
    ListBoxControl single;
    single.style |= LBS_OWNERDRAWFIXED;
    single.y = 120;
    single.width = 100;
    single.height = 100;
    ASSERT_EQ(single.create(host, 41, 0), 1);
    single.addListEmptyItems(3);
    const struct {
        int select;
        int remove;
        BOOL reselect;
        int selection;
        int count;
    } cases[] = {{2, -1, TRUE, 1, 2}, {1, -1, TRUE, 0, 1}, {0, 0, FALSE, -1, 0}, {-1, -1, TRUE, -1, 0}};
    for (const auto& c : cases) {
        if (c.select >= 0) single.setListSelection(c.select);
        single.deleteListItem(c.remove, c.reselect);
        EXPECT_EQ(single.selection, c.selection) << c.select;
        EXPECT_EQ(single.getListCount(), c.count) << c.select;
        EXPECT_EQ(SendMessageA(single.own, LB_GETCURSEL, 0, 0), c.selection) << c.select;
    }
    // Deleting an item before the selection keeps the same item selected.
    single.addListEmptyItems(4);
    single.setListSelection(2);
    single.deleteListItem(0, FALSE);
    EXPECT_EQ(single.selection, 1);
    EXPECT_EQ(SendMessageA(single.own, LB_GETCURSEL, 0, 0), 1);
}

TEST_F(WrapperTest, SortingReordersItemDataAndKeepsTexts) {
    ListBoxControl list;
    list.width = 100;
    list.height = 100;
    ASSERT_EQ(list.create(host, 42, 0), 1);
    const char* texts[] = {"a", "b", "c", "d", "e"};
    const LPARAM data[] = {3, -1, 9, 1, 5}; // the empty one keeps its place
    for (int i = 0; i < 5; ++i) {
        list.addListString(texts[i]);
        list.setListItemData(i, data[i]);
    }
    list.sortListItems(descending, nullptr);
    std::vector<LRESULT> sorted;
    for (int i = 0; i < 5; ++i)
        sorted.push_back(list.getListItemData(i));
    EXPECT_EQ(sorted, (std::vector<LRESULT>{9, -1, 5, 3, 1}));
    char text[4];
    SendMessageA(list.own, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "c");

    ComboControl combo;
    combo.width = 100;
    combo.height = 100;
    combo.y = 150;
    ASSERT_EQ(combo.create(host, 43, 0), 1);
    for (LPARAM d : {2, 7, 4}) {
        int i = combo.addComboString("x");
        combo.setComboItemData(i, d);
    }
    combo.sortComboItems(descending, nullptr);
    EXPECT_EQ(combo.getComboItemData(0), 7);
    EXPECT_EQ(combo.getComboItemData(2), 2);
    // Nothing is deleted when neither an index nor a selection is given.
    combo.deleteComboItem(-1);
    EXPECT_EQ(combo.getComboCount(), 3);
    combo.setComboSelection(1);
    combo.deleteComboItem(-1);
    EXPECT_EQ(combo.getComboCount(), 2);
    EXPECT_EQ(combo.selection, -1);
    combo.resetCombo();
    EXPECT_EQ(combo.getComboCount(), 0);
    DestroyWindow(combo.own);
    EXPECT_EQ(combo.getComboCount(), 0); // an error counts as no items
}

// ---- Owner-draw dispatch and creation ---------------------------------------------------------

int gDrawCalls = 0;
LONG countingDraw(const DRAWITEMSTRUCT*) {
    ++gDrawCalls;
    return 77;
}

TEST_F(WrapperTest, DrawItemOnlyAnswersItsOwnRecords) {
    hostItemHeight() = 16;
    ListBoxControl list;
    list.style |= LBS_OWNERDRAWFIXED;
    list.width = 100;
    list.height = 64;
    ASSERT_EQ(list.create(host, 50, 0), 1);
    list.drawFunction = countingDraw;
    HDC dc = GetDC(list.own);
    DRAWITEMSTRUCT item{ODT_LISTBOX,         50, 0, ODA_DRAWENTIRE, ODS_SELECTED, list.own, dc,
                        RECT{0, 0, 100, 16}, 0};
    gDrawCalls = 0;
    EXPECT_EQ(list.drawItem(&item), -1); // no items yet
    list.addListEmptyItems(3);
    item.itemID = 2;
    EXPECT_EQ(list.drawItem(&item), 77);
    EXPECT_EQ(list.selection, 2); // a selected row is remembered
    DRAWITEMSTRUCT other = item;
    other.CtlID = 51;
    EXPECT_EQ(list.drawItem(&other), -1);
    other = item;
    other.CtlType = ODT_COMBOBOX;
    EXPECT_EQ(list.drawItem(&other), -1);
    other = item;
    other.itemID = 0xFFFFFFFFu; // no item: only the focus frame
    EXPECT_EQ(list.drawItem(&other), -1);
    EXPECT_EQ(gDrawCalls, 1);
    ReleaseDC(list.own, dc);
}

TEST_F(WrapperTest, CreationAttachesToADialogItemOrMakesAControl) {
    // An existing item of the id is taken over with its styles; a 0 × 0 wrapper leaves it in place.
    HWND item = make("STATIC", "old", SS_CENTER, 60, 5, 6, 70, 20);
    StaticControl label;
    ASSERT_EQ(label.create(host, 60, 0, "new"), 1);
    EXPECT_EQ(label.own, item);
    EXPECT_EQ(label.style & SS_TYPEMASK, SS_CENTER);
    char text[8];
    GetWindowTextA(item, text, sizeof text);
    EXPECT_STREQ(text, "new");
    RECT r;
    GetWindowRect(item, &r);
    EXPECT_EQ(r.left, kHostX + 5);
    // With a rectangle of its own it moves the item there.
    ButtonControl moved(ControlCreateBlock{0, BS_PUSHBUTTON, MAKELONG(30, 40), MAKELONG(50, 20)});
    EXPECT_EQ(moved.style, WS_CHILD | BS_PUSHBUTTON);
    ASSERT_EQ(moved.create(host, 60, 0), 1);
    GetWindowRect(item, &r);
    EXPECT_EQ(r.left, kHostX + 30);
    EXPECT_EQ(r.bottom - r.top, 20);
    // A button with a draw function is made owner-drawn.
    ButtonControl drawn;
    drawn.drawFunction = countingDraw;
    ASSERT_EQ(drawn.create(host, 61, 0), 1);
    EXPECT_EQ(GetWindowLongA(drawn.own, GWL_STYLE) & BS_TYPEMASK, static_cast<LONG>(BS_OWNERDRAW));
    EXPECT_EQ(drawn.style & 0x50000000u, 0x50000000u);
    // A class that does not exist makes nothing.
    EXPECT_EQ(createControl(drawn, "NoSuchClass", host, 62, 0), 0);
}

} // namespace
