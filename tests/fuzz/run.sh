#!/usr/bin/env bash
# Builds the libFuzzer targets with address and undefined-behaviour sanitizers in their
# own build directory and runs each from a copy of its seed corpus (tests/fuzz/corpus/
# <target>), so the repository is never written. Fails on the first crash, printing the
# crashing input as hex and base64.
#
#   tests/fuzz/run.sh [build dir]                    the check CI runs: a fixed seed and a
#                                                    fixed number of runs per target, so one
#                                                    commit always gets the same verdict
#   tests/fuzz/run.sh --explore [seconds] [build dir]  open-ended search, a random seed and
#                                                    a time limit per target (default 60 s):
#                                                    run it before submitting a change
set -euo pipefail
cd "$(dirname "$0")/../.."

explore=0
seconds=60
if [ "${1:-}" = "--explore" ]; then
  explore=1
  shift
  if [[ "${1:-}" =~ ^[0-9]+$ ]]; then seconds="$1"; shift; fi
fi
build="${1:-${FUZZ_BUILD_DIR:-build/fuzz}}"
jobs="${FUZZ_JOBS:-2}"
targets=(key_decoder_fuzz typed_utf8_fuzz line_editor_fuzz integer_reader_fuzz renderer_fuzz
         sortbench_fuzz movecount_fuzz)
# Runs per target in the fixed check: about ten seconds each on a 2-core machine.
declare -A runs=([key_decoder_fuzz]=200000 [typed_utf8_fuzz]=200000 [line_editor_fuzz]=100000
                 [integer_reader_fuzz]=80000 [renderer_fuzz]=15000 [sortbench_fuzz]=4000
                 [movecount_fuzz]=3000)

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_FUZZERS=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
for target in "${targets[@]}"; do
  corpus="$work/$target/corpus"
  artifacts="$work/$target/artifacts"
  mkdir -p "$corpus" "$artifacts"
  if [ -d "tests/fuzz/corpus/$target" ]; then cp -r "tests/fuzz/corpus/$target/." "$corpus/"; fi
  if [ "$explore" -eq 1 ]; then
    run=()
    limit=(-max_total_time="$seconds")
    echo "=== $target: ${seconds}s, random seed"
  else
    # No corpus reloads (timed) and no dictionary from compared values (addresses among
    # them, which move from run to run): the same inputs in the same order every time.
    limit=(-seed=1 -runs="${runs[$target]}" -reload=0 -use_cmp=0)
    # Some coverage depends on where things are in memory: the same layout every run.
    run=()
    if setarch "$(uname -m)" -R true 2>/dev/null; then run=(setarch "$(uname -m)" -R); fi
    echo "=== $target: ${runs[$target]} runs, seed 1"
  fi
  if ! "${run[@]}" "$build/tests/fuzz/$target" "${limit[@]}" -timeout=20 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" 2>"$work/$target/log"; then
    failed=1
  fi
  # The last status line (executions, coverage, features) and the final statistics.
  grep -E '^#[0-9]+' "$work/$target/log" | tail -n 1 || true
  grep -E '^stat::(number_of_executed_units|new_units_added|peak_rss_mb)' "$work/$target/log" || true
  for input in "$artifacts"/*; do
    [ -e "$input" ] || continue
    failed=1
    echo "--- $target failed; its log:"
    tail -n 60 "$work/$target/log"
    echo "--- crashing input $(basename "$input") ($(wc -c <"$input") bytes), hex:"
    od -An -tx1 -v "$input" | head -n 200
    echo "--- base64:"
    base64 -w 0 "$input"
    echo
  done
done
if [ "$failed" -ne 0 ]; then
  echo "fuzzing found a fault" >&2
  exit 1
fi
echo "fuzzing: no faults"
