// Campaign days as a player plays them: the whole game started headless from its own entry, the
// opening movie clicked away, the opening screen's 正規ｹﾞｰﾑ (every power of the scenario in play), and the
// automatic player clicking 更新 at every stop. The timing runs from the first stop of day 1 to the first
// stop of the day after the last one measured; beside it, in the same run, the game is saved by its own pass
// (the baseline of bench/game/save_file_bench.cpp) at the last stop. BM_CampaignYear plays a year of
// the whole game's run (tests/flow/campaign_test.cpp) and also loads the saved game back.
//
// Under callgrind (tools/campaign-cost.sh) the same bounds turn instruction counting on and off,
// so that the count holds the days only, not the start-up.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define QORV_COUNT_DAYS(on) CALLGRIND_TOGGLE_COLLECT
#else
#define QORV_COUNT_DAYS(on)
#endif

#include "data/game_date.h"
#include "data/game_state.h"
#include "game/save_file.h"
#include "game/startup_chain.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/script_runner.h"
#include "platform/sys/cp932.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "support/auto_player.h"
#include "support/baseline.h"
#include "support/game_script.h"
#include "support/player_month.h"

namespace {

namespace fs = std::filesystem;

// Days measured in a run: a month, so that the first of January's monthly step is among them.
constexpr int kDays = 31;
constexpr std::uint32_t kCampaignSeed = 1;
// The whole game's run of tests/flow/campaign_test.cpp (its seed, its player's answers and country
// 0's monthly moves): its first year.
constexpr int kYearDays = 365;
constexpr std::uint32_t kWholeGameSeed = 26;

struct Measured {
    double daySeconds = 0;
    double saveSeconds = 0;
    double loadSeconds = 0;
    int days = 0;
    std::string failure;
};

// One game from the opening screen through the days, the player answering every wait; with
// wholeGame the player plays as the whole game's run does.
Measured playDays(const fs::path& dst, int measuredDays = kDays, std::uint32_t seed = kCampaignSeed,
                  bool wholeGame = false) {
    Measured m;
    auto& backend = platform::headless::backend();
    backend.reset();
    platform::ScriptRunner opening;
    std::vector<platform::ScriptStep> steps;
    platform::ScriptError error;
    platform::parseScript(qorv::test::kNewRegularGameLines, steps, error);
    opening.schedule(steps, backend, dst);

    qorv::test::AutoPlayer player;
    player.keepLog(false);
    player.useGameAnswers(wholeGame);
    qorv::test::PlayerMonthDeeds deeds;
    int month = -1;
    int day = 0;
    int lastDate = -1;
    bool quitting = false;
    double start = 0;
    player.onStop([&](const qorv::test::AutoPlayer::Stop& stop) {
        if (quitting) return false;
        const int date = stop.year * 512 + stop.month * 32 + stop.day;
        if (date == lastDate) return false;
        lastDate = date;
        ++day;
        if (wholeGame && stop.month != month && day <= measuredDays) {
            month = stop.month;
            qorv::test::playPlayerMonth(deeds);
        }
        if (day == 1) {
            QORV_COUNT_DAYS(1);
            start = qorv::bench::threadSeconds();
            return false;
        }
        if (day <= measuredDays) return false;
        const double end = qorv::bench::threadSeconds();
        QORV_COUNT_DAYS(0);
        m.daySeconds = end - start;
        m.days = day - 1;
        const std::string save = (dst / "USER01.KTQ").string();
        const double before = qorv::bench::threadSeconds();
        if (saveAllData(save.c_str()) == 1) m.saveSeconds = qorv::bench::threadSeconds() - before;
        const double loadFrom = qorv::bench::threadSeconds();
        if (wholeGame && loadAllData(save.c_str()) == 1)
            m.loadSeconds = qorv::bench::threadSeconds() - loadFrom;
        quitting = true;
        return player.useMainMenu("key Alt+F\nwait 100\nkey Up\nkey Return\n");
    });
    player.start(backend);
    // The computer powers' battles follow the draws: one start seed makes every run play the same
    // days, so that their costs compare.
    fixStartSeed(seed);
    char commandLine[] = "--headless";
    WinMain(reinterpret_cast<HINSTANCE>(std::uintptr_t{0x400000}), nullptr, commandLine, SW_SHOW);
    player.stop();
    std::filesystem::remove(cp932ToUtf8(gIniPath));
    m.failure = player.failure();
    return m;
}

// The games this process has played.
int gGamesPlayed = 0;

void measureDays(benchmark::State& state, int measuredDays, std::uint32_t seed, bool wholeGame) {
    if (gGamesPlayed++ > 0) {
        state.SkipWithError("one game a process: run each campaign benchmark alone (--benchmark_filter)");
        return;
    }
    const fs::path data = std::getenv("QORV_SRCPATH") ? std::getenv("QORV_SRCPATH") : QORV_DATA_DIR;
    if (!fs::exists(data / "game/scen002.ktq")) {
        state.SkipWithError("the build's data tree is not made");
        return;
    }
    setenv("QORV_SRCPATH", (data.string() + "/").c_str(), 1);
    const fs::path dst = fs::temp_directory_path() / ("qorv-campaign-bench-" + std::to_string(getpid()));
    fs::create_directories(dst);
    setenv("QORV_DSTPATH", (dst.string() + "/").c_str(), 1);
    double days = 0, daySeconds = 0, saveSeconds = 0, loadSeconds = 0;
    for (auto _ : state) {
        const Measured m = playDays(dst, measuredDays, seed, wholeGame);
        if (!m.failure.empty() || m.days != measuredDays) {
            state.SkipWithError(
                ("the player could not go on after " + std::to_string(m.days) + " days: " + m.failure)
                    .c_str());
            break;
        }
        state.SetIterationTime(m.daySeconds);
        days += m.days;
        daySeconds += m.daySeconds;
        saveSeconds += m.saveSeconds;
        loadSeconds += m.loadSeconds;
    }
    fs::remove_all(dst);
    if (days == 0) return;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["days"] = days / static_cast<double>(state.iterations());
    state.counters["ms_per_day"] = daySeconds * 1000 / days;
    // The save pass against one day: above 1 a day costs less than a save.
    state.counters["x_baseline"] =
        saveSeconds / static_cast<double>(state.iterations()) / (daySeconds / days);
    state.counters["maxrss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
    if (wholeGame) {
        state.counters["save_ms"] = saveSeconds * 1000 / static_cast<double>(state.iterations());
        state.counters["load_ms"] = loadSeconds * 1000 / static_cast<double>(state.iterations());
    }
}

void BM_CampaignDays(benchmark::State& state) {
    measureDays(state, kDays, kCampaignSeed, false);
}
// One game a process: the game's start expects the state of a fresh process.
BENCHMARK(BM_CampaignDays)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// A year of the whole game's run, with the save beside it and the same game loaded back.
void BM_CampaignYear(benchmark::State& state) {
    measureDays(state, kYearDays, kWholeGameSeed, true);
}
BENCHMARK(BM_CampaignYear)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace
