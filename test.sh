#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless: an optimised build (g++) under
# ctest and with each test program run whole in shuffled orders, then a build under AddressSanitizer
# and UndefinedBehaviorSanitizer (clang) that also runs the fuzzers for a short, bounded time.
set -euo pipefail
cd "$(dirname "$0")"
SECONDS=0
jobs=$(nproc)
# cpu_now: the CPU time of the finished children (user + system) in whole seconds, from the shell's
# `times`, which must run in this shell (in a subshell it counts only that subshell's children).
cpu_file=$(mktemp)
trap 'rm -f "$cpu_file"' EXIT
cpu_now=0
read_cpu() {
    local user sys
    times >"$cpu_file"
    { read -r _ _; read -r user sys; } <"$cpu_file"
    cpu_now=$(awk -v u="$user" -v s="$sys" 'function sec(t,  m) { m = t; sub(/m.*/, "", m);
        sub(/^[0-9]+m/, "", t); sub(/s$/, "", t); return m * 60 + t } BEGIN { printf "%d", sec(u) + sec(s) }')
}
stage_cpu=0
# stage NAME: closes the stage before with its CPU time and opens the next one with the wall clock.
stage() {
    read_cpu
    if ((SECONDS > 0)); then echo "   (CPU $((cpu_now - stage_cpu)) s)"; fi
    stage_cpu=$cpu_now
    echo "== $1 ($SECONDS s) =="
}

stage "installs and checks"
tools/install-deps.sh
tools/check-format.sh
tools/check-layers.sh
tools/check-constants.sh

stage "optimised build, g++"
# Tests and benchmarks named outright: a build/release once configured by an older play.sh had them off.
# Line tables are debug information enough for a failing test's backtrace, and cost far less to
# write than full debug information.
# The test programs' own sources at -O1: a quarter less to compile than -O2, and they run as fast
# (the game they test and the tests' support library stay at -O2).
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQORV_TESTS=ON -DQORV_BENCH=ON -DQORV_WERROR=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DQORV_TEST_OPTIMIZATION=-O1 >/dev/null
cmake --build build/release -j "$jobs"
stage "the optimised build's ctest"
(cd build/release && ctest --output-on-failure -j "$jobs")

# ctest gives every test a process of its own, which hides a test that leans on what another one
# left behind. Each test program also runs whole, in three shuffled orders; the seeds come from the
# clock and are printed so that a failure can be replayed with the command shown.
first_seed=$(($(date +%s) % 90000 + 1))
export seeds="$first_seed $((first_seed + 1)) $((first_seed + 2))"
stage "every test program whole and shuffled, seeds $seeds"
run_shuffled() {
    local program=$1 seed=$2 output start=$SECONDS
    if ! output=$(QORV_TEST_OUTPUT_DIR="$PWD/test-output/shuffled/${program#bin/}-$seed" \
        "$program" --gtest_shuffle --gtest_random_seed="$seed" 2>&1); then
        echo "$output" | grep -vE '^\[ +(RUN|OK) +\]'
        echo "FAILED: (cd build/release && $program --gtest_shuffle --gtest_random_seed=$seed)"
        return 1
    fi
    echo "${program#bin/}, seed $seed: passed ($((SECONDS - start)) s)"
}
export -f run_shuffled
# Every order of every program side by side, each run with a picture folder of its own. The longest
# programs go first, so that on few cores the stage does not end with one of them alone.
longest_first="bin/tests_tools bin/tests_flow bin/tests_command"
(cd build/release && for program in $(printf '%s\n' $longest_first bin/tests_* | awk '!seen[$0]++'); do
    for seed in $seeds; do echo "$program $seed"; done
done | xargs -P "$jobs" -L 1 bash -c 'run_shuffled "$1" "$2"' _)

stage "AddressSanitizer + UndefinedBehaviorSanitizer build with the fuzzers, clang"
# The test programs' own sources at -O0, where the sanitizers' instrumentation costs least to
# compile; the game, its tools, the fuzz targets and the tests' support library stay at -O1.
# Every test runs here too, but each test program runs whole in four parts rather than a process per
# test: a sanitized process costs more to start than most tests take, and the optimised build's
# ctest above has already run each test alone.
CC=clang CXX=clang++ cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQORV_SANITIZE=ON -DQORV_WERROR=ON \
    -DQORV_BENCH=OFF -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only \
    -DQORV_TEST_OPTIMIZATION=-O0 -DQORV_TEST_PARTS=4 >/dev/null
cmake --build build/asan -j "$jobs"
stage "the sanitizer build's ctest, the fuzzers among it"
rm -rf build/asan/test-output/parts
(cd build/asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$jobs")
# The parts' reports against the programs' own lists: every test of every program ran once.
expected=0
for program in build/asan/bin/tests_*; do
    expected=$((expected + $("$program" --gtest_list_tests | grep -c '^  ')))
done
ran=$(sed -n 's/.*<testsuites tests="\([0-9]*\)".*/\1/p' build/asan/test-output/parts/*.xml | awk '{ n += $1 } END { print n + 0 }')
echo "The sanitizer build's test programs ran $ran of their $expected tests."
if ((ran != expected)); then exit 1; fi
stage "done"
echo "== the whole run: wall $SECONDS s, CPU $cpu_now s, $jobs cores =="
