#!/usr/bin/env bash
# Builds Quillora with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ (or $QUILLORA_ASAN_BUILD_DIR) and runs every test there
# (headless). Any memory error, undefined behaviour or leak of our own fails
# its test; memory that system libraries keep until the process ends is not
# ours (scripts/lsan-suppressions.txt).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUILLORA_ASAN_BUILD_DIR:-$here/build-asan}"
"$here/scripts/setup.sh"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
# (No strict string checks: system libraries hand strndup buffers that end
# without a NUL, which those checks take for overflows.)
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$here/scripts/lsan-suppressions.txt:print_suppressions=0"
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
