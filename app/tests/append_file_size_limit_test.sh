#!/bin/bash
# A file-size limit (ulimit -f) that an append crosses part way through its
# block: spray-eval must get a refused append instead of being killed by
# SIGXFSZ, exit 3 with "the file would pass the file-size limit", and leave
# the results file byte for byte as it was.
# Usage: append_file_size_limit_test.sh PATH-TO-spray-eval
set -u
eval_bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
export LC_ALL=C

"$eval_bin" --append >/dev/null 2>err.txt || { echo "FAIL: the first append failed: $(cat err.txt)"; exit 1; }
cp SprayResults.txt before.txt
size=$(stat -c %s SprayResults.txt)
# bash counts the limit in 1024-byte units. The limit lies past the first
# block and inside the second, so some of the second block's bytes reach the
# file before a write is refused.
limit=$((size / 1024 + 1))
[ $((limit * 1024)) -lt $((2 * size)) ] || { echo "FAIL: the block is too short to cross the limit"; exit 1; }

(ulimit -f "$limit" && exec "$eval_bin" --append >/dev/null 2>err.txt)
code=$?

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
[ "$code" -eq 3 ] || fail "the append under 'ulimit -f $limit' exited $code, expected 3 (153 is death by SIGXFSZ)"
want="spray-eval: SprayResults.txt: the file would pass the file-size limit; nothing was appended"
grep -qxF "$want" err.txt || fail "standard error lacks '$want': $(cat err.txt)"
cmp -s before.txt SprayResults.txt ||
  fail "the results file changed: $(stat -c %s SprayResults.txt) bytes, $size before"

# With the limit gone, the next append adds a whole block.
"$eval_bin" --append >/dev/null 2>err.txt || fail "the append after the limit failed: $(cat err.txt)"
[ "$(wc -l <SprayResults.txt)" -eq 84 ] || fail "two whole blocks are not 84 lines"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "the file-size limit left the results file whole"
