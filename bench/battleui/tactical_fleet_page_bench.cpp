// The tactical list window's fleets page rebuilt over a tactical troop table of 1,000 entered troops
// of the first scenario (every ship counted by class into its squadron and fleet, every carried
// unit into its carrier's), for the player's country and for the minor countries together; against
// one plain pass reading every entry of the same table, measured in the same run.
#include <benchmark/benchmark.h>

#include "battleui/tactical_fleet_page.h"
#include "battleui/tactical_list_window.h"
#include "data/tactical_troop_table.h"
#include "support/baseline.h"
#include "tactics/battle_bench_setup.h"

namespace {

constexpr std::size_t kTroops = 1000;

std::size_t troops() {
    static const std::size_t entered =
        qorv::bench::firstScenarioBattle() ? qorv::bench::enterScenarioTroops(kTroops) : 0;
    return entered;
}

void BM_FleetPageRebuild(benchmark::State& state) {
    if (troops() == 0) {
        state.SkipWithError("the scenario or its troops could not be set up");
        return;
    }
    const auto filter = static_cast<WORD>(state.range(0));
    TacFleetTables tables;
    qorv::bench::againstBaseline(
        state,
        [&] {
            buildTacFleetTables(filter, tables);
            benchmark::DoNotOptimize(tables.rows.data());
        },
        [] {
            unsigned sum = 0;
            for (WORD i = 0; i < getTTTtroopCount(); ++i) {
                WORD country = 0, troop = 0;
                getTTTtroop(i, &country, &troop);
                sum += country + troop;
            }
            benchmark::DoNotOptimize(sum);
        });
    state.counters["troops"] = static_cast<double>(troops());
    state.counters["rows"] = static_cast<double>(tables.rows.size());
}
BENCHMARK(BM_FleetPageRebuild)->Arg(0)->Arg(kTacListOthers)->Unit(benchmark::kMicrosecond);

} // namespace
