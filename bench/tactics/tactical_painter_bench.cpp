// A full repaint of the tactical view at the small scale (every cell of a 56 × 56-cell view, 896 ×
// 896 pixels, marked for redraw) over the first base's battle map with the build's pictures and the
// first scenario's surface ships (115) in view; against one plain copy of the same area from the back
// buffer onto the window, as a paint makes it, measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "Class/window_handles.h"
#include "data/runtime_state.h"
#include "data/tactical_map.h"
#include "data/tactical_troop_table.h"
#include "platform/gdi/gdi.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/palette.h"
#include "shell/window_placement.h"
#include "strategy/map_geometry.h"
#include "strategy/map_marks.h"
#include "strategy/view_sel_map.h"
#include "support/baseline.h"
#include "tactics/battle_bench_setup.h"
#include "tactics/tactical_painter.h"

namespace {

constexpr int kViewSide = 896;
constexpr BYTE kLargeViewCells = 28; // 56 at the small scale
constexpr std::size_t kShips = 200;  // at most

struct PainterSetup {
    HWND main = nullptr;
    std::size_t shipCount = 0;
    bool ready = false;

    PainterSetup() {
        if (!qorv::bench::firstScenarioBattle()) return;
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "TacticalPainterBench";
        RegisterClassA(&wc);
        main = CreateWindowExA(0, "TacticalPainterBench", "", WS_POPUP | WS_VISIBLE, 0, 0, kViewSide,
                               kMapViewTop + kViewSide, nullptr, nullptr, nullptr, nullptr);
        if (main == nullptr) return;
        setWindowHandle(0, main);
        const WORD client[2] = {kViewSide, kMapViewTop + kViewSide};
        setMainClientSize(client);
        (void)loadGamePalette(); // the build's palette: a damaged one is named in its box
        createBackBitmap(main);
        // Base 0's battle map and the day pictures of its terrain set.
        loadTacMap(1);
        loadLandGraphic(getMCterrainSet());
        loadMapPattern();
        loadCountryMarks(kMarkModeTactical);
        if (loadSFlagBitmap() != 1) return;
        const BYTE cells[2] = {kLargeViewCells, kLargeViewCells};
        setViewMapSize(cells);
        setViewScale(1);
        const BYTE origin[2] = {0, 0};
        setViewOrigin(origin);
        clearTTT();
        const auto ships = qorv::bench::surfaceShips(kShips);
        for (std::size_t i = 0; i < ships.size(); ++i) {
            const auto [c, t] = ships[i];
            if (setTTTtroop(c, t) != 1) return;
            bsetTDstatus2(c, t, 0x02);
            setTDscout(c, t);
            // Twenty to a row, 24 map units apart, across the view.
            const WORD at[2] = {static_cast<WORD>(20 + 22 * (i % 20)), static_cast<WORD>(20 + 22 * (i / 20))};
            setTDposition(c, t, at);
            setTDcPosition(c, t, 4);
        }
        shipCount = ships.size();
        ready = !ships.empty() && gBackBitmap != nullptr;
    }
};

PainterSetup& setup() {
    static PainterSetup s;
    return s;
}

void BM_RepaintSmallView(benchmark::State& state) {
    if (!setup().ready) {
        state.SkipWithError("the window, the pictures or the ships could not be set up");
        return;
    }
    HDC window = GetDC(setup().main);
    getMemDC(0);
    qorv::bench::againstBaseline(
        state, [] { redrawViewAt(0); },
        [window] { BitBlt(window, 0, kMapViewTop, kViewSide, kViewSide, gDrawDC, 0, kMapViewTop, SRCCOPY); });
    releaseMemDC(0);
    ReleaseDC(setup().main, window);
    state.SetBytesProcessed(state.iterations() * std::int64_t{kViewSide} * kViewSide);
    state.counters["ships"] = static_cast<double>(setup().shipCount);
}
BENCHMARK(BM_RepaintSmallView)->Unit(benchmark::kMicrosecond);

} // namespace
