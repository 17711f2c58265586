#!/usr/bin/env bash
# A test that hangs fails by its timeout, named, and every test of the build has one. The hang is a
# small ctest project of its own, its one test registered as the build registers its checks, so
# that the suite itself never hangs.
# Usage: check_test_timeouts_test.sh <repo root> <cmake> <ctest> <build dir>
set -uo pipefail
root=$1 cmake=$2 ctest=$3 build=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAILED $*"
    failures=$((failures + 1))
}

mkdir -p "$work/hang"
cat >"$work/hang/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(hang NONE)
enable_testing()
set(QORV_FUZZ_SECONDS 0)
include("$root/cmake/QorvTestTimeouts.cmake")
set(QORV_TIMEOUT_SCRIPT 2)
add_test(NAME a_test_that_hangs COMMAND sleep 600)
qorv_test_timeout(SCRIPT a_test_that_hangs)
add_test(NAME a_test_that_ends COMMAND true)
qorv_test_timeout(SCRIPT a_test_that_ends)
EOF
if ! "$cmake" -S "$work/hang" -B "$work/hang/build" >"$work/configure.txt" 2>&1; then
    fail "the small project does not configure:"$'\n'"$(cat "$work/configure.txt")"
else
    # ctest's own default, which a test of ours never falls back on, bounds this check.
    start=$SECONDS
    output=$(cd "$work/hang/build" && "$ctest" --timeout 20 2>&1)
    status=$?
    if ((status == 0)); then
        fail "a hanging test passed:"$'\n'"$output"
    elif ((SECONDS - start >= 15)); then
        fail "a hanging test ran $((SECONDS - start)) s, past its timeout of 2 s"
    elif ! grep -q "a_test_that_hangs (Timeout)" <<<"$output"; then
        fail "the hanging test is not named as timed out:"$'\n'"$output"
    elif grep -q "a_test_that_ends (" <<<"$output"; then
        fail "the test that ends failed too:"$'\n'"$output"
    fi
fi

# Every test of the build, the discovered tests of the test programs among them.
listing=$(cd "$build" && "$ctest" --show-only=json-v1 2>"$work/list-errors.txt")
if [ -z "$listing" ]; then
    fail "ctest lists no tests in $build: $(cat "$work/list-errors.txt")"
else
    untimed=$(python3 -c '
import json, sys
tests = json.load(sys.stdin)["tests"]
print(len(tests), file=sys.stderr)
for test in tests:
    if not any(p["name"] == "TIMEOUT" and float(p["value"]) > 0 for p in test.get("properties", [])):
        print(test["name"])
' <<<"$listing" 2>"$work/count.txt")
    if [ -n "$untimed" ]; then
        fail "tests without a timeout:"$'\n'"$untimed"
    elif (($(cat "$work/count.txt") < 2)); then
        fail "ctest listed too few tests: $(cat "$work/count.txt")"
    fi
fi

((failures == 0)) || exit 1
echo "a hanging test times out, named; every test of $build has a timeout"
