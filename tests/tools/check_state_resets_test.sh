#!/usr/bin/env bash
# The reset check over small objects: a module with file-scope state passes once it registers a
# reset and fails, naming the module and the variable, when it does not; constants are no state;
# an exemption line lets its variable through, and one that matches nothing or gives no reason
# fails. Then the game's own library, with the project's exemption list.
# Usage: check_state_resets_test.sh <repo root> <C++ compiler> <file listing the library's objects>
set -uo pipefail
root=$1 compiler=$2 objects=$3
check="$root/tools/check-state-resets.sh"
source "$(dirname "$0")/check_cases.sh"

module() { # module <case> <path below Src/> <source text>: the object, laid out as the build lays it
    # (the library's sources are listed as ./folder/name.cpp, and so are its objects)
    local object="$work/$1/qorv.dir/./$2.o"
    mkdir -p "$(dirname "$object")"
    printf '%s\n' "$3" >"$work/$1.cpp"
    # A case that does not compile leaves no object, and the check on it fails as it should not.
    "$compiler" -std=c++20 -O0 -I "$root/Src" -c "$work/$1.cpp" -o "$object" >&2
    echo "$object"
}

: >"$work/none.txt"
bare=$(module bare shell/counter.cpp 'int gCount = 0; int bump() { return ++gCount; }')
expect fail "Src/shell/counter.cpp: file-scope state (gCount) and no StateReset registration" \
    "state without a registration" "$work/none.txt" "$bare"

hidden=$(module hidden data/ring.cpp 'namespace { unsigned char gRing[8]; } int at(int i) { return gRing[i]++; }')
local_static=$(module local tactics/pick.cpp 'int next() { static int picks = 0; return ++picks; }')
expect fail "Src/data/ring.cpp: file-scope state (gRing)" "state in an anonymous namespace" "$work/none.txt" "$hidden"
expect fail "Src/tactics/pick.cpp: file-scope state (picks)" "a function's static" "$work/none.txt" "$local_static"

registered=$(module registered shell/counter.cpp '#include "shell/state_resets.h"
int gCount = 0;
const StateReset kStateReset(ResetStage::Values, [] { gCount = 0; });
int bump() { return ++gCount; }')
expect pass "" "state with its registration" "$work/none.txt" "$registered"

constants=$(module constants data/limits.cpp 'constexpr int kLimit = 3; const char* const kName = "x";
const char* name(int i) { return i < kLimit ? kName : nullptr; }')
expect pass "" "constants only" "$work/none.txt" "$constants"
made=$(module made shell/menu.cpp 'struct Registration { Registration(int id); int id; };
const Registration kMenuRegistration{3};')
expect pass "" "a constant made at start-up" "$work/none.txt" "$made"

platform=$(module platform platform/win/desk.cpp 'int gDesk = 0; int desk() { return ++gDesk; }')
expect pass "" "the platform layer, which resets itself" "$work/none.txt" "$platform"

echo 'Src/shell/counter.cpp  gCount  # written whole before every read' >"$work/exempt.txt"
expect pass "" "an exempted variable" "$work/exempt.txt" "$bare"
echo "$bare" >"$work/objects.txt"
expect pass "" "objects named in a listing file" "$work/exempt.txt" "@$work/objects.txt"

echo 'Src/shell/gone.cpp  gCount  # moved away since' >>"$work/exempt.txt"
expect fail "'Src/shell/gone.cpp gCount' matches no variable" "a stale exemption" "$work/exempt.txt" "$bare"

echo 'Src/shell/counter.cpp  gCount' >"$work/bare.txt"
expect fail "expected" "an exemption without its reason" "$work/bare.txt" "$bare"

# The game's own library passes with the project's list.
expect pass "" "the game's library" "$root/tools/state-resets-exempt.txt" "@$objects"

[[ $failures -eq 0 ]] && echo "check-state-resets: every case as expected"
exit $((failures > 0))
