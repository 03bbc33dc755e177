#!/usr/bin/env python3
"""Draws episode 2's pictures (art/<Class>/<name>.svg) for every picture its tables name.

Flat vector shapes with a gradient for the shading and a dark outline. The workshop ("main1")
is warm rust and wood lit from the lamp at the top left; the laboratory ("main2") cold steel and
ice lit from the window at the top right. Run it after changing the tables or a drawing here:

    python3 content/QL_2/draw_art.py
"""
import math
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import ep2_pack as T  # noqa: E402
from packgen.svg import SvgBase, darken, lighten  # noqa: E402

OUT = os.path.join(HERE, "art")
INK = "#1c1410"

WARM = {"wall": "#6b5644", "wall2": "#4e3d30", "floor": "#5a4232", "metal": "#8a8f94",
        "rust": "#a0522d", "wood": "#8b5a2b", "light": "#ffd98a", "dark": "#2a1e16"}
COLD = {"wall": "#3d5a66", "wall2": "#2b434d", "floor": "#33474f", "metal": "#9fb4bf",
        "rust": "#2f7f86", "wood": "#5f7f8c", "light": "#e8fbff", "dark": "#15232a"}

# The second room's classes, drawn in its palette with light from the right.
ROOM2 = {"Ep2Room2Back", "Ep2HandleRoom", "Ep2Mc8", "Ep2Mc9", "Ep2Water", "Ep2HammerRoom",
         "Ep2GunRoom", "Ep2Mc11", "Ep2CardRoom", "Ep2Mc12", "Ep2Mc13", "Ep2LampPanelRoom",
         "Ep2Eye", "Ep2Water1", "Ep2Man", "Ep2ExitBack"} | {
    f"Ep2Cu{k}Back" for k in range(8, 16)} | {
    "Ep2CabinetDoors", "Ep2HandleBig", "Ep2ValveHandle", "Ep2HammerBig", "Ep2FloorWater",
    "Ep2Glass", "Ep2GunBig", "Ep2WarnLamp", "Ep2IceBlock", "Ep2CardBig", "Ep2TankWindow",
    "Ep2ManSmall", "Ep2TankWater", "Ep2PipeHandle", "Ep2HammerSmall", "Ep2Ring", "Ep2Ring1",
    "Ep2Terminal", "Ep2CardSlot", "Ep2LampClue", "Ep2Lamp", "Ep2Selector", "Ep2KeyFwd",
    "Ep2KeyBack", "Ep2KeyEnter", "Ep2LampCover", "Ep2Slide3", "Ep2Slide4"} | {
    f"Ep2Disc{d}" for d in range(1, 5)}


class Svg(SvgBase):
    """One picture in this episode's ink."""

    def rect(self, x, y, w, h, c, rx=3, shade=True, sw=1.5, stroke=INK, op=1):
        fill = self.grad(lighten(c, 0.25), darken(c, 0.25)) if shade else c
        st = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
        o = f' opacity="{op}"' if op != 1 else ""
        self.add(f'<rect x="{x:.1f}" y="{y:.1f}" width="{w:.1f}" height="{h:.1f}" rx="{rx}" '
                 f'fill="{fill}"{st}{o}/>')

    def circle(self, cx, cy, r, c, shade=True, sw=1.5, stroke=INK, op=1):
        fill = self.grad(lighten(c, 0.3), darken(c, 0.3)) if shade else c
        st = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
        o = f' opacity="{op}"' if op != 1 else ""
        self.add(f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r:.1f}" fill="{fill}"{st}{o}/>')

    def path(self, d, c="none", stroke=INK, sw=1.5, shade=False, op=1, cap="round"):
        fill = self.grad(lighten(c, 0.25), darken(c, 0.25)) if shade and c != "none" else c
        st = (f' stroke="{stroke}" stroke-width="{sw}" stroke-linecap="{cap}" '
              f'stroke-linejoin="round"') if stroke else ""
        o = f' opacity="{op}"' if op != 1 else ""
        self.add(f'<path d="{d}" fill="{fill}"{st}{o}/>')

    def poly(self, pts, c, **kw):
        self.path("M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in pts) + " Z", c, **kw)


# ---------------------------------------------------------------------------------------------
# Icons drawn in a 100 x 100 box, then fitted into a picture


def fit(s, w, h, draw, pad=4):
    """Draws an icon so that the part of its 100 x 100 box it uses fills the picture."""
    x0, y0, x1, y1 = ICON_BOX.get(draw, (0, 0, 100, 100))
    k = min((w - 2 * pad) / (x1 - x0), (h - 2 * pad) / (y1 - y0))
    ox = (w - (x1 - x0) * k) / 2 - x0 * k
    oy = (h - (y1 - y0) * k) / 2 - y0 * k
    s.add(f'<g transform="translate({ox:.1f},{oy:.1f}) scale({k:.3f})">')
    draw(s)
    s.add("</g>")


def lever(s):
    s.rect(8, 42, 70, 16, "#9a9ea4", rx=6)
    s.rect(70, 34, 24, 32, "#c0392b", rx=8)
    s.circle(16, 50, 9, "#5d6166")


def handle(s):
    s.circle(50, 50, 34, "none", shade=False, sw=9, stroke="#c0392b")
    s.circle(50, 50, 34, "none", shade=False, sw=1.5)
    for a in range(0, 360, 90):
        r = math.radians(a)
        s.path(f"M50,50 L{50 + 32 * math.cos(r):.1f},{50 + 32 * math.sin(r):.1f}",
               stroke="#8e2a20", sw=6)
    s.circle(50, 50, 9, "#9a9ea4")


def hammer(s):
    s.rect(44, 30, 12, 66, "#a8743c", rx=4)
    s.rect(14, 8, 72, 26, "#7d848c", rx=4)
    s.rect(14, 8, 14, 26, "#5d6166", rx=2)


def hammer_side(s):
    s.rect(4, 44, 66, 12, "#a8743c", rx=4)
    s.rect(66, 14, 26, 72, "#7d848c", rx=4)
    s.rect(66, 14, 26, 16, "#5d6166", rx=2)


def gun(s):
    s.rect(10, 30, 70, 22, "#4e6a8a", rx=6)
    s.rect(74, 34, 18, 14, "#e67e22", rx=3)
    s.path("M30,50 L24,86 L42,86 L48,50 Z", "#2c3e50", shade=True)
    s.circle(20, 41, 5, "#f1c40f")


def card(s):
    s.rect(8, 24, 84, 54, "#ecf0f1", rx=6)
    s.rect(8, 34, 84, 10, "#2c3e50", rx=0, shade=False, stroke=None)
    s.rect(16, 52, 20, 16, "#f1c40f", rx=3)
    s.path("M44,56 L82,56 M44,64 L70,64", stroke="#7f8c8d", sw=3)


ICON_BOX = {lever: (6, 32, 96, 68), handle: (8, 8, 92, 92), hammer: (12, 6, 88, 98),
            hammer_side: (2, 12, 94, 88),
            gun: (8, 28, 94, 88), card: (6, 22, 94, 80)}
ITEM_ICONS = {1: lever, 2: handle, 3: hammer, 4: gun, 5: card}


def symbol(s, n, x, y, size):
    """Symbol n of the slide puzzle in a box at (x, y)."""
    c, k = x + size / 2, size * 0.36
    cy = y + size / 2
    if n == 1:
        s.circle(c, cy, k, "#e74c3c")
    elif n == 2:
        s.poly([(c, cy - k), (c + k, cy + k * 0.8), (c - k, cy + k * 0.8)], "#27ae60",
               shade=True)
    elif n == 3:
        s.rect(c - k * 0.85, cy - k * 0.85, k * 1.7, k * 1.7, "#2e86de", rx=2)
    elif n == 4:
        pts = []
        for i in range(10):
            r = k if i % 2 == 0 else k * 0.45
            a = math.radians(-90 + 36 * i)
            pts.append((c + r * math.cos(a), cy + r * math.sin(a)))
        s.poly(pts, "#f1c40f", shade=True)
    elif n == 5:
        s.poly([(c, cy - k), (c + k * 0.75, cy), (c, cy + k), (c - k * 0.75, cy)], "#8e44ad",
               shade=True)


def pips(s, n, x, y, size, c="#1c2833", r=0.09):
    spots = {1: [(1, 1)], 2: [(0, 0), (2, 2)], 3: [(0, 0), (1, 1), (2, 2)],
             4: [(0, 0), (2, 0), (0, 2), (2, 2)], 5: [(0, 0), (2, 0), (1, 1), (0, 2), (2, 2)],
             6: [(0, 0), (2, 0), (0, 1), (2, 1), (0, 2), (2, 2)]}[n]
    step = size / 4
    for i, j in spots:
        s.circle(x + step * (i + 1), y + step * (j + 1), size * r, c, shade=False,
                 stroke=None)


def disc_sign(s, d, cx, cy, r, lit):
    col = {1: "#e74c3c", 2: "#3498db", 3: "#2ecc71", 4: "#f1c40f"}[d]
    if not lit:
        col = darken(col, 0.45)
    if d == 1:  # a flame
        s.path(f"M{cx},{cy - r} C{cx + r},{cy - r * 0.2} {cx + r * 0.6},{cy + r} {cx},{cy + r} "
               f"C{cx - r * 0.6},{cy + r} {cx - r},{cy - r * 0.2} {cx},{cy - r} Z", col,
               shade=True)
    elif d == 2:  # a drop
        s.path(f"M{cx},{cy - r} L{cx + r * 0.7},{cy + r * 0.2} A{r * 0.7},{r * 0.7} 0 1 1 "
               f"{cx - r * 0.7},{cy + r * 0.2} Z", col, shade=True)
    elif d == 3:  # a leaf
        s.path(f"M{cx - r},{cy + r} C{cx - r},{cy - r} {cx + r},{cy - r} {cx + r},{cy - r} "
               f"C{cx + r},{cy + r} {cx - r},{cy + r} {cx - r},{cy + r} Z", col, shade=True)
    else:  # a bolt
        s.poly([(cx + r * 0.2, cy - r), (cx - r * 0.6, cy + r * 0.1), (cx, cy + r * 0.1),
                (cx - r * 0.2, cy + r), (cx + r * 0.6, cy - r * 0.1), (cx, cy - r * 0.1)], col,
               shade=True)


def lamp(s, cx, cy, r, on):
    s.circle(cx, cy, r + 4, "#34495e")
    s.circle(cx, cy, r, "#f7dc6f" if on else "#4d5656")
    if on:
        s.circle(cx - r * 0.3, cy - r * 0.3, r * 0.3, "#fffbe6", shade=False, stroke=None)


SEG = {"h": "M0,30 L60,30", "v": "M30,0 L30,60", "ur": "M30,0 Q30,30 60,30",
       "rd": "M60,30 Q30,30 30,60", "dl": "M30,60 Q30,30 0,30", "lu": "M0,30 Q30,30 30,0"}


def tile(s, seg, x=0, y=0, k=1.0, right=False):
    s.add(f'<g transform="translate({x},{y}) scale({k})">')
    s.rect(1, 1, 58, 58, "#7a6a58", rx=4)
    s.path(SEG[seg], stroke="#2a1e16", sw=18, cap="butt")
    s.path(SEG[seg], stroke="#d9b26f", sw=12, cap="butt")
    s.add("</g>")


# ---------------------------------------------------------------------------------------------
# Drawings by class: each takes (svg, width, height, picture name, palette)


def room1(s, w, h, n, P):
    s.rect(0, 0, w, h, P["wall"], rx=0, sw=0, stroke=None)
    for i in range(0, w, 80):  # wall planks
        s.path(f"M{i},0 L{i},{h - 80}", stroke=P["wall2"], sw=2)
    s.rect(0, h - 80, w, 80, P["floor"], rx=0, stroke=None)
    for i in range(-40, w, 60):
        s.path(f"M{i},{h} L{i + 40},{h - 80}", stroke=darken(P["floor"], 0.3), sw=2)
    s.path(f"M0,{h - 80} L{w},{h - 80}", stroke=INK, sw=3)
    s.path("M80,0 L80,18", stroke=INK, sw=2)  # the lamp at the top left
    s.path("M56,18 L104,18 L96,36 L64,36 Z", "#3b3b3b", shade=True)
    s.add(f'<path d="M64,36 L96,36 L420,{h} L-120,{h} Z" fill="{P["light"]}" opacity="0.12"/>')
    s.rect(300, 0, 40, 14, "#3b3b3b")  # the ceiling hatch's frame
    s.rect(600, 36, 170, 250, darken(P["wall"], 0.2), rx=2)  # the doorway's frame
    s.rect(340, 100, 260, 10, P["wood"], rx=2)  # a shelf over the screens


def room2(s, w, h, n, P):
    s.rect(0, 0, w, h, P["wall"], rx=0, stroke=None)
    for i in range(0, w, 100):  # tiles
        s.path(f"M{i},0 L{i},{h - 80}", stroke=P["wall2"], sw=1.5)
    for j in range(0, h - 80, 50):
        s.path(f"M0,{j} L{w},{j}", stroke=P["wall2"], sw=1.5)
    s.rect(0, h - 80, w, 80, P["floor"], rx=0, stroke=None)
    s.path(f"M0,{h - 80} L{w},{h - 80}", stroke=INK, sw=3)
    s.rect(700, 10, 90, 60, "#a9d6e5", rx=2)  # the window at the top right
    s.path("M745,10 L745,70 M700,40 L790,40", stroke=INK, sw=2)
    s.add(f'<path d="M700,70 L790,70 L420,{h} L40,{h} Z" fill="{P["light"]}" opacity="0.08"/>')
    s.rect(316, 40, 170, 250, "#22343c", rx=6)  # the tank's frame
    s.rect(324, 48, 154, 230, "#9ad0dc", rx=4, op=0.35)
    s.path("M0,40 L316,40 M486,40 L700,40", stroke="#6c8793", sw=6)  # pipes


def generic(s, w, h, n, P, c=None):
    c = c or P["metal"]
    s.shadow(2, 2, w - 4, h - 6, 0.25)
    s.rect(2, 2, w - 4, h - 6, c, rx=min(8, w / 6, h / 6))
    s.path(f"M8,8 L{w - 8},8", stroke=lighten(c, 0.6), sw=2, op=0.6)


def backdrop(s, w, h, n, P):
    s.rect(0, 0, w, h, darken(P["wall"], 0.15), rx=6)
    s.rect(0, 0, w, 20, P["dark"], rx=6, stroke=None)
    s.rect(0, h - 50, w, 50, P["floor"], rx=0, stroke=None, op=0.8)


def item_slot(s, w, h, n, P):
    if n == "empty":  # a faint ring where an item would lie
        s.circle(w / 2, h / 2, min(w, h) / 2 - 4, "none", shade=False, stroke="#8a7a60", sw=1.5,
                 op=0.5)
        return
    k = int(n[4:])
    s.circle(w / 2, h / 2, min(w, h) / 2 - 2, "#f5e6c8", shade=True, sw=1, op=0.9)
    fit(s, w, h, ITEM_ICONS[k], pad=10)


def icon(draw):
    def f(s, w, h, n, P):
        s.shadow(w * 0.1, h * 0.7, w * 0.8, h * 0.25, 0.25)
        fit(s, w, h, draw)
    return f


def symbol_cell(s, w, h, n, P):
    k = int(n[1:])
    s.rect(2, 2, w - 4, h - 4, "#1b2631" if k == 6 else "#d5dbdb", rx=6)
    if k < 6:
        symbol(s, k, 0, 0, w)


def legend4(s, w, h, n, P):
    s.rect(2, 2, w - 4, h - 4, "#f4ecd8", rx=6)
    order = [(4, 1), (3, 2), (2, 3), (1, 5), (5, 4)]  # the top symbol, the one under it
    for i, (top, bottom) in enumerate(order):
        y = 10 + i * 48
        symbol(s, top, 10, y, 38)
        s.path(f"M52,{y + 19} L62,{y + 19}", stroke=INK, sw=2)
        s.poly([(60, y + 14), (68, y + 19), (60, y + 24)], INK)
        symbol(s, bottom, 66, y, 38)


def swap_tile(s, w, h, n, P):
    k = int(n[1:])
    s.rect(2, 2, w - 4, h - 4, "#fdfefe", rx=10)
    pips(s, k, 4, 4, w - 8)


SWAP_GOAL = [1, 6, 2, 5, 3, 4]
RAILS = [(1, 4), (2, 3), (3, 4), (3, 6), (4, 5)]


def swap_graph(s, scale, ox, oy, values):
    t = T.TILE * scale
    for a, b in RAILS:
        (ax, ay), (bx, by) = T.SWAP_AT[a], T.SWAP_AT[b]
        s.path(f"M{ox + (ax + 35) * scale},{oy + (ay + 35) * scale} "
               f"L{ox + (bx + 35) * scale},{oy + (by + 35) * scale}", stroke="#5d6d7e",
               sw=max(2, 10 * scale))
    if values:
        for k, (x, y) in T.SWAP_AT.items():
            s.rect(ox + x * scale + 1, oy + y * scale + 1, t - 2, t - 2, "#fdfefe", rx=3, sw=1)
            pips(s, values[k - 1], ox + x * scale + 1, oy + y * scale + 1, t - 2)


def swap_rails(s, w, h, n, P):
    s.rect(0, 0, w, h, "#17202a", rx=8)
    swap_graph(s, 1, 10, 0, None)


def swap_chart(s, w, h, n, P):
    """The goal drawn as the board's own layout squeezed together (its four columns and three
    rows, rails between the partners) so that each die is large enough to count."""
    s.rect(2, 2, w - 4, h - 4, "#f4ecd8", rx=6)
    cols = sorted({x for x, _ in T.SWAP_AT.values()})
    rows = sorted({y for _, y in T.SWAP_AT.values()})
    t = min((w - 10) / len(cols), (h - 10) / len(rows)) - 1
    ox = (w - len(cols) * (t + 1)) / 2
    oy = (h - len(rows) * (t + 1)) / 2

    def at(k):
        x, y = T.SWAP_AT[k]
        return ox + cols.index(x) * (t + 1), oy + rows.index(y) * (t + 1)
    for a, b in RAILS:
        (ax, ay), (bx, by) = at(a), at(b)
        s.path(f"M{ax + t / 2:.1f},{ay + t / 2:.1f} L{bx + t / 2:.1f},{by + t / 2:.1f}",
               stroke="#5d6d7e", sw=3)
    for k in T.SWAP_AT:
        x, y = at(k)
        s.rect(x, y, t, t, "#fdfefe", rx=3, sw=1.2)
        pips(s, SWAP_GOAL[k - 1], x, y, t, r=0.12)


def disc_draw(d):
    def f(s, w, h, n, P):
        lit = n == "lit"
        s.circle(w / 2, h / 2, w / 2 - 2, "#f9e79f" if lit else "#566573")
        disc_sign(s, d, w / 2, h / 2, w * 0.28, True if lit else False)
    return f


def ring(s, w, h, n, P):
    s.circle(w / 2, h / 2, w / 2 - 4, "#2c3e50")
    s.circle(w / 2, h / 2, w / 2 - 30, "#1b2631")


def lamp_pic(s, w, h, n, P):
    lamp(s, w / 2, h / 2, w / 2 - 8, n == "on")


def selector(s, w, h, n, P):
    p = int(n[1:])
    x = 10 + (p - 1) * 85 + 30 + 10
    s.poly([(x, 4), (x + 14, 30), (x - 14, 30)], "#e67e22", shade=True)


def key(shape):
    def f(s, w, h, n, P):
        down = n == "down"
        s.rect(4, 6 if down else 2, w - 8, h - 10, "#5d6d7e" if down else "#85929e", rx=10)
        cx, cy = w / 2, h / 2 + (2 if down else -2)
        if shape == "fwd":
            s.poly([(cx - 10, cy - 12), (cx + 14, cy), (cx - 10, cy + 12)], "#f4f6f7")
        elif shape == "back":
            s.poly([(cx + 10, cy - 12), (cx - 14, cy), (cx + 10, cy + 12)], "#f4f6f7")
        else:
            s.circle(cx, cy, 12, "#2ecc71")
    return f


def lamp_clue(s, w, h, n, P):
    """Five rows; row i lights one more lamp, in the order of the code, with the new lamp
    ringed."""
    s.rect(0, 0, w, h, "#0b1f2a", rx=8)
    s.rect(20, 26, w - 40, h - 46, "#123445", rx=6)
    lit = []
    for row, p in enumerate(T.LAMP_CODE):
        lit.append(p)
        y = 52 + row * 50
        s.rect(40, y - 18, 28, 36, "#f4ecd8", rx=4, sw=1)
        pips(s, row + 1, 40, y - 14, 28)
        for q in range(1, 6):
            x = 120 + (q - 1) * 80
            lamp(s, x, y, 14, q in lit)
            if q == p:
                s.circle(x, y, 22, "none", shade=False, stroke="#e67e22", sw=3)


def path_board(s, x0, y0, k, path, solved):
    for (cx, cy) in [(a, b) for b in range(5) for a in range(6)]:
        s.rect(x0 + cx * 60 * k, y0 + cy * 60 * k, 60 * k - 1, 60 * k - 1, "#7a6a58", rx=2,
               sw=0.5)
    if solved:
        for i in range(len(path)):
            seg = T._segment(path, i)
            tile(s, seg, x0 + path[i][0] * 60 * k, y0 + path[i][1] * 60 * k, k)
    ent = path[0][1] * 60 * k + 30 * k
    ext = path[-1][1] * 60 * k + 30 * k
    s.circle(x0 - 12 * k, y0 + ent, 10 * k, "#c0392b")
    s.poly([(x0 + 360 * k + 4, y0 + ext - 12 * k), (x0 + 360 * k + 26 * k, y0 + ext),
            (x0 + 360 * k + 4, y0 + ext + 12 * k)], "#27ae60")


def path_frame(s, w, h, n, P):
    path = T.PATH2 if n == "stage2" else T.PATH1
    s.rect(0, 0, w, h, "#3e2f24", rx=10)
    s.rect(56, 16, 368, 308, "#2a1e16", rx=4)
    path_board(s, 60, 20, 1, path, False)


def path_tile(looks):
    def f(s, w, h, n, P):
        tile(s, n, 0, 0, w / 60)
    return f


def hint_picture(s, w, h, n, P):
    s.rect(0, 0, w, h, "#f4ecd8", rx=10)
    if n in ("path1", "path2", "goal1", "goal2"):
        path = T.PATH2 if n.endswith("2") else T.PATH1
        path_board(s, 110, 40, 0.55, path, n.startswith("path"))
    elif n == "columns":
        legend_rows = [(4, 1), (3, 2), (2, 3), (1, 5), (5, 4)]
        for i, (top, bottom) in enumerate(legend_rows):
            x = 50 + i * 80
            symbol(s, top, x, 50, 56)
            s.path(f"M{x + 28},110 L{x + 28},124", stroke=INK, sw=3)
            s.poly([(x + 22, 122), (x + 28, 132), (x + 34, 122)], INK)
            symbol(s, bottom, x, 134, 56)
    elif n == "swap":
        swap_graph(s, 0.5, 130, 40, SWAP_GOAL)
    elif n == "discs":
        for d in range(1, 5):
            x = 40 + (d - 1) * 110
            s.circle(x + 22, 110, 22, "#f9e79f")
            disc_sign(s, d, x + 22, 110, 13, True)
            s.path(f"M{x + 46},110 L{x + 58},110", stroke=INK, sw=3)
            s.circle(x + 82, 110, 22, "#f9e79f")
            disc_sign(s, d, x + 82, 110, 13, True)
    elif n == "lamps":
        for i, p in enumerate(T.LAMP_CODE):
            x = 60 + (p - 1) * 90
            lamp(s, x, 110, 26, True)
            s.rect(x - 16, 150, 32, 40, "#fdfefe", rx=4, sw=1)
            pips(s, i + 1, x - 16, 154, 32)


def slide2(s, w, h, n, P):
    s.rect(0, 0, w, h, "#f4ecd8", rx=6, op=0.95)
    swap_graph(s, 0.3, 6, 4, SWAP_GOAL)


def slide3(s, w, h, n, P):
    s.rect(0, 0, w, h, "#f4ecd8", rx=6, op=0.95)
    for d in range(1, 5):
        x = 8 + (d - 1) * 36
        disc_sign(s, d, x + 14, 24, 10, True)
        disc_sign(s, d, x + 14, 56, 10, True)


def slide4(s, w, h, n, P):
    s.rect(0, 0, w, h, "#f4ecd8", rx=6, op=0.95)
    for i, p in enumerate(T.LAMP_CODE):
        x = 18 + (p - 1) * 28
        lamp(s, x, 22, 9, True)
        pips(s, i + 1, x - 10, 36, 20)


def box(s, w, h, n, P):
    s.shadow(4, 20, w - 8, h - 22)
    s.rect(4, 24, w - 8, h - 28, P["wood"], rx=4)
    for x in (10, w - 18):
        s.rect(x, 26, 8, h - 32, P["metal"], rx=1)
    opened = {"shut": 0, "lamp1": 0, "lamp2": 0, "lid1": 0.25, "lid2": 0.6, "lid3": 0.85,
              "open": 1}[n]
    if opened:
        s.rect(12, 28, w - 24, 30, P["dark"], rx=2)
        if n == "open":
            s.rect(30, 34, 60, 14, "#f1c40f", rx=2)  # the wires within
    lift = 22 * opened
    s.rect(2, 10 - lift, w - 4, 18, darken(P["wood"], 0.1), rx=3)
    lamp(s, 40, 58, 7, n in ("lamp1", "lamp2", "lid1", "lid2", "lid3", "open"))
    lamp(s, 80, 58, 7, n in ("lamp2", "lid1", "lid2", "lid3", "open"))


def door(s, w, h, n, P):
    s.rect(0, 0, w, h, P["dark"], rx=2)
    frac = {"shut": 1, "ajar": 0.8, "half": 0.55, "wide": 0.3, "open": 0.12}[n]
    # The switch box on the wall behind the door (close-up a6).
    s.rect(48, 60, 44, 60, "#7d6608", rx=4)
    s.poly([(70, 70), (62, 88), (72, 88), (66, 106), (80, 84), (70, 84)], "#f1c40f")
    s.rect(2, 2, (w - 4) * frac, h - 4, P["rust"], rx=2)
    for y in (30, h - 40):
        s.rect(6, y, (w - 12) * frac, 10, P["metal"], rx=2)
    if frac > 0.5:
        s.circle((w - 4) * frac - 18, h / 2, 8, P["metal"])


def eye(s, w, h, n, P):
    s.rect(2, 2, w - 4, h - 4, "#22343c", rx=30)
    op = {"shut": 0.05, "slit": 0.3, "half": 0.6, "open": 1, "lit": 1}[n]
    ry = (h / 2 - 6) * op
    s.add(f'<ellipse cx="{w / 2}" cy="{h / 2}" rx="{w / 2 - 10}" ry="{max(1, ry):.1f}" '
          f'fill="#ecf0f1" stroke="{INK}" stroke-width="1.5"/>')
    if op > 0.2:
        s.circle(w / 2, h / 2, min(ry, h / 2 - 10), "#e74c3c" if n == "lit" else "#16a085")
        s.circle(w / 2, h / 2, min(ry, h / 2 - 10) / 2.5, INK, shade=False)


def water1(s, w, h, n, P):
    level = {"full": 1, "high": 0.66, "low": 0.33, "empty": 0}[n]
    if level:
        top = h * (1 - level)
        s.rect(0, top, w, h - top, "#4aa3c7", rx=2, op=0.55, stroke=None)
        s.path(f"M0,{top} Q{w / 4},{top - 6} {w / 2},{top} T{w},{top}", stroke="#d6f1fa", sw=3)
    else:
        s.rect(0, h - 6, w, 6, "#4aa3c7", rx=2, op=0.5, stroke=None)


def man(s, w, h, n, P):
    awake = n == "awake"
    s.rect(w * 0.3, h * 0.3, w * 0.4, h * 0.45, "#34495e", rx=8)  # coat
    s.circle(w / 2, h * 0.2, w * 0.17, "#f0c8a0")
    s.rect(w * 0.32, h * 0.72, w * 0.14, h * 0.26, "#2c3e50", rx=3)
    s.rect(w * 0.54, h * 0.72, w * 0.14, h * 0.26, "#2c3e50", rx=3)
    if awake:
        s.circle(w * 0.44, h * 0.19, 2, INK, shade=False)
        s.circle(w * 0.56, h * 0.19, 2, INK, shade=False)
        s.rect(w * 0.14, h * 0.3, w * 0.14, h * 0.34, "#34495e", rx=5)
        s.rect(w * 0.72, h * 0.12, w * 0.14, h * 0.34, "#34495e", rx=5)  # a waving arm
    else:
        s.path(f"M{w * 0.4},{h * 0.2} L{w * 0.47},{h * 0.2} M{w * 0.53},{h * 0.2} "
               f"L{w * 0.6},{h * 0.2}", sw=2)
        s.rect(0, 0, w, h, "#bfe6f2", rx=4, op=0.3, stroke=None)  # frost over him


def cat(s, w, h, n, P):
    s.shadow(8, 40, w - 16, 18)
    s.add(f'<ellipse cx="{w / 2}" cy="{h * 0.68}" rx="{w * 0.3}" ry="{h * 0.26}" '
          f'fill="{s.grad("#e59866", "#a04000")}" stroke="{INK}" stroke-width="1.5"/>')
    s.circle(w / 2, h * 0.34, h * 0.2, "#dc7633")
    s.poly([(w * 0.36, h * 0.24), (w * 0.4, h * 0.04), (w * 0.48, h * 0.18)], "#dc7633")
    s.poly([(w * 0.64, h * 0.24), (w * 0.6, h * 0.04), (w * 0.52, h * 0.18)], "#dc7633")
    s.circle(w * 0.44, h * 0.32, 2.5, "#27ae60", shade=False)
    s.circle(w * 0.56, h * 0.32, 2.5, "#27ae60", shade=False)
    s.path(f"M{w * 0.8},{h * 0.8} Q{w},{h * 0.6} {w * 0.9},{h * 0.4}", stroke="#a04000", sw=5)


def exit_arrow(flip):
    def f(s, w, h, n, P):
        pts = [(6, 20), (40, 20), (40, 6), (66, 30), (40, 54), (40, 40), (6, 40)]
        if flip:
            pts = [(w - x, y) for x, y in pts]
        s.poly(pts, "#f5b041", shade=True, sw=2)
    return f


def screen(s, w, h, n, P, glow="#1b4f72"):
    s.rect(2, 2, w - 4, h - 4, "#2c3e50", rx=6)
    s.rect(10, 10, w - 20, h - 20, "#0b0f12" if n == "1" else glow, rx=3)
    if n == "solved":
        s.path(f"M{w * 0.3},{h * 0.5} L{w * 0.45},{h * 0.68} L{w * 0.72},{h * 0.3}",
               stroke="#2ecc71", sw=6)


def big_screen(s, w, h, n, P):
    screen(s, w, h, "1", P)
    s.path(f"M30,30 L{w * 0.3},30", stroke="#34495e", sw=3)


def solved_screen(s, w, h, n, P):
    screen(s, w, h, "solved", P, glow="#145a32")


def terminal(s, w, h, n, P):
    s.rect(2, 2, w - 4, h - 4, "#566573", rx=10)
    s.rect(20, 16, w - 40, h - 32, "#0b0f12" if n == "1" else "#0e3b43", rx=6)
    if n == "on":
        for i in range(4):
            s.path(f"M40,{40 + i * 20} L{200 + 40 * i},{40 + i * 20}", stroke="#48c9b0", sw=3)
    if n == "solved":
        s.path(f"M{w * 0.4},{h * 0.5} L{w * 0.48},{h * 0.62} L{w * 0.62},{h * 0.36}",
               stroke="#2ecc71", sw=8)


def card_slot(s, w, h, n, P):
    s.rect(2, 2, w - 4, h - 4, "#34495e", rx=6)
    s.rect(14, h / 2 - 4, w - 28, 8, INK, rx=2, shade=False)
    if n == "card":
        s.rect(30, h / 2 - 20, w - 60, 18, "#ecf0f1", rx=2)


def glass(s, w, h, n, P):
    if n == "broken":
        for i in range(6):
            x = 10 + i * 40
            s.poly([(x, h), (x + 16, h - 26), (x + 30, h)], "#d6eaf8", op=0.8)
        return
    s.rect(2, 2, w - 4, h - 4, "#d6eaf8", rx=4, op=0.35)
    s.path(f"M20,20 L60,{h - 20}", stroke="#ffffff", sw=4, op=0.7)
    if n == "cracked":
        s.path(f"M{w / 2},{h / 2} L{w / 2 - 40},20 M{w / 2},{h / 2} L{w - 20},{h / 2 - 30} "
               f"M{w / 2},{h / 2} L{w / 2 + 10},{h - 10}", stroke="#ffffff", sw=2)


def ice(s, w, h, n, P):
    if n == "broken":
        for i in range(5):
            s.poly([(10 + i * 38, h), (26 + i * 38, h - 30), (44 + i * 38, h)], "#d4f1f9")
        return
    s.rect(6, 6, w - 12, h - 12, "#aee3f1", rx=12, op=0.9)
    s.rect(60, 60, 80, 50, "#ecf0f1", rx=4, op=0.5)  # the card frozen inside
    if n in ("wet", "cracked", "split"):
        s.path(f"M20,{h - 8} Q{w / 2},{h + 4} {w - 20},{h - 8}", stroke="#5dade2", sw=4)
    if n in ("cracked", "split"):
        s.path(f"M{w / 2},10 L{w / 2 - 20},{h / 2} L{w / 2 + 10},{h - 10}", stroke="#ffffff",
               sw=3)
    if n == "split":
        s.path(f"M20,{h / 2} L{w - 20},{h / 2 + 20}", stroke="#ffffff", sw=3)


def warn_lamp(s, w, h, n, P):
    s.circle(w / 2, h / 2, w / 2 - 3, "#e74c3c" if n == "on" else "#641e16")


def room_obj(c, shape="panel"):
    def f(s, w, h, n, P):
        generic(s, w, h, n, P, P[c] if c in P else c)
        if n not in ("1",) and shape == "panel":
            s.circle(w - 14, 14, 5, "#2ecc71")
    return f


def mc1(s, w, h, n, P):
    s.shadow(4, h - 14, w - 8, 12)
    s.rect(4, 18, w - 8, h - 24, "#c0392b", rx=4)
    if n == "open":
        s.rect(8, 10, w - 16, 16, P["dark"], rx=2)
        s.rect(4, -2, w - 8, 10, "#a93226", rx=3)
    else:
        s.rect(2, 10, w - 4, 14, "#a93226", rx=3)
    s.rect(w / 2 - 12, 4 if n != "open" else -6, 24, 8, P["metal"], rx=3)


def mc2(s, w, h, n, P):
    s.rect(4, 4, w - 8, h - 8, P["metal"], rx=4)
    s.rect(w / 2 - 6, 20, 12, h - 40, P["dark"], rx=2)
    if n == "lever":
        s.rect(w / 2 - 4, 10, 8, 50, "#9a9ea4", rx=3)
        s.rect(w / 2 - 10, 4, 20, 14, "#c0392b", rx=5)


def slot_back(s, w, h, n, P):
    backdrop(s, w, h, n, P)
    s.rect(w / 2 - 60, 60, 120, 200, P["metal"], rx=6)
    s.rect(w / 2 - 10, 80, 20, 150, P["dark"], rx=3)


def toolbox_lid(s, w, h, n, P):
    s.rect(2, 2, w - 4, h - 4, "#a93226", rx=6)
    s.rect(w / 2 - 30, 8, 60, 12, P["metal"], rx=4)


def rope(s, w, h, n, P):
    s.path(f"M{w / 2},0 Q{w / 2 + 6},{h / 2} {w / 2},{h - 12}", stroke="#7e5109", sw=max(4, w / 5))
    s.circle(w / 2, h - 10, w / 4, "#a04000")


def breaker(s, w, h, n, P):
    s.rect(w / 2 - 8, 10, 16, h - 30, "#9a9ea4", rx=5)
    s.rect(w / 2 - 20, 0, 40, 24, "#f39c12", rx=8)
    s.circle(w / 2, h - 20, 16, "#5d6166")


def hatch(s, w, h, n, P):
    """The floor hatch: "1" shut, "open" its lid raised on the black shaft, "deep" the shaft lit
    from below with its ladder going down (the way on)."""
    if n == "1" or n not in ("open", "deep"):
        s.rect(2, 2, w - 4, h - 4, "#7b7d7d", rx=6)
        for x in range(20, int(w), 40):
            s.path(f"M{x},6 L{x},{h - 6}", stroke="#566573", sw=3)
        s.rect(w / 2 - 14, h / 2 - 5, 28, 10, "#4d5656", rx=5)  # the ring handle, down
        return
    s.rect(2, 10, w - 4, h - 12, "#566573", rx=5)  # the frame in the floor
    if n == "deep":
        fill = s.grad("#0b0806", "#c87f2a", vertical=True)  # light coming up the shaft
    else:
        fill = "#050505"
    s.add(f'<rect x="10" y="15" width="{w - 20}" height="{h - 20}" rx="3" fill="{fill}" '
          f'stroke="{INK}" stroke-width="1.5"/>')
    rungs = 3 if n == "deep" else 1
    for i in range(rungs):  # the ladder's rungs, smaller as they go down
        y = 22 + i * 7
        k = 1 - i * 0.18
        s.path(f"M{w / 2 - 26 * k},{y} L{w / 2 + 26 * k},{y}", stroke="#b7950b", sw=3)
    s.path(f"M{w / 2 - 26},18 L{w / 2 - 18},{h - 6} M{w / 2 + 26},18 L{w / 2 + 18},{h - 6}",
           stroke="#b7950b", sw=3)
    # the lid, swung up on its hinge at the back edge: seen edge-on, above the frame
    s.poly([(6, 12), (w - 6, 12), (w - 14, 1), (14, 1)], "#95a5a6", shade=True)
    s.path(f"M{w / 2 - 10},6 L{w / 2 + 10},6", stroke="#4d5656", sw=3)


def valve(s, w, h, n, P):
    """The valve on the pipe: "1" a bare square spindle, "handle" the Handle on it, shut (red
    lamp), "turned" the Handle a quarter on, open (green lamp, water running from the spout)."""
    generic(s, w, h, n, P)
    s.rect(0, h / 2 - 8, w, 16, P["metal"], rx=3)  # the pipe behind it
    cx, cy = w / 2, h / 2 - 4
    s.circle(cx, cy, 14, "#2c3e50")
    lamp = {"1": "#5d6d7e", "handle": "#e74c3c", "turned": "#2ecc71"}.get(n, "#5d6d7e")
    s.circle(w - 12, 12, 6, lamp, sw=1)
    if n == "1":
        s.rect(cx - 5, cy - 5, 10, 10, "#95a5a6", rx=1)
        return
    turn = 45 if n == "turned" else 0
    s.add(f'<g transform="rotate({turn} {cx:.1f} {cy:.1f})">')
    s.circle(cx, cy, 27, "none", shade=False, sw=7, stroke="#c0392b")
    s.circle(cx, cy, 27, "none", shade=False, sw=1.2)
    s.path(f"M{cx - 26},{cy} L{cx + 26},{cy} M{cx},{cy - 26} L{cx},{cy + 26}",
           stroke="#8e2a20", sw=5)
    s.circle(cx + 27, cy, 4, "#f5b7b1", sw=1)  # a knob on the rim shows how far it turned
    s.add("</g>")
    s.circle(cx, cy, 6, "#9a9ea4", sw=1)
    if n == "turned":  # water runs from the spout under it
        s.rect(w - 9, h / 2 - 4, 8, 16, "#7f8c8d", rx=2)
        s.rect(w - 7, h / 2 + 12, 5, h / 2 - 16, "#5dade2", rx=2, sw=1, stroke="#1b4f72")
        s.circle(w - 4.5, h - 5, 3, "#5dade2", sw=0.8, stroke="#1b4f72")


def hatch_inner(s, w, h, n, P):
    s.rect(0, 0, w, h, "#111111", rx=4)
    if n == "open":
        for y in range(20, int(h), 30):  # a ladder down
            s.path(f"M{w / 2 - 40},{y} L{w / 2 + 40},{y}", stroke="#b7950b", sw=5)
        s.path(f"M{w / 2 - 40},0 L{w / 2 - 40},{h} M{w / 2 + 40},0 L{w / 2 + 40},{h}",
               stroke="#b7950b", sw=6)


def maze_panel(s, w, h, n, P):
    s.rect(2, 2, w - 4, h - 4, "#3e2f24", rx=6)
    k = (w - 20) / 360
    for i, (x, y) in enumerate(T.PATH1):
        s.rect(10 + x * 60 * k, 10 + y * 18, 60 * k - 2, 16, "#d9b26f" if i % 2 else "#b9975b",
               rx=2, sw=0.5)


def cabinet_doors(s, w, h, n, P):
    s.rect(0, 0, w, h, P["dark"], rx=4)
    frac = {"1": 0.5, "ajar": 0.3, "open": 0.08}[n]
    s.rect(2, 2, w * frac, h - 4, P["metal"], rx=3)
    s.rect(w - w * frac - 2, 2, w * frac, h - 4, P["metal"], rx=3)


def tank_window(s, w, h, n, P):
    s.rect(0, 0, w, h, "#22343c", rx=8)
    s.rect(10, 10, w - 20, h - 20, "#9ad0dc", rx=6, op=0.4)


def tank_water(s, w, h, n, P):
    water1(s, w, h, "full", P)


def pipe_handle(s, w, h, n, P):
    """The Handle on the tank's pipe: upright, then a quarter on once turned."""
    s.rect(0, h / 2 - 6, w, 12, P["metal"], rx=3)
    if n == "turned":
        s.add(f'<g transform="rotate(45 {w / 2:.1f} {h / 2:.1f})">')
    fit(s, w, h, handle, pad=2)
    if n == "turned":
        s.add("</g>")


def floor_water(s, w, h, n, P):
    s.add(f'<ellipse cx="{w / 2}" cy="{h / 2}" rx="{w / 2 - 4}" ry="{h / 2 - 4}" '
          f'fill="#4aa3c7" opacity="0.5" stroke="{INK}" stroke-width="1"/>')


def lamp_panel_room(s, w, h, n, P):
    generic(s, w, h, n, P, "#34495e")
    for q in range(5):
        lamp(s, 12 + q * 16, h / 2, 5, False)


def lamp_cover(s, w, h, n, P):
    s.rect(2, 2, w - 4, h - 4, "#7f8c8d", rx=10)
    for x in (20, w - 20):
        for y in (20, h - 20):
            s.circle(x, y, 6, "#5d6d7e")


def title_back(s, w, h, n, P):
    s.rect(0, 0, w, h, "#14222b", rx=0, stroke=None)
    s.add(f'<circle cx="600" cy="120" r="60" fill="#d6eaf8" opacity="0.8"/>')
    s.poly([(0, 380), (200, 300), (420, 360), (640, 280), (800, 340), (800, 480), (0, 480)],
           "#1c2833", stroke=None)
    s.rect(300, 250, 200, 130, "#2c3e50", rx=4)
    s.rect(380, 300, 40, 80, "#f5b041", rx=2)


def cut_night(s, w, h, n, P):
    s.rect(0, 0, w, h, "#0b1a2a", rx=0, stroke=None)
    for i in range(20):
        s.circle((i * 97) % w, (i * 53) % 120 + 10, 1.5, "#fdfefe", shade=False, stroke=None)
    s.circle(680, 60, 28, "#f7f9f9", shade=False, stroke=None)
    s.rect(420, 110, 300, 180, "#2c2c2c", rx=2)  # the factory
    s.rect(560, 200, 60, 90, "#4d3319", rx=2)
    s.rect(0, 290, w, 30, "#1a252f", rx=0, stroke=None)


def cut_stairs(s, w, h, n, P):
    s.rect(0, 0, w, h, "#2a1e16", rx=0, stroke=None)
    for i in range(8):
        s.rect(200 + i * 40, 120 + i * 24, 300, 24, "#5a4232", rx=0)
    s.add(f'<path d="M0,0 L260,0 L520,{h} L0,{h} Z" fill="#ffd98a" opacity="0.1"/>')


def cut_dawn(s, w, h, n, P):
    s.rect(0, 0, w, h, s.grad("#f5b041", "#85c1e9", vertical=True), rx=0, stroke=None,
           shade=False)
    s.circle(120, 250, 60, "#fdebd0", shade=False, stroke=None)
    s.rect(0, 280, w, 40, "#2e4053", rx=0, stroke=None)


def figure(coat):
    def f(s, w, h, n, P):
        s.rect(w * 0.25, h * 0.3, w * 0.5, h * 0.42, coat, rx=8)
        s.circle(w / 2, h * 0.18, w * 0.2, "#f0c8a0")
        s.rect(w * 0.28, h * 0.1, w * 0.44, h * 0.06, "#1c2833", rx=2)  # a hat
        s.rect(w * 0.3, h * 0.72, w * 0.16, h * 0.26, "#1c2833", rx=3)
        s.rect(w * 0.54, h * 0.72, w * 0.16, h * 0.26, "#1c2833", rx=3)
    return f


def slam(s, w, h, n, P):
    pts = []
    for i in range(16):
        r = (w / 2 - 4) if i % 2 == 0 else w / 4
        a = math.radians(i * 22.5)
        pts.append((w / 2 + r * math.cos(a), h / 2 + r * math.sin(a) * h / w))
    s.poly(pts, "#f4d03f", shade=True)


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


def shade_pic(op):
    def f(s, w, h, n, P):
        s.rect(0, 0, w, h, "#0d0a08", rx=0, shade=False, stroke=None, op=op)
    return f


def page(s, w, h, n, P):
    s.rect(2, 2, w - 4, h - 4, "#2e2620", rx=12)
    s.rect(10, 10, w - 20, h - 20, "#3e332b", rx=8, stroke="#c8a96e")


def orb(s, w, h, n, P):
    s.circle(w / 2, h / 2, w / 2 - 2, "#bdc3c7")


def dust(s, w, h, n, P):
    for i in range(40):
        x, y = (i * 71) % 440 + 20, (i * 37) % (h - 60) + 20
        s.circle(x, y, 1.2 + (i % 3) * 0.6, "#fff3d0", shade=False, stroke=None, op=0.5)
    s.path("M0,0 L60,0 L0,50 Z M800,0 L740,0 L800,40 Z", "#d5d8dc", stroke="#d5d8dc", sw=0.8,
           op=0.25)


def cu_back(kind):
    def f(s, w, h, n, P):
        backdrop(s, w, h, n, P)
        if kind == "tank":
            s.rect(60, 40, w - 120, h - 60, "#22343c", rx=8)
            s.rect(70, 50, w - 140, h - 80, "#9ad0dc", rx=6, op=0.3)
        elif kind == "wall":
            s.rect(40, 36, w - 80, h - 90, P["wall"], rx=4)
    return f


def back_toolbox(s, w, h, n, P):
    backdrop(s, w, h, n, P)
    s.shadow(150, 230, 260, 30)
    s.rect(150, 140, 260, 110, "#c0392b", rx=8)  # the open toolbox
    s.rect(164, 150, 232, 30, "#7b241c", rx=4)
    s.rect(250, 196, 60, 10, "#7b241c", rx=3)


def back_ceiling(s, w, h, n, P):
    s.rect(0, 0, w, h, P["wall"], rx=6)
    s.rect(0, 0, w, 90, darken(P["wall"], 0.3), rx=6, stroke=None)
    s.rect(190, 20, 180, 70, "#3b3b3b", rx=4)  # the hatch's frame
    s.rect(200, 28, 160, 54, "#111111", rx=2)


def back_bezel(s, w, h, n, P):
    backdrop(s, w, h, n, P)
    s.rect(6, 26, w - 12, h - 30, "#2c3e50", rx=10)
    s.rect(16, 36, w - 32, h - 50, "#17202a", rx=6)


def back_switch(s, w, h, n, P):
    backdrop(s, w, h, n, P)
    s.rect(190, 60, 180, 230, "#7d6608", rx=8)
    s.rect(205, 75, 150, 200, "#4d3c05", rx=4)
    s.poly([(280, 90), (266, 118), (282, 118), (272, 146), (298, 110), (282, 110)], "#f1c40f")


def back_floor(s, w, h, n, P):
    s.rect(0, 0, w, h, P["floor"], rx=6)
    for i in range(-40, int(w), 60):
        s.path(f"M{i},{h} L{i + 60},0", stroke=darken(P["floor"], 0.3), sw=2)
    s.rect(80, 60, 400, 220, "#566573", rx=8)  # the hatch's frame


def back_cabinet(s, w, h, n, P):
    backdrop(s, w, h, n, P)
    s.rect(120, 36, 320, 250, "#5d6d7e", rx=6)
    s.rect(130, 45, 300, 230, P["dark"], rx=4)
    s.path("M140,160 L420,160", stroke="#85929e", sw=4)  # a shelf


def back_valve(s, w, h, n, P):
    backdrop(s, w, h, n, P)
    s.rect(0, 150, w, 26, P["metal"], rx=4)  # the pipe
    s.circle(280, 160, 50, "#5d6d7e")
    s.circle(280, 160, 14, INK)


def back_case(s, w, h, n, P):
    backdrop(s, w, h, n, P)
    s.rect(140, 60, 280, 200, "#2c3e50", rx=6)
    s.rect(150, 240, 260, 30, "#1b2631", rx=2)


def back_console(s, w, h, n, P):
    backdrop(s, w, h, n, P)
    s.rect(10, 26, w - 20, h - 30, "#34495e", rx=12)


def back_lamps(s, w, h, n, P):
    backdrop(s, w, h, n, P)
    s.rect(40, 36, w - 80, h - 50, "#2c3e50", rx=12)
    s.rect(60, 56, w - 120, 90, "#1b2631", rx=8)


def back_ice(s, w, h, n, P):
    backdrop(s, w, h, n, P)
    s.rect(20, 250, 240, 40, "#5d6d7e", rx=4)  # the ice block's stand


DRAW = {
    "Ep2Cu1Back": back_toolbox, "Ep2Cu3Back": back_ceiling, "Ep2Cu4Back": back_bezel,
    "Ep2Cu5Back": back_bezel, "Ep2Cu6Back": back_switch, "Ep2Cu7Back": back_floor,
    "Ep2Cu8Back": back_cabinet, "Ep2Cu9Back": back_valve, "Ep2Cu11Back": back_case,
    "Ep2Cu13Back": back_console, "Ep2Cu15Back": back_lamps, "Ep2Cu12Back": back_ice,
    "Ep2TitleBack": title_back, "Ep2CloseBtn": close_btn, "Ep2Button": button("#e0b04a"),
    "Ep2Room1Back": room1, "Ep2Room2Back": room2, "Ep2Dust": dust, "Ep2Box": box,
    "Ep2Door": door, "Ep2LeverRoom": icon(lever), "Ep2Mc1": mc1, "Ep2Mc2": mc2,
    "Ep2Mc4": lambda s, w, h, n, P: screen(s, w, h, n, P),
    "Ep2Mc5": lambda s, w, h, n, P: screen(s, w, h, n, P), "Ep2Mc7": hatch,
    "Ep2Rope": rope, "Ep2Cat": cat, "Ep2Exit": exit_arrow(False),
    "Ep2ExitBack": exit_arrow(True), "Ep2HandleRoom": icon(handle),
    "Ep2Mc8": lambda s, w, h, n, P: cabinet_doors(s, w, h, "open" if n == "open" else "1", P),
    "Ep2Mc9": valve,
    "Ep2Water": floor_water, "Ep2HammerRoom": icon(hammer_side), "Ep2GunRoom": icon(gun),
    "Ep2Mc11": lambda s, w, h, n, P: (generic(s, w, h, n, P, "#2c3e50"),
                                      glass(s, w, h, "broken" if n == "broken" else "1", P)),
    "Ep2CardRoom": icon(card),
    "Ep2Mc12": lambda s, w, h, n, P: ice(s, w, h, {"1": "1", "cracked": "cracked",
                                                    "broken": "broken"}[n], P),
    "Ep2Mc13": lambda s, w, h, n, P: terminal(s, w, h, "on" if n == "on" else "1", P),
    "Ep2LampPanelRoom": lamp_panel_room, "Ep2Eye": eye, "Ep2Water1": water1, "Ep2Man": man,
    "Ep2ToolboxLid": toolbox_lid, "Ep2LeverBig": icon(lever), "Ep2SlotLever": icon(lever),
    "Ep2PullLever": lambda s, w, h, n, P: (s.rect(w / 2 - 8, 10, 16, h - 20, "#9a9ea4", rx=5),
                                           s.rect(w / 2 - 20, 0, 40, 28, "#c0392b", rx=10)),
    "Ep2Cu2Back": slot_back, "Ep2RopeBig": rope, "Ep2Symbol": symbol_cell,
    "Ep2ScreenOff": big_screen, "Ep2Legend4": legend4, "Ep2Solved4": solved_screen,
    "Ep2SwapTile": swap_tile, "Ep2SwapRails": swap_rails, "Ep2SwapCover": lamp_cover,
    "Ep2SwapChart": swap_chart, "Ep2ScreenOff5": big_screen, "Ep2Breaker": breaker,
    "Ep2HatchLid": hatch, "Ep2MazePanel": maze_panel, "Ep2HatchInner": hatch_inner,
    "Ep2CabinetDoors": cabinet_doors, "Ep2HandleBig": icon(handle),
    "Ep2ValveHandle": icon(handle), "Ep2HammerBig": icon(hammer_side), "Ep2FloorWater": floor_water,
    "Ep2Glass": glass, "Ep2GunBig": icon(gun), "Ep2WarnLamp": warn_lamp, "Ep2IceBlock": ice,
    "Ep2CardBig": icon(card), "Ep2TankWindow": tank_window, "Ep2ManSmall": man,
    "Ep2TankWater": tank_water, "Ep2PipeHandle": pipe_handle, "Ep2HammerSmall": icon(hammer_side),
    "Ep2Ring": ring, "Ep2Ring1": ring, "Ep2Terminal": terminal, "Ep2CardSlot": card_slot,
    "Ep2LampClue": lamp_clue, "Ep2Lamp": lamp_pic, "Ep2Selector": selector,
    "Ep2KeyFwd": key("fwd"), "Ep2KeyBack": key("back"), "Ep2KeyEnter": key("enter"),
    "Ep2LampCover": lamp_cover, "Ep2Slide2": slide2, "Ep2Slide3": slide3, "Ep2Slide4": slide4,
    "Ep2Cu10Back": cu_back("tank"),
    "Ep2CloseUpShade": shade_pic(0.8), "Ep2Orb": orb, "Ep2PathFrame": path_frame,
    "Ep2PathBack": lambda s, w, h, n, P: (s.rect(0, 0, w, h, "#2a1e16", rx=0, stroke=None),
                                          s.rect(0, 0, w, 60, "#3e2f24", rx=0, stroke=None)),
    "Ep2CutNight": cut_night, "Ep2CutStairs": cut_stairs, "Ep2CutDawn": cut_dawn,
    "Ep2CutHero": figure("#7e5109"), "Ep2CutFriend": figure("#34495e"), "Ep2CutSlam": slam,
    "Ep2SkipBtn": button("#35507a"), "Ep2NextBtn": button("#35507a"),
    "Ep2PrevBtn": button("#35507a"), "Ep2CloseBtnText": button("#7a3535"),
    "Ep2GlowRing": glow_ring, "Ep2HandMark": hand_mark, "Ep2DropMark": drop_mark,
    "Ep2HintPicture": hint_picture, "Ep2StoryShade": shade_pic(0.55), "Ep2Page": page,
    "Ep2Slot": item_slot, "Ep2ItemBox": item_slot, "Ep2Flight": item_slot,
}
for d in range(1, 5):
    DRAW[f"Ep2Disc{d}"] = disc_draw(d)


def draw(cls, name):
    w, h = cls["size"]
    right = cls["name"] in ROOM2
    s = Svg(w, h, right)
    P = COLD if right else WARM
    fn = DRAW.get(cls["name"])
    if fn is None and cls["name"].startswith("Ep2Tile"):
        fn = path_tile(None)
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
