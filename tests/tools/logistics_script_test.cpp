// The base logistics as a player meets them, played through the game's executable from the
// logistics save (the regular game's first day with two damaged warships, damaged buildings and
// half-empty tanks at the home base): a click on the base opens its supply dialog; 状況 shows the
// building repair window, where two damaged buildings are marked and kept with 決定; 隻 opens the
// fleets at the base, whose 修理 leads through the yard's fleet and ship lists to the sections
// dialog of a carrier, its bow chosen and 決定; another fleet's 改装 leads to the refit menu, its
// fire-control radar chosen, 実行 and the price's question answered はい; last the transports' 補給
// opens the fuel loading window, whose first arrow takes fuel aboard from the base, and 決定.
// The durability windows are reached from the list window's base page: an intact base's 要塞化 opens
// its durability window, a building's row the upper-limit window, whose arrow raises the limit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/env_guard.h"
#include "support/game_script.h"
#include "support/golden_pictures.h"
#include "support/test_env.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;
using qorv::test::ArgbPicture;

std::vector<std::uint32_t> area(const ArgbPicture& p, int x, int y, int w, int h) {
    return qorv::test::pictureArea(p, x, y, w, h);
}

// Desktop places of what the shots are compared on: the supply dialog beside the base, the rows of
// the building repair window, the bow's box in the sections dialog, the fuel window's figures and
// the check box of the refit menu's row.
std::vector<std::uint32_t> supplyDialog(const ArgbPicture& p) {
    return area(p, 94, 198, 248, 156);
}
std::vector<std::uint32_t> buildingRows(const ArgbPicture& p) {
    return area(p, 162, 292, 270, 95);
}
std::vector<std::uint32_t> bowBox(const ArgbPicture& p) {
    return area(p, 275, 330, 34, 16);
}
std::vector<std::uint32_t> fuelFigures(const ArgbPicture& p) {
    return area(p, 386, 243, 130, 55);
}
std::vector<std::uint32_t> refitCheck(const ArgbPicture& p) {
    return area(p, 679, 249, 17, 17);
}

// The loaded map settles; the base at the view's middle; 状況; two damaged buildings marked and 決定.
const std::string kSupplyAndBuildings = "wait 2000\nshot map.png\nclick 448 358\nwait 800\nshot supply.png\n"
                                        "click 280 336\nwait 800\nshot repair_window.png\n"
                                        "click 204 299\nwait 500\nclick 204 314\nwait 500\n"
                                        "shot repair_marked.png\nclick 387 446\nwait 500\n";
// 隻, the carriers' fleet and 修理; its squadron, its flagship, the bow and 決定; both lists left.
const std::string kRepair = "click 186 236\nwait 800\nshot pick_list.png\nclick 225 259\nwait 400\n"
                            "click 247 429\nwait 600\nshot yard_fleet.png\nclick 204 250\nwait 600\n"
                            "click 355 259\nwait 600\nshot sections.png\nclick 292 338\nwait 500\n"
                            "shot sections_marked.png\nclick 405 579\nwait 600\nshot yard_repaired.png\n"
                            "rclick 355 259\nwait 500\nrclick 204 250\nwait 600\n";
// 隻 (the list now opens with its new-fleet line), the third line's fleet and 改装; its squadron and
// flagship; the fire-control radar, 実行 and はい; both lists left.
const std::string kRefit = "click 186 236\nwait 800\nclick 225 297\nwait 400\nclick 301 429\nwait 600\n"
                           "click 204 250\nwait 600\nclick 355 259\nwait 600\nshot refit_menu.png\n"
                           "click 614 257\nwait 500\nshot refit_chosen.png\nclick 614 282\nwait 600\n"
                           "click 414 352\nwait 600\nrclick 355 259\nwait 500\nrclick 204 250\nwait 600\n";
// 隻, the transports and 補給; everything aboard and 決定.
const std::string kFuel = "click 186 236\nwait 800\nclick 225 316\nwait 400\nclick 189 429\nwait 800\n"
                          "shot fuel.png\nclick 380 272\nwait 400\nshot fuel_loaded.png\nclick 512 314\n"
                          "wait 600\nshot after_fuel.png\n";

// Desktop places of the durability window (its building rows, its points figures, the whole window)
// and of the upper-limit window's limit and days.
std::vector<std::uint32_t> durabilityRows(const ArgbPicture& p) {
    return area(p, 140, 222, 290, 108);
}
std::vector<std::uint32_t> durabilityPoints(const ArgbPicture& p) {
    return area(p, 355, 332, 58, 30);
}
std::vector<std::uint32_t> durabilityWindow(const ArgbPicture& p) {
    return area(p, 130, 168, 300, 228);
}
std::vector<std::uint32_t> upperLimitFigures(const ArgbPicture& p) {
    return area(p, 355, 288, 190, 20);
}

// The window menu's fourth line (the list window); its page combo and 基地情報; 東京's row (an
// intact base; the damaged home base greys 要塞化) and 要塞化: the durability window.
const std::string kDurabilityOpened = "wait 2000\nkey Alt+W\nwait 200\nkey Down\nkey Down\nkey Down\n"
                                      "key Return\nwait 800\nclick 206 140\nwait 300\nclick 170 177\n"
                                      "wait 500\nclick 157 208\nwait 300\nclick 389 190\nwait 800\n"
                                      "shot durability.png\n";
// 飛行場's row: the upper-limit window; its up arrow twice and 決定; the row again, the arrow once
// and 取消.
const std::string kUpperLimit = "click 178 242\nwait 800\nshot upper.png\nclick 419 294\nwait 200\n"
                                "click 419 294\nwait 300\nshot upper_raised.png\nclick 475 331\n"
                                "wait 800\nshot planned.png\nclick 178 242\nwait 800\nshot upper_again.png\n"
                                "click 419 294\nwait 300\nshot upper_again_raised.png\nclick 532 331\n"
                                "wait 800\nshot cancelled.png\n";

TEST(LogisticsScript, DurabilityWindowPlansARaisedLimitAndTheUpperLimitsCancelKeepsIt) {
    if (!fs::exists(fs::path(QORV_BIN_DIR) / "qorv")) QORV_MISSING("the game executable is not built");
    const char* data = std::getenv("QORV_SRCPATH");
    if (data == nullptr || !fs::exists(fs::path(data) / "game/logistics.ktq"))
        QORV_MISSING("the build's data tree is not made");
    const fs::path dir = qorv::test::testOutputDir() / "logistics_script_durability";
    fs::remove_all(dir);
    ASSERT_EQ(qorv::test::putInSlotOne(fs::path(data) / "game/logistics.ktq", dir / "dst"), "");
    const qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir / "dst/").c_str());
    // The list window kept at the main window's corner, where the clicks below find it.
    const RECT main = qorv::test::gameMainWindowRect(SIZE{640, 400});
    qorv::test::writeFileBytes(qorv::test::ownIniPath(dir),
                               "[WINDOW]\r\nLISTPOSX=" + std::to_string(main.left) +
                                   "\r\nLISTPOSY=" + std::to_string(main.top) + "\r\n");

    const auto run = qorv::test::runOwnGame(
        dir, qorv::test::kLoadSlotOneLines + kDurabilityOpened + kUpperLimit + "quit\n", 1);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.log;
    EXPECT_EQ(run.log.find("message box"), std::string::npos) << run.log;

    const std::vector<ArgbPicture> shots =
        qorv::test::readDesktopShots(dir, {"durability.png", "upper.png", "upper_raised.png", "planned.png",
                                           "upper_again.png", "upper_again_raised.png", "cancelled.png"});
    ASSERT_FALSE(HasFailure());
    const ArgbPicture& durability = shots[0];
    const ArgbPicture& upper = shots[1];
    const ArgbPicture& raised = shots[2];
    const ArgbPicture& planned = shots[3];
    const ArgbPicture& upperAgain = shots[4];
    const ArgbPicture& againRaised = shots[5];
    const ArgbPicture& cancelled = shots[6];

    EXPECT_NE(upperLimitFigures(raised), upperLimitFigures(upper)) << "the arrow raises the limit and days";
    // 決定 plans the change: the building's row and the points change.
    EXPECT_NE(durabilityRows(planned), durabilityRows(durability));
    EXPECT_NE(durabilityPoints(planned), durabilityPoints(durability));
    // Opened again the window starts from the planned limit; its arrow moves it, 取消 drops that.
    EXPECT_NE(upperLimitFigures(upperAgain), upperLimitFigures(upper)) << "the planned limit is shown";
    EXPECT_NE(upperLimitFigures(againRaised), upperLimitFigures(upperAgain));
    EXPECT_EQ(durabilityWindow(cancelled), durabilityWindow(planned)) << "取消 leaves the planned change";
}

TEST(LogisticsScript, SupplyDialogRepairRefitBuildingsAndFuelAtTheHomeBase) {
    if (!fs::exists(fs::path(QORV_BIN_DIR) / "qorv")) QORV_MISSING("the game executable is not built");
    const char* data = std::getenv("QORV_SRCPATH");
    if (data == nullptr || !fs::exists(fs::path(data) / "game/logistics.ktq"))
        QORV_MISSING("the build's data tree is not made");
    // The shots stay in the test output for a person to look at.
    const fs::path dir = qorv::test::testOutputDir() / "logistics_script";
    fs::remove_all(dir);
    ASSERT_EQ(qorv::test::putInSlotOne(fs::path(data) / "game/logistics.ktq", dir / "dst"), "");
    const qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir / "dst/").c_str());
    qorv::test::writeFileBytes(qorv::test::ownIniPath(dir), "");

    const auto run = qorv::test::runOwnGame(
        dir, qorv::test::kLoadSlotOneLines + kSupplyAndBuildings + kRepair + kRefit + kFuel + "quit\n", 1);
    const std::string& log = run.log;
    ASSERT_EQ(run.exitCode, 0) << run.out << log;
    EXPECT_EQ(log.find("message box"), std::string::npos) << log;
    EXPECT_NE(log.find("trace question: 改装には100国力Ｐと1日要します。よろしいですか？"), std::string::npos)
        << log;

    const std::vector<ArgbPicture> shots = qorv::test::readDesktopShots(
        dir, {"map.png", "supply.png", "repair_window.png", "repair_marked.png", "sections.png",
              "sections_marked.png", "refit_menu.png", "refit_chosen.png", "fuel.png", "fuel_loaded.png"});
    ASSERT_FALSE(HasFailure());
    EXPECT_NE(supplyDialog(shots[1]), supplyDialog(shots[0])) << "the supply dialog opened";
    EXPECT_NE(buildingRows(shots[3]), buildingRows(shots[2])) << "marked rows differ from unmarked ones";
    EXPECT_NE(bowBox(shots[5]), bowBox(shots[4])) << "the chosen bow is drawn sunk";
    EXPECT_NE(refitCheck(shots[7]), refitCheck(shots[6])) << "the chosen refit is checked";
    EXPECT_NE(fuelFigures(shots[9]), fuelFigures(shots[8])) << "the figures change after the arrow";
}

} // namespace
