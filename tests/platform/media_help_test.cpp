// WinHelp in place of the help engine: which manual page each request opens, and the request in
// the media log.
#include "platform/media/win_help.h"
#include "platform/media_fixture.h"
#include "platform/sys/cp932.h"

namespace {

using qorv::test::MediaTest;
using qorv::test::writeFileBytes;

class WinHelpTest : public MediaTest {};

TEST_F(WinHelpTest, OpensTheManualPageOfTheRequest) {
    writeFileBytes(dataDir() / "help/qorvwin.html", "<html></html>");
    writeFileBytes(dataDir() / "help/handbook.html", "<html></html>");
    writeFileBytes(dataDir() / "help/help.html", "<html></html>");
    const std::string base = "file://" + (dataDir() / "help/").lexically_normal().string();
    const std::string key = sj("艦隊");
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
    EXPECT_EQ(WinHelpA(nullptr, "HandBook.hlp", HELP_CONTENTS, 0), FALSE);
    EXPECT_EQ(WinHelpA(nullptr, "QorvWin.hlp", 0x7777, 0), FALSE);
    EXPECT_EQ(WinHelpA(nullptr, nullptr, HELP_CONTENTS, 0), FALSE);
    EXPECT_EQ(WinHelpA(nullptr, "QorvWin.hlp", HELP_QUIT, 0), TRUE);
    EXPECT_TRUE(headless().mediaLog().empty());
}

} // namespace
