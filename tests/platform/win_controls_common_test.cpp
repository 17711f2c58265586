// The tab control, the up-down control with its buddy and the toolbar with tool tips.
#include "platform/gdi/objects.h"
#include "platform/win_controls_fixture.h"

namespace {

using qorv::test::ControlTest;
using qorv::test::hostEvents;
using qorv::test::hostTipText;
using Kind = platform::InputEvent::Kind;

class CommonControlTest : public ControlTest {};

TEST_F(CommonControlTest, TabClickNotifiesThroughWmNotify) {
    InitCommonControls();
    HWND tabs = make(kTabControlClassName, "", 0, 90, 0, 0, 300, 200);
    for (const char* name : {"first", "second"}) {
        TCITEMA item{TCIF_TEXT | TCIF_PARAM, 0, 0, const_cast<char*>(name), 0, -1, 5};
        SendMessageA(tabs, TCM_INSERTITEMA, static_cast<WPARAM>(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0)),
                     reinterpret_cast<LPARAM>(&item));
    }
    EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 0);
    RECT second{};
    ASSERT_TRUE(SendMessageA(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second)));
    clickAt((second.left + second.right) / 2, 10);
    EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 1);
    auto notes = eventsOf(WM_NOTIFY);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(static_cast<UINT>(notes[0].code), TCN_SELCHANGING);
    EXPECT_EQ(static_cast<UINT>(notes[1].code), TCN_SELCHANGE);
    EXPECT_EQ(notes[1].id, 90);
    EXPECT_EQ(notes[1].from, tabs);
    // TCM_SETCURSEL tells nobody.
    hostEvents().clear();
    SendMessageA(tabs, TCM_SETCURSEL, 0, 0);
    EXPECT_TRUE(eventsOf(WM_NOTIFY).empty());
}

// A page lies over the control's body as its sibling: the focus going from the tabs to the page's
// own controls repaints the tab strip only, never the body under the page.
TEST_F(CommonControlTest, TabFocusChangesRepaintTheStripAndNotTheBodyUnderThePages) {
    InitCommonControls();
    HWND tabs = make(kTabControlClassName, "", 0, 90, 0, 0, 300, 200);
    HWND page = make("EDIT", "", 0, 91, 4, 28, 280, 160);
    TCITEMA item{TCIF_TEXT, 0, 0, const_cast<char*>("first"), 0, -1, 0};
    SendMessageA(tabs, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    UpdateWindow(tabs);
    for (HWND to : {tabs, page}) {
        SetFocus(to);
        RECT update{};
        ASSERT_TRUE(GetUpdateRect(tabs, &update, FALSE));
        EXPECT_EQ(update.top, 0);
        EXPECT_LT(update.bottom, 28);
        UpdateWindow(tabs);
    }
}

TEST_F(CommonControlTest, UpDownStepsWithinItsRangeAndFillsItsBuddy) {
    HWND buddy = make("EDIT", "", WS_BORDER, 91, 10, 10, 80, 24);
    HWND spin = make(kUpDownClassName, "", UDS_ALIGNRIGHT | UDS_SETBUDDYINT, 92, 0, 0, 16, 24);
    SendMessageA(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
    // The lower end travels in the high half.
    SendMessageA(spin, UDM_SETRANGE, 0, MAKELPARAM(3, 1));
    EXPECT_EQ(SendMessageA(spin, UDM_GETRANGE, 0, 0), static_cast<LRESULT>(MAKELONG(3, 1)));
    SendMessageA(spin, UDM_SETPOS, 0, MAKELPARAM(2, 0));
    RECT r;
    GetWindowRect(spin, &r);
    POINT top{r.left + 4, r.top + 4};
    hostEvents().clear();
    for (int i = 0; i < 3; ++i)
        click(top.x, top.y);
    EXPECT_EQ(LOWORD(SendMessageA(spin, UDM_GETPOS, 0, 0)), 3);
    char text[16];
    GetWindowTextA(buddy, text, sizeof text);
    EXPECT_STREQ(text, "3");
    // One step up, then the upper end holds: every click ends its scroll.
    std::vector<std::pair<int, int>> scrolls;
    for (const auto& e : eventsOf(WM_VSCROLL)) {
        EXPECT_EQ(e.from, spin);
        scrolls.emplace_back(e.code, e.value);
    }
    EXPECT_EQ(scrolls, (std::vector<std::pair<int, int>>{
                           {SB_THUMBPOSITION, 3}, {SB_ENDSCROLL, 3}, {SB_ENDSCROLL, 3}, {SB_ENDSCROLL, 3}}));
    click(top.x, r.bottom - 4);
    EXPECT_EQ(LOWORD(SendMessageA(spin, UDM_GETPOS, 0, 0)), 2);
    // Held down, the lower arrow repeats to the lower end.
    SendMessageA(spin, UDM_SETRANGE, 0, MAKELPARAM(30, 0));
    SendMessageA(spin, UDM_SETPOS, 0, MAKELPARAM(20, 0));
    inject({Kind::MouseDown, top.x, r.bottom - 4, 0, 0, {}});
    platform::runFor(400 + 5 * 50 + 10);
    // The press, then a step at 400 ms and one every 50 ms after.
    EXPECT_EQ(LOWORD(SendMessageA(spin, UDM_GETPOS, 0, 0)), 20 - 1 - 6);
    platform::runFor(2000);
    EXPECT_EQ(LOWORD(SendMessageA(spin, UDM_GETPOS, 0, 0)), 0);
    inject({Kind::MouseUp, top.x, r.bottom - 4, 0, 0, {}});
    // Aligned right, it sits over the buddy's right edge.
    RECT b;
    GetWindowRect(buddy, &b);
    EXPECT_EQ(r.right, kHostX + 10 + 80);
    EXPECT_LT(b.right, r.right);
}

class ToolbarTest : public CommonControlTest {
  protected:
    HWND bar = nullptr;
    void SetUp() override {
        CommonControlTest::SetUp();
        bar = make(kToolbarClassName, "", CCS_NORESIZE, 95, 0, 0, 400, 28);
        SendMessageA(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        SendMessageA(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(32, 16));
        SendMessageA(bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(40, 24));
        TBBUTTON buttons[4] = {};
        const int ids[4] = {101, 0, 102, 103};
        for (int i = 0; i < 4; ++i) {
            buttons[i].iBitmap = i == 1 ? 0 : i;
            buttons[i].idCommand = ids[i];
            buttons[i].fsState = TBSTATE_ENABLED;
            buttons[i].fsStyle = i == 1 ? TBSTYLE_SEP : TBSTYLE_BUTTON;
        }
        SendMessageA(bar, TB_ADDBUTTONSA, 4, reinterpret_cast<LPARAM>(buttons));
        hostEvents().clear();
    }
    // The middle of a button by its place in the list.
    POINT centre(int index) {
        RECT r{};
        SendMessageA(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
};

TEST_F(ToolbarTest, ButtonsCommandTheParentUnlessDisabledOrHidden) {
    POINT third = centre(2);
    EXPECT_EQ(third.x, 40 + 8 + 20); // after one button and a separator
    clickAt(third.x, third.y);
    EXPECT_EQ(codesOf(WM_COMMAND, 102), std::vector<int>{0});
    SendMessageA(bar, TB_ENABLEBUTTON, 102, FALSE);
    clickAt(third.x, third.y);
    EXPECT_EQ(codesOf(WM_COMMAND, 102).size(), 1u);
    // Hiding the first button moves the others left.
    SendMessageA(bar, TB_HIDEBUTTON, 101, TRUE);
    EXPECT_EQ(centre(3).x, 8 + 40 + 20);
    EXPECT_EQ(SendMessageA(bar, TB_ISBUTTONHIDDEN, 101, 0), TRUE);
    EXPECT_EQ(SendMessageA(bar, TB_ISBUTTONENABLED, 102, 0), FALSE);
    EXPECT_EQ(SendMessageA(bar, TB_ISBUTTONENABLED, 999, 0), -1);
    // Pressed from outside (as the floating button does), it shows down until released.
    SendMessageA(bar, TB_PRESSBUTTON, 103, TRUE);
    EXPECT_EQ(SendMessageA(bar, TB_GETSTATE, 103, 0) & TBSTATE_PRESSED, TBSTATE_PRESSED);
    SendMessageA(bar, TB_PRESSBUTTON, 103, FALSE);
    EXPECT_EQ(SendMessageA(bar, TB_GETSTATE, 103, 0) & TBSTATE_PRESSED, 0);
}

// A state change marks only its button for repaint (the whole bar when a button is shown or
// hidden, as the others move); a state set as it already is marks nothing.
TEST_F(ToolbarTest, AStateChangeRepaintsOnlyWhatItChanges) {
    const auto updateAfter = [&](UINT message, WPARAM id, LPARAM value) {
        UpdateWindow(bar);
        SendMessageA(bar, message, id, value);
        RECT r{};
        return GetUpdateRect(bar, &r, FALSE) ? r : RECT{};
    };
    RECT third{};
    SendMessageA(bar, TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&third));
    struct Case {
        UINT message;
        WPARAM id;
        LPARAM value;
        RECT update;
    };
    const RECT none{};
    RECT whole{};
    GetClientRect(bar, &whole);
    const Case cases[] = {
        {TB_ENABLEBUTTON, 102, FALSE, third},       {TB_ENABLEBUTTON, 102, FALSE, none},
        {TB_SETSTATE, 102, TBSTATE_ENABLED, third}, {TB_SETSTATE, 102, TBSTATE_ENABLED, none},
        {TB_CHECKBUTTON, 102, TRUE, third},         {TB_HIDEBUTTON, 101, TRUE, whole},
    };
    for (const Case& c : cases) {
        const RECT got = updateAfter(c.message, c.id, c.value);
        const bool same = got.left == c.update.left && got.top == c.update.top &&
                          got.right == c.update.right && got.bottom == c.update.bottom;
        EXPECT_TRUE(same) << c.message << " " << c.id << ": " << got.left << "," << got.top << "-"
                          << got.right << "," << got.bottom;
    }
}

TEST_F(ToolbarTest, ResolvingOnAButtonAsksTheParentForItsTip) {
    hostTipText() = "tip";
    POINT first = centre(0);
    mouse(Kind::MouseMove, first.x, first.y);
    platform::runFor(platform::kToolTipDelayMs / 2);
    EXPECT_TRUE(eventsOf(WM_NOTIFY).empty());
    platform::runFor(platform::kToolTipDelayMs);
    auto notes = eventsOf(WM_NOTIFY);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(static_cast<UINT>(notes[0].code), TTN_NEEDTEXTA);
    EXPECT_EQ(notes[0].id, 101);
    HWND tip = reinterpret_cast<HWND>(SendMessageA(bar, TB_GETTOOLTIPS, 0, 0));
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(IsWindowVisible(tip));
    // Leaving the bar takes the tip away.
    mouse(Kind::MouseMove, 300, 250);
    platform::runFor(300);
    EXPECT_FALSE(IsWindowVisible(tip));
}

} // namespace
