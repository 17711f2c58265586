// The real main window over the data tree of the build, with the tables allocated, for the tests
// of the game modes that run in it.
#pragma once

#include <filesystem>

#include "Class/window_handles.h"
#include "game/game_modes.h"
#include "game/startup_chain.h"
#include "platform/sys/cp932.h"
#include "platform/win_fixture.h"
#include "shell/data_files.h"
#include "shell/settings.h"
#include "strategy/main_mode.h"
#include "support/test_env.h"

namespace qorv::test {

class MainWindowFixture : public WindowTest {
  protected:
    // scratch names the test's own folder, where its ini file starts empty.
    void openMainWindow(const char* scratch) {
        const std::filesystem::path dir = makeScratchDir(scratch);
        makeIniPath(nullptr); // for the help file names
        gIniPath = utf8ToCp932((dir / "qorv.ini").string());
        std::filesystem::remove(dir / "qorv.ini");
        readInstallPaths();
        gMainMode = 0;
        ASSERT_EQ(initModules(), 1);
        ASSERT_EQ(registerWindowClasses(nullptr), 1);
        ASSERT_EQ(createMainWindow(nullptr, SW_SHOW), 1);
        ASSERT_EQ(registerGlobalClasses(nullptr), 1);
        main_ = getWindowHandle(0);
    }
    void closeMainWindow() {
        for (BYTE mode = 0; mode < kGameModeCount; ++mode)
            setGameModeHandlerForTest(mode, nullptr);
        if (IsWindow(main_)) DestroyWindow(main_);
        platform::pumpReadyMessages();
        exitModules();
        gMainMode = 0;
    }

    // Every 20 ms of virtual time a window over the main window is acknowledged as a notice's 確認
    // would (a unit event closes on a click, which is sent too), until the test clears the backend's
    // scheduled work (headless().clearScheduled()), as it must before it ends.
    void acknowledgeNotices();

    HWND main_ = nullptr;
};

} // namespace qorv::test
