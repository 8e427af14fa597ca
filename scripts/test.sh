#!/usr/bin/env bash
# Sets up, builds and runs every test (headless). Exits non-zero when any fails.
# Parallel jobs: $CMAKE_BUILD_PARALLEL_LEVEL for the build and
# $CTEST_PARALLEL_LEVEL for the tests, else one per core.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUILLORA_BUILD_DIR:-$here/build}"
"$here/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}" --timeout 600
