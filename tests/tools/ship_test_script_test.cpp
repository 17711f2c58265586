// The ship performance test as a player reaches it from the opening screen, played through the
// game's executable: ﾌｧｲﾙ → 艦船性能実験, the source dialog for the player's ship, 既存艦船, 日本
// and the ship list (its lit row following the pointer), the first battleship; the same for the
// computer's ship with アメリカ's first; the test battle run on the virtual clock to its end; then
// the retest question: " 再実験" asks for the player's ship again, whose cancel asks the question
// again, and "実験終了" goes back to the opening screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sys/cp932.h"
#include "support/env_guard.h"
#include "support/game_script.h"
#include "support/golden_pictures.h"
#include "support/test_env.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;
using qorv::test::ArgbPicture;

std::vector<std::uint32_t> block(const ArgbPicture& p, int x, int y, int w, int h) {
    return qorv::test::pictureArea(p, x, y, w, h);
}

// Places on the 1280 x 1024 desktop, the main window where the opening screen put it. The source
// dialog stands at (128, 96) of the main window's client area: its two text lines, its boxes
// 自作艦船 and 既存艦船. The fixed menus and the ship list follow; the list's rows are 16 pixels
// apart from its client's (8, 32).
constexpr int kTextLeft = 360, kTextTop = 258, kTextWidth = 260, kTextHeight = 40;
constexpr int kExistingLeft = 555, kExistingTop = 326;
constexpr int kRowLeft = 352, kFirstRowTop = 300, kRowWidth = 150, kRowHeight = 14;
constexpr int kScreenLeft = 128, kScreenTop = 147, kScreenWidth = 640, kScreenHeight = 400;

std::vector<std::uint32_t> sourceText(const ArgbPicture& p) {
    return block(p, kTextLeft, kTextTop, kTextWidth, kTextHeight);
}
std::vector<std::uint32_t> existingBox(const ArgbPicture& p) {
    return block(p, kExistingLeft, kExistingTop, 64, 16);
}
std::vector<std::uint32_t> listRow(const ArgbPicture& p, int row) {
    return block(p, kRowLeft, kFirstRowTop + 16 * row, kRowWidth, kRowHeight);
}
std::vector<std::uint32_t> screen(const ArgbPicture& p) {
    return block(p, kScreenLeft, kScreenTop, kScreenWidth, kScreenHeight);
}

// 既存艦船, then the country's item and the list's first row.
std::string existingShip(const char* countryClick) {
    return std::string("move 587 334\nwait 100\nclick 587 334\nwait 300\n") + countryClick +
           "wait 300\nclick 420 306\nwait 500\n";
}

const std::string kShipTestScript =
    qorv::test::kOpeningLines +
    "shot opening.png\n"
    // ﾌｧｲﾙ, its fourth line 艦船性能実験.
    "key Alt+F\nwait 100\nkey Down\nkey Down\nkey Down\nkey Return\nwait 1000\nshot player_source.png\n"
    "move 587 334\nwait 100\nshot player_lit.png\nclick 587 334\nwait 300\nshot countries.png\n"
    // 日本: the list, the pointer over its first row and then its third.
    "click 452 343\nwait 300\nshot list.png\nmove 420 306\nwait 100\nshot row0.png\n"
    "move 420 338\nwait 100\nshot row2.png\nclick 420 306\nwait 500\nshot enemy_source.png\n" +
    existingShip("click 452 367\n") +
    // The battle: 再開, the sinking's report and its OK; the retest question follows the battle.
    "wait 1500\nshot battle.png\nclick 398 161\nwait 1000\nshot sunk.png\nclick 597 371\nwait 1000\n"
    "shot retest.png\n"
    // 再実験: the player's ship asked for again; a right click leaves it for the question.
    "click 450 360\nwait 500\nshot again.png\nrclick 587 334\nwait 300\nshot retest_again.png\n"
    // 実験終了: the opening screen.
    "click 450 384\nwait 1000\nshot opening_again.png\nquit\n";

TEST(ShipTestScript, BothShipsArePickedFromTheListsTheBattleRunsAndTheTestEndsOnTheOpeningScreen) {
    if (!fs::exists(fs::path(QORV_BIN_DIR) / "qorv")) QORV_MISSING("the game executable is not built");
    const char* data = std::getenv("QORV_SRCPATH");
    if (data == nullptr || !fs::exists(fs::path(data) / "game/taiman.scn"))
        QORV_MISSING("the build's data tree is not made");
    // The shots stay in the test output for a person to look at.
    const fs::path dir = qorv::test::testOutputDir() / "ship_test_script";
    fs::remove_all(dir);
    fs::create_directories(dir / "dst");
    const qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir / "dst/").c_str());
    // Reports and animation off, so that the battle runs through; its side windows shut.
    qorv::test::writeFileBytes(qorv::test::ownIniPath(dir),
                               "[Enviroment]\r\nReportMode=" + utf8ToCp932("なし") + "\r\nRealFightMode=" +
                                   utf8ToCp932("なし") + "\r\n" + qorv::test::kBattleWindowsShut);
    const auto run = qorv::test::runOwnGame(dir, kShipTestScript, 1);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.log;
    EXPECT_EQ(run.log.find("message box"), std::string::npos) << run.log;
    // The player's first Japanese battleship against America's first.
    EXPECT_NE(run.log.find("trace sinking report: 大和型がノースカロライナ級を撃沈しました"),
              std::string::npos)
        << run.log;

    const std::vector<ArgbPicture> shots = qorv::test::readDesktopShots(
        dir, {"opening.png", "player_source.png", "player_lit.png", "countries.png", "list.png", "row0.png",
              "row2.png", "enemy_source.png", "battle.png", "sunk.png", "retest.png", "again.png",
              "retest_again.png", "opening_again.png"});
    ASSERT_FALSE(HasFailure());
    const ArgbPicture& opening = shots[0];
    const ArgbPicture& playerSource = shots[1];
    const ArgbPicture& playerLit = shots[2];
    const ArgbPicture& countries = shots[3];
    const ArgbPicture& list = shots[4];
    const ArgbPicture& row0 = shots[5];
    const ArgbPicture& row2 = shots[6];
    const ArgbPicture& enemySource = shots[7];
    const ArgbPicture& battle = shots[8];
    const ArgbPicture& retest = shots[10];
    const ArgbPicture& again = shots[11];
    const ArgbPicture& retestAgain = shots[12];
    const ArgbPicture& openingAgain = shots[13];

    EXPECT_NE(screen(playerSource), screen(opening)) << "the test screen and its dialog";
    EXPECT_NE(sourceText(enemySource), sourceText(playerSource)) << "the two sides' texts differ";
    EXPECT_EQ(existingBox(enemySource), existingBox(playerSource)) << "the same boxes";
    EXPECT_NE(existingBox(playerLit), existingBox(playerSource)) << "the box under the pointer is lit";
    EXPECT_NE(block(countries, 400, 300, 100, 100), block(playerLit, 400, 300, 100, 100)) << "the countries";

    // The lit row follows the pointer: the first row lit, then only the third.
    EXPECT_NE(listRow(row0, 0), listRow(list, 0));
    EXPECT_EQ(listRow(row0, 2), listRow(list, 2));
    EXPECT_EQ(listRow(row2, 0), listRow(list, 0));
    EXPECT_NE(listRow(row2, 2), listRow(list, 2));
    EXPECT_EQ(listRow(row2, 1), listRow(list, 1));

    EXPECT_NE(screen(battle), screen(enemySource)) << "the tactical view";
    EXPECT_NE(screen(retest), screen(battle)) << "the test screen is back with the question";
    EXPECT_EQ(sourceText(again), sourceText(playerSource)) << "再実験 asks for the player's ship";
    EXPECT_EQ(block(retestAgain, 400, 300, 110, 100), block(retest, 400, 300, 110, 100))
        << "its cancel asks the question again";
    EXPECT_EQ(screen(openingAgain), screen(opening)) << "実験終了: the opening screen";
}

} // namespace
