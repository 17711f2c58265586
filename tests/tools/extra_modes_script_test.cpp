// Three roads a player takes off the regular campaign, played through the game's executable: the
// extra game started through its national power setup with a figure changed, the military exercise
// from the file menu to its grade and back to the opening screen (and each of the five exercises
// played to its grade), and the developer's menu opened
// from the list button with Shift held, whose day skip moves the date on two days. The shots stay
// in the test output for a person to look at.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sys/cp932.h"
#include "strategy/command_bar.h"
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

// The run's folder, made afresh, with the battle's side windows and the map's list window shut so
// that they stand over nothing a script clicks, and reports and animation off.
fs::path freshRun(const char* name) {
    const fs::path dir = qorv::test::testOutputDir() / name;
    fs::remove_all(dir);
    fs::create_directories(dir / "dst");
    qorv::test::writeFileBytes(qorv::test::ownIniPath(dir),
                               "[Enviroment]\r\nReportMode=" + utf8ToCp932("なし") + "\r\nRealFightMode=" +
                                   utf8ToCp932("なし") + "\r\n" + qorv::test::kBattleWindowsShut);
    return dir;
}

bool dataTreeMade() {
    const char* data = std::getenv("QORV_SRCPATH");
    return data != nullptr && fs::exists(fs::path(data) / "game/ENSYUU1.KTQ");
}

// The script run in its own folder to its end without a message box; its shots, or none when the
// run failed (reported).
std::vector<ArgbPicture> runScript(const char* name, const std::string& script,
                                   const std::vector<std::string>& shots, std::string* log = nullptr) {
    const fs::path dir = freshRun(name);
    const qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir / "dst/").c_str());
    const auto run = qorv::test::runOwnGame(dir, script, 1);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.log;
    EXPECT_EQ(run.log.find("message box"), std::string::npos) << run.log;
    if (log != nullptr) *log = run.log;
    if (run.exitCode != 0) return {};
    return qorv::test::readDesktopShots(dir, shots);
}

// The setup dialog's client area starts at (208, 248) of the desktop: the country buttons at x 216,
// the figures at x 376, 開始 at (640, 376).
constexpr int kCountryX = 216, kJapanY = 280, kAmericaY = 304, kFigureX = 376, kPointsY = 280;

const std::string kSetupScript =
    qorv::test::kOpeningLines +
    // ｹﾞｰﾑ, its last line お・ま・け.
    "key Alt+G\nwait 100\nkey Up\nkey Return\nwait 2000\nshot setup.png\n"
    // アメリカ, its national points: C, 1, 2, 3 and Enter on the number input.
    "click 252 316\nwait 300\nclick 412 292\nwait 500\nshot input.png\nclick 392 385\nwait 100\n"
    "click 368 360\nwait 100\nclick 392 360\nwait 100\nclick 415 360\nwait 100\nclick 415 385\nwait 500\n"
    "shot changed.png\n"
    // 開始: the map of the new game.
    "click 660 388\nwait 3000\nshot started.png\nquit\n";

TEST(ExtraModesScript, TheExtraGameStartsThroughItsNationalPowerSetup) {
    if (!fs::exists(fs::path(QORV_BIN_DIR) / "qorv")) QORV_MISSING("the game executable is not built");
    if (!dataTreeMade()) QORV_MISSING("the build's data tree is not made");
    const auto shots = runScript("power_setup_script", kSetupScript,
                                 {"setup.png", "input.png", "changed.png", "started.png"});
    ASSERT_FALSE(HasFailure());
    const ArgbPicture& setup = shots[0];
    const ArgbPicture& input = shots[1];
    const ArgbPicture& changed = shots[2];
    const ArgbPicture& started = shots[3];
    EXPECT_NE(block(input, 400, 400, 200, 100), block(setup, 400, 400, 200, 100)) << "the number input";
    EXPECT_NE(block(changed, kFigureX, kPointsY, 72, 24), block(setup, kFigureX, kPointsY, 72, 24))
        << "the new figure";
    EXPECT_NE(block(changed, kCountryX, kAmericaY, 72, 24), block(setup, kCountryX, kAmericaY, 72, 24))
        << "アメリカ pressed";
    EXPECT_NE(block(changed, kCountryX, kJapanY, 72, 24), block(setup, kCountryX, kJapanY, 72, 24))
        << "日本 let up";
    EXPECT_NE(block(started, 128, 147, 640, 400), block(changed, 128, 147, 640, 400)) << "the new game's map";
}

const std::string kExerciseScript =
    qorv::test::kOpeningLines +
    "shot opening.png\n"
    // ﾌｧｲﾙ, its third line 軍事演習: the title screen and the exercise menu.
    "key Alt+F\nwait 100\nkey Down\nkey Down\nkey Return\nwait 1500\nshot menu.png\n"
    // 砲雷撃戦: the battle, the player's fleet off Guam; 再開 runs it to its end and the grade.
    "click 460 335\nwait 2000\nshot battle.png\nclick 398 161\nwait 5000\nshot score.png\n"
    // OK: the grade's last page; OK: the menu again; 演習終了: the opening screen.
    "click 605 389\nwait 500\nshot score_end.png\nclick 605 389\nwait 1000\nshot menu_again.png\n"
    "click 460 456\nwait 1500\nshot opening_again.png\nquit\n";

// The grade the run's score message gave, -1 when none was shown.
int shownGrade(const std::string& log) {
    const std::string mark = ": 演習成績";
    const std::size_t at = log.find(mark);
    if (at == std::string::npos) return -1;
    return std::atoi(log.c_str() + at + mark.size());
}

TEST(ExtraModesScript, TheFirstExerciseIsFoughtGradedAndLeftForTheOpeningScreen) {
    if (!fs::exists(fs::path(QORV_BIN_DIR) / "qorv")) QORV_MISSING("the game executable is not built");
    if (!dataTreeMade()) QORV_MISSING("the build's data tree is not made");
    std::string log;
    const auto shots = runScript("exercise_script", kExerciseScript,
                                 {"opening.png", "menu.png", "battle.png", "score.png", "score_end.png",
                                  "menu_again.png", "opening_again.png"},
                                 &log);
    ASSERT_FALSE(HasFailure());
    // The exercise's battle is fought: the two fleets' losses grade it, not the 0 of a battle
    // with no enemy.
    EXPECT_GT(shownGrade(log), 0) << log;
    const auto screen = [](const ArgbPicture& p) { return block(p, 128, 147, 640, 400); };
    EXPECT_NE(screen(shots[1]), screen(shots[0])) << "the title screen and its menu";
    EXPECT_NE(screen(shots[2]), screen(shots[1])) << "the battle";
    EXPECT_NE(screen(shots[3]), screen(shots[2])) << "the grade over the title screen";
    EXPECT_NE(screen(shots[4]), screen(shots[3])) << "the grade's last page";
    EXPECT_EQ(screen(shots[5]), screen(shots[1])) << "the menu again";
    EXPECT_EQ(screen(shots[6]), screen(shots[0])) << "演習終了: the opening screen";
}

// Each of the five exercises played from the menu to its grade. The player's part, after the
// battle's first shot: in 基地攻略戦 the first transport, at the view's left edge, made independent
// (独航) and sent to land (上陸, 目標) on the sea cell beside Guam's beach at the view's lower right,
// 上陸目標 and ✓; in 特殊戦術, after the fleets have fought for a while and the last American
// destroyers have drawn off out of reach, ‖, 降伏 → 降伏打診, アメリカ and はい. The other three are
// fought by themselves once ▶ is given. The runs stop at the grade.
struct ExercisePlay {
    const char* folder;
    int item; // the menu's line, 1 to 5
    const char* orders;
};
constexpr int kFirstExerciseY = 335, kMenuLineHeight = 24;
const ExercisePlay kExercisePlays[] = {
    {"exercise1_script", 1, "click 398 161\nwait 10000\n"},
    {"exercise2_script", 2, "click 398 161\nwait 10000\n"},
    {"exercise3_script", 3,
     "click 398 161\nwait 3000\nclick 398 161\nwait 500\nshot orders.png\nclick 160 270\nwait 800\n"
     "click 189 386\nwait 500\nclick 277 386\nwait 500\nclick 189 345\nwait 500\nclick 656 447\n"
     "wait 800\nshot landing.png\nclick 702 502\nwait 500\nclick 210 160\nwait 800\nclick 398 161\n"
     "wait 10000\n"},
    {"exercise4_script", 4, "click 398 161\nwait 10000\n"},
    {"exercise5_script", 5,
     "click 398 161\nwait 9000\nclick 398 161\nwait 500\nshot orders.png\nclick 350 160\nwait 500\n"
     "click 388 243\nwait 500\nclick 439 319\nwait 500\nshot landing.png\nclick 405 331\nwait 4000\n"},
};

TEST(ExtraModesScript, EveryExerciseIsFoughtToItsGrade) {
    if (!fs::exists(fs::path(QORV_BIN_DIR) / "qorv")) QORV_MISSING("the game executable is not built");
    if (!dataTreeMade()) QORV_MISSING("the build's data tree is not made");
    for (const ExercisePlay& play : kExercisePlays) {
        SCOPED_TRACE(play.folder);
        const std::string script = qorv::test::kOpeningLines +
                                   "key Alt+F\nwait 100\nkey Down\nkey Down\nkey Return\nwait 1500\n"
                                   "shot menu.png\nclick 460 " +
                                   std::to_string(kFirstExerciseY + kMenuLineHeight * (play.item - 1)) +
                                   "\nwait 2000\nshot battle.png\n" + play.orders + "shot score.png\nquit\n";
        std::string log;
        const auto shots = runScript(play.folder, script, {"menu.png", "battle.png", "score.png"}, &log);
        ASSERT_FALSE(HasFailure());
        EXPECT_GE(shownGrade(log), 0) << "no grade: the battle did not end\n" << log;
        const auto screen = [](const ArgbPicture& p) { return block(p, 128, 147, 640, 400); };
        EXPECT_NE(screen(shots[1]), screen(shots[0])) << "the battle";
        EXPECT_NE(screen(shots[2]), screen(shots[1])) << "the grade over the title screen";
    }
}

const std::string kDeveloperScript =
    qorv::test::kNewRegularGameLines +
    "shot map.png\n"
    // Shift held over リスト on the command bar: the developer's menu.
    "hold Shift\nwait 100\nclick 209 160\nwait 300\nrelease Shift\nwait 500\nshot menu.png\n"
    // 日付アップ, 2 and Enter on the number input; then ｳｨﾝﾄﾞｳ → 情報, which shows the date.
    "click 298 486\nwait 800\nshot ask.png\nclick 392 358\nwait 200\nclick 415 382\nwait 3000\n"
    "key Alt+W\nwait 100\nkey Down\nkey Return\nwait 800\nshot info.png\nquit\n";

TEST(ExtraModesScript, ShiftOnTheListButtonOpensTheDeveloperMenuWhoseDaySkipMovesTheDateOn) {
    if (!fs::exists(fs::path(QORV_BIN_DIR) / "qorv")) QORV_MISSING("the game executable is not built");
    if (!dataTreeMade()) QORV_MISSING("the build's data tree is not made");
    const qorv::test::EnvGuard developer("QORV_DEVELOPER", "1");
    const auto shots =
        runScript("developer_menu_script", kDeveloperScript, {"map.png", "menu.png", "ask.png", "info.png"});
    ASSERT_FALSE(HasFailure());
    EXPECT_NE(block(shots[1], 208, 160, 180, 400), block(shots[0], 208, 160, 180, 400)) << "the menu";
    EXPECT_NE(block(shots[2], 340, 180, 200, 100), block(shots[1], 340, 180, 200, 100)) << "the question";
    // The information window's date: 12月 3日, two days on from the first day's 12月 1日. The
    // window opens beside the main window's right edge just below its command bar, the date 9 and
    // 29 pixels inside the window's corner.
    const RECT main = qorv::test::gameMainWindowRect(SIZE{640, 400});
    const int dateX = main.right + 9, dateY = qorv::test::kGameClientTop + kCommandBarHeight + 29;
    const ArgbPicture date{130, 18, block(shots[3], dateX, dateY, 130, 18)};
    qorv::test::expectGoldenPicture(date, "tools", "day_skip_date.png");
}

} // namespace
