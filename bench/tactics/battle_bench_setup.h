// What the tactical benchmarks share: the build's first scenario loaded once a process in the
// battle map's mode, its surface ships, a battle map painted passable for them (with a wall where
// a benchmark wants one), and the plain flood fill of the same 4,096 cells over a byte grid that
// the benchmarks quote themselves against.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/tactical_map.h"
#include "data/tactical_troop_table.h"
#include "data/terrain_attributes.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "game/scenario_loading.h"
#include "game/startup_chain.h"
#include "shell/data_files.h"

namespace qorv::bench {

inline constexpr int kSide = kTacMapSide;

// A map unit at the centre of a cell.
inline WORD cellCentre(int cell) {
    return static_cast<WORD>(cell * 8 + 4);
}

// 1 once the first scenario is loaded with the battle map mode on; the start-up runs once a
// process, whichever benchmark comes first.
inline bool firstScenarioBattle() {
    static const bool loaded = [] {
        namespace fs = std::filesystem;
        const fs::path scratch = fs::temp_directory_path() / "qorv-bench-tactics";
        fs::create_directories(scratch / "dst");
        setenv("QORV_SRCPATH", QORV_DATA_DIR "/", 0);
        setenv("QORV_DSTPATH", (scratch / "dst/").c_str(), 1);
        readInstallPaths();
        if (initModules() != 1 || loadScenarioNo(1) != 1) return false;
        setUDmode(1);
        loadLandTable(0);
        return true;
    }();
    return loaded;
}

// Up to count of the scenario's surface ships as {country, troop}, country by country.
inline std::vector<std::pair<WORD, WORD>> surfaceShips(std::size_t count) {
    std::vector<std::pair<WORD, WORD>> ships;
    for (WORD c = 0; c < kMaxCountries && ships.size() < count; ++c)
        for (WORD t = 0; t < getMaxTroop(c) && ships.size() < count; ++t)
            if (checkTDexistence(c, t) == 1 && (getUDtype(getTDnoUnit(c, t)) & kSurfaceKindBit) != 0)
                ships.emplace_back(c, t);
    return ships;
}

// Every troop of the scenario entered, scouted and out of its carrier, forty to a row 12 map units
// apart across the map; the tactical troop table then lists them over again (the scenario has
// fewer troops than it holds) up to count entries. The entries listed.
inline std::size_t enterScenarioTroops(std::size_t count) {
    clearTTT();
    std::vector<std::pair<WORD, WORD>> existing;
    for (WORD c = 0; c < kMaxCountries; ++c)
        for (WORD t = 0; t < getMaxTroop(c); ++t)
            if (checkTDexistence(c, t) == 1) existing.emplace_back(c, t);
    for (std::size_t i = 0; i < existing.size(); ++i) {
        const auto [c, t] = existing[i];
        bsetTDstatus2(c, t, 0x02);
        setTDscout(c, t);
        resetTDfCarry(c, t);
        const WORD at[2] = {static_cast<WORD>(8 + 12 * (i % 40)), static_cast<WORD>(8 + 20 * (i / 40 % 25))};
        setTDposition(c, t, at);
    }
    std::size_t listed = 0;
    while (!existing.empty() && listed < count) {
        const auto [c, t] = existing[listed % existing.size()];
        if (setTTTtroop(c, t) != 1) break;
        ++listed;
    }
    return listed;
}

// The battle map as water the unit kind passes, but land where the wall stands; the passable
// cells also as a plain byte grid for the baseline.
class BattleMap {
  public:
    // false when the land table has no terrain the kind passes or none it does not.
    template <typename Wall> bool paint(BYTE kind, Wall wall) {
        int sea = -1, land = -1;
        for (int n = 0; n < kTerrainCount; ++n) {
            const bool passable = checkMGmove(static_cast<WORD>(n), kind) != 0;
            if (passable && sea < 0) sea = n;
            if (!passable && land < 0) land = n;
        }
        if (sea < 0 || land < 0) return false;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const bool blocked = wall(x, y);
                setMCcode(static_cast<WORD>(x), static_cast<WORD>(y),
                          static_cast<BYTE>(blocked ? land : sea));
                passable_[static_cast<std::size_t>(y * kSide + x)] = blocked ? 0 : 1;
            }
        return true;
    }

    // Breadth-first over the plain grid from the cell to every cell it reaches; the count reached.
    int floodFill(int fromX, int fromY) const {
        std::array<BYTE, kSide * kSide> seen{};
        std::array<std::uint16_t, kSide * kSide> queue{};
        int head = 0, tail = 0;
        const int start = fromY * kSide + fromX;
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
    std::array<BYTE, kSide * kSide> passable_{};
};

} // namespace qorv::bench
