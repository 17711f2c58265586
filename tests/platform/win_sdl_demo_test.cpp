// The SDL backend for real: the demo program runs under Xvfb, shows its dialog, captures its
// desktop and ends by itself.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "support/test_env.h"

namespace {

TEST(SdlDemo, RunsUnderXvfbAndCapturesItsDesktop) {
#ifndef QORV_SDL_DEMO
    QORV_MISSING("built without the SDL backend");
#else
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) QORV_MISSING("xvfb-run is missing");
    auto out = qorv::test::testOutputDir();
    auto png = out / "sdl_demo.png";
    auto log = out / "sdl_demo.log";
    std::filesystem::remove(png);
    // SDL picks the X11 driver by itself; leak reports of the X libraries are not ours.
    std::string command =
        "env -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 timeout 120 xvfb-run -a -s '-screen 0 "
        "1280x1024x24' '" QORV_SDL_DEMO "' '" +
        png.string() + "' > '" + log.string() + "' 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << qorv::test::readFileBytes(log);
    auto bytes = qorv::test::readFileBytes(png);
    ASSERT_GT(bytes.size(), 1000u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    EXPECT_NE(qorv::test::readFileBytes(log).find("video driver: x11"), std::string::npos);
#endif
}

} // namespace
