#!/bin/sh
# Installs the Debian 12 packages this project needs, as root. apt-get runs
# only when something is missing. "test" adds what the tests and CI use and
# generates the locales the tests set.
set -eu

# The window maps its font families to fonts-liberation's faces; the chart
# asks CUPS whether the default queue accepts jobs; spray-eval parses its
# options with CLI11 and reads JSON back with nlohmann-json in its tests.
# The Python module is built with pybind11 against Debian's python3 and numpy.
packages="cmake make g++ qt6-base-dev qt6-svg-dev libqcustomplot-dev libcups2-dev libcli11-dev nlohmann-json3-dev fonts-dejavu-core fonts-liberation"
packages="$packages pybind11-dev python3-dev python3-numpy"
# The browser page: the core compiled by emscripten (whose optimizer needs
# acorn from Debian's node-acorn, a dependency), bundled by npm's packages
# under Node. Debian's nodejs and npm only where no node is installed.
packages="$packages emscripten"
command -v node >/dev/null 2>&1 || packages="$packages nodejs"
command -v npm >/dev/null 2>&1 || packages="$packages npm"
if [ "${1:-}" = "test" ]; then
  packages="$packages libgtest-dev libgmock-dev libbenchmark-dev locales python3 util-linux strace"
  # The Debian package test (cpack, dpkg-shlibdeps, desktop entry check, a
  # parser of the machine-readable copyright file).
  packages="$packages dpkg-dev desktop-file-utils python3-debian"
  # bench/startup.sh and tools/screenshot.sh: a virtual display, timing,
  # window driving and capture.
  packages="$packages xvfb xauth xdotool imagemagick hyperfine time"
  # bench/design_benchmark.py: the numpy peer of the design search.
  packages="$packages python3-numpy"
  # Printing tests: a print service with a PDF queue, and tools to read PDFs back.
  packages="$packages cups cups-client printer-driver-cups-pdf poppler-utils"
  # The Python module's tests: pytest, pandas frames, the example notebook run
  # in a Jupyter kernel with matplotlib figures.
  packages="$packages python3-pytest python3-pandas python3-matplotlib python3-nbclient python3-ipykernel"
  # Results sent to worker processes (joblib), the progress bar (tqdm) and
  # the check of the package's type information (mypy).
  packages="$packages python3-joblib python3-tqdm python3-mypy"
  # Study files checked against their JSON Schema (docs/study.schema.json).
  packages="$packages python3-jsonschema"
  # The accessibility tests turn Qt's accessibility on without a screen
  # reader, as Qt's own tests do, through its private platform interface.
  packages="$packages qt6-base-private-dev"
  # The page's tests drive Debian's Chromium, headless, with puppeteer-core,
  # and read its printed PDFs with poppler-utils (above).
  packages="$packages chromium"
fi

missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
fi

# The locales the tests set, generated once (a fresh machine has only C and POSIX).
if [ "${1:-}" = "test" ]; then
  for name in de_DE en_US; do
    locale -a | grep -qx "$name.utf8" || localedef -i "$name" -f UTF-8 "$name.UTF-8"
  done
fi
