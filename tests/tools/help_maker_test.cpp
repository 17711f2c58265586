// The manual in the data tree: every help file the game opens has its page, found by WinHelp.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/media/win_help.h"
#include "support/env_guard.h"
#include "support/test_env.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;

TEST(HelpMakerTest, EveryHelpRequestOfTheGameFindsItsPage) {
    const auto out = qorv::test::makeScratchDir("help_maker");
    ASSERT_EQ(qorv::test::runTool("mkdata", {"--only", "help", fs::path(QORV_SOURCE_DIR) / "content", out})
                  .exitCode,
              0);
    qorv::test::EnvGuard srcpath("QORV_SRCPATH", out.c_str());
    const struct {
        const char* file;
        UINT command;
        const char* page;
    } requests[] = {
        {"QorvWin.hlp", HELP_FINDER, "qorvwin.html"},
        {"QorvWin.hlp", HELP_PARTIALKEY, "qorvwin.html"},
        {"QorvWin.hlp", HELP_HELPONHELP, "help.html"},
        {"HandBook.hlp", HELP_CONTENTS, "handbook.html"},
    };
    for (const auto& r : requests) {
        SCOPED_TRACE(r.page);
        const std::string url =
            platform::helpPageUrl(r.file, r.command, reinterpret_cast<std::uintptr_t>(""));
        EXPECT_NE(url.find(std::string("/help/") + r.page), std::string::npos) << url;
        EXPECT_EQ(qorv::test::readFileBytes(out / "help" / r.page),
                  qorv::test::readFileBytes(fs::path(QORV_SOURCE_DIR) / "content/help" / r.page));
    }
}

// The contents page tells where attacks are ordered and how each update unit reaches the second
// order phase, in the words the windows show.
TEST(HelpMakerTest, TheContentsPageExplainsBothOrderPhasesUnderEveryUpdateUnit) {
    const std::string page =
        qorv::test::readFileBytes(fs::path(QORV_SOURCE_DIR) / "content/help/qorvwin.html");
    for (const char* word : {"移動／編成", "戦闘指示", "艦隊移動", "攻撃行動", "出撃", "更新の単位",
                             "「更新」", "「フェーズ」", "「１日」", "「１週間」", "「翌月まで」"}) {
        SCOPED_TRACE(word);
        EXPECT_NE(page.find(word), std::string::npos);
    }
}

} // namespace
