// The detour search round a wall across the battle map, beside a plain flood fill of the same
// 4,096 cells measured in the same run.
//
// The wall stands at x = 32 from the top down to one cell short of the bottom; the ship sits at
// (8, 8) and is bound for (56, 8), so the search floods the right half, comes through the gap at
// the bottom and climbs the left half before it reaches the ship. The baseline floods a plain
// byte grid of the same map from the same cell to the last cell, with no game accessors.
#include <benchmark/benchmark.h>

#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "support/baseline.h"
#include "tactics/battle_bench_setup.h"
#include "tactics/detour_routes.h"

namespace {

using qorv::bench::cellCentre;
using qorv::bench::kSide;

constexpr int kWallX = 32;
constexpr int kShipCell[2] = {8, 8};
constexpr int kTargetCell[2] = {56, 8};

// One of the first scenario's surface ships in a battle on the walled map.
class Battle {
  public:
    Battle() {
        if (!qorv::bench::firstScenarioBattle()) return;
        const auto ships = qorv::bench::surfaceShips(1);
        if (ships.empty()) return;
        country_ = ships.front().first;
        troop_ = ships.front().second;
        if (!map_.paint(getUDtype(getTDnoUnit(country_, troop_)),
                        [](int x, int y) { return x == kWallX && y < kSide - 1; }))
            return;
        clearTTT();
        if (setTTTtroop(country_, troop_) != 1) return;
        bsetTDstatus2(country_, troop_, 0x02);
        const WORD at[2] = {cellCentre(kShipCell[0]), cellCentre(kShipCell[1])};
        setTDposition(country_, troop_, at);
        const WORD to[2] = {cellCentre(kTargetCell[0]), cellCentre(kTargetCell[1])};
        setTDtarget(country_, troop_, to, 0);
        ok_ = true;
    }
    bool ok() const { return ok_; }
    WORD country() const { return country_; }
    WORD troop() const { return troop_; }
    int floodFill() const { return map_.floodFill(kTargetCell[0], kTargetCell[1]); }

  private:
    bool ok_ = false;
    WORD country_ = 0;
    WORD troop_ = 0;
    qorv::bench::BattleMap map_;
};

void BM_SearchRouteRoundWall(benchmark::State& state) {
    // Made afresh each run: the movement benchmark paints its own map and troop table.
    Battle b;
    if (!b.ok()) {
        state.SkipWithError("the first scenario's battle could not be set up");
        return;
    }
    if (searchTDroute(b.country(), b.troop()) != 1) {
        state.SkipWithError("no route round the wall");
        return;
    }
    qorv::bench::againstBaseline(
        state, [&] { benchmark::DoNotOptimize(searchTDroute(b.country(), b.troop())); },
        [&] { benchmark::DoNotOptimize(b.floodFill()); });
}
BENCHMARK(BM_SearchRouteRoundWall)->Unit(benchmark::kMicrosecond);

} // namespace
