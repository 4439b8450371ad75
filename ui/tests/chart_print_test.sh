#!/bin/bash
# Prints the chart through a real print service and reads the result back:
# starts cupsd, adds a PDF queue as the system default, presses "Print Graph"
# (empty chart, then the default run) and checks each PDF: one page, landscape,
# the chart inside 15 % margins and stretched to them, title and caption there.
# Then the failures: a queue that rejects jobs, and no default printer.
# Runs as root (CI does): it starts cupsd and changes its queues, and removes
# the queue, its PDFs and stops cupsd when done.
# Usage: chart_print_test.sh PATH-TO-chart_print_tests [FOLDER-TO-KEEP-THE-PDFS]
set -u
tests=$1
keep=${2:-}
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
die() { echo "FAIL: $*"; exit 1; }

[ "$(id -u)" -eq 0 ] || die "runs as root: it starts cupsd and adds a print queue"
for tool in /usr/sbin/cupsd lpadmin lpstat cupsreject cupsaccept pdfinfo pdftotext; do
  command -v "$tool" >/dev/null || die "$tool is missing (packages cups, cups-client, poppler-utils)"
done
[ -e /usr/lib/cups/backend/cups-pdf ] || die "the cups-pdf backend is missing (package printer-driver-cups-pdf)"
if lpstat -r 2>/dev/null | grep -q "is running"; then
  die "a print service is already running; this test starts and stops its own (stop cupsd, then run again)"
fi
if grep -qi '^default' /etc/cups/lpoptions 2>/dev/null; then
  die "/etc/cups/lpoptions names a default printer, which would override the test's"
fi

work=$(mktemp -d)
queue=SPRAY_CHART_TEST_PDF
cupsd_pid=""
made=()
cleanup() {
  if [ -n "$cupsd_pid" ]; then
    lpadmin -x "$queue" 2>/dev/null
    kill "$cupsd_pid" 2>/dev/null
    while kill -0 "$cupsd_pid" 2>/dev/null; do sleep 0.05; done
  fi
  [ ${#made[@]} -eq 0 ] || rm -f "${made[@]}"
  rm -rf "$work"
}
trap cleanup EXIT

# The program under test sees only the server's default: no per-user choice.
mkdir -m 700 "$work/home" "$work/runtime"
unset LPDEST PRINTER
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen

/usr/sbin/cupsd -f >"$work/cupsd.log" 2>&1 &
cupsd_pid=$!
for _ in $(seq 200); do
  lpstat -r 2>/dev/null | grep -q "is running" && break
  kill -0 "$cupsd_pid" 2>/dev/null || die "cupsd could not start: $(cat "$work/cupsd.log")"
  sleep 0.05
done
lpstat -r 2>/dev/null | grep -q "is running" || die "cupsd did not answer within 10 s: $(cat "$work/cupsd.log")"

# Text is rendered with pdftocairo on its way through the PostScript queue, so
# the PDF keeps it as text that pdftotext can read.
lpadmin -p "$queue" -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd \
  -o pdftops-renderer-default=pdftocairo 2>"$work/lpadmin.log" ||
  die "cannot add the PDF queue: $(cat "$work/lpadmin.log")"
lpadmin -d "$queue" || die "cannot make the PDF queue the default"

# Where cups-pdf puts its files: "Out" of its configuration, for root's jobs.
out=$(sed -n 's/^Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf 2>/dev/null | tail -n 1)
out=${out:-'${HOME}/PDF'}
out=${out//'${HOME}'/$(getent passwd root | cut -d: -f6)}
out=${out//'${USER}'/root}

# The PDF of the job started after the stamp file, once the queue is empty.
wait_for_pdf() {
  local stamp=$1 pdf=""
  for _ in $(seq 600); do
    pdf=$(find "$out" -maxdepth 1 -name '*.pdf' -newer "$stamp" 2>/dev/null | head -n 1)
    if [ -n "$pdf" ] && [ -z "$(lpstat -o "$queue" 2>/dev/null)" ] && pdfinfo "$pdf" >/dev/null 2>&1; then
      echo "$pdf"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# check_page PDF CAPTION: one page in landscape with the chart stretched over
# the page less 15 % margins, title and caption in it.
check_page() {
  local pdf=$1 caption=$2
  [ "$(pdfinfo "$pdf" | sed -n 's/^Pages:[[:space:]]*//p')" = 1 ] || fail "$pdf: not one page"
  # Turned text comes out a word a line: compare with the words joined.
  local text
  text=" $(pdftotext -raw "$pdf" - 2>/dev/null | tr -s '[:space:]' ' ')"
  [[ $text == *" Heat Flux versus Wall Superheat for Saturated Sprays "* ]] || fail "$pdf: title missing: $text"
  [[ $text == *" $caption "* ]] || fail "$pdf: caption '$caption' missing: $text"
  [[ $caption == *"micro-m"* || $text != *"micro-m"* ]] || fail "$pdf: a caption of a run on the empty chart: $text"
  # A landscape job may arrive as a portrait page with the drawing turned, as
  # a printer receives it; either way the title runs along the paper's long
  # side. The words lie inside the margins and spread over most of the space
  # between them in both directions, which a drawing that kept the chart's
  # proportions would not.
  local verdict
  verdict=$(pdftotext -bbox "$pdf" - 2>/dev/null | awk '
    function attr(name,   m) { return match($0, name "=\"[0-9.]+\"") ? substr($0, RSTART + length(name) + 2, RLENGTH - length(name) - 3) + 0 : -1 }
    /<page / { W = attr("width"); H = attr("height") }
    /<word / {
      x0 = attr("xMin"); y0 = attr("yMin"); x1 = attr("xMax"); y1 = attr("yMax")
      if (n++ == 0) { L = x0; R = x1; T = y0; B = y1 }
      if (x0 < L) L = x0; if (x1 > R) R = x1; if (y0 < T) T = y0; if (y1 > B) B = y1
      if ($0 ~ />(versus|Saturated|Sprays)</) {
        if (t++ == 0) { tl = x0; tr = x1; tt = y0; tb = y1 }
        if (x0 < tl) tl = x0; if (x1 > tr) tr = x1; if (y0 < tt) tt = y0; if (y1 > tb) tb = y1
      }
    }
    END {
      if (n == 0 || t != 3) { print "the title words are not found"; exit }
      if (((tb - tt) > (tr - tl)) != (H > W)) { print "the title does not run along the long side: portrait print"; exit }
      tol = 2
      if (L < 0.15 * W - tol || R > 0.85 * W + tol || T < 0.15 * H - tol || B > 0.85 * H + tol) {
        printf "text outside the margins: %.0f..%.0f x %.0f..%.0f on %.0f x %.0f\n", L, R, T, B, W, H; exit }
      if (R - L < 0.6 * W || B - T < 0.6 * H) {
        printf "the chart does not fill the space between the margins: %.0f..%.0f x %.0f..%.0f on %.0f x %.0f\n", L, R, T, B, W, H; exit }
      print "ok"
    }')
  [ "$verdict" = ok ] || fail "$pdf: $verdict"
}

# print_case CASE CAPTION: one press of "Print Graph", then its PDF checked.
print_case() {
  local name=$1 caption=$2 stamp pdf
  stamp=$(mktemp "$work/stamp.XXXXXX")
  sleep 1  # file times count in seconds here and there
  "$tests" "$name" || { fail "$name"; return; }
  pdf=$(wait_for_pdf "$stamp") || { fail "$name: no PDF arrived in $out: $(tail -n 5 "$work/cupsd.log")"; return; }
  made+=("$pdf")
  check_page "$pdf" "$caption"
  [ -z "$keep" ] || cp "$pdf" "$keep/$name.pdf"
}

stamp=$(mktemp "$work/stamp.XXXXXX")
"$tests" nothingToPrintBeforeARun || fail "nothingToPrintBeforeARun"
sleep 1
[ -z "$(find "$out" -maxdepth 1 -name '*.pdf' -newer "$stamp" 2>/dev/null)" ] || fail "a press before any run printed"
print_case printsTheDefaultRun \
  "d(micro-m)= 400; DP(bar)= 3; h(mm)= 30; Fluid= Water (MW=18); T(C)= 30; Ver. 1.0/4/18/05"

# Failures: the job never reaches the queue, nothing is printed.
stamp=$(mktemp "$work/stamp.XXXXXX")
cupsreject "$queue" || fail "cannot make the queue reject jobs"
"$tests" refusedByAQueueThatRejectsJobs || fail "refusedByAQueueThatRejectsJobs"
cupsaccept "$queue"
lpadmin -x "$queue" || fail "cannot remove the queue"
"$tests" refusedWithoutADefaultPrinter || fail "refusedWithoutADefaultPrinter"
sleep 1
[ -z "$(find "$out" -maxdepth 1 -name '*.pdf' -newer "$stamp" 2>/dev/null)" ] || fail "a refused print produced a PDF"

[ "$failures" -eq 0 ] || exit 1
echo "chart printing: all checks passed"
