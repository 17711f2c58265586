#!/usr/bin/env bash
# The cost of a strategic day: the campaign benchmarks (bench/strategy/campaign_bench.cpp: a month
# of the regular game, BM_CampaignDays, and a year of the whole game's run with a save and a load of
# it, BM_CampaignYear) each run once plainly for its time per day and its peak memory (ru_maxrss),
# and once under callgrind counting instructions over the days only (the benchmark turns collection
# on at the first stop of day 1 and off at the stop after the last day). Prints one benchmark-style
# line for each; when a figure is over its goal (10 M instructions a day, 64 MB), the largest
# callers of the profile follow it.
#
#   tools/campaign-cost.sh [BUILD_DIR] [BENCHMARK]   (default build/release, configured with
#                                                     -DQORV_BENCH=ON; both benchmarks)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
bench=$build/bin/bench_strategy
filters=${2:-BM_CampaignDays BM_CampaignYear}
goal_instructions=10000000
goal_mb=64

if [ ! -x "$bench" ]; then
    echo "campaign-cost: $bench is not built (cmake -DQORV_BENCH=ON, then build)" >&2
    exit 2
fi
if ! command -v valgrind >/dev/null; then
    echo "campaign-cost: valgrind is not installed (tools/install-deps.sh installs it)" >&2
    exit 2
fi
export QORV_SRCPATH=${QORV_SRCPATH:-$build/data/}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A counter of the benchmark's JSON report.
counter() {
    sed -n "s/^ *\"$1\": \([0-9.e+-]*\),\{0,1\}$/\1/p" "$work/plain.json" | head -n 1
}

# One benchmark a process: the game's start expects the state of a fresh process.
measure() {
    local filter=$1
    "$bench" --benchmark_filter="$filter" --benchmark_format=json >"$work/plain.json" 2>"$work/plain.log"
    if grep -q '"error_occurred": true' "$work/plain.json"; then
        echo "campaign-cost: the benchmark failed:" >&2
        grep '"error_message"' "$work/plain.json" >&2
        exit 1
    fi
    days=$(counter days | awk '{ printf "%d", $1 }')
    ms_per_day=$(counter ms_per_day)
    maxrss_mb=$(counter maxrss_MB)
    # The year's run also saves the game and loads it back.
    save_load=""
    if [ -n "$(counter save_ms)" ]; then
        save_load=$(printf '   save %.1f ms, load %.1f ms' "$(counter save_ms)" "$(counter load_ms)")
    fi

    valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$work/callgrind.out" \
        "$bench" --benchmark_filter="$filter" >"$work/callgrind.log" 2>&1
    instructions=$(sed -n 's/^\(summary\|totals\): *\([0-9]*\).*/\2/p' "$work/callgrind.out" | head -n 1)
    if [ -z "$instructions" ] || [ "$instructions" -eq 0 ]; then
        echo "campaign-cost: callgrind counted nothing (built without <valgrind/callgrind.h>?)" >&2
        exit 1
    fi
    per_day=$(awk -v i="$instructions" -v d="$days" 'BEGIN { printf "%.0f", i / d }')

    printf '%-40s %12s Ir/day %10.3f ms/day %8.1f MB peak   days=%s%s\n' "$filter/callgrind" \
        "$per_day" "$ms_per_day" "$maxrss_mb" "$days" "$save_load"

    over=$(awk -v p="$per_day" -v gi="$goal_instructions" -v m="$maxrss_mb" -v gm="$goal_mb" \
        'BEGIN { print (p > gi || m > gm) ? 1 : 0 }')
    if [ "$over" = 1 ]; then
        echo "over the goal (${goal_instructions} Ir/day, ${goal_mb} MB); the largest callers (inclusive, then own):"
        # The rows of the profile below its program total and the wrappers that hold all of it.
        rows() { sed -n '/file:function/,$p' | grep -v 'file:function' | grep -v '(100.0%)' | grep -v '^ *$'; }
        # head leaves the pipes early: their broken pipe is no failure of the measurement.
        callgrind_annotate --inclusive=yes "$work/callgrind.out" 2>/dev/null | rows | head -n 20 || true
        echo
        callgrind_annotate "$work/callgrind.out" 2>/dev/null | rows | head -n 15 || true
    fi
}

for filter in $filters; do
    measure "$filter"
done
