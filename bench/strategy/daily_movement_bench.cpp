// The daily movement over the regular game (正規ｹﾞｰﾑ) with every fleet and stand-alone squadron of
// the five major powers under way, beside a pass that only reads their target slots, in the same
// run. Before each day the units are put back out of port on a 40-cell leg and their ships refilled
// (outside the timing), so every day moves the same forces.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "game/scenario_loading.h"
#include "game/startup_chain.h"
#include "shell/data_files.h"
#include "strategy/daily_movement.h"
#include "strategy/unit_moves.h"

namespace {

constexpr WORD kPowers = 5;

struct Mover {
    WORD country;
    WORD index;
    bool fleet;
};

class Game {
  public:
    Game() {
        readInstallPaths();
        ok_ = initModules() == 1 && loadScenarioNo(1) == 1;
        if (!ok_) return;
        for (WORD c = 0; c < kPowers; ++c) {
            for (WORD f = 0; f < kFleetsPerCountry; ++f)
                if (checkFDexistence(c, f) == 1 && checkFDnondeploy(c, f) != 1)
                    movers_.push_back({c, f, true});
            for (WORD s = 0; s < kSquadronsPerPower; ++s)
                if (checkCpDexistence(c, s) == 1 && checkCpDsubord(c, s) != 1 && checkCpDnondeploy(c, s) != 1)
                    movers_.push_back({c, s, false});
        }
    }
    bool ok() const { return ok_; }
    const std::vector<Mover>& movers() const { return movers_; }

    // Every mover out of port on a leg 40 cells east of where it stands, its ships full.
    void setOff() const {
        for (const Mover& m : movers_) {
            DWORD at = 0;
            if (m.fleet) {
                stopFDmove(m.country, m.index);
                getFDposition(m.country, m.index, &at);
            } else {
                stopCpDmove(m.country, m.index);
                getCpDposition(m.country, m.index, &at);
            }
            const DWORD to = ((at & 0xFFFF) + 40) % kStrMapWidth | (at & 0xFFFF0000u);
            for (WORD slot = 0; slot < 2; ++slot) {
                const DWORD p = slot == 0 ? at : to;
                if (m.fleet)
                    setFDstrTarget(m.country, m.index, slot, &p);
                else
                    setCpDstrTarget(m.country, m.index, slot, &p);
            }
        }
        for (WORD c = 0; c < kPowers; ++c)
            for (WORD t = 0; t < getMaxTroop(c); ++t)
                if (checkTDexistence(c, t) == 1) setTDfuel(c, t, getUDnFPoint(getTDnoUnit(c, t)));
    }

  private:
    bool ok_ = false;
    std::vector<Mover> movers_;
};

Game& game() {
    static Game g;
    return g;
}

void BM_DailyMovement(benchmark::State& state) {
    Game& g = game();
    if (!g.ok()) {
        state.SkipWithError("the regular game could not be loaded");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        g.setOff();
        state.ResumeTiming();
        runDailyMovement();
    }
    state.counters["movers"] = static_cast<double>(g.movers().size());
}
BENCHMARK(BM_DailyMovement)->Unit(benchmark::kMicrosecond);

// The baseline: the same movers' five target slots read once.
void BM_ReadTargets(benchmark::State& state) {
    Game& g = game();
    if (!g.ok()) {
        state.SkipWithError("the regular game could not be loaded");
        return;
    }
    g.setOff();
    for (auto _ : state) {
        DWORD sum = 0;
        for (const Mover& m : g.movers())
            for (WORD slot = 0; slot < kStrTargetCount; ++slot) {
                DWORD p = 0;
                if (m.fleet)
                    getFDstrTarget(m.country, m.index, slot, &p);
                else
                    getCpDstrTarget(m.country, m.index, slot, &p);
                sum += p;
            }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["movers"] = static_cast<double>(g.movers().size());
}
BENCHMARK(BM_ReadTargets)->Unit(benchmark::kMicrosecond);

} // namespace
