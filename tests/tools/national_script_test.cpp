// The game executable run headless with a script, as a player uses the national commands of the
// command bar in the regular game: 外交 opens the diplomacy screen with the relation table, left
// with 取消; 政策 opens its menu, 公共投資 the budget bar, five cells bought with 決定; 諜報 opens
// the country menu and a country there brings the spies' report; 人事 opens the list of commanders,
// left with a right click.
#include <filesystem>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "support/game_script.h"
#include "support/test_env.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;

// The window as the opening screen placed it (client at (128, 147)): 政策 at (256, 160), 外交 at
// (373, 160), 諜報 at (413, 160) and 人事 at (296, 160) on the command bar. The diplomacy dialog's 取消 at
// (724, 391); the policy menu's first line at (451, 292); the budget dialog (at (136, 192) of the client):
// its fifth cell at (355, 404) and 決定 at (469, 431); the country menu's first row at (452, 310).
std::string script() {
    return qorv::test::kNewRegularGameLines +
           "shot map.png\nclick 373 160\nwait 800\nshot diplomacy.png\n"
           "click 724 391\nwait 500\nshot map_again.png\n"
           "click 256 160\nwait 500\nshot policy_menu.png\n"
           "click 451 292\nwait 800\nclick 355 404\nwait 300\nshot investment.png\n"
           "click 469 431\nwait 800\n"
           "click 413 160\nwait 800\nshot intelligence_menu.png\n"
           "click 452 310\nwait 800\nshot intelligence.png\n"
           "key Return\nwait 500\nclick 296 160\nwait 800\nshot appointment.png\n"
           "rclick 260 290\nwait 800\nshot map_end.png\nquit\n";
}

TEST(NationalScript, TheNationalCommandsOpenTheirScreensAsThePlayerMeetsThem) {
    const fs::path game = fs::path(QORV_BIN_DIR) / "qorv";
    if (!fs::exists(game)) QORV_MISSING("the game executable is not built");
    if (!fs::exists(fs::path(QORV_DATA_DIR) / "game/scen002.scn")) QORV_MISSING("the data tree is not made");
    const fs::path dir = qorv::test::makeScratchDir("national_script");
    setenv("QORV_DSTPATH", (dir / "dst").c_str(), 1);
    const auto run = qorv::test::runOwnGame(dir, script(), 1);
    unsetenv("QORV_DSTPATH");

    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.log.find("message box"), std::string::npos) << run.log;
    // The spies' report is spoken by the intelligence officer, whatever it brings.
    EXPECT_NE(run.log.find("本日の残り諜報活動"), std::string::npos) << run.log;
    const auto shot = [&](const char* name) { return qorv::test::readFileBytes(dir / name); };
    const char* shots[] = {"map.png",          "diplomacy.png",   "map_again.png",
                           "policy_menu.png",  "investment.png",  "intelligence_menu.png",
                           "intelligence.png", "appointment.png", "map_end.png"};
    for (const char* name : shots) {
        SCOPED_TRACE(name);
        ASSERT_GT(shot(name).size(), 8u);
    }
    for (auto [a, b] :
         {std::pair{"map.png", "diplomacy.png"}, std::pair{"diplomacy.png", "map_again.png"},
          std::pair{"map_again.png", "policy_menu.png"}, std::pair{"policy_menu.png", "investment.png"},
          std::pair{"intelligence_menu.png", "intelligence.png"},
          std::pair{"appointment.png", "map_end.png"}}) {
        SCOPED_TRACE(std::string(a) + " / " + b);
        EXPECT_NE(shot(a), shot(b));
    }
    for (const char* name : shots)
        fs::copy_file(dir / name, qorv::test::testOutputDir() / (std::string("national_") + name),
                      fs::copy_options::overwrite_existing);
}

// The diplomacy screen carried out with 決定: the Soviet Union's row (neutral) takes 宣戦布告 from its
// menu, Germany's (an ally) 援助 with three thousand points set on the budget bar; 決定 brings
// Germany's thanks for the aid and then the war's notice (the rows are carried out in order). Then
// 政策's 技術開発 with four cells, and, the developer's mode on and Shift held, 生産 asks for the
// country first.
//
// The diplomacy dialog (client at (610, 198)): row n at (634, 240 + 16(n - 1)), 決定 at (676, 391).
// The act menu below a row stands at (360, 64 + 16(n - 1)) of the client with only the acts the
// relation allows, 24 pixels apart: the Soviet Union's first (宣戦布告) at (547, 308), Germany's third
// (援助) at (547, 340). The budget dialog: its cell n (from 1) at (259 + 16n, 404), 決定 at (469, 431).
// The thanks and the act's notice have their OK at (606, 364). The policy menu's lines at
// (451, 292 + 24n).
std::string decisionsScript() {
    return qorv::test::kNewRegularGameLines +
           "click 373 160\nwait 800\n"
           "click 634 288\nwait 500\nshot war_menu.png\nclick 547 308\nwait 500\n"
           "click 634 272\nwait 500\nshot aid_menu.png\nclick 547 340\nwait 800\nshot aid_budget.png\n"
           "click 323 404\nwait 300\nshot aid_cells.png\nclick 469 431\nwait 500\nshot decided_rows.png\n"
           "click 676 391\nwait 1000\nshot aid_reply.png\nclick 606 364\nwait 800\nshot war_notice.png\n"
           "click 606 364\nwait 1000\nshot map.png\n"
           "click 256 160\nwait 500\nclick 451 316\nwait 800\nclick 339 404\nwait 300\nshot technology.png\n"
           "click 469 431\nwait 800\n"
           "hold Shift\nclick 498 159\nwait 800\nrelease Shift\nshot country_select.png\n"
           "key Escape\nwait 500\nshot map_end.png\nquit\n";
}

TEST(NationalScript, TheDiplomacyScreenDecidesAnAidAndAWarAndTheDevelopersProductionAsksTheCountry) {
    const fs::path game = fs::path(QORV_BIN_DIR) / "qorv";
    if (!fs::exists(game)) QORV_MISSING("the game executable is not built");
    if (!fs::exists(fs::path(QORV_DATA_DIR) / "game/scen002.scn")) QORV_MISSING("the data tree is not made");
    const fs::path dir = qorv::test::makeScratchDir("national_decisions_script");
    qorv::test::writeFileBytes(qorv::test::ownIniPath(dir), "[Enviroment]\r\nDeveloper=ON\r\n");
    setenv("QORV_DSTPATH", (dir / "dst").c_str(), 1);
    const auto run = qorv::test::runOwnGame(dir, decisionsScript(), 1);
    unsetenv("QORV_DSTPATH");

    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.log.find("message box"), std::string::npos) << run.log;
    const std::size_t thanks = run.log.find("日本の援助に感謝する。");
    const std::size_t war = run.log.find("act notice: 宣戦布告を通達しました。");
    EXPECT_NE(thanks, std::string::npos) << run.log;
    EXPECT_NE(war, std::string::npos) << run.log;
    EXPECT_LT(thanks, war) << "Germany's row comes before the Soviet Union's";
    const auto shot = [&](const char* name) { return qorv::test::readFileBytes(dir / name); };
    const char* shots[] = {"war_menu.png",     "aid_menu.png",       "aid_budget.png", "aid_cells.png",
                           "decided_rows.png", "aid_reply.png",      "war_notice.png", "map.png",
                           "technology.png",   "country_select.png", "map_end.png"};
    for (const char* name : shots) {
        SCOPED_TRACE(name);
        ASSERT_GT(shot(name).size(), 8u);
    }
    for (auto [a, b] :
         {std::pair{"war_menu.png", "aid_menu.png"}, std::pair{"aid_budget.png", "aid_cells.png"},
          std::pair{"aid_cells.png", "decided_rows.png"}, std::pair{"aid_reply.png", "war_notice.png"},
          std::pair{"war_notice.png", "map.png"}, std::pair{"country_select.png", "map_end.png"}}) {
        SCOPED_TRACE(std::string(a) + " / " + b);
        EXPECT_NE(shot(a), shot(b));
    }
    for (const char* name : shots)
        fs::copy_file(dir / name, qorv::test::testOutputDir() / (std::string("national_") + name),
                      fs::copy_options::overwrite_existing);
}

} // namespace
