#!/usr/bin/env bash
# The constants check over small trees: a name defined once, or with two values, passes; one name
# with one value in two files fails naming both, whether the value is written alike or not (another
# base, a colour macro, another constant's name) and whether it is a scalar or an array; an
# allow-list line lets it stand, and one without its reason or whose name is defined twice nowhere
# fails; a code of the two enum families declared again outside its home fails, and so does a
# building kind or a command id of the bar under a second name.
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

# Arrays and `const` definitions, on one line or several: a table of settings keys kept in two
# functions is one table twice, however it is laid out.
keys=$(tree keys 'strategy/menu.cpp=void check() {' 'strategy/menu.cpp=    static const char* const kKeys[] = {"HQ", "INFO"};' \
    'strategy/menu.cpp=}' 'strategy/windows.cpp=const char* const kKeys[2] = {' 'strategy/windows.cpp=    "HQ", // headquarters' \
    'strategy/windows.cpp=    "INFO"};')
expect fail 'kKeys={"HQ","INFO"} is defined in 2 files:
    '"$keys"'/strategy/menu.cpp:2
    '"$keys"'/strategy/windows.cpp:1' "one array on one line and on three" "$keys" /dev/null
locals=$(tree locals 'data/a.cpp=    const BYTE kind = getUDtype(type);' 'data/b.cpp=    const BYTE kind = getUDtype(type);' \
    'data/a.cpp=const char* const kTitles[] = {"A", "B"};' 'data/b.cpp=const char* const kTitles[] = {"A", "B "};')
expect pass "" "a local variable, and arrays of two texts" "$locals" /dev/null

# One name with one value written two ways is one constant twice: an integer in another base or
# with a suffix, a colour by its macro. Each row: the two spellings, and whether they are one value.
while IFS='|' read -r first second want; do
    case=$((${case:-0} + 1))
    spelt=$(tree "spelt$case" "data/a.h=inline constexpr DWORD kLimit = $first;" "nations/b.cpp=constexpr DWORD kLimit = $second;")
    if [[ $want == same ]]; then
        expect fail "kLimit=$first is defined in 2 files:
    $spelt/data/a.h:1  as $first" "kLimit as $first and as $second" "$spelt" /dev/null
    else
        expect pass "" "kLimit as $first and as $second" "$spelt" /dev/null
    fi
done <<'ROWS'
0xFFFF|65535|same
65'535u|0xffffUL|same
0x02800000|PALETTERGB(0, 0, 128)|same
0x000000FF|RGB(255, 0, 0)|same
010|8|same
0xFFFF|65534|apart
PALETTERGB(0, 0, 128)|RGB(0, 0, 128)|apart
1.5|15|apart
ROWS

# A value that names another constant is that constant's value: the one of its own file, else the
# one value the name has in the tree.
navy=$(tree navy 'shell/drawing.h=inline constexpr COLORREF kDialogPanel = 0x02800000;' \
    'flow/sheets.cpp=constexpr COLORREF kNavy = 0x02800000;' 'tactics/popup.cpp=constexpr COLORREF kNavy = kDialogPanel;' \
    'command/info.cpp=constexpr COLORREF kNavy = PALETTERGB(0, 0, 128);')
expect fail "kNavy=PALETTERGB(0,0,128) is defined in 3 files:
    $navy/command/info.cpp:1  as PALETTERGB(0,0,128)
    $navy/flow/sheets.cpp:1  as 0x02800000
    $navy/tactics/popup.cpp:1  as kDialogPanel" "one colour as a number, a macro and a named constant" "$navy" /dev/null
pages=$(tree pages 'command/a.cpp=constexpr int kRows = 8;' 'command/a.cpp=constexpr int kPage = kRows;' \
    'nations/b.cpp=constexpr int kRows = 9;' 'nations/b.cpp=constexpr int kPage = kRows;')
expect pass "" "one name for two files' own constants" "$pages" /dev/null

# The progress flags and the event triggers are a scoped enum each with one home: outside it a
# number cast to one (but for a flag in the event-script reader), a second name for one and an
# integer constant named for one fail, and so does a flag's number under a name holding every word
# of the flag's; the homes, the reader, a list of flags, a table whose rows hold flags, a national
# flag's picture size and a number named for part of a flag pass.
enums=(
    'data/progress_flags.h=enum class ProgressFlag : WORD {'
    'data/progress_flags.h=    // the player used his diplomacy today'
    'data/progress_flags.h=    DiplomacyUsedToday = 104,'
    'data/progress_flags.h=    CapitalTargeted = 260,'
    'data/progress_flags.h=};'
    'data/progress_flags.h=constexpr ProgressFlag after(ProgressFlag f) { return static_cast<ProgressFlag>(flagNumber(f) + 1); }'
    'flow/event_table.cpp=ProgressFlag operandFlag(const BYTE* o) { return static_cast<ProgressFlag>(loadLe16(o)); }'
    'strategy/story_calls.h=enum class EventTrigger : BYTE { Diplomacy = 1 };'
)
homes=$(tree homes "${enums[@]}" 'nations/menu.cpp=constexpr ProgressFlag kDaily[] = {ProgressFlag::DiplomacyUsedToday};' \
    'nations/menu.cpp=struct Row { ProgressFlag flag; int n; };' \
    'nations/menu.cpp=constexpr Row kRows[] = {{ProgressFlag::DiplomacyUsedToday, 1}};' \
    'nations/menu.cpp=constexpr int kFlagSide = 16;' 'nations/menu.cpp=constexpr BYTE kTransportFlag = 0x08;' \
    'nations/menu.cpp=void act(ProgressFlag) { setUDfGlobal(ProgressFlag::DiplomacyUsedToday); } // not (ProgressFlag)1' \
    'nations/menu.cpp=void run() { runEventsByTrigger(EventTrigger::Diplomacy); }' \
    'nations/menu.cpp=constexpr int kCapitalRow = 260;' 'nations/menu.cpp=constexpr WORD kTargetedToday = 104;')
expect pass "" "the families' homes, a list and a table of flags" "$homes" /dev/null
while IFS='|' read -r line want; do
    row=$((${row:-0} + 1))
    bad=$(tree "family$row" "${enums[@]}" "game/map.cpp=$line")
    expect fail "$bad/game/map.cpp:1: $want" "$line" "$bad" /dev/null
done <<'ROWS'
constexpr WORD kFlagUsedToday = 104;|kFlagUsedToday declares a ProgressFlag by its number outside
static constexpr WORD kPortHoldFlag = 100;|kPortHoldFlag declares a ProgressFlag by its number
constexpr WORD kIntelligenceFlags[] = {152, 153};|kIntelligenceFlags declares a ProgressFlag
constexpr ProgressFlag kUsedToday = ProgressFlag::DiplomacyUsedToday;|kUsedToday is a second name for a ProgressFlag
constexpr auto kUsedToday = ProgressFlag::DiplomacyUsedToday;|kUsedToday is a second name for a ProgressFlag
void f() { setUDfGlobal(static_cast<ProgressFlag>(104)); }|a number made a ProgressFlag outside
void f() { setUDfGlobal(ProgressFlag{104}); }|a number made a ProgressFlag outside
void f() { setUDfGlobal((ProgressFlag)104); }|a number made a ProgressFlag outside
constexpr ProgressFlag scriptFlag(WORD n) { return static_cast<ProgressFlag>(n); }|a number made a ProgressFlag outside
constexpr int kJoiningTrigger = 1;|kJoiningTrigger declares an EventTrigger by its number outside
void f() { runEventsByTrigger(static_cast<EventTrigger>(2)); }|a number made an EventTrigger outside
ROWS

# The event-script reader makes a flag of a number in operandFlag alone: a cast anywhere else in
# its file fails, whether in another function, after operandFlag or in a line of its own.
while IFS='|' read -r line want; do
    row=$((${row:-0} + 1))
    bad=$(tree "reader$row" "${enums[@]}" "flow/event_table.cpp=$line")
    expect fail "$bad/flow/event_table.cpp:2: $want" "in the reader: $line" "$bad" /dev/null
done <<'ROWS'
void runFlag(const BYTE* o) { setUDfGlobal(static_cast<ProgressFlag>(loadLe16(o) + 1)); }|a number made a ProgressFlag outside
const ProgressFlag kFirst = ProgressFlag{104};|a number made a ProgressFlag outside
ROWS
several=$(tree several "${enums[@]}" 'flow/event_table.cpp=ProgressFlag nextFlag(const BYTE* o) {' \
    'flow/event_table.cpp=    return static_cast<ProgressFlag>(loadLe16(o) + 1);' 'flow/event_table.cpp=}')
expect fail "$several/flow/event_table.cpp:3: a number made a ProgressFlag outside" \
    "a cast in a function of several lines beside operandFlag" "$several" /dev/null
# The families' homes without the reader, for the cases that write operandFlag themselves.
homesOnly=("${enums[@]:0:6}" "${enums[@]:7}")
reader=$(tree reader "${homesOnly[@]}" 'flow/event_table.cpp=namespace {' \
    'flow/event_table.cpp=ProgressFlag operandFlag(const BYTE* o) {' \
    'flow/event_table.cpp=    return static_cast<ProgressFlag>(loadLe16(o));' 'flow/event_table.cpp=}' \
    'flow/event_table.cpp=} // namespace')
expect pass "" "operandFlag over several lines" "$reader" /dev/null

# operandFlag ends at the brace that closes it: a brace in a character literal or in a string (one
# holding "//" besides) is neither a brace nor a comment, and a quote between digits starts no
# literal, so a cast in a member function after it fails. A second function named operandFlag is
# not the reader: a cast in it fails.
while IFS= read -r inside; do
    row=$((${row:-0} + 1))
    lines=("flow/event_table.cpp=ProgressFlag operandFlag(const BYTE* o) {" "flow/event_table.cpp=    $inside"
        'flow/event_table.cpp=    return static_cast<ProgressFlag>(loadLe16(o));' 'flow/event_table.cpp=}')
    whole=$(tree "whole$row" "${homesOnly[@]}" "${lines[@]}")
    expect pass "" "operandFlag holding $inside" "$whole" /dev/null
    after=$(tree "after$row" "${homesOnly[@]}" "${lines[@]}" 'flow/event_table.cpp=struct Next {' \
        'flow/event_table.cpp=    ProgressFlag flag(const BYTE* o) const { return static_cast<ProgressFlag>(loadLe16(o) + 1); }' \
        'flow/event_table.cpp=};')
    expect fail "$after/flow/event_table.cpp:6: a number made a ProgressFlag outside" \
        "a cast after operandFlag holding $inside" "$after" /dev/null
done <<'ROWS'
if (o[0] == '{') return ProgressFlag::DiplomacyUsedToday;
const char* open = "{//";
const char* open = "\"{"; constexpr int kMany = 1'000;
ROWS
second=$(tree second "${enums[@]}" \
    'flow/event_table.cpp=ProgressFlag operandFlag(const BYTE* o, int k) { return static_cast<ProgressFlag>(loadLe16(o) + k); }')
expect fail "$second/flow/event_table.cpp:2: a number made a ProgressFlag outside" \
    "a cast in a second function named operandFlag" "$second" /dev/null

while IFS='|' read -r line want; do
    row=$((${row:-0} + 1))
    bad=$(tree "family$row" "${enums[@]}" "game/map.cpp=$line")
    expect fail "$want:
    $bad/game/map.cpp:1" "$line" "$bad" /dev/null
done <<'ROWS'
constexpr int kCapitalTargetedFlag = 260;|kCapitalTargetedFlag=260 is ProgressFlag::CapitalTargeted under a second name
constexpr WORD kCapitalTargeted = 0x104;|kCapitalTargeted=0x104 is ProgressFlag::CapitalTargeted under a second name
constexpr unsigned kTodayDiplomacyUsed = 104u;|kTodayDiplomacyUsed=104u is ProgressFlag::DiplomacyUsedToday under a second name
ROWS

# The building kinds and the command bar's ids have one home each; another name for one of them
# fails, whether it is a number under a name that says what it is or the home's own name or enum.
kind_homes=(data/base_table.h='enum class BuildingKind : BYTE {' 'data/base_table.h=    Headquarters = 0,'
    'data/base_table.h=    Airfield = 1,' 'data/base_table.h=    Port = 2, // seaplanes berth here'
    'data/base_table.h=    SpecialWorks = 9,' 'data/base_table.h=    Count = 13,' 'data/base_table.h=    None = Count,'
    'data/base_table.h=};' 'data/base_table.h=inline constexpr WORD kAirfieldSlot = kindByte(BuildingKind::Airfield);'
    'strategy/command_bar.h=inline constexpr WORD kCmdTacResume = 114;'
    'strategy/command_bar.h=inline constexpr WORD kCmdStrDeploy = 119;')
while IFS='|' read -r line want text; do
    case=$((${case:-0} + 1))
    aliases=$(tree "aliases$case" "${kind_homes[@]}" "command/orders.cpp=$line")
    expect "$want" "$text" "$line beside the homes" "$aliases" /dev/null
done <<'ROWS'
constexpr BYTE kAirfieldKind = 2;|fail|kAirfieldKind=2 is a building kind under a second name:
constexpr WORD kPortBuilding = 2;|fail|kPortBuilding=2 is a building kind under a second name
constexpr BYTE kBdWorks9 = 0x09;|fail|kBdWorks9=0x09 is a building kind under a second name
constexpr BuildingKind kHarbour = BuildingKind::Port;|fail|kHarbour=BuildingKind::Port is a building kind
constexpr BYTE kPortKind = kindByte(BuildingKind::Port);|fail|is a building kind under a second name
constexpr int kResume = 114;|fail|kResume=114 is kCmdTacResume of the command bar under a second name
constexpr int kProductionCommand = 119;|fail|is kCmdStrDeploy of the command bar
constexpr WORD kDeploy = kCmdStrDeploy;|fail|is kCmdStrDeploy of the command bar
constexpr int kSpritePort = 1;|pass|
constexpr BYTE kNoPort = 2;|pass|
constexpr int kBuildingCount = 9;|pass|
constexpr BYTE kAirfieldKind = 20;|pass|
constexpr WORD kResumeRow = 119;|pass|
constexpr int kMessageTemplate = 114;|pass|
ROWS

# The game's own tree passes with the project's list.
expect pass "" "the game's sources" "$1/Src" "$1/tools/constants-allow.txt"

[[ $failures -eq 0 ]] && echo "check-constants: every case as expected"
exit $((failures > 0))
