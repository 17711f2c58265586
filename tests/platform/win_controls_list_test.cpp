// List boxes and drop-down combo boxes driven by the mouse and keys.
#include <cstring>

#include "platform/win_controls_fixture.h"

namespace {

using qorv::test::ControlTest;
using qorv::test::HostEvent;
using qorv::test::hostEvents;
using qorv::test::hostItemHeight;
using Kind = platform::InputEvent::Kind;

class ListTest : public ControlTest {
  protected:
    // An owner-drawn list without strings, 20-pixel rows, 5 rows high, with 8 items of data 100+i.
    HWND ownerList(DWORD extra = 0) {
        // Set before the list is created so its creation-time WM_MEASUREITEM gets 20.
        hostItemHeight() = 20;
        // Control id 50 at host (10, 10), 100 pixels tall, so five 20-pixel rows are visible.
        // Without LBS_HASSTRINGS, each LB_ADDSTRING lParam is stored as the item's data, here 100
        // to 107.
        HWND list = make("LISTBOX", "", LBS_OWNERDRAWFIXED | LBS_NOTIFY | extra, 50, 10, 10, 120, 100);
        for (int i = 0; i < 8; ++i)
            SendMessageA(list, LB_ADDSTRING, 0, 100 + i);
        platform::pumpReadyMessages();
        return list;
    }
};

TEST_F(ListTest, OwnerDrawnListAsksForEachVisibleRowWithItsData) {
    HWND list = ownerList();
    EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0), 20);
    SendMessageA(list, LB_SETTOPINDEX, 2, 0);
    // Cleared after the scroll so that only the repaint's draw records are counted.
    hostEvents().clear();
    InvalidateRect(list, nullptr, TRUE);
    platform::pumpReadyMessages();
    auto draws = eventsOf(WM_DRAWITEM);
    ASSERT_EQ(draws.size(), 5u);
    for (std::size_t k = 0; k < draws.size(); ++k) {
        // With top index 2, visible row k shows item k + 2 with data 102 + k. Its rectangle starts
        // at 20k in the list's own client coordinates.
        EXPECT_EQ(draws[k].value, static_cast<int>(k + 2));
        EXPECT_EQ(draws[k].data, static_cast<UINT_PTR>(102 + k));
        EXPECT_EQ(draws[k].rect.top, static_cast<LONG>(20 * k));
        EXPECT_EQ(draws[k].rect.bottom - draws[k].rect.top, 20);
        EXPECT_EQ(draws[k].from, list);
    }
    // The top index cannot leave rows empty below the last item.
    SendMessageA(list, LB_SETTOPINDEX, 7, 0);
    // 8 items with 5 visible allow a top index of at most 8 - 5 = 3.
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 3);
}

TEST_F(ListTest, ClicksSelectAndNotify) {
    HWND list = ownerList();
    // Host y is 10 for the list's top, plus 2 rows of 20, plus 5 into the row: 55. That is the y
    // the later clicks reuse.
    clickAt(20, 10 + 2 * 20 + 5); // row 2
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
    // The first click also gives the list focus, and that is reported before the selection change.
    EXPECT_EQ(codesOf(WM_COMMAND, 50), (std::vector<int>{LBN_SETFOCUS, LBN_SELCHANGE}));
    // The selected row is drawn selected.
    hostEvents().clear();
    InvalidateRect(list, nullptr, TRUE);
    platform::pumpReadyMessages();
    for (const auto& d : eventsOf(WM_DRAWITEM))
        EXPECT_EQ((d.state & ODS_SELECTED) != 0, d.value == 2) << d.value;
    // A later click on the same row changes nothing; a double click tells the parent.
    hostEvents().clear();
    // Moves the clock past the double-click interval, so the first click below is single. The next
    // click then pairs with it as a double click.
    headless().advanceClock(1000);
    clickAt(20, 55);
    EXPECT_TRUE(codesOf(WM_COMMAND, 50).empty());
    clickAt(20, 55);
    EXPECT_EQ(codesOf(WM_COMMAND, 50), std::vector<int>{LBN_DBLCLK});
    // Keys move the selection.
    hostEvents().clear();
    // Down moves from 2 to 3, then End moves to 7. That gives one LBN_SELCHANGE each, and End
    // scrolls the top index to its limit of 3.
    key(VK_DOWN);
    key(VK_END);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 7);
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 3);
    EXPECT_EQ(codesOf(WM_COMMAND, 50), (std::vector<int>{LBN_SELCHANGE, LBN_SELCHANGE}));
}

TEST_F(ListTest, MultipleSelectionTogglesRows) {
    HWND list = ownerList(LBS_MULTIPLESEL);
    // y 15 is row 0 and y 55 is row 2. The third click toggles row 0 back off, leaving only row 2.
    clickAt(20, 15);
    clickAt(20, 55);
    clickAt(20, 15);
    int picked[8] = {};
    ASSERT_EQ(SendMessageA(list, LB_GETSELCOUNT, 0, 0), 1);
    ASSERT_EQ(SendMessageA(list, LB_GETSELITEMS, 8, reinterpret_cast<LPARAM>(picked)), 1);
    EXPECT_EQ(picked[0], 2);
    // An index of -1 applies LB_SETSEL to every item.
    SendMessageA(list, LB_SETSEL, TRUE, -1);
    EXPECT_EQ(SendMessageA(list, LB_GETSELCOUNT, 0, 0), 8);
    EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 1, 0), LB_ERR); // not for multiple selection
}

TEST_F(ListTest, ExtendedSelectionTakesRangesWithShiftAndSinglesWithCtrl) {
    HWND list = ownerList(LBS_EXTENDEDSEL);
    // Returns the selected rows by asking for up to 8 and shrinking the vector to the count
    // returned.
    auto selected = [&] {
        std::vector<int> rows(8);
        rows.resize(static_cast<std::size_t>(
            SendMessageA(list, LB_GETSELITEMS, 8, reinterpret_cast<LPARAM>(rows.data()))));
        return rows;
    };
    // The modifier is held only for the duration of that one click.
    auto clickRow = [&](int row, int modifier) {
        if (modifier) platform::setKeyDown(modifier, true);
        headless().advanceClock(1000); // no double clicks
        clickAt(20, 10 + 20 * row + 5);
        if (modifier) platform::setKeyDown(modifier, false);
    };
    clickRow(1, 0);
    // Shift extends from the anchor at row 1 to row 3. Ctrl then adds row 0 without dropping the
    // range. A plain click replaces everything with its one row and moves the caret there.
    clickRow(3, VK_SHIFT);
    EXPECT_EQ(selected(), (std::vector<int>{1, 2, 3}));
    clickRow(0, VK_CONTROL);
    EXPECT_EQ(selected(), (std::vector<int>{0, 1, 2, 3}));
    clickRow(2, 0);
    EXPECT_EQ(selected(), std::vector<int>{2});
    EXPECT_EQ(SendMessageA(list, LB_GETCARETINDEX, 0, 0), 2);
}

TEST_F(ListTest, ItemsKeepPointerWideDataAndTexts) {
    HWND owner = ownerList();
    // On a 64-bit build this value fills all 64 bits of the item data, so a narrower store would
    // not compare equal.
    const LPARAM wide = static_cast<LPARAM>(0x123456789ABCDEF0ll);
    // Item 8 is added with data -1, which LB_GETITEMDATA on index 8 returns below.
    SendMessageA(owner, LB_ADDSTRING, 0, -1);
    SendMessageA(owner, LB_SETITEMDATA, 0, wide);
    EXPECT_EQ(SendMessageA(owner, LB_GETITEMDATA, 0, 0), wide);
    EXPECT_EQ(SendMessageA(owner, LB_GETITEMDATA, 8, 0), -1);
    EXPECT_EQ(SendMessageA(owner, LB_GETITEMDATA, 99, 0), LB_ERR);
    HWND sorted = make("LISTBOX", "", LBS_SORT, 51, 200, 10, 100, 100);
    for (const char* t : {"pear", "apple", "fig"})
        SendMessageA(sorted, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    char text[16];
    SendMessageA(sorted, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "apple");
    // A start of -1 searches from the first row. Sorted as apple, fig, pear, "pear" is row 2.
    EXPECT_EQ(
        SendMessageA(sorted, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("pear")),
        2);
    // Deleting the selected item leaves no selection; deleting an earlier one moves it up.
    SendMessageA(sorted, LB_SETCURSEL, 2, 0);
    SendMessageA(sorted, LB_DELETESTRING, 0, 0);
    EXPECT_EQ(SendMessageA(sorted, LB_GETCURSEL, 0, 0), 1);
    SendMessageA(sorted, LB_DELETESTRING, 1, 0);
    EXPECT_EQ(SendMessageA(sorted, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ListTest, ItemMessagesRefuseAnIndexOutsideTheListAndChangeNothing) {
    HWND list = ownerList();
    SendMessageA(list, LB_SETCURSEL, 3, 0);
    char text[16] = "untouched";
    RECT rect{1, 2, 3, 4};
    // Each message is tried with -1, with 8 (one past the last item), and with 1000.
    const UINT messages[] = {LB_DELETESTRING, LB_GETSEL,      LB_SETCARETINDEX, LB_GETTEXT,
                             LB_GETTEXTLEN,   LB_GETITEMRECT, LB_GETITEMDATA,   LB_SETITEMDATA};
    for (UINT m : messages)
        for (int index : {-1, 8, 1000}) {
            // The messages that write through lParam get real buffers, so a wrongly accepted index
            // would show up in text or rect. The rest get a plain 7.
            LPARAM lp = m == LB_GETTEXT       ? reinterpret_cast<LPARAM>(text)
                        : m == LB_GETITEMRECT ? reinterpret_cast<LPARAM>(&rect)
                                              : 7;
            EXPECT_EQ(SendMessageA(list, m, static_cast<WPARAM>(index), lp), LB_ERR)
                << "message 0x" << std::hex << m << std::dec << " index " << index;
        }
    EXPECT_STREQ(text, "untouched");
    EXPECT_EQ(rect.left, 1);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 8);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(SendMessageA(list, LB_GETCARETINDEX, 0, 0), 3);
    // The last item is still answered.
    EXPECT_EQ(SendMessageA(list, LB_GETITEMRECT, 7, reinterpret_cast<LPARAM>(&rect)), 1);
    EXPECT_EQ(SendMessageA(list, LB_GETITEMRECT, 7, 0), LB_ERR) << "no rectangle to fill";
}

class ComboTest : public ControlTest {
  protected:
    HWND combo = nullptr;
    // A drop-down list with id 60 at host (10, 10), with choice 0. The log is cleared so creation
    // notifications do not show up in the expected code lists.
    void SetUp() override {
        ControlTest::SetUp();
        combo = make("COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL, 60, 10, 10, 150, 120);
        for (const char* t : {"zero", "one", "two", "three"})
            SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
        SendMessageA(combo, CB_SETCURSEL, 0, 0);
        hostEvents().clear();
    }
    // The dropped list's rows start at the field's bottom (plus the list's border).
    int rowY(int row) {
        RECT field;
        GetWindowRect(combo, &field);
        return field.bottom - kHostY + 1 + 16 * row + 8;
    }
};

TEST_F(ComboTest, PickFromTheDroppedListSendsSelchangeThenCloseup) {
    RECT field;
    GetWindowRect(combo, &field);
    // The 120 pixels requested at creation go to the dropped list, not to the field.
    EXPECT_EQ(field.bottom - field.top, 22); // the field keeps its own height
    // The first click focuses the combo and opens it. That is why CBN_SETFOCUS leads the codes.
    clickAt(20, 15);
    ASSERT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    clickAt(20, rowY(2));
    EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(codesOf(WM_COMMAND, 60),
              (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELCHANGE, CBN_CLOSEUP}));
}

TEST_F(ComboTest, ClickElsewhereClosesWithoutAChange) {
    // Opened by message rather than click, so the combo never takes focus and no CBN_SETFOCUS is
    // sent. The click at (350, 250) lands on the host away from the combo.
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    ASSERT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    clickAt(350, 250);
    EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(codesOf(WM_COMMAND, 60), (std::vector<int>{CBN_DROPDOWN, CBN_CLOSEUP}));
    // Picking the item already chosen is no change either.
    clickAt(20, 15);
    hostEvents().clear();
    clickAt(20, rowY(0));
    EXPECT_EQ(codesOf(WM_COMMAND, 60), std::vector<int>{CBN_CLOSEUP});
}

TEST_F(ComboTest, KeysChooseWithTheListOpenOrClosed) {
    SetFocus(combo);
    hostEvents().clear();
    // VK_F1 + 3 below is F4. With the list open, Down only moves the highlight through rows 2 and
    // 3. Return commits row 3, sending CBN_SELCHANGE before CBN_CLOSEUP.
    key(VK_DOWN); // closed: the choice changes at once
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
    key(VK_F1 + 3); // F4 opens
    key(VK_DOWN);
    key(VK_DOWN);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1); // only highlighted so far
    key(VK_RETURN);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(codesOf(WM_COMMAND, 60),
              (std::vector<int>{CBN_SELCHANGE, CBN_DROPDOWN, CBN_SELCHANGE, CBN_CLOSEUP}));
}

// A combo box's scroll-bar style is its dropped list's: the field keeps its whole width for the
// text and the drop button, and no scroll bar stands beside it.
TEST_F(ComboTest, TheScrollBarStyleLeavesTheFieldItsWholeWidth) {
    RECT client{}, outer{};
    GetClientRect(combo, &client);
    GetWindowRect(combo, &outer);
    // The client width equals the window's 150, so nothing is taken off for a scroll bar or a
    // border.
    EXPECT_EQ(client.right, 150);
    EXPECT_EQ(client.right, outer.right - outer.left);
}

TEST_F(ComboTest, SortedItemsAreFoundFromTheNextRowAndDeletedWithTheChoiceKept) {
    // Control id 62 at host (200, 10), sorted, with none of its items chosen yet.
    HWND sorted = make("COMBOBOX", "", CBS_DROPDOWNLIST | CBS_SORT, 62, 200, 10, 120, 100);
    for (const char* t : {"pear", "apple", "Peach", "fig"})
        SendMessageA(sorted, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    // Sorted by bytes: upper case first.
    char text[16];
    // By byte value 'P' (0x50) sorts before 'a' (0x61), so "Peach" comes first.
    const char* order[] = {"Peach", "apple", "fig", "pear"};
    for (int i = 0; i < 4; ++i) {
        // CB_GETLBTEXT returns the copied length, checked here against strlen.
        EXPECT_EQ(SendMessageA(sorted, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text)),
                  static_cast<LRESULT>(std::strlen(order[i])));
        EXPECT_STREQ(text, order[i]);
    }
    // A prefix search is case-blind and starts after the given row, wrapping round.
    const auto find = [&](UINT m, int after, const char* key) {
        return SendMessageA(sorted, m, static_cast<WPARAM>(after), reinterpret_cast<LPARAM>(key));
    };
    // From -1 the search starts at row 0, where "Peach" matches "pe". From 0 it skips apple and
    // fig and finds pear at 3. From 3 it wraps round to row 0.
    EXPECT_EQ(find(CB_FINDSTRING, -1, "pe"), 0);
    EXPECT_EQ(find(CB_FINDSTRING, 0, "pe"), 3);
    EXPECT_EQ(find(CB_FINDSTRING, 3, "pe"), 0);
    EXPECT_EQ(find(CB_FINDSTRINGEXACT, -1, "PEAR"), 3);
    EXPECT_EQ(find(CB_FINDSTRINGEXACT, -1, "pe"), CB_ERR);
    // Deleting before the choice moves it up; deleting the choice leaves none.
    SendMessageA(sorted, CB_SETCURSEL, 2, 0);
    // fig is chosen at row 2. The delete returns the 3 items left, and fig moves up to row 1.
    EXPECT_EQ(SendMessageA(sorted, CB_DELETESTRING, 0, 0), 3);
    EXPECT_EQ(SendMessageA(sorted, CB_GETCURSEL, 0, 0), 1);
    SendMessageA(sorted, CB_DELETESTRING, 1, 0);
    EXPECT_EQ(SendMessageA(sorted, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessageA(sorted, CB_DELETESTRING, 5, 0), CB_ERR);
    // Inserting before the choice moves it down.
    SendMessageA(sorted, CB_SETCURSEL, 1, 0);
    // CB_INSERTSTRING puts "kiwi" at row 0 even in a sorted combo and returns that index. The
    // choice at 1 becomes 2.
    EXPECT_EQ(SendMessageA(sorted, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("kiwi")), 0);
    EXPECT_EQ(SendMessageA(sorted, CB_GETCURSEL, 0, 0), 2);
    SendMessageA(sorted, CB_RESETCONTENT, 0, 0);
    // After CB_RESETCONTENT, even the empty prefix finds nothing.
    EXPECT_EQ(find(CB_FINDSTRING, -1, ""), CB_ERR);
}

TEST_F(ComboTest, ItemMessagesRefuseAnIndexOutsideTheListAndChangeNothing) {
    char text[16] = "untouched";
    for (UINT m : {CB_DELETESTRING, CB_GETLBTEXT, CB_GETLBTEXTLEN, CB_GETITEMDATA, CB_SETITEMDATA})
        for (int index : {-1, 4, 1000}) {
            const LPARAM lp = m == CB_GETLBTEXT ? reinterpret_cast<LPARAM>(text) : 7;
            EXPECT_EQ(SendMessageA(combo, m, static_cast<WPARAM>(index), lp), CB_ERR)
                << "message 0x" << std::hex << m << std::dec << " index " << index;
        }
    EXPECT_STREQ(text, "untouched");
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0);
    // The last valid index still answers, with the length 5 of "three".
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(text)), 5);
    EXPECT_STREQ(text, "three");
}

TEST_F(ComboTest, OwnerDrawnComboDrawsFieldAndRowsWithItsOwnHandle) {
    // Set before creation so the field and the rows get 18-pixel heights. Without CBS_HASSTRINGS,
    // the added values 7, 8 and 9 are item data.
    hostItemHeight() = 18;
    HWND drawn = make("COMBOBOX", "", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 61, 200, 10, 120, 100);
    for (LPARAM d : {7, 8, 9})
        SendMessageA(drawn, CB_ADDSTRING, 0, d);
    SendMessageA(drawn, CB_SETCURSEL, 1, 0);
    hostEvents().clear();
    platform::pumpReadyMessages();
    auto draws = eventsOf(WM_DRAWITEM);
    ASSERT_FALSE(draws.empty());
    // The last record after choosing row 1 is the field's own draw. It carries item 1's data 8 and
    // the ODS_COMBOBOXEDIT state.
    EXPECT_EQ(draws.back().value, 1);
    EXPECT_EQ(draws.back().data, 8u);
    EXPECT_EQ(draws.back().state & ODS_COMBOBOXEDIT, ODS_COMBOBOXEDIT);
    hostEvents().clear();
    SendMessageA(drawn, CB_SHOWDROPDOWN, TRUE, 0);
    platform::pumpReadyMessages();
    std::vector<int> rows;
    for (const auto& d : eventsOf(WM_DRAWITEM))
        if (!(d.state & ODS_COMBOBOXEDIT)) {
            rows.push_back(d.value);
            EXPECT_EQ(d.from, drawn);
            EXPECT_EQ(d.rect.bottom - d.rect.top, 18);
        }
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 2}));
    // Closes the list so the test does not end with it still dropped.
    SendMessageA(drawn, CB_SHOWDROPDOWN, FALSE, 0);
}

} // namespace
