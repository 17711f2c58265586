// Buttons and statics driven by the mouse and keys: what the parent hears and what they show.
#include "platform/win/message_box.h"
#include "platform/win_controls_fixture.h"

namespace {

using qorv::test::ControlTest;
using qorv::test::hostEvents;
using Kind = platform::InputEvent::Kind;

// An empty subclass that only names the suite over the shared control fixture.
class ButtonTest : public ControlTest {};

TEST_F(ButtonTest, ClickOnAnAutoRadioUnchecksOnlyItsOwnGroup) {
    // Two groups: 1-3 and 4-5, each started by WS_GROUP; a check box between them is no radio.
    HWND a = make("BUTTON", "a", BS_AUTORADIOBUTTON | WS_GROUP, 1, 10, 10, 80, 20);
    HWND b = make("BUTTON", "b", BS_AUTORADIOBUTTON, 2, 10, 40, 80, 20);
    HWND check = make("BUTTON", "c", BS_AUTOCHECKBOX, 3, 10, 70, 80, 20);
    HWND d = make("BUTTON", "d", BS_AUTORADIOBUTTON | WS_GROUP, 4, 100, 10, 80, 20);
    HWND e = make("BUTTON", "e", BS_AUTORADIOBUTTON, 5, 100, 40, 80, 20);
    // Starting state: a and d are checked in their two groups, and the check box is checked too.
    SendMessageA(a, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(check, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(d, BM_SETCHECK, BST_CHECKED, 0);

    // (20,45) falls inside b's 10..90 by 40..60. Only a, in b's own group, is unchecked. The
    // parent hears a single BN_CLICKED from id 2, and b takes the focus.
    clickAt(20, 45); // b
    EXPECT_EQ(SendMessageA(a, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
    EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
    EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
    EXPECT_EQ(SendMessageA(d, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
    EXPECT_EQ(SendMessageA(e, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
    EXPECT_EQ(codesOf(WM_COMMAND, 2), std::vector<int>{BN_CLICKED});
    EXPECT_EQ(GetFocus(), b);
}

TEST_F(ButtonTest, ClickNeedsTheReleaseOnTheButton) {
    HWND box = make("BUTTON", "box", BS_AUTOCHECKBOX, 7, 10, 10, 80, 20);
    make("BUTTON", "push", BS_PUSHBUTTON, 8, 10, 40, 80, 24);
    // (20,15) lies inside the box's 10..90 by 10..30 rectangle.
    clickAt(20, 15);
    EXPECT_EQ(IsDlgButtonChecked(host, 7), static_cast<UINT>(BST_CHECKED));
    // Pressed on the box but released elsewhere: nothing happens.
    mouse(Kind::MouseDown, 20, 15);
    EXPECT_EQ(SendMessageA(box, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
    // The release at (200,200) lies outside the box, so it neither toggles it nor leaves it shown
    // pushed.
    mouse(Kind::MouseMove, 200, 200);
    mouse(Kind::MouseUp, 200, 200);
    EXPECT_EQ(IsDlgButtonChecked(host, 7), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(SendMessageA(box, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    // The space bar clicks the focused button; BM_CLICK clicks any.
    SetFocus(GetDlgItem(host, 8));
    // The space bar clicks push button 8, and BM_CLICK toggles the box back. Id 7 therefore has
    // two clicks in all: the first mouse click and BM_CLICK.
    key(VK_SPACE);
    SendMessageA(box, BM_CLICK, 0, 0);
    EXPECT_EQ(IsDlgButtonChecked(host, 7), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(codesOf(WM_COMMAND, 7), (std::vector<int>{BN_CLICKED, BN_CLICKED}));
    EXPECT_EQ(codesOf(WM_COMMAND, 8), std::vector<int>{BN_CLICKED});
}

TEST_F(ButtonTest, DisabledButtonsHearNothing) {
    HWND push = make("BUTTON", "push", BS_PUSHBUTTON, 9, 10, 10, 80, 24);
    // Once disabled, neither the mouse nor BM_CLICK gives a command.
    EnableWindow(push, FALSE);
    clickAt(20, 20);
    SendMessageA(push, BM_CLICK, 0, 0);
    EXPECT_TRUE(codesOf(WM_COMMAND, 9).empty());
}

TEST_F(ButtonTest, OwnerDrawnButtonIsDrawnByTheParentWithItsState) {
    // Pumping first lets the initial draws pass, and clearing then leaves only the draws caused by
    // the press.
    HWND b = make("BUTTON", "", BS_OWNERDRAW, 20, 10, 10, 60, 30);
    platform::pumpReadyMessages();
    hostEvents().clear();
    mouse(Kind::MouseDown, 20, 20);
    auto draws = eventsOf(WM_DRAWITEM);
    ASSERT_FALSE(draws.empty());
    // The press is drawn selected and focused, on the button's own rectangle.
    const auto& pressed = draws.back();
    EXPECT_EQ(pressed.id, 20);
    EXPECT_EQ(pressed.from, b);
    EXPECT_EQ(pressed.code, static_cast<int>(ODA_SELECT));
    EXPECT_EQ(pressed.state & (ODS_SELECTED | ODS_FOCUS), ODS_SELECTED | ODS_FOCUS);
    // The rectangle is in the button's client coordinates, so right and bottom equal its 60 by 30
    // size.
    EXPECT_EQ(pressed.rect.right, 60);
    EXPECT_EQ(pressed.rect.bottom, 30);
    hostEvents().clear();
    mouse(Kind::MouseUp, 20, 20);
    draws = eventsOf(WM_DRAWITEM);
    ASSERT_FALSE(draws.empty());
    // The first draw after the release is no longer selected, and the click follows it.
    EXPECT_EQ(draws.front().state & ODS_SELECTED, 0u);
    EXPECT_EQ(codesOf(WM_COMMAND, 20), std::vector<int>{BN_CLICKED});
    // Disabled, a repaint says so.
    EnableWindow(b, FALSE);
    hostEvents().clear();
    // The pump delivers the repaint caused by EnableWindow, which is a full draw flagged disabled.
    platform::pumpReadyMessages();
    draws = eventsOf(WM_DRAWITEM);
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().state & ODS_DISABLED, ODS_DISABLED);
    EXPECT_EQ(draws.back().code, static_cast<int>(ODA_DRAWENTIRE));
}

TEST_F(ButtonTest, GroupBoxAndPlainLabelsLetClicksThrough) {
    // The group box covers the whole 300 by 200 area and the label covers 10..110 by 100..120. The
    // click at (20,35) lands on the radio through the group box, and a point on the label resolves
    // to the host itself.
    make("BUTTON", "group", BS_GROUPBOX, 30, 0, 0, 300, 200);
    make("STATIC", "label", SS_LEFT, 31, 10, 100, 100, 20);
    HWND radio = make("BUTTON", "r", BS_AUTORADIOBUTTON, 32, 10, 30, 80, 20);
    clickAt(20, 35);
    EXPECT_EQ(SendMessageA(radio, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
    // kHostX and kHostY turn host client points into screen points.
    EXPECT_EQ(WindowFromPoint(POINT{kHostX + 20, kHostY + 105}), host);
    EXPECT_TRUE(codesOf(WM_COMMAND, 30).empty());
}

TEST_F(ButtonTest, CheckStatesAndTheirLimits) {
    HWND three = make("BUTTON", "", BS_AUTO3STATE, 40, 0, 0, 80, 20);
    HWND two = make("BUTTON", "", BS_AUTOCHECKBOX, 41, 0, 30, 80, 20);
    HWND push = make("BUTTON", "", BS_PUSHBUTTON, 42, 0, 60, 80, 20);
    // Each case sets a check state and reads back what the button kept.
    const struct {
        HWND button;
        WPARAM set;
        LRESULT got;
    } cases[] = {{three, BST_INDETERMINATE, BST_INDETERMINATE},
                 {two, BST_INDETERMINATE, BST_CHECKED}, // a two-state box cannot be half checked
                 {push, BST_CHECKED, BST_UNCHECKED}};   // a push button has no check
    for (const auto& c : cases) {
        SendMessageA(c.button, BM_SETCHECK, c.set, 0);
        EXPECT_EQ(SendMessageA(c.button, BM_GETCHECK, 0, 0), c.got);
    }
    // An automatic three-state box cycles through all three on clicks.
    SendMessageA(three, BM_SETCHECK, BST_UNCHECKED, 0);
    std::vector<LRESULT> seen;
    for (int i = 0; i < 3; ++i) {
        SendMessageA(three, BM_CLICK, 0, 0);
        seen.push_back(SendMessageA(three, BM_GETCHECK, 0, 0));
    }
    EXPECT_EQ(seen, (std::vector<LRESULT>{1, 2, 0}));
}

} // namespace

namespace {

// Destroys whichever control tells it anything.
LRESULT destroyingHost(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    // lParam is nonzero only when a control sent the command, and it is that control's handle, so
    // any notifying control is destroyed during its own message.
    if (m == WM_COMMAND && lp != 0) {
        DestroyWindow(reinterpret_cast<HWND>(lp));
        return 0;
    }
    return DefWindowProcA(w, m, wp, lp);
}

TEST_F(ButtonTest, ControlsSurviveTheirParentDestroyingThemMidMessage) {
    registerPlainClass("Destroyer", destroyingHost);
    HWND parent = CreateWindowExA(0, "Destroyer", "", WS_POPUP | WS_VISIBLE, 600, 600, 300, 200, nullptr,
                                  nullptr, nullptr, nullptr);
    auto child = [&](const char* cls, DWORD style, int id) {
        return CreateWindowExA(0, cls, "x", WS_CHILD | WS_VISIBLE | style, 10, 10, 120, 80, parent,
                               reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
    };
    const struct {
        const char* cls;
        DWORD style;
    } cases[] = {
        {"BUTTON", BS_AUTORADIOBUTTON}, {"LISTBOX", LBS_NOTIFY}, {"EDIT", 0}, {"COMBOBOX", CBS_DROPDOWNLIST}};
    for (const auto& c : cases) {
        HWND w = child(c.cls, c.style, 1);
        ASSERT_NE(w, nullptr) << c.cls;
        // Sent to every class so the list box has a row to select. The other classes simply
        // receive the message.
        SendMessageA(w, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("row"));
        platform::pumpReadyMessages();
        // The press tells the parent (focus, a selection, a click) and the parent destroys it; the
        // rest of the click and some typing still arrive.
        inject({Kind::MouseDown, 600 + 20, 600 + 15, 0, 0, {}});
        inject({Kind::MouseMove, 600 + 30, 600 + 20, 0, 0, {}});
        inject({Kind::MouseUp, 600 + 30, 600 + 20, 0, 0, {}});
        type("a");
        // Reaching this line with the control gone shows the rest of the input was handled after
        // the destroy.
        EXPECT_FALSE(IsWindow(w)) << c.cls;
    }
    // The parent goes only after every case has run.
    DestroyWindow(parent);
}

} // namespace

namespace {

// Command ids the dialog heard, cleared before each case.
std::vector<int> gDialogCommands;

// Focus is put on radio 11 and FALSE is returned so the dialog keeps that focus. Command 3 or
// IDCANCEL ends the dialog with its own id, which becomes DialogBoxParamA's result.
INT_PTR keyDialog(HWND dlg, UINT m, WPARAM wp, LPARAM) {
    if (m == WM_INITDIALOG) {
        SetFocus(GetDlgItem(dlg, 11));
        return FALSE;
    }
    if (m == WM_COMMAND) {
        gDialogCommands.push_back(LOWORD(wp));
        if (LOWORD(wp) == 3 || LOWORD(wp) == IDCANCEL) EndDialog(dlg, LOWORD(wp));
        return TRUE;
    }
    return FALSE;
}

TEST_F(ButtonTest, DialogKeysWalkRadioGroupsAndPressTheRightButton) {
    DialogTemplate t;
    t.id = 9501;
    t.caption = "keys";
    t.width = 300;
    t.height = 200;
    // Ids 11 to 14 form one radio group with 13 disabled; the cancel button starts a second group,
    // and 3 is the default push button.
    t.items = {
        {"BUTTON", 11, "a", WS_VISIBLE | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, 10, 10, 80, 20},
        {"BUTTON", 12, "b", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 10, 40, 80, 20},
        {"BUTTON", 13, "c", WS_VISIBLE | BS_AUTORADIOBUTTON | WS_DISABLED, 0, 10, 70, 80, 20},
        {"BUTTON", 14, "d", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 10, 100, 80, 20},
        {"BUTTON", 2, "cancel", WS_VISIBLE | BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP, 0, 100, 160, 80, 24},
        {"BUTTON", 3, "go", WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 200, 160, 80, 24},
    };
    registerDialogTemplate(t);
    struct Case {
        std::vector<int> keys;
        int result;
        int checked; // the radio button checked at the end
    };
    const Case cases[] = {
        {{VK_DOWN, VK_DOWN}, 3, 14},           // skips the disabled one; Return goes to the default button
        {{VK_UP}, 3, 14},                      // wraps round to the group's last
        {{VK_DOWN, VK_TAB, VK_RETURN}, 2, 12}, // Return on a focused push button presses that one
    };
    for (const auto& c : cases) {
        gDialogCommands.clear();
        // Keys are scheduled 10 ms apart after the current time, so they arrive once the modal
        // loop runs.
        std::uint64_t at = headless().now() + 10;
        for (int k : c.keys) {
            headless().injectAt(at, {Kind::KeyDown, 0, 0, 0, k, {}});
            headless().injectAt(at, {Kind::KeyUp, 0, 0, 0, k, {}});
            at += 10;
        }
        // Return ends every case. The Escape 10 ms later is a backstop so the modal call still
        // returns if Return presses nothing.
        headless().injectAt(at, {Kind::KeyDown, 0, 0, 0, VK_RETURN, {}});
        headless().injectAt(at + 10, {Kind::KeyDown, 0, 0, 0, VK_ESCAPE, {}});
        // The lambda must not capture in order to serve as a dialog procedure, so it writes a
        // static that is reset for each case.
        static int checked;
        checked = 0;
        auto proc = [](HWND dlg, UINT m, WPARAM wp, LPARAM lp) -> INT_PTR {
            // The checked radio is read on the ending command, before keyDialog ends the dialog.
            // Trace: Down, Down goes 11 to 12 to 14, skipping 13; Up wraps from 11 to 14; Down,
            // Tab, Return checks 12 and then presses cancel (id 2).
            if (m == WM_COMMAND && (LOWORD(wp) == 3 || LOWORD(wp) == IDCANCEL))
                for (int id = 11; id <= 14; ++id)
                    if (IsDlgButtonChecked(dlg, id)) checked = id;
            return keyDialog(dlg, m, wp, lp);
        };
        EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(9501), nullptr, proc, 0), c.result);
        EXPECT_EQ(checked, c.checked);
        // Leftover scheduled events, such as the unused Escape, are dropped so they cannot reach
        // the next case.
        headless().clearScheduled();
    }
}

} // namespace
