// The desktop opener's verdict comes from what the opener on the PATH really does: its exit
// status, its absence, or its still running (a browser it started and waits for).
#include "platform/sys/desktop_opener.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/env_guard.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;
using platform::DesktopOpen;

// A folder holding an xdg-open made of the script's body (none for an empty body).
fs::path openerFolder(const std::string& name, const std::string& body, bool executable = true) {
    // An empty body leaves the folder with no xdg-open, so a PATH made of it alone finds no
    // opener.
    const fs::path dir = qorv::test::makeScratchDir(name);
    if (body.empty()) return dir;
    const fs::path opener = dir / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\n" << body << "\n";
    // The non-executable variant keeps only owner read and write, so the file exists but cannot be
    // run.
    fs::permissions(opener,
                    executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
    return dir;
}

TEST(DesktopOpener, DecidesFromWhatTheOpenerDoes) {
    struct Case {
        const char* what;
        std::string body;
        bool executable;
        // The wait is handed to openWithDesktop. In the sleep case the script runs for 2 s against
        // a 50 ms wait, and it still counts as Shown.
        int waitMs;
        DesktopOpen expected;
    };
    const Case cases[] = {
        {"shown", "exit 0", true, 2000, DesktopOpen::Shown},
        {"no program for the page", "exit 3", true, 2000, DesktopOpen::Failed},
        {"the program failed", "exit 4", true, 2000, DesktopOpen::Failed},
        {"killed", "kill -9 $$", true, 2000, DesktopOpen::Failed},
        {"still showing after the wait", "exec /bin/sleep 2", true, 50, DesktopOpen::Shown},
        {"no opener", "", true, 2000, DesktopOpen::NoOpener},
        {"an opener that cannot run", "exit 0", false, 2000, DesktopOpen::NoOpener},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = openerFolder("desktop_opener", c.body, c.executable);
        // The guard lives for a single loop pass, so each case sees a PATH holding only its own
        // folder.
        qorv::test::EnvGuard path("PATH", dir.c_str());
        EXPECT_EQ(platform::openWithDesktop("file:///nowhere/manual.html", c.waitMs), c.expected);
    }
}

// The first folder has no opener at all, so the search must skip it and reach the second.
TEST(DesktopOpener, HandsTheTargetToTheFirstOpenerOnThePath) {
    const fs::path first = openerFolder("desktop_opener_first", "");
    const fs::path second = qorv::test::makeScratchDir("desktop_opener_second");
    const fs::path said = second / "said.txt";
    // The script writes its first argument to said.txt with no trailing newline, so the file can
    // be compared with the URL exactly.
    std::ofstream(second / "xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" > '" << said.string() << "'\n";
    fs::permissions(second / "xdg-open", fs::perms::owner_all);
    qorv::test::EnvGuard path("PATH", (first.string() + ":" + second.string()).c_str());

    EXPECT_EQ(platform::findOnPath("xdg-open"), (second / "xdg-open").string());
    // A fragment and non-ASCII bytes must reach the opener unchanged as a single argument.
    const std::string url = "file:///data/help/qorvwin.html#艦隊";
    // This call uses the default wait.
    ASSERT_EQ(platform::openWithDesktop(url), DesktopOpen::Shown);
    std::ifstream in(said);
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, url);
}

} // namespace
