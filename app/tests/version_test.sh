#!/bin/bash
# Each program's --version names it and the project's version (the one in
# the top CMakeLists.txt), and its --help mentions how long --append waits.
# Usage: version_test.sh VERSION spray-eval spraycool
set -u
version=$1 eval_bin=$2 window_bin=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

[ "$("$eval_bin" --version)" = "spray-eval $version" ] || fail "spray-eval --version: $("$eval_bin" --version)"
[ "$("$window_bin" --version)" = "spraycool $version" ] || fail "spraycool --version: $("$window_bin" --version)"
"$eval_bin" --version=1 >/dev/null 2>&1 && fail "spray-eval --version=1 was accepted"
"$eval_bin" --help | grep -A2 -- '--append' | grep -q "waits up to$" ||
  fail "spray-eval --help does not say that --append waits"
"$eval_bin" --help | grep -q "10 s while another program appends" || fail "spray-eval --help lacks the 10 s wait"
[ "$failures" -eq 0 ]
