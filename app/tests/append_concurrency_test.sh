#!/bin/bash
# Appends that run side by side take turns at the results file's lock:
# 40 spray-eval processes append at once (started while another program holds
# the lock, so that they all meet it) and every one exits 0; the file then
# holds 40 whole blocks, each equal to a single run's block apart from its
# header line (the time of the run). A lock held past the program's wait of
# 10 s gives "SprayResults.txt: busy", exit 3, and leaves the file as it was.
# Usage: append_concurrency_test.sh PATH-TO-spray-eval
set -u
eval_bin=$1
appenders=40
work=$(mktemp -d)
holder=
trap '[ -n "$holder" ] && kill "$holder" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work" || exit 1
export LC_ALL=C
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$eval_bin" >single.txt || { echo "FAIL: a single run failed"; exit 1; }
[ "$(wc -l <single.txt)" -eq 42 ] || { echo "FAIL: a single run's block is not 42 lines"; exit 1; }

# hold SECONDS: another program takes the file's lock (flock, as an appender
# does) and keeps it for SECONDS or until killed; returns once it holds it.
hold() {
  flock --no-fork SprayResults.txt sleep "$1" &
  holder=$!
  while flock --nonblock SprayResults.txt true; do
    kill -0 "$holder" 2>/dev/null || { echo "FAIL: the lock holder ended early"; exit 1; }
    sleep 0.01
  done
}
release() {
  kill "$holder" 2>/dev/null
  wait "$holder" 2>/dev/null
  holder=
}

# 40 appenders at once, each recording its exit status and standard error.
hold 60
for ((i = 0; i < appenders; i++)); do
  ("$eval_bin" --append >/dev/null 2>"err.$i"; echo $? >"code.$i") &
done
sleep 1
release
wait

ok=0
for ((i = 0; i < appenders; i++)); do
  code=$(cat "code.$i")
  if [ "$code" -eq 0 ]; then
    ok=$((ok + 1))
  else
    fail "appender $i: exit $code: $(cat "err.$i")"
  fi
  [ -s "err.$i" ] && [ "$code" -eq 0 ] && fail "appender $i wrote to standard error: $(cat "err.$i")"
done
echo "appends that exited 0: $ok of $appenders"

lines=$(wc -l <SprayResults.txt)
[ $((lines % 42)) -eq 0 ] || fail "the file holds $lines lines, not whole 42-line blocks"
[ "$((lines / 42))" -eq "$appenders" ] || fail "the file holds $((lines / 42)) blocks for $appenders appends"
[ "$(tail -c 3 SprayResults.txt | od -An -tx1 | tr -d ' ')" = "0c0d0a" ] || fail "the file does not end in FF CR LF"

# Every header is a header; every block's other 41 lines equal the single run's.
header=$(head -n 1 single.txt | sed 's/Created on .*;  Version/Created on TIME;  Version/')
odd=$(awk 'NR % 42 == 1' SprayResults.txt | sed 's/Created on .*;  Version/Created on TIME;  Version/' |
  grep -cvxF -- "$header")
[ "$odd" -eq 0 ] || fail "$odd header line(s) are not headers"
tail -n +2 single.txt >body.txt
awk 'NR % 42 != 1' SprayResults.txt >bodies.txt
for ((i = 0; i < appenders; i++)); do cat body.txt; done >expected.txt
cmp -s bodies.txt expected.txt || fail "a block differs from the single run's: $(cmp bodies.txt expected.txt)"

# A lock held for longer than the program waits: busy, nothing written.
cp SprayResults.txt before.txt
hold 60
start=$(date +%s%N)
"$eval_bin" --append >out.txt 2>err.txt
code=$?
waited_ms=$((($(date +%s%N) - start) / 1000000))
release
echo "an append to a file held throughout: exit $code after $waited_ms ms: $(cat err.txt)"
[ "$code" -eq 3 ] || fail "a file held past the wait: exit $code, not 3"
[ "$(cat err.txt)" = "spray-eval: SprayResults.txt: busy: another program held it for 10 s; nothing was appended" ] ||
  fail "a file held past the wait: standard error says $(cat err.txt)"
[ -s out.txt ] && fail "a file held past the wait: the report went to standard output"
cmp -s before.txt SprayResults.txt || fail "a file held past the wait was changed"
[ "$waited_ms" -ge 10000 ] || fail "the append gave up after $waited_ms ms, before its wait of 10 s"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "every append waited its turn, and every block is whole"
