// Silent attack resolutions, as a delegated battle makes them, beside as many reads of the same
// weapon's firing data (getTDwpAttackPower) measured in the same run.
//
// One of the player's surface ships of the build's first scenario fires its first weapon at one
// of country 1's, both entered in a battle at sea: each resolution rolls the hits, picks the part,
// applies the damage and rolls the secondary damage. The shot carries no power and the rounds are
// unlimited, so that the target stays as it was and every resolution does the same work.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "data/country_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "game/scenario_loading.h"
#include "game/startup_chain.h"
#include "shell/data_files.h"
#include "support/baseline.h"
#include "tactics/attack_resolution.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCalls = 10000;
constexpr WORD kSlot = 0;
constexpr WORD kDistance = 2;

// The first surface ship of the country with a weapon in slot 0 in range at kDistance.
bool findShip(WORD country, WORD* troop) {
    for (WORD t = 0; t < getMaxTroop(country); ++t) {
        if (checkTDexistence(country, t) != 1 || (getUDtype(getTDnoUnit(country, t)) & kSurfaceKindBit) == 0)
            continue;
        WeaponShotInfo shot{};
        if (getTDwpAttackPower(country, t, kSlot, 0, kDistance, 0, &shot) != kShotFires) continue;
        *troop = t;
        return true;
    }
    return false;
}

class Battle {
  public:
    Battle() {
        const fs::path scratch = fs::temp_directory_path() / "qorv-bench-attacks";
        fs::create_directories(scratch / "dst");
        setenv("QORV_SRCPATH", QORV_DATA_DIR "/", 0);
        setenv("QORV_DSTPATH", (scratch / "dst/").c_str(), 1);
        readInstallPaths();
        if (initModules() != 1 || loadScenarioNo(1) != 1) return;
        if (!findShip(0, &attacker_) || !findShip(1, &target_)) return;
        setUDmode(1);
        setUDselBase(0);
        setUDdayStep(4);
        setCDdiplo(0, 1, 3);
        setCDdiplo(1, 0, 3);
        clearTTT();
        if (setTTTtroop(0, attacker_) != 1 || setTTTtroop(1, target_) != 1) return;
        bsetTDstatus2(0, attacker_, 0x02);
        bsetTDstatus2(1, target_, 0x02);
        if (getTDwpAttackPower(0, attacker_, kSlot, 0, kDistance, 0, &shot_) != kShotFires) return;
        shot_.attackPower = 0;
        shot_.restRounds = 255;
        ok_ = true;
    }
    bool ok() const { return ok_; }

    void resolve() const {
        for (int i = 0; i < kCalls; ++i) {
            gCurrentAttack = shot_;
            resolveAttack(0, attacker_, kSlot, 1, target_, 1);
        }
    }
    void readFiringData() const {
        WeaponShotInfo shot{};
        for (int i = 0; i < kCalls; ++i) {
            benchmark::DoNotOptimize(getTDwpAttackPower(0, attacker_, kSlot, 0, kDistance, 0, &shot));
            benchmark::DoNotOptimize(shot);
        }
    }

  private:
    bool ok_ = false;
    WORD attacker_ = 0;
    WORD target_ = 0;
    WeaponShotInfo shot_{};
};

Battle& battle() {
    static Battle b;
    return b;
}

void BM_SilentResolutions(benchmark::State& state) {
    Battle& b = battle();
    if (!b.ok()) {
        state.SkipWithError("the first scenario's ships could not be set up for battle");
        return;
    }
    qorv::bench::againstBaseline(
        state, [&] { b.resolve(); }, [&] { b.readFiringData(); });
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_SilentResolutions)->Unit(benchmark::kMillisecond);

} // namespace
