#!/usr/bin/python3
"""icon_svg.py PICTURE.svg OUT.svg: the installed game's icon, the title's cat on the title sky.

The cat sits inside the middle 80 % of the square, the part a phone keeps when it cuts icons to a
circle or a rounded square, so one picture serves as a plain and a maskable icon.
"""
import re
import sys
from pathlib import Path

SKY = ["#56699e", "#8a80b0", "#d797a0", "#f5c08a", "#f7d59a"]  # the title background's bands, top to bottom


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: icon_svg.py PICTURE.svg OUT.svg")
    src = Path(sys.argv[1]).read_text(encoding="utf-8")
    head = re.search(r"<svg\b[^>]*>", src)
    box = re.search(r'viewBox="([-\d. ]+)"', head.group(0)) if head else None
    if not box or "</svg>" not in src:
        sys.exit(f"icon_svg: {sys.argv[1]} is not a picture with a viewBox")
    x, y, w, h = (float(v) for v in box.group(1).split())
    body = src[head.end():src.rindex("</svg>")]
    size = 512.0
    scale = 0.8 * size / max(w, h)
    dx = (size - w * scale) / 2 - x * scale
    dy = (size - h * scale) / 2 - y * scale
    band = size / len(SKY)
    sky = "".join(f'<rect x="0" y="{i * band:g}" width="{size:g}" height="{band + 1:g}" fill="{c}"/>'
                  for i, c in enumerate(SKY))
    Path(sys.argv[2]).write_text(
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{size:g}" height="{size:g}" viewBox="0 0 {size:g} {size:g}">'
        f'{sky}<g transform="translate({dx:g} {dy:g}) scale({scale:g})">{body}</g></svg>\n', encoding="utf-8")


if __name__ == "__main__":
    main()
