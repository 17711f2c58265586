// The battle phases of the regular game (正規ｹﾞｰﾑ) driven as a player drives them: a save made here
// of the scenario's prepared game, with an American fleet holding a day attack order on a base of
// a country at war with America, is loaded through the file menu at the second wait for orders.
// The day resumed runs through the battle phases, where the attack becomes a battle without the
// player that is settled without the tactical map, and on to the next day's first wait for
// orders; the game saved there through the menu is read back.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battleui/battle_reports.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "flow/event_table.h"
#include "flow/game_end.h"
#include "game/battle_finder.h"
#include "game/save_file.h"
#include "game/scenario_loading.h"
#include "game/startup_chain.h"
#include "nations/computer_phases.h"
#include "shell/data_files.h"
#include "strategy/command_bar.h"
#include "support/data_fixture.h"
#include "support/env_guard.h"
#include "support/game_script.h"
#include "support/idle_computer_powers.h"
#include "support/test_env.h"
#include "tactics/battle_setup.h"
#include "tactics/delegated_battles.h"

namespace {

namespace fs = std::filesystem;

constexpr WORD kUs = 1;

struct Prepared {
    WORD base = 0;
    GameDate date{};
};

// What the battle phases set up and settled while the game ran.
std::vector<std::string> gBattles;

int recordSetup(WORD kind, WORD target) {
    const int result = setupTacticalBattle(kind, target);
    gBattles.push_back("setup " + std::to_string(kind) + " " + std::to_string(target) + " -> " +
                       std::to_string(result));
    return result;
}

void recordNotice() {
    gBattles.push_back("settled");
    showBattleNotice();
}

int recordChoice(DWORD, WORD) {
    gBattles.push_back("choice");
    return 0;
}

// A base of a country other than the player's and America's where the player has no troop; false
// when there is none.
bool findTarget(WORD& base) {
    for (WORD b = 0; b < getSDnumBase(); ++b) {
        const BYTE owner = getBDnoCountry(b);
        if (checkBDenter(b) != 1 || owner == 0 || owner == kUs || owner >= getSDnumCountry()) continue;
        bool player = false;
        for (WORD t = 0; t < getMaxTroop(0) && !player; ++t)
            player = checkTDexistence(0, t) == 1 && getTDtype(0, t) == 4 && getTDnoCorps(0, t) == b;
        if (player) continue;
        base = b;
        return true;
    }
    return false;
}

// America at war with the base's owner; America's first fleet at sea beside the base with a day
// attack order on it, and no other attack anywhere. Saved to slot 1 at the second wait for orders.
bool prepareSave(const fs::path& file, Prepared& out) {
    if (initModules() != 1 || loadScenarioNo(1) != 1) return false;
    if (!findTarget(out.base)) return false;
    const BYTE enemy = getBDnoCountry(out.base);
    setCDdiplo(kUs, enemy, 3);
    setCDdiplo(enemy, kUs, 3);
    for (WORD c = 0; c < getSDnumCountry(); ++c)
        for (WORD t = 0; t < getMaxTroop(c); ++t)
            if (checkTDexistence(c, t) == 1) setTDstrAction(c, t, 0);
    WORD fleet = kNoFleet;
    for (WORD f = 0; f < kFleetsPerCountry && fleet == kNoFleet; ++f)
        if (checkFDexistence(kUs, f) == 1 && checkFDnondeploy(kUs, f) == 0) fleet = f;
    if (fleet == kNoFleet) return false;
    WORD at[2] = {};
    getBDposition(out.base, at);
    const DWORD sea = static_cast<DWORD>((at[0] + 3) % 800) | static_cast<DWORD>(at[1]) << 16;
    bresetFDstatus(kUs, fleet, kFleetInPort);
    setFDposition(kUs, fleet, &sea);
    const WORD flagship = getCpDnoFlagship(kUs, getFDnoFlagship(kUs, fleet));
    setTDstrAction(kUs, flagship, 4);
    setTDstrActionTarget(kUs, flagship, out.base);
    setUDmode(0);
    setUDdayStep(3);
    getUDdate(&out.date);
    qorv::test::keepPlayerOperationRunning();
    const bool saved = saveAllData(file.string().c_str()) == 1;
    exitModules();
    return saved;
}

TEST(BattleFinderScript, AComputersBattleIsSettledInTheBattlePhaseAndTheDayGoesOnToTheNextDay) {
    const char* built = std::getenv("QORV_SRCPATH");
    if (built == nullptr || !fs::exists(fs::path(built) / "game/scen002.ktq"))
        QORV_MISSING("the build's data tree is not made");
    const fs::path dir = qorv::test::makeScratchDir("battle_finder_script");
    qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir / "dst/").c_str());
    fs::create_directories(dir / "dst");
    readInstallPaths();
    Prepared prepared;
    ASSERT_TRUE(prepareSave(dir / "dst/USER01.KTQ", prepared))
        << ::testing::PrintToString(qorv::test::reportedErrors());

    // The resume button runs the day from its second wait for orders through the battle phases
    // to the next day's first; the game is saved there into slot 2 through the file menu.
    const std::string script = qorv::test::kLoadSlotOneLines + R"(wait 1500
shot second_wait.png
click 544 160
wait 3000
shot next_day.png
click 420 118
wait 100
)" + qorv::test::kSaveSlotTwoLines +
                               "quit\n";
    gBattles.clear();
    BattleFinderCalls seams = realBattleFinderCalls();
    seams.setupTacticalBattle = recordSetup;
    seams.showBattleNotice = recordNotice;
    seams.showBattleChoice = recordChoice;
    const qorv::test::GameScriptRun run =
        qorv::test::runGameScript(script, qorv::test::testOutputDir() / "battle_finder_script", [&] {
            setBattleFinderCallsForTest(&seams);
            // The save's battle alone: the computer powers plan none of
            // their own.
            setComputerPowerCallsForTest(&qorv::test::kIdlePowers);
        });
    setBattleFinderCallsForTest(nullptr);
    setComputerPowerCallsForTest(nullptr);
    // The game ended by WM_QUIT inside the map mode, which never left: its bar goes here, as the
    // mode's leaving would have taken it.
    closeCommandBar();
    ASSERT_TRUE(run.scheduled) << run.log;
    const std::string& log = run.log;
    EXPECT_EQ(run.exitCode, 0) << log;
    EXPECT_FALSE(run.messageBoxes) << log;
    EXPECT_NE(log.find("trace notice: セーブを完了しました"), std::string::npos) << log;
    // One battle, without the player: settled at once, no choice offered.
    EXPECT_EQ(gBattles,
              (std::vector<std::string>{"setup 4 " + std::to_string(prepared.base) + " -> 2", "settled"}));
    const fs::path shots = qorv::test::testOutputDir() / "battle_finder_script";
    const std::string before = qorv::test::readFileBytes(shots / "second_wait.png");
    const std::string after = qorv::test::readFileBytes(shots / "next_day.png");
    EXPECT_EQ(before.substr(1, 3), "PNG");
    EXPECT_EQ(after.substr(1, 3), "PNG");
    EXPECT_NE(before, after);

    // Saved at the next day's first wait for orders, the battle's base marked and its battle-start
    // flag cleared, the game still in the strategic mode.
    ASSERT_EQ(initModules(), 1);
    ASSERT_EQ(loadAllData((dir / "dst/USER02.KTQ").string().c_str()), 1);
    GameDate expected = prepared.date;
    nextDate(&expected);
    qorv::test::expectGameDay(expected);
    EXPECT_EQ(getUDdayStep(), 0);
    EXPECT_EQ(getUDmode(), 0);
    EXPECT_EQ(getUDselBase(), prepared.base + 1);
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::BaseBattleStart), 0);
    exitModules();
}

} // namespace
