#!/bin/sh
# Runs one Qt test program on the offscreen platform (no display needed) with
# a fresh private runtime folder, which Qt wants and CI machines lack. The
# print service is pointed at a socket that does not exist, so that a test
# pressing "Print Graph" never reaches a real printer of the machine.
set -u
runtime=$(mktemp -d) || exit 1
chmod 700 "$runtime"
XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=offscreen CUPS_SERVER=$runtime/no-print-service "$@"
code=$?
rm -rf "$runtime"
exit $code
