// One movement pass of 200 troops over an open-sea battle map, beside a plain flood fill of the
// same 4,096 cells measured in the same run.
//
// 200 surface ships of the first scenario (with new ones of the same types) stand in ten columns of twenty
// rows over the map, each bound for the far side: the left half's ships head east for the right edge, the
// right half's west for the left edge, all facing east, so that half of them move and half turn first. Before
// each pass (outside the timing) every ship is put back with its course, a full move count and
// fuel; the pass is the surface row's part for each troop: a turn while turning, else its move.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "shell/settings.h"
#include "support/baseline.h"
#include "tactics/battle_bench_setup.h"
#include "tactics/tactical_movement.h"

namespace {

using qorv::bench::cellCentre;

constexpr std::size_t kTroops = 200;
constexpr int kColumns = 10;
constexpr WORD kFullSpeed = 0x8000;
constexpr WORD kSpeed = 150; // two cell steps a pass
constexpr BYTE kEast = 2;
constexpr WORD kFuel = 10000;

struct Mover {
    WORD country;
    WORD troop;
    WORD at[2];
    WORD to[2];
};

// The scenario's surface ships, and as it holds fewer than 200, new ships of the same types in the
// same squadrons for the rest; made once a process.
const std::vector<std::pair<WORD, WORD>>& fleetShips() {
    static const std::vector<std::pair<WORD, WORD>> ships = [] {
        auto found = qorv::bench::surfaceShips(kTroops);
        for (std::size_t i = 0; !found.empty() && found.size() < kTroops; ++i) {
            const auto [country, troop] = found[i];
            const WORD made =
                newTroopData(country, getTDnoCorps(country, troop), getTDnoUnit(country, troop));
            if (made == kNoTroopNumber) break;
            found.emplace_back(country, made);
        }
        return found;
    }();
    return ships;
}

class Fleet {
  public:
    Fleet() {
        if (!qorv::bench::firstScenarioBattle()) return;
        const auto& ships = fleetShips();
        if (ships.size() < kTroops) return;
        if (!map_.paint(getUDtype(getTDnoUnit(ships.front().first, ships.front().second)),
                        [](int, int) { return false; }))
            return;
        // Every notice of a unit event is dropped, so that none waits for the player.
        setReportMode(2);
        setTacMessPause(0);
        clearTTT();
        for (std::size_t i = 0; i < ships.size(); ++i) {
            const auto [country, troop] = ships[i];
            if (setTTTtroop(country, troop) != 1) return;
            BYTE* tac = troopFieldAt(TroopRecordKind::Tactical, 0, country, troop, "bench");
            if (tac == nullptr) return;
            std::fill_n(tac, kTacTroopRecordSize, BYTE{0});
            const int column = static_cast<int>(i) % kColumns;
            const int row = static_cast<int>(i) / kColumns;
            const bool east = column < kColumns / 2;
            const int x = 4 + column * 6, y = 2 + row * 3;
            movers_.push_back(
                {country, troop, {cellCentre(x), cellCentre(y)}, {cellCentre(east ? 60 : 3), cellCentre(y)}});
        }
        ok_ = true;
    }
    bool ok() const { return ok_; }

    // Every ship back at its start on the surface, facing east, with its course, move count and fuel.
    void reset() const {
        for (const Mover& m : movers_) {
            bsetTDstatus2(m.country, m.troop, 0x02);
            setTDposition(m.country, m.troop, m.at);
            *troopFieldAt(TroopRecordKind::Tactical, tac_troop_field::kLayer, m.country, m.troop, "bench") =
                kSurfaceLayer;
            setTDfDirection(m.country, m.troop, kEast);
            setTDspeedType(m.country, m.troop, kFullSpeed);
            setTDspeed(m.country, m.troop, kSpeed);
            setTDfuel(m.country, m.troop, kFuel);
            clrTDtarget(m.country, m.troop);
            setTDtarget(m.country, m.troop, m.to, 0);
            setTDmoveCourse(m.country, m.troop, m.to, 1, 1);
        }
    }

    void pass() const {
        for (const Mover& m : movers_) {
            if (checkTDenter(m.country, m.troop) == 0) continue;
            if (checkTDstatusTurn(m.country, m.troop) == 1)
                turnTacTroop(m.country, m.troop);
            else if (checkTDstatusMove(m.country, m.troop) == 1)
                procTacCorpsMove(m.country, m.troop);
        }
    }

    // The map units the ships moved since the reset, one a line step.
    long stepsTaken() const {
        long steps = 0;
        for (const Mover& m : movers_) {
            WORD p[2] = {0, 0};
            getTDposition(m.country, m.troop, p);
            steps += std::max(std::abs(p[0] - m.at[0]), std::abs(p[1] - m.at[1]));
        }
        return steps;
    }

    int floodFill() const { return map_.floodFill(0, 0); }

  private:
    std::vector<Mover> movers_;
    qorv::bench::BattleMap map_;
    bool ok_ = false;
};

// The fleet is made afresh each run: the detour benchmark paints its own map and troop table.
void BM_MovementPass200(benchmark::State& state) {
    const Fleet fleet;
    if (!fleet.ok()) {
        state.SkipWithError("200 surface ships could not be entered in a battle");
        return;
    }
    fleet.reset();
    fleet.pass();
    if (fleet.stepsTaken() == 0) {
        state.SkipWithError("no ship moved");
        return;
    }
    // Each reset first counts the steps of the pass before it; the check's pass is not timed.
    long steps = -fleet.stepsTaken();
    qorv::bench::againstBaseline(
        state,
        [&] {
            steps += fleet.stepsTaken();
            fleet.reset();
        },
        [&] { fleet.pass(); }, [&] { benchmark::DoNotOptimize(fleet.floodFill()); });
    steps += fleet.stepsTaken();
    state.counters["steps"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MovementPass200)->Unit(benchmark::kMicrosecond);

} // namespace
