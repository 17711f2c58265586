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

} // namespace
