#!/usr/bin/env python3
"""Draws episode 3's pictures (art/<Class>/<name>.svg) for every picture its tables name.

Flat vector shapes with a gradient for the shading and a dark outline. The storeroom ("main1")
is grey concrete and rusty metal, dark until its power is back, lit from the bulb at the top
middle; the watchmaker's study ("main2") warm wood and brass lit from its window at the top
left. Digits are drawn as strokes (no fonts).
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
from packgen.svg import SvgBase, darken, lighten  # noqa: E402

OUT = os.path.join(HERE, "art")
INK = "#1a1612"

STORE = {"wall": "#5f6368", "wall2": "#4a4e53", "floor": "#45403a", "metal": "#8a8f94",
         "rust": "#9c5a32", "wood": "#7a5634", "light": "#ffe9a8", "dark": "#1d1f22"}
STUDY = {"wall": "#7a4f3a", "wall2": "#5e3b2b", "floor": "#5a3d28", "metal": "#c9a34a",
         "rust": "#8e5b2e", "wood": "#8b5a2b", "light": "#fff2cc", "dark": "#2a1a12"}


class Svg(SvgBase):
    """One picture in this episode's ink."""

    def radial(self, c1, c2, op1=1, op2=1):
        key = ("r", c1, c2, op1, op2)
        if key not in self._grads:
            gid = f"g{len(self._grads)}"
            self.defs.append(f'<radialGradient id="{gid}"><stop offset="0" stop-color="{c1}" '
                             f'stop-opacity="{op1}"/><stop offset="1" stop-color="{c2}" '
                             f'stop-opacity="{op2}"/></radialGradient>')
            self._grads[key] = gid
        return f"url(#{self._grads[key]})"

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

    def group(self, tx=0, ty=0, k=1.0, rot=0, cx=0, cy=0):
        r = f" rotate({rot} {cx} {cy})" if rot else ""
        self.add(f'<g transform="translate({tx:.1f},{ty:.1f}) scale({k:.3f}){r}">')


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


def screw_icon(s):
    s.rect(26, 6, 48, 16, "#bdc3c7", rx=6)
    s.line(38, 14, 62, 14, "#555", 3)
    s.poly([(40, 22), (60, 22), (58, 82), (50, 96), (42, 82)], "#95a5a6")
    for y in range(30, 84, 9):
        s.line(40, y, 60, y + 5, "#6c7a7d", 3)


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
            screws_icon: (12, 8, 88, 96), screw_icon: (24, 4, 76, 98),
            handle_icon: (0, 28, 94, 96),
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
# Signs of the lock's wheels: 1 sun, 2 moon, 3 star, 4 heart, 5 drop, 6 leaf.

SIGN_COLOURS = {1: "#f39c12", 2: "#5dade2", 3: "#f4d03f", 4: "#e74c3c", 5: "#3498db",
                6: "#27ae60"}


def sign(s, n, cx, cy, r):
    col = SIGN_COLOURS[n]
    if n == 1:
        for i in range(8):
            a = math.radians(i * 45)
            s.line(cx + r * 0.6 * math.cos(a), cy + r * 0.6 * math.sin(a),
                   cx + r * math.cos(a), cy + r * math.sin(a), col, max(2, r / 6))
        s.circle(cx, cy, r * 0.48, col)
    elif n == 2:
        x = cx + r * 0.25
        s.path(f"M{x},{cy - r} A{r},{r} 0 0 0 {x},{cy + r} A{r * 1.3},{r * 1.3} 0 0 1 {x},"
               f"{cy - r} Z", col, shade=True)
    elif n == 3:
        pts = []
        for i in range(10):
            rr = r if i % 2 == 0 else r * 0.42
            a = math.radians(-90 + 36 * i)
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        s.poly(pts, col, shade=True)
    elif n == 4:
        s.path(f"M{cx},{cy + r * 0.9} C{cx - r * 1.3},{cy - r * 0.1} {cx - r * 0.6},{cy - r * 1.1} "
               f"{cx},{cy - r * 0.4} C{cx + r * 0.6},{cy - r * 1.1} {cx + r * 1.3},{cy - r * 0.1} "
               f"{cx},{cy + r * 0.9} Z", col, shade=True)
    elif n == 5:
        s.path(f"M{cx},{cy - r} C{cx + r * 0.3},{cy - r * 0.4} {cx + r * 0.8},{cy} "
               f"{cx + r * 0.8},{cy + r * 0.35} A{r * 0.8},{r * 0.8} 0 0 1 {cx - r * 0.8},"
               f"{cy + r * 0.35} C{cx - r * 0.8},{cy} {cx - r * 0.3},{cy - r * 0.4} {cx},{cy - r} Z",
               col, shade=True)
    else:
        s.path(f"M{cx - r * 0.8},{cy + r * 0.8} C{cx - r},{cy - r * 0.4} {cx - r * 0.2},{cy - r} "
               f"{cx + r * 0.9},{cy - r * 0.9} C{cx + r},{cy + r * 0.2} {cx + r * 0.4},{cy + r} "
               f"{cx - r * 0.8},{cy + r * 0.8} Z", col, shade=True)
        s.line(cx - r * 0.8, cy + r * 0.8, cx + r * 0.5, cy - r * 0.5, darken(col, 0.4), 1.5)


LOCK_ANSWER = [4, 5, 6, 2]  # the wheels' states that open the cabinet


def sign_row(s, x, y, r, gap, frame=True):
    """The lock's answer as its signs, left to right, each in a little window."""
    for i, n in enumerate(LOCK_ANSWER):
        cx = x + r + i * (2 * r + gap)
        if frame:
            s.rect(cx - r - 4, y - r - 4, 2 * r + 8, 2 * r + 8, "#f8f1e0", rx=6, sw=1.5)
        sign(s, n, cx, y, r * 0.8)


# ---------------------------------------------------------------------------------------------
# Rooms


def bricks(s, x0, y0, w, h, c, line):
    s.rect(x0, y0, w, h, c, rx=0, stroke=None)
    for j, y in enumerate(range(int(y0), int(y0 + h), 24)):
        s.line(x0, y, x0 + w, y, line, 1.2, 0.7)
        off = 0 if j % 2 else 30
        for x in range(int(x0) + off, int(x0 + w), 60):
            s.line(x, y, x, min(y + 24, y0 + h), line, 1.2, 0.7)


def room1(s, w, h, n, P):
    bricks(s, 0, 0, w, 222, P["wall"], P["wall2"])
    s.rect(0, 222, w, h - 222, P["floor"], rx=0, stroke=None)
    for i in range(-60, w, 70):
        s.line(i, h, i + 60, 222, darken(P["floor"], 0.25), 1.5)
    s.line(0, 222, w, 222, INK, 3)
    s.rect(0, 6, w, 12, "#6d7378", rx=6)  # the ceiling pipe
    for x in (120, 360, 620):
        s.rect(x, 2, 14, 20, "#50565b", rx=2)
    s.rect(20, 90, 130, 10, P["wood"], rx=2)  # a shelf with paint tins
    for i, c in enumerate(("#c0392b", "#2980b9", "#7f8c8d")):
        s.rect(28 + i * 40, 60, 30, 30, c, rx=3)
    s.rect(582, 166, 96, 56, "#a67c52", rx=2)  # crates under the fuse box
    s.line(582, 194, 678, 194, darken("#a67c52", 0.4), 2)
    s.rect(548, 190, 40, 32, "#8d6e4c", rx=2)
    s.rect(686, 12, 112, 212, "#3b3f44", rx=2)  # the door's frame
    s.add(f'<path d="M0,{h} L0,230 L40,222" fill="none" stroke="{INK}" stroke-width="0"/>')


def room2(s, w, h, n, P):
    s.rect(0, 0, w, 238, P["wall"], rx=0, stroke=None)
    for i in range(0, w, 40):  # striped paper
        s.rect(i, 0, 20, 160, P["wall2"], rx=0, stroke=None, shade=False, op=0.35)
    s.rect(0, 160, w, 78, darken(P["wood"], 0.2), rx=0, stroke=None)  # wainscot
    for i in range(10, w, 90):
        s.rect(i, 170, 70, 58, darken(P["wood"], 0.1), rx=3, sw=1)
    s.rect(0, 238, w, h - 238, P["floor"], rx=0, stroke=None)
    for i in range(0, w, 50):
        s.line(i, 238, i - 30, h, darken(P["floor"], 0.3), 1.5)
    s.line(0, 238, w, 238, INK, 3)
    s.rect(175, 14, 110, 86, "#aed6f1", rx=3)  # the window at the top left
    s.line(230, 14, 230, 100, INK, 3)
    s.line(175, 57, 285, 57, INK, 3)
    s.add(f'<path d="M175,100 L285,100 L420,{h} L60,{h} Z" fill="{P["light"]}" opacity="0.10"/>')
    s.rect(30, 104, 130, 8, P["wood"], rx=2)  # the shelf of the Sand clock
    for i, c in enumerate(("#7b241c", "#1e8449", "#1f618d", "#7d6608")):
        s.rect(110 + i * 11, 66, 10, 38, c, rx=1)
    s.rect(20, 198, 142, 12, P["wood"], rx=2)  # the desk
    s.rect(26, 210, 12, 76, darken(P["wood"], 0.2), rx=2)
    s.rect(144, 210, 12, 76, darken(P["wood"], 0.2), rx=2)
    s.rect(40, 176, 60, 22, "#f5e6c8", rx=1, sw=1)  # papers on it
    s.circle(620, 18, 14, "#f8f1e0")  # a wall clock over the cabinet
    s.line(620, 18, 620, 9, INK, 2)
    s.line(620, 18, 627, 21, INK, 2)
    s.rect(430, 150, 120, 10, P["wood"], rx=2)  # a bracket under the socket


def dark_light(s, w, h, n, P):
    if n == "dark":
        g = s.radial("#000000", "#000000", 0.35, 0.78)
        s.add(f'<rect x="0" y="0" width="{w}" height="{h}" fill="{g}"/>')
    else:
        g = s.radial("#ffe9a8", "#ffe9a8", 0.28, 0)
        s.add(f'<ellipse cx="{w / 2}" cy="40" rx="{w * 0.6}" ry="{h}" fill="{g}"/>')


def bulb(s, w, h, n, P):
    s.line(w / 2, 0, w / 2, 10, INK, 2)
    s.rect(w / 2 - 7, 8, 14, 10, "#50565b", rx=2)
    if n == "on":
        g = s.radial("#fff7c2", "#fff7c2", 0.9, 0)
        s.add(f'<circle cx="{w / 2}" cy="30" r="20" fill="{g}"/>')
    s.circle(w / 2, 29, 12, "#fff3a0" if n == "on" else "#9aa0a6", sw=1.5)


def light1(s, w, h, n, P):
    s.rect(6, 10, w - 12, 8, "#50565b", rx=2)
    on = n == "on"
    if on:
        g = s.radial("#ff5a4a", "#ff5a4a", 0.8, 0)
        s.add(f'<circle cx="{w / 2}" cy="26" r="18" fill="{g}"/>')
    s.circle(w / 2, 26, 10, "#ff3b2f" if on else "#6e2c26")


def sink(s, w, h, n, P):
    # the mirror on the wall, the sink under it; "broken" glass in the sink; "clean" the code.
    mx, my, mw, mh = w * 0.15, h * 0.03, w * 0.7, h * 0.46
    s.rect(mx - 3, my - 3, mw + 6, mh + 6, "#8a8f94", rx=4)
    s.rect(mx, my, mw, mh, "#c8d8e0", rx=3, sw=1)
    if n == "clean":
        write_centred(s, "8052", mx + mw / 2, my + mh / 2, mh * 0.42, "#c0392b", max(1.6, h / 60))
    else:
        for i in range(7):
            s.circle(mx + 8 + (i * 37) % (mw - 14), my + 8 + (i * 23) % (mh - 14),
                     6 + (i % 3) * 3, "#7d5a3c", shade=False, stroke=None, op=0.75)
        s.rect(mx + 2, my + 2, mw - 4, mh - 4, "#6e5a40", rx=2, shade=False, stroke=None,
               op=0.45)
    sy = h * 0.6
    s.path(f"M{w * 0.05},{sy} L{w * 0.95},{sy} L{w * 0.85},{sy + h * 0.16} "
           f"L{w * 0.15},{sy + h * 0.16} Z", "#dfe6e9", shade=True)
    s.rect(w * 0.46, sy - h * 0.07, w * 0.08, h * 0.07, "#95a5a6", rx=2)  # the tap
    s.rect(w * 0.44, sy + h * 0.16, w * 0.12, h * 0.22, "#7f8c8d", rx=2)  # the drain pipe
    if n in ("broken", "clean", "shards"):
        for i in range(5):
            x = w * 0.25 + i * w * 0.11
            s.poly([(x, sy + 2), (x + 6, sy - 8), (x + 10, sy + 3)], "#4fb87a", sw=1)


def floor_pipe(s, w, h, n, P):
    """The floor under the sink: its drain, and the pipe's foot."""
    s.rect(w * 0.44, 0, w * 0.12, h * 0.3, "#7f8c8d", rx=2)
    s.ellipse(w / 2, h * 0.42, w * 0.16, h * 0.08, "#50565b", sw=1)
    s.ellipse(w / 2, h * 0.8, w * 0.34, h * 0.1, "#2c3e50", shade=False, stroke=None, op=0.5)
    for i in range(3):
        s.line(w * 0.4 + i * 8, h * 0.76, w * 0.42 + i * 8, h * 0.84, "#17202a", 1.5)
    if n == "shards":  # slivers of the broken Bottle left on the floor
        for x, y, a in ((0.18, 0.62, 20), (0.3, 0.86, -35), (0.74, 0.66, 50), (0.86, 0.9, -10)):
            s.add(f'<path d="M0,-4 L3,2 L-2,3 Z" transform="translate({w * x:.1f},{h * y:.1f}) '
                  f'rotate({a})" fill="#a9dfbf" stroke="#17202a" stroke-width="0.8"/>')


def curtain(s, w, h, n, P):
    s.rect(0, 4, w, 10, "#7f8c8d", rx=5)  # the pipe
    if n == "cut":
        for i in range(4):
            s.rect(6 + i * 26, 14, 20, 16, "#a93226", rx=2)
        s.path(f"M{w * 0.3},{h * 0.74} L{w * 0.45},{h * 0.8}", stroke="#d4ac0d", sw=2)
        return
    s.path(f"M4,14 L{w - 4},14 C{w - 10},{h * 0.45} {w * 0.6},{h * 0.5} {w * 0.56},{h * 0.6} "
           f"C{w * 0.62},{h * 0.75} {w - 4},{h * 0.9} {w - 6},{h - 4} L6,{h - 4} "
           f"C4,{h * 0.9} {w * 0.38},{h * 0.75} {w * 0.44},{h * 0.6} "
           f"C{w * 0.4},{h * 0.5} 10,{h * 0.45} 4,14 Z", "#c0392b", shade=True)
    for x in (0.2, 0.35, 0.65, 0.8):
        s.line(w * x, 18, w * (0.5 + (x - 0.5) * 0.3), h * 0.58, "#922b21", 2, 0.7)
    s.rect(w * 0.4, h * 0.56, w * 0.2, h * 0.07, "#d4ac0d", rx=3)  # the rope's knot


def vent_wall(s, w, h, n, P):
    s.rect(4, 4, w - 8, 72, "#3b3f44", rx=4)
    if n == "open":
        s.rect(12, 12, w - 24, 56, "#111315", rx=2)
    else:
        s.rect(12, 12, w - 24, 56, "#9aa0a6", rx=2)
        for y in range(18, 66, 8):
            s.line(16, y, w - 16, y, "#50565b", 3)
    for x, y in ((9, 9), (w - 9, 9), (9, 71), (w - 9, 71)):
        s.circle(x, y, 3, "#cfd4d8", sw=1)
    if n in ("bin", "open"):
        s.shadow(w * 0.2, h - 20, w * 0.6, 14, 0.3)
        s.group(w * 0.22, h - 92, 0.62)
        bin_icon(s)
        s.end()


def fuse_box_room(s, w, h, n, P):
    s.rect(2, 2, w - 4, h - 4, "#7f8c8d", rx=4)
    if n == "open":
        s.rect(8, 8, w - 16, h - 16, "#2c3e50", rx=2)
        for y in (24, 50):
            s.rect(16, y, w - 32, 14, "#17202a", rx=2)
    else:
        s.rect(8, 8, w - 16, h - 16, "#95a5a6", rx=2)
        s.poly([(w / 2 - 8, 22), (w / 2 + 4, 22), (w / 2 - 2, 40), (w / 2 + 8, 40),
                (w / 2 - 6, 64), (w / 2 - 2, 46), (w / 2 - 10, 46)], "#f1c40f", sw=1)
        s.rect(w - 16, h / 2 - 6, 6, 12, "#50565b", rx=1)


def door_room(s, w, h, n, P):
    s.rect(0, 0, w, h, "#2b2f33", rx=0, stroke=None)
    if n == "unlocked":
        s.rect(6, 6, w - 12, h - 6, "#0b0c0d", rx=0, stroke=None)
        s.poly([(0, 0), (22, 10), (22, h - 4), (0, h)], "#6d4c33")
        return
    s.rect(6, 6, w - 12, h - 6, "#6d4c33", rx=2)
    for y in (20, 130):
        s.rect(16, y, w - 32, 90, "#5d4037", rx=2, sw=1)
    s.rect(w - 30, 110, 16, 30, "#8a8f94", rx=2)  # the keypad
    s.circle(w - 40, 150, 5, "#d4ac0d")  # the handle


def exit_way(s, w, h, n, P):
    g = s.grad("#fff2cc", "#c98f4a", vertical=True)
    s.add(f'<rect x="0" y="0" width="{w}" height="{h}" fill="{g}" stroke="{INK}" '
          f'stroke-width="2"/>')
    s.rect(8, h * 0.6, w - 16, h * 0.4 - 2, "#8b5a2b", rx=0, stroke=None, op=0.8)
    s.rect(w * 0.3, h * 0.18, w * 0.4, h * 0.16, "#aed6f1", rx=2, sw=1)
    s.poly([(w * 0.2, h * 0.5), (w * 0.6, h * 0.5), (w * 0.6, h * 0.42), (w * 0.82, h * 0.56),
            (w * 0.6, h * 0.7), (w * 0.6, h * 0.62), (w * 0.2, h * 0.62)], "#27ae60", sw=2)


def drawer_room(s, w, h, n, P):
    s.shadow(4, h - 10, w - 8, 10, 0.3)
    s.rect(4, 10, w - 8, h - 16, P["wood"], rx=3)
    s.rect(4, 4, w - 8, 10, lighten(P["wood"], 0.15), rx=2)
    if n == "open":
        s.rect(14, 24, w - 28, 36, "#2a1a12", rx=2)
        s.rect(10, 54, w - 20, 14, lighten(P["wood"], 0.1), rx=2)
    else:
        s.rect(14, 24, w - 28, 36, darken(P["wood"], 0.1), rx=2)
        s.circle(w / 2, 42, 5, "#d4ac0d")
        s.rect(w / 2 - 1.5, 44, 3, 8, INK, rx=1, shade=False)


def machine_room(s, w, h, n, P):
    s.rect(10, 6, w - 20, h - 40, "#8d6e4c", rx=6)
    s.rect(20, 16, w - 40, 40, "#c9a34a", rx=4)
    s.circle(w / 2, 36, 14, "#f8f1e0")
    s.line(w / 2, 36, w / 2 + 8, 28, INK, 2)
    s.rect(w / 2 - 40, h - 34, 80, 30, darken("#8d6e4c", 0.2), rx=2)  # its stand
    if n != "1":  # the crank on its socket
        s.rect(w - 18, 60, 16, 10, "#7f8c8d", rx=2)
        s.rect(w - 10, 60, 6, 30, "#7f8c8d", rx=2)
        s.rect(w - 16, 84, 18, 10, "#8b4513", rx=4)
    else:
        s.circle(w - 16, 66, 6, "#2c3e50")
    # the plate with its two screws
    if n == "open":
        s.rect(22, 64, w - 44, 48, "#2a1a12", rx=3)
    else:
        s.rect(22, 64, w - 44, 48, "#a6acaf", rx=3)
        for i, x in enumerate((36, w - 36)):
            filled = (n == "screw1" and i == 0) or n == "screws"
            s.circle(x, 88, 6, "#d5d8dc" if filled else "#34495e", sw=1)
            if filled:
                s.line(x - 4, 88, x + 4, 88, INK, 1.5)


def socket_room(s, w, h, n, P):
    s.rect(4, 4, w - 8, h - 8, "#f0e6d2", rx=6)
    s.rect(14, 44, 30, 30, "#d5c7a9", rx=4, sw=1)  # the socket
    s.circle(24, 59, 3, INK, shade=False)
    s.circle(34, 59, 3, INK, shade=False)
    if n != "1":
        s.path(f"M29,74 C29,{h} 10,{h - 10} 4,{h + 6}", stroke="#1c1c1c", sw=5)
        s.rect(20, 52, 18, 18, "#34495e", rx=3)
    on = n in ("on", "chip")
    s.rect(52, 44, 18, 30, "#bdc3c7", rx=3, sw=1)  # the switch
    s.rect(55, 47 if on else 59, 12, 12, "#27ae60" if on else "#c0392b", rx=2)
    s.rect(14, 12, w - 28, 24, "#17202a" if n != "chip" else "#1abc9c", rx=3)  # its little screen
    if n == "chip":
        for i, k in enumerate(LOCK_ANSWER):
            sign(s, k, 20 + i * 13, 24, 5)


def cabinet_room(s, w, h, n, P):
    s.shadow(6, h - 10, w - 12, 10, 0.3)
    s.rect(6, 6, w - 12, h - 12, P["wood"], rx=4)
    s.rect(6, 2, w - 12, 10, lighten(P["wood"], 0.15), rx=3)
    if n == "1":
        s.rect(12, 16, w / 2 - 14, h - 36, darken(P["wood"], 0.1), rx=2)
        s.rect(w / 2 + 2, 16, w / 2 - 14, h - 36, darken(P["wood"], 0.1), rx=2)
        s.circle(w / 2 - 6, h / 2, 3, "#d4ac0d")
        s.circle(w / 2 + 6, h / 2, 3, "#d4ac0d")
        return
    s.rect(12, 16, w - 24, h - 36, "#3b2316", rx=2)
    if n in ("lock", "ajar"):
        s.rect(20, 60, w - 40, 60, "#a6acaf" if n == "ajar" else "#5d6d7e", rx=3)
        if n == "lock":
            for i in range(4):
                s.rect(24 + i * 16, 76, 12, 28, "#f8f1e0", rx=2, sw=1)
    if n == "open":
        s.rect(20, 110, w - 40, 50, "#2a1a12", rx=2)


def panel_room(s, w, h, n, P):
    s.rect(2, 2, w - 4, h - 4, "#5e3b2b", rx=4)
    if n == "open":
        s.rect(12, 12, w - 24, h - 24, "#1b100b", rx=3)
    else:
        s.rect(12, 12, w - 24, h - 24, "#7a4f3a", rx=3)
        gear(s, w / 2, h / 2, 22, "#c9a34a")


def gear(s, cx, cy, r, c, teeth=10):
    pts = []
    for i in range(teeth * 2):
        rr = r if i % 2 == 0 else r * 0.8
        a = math.pi * i / teeth
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    s.poly(pts, c, shade=True)
    s.circle(cx, cy, r * 0.3, darken(c, 0.4))


def wheel_rim(s, w, h, n, P):
    cx, cy, r = w / 2, h / 2, w / 2 - 3
    s.circle(cx, cy, r, "none", shade=False, sw=7, stroke="#8e5b2e")
    s.circle(cx, cy, r, "none", shade=False, sw=1.5)
    for i in range(6):
        a = math.radians(i * 60)
        s.line(cx, cy, cx + r * math.cos(a), cy + r * math.sin(a), "#8e5b2e", 5)
    for i in range(8):
        a = math.radians(i * 45 + 22)
        s.circle(cx + r * math.cos(a), cy + r * math.sin(a), 4, "#c9a34a", sw=1)
    s.circle(cx, cy, 10, "#c9a34a")


# ---------------------------------------------------------------------------------------------
# Close-ups: backdrops are CU_W x (CU_H + 20): a title band, then the state clip's area (its
# coordinates are the picture's minus 20 in y).

B = 20  # the title band


def band(s, w, P):
    s.rect(0, 0, w, B, P["dark"], rx=6, stroke=None)


def cu_wall(s, w, h, P, floor=230):
    s.rect(0, B, w, h - B, P["wall"], rx=4)
    if P is STORE:
        bricks(s, 2, B + 2, w - 4, floor - B - 2, P["wall"], P["wall2"])
    else:
        for i in range(0, w, 40):
            s.rect(i, B, 20, floor - B, P["wall2"], rx=0, stroke=None, shade=False, op=0.35)
    s.rect(2, floor, w - 4, h - floor - 2, P["floor"], rx=0, stroke=None)
    s.line(2, floor, w - 2, floor, INK, 2.5)
    band(s, w, P)


def cu_corner(s, w, h, n, P):
    cu_wall(s, w, h, P, 236)
    s.line(w * 0.75, B, w * 0.75, 236, darken(P["wall"], 0.4), 3)
    for i, (x, y) in enumerate(((60, 250), (470, 262), (520, 244))):  # litter
        s.rect(x, y, 26, 10, "#d5c7a9", rx=2, sw=1)


def cu_sink(s, w, h, n, P):
    cu_wall(s, w, h, P, 262)
    mx, my, mw, mh = 170, 34, 220, 128
    s.rect(mx - 6, my - 6, mw + 12, mh + 12, "#8a8f94", rx=6)
    s.rect(mx, my, mw, mh, "#d6e4ea", rx=4, sw=1)
    if n in ("half", "clean"):
        write_centred(s, "8052", mx + mw / 2, my + mh / 2, 64, "#c0392b", 7)
    if n != "clean":
        cover = [(0, 1)] if n != "half" else [(0.55, 1)]
        for a, b in cover:
            s.rect(mx + mw * a, my, mw * (b - a), mh, "#6e5a40", rx=3, shade=False, stroke=None,
                   op=0.85)
        for i in range(12):
            x = mx + 10 + (i * 53) % (mw - 20)
            if n == "half" and x < mx + mw * 0.55:
                continue
            s.circle(x, my + 14 + (i * 31) % (mh - 28), 8 + (i % 3) * 4, "#4e3b28",
                     shade=False, stroke=None, op=0.7)
    if n == "half":
        s.path(f"M{mx + 20},{my + 20} C{mx + 60},{my + 60} {mx + 30},{my + 90} {mx + 100},"
               f"{my + 110}", stroke="#ffffff", sw=3, op=0.6)
    sy = 184
    s.path(f"M120,{sy} L440,{sy} L410,{sy + 60} L150,{sy + 60} Z", "#dfe6e9", shade=True)
    s.ellipse(280, sy + 16, 120, 14, "#b2bec3", shade=False, sw=1)
    s.rect(268, sy - 24, 24, 26, "#95a5a6", rx=4)
    s.rect(262, sy + 60, 36, 40, "#7f8c8d", rx=3)
    if n != "1":
        for i in range(6):
            x = 200 + i * 30
            s.poly([(x, sy + 20), (x + 9, sy + 4), (x + 16, sy + 22)], "#4fb87a", sw=1)


def cu_floor_sink(s, w, h, n, P):
    cu_wall(s, w, h, P, 120)
    s.rect(256, B, 48, 110, "#7f8c8d", rx=4)
    s.ellipse(280, 150, 70, 18, "#2c3e50", shade=False, op=0.6)
    for i in range(5):
        x = 140 + i * 70
        s.poly([(x, 280), (x + 9, 266), (x + 18, 282)], "#4fb87a", sw=1)


def cu_curtain(s, w, h, n, P):
    cu_wall(s, w, h, P, 270)
    s.rect(60, 40, 440, 16, "#7f8c8d", rx=8)  # the pipe
    s.rect(90, 60, 380, 150, "#3b3f44", rx=3)  # the shelf behind it
    for i in range(5):
        s.rect(110 + i * 70, 90, 50, 70, ("#a67c52", "#7f8c8d", "#a67c52", "#5d6d7e",
                                          "#a67c52")[i], rx=3)
    if n == "fallen":
        for i in range(6):
            s.rect(90 + i * 66, 54, 40, 14, "#a93226", rx=3)
        return
    drop = {"1": 0, "cut": 6, "falling": 60}[n]
    knot = n == "1"
    y0 = 56 + drop
    s.path(f"M80,{y0} L480,{y0} C470,{y0 + 90} 330,{y0 + 120} 300,{y0 + 140} "
           f"C340,{y0 + 170} 470,{y0 + 200} 470,{min(270, y0 + 214)} L90,{min(270, y0 + 214)} "
           f"C90,{y0 + 200} 220,{y0 + 170} 260,{y0 + 140} C230,{y0 + 120} 90,{y0 + 90} 80,{y0} Z",
           "#c0392b", shade=True)
    for x in (140, 200, 360, 420):
        s.line(x, y0 + 6, 280 + (x - 280) * 0.2, y0 + 130, "#922b21", 3, 0.6)
    if knot:
        s.rect(245, 186, 70, 28, "#d4ac0d", rx=10)
        s.line(260, 188, 300, 212, "#9a7d0a", 3)
    else:
        s.path("M250,200 L240,226 M310,200 L322,228", stroke="#d4ac0d", sw=6)


def cu_vent_floor(s, w, h, n, P):
    cu_wall(s, w, h, P, 200)
    s.rect(200, 26, 160, 44, "#3b3f44", rx=4)
    s.rect(208, 32, 144, 32, "#9aa0a6", rx=2)
    for y in range(36, 62, 7):
        s.line(212, y, 348, y, "#50565b", 3)
    s.ellipse(280, 220, 90, 16, "#000000", shade=False, stroke=None, op=0.25)
    # scuff marks where something was stood on to reach the vent
    s.add('<ellipse cx="280" cy="222" rx="62" ry="11" fill="none" stroke="#cfc6b8" '
          'stroke-width="2" stroke-dasharray="8 6" opacity="0.7"/>')
    for x in (250, 300):
        s.path(f"M{x},214 l8,-4 l6,6", stroke="#cfc6b8", sw=2, op=0.6)


def cu_vent(s, w, h, n, P):
    s.rect(0, B, w, h - B, P["wall"], rx=4)
    bricks(s, 2, B + 2, w - 4, h - B - 4, P["wall"], P["wall2"])
    s.rect(110, 56, 340, 220, "#3b3f44", rx=8)
    s.rect(124, 70, 312, 192, "#121416", rx=4)
    s.path("M124,262 L200,180 L360,180 L436,262 Z", "#1d2024", stroke=None)
    s.rect(200, 140, 160, 40, "#0b0c0d", rx=2, stroke=None)
    for x, y in ((118, 64), (442, 64), (118, 268), (442, 268)):
        s.circle(x, y, 5, "#cfd4d8", sw=1)
    band(s, w, P)


def grille(s, w, h, n, P):
    s.rect(2, 2, w - 4, h - 4, "#9aa0a6", rx=6)
    for y in range(14, h - 10, 14):
        s.rect(14, y, w - 28, 7, "#50565b", rx=3, shade=False, stroke=None)
    for x, y in ((10, 10), (w - 10, 10), (10, h - 10), (w - 10, h - 10)):
        s.circle(x, y, 5, "#dfe3e6", sw=1)
        s.line(x - 3, y, x + 3, y, INK, 1.2)


def cu_fuse_box(s, w, h, n, P):
    cu_wall(s, w, h, P, 290)
    s.rect(120, 30, 320, 250, "#7f8c8d", rx=8)
    s.rect(132, 42, 296, 226, "#2c3e50", rx=4)
    s.rect(180, 100, 200, 140, "#17202a", rx=4)  # the socket board
    for i, x in enumerate((200, 310)):  # sockets at the drop target
        filled = (n in ("one", "both") and i == 0) or n == "both"
        s.rect(x, 120, 50, 100, "#0b0c0d", rx=3)
        s.rect(x + 16, 112, 18, 10, "#bdc3c7", rx=1)
        s.rect(x + 16, 218, 18, 10, "#bdc3c7", rx=1)
        if filled:
            s.group(x, 118, 0.5)
            fuse_icon(s)
            s.end()
    s.rect(412, 66, 12, 20, "#95a5a6", rx=2)  # the key's hook
    on = n == "both"
    s.circle(280, 70, 12, "#2ecc71" if on else "#641e16")
    if on:
        g = s.radial("#7dff9a", "#7dff9a", 0.7, 0)
        s.add(f'<circle cx="280" cy="70" r="30" fill="{g}"/>')
    if n in ("1", "ajar", "open"):
        # the box's door: shut, swinging, or open to the left
        k = {"1": 1.0, "ajar": 0.55, "open": 0.12}[n]
        s.poly([(120, 30), (120 + 320 * k, 30 + 20 * (1 - k)), (120 + 320 * k, 280 - 20 * (1 - k)),
                (120, 280)], "#95a5a6")
        if k > 0.5:
            s.poly([(260, 90), (290, 90), (270, 150), (300, 150), (250, 230), (262, 166),
                    (236, 166)], "#f1c40f", sw=1.5)
    band(s, w, P)


def cu_door(s, w, h, n, P):
    s.rect(0, B, w, h - B, "#3b3f44", rx=4)
    s.rect(60, B + 10, 440, h - B - 10, "#2b2f33", rx=2)
    if n in ("1", "keyhole", "key"):
        s.rect(70, B + 20, 420, h - B - 20, "#6d4c33", rx=2)
        for y in (40, 170):
            s.rect(90, y, 90, 110, "#5d4037", rx=2, sw=1)
            s.rect(380, y, 90, 110, "#5d4037", rx=2, sw=1)
        if n != "1":  # the keypad has slid away: the keyhole plate
            s.rect(250, 130, 60, 90, "#b9a15a", rx=8)
            s.circle(280, 160, 9, INK, shade=False)
            s.poly([(274, 162), (286, 162), (290, 196), (270, 196)], INK)
        if n == "key":
            s.rect(272, 150, 16, 40, "#d4ac0d", rx=2)
            s.circle(280, 150, 14, "#d4ac0d")
        s.circle(440, 180, 10, "#d4ac0d")
        return
    open_k = {"ajar": 0.8, "wide": 0.35, "open": 0.1}[n]
    s.rect(70, B + 20, 420, h - B - 20, "#0b0c0d", rx=0)
    s.poly([(70, B + 20), (70 + 420 * open_k, B + 30), (70 + 420 * open_k, h - 10), (70, h)],
           "#6d4c33")


def keypad(s, w, h, n, P):
    s.rect(2, 2, w - 4, h - 4, "#5d6d7e", rx=10)
    s.rect(12, 8, w - 24, 44, "#0b2914", rx=4)  # the display's window


def pad_key(face):
    def f(s, w, h, n, P):
        down = n == "down"
        s.rect(2, 4 if down else 2, w - 4, h - 6, "#d5d8dc" if not down else "#aab7b8", rx=6)
        if not down:
            s.rect(2, h - 6, w - 4, 4, "#7f8c8d", rx=2, shade=False, stroke=None)
        write_centred(s, face, w / 2, h / 2 + (1 if down else -1), h * 0.46, INK, 3)
    return f


def pad_enter(s, w, h, n, P):
    down = n == "down"
    s.rect(2, 4 if down else 2, w - 4, h - 6, "#2ecc71" if not down else "#239b56", rx=6)
    s.path(f"M{w * 0.3},{h * 0.5} L{w * 0.45},{h * 0.68} L{w * 0.72},{h * 0.3}",
           stroke="#ffffff", sw=5)


def pad_clear(s, w, h, n, P):
    down = n == "down"
    s.rect(2, 4 if down else 2, w - 4, h - 6, "#e74c3c" if not down else "#b03a2e", rx=6)
    s.path(f"M{w * 0.62},{h * 0.3} L{w * 0.38},{h * 0.5} L{w * 0.62},{h * 0.7}",
           stroke="#ffffff", sw=5)


def pad_cover(s, w, h, n, P):
    s.rect(2, 2, w - 4, h - 4, "#7f8c8d", rx=10)
    for y in range(20, h - 20, 30):
        s.line(16, y, w - 16, y, "#6c7a7d", 2)
    s.rect(w / 2 - 30, h / 2 - 20, 60, 56, "#d4ac0d", rx=6)  # a padlock
    s.path(f"M{w / 2 - 18},{h / 2 - 20} L{w / 2 - 18},{h / 2 - 36} C{w / 2 - 18},{h / 2 - 56} "
           f"{w / 2 + 18},{h / 2 - 56} {w / 2 + 18},{h / 2 - 36} L{w / 2 + 18},{h / 2 - 20}",
           stroke="#7f8c8d", sw=8)
    write_centred(s, "????", w / 2, h / 2 + 64, 22, "#f8f1e0", 3)


def room_beyond(s, w, h, n, P):
    if n == "dark":
        s.rect(0, 0, w, h, "#0b0c0d", rx=0)
        s.circle(w * 0.3, h * 0.4, 3, "#34495e", shade=False, stroke=None)
        return
    exit_way(s, w, h, n, P)


def door_way(s, w, h, n, P):
    s.rect(3, 3, w - 6, h - 6, "none", rx=4, shade=False, stroke="#f4d03f", sw=3, op=0.8)
    s.rect(8, 8, w - 16, h - 16, "none", rx=3, shade=False, stroke="#fff7c2", sw=1.5, op=0.6)


def note(text=None, signs=False):
    def f(s, w, h, n, P):
        s.poly([(4, 6), (w - 4, 2), (w - 6, h - 4), (6, h - 2)], "#f7dc6f")
        s.rect(w / 2 - 16, 0, 32, 10, "#aed6f1", rx=1, shade=False, op=0.8)
        if signs:
            r = (w - 30) / 8
            sign_row(s, 12, h / 2 + 6, r, 2, frame=False)
        else:
            write_centred(s, text, w / 2, h / 2 + 4, h * 0.36, "#c0392b", 3.5)
    return f


def cu_desk(s, w, h, n, P):
    cu_wall(s, w, h, P, 120)
    s.rect(10, 120, w - 20, 170, P["wood"], rx=4)
    for y in (160, 210, 260):
        s.line(20, y, w - 20, y + 6, darken(P["wood"], 0.25), 2)
    s.rect(40, 140, 120, 90, "#f5e6c8", rx=2, sw=1)
    s.rect(60, 130, 110, 90, "#fbf3df", rx=2, sw=1)
    for y in range(146, 214, 12):
        s.line(72, y, 156, y, "#b3a58a", 1.5)
    s.rect(400, 60, 14, 100, "#7f8c8d", rx=3)  # a desk lamp
    s.path("M360,60 L460,60 L430,20 L390,20 Z", "#1e8449", shade=True)


def cu_shelf(s, w, h, n, P):
    cu_wall(s, w, h, P, 300)
    s.rect(20, 210, w - 40, 20, P["wood"], rx=3)
    s.rect(20, 226, w - 40, 8, darken(P["wood"], 0.3), rx=1, stroke=None)
    for i, c in enumerate(("#7b241c", "#1e8449", "#1f618d", "#7d6608", "#6c3483", "#a04000")):
        x = 40 + i * 26 if i < 3 else 380 + (i - 3) * 26
        s.rect(x, 110 + (i % 2) * 10, 22, 100 - (i % 2) * 10, c, rx=2)


def cu_drawer(s, w, h, n, P):
    cu_wall(s, w, h, P, 280)
    s.rect(60, 40, 440, 240, P["wood"], rx=6)
    if n in ("sliding", "open"):
        dy = 30 if n == "sliding" else 60
        s.rect(80, 70, 400, 130, "#1b100b", rx=3)
        s.rect(70, 70 + dy + 100, 420, 60, lighten(P["wood"], 0.12), rx=4)
        if n == "open":
            s.rect(90, 150, 380, 80, "#2a1a12", rx=2)
        return
    s.rect(80, 70, 400, 180, darken(P["wood"], 0.08), rx=4)
    s.rect(240, 140, 80, 60, "#c9a34a", rx=8)
    s.circle(280, 160, 8, INK, shade=False)
    s.poly([(275, 162), (285, 162), (288, 186), (272, 186)], INK)
    if n == "key":
        s.rect(274, 140, 12, 30, "#b9770e", rx=2)
        s.circle(280, 134, 12, "#b9770e")


def cu_machine(s, w, h, n, P):
    cu_wall(s, w, h, P, 290)
    s.rect(70, 26, 420, 260, "#8d6e4c", rx=12)
    s.rect(90, 40, 380, 60, "#c9a34a", rx=6)
    for i in range(3):
        s.circle(160 + i * 120, 70, 20, "#f8f1e0")
        s.line(160 + i * 120, 70, 170 + i * 120, 58, INK, 2)
    if n in ("1", "handle"):
        s.rect(150, 120, 260, 80, "#a6acaf", rx=6)  # the plate over the compartment
    if n == "1":
        s.circle(280, 160, 16, "#2c3e50")
        s.circle(280, 160, 6, "#0b0c0d", shade=False)
    elif n == "handle":
        s.circle(280, 160, 14, "#7f8c8d")
        s.rect(276, 160, 8, 70, "#7f8c8d", rx=3)
        s.rect(270, 226, 40, 18, "#8b4513", rx=8)
    else:
        lift = {"sliding": 40, "tie": 90, "cut": 90, "open": 90}[n]
        s.rect(150, 110, 260, 130, "#2a1a12", rx=4)
        s.rect(150, 120 - lift, 260, 80, "#a6acaf", rx=6, op=0.95)
        if n in ("tie", "cut"):
            for i, c in enumerate(("#e74c3c", "#95a5a6", "#7f8c8d")):
                s.rect(190 + i * 60, 150, 50, 70, c, rx=6)
            if n == "tie":
                s.rect(180, 168, 200, 12, "#f1c40f", rx=4)
            else:
                s.path("M180,174 L230,164 M330,164 L380,174", stroke="#f1c40f", sw=8)


def screw_hole(s, w, h, n, P):
    s.circle(w / 2, h / 2, w / 2 - 3, "#5d6d7e")
    if n == "empty":
        s.circle(w / 2, h / 2, w / 4, "#0b0c0d", shade=False)
        return
    a = {"turn1": 20, "turn2": 60, "filled": 0}[n]
    s.circle(w / 2, h / 2, w / 3, "#d5d8dc")
    r = math.radians(a)
    dx, dy = math.cos(r) * w / 4, math.sin(r) * w / 4
    s.line(w / 2 - dx, h / 2 - dy, w / 2 + dx, h / 2 + dy, INK, 3)


def cu_socket(s, w, h, n, P):
    cu_wall(s, w, h, P, 300)
    s.rect(130, 40, 320, 230, "#f0e6d2", rx=12)
    s.rect(230, 120, 100, 100, "#d5c7a9", rx=12, sw=2)  # the socket at the drop target
    s.circle(262, 170, 9, INK, shade=False)
    s.circle(298, 170, 9, INK, shade=False)
    on = n == "on"
    s.rect(395, 100, 40, 90, "#bdc3c7", rx=6)  # the switch
    s.rect(401, 106 if on else 144, 28, 40, "#27ae60" if on else "#c0392b", rx=4)
    s.circle(415, 220, 10, "#2ecc71" if on else "#1e3a24")
    if n != "1":
        s.path("M280,210 C280,260 200,270 150,300", stroke="#1c1c1c", sw=16)
        s.rect(250, 140, 60, 60, "#34495e", rx=8)


def cu_reader(s, w, h, n, P):
    cu_wall(s, w, h, P, 300)
    s.rect(110, 30, 340, 250, "#34495e", rx=14)
    lit = n in ("glow", "clue")
    s.rect(130, 50, 300, 120, "#1abc9c" if n == "clue" else ("#117864" if lit else "#0b0c0d"),
           rx=6)
    if n == "clue":
        sign_row(s, 150, 110, 30, 12)
    s.rect(200, 190, 160, 70, "#17202a", rx=6)  # the chip's slot
    s.rect(215, 226, 130, 8, "#0b0c0d", rx=2, shade=False)


def chip(s, w, h, n, P):
    s.rect(4, 4, w - 8, h - 8, "#1e8449", rx=6)
    s.rect(w / 2 - 22, h / 2 - 18, 44, 36, "#d4ac0d", rx=4)
    for i in range(4):
        s.line(w / 2 - 22, h / 2 - 12 + i * 8, w / 2 + 22, h / 2 - 12 + i * 8, "#9a7d0a", 1.5)
    for i in range(6):
        s.line(12 + i * 18, h - 12, 12 + i * 18, h - 4, "#d4ac0d", 3)


def chip_cover(s, w, h, n, P):
    s.rect(2, 2, w - 4, h - 4, "#17202a", rx=10, op=0.95)
    s.circle(w / 2, h / 2 - 10, 26, "none", shade=False, stroke="#566573", sw=5)
    s.line(w / 2, h / 2 - 44, w / 2, h / 2 - 12, "#566573", 5)


def cu_cabinet(s, w, h, n, P):
    cu_wall(s, w, h, P, 290)
    s.rect(80, 24, 400, 266, P["wood"], rx=8)
    if n in ("1", "ajar"):
        k = 1 if n == "1" else 0.4
        s.rect(96, 40, 368, 236, "#3b2316", rx=4)
        s.rect(96, 40, 184 * k, 236, darken(P["wood"], 0.05), rx=3)
        s.rect(464 - 184 * k, 40, 184 * k, 236, darken(P["wood"], 0.05), rx=3)
        if n == "1":
            s.circle(270, 160, 6, "#d4ac0d")
            s.circle(290, 160, 6, "#d4ac0d")
        return
    s.rect(96, 40, 368, 236, "#3b2316", rx=4)
    if n in ("panel", "sliding"):
        y = 60 if n == "panel" else 10
        s.rect(110, y, 340, 200, "#a0522d", rx=4)
        for i in range(3):
            s.line(120, y + 50 + i * 50, 440, y + 50 + i * 50, "#6e2c00", 2)
        return
    # the lock: its plate, the wheels' windows (the wheels are clips over it) and the hasp
    s.rect(100, 96, 440, 160, "#5d6d7e", rx=8)
    for i in range(4):
        s.rect(124 + 80 * i, 104, 76, 92, "#17202a", rx=4)
    s.rect(470, 120, 60, 90, "#7f8c8d", rx=6)
    if n in ("lid", "open"):
        s.rect(100, 40, 440, 50 if n == "lid" else 20, "#8b5a2b", rx=4)


def lock_wheel(s, w, h, n, P):
    s.rect(2, 2, w - 4, h - 4, "#f8f1e0", rx=6)
    s.rect(2, 2, w - 4, 10, "#bdc3c7", rx=3, shade=False, op=0.7)
    s.rect(2, h - 12, w - 4, 10, "#bdc3c7", rx=3, shade=False, op=0.7)
    sign(s, int(n[1:]), w / 2, h / 2, min(w, h) * 0.32)


def wheel_btn(s, w, h, n, P):
    down = n == "down"
    s.rect(4, 4 if down else 2, w - 8, h - 6, "#c9a34a" if not down else "#9a7d0a", rx=8)
    s.poly([(w / 2, h * 0.25), (w * 0.66, h * 0.65), (w * 0.34, h * 0.65)], INK)


def lock_cover(s, w, h, n, P):
    s.rect(2, 2, w - 4, h - 4, "#7f8c8d", rx=8, op=0.97)
    for x in range(20, w - 10, 40):
        s.circle(x, 14, 4, "#bdc3c7", sw=1)
        s.circle(x, h - 14, 4, "#bdc3c7", sw=1)
    s.group(w / 2 - 60, h / 2 - 45, 1)
    chip(s, 120, 90, "1", P)
    s.end()


def padlock(s, w, h, n, P):
    shut = n == "shut"
    s.path(f"M{w * 0.3},{h * 0.45} L{w * 0.3},{h * 0.28} C{w * 0.3},{h * 0.02} {w * 0.7},"
           f"{h * 0.02} {w * 0.7},{h * 0.28} L{w * 0.7},{h * (0.45 if shut else 0.3)}",
           stroke="#95a5a6", sw=8)
    if not shut:
        s.add(f'<g transform="translate(0,-8)"></g>')
    s.rect(w * 0.16, h * 0.42, w * 0.68, h * 0.52, "#d4ac0d", rx=6)
    s.circle(w / 2, h * 0.64, 5, INK, shade=False)
    s.rect(w / 2 - 2, h * 0.66, 4, 10, INK, rx=1, shade=False)


def cu_wall_panel(s, w, h, n, P):
    cu_wall(s, w, h, P, 290)
    s.rect(120, 30, 320, 250, "#5e3b2b", rx=8)
    if n in ("1", "unlocked"):
        s.rect(136, 46, 288, 218, "#7a4f3a", rx=4)
        gear(s, 280, 155, 50, "#c9a34a" if n == "1" else "#f4d03f")
        if n == "unlocked":
            s.line(280, 46, 280, 264, "#2a1a12", 4)
        return
    if n == "sliding":
        s.rect(136, 46, 288, 218, "#1b100b", rx=4)
        s.rect(136, 46, 120, 218, "#7a4f3a", rx=4)
        return
    s.rect(136, 46, 288, 218, "#1b100b", rx=4)
    if n in ("slot", "board"):
        s.rect(190, 60, 180, 180, "#3b2316", rx=6)
        s.path("M240,130 L262,130 C260,118 300,118 298,130 L320,130 L320,150 C332,148 332,172 "
               "320,170 L320,192 L240,192 Z", "#0b0c0d", stroke="#c9a34a", sw=2)
    if n in ("opening", "open"):
        s.rect(160, 90, 240, 150, "#2a1a12", rx=4)
        if n == "opening":
            s.rect(190, 60, 180, 90, "#3b2316", rx=6)


def board_small(s, w, h, n, P):
    s.rect(2, 2, w - 4, h - 4, "#6e4420", rx=8)
    t = (w - 24) / 5
    for k, v in enumerate(T.ZM53_START):
        x, y = 12 + (k % 5) * t, 12 + (k // 5) * t
        s.rect(x + 1, y + 1, t - 2, t - 2, "#f8f1e0", rx=3, sw=1)
        write_centred(s, str(v), x + t / 2, y + t / 2, t * 0.42, INK, 1.6)


def inner_clock(s, w, h, n, P):
    s.rect(0, B, w, h - B, "#2a1a12", rx=6)
    band(s, w, P)
    cx = 280
    if n in ("1", "cut", "base", "pour"):
        s.rect(cx - 110, 30, 220, 22, "#8b5a2b", rx=5)
        s.rect(cx - 100, 50, 14, 200, "#6e4420", rx=4)
        s.rect(cx + 86, 50, 14, 200, "#6e4420", rx=4)
        s.path(f"M{cx - 80},52 L{cx + 80},52 C{cx + 80},120 {cx + 12},140 {cx + 8},152 "
               f"C{cx + 12},164 {cx + 80},184 {cx + 80},250 L{cx - 80},250 C{cx - 80},184 "
               f"{cx - 12},164 {cx - 8},152 C{cx - 12},140 {cx - 80},120 {cx - 80},52 Z",
               "#d6eaf8", op=0.85)
        if n != "pour":
            s.path(f"M{cx - 60},70 L{cx + 60},70 C{cx + 50},110 {cx + 10},130 {cx},148 "
                   f"C{cx - 10},130 {cx - 50},110 {cx - 60},70 Z", "#f4d03f", stroke=None)
        s.path(f"M{cx - 74},248 C{cx - 50},214 {cx - 20},204 {cx},204 C{cx + 20},204 "
               f"{cx + 50},214 {cx + 74},248 Z", "#f4d03f", stroke=None)
        if n != "base":
            s.rect(cx - 110, 248, 220, 22, "#8b5a2b", rx=5)
        if n == "1":  # the cord around it, held by a pin at the drop target
            s.path(f"M{cx - 104},150 L{cx + 104},150", stroke="#d35400", sw=6)
            s.circle(cx, 150, 10, "#bdc3c7")
            s.line(cx, 150, cx + 26, 124, "#bdc3c7", 4)
        elif n == "cut":
            s.path(f"M{cx - 104},150 L{cx - 20},160 M{cx + 20},160 L{cx + 104},150",
                   stroke="#d35400", sw=6)
        if n == "pour":
            s.path(f"M{cx},152 L{cx},290", stroke="#f4d03f", sw=6)
            s.ellipse(cx, 286, 80, 10, "#f4d03f", shade=False, stroke=None)
        return
    # the emptied clock: its base on the table with the Screws, then its inner drum with the Key
    s.ellipse(cx, 240, 200, 30, "#5e3b2b")
    s.rect(cx - 110, 210, 220, 30, "#8b5a2b", rx=6)
    s.ellipse(cx, 252, 160, 12, "#f4d03f", shade=False, stroke=None, op=0.7)
    s.rect(cx - 50, 80, 100, 130, "#95a5a6" if n == "empty" else "#2c3e50", rx=8)
    if n == "drum":
        s.rect(cx - 60, 60, 120, 30, "#95a5a6", rx=8)


def inner_globe(s, w, h, n, P):
    s.rect(0, B, w, h - B, "#2a1a12", rx=6)
    band(s, w, P)
    cx, cy = 280, 150
    s.path(f"M{cx},{cy + 100} L{cx},{cy + 130} M{cx - 70},{cy + 140} L{cx + 70},{cy + 140}",
           stroke="#6e4420", sw=14)
    s.path(f"M{cx - 115},{cy} A115,115 0 0 0 {cx + 115},{cy}", stroke="#b9770e", sw=8)
    if n in ("opening", "open"):
        # The upper half comes off: lifted a little while it opens, then set down on the floor
        # beside the globe, so that it stays clear of the title band.
        s.path(f"M{cx - 100},{cy} A100,100 0 1 0 {cx + 100},{cy} Z", "#2e86c1", shade=True)
        s.ellipse(cx, cy, 96, 18, "#1b100b", shade=False)
        if n == "opening":
            lid = f"translate(24,-16) rotate(8 {cx + 100} {cy})"
        else:
            lid = f"translate({cx + 196},{cy + 142}) scale(0.6) translate({-cx},{-cy})"
        s.add(f'<g transform="{lid}">')
        s.path(f"M{cx - 100},{cy} A100,100 0 0 1 {cx + 100},{cy} Z", "#2e86c1", shade=True)
        s.path(f"M{cx + 30},{cy - 70} C{cx + 60},{cy - 50} {cx + 80},{cy - 20} {cx + 70},"
               f"{cy - 4} C{cx + 50},{cy - 4} {cx + 30},{cy - 20} {cx + 30},{cy - 70} Z",
               "#58d68d", stroke=None)
        s.add("</g>")
        return
    s.circle(cx, cy, 100, "#2e86c1")
    s.path(f"M{cx - 50},{cy - 60} C{cx - 20},{cy - 70} {cx},{cy - 40} {cx - 16},{cy - 20} "
           f"C{cx - 30},{cy} {cx - 10},{cy + 20} {cx - 40},{cy + 40} C{cx - 70},{cy + 20} "
           f"{cx - 80},{cy - 20} {cx - 50},{cy - 60} Z", "#58d68d", stroke=None)
    s.path(f"M{cx + 30},{cy - 70} C{cx + 60},{cy - 50} {cx + 80},{cy - 20} {cx + 70},"
           f"{cy + 10} C{cx + 50},{cy + 10} {cx + 30},{cy - 20} {cx + 30},{cy - 70} Z",
           "#58d68d", stroke=None)
    s.rect(cx - 30, cy - 20, 60, 40, "#7f8c8d", rx=6)  # the socket plate at the drop target
    if n == "1":
        s.rect(cx - 16, cy - 8, 32, 16, "#0b0c0d", rx=3, shade=False)
    else:
        s.rect(cx - 16, cy - 8, 90, 16, "#95a5a6", rx=6)
        s.circle(cx + 78, cy, 12, "#c0392b")
        s.circle(cx, cy + 40, 9, "#0b0c0d" if n == "lever" else "#7f8c8d")


# ---------------------------------------------------------------------------------------------
# The call, the book, the tile puzzle


def person(s, x, y, k, coat, phone=False):
    """A standing figure, feet at (x, y), k its scale (1 = 150 high)."""
    s.group(x - 30 * k, y - 150 * k, k)
    s.rect(14, 60, 32, 60, coat, rx=8)
    s.rect(16, 116, 12, 34, "#2c3e50", rx=4)
    s.rect(32, 116, 12, 34, "#2c3e50", rx=4)
    s.circle(30, 40, 18, "#f0c8a0")
    s.path("M12,36 C12,14 48,14 48,36 C44,26 16,26 12,36 Z", "#4a2c17", stroke=None)
    if phone:
        s.rect(40, 32, 10, 24, "#1c1c1c", rx=3)
        s.path("M44,64 L56,44", stroke=coat, sw=10)
    s.end()


def call_back(s, w, h, n, P):
    s.rect(0, 0, w, h, "#15171a", rx=0, stroke=None)
    bricks(s, 0, 0, w, 230, "#2b2f33", "#202327")
    s.rect(0, 230, w, h - 230, "#1f1c19", rx=0, stroke=None)
    s.rect(200, 200, 120, 60, "#5d4037", rx=3)  # the crate with the phone
    if n in ("talk", "dead"):
        g = s.radial("#fff2cc", "#fff2cc", 0.25, 0)
        s.add(f'<ellipse cx="300" cy="150" rx="220" ry="170" fill="{g}"/>')
        person(s, 330, 280, 1.3, "#2471a3", phone=n == "talk")
    if n == "talk":  # the speech panel for the texts
        s.rect(240, 14, 540, 110, "#f8f1e0", rx=14, op=0.14, stroke="#f8f1e0", sw=1.5)
        s.poly([(420, 124), (440, 124), (400, 150)], "#f8f1e0", op=0.2, stroke=None)
    if n == "ring":
        for r in (40, 60, 80):
            s.path(f"M{250 + r},{196 - r * 0.6} A{r},{r} 0 0 1 {250 + r},{196 + r * 0.3}",
                   stroke="#f4d03f", sw=3, op=0.7)
    if n == "dark":
        s.rect(0, 0, w, h, "#000000", rx=0, stroke=None, op=0.5)


def phone(s, w, h, n, P):
    s.path(f"M10,{h - 6} L20,{h * 0.45} L{w - 20},{h * 0.45} L{w - 10},{h - 6} Z", "#7b241c",
           shade=True)
    s.circle(w / 2, h * 0.68, 12, "#f8f1e0")
    s.circle(w / 2, h * 0.68, 4, INK, shade=False)
    if n == "1":
        s.path(f"M8,{h * 0.38} C8,4 {w - 8},4 {w - 8},{h * 0.38} L{w - 22},{h * 0.42} "
               f"C{w - 24},22 24,22 22,{h * 0.42} Z", "#922b21", shade=True)


def book_scene(s, w, h, n, P):
    room2(s, w, h, n, P)
    s.rect(0, 0, w, h, "#000000", rx=0, stroke=None, op=0.35)
    s.rect(100, 250, 600, 50, P["wood"], rx=4)


def book_open(s, w, h, n, P):
    cx = w / 2
    s.ellipse(cx, h - 12, w * 0.45, 12, "#000000", shade=False, stroke=None, op=0.35)
    if n in ("closed", "lifting"):
        lift = 0 if n == "closed" else 40
        s.rect(cx - 130, 40, 260, 220, "#7b241c", rx=8)
        s.rect(cx - 130 + lift / 2, 40 - lift / 4, 260 - lift, 220, "#922b21", rx=8)
        s.circle(cx, 140, 44, "none", shade=False, stroke="#d4ac0d", sw=5)
        s.path(f"M{cx},{110} L{cx},{140} L{cx + 22},{152}", stroke="#d4ac0d", sw=5)
        return
    s.path(f"M{cx},{40} C{cx - 80},{20} {cx - 200},{20} {cx - 250},{36} L{cx - 250},{260} "
           f"C{cx - 200},{244} {cx - 80},{244} {cx},{266} Z", "#f8f1e0", shade=True)
    if n == "half":
        s.path(f"M{cx},{40} C{cx + 40},{10} {cx + 90},{0} {cx + 120},{6} L{cx + 120},{230} "
               f"C{cx + 90},{224} {cx + 40},{236} {cx},{266} Z", "#922b21", shade=True)
        return
    s.path(f"M{cx},{40} C{cx + 80},{20} {cx + 200},{20} {cx + 250},{36} L{cx + 250},{260} "
           f"C{cx + 200},{244} {cx + 80},{244} {cx},{266} Z", "#f8f1e0", shade=True)
    if n == "flip":
        s.path(f"M{cx},{40} C{cx + 30},{0} {cx + 80},{-10} {cx + 110},{10} L{cx + 100},{220} "
               f"C{cx + 70},{212} {cx + 30},{230} {cx},{266} Z", "#efe4cc", shade=True)
        return
    # the left page: the watchmaker's house drawn in ink
    s.poly([(cx - 200, 150), (cx - 130, 90), (cx - 60, 150)], "none", stroke="#5d4037", sw=2)
    s.rect(cx - 190, 150, 120, 80, "none", shade=False, stroke="#5d4037", sw=2)
    s.circle(cx - 130, 120, 10, "none", shade=False, stroke="#5d4037", sw=2)
    s.rect(cx - 142, 190, 24, 40, "none", shade=False, stroke="#5d4037", sw=2)


def tile(s, w, h, n, P):
    v = int(n[1:])
    s.rect(2, 2, w - 4, h - 4, "#f8f1e0", rx=8)
    s.rect(6, 6, w - 12, h - 12, "none", rx=6, shade=False, stroke="#c9a34a", sw=1.5)
    write_centred(s, str(v), w / 2, h / 2, h * 0.4, "#3b2316", 3.2)


def puzzle_back(s, w, h, n, P):
    s.rect(0, 0, w, h, "#3b2316", rx=0, stroke=None)
    for i in range(0, w, 60):
        s.line(i, 0, i, h, "#2f1c11", 2)
    gx, gy, t = 240, 84 - 52, 64
    s.rect(gx - 20, gy - 20, 5 * t + 36, 5 * t + 36, "#8b5a2b", rx=10)
    s.rect(gx - 8, gy - 8, 5 * t + 12, 5 * t + 12, "#2a1a12", rx=6)
    # the rule on the frame: every row and every column adds up to 65
    for r in range(5):
        y = gy + r * t + 30
        s.rect(gx + 5 * t + 22, y - 14, 62, 28, "#f4d03f", rx=6)
        write(s, "=65", gx + 5 * t + 28, y - 8, 16, "#3b2316", 2.4)
    for c in range(5):
        x = gx + c * t + 30
        s.rect(x - 26, gy + 5 * t + 20, 52, 26, "#f4d03f", rx=6)
        write_centred(s, "65", x, gy + 5 * t + 33, 16, "#3b2316", 2.4)


def solved_glow(s, w, h, n, P):
    s.rect(3, 3, w - 6, h - 6, "none", rx=12, shade=False, stroke="#f4d03f", sw=6)
    s.rect(9, 9, w - 18, h - 18, "none", rx=10, shade=False, stroke="#fff7c2", sw=2)


def gear_pic(s, w, h, n, P):
    gear(s, w / 2, h / 2, w / 2 - 3, "#c9a34a", 12)


# ---------------------------------------------------------------------------------------------
# Hint pictures, buttons, pages, marks


def hint_picture(s, w, h, n, P):
    s.rect(0, 0, w, h, "#f4ecd8", rx=10)
    if n == "code":  # the wiped mirror's code, and where it goes: the door's keypad
        s.rect(40, 40, 190, 110, "#d6e4ea", rx=6)
        write_centred(s, "8052", 135, 95, 50, "#c0392b", 6)
        s.path("M240,95 L290,95", stroke=INK, sw=4)
        s.poly([(286, 85), (304, 95), (286, 105)], INK)
        s.rect(320, 30, 130, 200, "#5d6d7e", rx=8)
        for k in range(12):
            x, y = 332 + (k % 3) * 38, 60 + (k // 3) * 40
            face = "1234567890"[[0, 1, 2, 3, 4, 5, 6, 7, 8, -1, 9, -1][k]] if k not in (9, 11) \
                else None
            hot = face in ("8", "0", "5", "2")
            s.rect(x, y, 32, 32, "#f4d03f" if hot else "#d5d8dc", rx=4)
            if face:
                write_centred(s, face, x + 16, y + 16, 16, INK, 2.4)
        s.rect(332, 38, 106, 18, "#0b2914", rx=3)
    elif n == "lock":  # the chip's signs, set on the wheels from left to right
        s.rect(40, 40, 200, 80, "#1abc9c", rx=6)
        sign_row(s, 54, 80, 20, 10)
        s.path("M250,120 L300,170", stroke=INK, sw=4)
        s.poly([(290, 174), (306, 178), (302, 162)], INK)
        for i, k in enumerate(LOCK_ANSWER):
            x = 150 + i * 70
            s.rect(x, 170, 56, 66, "#f8f1e0", rx=6)
            sign(s, k, x + 28, 203, 20)
    elif n in ("rule", "swap"):
        t, gx, gy = 34, 40, 30
        grid = [[17, 24, 1, 8, 15], [23, 5, 7, 14, 16], [4, 6, 13, 20, 22], [10, 12, 19, 21, 3],
                [11, 18, 25, 2, 9]]
        if n == "swap":
            grid = [[1, 6, 11, 16, 21], [2, 7, 12, 17, 22], [3, 8, 13, 18, 23],
                    [4, 9, 14, 19, 24], [5, 10, 15, 20, 25]]
        for r in range(5):
            for c in range(5):
                hot = n == "swap" and (r, c) in ((0, 0), (2, 4))
                s.rect(gx + c * t, gy + r * t, t - 3, t - 3, "#f4d03f" if hot else "#f8f1e0",
                       rx=3)
                write_centred(s, str(grid[r][c]), gx + c * t + t / 2 - 1, gy + r * t + t / 2 - 1,
                              12, INK, 1.8)
        if n == "rule":
            for r in range(5):
                write(s, "=65", gx + 5 * t + 6, gy + r * t + 10, 14, "#c0392b", 2.2)
            for c in range(5):
                write_centred(s, "65", gx + c * t + t / 2, gy + 5 * t + 14, 12, "#c0392b", 2)
            s.rect(330, 40, 140, 160, "#fdf2e9", rx=8, sw=1)
            write_centred(s, "65", 400, 120, 50, "#c0392b", 6)
        else:
            # the two picked tiles trade places: one arc with a head at each end
            x1, y1 = gx + t / 2, gy + t / 2
            x2, y2 = gx + 4 * t + t / 2, gy + 2 * t + t / 2
            s.path(f"M{x1 + 8},{y1 - 12} Q{gx + 3 * t},{gy - 26} {x2},{y2 - 16}",
                   stroke="#c0392b", sw=3)
            s.poly([(x2 - 7, y2 - 22), (x2 + 7, y2 - 22), (x2, y2 - 12)], "#c0392b", stroke=None)
            s.poly([(x1 + 2, y1 - 20), (x1 + 14, y1 - 6), (x1 + 2, y1 - 8)], "#c0392b",
                   stroke=None)
            s.rect(330, 60, 140, 120, "#fdf2e9", rx=8, sw=1)
            for i, v in enumerate(("1", "23")):
                s.rect(346 + i * 64, 90, 48, 48, "#f4d03f", rx=4)
                write_centred(s, v, 370 + i * 64, 114, 18, INK, 2.6)
            s.path("M372,150 C380,170 420,170 434,150", stroke="#c0392b", sw=3)


def button(c):
    def f(s, w, h, n, P):
        s.rect(1, 1, w - 2, h - 2, c, rx=8)
    return f


def close_btn(s, w, h, n, P):
    s.rect(1, 1, w - 2, h - 2, "#e0b04a", rx=8)
    s.path(f"M{w / 2 - 9},{h / 2 - 9} L{w / 2 + 9},{h / 2 + 9} M{w / 2 + 9},{h / 2 - 9} "
           f"L{w / 2 - 9},{h / 2 + 9}", stroke=INK, sw=4)


def glow_ring(s, w, h, n, P):
    s.rect(2, 2, w - 4, h - 4, "#ffff00", rx=12, op=0.2, stroke="#ffff00", sw=3, shade=False)


def hand_mark(s, w, h, n, P):
    """The hint's arrow, pointing up and right: its tip, the top-right corner, ends beside the
    thing it points at."""
    s.path(f"M{w - 2},2 L{w - 3},{h * 0.52} L{w * 0.75},{h * 0.35} L{w * 0.22},{h * 0.88} "
           f"Q{w * 0.15},{h * 0.95} {w * 0.08},{h * 0.88} Q0,{h * 0.8} {w * 0.08},{h * 0.72} "
           f"L{w * 0.6},{h * 0.2} L{w * 0.42},{h * 0.08} Z", "#fff6d8", stroke="#8a6a10", sw=2)


def drop_mark(s, w, h, n, P):
    s.poly([(w / 2 - 12, 2), (w / 2 + 12, 2), (w / 2 + 12, h - 12), (w / 2 + 20, h - 12),
            (w / 2, h - 2), (w / 2 - 20, h - 12), (w / 2 - 12, h - 12)], "#fff6d8")


def page(s, w, h, n, P):
    s.rect(2, 2, w - 4, h - 4, "#2e2620", rx=12)
    s.rect(10, 10, w - 20, h - 20, "#3e332b", rx=8, stroke="#c8a96e")


def title_back(s, w, h, n, P):
    s.rect(0, 0, w, h, "#1b100b", rx=0, stroke=None)
    g = s.radial("#f4d03f", "#f4d03f", 0.25, 0)
    s.add(f'<circle cx="400" cy="260" r="260" fill="{g}"/>')
    s.circle(400, 270, 130, "#f8f1e0", sw=4)
    s.circle(400, 270, 120, "none", shade=False, stroke="#c9a34a", sw=3)
    for i in range(12):
        a = math.radians(i * 30)
        s.line(400 + 104 * math.cos(a), 270 + 104 * math.sin(a), 400 + 116 * math.cos(a),
               270 + 116 * math.sin(a), INK, 4)
    s.line(400, 270, 400, 190, INK, 6)
    s.line(400, 270, 450, 300, INK, 5)
    gear(s, 230, 390, 50, "#8e5b2e", 12)
    gear(s, 580, 150, 36, "#8e5b2e", 10)
    s.group(330, 330, 1.4)
    book_icon(s)
    s.end()


DRAW = {
    "Ep3Slot": item_slot, "Ep3ItemBox": item_slot, "Ep3Flight": item_slot,
    "Ep3Room1Back": room1, "Ep3Room2Back": room2, "Ep3DarkLight": dark_light,
    "Ep3Bulb": bulb, "Ep3Light1": light1, "Ep3BinRoom": icon(bin_icon),
    "Ep3BottleRoom": icon(bottle_icon, False), "Ep3Mc2": sink,
    "Ep3ShardsRoom": icon(broken_bottle_icon, False), "Ep3Mc3": floor_pipe,
    "Ep3ClothRoom": icon(cloth_icon, False), "Ep3Mc4": curtain,
    "Ep3FuseRoom": icon(fuse_icon, False), "Ep3Mc6": vent_wall, "Ep3Mc7": fuse_box_room,
    "Ep3Mc8": door_room, "Ep3Exit": exit_way,
    "Ep3ScissorRoom": icon(scissor_icon, False), "Ep3SandClockRoom": icon(sand_clock_icon),
    "Ep3HandleRoom": icon(handle_icon, False), "Ep3Mc11": drawer_room,
    "Ep3CableRoom": icon(cable_icon, False), "Ep3LeverRoom": icon(lever_icon, False),
    "Ep3BoltRoom": icon(bolt_icon, False), "Ep3Mc12": machine_room, "Ep3Mc13": socket_room,
    "Ep3Mc15": cabinet_room, "Ep3BookRoom": icon(book_icon, False), "Ep3Mc16": panel_room,
    "Ep3WheelRim": wheel_rim, "Ep3GlobeRoom": icon(globe_icon),
    "Ep3Cu1Back": cu_corner, "Ep3Cu2Back": cu_sink, "Ep3Cu3Back": cu_floor_sink,
    "Ep3Cu4Back": cu_curtain, "Ep3Cu5Back": cu_vent_floor, "Ep3Cu6Back": cu_vent,
    "Ep3Cu7Back": cu_fuse_box, "Ep3Cu8Back": cu_door, "Ep3Cu9Back": cu_desk,
    "Ep3Cu10Back": cu_shelf, "Ep3Cu11Back": cu_drawer, "Ep3Cu12Back": cu_machine,
    "Ep3Cu13Back": cu_socket, "Ep3Cu14Back": cu_reader, "Ep3Cu15Back": cu_cabinet,
    "Ep3Cu16Back": cu_wall_panel, "Ep3Inner1Back": inner_clock, "Ep3Inner2Back": inner_globe,
    "Ep3BinBig": icon(bin_icon), "Ep3BottleBig": icon(bottle_icon),
    "Ep3BottleFly": icon(bottle_icon, False), "Ep3ClothWipe": icon(cloth_icon, False),
    "Ep3BrokenBig": icon(broken_bottle_icon), "Ep3ClothBig": icon(cloth_icon),
    "Ep3BinPlaced": icon(bin_icon), "Ep3FuseBig": icon(fuse_icon), "Ep3Grille": grille,
    "Ep3KeyBig": icon(key_icon, False), "Ep3Keypad": keypad, "Ep3PadEnter": pad_enter,
    "Ep3PadClear": pad_clear, "Ep3PadCover": pad_cover, "Ep3RoomBeyond": room_beyond,
    "Ep3DoorWay": door_way, "Ep3Slide1": note("8052"), "Ep3Slide2": note(signs=True),
    "Ep3ScissorBig": icon(scissor_icon), "Ep3SandClockBig": icon(sand_clock_icon),
    "Ep3HandleBig": icon(handle_icon), "Ep3ScrewHole": screw_hole,
    "Ep3CableBig": icon(cable_icon), "Ep3LeverBig": icon(lever_icon),
    "Ep3BoltBig": icon(bolt_icon), "Ep3Chip": chip, "Ep3ChipCover": chip_cover,
    "Ep3LockWheel": lock_wheel, "Ep3WheelBtn": wheel_btn, "Ep3LockCover": lock_cover,
    "Ep3Lock1": padlock, "Ep3BoardSmall": board_small, "Ep3BookBig": icon(book_icon),
    "Ep3ScrewBig": icon(screw_icon), "Ep3KeySmallBig": icon(key_old_icon, False),
    "Ep3PieceBig": icon(piece_icon),
    "Ep3CallBack": call_back, "Ep3Phone": phone, "Ep3BookScene": book_scene,
    "Ep3BookOpen": book_open, "Ep3NumberTile": tile, "Ep3PuzzleBack": puzzle_back,
    "Ep3SolvedGlow": solved_glow, "Ep3Gear": gear_pic, "Ep3HintPicture": hint_picture,
    "Ep3CloseBtn": close_btn, "Ep3SkipBtn": button("#35507a"), "Ep3NextBtn": button("#35507a"),
    "Ep3PrevBtn": button("#35507a"), "Ep3CloseTextBtn": button("#7a3535"),
    "Ep3ContinueBtn": button("#1e8449"), "Ep3GlowRing": glow_ring, "Ep3HandMark": hand_mark,
    "Ep3DropMark": drop_mark, "Ep3Page": page, "Ep3TitleBack": title_back,
}
for _face in "1234567890":
    DRAW[f"Ep3PadKey{_face}"] = pad_key(_face)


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


# The study's classes, drawn in its palette.
STUDY_CLASSES = {"Ep3Room2Back", "Ep3ScissorRoom", "Ep3SandClockRoom", "Ep3HandleRoom",
                 "Ep3Mc11", "Ep3CableRoom", "Ep3LeverRoom", "Ep3BoltRoom", "Ep3Mc12", "Ep3Mc13",
                 "Ep3Mc15", "Ep3BookRoom", "Ep3Mc16", "Ep3WheelRim", "Ep3GlobeRoom",
                 "Ep3Inner1Back", "Ep3Inner2Back", "Ep3BookScene", "Ep3BookOpen",
                 "Ep3PuzzleBack"} | {f"Ep3Cu{k}Back" for k in range(9, 17)}


def draw(cls, name):
    w, h = cls["size"]
    s = Svg(w, h)
    P = STUDY if cls["name"] in STUDY_CLASSES else STORE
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
