#!/usr/bin/env bash
# Fails when a file under Src/ includes a header of a higher floor than its own folder's. Each
# folder of Src/ is on one floor; a file may include headers of its own floor and the floors below,
# never above. The few upward includes the game's own cross-calls still need are listed, each with
# its reason, in tools/layers-allow.txt; a line there that no longer matches an upward include fails
# too, so that the list cannot outlive its reasons.
#
# Usage: tools/check-layers.sh [source-root [allow-list]]   (defaults: Src, tools/layers-allow.txt)
set -euo pipefail
cd "$(dirname "$0")/.."
root=${1:-Src}
allow=${2:-tools/layers-allow.txt}

exec python3 - "$root" "$allow" <<'PY'
import os, re, sys

# The floors, lowest first: floor | folders of Src/ on it | what they hold. A new folder goes on
# a floor here before it may hold code.
FLOORS = """
0  | platform    | the operating-system layer
1  | Class shell | window framework, plain services, common popups
2  | data        | the tables, their records and rules
3  | strategy    | the strategic map, and the rules and services every subsystem shares
4  | tactics     | the battle: set-up, turns, combat, its view and the computer's orders
5  | command     | the strategic windows and force organisation
6  | shipyard    | ship design, production, deployment, repair and supply
7  | battleui    | the tactical windows and dialogs
8  | nations     | policy, diplomacy, operations, allies and the computer powers
9  | flow        | events, endings, side modes, movies and reference sheets
10 | game        | what composes every subsystem: the main window, the modes, the day
11 | main.cpp    | the program's entry
"""

floor_of = {}
for line in FLOORS.strip().splitlines():
    number, folders, _ = (part.strip() for part in line.split("|"))
    for folder in folders.split():
        floor_of[folder] = int(number)

def floors_text():
    return "\n".join("    " + l for l in FLOORS.strip().splitlines())

root, allow_path = sys.argv[1], sys.argv[2]
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')

allowed = {}
errors = []
if os.path.exists(allow_path):
    for n, line in enumerate(open(allow_path, encoding="utf-8"), 1):
        text = line.strip()
        if not text or text.startswith("#"):
            continue
        m = re.fullmatch(r"(\S+)\s*->\s*(\S+)\s+#\s*(\S.*)", text)
        if not m:
            errors.append(f"{allow_path}:{n}: expected 'Src/including-file -> included/header.h  # reason'")
            continue
        allowed[(m.group(1), m.group(2))] = n

used = set()
for dirpath, dirnames, filenames in os.walk(root):
    dirnames.sort()
    for name in sorted(filenames):
        if not name.endswith((".h", ".cpp")):
            continue
        path = os.path.join(dirpath, name)
        rel = os.path.relpath(path, root)
        folder = rel.split("/")[0]
        if folder not in floor_of:
            errors.append(f"{path}: folder '{folder}' is on no floor; add it to the table in tools/check-layers.sh")
            continue
        shown = os.path.join(os.path.basename(os.path.normpath(root)), rel)
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = include.match(line)
                if not m:
                    continue
                header = m.group(1)
                target = header.split("/")[0] if "/" in header else folder
                if target not in floor_of:
                    continue  # not a header of the game's folders
                if floor_of[target] <= floor_of[folder]:
                    if (shown, header) in allowed:
                        errors.append(f"{allow_path}:{allowed[(shown, header)]}: '{shown} -> {header}' is "
                                      "no longer upward; remove the line")
                        used.add((shown, header))
                    continue
                if (shown, header) in allowed:
                    used.add((shown, header))
                    continue
                errors.append(f"{shown}:{number}: includes \"{header}\": {folder} (floor {floor_of[folder]}) "
                              f"may not include {target} (floor {floor_of[target]})")

for key, n in sorted(allowed.items(), key=lambda item: item[1]):
    if key not in used:
        errors.append(f"{allow_path}:{n}: '{key[0]} -> {key[1]}' matches no include; remove the line")

if errors:
    print("\n".join(errors))
    print("A file includes its own floor and the floors below:\n" + floors_text())
    print("Move the module to its floor, or let the lower one call up through a function pointer that "
          "the game hands over as the program starts (Src/shell/start_up_hooks.h, "
          "Src/game/hook_hand_over.h; DEVELOPERS.md, Layers).")
    sys.exit(1)
print(f"layers: every include of {root}/ goes down ({len(allowed)} allowed upward includes)")
PY
