#!/bin/bash
# Design tab benchmark: from a key in the heat-flux field to the table, the
# map and the curves repainted, the whole field searched each time; median
# and worst of 200 keystrokes on the offscreen platform and under Xvfb, and
# the resident memory with the tab open. Goals: median at most 16 ms, worst
# at most 50 ms, memory at most 80 MB. Each platform runs as the program
# does, then with each of two devices of the tab switched off (the table's
# own cell painter, the summary label's holder), to show what they gain.
#
# Usage: bench/design_tab.sh [BUILD-DIR]     (default: build)
# Needs: xvfb (tools/install-packages.sh test).
set -eu
build=${1:-build}
program=$(realpath "$build/bench/design_tab_benchmark")
[ -x "$program" ] || { echo "missing $program: build the target design_tab_benchmark" >&2; exit 1; }

. "$(dirname "$0")/../tools/virtual-display.sh"
start_virtual_display
trap stop_virtual_display EXIT

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
# Each platform three ways: as the program runs, then with the table painted
# by Qt's styled delegate, then with the summary's label in the page's layout
# (each device of the tab switched off in turn, to show what it gains).
for platform in offscreen xcb; do
  for device in "" --styled-cells --label-in-layout; do
    QT_QPA_PLATFORM=$platform "$program" $device "${KEYSTROKES:-200}"
  done
done
# The finest steps (1 um, 1 bar, 1 mm, 1 C): goals median at most 50 ms,
# memory at most 80 MB.
for platform in offscreen xcb; do
  QT_QPA_PLATFORM=$platform "$program" --finest "${KEYSTROKES:-200}"
done
