#!/usr/bin/env bash
# Fails when one constant is defined with the same name and value in two or more files under Src/:
# a code or a colour has one home, the header of the table or module that owns it, and the others
# include it. A layout size that windows happen to share may be defined in each of them; such names
# are listed, each with its reason, in tools/constants-allow.txt, and a line there whose name is no
# longer defined twice fails too, so that the list cannot outlive its reasons.
#
# A constant is a definition `constexpr TYPE kName = VALUE;` or `const TYPE kName = VALUE;`, an
# array `kName[] = {...}` or a braced `kName{...}` among them, on one line or several (inline,
# static and a named namespace taken into account: `field::kName` and `other::kName` are two
# constants). Values are compared as the compiler reads them, not as they are written: blanks and
# comments aside, an integer in any base by its value (0xFFFF and 65535 alike), a colour made by
# RGB or PALETTERGB by its COLORREF, and a value that is another constant's name by that constant's
# value (the one defined in the same file, else the one value the name has in the tree).
#
# Two families of codes are a scoped enum each, whose numbers only their home header writes: the
# progress flags (ProgressFlag, data/progress_flags.h) and the event triggers (EventTrigger,
# strategy/story_calls.h). A flag or trigger call given a bare number does not compile; outside the
# family's home the check also fails on a number made one of its values (a cast: the home's helpers
# convert, and a progress flag's number becomes a flag in one more place, the event-script reader's
# operandFlag in flow/event_table.cpp, whose scripts name flags by number: the body of its one
# definition there, read to its closing brace with strings, characters and comments aside), on a
# second name for one of its values (a scalar constant of its type), and on an integer constant
# named for the family (a WORD named kFlag... or ...Flag(s), any integer named ...Trigger...), which
# is how its codes were declared before they had a type. A progress flag's number is also looked for under another name: an
# integer constant of any type whose value is a flag's number and whose name holds every word of
# that flag's name (`constexpr int kCapitalTargetedFlag = 260;` beside ProgressFlag::CapitalTargeted).
#
# Two more families of codes are looked for under another name, which the check by name cannot see:
# the building kinds (enum class BuildingKind in data/base_table.h) and the command bar's ids (the
# kCmd constants of strategy/command_bar.h). Outside its home a constant fails that is
#  - a building kind through the enum (`= BuildingKind::Port`, `= kindByte(BuildingKind::Port)`);
#  - a number of a building kind under a name that says so: a word of a kind's name (Port,
#    Airfield, Works, ...) and one of Kind, Building or Bd (`constexpr BYTE kAirfieldKind = 1;`);
#  - the number of a command id under a name with Cmd or Command, or with a word of that id's own
#    name (`constexpr int kResume = 114;` beside kCmdTacResume).
#
# Usage: tools/check-constants.sh [source-root [allow-list]]   (defaults: Src, tools/constants-allow.txt)
set -euo pipefail
cd "$(dirname "$0")/.."
root=${1:-Src}
allow=${2:-tools/constants-allow.txt}
[[ -e $allow ]] || allow=/dev/null

status=0

# family type, its home under the root, the integer types and the name pattern of its old constants,
# and the one function besides the home that may make a number one of its values, as FILE:FUNCTION
# ("-" for none)
families='ProgressFlag data/progress_flags.h (WORD|std::uint16_t) ^kFlag[A-Z0-9_]|[a-z0-9]Flags?$ flow/event_table.cpp:operandFlag
EventTrigger strategy/story_calls.h (BYTE|WORD|DWORD|int|unsigned|std::u?int[0-9]+_t|std::size_t) Trigger -'
find "$root" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z | xargs -0 -r awk -v root="$root" -v families="$families" '
BEGIN {
    sq = sprintf("%c", 39)
    n = split(families, rows, "\n")
    for (i = 1; i <= n; i++) {
        split(rows[i], f, " ")
        type[i] = f[1]
        home[i] = root "/" f[2]
        ints[i] = f[3]
        named[i] = f[4]
        maker[i] = makerFunction[i] = ""
        if (f[5] != "-") {
            split(f[5], m, ":")
            maker[i] = root "/" m[1]
            makerFunction[i] = m[2]
        }
    }
}
# code(text): the line as the compiler reads its tokens: comments gone (a block comment may run on
# from the lines before), and every string and character literal emptied to its quotes, so that a
# brace or a "//" inside one is no brace and no comment. A quote that follows a number is a digit
# separator, not a literal; a raw string is emptied up to its delimiter on the same line.
function code(text,    out, len, i, c, j, delim, end, token) {
    out = ""
    len = length(text)
    for (i = 1; i <= len; i++) {
        c = substr(text, i, 1)
        if (comment) {
            if (c == "*" && substr(text, i + 1, 1) == "/") {
                comment = 0
                i++
            }
            continue
        }
        if (c == "/" && substr(text, i + 1, 1) == "/") break
        if (c == "/" && substr(text, i + 1, 1) == "*") {
            comment = 1
            i++
            continue
        }
        if (c == "\"" && substr(out, length(out), 1) == "R") {
            delim = substr(text, i + 1)
            sub(/\(.*/, "", delim)
            end = index(substr(text, i + 1), ")" delim "\"")
            out = out "\"\""
            if (end == 0) break
            i += end + length(delim) + 1
            continue
        }
        if (c == "\"" || c == sq) {
            if (c == sq) {
                token = out
                sub(/.*[^A-Za-z0-9_]/, "", token)
                if (token ~ /^[0-9]/) {
                    out = out c
                    continue
                }
            }
            for (j = i + 1; j <= len && substr(text, j, 1) != c; j++)
                if (substr(text, j, 1) == "\\") j++
            out = out c c
            i = j
            continue
        }
        out = out c
    }
    return out
}
FNR == 1 { comment = 0; within = ""; depth = 0; split("", bodies) }
{
    line = code($0)
    # The function being read: from a head that starts a line to the brace that closes its body
    # (a head ended by a semicolon declares one, and reads none). Each body of a name is counted, so
    # that a second function of the same name as the reader is not the reader.
    if (match(line, /^([A-Za-z_][^=;(]*[^A-Za-z0-9_:])?[A-Za-z_][A-Za-z0-9_:]*[[:space:]]*\(/)) {
        within = substr(line, 1, RLENGTH)
        sub(/[[:space:]]*\($/, "", within)
        sub(/.*[^A-Za-z0-9_]/, "", within)
        withinDepth = depth
        opened = 0
        ordinal = 0
    }
    braces = line
    gsub(/[^{}]/, "", braces)
    for (b = 1; b <= length(braces); b++) {
        if (substr(braces, b, 1) == "{") {
            if (within != "" && !opened) ordinal = ++bodies[within]
            depth++
            opened = 1
        } else {
            depth--
        }
    }
    for (i = 1; i <= n; i++) {
        if (FILENAME == home[i]) continue
        t = type[i]
        where = FILENAME ":" FNR ": "
        reader = FILENAME == maker[i] && within == makerFunction[i] && ordinal == 1
        if (!reader && (line ~ ("_cast<[[:space:]]*" t "[[:space:]]*>") || line ~ ("\\([[:space:]]*" t "[[:space:]]*\\)[[:space:]]*[A-Za-z0-9_(]") ||
            line ~ ("(^|[^A-Za-z0-9_:>])" t "[[:space:]]*[({]")))
            found = found where "a number made a" (t ~ /^[AEIOU]/ ? "n " : " ") t " outside " home[i] "\n"
        if (match(line, "(constexpr|const)[[:space:]]+(" t "|auto)[[:space:]]+k[A-Za-z0-9_]*[[:space:]]*(=|\\{)")) {
            name = substr(line, RSTART, RLENGTH)
            sub(/[[:space:]]*(=|\{)$/, "", name)
            sub(/.*[[:space:]]/, "", name)
            if (line ~ ("(constexpr|const)[[:space:]]+" t "[[:space:]]") || line ~ ("[=({][[:space:]]*" t "::"))
                found = found where name " is a second name for a" (t ~ /^[AEIOU]/ ? "n " : " ") t "; name it in " home[i] "\n"
        }
        if (match(line, "(constexpr|const)[[:space:]]+" ints[i] "[[:space:]]+k[A-Za-z0-9_]*[[:space:]]*(\\[[^]]*\\])?[[:space:]]*(=|\\{)")) {
            name = substr(line, RSTART, RLENGTH)
            sub(/[[:space:]]*(\[[^]]*\])?[[:space:]]*(=|\{)$/, "", name)
            sub(/.*[[:space:]]/, "", name)
            if (name ~ named[i])
                found = found where name " declares a" (t ~ /^[AEIOU]/ ? "n " : " ") t " by its number outside " home[i] "; name it there\n"
        }
    }
    if (within != "" && depth <= withinDepth && (opened || line ~ /;[[:space:]]*$/)) within = ""
}
END {
    if (found != "") {
        printf "%s", found
        exit 1
    }
}' || status=1

find "$root" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z | xargs -0 -r awk -v allow="$allow" '
# number(t): an integer literal as its decimal value (separators and suffixes dropped); any other
# token, and an integer too large to hold exactly, as written.
function number(t,    s, v, i, base) {
    s = t
    gsub(sq, "", s)
    sub(/[uUlLzZ]+$/, "", s)
    if (s ~ /^0[xX][0-9A-Fa-f]+$/) {
        s = tolower(substr(s, 3))
        base = 16
    } else if (s ~ /^0[0-7]+$/) {
        s = substr(s, 2)
        base = 8
    } else if (s ~ /^[0-9]+$/) {
        base = 10
    } else {
        return t
    }
    v = 0
    for (i = 1; i <= length(s); i++) v = v * base + index("0123456789abcdef", substr(s, i, 1)) - 1
    return v > 9007199254740991 ? t : sprintf("%.0f", v)
}
# scan(line): reads on in the definition being read, keeping in text its characters as written and
# in value the same with numbers by their value, both without comments and without the blanks
# outside literals; 1 once the semicolon that ends it is read.
function scan(line,    n, i, c, j, token) {
    n = length(line)
    for (i = 1; i <= n; i++) {
        c = substr(line, i, 1)
        if (comment) {
            if (c == "*" && substr(line, i + 1, 1) == "/") {
                comment = 0
                i++
            }
            continue
        }
        if (quote != "") {
            text = text c
            value = value c
            if (c == "\\") {
                c = substr(line, ++i, 1)
                text = text c
                value = value c
            } else if (c == quote) {
                quote = ""
            }
            continue
        }
        if (c == "/" && substr(line, i + 1, 1) == "/") break
        if (c == "/" && substr(line, i + 1, 1) == "*") {
            comment = 1
            i++
            continue
        }
        if (c ~ /[[:space:]]/) continue
        if (c == "\"" || c == sq) quote = c
        if (c ~ /[0-9]/ && substr(text, length(text), 1) !~ /[A-Za-z0-9_]/) {
            for (j = i; j <= n && (substr(line, j, 1) ~ /[0-9A-Za-z_.]/ || substr(line, j, 1) == sq); j++)
                ;
            token = substr(line, i, j - i)
            text = text token
            value = value number(token)
            i = j - 1
            continue
        }
        if (c == "(" || c == "[" || c == "{") depth++
        else if (c == ")" || c == "]" || c == "}") depth--
        else if (c == ";" && depth <= 0) return 1
        text = text c
        value = value c
    }
    return 0
}
# colours(v): each RGB(r,g,b) and PALETTERGB(r,g,b) of numbers in v by its COLORREF value.
function colours(v,    made, args, rgb) {
    while (match(v, /(PALETTERGB|RGB)\([0-9]+,[0-9]+,[0-9]+\)/)) {
        made = substr(v, RSTART, RLENGTH)
        args = made
        sub(/^[A-Z]*\(/, "", args)
        sub(/\)$/, "", args)
        split(args, rgb, ",")
        made = (made ~ /^PALETTERGB/ ? 33554432 : 0) + rgb[3] * 65536 + rgb[2] * 256 + rgb[1]
        v = substr(v, 1, RSTART - 1) sprintf("%.0f", made) substr(v, RSTART + RLENGTH)
    }
    return v
}
# words(name): the words of the name of a constant as " Word Word " (the k, namespaces and digits left
# out): kCmdTacHq2 gives " Cmd Tac Hq ".
function words(name,    w, i, c) {
    sub(/^.*::/, "", name)
    sub(/^k/, "", name)
    gsub(/[0-9_]+/, "", name)
    w = ""
    for (i = 1; i <= length(name); i++) {
        c = substr(name, i, 1)
        if (c ~ /[A-Z]/ && i > 1) w = w " "
        w = w c
    }
    return " " w " "
}
function define() {
    reading = 0
    defined++
    dname[defined] = defname
    dplain[defined] = plainname
    dfile[defined] = deffile
    dline[defined] = defline
    dtext[defined] = text
    dvalue[defined] = colours(value)
}
BEGIN {
    sq = sprintf("%c", 39)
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
FNR == 1 {
    ns = ""
    reading = 0
    comment = 0
}
reading {
    if (scan($0)) define()
    next
}
FILENAME ~ /(^|\/)data\/progress_flags\.h$/ && /^enum class ProgressFlag[^A-Za-z0-9_]/ { flaghome = FILENAME; inflags = 1; next }
inflags && /^\}/ { inflags = 0 }
inflags && match($0, /^[[:space:]]*[A-Z][A-Za-z0-9]*[[:space:]]*=[[:space:]]*[0-9][0-9A-Fa-fxX]*/) {
    entry = substr($0, RSTART, RLENGTH)
    gsub(/[[:space:]]/, "", entry)
    split(entry, part, "=")
    flagname[number(part[2])] = part[1]
    next
}
FILENAME ~ /(^|\/)data\/base_table\.h$/ && /^enum class BuildingKind[^A-Za-z0-9_]/ { kindhome = FILENAME; inkinds = 1; next }
inkinds && /^\}/ { inkinds = 0 }
inkinds && match($0, /^[[:space:]]*[A-Z][A-Za-z0-9]*[[:space:]]*=[[:space:]]*[A-Za-z0-9]+/) {
    entry = substr($0, RSTART, RLENGTH)
    gsub(/[[:space:]]/, "", entry)
    split(entry, part, "=")
    if (part[2] in kindof) part[2] = kindof[part[2]]
    kindof[part[1]] = number(part[2])
    next
}
/^namespace [A-Za-z_][A-Za-z0-9_]* *\{/ { ns = $2 "::" }
/^\}/ { ns = "" }
/^[[:space:]]*(inline[[:space:]]+)?(static[[:space:]]+)?(constexpr|const)[[:space:]][^=;(]*[[:space:]]k[A-Z][A-Za-z0-9_]*[[:space:]]*(\[[^]]*\])?[[:space:]]*(=|\{)/ {
    match($0, /k[A-Z][A-Za-z0-9_]*[[:space:]]*(\[[^]]*\])?[[:space:]]*(=|\{)/)
    plainname = substr($0, RSTART, RLENGTH)
    sub(/[^A-Za-z0-9_].*/, "", plainname)
    rest = substr($0, RSTART + RLENGTH - 1)
    if (rest ~ /^=/) rest = substr(rest, 2)
    defname = ns plainname
    deffile = FILENAME
    defline = FNR
    text = value = quote = ""
    depth = comment = 0
    if (scan(rest)) define()
    else reading = 1
}
END {
    # A value that names another constant takes the value of that constant; a few rounds follow
    # chains of names.
    for (round = 0; round < 4; round++) {
        split("", infile)
        split("", single)
        for (i = 1; i <= defined; i++) {
            for (k = 0; k < 2; k++) {
                name = k == 0 ? dname[i] : dplain[i]
                if (!((dfile[i], name) in infile)) infile[dfile[i], name] = dvalue[i]
                if (!(name in single)) single[name] = dvalue[i]
                else if (single[name] != dvalue[i]) single[name] = SUBSEP
            }
        }
        for (i = 1; i <= defined; i++) {
            if (dvalue[i] !~ /^([A-Za-z_][A-Za-z0-9_]*::)*k[A-Z][A-Za-z0-9_]*$/) continue
            if ((dfile[i], dvalue[i]) in infile) dvalue[i] = infile[dfile[i], dvalue[i]]
            else if (dvalue[i] in single && single[dvalue[i]] != SUBSEP) dvalue[i] = single[dvalue[i]]
        }
    }
    # The building kinds and the command ids under a second name.
    for (name in kindof) {
        kindvalue[kindof[name]] = 1
        n = split(substr(words("k" name), 2), w, " ")
        for (j = 1; j <= n; j++)
            if (w[j] != "Count") kindword[w[j]] = 1
    }
    for (i = 1; i <= defined; i++)
        if (dfile[i] ~ /(^|\/)strategy\/command_bar\.h$/ && dplain[i] ~ /^kCmd/ && dvalue[i] ~ /^[0-9]+$/) {
            cmdhome = dfile[i]
            cmdname[dvalue[i]] = dplain[i]
        }
    for (i = 1; i <= defined; i++) {
        at = dfile[i] ":" dline[i]
        own = words(dplain[i])
        if (dfile[i] != kindhome && kindhome != "") {
            kind = ""
            if (dvalue[i] ~ /^(kindByte\(|static_cast<[^>]*>\()?BuildingKind::[A-Za-z]+\)?$/) {
                kind = dvalue[i]
            } else if (dvalue[i] ~ /^[0-9]+$/ && dvalue[i] in kindvalue && own ~ / (Kind|Building|Bd) /) {
                n = split(substr(own, 2), w, " ")
                for (j = 1; j <= n; j++)
                    if (w[j] in kindword) kind = dvalue[i]
            }
            if (kind != "")
                found = found sprintf("%s=%s is a building kind under a second name:\n    %s\n", dname[i], dtext[i], at)
        }
        if (dfile[i] != flaghome && flaghome != "" && dvalue[i] ~ /^[0-9]+$/ && dvalue[i] in flagname) {
            # Named for the flag: every word of its name (a word Flag alone says no more than a bit or
            # a national flag would).
            home = words(flagname[dvalue[i]])
            alias = 1
            n = split(substr(home, 2), w, " ")
            for (j = 1; j <= n; j++)
                if (index(own, " " w[j] " ") == 0) alias = 0
            if (alias)
                found = found sprintf("%s=%s is ProgressFlag::%s under a second name:\n    %s\n",
                                      dname[i], dtext[i], flagname[dvalue[i]], at)
        }
        if (dfile[i] != cmdhome && dvalue[i] in cmdname) {
            home = words(cmdname[dvalue[i]])
            alias = own ~ / (Cmd|Command) /
            n = split(substr(own, 2), w, " ")
            for (j = 1; j <= n; j++)
                if (w[j] !~ /^(Cmd|Tac|Str)$/ && index(home, " " w[j] " ") > 0) alias = 1
            if (alias)
                found = found sprintf("%s=%s is %s of the command bar under a second name:\n    %s\n",
                                      dname[i], dtext[i], cmdname[dvalue[i]], at)
        }
    }
    for (i = 1; i <= defined; i++) {
        key = dname[i] "=" dvalue[i]
        if ((key, dfile[i]) in seen) continue
        seen[key, dfile[i]] = 1
        if (!(key in files)) shown[key] = dtext[i]
        else if (dtext[i] != shown[key]) spelled[key] = 1
        files[key]++
        names[key] = dname[i]
        count[key]++
        atfile[key, count[key]] = dfile[i] ":" dline[i]
        astext[key, count[key]] = dtext[i]
    }
    for (key in files) {
        if (files[key] < 2) continue
        if (names[key] in allowed) { used[names[key]] = 1; continue }
        where = ""
        for (j = 1; j <= count[key]; j++)
            where = where "\n    " atfile[key, j] (key in spelled ? "  as " astext[key, j] : "")
        found = found sprintf("%s=%s is defined in %d files:%s\n", names[key], shown[key], files[key], where)
    }
    for (name in allowed)
        if (!(name in used))
            errors = errors sprintf("%s:%d: %s is defined twice nowhere; remove the line\n", allow, allowed[name], name)
    if (found != "" || errors != "") {
        printf "%s%s", found, errors
        if (found != "")
            print "Give each code and colour one home in the header of the table or module that owns it, " \
                  "and include it there (a building kind is BuildingKind::..., a command id kCmd...); a layout " \
                  "size shared by windows goes in the allow-list with its reason."
        exit 1
    }
}' || status=1
[[ $status -eq 0 ]] || exit 1
echo "constants: a name defined twice in $root/ is one of the $(grep -cv '^[[:space:]]*\(#.*\)\?$' "$allow") of $allow"
