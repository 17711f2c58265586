// The game executable run headless with a script over the battle test save: loaded from slot 1
// through the file menu, the battle comes back at its first wait for orders; the orders' end runs
// the day battle turn by turn to its time limit (the fleet fires, the base holds out), whose notice
// is clicked away, and the game goes back to the strategic map, where the two result reports are
// clicked away.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/sys/cp932.h"
#include "support/game_script.h"
#include "support/test_env.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;

bool isPng(const fs::path& path) {
    const std::string bytes = qorv::test::readFileBytes(path);
    return bytes.size() > 8 && bytes.substr(1, 3) == "PNG";
}

TEST(TacticalBattleScript, ADayBattleRunsToItsTimeLimitAndReturnsToTheMap) {
    const fs::path built = fs::path(QORV_BIN_DIR) / "qorv";
    if (!fs::exists(built)) QORV_MISSING("the game executable is not built");
    const char* data = std::getenv("QORV_SRCPATH");
    if (data == nullptr || !fs::exists(fs::path(data) / "game/tacbattle.ktq"))
        QORV_MISSING("the build's data tree is not made");
    const fs::path dir = qorv::test::testOutputDir() / "tactical_battle_script";
    fs::remove_all(dir);
    fs::create_directories(dir / "dst");
    std::error_code ec;
    fs::copy_file(fs::path(data) / "game/tacbattle.ktq", dir / "dst/USER01.KTQ", ec);
    ASSERT_FALSE(ec) << ec.message();

    // The game's ini: the default (fastest) game speed; the units' reports and the shots' animation
    // off ("なし"): the fleet's shots destroy buildings, and the unit event of each would wait for a
    // click this script cannot time; the animated shots would stretch the run past the waits below.
    qorv::test::writeFileBytes(qorv::test::ownIniPath(dir),
                               "[Enviroment]\r\nReportMode=" + utf8ToCp932("なし") + "\r\nRealFightMode=" +
                                   utf8ToCp932("なし") + "\r\n" + qorv::test::kBattleWindowsShut);

    // The loaded battle keeps the window where the opening screen put it: the resume button (再開)
    // on the command bar at (398, 161), the notice's 確認 button at (530, 319). The battle runs
    // 240 turns of three timer ticks each before the notice comes up. Back on the map, the result
    // reports of both sides come up in turn in the middle of the map, where a click closes each.
    const std::string script = qorv::test::kLoadSlotOneLines + R"(wait 1500
shot order_wait.png
click 398 161
wait 20000
shot time_limit.png
click 530 319
wait 2000
click 448 343
wait 500
click 448 343
wait 500
shot map.png
quit
)";
    const std::string dst = (dir / "dst/").string();
    setenv("QORV_DSTPATH", dst.c_str(), 1);
    const auto run = qorv::test::runOwnGame(dir, script);
    unsetenv("QORV_DSTPATH");
    const std::string& log = run.log;
    EXPECT_EQ(run.exitCode, 0) << run.out << log;
    EXPECT_EQ(log.find("message box"), std::string::npos) << log;
    const auto loaded = log.find("trace notice: ロードを完了しました");
    const auto limit = log.find("trace notice: 戦闘作戦時間が経過しました");
    ASSERT_NE(loaded, std::string::npos) << log;
    ASSERT_NE(limit, std::string::npos) << log;
    EXPECT_LT(loaded, limit);
    std::string shots[3];
    const char* names[3] = {"order_wait.png", "time_limit.png", "map.png"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(isPng(dir / names[i])) << names[i];
        shots[i] = qorv::test::readFileBytes(dir / names[i]);
    }
    EXPECT_NE(shots[0], shots[1]) << "the notice stands over the battle";
    EXPECT_NE(shots[1], shots[2]) << "the strategic map came back";
}

} // namespace
