// The day's detection over the regular game (正規ｹﾞｰﾑ) with every fleet and stand-alone squadron of
// the five major powers at sea, beside a pass that computes the same searcher-to-target distances
// alone (fleets, squadrons and bases against the enemy fleets and squadrons), in the same run.
// Every unit is marked as already told to the player before each day, so that no report waits for
// a click, and no base has transports, so that no convoy report does either.
#include <benchmark/benchmark.h>

#include <vector>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/scenario_record.h"
#include "game/scenario_loading.h"
#include "game/startup_chain.h"
#include "shell/data_files.h"
#include "strategy/detection.h"
#include "strategy/map_geometry.h"
#include "strategy/unit_moves.h"
#include "support/baseline.h"

namespace {

constexpr WORD kPowers = 5;

struct Unit {
    WORD country;
    POINT at;
    WORD range;
};

POINT pointOf(DWORD p) {
    return POINT{static_cast<LONG>(p & 0xFFFF), static_cast<LONG>(p >> 16)};
}

class Game {
  public:
    Game() {
        readInstallPaths();
        ok_ = initModules() == 1 && loadScenarioNo(1) == 1;
        if (!ok_) return;
        for (WORD b = 0; b < liveBases(); ++b)
            setBDtrans(b, 0);
        for (WORD c = 0; c < kPowers; ++c) {
            for (WORD f = 0; f < kFleetsPerCountry; ++f) {
                if (checkFDexistence(c, f) != 1 || checkFDnondeploy(c, f) == 1) continue;
                stopFDmove(c, f);
                DWORD p = 0;
                getFDposition(c, f, &p);
                targets_.push_back({c, pointOf(p), 0});
                searchers_.push_back({c, pointOf(p), scoutRangeOf(getFDstrScout(c, f))});
            }
            for (WORD s = 0; s < kSquadronsPerPower; ++s) {
                if (checkCpDexistence(c, s) != 1 || checkCpDsubord(c, s) == 1 || checkCpDnondeploy(c, s) == 1)
                    continue;
                stopCpDmove(c, s);
                DWORD p = 0;
                getCpDposition(c, s, &p);
                targets_.push_back({c, pointOf(p), 0});
                searchers_.push_back({c, pointOf(p), scoutRangeOf(getCpDstrScout(c, s))});
            }
        }
        for (WORD b = 0; b < liveBases(); ++b) {
            if (checkBDenter(b) != 1 || getBDnoCountry(b) >= getSDnumCountry()) continue;
            WORD xy[2] = {};
            getBDposition(b, xy);
            searchers_.push_back({getBDnoCountry(b), POINT{xy[0], xy[1]}, scoutRangeOf(getBDstrScout(b))});
        }
    }
    bool ok() const { return ok_; }
    std::size_t targets() const { return targets_.size(); }

    static void markKnown() {
        for (WORD c = 0; c < kPowers; ++c) {
            for (WORD f = 0; f < kFleetsPerCountry; ++f)
                if (checkFDexistence(c, f) == 1) bsetFDstatusScout(c, f, 0);
            for (WORD s = 0; s < kSquadronsPerPower; ++s)
                if (checkCpDexistence(c, s) == 1) bsetCpDstatusScout(c, s, 0);
        }
    }

    // Every searcher's distance to every target of a power it is hostile to; the count in range.
    int distances() const {
        int inRange = 0;
        for (const Unit& s : searchers_) {
            for (const Unit& t : targets_) {
                if (checkCDenter(t.country) != 1 || getCDdiplo(s.country, t.country) == 0) continue;
                int code = 0;
                inRange += getMapDistance(s.at, t.at, &code) <= s.range ? 1 : 0;
            }
        }
        return inRange;
    }

  private:
    bool ok_ = false;
    std::vector<Unit> targets_;
    std::vector<Unit> searchers_;
};

Game& game() {
    static Game g;
    return g;
}

void BM_DetectionPhase(benchmark::State& state) {
    Game& g = game();
    if (!g.ok()) {
        state.SkipWithError("the regular game could not be loaded");
        return;
    }
    qorv::bench::againstBaseline(
        state,
        [] {
            Game::markKnown();
            runDetectionPhase();
        },
        [&g] { benchmark::DoNotOptimize(g.distances()); });
    state.counters["targets"] = static_cast<double>(g.targets());
}
BENCHMARK(BM_DetectionPhase)->Unit(benchmark::kMicrosecond);

} // namespace
