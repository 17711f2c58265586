// The whole-map window's recompose (the 256 x 256 overview copied into the composed picture, then
// every entered troop's mark and every squadron's flag drawn over it) with 1,000 troops of the
// first scenario entered and scouted across the battle map, all three layers on; against one plain
// copy of a 256 x 256 bitmap measured in the same run.
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "Class/window_handles.h"
#include "battleui/tactical_hq_window.h"
#include "data/tactical_map.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "platform/gdi/gdi.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "shell/bitmap_drawing.h"
#include "shell/bitmap_files.h"
#include "shell/palette.h"
#include "strategy/map_marks.h"
#include "support/baseline.h"
#include "tactics/battle_bench_setup.h"

namespace {

constexpr std::size_t kTroops = 1000;

struct HqSetup {
    HWND main = nullptr;
    HBITMAP base = nullptr;
    HBITMAP composed = nullptr;
    std::size_t troops = 0;
    bool ready = false;

    HqSetup() {
        if (!qorv::bench::firstScenarioBattle()) return;
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "TacticalHqBench";
        RegisterClassA(&wc);
        main = CreateWindowExA(0, "TacticalHqBench", "", WS_POPUP | WS_VISIBLE, 0, 0, kTacHqWidth,
                               kTacHqHeight, nullptr, nullptr, nullptr, nullptr);
        if (main == nullptr) return;
        setWindowHandle(0, main);
        (void)loadGamePalette(); // the build's palette: a damaged one is named in its box
        loadTacMap(1);
        loadLandGraphic(getMCterrainSet());
        if (loadSFlagBitmap() != 1) return;
        base = createWindowBitmap(main, kTacHqPicture, kTacHqPicture, gGameColors);
        composed = createWindowBitmap(main, kTacHqPicture, kTacHqPicture, gGameColors);
        if (base == nullptr || composed == nullptr) return;
        {
            BitmapDrawing drawing(main, base);
            drawTacMapOverview();
        }
        troops = qorv::bench::enterScenarioTroops(kTroops);
        ready = troops > 0;
    }
};

HqSetup& setup() {
    static HqSetup s;
    return s;
}

void BM_WholeMapRecompose(benchmark::State& state) {
    if (!setup().ready) {
        state.SkipWithError("the window, the pictures or the troops could not be set up");
        return;
    }
    HDC from = CreateCompatibleDC(nullptr);
    HDC to = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFrom = SelectObject(from, setup().base);
    HBITMAP target = createWindowBitmap(setup().main, kTacHqPicture, kTacHqPicture, gGameColors);
    HGDIOBJ oldTo = SelectObject(to, target);
    const TacHqSwitches allOn;
    qorv::bench::againstBaseline(
        state,
        [&] {
            BitmapDrawing drawing(setup().main, setup().composed);
            blitBitmap(0, 0, setup().base, 0, 0, kTacHqPicture, kTacHqPicture);
            drawTacHqMarks(allOn);
        },
        [&] { BitBlt(to, 0, 0, kTacHqPicture, kTacHqPicture, from, 0, 0, SRCCOPY); });
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
    DeleteDC(from);
    DeleteDC(to);
    DeleteObject(target);
    state.counters["troops"] = static_cast<double>(setup().troops);
}
BENCHMARK(BM_WholeMapRecompose)->Unit(benchmark::kMicrosecond);

} // namespace
