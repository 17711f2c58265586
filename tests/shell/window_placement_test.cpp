/*
 * Tests the window placement helpers on the headless window fixture. They resize a client area in
 * place and keep 96 pixels of a main window's caption on the desktop. They also fit a window to
 * the desktop by one of four rules, centre a dialog on its parent and move dialog items from a
 * table of rows. The last tests step a scroll bar within its range and wait a number of ticks
 * while pumping messages on the virtual clock. Each fixture test creates windows of the plain
 * Place class registered in SetUp.
 */
#include "shell/window_placement.h"

#include "Class/window_handles.h"
#include "platform/win/system_metrics.h"
#include "platform/win_fixture.h"
#include "shell/wait_ticks.h"

namespace {

using qorv::test::WindowTest;

class PlacementTest : public WindowTest {
  protected:
    HWND popup(DWORD style, int x, int y, int w, int h, HWND parent = nullptr) {
        return CreateWindowExA(0, "Place", "", style, x, y, w, h, parent, nullptr, nullptr, nullptr);
    }
    void SetUp() override {
        WindowTest::SetUp();
        registerPlainClass("Place");
    }
    static RECT rectOf(HWND w) {
        RECT r{};
        GetWindowRect(w, &r);
        return r;
    }
};

TEST_F(PlacementTest, ResizeClientAreaKeepsTheCornerAndSkipsTheSameSize) {
    HWND w = popup(WS_POPUP | WS_CAPTION | WS_THICKFRAME, 40, 30, 300, 200);
    // The first resize makes the client area 640 by 400, returns 1 and keeps the corner at (40,
    // 30); asking for the same size again returns 0.
    EXPECT_EQ(resizeClientArea(w, 640, 400), 1);
    RECT c{};
    GetClientRect(w, &c);
    EXPECT_EQ(c.right, 640);
    EXPECT_EQ(c.bottom, 400);
    EXPECT_EQ(rectOf(w).left, 40);
    EXPECT_EQ(rectOf(w).top, 30);
    EXPECT_EQ(resizeClientArea(w, 640, 400), 0);
    // No resize is left flagged as in progress once the call has returned.
    EXPECT_FALSE(isResizingClientArea());
}

// Wherever a main window is put and at whatever size, 96 pixels of its caption stay on the
// desktop: a window narrowed from the map's width to the opening screen's where it stood far
// left, or a stored position from a larger desktop, is moved just so far.
TEST(CaptionOnDesktop, KeepsNinetySixPixelsOfTheCaptionOnTheDesktop) {
    const RECT desktop{0, 0, 1280, 1024};
    struct Case {
        const char* what;
        POINT at;
        int width;
        POINT expected;
    };
    // At x = -700 a window 1032 wide still shows 332 pixels and stays; at 646 wide nothing would
    // show, so x moves to 96 - 646 = -550. A window 40 wide, narrower than the grip, is brought
    // wholly on.
    const Case cases[] = {
        {"on the desktop: as it is", {100, 50}, 646, {100, 50}},
        {"the map's width far left: kept", {-700, 0}, 1032, {-700, 0}},
        {"the opening screen's width there: pulled back", {-700, 0}, 646, {96 - 646, 0}},
        {"off to the right", {1250, 10}, 646, {1280 - 96, 10}},
        {"above the desktop", {10, -40}, 646, {10, 0}},
        {"below the desktop", {10, 2000}, 646, {10, 1024 - 96}},
        {"narrower than the grip: wholly on", {-50, 0}, 40, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const POINT at = keepCaptionOnDesktop(desktop, c.at, c.width);
        EXPECT_EQ(at.x, c.expected.x);
        EXPECT_EQ(at.y, c.expected.y);
    }
}

TEST_F(PlacementTest, FitWindowToDesktopRules) {
    const int dw = GetSystemMetrics(SM_CXSCREEN), dh = GetSystemMetrics(SM_CYSCREEN);
    struct Case {
        const char* what;
        int x, y, w, h, rule;
        POINT expected;
        int corrected;
    };
    // Rule 1 keeps the window inside, so x = dw - 50 with width 100 becomes dw - 100. Rule 2 keeps
    // the top-left corner on, at most dw - 1. Rule 3 accepts any corner on the desktop and
    // otherwise goes to (0, 0). The last column is the result: 1 when the window was moved.
    const Case cases[] = {
        {"rule 0 keeps anything", -50, dh + 5, 100, 100, 0, {-50, dh + 5}, 0},
        {"rule 1 pulls it in", dw - 50, -20, 100, 100, 1, {dw - 100, 0}, 1},
        {"rule 1, larger than the desktop", 30, 40, dw + 200, dh + 100, 1, {0, 0}, 1},
        {"rule 1, already inside", 10, 10, 100, 100, 1, {10, 10}, 0},
        {"rule 2 keeps the corner on", dw + 30, -5, 100, 100, 2, {dw - 1, 0}, 1},
        {"rule 3, one corner on stays", -90, -90, 100, 100, 3, {-90, -90}, 0},
        {"rule 3, no corner on", dw + 10, 10, 100, 100, 3, {0, 0}, 1},
    };
    HWND w = popup(WS_POPUP, 0, 0, 10, 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fitWindowToDesktop(w, c.x, c.y, c.w, c.h, FALSE, c.rule), c.corrected);
        EXPECT_EQ(rectOf(w).left, c.expected.x);
        EXPECT_EQ(rectOf(w).top, c.expected.y);
        // The width never changes, even when rule 1 meets a window wider than the desktop.
        EXPECT_EQ(rectOf(w).right - rectOf(w).left, c.w);
    }
}

TEST_F(PlacementTest, PlaceDialogCentresOnTheParent) {
    HWND parent = popup(WS_POPUP, 100, 50, 1024, 768);
    HWND dialog = popup(WS_POPUP, 0, 0, 10, 10, parent);
    placeDialog(dialog, 0, 0, 200, 100, 0x8300);
    // The 200 by 100 dialog is centred on the 1024 by 768 parent at (100, 50): 100 + (1024 - 200)
    // / 2 = 512 and 50 + (768 - 100) / 2 = 384.
    EXPECT_EQ(rectOf(dialog).left, 512);
    EXPECT_EQ(rectOf(dialog).top, 384);
    // The decorations the low bits ask for grow the size; the screen keeps it.
    HWND framed = popup(WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 10, 10, parent);
    // x = 5000 would put it off screen, so the right edge is brought back to the screen's right
    // edge.
    placeDialog(framed, 5000, 20, 200, 100, 0x13);
    RECT r = rectOf(framed);
    EXPECT_EQ(r.right - r.left, 208);
    EXPECT_EQ(r.bottom - r.top, 127);
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN));
}

TEST_F(PlacementTest, LayoutDlgItemsMovesEachRow) {
    HWND parent = popup(WS_POPUP, 0, 0, 300, 300);
    HWND a = CreateWindowExA(0, "Place", "", WS_CHILD, 0, 0, 5, 5, parent, reinterpret_cast<HMENU>(11),
                             nullptr, nullptr);
    HWND b = CreateWindowExA(0, "Place", "", WS_CHILD, 0, 0, 5, 5, parent, reinterpret_cast<HMENU>(12),
                             nullptr, nullptr);
    // Each row gives an item id, then the left, top, width and height to move it to; id 99 names
    // no child and is passed over.
    const DlgItemRow rows[] = {{11, 10, 20, 30, 40}, {12, 50, 60, 70, 80}, {99, 1, 1, 1, 1}};
    layoutDlgItems(parent, rows, 3);
    EXPECT_EQ(rectOf(a).left, 10);
    EXPECT_EQ(rectOf(a).bottom, 60);
    EXPECT_EQ(rectOf(b).top, 60);
    EXPECT_EQ(rectOf(b).right, 120);
}

// A scroll bar of range 0 .. 10 that answers the position messages.
LRESULT fakeScrollBar(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case 0x00E0:
        // Keeps the position in the window's first extra long, which the class reserves with 4
        // bytes.
        SetWindowLongA(w, 0, static_cast<LONG>(wp));
        return 0;
    case 0x00E1:
        return GetWindowLongA(w, 0);
    case 0x00E3:
        *reinterpret_cast<int*>(wp) = 0;
        *reinterpret_cast<int*>(lp) = 10;
        return 0;
    default:
        return DefWindowProcA(w, m, wp, lp);
    }
}

TEST_F(PlacementTest, StepScrollBarHoldsTheRange) {
    registerPlainClass("FakeBar", fakeScrollBar, 0, 4);
    HWND bar = CreateWindowExA(0, "FakeBar", "", WS_POPUP, 0, 0, 16, 100, nullptr, nullptr, nullptr, nullptr);
    SendMessageA(bar, 0x00E0, 3, 0);
    // From position 3, a step of -5 is held at 0 and returns 1; another step at 0 changes nothing
    // and returns 0; and +25 is held at 10.
    EXPECT_EQ(stepScrollBar(bar, -5), 1);
    EXPECT_EQ(SendMessageA(bar, 0x00E1, 0, 0), 0);
    EXPECT_EQ(stepScrollBar(bar, -5), 0);
    EXPECT_EQ(stepScrollBar(bar, 25), 1);
    EXPECT_EQ(SendMessageA(bar, 0x00E1, 0, 0), 10);
}

TEST_F(PlacementTest, WaitTicksPumpsMessagesForItsVirtualTime) {
    static int timerCalls;
    timerCalls = 0;
    std::uint64_t start = headless().now();
    SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) { ++timerCalls; });
    // 60 ticks take 1000 ms on the virtual clock. The 100 ms timer fires at 100 through 900, which
    // makes nine calls.
    waitTicks(60); // one second
    EXPECT_GE(headless().now() - start, 1000u);
    EXPECT_LT(headless().now() - start, 1010u);
    // The tick due at the very moment the wait ends is left to the next loop.
    EXPECT_EQ(timerCalls, 9);
    waitTicks(0);
}

TEST_F(PlacementTest, WaitTicksPutsBackAQuit) {
    PostQuitMessage(3);
    std::uint64_t start = headless().now();
    // A queued quit ends the wait at once, and WM_QUIT stays in the queue, so GetMessageA then
    // returns FALSE with code 3.
    waitTicks(600);
    EXPECT_LT(headless().now() - start, 10u);
    MSG msg;
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(PlacementTest, TimerWindowCountsTimerFour) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = timerWindowProc;
    wc.lpszClassName = "QorvTimerWindowClass";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND timer = CreateWindowExA(0, "QorvTimerWindowClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                 nullptr, nullptr);
    // The timer window sits in window handle 1 and is cleared at the end.
    setWindowHandle(1, timer);
    setTickCounter(0);
    startTickTimer(50);
    // A 50 ms tick timer fires at 50 through 450 in the 500 ms wait, which counts 9.
    waitTicks(30); // 500 ms
    stopTickTimer();
    EXPECT_EQ(getTickCounter(), 9u);
    // A WM_TIMER with another id, here 3, leaves the counter as it was.
    SendMessageA(timer, WM_TIMER, 3, 0);
    EXPECT_EQ(getTickCounter(), 9u);
    setWindowHandle(1, nullptr);
}

} // namespace
