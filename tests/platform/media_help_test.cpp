// WinHelp in place of the help engine: which manual page each request opens, and the request in
// the media log.
#include "platform/media/win_help.h"
#include "platform/media_fixture.h"
#include "platform/sys/cp932.h"
#include "support/env_guard.h"
#include "support/test_env.h"

namespace {

using qorv::test::MediaTest;
using qorv::test::writeFileBytes;

// Gets the private data folder and a cleared media log from MediaTest.
class WinHelpTest : public MediaTest {};

TEST_F(WinHelpTest, OpensTheManualPageOfTheRequest) {
    writeFileBytes(dataDir() / "help/qorvwin.html", "<html></html>");
    writeFileBytes(dataDir() / "help/handbook.html", "<html></html>");
    writeFileBytes(dataDir() / "help/help.html", "<html></html>");
    // Every expected URL is a file URL into the help folder under the data folder.
    const std::string base = "file://" + (dataDir() / "help/").lexically_normal().string();
    const std::string key = sj("艦隊");
    // The .hlp name is matched regardless of case to a lower-case .html page. A partial key
    // becomes the page anchor, and an empty key becomes "#index"; the key is passed in the
    // caller's code page, while the URL carries it as UTF-8.
    const struct {
        const char* file;
        UINT command;
        std::uintptr_t data;
        std::string url;
    } cases[] = {
        {"QorvWin.hlp", HELP_FINDER, 0, base + "qorvwin.html"},
        {"QorvWin.hlp", HELP_PARTIALKEY, reinterpret_cast<std::uintptr_t>(""), base + "qorvwin.html#index"},
        {"QorvWin.hlp", HELP_PARTIALKEY, reinterpret_cast<std::uintptr_t>(key.c_str()),
         base + "qorvwin.html#艦隊"},
        {"QorvWin.hlp", HELP_HELPONHELP, 0, base + "help.html"},
        {"HandBook.hlp", HELP_CONTENTS, 0, base + "handbook.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // The log is cleared for each case, so each request must log exactly one Help event.
        headless().clearMediaLog();
        EXPECT_EQ(WinHelpA(nullptr, c.file, c.command, c.data), TRUE);
        auto help = events(Kind::Help);
        ASSERT_EQ(help.size(), 1u);
        EXPECT_EQ(help[0].name, c.url);
        EXPECT_EQ(help[0].command, c.command);
    }
}

TEST_F(WinHelpTest, AMissingPageOrAnUnknownCommandOpensNothing) {
    writeFileBytes(dataDir() / "help/qorvwin.html", "<html></html>");
    // handbook.html was not written, so this request fails.
    EXPECT_EQ(WinHelpA(nullptr, "HandBook.hlp", HELP_CONTENTS, 0), FALSE);
    EXPECT_EQ(WinHelpA(nullptr, "QorvWin.hlp", 0x7777, 0), FALSE);
    EXPECT_EQ(WinHelpA(nullptr, nullptr, HELP_CONTENTS, 0), FALSE);
    // HELP_QUIT succeeds but opens nothing, so it logs nothing, as the empty log below shows.
    EXPECT_EQ(WinHelpA(nullptr, "QorvWin.hlp", HELP_QUIT, 0), TRUE);
    EXPECT_TRUE(headless().mediaLog().empty());
}

// Help asks the desktop's opener, as the window does, and believes what it says: a page is shown
// only when the opener on the PATH ends well, so that the caller can name the file otherwise.
TEST_F(WinHelpTest, ThePageCountsAsShownOnlyWhenTheDesktopOpenerSaysSo) {
    writeFileBytes(dataDir() / "help/qorvwin.html", "<html></html>");
    const std::string url = "file://" + (dataDir() / "help/qorvwin.html").lexically_normal().string();
    struct Case {
        const char* what;
        const char* opener; // the xdg-open on the PATH; null for none
        BOOL shown;
    };
    const Case cases[] = {
        {"nothing handles HTML", "echo 'no method available' >&2; exit 3", FALSE},
        {"the browser failed", "exit 4", FALSE},
        {"no opener on the PATH", nullptr, FALSE},
        {"shown", "printf '%s' \"$1\" > \"$SAID\"", TRUE},
    };
    // From here on, help goes through the xdg-open found on the PATH instead of only logging the
    // page.
    headless().setHelpUsesDesktopOpener(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder, so a script left by one case cannot answer for the next.
        const std::filesystem::path bin = qorv::test::makeScratchDir("help_opener");
        if (c.opener != nullptr) {
            writeFileBytes(bin / "xdg-open", std::string("#!/bin/sh\n") + c.opener + "\n");
            // owner_all includes execute permission, so the shell can run the script.
            std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
        }
        // The PATH holds only this folder, so the only opener found is this case's script, or none
        // at all. Both guards restore the environment at the end of each pass.
        qorv::test::EnvGuard path("PATH", bin.c_str());
        qorv::test::EnvGuard said("SAID", (bin / "said").c_str());
        EXPECT_EQ(WinHelpA(nullptr, "QorvWin.hlp", HELP_CONTENTS, 0), c.shown);
        if (c.shown) {
            // The shown case's script wrote its first argument to $SAID, which proves the opener
            // received the page's file URL.
            EXPECT_EQ(qorv::test::readFileBytes(bin / "said"), url);
        }
    }
}

} // namespace
