#!/usr/bin/env bash
# Sets up, builds and starts Quillora. Builds only the program and its help
# file, not the tests. Notes files live in ~/Quillora (or $QUILLORA_NOTES_DIR);
# extra arguments go to the program (e.g. /CR).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUILLORA_BUILD_DIR:-$here/build}"
"$here/scripts/build.sh" quillora
exec "$build/src/quillora-start" "$@"
