// One full redraw of the strategic HQ window's large picture over the first scenario of the build's
// data tree (the map picture loaded afresh, then the bases with their supply lines, fleets, air
// units and divisions drawn into it), against a plain copy of a 640 x 320 bitmap measured in the
// same run (x_baseline).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "Class/window_handles.h"
#include "command/strategic_hq_map.h"
#include "game/scenario_loading.h"
#include "game/startup_chain.h"
#include "platform/gdi/gdi.h"
#include "platform/win/paint.h"
#include "shell/bitmap_files.h"
#include "shell/data_files.h"
#include "shell/drawing.h"
#include "shell/palette.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/string_table.h"
#include "strategy/main_mode.h"
#include "strategy/map_marks.h"
#include "support/baseline.h"

namespace {

// Built once through setup() on first use; the window and scratch folder stay until program exit,
// when the destructor removes them.
struct Setup {
    std::filesystem::path dir;
    HWND main = nullptr;
    bool ready = false;

    Setup() {
        // The process id keeps two runs at once from sharing one scratch folder.
        dir = std::filesystem::temp_directory_path() / ("qorv-hq-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        ::setenv("QORV_SRCPATH", QORV_DATA_DIR "/", 1);
        ::setenv("QORV_DSTPATH", dir.c_str(), 1);
        makeIniPath(nullptr);
        // Assigned after makeIniPath so the settings file ends up in the scratch folder, whatever
        // path makeIniPath chose.
        gIniPath = (dir / "qorv.ini").string();
        readInstallPaths();
        gMainMode = 0;
        // The startup steps stop at the first that doesn't return 1, or at a failed scenario load;
        // ready then stays false and the benchmark skips.
        if (initModules() != 1 || registerWindowClasses(nullptr) != 1 ||
            createMainWindow(nullptr, SW_SHOW) != 1 || registerGlobalClasses(nullptr) != 1 ||
            !loadScenarioNo(1))
            return;
        main = getWindowHandle(0);
        loadCountryMarks(kMarkModeStrategic);
        ready = true;
    }
    ~Setup() {
        // main is set only after every step succeeded, so the window and modules are torn down
        // only after a full start; a partial start just loses its folder.
        if (main != nullptr) {
            DestroyWindow(main);
            exitModules();
        }
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

void BM_HqLargeLayerRedraw(benchmark::State& state) {
    if (!setup().ready) {
        state.SkipWithError("the main window or the scenario could not be set up");
        return;
    }
    const HqSize& size = hqSize(kHqLarge);
    StrHqHitGrid grid;
    const HqLayerSwitches switches;
    // Two more copies of the same picture feed the baseline's blit, so it copies a bitmap the same
    // size as the one the timed pass draws into.
    HBITMAP source = loadBitmapFile(loadResString(size.picture));
    HBITMAP target = loadBitmapFile(loadResString(size.picture));
    HDC from = CreateCompatibleDC(nullptr);
    HDC to = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFrom = SelectObject(from, source);
    HGDIOBJ oldTo = SelectObject(to, target);
    qorv::bench::againstBaseline(
        state,
        [&] {
            // A fresh map each pass keeps layers from being drawn over the previous pass's marks;
            // the load is part of the measured time.
            HBITMAP map = loadBitmapFile(loadResString(size.picture));
            beginMemDC(setup().main, map);
            drawHqLayers(kHqLarge, switches, grid);
            endMemDC(setup().main);
            DeleteObject(map);
        },
        [&] { BitBlt(to, 0, 0, size.mapWidth, size.mapHeight, from, 0, 0, SRCCOPY); });
    // The original bitmaps go back into the DCs before the DCs and bitmaps are deleted, as GDI
    // wants no deletion of a bitmap still selected.
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
    DeleteDC(from);
    DeleteDC(to);
    DeleteObject(source);
    DeleteObject(target);
}
BENCHMARK(BM_HqLargeLayerRedraw)->Unit(benchmark::kMicrosecond);

} // namespace
