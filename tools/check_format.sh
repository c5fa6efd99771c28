#!/usr/bin/env bash
# Whether every tracked C++ file (*.cpp, *.h, *.cc, *.hpp) is exactly as clang-format writes
# it with the project's .clang-format.
#
#   tools/check_format.sh          lists the files that differ and fails (exit 1)
#   tools/check_format.sh --diff   the same, with each file's difference as a unified diff
#   tools/check_format.sh --fix    formats them all in place
#
# Another clang-format version formats some constructs differently, so the verdict is only
# stable for one version: clang-format 14, which is what Debian 12's `clang-format` package
# gives (1:14.0-55.7~deb12u1, depending on clang-format-14 1:14.0.6-12, "Debian clang-format
# version 14.0.6") and what CI installs. Any other major version is refused (exit 2) rather
# than allowed to pass or fail the tree on its own rules. CLANG_FORMAT names another binary
# of version 14 (on macOS, Homebrew's llvm@14).
set -euo pipefail
cd "$(dirname "$0")/.."

readonly wanted_major=14

mode=check
case "${1:-}" in
  "") ;;
  --diff) mode=diff ;;
  --fix) mode=fix ;;
  *)
    echo "usage: $0 [--diff | --fix]" >&2
    exit 2
    ;;
esac

formatter="${CLANG_FORMAT:-}"
if [ -z "$formatter" ]; then
  if command -v "clang-format-$wanted_major" >/dev/null; then
    formatter="clang-format-$wanted_major"
  else
    formatter=clang-format
  fi
fi
if ! version="$("$formatter" --version 2>/dev/null)"; then
  echo "$0: no $formatter; install Debian's clang-format package" >&2
  exit 2
fi
if ! [[ "$version" =~ version\ $wanted_major\. ]]; then
  echo "$0: needs clang-format $wanted_major, $formatter is: $version" >&2
  exit 2
fi

# The tracked files; from a tree without git (an unpacked tarball), every such file outside
# the build directories.
files=()
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  while IFS= read -r -d '' f; do files+=("$f"); done \
    < <(git ls-files -z -- '*.cpp' '*.h' '*.cc' '*.hpp')
else
  while IFS= read -r -d '' f; do files+=("$f"); done \
    < <(find . \( -path ./build -o -name node_modules -o -name .git \) -prune -o -type f \
          \( -name '*.cpp' -o -name '*.h' -o -name '*.cc' -o -name '*.hpp' \) -print0 | sort -z)
fi

if [ "$mode" = fix ]; then
  printf '%s\0' "${files[@]}" | xargs -0 "$formatter" -i --style=file
  echo "formatted ${#files[@]} files with $formatter"
  exit 0
fi

# One run over all of them (a process per file is slow on a busy machine): --dry-run --Werror
# reports a file that would change as "FILE:LINE:COLUMN: error: code should be
# clang-formatted"; --ferror-limit=1 keeps it to one report a file.
status=0
report="$(printf '%s\0' "${files[@]}" |
  xargs -0 "$formatter" --style=file --dry-run --Werror --ferror-limit=1 2>&1)" || status=$?
differing=()
while IFS= read -r f; do
  [ -n "$f" ] && differing+=("$f")
done < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' \
           <<<"$report" | sort -u)
if [ "$status" -ne 0 ] && [ "${#differing[@]}" -eq 0 ]; then
  printf '%s\n' "$report" >&2
  echo "$0: $formatter failed" >&2
  exit 2
fi
if [ "${#differing[@]}" -eq 0 ]; then
  echo "all ${#files[@]} C++ files are as clang-format $wanted_major writes them"
  exit 0
fi

echo "not as clang-format $wanted_major writes them (fix: tools/check_format.sh --fix):"
printf '  %s\n' "${differing[@]}"
if [ "$mode" = diff ]; then
  for f in "${differing[@]}"; do
    "$formatter" --style=file "$f" | diff -u --label "$f" --label "$f (formatted)" "$f" - || true
  done
fi
exit 1
