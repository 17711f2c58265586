// The game executable run headless with a script, as a player would drive it: the regular game
// from the game menu (scen002.scn, 1 December 1941), the production command at its first stop,
// the menu of the home base, its first item (the ship dialog, left with 取消), and quitting through the
// file menu with a yes.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/env_guard.h"
#include "support/game_script.h"
#include "support/test_env.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;

// The main window, centred on the 1280 × 1024 desktop, has its map view and command bar; the ship
// dialog's 取消 lies at (894, 412).
const std::string kScript = qorv::test::kNewRegularGameLines + "wait 1500\nshot map.png\n" +
                            qorv::test::kProductionMenuLines + "shot production_menu.png\n" +
                            "click 532 211\nwait 500\nshot ship_dialog.png\n" +
                            "click 894 412\nwait 300\nshot map_again.png\n" + qorv::test::kQuitFromMapLines;

TEST(ProductionScript, TheProductionMenuOpensAtTheFirstStopAndItsFirstItemsDialogLeadsBackToTheMap) {
    const fs::path game = fs::path(QORV_BIN_DIR) / "qorv";
    if (!fs::exists(game)) QORV_MISSING("the game executable is not built");
    if (!fs::exists(fs::path(QORV_DATA_DIR) / "game/scen002.scn")) QORV_MISSING("the data tree is not made");
    const fs::path dir = qorv::test::makeScratchDir("production_script");
    qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir / "dst").c_str());
    const auto run = qorv::test::runOwnGame(dir, kScript);

    EXPECT_EQ(run.exitCode, 0) << run.out;
    const std::string log = qorv::test::readFileBytes(dir / "run.log");
    // The game ended through its own question, answered with a yes, not by the script.
    EXPECT_EQ(log.find(" quit"), std::string::npos) << log;
    EXPECT_NE(log.find("trace question: "), std::string::npos) << log;
    // The menu came and went: its picture differs from the map before and after it, which are the
    // same map at the same stop.
    const std::string before = qorv::test::readFileBytes(dir / "map.png");
    const std::string menu = qorv::test::readFileBytes(dir / "production_menu.png");
    const std::string after = qorv::test::readFileBytes(dir / "map_again.png");
    ASSERT_GT(menu.size(), 8u);
    EXPECT_EQ(menu.substr(1, 3), "PNG");
    EXPECT_NE(menu, before);
    EXPECT_NE(menu, after);
    const std::string ship = qorv::test::readFileBytes(dir / "ship_dialog.png");
    EXPECT_NE(ship, before);
    EXPECT_NE(ship, after);
    // The pictures go to the test output for a person to look at.
    for (const char* shot : {"map.png", "production_menu.png", "map_again.png"})
        fs::copy_file(dir / shot, qorv::test::testOutputDir() / (std::string("production_") + shot),
                      fs::copy_options::overwrite_existing);
}

} // namespace
