#!/usr/bin/env bash
# Builds the programs and the benchmarks (RelWithDebInfo) and prints one table of every
# figure: its target, what was measured here, and whether it was met. About three minutes;
# the measurements run one after another, since each wants the machine to itself.
#   bench/run.sh [BUILD_DIR]        (default: build/bench)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/bench}"

cmake --preset default -B "$build" -DBUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j2 --target sortbench movecount bytes_bench tear_probe terminal_bench render_bench \
  >/dev/null

rows=$(mktemp)
trap 'rm -f "$rows"' EXIT

"$build/bench/bytes_bench" >>"$rows"
"$build/bench/tear_probe" >>"$rows"
"$build/bench/render_bench" --benchmark_format=csv --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true 2>/dev/null |
  awk -F, '$1 ~ /_median"?$/ {
      name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
      what = "one-cell change"
      if (name == "BM_FullScreenChange") what = "full-screen change"
      if (name == "BM_FullScreenToBox") what = "full screen cleared to a box and back"
      full = name != "BM_OneCellChange"
      printf "ROW|render cost in process: diff and encode, %s|%s|%.2f us per frame|%s\n", what,
             full ? "< 100 us" : "-", $3 / 1000, full ? ($3 < 100000 ? "yes" : "no") : "-"
    }' >>"$rows"
"$build/bench/terminal_bench" >>"$rows"

echo "| figure | target | measured | met? |"
echo "| --- | --- | --- | --- |"
grep '^ROW|' "$rows" | cut -d'|' -f2- | sed 's/|/ | /g; s/^/| /; s/$/ |/'
