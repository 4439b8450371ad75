#!/bin/sh
# Renders the program's pictures in ui/pictures/ from their SVG sources:
#   banner.svg     -> banner.jpg     2433 x 258
#   about.svg      -> about.jpg       765 x 534
#   schematic.svg  -> schematic.jpg   738 x 536
#   spraycool.svg  -> spraycool.png   256 x 256 (application icon, keeps alpha)
# The rendered files are committed; run this after editing an SVG.
#
# Needs (Debian 12): librsvg2-bin (rsvg-convert), imagemagick (/usr/bin/convert,
# identify), and the faces the SVGs name: fonts-liberation, fonts-dejavu-core.
# Other fonts on the machine can change the fallbacks; these two give the
# committed result.
set -eu

dir="$(cd "$(dirname "$0")/../ui/pictures" && pwd)"
convert=/usr/bin/convert
identify=/usr/bin/identify
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

for tool in rsvg-convert "$convert" "$identify"; do
  command -v "$tool" >/dev/null 2>&1 || { echo "render-pictures: $tool not found" >&2; exit 1; }
done
for face in "Liberation Sans" "Liberation Serif" "DejaVu Sans"; do
  fc-list "$face" | grep -q . || echo "render-pictures: warning: font \"$face\" not installed" >&2
done

# check FILE WIDTH HEIGHT: the rendered file has exactly the size the window expects
check() {
  size="$("$identify" -format '%w %h' "$1")"
  if [ "$size" != "$2 $3" ]; then
    echo "render-pictures: $1 is $size, expected $2 $3" >&2
    exit 1
  fi
  echo "$(basename "$1"): $2 x $3"
}

# jpeg NAME WIDTH HEIGHT: SVG -> PNG at the exact size -> JPEG on white, no alpha
jpeg() {
  rsvg-convert --width "$2" --height "$3" --background-color white \
    "$dir/$1.svg" -o "$tmp/$1.png"
  "$convert" "$tmp/$1.png" -background white -alpha remove -alpha off \
    -sampling-factor 1x1 -quality 92 -strip "$dir/$1.jpg"
  check "$dir/$1.jpg" "$2" "$3"
}

jpeg banner 2433 258
jpeg about 765 534
jpeg schematic 738 536

rsvg-convert --width 256 --height 256 "$dir/spraycool.svg" -o "$tmp/spraycool.png"
"$convert" "$tmp/spraycool.png" -strip "$dir/spraycool.png"
check "$dir/spraycool.png" 256 256
