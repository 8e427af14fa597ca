#!/usr/bin/env bash
# Installs the built program into a temporary prefix as a user would
# (cmake --install BUILD --prefix PREFIX) and checks what a desktop needs of
# it: the program, its starter and its help file where the program looks for
# it, a menu entry that validates and names the installed starter, and the
# icon at the hicolor theme's sizes. Then starts the installed program from
# the menu entry's command line with a fresh HOME and checks that it opens its
# notes in ~/Quillora, as scripts/run.sh does.
# Usage: install_test.sh BUILD_DIR
set -uo pipefail
build="$1"
work="$(mktemp -d)"
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
check() {  # check "what" command...
  local what="$1"; shift
  if "$@" >/dev/null 2>&1; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

png_is() {  # png_is FILE SIZE: a PNG whose header says SIZE x SIZE
  [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || return 1
  [ "$(od -An -tu1 -j16 -N8 "$1" | awk '{print $3*256+$4 "x" $7*256+$8}')" = "$2x$2" ]
}

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAILED: cmake --install"; exit 1; }

check "the program is installed" test -x "$prefix/bin/quillora"
check "the installed program carries no debug information" sh -c "! readelf -S '$prefix/bin/quillora' | grep -q '\.debug_info'"
check "its starter is installed" test -x "$prefix/bin/quillora-start"
check "the help file lies where the program looks for it" test -s "$prefix/share/quillora/notes.chm"
entry="$prefix/share/applications/quillora.desktop"
check "the menu entry is installed" test -f "$entry"
check "the menu entry validates" desktop-file-validate "$entry"
check "the menu entry starts the installed starter" grep -qx "Exec=$prefix/bin/quillora-start" "$entry"
check "the menu entry names the icon" grep -qx "Icon=quillora" "$entry"
for size in 16 22 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/quillora.png"
  check "icon ${size}x${size} is a PNG of that size" png_is "$icon" "$size"
done

# Start it as the menu would: the Exec line, from another folder, fresh HOME.
home="$work/home"
mkdir -p "$home"
exec_line="$(sed -n 's/^Exec=//p' "$entry")"
( cd / && HOME="$home" XDG_CONFIG_HOME="$home/.config" QT_QPA_PLATFORM=offscreen \
    exec $exec_line ) >"$work/program.log" 2>&1 &
pid=$!
for _ in $(seq 1 300); do
  [ -f "$home/Quillora/QVX.db" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
check "the installed program opens its notes in ~/Quillora" test -f "$home/Quillora/QVX.db"
check "the installed program is still running" kill -0 "$pid"

if [ "$failures" -ne 0 ]; then
  cat "$work/program.log"
  exit 1
fi
exit 0
