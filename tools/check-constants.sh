#!/usr/bin/env bash
# Fails when one constant is defined with the same name and value in two or more files under Src/:
# a code or a colour has one home, the header of the table or module that owns it, and the others
# include it. A layout size that windows happen to share may be defined in each of them; such names
# are listed, each with its reason, in tools/constants-allow.txt, and a line there whose name is no
# longer defined twice fails too, so that the list cannot outlive its reasons.
#
# A constant is a line `constexpr TYPE kName = VALUE;` (inline, static and a named namespace taken
# into account: `field::kName` and `other::kName` are two constants).
#
# Usage: tools/check-constants.sh [source-root [allow-list]]   (defaults: Src, tools/constants-allow.txt)
set -euo pipefail
cd "$(dirname "$0")/.."
root=${1:-Src}
allow=${2:-tools/constants-allow.txt}
[[ -e $allow ]] || allow=/dev/null

find "$root" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z | xargs -0 -r awk -v allow="$allow" '
BEGIN {
    while ((getline line < allow) > 0) {
        n++
        if (line ~ /^[[:space:]]*(#.*)?$/) continue
        if (match(line, /^[[:space:]]*[A-Za-z_][A-Za-z0-9_:]*[[:space:]]+#[[:space:]]*[^[:space:]]/)) {
            name = line
            sub(/^[[:space:]]*/, "", name)
            sub(/[[:space:]].*/, "", name)
            allowed[name] = n
        } else {
            errors = errors sprintf("%s:%d: expected \"kName  # reason\"\n", allow, n)
        }
    }
}
FNR == 1 { ns = "" }
/^namespace [A-Za-z_][A-Za-z0-9_]* *\{/ { ns = $2 "::" }
/^\}/ { ns = "" }
/^[[:space:]]*(inline[[:space:]]+)?(static[[:space:]]+)?constexpr[[:space:]][^=;(]*[[:space:]]k[A-Za-z0-9_]*[[:space:]]*=[^;]*;/ {
    text = $0
    sub(/;.*/, "", text)
    value = text
    sub(/^[^=]*=[[:space:]]*/, "", value)
    gsub(/[[:space:]]+/, "", value)
    name = text
    sub(/[[:space:]]*=.*/, "", name)
    sub(/.*[[:space:]]/, "", name)
    key = ns name "=" value
    if (!((key, FILENAME) in seen)) {
        seen[key, FILENAME] = 1
        files[key]++
        where[key] = where[key] "\n    " FILENAME ":" FNR
        names[key] = ns name
    }
}
END {
    for (key in files) {
        if (files[key] < 2) continue
        if (names[key] in allowed) { used[names[key]] = 1; continue }
        found = found sprintf("%s is defined in %d files:%s\n", key, files[key], where[key])
    }
    for (name in allowed)
        if (!(name in used))
            errors = errors sprintf("%s:%d: %s is defined twice nowhere; remove the line\n", allow, allowed[name], name)
    if (found != "" || errors != "") {
        printf "%s%s", found, errors
        if (found != "")
            print "Give each code and colour one home in the header of the table or module that owns it, " \
                  "and include it there; a layout size shared by windows goes in the allow-list with its reason."
        exit 1
    }
}' || exit 1
echo "constants: a name defined twice in $root/ is one of the $(grep -cv '^[[:space:]]*\(#.*\)\?$' "$allow") of $allow"
