#!/bin/bash
# Keystroke benchmark of the window: from a key typed into the diameter field
# to the chart repainted and the report filled, median and worst of 200
# keystrokes, on the offscreen platform and under Xvfb (an X server in
# memory, as a desktop's X server would draw). Also times "Save Chart As" to
# PDF with the chart benchmark. Goals: median at most 8 ms, worst at most 16.
#
# Usage: bench/keystroke.sh [BUILD-DIR]     (default: build)
# Needs: xvfb (tools/install-packages.sh test).
set -eu
build=${1:-build}
program=$(realpath "$build/bench/keystroke_benchmark")
[ -x "$program" ] || { echo "missing $program: build the target keystroke_benchmark" >&2; exit 1; }

. "$(dirname "$0")/../tools/virtual-display.sh"
start_virtual_display
trap stop_virtual_display EXIT

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for platform in offscreen xcb; do
  QT_QPA_PLATFORM=$platform "$program" 200
done
chart=$(dirname "$program")/chart_benchmark
if [ -x "$chart" ]; then
  echo "Save Chart As (offscreen):"
  QT_QPA_PLATFORM=offscreen "$chart" --benchmark_filter='Save' 2>/dev/null | grep -E '^BM_' | sed 's/^/  /'
fi
