#!/usr/bin/env bash
# The layer check over small trees: a downward include passes; an upward one fails naming both
# files; the subsystems' floors come in their order; an allow-list line lets its include through,
# and one that matches nothing fails.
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

# The subsystems' floors, lowest first: each folder includes the one below it and may not include
# the one above it, which names both floors.
floors=(data strategy tactics command shipyard battleui nations flow game)
for ((i = 1; i < ${#floors[@]}; i++)); do
    lower=${floors[i - 1]} higher=${floors[i]}
    t=$(tree "$higher-on-$lower" "$higher/a.cpp" "$lower/b.h")
    expect pass "" "$higher includes $lower below it" "$t" /dev/null
    t=$(tree "$lower-on-$higher" "$lower/a.cpp" "$higher/b.h")
    expect fail "$lower (floor $((i + 1))) may not include $higher (floor $((i + 2)))" \
        "$lower may not include $higher above it" "$t" /dev/null
done
# Floors apart are apart as well, however far.
far=$(tree far strategy/map.cpp game/main_window.h)
expect fail "strategy (floor 3) may not include game (floor 10)" "the lowest subsystem may not include the top" \
    "$far" /dev/null
top=$(tree top game/day.cpp strategy/map.h tactics/x.h command/x.h shipyard/x.h battleui/x.h nations/x.h flow/x.h)
expect pass "" "the top includes every subsystem" "$top" /dev/null

odd=$(tree odd extra/thing.cpp platform/types.h)
expect fail "folder 'extra' is on no floor" "a folder on no floor" "$odd" /dev/null

# The game's own tree passes with the project's list.
expect pass "" "the game's sources" "$1/Src" "$1/tools/layers-allow.txt"

[[ $failures -eq 0 ]] && echo "check-layers: every case as expected"
exit $((failures > 0))
