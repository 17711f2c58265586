#!/usr/bin/env python3
"""Puts every port of content/world/bases.tsv where a fleet can sail in.

A fleet's route may end only on a cell whose 2 x 2 block the movement map opens, so a port that
stands on a closed block could never be reached. Each such port is moved to the cell nearest its
longitude and latitude that lies in an open block, has land in it and counts as coast in the land
mask as the content makers read it (its necks mended: mkdata --mask prints it, read and checked by
mkdata's own reader), holds no other base, and lies at most REACH cells from that place. Ports
already on open blocks keep their cells. The bases are taken in number order, so a run gives the
same table every time. The build runs it with its own mkdata and a movement map it makes from the
content (cmake --build BUILD --target place_ports).

usage: place-ports.py --mkdata PROGRAM WORLD.MAP CONTENT_DIR
  PROGRAM     the build's mkdata, which reads the land mask of CONTENT_DIR
  WORLD.MAP   the movement map mkdata makes from CONTENT_DIR (mkdata --only movemap)
  CONTENT_DIR the content folder whose world/bases.tsv is placed
The table is rewritten in place; each moved port is listed on standard output.
"""
import math
import os
import subprocess
import sys

REACH = 5  # cells, in x and in y, from the place's own point on the map


def land_mask(mkdata, content):
    """The land mask of CONTENT_DIR as the makers read it, through mkdata's own reader: its rows of
    cells (land in fifteenths, north first) and its west, north and south edges."""
    run = subprocess.run([mkdata, "--mask", content], stdout=subprocess.PIPE, text=True)
    if run.returncode != 0:
        sys.exit("%s --mask %s failed" % (mkdata, content))
    lines = run.stdout.splitlines()
    edges = dict(line.split(" ") for line in lines[:3])
    rows = [[int(c, 16) for c in line] for line in lines[3:]]
    return rows, float(edges["west"]), float(edges["north"]), float(edges["south"])


def mercator(lat):
    return math.log(math.tan(math.pi / 4 + math.radians(lat) / 2))


def main():
    args = sys.argv[1:]
    if len(args) != 4 or args[0] != "--mkdata":
        sys.exit(__doc__)
    mkdata, move_map_file, content = args[1:]
    move_map = open(move_map_file, "rb").read()
    if len(move_map) != 10000:
        sys.exit("%s: %d bytes, not 10000" % (move_map_file, len(move_map)))
    mask, west, north, south = land_mask(mkdata, content)
    top, bottom = mercator(north), mercator(south)

    def level(x, y):
        return mask[min(max(y, 0), 399)][x % 800]

    def coast(x, y):
        if level(x, y) == 0:
            return False
        return level(x, y) < 15 or any(
            level(x + dx, y + dy) < 15 for dx in (-1, 0, 1) for dy in (-1, 0, 1))

    def open_block(x, y):
        if not 0 <= y < 400:
            return False
        c, r = (x % 800) // 2, y // 2
        return move_map[r * 50 + c // 8] & (0x80 >> (c % 8)) != 0

    table = os.path.join(content, "world", "bases.tsv")
    lines = open(table, encoding="utf-8").read().split("\n")
    header = None
    bases = []  # (line index, fields)
    for i, line in enumerate(lines):
        if not line or line.startswith("#"):
            continue
        fields = line.split("\t")
        if header is None:
            header = {name: n for n, name in enumerate(fields)}
            continue
        bases.append((i, fields))
    taken = {(int(f[header["x"]]), int(f[header["y"]])) for _, f in bases}

    for i, f in bases:
        x, y = int(f[header["x"]]), int(f[header["y"]])
        if f[header["port"]] != "1" or open_block(x, y):
            continue
        lon, lat = float(f[header["lon"]]), float(f[header["lat"]])
        px = ((lon - west) % 360) * 800 / 360
        py = (top - mercator(lat)) / (top - bottom) * 400
        best = None
        for cy in range(int(py) - REACH, int(py) + REACH + 1):
            for ux in range(int(px) - REACH, int(px) + REACH + 1):
                cx = ux % 800
                if abs(ux - px) > REACH or abs(cy - py) > REACH or (cx, cy) in taken:
                    continue
                if not (open_block(cx, cy) and level(cx, cy) > 0 and coast(cx, cy)):
                    continue
                d = (ux + 0.5 - px) ** 2 + (cy + 0.5 - py) ** 2
                if best is None or (d, cy, cx) < best:
                    best = (d, cy, cx)
        if best is None:
            sys.exit("%s: no coast cell in an open block within %d cells" % (f[header["code"]], REACH))
        _, ny, nx = best
        taken.discard((x, y))
        taken.add((nx, ny))
        f[header["x"]], f[header["y"]] = str(nx), str(ny)
        lines[i] = "\t".join(f)
        print("%s %d,%d -> %d,%d" % (f[header["code"]], x, y, nx, ny))
    open(table, "w", encoding="utf-8").write("\n".join(lines))


if __name__ == "__main__":
    main()
