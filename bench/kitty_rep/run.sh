#!/bin/sh
# REP in kitty, measured by hand (bench/README.md's kitty row): a sortbench journey with REP
# on and off, its bytes, and whether kitty's screens with REP are those of the same bytes
# with each REP spelt out. Needs kitty and Xvfb (Debian: kitty, xvfb).
# bench/kitty_rep/run.sh SORTBENCH [RUNS]
set -eu
sortbench=$(realpath "$1")
runs=${2:-3}
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
display=:$((90 + $$ % 100))
Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb; rm -rf "$work"' EXIT
sleep 1
export KITTY_REP_SOCKET="$work/kitty.sock"
journey() {  # journey MODE DIR ARGS...: one run of relay.py in a fresh kitty window
  mode=$1 dir=$2
  shift 2
  mkdir -p "$dir"
  rm -f "$KITTY_REP_SOCKET"
  DISPLAY=$display LANG=C.UTF-8 kitty -o allow_remote_control=yes \
    --listen-on "unix:$KITTY_REP_SOCKET" -o remember_window_size=no \
    -o initial_window_width=82c -o initial_window_height=27c \
    -e python3 "$here/relay.py" "$mode" "$dir" "$@" >/dev/null 2>&1
}
for run in $(seq "$runs"); do
  journey off "$work/off$run" "$sortbench"
  journey on "$work/on$run" "$sortbench"
  journey replay "$work/replay$run" "$work/on$run"
  same=0
  for screen in "$work/on$run"/screen*.txt; do
    cmp -s "$screen" "$work/replay$run/$(basename "$screen")" && same=$((same + 1))
  done
  echo "run $run: off $(cat "$work/off$run/bytes.txt") B, on $(cat "$work/on$run/bytes.txt") B;" \
    "$same of $(ls "$work/on$run"/screen*.txt | wc -l) screens the same with REP spelt out"
done
