#!/bin/sh
# Runs one Qt test program on the offscreen platform (no display needed) with
# a fresh private runtime folder, which Qt wants and CI machines lack. The
# print service is pointed at a socket that does not exist, so that a test
# pressing "Print Graph" never reaches a real printer of the machine.
# The platform's one screen is SPRAY_TEST_SCREEN pixels (WIDTHxHEIGHT), by
# default 1280x1024, which holds the window's layout; a display scale comes
# from QT_SCALE_FACTOR as usual. The user's data folder (XDG_DATA_HOME, where
# the user's fluid files are looked for) is a fresh empty one, so that no
# test reads the fluids of whoever runs it.
set -u
runtime=$(mktemp -d) || exit 1
chmod 700 "$runtime"
mkdir "$runtime/data" || exit 1
screen=${SPRAY_TEST_SCREEN:-1280x1024}
printf '{"screens": [{"name": "test", "x": 0, "y": 0, "width": %d, "height": %d, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]}\n' \
  "${screen%x*}" "${screen#*x}" >"$runtime/screen.json" || exit 1
XDG_RUNTIME_DIR=$runtime XDG_DATA_HOME=$runtime/data QT_QPA_PLATFORM=offscreen:configfile=$runtime/screen.json \
  CUPS_SERVER=$runtime/no-print-service "$@"
code=$?
rm -rf "$runtime"
exit $code
