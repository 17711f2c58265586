// The production menu's three dialogs as a player reaches them, played through the game's
// executable, with the pictures checked: the pages of a dialog differ, each order or deployment
// changes its list, and after 取消 a dialog opens as it did before.
//
// From a new regular game: " 師団" deploys two divisions through the number pad and is left with
// 取消; "航空機" forms an air unit aboard a carrier lying at the home base; " 艦船" forms a new
// transport squadron from idle ships, reorders it and a battleship squadron by drag, and shows a
// ship line's completion date on a right click.
//
// From the shipyard save (the same game with the month's industrial points in hand, which a new
// game lacks until its first new month): " 艦船" orders a named destroyer and transports and is left
// with 取消; "航空機" orders aircraft and is left with 決定.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/env_guard.h"
#include "support/game_script.h"
#include "support/test_env.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;

// The dialogs' client areas start at (368, 235) of the desktop and their pages at (372, 263); the
// second tab lies at (428, 246). On both the ship and the air pages the left kind box opens at
// (500, 277), the first row of the left list lies at y 300 and "→" at (644, 300) (ship) or (668, 300)
// (air); the right box opens at (790, 275) (ship) or (800, 275) (air). The ship dialog's 取消 lies at
// (894, 412), the air dialog's 決定 and 取消 at (854, 412) and (910, 412), the division dialog's 取消
// at (710, 388).
const std::string kSecondTab = "click 428 246\nwait 300\n";
// The number pad of the air pages (the dialog's corner + (248, 28)): C, ↲ and the digits' columns
// 1, 2, 3 at x 591, 615, 639, the rows 1-3 and 0 at y 357 and 381.
const std::string kAirPadThree =
    "click 615 381\nwait 100\nclick 639 357\nwait 100\nclick 639 381\nwait 500\n";
const std::string kAirPadTen =
    "click 615 381\nwait 100\nclick 591 357\nwait 100\nclick 591 381\nwait 100\nclick 639 381\nwait 500\n";
// The transport pad (the corner + (32, 32)): C, 1, 2, ↲.
const std::string kTransportPadTwelve =
    "click 595 381\nwait 100\nclick 572 357\nwait 100\nclick 595 357\nwait 100\nclick 620 381\nwait 500\n";

const std::string kNewGameScript =
    qorv::test::kNewRegularGameLines + "wait 1500\n" +
    // 師団: →, the pad's C, 2 and ↲; 取消, and the dialog again.
    qorv::test::kDivisionDialogLines + "shot div_before.png\n" +
    "click 566 294\nwait 500\nclick 507 369\nwait 100\nclick 507 345\nwait 100\nclick 531 369\nwait 500\n"
    "shot div_two.png\nclick 710 388\nwait 500\n" +
    qorv::test::kDivisionDialogLines + "shot div_again.png\nclick 710 388\nwait 500\n" +
    // 航空機: the stock's carrier fighters, the destination box's first carrier (赤城), → and 3 on
    // the pad; the 生産 page; 取消, and the dialog again.
    qorv::test::kAirDialogLines + "shot air_deploy.png\n" +
    "click 430 300\nwait 200\nclick 800 275\nwait 300\nclick 780 314\nwait 300\nshot air_carrier.png\n"
    "click 668 300\nwait 500\n" +
    kAirPadThree + "shot air_aboard.png\n" + kSecondTab +
    "shot air_production.png\nclick 910 412\nwait 500\n" + qorv::test::kAirDialogLines +
    "shot air_again.png\nclick 910 412\nwait 500\n" +
    // 艦船: the kinds' last but one (輸送艦), 新規戦隊, two idle ships →, the first member dragged
    // onto the second; then 戦艦 and its squadron, dragged the same way.
    qorv::test::kShipDialogLines + "shot ship_deploy.png\n" +
    "click 500 277\nwait 300\nkey End\nkey Up\nkey Return\nwait 300\n"
    "click 790 275\nwait 300\nclick 720 298\nwait 300\n"
    "click 430 300\nwait 100\nclick 644 300\nwait 300\nclick 430 300\nwait 100\nclick 644 300\nwait 300\n"
    "shot squadron_formed.png\ndrag 750 300 750 318\nwait 300\nshot squadron_dragged.png\n"
    "click 500 277\nwait 300\nkey Home\nkey Return\nwait 300\n"
    "click 790 275\nwait 300\nclick 720 314\nwait 300\nshot battleships.png\n"
    "drag 750 300 750 318\nwait 300\nshot battleships_dragged.png\n" +
    // 建造, and the first line's completion date on a right click; a click closes it.
    kSecondTab + "shot ship_build.png\n" +
    "click 788 300\nwait 200\nrclick 788 300\nwait 500\nshot ship_date.png\nclick 430 300\nwait 300\n"
    "shot ship_after_date.png\nclick 894 412\nwait 500\n" +
    qorv::test::kQuitFromMapLines;

const std::string kShipyardScript =
    qorv::test::kLoadSlotOneLines + "wait 1000\n" +
    // 建造: the kinds' seventh (駆逐艦), its first type, →, " 艦名候補" and the first name; then the
    // kinds' last but one (輸送艦), →, 12 on the pad; 取消, and the page again.
    qorv::test::kShipDialogLines + kSecondTab + "shot build_before.png\n" +
    "click 500 277\nwait 300\nkey Home\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\n"
    "key Return\nwait 300\nclick 430 300\nwait 100\nclick 644 300\nwait 500\nshot build_menu.png\n"
    "click 587 334\nwait 500\nshot build_names.png\nclick 611 278\nwait 500\nshot build_ship.png\n"
    "click 500 277\nwait 300\nkey End\nkey Up\nkey Return\nwait 300\n"
    "click 430 300\nwait 100\nclick 644 300\nwait 500\n" +
    kTransportPadTwelve + "shot build_transports.png\nclick 894 412\nwait 500\n" +
    qorv::test::kShipDialogLines + kSecondTab + "shot build_again.png\nclick 894 412\nwait 500\n" +
    // 航空機 生産: the first type, →, 10 on the pad; 決定, and the page again.
    qorv::test::kAirDialogLines + kSecondTab + "shot order_before.png\n" +
    "click 430 300\nwait 100\nclick 668 300\nwait 500\n" + kAirPadTen +
    "shot order_placed.png\nclick 854 412\nwait 500\n" + qorv::test::kAirDialogLines + kSecondTab +
    "shot order_kept.png\nclick 910 412\nwait 500\n" + qorv::test::kQuitFromMapLines;

struct ScriptRun {
    fs::path dir;
    qorv::test::GameRun run;
    std::string shot(const char* name) const { return qorv::test::readFileBytes(dir / name); }
};

// The game run over the script in its own folder, slot 1 holding the save when one is named.
ScriptRun runDeploymentScript(const char* name, const std::string& script, const char* save = nullptr) {
    ScriptRun r;
    r.dir = qorv::test::makeScratchDir(name);
    qorv::test::EnvGuard dstPath("QORV_DSTPATH", (r.dir / "dst/").c_str());
    if (save != nullptr) {
        const std::string problem =
            qorv::test::putInSlotOne(fs::path(QORV_DATA_DIR) / "game" / save, r.dir / "dst");
        EXPECT_TRUE(problem.empty()) << problem;
    }
    r.run = qorv::test::runOwnGame(r.dir, script, 1);
    EXPECT_EQ(r.run.exitCode, 0) << r.run.out;
    EXPECT_EQ(r.run.log.find("window open"), std::string::npos) << r.run.log;
    return r;
}

void keepShots(const ScriptRun& r, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const std::string picture = r.shot(name);
        ASSERT_GT(picture.size(), 8u) << name;
        EXPECT_EQ(picture.substr(1, 3), "PNG") << name;
        fs::copy_file(r.dir / name, qorv::test::testOutputDir() / (std::string("deployment_") + name),
                      fs::copy_options::overwrite_existing);
    }
}

bool gameBuilt() {
    return fs::exists(fs::path(QORV_BIN_DIR) / "qorv") &&
           fs::exists(fs::path(QORV_DATA_DIR) / "game/scen002.scn");
}

TEST(DeploymentScript, DivisionsAnAirUnitAboardACarrierAndANewSquadronFromANewRegularGame) {
    if (!gameBuilt()) QORV_MISSING("the game executable or the data tree is not made");
    const ScriptRun r = runDeploymentScript("deployment_script", kNewGameScript);
    keepShots(r, {"div_before.png", "div_two.png", "div_again.png", "air_deploy.png", "air_carrier.png",
                  "air_aboard.png", "air_production.png", "air_again.png", "ship_deploy.png",
                  "squadron_formed.png", "squadron_dragged.png", "battleships.png", "battleships_dragged.png",
                  "ship_build.png", "ship_date.png", "ship_after_date.png"});
    // Two divisions, and the cancel puts the reservists back.
    EXPECT_NE(r.shot("div_two.png"), r.shot("div_before.png"));
    EXPECT_EQ(r.shot("div_again.png"), r.shot("div_before.png"));
    // The carrier's units, then one more aboard; the cancel takes it off again.
    EXPECT_NE(r.shot("air_carrier.png"), r.shot("air_deploy.png"));
    EXPECT_NE(r.shot("air_aboard.png"), r.shot("air_carrier.png"));
    EXPECT_NE(r.shot("air_deploy.png"), r.shot("air_production.png"));
    EXPECT_EQ(r.shot("air_again.png"), r.shot("air_deploy.png"));
    // The new squadron's members, their order changed by the drag; the battleships likewise.
    EXPECT_NE(r.shot("squadron_formed.png"), r.shot("ship_deploy.png"));
    EXPECT_NE(r.shot("squadron_dragged.png"), r.shot("squadron_formed.png"));
    EXPECT_NE(r.shot("battleships_dragged.png"), r.shot("battleships.png"));
    EXPECT_NE(r.shot("ship_deploy.png"), r.shot("ship_build.png"));
    // The date popup came and went: the page shows the chosen line without it.
    EXPECT_NE(r.shot("ship_date.png"), r.shot("ship_after_date.png"));
    EXPECT_NE(r.shot("ship_after_date.png"), r.shot("ship_build.png"));
}

TEST(DeploymentScript, ShipsTransportsAndAircraftOrderedWithTheMonthsIndustry) {
    if (!gameBuilt()) QORV_MISSING("the game executable or the data tree is not made");
    if (!fs::exists(fs::path(QORV_DATA_DIR) / "game/shipyard.ktq"))
        QORV_MISSING("the shipyard save is not made");
    const ScriptRun r = runDeploymentScript("deployment_orders", kShipyardScript, "shipyard.ktq");
    keepShots(r, {"build_before.png", "build_menu.png", "build_names.png", "build_ship.png",
                  "build_transports.png", "build_again.png", "order_before.png", "order_placed.png",
                  "order_kept.png"});
    // A line after each order; the cancel frees both.
    EXPECT_NE(r.shot("build_ship.png"), r.shot("build_before.png"));
    EXPECT_NE(r.shot("build_transports.png"), r.shot("build_ship.png"));
    EXPECT_EQ(r.shot("build_again.png"), r.shot("build_before.png"));
    // The aircraft line stays after 決定.
    EXPECT_NE(r.shot("order_placed.png"), r.shot("order_before.png"));
    EXPECT_NE(r.shot("order_kept.png"), r.shot("order_before.png"));
}

} // namespace
