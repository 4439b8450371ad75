#!/bin/sh
# Runs one program against a virtual X server of its own (Xvfb) on the xcb
# platform, for tests whose subject lives in the X11 clipboard or event
# handling, which the offscreen platform does not have. The server is stopped
# when the program ends. As run_offscreen.sh, the print service is pointed at
# a socket that does not exist, and the user's data folder (XDG_DATA_HOME) is
# a fresh empty one.
set -u
. "$(dirname "$0")/../../tools/virtual-display.sh"
start_virtual_display
mkdir "$work/data"
XDG_DATA_HOME=$work/data QT_QPA_PLATFORM=xcb CUPS_SERVER=$work/no-print-service "$@"
code=$?
stop_virtual_display
exit $code
