// Which status windows a map mode opens from the ini file: the strategic map keeps a window the
// file says nothing about shut, a battle opens it; "FALSE" shuts either.
#include "strategy/status_windows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/settings.h"
#include "support/test_env.h"

namespace {

std::vector<int> gOpened;

template <int N> void opener() {
    gOpened.push_back(N);
}

TEST(StatusWindows, AKeyTheIniLacksOpensTheBattlesWindowButNotTheMaps) {
    const std::filesystem::path dir = qorv::test::makeScratchDir("status_windows");
    const std::string saved = gIniPath;
    gIniPath = (dir / "qorv.ini").string();
    static void (*const kOpen[])() = {opener<0>, opener<1>, opener<2>, opener<3>};
    struct Case {
        const char* what;
        const char* missing; // what the mode reads for a key the file lacks
        std::vector<int> opened;
    };
    // The file: HQ "TRUE", INFO "FALSE", RESULT "yes", LIST absent.
    const Case cases[] = {
        {"the strategic map", "FALSE", {0, 2}},
        {"a battle", "TRUE", {0, 2, 3}},
    };
    std::filesystem::remove(dir / "qorv.ini");
    ASSERT_TRUE(writeIniString("WINDOW", "HQ", "TRUE"));
    ASSERT_TRUE(writeIniString("WINDOW", "INFO", "FALSE"));
    ASSERT_TRUE(writeIniString("WINDOW", "RESULT", "yes"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gOpened.clear();
        openStatusWindowsFromIni(kOpen, c.missing);
        EXPECT_EQ(gOpened, c.opened);
    }
    gIniPath = saved;
}

} // namespace
