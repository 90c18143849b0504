#!/usr/bin/python3
"""Renders the pictures the desktop program shows from the SVGs beside an exercise file.

A picture element's SVG (the diagram) becomes NAME.jpg and NAME@2x.jpg on white; any other SVG
(an arrow) becomes NAME.gif and NAME@2x.gif, transparent.

Usage: assets/render_pictures.py [OUTDIR [EXERCISE_JSON]]   (default: assets/ and the heart)

Needs rsvg-convert (librsvg2-bin) and Pillow (python3-pil), else exits 69. Rendering twice gives
the same pixels; other versions of the tools may move a few edge pixels.
"""

import io
import json
import shutil
import subprocess
import sys
from pathlib import Path

try:
    from PIL import Image
except ImportError:
    Image = None

HERE = Path(__file__).resolve().parent

# GIF keeps one bit of transparency: a pixel at least this opaque is kept, the rest becomes the
# transparent entry.
ALPHA_THRESHOLD = 112
TRANSPARENT = (255, 255, 255)
OUTLINE_GREEN = (0, 132, 0)


def rasterise(svg, zoom, background):
    command = ["rsvg-convert", f"--zoom={zoom}", str(svg)]
    if background:
        command.insert(1, f"--background-color={background}")
    png = subprocess.run(command, check=True, capture_output=True).stdout
    return Image.open(io.BytesIO(png))


def in_step(colour):
    """The arrows' colours all have equal red and blue: edges that rasterising blends keep it."""
    red, green, blue = colour[:3]
    red_blue = (red + blue + 1) // 2
    return (red_blue, green, red_blue)


def to_gif(picture, gif_path):
    rgba = picture.convert("RGBA")
    opaque = [in_step(p) if p[3] >= ALPHA_THRESHOLD else None for p in rgba.getdata()]

    colours = sorted({c for c in opaque if c is not None})
    if len(colours) > 255:
        # Too many shades: median cut picks 255 of them, then each chosen shade is put back in
        # step.
        sample = Image.new("RGB", (len(opaque), 1))
        sample.putdata([c if c is not None else OUTLINE_GREEN for c in opaque])
        reduced = sample.quantize(colors=255, method=Image.Quantize.MEDIANCUT,
                                  dither=Image.Dither.NONE)
        flat = reduced.getpalette()[: 3 * 255]
        table = [in_step(flat[i:i + 3]) for i in range(0, len(flat), 3)]
        opaque = [table[i] if c is not None else None
                  for i, c in zip(reduced.getdata(), opaque)]
        colours = sorted({c for c in opaque if c is not None})

    # Entry 0 is the transparent white; the rest of the 256 entries are the arrow's colours,
    # padded with the outline green.
    palette = [TRANSPARENT] + colours
    palette += [OUTLINE_GREEN] * (256 - len(palette))
    index = {}
    for i, colour in enumerate(palette):
        if i > 0 and colour not in index:
            index[colour] = i

    indexed = Image.new("P", rgba.size)
    indexed.putpalette([v for c in palette for v in c])
    indexed.putdata([index[c] if c is not None else 0 for c in opaque])
    indexed.save(gif_path, "GIF", transparency=0, optimize=False)


def to_jpeg(picture, jpeg_path):
    # Full-resolution colour (no chroma subsampling) keeps the thin coloured structures and
    # their outlines where they are drawn.
    picture.convert("RGB").save(jpeg_path, "JPEG", quality=95, subsampling=0, optimize=False)


def main(arguments):
    if shutil.which("rsvg-convert") is None or Image is None:
        print("render_pictures: needs rsvg-convert and Pillow (librsvg2-bin, python3-pil)",
              file=sys.stderr)
        return 69
    out = Path(arguments[0]) if arguments else HERE
    exercise = (Path(arguments[1]) if len(arguments) > 1
                else HERE.parent / "exercises" / "coeur" / "coeur.json")
    elements = json.loads(exercise.read_text(encoding="utf-8"))["elements"]
    diagrams = {e["picture"].removesuffix(".svg") for e in elements if e["kind"] == "picture"}

    out.mkdir(parents=True, exist_ok=True)
    for svg in sorted(exercise.parent.glob("*.svg")):
        diagram = svg.stem in diagrams
        for zoom, suffix in ((1, ""), (2, "@2x")):
            picture = rasterise(svg, zoom, "white" if diagram else None)
            if diagram:
                to_jpeg(picture, out / f"{svg.stem}{suffix}.jpg")
            else:
                to_gif(picture, out / f"{svg.stem}{suffix}.gif")
    print(f"render_pictures: pictures written to {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
