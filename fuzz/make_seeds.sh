#!/usr/bin/env bash
# Makes each fuzzer's seeds from the content build's own files (the prepared saves, the tables, a
# scenario, the pictures and movies, the containers' entries) and the few small files kept beside
# this script, so that a fuzzer starts from what the game reads rather than from nothing: a save
# fuzzed from empty bytes never gets past its first sections. A fuzzer that reads its first bytes
# as a choice (the reader, a size) gets them before the file.
# Usage: make_seeds.sh DATA_DIR REDER FORCE_FILE_SEEDS OUT_DIR FUZZER...
# (FORCE_FILE_SEEDS is the program that writes the prepared games' forces as formation files.)
# OUT_DIR is made afresh, with a folder for every fuzzer named, empty where none of the files fits.
set -euo pipefail
data=$1 reder=$2 forces=$3 out=$4
shift 4
game=$data/game
here=$(dirname "$0")
kept=$here/seeds

rm -rf "$out"
for fuzzer in "$@"; do mkdir -p "$out/$fuzzer"; done
# seed FUZZER FILE [BYTES]: the file, after the bytes when given (printf's octal escapes).
seed() {
    local fuzzer=$1 file=$2 bytes=${3-}
    [ -d "$out/$fuzzer" ] || { echo "make_seeds.sh: no fuzzer $fuzzer" >&2; exit 1; }
    { printf "$bytes"; cat "$file"; } >"$out/$fuzzer/$(basename "$file")"
}
# entry FILE N: entry N of a container, extracted into a scratch folder.
scratch=$out/.entries
entry() {
    local folder
    folder=$scratch/$(basename "$1")
    [ -d "$folder" ] || "$reder" x "$1" "$folder" >/dev/null
    printf '%s/%04d.bin' "$folder" "$2"
}

# The first byte modulo 11 picks the reader.
seed data_readers_fuzz "$game/UNITDATA.KTQ" '\000'
seed data_readers_fuzz "$game/ARMDATA1.KTQ" '\001'
seed data_readers_fuzz "$game/ARMDATA2.KTQ" '\002'
seed data_readers_fuzz "$game/LAND.KTQ" '\003'
seed data_readers_fuzz "$game/TACMAP.KTQ" '\004'
seed data_readers_fuzz "$game/defname.ktq" '\005'
seed data_readers_fuzz "$game/WORLD.MAP" '\006'
seed data_readers_fuzz "$game/WORLD.mov" '\007'
seed data_readers_fuzz "$game/scen002.scn" '\010'
seed data_readers_fuzz "$data/MANIFEST.txt" '\011'
for track in track02 track11; do seed data_readers_fuzz "$data/music/$track.ogg" '\012'; done

# The first byte picks the scenario's rule and how many bytes are read at a time.
seed deploy_script_fuzz "$game/normdipl.txt" '\001'
seed deploy_script_fuzz "$game/ensyuu1.txt" '\011'

# A scenario's deployment script as its source holds it, with a comment that leaves a base empty.
seed garrison_reasons_fuzz "$here/../content/scripts/normdipl.txt"

for picture in "$data"/res/*.bmp; do seed dib_reader_fuzz "$picture"; done
for icon in "$data"/res/*.ico "$data"/res/*.cur; do seed icon_file_fuzz "$icon"; done

# Two of the ending's streams and its staff roll.
for n in 16 17 25; do seed ending_stream_fuzz "$(entry "$game/ending.ktq" "$n")"; done

# An even first byte: event source to assemble; an odd one: an event file, listed and assembled back.
seed event_assembler_fuzz "$here/../content/events/story/monthly.evs" '\000'
seed event_assembler_fuzz "$game/scen002.evt" '\001'
for events in scen002 scen005 taiman; do seed event_script_fuzz "$game/$events.evt"; done

# The first byte is the target's size.
seed full_width_text_fuzz "$game/scen002.msg" '\050'

seed input_script_fuzz "$game/PAL.KTQ"
seed input_script_fuzz "$kept/play.txt"
seed media_files_fuzz "$game/AviFile/Ta003.AVI"
seed profile_fuzz "$kept/qorv.ini"
seed window_settings_fuzz "$kept/qorv.ini"

for container in HQMARK.KTQ PAL.KTQ HQSIZE.KTQ weather.KTQ; do seed reder_archive_fuzz "$game/$container"; done
# The first two bytes are the output's limit; a container's packed entries follow its header.
seed run_length_fuzz "$game/HQMARK.KTQ" '\377\037'

for save in tacbattle autobattle shipyard scen002; do seed save_file_fuzz "$game/$save.ktq"; done
# The prepared games' fleets, corps and troops, as the formation file holds them.
[ -d "$out/force_file_fuzz" ] || { echo "make_seeds.sh: no fuzzer force_file_fuzz" >&2; exit 1; }
mkdir -p "$out/.forces"
QORV_DSTPATH=$out/.forces "$forces" "$data" "$out/force_file_fuzz" tacbattle.ktq autobattle.ktq shipyard.ktq >/dev/null
rm -rf "$out/.forces"

# A hull of each class (carrier, battleship, cruiser, destroyer, submarine) with its class's shape
# patterns (the groups of hullPictureGroup, shipyard/design_parts.cpp), and between them a record
# of no parts (every byte 255), as design_hull_fuzz reads an input of a whole entry's size; and a
# byte too short to patch anything, which leaves the fuzzer's own small hull with its parts whole (a
# shorter input is a list of patches over it).
hull() {
    local kind=$1 group=$2 file
    file=$out/design_hull_fuzz/hull$kind
    [ -d "$out/design_hull_fuzz" ] || { echo "make_seeds.sh: no fuzzer design_hull_fuzz" >&2; exit 1; }
    { cat "$(entry "$game/hlg55.ktq" "$kind")"; head -c 3120 /dev/zero | tr '\0' '\377'
      cat "$(entry "$game/bit_pat.ktq" "$group")"; } >"$file"
}
hull 2 3
hull 10 0
hull 18 1
hull 24 2
hull 30 4
printf '\000' >"$out/design_hull_fuzz/sound_hull"

for texts in scen002 taiman; do seed text_table_fuzz "$game/$texts.msg"; done
seed tube_pictures_fuzz "$(entry "$game/hlg_ship.ktq" 65)"

rm -rf "$scratch"
