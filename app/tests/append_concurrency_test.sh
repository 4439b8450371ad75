#!/bin/bash
# Two spray-eval processes append 200 times each at the same time. An append
# that meets the other's lock fails with "I/O error 11", and at least one
# must have (else the appends did not overlap); afterwards the file
# holds exactly one whole block per successful append, each equal to a single
# run's block apart from its header line (the time of the run).
# Usage: append_concurrency_test.sh PATH-TO-spray-eval
set -u
eval_bin=$1
appends=200
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
export LC_ALL=C
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$eval_bin" >single.txt || { echo "FAIL: a single run failed"; exit 1; }
[ "$(wc -l <single.txt)" -eq 42 ] || { echo "FAIL: a single run's block is not 42 lines"; exit 1; }

# appender NAME: runs the appends, then writes the count of successes to
# NAME.ok and of appends refused by the other's lock to NAME.locked; any exit
# other than 0 or 3-with-the-lock-error is recorded.
appender() {
  local ok=0 locked=0 code
  for ((i = 0; i < appends; i++)); do
    "$eval_bin" --append >/dev/null 2>"$1.err"
    code=$?
    if [ "$code" -eq 0 ]; then
      ok=$((ok + 1))
    elif [ "$code" -eq 3 ] && grep -qx "I/O error 11" "$1.err"; then
      locked=$((locked + 1))
    else
      echo "exit $code: $(cat "$1.err")" >>"$1.unexpected"
    fi
  done
  echo "$ok" >"$1.ok"
  echo "$locked" >"$1.locked"
}
appender a &
appender b &
wait

for name in a b; do
  [ -s "$name.unexpected" ] && fail "appender $name: $(sort "$name.unexpected" | uniq -c | head -5)"
done
ok=$(($(cat a.ok) + $(cat b.ok)))
locked=$(($(cat a.locked) + $(cat b.locked)))
echo "successful appends: $ok of $((2 * appends)); refused by the other's lock: $locked"
[ "$ok" -gt 0 ] || fail "no append succeeded"
# Only an append that ran while the other held the lock is refused by it:
# without one, the test has not shown what overlapping appends do.
[ "$locked" -gt 0 ] || fail "no append met the other's lock: the appends never overlapped"

lines=$(wc -l <SprayResults.txt)
[ $((lines % 42)) -eq 0 ] || fail "the file holds $lines lines, not whole 42-line blocks"
[ "$((lines / 42))" -eq "$ok" ] || fail "the file holds $((lines / 42)) blocks for $ok successful appends"
[ "$(tail -c 3 SprayResults.txt | od -An -tx1 | tr -d ' ')" = "0c0d0a" ] || fail "the file does not end in FF CR LF"

# Every header is a header; every block's other 41 lines equal the single run's.
header=$(head -n 1 single.txt | sed 's/Created on .*;  Version/Created on TIME;  Version/')
odd=$(awk 'NR % 42 == 1' SprayResults.txt | sed 's/Created on .*;  Version/Created on TIME;  Version/' |
  grep -cvxF -- "$header")
[ "$odd" -eq 0 ] || fail "$odd header line(s) are not headers"
tail -n +2 single.txt >body.txt
awk 'NR % 42 != 1' SprayResults.txt >bodies.txt
for ((i = 0; i < ok; i++)); do cat body.txt; done >expected.txt
cmp -s bodies.txt expected.txt || fail "a block differs from the single run's: $(cmp bodies.txt expected.txt)"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "every block is whole"
