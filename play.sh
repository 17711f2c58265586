#!/usr/bin/env bash
# Installs what is missing, builds the game and its data, and starts it.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQORV_TESTS=OFF -DQORV_BENCH=OFF
cmake --build build/release
if [ -x build/release/bin/qorv ]; then
    exec build/release/bin/qorv "$@"
fi
echo "The game cannot start yet: the start-up and main window are not built. The data tree is in build/release/data."
