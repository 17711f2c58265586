// The production menu's three dialogs as a player reaches them from a new regular game, played
// through the game's executable: 生産 on the command bar, " 師団": two divisions deployed through
// the number pad and the dialog left with 取消, which puts everything back; then 航空機 and " 艦船",
// each page of each shown, a ship line's completion date on a right click, and the dialog left. The shots are
// checked: the pages of a dialog differ, the deployed divisions change the list, and after the cancel the
// dialog opens as before.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/game_script.h"
#include "support/test_env.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;

// The production menu opens under 生産 (498, 159) with " 艦船", "航空機" and " 師団" 24 pixels apart
// from (532, 211). The dialogs' client areas start at (368, 235) of the desktop, their pages at
// (372, 263); the second tab lies at (428, 246).
const std::string kScript = qorv::test::kNewRegularGameLines +
                            "wait 1500\n"
                            // 師団: →, the pad's C, 2 and ↲.
                            "click 498 159\nwait 300\nclick 532 259\nwait 500\n"
                            "shot div_before.png\n"
                            "click 566 294\nwait 500\nclick 507 369\nwait 100\n"
                            "click 507 345\nwait 100\nclick 531 369\nwait 500\n"
                            "shot div_two.png\n"
                            // 取消, and the dialog again.
                            "click 710 388\nwait 500\n"
                            "click 498 159\nwait 300\nclick 532 259\nwait 500\n"
                            "shot div_again.png\nclick 710 388\nwait 500\n"
                            // 航空機: 配備, 生産, 取消.
                            "click 498 159\nwait 300\nclick 532 235\nwait 500\n"
                            "shot air_deploy.png\nclick 428 246\nwait 300\n"
                            "shot air_production.png\nclick 910 412\nwait 500\n"
                            // 艦船: 配備, 建造, 取消.
                            "click 498 159\nwait 300\nclick 532 211\nwait 500\n"
                            "shot ship_deploy.png\nclick 428 246\nwait 300\n"
                            "shot ship_build.png\n"
                            // The first line's completion date on a right
                            // click; a click closes it.
                            "click 788 300\nwait 200\nrclick 788 300\nwait 500\n"
                            "shot ship_date.png\nclick 430 300\nwait 300\n"
                            "shot ship_after_date.png\nclick 894 412\nwait 500\n"
                            // The file menu's quit, はい.
                            "key Alt+F\nwait 100\nkey Up\nkey Return\nwait 300\n"
                            "click 414 350\nwait 300\n";

TEST(DeploymentScript, EachDialogOfTheProductionMenuShowsItsPagesAndItsCancelPutsEverythingBack) {
    const fs::path game = fs::path(QORV_BIN_DIR) / "qorv";
    if (!fs::exists(game)) QORV_MISSING("the game executable is not built");
    if (!fs::exists(fs::path(QORV_DATA_DIR) / "game/scen002.scn")) QORV_MISSING("the data tree is not made");
    const fs::path dir = qorv::test::makeScratchDir("deployment_script");
    qorv::test::writeFileBytes(dir / "run.txt", kScript);
    setenv("QORV_DSTPATH", (dir / "dst").c_str(), 1);
    const auto run =
        qorv::test::runTool("qorv", {"--ini", (dir / "qorv.ini").string(), "--headless", "--script",
                                     (dir / "run.txt").string(), "--log", (dir / "run.log").string()});
    unsetenv("QORV_DSTPATH");

    EXPECT_EQ(run.exitCode, 0) << run.out;
    const std::string log = qorv::test::readFileBytes(dir / "run.log");
    EXPECT_EQ(log.find("window open"), std::string::npos) << log;
    auto shot = [&](const char* name) { return qorv::test::readFileBytes(dir / name); };
    for (const char* name :
         {"div_before.png", "div_two.png", "div_again.png", "air_deploy.png", "air_production.png",
          "ship_deploy.png", "ship_build.png", "ship_date.png", "ship_after_date.png"}) {
        const std::string picture = shot(name);
        ASSERT_GT(picture.size(), 8u) << name;
        EXPECT_EQ(picture.substr(1, 3), "PNG") << name;
    }
    EXPECT_NE(shot("div_two.png"), shot("div_before.png"));
    EXPECT_EQ(shot("div_again.png"), shot("div_before.png"));
    EXPECT_NE(shot("air_deploy.png"), shot("air_production.png"));
    EXPECT_NE(shot("ship_deploy.png"), shot("ship_build.png"));
    // The date popup came and went: the page shows the chosen line without it.
    EXPECT_NE(shot("ship_date.png"), shot("ship_after_date.png"));
    EXPECT_NE(shot("ship_after_date.png"), shot("ship_build.png"));
    for (const char* name : {"div_before.png", "div_two.png", "air_deploy.png", "air_production.png",
                             "ship_deploy.png", "ship_build.png", "ship_date.png"})
        fs::copy_file(dir / name, qorv::test::testOutputDir() / (std::string("deployment_") + name),
                      fs::copy_options::overwrite_existing);
}

} // namespace
