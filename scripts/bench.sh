#!/usr/bin/env bash
# Builds and runs every benchmark. Pass --benchmark_filter=... to pick some.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUILLORA_BUILD_DIR:-$here/build}"
"$here/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
for b in "$build"/bench/*_bench; do
  [ -x "$b" ] && "$b" "$@"
done
