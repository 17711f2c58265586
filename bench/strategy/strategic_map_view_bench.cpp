// Redrawing the strategic map at its largest view (896 x 896 pixels): the map picture, the weather
// marks and the units layer of the first scenario round the player's capital, with the links and
// scouting circles on; against one copy of the same view from the back buffer onto the window, as
// a paint makes it, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "Class/window_handles.h"
#include "data/base_table.h"
#include "data/country_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "game/scenario_loading.h"
#include "game/startup_chain.h"
#include "platform/gdi/gdi.h"
#include "platform/win/paint.h"
#include "shell/data_files.h"
#include "shell/drawing.h"
#include "shell/palette.h"
#include "shell/settings.h"
#include "strategy/main_mode.h"
#include "strategy/map_geometry.h"
#include "strategy/map_marks.h"
#include "strategy/strategic_map_view.h"

namespace {

constexpr int kViewSide = 896;

struct Setup {
    std::filesystem::path dir;
    HWND main = nullptr;
    bool ready = false;

    Setup() {
        dir = std::filesystem::temp_directory_path() / ("qorv-map-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        ::setenv("QORV_SRCPATH", QORV_DATA_DIR "/", 1);
        ::setenv("QORV_DSTPATH", dir.c_str(), 1);
        makeIniPath(nullptr);
        gIniPath = (dir / "qorv.ini").string();
        readInstallPaths();
        gMainMode = 0;
        if (initModules() != 1 || registerWindowClasses(nullptr) != 1 ||
            createMainWindow(nullptr, SW_SHOW) != 1 || registerGlobalClasses(nullptr) != 1 ||
            !loadScenarioNo(1))
            return;
        main = getWindowHandle(0);
        gMainMode = 1;
        if (!writeIniInt("WINDOW", "MAINSTRCW", kViewSide) || !writeIniInt("WINDOW", "MAINSTRCH", kViewSide))
            return;
        openStrMapView();
        createBackBitmap(main);
        loadCountryMarks(kMarkModeStrategic);
        WORD at[2] = {};
        getBDposition(getCDnoCapital(0), at);
        centerStrategicView(POINT{at[0], at[1]}, 0);
        setSupportMode(1);
        setScoutMode(1);
        WORD view[2] = {};
        getMapViewPixelSize(view);
        ready = view[0] == kViewSide && view[1] == kViewSide;
    }
    ~Setup() {
        if (main != nullptr) {
            closeStrMapView();
            DestroyWindow(main);
            exitModules();
        }
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

constexpr std::int64_t kViewBytes = std::int64_t{kViewSide} * kViewSide;

void BM_RedrawStrMapLargestView(benchmark::State& state) {
    if (!setup().ready) {
        state.SkipWithError("the main window or the scenario could not be set up");
        return;
    }
    getMemDC(0);
    for (auto _ : state)
        redrawStrMap(0);
    releaseMemDC(0);
    state.SetBytesProcessed(state.iterations() * kViewBytes);
}
BENCHMARK(BM_RedrawStrMapLargestView)->Unit(benchmark::kMicrosecond);

// The baseline: the view copied once from the back buffer onto the window.
void BM_BlitLargestView(benchmark::State& state) {
    if (!setup().ready) {
        state.SkipWithError("the main window or the scenario could not be set up");
        return;
    }
    HDC window = GetDC(setup().main);
    getMemDC(0);
    for (auto _ : state)
        BitBlt(window, 0, kMapViewTop, kViewSide, kViewSide, gDrawDC, 0, kMapViewTop, SRCCOPY);
    releaseMemDC(0);
    ReleaseDC(setup().main, window);
    state.SetBytesProcessed(state.iterations() * kViewBytes);
}
BENCHMARK(BM_BlitLargestView)->Unit(benchmark::kMicrosecond);

} // namespace
