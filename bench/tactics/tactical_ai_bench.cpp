// The computer players of one turn's end (runTacAI for countries 0 to 4, runTacAIminor for 5 to
// 9) over a battle of 1,000 troops, beside one plain pass reading every troop's records (its unit
// type, position, endurance, order and targets) measured in the same run.
//
// The troops are the existing ones of the build's first scenario, taken from every country in turn,
// and new troops of the same types after them, entered on the map at spread positions in a day battle at sea;
// country 0 is at war with the others and its automatic switches are on, so that every country gives orders.
// The orders of a turn change what the next turn finds (aircraft take off, goals are set), as in a battle.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "data/country_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/tactical_map.h"
#include "data/tactical_troop_table.h"
#include "data/terrain_attributes.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "game/scenario_loading.h"
#include "game/startup_chain.h"
#include "shell/data_files.h"
#include "shell/random.h"
#include "support/baseline.h"
#include "tactics/tactical_ai.h"

namespace {

namespace fs = std::filesystem;

constexpr WORD kTroops = 1000;

class Battle {
  public:
    Battle() {
        const fs::path scratch = fs::temp_directory_path() / "qorv-bench-tactical-ai";
        fs::create_directories(scratch / "dst");
        setenv("QORV_SRCPATH", QORV_DATA_DIR "/", 0);
        setenv("QORV_DSTPATH", (scratch / "dst/").c_str(), 1);
        readInstallPaths();
        if (initModules() != 1 || loadScenarioNo(1) != 1) return;
        setUDmode(1);
        setUDselBase(0);
        setUDdayStep(4);
        setUDweather(0);
        setUDflag8(1);
        setUDflag15(1);
        loadLandTable(0);
        const WORD countries = getSDnumCountry();
        for (WORD c = 1; c < countries; ++c) {
            setCDdiplo(0, c, 3);
            setCDdiplo(c, 0, 3);
        }
        clearTTT();
        setRandomSeed(12345);
        // The countries in turn, each its next existing troop, then new troops of the types already
        // taken, until 1,000 are in the battle.
        std::vector<std::pair<WORD, WORD>> taken;
        std::array<WORD, kMaxCountries> next{};
        const auto join = [&](WORD c, WORD t) {
            if (setTTTtroop(c, t) != 1) return;
            bsetTDstatus2(c, t, 0x02);
            const WORD at[2] = {static_cast<WORD>(getRandomRange(8, 504)),
                                static_cast<WORD>(getRandomRange(8, 504))};
            setTDposition(c, t, at);
            taken.emplace_back(c, t);
        };
        for (bool any = true; any && getTTTtroopCount() < kTroops;) {
            any = false;
            for (WORD c = 0; c < countries && getTTTtroopCount() < kTroops; ++c) {
                while (next[c] < getMaxTroop(c) && checkTDexistence(c, next[c]) != 1)
                    ++next[c];
                if (next[c] >= getMaxTroop(c)) continue;
                any = true;
                join(c, next[c]++);
            }
        }
        for (std::size_t i = 0; i < taken.size() && getTTTtroopCount() < kTroops; ++i) {
            const auto [c, t] = taken[i];
            const WORD made = newTroopData(c, getTDnoCorps(c, t), getTDnoUnit(c, t));
            if (made != kNoTroopNumber) join(c, made);
        }
        ok_ = getTTTtroopCount() == kTroops;
    }
    bool ok() const { return ok_; }

    void turnEnd() const {
        for (WORD c = 0; c < 5; ++c)
            runTacAI(c);
        for (WORD c = 5; c < 10; ++c)
            runTacAIminor(c);
    }
    void readRecords() const {
        unsigned sum = 0;
        for (WORD i = 0; i < getTTTtroopCount(); ++i) {
            WORD c = 0, t = 0;
            getTTTtroop(i, &c, &t);
            WORD at[2] = {0, 0};
            WORD target[2] = {0, 0};
            getTDposition(c, t, at);
            getTDtarget(c, t, target, 0);
            sum += getTDnoUnit(c, t) + at[0] + at[1] + getTDendurance(c, t, 0) + getTDfOperation(c, t) +
                   getTDtCountry(c, t) + target[0] + checkTDenter(c, t);
        }
        benchmark::DoNotOptimize(sum);
    }

  private:
    bool ok_ = false;
};

Battle& battle() {
    static Battle b;
    return b;
}

void BM_TacTurnEndComputerPlayers(benchmark::State& state) {
    Battle& b = battle();
    if (!b.ok()) {
        state.SkipWithError("the first scenario could not fill a battle of 1,000 troops");
        return;
    }
    qorv::bench::againstBaseline(
        state, [&] { b.turnEnd(); }, [&] { b.readRecords(); });
    state.SetItemsProcessed(state.iterations() * kTroops);
}
BENCHMARK(BM_TacTurnEndComputerPlayers)->Unit(benchmark::kMillisecond);

} // namespace
