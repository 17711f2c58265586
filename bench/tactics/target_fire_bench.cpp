// One attack row of a battle of 1,000 troops, beside one plain pass reading every troop's tactical
// record (position, layer, attack state and target) measured in the same run.
//
// The build's first scenario's troops of every country in turn, made surface ships of one type,
// and new ships after them, 1,000 in all, every country at war with every other, in a battle at sea, spread
// over the whole map two cells apart in that order (so that neighbours are of different countries). Every
// ship may attack and is seen; none has a target when the row starts, so each chooses one: the
// fifth whose minute it is over the whole battle, the others among aircraft only (there are none).
// Between rounds, outside both timings, the ships are refilled, put back and their targets cleared
// so that each round does the same work.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "data/country_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "game/scenario_loading.h"
#include "game/startup_chain.h"
#include "shell/data_files.h"
#include "strategy/unit_notices.h"
#include "support/baseline.h"
#include "tactics/target_fire.h"

namespace {

namespace fs = std::filesystem;

constexpr WORD kTroops = 1000;
constexpr WORD kGridSide = 32; // troops to a row of the grid
constexpr WORD kSpacing = 16;  // map units: two cells
constexpr BYTE kMayAttack = 0x80;

// The first surface ship type of the country's troops that has a weapon in slot 0.
WORD shipType(WORD country) {
    for (WORD t = 0; t < getMaxTroop(country); ++t) {
        if (checkTDexistence(country, t) != 1) continue;
        const WORD type = getTDnoUnit(country, t);
        if ((getUDtype(type) & kSurfaceKindBit) != 0 && getUDwpNo(type, 0) != 0) return type;
    }
    return kUnitTypeCount;
}

class Battle {
  public:
    Battle() {
        const fs::path scratch = fs::temp_directory_path() / "qorv-bench-target-fire";
        fs::create_directories(scratch / "dst");
        setenv("QORV_SRCPATH", QORV_DATA_DIR "/", 0);
        setenv("QORV_DSTPATH", (scratch / "dst/").c_str(), 1);
        readInstallPaths();
        if (initModules() != 1 || loadScenarioNo(1) != 1) return;
        // A ship sunk or a building lost would stop the row at its unit event, waiting for a click.
        setUnitEventEnabled(0);
        setUDmode(1);
        setUDselBase(0);
        setUDdayStep(4);
        const WORD countries = getSDnumCountry();
        for (WORD a = 0; a < countries; ++a)
            for (WORD b = 0; b < countries; ++b)
                if (a != b) setCDdiplo(a, b, 3);
        clearTTT();
        const WORD type = shipType(0);
        if (type == kUnitTypeCount) return;
        // Every country's troops in turn, made ships of the type, and then new ships, until the
        // battle holds 1,000.
        std::vector<WORD> next(countries, 0);
        std::vector<bool> full(countries, false);
        for (bool added = true; added && getTTTtroopCount() < kTroops;) {
            added = false;
            for (WORD c = 0; c < countries && getTTTtroopCount() < kTroops; ++c) {
                if (full[c]) continue;
                WORD& t = next[c];
                while (t < getMaxTroop(c) && checkTDexistence(c, t) != 1)
                    ++t;
                WORD troop = t;
                if (t < getMaxTroop(c)) {
                    ++t;
                    setTDnoUnit(c, troop, type);
                    resetTDfCarry(c, troop);
                } else {
                    troop = newTroopData(c, kAboardCorps, type);
                    if (troop == kNoTroopNumber) {
                        full[c] = true;
                        continue;
                    }
                    t = getMaxTroop(c);
                }
                if (setTTTtroop(c, troop) != 1) return;
                added = true;
            }
        }
        GameDate date{};
        getUDdate(&date);
        date.minute = 0;
        setUDdate(&date);
        reset();
        ok_ = getTTTtroopCount() == kTroops;
    }
    bool ok() const { return ok_; }

    // Every ship refilled, on its grid point, entered, seen, free to attack and without a target.
    void reset() const {
        for (WORD i = 0; i < getTTTtroopCount(); ++i) {
            WORD c = 0;
            WORD t = 0;
            getTTTtroop(i, &c, &t);
            const WORD point = i;
            refillTroopData(c, t);
            bsetTDstatus(c, t, 0x01);
            bresetTDstatus2(c, t, 0x0E);
            bsetTDstatus2(c, t, 0x02);
            setTDscout(c, t);
            bsetTDsAttack(c, t, kMayAttack);
            setTDtCountry(c, t, 0);
            setTDtTroop(c, t, 0);
            setTDcPosition(c, t, kSurfaceLayer);
            const WORD at[2] = {static_cast<WORD>(point % kGridSide * kSpacing + kSpacing / 2),
                                static_cast<WORD>(point / kGridSide * kSpacing + kSpacing / 2)};
            setTDposition(c, t, at);
        }
    }

    // The attack row: every entered troop not aboard another makes its attack step.
    void attackRow() const {
        for (WORD i = 0; i < getTTTtroopCount(); ++i) {
            WORD c = 0;
            WORD t = 0;
            getTTTtroop(i, &c, &t);
            if (checkTDenter(c, t) == 1 && checkTDfCarry(c, t) == 0) runTroopAttack(c, t);
        }
    }

    // The baseline: the same troops' tactical records read once.
    void readRecords() const {
        for (WORD i = 0; i < getTTTtroopCount(); ++i) {
            WORD c = 0;
            WORD t = 0;
            getTTTtroop(i, &c, &t);
            WORD at[2] = {};
            getTDposition(c, t, at);
            benchmark::DoNotOptimize(at);
            benchmark::DoNotOptimize(getTDcPosition(c, t));
            benchmark::DoNotOptimize(getTDsAttack(c, t));
            benchmark::DoNotOptimize(getTDtCountry(c, t));
            benchmark::DoNotOptimize(getTDtTroop(c, t));
        }
    }

  private:
    bool ok_ = false;
};

Battle& battle() {
    static Battle b;
    return b;
}

void BM_AttackRowThousandTroops(benchmark::State& state) {
    Battle& b = battle();
    if (!b.ok()) {
        state.SkipWithError("the first scenario's ships could not be set up for battle");
        return;
    }
    double rowSeconds = 0;
    double baselineSeconds = 0;
    int targets = 0;
    for (auto _ : state) {
        const double start = qorv::bench::threadSeconds();
        b.attackRow();
        const double done = qorv::bench::threadSeconds();
        state.PauseTiming();
        b.readRecords();
        baselineSeconds += qorv::bench::threadSeconds() - done;
        rowSeconds += done - start;
        targets = 0;
        for (WORD i = 0; i < getTTTtroopCount(); ++i) {
            WORD c = 0;
            WORD t = 0;
            getTTTtroop(i, &c, &t);
            targets += getTDtCountry(c, t) != 0 ? 1 : 0;
        }
        b.reset();
        state.ResumeTiming();
    }
    state.counters["x_baseline"] = baselineSeconds / rowSeconds;
    state.counters["targets_set"] = targets;
    state.SetItemsProcessed(state.iterations() * getTTTtroopCount());
}
BENCHMARK(BM_AttackRowThousandTroops)->Unit(benchmark::kMillisecond);

} // namespace
