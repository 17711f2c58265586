// The queue's order, the timers on the virtual clock, SendMessage re-entrancy and quitting.
#include <string>
#include <vector>

#include "platform/win_fixture.h"

namespace {

using qorv::test::WindowTest;

// Shared log for loggingProc. It is cleared in SetUp, and again in tests that first drain the
// creation paint.
std::vector<std::string> gLog;

LRESULT loggingProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_PAINT:
        gLog.push_back("paint");
        // Validating ends the pending paint; without it the window would still need painting.
        ValidateRect(w, nullptr);
        return 0;
    case WM_TIMER:
        gLog.push_back("timer" + std::to_string(wp));
        return 0;
    case WM_USER:
        gLog.push_back("user" + std::to_string(wp));
        return 0;
    case WM_USER + 1:
        // Re-entrant: a sent message runs inside this one.
        gLog.push_back("outer");
        // The sent message is handled before this call returns, so user99 lands between outer and
        // outer-end.
        SendMessageA(w, WM_USER, 99, 0);
        gLog.push_back("outer-end");
        // SendMessageA hands this 5 back to its caller.
        return 5;
    default:
        return DefWindowProcA(w, m, wp, lp);
    }
}

class QueueTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        gLog.clear();
        registerPlainClass("Log", loggingProc);
        // Created visible, so a paint is pending from the start.
        window = CreateWindowExA(0, "Log", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                                 nullptr, nullptr);
    }
    // Takes and dispatches n messages with GetMessageA.
    void run(int n) {
        MSG msg;
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
            DispatchMessageA(&msg);
        }
    }
    HWND window = nullptr;
};

TEST_F(QueueTest, PostedMessagesComeBeforePaintAndPaintBeforeTimers) {
    // Posted messages come first, then the pending paint, then the overdue timer, even though the
    // timer fell due before either post.
    SetTimer(window, 1, 10, nullptr);
    headless().advanceClock(50); // the timer is long overdue
    PostMessageA(window, WM_USER, 1, 0);
    PostMessageA(window, WM_USER, 2, 0);
    run(4);
    EXPECT_EQ(gLog, (std::vector<std::string>{"user1", "user2", "paint", "timer1"}));
}

TEST_F(QueueTest, AnOverdueTimerGivesOneMessageAndTheClockJumpsToTheNext) {
    platform::pumpReadyMessages();
    gLog.clear();
    SetTimer(window, 7, 100, nullptr);
    std::uint64_t start = headless().now();
    // 1000 ticks cover ten periods of 100 yet give one timer7. The second GetMessage finds nothing
    // due, so the clock moves 100 more, to 1100.
    headless().advanceClock(1000);
    run(1);
    EXPECT_EQ(headless().now() - start, 1000u);
    // Nothing is due now: GetMessage waits, and the virtual clock moves straight to the next tick.
    run(1);
    EXPECT_EQ(headless().now() - start, 1100u);
    EXPECT_EQ(gLog, (std::vector<std::string>{"timer7", "timer7"}));
    EXPECT_TRUE(KillTimer(window, 7));
    // A second kill of the same id fails.
    EXPECT_FALSE(KillTimer(window, 7));
}

TEST_F(QueueTest, TimerProcIsCalledInsteadOfTheWindow) {
    static std::vector<UINT_PTR> calls;
    calls.clear();
    UINT_PTR a = SetTimer(nullptr, 0, 30, [](HWND, UINT, UINT_PTR id, DWORD) { calls.push_back(id); });
    UINT_PTR b = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) { calls.push_back(id); });
    // With periods of 30 and 50, the calls come at 30 (a), 50 (b) and 60 (a).
    EXPECT_NE(a, b);
    platform::pumpReadyMessages();
    MSG msg;
    // The loop stops at three calls, and the timer procedures run from DispatchMessageA in place
    // of a window procedure.
    while (calls.size() < 3 && GetMessageA(&msg, nullptr, 0, 0))
        DispatchMessageA(&msg);
    EXPECT_EQ(calls, (std::vector<UINT_PTR>{a, b, a}));
    KillTimer(nullptr, a);
    KillTimer(nullptr, b);
}

TEST_F(QueueTest, SendMessageIsReentrantAndReturnsTheResult) {
    EXPECT_EQ(SendMessageA(window, WM_USER + 1, 0, 0), 5);
    EXPECT_EQ(gLog, (std::vector<std::string>{"outer", "user99", "outer-end"}));
}

TEST_F(QueueTest, QuitComesOnceThePostedMessagesAreGone) {
    platform::pumpReadyMessages();
    gLog.clear();
    PostMessageA(window, WM_USER, 1, 0);
    // WM_QUIT is posted between the two user messages yet comes after both. GetMessageA returns
    // false for it and leaves it in msg, with wParam 4.
    PostQuitMessage(4);
    PostMessageA(window, WM_USER, 2, 0);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0))
        DispatchMessageA(&msg);
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 4u);
    EXPECT_EQ(gLog, (std::vector<std::string>{"user1", "user2"}));
}

TEST_F(QueueTest, MessagesForADestroyedWindowGoNowhereAndItsHandleIsNeverReused) {
    PostMessageA(window, WM_USER, 1, 0);
    SetTimer(window, 2, 10, nullptr);
    DestroyWindow(window);
    EXPECT_FALSE(IsWindow(window));
    // After DestroyWindow, send gives 0, post and SetTimer fail, and the message and timer set up
    // before are never dispatched.
    EXPECT_EQ(SendMessageA(window, WM_USER + 1, 0, 0), 0);
    EXPECT_FALSE(PostMessageA(window, WM_USER, 3, 0));
    EXPECT_EQ(SetTimer(window, 3, 10, nullptr), 0u);
    EXPECT_TRUE(platform::pumpReadyMessages());
    EXPECT_TRUE(gLog.empty());
    HWND again = CreateWindowExA(0, "Log", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // A new window gets a handle different from the destroyed one.
    EXPECT_NE(again, window);
}

TEST_F(QueueTest, PeekMessageFiltersAndLetsTimePass) {
    platform::pumpReadyMessages();
    PostMessageA(window, WM_USER, 1, 0);
    PostMessageA(window, WM_CLOSE + 0x100, 0, 0);
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER);
    // The filtered remove takes the second message past the first, which PM_NOREMOVE left in
    // place, so the unfiltered peek then gets WM_USER.
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_CLOSE + 0x100, WM_CLOSE + 0x100, PM_REMOVE));
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER);
    std::uint64_t t = headless().now();
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    // An empty peek advances the virtual clock, so a loop of peeks alone still moves toward
    // whatever falls due later.
    EXPECT_GT(headless().now(), t); // a busy wait on PeekMessage still sees time pass
}

TEST_F(QueueTest, PaintComesOnlyForVisibleWindowsWithSomethingToPaint) {
    platform::pumpReadyMessages();
    gLog.clear();
    ShowWindow(window, SW_HIDE);
    // A hidden window gets no WM_PAINT however invalid it is, and pumpReadyMessages still returns
    // true.
    InvalidateRect(window, nullptr, TRUE);
    EXPECT_TRUE(platform::pumpReadyMessages());
    EXPECT_TRUE(gLog.empty());
    // Showing it without activation brings the pending paint.
    ShowWindow(window, SW_SHOWNA);
    platform::pumpReadyMessages();
    EXPECT_EQ(gLog, (std::vector<std::string>{"paint"}));
    RECT r{10, 10, 20, 20};
    InvalidateRect(window, &r, FALSE);
    RECT u{};
    EXPECT_TRUE(GetUpdateRect(window, &u, FALSE));
    EXPECT_EQ(u.left, 10);
    // UpdateWindow paints at once, without a pump, and leaves no update region.
    UpdateWindow(window);
    EXPECT_FALSE(GetUpdateRect(window, &u, FALSE));
    EXPECT_EQ(gLog.size(), 2u);
}

TEST_F(QueueTest, RunForDispatchesWhatBecomesDueAndStopsAtItsEnd) {
    platform::pumpReadyMessages();
    gLog.clear();
    SetTimer(window, 9, 300, nullptr);
    std::uint64_t start = headless().now();
    headless().scheduleAt(start + 450, [this] { PostMessageA(window, WM_USER, 4, 0); });
    // The 300-tick timer fires at 300, 600 and 900, and the post at 450 falls between, giving
    // timer9, user4, timer9, timer9. runFor returns true and stops the clock at exactly +1000.
    EXPECT_TRUE(platform::runFor(1000));
    EXPECT_EQ(headless().now(), start + 1000);
    EXPECT_EQ(gLog, (std::vector<std::string>{"timer9", "user4", "timer9", "timer9"}));
    PostQuitMessage(0);
    // With a quit posted, runFor returns false and the clock stays at +1000.
    EXPECT_FALSE(platform::runFor(1000));
    EXPECT_EQ(headless().now(), start + 1000);
}

} // namespace
