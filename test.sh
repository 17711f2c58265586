#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless: an optimised build (g++) under
# ctest and with each test program run whole in shuffled orders, then a build under AddressSanitizer
# and UndefinedBehaviorSanitizer (clang) that also runs the fuzzers for a short, bounded time.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
tools/check-format.sh
tools/check-layers.sh

jobs=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# Every test runs: one whose data tree, game program, prepared save or installed tool is missing
# fails, naming it, where a partial build only skips it (tests/support/test_env.h).
export QORV_REQUIRE_DATA=1

echo "== optimised build, g++ ($SECONDS s) =="
# Tests and benchmarks named outright: a build/release once configured by an older play.sh had them off.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQORV_TESTS=ON -DQORV_BENCH=ON -DQORV_WERROR=ON >/dev/null
cmake --build build/release -j "$jobs"
(cd build/release && ctest --output-on-failure -j "$jobs")

# ctest gives every test a process of its own, which hides a test that leans on what another one
# left behind. Each test program also runs whole, in three shuffled orders; the seeds come from the
# clock and are printed so that a failure can be replayed with the command shown.
first_seed=$(($(date +%s) % 90000 + 1))
export seeds="$first_seed $((first_seed + 1)) $((first_seed + 2))"
echo "== every test program whole and shuffled, seeds $seeds ($SECONDS s) =="
run_shuffled() {
    local program=$1 seed output
    for seed in $seeds; do
        if ! output=$("$program" --gtest_shuffle --gtest_random_seed="$seed" 2>&1); then
            echo "$output" | grep -vE '^\[ +(RUN|OK) +\]'
            echo "FAILED: (cd build/release && $program --gtest_shuffle --gtest_random_seed=$seed)"
            return 1
        fi
    done
    echo "${program#bin/}: passed in every order"
}
export -f run_shuffled
# Programs side by side; one program's orders one after another, as they share the picture folder.
(cd build/release && printf '%s\n' bin/tests_* | xargs -P "$jobs" -I{} bash -c 'run_shuffled "$1"' _ {})

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build with the fuzzers, clang ($SECONDS s) =="
CC=clang CXX=clang++ cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQORV_SANITIZE=ON -DQORV_WERROR=ON \
    -DQORV_BENCH=OFF >/dev/null
cmake --build build/asan -j "$jobs"
(cd build/asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$jobs")
echo "== done ($SECONDS s) =="
