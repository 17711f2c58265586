// Rebuilding the layout of a full design, as every change of the design does: the grid, the
// equipment table, the protected length and both views drawn from the build's pictures, for 122
// parts on the first battleship hull; against filling the 122,304-byte grid with 255 once, in the
// same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "shell/data_files.h"
#include "shell/palette.h"
#include "shipyard/design_layout.h"
#include "support/baseline.h"
#include "support/design_samples.h"

namespace {

constexpr BYTE kBattleshipHull = 6;
constexpr int kFullDesignParts = 122;

struct FullDesign {
    int parts = 0;
    const char* missing = nullptr;

    FullDesign() {
        setenv("QORV_SRCPATH", QORV_DATA_DIR "/", 0);
        readInstallPaths();
        if (findGameFile("hlg55.ktq").empty() || findGameFile("PAL.KTQ").empty()) {
            missing = "the design data set in the build's data tree";
            return;
        }
        (void)loadGamePalette(); // the build's palette: a damaged one is named in its box
        loadDesignHull(kBattleshipHull);
        qorv::test::placeFullDesign(kFullDesignParts);
        const PlacedParts& placed = getWorkingDesign()->parts();
        parts = static_cast<int>(
            std::count_if(placed.begin(), placed.end(), [](const PlacedPart& p) { return !p.empty(); }));
        if (parts != kFullDesignParts) missing = "a hull whose rows stand on it";
    }
};

const FullDesign& fullDesign() {
    static const FullDesign design;
    return design;
}

void BM_RebuildFullDesign(benchmark::State& state) {
    const FullDesign& design = fullDesign();
    if (design.missing != nullptr) {
        state.SkipWithError(design.missing);
        return;
    }
    std::vector<BYTE> grid(kGridSize, 0);
    qorv::bench::againstBaseline(
        state,
        [] {
            rebuildDesignLayout();
            benchmark::ClobberMemory();
        },
        [&grid] {
            std::fill(grid.begin(), grid.end(), kEmptyCell);
            benchmark::DoNotOptimize(grid.data());
            benchmark::ClobberMemory();
        });
    state.counters["parts"] = design.parts;
}
BENCHMARK(BM_RebuildFullDesign)->Unit(benchmark::kMicrosecond);

} // namespace
