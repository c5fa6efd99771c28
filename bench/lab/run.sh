#!/usr/bin/env bash
# The lab's native tools against their targets: builds the `run` preset's sortbench,
# sort_check and sort_growth (in build/run) and prints one Markdown table of
#   - a class of 30 correct method files through sort_check, against the same 30 builds
#     done side by side without any sandbox (and one student against its one build);
#   - the student's loop: an edit of sortbench/sort_methods.h, then the lab guide's one
#     command, against compiling the one unit it changes plus the check alone;
#   - sort_growth on the shipped file: the time to its first row and to its end.
# Each figure is the median of five rounds, the two sides of a comparison interleaved.
# About a minute. The loop edits sortbench/sort_methods.h and puts it back exactly as it
# was, however the script ends.
#   bench/lab/run.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
src=$PWD
build=build/run
readonly rounds=5

cmake --preset run >/dev/null
cmake --build "$build" -j 4 --target sortbench sort_check sort_growth >/dev/null

methods=sortbench/sort_methods.h
if ! git diff --quiet "$methods"; then
  echo "$methods has edits of its own: commit or stash them first (the loop edits it)" >&2
  exit 2
fi
work=$(mktemp -d)
cp "$methods" "$work/sort_methods.h.orig"
# Its text as it was, written in place (same file, a new time: the next build sees it).
restore() { cat "$work/sort_methods.h.orig" >"$methods"; }
trap 'restore; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM HUP

seconds_since() { awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", b - a }'; }
median() { printf '%s\n' "$@" | sort -g | sed -n "$(((${#} + 1) / 2))p"; }
# The median of the rounds with their least and greatest: "1.24 s (1.20 to 1.31)".
spread() {
  local sorted
  sorted=$(printf '%s\n' "$@" | sort -g)
  echo "$(median "$@") s ($(head -1 <<<"$sorted") to $(tail -1 <<<"$sorted"))"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
at_most() { awk -v r="$1" -v t="$2" 'BEGIN { print (r <= t ? "yes" : "no") }'; }
row() { echo "| $1 | $2 | $3 | $4 |"; }

# The build's compiler and flags, as the checker takes them (lab/sort_check/CMakeLists.txt).
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
cxx=$(cache CMAKE_CXX_COMPILER)
flags=$(cache CMAKE_CXX_FLAGS)
runner_main=$src/$build/lab/sort_check/libsort_runner_main.a
sort_check=$build/lab/sort_check/sort_check

# One student's build as the checker does it (compile_sandbox.cpp's PreprocessArgs and
# CompileArgs), in folder $1 holding student.h, without any sandbox.
build_one() {
  # shellcheck disable=SC2086 # the flags are words
  "$cxx" $flags -std=c++20 -E -P -w -I"$src" "$1/student.h" -o "$1/student.ii" &&
    "$cxx" $flags -std=c++20 -O1 -w -fmax-errors=20 -static -I"$src" \
      "-DSORTBENCH_METHODS_HEADER=\"$1/student.h\"" "$src/lab/sort_check/student_unit.cpp" \
      "$runner_main" -o "$1/runner"
}
export -f build_one
export cxx flags src runner_main

# A correct method file: the reference sorts as a student's file.
correct="$work/correct.h"
{
  printf '#pragma once\n#include <utility>\nnamespace sortbench {\n'
  awk '/^template <class Element>/ && !from { from = 1 } /^\/\/ The same names and order/ { exit }
       from' tests/sort_check/reference_sorts.h
  printf '}  // namespace sortbench\n'
} >"$correct"
class=()
for i in $(seq -w 1 30); do
  cp "$correct" "$work/s$i.h"
  class+=("$work/s$i.h")
  mkdir -p "$work/build/s$i"
  cp "$correct" "$work/build/s$i/student.h"
done

load_before=$(uptime | sed 's/.*load average: //')

# (a) The class, and one student, each against its builds alone; which goes first
# alternates from round to round, so neither always meets a machine the other warmed.
check_class() {
  local start=$EPOCHREALTIME
  "$sort_check" --time-limit 10 "${class[@]}" >/dev/null
  checked+=("$(seconds_since "$start")")
}
build_class() {
  local start=$EPOCHREALTIME
  # shellcheck disable=SC2016 # expanded by the bash it starts
  printf '%s\n' "$work"/build/s* | xargs -P "$(nproc)" -I{} bash -c 'build_one "$1"' _ {}
  compiled+=("$(seconds_since "$start")")
}
check_one() {
  local start=$EPOCHREALTIME
  "$sort_check" --time-limit 10 "${class[0]}" >/dev/null
  one_checked+=("$(seconds_since "$start")")
}
build_single() {
  local start=$EPOCHREALTIME
  build_one "$work/build/s01"
  one_compiled+=("$(seconds_since "$start")")
}
checked=() compiled=() one_checked=() one_compiled=()
for round in $(seq $rounds); do
  if ((round % 2)); then
    check_class && build_class && check_one && build_single
  else
    build_class && check_class && build_single && check_one
  fi
done
class_ratio=$(ratio "$(median "${checked[@]}")" "$(median "${compiled[@]}")")
one_ratio=$(ratio "$(median "${one_checked[@]}")" "$(median "${one_compiled[@]}")")

# (b) The student's loop. Each edit writes BubbleSort's body (the reference sort's) with a
# comment of its own, so every one is a change to build.
body=$(awk '/^void BubbleSort\(/ { inside = 1; next } inside && /^}/ { exit } inside' \
  tests/sort_check/reference_sorts.h)
# The runner's unit as Ninja compiles it, into a scratch object (Ninja's own left alone).
unit=$(ninja -C "$build" -t commands sort_check_runner |
  grep -m1 'student_unit\.cpp' |
  sed -E 's/ -MD -MT [^ ]+ -MF [^ ]+//; s/ -o [^ ]+/ -o __OBJECT__/')
unit=${unit//__OBJECT__/$work/unit.o}
loops=() units=() checks=()
for edit in $(seq $rounds); do
  awk -v body="$body" -v edit="$edit" '{ print } /^void BubbleSort\(/ {
       print "  // edit " edit; print body }' "$work/sort_methods.h.orig" >"$methods"
  start=$EPOCHREALTIME
  cmake --build "$build" --target sortbench sort_check >/dev/null && "$sort_check" >/dev/null
  loops+=("$(seconds_since "$start")")
  start=$EPOCHREALTIME
  (cd "$build" && eval "$unit")
  units+=("$(seconds_since "$start")")
  start=$EPOCHREALTIME
  "$sort_check" >"$work/loop.out"
  checks+=("$(seconds_since "$start")")
  grep -q '^Buborék: sorts' "$work/loop.out" || {
    echo "the loop's check did not say its BubbleSort sorts" >&2
    exit 1
  }
done
restore
git diff --quiet "$methods"
cmake --build "$build" --target sortbench sort_check >/dev/null
alone_s=$(awk -v a="$(median "${units[@]}")" -v b="$(median "${checks[@]}")" \
  'BEGIN { printf "%.3f", a + b }')
loop_ratio=$(ratio "$(median "${loops[@]}")" "$alone_s")

# (c) sort_growth on the shipped file (nothing written: the reference methods).
firsts=() wholes=()
for _ in $(seq $rounds); do
  start=$EPOCHREALTIME
  times=$("$build/lab/sort_times/sort_growth" --out "$work/growth" | {
    read -r _header
    read -r _first
    first=$(seconds_since "$start")
    cat >/dev/null
    echo "$first $(seconds_since "$start")"
  })
  firsts+=("${times% *}")
  wholes+=("${times#* }")
done

echo "| figure | target | measured | met? |"
echo "| --- | --- | --- | --- |"
row "a class of 30 correct files through sort_check, against their 30 builds side by side" \
  "≤ 1.2 ×" "$(spread "${checked[@]}") against $(spread "${compiled[@]}"): $class_ratio ×" "$(at_most "$class_ratio" 1.2)"
row "one student through sort_check, against its one build" "-" \
  "$(spread "${one_checked[@]}") against $(spread "${one_compiled[@]}"): $one_ratio ×" "-"
row "the student's loop: an edit of sort_methods.h, then the guide's command" "≤ 1.5 ×" \
  "$(spread "${loops[@]}") against $(spread "${units[@]}") + $(spread "${checks[@]}"): $loop_ratio ×" "$(at_most "$loop_ratio" 1.5)"
row "sort_growth, nothing written: its first row" "as soon as measured" "$(spread "${firsts[@]}")" "-"
row "sort_growth, nothing written: the whole series (21 repeats)" "-" "$(spread "${wholes[@]}")" "-"
echo
echo "load average (1, 5, 15 min) before measuring: $load_before; after: $(uptime | sed 's/.*load average: //')"
