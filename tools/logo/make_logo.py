#!/usr/bin/python3
"""Draws the title logo (the game's name as lettering) in both languages as SVG pictures.

The letters are the outlines of Debian's M PLUS 2 (fonts-mplus) Black and ExtraBold, turned into
paths (python3-fonttools), so the pictures need no font where they are drawn. Run it again after
changing the lettering:  tools/logo/make_logo.py
"""
import os
from fontTools.ttLib import TTFont
from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen

FONTS = '/usr/share/fonts/opentype/mplus/'
HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, '..', '..', 'content', 'Images')
OUTLINE = '#4a3426'
W, H = 960, 330

class Face:
    def __init__(self, file):
        self.font = TTFont(FONTS + file)
        self.glyphs = self.font.getGlyphSet()
        self.cmap = self.font.getBestCmap()
        self.upm = self.font['head'].unitsPerEm

    def advance(self, ch, size):
        return self.glyphs[self.cmap[ord(ch)]].width * size / self.upm

    def width(self, text, size):
        return sum(self.advance(c, size) for c in text)

    def path(self, ch, x, baseline, size):
        pen = SVGPathPen(self.glyphs)
        s = size / self.upm
        self.glyphs[self.cmap[ord(ch)]].draw(TransformPen(pen, (s, 0, 0, -s, x, baseline)))
        return pen.getCommands()

def lettering(face, runs, size, centre_x, baseline, max_width, outline, dy=0):
    """runs: [(text, colour, tone)]. Layers: soft shadow, outline, tone, colour lifted a little."""
    total = sum(face.width(t, size) for t, _, _ in runs)
    if total > max_width:
        size *= max_width / total
        total = max_width
    x = centre_x - total / 2
    glyphs = []
    for text, colour, tone in runs:
        for ch in text:
            if ch != ' ':
                glyphs.append((face.path(ch, x, baseline, size), colour, tone))
            x += face.advance(ch, size)
    lift = max(3, size * 0.035)
    out = []
    for d, _, _ in glyphs:
        out.append(f'<path d="{d}" transform="translate(0 {outline * 0.45:.1f})" fill="{OUTLINE}" opacity="0.25" '
                   f'stroke="{OUTLINE}" stroke-opacity="0.25" stroke-width="{outline}" stroke-linejoin="round"/>')
    for d, _, _ in glyphs:
        out.append(f'<path d="{d}" fill="{OUTLINE}" stroke="{OUTLINE}" stroke-width="{outline}" stroke-linejoin="round"/>')
    for d, _, tone in glyphs:
        out.append(f'<path d="{d}" fill="{tone}"/>')
    for d, colour, _ in glyphs:
        out.append(f'<path d="{d}" transform="translate(0 {-lift:.1f})" fill="{colour}"/>')
    return out

def ribbon(cx, cy, w, h):
    """A lacquer-red ribbon with folded, notched ends."""
    x0, x1, y0, y1 = cx - w / 2, cx + w / 2, cy - h / 2, cy + h / 2
    tail, notch, fold = 70, 26, 16
    out = []
    for side in (-1, 1):  # the tails behind the band
        xa = x0 if side < 0 else x1
        xb = xa + side * tail
        pts = [(xa - side * 20, y0 + fold), (xb, y0 + fold), (xb - side * notch, cy + fold / 2),
               (xb, y1 + fold), (xa - side * 20, y1 + fold)]
        p = ' '.join(f'{x:.1f},{y:.1f}' for x, y in pts)
        out.append(f'<polygon points="{p}" fill="#982c21" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>')
    out.append(f'<rect x="{x0:.1f}" y="{y0:.1f}" width="{w:.1f}" height="{h:.1f}" rx="14" fill="#982c21"/>')
    out.append(f'<rect x="{x0:.1f}" y="{y0:.1f}" width="{w:.1f}" height="{h - 10:.1f}" rx="14" fill="#c0392b"/>')
    out.append(f'<rect x="{x0:.1f}" y="{y0:.1f}" width="{w:.1f}" height="{h:.1f}" rx="14" fill="none" '
               f'stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>')
    out.append(f'<line x1="{x0 + 24:.1f}" y1="{y0 + 12:.1f}" x2="{x1 - 24:.1f}" y2="{y0 + 12:.1f}" stroke="#e0675a" '
               f'stroke-width="4" stroke-linecap="round"/>')
    return out

def logo(title_runs, subtitle, file):
    black, extra = Face('Mplus2-Black.otf'), Face('Mplus2-ExtraBold.otf')
    parts = lettering(black, title_runs, 170, W / 2, 176, 900, 30)
    parts += ribbon(W / 2, 258, 620, 92)
    sub_size = 60
    parts += lettering(extra, [(subtitle, '#f6efdc', '#e2d6b8')], sub_size, W / 2, 258 + sub_size * 0.36, 560, 12)
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">\n'
           + '\n'.join(parts) + '\n</svg>\n')
    os.makedirs(os.path.dirname(file), exist_ok=True)
    with open(file, 'w') as f:
        f.write(svg)

ORANGE, ORANGE_TONE = '#f29b38', '#d9822b'
RED, RED_TONE = '#e0483a', '#b8372b'
logo([('にゃんこ', ORANGE, ORANGE_TONE), ('脱出', RED, RED_TONE)], '〜八つの部屋〜',
     os.path.join(CONTENT, 'Screen_Texture', 'TitleLogo.svg'))
logo([('Nyanko ', ORANGE, ORANGE_TONE), ('Escape', RED, RED_TONE)], 'Eight Rooms',
     os.path.join(CONTENT, 'Overseas', 'Screen_Texture_Overseas', 'TitleLogo.svg'))
