#!/bin/sh
# Installs the Debian 12 packages this project needs, as root. apt-get runs
# only when something is missing. "test" adds what the tests and CI use.
set -eu

packages="cmake make g++ qt6-base-dev libqcustomplot-dev libcli11-dev nlohmann-json3-dev fonts-dejavu-core fonts-liberation"
if [ "${1:-}" = "test" ]; then
  packages="$packages libgtest-dev libgmock-dev libbenchmark-dev locales python3 util-linux"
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
