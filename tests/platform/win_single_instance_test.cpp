/*
 * Checks the lock that lets only one copy run per save folder. acquire takes the lock in a folder,
 * and a second acquire there fails while the first holder lives. signalRunning rings the running
 * copy: once installSingleInstance has named the holder and the main window class, pumping
 * messages restores and activates the minimised main window and clears the raise request. The lock
 * ends with its holder, through release or leaving scope, so a later acquire in the same folder
 * succeeds. A failed acquire leaves problem() empty only when another holder owns the lock.
 */
#include "platform/win/single_instance.h"

#include "platform/win_fixture.h"

namespace {

using qorv::test::WindowTest;

class SingleInstanceTest : public WindowTest {};

TEST_F(SingleInstanceTest, ASecondStartFindsTheLockAndRaisesTheRunningWindow) {
    auto folder = qorv::test::makeScratchDir("single-instance");
    EXPECT_FALSE(platform::SingleInstance::signalRunning(folder)); // nobody runs yet
    {
        platform::SingleInstance first;
        ASSERT_TRUE(first.acquire(folder));
        platform::installSingleInstance(&first, "QorvMainWindowClass");

        platform::SingleInstance second;
        EXPECT_FALSE(second.acquire(folder));

        registerPlainClass("QorvMainWindowClass");
        HWND main = CreateWindowExA(0, "QorvMainWindowClass", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                                    200, nullptr, nullptr, nullptr, nullptr);
        registerPlainClass("Other");
        HWND other = CreateWindowExA(0, "Other", "", WS_POPUP | WS_VISIBLE, 0, 0, 30, 20, nullptr, nullptr,
                                     nullptr, nullptr);
        // Minimising the main window hands activation to the other visible window, so the later
        // GetActiveWindow check shows that the ring really raised the main window.
        ShowWindow(main, SW_MINIMIZE);
        EXPECT_EQ(GetActiveWindow(), other);

        EXPECT_TRUE(platform::SingleInstance::signalRunning(folder));
        platform::pumpReadyMessages();
        EXPECT_FALSE(IsIconic(main));
        EXPECT_EQ(GetActiveWindow(), main);
        EXPECT_FALSE(first.raiseRequested()); // one ring, one raise
        // Unhooks the holder before first is destroyed at the closing brace.
        platform::installSingleInstance(nullptr, "");
    }
    // The lock went with its holder.
    platform::SingleInstance again;
    EXPECT_TRUE(again.acquire(folder));
}

// A save folder where the lock cannot be made is not another running copy: acquire says why, and
// a holder's lock does not.
TEST_F(SingleInstanceTest, AFolderWithoutRoomForTheLockSaysWhy) {
    auto dir = qorv::test::makeScratchDir("single-instance-bad");
    // A plain file stands where the save folder should be, so making the lock fails for a reason
    // other than a rival holder.
    qorv::test::writeFileBytes(dir / "file", "not a folder");
    platform::SingleInstance blocked;
    EXPECT_FALSE(blocked.acquire(dir / "file"));
    EXPECT_FALSE(blocked.problem().empty());

    platform::SingleInstance first;
    ASSERT_TRUE(first.acquire(dir / "ok"));
    platform::SingleInstance second;
    EXPECT_FALSE(second.acquire(dir / "ok"));
    EXPECT_TRUE(second.problem().empty()) << second.problem();
    first.release();
    EXPECT_FALSE(std::filesystem::exists(dir / "ok/qorv.raise")) << "the doorbell goes with the lock";
    EXPECT_TRUE(second.acquire(dir / "ok"));
}

} // namespace
