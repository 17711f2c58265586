// The battle test save's day battle (ヴェルトラ艦隊 against Alexandria's garrison, at its first wait
// for orders) played whole, twice over: fought on the tactical map through the real main window's
// message loop on the virtual clock, the orders ended at once and every turn run to the 14:00
// time-out and back to the strategic map; and delegated, resolved without the map as a battle the
// player does not fight (resolveBattleAuto). Both with the player's two automatic switches on, no
// animation, no unit events, the fastest game speed and the battle tests' seed; the window and the
// run to the time-out are the end-to-end battle tests' (tests/support/battle_run_fixture). Beside
// each, in the same run, a full save and load of the same game through the game's own passes
// (x_baseline).
//
// Under callgrind (tools/battle-cost.sh) the battles alone turn instruction counting on and off,
// so that the count holds neither the start-up, the loads before each round nor the baseline.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define QORV_COUNT_BATTLE() CALLGRIND_TOGGLE_COLLECT
#else
#define QORV_COUNT_BATTLE()
#endif

#include "Class/window_handles.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "game/save_file.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "shell/data_files.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "strategy/main_mode.h"
#include "support/baseline.h"
#include "support/battle_run_fixture.h"
#include "tactics/battle_panels.h"
#include "tactics/delegated_battles.h"
#include <cstdio>

namespace {

namespace fs = std::filesystem;

constexpr BYTE kTacticalMode = 2;

struct Game {
    HWND main = nullptr;
    std::string battleSave;  // the build's battle test save
    std::string scratchSave; // the baseline's save and load
};

// The game's main window with its settings and saves in a scratch folder; main is null when the
// data tree is not there.
const Game& game() {
    static Game g = [] {
        Game made;
        const fs::path scratch =
            fs::temp_directory_path() / ("qorv-bench-battle-" + std::to_string(getpid()));
        fs::create_directories(scratch / "dst");
        setenv("QORV_SRCPATH", QORV_DATA_DIR "/", 0);
        setenv("QORV_DSTPATH", (scratch / "dst/").c_str(), 1);
        const bool opened = qorv::test::openBattleRunWindow(scratch).empty();
        made.battleSave = std::string(getSrcPath()) + "game/tacbattle.ktq";
        made.scratchSave = (scratch / "dst/USER01.KTQ").string();
        if (!opened || !fs::exists(made.battleSave)) return made;
        setRealFightMode(3); // no animation
        setReportMode(2);    // no unit events or popups
        setGameSpeed(0);
        made.main = getWindowHandle(0);
        return made;
    }();
    return g;
}

bool loadBattle(const Game& g) {
    if (loadAllData(g.battleSave.c_str()) != 1) return false;
    setUDflag8(1);
    setUDflag15(1);
    setRandomSeed(qorv::test::kBattleRunSeed);
    return true;
}

bool saveAndLoad(const Game& g) {
    return saveAllData(g.scratchSave.c_str()) == 1 && loadAllData(g.scratchSave.c_str()) == 1;
}

// The battle from its entry into the tactical mode (as a load enters it, at its order wait) to the
// strategic map after the time-out, run by the battle tests' own runner; false when it did not
// come back.
bool fightToTimeOut(HWND main) {
    PostMessageA(main, kMsgSetMode, kTacticalMode, 1);
    platform::pumpReadyMessages();
    if (gMainMode != kTacticalMode || gTacInputOpen != 1) return false;
    const qorv::test::BattleRunResult run = qorv::test::runFoughtBattle();
    return run.error.empty() && run.backOnMap;
}

void BM_FoughtBattleToTimeOut(benchmark::State& state) {
    const Game& g = game();
    if (g.main == nullptr) {
        state.SkipWithError("the build's data tree is not made");
        return;
    }
    bool ok = true;
    bool baselineOk = true;
    GameDate date{};
    qorv::bench::againstBaseline(
        state, [&] { ok = ok && loadBattle(g); },
        [&] {
            QORV_COUNT_BATTLE();
            ok = fightToTimeOut(g.main) && ok;
            QORV_COUNT_BATTLE();
        },
        [&] {
            getUDdate(&date);
            baselineOk = saveAndLoad(g) && baselineOk;
        });
    if (!ok) state.SkipWithError("the battle did not run to its time-out and back to the map");
    if (!baselineOk) state.SkipWithError("the baseline's save and load failed");
    state.counters["clock_hour_at_end"] = date.hour;
}
BENCHMARK(BM_FoughtBattleToTimeOut)->Unit(benchmark::kMillisecond);

void BM_DelegatedBattle(benchmark::State& state) {
    const Game& g = game();
    if (g.main == nullptr) {
        state.SkipWithError("the build's data tree is not made");
        return;
    }
    bool ok = true;
    bool baselineOk = true;
    qorv::bench::againstBaseline(
        state, [&] { ok = ok && loadBattle(g); },
        [] {
            QORV_COUNT_BATTLE();
            resolveBattleAuto();
            QORV_COUNT_BATTLE();
        },
        [&] { baselineOk = saveAndLoad(g) && baselineOk; });
    if (!ok) state.SkipWithError("the battle test save did not load");
    if (!baselineOk) state.SkipWithError("the baseline's save and load failed");
}
BENCHMARK(BM_DelegatedBattle)->Unit(benchmark::kMillisecond);

} // namespace
