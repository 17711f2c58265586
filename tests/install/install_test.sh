#!/usr/bin/env bash
# The game as a player installs it: `cmake --install` into a scratch prefix, the desktop entry and
# icons where the desktop looks, and the installed program run headless from an unrelated folder,
# finding its data beside itself and keeping its settings and saves in the XDG folders, writing
# nothing under the prefix.
# usage: install_test.sh CMAKE BUILD_DIR VERSION
set -euo pipefail
cmake=$1 build=$2 version=$3

tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

for f in bin/qorv share/qorv/game share/qorv/help/qorvwin.html share/qorv/res/220.ico \
    share/applications/qorv.desktop share/icons/hicolor/32x32/apps/qorv.png \
    share/icons/hicolor/256x256/apps/qorv.png; do
    [ -e "$prefix/$f" ] || fail "$f is not installed"
done
[ ! -e "$prefix/share/qorv/icons" ] || fail "the desktop icons are also in the game's data folder"
grep -qx "Exec=$prefix/bin/qorv" "$prefix/share/applications/qorv.desktop" || fail "Exec is not the installed program"
command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is missing (tools/install-deps.sh installs it)"
desktop-file-validate "$prefix/share/applications/qorv.desktop"

# Everything the prefix holds, with sizes and times, to show afterwards that nothing changed there.
listing() { (cd "$prefix" && find . -printf '%p %s %T@\n' | sort); }
before=$(listing)

mkdir -p "$tmp/home" "$tmp/elsewhere" "$tmp/script"
run() {
    (cd "$tmp/elsewhere" && env -u QORV_SRCPATH -u QORV_DSTPATH -u QORV_INI HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" \
        XDG_DATA_HOME="$tmp/data" "$prefix/bin/qorv" "$@")
}

[ "$(run --version)" = "qorv $version" ] || fail "--version does not print qorv $version"
help=$(run --help)
for line in "game data  $prefix/share/qorv/" "saves      $tmp/data/qorv/" "settings   $tmp/config/qorv/qorv.ini"; do
    grep -qF -- "$line" <<<"$help" || fail "--help lacks '$line': $help"
done
# The folders it names are made by the game's first run, not by a look at its options.
[ ! -e "$tmp/config" ] && [ ! -e "$tmp/data" ] || fail "--help made a folder: $(ls "$tmp")"

# The opening movie clicked away (the lines of kOpeningLines in tests/support/game_script.h), the
# opening screen, then the file menu's quit answered yes (the question's left button).
cat >"$tmp/script/run.txt" <<'SCRIPT'
wait 500
click 60 120
wait 500
shot opening.png
key Alt+F
wait 50
key Up
key Return
wait 200
click 414 352
wait 200
SCRIPT
run --headless --script "$tmp/script/run.txt" --log "$tmp/script/run.log" || fail "the installed game failed ($?)"

grep -q " shot .*/opening.png$" "$tmp/script/run.log" || fail "no opening shot in the log: $(cat "$tmp/script/run.log")"
# The quit question comes only from the main window the opening screen shows; a game that did not
# find its data stops before it with an error.
grep -q "^trace question:" "$tmp/script/run.log" || fail "the game never asked to quit: $(cat "$tmp/script/run.log")"
[ "$(head -c 4 "$tmp/script/opening.png" | tail -c 3)" = "PNG" ] || fail "opening.png is not a PNG"

# The regular game started from the opening screen (kNewRegularGameLines): the installed data folder
# holds against its manifest whole, so no file of it is named and the first day's operation comes.
cat >"$tmp/script/new.txt" <<'SCRIPT'
wait 500
click 60 120
wait 500
key Alt+G
wait 100
key Down
key Return
wait 1500
key Return
wait 500
click 677 355
wait 1500
signal TERM
wait 500
SCRIPT
run --headless --script "$tmp/script/new.txt" --log "$tmp/script/new.log" || fail "the installed game's new game failed ($?)"
! grep -q "^message box" "$tmp/script/new.log" || fail "the new game showed a box: $(cat "$tmp/script/new.log")"
grep -q "^trace operation adopted" "$tmp/script/new.log" || fail "the new game did not start: $(cat "$tmp/script/new.log")"
grep -q "^MAINPOSX=" "$tmp/config/qorv/qorv.ini" || fail "no settings in the XDG config folder"
[ -d "$tmp/data/qorv" ] || fail "no player folder in the XDG data folder"
[ "$before" = "$(listing)" ] || fail "the game wrote under its prefix: $(diff <(echo "$before") <(listing) || true)"
# A settings folder that cannot be made (a read-only XDG_CONFIG_HOME without qorv/ in it; the
# superuser writes into any folder, so for him a file stands in the folder's place): the installed
# game still writes nothing beside its program. Its settings hold for the run, which says once that
# they are not kept, and it opens and quits as before.
mkdir -p "$tmp/readonly"
chmod 0555 "$tmp/readonly"
if [ -w "$tmp/readonly" ]; then
    rmdir "$tmp/readonly"
    echo "not a folder" >"$tmp/readonly"
fi
(cd "$tmp/elsewhere" && env -u QORV_SRCPATH -u QORV_DSTPATH -u QORV_INI HOME="$tmp/home" \
    XDG_CONFIG_HOME="$tmp/readonly" XDG_DATA_HOME="$tmp/data" "$prefix/bin/qorv" \
    --headless --script "$tmp/script/run.txt" --log "$tmp/script/unkept.log") 2>"$tmp/script/unkept.err" ||
    fail "the installed game without a settings folder failed ($?): $(cat "$tmp/script/unkept.err")"
[ "$before" = "$(listing)" ] || fail "the game without a settings folder wrote under its prefix: $(diff <(echo "$before") <(listing) || true)"
grep -q "^trace question:" "$tmp/script/unkept.log" || fail "the game without a settings folder never asked to quit"
said=$(cat "$tmp/script/unkept.err" "$tmp/script/unkept.log" | grep -c "settings are not kept" || true)
[ "$said" = 2 ] || fail "not said once on standard error and once in the log ($said): $(cat "$tmp/script/unkept.err")"
[ ! -e "$tmp/readonly/qorv" ] || fail "a settings folder was made in the read-only folder"
[ -z "$(ls -A "$tmp/elsewhere")" ] || fail "the game wrote into the current folder: $(ls -A "$tmp/elsewhere")"
[ -z "$(ls -A "$tmp/home")" ] || fail "the game wrote into the home folder beside the XDG folders"
echo "installed, validated and ran from $prefix"
