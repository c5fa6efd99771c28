#!/usr/bin/python3
"""Writes web/cp437.woff2: DejaVu Sans Mono cut down to the 256 glyphs of code page 437.

Run it again only when the font or console/cp437.h changes (needs fonts-dejavu-core,
python3-fonttools and python3-brotli); the page embeds the committed file.
"""
import pathlib
import re

from fontTools import subset

HERE = pathlib.Path(__file__).resolve().parent
SOURCE = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"

table = (HERE.parent / "console" / "cp437.h").read_text()
glyphs = {int(code, 16) for code in re.findall(r"U'\\u([0-9A-Fa-f]{4})'", table)}
glyphs |= set(range(0x20, 0x7F))

options = subset.Options()
options.flavor = "woff2"
options.layout_features = []
options.name_IDs = [1, 2]
options.hinting = False
options.notdef_outline = True
font = subset.load_font(SOURCE, options)
subsetter = subset.Subsetter(options)
subsetter.populate(unicodes=sorted(glyphs))
subsetter.subset(font)
missing = sorted(g for g in glyphs if g not in font.getBestCmap())
if missing:
    raise SystemExit("no glyph for " + ", ".join(f"U+{g:04X}" for g in missing))
subset.save_font(font, str(HERE / "cp437.woff2"), options)
print(f"{len(glyphs)} glyphs, {(HERE / 'cp437.woff2').stat().st_size} bytes")
