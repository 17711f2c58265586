// Saving and loading a whole game (every module allocated, ten countries' troops in use) against a
// plain write and read of the same bytes through the same file layer, measured in the same run.
// The load includes the copy of the running game that it takes to put back after a damaged file.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/production_lines.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/ship_designs.h"
#include "data/tactical_map.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "data/weather_grid.h"
#include "game/save_file.h"
#include "shell/data_files.h"
#include "strategy/strategic_result_log.h"
#include "tactics/tactical_result_log.h"

namespace {

struct Setup {
    std::filesystem::path dir;
    std::string game;
    std::string plain;
    std::vector<BYTE> bytes;
    bool ready = false; // every table allocated and the game saved and read back whole

    Setup() {
        ready = allocScenarioData() != 0;
        std::vector<BYTE> record(kScenarioRecordSize, 0);
        record[scenario_field::kNumCountry] = kTroopCountryCount;
        record[scenario_field::kNumBase] = static_cast<BYTE>(kMaxBases);
        ready = ready && installSDrecord(record);
        ready = ready && allocCommanderData() && allocUserData() && allocWeatherGrid() && allocBaseData() &&
                allocCountryData() && allocProductionData() && allocTroopTables() && allocCorpsData() &&
                allocFleetData() && allocUnitTables() && allocStrResultLog() && allocTTT();
        initTacResultLog();
        ready = ready && allocShipDesigns();
        initTacMap();
        clearUserData();
        clearTroopTables();
        std::mt19937 rng(1942);
        for (WORD country = 0; country < kTroopCountryCount; ++country) {
            for (WORD troop = 0; troop < getMaxTroop(country); ++troop) {
                if (rng() % 3 == 0) continue;
                bsetTDstatus(country, troop, 0x01);
                setTDnoUnit(country, troop, static_cast<WORD>(rng() % 690));
                setTDnum(country, troop, static_cast<BYTE>(1 + rng() % 30));
            }
        }
        setSaveFreeBytes([](const char*) { return ~std::uint64_t{0} >> 1; });
        setSaveRebuild([] { return 1; });
        dir = std::filesystem::temp_directory_path() / ("qorv-save-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        game = (dir / "USER01.KTQ").string();
        plain = (dir / "PLAIN.KTQ").string();
        ready = ready && saveAllData(game.c_str()) == 1;
        if (!ready) return;
        bytes.resize(std::filesystem::file_size(game));
        ready = loadWholeFile(game.c_str(), bytes.data(), static_cast<DWORD>(bytes.size())) == bytes.size();
    }
    ~Setup() { std::filesystem::remove_all(dir); }
};

Setup& setup() {
    static Setup s;
    return s;
}

bool setUp(benchmark::State& state) {
    if (!setup().ready) state.SkipWithError("the tables could not be set up");
    return setup().ready;
}

void BM_SaveGame(benchmark::State& state) {
    if (!setUp(state)) return;
    const char* name = setup().game.c_str();
    for (auto _ : state)
        if (saveAllData(name) != 1) state.SkipWithError("save failed");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(setup().bytes.size()));
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond);

void BM_LoadGame(benchmark::State& state) {
    if (!setUp(state)) return;
    const char* name = setup().game.c_str();
    for (auto _ : state)
        if (loadAllData(name) != 1) state.SkipWithError("load failed");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(setup().bytes.size()));
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMillisecond);

// The same bytes written and read back as one block: what a save and a load cost at the least.
void BM_PlainCopyOfTheSavedGame(benchmark::State& state) {
    if (!setUp(state)) return;
    Setup& s = setup();
    std::vector<BYTE> back(s.bytes.size());
    for (auto _ : state) {
        HANDLE h = nullptr;
        if (openDataFile(&h, s.plain.c_str(), 1) != 1 ||
            writeDataFile(h, s.bytes.data(), static_cast<DWORD>(s.bytes.size())) != 1 ||
            closeDataFile(h) != 1 || openDataFile(&h, s.plain.c_str(), 0) != 1) {
            state.SkipWithError("the copy could not be written");
            break;
        }
        benchmark::DoNotOptimize(readDataFile(h, back.data(), static_cast<DWORD>(back.size())));
        (void)closeDataFile(h); // opened for reading: its close cannot fail
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(s.bytes.size()));
}
BENCHMARK(BM_PlainCopyOfTheSavedGame)->Unit(benchmark::kMillisecond);

} // namespace
