// Benchmarks quoted against a baseline measured in the same run: the work runs under the
// benchmark's timing and the baseline after each round, both on this thread's CPU clock so that a
// busy machine's other work counts against neither; x_baseline is the baseline's time over the
// work's (1: as fast as the baseline, 0.5: half as fast). A prepare step, where given, runs
// before each round outside both timings.
#pragma once

#include <benchmark/benchmark.h>

#include <ctime>
#include <type_traits>

namespace qorv::bench {

inline double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct NoPrepare {
    void operator()() const {}
};

template <typename Prepare, typename Work, typename Baseline>
void againstBaseline(benchmark::State& state, Prepare prepare, Work work, Baseline baseline) {
    double workSeconds = 0, baselineSeconds = 0;
    for (auto _ : state) {
        if constexpr (!std::is_same_v<Prepare, NoPrepare>) {
            state.PauseTiming();
            prepare();
            state.ResumeTiming();
        }
        const double start = threadSeconds();
        work();
        const double done = threadSeconds();
        state.PauseTiming();
        baseline();
        baselineSeconds += threadSeconds() - done;
        workSeconds += done - start;
        state.ResumeTiming();
    }
    state.counters["x_baseline"] = baselineSeconds / workSeconds;
}

template <typename Work, typename Baseline>
void againstBaseline(benchmark::State& state, Work work, Baseline baseline) {
    againstBaseline(state, NoPrepare{}, work, baseline);
}

} // namespace qorv::bench
