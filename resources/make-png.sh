#!/bin/sh
# SPDX-License-Identifier: MIT
# Remakes the icon's PNGs; commit them with their source after an edit:
# tilvano-32.png, a 4-bit indexed PNG with a transparent background, from the
# hand-drawn tilvano-32.xpm (netpbm tools), and the 16, 64 and 128 px ones
# from tilvano.svg (rsvg-convert, librsvg2-bin).
set -eu
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
xpmtoppm --alphaout="$tmp/alpha.pbm" tilvano-32.xpm >"$tmp/rgb.ppm"
pnmtopng -alpha="$tmp/alpha.pbm" -compression=9 "$tmp/rgb.ppm" >tilvano-32.png
for size in 16 64 128; do
    rsvg-convert --width="$size" --height="$size" tilvano.svg >"tilvano-$size.png"
done
