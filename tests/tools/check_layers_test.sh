#!/usr/bin/env bash
# The layer check over small trees: a downward include passes; an upward one fails naming both
# files; an allow-list line lets its include through, and one that matches nothing fails.
# Usage: check_layers_test.sh <repo root>
set -uo pipefail
check="$1/tools/check-layers.sh"
source "$(dirname "$0")/check_cases.sh"

tree() { # tree <name> <file> <include>...: a source tree whose one file includes the headers
    local root="$work/$1/Src" file=$2
    shift 2
    mkdir -p "$root/platform" "$root/data" "$root/shell" "$root/strategy" "$(dirname "$root/$file")"
    : >"$root/platform/types.h"
    : >"$root/data/table.h"
    : >"$root/strategy/map.h"
    for header in "$@"; do echo "#include \"$header\"" >>"$root/$file"; done
    echo "$root"
}

down=$(tree down data/table.cpp data/table.h shell/x.h platform/types.h)
expect pass "" "downward includes" "$down" /dev/null

up=$(tree up shell/notices.cpp platform/types.h data/table.h)
expect fail 'Src/shell/notices.cpp:2: includes "data/table.h": shell (floor 1) may not include data (floor 2)' \
    "an upward include names both files and floors" "$up" /dev/null

echo 'Src/shell/notices.cpp -> data/table.h  # the notice reads the table' >"$work/allow.txt"
expect pass "" "an allow-listed upward include" "$up" "$work/allow.txt"

echo 'Src/shell/notices.cpp -> data/table.h' >"$work/bare.txt"
expect fail "expected" "an allow-list line without its reason" "$up" "$work/bare.txt"

echo 'Src/shell/gone.cpp -> data/table.h  # moved away since' >>"$work/allow.txt"
expect fail "'Src/shell/gone.cpp -> data/table.h' matches no include" "a stale allow-list line" "$up" "$work/allow.txt"

echo 'Src/data/table.cpp -> shell/x.h  # once upward' >"$work/down.txt"
expect fail "no longer upward" "an allow-list line for a downward include" "$down" "$work/down.txt"

odd=$(tree odd extra/thing.cpp platform/types.h)
expect fail "folder 'extra' is on no floor" "a folder on no floor" "$odd" /dev/null

# The game's own tree passes with the project's list.
expect pass "" "the game's sources" "$1/Src" "$1/tools/layers-allow.txt"

[[ $failures -eq 0 ]] && echo "check-layers: every case as expected"
exit $((failures > 0))
