#!/usr/bin/env bash
# Fails when a module of the game keeps file-scope state and registers no reset for it
# (Src/shell/state_resets.h). It reads the symbol tables of the library's compiled objects: a
# variable in a writable data section (.bss, .data, thread-local) is state, whether it lies at
# namespace scope, in an anonymous namespace or inside a function (a constant, named kName, is not,
# though one made at start-up lies there too); a module registers when its object calls
# StateReset's constructor. A variable that needs no reset (a registration of its own
# kind, a table built once from constants) is listed in the exemption list with its reason; a line
# there that no longer matches a variable fails too, so that the list cannot outlive its reasons.
# The platform layer is left out: the headless backend puts its own state back.
#
# Usage: tools/check-state-resets.sh exemption-list object... | @file-listing-objects
set -euo pipefail
cd "$(dirname "$0")/.."

exec python3 - "$@" <<'PY'
import fnmatch, os, re, subprocess, sys

exempt_path, args = sys.argv[1], sys.argv[2:]
objects = []
for arg in args:
    if arg.startswith("@"):
        with open(arg[1:], encoding="utf-8") as f:
            objects += [line.strip() for line in f if line.strip()]
    else:
        objects.append(arg)

errors = []
exempt = []  # (line number, file pattern, name pattern)
for n, line in enumerate(open(exempt_path, encoding="utf-8"), 1):
    text = line.strip()
    if not text or text.startswith("#"):
        continue
    m = re.fullmatch(r"(\S+)\s+(\S+)\s+#\s*(\S.*)", text)
    if not m:
        errors.append(f"{exempt_path}:{n}: expected 'Src/module.cpp variable  # reason' (either may be a pattern)")
        continue
    exempt.append((n, m.group(1), m.group(2)))

def module_of(obj):
    # .../CMakeFiles/<target>.dir/<folder>/<name>.cpp.o holds Src/<folder>/<name>.cpp.
    # The build may name the objects through "./" (qorv.dir/./shell/x.cpp.o).
    m = re.search(r".*\.dir/(.+)\.o$", obj)
    return "Src/" + os.path.normpath(m.group(1) if m else os.path.basename(obj)[:-2])

def short_name(symbol):
    # The variable's own name: "(anonymous namespace)::gPick" and "f(int)::table" give gPick and table.
    name = re.sub(r"\[abi:[^]]*\]", "", symbol)
    depth, cut = 0, 0
    for i, c in enumerate(name):
        if c in "(<":
            depth += 1
        elif c in ")>":
            depth -= 1
        elif depth == 0 and name.startswith("::", i):
            cut = i + 2
    return name[cut:]

STATE_SECTION = re.compile(r"^\.(bss|data|tbss|tdata)(\.|$)")
used = set()
modules_with_state = 0
registered = 0
for obj in sorted(objects):
    module = module_of(obj)
    if module.startswith("Src/platform/"):
        continue
    table = subprocess.run(["objdump", "-tC", obj], capture_output=True, text=True, check=True).stdout
    state, registers = [], False
    for line in table.splitlines():
        if "\t" not in line:
            continue
        head, tail = line.split("\t", 1)
        fields = head.split()
        section = fields[-1] if fields else ""
        symbol = tail.split(" ", 1)[1] if " " in tail else ""
        symbol = symbol.removeprefix(".hidden ")
        if section == "*UND*" and symbol.startswith("StateReset::StateReset("):
            registers = True
            continue
        if " O " not in head + " " or not STATE_SECTION.match(section):
            continue
        if section.startswith(".data.rel.ro") or "DW.ref." in section or symbol.startswith("guard variable"):
            continue
        # The compiler's own (the sanitizers' descriptions of globals and types): reserved names.
        if symbol.startswith("__"):
            continue
        name = short_name(symbol)
        # A kName is a constant by the project's naming; one whose constructor runs at start-up (a
        # registration, a table made from constant text) lies in writable data all the same.
        if re.match(r"k[A-Z]", name):
            continue
        hit = [n for n, fp, np in exempt if fnmatch.fnmatchcase(module, fp) and fnmatch.fnmatchcase(name, np)]
        used.update(hit)
        if not hit:
            state.append(name)
    if state:
        modules_with_state += 1
    if registers:
        registered += 1
    elif state:
        errors.append(f"{module}: file-scope state ({', '.join(sorted(set(state)))}) and no StateReset registration")

for n, fp, np in exempt:
    if n not in used:
        errors.append(f"{exempt_path}:{n}: '{fp} {np}' matches no variable; remove the line")

if errors:
    print("\n".join(errors))
    print("Register the module's reset beside its state (Src/shell/state_resets.h), or list a variable "
          f"that needs none in {exempt_path} with the reason.")
    sys.exit(1)
print(f"state resets: {modules_with_state} modules keep file-scope state, {registered} register a reset "
      f"({len(exempt)} exemption lines)")
PY
