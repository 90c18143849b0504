#!/usr/bin/env bash
# Renders the window icon's PNG sizes from the scalable icon fr.legender.schema.svg.
# Qt draws the window icon from these (it needs no SVG support for that); the menu uses the
# SVG itself, and the Windows .exe its .ico. Needs rsvg-convert (Debian package librsvg2-bin);
# without it, exits with 69. The .ico also needs ImageMagick's convert.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if ! command -v rsvg-convert >/dev/null 2>&1; then
    echo "render-icon: rsvg-convert is missing (apt-get install librsvg2-bin)" >&2
    exit 69
fi
mkdir -p "$here/icons"
for size in 16 24 32 48 64 128 256; do
    rsvg-convert --width="$size" --height="$size" "$here/fr.legender.schema.svg" \
        -o "$here/icons/$size.png"
done
# The Windows icon holds the same renderings, one image per size.
if command -v convert >/dev/null 2>&1; then
    convert "$here"/icons/{16,24,32,48,64,128,256}.png "$here/windows/legender-schema.ico"
else
    echo "render-icon: convert is missing (apt-get install imagemagick): Windows icon not written" >&2
fi
echo "render-icon: icons written to $here/icons"
