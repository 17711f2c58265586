// The plain control makers of the placement helpers over the layer's real controls.
#include "Class/control_wrappers.h"
#include "platform/gdi/shapes.h"
#include "platform/win/common_controls.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win_controls_fixture.h"
#include "shell/owner_draw_button.h"
#include "shell/window_placement.h"

namespace {

using qorv::test::ControlTest;
using Kind = platform::InputEvent::Kind;

// Controls are created on the fixture's host window, whose client origin is at kHostX, kHostY on
// the screen.
class PlacementControlTest : public ControlTest {};

TEST_F(PlacementControlTest, ToolbarIsAHiddenChildAtTheTopLeft) {
    HWND bar = createToolbar(host, 211, 400, 28, 5, 6);
    ASSERT_NE(bar, nullptr);
    char cls[32];
    GetClassNameA(bar, cls, sizeof cls);
    EXPECT_STREQ(cls, "ToolbarWindow32");
    EXPECT_EQ(GetDlgCtrlID(bar), 211);
    // 0x40000004 is WS_CHILD plus CCS_NORESIZE, without WS_VISIBLE, so the bar stays hidden until
    // it is shown.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(bar, GWL_STYLE)), 0x40000004u);
    EXPECT_FALSE(IsWindowVisible(bar));
    RECT r;
    GetWindowRect(bar, &r);
    EXPECT_EQ(r.left, kHostX);
    EXPECT_EQ(r.top, kHostY);
    EXPECT_EQ(r.right - r.left, 400);
    EXPECT_EQ(r.bottom - r.top, 28);
    // It answers the toolbar messages.
    TBBUTTON button{0, 107, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0};
    SendMessageA(bar, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&button));
    EXPECT_EQ(SendMessageA(bar, TB_BUTTONCOUNT, 0, 0), 1);
}

TEST_F(PlacementControlTest, ScrollBarWindowStepsWithinItsRange) {
    HWND bar = createScrollBarWindow(host, SBS_VERT | WS_VISIBLE, 384, 28, 16, 200);
    ASSERT_NE(bar, nullptr);
    // No ID is given to this maker, so the control's ID is 0.
    EXPECT_EQ(GetDlgCtrlID(bar), 0);
    EXPECT_TRUE(GetWindowLongA(bar, GWL_STYLE) & WS_CHILD);
    SetScrollRange(bar, SB_CTL, 0, 10, FALSE);
    SetScrollPos(bar, SB_CTL, 3, FALSE);
    // From position 3, a step of −5 clamps to 0 and answers 1. A second −5 at 0 moves nothing and
    // answers 0. A step of +25 clamps to the maximum of 10.
    EXPECT_EQ(stepScrollBar(bar, -5), 1);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);
    EXPECT_EQ(stepScrollBar(bar, -5), 0);
    EXPECT_EQ(stepScrollBar(bar, 25), 1);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 10);
}

} // namespace

namespace {

// This is the button that the host forwards WM_DRAWITEM to. While it is null, the message goes to
// DefWindowProcA.
ButtonControl* gDrawn = nullptr;

LRESULT drawingHost(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_DRAWITEM && gDrawn != nullptr)
        return gDrawn->drawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lp)) != -1;
    return DefWindowProcA(w, m, wp, lp);
}

TEST_F(PlacementControlTest, OwnerDrawnPushButtonSinksWhilePressed) {
    registerPlainClass("DrawingHost", drawingHost);
    HWND parent = CreateWindowExA(0, "DrawingHost", "", WS_POPUP | WS_VISIBLE, 600, 500, 200, 100, nullptr,
                                  nullptr, nullptr, nullptr);
    ButtonControl button;
    button.drawFunction = ownerDrawButtonProc;
    button.x = 10;
    button.y = 10;
    button.width = 80;
    button.height = 24;
    gDrawn = &button;
    ASSERT_EQ(button.create(parent, 300, 0), 1);
    button.setWindowText("OK");
    // Messages are pumped so that the first paint has happened before the corner is read.
    platform::pumpReadyMessages();
    auto corner = [&] {
        HDC dc = GetDC(button.own);
        COLORREF c = GetPixel(dc, 0, 0) & 0x00FFFFFF;
        ReleaseDC(button.own, dc);
        return c;
    };
    EXPECT_EQ(corner(), 0x00FFFFFFu); // light top-left edge
    // The point (620, 520) is the parent at (600, 500), plus the button at (10, 10), plus 10
    // pixels inside the button.
    inject({Kind::MouseDown, 600 + 20, 500 + 20, 0, 0, {}});
    EXPECT_EQ(corner(), 0x00404040u); // the edges swap while it is held
    inject({Kind::MouseUp, 600 + 20, 500 + 20, 0, 0, {}});
    EXPECT_EQ(corner(), 0x00FFFFFFu);
    // The pointer is cleared so that later messages to the host do not reach the button after it
    // goes out of scope.
    gDrawn = nullptr;
}

} // namespace
