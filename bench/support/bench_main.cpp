// The benchmark programs' entry: the game's hooks handed over as the game's main hands them, so
// that a benchmark that plays the game plays it as the game does, then Google Benchmark's run.
#include <benchmark/benchmark.h>

#include "game/hook_hand_over.h"

int main(int argc, char** argv) {
    handOverHooks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
