#!/bin/bash
# Start-up benchmark of the desktop program: the time from starting spraycool
# to its window painted, against a bare Qt Widgets window started and quit
# the same way (hyperfine), under Xvfb and on the offscreen platform; then
# spraycool's resident memory after its first model run, with the Design tab
# not yet opened (/usr/bin/time -v).
# Goals: start-up at most 1.5 times the bare window's; memory at most 50 MB.
# On a busy machine wall times scatter; the minimums and the processes' cpu
# times (user + system) are printed beside the medians.
#
# Usage: bench/startup.sh [BUILD-DIR]     (default: build)
# Needs: hyperfine, xvfb, time (tools/install-packages.sh test).
set -eu
build=${1:-build}
probe=$(realpath "$build/bench/spraycool_startup_probe")
bare=$(realpath "$build/bench/bare_window_startup_probe")
runs=${RUNS:-40}
for program in "$probe" "$bare"; do
  [ -x "$program" ] || { echo "missing $program: build the targets spraycool_startup_probe and bare_window_startup_probe" >&2; exit 1; }
done

. "$(dirname "$0")/../tools/virtual-display.sh"
start_virtual_display
trap stop_virtual_display EXIT
cd "$work"

# The offscreen platform's screen as large as the virtual display's, so that
# the window opens at its full size there too (on a smaller screen it shrinks).
printf '{"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1280, "height": 900}]}\n' >"$work/screen.json"

for platform in xcb "offscreen:configfile=$work/screen.json"; do
  echo "== start-up to window painted, QT_QPA_PLATFORM=${platform%%:*}, $runs runs"
  QT_QPA_PLATFORM=$platform hyperfine -N --style basic --warmup 3 --runs "$runs" \
    --export-json "$work/${platform%%:*}.json" -n spraycool "$probe" -n "bare window" "$bare" >/dev/null
  python3 - "$work/${platform%%:*}.json" <<'PY'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
s, b = r["spraycool"], r["bare window"]
for name, x in (("spraycool", s), ("bare window", b)):
    cpu = (x["user"] + x["system"]) * 1000
    print(f"  {name:12} median {x['median']*1000:6.1f} ms  mean {x['mean']*1000:6.1f} ms  "
          f"sd {x['stddev']*1000:5.1f} ms  min {x['min']*1000:6.1f} ms  cpu {cpu:6.1f} ms")
ratio = s["median"] / b["median"]
cpu_ratio = (s["user"] + s["system"]) / (b["user"] + b["system"])
print(f"  ratio of medians {ratio:.2f} (goal <= 1.50: {'met' if ratio <= 1.5 else 'NOT met'}), "
      f"of minimums {s['min'] / b['min']:.2f}, of cpu times {cpu_ratio:.2f}")
PY
done

echo "== resident memory after the first model run, Design not opened (Xvfb)"
QT_QPA_PLATFORM=xcb /usr/bin/time -v "$probe" --run-once 2>"$work/time.txt" || true
grep -E "^(VmRSS|VmHWM):" "$work/time.txt" | sed 's/^/  /'
kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
echo "  peak resident set $((kb / 1024)) MB ($kb kB)  (goal <= 50 MB: $([ "$kb" -le 51200 ] && echo met || echo NOT met))"
