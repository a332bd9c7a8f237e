#!/usr/bin/python3
"""Cuts the game's fonts to the characters it shows, for the content folder (the web build ships them).

cut_fonts.py CHARACTERS.txt OUT_DIR

Writes OUT_DIR/Body.otf, Heading.otf and Fallback.ttf, the fonts.json the engine reads their
chains from, and the fonts' licences. The body and heading faces come from M+ (SIL Open Font
License); the fallback, for characters they lack, from Debian's IPA Gothic, whose licence has a
cut copy carry neither its name nor its file name, ship the licence, and say how to put the
original back.
"""
import json
import shutil
import sys
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont

MPLUS = Path("/usr/share/fonts/opentype/mplus")
IPA = Path("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf")
FACES = [  # out file, source, weight on fontconfig's scale, new family name (None: kept); fallback last
    ("Body.otf", MPLUS / "Mplus2-Medium.otf", 100, None),
    ("Heading.otf", MPLUS / "Mplus2-Bold.otf", 200, None),
    ("Fallback.ttf", IPA, 80, "Fallback Gothic"),
]
LICENCES = [
    ("LICENSE-Body-Heading.txt", Path("/usr/share/doc/fonts-mplus/copyright")),
    ("LICENSE-Fallback.txt", Path("/usr/share/doc/fonts-ipafont-gothic/copyright")),
]
README = """Fonts of the game, cut at build time to the characters its texts use (tools/glyphs).

Body.otf     from M PLUS 2 Medium (Debian's fonts-mplus: Mplus2-Medium.otf), SIL Open Font License 1.1
Heading.otf  from M PLUS 2 Bold (Mplus2-Bold.otf), SIL Open Font License 1.1
Fallback.ttf renamed "Fallback Gothic", a cut of the Gothic of Debian's fonts-ipafont-gothic
             (ipag.ttf), under the IPA Font License Agreement v1.0 (LICENSE-Fallback.txt)

fonts.json lists the faces the game tries for each character, in order. To use the original fonts
instead, put Mplus2-Medium.otf, Mplus2-Bold.otf and ipag.ttf in this folder and name them in
fonts.json in place of Body.otf, Heading.otf and Fallback.ttf.
"""


def rename(font, family):
    postscript = family.replace(" ", "")
    for record in font["name"].names:
        if record.nameID in (1, 4, 16):
            record.string = family
        elif record.nameID == 3:
            record.string = postscript + "-Cut"
        elif record.nameID == 6:
            record.string = postscript


def cut(source, out, text, family):
    options = subset.Options()
    options.name_IDs = ["*"]  # the copyright and licence entries stay
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.glyph_names = False
    font = TTFont(str(source))
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    if family:
        rename(font, family)
    font.save(str(out))


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: cut_fonts.py CHARACTERS.txt OUT_DIR")
    text = Path(sys.argv[1]).read_text(encoding="utf-8")
    out = Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    for _, source, _, _ in FACES:
        if not source.exists():
            sys.exit(f"cut_fonts: error: {source} is missing (scripts/install-deps.sh installs it)")
    lacking = set()
    for name, source, _, family in FACES:
        if family is None:
            cut(source, out / name, text, family)
            covered = TTFont(str(out / name)).getBestCmap()
            lacking |= {c for c in text if ord(c) not in covered}
        else:
            # The fallback is asked only for what the faces before it lack.
            cut(source, out / name, "".join(sorted(lacking)), family)
    body = [{"file": f, "weight": w} for f, _, w, _ in FACES if f != "Heading.otf"]
    heading = [{"file": f, "weight": w} for f, _, w, _ in FACES if f != "Body.otf"]
    (out / "fonts.json").write_text(json.dumps({"body": body, "heading": heading}, indent=2) + "\n")
    for name, source in LICENCES:
        shutil.copyfile(source, out / name)
    (out / "README.txt").write_text(README)


if __name__ == "__main__":
    main()
