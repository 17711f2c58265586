// The detour search round a wall across the battle map, beside a plain flood fill of the same
// 4,096 cells measured in the same run.
//
// The wall stands at x = 32 from the top down to one cell short of the bottom; the ship sits at
// (8, 8) and is bound for (56, 8), so the search floods the right half, comes through the gap at
// the bottom and climbs the left half before it reaches the ship. The baseline floods a plain
// byte grid of the same map from the same cell to the last cell, with no game accessors.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/scenario_loading.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "shell/data_files.h"
#include "shell/startup.h"
#include "support/baseline.h"
#include "tactics/detour_routes.h"
#include "tactics/tactical_map.h"
#include "tactics/tactical_troop_table.h"
#include "tactics/terrain_attributes.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSide = kTacMapSide;
constexpr int kWallX = 32;
constexpr WORD kShipCell[2] = {8, 8};
constexpr WORD kTargetCell[2] = {56, 8};

WORD centre(WORD cell) {
    return static_cast<WORD>(cell * 8 + 4);
}

// The build's first scenario with one of country 0's surface ships in a battle on the walled map;
// the passable cells also as a plain grid for the baseline.
class Battle {
  public:
    Battle() {
        const fs::path scratch = fs::temp_directory_path() / "qorv-bench-tactics";
        fs::create_directories(scratch / "dst");
        setenv("QORV_SRCPATH", QORV_DATA_DIR "/", 0);
        setenv("QORV_DSTPATH", (scratch / "dst/").c_str(), 1);
        readInstallPaths();
        if (initModules() != 1 || loadScenarioNo(1) != 1) return;
        for (WORD t = 0; t < getMaxTroop(0) && !found_; ++t)
            if (checkTDexistence(0, t) == 1 && (getUDtype(getTDnoUnit(0, t)) & kSurfaceKindBit) != 0) {
                troop_ = t;
                found_ = true;
            }
        if (!found_) return;
        setUDmode(1);
        loadLandTable(0);
        const BYTE kind = getUDtype(getTDnoUnit(0, troop_));
        int sea = -1, land = -1;
        for (int n = 0; n < kTerrainCount; ++n) {
            const bool passable = checkMGmove(static_cast<WORD>(n), kind) != 0;
            if (passable && sea < 0) sea = n;
            if (!passable && land < 0) land = n;
        }
        if (sea < 0 || land < 0) return;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const bool wall = x == kWallX && y < kSide - 1;
                setMCcode(static_cast<WORD>(x), static_cast<WORD>(y), static_cast<BYTE>(wall ? land : sea));
                passable_[static_cast<std::size_t>(y * kSide + x)] = wall ? 0 : 1;
            }
        clearTTT();
        if (setTTTtroop(0, troop_) != 1) return;
        bsetTDstatus2(0, troop_, 0x02);
        const WORD at[2] = {centre(kShipCell[0]), centre(kShipCell[1])};
        setTDposition(0, troop_, at);
        const WORD to[2] = {centre(kTargetCell[0]), centre(kTargetCell[1])};
        setTDtarget(0, troop_, to, 0);
        ok_ = true;
    }
    bool ok() const { return ok_; }
    WORD troop() const { return troop_; }

    // Breadth-first over the plain grid from the target's cell to every cell it reaches; the count
    // reached.
    int floodFill() const {
        std::array<BYTE, kSide * kSide> seen{};
        std::array<std::uint16_t, kSide * kSide> queue{};
        int head = 0, tail = 0;
        const int start = kTargetCell[1] * kSide + kTargetCell[0];
        seen[static_cast<std::size_t>(start)] = 1;
        queue[static_cast<std::size_t>(tail++)] = static_cast<std::uint16_t>(start);
        while (head < tail) {
            const int at = queue[static_cast<std::size_t>(head++)];
            const int x = at % kSide, y = at / kSide;
            const int next[4][2] = {{x, y - 1}, {x + 1, y}, {x, y + 1}, {x - 1, y}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= kSide || n[1] >= kSide) continue;
                const auto cell = static_cast<std::size_t>(n[1] * kSide + n[0]);
                if (seen[cell] != 0) continue;
                seen[cell] = 1;
                if (passable_[cell] != 0)
                    queue[static_cast<std::size_t>(tail++)] = static_cast<std::uint16_t>(cell);
            }
        }
        return tail;
    }

  private:
    bool ok_ = false;
    bool found_ = false;
    WORD troop_ = 0;
    std::array<BYTE, kSide * kSide> passable_{};
};

Battle& battle() {
    static Battle b;
    return b;
}

void BM_SearchRouteRoundWall(benchmark::State& state) {
    Battle& b = battle();
    if (!b.ok()) {
        state.SkipWithError("the first scenario's battle could not be set up");
        return;
    }
    if (searchTDroute(0, b.troop()) != 1) {
        state.SkipWithError("no route round the wall");
        return;
    }
    qorv::bench::againstBaseline(
        state, [&] { benchmark::DoNotOptimize(searchTDroute(0, b.troop())); },
        [&] { benchmark::DoNotOptimize(b.floodFill()); });
}
BENCHMARK(BM_SearchRouteRoundWall)->Unit(benchmark::kMicrosecond);

} // namespace
