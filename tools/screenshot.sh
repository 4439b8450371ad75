#!/bin/bash
# Screenshots of the desktop program under a virtual display (Xvfb): the
# "User Input" tab after two accepted runs that end at the start values, and
# with --tabs also "Details", "About", "Schematic" and "Design" (with the
# results of its default requirement).
# Usage: tools/screenshot.sh [--tabs] [BUILD-DIR [OUTPUT-DIR]]
#        (defaults: build, docs; writes spraycool-window.png and, with
#        --tabs, spraycool-details.png, spraycool-about.png, spraycool-schematic.png,
#        spraycool-design.png)
# Needs: xvfb, xdotool, imagemagick (tools/install-packages.sh test).
set -eu
tabs=false
if [ "${1:-}" = "--tabs" ]; then
  tabs=true
  shift
fi
program=$(realpath "${1:-build}/app/spraycool")
out=$(realpath "${2:-docs}")
[ -x "$program" ] || { echo "build spraycool first: $program is missing" >&2; exit 1; }

. "$(dirname "$0")/virtual-display.sh"
start_virtual_display
trap 'kill ${app:-} 2>/dev/null; stop_virtual_display' EXIT
export QT_QPA_PLATFORM=xcb

cd "$work"  # the results file, should anything write it, stays out of the repository
# The pictures show the fluids every user has: no fluid files of one's own.
export XDG_DATA_HOME="$work/data"
"$program" &
app=$!
window=$(xdotool search --sync --onlyvisible --name '^SprayForm$' | head -1)
sleep 0.5

# The temperature field's arrows: up runs the model at 40 C, down at 30 C.
# Places are the layout's (status panel 24, 213; field 189, 91) plus the
# tab page's offset in the window (2, 25).
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.4; }
click 267 334
click 267 346
xdotool mousemove --window "$window" 600 200
sleep 0.3
import -window "$window" "$out/spraycool-window.png"

if $tabs; then
  # The tabs are 80 x 25 pixels each, from the window's top-left corner.
  for tab in 1:details 2:about 3:schematic 4:design; do
    click $((${tab%%:*} * 80 + 40)) 12
    # The design search starts when the tab is first shown; give it time to end.
    [ "${tab#*:}" = design ] && sleep 3
    import -window "$window" "$out/spraycool-${tab#*:}.png"
  done
fi
echo "screenshots in $out"
