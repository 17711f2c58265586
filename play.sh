#!/usr/bin/env bash
# Installs what is missing, builds the game and its data into build/play, and starts it.
# --build-only builds and stops there, ending with the one line that says how to start the game. The
# tests build in build/release and build/asan (test.sh), so neither command touches the other's build
# folder or its settings.
# Install the built game with: cmake --install build/play --prefix PREFIX (e.g. ~/.local).
set -euo pipefail
cd "$(dirname "$0")"
build_only=0
if [ "${1-}" = "--build-only" ]; then
    build_only=1
    shift
fi
tools/install-deps.sh
cmake -S . -B build/play -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQORV_TESTS=OFF -DQORV_BENCH=OFF
cmake --build build/play
if ((build_only)); then
    echo "Built: start the game with ./play.sh or build/play/bin/qorv"
    exit 0
fi
if [ -x build/play/bin/qorv ]; then
    exec build/play/bin/qorv "$@"
fi
echo "The game cannot start yet: the start-up and main window are not built. The data tree is in build/play/data."
