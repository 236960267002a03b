#!/bin/sh
# SPDX-License-Identifier: MIT
# Remakes tilvano-32.png, a 4-bit indexed PNG with a transparent background,
# from the hand-drawn tilvano-32.xpm (netpbm tools); commit both after an edit.
set -eu
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
xpmtoppm --alphaout="$tmp/alpha.pbm" tilvano-32.xpm >"$tmp/rgb.ppm"
pnmtopng -alpha="$tmp/alpha.pbm" -compression=9 "$tmp/rgb.ppm" >tilvano-32.png
