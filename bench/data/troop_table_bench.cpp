// Saving and loading the whole troop table (every country populated) through a file, against a
// plain copy of the same bytes out and back measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "data/data_module.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_records.h"
#include "data/troop_table.h"
#include "shell/data_files.h"

namespace {

// Ten countries, two troops in three in use, each with the fields a troop in play has set.
void populate() {
    // Fixed seeds make every run fill the same table, so file sizes and times compare between
    // runs.
    std::mt19937 rng(5790);
    for (WORD country = 0; country < kTroopCountryCount; ++country) {
        for (WORD troop = 0; troop < getMaxTroop(country); ++troop) {
            // About one troop in three is skipped and keeps the cleared state clearTroopTables
            // left.
            if (rng() % 3 == 0) continue;
            bsetTDstatus(country, troop, 0x01);
            setTDnoUnit(country, troop, static_cast<WORD>(rng() % 690));
            // The name is 'T', the country's digit, then the troop index's low and high bytes, the
            // rest zero; troop 300 of country 2 gives 'T', '2', 44, 1.
            const BYTE name[kTroopNameSize] = {'T', static_cast<BYTE>('0' + country),
                                               static_cast<BYTE>(troop), static_cast<BYTE>(troop >> 8)};
            setTDsName(country, troop, name);
            setTDtype(country, troop, 4);
            setTDnoCorps(country, troop, static_cast<WORD>(rng() % 96));
            for (WORD s = 0; s < 5; ++s)
                setTDendurance(country, troop, s, static_cast<WORD>(500 + rng() % 500));
            setTDnum(country, troop, static_cast<BYTE>(1 + rng() % 30));
            setTDexp(country, troop, static_cast<BYTE>(rng() % 151));
            setTDmorale(country, troop, 80);
            // Indexes 0, 3, … 18: the first ammunition index of each of the seven slots, three
            // apart.
            for (WORD i = 0; i < 21; i += 3)
                setTDrestGun(country, troop, i, 255);
            // Fuel is stored straight into the record as a little-endian 16-bit field at
            // troop_field::kFuel.
            storeLe16(troopRecordAt(country, troop, "bench") + troop_field::kFuel,
                      static_cast<WORD>(rng() % 3000));
        }
    }
    std::mt19937 tac(48);
    // Roughly one tactical byte in four gets a random value and the rest stay zero; the nonzero
    // case draws a second number for the value.
    for (auto& b : tacTroopRecords().bytes())
        b = static_cast<BYTE>(tac() % 4 == 0 ? tac() : 0);
    // Troop e gets tactical index e mod kTacTroopCount, wrapping round the tactical table, stored
    // as two little-endian bytes at offset 2e.
    for (WORD e = 0; e < kTroopCount; ++e)
        storeLe16(troopTacIndexTable().data() + e * 2, static_cast<WORD>(e % kTacTroopCount));
}

struct Setup {
    std::filesystem::path file;
    bool ready = false; // the scenario record and the troop tables allocated
    Setup() {
        // The troop tables are allocated only when the scenario record went in, and filled only
        // when both succeeded.
        ready = installScenario() && allocTroopTables();
        if (!ready) return;
        clearTroopTables();
        populate();
        gSaveVersion = 5;
        const auto dir =
            std::filesystem::temp_directory_path() / ("qorv-troop-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        file = dir / "troops.sav";
    }
    ~Setup() {
        std::filesystem::remove_all(file.parent_path());
        freeTroopTables();
        freeScenarioData();
    }
    static bool installScenario() {
        if (!allocScenarioData()) return false;
        std::vector<BYTE> record(kScenarioRecordSize, 0);
        // The record holds kTroopCountryCount countries and one base, every other field zero.
        record[scenario_field::kNumCountry] = kTroopCountryCount;
        record[scenario_field::kNumBase] = 1;
        return installSDrecord(record);
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

// Reports the skip itself, so each benchmark just returns on false.
bool setUp(benchmark::State& state) {
    if (!setup().ready) state.SkipWithError("the troop tables could not be set up");
    return setup().ready;
}

// The bytes a save or load moves: troop table, tactical table and index table together, which
// makes the two benchmarks' rates comparable.
std::int64_t tableBytes() {
    return static_cast<std::int64_t>(kTroopTableSize + kTacTroopTableSize + kTroopTacIndexSize);
}

void BM_SaveAndLoadTroopTables(benchmark::State& state) {
    if (!setUp(state)) return;
    const std::string name = setup().file.string();
    // A step that fails skips the benchmark and leaves the loop.
    for (auto _ : state) {
        HANDLE h = nullptr;
        if (openDataFile(&h, name.c_str(), 1) != 1 || saveTroopTables(h) != 1 || closeDataFile(h) != 1 ||
            openDataFile(&h, name.c_str(), 0) != 1) {
            state.SkipWithError("the troop tables could not be saved");
            break;
        }
        benchmark::DoNotOptimize(loadTroopTables(h));
        (void)closeDataFile(h); // opened for reading: its close cannot fail
    }
    // Set against tableBytes, this shows how much the file's layout adds to the raw tables.
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(setup().file));
    state.SetBytesProcessed(state.iterations() * tableBytes());
}
BENCHMARK(BM_SaveAndLoadTroopTables)->Unit(benchmark::kMillisecond);

// The same bytes copied out to a buffer and back: what a save and a load cost at the least.
void BM_PlainCopyOfTheSameBytes(benchmark::State& state) {
    if (!setUp(state)) return;
    std::vector<BYTE> out(static_cast<std::size_t>(tableBytes()));
    for (auto _ : state) {
        BYTE* p = out.data();
        // The same three tables in the same order, out and back, so each returns to where it came
        // from.
        for (auto* t : {&troopRecords(), &tacTroopRecords(), &troopTacIndexTable()}) {
            std::memcpy(p, t->data(), t->size());
            p += t->size();
        }
        // Keeps the compiler from dropping copies whose results it could see unused.
        benchmark::ClobberMemory();
        p = out.data();
        for (auto* t : {&troopRecords(), &tacTroopRecords(), &troopTacIndexTable()}) {
            std::memcpy(t->data(), p, t->size());
            p += t->size();
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * tableBytes());
}
BENCHMARK(BM_PlainCopyOfTheSameBytes)->Unit(benchmark::kMillisecond);

} // namespace
