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
# The desktop suite drives the real program with real X input under a window
# manager; on a heavily loaded machine a case still fails now and then (about
# one whole run in ten under full load). A test that fails runs once more, and
# ctest's output names it (its failed try is printed too); a test that fails
# twice fails the run.
ctest --output-on-failure --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}" --timeout 600 \
  --repeat until-pass:2
