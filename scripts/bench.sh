#!/usr/bin/env bash
# Builds and runs every benchmark, then prints a summary table: each case of
# ours next to the plain SQLite query that reads the same rows, and their
# ratio. Extra arguments go to every benchmark (--benchmark_filter=... picks
# some). The notes files the benchmarks generate (several hundred MB) are kept
# in $QUILLORA_BENCH_DIR (default <build>/bench/notes, so that they go with the
# build tree and never fill the temp folder) and reused by later runs.
#
# The cases that pair with a plain query run three times each (the summary
# takes the median); every case runs for at least 0.1 s of CPU time.
# QUILLORA_BENCH_FINDBY_5M=1 adds the Find By cases on a file of 5 000 000
# notes (made once, about 1.5 GB; several minutes more), e.g.
#   QUILLORA_BENCH_FINDBY_5M=1 scripts/bench.sh --benchmark_filter=FindBy/5000000
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUILLORA_BUILD_DIR:-$here/build}"
"$here/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
export QUILLORA_BENCH_DIR="${QUILLORA_BENCH_DIR:-$build/bench/notes}"
results="$build/bench/results"
mkdir -p "$results"
rm -f "$results"/*.csv
for b in "$build"/bench/*_bench; do
  [ -x "$b" ] || continue
  name="$(basename "$b")"
  args=(--benchmark_min_time=0.1)
  case "$name" in
    browse_bench | store_bench | recordprocess_bench)
      args+=(--benchmark_repetitions=3 --benchmark_report_aggregates_only=true
        --benchmark_out="$results/$name.csv" --benchmark_out_format=csv)
      ;;
  esac
  "$b" "${args[@]}" "$@"
done
echo
echo "Summary: CPU time per case in microseconds (median of three runs). list: the list as the"
echo "program drives it; view: the same reads on the view alone; plain: the plain SQLite query that"
echo "reads the same rows. list's own: of the time the list takes beyond the plain query, the share"
echo "that the view's reads do not account for (the list's rows, display and step limits)."
awk -F, -f "$here/scripts/bench-summary.awk" "$results"/*.csv
