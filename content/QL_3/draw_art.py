#!/usr/bin/env python3
"""Draws episode 3's pictures (art/<Class>/<name>.svg) for every picture its tables name.

Flat vector shapes with a gradient for the shading and a dark outline. The storeroom ("main1")
is grey concrete and rusty metal, dark until its power is back; the watchmaker's study ("main2")
warm wood and brass lit from the window at the top right. Digits are drawn as strokes (no fonts).
Run it after changing the tables or a drawing here:

    python3 content/QL_3/draw_art.py
"""
import math
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import ep3_pack as T  # noqa: E402

OUT = os.path.join(HERE, "art")
INK = "#1a1612"

STORE = {"wall": "#5f6368", "wall2": "#4a4e53", "floor": "#45403a", "metal": "#8a8f94",
         "rust": "#9c5a32", "wood": "#7a5634", "light": "#ffe9a8", "dark": "#1d1f22"}
STUDY = {"wall": "#7a4f3a", "wall2": "#5e3b2b", "floor": "#5a3d28", "metal": "#c9a34a",
         "rust": "#8e5b2e", "wood": "#8b5a2b", "light": "#fff2cc", "dark": "#2a1a12"}


class Svg:
    """One picture: gradients are made on demand, each once."""

    def __init__(self, w, h, right_light=False):
        self.w, self.h, self.defs, self.body = w, h, [], []
        self.right = right_light
        self._grads = {}

    def grad(self, c1, c2, vertical=False):
        key = (c1, c2, vertical, self.right)
        if key not in self._grads:
            gid = f"g{len(self._grads)}"
            if vertical:
                x1, y1, x2, y2 = 0, 0, 0, 1
            elif self.right:
                x1, y1, x2, y2 = 1, 0, 0, 1
            else:
                x1, y1, x2, y2 = 0, 0, 1, 1
            self.defs.append(f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" '
                             f'y2="{y2}"><stop offset="0" stop-color="{c1}"/>'
                             f'<stop offset="1" stop-color="{c2}"/></linearGradient>')
            self._grads[key] = gid
        return f"url(#{self._grads[key]})"

    def radial(self, c1, c2, op1=1, op2=1):
        key = ("r", c1, c2, op1, op2)
        if key not in self._grads:
            gid = f"g{len(self._grads)}"
            self.defs.append(f'<radialGradient id="{gid}"><stop offset="0" stop-color="{c1}" '
                             f'stop-opacity="{op1}"/><stop offset="1" stop-color="{c2}" '
                             f'stop-opacity="{op2}"/></radialGradient>')
            self._grads[key] = gid
        return f"url(#{self._grads[key]})"

    def add(self, s):
        self.body.append(s)

    def rect(self, x, y, w, h, c, rx=3, shade=True, sw=1.5, stroke=INK, op=1):
        fill = self.grad(lighten(c, 0.25), darken(c, 0.25)) if shade and c != "none" else c
        st = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
        o = f' opacity="{op}"' if op != 1 else ""
        self.add(f'<rect x="{x:.1f}" y="{y:.1f}" width="{w:.1f}" height="{h:.1f}" rx="{rx}" '
                 f'fill="{fill}"{st}{o}/>')

    def circle(self, cx, cy, r, c, shade=True, sw=1.5, stroke=INK, op=1):
        fill = self.grad(lighten(c, 0.3), darken(c, 0.3)) if shade and c != "none" else c
        st = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
        o = f' opacity="{op}"' if op != 1 else ""
        self.add(f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r:.1f}" fill="{fill}"{st}{o}/>')

    def ellipse(self, cx, cy, rx, ry, c, shade=True, sw=1.5, stroke=INK, op=1):
        fill = self.grad(lighten(c, 0.3), darken(c, 0.3)) if shade and c != "none" else c
        st = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
        o = f' opacity="{op}"' if op != 1 else ""
        self.add(f'<ellipse cx="{cx:.1f}" cy="{cy:.1f}" rx="{rx:.1f}" ry="{ry:.1f}" '
                 f'fill="{fill}"{st}{o}/>')

    def path(self, d, c="none", stroke=INK, sw=1.5, shade=False, op=1, cap="round"):
        fill = self.grad(lighten(c, 0.25), darken(c, 0.25)) if shade and c != "none" else c
        st = (f' stroke="{stroke}" stroke-width="{sw}" stroke-linecap="{cap}" '
              f'stroke-linejoin="round"') if stroke else ""
        o = f' opacity="{op}"' if op != 1 else ""
        self.add(f'<path d="{d}" fill="{fill}"{st}{o}/>')

    def poly(self, pts, c, **kw):
        self.path("M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in pts) + " Z", c, **kw)

    def line(self, x1, y1, x2, y2, c=INK, sw=2, op=1):
        self.path(f"M{x1:.1f},{y1:.1f} L{x2:.1f},{y2:.1f}", stroke=c, sw=sw, op=op)

    def shadow(self, x, y, w, h, op=0.35):
        dx = -6 if self.right else 6
        self.add(f'<ellipse cx="{x + w / 2 + dx:.1f}" cy="{y + h:.1f}" rx="{w / 2:.1f}" '
                 f'ry="{max(3, h / 10):.1f}" fill="#000" opacity="{op}"/>')

    def group(self, tx=0, ty=0, k=1.0, rot=0, cx=0, cy=0):
        r = f" rotate({rot} {cx} {cy})" if rot else ""
        self.add(f'<g transform="translate({tx:.1f},{ty:.1f}) scale({k:.3f}){r}">')

    def end(self):
        self.add("</g>")

    def text(self):
        d = "".join(self.defs)
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}"><defs>{d}</defs>' + "".join(self.body) +
                "</svg>\n")


def _rgb(c):
    c = c.lstrip("#")
    return [int(c[i:i + 2], 16) for i in (0, 2, 4)]


def _hex(v):
    return "#" + "".join(f"{max(0, min(255, int(round(x)))):02x}" for x in v)


def lighten(c, f):
    return _hex([x + (255 - x) * f for x in _rgb(c)])


def darken(c, f):
    return _hex([x * (1 - f) for x in _rgb(c)])


# ---------------------------------------------------------------------------------------------
# Digits as strokes in a 10 x 16 box, so numbers need no font.

GLYPHS = {
    "0": "M5,0 C0,0 0,4 0,8 C0,12 0,16 5,16 C10,16 10,12 10,8 C10,4 10,0 5,0 Z",
    "1": "M2,3 L6,0 L6,16 M2,16 L10,16",
    "2": "M0,4 C0,0 10,0 10,4 C10,8 0,11 0,16 L10,16",
    "3": "M0,1 C4,-1 10,0 10,4 C10,7 6,8 4,8 C7,8 10,9 10,12 C10,16 3,17 0,15",
    "4": "M8,16 L8,0 L0,11 L10,11",
    "5": "M10,0 L1,0 L0,7 C4,5 10,6 10,11 C10,16 3,17 0,15",
    "6": "M9,1 C4,-1 0,3 0,9 C0,14 3,16 5,16 C8,16 10,14 10,11 C10,8 8,6 5,6 C2,6 0,8 0,10",
    "7": "M0,0 L10,0 L3,16",
    "8": "M5,8 C1,8 1,0 5,0 C9,0 9,8 5,8 C0,8 0,16 5,16 C10,16 10,8 5,8 Z",
    "9": "M10,6 C10,8 8,10 5,10 C2,10 0,8 0,5 C0,2 2,0 5,0 C8,0 10,2 10,6 C10,12 7,16 1,15",
    "=": "M0,5 L10,5 M0,11 L10,11",
    "+": "M5,3 L5,13 M0,8 L10,8",
    "?": "M0,4 C0,-1 10,-1 10,4 C10,8 5,8 5,11 M5,15 L5,16",
}


def write(s, text, x, y, h, c=INK, sw=None, spacing=0.45):
    """Writes digits (and = + ?) with their top-left at (x, y), h high; returns the width."""
    k = h / 16
    sw = sw or max(1.2, h / 8)
    cx = x
    for ch in text:
        if ch == " ":
            cx += 7 * k
            continue
        s.add(f'<path d="{GLYPHS[ch]}" transform="translate({cx:.1f},{y:.1f}) scale({k:.3f})" '
              f'fill="none" stroke="{c}" stroke-width="{sw / k:.2f}" stroke-linecap="round" '
              f'stroke-linejoin="round"/>')
        cx += (10 + 10 * spacing) * k
    return cx - x - 10 * spacing * k


def text_width(text, h, spacing=0.45):
    k = h / 16
    return sum(7 * k if ch == " " else (10 + 10 * spacing) * k for ch in text) - 10 * spacing * k


def write_centred(s, text, cx, cy, h, c=INK, sw=None):
    write(s, text, cx - text_width(text, h) / 2, cy - h / 2, h, c, sw)


# ---------------------------------------------------------------------------------------------
# Icons drawn in a 100 x 100 box, then fitted into a picture


def fit(s, w, h, draw, pad=4, box=None):
    """Draws an icon so that the part of its 100 x 100 box it uses fills the picture."""
    x0, y0, x1, y1 = box or ICON_BOX.get(draw, (0, 0, 100, 100))
    k = min((w - 2 * pad) / (x1 - x0), (h - 2 * pad) / (y1 - y0))
    ox = (w - (x1 - x0) * k) / 2 - x0 * k
    oy = (h - (y1 - y0) * k) / 2 - y0 * k
    s.group(ox, oy, k)
    draw(s)
    s.end()


def bin_icon(s):
    s.poly([(18, 22), (82, 22), (74, 96), (26, 96)], "#7f8c8d", shade=True)
    for x in (34, 50, 66):
        s.line(x, 30, x - (x - 50) * 0.15, 88, darken("#7f8c8d", 0.4), 3)
    s.rect(12, 12, 76, 12, "#95a5a6", rx=4)
    s.rect(40, 4, 20, 9, "#95a5a6", rx=3)


def bottle_icon(s):
    s.path("M42,4 L58,4 L58,26 C74,34 76,44 76,56 L76,92 C76,97 72,98 68,98 L32,98 "
           "C28,98 24,97 24,92 L24,56 C24,44 26,34 42,26 Z", "#2e8b57", shade=True)
    s.rect(40, 2, 20, 8, "#8b5a2b", rx=2)
    s.rect(30, 58, 40, 22, "#f5e6c8", rx=2, shade=False)
    s.path("M32,50 C34,40 40,36 44,34", stroke="#bff0d0", sw=3, op=0.7)


def broken_bottle_icon(s):
    s.path("M24,92 L24,56 C24,44 28,38 36,34 L44,40 L50,30 L58,42 L66,34 C74,40 76,48 76,56 "
           "L76,92 C76,97 72,98 68,98 L32,98 C28,98 24,97 24,92 Z", "#2e8b57", shade=True)
    s.rect(30, 62, 40, 20, "#f5e6c8", rx=2, shade=False)
    s.poly([(10, 90), (18, 80), (20, 94)], "#4fb87a")
    s.poly([(82, 94), (88, 84), (94, 96)], "#4fb87a")


def cloth_icon(s):
    s.path("M8,30 C20,20 36,34 50,26 C64,18 80,30 92,24 L88,74 C76,80 62,68 50,76 "
           "C36,84 22,72 10,80 Z", "#c0392b", shade=True)
    for y in (40, 52, 64):
        s.path(f"M14,{y + 4} C30,{y - 4} 50,{y + 6} 86,{y - 4}", stroke="#f5b7b1", sw=2, op=0.8)


def fuse_icon(s):
    s.rect(34, 4, 32, 14, "#bdc3c7", rx=2)
    s.rect(30, 16, 40, 66, "#e8d9b0", rx=6)
    s.rect(30, 40, 40, 16, "#e67e22", rx=0)
    s.rect(34, 82, 32, 14, "#bdc3c7", rx=2)
    s.path("M42,24 L58,34 M42,34 L58,24", stroke="#7f8c8d", sw=2)


def key_icon(s, c="#d4ac0d"):
    s.circle(50, 22, 18, c)
    s.circle(50, 22, 7, "#2b2b2b", shade=False)
    s.rect(45, 38, 10, 54, c, rx=2)
    s.rect(55, 70, 14, 7, c, rx=1)
    s.rect(55, 82, 10, 7, c, rx=1)


def key_old_icon(s):
    key_icon(s, "#b9770e")
    s.path("M38,14 L62,30 M62,14 L38,30", stroke="#6e4a0a", sw=2)


def scissor_icon(s):
    s.path("M14,30 L86,64", stroke="#95a5a6", sw=9)
    s.path("M14,64 L86,30", stroke="#bdc3c7", sw=9)
    s.circle(16, 26, 13, "none", shade=False, sw=7, stroke="#c0392b")
    s.circle(16, 68, 13, "none", shade=False, sw=7, stroke="#c0392b")
    s.circle(50, 47, 4, "#2c3e50")


def sand_clock_icon(s):
    s.rect(16, 4, 68, 12, "#8b5a2b", rx=3)
    s.rect(16, 84, 68, 12, "#8b5a2b", rx=3)
    s.rect(20, 14, 6, 72, "#6e4420", rx=2)
    s.rect(74, 14, 6, 72, "#6e4420", rx=2)
    s.path("M30,16 L70,16 C70,36 54,42 52,50 C54,58 70,64 70,84 L30,84 C30,64 46,58 48,50 "
           "C46,42 30,36 30,16 Z", "#d6eaf8", op=0.9)
    s.path("M36,30 L64,30 C60,40 52,44 50,48 C48,44 40,40 36,30 Z", "#f4d03f", stroke=None)
    s.path("M34,82 C38,70 46,66 50,66 C54,66 62,70 66,82 Z", "#f4d03f", stroke=None)
    s.line(50, 50, 50, 66, "#f4d03f", 2)
    s.rect(46, 84, 8, 4, "#444", rx=1, shade=False, stroke=None)


def screws_icon(s):
    for x, r in ((34, -12), (66, 12)):
        s.add(f'<g transform="rotate({r} {x} 50)">')
        s.rect(x - 13, 14, 26, 10, "#bdc3c7", rx=4)
        s.line(x - 6, 19, x + 6, 19, "#555", 2)
        s.poly([(x - 6, 24), (x + 6, 24), (x + 5, 80), (x, 92), (x - 5, 80)], "#95a5a6")
        for y in range(30, 82, 9):
            s.line(x - 6, y, x + 6, y + 4, "#6c7a7d", 2)
        s.add("</g>")


def handle_icon(s):
    s.rect(8, 40, 56, 16, "#7f8c8d", rx=4)
    s.rect(60, 30, 12, 60, "#7f8c8d", rx=4)
    s.rect(56, 76, 36, 18, "#8b4513", rx=8)
    s.rect(0, 38, 14, 20, "#5d6d7e", rx=2)


def cable_icon(s):
    s.path("M12,70 C12,30 40,20 50,40 C60,60 88,60 88,30", stroke="#1c1c1c", sw=9)
    s.path("M12,70 C12,30 40,20 50,40 C60,60 88,60 88,30", stroke="#e74c3c", sw=5)
    s.rect(2, 66, 20, 24, "#34495e", rx=3)
    s.rect(6, 88, 4, 8, "#d4ac0d", rx=1, shade=False)
    s.rect(14, 88, 4, 8, "#d4ac0d", rx=1, shade=False)
    s.rect(78, 14, 20, 22, "#34495e", rx=3)


def lever_icon(s):
    s.rect(6, 42, 78, 14, "#95a5a6", rx=6)
    s.circle(88, 49, 10, "#c0392b")
    s.rect(2, 36, 16, 26, "#5d6d7e", rx=3)


def bolt_icon(s):
    s.poly([(30, 6), (70, 6), (80, 18), (70, 30), (30, 30), (20, 18)], "#7f8c8d")
    s.rect(40, 28, 20, 66, "#95a5a6", rx=3)
    for y in range(36, 92, 8):
        s.line(40, y, 60, y + 4, "#5f6a6a", 2)


def piece_icon(s):
    s.path("M14,24 L38,24 C36,10 58,8 58,24 L82,24 L82,46 C96,44 96,68 82,66 L82,90 L58,90 "
           "C60,76 38,76 40,90 L14,90 Z", "#e67e22", shade=True)
    write(s, "65", 30, 44, 22, "#fdf2e9", 3.5)


def globe_icon(s):
    s.path("M50,78 L50,90 M30,96 L70,96", stroke="#6e4420", sw=7)
    s.path("M18,50 A32,32 0 0 0 82,50", stroke="#b9770e", sw=4)
    s.circle(50, 46, 28, "#2e86c1")
    s.path("M36,30 C44,26 50,34 46,40 C42,46 48,52 40,58 C34,54 30,44 36,30 Z", "#58d68d",
           stroke=None)
    s.path("M58,24 C66,28 72,36 70,44 C64,46 58,40 60,34 Z", "#58d68d", stroke=None)
    s.path("M56,56 C62,54 68,58 66,66 C60,68 56,62 56,56 Z", "#58d68d", stroke=None)


def book_icon(s):
    s.rect(14, 12, 72, 80, "#7b241c", rx=4)
    s.rect(20, 12, 66, 80, "#922b21", rx=3, stroke=None)
    s.rect(80, 14, 6, 76, "#f5e6c8", rx=1, shade=False)
    s.circle(52, 46, 14, "none", shade=False, stroke="#d4ac0d", sw=3)
    s.path("M52,38 L52,46 L58,50", stroke="#d4ac0d", sw=2.5)
    s.rect(28, 70, 46, 4, "#d4ac0d", rx=1, shade=False, stroke=None)


ITEM_ICONS = {1: bin_icon, 2: cloth_icon, 3: bottle_icon, 4: broken_bottle_icon, 5: fuse_icon,
              6: key_icon, 9: scissor_icon, 10: sand_clock_icon, 11: screws_icon, 13: key_old_icon,
              14: handle_icon, 15: cable_icon, 16: lever_icon, 17: bolt_icon, 18: piece_icon,
              19: globe_icon, 20: book_icon}
ICON_BOX = {bin_icon: (10, 2, 90, 98), bottle_icon: (22, 0, 78, 100),
            broken_bottle_icon: (8, 28, 96, 100), cloth_icon: (6, 16, 94, 86),
            fuse_icon: (28, 2, 72, 98), key_icon: (30, 2, 72, 94), key_old_icon: (30, 2, 72, 94),
            scissor_icon: (0, 10, 92, 84), sand_clock_icon: (14, 2, 86, 98),
            screws_icon: (12, 8, 88, 96), handle_icon: (0, 28, 94, 96),
            cable_icon: (0, 10, 100, 98), lever_icon: (0, 34, 100, 64),
            bolt_icon: (18, 4, 82, 96), piece_icon: (6, 6, 98, 92),
            globe_icon: (14, 14, 86, 100), book_icon: (12, 10, 88, 94)}


def icon(draw, shadow=True):
    def f(s, w, h, n, P):
        if shadow:
            s.shadow(w * 0.1, h * 0.72, w * 0.8, h * 0.25, 0.25)
        fit(s, w, h, draw)
    return f


def item_slot(s, w, h, n, P):
    if n == "empty":  # a faint ring where an item would lie
        s.circle(w / 2, h / 2, min(w, h) / 2 - 4, "none", shade=False, stroke="#8a7a60", sw=1.5,
                 op=0.5)
        return
    k = int(n[4:])
    s.circle(w / 2, h / 2, min(w, h) / 2 - 2, "#f5e6c8", shade=True, sw=1, op=0.9)
    fit(s, w, h, ITEM_ICONS[k], pad=10)


# ---------------------------------------------------------------------------------------------
# Placeholder for pictures not drawn yet: the class's own colour, shaded, with its state marked.


def generic(s, w, h, n, P, c=None):
    c = c or P["metal"]
    s.shadow(2, 2, w - 4, h - 6, 0.25)
    s.rect(2, 2, w - 4, h - 6, c, rx=min(8, w / 6, h / 6))
    s.path(f"M8,8 L{w - 8},8", stroke=lighten(c, 0.6), sw=2, op=0.6)


def backdrop(s, w, h, n, P):
    s.rect(0, 0, w, h, darken(P["wall"], 0.15), rx=6)
    s.rect(0, 0, w, 20, P["dark"], rx=6, stroke=None)
    s.rect(0, h - 50, w, 50, P["floor"], rx=0, stroke=None, op=0.8)


DRAW = {
    "Ep3Slot": item_slot, "Ep3ItemBox": item_slot, "Ep3Flight": item_slot,
}

# The study's classes, drawn in its palette with light from the right.
STUDY_CLASSES = {"Ep3Room2Back", "Ep3ScissorRoom", "Ep3SandClockRoom", "Ep3HandleRoom",
                 "Ep3Mc11", "Ep3CableRoom", "Ep3LeverRoom", "Ep3BoltRoom", "Ep3Mc12", "Ep3Mc13",
                 "Ep3Mc15", "Ep3BookRoom", "Ep3Mc16", "Ep3WheelRim", "Ep3GlobeRoom",
                 "Ep3Inner1Back", "Ep3Inner2Back", "Ep3BookScene", "Ep3BookOpen",
                 "Ep3PuzzleBack"} | {f"Ep3Cu{k}Back" for k in range(9, 17)}


def draw(cls, name):
    w, h = cls["size"]
    right = cls["name"] in STUDY_CLASSES
    s = Svg(w, h, right)
    P = STUDY if right else STORE
    fn = DRAW.get(cls["name"])
    if fn is None and cls["name"].endswith("Back"):
        fn = backdrop
    (fn or generic)(s, w, h, name, P)
    return s.text()


def main():
    made = 0
    for c in T.PACK.classes:
        for name in sorted(set(c.get("pictures", {}).values())):
            d = os.path.join(OUT, c["name"])
            os.makedirs(d, exist_ok=True)
            with open(os.path.join(d, name + ".svg"), "w", encoding="utf-8") as f:
                f.write(draw(c, name))
            made += 1
    print(f"drew {made} pictures")


if __name__ == "__main__":
    main()
