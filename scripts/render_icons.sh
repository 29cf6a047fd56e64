#!/usr/bin/env bash
# Renders the PNG sizes of the icon from its SVG (rsvg-convert, package librsvg2-bin: setup.sh --extras).
# The PNGs are committed; run this after changing packaging/icons/org.zavonte.Zavonte.svg.
set -euo pipefail
cd "$(dirname "$0")/../packaging/icons"
for size in 16 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" org.zavonte.Zavonte.svg -o "org.zavonte.Zavonte-$size.png"
done
