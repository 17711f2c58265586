// The manual in the data tree: every help file the game opens has its page, found by WinHelp.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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

// The page's sections tell, in the words the game shows: which way the map's drag moves the view,
// which messages the message pause lets close by themselves and which still wait, and in the
// design mode where each kind of part goes, in what order, what each refusal's notice means and
// what a design needs to be completed.
TEST(HelpMakerTest, TheSectionsExplainTheMapDragTheMessagePauseAndShipDesign) {
    const std::string page =
        qorv::test::readFileBytes(fs::path(QORV_SOURCE_DIR) / "content/help/qorvwin.html");
    const auto section = [&](const std::string& id) {
        const std::size_t from = page.find("<h2 id=\"" + id + "\">");
        if (from == std::string::npos) return std::string();
        return page.substr(from, page.find("<h2", from + 1) - from);
    };
    const struct {
        const char* id;
        std::vector<const char*> words;
    } sections[] = {
        {"orders", {"Alt", "ドラッグ", "ポインタと同じ向き", "逆"}},
        {"options",
         {"「メッセージポーズ」", "「メッセージ表示時間」", "自分で閉じます", "物語",
          "クリックするまで待ちます"}},
        {"design",
         {"艦船設計",
          "白い枠",
          "黄色い枠",
          "「配置終了」",
          "「設計終了」",
          "艦首",
          "艦尾",
          "甲板の下",
          "中心線",
          "左右の舷",
          "主機",
          "「機関を配置してください」",
          "タービン",
          "モーター",
          "煙突",
          "「煙突配置ができません」",
          "艦橋",
          "後艦橋",
          "「現部品はこれ以上配置できません」",
          "「搭載個数を超えました」",
          "「その区画には既に配置されています」",
          "「変更されました クリアします」",
          "探照灯",
          "エレベータ",
          "格納庫",
          "重量Ｐ",
          "国力Ｐ",
          "艦型名"}},
    };
    for (const auto& s : sections) {
        SCOPED_TRACE(s.id);
        const std::string text = section(s.id);
        ASSERT_FALSE(text.empty());
        EXPECT_NE(page.find(std::string("<a href=\"#") + s.id + "\">"), std::string::npos) << "a link to it";
        for (const char* word : s.words)
            EXPECT_NE(text.find(word), std::string::npos) << word;
    }
}

} // namespace
