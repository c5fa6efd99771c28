#!/usr/bin/env bash
# Builds the web pages and the WebAssembly benchmarks and prints one table of their
# figures, measured in headless Chromium and Firefox (about three minutes), the lab page's
# (bench/web/lab_bench.mjs) among them. Needs emscripten,
# chromium, firefox-esr and tests/web's node modules (npm ci there).
#   bench/web/run.sh [BUILD_DIR [BEFORE_SITE]]   (default: build/web; BEFORE_SITE: another
#   build's site folder, whose sortbench page is timed in turns with this build's)
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build/web}"
export NODE_PATH=/usr/share/nodejs

emcmake cmake --preset web -B "$build" -DBUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j2 >/dev/null
cmake --build "$build" -j2 --target console_speed_async console_speed_plain sortbench_page_plain \
  >/dev/null

echo "| figure | target | measured | met? |"
echo "| --- | --- | --- | --- |"
{
  node bench/web/page_bench.mjs "$build" ${2:+"$2"}
  node bench/web/lab_bench.mjs "$build"
} | grep '^ROW|' | cut -d'|' -f2- | sed 's/|/ | /g; s/^/| /; s/$/ |/'
