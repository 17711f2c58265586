// The day step over the prepared 正規ゲーム (every force of the scenario in play, notices off),
// beside a save pass of the same game into memory (a file on the memory file system where there
// is one), measured in the same run: a day of the strategic cycle should cost well under a save.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "data/game_date.h"
#include "data/game_state.h"
#include "game/day_step.h"
#include "game/save_file.h"
#include "game/startup_chain.h"
#include "shell/data_files.h"

namespace {

struct Setup {
    std::filesystem::path dir;
    std::string save;
    bool ready = false;

    Setup() {
        readInstallPaths();
        if (initModules() != 1) return;
        const std::string game = std::string(getSrcPath()) + "game/scen002.ktq";
        if (loadAllData(game.c_str()) != 1) return;
        gNoticeSwitch = 0;
        setSaveFreeBytes([](const char*) { return ~std::uint64_t{0} >> 1; });
        const std::filesystem::path shm = "/dev/shm";
        std::error_code ec;
        dir = (std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path()) /
              ("qorv-day-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        save = (dir / "USER01.KTQ").string();
        ready = true;
    }
    ~Setup() {
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

// Each day starts from the same date, so that the run never reaches the month's end or the war's.
void runDaysFrom(benchmark::State& state, const GameDate& date) {
    if (!setup().ready) {
        state.SkipWithError("the prepared game of the build's data tree could not be loaded");
        return;
    }
    for (auto _ : state) {
        setUDdate(&date);
        benchmark::DoNotOptimize(runDayStep());
    }
}

void BM_DayStep(benchmark::State& state) {
    runDaysFrom(state, GameDate{16, 12, 10, 6, 0, 0});
}
BENCHMARK(BM_DayStep)->Unit(benchmark::kMicrosecond);

// The last day of a month: the monthly step (income, technology, unit types, refills) as well.
void BM_DayStepIntoANewMonth(benchmark::State& state) {
    runDaysFrom(state, GameDate{16, 12, 31, 6, 0, 0});
}
BENCHMARK(BM_DayStepIntoANewMonth)->Unit(benchmark::kMicrosecond);

// The baseline: the whole game saved by the game's own pass.
void BM_SaveGameIntoMemory(benchmark::State& state) {
    if (!setup().ready) {
        state.SkipWithError("the prepared game of the build's data tree could not be loaded");
        return;
    }
    for (auto _ : state)
        if (saveAllData(setup().save.c_str()) != 1) state.SkipWithError("save failed");
}
BENCHMARK(BM_SaveGameIntoMemory)->Unit(benchmark::kMicrosecond);

} // namespace
