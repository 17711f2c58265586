// Which status windows a map mode opens from the ini file: a window the file says nothing about
// stays shut on the strategic map and in a battle alike; "FALSE" shuts either.
#include "strategy/status_windows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Class/window_handles.h"
#include "command/strategic_info_window.h"
#include "command/strategic_result_window.h"
#include "command/strategic_side_windows.h"
#include "platform/win/window.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "strategy/strategic_result_log.h"
#include "support/notice_fixture.h"
#include "support/test_env.h"

namespace {

std::vector<int> gOpened;

template <int N> HWND opener() {
    gOpened.push_back(N);
    return nullptr;
}

TEST(StatusWindows, AWindowOpensUnlessItsKeySaysFalseAndAKeyTheIniLacksSaysFalse) {
    const std::filesystem::path dir = qorv::test::makeScratchDir("status_windows");
    const std::string saved = gIniPath;
    gIniPath = (dir / "qorv.ini").string();
    static HWND (*const kOpen[])() = {opener<0>, opener<1>, opener<2>, opener<3>};
    // The file: HQ "TRUE", INFO "FALSE", RESULT "yes", LIST absent.
    std::filesystem::remove(dir / "qorv.ini");
    ASSERT_TRUE(writeIniString("WINDOW", "HQ", "TRUE"));
    ASSERT_TRUE(writeIniString("WINDOW", "INFO", "FALSE"));
    ASSERT_TRUE(writeIniString("WINDOW", "RESULT", "yes"));
    gOpened.clear();
    openStatusWindowsFromIni(kOpen);
    EXPECT_EQ(gOpened, (std::vector<int>{0, 2}));
    gIniPath = saved;
}

} // namespace
