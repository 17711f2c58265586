// One computer day of the regular game (正規ｹﾞｰﾑ): the computer powers' six daily entries in the
// order the strategic day runs them (production, army, scouting, redeployment, offensive, attack
// orders), on the whole world, beside a save of the same game to a file in the same run. Each round
// starts again from the game as it was loaded, put back outside both timings.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "game/save_file.h"
#include "game/scenario_loading.h"
#include "game/startup_chain.h"
#include "nations/computer_phases.h"
#include "shell/data_files.h"
#include "support/baseline.h"

namespace {

struct Setup {
    bool loaded = false;
    std::filesystem::path dir;
    std::string start;
    std::string save;

    Setup() {
        setenv("QORV_SRCPATH", QORV_DATA_DIR "/", 0);
        readInstallPaths();
        if (initModules() != 1 || loadScenarioNo(1) != 1) return;
        setSaveFreeBytes([](const char*) { return ~std::uint64_t{0} >> 1; });
        setSaveRebuild([] { return 1; });
        dir = std::filesystem::temp_directory_path() / ("qorv-computer-day-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        start = (dir / "USER01.KTQ").string();
        save = (dir / "USER02.KTQ").string();
        loaded = saveAllData(start.c_str()) == 1;
    }
    ~Setup() {
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

int runComputerDay() {
    return runCompDevelopPhase() + runCompArmyPhase() + runCompScoutPhase() + runCompStrategyPhase() +
           runCompOffensivePhase() + runCompPlanPhase();
}

void BM_ComputerDay(benchmark::State& state) {
    Setup& s = setup();
    if (!s.loaded) {
        state.SkipWithError("the regular game could not be loaded");
        return;
    }
    bool loaded = true;
    qorv::bench::againstBaseline(
        state, [&] { loaded = loadAllData(s.start.c_str()) == 1 && loaded; },
        [] { benchmark::DoNotOptimize(runComputerDay()); },
        [&s] { benchmark::DoNotOptimize(saveAllData(s.save.c_str())); });
    if (!loaded) state.SkipWithError("the regular game could not be loaded again");
}
BENCHMARK(BM_ComputerDay)->Unit(benchmark::kMicrosecond);

} // namespace
