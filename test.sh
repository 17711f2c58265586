#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless: an optimised build (g++), then a
# build under AddressSanitizer and UndefinedBehaviorSanitizer (clang) that also runs the fuzzers for
# a short, bounded time.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
tools/check-format.sh

jobs=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

echo "== optimised build, g++ ($SECONDS s) =="
# Tests and benchmarks named outright: a build/release once configured by an older play.sh had them off.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQORV_TESTS=ON -DQORV_BENCH=ON >/dev/null
cmake --build build/release -j "$jobs"
(cd build/release && ctest --output-on-failure -j "$jobs")

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build with the fuzzers, clang ($SECONDS s) =="
CC=clang CXX=clang++ cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQORV_SANITIZE=ON \
    -DQORV_BENCH=OFF >/dev/null
cmake --build build/asan -j "$jobs"
(cd build/asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$jobs")
echo "== done ($SECONDS s) =="
