#!/usr/bin/env bash
# Renders the pictures the desktop program shows from the SVGs beside an exercise file: a
# picture element's SVG (the diagram) to NAME.jpg and NAME@2x.jpg on white, any other SVG (an
# arrow) to NAME.gif and NAME@2x.gif, transparent.
# Usage: scripts/render-assets.sh [OUTDIR [EXERCISE_JSON]]   (default: assets/ and the heart)
# Needs rsvg-convert (librsvg2-bin) and Pillow (python3-pil), else exits 69. Rendering twice
# gives the same pixels; other versions of the tools may move a few edge pixels.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/assets}"
exercise="${2:-$root/exercises/coeur/coeur.json}"
src="$(dirname "$exercise")"
python=/usr/bin/python3

if ! command -v rsvg-convert >/dev/null 2>&1 || ! "$python" -c 'import PIL' >/dev/null 2>&1; then
    echo "render-assets: needs rsvg-convert and Pillow (librsvg2-bin, python3-pil)" >&2
    exit 69
fi

mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mapfile -t diagrams < <("$python" -c '
import json, sys
exercise = json.load(open(sys.argv[1], encoding="utf-8"))
for element in exercise["elements"]:
    if element["kind"] == "picture":
        print(element["picture"].removesuffix(".svg"))' "$exercise")
arrows=()
for source in "$src"/*.svg; do
    name="$(basename "$source" .svg)"
    [[ " ${diagrams[*]} " == *" $name "* ]] || arrows+=("$name")
done

for name in "${diagrams[@]}" "${arrows[@]}"; do
    background=()
    [[ " ${diagrams[*]} " != *" $name "* ]] || background=(--background-color=white)
    rsvg-convert "${background[@]}" "$src/$name.svg" -o "$work/$name.png"
    rsvg-convert --zoom=2 "${background[@]}" "$src/$name.svg" -o "$work/$name@2x.png"
done

"$python" - "$work" "$out" "${diagrams[*]}" "${arrows[@]}" <<'PY'
import sys
from PIL import Image

work, out, diagrams, arrows = sys.argv[1], sys.argv[2], sys.argv[3].split(), sys.argv[4:]

# GIF keeps one bit of transparency: a pixel at least this opaque is kept, the rest
# becomes the transparent entry.
ALPHA_THRESHOLD = 112
TRANSPARENT = (255, 255, 255)


def to_gif(png_path, gif_path):
    rgba = Image.open(png_path).convert("RGBA")
    width, height = rgba.size
    pixels = list(rgba.getdata())

    # The arrows' colours all have equal red and blue; the edges that rasterising
    # blends are made to keep that rule exactly.
    opaque = []
    for r, g, b, a in pixels:
        if a >= ALPHA_THRESHOLD:
            rb = (r + b + 1) // 2
            opaque.append((rb, g, rb))
        else:
            opaque.append(None)

    colours = sorted({c for c in opaque if c is not None})
    if len(colours) > 255:
        # Too many shades: let median cut pick 255 of them, then put red and blue of
        # each chosen shade back in step.
        sample = Image.new("RGB", (len(opaque), 1))
        sample.putdata([c if c is not None else (0, 132, 0) for c in opaque])
        reduced = sample.quantize(colors=255, method=Image.Quantize.MEDIANCUT,
                                  dither=Image.Dither.NONE)
        flat = reduced.getpalette()[: 3 * 255]
        table = [tuple(flat[i:i + 3]) for i in range(0, len(flat), 3)]
        table = [((r + b + 1) // 2, g, (r + b + 1) // 2) for r, g, b in table]
        indices = list(reduced.getdata())
        opaque = [table[i] if c is not None else None for i, c in zip(indices, opaque)]
        colours = sorted({c for c in opaque if c is not None})

    # Entry 0 is the transparent white; the rest of the 256 entries are the arrow's
    # colours, padded with the outline green.
    palette = [TRANSPARENT] + colours
    palette += [(0, 132, 0)] * (256 - len(palette))
    index = {}
    for i, c in enumerate(palette):
        if i > 0 and c not in index:
            index[c] = i

    indexed = Image.new("P", (width, height))
    indexed.putpalette([v for c in palette for v in c])
    indexed.putdata([index[c] if c is not None else 0 for c in opaque])
    indexed.save(gif_path, "GIF", transparency=0, optimize=False)


def to_jpeg(png_path, jpeg_path):
    picture = Image.open(png_path).convert("RGB")
    # Full-resolution colour (no chroma subsampling) keeps the thin coloured
    # structures and their outlines where they are drawn.
    picture.save(jpeg_path, "JPEG", quality=95, subsampling=0, optimize=False)


for suffix in ("", "@2x"):
    for name in diagrams:
        to_jpeg(f"{work}/{name}{suffix}.png", f"{out}/{name}{suffix}.jpg")
    for name in arrows:
        to_gif(f"{work}/{name}{suffix}.png", f"{out}/{name}{suffix}.gif")
PY
echo "render-assets: pictures written to $out"
