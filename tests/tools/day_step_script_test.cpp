// The game executable run headless with a script over a saved 正規ゲーム: the save stands on 31
// December 1941 with the player's technology points just short of the search radar; loaded
// through the file menu, the day runs into 1 January 1942, whose monthly step brings the
// technology news. The news waits (the message pause is on) until its button is clicked; the day
// then goes on to the player's orders, and the game saved there stands on the new date with the
// radar developed.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "data/country_table.h"
#include "data/game_state.h"
#include "game/save_file.h"
#include "game/startup_chain.h"
#include "shell/data_files.h"
#include "shipyard/equipment_tables.h"
#include "strategy/monthly_step.h"
#include "support/env_guard.h"
#include "support/game_script.h"
#include "support/test_env.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;

constexpr WORD kSearchRadar = 0x20;
constexpr WORD kSearchRadarThreshold = 400;
constexpr WORD kBaseRadar = 0x40;

// The prepared 正規ゲーム of the build's data tree, moved to the evening of 31 December 1941 at the
// second wait for orders, and saved in slot 1 of dst. The s-points stop one month's gain short of
// the search radar, whose news is then the month's only one.
bool makeSave(const fs::path& dst, WORD& before) {
    if (initModules() != 1) return false;
    const std::string game = std::string(getSrcPath()) + "game/scen002.ktq";
    bool ok = loadAllData(game.c_str()) == 1;
    const GameDate evening{16, 12, 31, 18, 0, 0};
    setUDdate(&evening);
    setUDmode(0);
    setUDdayStep(3);
    bsetCDstatus2(0, kBaseRadar);
    bresetCDstatus2(0, kSearchRadar);
    const BYTE gain = kTechGainTable[getUDphase()][static_cast<std::size_t>(getAllianceSituation())][0];
    before = static_cast<WORD>(kSearchRadarThreshold - gain);
    setCDsPoint(0, before);
    ok = ok && saveAllData((dst / "USER01.KTQ").string().c_str()) == 1;
    exitModules();
    return ok;
}

// The items of ship design whose thresholds the rise from before to now passes.
int countNewEquipment(WORD before, WORD now) {
    const auto passed = [&](WORD threshold) { return before < threshold && threshold <= now; };
    int n = 0;
    for (int c = 0; c < kGunCalibres; ++c)
        for (int b = 0; b < kGunBarrels; ++b)
            n += passed(gunThreshold(c, b)) ? 1 : 0;
    for (const auto* table : {&kMachineGunRows, &kTorpedoRows})
        for (const TechRow& row : *table)
            n += passed(row.threshold) ? 1 : 0;
    for (const TechRow& row : kSingleItemRows)
        n += passed(row.threshold) ? 1 : 0;
    for (const auto& family : kEngineRows)
        for (const TechRow& row : family)
            n += passed(row.threshold) ? 1 : 0;
    return n;
}

TEST(DayStepScript, TheNewYearsTechnologyNewsWaitsForItsButtonAndTheDayGoesOn) {
    const fs::path built = fs::path(QORV_BIN_DIR) / "qorv";
    if (!fs::exists(built)) QORV_MISSING("the game executable is not built");
    const char* data = std::getenv("QORV_SRCPATH");
    if (data == nullptr || !fs::exists(fs::path(data) / "game/scen002.ktq"))
        QORV_MISSING("the build's data tree is not made");
    const fs::path dir = qorv::test::testOutputDir() / "day_step_script";
    fs::remove_all(dir);
    fs::create_directories(dir / "dst");
    qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir / "dst/").c_str());
    readInstallPaths();
    WORD before = 0;
    ASSERT_TRUE(makeSave(dir / "dst", before));
    // The month's new unit types come first, each notice at the desktop's top closing on a click;
    // the clicks left over fall on the desktop above the game's window. They alternate between two
    // points, so that none is taken for the second click of a double click.
    std::string developments;
    for (int n = 0; n < 40; ++n)
        developments += n % 2 == 0 ? "click 640 60\nwait 700\n" : "click 600 40\nwait 700\n";
    // Then the equipment the month's rise brings, each notice waiting for its OK as the income's
    // does.
    for (int n = countNewEquipment(before, kSearchRadarThreshold); n > 0; --n)
        developments += "click 605 388\nwait 1000\n";

    // The game's ini: the message pause on.
    qorv::test::writeFileBytes(qorv::test::ownIniPath(dir), "[Enviroment]\r\nStrMessPause=ON\r\n");

    // The main window opens centred on the 1280 x 1024 desktop; the map mode keeps it where the
    // opening screen put it. The places below are those of the loaded game's window: the update
    // button at the command bar's right end, the news's OK button, slot 2 of the save menu, its
    // question's yes and the notice's button.
    const std::string script = std::string("wait 500\n") + qorv::test::kLoadSlotOneLines + R"(wait 1000
# the second wait for orders of 31 December: the update button runs the day on
click 546 160
wait 2000
# the month's income, told by the commander, waits for its OK (the message pause is on)
click 605 388
wait 2000
shot news.png
click 545 421
wait 2000
)" + developments + R"(shot map.png
# saving into slot 2 through the file menu's third line
key Alt+F
wait 100
key Down
key Return
wait 300
click 499 339
wait 300
click 414 350
wait 300
click 513 335
wait 300
quit
)";
    // The computer powers fight by their draws, each battle standing under its notice; under this
    // seed none delays the news past the script's waits.
    const auto run = qorv::test::runOwnGame(dir, script, 1);
    const std::string& log = run.log;
    EXPECT_EQ(run.exitCode, 0) << run.out << log;
    EXPECT_EQ(log.find("message box"), std::string::npos) << log;
    for (const char* shot : {"news.png", "map.png"})
        EXPECT_EQ(qorv::test::readFileBytes(dir / shot).substr(1, 3), "PNG") << shot;
    // The news came once, and the game was saved after it.
    const auto news = log.find("trace technology news: 電波探信儀が開発されました");
    const auto saved = log.find("trace notice: セーブを完了しました");
    ASSERT_NE(news, std::string::npos) << log;
    EXPECT_EQ(log.find("technology news", news + std::string("trace technology news").size()),
              std::string::npos)
        << log;
    ASSERT_NE(saved, std::string::npos) << log;
    EXPECT_LT(news, saved);

    // Saved at the first wait for orders of the new year, the radar developed: the news was closed
    // and the day went on.
    ASSERT_EQ(initModules(), 1);
    ASSERT_EQ(loadAllData((dir / "dst/USER02.KTQ").string().c_str()), 1);
    GameDate date{};
    getUDdate(&date);
    EXPECT_EQ(date.year, 17);
    EXPECT_EQ(date.month, 1);
    EXPECT_EQ(date.day, 1);
    EXPECT_EQ(getUDdayStep(), 0);
    EXPECT_NE(getCDstatus2(0) & kSearchRadar, 0);
    EXPECT_EQ(getCDsPoint(0), kSearchRadarThreshold);
    exitModules();
}

} // namespace
