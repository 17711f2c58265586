/*
 * Tests startup in four groups. The first walks the module chain's start and stop order against
 * recording fakes. The second reads the main window's position from the ini file's WINDOW keys.
 * The third fills the application object from the entry arguments, and the fourth covers the slot
 * windows, whose shared window procedure passes each message to the procedure registered for the
 * slot stamped on the window. The placement tests point gIniPath at a scratch directory and delete
 * the file first, so each starts with no stored keys. The slot tests register their own classes
 * and clear any window handle they set.
 */
#include "shell/startup.h"

#include <string>
#include <vector>

#include "Class/window_handles.h"
#include "platform/sys/cp932.h"
#include "platform/sys/profile.h"
#include "platform/win/resources.h"
#include "platform/win/system_metrics.h"
#include "platform/win_fixture.h"
#include "shell/floating_windows.h"
#include "shell/settings.h"

namespace {

namespace fs = std::filesystem;

// A chain of five fake modules that records every call; module `failing` refuses to start.
struct FakeChain {
    // Static and shared by every test, so reset() must run before each chain walk.
    static inline std::vector<std::string> calls;
    static inline int failing = -1;
    static inline bool allocated[5] = {};

    // Module N records its call and fails only if it is the failing one; a failed module is never
    // marked allocated.
    template <int N> static int init() {
        calls.push_back("init" + std::to_string(N));
        if (N == failing) return 0;
        allocated[N] = true;
        return 1;
    }
    // Returns 0 for a module that holds nothing, which shows where exitModuleChain stops.
    template <int N> static int exit() {
        calls.push_back("exit" + std::to_string(N));
        if (!allocated[N]) return 0;
        allocated[N] = false;
        return 1;
    }
    static constexpr ModuleEntry kChain[5] = {
        {"A", init<0>, exit<0>}, {"B", init<1>, exit<1>}, {"C", init<2>, exit<2>},
        {"D", init<3>, exit<3>}, {"E", init<4>, exit<4>},
    };
    static void reset(int fail) {
        calls.clear();
        failing = fail;
        for (bool& a : allocated)
            a = false;
    }
};

// For k = 2, init0 to init2 run and init2 fails; the exits then run exit0, exit1 and exit2, the
// last returning 0 because module 2 never allocated, so exit3 and exit4 are never called.
TEST(ModuleChain, StopsAtAFailingInitialiserAndFreesOnlyWhatCameBefore) {
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        FakeChain::reset(k);
        EXPECT_EQ(initModuleChain(FakeChain::kChain), 0);
        EXPECT_EQ(FakeChain::calls.size(), static_cast<std::size_t>(k + 1))
            << "nothing after the failure starts";
        FakeChain::calls.clear();
        EXPECT_EQ(exitModuleChain(FakeChain::kChain), 0);
        // The exits run in start order, each module before k frees, and k stops the chain.
        std::vector<std::string> expected;
        for (int i = 0; i <= k; ++i)
            expected.push_back("exit" + std::to_string(i));
        EXPECT_EQ(FakeChain::calls, expected);
        for (bool a : FakeChain::allocated)
            EXPECT_FALSE(a);
    }
}

TEST(ModuleChain, ANormalRunFreesEveryModuleInStartOrder) {
    // With no failing module, every init succeeds and every exit finds something to free, so both
    // walks return 1.
    FakeChain::reset(-1);
    EXPECT_EQ(initModuleChain(FakeChain::kChain), 1);
    FakeChain::calls.clear();
    EXPECT_EQ(exitModuleChain(FakeChain::kChain), 1);
    EXPECT_EQ(FakeChain::calls, (std::vector<std::string>{"exit0", "exit1", "exit2", "exit3", "exit4"}));
}

class PlacementFromIni : public qorv::test::WindowTest {
  protected:
    // The ini file is removed in each SetUp so stored keys from an earlier test cannot leak in.
    void SetUp() override {
        WindowTest::SetUp();
        dir_ = qorv::test::makeScratchDir("startup_placement");
        gIniPath = utf8ToCp932((dir_ / "qorv.ini").string());
        fs::remove(dir_ / "qorv.ini");
    }
    fs::path dir_;
};

TEST_F(PlacementFromIni, StoredPositionIsUsedWhenTheWindowFitsElseCentred) {
    constexpr int kW = 1040, kH = 820, kScreenW = 1280, kScreenH = 1024;
    // With a 1040 by 820 window on a 1280 by 1024 screen, the centred corner is (120, 102).
    const POINT centred{(kScreenW - kW) / 2, (kScreenH - kH) / 2};
    // The frame's width may hang off the left edge while the caption itself stays on the desktop.
    const int frame = GetSystemMetrics(SM_CXFRAME);
    const std::string frameOff = std::to_string(-frame);
    struct Case {
        const char* what;
        const char* x;
        const char* y;
        POINT expected;
    };
    // A null value deletes the key, so the first case has no stored position. x = 300 crosses the
    // right edge because 300 + 1040 > 1280, and values past the int range centre the window
    // instead of wrapping.
    const Case cases[] = {
        {"no keys: centred", nullptr, nullptr, centred},
        {"stored and fitting", "100", "50", {100, 50}},
        {"crossing the right edge: centred x", "300", "50", {centred.x, 50}},
        {"crossing the bottom edge: centred y", "10", "300", {10, centred.y}},
        {"the frame off the left edge is kept", frameOff.c_str(), "0", {-frame, 0}},
        {"further off to the left: the caption's start is pulled back", "-20", "0", {-frame, 0}},
        {"far off to the left: back on, title first", "-5000", "0", {-frame, 0}},
        {"caption above the desktop is pulled down", "0", "-40", {0, 0}},
        {"the largest numbers: centred", "2147483647", "2147483647", centred},
        {"numbers past the int range: centred", "99999999999", "99999999999", centred},
        {"the smallest numbers: pulled back", "-2147483648", "-2147483648", {-frame, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WritePrivateProfileStringA("WINDOW", "MAINPOSX", c.x, gIniPath.c_str()));
        ASSERT_TRUE(WritePrivateProfileStringA("WINDOW", "MAINPOSY", c.y, gIniPath.c_str()));
        const POINT at = mainWindowPosition(kW, kH, kScreenW, kScreenH);
        EXPECT_EQ(at.x, c.expected.x);
        EXPECT_EQ(at.y, c.expected.y);
    }
}

// The 800 by 600 screen is smaller than the window, so centring would give negative corners; the
// window goes to (0, 0) instead.
TEST_F(PlacementFromIni, AScreenSmallerThanTheWindowPlacesItAtTheCorner) {
    const POINT at = mainWindowPosition(1040, 820, 800, 600);
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(at.y, 0);
}

TEST(AppObject, KeepsTheEntryArgumentsAndLoadsTheAccelerators) {
    AppObject app{};
    char commandLine[] = "--x";
    // The instance handle is an arbitrary nonzero value, checked only for being stored as given.
    initAppObject(&app, reinterpret_cast<HINSTANCE>(std::uintptr_t{0x400000}), nullptr, commandLine, SW_SHOW);
    EXPECT_EQ(app.instance, reinterpret_cast<HINSTANCE>(std::uintptr_t{0x400000}));
    EXPECT_EQ(app.commandLine, commandLine);
    EXPECT_EQ(app.previousInstance, nullptr);
    EXPECT_EQ(app.showCommand, SW_SHOW);
    EXPECT_NE(gAppAccel, nullptr);
}

class SlotWindows : public qorv::test::WindowTest {};

// The first message a new slot window gets stamps its slot number, and from then on its messages go
// to that slot's procedure.
TEST_F(SlotWindows, TheFirstMessageStampsTheSlotAndLaterOnesReachItsProcedure) {
    // Each window reserves 32 bytes of extra data, and the slot number sits in its first word.
    registerPlainClass("SlotProbe", globalWindowProc, 0, 32);
    // Static, so the capture-free lambda can still reach it; only such a lambda converts to a
    // plain procedure pointer.
    static std::vector<UINT> seen;
    seen.clear();
    setGlobalWindowProc(6, [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        seen.push_back(m);
        return DefWindowProcA(w, m, wp, lp);
    });
    HWND w = CreateWindowExA(0, "SlotProbe", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    // Creation stamped the slot registered just before it, though CreateWindowExA named no slot.
    EXPECT_EQ(GetWindowWord(w, 0), 6);
    // Clearing after creation leaves only later messages, so the one entry proves the dispatch.
    seen.clear();
    SendMessageA(w, 1234, 0, 0);
    EXPECT_EQ(seen, std::vector<UINT>{1234u});
    DestroyWindow(w);
}

// A floating window's own procedure sees its WM_CREATE (the notices set themselves up there), and
// every window of a slot reaches the procedure it was made with.
TEST_F(SlotWindows, AFloatingWindowsCreateReachesItsSlotProcedure) {
    ASSERT_EQ(registerGlobalClasses(nullptr), 1);
    registerPlainClass("SlotMain");
    HWND main = CreateWindowExA(0, "SlotMain", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr,
                                nullptr, nullptr);
    // Window handle 0 holds the main window for this test and is cleared at its end.
    setWindowHandle(0, main);
    static std::vector<std::pair<HWND, UINT>> first, second;
    first.clear();
    second.clear();
    HWND a =
        createGlobalWindow(0, 0, 10, 10, main, WS_POPUP, [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            first.emplace_back(w, m);
            return DefWindowProcA(w, m, wp, lp);
        });
    HWND b =
        createGlobalWindow(0, 0, 10, 10, main, WS_POPUP, [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            second.emplace_back(w, m);
            return DefWindowProcA(w, m, wp, lp);
        });
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // a and b were created in that order and received slots 0 and 1.
    EXPECT_EQ(GetWindowWord(a, 0), 0);
    EXPECT_EQ(GetWindowWord(b, 0), 1);
    auto sawCreate = [](const std::vector<std::pair<HWND, UINT>>& seen, HWND w) {
        for (const auto& [window, message] : seen)
            if (window == w && message == WM_CREATE) return true;
        return false;
    };
    // Each procedure must have seen its own window's WM_CREATE, so the slot was stamped before
    // WM_CREATE was dispatched.
    EXPECT_TRUE(sawCreate(first, a));
    EXPECT_TRUE(sawCreate(second, b));
    first.clear();
    second.clear();
    SendMessageA(a, 1234, 0, 0);
    SendMessageA(b, 4321, 0, 0);
    EXPECT_EQ(first, (std::vector<std::pair<HWND, UINT>>{{a, 1234u}}));
    EXPECT_EQ(second, (std::vector<std::pair<HWND, UINT>>{{b, 4321u}}));
    destroyGlobalWindow(a);
    destroyGlobalWindow(b);
    setWindowHandle(0, nullptr);
}

} // namespace
