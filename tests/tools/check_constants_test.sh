#!/usr/bin/env bash
# The constants check over small trees: a name defined once, or with two values, passes; one name
# with one value in two files fails naming both; an allow-list line lets it stand, and one without
# its reason or whose name is defined twice nowhere fails.
# Usage: check_constants_test.sh <repo root>
set -uo pipefail
check="$1/tools/check-constants.sh"
source "$(dirname "$0")/check_cases.sh"

tree() { # tree <name> <file>=<line>...: a source tree whose files hold the lines
    local root="$work/$1/Src"
    shift
    for spec in "$@"; do
        mkdir -p "$(dirname "$root/${spec%%=*}")"
        echo "${spec#*=}" >>"$root/${spec%%=*}"
    done
    echo "$root"
}

apart=$(tree apart 'data/table.h=inline constexpr WORD kAnyCountry = 10;' \
    'command/list.cpp=#include "data/table.h"' 'battleui/list.cpp=constexpr int kRowHeight = 18;' \
    'command/page.cpp=constexpr int kRowHeight = 16;')
expect pass "" "one home, and one name with two values" "$apart" /dev/null

twice=$(tree twice 'command/list.cpp=constexpr WORD kAnyCountry = 10;' \
    'battleui/list.cpp=static constexpr  WORD kAnyCountry =10;  // every country')
expect fail "kAnyCountry=10 is defined in 2 files:
    $twice/battleui/list.cpp:1
    $twice/command/list.cpp:1" "one code in two files" "$twice" /dev/null

colour=$(tree colour 'nations/a.cpp=constexpr COLORREF kRule = 0x02FF0000;' \
    'nations/b.h=inline constexpr COLORREF kRule = 0x02FF0000;')
expect fail "kRule=0x02FF0000 is defined in 2 files" "one colour in a header and a file" "$colour" /dev/null

# Fields of two records in their own namespaces are two constants; in one namespace name, one.
fields=$(tree fields 'data/a.cpp=namespace field {' 'data/a.cpp=constexpr std::uint32_t kStatus = 0;' \
    'data/a.cpp=}' 'data/b.cpp=namespace other {' 'data/b.cpp=constexpr std::uint32_t kStatus = 0;' 'data/b.cpp=}' \
    'data/c.cpp=constexpr std::uint32_t kStatus = 0;')
expect pass "" "one name in two namespaces and none" "$fields" /dev/null
cp "$fields/data/a.cpp" "$fields/data/d.cpp"
expect fail "field::kStatus=0 is defined in 2 files" "one name in one namespace of two files" "$fields" /dev/null

layout=$(tree layout 'command/a.cpp=constexpr int kRowHeight = 16;' 'nations/b.cpp=constexpr int kRowHeight = 16;')
echo 'kRowHeight  # the rows of each list' >"$work/allow.txt"
expect pass "" "an allow-listed layout size" "$layout" "$work/allow.txt"

echo 'kRowHeight' >"$work/bare.txt"
expect fail 'expected "kName  # reason"' "an allow-list line without its reason" "$layout" "$work/bare.txt"

echo 'kGone  # moved to its home since' >>"$work/allow.txt"
expect fail "kGone is defined twice nowhere; remove the line" "a stale allow-list line" "$layout" "$work/allow.txt"

# The game's own tree passes with the project's list.
expect pass "" "the game's sources" "$1/Src" "$1/tools/constants-allow.txt"

[[ $failures -eq 0 ]] && echo "check-constants: every case as expected"
exit $((failures > 0))
