// What the tests of the national screens share: the regular game's data over a main window, the
// dialog shown with a template, a click on a dialog's button, and shots kept for a person to look
// at.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "game/scenario_loading.h"
#include "platform/gdi/png_export.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "platform/win/window_system.h"
#include "shell/popup_menus.h"
#include "shell/startup.h"
#include "support/dialog_fixture.h"
#include "support/main_window_fixture.h"
#include "support/menu_clicks.h"
#include "support/test_env.h"

namespace qorv::test {

// The build's data tree holds the regular game.
inline bool regularGameBuilt() {
    const char* built = std::getenv("QORV_SRCPATH");
    return built != nullptr && std::filesystem::exists(std::filesystem::path(built) / "game/scen002.ktq");
}

// The shown window made from the dialog template, or null.
inline HWND shownDialog(int id) {
    for (HWND window : platform::windowSystem().topLevels)
        if (IsWindowVisible(window) && dialogTemplateId(window) == id) return window;
    return nullptr;
}

// The desktop as a picture in the test output's nations folder.
inline void shootNations(const char* name) {
    const auto out = testOutputDir() / "nations";
    std::filesystem::create_directories(out);
    EXPECT_TRUE(platform::savePng(platform::composeDesktop(), out / name));
}

// The main window over the regular game, with the game menus' painter kept for menu clicks.
class NationalScreensTest : public MainWindowFixture {
  protected:
    void openRegularGame(const char* scratch) {
        openMainWindow(scratch);
        ASSERT_EQ(loadScenarioNo(1), 1);
        gInstance = reinterpret_cast<HINSTANCE>(std::uintptr_t{0x400000});
        keepDrawnMenus();
    }
    void TearDown() override {
        resetMenuDrawProc();
        if (main_ != nullptr) closeMainWindow();
        MainWindowFixture::TearDown();
    }
    // A click on the middle of the dialog's button.
    static void press(DialogPlayer& player, HWND dialog, int id) {
        RECT r{};
        GetWindowRect(GetDlgItem(dialog, id), &r);
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ScreenToClient(dialog, &p);
        player.click(dialog, p.x, p.y);
    }
};

} // namespace qorv::test
