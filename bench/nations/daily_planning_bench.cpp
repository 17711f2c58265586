// The computer countries' daily planning over the whole regular game (正規ｹﾞｰﾑ), beside a plain
// pass over the same troop table (each troop's existence, type, action and endurance read once)
// in the same run. Every troop's orders are cleared before each round, as the day's development
// phase clears them, so that each round plans the same day.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "data/country_table.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "game/scenario_loading.h"
#include "game/startup_chain.h"
#include "nations/daily_planning.h"
#include "shell/data_files.h"
#include "support/baseline.h"

namespace {

bool loadRegularGame() {
    setenv("QORV_SRCPATH", QORV_DATA_DIR "/", 0);
    readInstallPaths();
    return initModules() == 1 && loadScenarioNo(1) == 1;
}

DWORD passOverTroops() {
    DWORD sum = 0;
    for (WORD c = 0; c < getSDnumCountry(); ++c) {
        for (WORD t = 0; t < getMaxTroop(c); ++t) {
            if (checkTDexistence(c, t) != 1) continue;
            sum += getTDtype(c, t) + getTDstrAction(c, t) + getTDendurance(c, t, 0);
        }
    }
    return sum;
}

void BM_PlanComputerCountries(benchmark::State& state) {
    static const bool loaded = loadRegularGame();
    if (!loaded) {
        state.SkipWithError("the regular game could not be loaded");
        return;
    }
    qorv::bench::againstBaseline(
        state, [] { resetTDstrActions(0); }, [] { benchmark::DoNotOptimize(planComputerCountries()); },
        [] { benchmark::DoNotOptimize(passOverTroops()); });
}
BENCHMARK(BM_PlanComputerCountries)->Unit(benchmark::kMicrosecond);

} // namespace
