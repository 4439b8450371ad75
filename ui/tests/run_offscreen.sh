#!/bin/sh
# Runs one Qt test program on the offscreen platform (no display needed) with
# a fresh private runtime folder, which Qt wants and CI machines lack.
set -u
runtime=$(mktemp -d) || exit 1
chmod 700 "$runtime"
XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=offscreen "$@"
code=$?
rm -rf "$runtime"
exit $code
