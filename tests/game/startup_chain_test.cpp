/*
 * Checks the program's start-up path: the module chain that allocates the game's tables and work
 * buffers and frees them again, a second start that only brings the running window forward, and
 * the registration of the named window classes and the numbered global slot classes. The module
 * test depends on call order, since a second exitModules finds nothing left and returns 0. The
 * window tests run on WindowTest and compare each class's attributes with handles the test loads
 * itself.
 */
#include "game/startup_chain.h"

#include <cstdint>
#include <string>

#include "platform/win/resources.h"
#include "platform/win_fixture.h"
#include "shell/work_buffers.h"
#include "strategy/command_bar.h"

namespace {

// initModules must report 1 for the whole chain; buffers 2 and 3 then exist with fixed sizes while
// 4 stays empty, and after exitModules reports 1, buffer 0 reads null.
TEST(ModuleChain, TheGameChainAllocatesEveryTableAndTheWorkBuffersAndFreesThemAll) {
    ASSERT_EQ(initModules(), 1);
    ASSERT_NE(getWorkBuffer(2), nullptr);
    ASSERT_NE(getWorkBuffer(3), nullptr);
    EXPECT_EQ(workBufferSize(2), 202752u);
    EXPECT_EQ(workBufferSize(3), 32768u);
    EXPECT_EQ(getWorkBuffer(4), nullptr);
    EXPECT_EQ(exitModules(), 1);
    EXPECT_EQ(getWorkBuffer(0), nullptr);
    // Nothing is left to free: a second exit stops at the first module.
    EXPECT_EQ(exitModules(), 0);
}

class SecondStart : public qorv::test::WindowTest {};

TEST_F(SecondStart, ActivatesTheRunningWindowAndEnds) {
    registerPlainClass(getWindowClassName(0));
    HWND first = CreateWindowExA(0, getWindowClassName(0), "first", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                                 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(first, nullptr);
    ShowWindow(first, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(first));
    // WinMain finds the minimized window of class 0, restores and activates it, and returns 0.
    EXPECT_EQ(WinMain(nullptr, nullptr, const_cast<char*>(""), SW_SHOW), 0);
    EXPECT_FALSE(IsIconic(first));
    EXPECT_EQ(GetActiveWindow(), first);
    // No classes were registered by the second start.
    WNDCLASSA wc{};
    // Class 1 is checked rather than class 0, which the test registered itself.
    EXPECT_FALSE(GetClassInfoA(nullptr, getWindowClassName(1), &wc));
}

class SlotWindows : public qorv::test::WindowTest {};

// Every class of the program carries the game's icon; the ten slot classes are registered as the
// floating windows need them, and a second registration is refused.
TEST_F(SlotWindows, TheNamedAndSlotClassesAreRegisteredAsGiven) {
    // The icon is loaded first so each class's hIcon can be compared with this handle.
    HINSTANCE const instance = reinterpret_cast<HINSTANCE>(std::uintptr_t{0x400000});
    HICON const icon = LoadIconA(instance, MAKEINTRESOURCEA(220));
    ASSERT_NE(icon, nullptr);
    HBRUSH const workspace = reinterpret_cast<HBRUSH>(std::uintptr_t{13});
    ASSERT_EQ(registerWindowClasses(instance), 1);
    ASSERT_EQ(registerGlobalClasses(instance), 1);
    EXPECT_EQ(registerGlobalClasses(instance), 0);

    for (int n = 0; n < kWindowClassCount; ++n) {
        SCOPED_TRACE(getWindowClassName(n));
        WNDCLASSA wc{};
        ASSERT_TRUE(GetClassInfoA(instance, getWindowClassName(n), &wc));
        EXPECT_EQ(wc.hIcon, icon);
        // Class 11 alone has no background brush; every other named class uses the workspace
        // brush.
        EXPECT_EQ(wc.hbrBackground, n == 11 ? nullptr : workspace);
    }
    WNDCLASSA restart{};
    ASSERT_TRUE(GetClassInfoA(instance, "QorvRestartWindowClass", &restart));
    EXPECT_EQ(restart.lpfnWndProc, floatButtonProc);

    for (int slot = 0; slot < kGlobalClassCount; ++slot) {
        // Slot names count from 1, so slot 0 is looked up as QorvGlobalWindowClass1.
        const std::string name = "QorvGlobalWindowClass" + std::to_string(slot + 1);
        SCOPED_TRACE(name);
        WNDCLASSA wc{};
        ASSERT_TRUE(GetClassInfoA(instance, name.c_str(), &wc));
        EXPECT_EQ(wc.style, static_cast<UINT>(CS_CLASSDC));
        EXPECT_EQ(wc.lpfnWndProc, globalWindowProc);
        EXPECT_EQ(wc.cbWndExtra, 32);
        EXPECT_EQ(wc.hIcon, icon);
        EXPECT_EQ(wc.hCursor, LoadCursorA(nullptr, IDC_ARROW));
        EXPECT_EQ(wc.hbrBackground, workspace);
        EXPECT_EQ(wc.lpszMenuName, nullptr);
    }
}

} // namespace
