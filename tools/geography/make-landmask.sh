#!/bin/sh
# Makes content/geography/landmask.txt, the land mask of the strategic map, from public coastline
# data (GSHHG, low resolution, through GMT) and the small islands of content/geography/islands.tsv.
# Run it by hand when the recipe or the island list changes; the build only reads the file it
# leaves, mending the necks of content/geography/necks.tsv as it reads it (a neck that the new mask
# holds as wholly land already stops the build: drop its line). It installs what it needs on a
# Debian machine.
#
#   tools/geography/make-landmask.sh [OUTPUT]      (OUTPUT defaults to content/geography/landmask.txt)
#
# The map: 800 columns x 400 rows that wrap east-west. Columns are 0.45 degrees of longitude from
# the west edge at 30 W, so the Atlantic seam sits outside the Pacific theatre. Rows follow a
# Mercator projection from 79 N (top edge) to 62 S (bottom edge); with these edges the isthmuses of
# Suez and Panama fall on the map blocks that the game opens and closes as canals.
set -eu

# The fine grid that the cells are averaged from: 18 samples across a cell, a little margin beyond
# the map's rows.
STEP=0.025
GRID_NORTH=81
GRID_SOUTH=-64

here=$(cd "$(dirname "$0")" && pwd)
. "$here/recipe-common.sh"
content=$here/../../content/geography
out=${1:-$content/landmask.txt}

install_missing gmt-gshhg-low

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
EAST=$((WEST + 360))
# 1 on land, 0 in the oceans and lakes (-N ocean/land/lake/island/pond); pixel registration so
# that the samples tile the cells exactly.
gmt grdlandmask -R$WEST/$EAST/$GRID_SOUTH/$GRID_NORTH -I$STEP -r -Dl -N0/1/0/1/0 -Gfine.nc
gmt grd2xyz fine.nc -ZTLc >fine.bin
grid_columns=$(awk "BEGIN { printf \"%d\", 360 / $STEP + 0.5 }")
grid_rows=$(awk "BEGIN { printf \"%d\", ($GRID_NORTH - $GRID_SOUTH) / $STEP + 0.5 }")
python3 "$here/landmask.py" fine.bin "$grid_columns" "$grid_rows" "$STEP" "$GRID_NORTH" \
    "$WEST" "$NORTH" "$SOUTH" "$COLUMNS" "$ROWS" "$content/islands.tsv" >mask.txt
mv mask.txt "$out.part"
mv "$out.part" "$out"
echo "wrote $out"
