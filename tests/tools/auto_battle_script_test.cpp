// The game executable run headless with a script over the delegated-battle save: loaded from slot
// 1 at the second wait for orders of the regular game's first day, the resumed day comes to the
// day-battle phase, where two battles between computer powers are settled under their notices.
// The British attack on Wilhelmshaven shows the battle notice for the message wait; the German
// attack on Liverpool takes the base, so its notice gives way to the occupation notice at once.
// The day then goes on to the next day's orders, where the game is saved and read back.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "data/base_table.h"
#include "data/country_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "game/save_file.h"
#include "game/startup_chain.h"
#include "platform/sys/cp932.h"
#include "shell/data_files.h"
#include "strategy/strategic_result_log.h"
#include "support/env_guard.h"
#include "support/game_script.h"
#include "support/golden_pictures.h"
#include "support/test_env.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;

constexpr WORD kWilhelmshaven = 147;
constexpr WORD kLiverpool = 126;
// The computer powers plan their own attacks the night before the battles, by their random draws;
// under this seed none of them adds a battle to the two the save gives, so that the notices, the
// war record and the owners tell of those two alone (under some other seeds Britain's divisions
// take Wilhelmshaven as well, or China attacks one of the player's garrisons, whose battle-occurred
// choice the script does not answer).
constexpr std::uint32_t kQuietSeed = 9;

qorv::test::ArgbPicture shotPicture(const fs::path& shot) {
    qorv::test::ArgbPicture picture;
    const std::string bytes = qorv::test::readFileBytes(shot);
    EXPECT_TRUE(qorv::test::readPngPicture({bytes.begin(), bytes.end()}, picture)) << shot;
    return picture;
}

// The pixels of the notices' red title bars in a shot: red where the map of the orders' shot has
// none (the saved view stands round the battles, among the powers' flags).
int redPixels(const fs::path& shot, const fs::path& map) {
    const qorv::test::ArgbPicture picture = shotPicture(shot);
    const qorv::test::ArgbPicture under = shotPicture(map);
    const auto red = [](std::uint32_t pixel) { return (pixel & 0xFFFFFF) == 0xC81414; };
    int count = 0;
    for (std::size_t i = 0; i < picture.argb.size() && i < under.argb.size(); ++i)
        count += red(picture.argb[i]) && !red(under.argb[i]) ? 1 : 0;
    return count;
}

TEST(AutoBattleScript, TheDaysBattlesAreSettledUnderTheirNoticesAndTheDayGoesOn) {
    const fs::path built = fs::path(QORV_BIN_DIR) / "qorv";
    if (!fs::exists(built)) QORV_MISSING("the game executable is not built");
    const char* data = std::getenv("QORV_SRCPATH");
    if (data == nullptr || !fs::exists(fs::path(data) / "game/autobattle.ktq"))
        QORV_MISSING("the build's data tree is not made");
    const fs::path dir = qorv::test::testOutputDir() / "auto_battle_script";
    fs::remove_all(dir);
    fs::create_directories(dir / "dst");
    std::error_code ec;
    fs::copy_file(fs::path(data) / "game/autobattle.ktq", dir / "dst/USER01.KTQ", ec);
    ASSERT_FALSE(ec) << ec.message();
    ASSERT_EQ(qorv::test::keepPlayerOperationRunningIn(dir / "dst/USER01.KTQ"), "");

    // The game's ini: the notices on, each standing for the slowest message wait (3 s).
    qorv::test::writeFileBytes(qorv::test::ownIniPath(dir),
                               "[Enviroment]\r\nEnemyFightMode=ON\r\nStrMessSpeed=" + utf8ToCp932("遅い") +
                                   "\r\n");

    // The update button at the command bar's right end resumes the day; the battle notice stands
    // from then for 3 s, the occupation notice the 3 s after it. Then the next day's first wait
    // for orders, saved into slot 2 through the file menu as the other script tests save.
    const std::string script = qorv::test::kLoadSlotOneLines + R"(wait 1500
shot orders.png
click 546 160
wait 1000
shot battle_notice.png
wait 3500
shot occupation.png
wait 5500
shot next_day.png
click 420 118
wait 100
)" + qorv::test::kSaveSlotTwoLines +
                               "quit\n";
    qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir / "dst/").c_str());
    const auto run = qorv::test::runOwnGame(dir, script, kQuietSeed);
    const std::string& log = run.log;
    EXPECT_EQ(run.exitCode, 0) << run.out << log;
    EXPECT_EQ(log.find("message box"), std::string::npos) << log;

    // Wilhelmshaven's notice, Liverpool's and at once its occupation, in that order, then the save.
    std::size_t at = 0;
    for (const char* line : {"trace battle notice: ヴィルヘルム港", "trace battle notice: リバプール",
                             "trace occupation notice: リバプール", "trace notice: セーブを完了しました"}) {
        const std::size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << log;
        at = found;
    }
    // The battle notice's red bar shows over the map; the occupation notice stands over the middle
    // of it; neither is left on the next day's map.
    const fs::path map = dir / "orders.png";
    const int notice = redPixels(dir / "battle_notice.png", map);
    const int occupation = redPixels(dir / "occupation.png", map);
    EXPECT_GT(notice, 160 * 8);
    EXPECT_GT(occupation, 0);
    EXPECT_LT(occupation, notice);
    EXPECT_EQ(redPixels(dir / "next_day.png", map), 0);

    // Saved at the next day's first wait for orders: Liverpool German, Wilhelmshaven still German,
    // both battles in the war record.
    readInstallPaths();
    ASSERT_EQ(initModules(), 1);
    ASSERT_EQ(loadAllData((dir / "dst/USER01.KTQ").string().c_str()), 1);
    GameDate expected{};
    getUDdate(&expected);
    const WORD recorded = getStrResultNext();
    EXPECT_EQ(getBDnoCountry(kLiverpool), 2);
    ASSERT_EQ(loadAllData((dir / "dst/USER02.KTQ").string().c_str()), 1);
    nextDate(&expected);
    qorv::test::expectGameDay(expected);
    EXPECT_EQ(getUDdayStep(), 0);
    EXPECT_EQ(getUDmode(), 0);
    EXPECT_EQ(getBDnoCountry(kLiverpool), kGermany);
    EXPECT_EQ(getBDnoCountry(kWilhelmshaven), kGermany);
    EXPECT_EQ(getStrResultNext(), recorded + 2);
    exitModules();
}

} // namespace
