// Two days of the regular game (正規ｹﾞｰﾑ) driven as a player drives them: a save made here of the
// scenario's prepared game, with one of the player's fleets put on waypoints and one of its ships
// dry, is loaded through the file menu; the day is resumed twice and the game saved to slot 2
// through the menu, and that save is read back to see where the fleet went.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "game/save_file.h"
#include "game/scenario_loading.h"
#include "game/startup_chain.h"
#include "nations/computer_phases.h"
#include "shell/data_files.h"
#include "strategy/command_bar.h"
#include "strategy/unit_moves.h"
#include "support/data_fixture.h"
#include "support/env_guard.h"
#include "support/game_script.h"
#include "support/idle_computer_powers.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

struct Prepared {
    WORD fleet = kNoFleet;
    WORD idle = kNoFleet;
    WORD dry = 0;
    DWORD start = 0;
    GameDate date{};
};

// The player's first fleet at sea on a leg 60 cells east; the first ship of the next fleet, at
// sea without orders, out of fuel (in the moving fleet it would leave it no range at all). Saved to
// slot 1.
bool prepareSave(const fs::path& file, Prepared& out) {
    if (initModules() != 1 || loadScenarioNo(1) != 1) return false;
    for (WORD f = 0; f < kFleetsPerCountry && out.idle == kNoFleet; ++f) {
        if (checkFDexistence(0, f) != 1 || checkFDnondeploy(0, f) == 1 || squadronsOfFleet(0, f).empty())
            continue;
        (out.fleet == kNoFleet ? out.fleet : out.idle) = f;
    }
    if (out.idle == kNoFleet) return false;
    stopFDmove(0, out.idle);
    stopFDmove(0, out.fleet);
    getFDposition(0, out.fleet, &out.start);
    const DWORD points[3] = {out.start, out.start + 30, out.start + 60};
    for (WORD slot = 0; slot < 3; ++slot)
        setFDstrTarget(0, out.fleet, slot, &points[slot]);
    const std::vector<WORD> troops = troopsOfSquadron(0, squadronsOfFleet(0, out.idle).front());
    if (troops.empty()) return false;
    out.dry = troops.front();
    setTDfuel(0, out.dry, 0);
    getUDdate(&out.date);
    // The view a little west and north of the fleet, so that its way east is on the screen.
    const int x = static_cast<int>(out.start & 0xFFFF) * 8 - 160;
    const int y = static_cast<int>(out.start >> 16) * 8 - 160;
    const WORD view[2] = {static_cast<WORD>(x < 0 ? x + 6400 : x), static_cast<WORD>(y < 0 ? 0 : y)};
    setUDviewPos(view);
    qorv::test::keepPlayerOperationRunning();
    const bool saved = saveAllData(file.string().c_str()) == 1;
    exitModules();
    return saved;
}

TEST(DailyMovementScript, TwoDaysOfTheRegularGameMoveThePlayersFleetAlongItsWaypoints) {
    const char* built = std::getenv("QORV_SRCPATH");
    if (built == nullptr || !fs::exists(fs::path(built) / "game/scen002.ktq"))
        QORV_MISSING("the build's data tree is not made");
    const fs::path dir = qorv::test::makeScratchDir("daily_movement_script");
    qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir / "dst/").c_str());
    fs::create_directories(dir / "dst");
    readInstallPaths();
    Prepared prepared;
    ASSERT_TRUE(prepareSave(dir / "dst/USER01.KTQ", prepared))
        << ::testing::PrintToString(qorv::test::reportedErrors());

    // The opening screen's window is 640 x 400 in the middle of the 1280 x 1024 desktop; the map
    // mode's is larger and stands where the clicks below find its resume button and menus.
    const std::string script = qorv::test::kLoadSlotOneLines + R"(wait 1500
shot before.png
# the day resumed by the command bar's resume button: it runs to the next stop for orders; the
# movement phase tells of the dry ship: its notice, in the middle of the map, is clicked away
click 544 160
wait 400
shot notice.png
click 447 345
wait 2600
shot resume1.png
click 544 160
wait 3000
shot resume2.png
click 544 160
wait 400
click 447 345
wait 2600
shot resume3.png
click 544 160
wait 3000
shot after.png
click 420 118
wait 100
key Alt+F
wait 100
key Down
key Return
wait 300
shot save_slots.png
click 498 340
wait 300
click 415 352
wait 300
click 513 338
wait 300
quit
)";
    const qorv::test::GameScriptRun run =
        qorv::test::runGameScript(script, qorv::test::testOutputDir() / "daily_movement_script", [] {
            // The player's fleet is under test: the computer powers' battles, each standing under
            // its notice, would shift the script's waits.
            setComputerPowerCallsForTest(&qorv::test::kIdlePowers);
        });
    setComputerPowerCallsForTest(nullptr);
    // The game ended by WM_QUIT inside the map mode, which never left: its bar goes here, as the
    // mode's leaving would have taken it.
    closeCommandBar();
    ASSERT_TRUE(run.scheduled) << run.log;
    const std::string& log = run.log;
    EXPECT_EQ(run.exitCode, 0) << log;
    EXPECT_FALSE(run.messageBoxes) << log;
    EXPECT_NE(log.find("trace notice: セーブを完了しました"), std::string::npos) << log;
    // The dry ship is announced on each of the two days.
    const std::string dry = "trace unit event: 我、燃料物資欠乏ノ為";
    const std::size_t first = log.find(dry);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find(dry, first + 1), std::string::npos) << log;

    // The game saved after the four resumes: two days on, the fleet further east along its
    // waypoints, the dry ship kept (the player is told, the ship is not lost).
    ASSERT_EQ(initModules(), 1);
    ASSERT_EQ(loadAllData((dir / "dst/USER02.KTQ").string().c_str()), 1);
    GameDate expected = prepared.date;
    nextDate(&expected);
    nextDate(&expected);
    qorv::test::expectGameDay(expected);
    DWORD at = 0;
    getFDposition(0, prepared.fleet, &at);
    EXPECT_GT(at & 0xFFFF, prepared.start & 0xFFFF) << "moved east";
    EXPECT_EQ(at >> 16, prepared.start >> 16);
    EXPECT_EQ(checkTDexistence(0, prepared.dry), 1);
    EXPECT_EQ(getTDfuel(0, prepared.dry), 0);
    exitModules();
}

} // namespace
