#!/usr/bin/env bash
# Redraws the icons, cursors and bitmaps under resources/images from
# scripts/DrawImages.cpp (Qt's painter). The images are committed; run this
# only after changing the drawing.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
g++ -std=c++20 -O1 -fPIC "$here/scripts/DrawImages.cpp" -o "$tmp/draw-images" \
  $(pkg-config --cflags --libs Qt6Gui)
"$tmp/draw-images" "$here/resources/images" "$here/resources/desktop/icons"
