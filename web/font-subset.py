#!/usr/bin/python3
"""The page's font: the installed face subset to the page's characters, as WOFF2.

The glyphs' own hinting instructions, most of a hinted face's size, are dropped, but the
face's hinting programs (cvt, fpgm, prep) are kept: WebKitGTK's FreeType auto-hints a TrueType
face that has none, and at small sizes its advances set letters apart ("Tu a s 5 point s").
Usage: font-subset.py FONT UNICODES OUTPUT
"""

import sys

from fontTools import subset
from fontTools.ttLib.tables import ttProgram

font_path, unicodes, output = sys.argv[1:]
options = subset.Options(flavor="woff2", layout_features=["kern"], desubroutinize=True,
                         hinting=True)
font = subset.load_font(font_path, options)
subsetter = subset.Subsetter(options)
subsetter.populate(unicodes=subset.parse_unicodes(unicodes))
subsetter.subset(font)
glyphs = font["glyf"]
for name in glyphs.keys():
    glyph = glyphs[name]
    glyph.expand(glyphs)
    if hasattr(glyph, "program"):
        glyph.program = ttProgram.Program()
        glyph.program.fromBytecode(b"")
subset.save_font(font, output, options)
