#!/bin/sh
# Makes content/geography/basemaps.txt, the land of every base's battle map, from public coastline
# data (GSHHG at high resolution, through GMT). Run it by hand after a change of the recipe or of a
# base's cell in content/world/bases.tsv; the build only reads the file it leaves, and refuses it
# when it no longer matches the bases. It installs what it needs on a Debian machine.
#
#   tools/geography/make-basemaps.sh [OUTPUT]      (OUTPUT defaults to content/geography/basemaps.txt)
#
# A base's battle map covers the 2 x 2 cells of the strategic map from the base's cell right and
# down (the cells on which a click finds the base), 32 x 32 samples a cell, each sample the land or
# water at its centre in the projection of content/geography/landmask.txt.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
. "$here/recipe-common.sh"
content=$here/../../content
out=${1:-$content/geography/basemaps.txt}

install_missing gmt-gshhg-high

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
python3 "$here/basemaps.py" points "$content/world/bases.tsv" "$WEST" "$NORTH" "$SOUTH" "$COLUMNS" "$ROWS" >points.txt
# Keep the samples on land: ocean, lakes and ponds are water, islands in lakes land
# (-N ocean/land/lake/island/pond).
gmt select points.txt -fg -R-180/180/-90/90 -Dh -Ns/k/s/k/s >land.txt
python3 "$here/basemaps.py" mask "$content/world/bases.tsv" land.txt >basemaps.txt
mv basemaps.txt "$out.part"
mv "$out.part" "$out"
echo "wrote $out"
