#!/usr/bin/python3
"""sizes.py SITE: each file of the site as stored and as a server sends it compressed (gzip -9,
and Brotli where Debian's brotli is installed), the whole site, the part the title picture of a
first visit waits for (the page and the picture in one language) and the part the game's first
title frame waits for (the page, the module and the first package). The compressed copies the
build stores beside the files (.gz, .br) are those same files and are not counted again."""
import gzip
import shutil
import subprocess
import sys
from pathlib import Path

FIRST_FRAME = {"index.html", "index.js", "index.wasm", "content.js", "index.data"}  # the rest comes after it
TITLE_PICTURE = {"index.html", "poster-ja.webp"}
site = Path(sys.argv[1])
brotli = shutil.which("brotli")
rows = []
for f in sorted(p for p in site.rglob("*") if p.is_file() and p.suffix not in (".gz", ".br")):
    data = f.read_bytes()
    br = len(subprocess.run([brotli, "-c", "-q", "11", str(f)], capture_output=True, check=True).stdout) if brotli else 0
    rows.append((str(f.relative_to(site)), len(data), len(gzip.compress(data, 9)), br))
kb = lambda n: f"{n / 1000:10.1f}"
print(f"{'file':28} {'stored kB':>10} {'gzip kB':>10} {'brotli kB':>10}")
for name, raw, gz, br in rows:
    print(f"{name:28} {kb(raw)} {kb(gz)} {kb(br)}")
for label, pick in (("whole site", lambda n: True), ("title picture (first visit)", lambda n: n in TITLE_PICTURE),
                    ("first title frame", lambda n: n in FIRST_FRAME)):
    sel = [r for r in rows if pick(r[0])]
    print(f"{label:28} {kb(sum(r[1] for r in sel))} {kb(sum(r[2] for r in sel))} {kb(sum(r[3] for r in sel))}")
