#!/usr/bin/env python3
"""Turns a fine geographic land grid into the strategic map's land mask.

Input: the raw bytes of a pixel-registered grid (1 land, 0 water), rows north first, that covers
the map's longitudes from its west edge eastward all round the globe and at least its latitudes.
Output: the mask text (see content/geography/README.md) on standard output.

usage: landmask.py GRID.bin COLUMNS ROWS STEP GRID_NORTH WEST NORTH SOUTH MAP_COLUMNS MAP_ROWS ISLANDS.tsv

ISLANDS.tsv lists small islands (longitude, latitude, name; tab-separated, "#" comments) whose
cells get at least a scrap of land.
"""
import math
import sys


def mercator(lat_degrees):
    return math.log(math.tan(math.pi / 4 + math.radians(lat_degrees) / 2))


def latitude(ordinate):
    return math.degrees(2 * math.atan(math.exp(ordinate)) - math.pi / 2)


def level(fraction):
    # Only wholly dry or wholly wet cells get the end values, so that a cell holding a scrap of
    # land (a small island) or of water (a narrow strait) still shows it.
    if fraction <= 0.0:
        return 0
    if fraction >= 1.0:
        return 15
    return min(14, max(1, int(fraction * 15 + 0.5)))


def encode(digits):
    tokens, literal, i = [], "", 0
    while i < len(digits):
        j = i
        while j < len(digits) and digits[j] == digits[i]:
            j += 1
        if j - i >= 4:
            if literal:
                tokens.append(literal)
                literal = ""
            tokens.append("%s*%d" % (digits[i], j - i))
        else:
            literal += digits[i:j]
        i = j
    if literal:
        tokens.append(literal)
    return " ".join(tokens)


def main(argv):
    if len(argv) != 12:
        sys.exit(__doc__)
    path = argv[1]
    columns, rows = int(argv[2]), int(argv[3])
    step, grid_north = float(argv[4]), float(argv[5])
    west, north, south = float(argv[6]), float(argv[7]), float(argv[8])
    map_columns, map_rows = int(argv[9]), int(argv[10])
    data = open(path, "rb").read()
    if len(data) != columns * rows:
        sys.exit("landmask.py: %s holds %d bytes, not %d x %d" % (path, len(data), columns, rows))
    if columns % map_columns:
        sys.exit("landmask.py: %d grid columns do not divide into %d map columns" % (columns, map_columns))
    per_column = columns // map_columns
    top, bottom = mercator(north), mercator(south)
    out = [
        "# Land mask of the strategic map, made by tools/geography/make-landmask.sh; do not edit.",
        "size %d %d" % (map_columns, map_rows),
        "west %g" % west,
        "north %g" % north,
        "south %g" % south,
    ]
    scraps = set()
    for number, line in enumerate(open(argv[11], encoding="utf-8"), 1):
        line = line.rstrip("\r\n")
        if not line or line.startswith("#"):
            continue
        fields = line.split("\t")
        try:
            longitude, lat = float(fields[0]), float(fields[1])
        except (ValueError, IndexError):
            sys.exit("landmask.py: %s:%d: expected longitude, a tab and latitude" % (argv[11], number))
        column = int(((longitude - west) % 360) / 360 * map_columns)
        row = int((top - mercator(lat)) / (top - bottom) * map_rows)
        if not 0 <= row < map_rows:
            sys.exit("landmask.py: %s:%d: outside the map's latitudes" % (argv[11], number))
        scraps.add((column, row))
    for r in range(map_rows):
        lat_top = latitude(top + (bottom - top) * r / map_rows)
        lat_bottom = latitude(top + (bottom - top) * (r + 1) / map_rows)
        # the grid rows whose centres lie inside this map row
        first = max(0, math.ceil((grid_north - lat_top) / step - 0.5))
        last = min(rows, max(first + 1, math.ceil((grid_north - lat_bottom) / step - 0.5)))
        sums = [0] * map_columns
        for g in range(first, last):
            row = data[g * columns:(g + 1) * columns]
            for c in range(map_columns):
                sums[c] += sum(row[c * per_column:(c + 1) * per_column])
        samples = (last - first) * per_column
        levels = [level(s / samples) for s in sums]
        for c in range(map_columns):
            if (c, r) in scraps:
                levels[c] = max(levels[c], 1)
        out.append(encode("".join("%X" % v for v in levels)))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main(sys.argv)
