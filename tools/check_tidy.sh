#!/usr/bin/env bash
# Whether the shipped code (console/, sortbench/, movecount/, tools/) is clean under
# clang-tidy with the project's .clang-tidy: every such source file the build compiles, and
# the project headers it includes.
#
#   tools/check_tidy.sh [-p BUILD_DIR] [FOLDER...]
#
# BUILD_DIR holds the compile_commands.json clang-tidy reads the compiler's flags from
# (default build/default, made by `cmake --preset default`); FOLDERs narrow the check to
# some of the four. Exit 0: clean; 1: findings, each printed once with its source lines;
# 2: the check could not run (no compile commands, no clang-tidy 14, a bad argument).
#
# The findings differ between clang-tidy versions, so only clang-tidy 14 is accepted,
# Debian 12's `clang-tidy` (1:14.0-55.7~deb12u1, "Debian LLVM version 14.0.6"), as CI
# installs it. CLANG_TIDY names another binary of version 14; TIDY_JOBS sets how many run
# at once (default: the cores, at most 4).
set -euo pipefail
cd "$(dirname "$0")/.."

readonly wanted_major=14
readonly all_folders=(console sortbench movecount tools)

usage() {
  echo "usage: $0 [-p BUILD_DIR] [FOLDER...]   (FOLDER: ${all_folders[*]})" >&2
  exit 2
}

build_dir=build/default
folders=()
while [ $# -gt 0 ]; do
  case "$1" in
    -p)
      [ $# -ge 2 ] || usage
      build_dir="$2"
      shift 2
      ;;
    -*) usage ;;
    *)
      folder="${1%/}"
      [[ " ${all_folders[*]} " == *" $folder "* ]] || usage
      folders+=("$folder")
      shift
      ;;
  esac
done
[ "${#folders[@]}" -gt 0 ] || folders=("${all_folders[@]}")

tidy="${CLANG_TIDY:-}"
if [ -z "$tidy" ]; then
  if command -v "clang-tidy-$wanted_major" >/dev/null; then
    tidy="clang-tidy-$wanted_major"
  else
    tidy=clang-tidy
  fi
fi
if ! version="$("$tidy" --version 2>/dev/null)"; then
  echo "$0: no $tidy; install Debian's clang-tidy package" >&2
  exit 2
fi
if ! [[ "$version" =~ version\ $wanted_major\. ]]; then
  echo "$0: needs clang-tidy $wanted_major, $tidy is: $(head -n 2 <<<"$version" | tr '\n' ' ')" >&2
  exit 2
fi

commands="$build_dir/compile_commands.json"
if [ ! -f "$commands" ]; then
  echo "$0: no $commands; run \`cmake --preset default\` first (or give -p BUILD_DIR)" >&2
  exit 2
fi

# The source files of those folders that this build compiles. A file the build leaves out
# (the WebAssembly backend's, built only by emscripten) is named, not checked.
root="$(pwd -P)"
mapfile -t compiled < <(sed -n 's/^ *"file": "\(.*\)",*$/\1/p' "$commands" |
                        sed -n "s|^$root/||p" | sort -u)
files=()
skipped=()
while IFS= read -r f; do
  if printf '%s\n' "${compiled[@]}" | grep -qxF -- "$f"; then
    files+=("$f")
  else
    skipped+=("$f")
  fi
done < <(git ls-files -- "${folders[@]/%//*.cpp}" "${folders[@]/%//*.cc}" 2>/dev/null ||
         find "${folders[@]}" -name '*.cpp' -o -name '*.cc' | sort)
if [ "${#files[@]}" -eq 0 ]; then
  echo "$0: $commands compiles none of ${folders[*]}" >&2
  exit 2
fi

nproc="$(nproc 2>/dev/null || echo 2)"
jobs="${TIDY_JOBS:-$((nproc < 4 ? nproc : 4))}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# One clang-tidy a file, its report in a file of its own; a header included by many files
# is reported by each, so the reports are merged with each finding kept once.
printf '%s\0' "${files[@]}" |
  xargs -0 -P "$jobs" -I{} sh -c \
    'f="$1"; "$2" -p "$3" --quiet "$f" >"$4/$(echo "$f" | tr / _).txt" 2>&1; echo $? >"$4/$(echo "$f" | tr / _).rc"' \
    _ {} "$tidy" "$build_dir" "$out"

findings="$(cat "$out"/*.txt | sed "s|^$root/||" | awk '
  /^[^ ].*:[0-9]+:[0-9]+: (warning|error): / { keep = !seen[$0]++; if (keep) n++ }
  /^[0-9]+ (warnings?|errors?) generated\.$/ { next }
  /^Suppressed [0-9]+ warnings/ || /^Use -header-filter/ || /^Error while processing/ { next }
  keep { print }
  END { if (n) printf "%d finding%s\n", n, (n == 1 ? "" : "s") > "/dev/stderr" }
' 2>"$out/count")"
failed=0
for rc in "$out"/*.rc; do
  [ "$(cat "$rc")" = 0 ] || failed=$((failed + 1))
done

if [ "${#skipped[@]}" -gt 0 ]; then
  echo "not in $commands, so not checked:"
  printf '  %s\n' "${skipped[@]}"
fi
if [ -z "$findings" ] && [ "$failed" -gt 0 ]; then
  cat "$out"/*.txt >&2
  echo "$0: $tidy failed on $failed files" >&2
  exit 2
fi
if [ -z "$findings" ]; then
  echo "all ${#files[@]} files of ${folders[*]} are clean under clang-tidy $wanted_major"
  exit 0
fi
printf '%s\n' "$findings"
echo "clang-tidy $wanted_major: $(cat "$out/count" 2>/dev/null || true) in ${#files[@]} files of ${folders[*]}"
exit 1
