#!/usr/bin/env python3
"""Puts every port of content/world/bases.tsv where a fleet can sail in.

A fleet's route may end only on a cell whose 2 x 2 block the movement map opens, so a port that
stands on a closed block could never be reached. Each such port is moved to the cell nearest its
longitude and latitude that lies in an open block, has land in it and counts as coast in the mask
(with its necks mended, as the content makers read it: mkdata reads and checks the necks' table and
names the cells), holds no other base, and lies at most REACH cells from that place. Ports already
on open blocks keep their cells. The bases are taken in number order, so a run gives the same table
every time.

usage: place-ports.py [--mkdata PROGRAM] WORLD.MAP [CONTENT_DIR]
  PROGRAM     mkdata (default: the one of the build that made WORLD.MAP, <build>/bin/mkdata)
  WORLD.MAP   the movement map as mkdata makes it (<build>/data/game/WORLD.MAP)
  CONTENT_DIR the content folder (default: the one beside this script's tools folder)
The table is rewritten in place; each moved port is listed on standard output.
"""
import math
import os
import subprocess
import sys

REACH = 5  # cells, in x and in y, from the place's own point on the map


def read_mask(path):
    fields, rows = {}, []
    for line in open(path, encoding="ascii"):
        line = line.rstrip("\n")
        if not line or line.startswith("#"):
            continue
        key = line.split(" ", 1)[0]
        if key in ("size", "west", "north", "south"):
            fields[key] = line.split(" ", 1)[1]
            continue
        row = []
        for token in line.split():
            if "*" in token:
                digit, count = token.split("*")
                row += [int(digit, 16)] * int(count)
            else:
                row += [int(c, 16) for c in token]
        if len(row) != 800:
            sys.exit("%s: a row of %d cells" % (path, len(row)))
        rows.append(row)
    if len(rows) != 400:
        sys.exit("%s: %d rows" % (path, len(rows)))
    return rows, float(fields["west"]), float(fields["north"]), float(fields["south"])


def mend_necks(mask, mkdata, content):
    """Makes the necks wholly land, as the content makers read the mask: mkdata names them."""
    run = subprocess.run([mkdata, "--necks", content], stdout=subprocess.PIPE, text=True)
    if run.returncode != 0:
        sys.exit("%s --necks %s failed" % (mkdata, content))
    for line in run.stdout.splitlines():
        x, y = line.split("\t")
        mask[int(y)][int(x)] = 15


def mercator(lat):
    return math.log(math.tan(math.pi / 4 + math.radians(lat) / 2))


def main():
    args = sys.argv[1:]
    mkdata = None
    if args[:1] == ["--mkdata"] and len(args) >= 2:
        mkdata, args = args[1], args[2:]
    if len(args) not in (1, 2):
        sys.exit(__doc__)
    move_map = open(args[0], "rb").read()
    if len(move_map) != 10000:
        sys.exit("%s: %d bytes, not 10000" % (args[0], len(move_map)))
    if mkdata is None:
        mkdata = os.path.join(os.path.dirname(os.path.abspath(args[0])), "..", "..", "bin", "mkdata")
    content = args[1] if len(args) == 2 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
    mask, west, north, south = read_mask(os.path.join(content, "geography", "landmask.txt"))
    mend_necks(mask, mkdata, content)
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
