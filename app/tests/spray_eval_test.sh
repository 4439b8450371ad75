#!/bin/bash
# Runs spray-eval as a user would and checks its output, exit codes and file.
# Usage: spray_eval_test.sh PATH-TO-spray-eval
set -u
eval_bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect CODE STDERR-PATTERN ARGS...: exit code and a text on standard error;
# nothing on standard output when the exit is not 0.
expect() {
  local code=$1 pattern=$2
  shift 2
  "$eval_bin" "$@" >out.txt 2>err.txt
  local got=$?
  [ "$got" -eq "$code" ] || fail "spray-eval $* exited $got, expected $code"
  grep -qF -- "$pattern" err.txt || fail "spray-eval $*: stderr lacks '$pattern': $(cat err.txt)"
  [ "$got" -eq 0 ] || [ ! -s out.txt ] || fail "spray-eval $* exited $got but wrote to standard output"
}

# The default run's file form is byte for byte what the append writes.
LC_ALL=C "$eval_bin" --append >stdout.txt || fail "default run with --append failed"
cmp -s stdout.txt SprayResults.txt || fail "standard output differs from the appended block"
[ "$(wc -l <SprayResults.txt)" -eq 42 ] || fail "the block is not 42 lines"
[ "$(tail -c 3 SprayResults.txt | od -An -tx1 | tr -d ' ')" = "0c0d0a" ] || fail "the block does not end in FF CR LF"
# The default run's CHF worked out by hand, 47.46039985 W/cm^2 (DefaultWaterRun in
# model/testing/ReferenceRuns.h), as the report rounds it.
grep -q $'^   Critical heat flux          (W/cm^2)    47.46 Source' SprayResults.txt || fail "default CHF line"

# A second append adds a second block after the first.
LC_ALL=C "$eval_bin" --append >/dev/null
[ "$(wc -l <SprayResults.txt)" -eq 84 ] || fail "two appends do not give 84 lines"

# Fluids by number, short name or first word, in any case.
for fluid in 9 nh3 NH3 Nh3; do
  LC_ALL=C "$eval_bin" --fluid "$fluid" --diameter 2000 --pressure-drop 1 --distance 50 --form memo >out.txt ||
    fail "--fluid $fluid"
  grep -q '^ Selected Fluid is -*   NH3  $' out.txt || fail "--fluid $fluid did not choose NH3"
done
for choice in r134a:R134a FC-72:FC-72 water:Water 7:Water OS-10:OS-10 r113:R113 fc-87:FC-87; do
  fluid=${choice%%:*} name=${choice#*:}
  LC_ALL=C "$eval_bin" --fluid "$fluid" --form memo >out.txt || fail "--fluid $fluid"
  grep -q "^ Selected Fluid is -*   $name *\$" out.txt || fail "--fluid $fluid did not choose $name"
done

# Between table rows the report runs the blend of the two rows at the
# temperature it prints: water at 59 C, nine tenths from the 50 C row to the
# 60 C row, has a saturation pressure of 0.1899 bar (IAPWS-95: 0.1904) and a
# CHF of 135.75 W/cm^2 at the start values, worked out by hand from the two
# rows, where the 50 C row alone gives 0.1234 bar and 100.59 W/cm^2.
LC_ALL=C "$eval_bin" --fluid water --temperature 59 --form memo >between.txt || fail "--temperature 59"
grep -q '^   Temperature                 (C)         59.00$' between.txt || fail "59 C: temperature line"
grep -q '^   Pressure                    (bar)       0.1899$' between.txt || fail "59 C: pressure line"
grep -q '^   Critical heat flux          (W/cm^2)    135.75 Source' between.txt || fail "59 C: CHF line"
# Ammonia's 50 C row is accepted, the 60 C row past the pressure limit.
LC_ALL=C "$eval_bin" --fluid nh3 --temperature 50 --form memo >/dev/null || fail "NH3 at 50 C is refused"
expect 1 "Pressure Limit (20 bar) Reached" --fluid nh3 --temperature 51

# The memo form has 41 lines with LF ends and a one-blank line 2.
LC_ALL=C "$eval_bin" --form memo >memo.txt
[ "$(wc -l <memo.txt)" -eq 41 ] || fail "memo form is not 41 lines"
[ "$(sed -n 2p memo.txt)" = " " ] || fail "memo line 2 is not one blank"
grep -q $'\r' memo.txt && fail "memo form has CR"

# The system locale decides the decimal separator.
LC_ALL=de_DE.UTF-8 "$eval_bin" --form memo >de.txt
grep -q '^   Exit diameter               (mm)        0,40$' de.txt || fail "no decimal comma under de_DE"

# Refused conditions: exit 1 and the status panel's text.
expect 1 "Freeze Limit Reached" --fluid water --temperature 0
expect 1 "Freeze Limit Reached" --fluid r113 --temperature -40
expect 1 "Pressure Limit (20 bar) Reached" --fluid fc-87 --temperature 120
[ -s out.txt ] && fail "a refused run printed a report"

# Usage errors name the option, the value and the range.
expect 2 "--diameter '5000' is not a whole number in 200..2000" --diameter 5000
expect 2 "--temperature '-45' is not a whole number in -40..130" --temperature -45
expect 2 "--pressure-drop '2.5'" --pressure-drop 2.5
expect 2 "--distance '' is not a whole number in 20..50" --distance=
expect 2 "--fluid 'xyz' names no fluid" --fluid xyz
expect 2 "--form 'pdf' is neither file nor memo" --form pdf
expect 2 "unknown option '--colour'" --colour
expect 2 "--diameter needs a value" --diameter
"$eval_bin" --help | grep -q -- '--pressure-drop BAR' || fail "--help"

# Flags take no value, inline or not; a number has at most one sign.
rm -f SprayResults.txt
expect 2 "--append takes no value ('--append=no')" --append=no
expect 2 "--append takes no value ('--append=')" --append=
expect 2 "--help takes no value ('--help=xyz')" --help=xyz
expect 2 "unknown option 'no'" --append no
[ -e SprayResults.txt ] && fail "a refused --append wrote the results file"
expect 2 "--temperature '+-30' is not a whole number in -40..130" --temperature +-30
expect 2 "--temperature '-+30' is not a whole number in -40..130" --temperature=-+30
expect 2 "--fluid '+-7' names no fluid" --fluid +-7

# Standard output that cannot be written is an error (exit 3), for the help
# text, the report and a sweep alike.
for args in "--help" "" "--form memo" "--format table" "--fluid all" "--fluid all --format jsonl"; do
  # shellcheck disable=SC2086
  "$eval_bin" $args >/dev/full 2>err.txt
  got=$?
  [ "$got" -eq 3 ] || fail "spray-eval $args >/dev/full exited $got, expected 3"
  grep -q "spray-eval: standard output: No space left on device" err.txt || fail "spray-eval $args >/dev/full: $(cat err.txt)"
done

# A results file that cannot be written: exit 3 with the error's text, and
# no report on standard output (the append comes first).
rm -f SprayResults.txt && mkdir SprayResults.txt
expect 3 "spray-eval: SprayResults.txt: is a folder, not a file; nothing was appended" --append
expect 3 "spray-eval: SprayResults.txt: is a folder, not a file; nothing was appended" --append --form memo

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all spray-eval checks passed"
