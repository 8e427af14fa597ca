#!/usr/bin/env bash
# Checks that every include in the source tree runs down the layer table of
# docs/ARCHITECTURE-notes.md ("The map"): a file in one module may include
# its own module's headers and those of the modules its row allows; Qt
# headers only where the row's Qt column says yes. Then checks the checker:
# a small tree with an include that runs up the layers must be refused.
# Usage: include_layers_test.sh SOURCE_DIR
set -uo pipefail
root="$1"
table="$root/docs/ARCHITECTURE-notes.md"

check_tree() {  # check_tree SRC_DIR: prints every include the table refuses; fails when any
  /usr/bin/env python3 - "$table" "$1" <<'PY'
import os, re, sys
table, src = sys.argv[1], sys.argv[2]
rows = {}
for line in open(table, encoding="utf-8"):
    cells = [c.strip() for c in line.strip().strip("|").split("|")]
    if len(cells) != 4 or not re.fullmatch(r"`[^`]+`", cells[0]):
        continue
    rows[cells[0].strip("`")] = (cells[2], cells[3] == "yes")
if not rows:
    sys.exit("no layer table in " + table)

def allowed(module, seen=()):
    text = rows[module][0]
    if text == "everything":
        return set(rows)
    names = set(re.findall(r"`([^`]+)`", text))
    unknown = names - set(rows)
    if unknown:
        sys.exit(f"row {module} names unknown modules {sorted(unknown)}")
    if "and what it may include" in text:
        for n in list(names):
            if n not in seen:
                names |= allowed(n, seen + (module,))
    return names

def module_of(path):  # path relative to src, without leading ./
    best = None
    for m in rows:
        if path == m or path.startswith(m + "/"):
            if best is None or len(m) > len(best):
                best = m
    return best

faults = []
for dirpath, _, files in os.walk(src):
    for f in files:
        if not f.endswith((".cpp", ".h")):
            continue
        rel = os.path.relpath(os.path.join(dirpath, f), src)
        here = module_of(rel)
        if here is None:
            faults.append(f"{rel}: in no module of the table")
            continue
        may = allowed(here) | {here}
        for n, line in enumerate(open(os.path.join(dirpath, f), encoding="utf-8", errors="replace"), 1):
            m = re.match(r'\s*#\s*include\s*([<"])([^>"]+)[>"]', line)
            if not m:
                continue
            target = m.group(2)
            if m.group(1) == "<":
                if re.match(r"Q[A-Za-z]", target) and not rows[here][1]:
                    faults.append(f"{rel}:{n}: Qt header <{target}> in {here}, whose row says no Qt")
                continue
            there = module_of(target.replace("/internal/", "/"))
            if there is None:
                continue  # a header beside the file, named without its folder
            if there not in may:
                faults.append(f"{rel}:{n}: {here} includes {target} ({there}), which its row does not allow")
for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
PY
}

failures=0
if out="$(check_tree "$root/src")"; then
  echo "ok: every include in src/ runs down the layer table"
else
  echo "FAILED: includes the layer table does not allow:"; echo "$out"; failures=$((failures + 1))
fi

# The checker itself: an include up the layers, sideways, and a Qt header in
# a module without Qt must each be refused; a downward include must pass.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/platform/base" "$work/platform/store" "$work/framework" "$work/windows"
echo '#include "platform/base/Status.h"' > "$work/framework/Down.cpp"
if ! check_tree "$work" >/dev/null; then echo "FAILED: a downward include is refused"; failures=$((failures + 1)); fi
for bad in 'platform/store/Up.cpp|#include "framework/FileManager.h"' \
           'platform/store/Side.cpp|#include "platform/picture/Picture.h"' \
           'framework/Qt.cpp|#include <QWidget>' \
           'framework/UpToWindows.cpp|#include "windows/Main.h"'; do
  file="${bad%%|*}"; text="${bad#*|}"
  echo "$text" > "$work/$file"
  if check_tree "$work" >/dev/null; then
    echo "FAILED: the checker lets through $file: $text"; failures=$((failures + 1))
  else
    echo "ok: the checker refuses $file: $text"
  fi
  rm "$work/$file"
done
exit $((failures > 0))
