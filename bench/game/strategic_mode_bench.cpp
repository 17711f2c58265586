// One strategic day through the real main window's message loop on the virtual clock: from the
// resume command at the first order phase round the eleven phases to the next day's stop, with
// the phases that later subsystems fill still empty. Beside it, in the same run, as many messages
// as the day's pacing takes (three a phase: the timer's start, its tick and the phase) posted to
// a window that ignores them, as x_baseline.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Class/window_handles.h"
#include "game/scenario_loading.h"
#include "game/strategic_mode.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "shell/data_files.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "strategy/command_bar.h"
#include "strategy/day_cycle.h"
#include "strategy/main_mode.h"
#include "support/baseline.h"
#include "support/game_window.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDayMessages = 3 * (kDayPhaseRows - 1);
constexpr UINT kIgnored = WM_USER + 500;

LRESULT ignoreAll(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kIgnored) return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

void runToStop() {
    while (getStrPauseFlag() == 0)
        platform::runFor(100);
}

// The game's main window in the strategic mode of the build's first scenario, stopped for orders;
// its settings and saves in a scratch folder. Null when the data tree is not there.
HWND strategicWindow() {
    static HWND main = []() -> HWND {
        if (!qorv::bench::openGameWindow(fs::temp_directory_path() / "qorv-bench-strategy") ||
            !loadScenarioNo(1))
            return nullptr;
        setStrategyTurn(1); // a stop at the first order phase of every day
        HWND window = getWindowHandle(0);
        PostMessageA(window, kMsgSetMode, 1, 0);
        runToStop();
        return window;
    }();
    return main;
}

HWND ignoringWindow() {
    static HWND window = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = ignoreAll;
        wc.lpszClassName = "QorvBenchIgnore";
        RegisterClassA(&wc);
        return CreateWindowExA(0, "QorvBenchIgnore", "", WS_POPUP, 0, 0, 16, 16, nullptr, nullptr, nullptr,
                               nullptr);
    }();
    return window;
}

void BM_StrategicDay(benchmark::State& state) {
    HWND main = strategicWindow();
    if (main == nullptr) {
        state.SkipWithError("the build's data tree is not made");
        return;
    }
    HWND ignoring = ignoringWindow();
    qorv::bench::againstBaseline(
        state,
        [&] {
            SendMessageA(main, WM_COMMAND, kCmdStrResume, 0);
            runToStop();
        },
        [&] {
            for (int i = 0; i < kDayMessages; ++i)
                PostMessageA(ignoring, kIgnored, 0, 0);
            platform::pumpReadyMessages();
        });
    state.counters["messages_per_day"] = kDayMessages;
}
BENCHMARK(BM_StrategicDay);

} // namespace
