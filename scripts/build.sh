#!/usr/bin/env bash
# Sets up the machine (scripts/setup.sh), then configures and builds Quillora
# into build/ (or $QUILLORA_BUILD_DIR). With target names, builds only those
# (scripts/run.sh builds just the program); without, everything: the
# program, every test program and the benchmarks.
# Parallel jobs: $CMAKE_BUILD_PARALLEL_LEVEL, else one per core.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUILLORA_BUILD_DIR:-$here/build}"
"$here/scripts/setup.sh"
if [ ! -f "$build/build.ninja" ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "${targets[@]}"
