#!/usr/bin/env python3
"""The sample points of every base's battle map, and the mask text made from the ones on land.

usage: basemaps.py points BASES.tsv WEST NORTH SOUTH MAP_COLUMNS MAP_ROWS   > points
       basemaps.py mask BASES.tsv LAND_POINTS                              > basemaps.txt

A base's map covers strategic cells x to x + 1 and y to y + 1, 64 x 64 samples at the centres of
32 x 32 parts of each cell. Points are "longitude latitude index" with index = base * 4096 +
row * 64 + column; LAND_POINTS are the points that lie on land. The mask text: a header, then for
each base a line "base CODE X Y" and 64 rows of 16 hex digits (bit 3 of the first digit column 0,
1 land), runs of four or more equal digits written D*N.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from landmask import encode, latitude, mercator  # noqa: E402  the strategic map's projection and runs

SIDE = 64
PER_CELL = 32


def read_bases(path):
    bases = []
    header = None
    for line in open(path, encoding="utf-8"):
        line = line.rstrip("\r\n")
        if not line or line.startswith("#"):
            continue
        fields = line.split("\t")
        if header is None:
            header = fields
            continue
        row = dict(zip(header, fields))
        bases.append((row["code"], int(row["x"]), int(row["y"])))
    return bases


def points(argv):
    bases = read_bases(argv[2])
    west, north, south = float(argv[3]), float(argv[4]), float(argv[5])
    columns, rows = int(argv[6]), int(argv[7])
    top, bottom = mercator(north), mercator(south)
    out = []
    for number, (_, x, y) in enumerate(bases):
        for r in range(SIDE):
            lat = latitude(top + (bottom - top) * (y + (r + 0.5) / PER_CELL) / rows)
            for c in range(SIDE):
                lon = west + 360.0 * (x + (c + 0.5) / PER_CELL) / columns
                lon = (lon + 180.0) % 360.0 - 180.0
                out.append("%.6f %.6f %d" % (lon, lat, number * SIDE * SIDE + r * SIDE + c))
    sys.stdout.write("\n".join(out) + "\n")


def mask(argv):
    bases = read_bases(argv[2])
    land = set()
    for line in open(argv[3]):
        fields = line.split()
        if fields:
            land.add(int(fields[2]))
    out = [
        "# Land of each base's battle map, made by tools/geography/make-basemaps.sh; do not edit.",
        "size %d %d" % (SIDE, SIDE),
    ]
    for number, (code, x, y) in enumerate(bases):
        out.append("base %s %d %d" % (code, x, y))
        for r in range(SIDE):
            digits = ""
            for nibble in range(SIDE // 4):
                value = 0
                for bit in range(4):
                    if number * SIDE * SIDE + r * SIDE + nibble * 4 + bit in land:
                        value |= 8 >> bit
                digits += "%X" % value
            out.append(encode(digits))
    sys.stdout.write("\n".join(out) + "\n")


def main(argv):
    if len(argv) == 8 and argv[1] == "points":
        points(argv)
    elif len(argv) == 4 and argv[1] == "mask":
        mask(argv)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
