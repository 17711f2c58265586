/*
 * Tests the window registry: filling every slot and overflowing it, unregistering twice,
 * registering one handle twice, freeing, repainting every registered window, the developer
 * override key, placing a box on a window, and releasing mouse capture. Each test gets a newly
 * allocated registry in SetUp. TearDown frees it and clears QORV_DEVELOPER, so no test's table or
 * environment reaches the next one. The overflow and double-unregister tests expect the process to
 * exit with code 255, which EXPECT_EXIT checks in a child process.
 */
#include "shell/window_registry.h"

#include <cstdlib>

#include "platform/win_fixture.h"
#include "shell/settings.h"

namespace {

using qorv::test::WindowTest;

// Gives distinct even handle values for tests that only store handles and never create a window,
// e.g. n = 3 gives 0x500006.
HWND fakeWindow(std::uintptr_t n) {
    return reinterpret_cast<HWND>(0x500000 + 2 * n);
}

class WindowRegistryTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // allocWindowRegistry reports success as 1; ASSERT stops the test before any registry call
        // if the table could not be made.
        ASSERT_EQ(allocWindowRegistry(), 1);
    }
    void TearDown() override {
        // FreeReportsWhetherThereWasATable has already freed the table by this point, and then
        // this call returns 0.
        freeWindowRegistry();
        ::unsetenv("QORV_DEVELOPER");
        WindowTest::TearDown();
    }
};

TEST_F(WindowRegistryTest, ThousandthWindowFillsTheLastSlotAndTheNextEndsTheGame) {
    for (int i = 0; i < kWindowRegistrySize; ++i)
        registerPalWindow(fakeWindow(static_cast<std::uintptr_t>(i)));
    EXPECT_EQ(countPalWindows(), kWindowRegistrySize);
    // fakeWindow(5000) differs from every handle registered above, so the call needs a new slot
    // and must exit with 255.
    EXPECT_EXIT(registerPalWindow(fakeWindow(5000)), ::testing::ExitedWithCode(255), "");
}

TEST_F(WindowRegistryTest, UnregisteringTwiceEndsTheGameOnTheSecondCall) {
    registerPalWindow(fakeWindow(1));
    unregisterPalWindow(fakeWindow(1));
    EXPECT_EQ(countPalWindows(), 0);
    // The handle is no longer in the table, so the second unregister must exit with 255.
    EXPECT_EXIT(unregisterPalWindow(fakeWindow(1)), ::testing::ExitedWithCode(255), "");
}

// After the duplicate registration, one unregister must empty the table and every slot must take a
// new handle, so the second entry left no slot behind.
TEST_F(WindowRegistryTest, AWindowEnteredTwiceLeavesNoStaleSlot) {
    registerPalWindow(fakeWindow(1));
    registerPalWindow(fakeWindow(1));
    unregisterPalWindow(fakeWindow(1));
    EXPECT_EQ(countPalWindows(), 0);
    // Every slot is free again.
    for (int i = 0; i < kWindowRegistrySize; ++i)
        registerPalWindow(fakeWindow(static_cast<std::uintptr_t>(100 + i)));
    EXPECT_EQ(countPalWindows(), kWindowRegistrySize);
}

TEST_F(WindowRegistryTest, FreeReportsWhetherThereWasATable) {
    EXPECT_EQ(freeWindowRegistry(), 1);
    EXPECT_EQ(freeWindowRegistry(), 0);
}

TEST_F(WindowRegistryTest, RepaintAllWindowsPaintsEveryRegisteredWindowAtOnce) {
    // Static so the captureless window procedure below can reach it.
    static int paints;
    paints = 0;
    registerPlainClass("Painted", [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_PAINT) ++paints;
        return DefWindowProcA(w, m, wp, lp);
    });
    HWND a = CreateWindowExA(0, "Painted", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                             nullptr);
    HWND b = CreateWindowExA(0, "Painted", "", WS_POPUP | WS_VISIBLE, 60, 0, 50, 50, nullptr, nullptr,
                             nullptr, nullptr);
    // Pumping first lets the paints caused by creating the windows happen before the count is
    // reset.
    platform::pumpReadyMessages();
    paints = 0;
    registerPalWindow(a);
    registerPalWindow(b);
    repaintAllWindows();
    // Exactly one WM_PAINT per registered window.
    EXPECT_EQ(paints, 2);
}

TEST_F(WindowRegistryTest, OverrideKeyNeedsShiftAndDeveloperMode) {
    struct Case {
        const char* env; // QORV_DEVELOPER, or null
        const char* ini; // "Developer" in "Enviroment", or null
        bool shift;
        bool ctrl;
        int expected;
    };
    // Only Shift together with developer mode gives 1. Developer mode comes from QORV_DEVELOPER
    // "1" or the ini value "ON". Ctrl alone, "0" and lowercase "on" do not count.
    const Case cases[] = {
        {nullptr, nullptr, true, false, 0}, // a player holding Shift changes nothing
        {"1", nullptr, true, false, 1},     {"1", nullptr, true, true, 1},   {"1", nullptr, false, true, 0},
        {"0", nullptr, true, false, 0},     {nullptr, "ON", true, false, 1}, {nullptr, "on", true, false, 0},
    };
    auto dir = qorv::test::makeScratchDir("override-key");
    std::string saved = gIniPath;
    // The ini is redirected to a scratch file and restored at the end of the test.
    gIniPath = (dir / "qorv.ini").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.env ? c.env : "-") << " " << (c.ini ? c.ini : "-") << " " << c.shift);
        if (c.env)
            ::setenv("QORV_DEVELOPER", c.env, 1);
        else
            ::unsetenv("QORV_DEVELOPER");
        // Removing the file keeps one case's ini value out of the next case.
        std::filesystem::remove(gIniPath);
        if (c.ini) {
            EXPECT_TRUE(writeIniString("Enviroment", "Developer", c.ini));
        }
        platform::setKeyDown(VK_SHIFT, c.shift);
        platform::setKeyDown(VK_CONTROL, c.ctrl);
        EXPECT_EQ(checkOverrideKey(), c.expected);
    }
    gIniPath = saved;
}

TEST_F(WindowRegistryTest, PlaceBoxOnWindow) {
    registerPlainClass("Box");
    HWND w = CreateWindowExA(0, "Box", "", WS_POPUP, 100, 50, 400, 300, nullptr, nullptr, nullptr, nullptr);
    struct Case {
        int x, y, width, height;
        RECT expected;
    };
    // The window spans (100,50)-(500,350). An offset is added to the window origin: (10,20) gives
    // 110,70. Both -1 centre the box: 100+(400-100)/2 = 250 and 50+(300-100)/2 = 150. Results
    // below zero become 0: 100-200 and 50-80. The right and bottom edges stay the window's.
    const Case cases[] = {
        {10, 20, 50, 50, {110, 70, 500, 350}},
        {-1, -1, 100, 100, {250, 150, 500, 350}},
        {-200, -80, 10, 10, {0, 0, 500, 350}},
    };
    for (const auto& c : cases) {
        RECT r{};
        placeBoxOnWindow(w, c.x, c.y, c.width, c.height, &r);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
    RECT untouched{1, 2, 3, 4};
    // With no window the rectangle is left as it was.
    placeBoxOnWindow(nullptr, 0, 0, 1, 1, &untouched);
    EXPECT_EQ(untouched.left, 1);
}

TEST_F(WindowRegistryTest, CaptureHelpersOnlyTouchTheirOwnCapture) {
    registerPlainClass("Cap");
    HWND a = CreateWindowExA(0, "Cap", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND b = CreateWindowExA(0, "Cap", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    captureMouse(a);
    EXPECT_EQ(GetCapture(), a);
    // b does not hold the capture, so releasing it must leave a's capture in place.
    releaseMouse(b);
    EXPECT_EQ(GetCapture(), a);
    releaseMouse(a);
    EXPECT_EQ(GetCapture(), nullptr);
}

} // namespace
