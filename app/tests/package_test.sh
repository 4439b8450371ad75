#!/bin/bash
# Builds the Debian package with cpack, checks what it installs and depends
# on, and runs both programs from the unpacked package (spraycool, under a
# virtual display, must show the pictures it carries and keep running; it is
# stopped after a few seconds), and imports the Python module from it.
# Usage: package_test.sh BUILD-DIR SOURCE-DIR
set -u
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

desktop-file-validate "$source/app/spraycool.desktop" || fail "the desktop entry is not valid"
grep -qx "Exec=spraycool --documents" "$source/app/spraycool.desktop" || fail "the desktop entry does not start the window in the documents folder"

if ! (cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1); then
  cat "$work/cpack.log"
  echo "FAIL: cpack"
  exit 1
fi
deb=$(ls "$work"/*.deb)

depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',' '\n' <<<"$depends" | awk '{print $1}')
for package in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 fonts-liberation libcups2 python3 python3-numpy; do
  grep -qxF "$package" <<<"$names" || fail "Depends lacks $package: $depends"
done

dpkg-deb -c "$deb" >"$work/contents"
for file in ./usr/bin/spraycool ./usr/bin/spray-eval ./usr/share/applications/spraycool.desktop \
  ./usr/share/icons/hicolor/256x256/apps/spraycool.png ./usr/share/icons/hicolor/scalable/apps/spraycool.svg; do
  grep -q " $file\$" "$work/contents" || fail "the package lacks $file"
done

# A build with the browser page ships it, byte for byte.
if [ -f "$build/web/spraycool.html" ]; then
  grep -q " ./usr/share/spraycool/spraycool.html\$" "$work/contents" || fail "the package lacks the browser page"
fi

dpkg-deb -x "$deb" "$work/unpacked"
if [ -f "$build/web/spraycool.html" ]; then
  cmp -s "$build/web/spraycool.html" "$work/unpacked/usr/share/spraycool/spraycool.html" ||
    fail "the package's browser page differs from the build's"
fi

# The shipped fluids are compiled into the programs, whose folder holds no
# fluid file; their files come along as documentation, with the format's.
for file in fluid-files.md fluids/R1234yf.csv fluids/R1234ze.csv fluids/R245fa.csv fluids/R1233zd.csv fluids/Methanol.csv; do
  grep -q " ./usr/share/doc/spraycool/$file\$" "$work/contents" || fail "the package lacks /usr/share/doc/spraycool/$file"
done
methanol=$(cd "$work" && XDG_DATA_HOME="$work/no-user-fluids" "$work/unpacked/usr/bin/spray-eval" --fluid methanol --format csv | cut -d, -f1,6 | tail -1)
[ "$methanol" = "Methanol,Okay" ] || fail "the packaged spray-eval does not know the shipped Methanol: $methanol"

# The licence: the package's copyright file is machine-readable (Debian's
# parser takes it strictly), grants GPL-3.0-or-later for every file and
# points at the licence's text on the system, which is the repository's
# LICENSE.
copyright=$work/unpacked/usr/share/doc/spraycool/copyright
if [ ! -f "$copyright" ]; then
  fail "the package lacks /usr/share/doc/spraycool/copyright"
else
  licence=$(/usr/bin/python3 - "$copyright" <<'EOF_PY' 2>&1
import sys
from debian.copyright import Copyright
with open(sys.argv[1]) as f:
    c = Copyright(f, strict=True)
files = list(c.all_files_paragraphs())
texts = {p.license.synopsis: p.license.text for p in c.all_license_paragraphs()}
print(" ".join(sorted({p.license.synopsis for p in files})), "/usr/share/common-licenses/GPL-3" in texts.get("GPL-3+", ""),
      files[0].files == ("*",))
EOF_PY
  )
  [ "$licence" = "GPL-3+ True True" ] || fail "the copyright file: $licence"
fi
cmp -s "$source/LICENSE" /usr/share/common-licenses/GPL-3 || fail "LICENSE is not the GPL version 3 text"
cd "$work" || exit 1
"$work/unpacked/usr/bin/spray-eval" --form memo | grep -q "Critical heat flux" || fail "spray-eval from the package"

# spraycool from the package under a virtual display: its window shows the
# banner picture (decoded from the JPEG it carries), and it keeps running.
mean_colour() {  # FILE [CROP]: the mean colour as "R G B", 0..255
  /usr/bin/convert "$1" ${2:+-crop "$2"} -resize '1x1!' -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:
}
. "$source/tools/virtual-display.sh"
package_work=$work
start_virtual_display  # sets $work to the display's scratch folder
display_work=$work
work=$package_work
trap 'kill ${app:-} 2>/dev/null; work=$display_work; stop_virtual_display; rm -rf "$package_work"' EXIT
QT_QPA_PLATFORM=xcb "$work/unpacked/usr/bin/spraycool" 2>"$display_work/stderr.txt" &
app=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^SprayForm$' | head -1)
sleep 0.5
if [ -z "$window" ] || ! kill -0 "$app" 2>/dev/null; then
  fail "spraycool from the package did not show its window: $(cat "$display_work/stderr.txt")"
else
  import -window "$window" "$display_work/window.png"
  # The banner's box (16, 572, 825 x 89) on the first tab page, which starts
  # 2, 25 into the window; the picture is scaled down to fit it.
  read -r -a shown <<<"$(mean_colour "$display_work/window.png" 825x89+18+597)"
  read -r -a stored <<<"$(mean_colour "$source/ui/pictures/banner.jpg")"
  for c in 0 1 2; do
    d=$((shown[c] - stored[c]))
    if [ "${d#-}" -gt 10 ]; then
      fail "the banner is not shown (mean colour ${shown[*]}, the picture's ${stored[*]})"
      break
    fi
  done
  sleep 2
  kill -0 "$app" 2>/dev/null || fail "spraycool from the package ended early: $(cat "$display_work/stderr.txt")"
fi

# The Python module, where Debian's python3 searches under /usr.
python_dir=$(/usr/bin/python3 -c 'import sys; print("usr/lib/python%d.%d/dist-packages" % sys.version_info[:2])')
for file in __init__.py _core.pyi py.typed; do
  grep -q " ./$python_dir/spraycool/$file\$" "$work/contents" || fail "the package lacks $python_dir/spraycool/$file"
done
grep -q " ./$python_dir/spraycool/_core\.cpython-.*\.so\$" "$work/contents" || fail "the package lacks the module's extension"
chf=$(PYTHONPATH="$work/unpacked/$python_dir" LD_PRELOAD="${SPRAY_PYTHON_PRELOAD:-}" \
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" /usr/bin/python3 -c \
  'import importlib.metadata, spraycool; print(spraycool.__file__.startswith("'"$work"'"), round(spraycool.evaluate().chf_W_per_cm2, 2), importlib.metadata.version("spraycool") == spraycool.__version__ != "")')
# 47.46: the default run's CHF worked out by hand, 47.46039985 W/cm^2 (DefaultWaterRun in
# model/testing/ReferenceRuns.h), rounded; the package's metadata gives the module's version.
[ "$chf" = "True 47.46 True" ] || fail "the Python module from the package: $chf"

[ "$failures" -eq 0 ] && echo "package ok: $(basename "$deb")"
exit $((failures > 0))
