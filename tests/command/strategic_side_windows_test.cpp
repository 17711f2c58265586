// The window menu's toggles of the strategic map's status windows close a window and open it again
// where it was.
#include "command/strategic_side_windows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Class/window_handles.h"
#include "command/strategic_info_window.h"
#include "command/strategic_result_window.h"
#include "platform/win/window.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "strategy/strategic_result_log.h"
#include "support/notice_fixture.h"
#include "support/test_env.h"

namespace {

// Adds nothing to the notice fixture, so the test runs with its setup and teardown.
class StatusWindowToggles : public qorv::test::NoticeTest {};

TEST_F(StatusWindowToggles, AWindowClosedAndReopenedFromTheMenuStandsWhereItWasLastDestroyed) {
    const std::filesystem::path dir = qorv::test::makeScratchDir("status_window_toggles");
    // The settings file is a scratch file deleted first, so the open flags and places read below
    // are only those the toggles write here.
    gIniPath = (dir / "qorv.ini").string();
    std::filesystem::remove(dir / "qorv.ini");
    // The result window shows this log, so it is allocated before any toggle and freed after the
    // loop.
    ASSERT_EQ(allocStrResultLog(), 1);
    struct Case {
        const char* what;
        int slot;
        WNDPROC proc;
        void (*toggle)();
        const char* openKey;
        const char* keyX;
        const char* keyY;
        // The client size the reopened window must have.
        SIZE client;
        // The desktop place the open window is moved to before it is closed.
        POINT movedTo;
    };
    const Case cases[] = {
        {"information",
         kStrInfoSlot,
         strInfoWindowProc,
         toggleStrInfo,
         "INFO",
         "INFOPOSX",
         "INFOPOSY",
         {kStrInfoWidth, kStrInfoHeight},
         {300, 200}},
        {"result",
         kStrResultSlot,
         strResultWindowProc,
         toggleStrResult,
         "RESULT",
         "RESULTPOSX",
         "RESULTPOSY",
         {kStrResultWidth, kStrResultHeight},
         {120, 90}},
    };
    // Reads a key of the WINDOW section; a missing key reads as an empty string.
    const auto flag = [](const char* key) {
        char value[16] = {};
        readIniString("WINDOW", key, "", value, sizeof value);
        return std::string(value);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WNDCLASSA wc{};
        wc.lpfnWndProc = c.proc;
        wc.lpszClassName = getWindowClassName(c.slot);
        RegisterClassA(&wc);
        // With the slot empty, the toggle opens the window and writes TRUE.
        c.toggle();
        HWND window = getWindowHandle(c.slot);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(flag(c.openKey), "TRUE");
        RECT outer{};
        GetWindowRect(window, &outer);
        // The outer size is kept, so only the corner changes.
        MoveWindow(window, c.movedTo.x, c.movedTo.y, outer.right - outer.left, outer.bottom - outer.top,
                   FALSE);
        // With the slot filled, the toggle destroys the window, empties the slot, and writes FALSE
        // and the place it had.
        c.toggle();
        EXPECT_EQ(getWindowHandle(c.slot), nullptr);
        EXPECT_FALSE(IsWindow(window));
        EXPECT_EQ(flag(c.openKey), "FALSE");
        EXPECT_EQ(readIniInt("WINDOW", c.keyX, -1), c.movedTo.x);
        // Reopened from the settings, e.g. the information window at 300, 200.
        c.toggle();
        window = getWindowHandle(c.slot);
        ASSERT_NE(window, nullptr);
        RECT at{}, client{};
        GetWindowRect(window, &at);
        GetClientRect(window, &client);
        EXPECT_EQ(at.left, c.movedTo.x);
        EXPECT_EQ(at.top, c.movedTo.y);
        EXPECT_EQ(client.right, c.client.cx);
        EXPECT_EQ(client.bottom, c.client.cy);
        EXPECT_EQ(flag(c.openKey), "TRUE");
        // Destroyed directly rather than toggled, the slot still empties, so the next case opens
        // afresh.
        DestroyWindow(window);
        EXPECT_EQ(getWindowHandle(c.slot), nullptr);
    }
    freeStrResultLog();
}

} // namespace
