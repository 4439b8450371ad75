#!/bin/bash
# Follows spray-eval's system calls with strace to check what no crash can be
# staged for here: a newly created results file has its directory synced, and
# a block cut back after a failed write is synced once shortened.
# Usage: append_sync_test.sh PATH-TO-spray-eval
set -u
eval_bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
export LC_ALL=C
# LeakSanitizer cannot run under ptrace; a sanitizer build still checks the rest.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

if ! strace -o /dev/null true 2>strace-err.txt; then
  reason="strace cannot trace here: $(cat strace-err.txt)"
  if [ -n "${CI:-}" ]; then echo "FAIL: $reason"; exit 1; fi
  echo "SKIP: $reason"
  exit 77
fi

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
traced() { strace -f -qq -o "$1" -e trace=openat,fsync,fdatasync,ftruncate,close "${@:2}"; }

# Creation: after the file is created, its directory is opened and synced
# before it is closed.
traced create.txt "$eval_bin" --append >/dev/null 2>err.txt || fail "the first append failed: $(cat err.txt)"
awk '
  { sub(/^[0-9]+ +/, ""); gsub(/ +=/, " =") }
  /^openat\(.*"SprayResults.txt", [^)]*O_CREAT/ && / = [0-9]+$/ { created = 1; next }
  created && !dir && /^openat\(AT_FDCWD, "\.", [^)]*O_DIRECTORY/ && / = [0-9]+$/ { dir = $NF; next }
  dir && $0 == "fsync(" dir ") = 0" { synced = 1 }
  dir && $0 ~ "^close\\(" dir "\\)" { exit }
  END { exit !(created && synced) }
' create.txt || fail "the new file's directory was not synced: $(grep -E 'SprayResults|O_DIRECTORY|fsync' create.txt)"

# Cut-back: a file-size limit refuses part of the second block; the file is
# truncated to its earlier size and then synced.
size=$(stat -c %s SprayResults.txt)
limit=$((size / 1024 + 1))
traced cut.txt bash -c 'ulimit -f "$1" && exec "$2" --append' bash "$limit" "$eval_bin" >/dev/null 2>err.txt
[ "$(stat -c %s SprayResults.txt)" -eq "$size" ] || fail "the file was not cut back to $size bytes"
awk -v size="$size" '
  { sub(/^[0-9]+ +/, ""); gsub(/ +=/, " =") }
  /^ftruncate\(/ && $0 ~ ", " size "\\) = 0$" { fd = $0; sub(/^ftruncate\(/, "", fd); sub(/,.*/, "", fd); next }
  fd != "" && $0 == "fsync(" fd ") = 0" { synced = 1 }
  END { exit !synced }
' cut.txt || fail "the cut-back was not synced: $(grep -E 'ftruncate|fsync' cut.txt)"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "creation and cut-back were synced"
