#!/bin/sh
# Runs one program against a virtual X server of its own (Xvfb) on the xcb
# platform, for tests whose subject lives in the X11 clipboard or event
# handling, which the offscreen platform does not have. The server is stopped
# when the program ends. As run_offscreen.sh, the print service is pointed at
# a socket that does not exist.
set -u
. "$(dirname "$0")/../../tools/virtual-display.sh"
start_virtual_display
QT_QPA_PLATFORM=xcb CUPS_SERVER=$work/no-print-service "$@"
code=$?
stop_virtual_display
exit $code
