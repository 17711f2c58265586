#!/usr/bin/env bash
# The instructions of the battle test save's battle, fought to its time-out on the tactical map and
# delegated (bench/tactics/battle_run_bench.cpp), counted under callgrind over the battles only (the
# benchmark turns collection on and off round each one). A count, not a time: a slow or busy
# machine gives the same figures. Prints one line a battle with its budget, and the profile's
# largest callers of a battle over its budget; exits 1 when one is over.
#
#   tools/battle-cost.sh [BUILD_DIR]      (default build/release, configured with -DQORV_BENCH=ON)
#
# The build's target battle_cost runs it (cmake --build build/release --target battle_cost).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
bench=$build/bin/bench_tactics

if [ ! -x "$bench" ]; then
    echo "battle-cost: $bench is not built (cmake -DQORV_BENCH=ON, then build)" >&2
    exit 2
fi
if ! command -v valgrind >/dev/null; then
    echo "battle-cost: valgrind is not installed (tools/install-deps.sh installs it)" >&2
    exit 2
fi
export QORV_SRCPATH=${QORV_SRCPATH:-$build/data/}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
# One round of each benchmark (the least time of any), its instructions divided by its rounds.
count() {
    local filter=$1 budget=$2
    valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$work/$filter.out" \
        "$bench" --benchmark_filter="^$filter\$" --benchmark_min_time=0.000001 \
        --benchmark_format=json >"$work/$filter.json" 2>"$work/$filter.log"
    if grep -q '"error_occurred": true' "$work/$filter.json"; then
        echo "battle-cost: $filter failed:" >&2
        grep '"error_message"' "$work/$filter.json" >&2
        status=1
        return
    fi
    local rounds instructions per
    rounds=$(sed -n 's/^ *"iterations": \([0-9]*\),$/\1/p' "$work/$filter.json" | head -n 1)
    instructions=$(sed -n 's/^\(summary\|totals\): *\([0-9]*\).*/\2/p' "$work/$filter.out" | head -n 1)
    if [ -z "$instructions" ] || [ "$instructions" -eq 0 ] || [ -z "$rounds" ]; then
        echo "battle-cost: callgrind counted nothing for $filter (built without <valgrind/callgrind.h>?)" >&2
        status=1
        return
    fi
    per=$(awk -v i="$instructions" -v r="$rounds" 'BEGIN { printf "%.0f", i / r }')
    printf '%-28s %14s Ir a battle   budget %14s   rounds=%s\n' "$filter" "$per" "$budget" "$rounds"
    if [ "$per" -gt "$budget" ]; then
        echo "over the budget; the largest callers (inclusive, then own):"
        rows() { sed -n '/file:function/,$p' | grep -v 'file:function' | grep -v '(100.0%)' | grep -v '^ *$'; }
        callgrind_annotate --inclusive=yes "$work/$filter.out" 2>/dev/null | rows | head -n 20 || true
        echo
        callgrind_annotate "$work/$filter.out" 2>/dev/null | rows | head -n 15 || true
        status=1
    fi
}

count BM_FoughtBattleToTimeOut 200000000
count BM_DelegatedBattle 5000000
exit $status
