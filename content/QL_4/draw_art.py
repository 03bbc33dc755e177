#!/usr/bin/env python3
"""Draws episode 4's pictures (art/<Class>/<name>.svg) for every picture its tables name.

Flat vector shapes with a gradient for the shading and a dark outline. The cellar ("main1") is
wet stone and old wood lit from the grating at the top left; the music room ("main2") warm
plum and brass lit from the tall window at the top right. Run it after changing the tables or a
drawing here:

    python3 content/QL_4/draw_art.py
"""
import math
import os
import shutil
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import ep4_pack as T  # noqa: E402
from packgen.svg import SvgBase, darken, lighten  # noqa: E402

OUT = os.path.join(HERE, "art")
INK = "#17120e"
FONT = "DejaVu Sans"

CELLAR = {"wall": "#56606a", "wall2": "#3d454d", "floor": "#4a4238", "metal": "#8e969c",
          "wood": "#7a5230", "water": "#2f6f8f", "light": "#e8f0d0", "dark": "#1e2226"}
MUSIC = {"wall": "#6a3f58", "wall2": "#4d2c40", "floor": "#6b4a2e", "metal": "#c9a24a",
         "wood": "#8a5a34", "water": "#3a6a8a", "light": "#ffe9b8", "dark": "#2a1822"}


class Svg(SvgBase):
    """One picture in this episode's ink."""

    def _fill(self, c, shade, k=0.25):
        return self.grad(lighten(c, k), darken(c, k)) if shade and c != "none" else c

    @staticmethod
    def _stroke(stroke, sw):
        return (f' stroke="{stroke}" stroke-width="{sw}" stroke-linecap="round" '
                f'stroke-linejoin="round"') if stroke else ""

    @staticmethod
    def _op(op):
        return f' opacity="{op}"' if op != 1 else ""

    def rect(self, x, y, w, h, c, rx=3, shade=True, sw=1.5, stroke=INK, op=1):
        self.add(f'<rect x="{x:.1f}" y="{y:.1f}" width="{w:.1f}" height="{h:.1f}" rx="{rx}" '
                 f'fill="{self._fill(c, shade)}"{self._stroke(stroke, sw)}{self._op(op)}/>')

    def circle(self, cx, cy, r, c, shade=True, sw=1.5, stroke=INK, op=1):
        self.add(f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r:.1f}" '
                 f'fill="{self._fill(c, shade, 0.3)}"{self._stroke(stroke, sw)}{self._op(op)}/>')

    def ellipse(self, cx, cy, rx, ry, c, shade=True, sw=1.5, stroke=INK, op=1):
        self.add(f'<ellipse cx="{cx:.1f}" cy="{cy:.1f}" rx="{rx:.1f}" ry="{ry:.1f}" '
                 f'fill="{self._fill(c, shade, 0.3)}"{self._stroke(stroke, sw)}{self._op(op)}/>')

    def path(self, d, c="none", stroke=INK, sw=1.5, shade=False, op=1):
        self.add(f'<path d="{d}" fill="{self._fill(c, shade)}"{self._stroke(stroke, sw)}'
                 f'{self._op(op)}/>')

    def poly(self, pts, c, **kw):
        self.path("M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in pts) + " Z", c, **kw)

    def line(self, x1, y1, x2, y2, c=INK, sw=1.5, op=1):
        self.add(f'<path d="M{x1:.1f},{y1:.1f} L{x2:.1f},{y2:.1f}" fill="none"'
                 f'{self._stroke(c, sw)}{self._op(op)}/>')

    def label(self, x, y, t, size=14, c=INK, bold=True, anchor="middle", op=1):
        w = ' font-weight="bold"' if bold else ""
        t = t.replace("&", "&amp;").replace("<", "&lt;")
        self.add(f'<text x="{x:.1f}" y="{y:.1f}" font-family="{FONT}" font-size="{size}"{w} '
                 f'text-anchor="{anchor}" fill="{c}"{self._op(op)}>{t}</text>')

    def group(self, transform):
        self.add(f'<g transform="{transform}">')


# ---------------------------------------------------------------------------------------------
# The fallback: a shaded panel with its class's name, for anything not yet drawn

def generic(s, w, h, n, P):
    s.rect(1, 1, w - 2, h - 2, P["wood"], rx=min(8, w / 6, h / 6))
    if w >= 40 and h >= 16:
        s.label(w / 2, h / 2 + 4, n, size=max(8, min(14, h / 3)), c=P["light"])


DRAW = {}


def drawer(*names):
    """Registers a drawing for the named classes."""
    def reg(fn):
        for n in names:
            DRAW[n] = fn
        return fn
    return reg


def each(state_to_fn):
    """One drawing a picture name: {name: fn(s, w, h, P)}."""
    def fn(s, w, h, n, P):
        state_to_fn.get(n, state_to_fn.get("*", lambda *a: generic(s, w, h, n, P)))(s, w, h, P)
    return fn


# ---------------------------------------------------------------------------------------------
# Shared shapes

SIGN_COLOURS = {1: "#e05050", 2: "#4a90e2", 3: "#3cb371", 4: "#f2c230", 5: "#b070d0",
                6: "#f08a30"}


def sign(s, k, cx, cy, r, c=None, sw=2):
    """Sign k of the safe's wheels: 1 ring, 2 triangle, 3 square, 4 star, 5 moon, 6 cross."""
    c = c or SIGN_COLOURS[k]
    if k == 1:
        s.circle(cx, cy, r, c, sw=sw)
        s.circle(cx, cy, r * 0.45, darken(c, 0.5), shade=False, sw=sw)
    elif k == 2:
        s.poly([(cx, cy - r), (cx + r * 0.95, cy + r * 0.75), (cx - r * 0.95, cy + r * 0.75)], c,
               shade=True, sw=sw)
    elif k == 3:
        s.rect(cx - r * 0.8, cy - r * 0.8, r * 1.6, r * 1.6, c, rx=2, sw=sw)
    elif k == 4:
        pts = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            rr = r if i % 2 == 0 else r * 0.45
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        s.poly(pts, c, shade=True, sw=sw)
    elif k == 5:
        mx = cx + r * 0.5  # the crescent lies left of its tips: centred on its own width
        s.path(f"M{mx:.1f},{cy - r:.1f} A{r:.1f},{r:.1f} 0 0 0 {mx:.1f},{cy + r:.1f} "
               f"A{r * 0.45:.1f},{r:.1f} 0 0 1 {mx:.1f},{cy - r:.1f} Z", c, shade=True, sw=sw)
    else:
        t = r * 0.35
        s.poly([(cx - t, cy - r), (cx + t, cy - r), (cx + t, cy - t), (cx + r, cy - t),
                (cx + r, cy + t), (cx + t, cy + t), (cx + t, cy + r), (cx - t, cy + r),
                (cx - t, cy + t), (cx - r, cy + t), (cx - r, cy - t), (cx - t, cy - t)], c,
               shade=True, sw=sw)


MARKS = {1: "#e05050", 2: "#4a90e2", 3: "#3cb371", 4: "#f2c230", 5: "#b070d0"}


def mark(s, i, cx, cy, r):
    """Keyhole i's mark, the same on its key: a sign of its own colour."""
    sign(s, i, cx, cy, r, MARKS[i], sw=1.5)


def stone_wall(s, x, y, w, h, c, rows=6):
    s.rect(x, y, w, h, c, rx=0, stroke=None)
    bh = h / rows
    for r in range(rows):
        yy = y + r * bh
        s.line(x, yy, x + w, yy, darken(c, 0.35), 1.2)
        off = 0 if r % 2 else 35
        for xx in range(int(x) - off, int(x + w), 70):
            if xx > x:
                s.line(xx, yy, xx, yy + bh, darken(c, 0.35), 1.2)
        s.rect(x + (r * 53) % max(1, w - 60), yy + 3, 50, bh - 6, lighten(c, 0.08), rx=2,
               stroke=None, shade=False, op=0.4)


def planks(s, x, y, w, h, c, n=6, vertical=False):
    s.rect(x, y, w, h, c, rx=0, stroke=None)
    for i in range(1, n):
        if vertical:
            xx = x + w * i / n
            s.line(xx, y, xx, y + h, darken(c, 0.35), 1.2)
        else:
            yy = y + h * i / n
            s.line(x, yy, x + w, yy, darken(c, 0.35), 1.2)


def hand_key(s, x, y, w, h, c, up=True, label=None, lc="#f4ecd8", size=None):
    """A key cap or push button, pressed when not `up`."""
    d = 0 if up else 3
    s.rect(x + 1, y + 4, w - 2, h - 5, darken(c, 0.45), rx=6, stroke=None, shade=False)
    s.rect(x + 1, y + 1 + d, w - 2, h - 6, c if up else darken(c, 0.15), rx=6)
    if label:
        s.label(x + w / 2, y + h / 2 + d + (size or h * 0.4) * 0.3, label, size=size or h * 0.42,
                c=lc)


def paper(s, x, y, w, h, c="#f3ead2", rot=0):
    if rot:
        s.group(f"rotate({rot} {x + w / 2:.1f} {y + h / 2:.1f})")
    s.rect(x, y, w, h, c, rx=2, sw=1.2)
    if rot:
        s.end()


def staff(s, x, y, w, gap=7, c="#4a3a2a"):
    for i in range(5):
        s.line(x, y + i * gap, x + w, y + i * gap, c, 1)


def note(s, x, y, c="#2a1d05", r=5):
    s.ellipse(x, y, r * 1.2, r * 0.85, c, shade=False, stroke=None)
    s.line(x + r * 1.1, y, x + r * 1.1, y - r * 5, c, 1.6)


def grid5(s, x, y, cell, cells, on="#e8c060", off="#3a3020", line="#1a140e"):
    for k in range(1, 26):
        cx, cy = x + ((k - 1) % 5) * cell, y + ((k - 1) // 5) * cell
        s.rect(cx, cy, cell - 2, cell - 2, on if k in cells else off, rx=3, stroke=line, sw=1)
        if k in cells:
            s.circle(cx + cell / 2 - 1, cy + cell / 2 - 1, cell * 0.3, "#b0302a", sw=1)


# ---------------------------------------------------------------------------------------------
# Room "main1": the flooded cellar

@drawer("Ep4Room1Back")
def room1(s, w, h, n, P):
    stone_wall(s, 0, 0, w, 250, P["wall"], rows=7)
    # The grating high on the left: the room's light.
    s.rect(60, 6, 120, 40, "#c8d8c0", rx=2)
    for i in range(7):
        s.line(70 + i * 16, 6, 70 + i * 16, 46, INK, 3)
    s.poly([(60, 46), (180, 46), (330, 250), (120, 250)], "#f0f4d8", stroke=None, op=0.12)
    # The high shelf on the right wall, its brackets, the ceiling hatch above the ladder.
    s.rect(405, 52, 140, 10, P["wood"], rx=1)
    s.poly([(415, 62), (430, 62), (415, 82)], darken(P["wood"], 0.2), sw=1)
    s.poly([(530, 62), (515, 62), (530, 82)], darken(P["wood"], 0.2), sw=1)
    s.rect(440, 0, 100, 8, "#2a2420", rx=0)
    # Pipes along the ceiling.
    s.rect(0, 0, 440, 8, "#6e7478", rx=0)
    s.rect(540, 0, 260, 8, "#6e7478", rx=0)
    s.rect(196, 8, 10, 150, "#7e8488", rx=3)
    s.circle(201, 160, 9, "#7e8488")
    # The door's frame (the door itself is its own clip), the floor and a barrel.
    s.rect(640, 36, 150, 262, "#3a2c20", rx=2)
    s.rect(0, 236, w, 64, P["floor"], rx=0, stroke=None)
    for i in range(9):
        s.line(i * 100 - 40, 300, i * 100 + 10, 236, darken(P["floor"], 0.3), 1.2)
    s.line(0, 236, w, 236, INK, 2)
    s.rect(168, 216, 74, 78, "#7a4e2c", rx=8)
    for yy in (228, 256, 282):
        s.line(168, yy, 242, yy, "#3a2a1a", 3)
    s.shadow(168, 286, 74, 12)


@drawer("Ep4Water1", "Ep4Water2")
def water(s, w, h, n, P):
    level = {"full": 1.0, "high": 0.7, "low": 0.4, "gone": 0.0}[n]
    if level == 0:
        # Wet stone where the puddle lay.
        s.ellipse(w / 2, h * 0.6, w * 0.45, h * 0.32, "#3c3630", shade=False, stroke=None,
                  op=0.6)
        s.ellipse(w / 2, h * 0.6, w * 0.3, h * 0.18, "#5a7a8a", shade=False, stroke=None,
                  op=0.25)
        return
    rx, ry = w / 2 * (0.5 + 0.5 * level), h / 2 * (0.5 + 0.5 * level)
    s.ellipse(w / 2, h / 2, rx - 1, ry - 1, P["water"], stroke="#1a3a4a", op=0.78)
    for i in range(3):
        s.ellipse(w / 2 + (i - 1) * rx * 0.5, h / 2 - ry * 0.2, rx * 0.18, ry * 0.12, "#d0f0ff",
                  shade=False, stroke=None, op=0.35)


@drawer("Ep4Ladder")
def ladder(s, w, h, n, P):
    reach = {"up": 70, "third": 110, "half": 150, "most": 200, "down": 248}[n]
    c = "#9a6a3a"
    s.rect(8, 0, 10, reach, c, rx=3)
    s.rect(w - 18, 0, 10, reach, c, rx=3)
    for y in range(16, reach - 4, 22):
        s.rect(14, y, w - 28, 7, lighten(c, 0.1), rx=2)
    s.rect(0, 0, w, 10, "#2a2420", rx=2)


@drawer("Ep4Door")
def door(s, w, h, n, P):
    open_ = {"shut": 0, "ajar": 0.25, "half": 0.5, "wide": 0.8, "open": 1.0}[n]
    s.rect(2, 2, w - 4, h - 4, "#0e0c0a", rx=2)
    if open_ > 0:
        # Daylight on the stair behind the door.
        s.rect(8, 8, w - 16, h - 12, "#e8d8a0", rx=2, op=0.35 + 0.5 * open_)
        for i in range(5):
            s.rect(14, h - 30 - i * 36, w - 28, 12, "#8a7a5a", rx=1, op=0.8)
    dw = (w - 4) * (1 - open_ * 0.85)
    s.rect(2, 2, dw, h - 4, "#6a4428", rx=2)
    for i in range(1, 4):
        s.line(2 + dw * i / 4, 8, 2 + dw * i / 4, h - 8, "#3a2414", 1.5)
    s.rect(2, 40, dw, 10, "#3a3a3a", rx=1)
    s.rect(2, h - 60, dw, 10, "#3a3a3a", rx=1)
    if dw > 30:
        s.circle(dw - 12, h / 2, 6, "#c9a24a")


@drawer("Ep4Mob")
def mob(s, w, h, n, P):
    s.rect(2, 2, w - 4, h - 4, "#4a5058", rx=4)
    s.rect(8, 8, w - 16, 22, "#101820", rx=2)
    lamp = {"1": "#402020", "cable": "#a03030", "mobile": "#c07020", "on": "#d0c020",
            "half": "#a0d030", "green": "#30e060"}[n]
    s.circle(w / 2, 19, 6, lamp)
    s.rect(12, 38, w - 24, 22, "#2a2e34", rx=2)
    for i in range(3):
        for j in range(2):
            s.rect(15 + i * 9, 41 + j * 9, 6, 6, "#8a9098", rx=1, sw=0.8)
    if n != "1":
        s.path(f"M{w / 2},{h - 2} C{w / 2},{h + 10} {w - 4},{h - 8} {w - 2},{h - 20}",
               stroke="#202020", sw=3)


@drawer("Ep4RakeRoom")
def rake_small(s, w, h, n, P):
    s.rect(4, h / 2 - 3, w - 26, 6, "#9a6a3a", rx=2)
    s.rect(w - 24, 2, 8, h - 4, "#8e969c", rx=1)
    for i in range(5):
        s.rect(w - 16, 3 + i * (h - 6) / 5, 12, 3, "#8e969c", rx=1, sw=0.8)


def chest(s, w, h, lid_open, sack=True):
    s.shadow(4, h - 10, w - 8, 12)
    s.rect(4, h * 0.35, w - 8, h * 0.62, "#7a5230", rx=3)
    s.rect(4, h * 0.35, w - 8, 8, "#4a4038", rx=1)
    s.rect(w / 2 - 8, h * 0.4, 16, 14, "#c9a24a", rx=2)
    if lid_open:
        s.poly([(4, h * 0.35), (w - 4, h * 0.35), (w - 14, 2), (14, 2)], "#5a3a20")
        s.rect(10, h * 0.35 + 2, w - 20, 10, "#1a120a", rx=1, shade=False)
    else:
        s.rect(2, h * 0.18, w - 4, h * 0.2, "#8a5c34", rx=3)


@drawer("Ep4Mc1")
def mc1(s, w, h, n, P):
    chest(s, w, h, n != "shut")
    if n == "lid":
        s.ellipse(w / 2, h * 0.42, w * 0.35, 8, "#b09060", sw=1)


@drawer("Ep4Mc2")
def mc2(s, w, h, n, P):
    s.ellipse(w / 2, h / 2, w / 2 - 2, h / 2 - 2, "#2a2826")
    if n in ("open", "pulled"):
        s.ellipse(w / 2, h / 2, w / 2 - 14, h / 2 - 10, "#0a0a0a", shade=False)
        s.rect(w - 22, 4, 8, h - 10, "#8e969c", rx=2)
    else:
        for i in range(7):
            x = 20 + i * (w - 40) / 6
            s.line(x, 8, x, h - 8, "#8e969c", 3)
    if n == "clogged":
        for i in range(6):
            s.ellipse(25 + i * 19, h / 2 + (i % 2) * 6 - 3, 12, 6, ["#7a6a2a", "#5a6a2a"][i % 2],
                      sw=0.8)


@drawer("Ep4LeverRoom")
def lever_small(s, w, h, n, P):
    s.rect(w / 2 - 4, 8, 8, h - 10, "#8e969c", rx=2)
    s.circle(w / 2, 8, 7, "#c03030")


@drawer("Ep4Mc4")
def safe_room(s, w, h, n, P):
    s.rect(2, 2, w - 4, h - 4, "#3a4048", rx=4)
    if n == "open":
        s.rect(10, 10, w - 20, h - 20, "#101214", rx=2, shade=False)
        s.poly([(2, 2), (14, 10), (14, h - 10), (2, h - 2)], "#5a6470")
    else:
        s.rect(10, 10, w - 20, h - 20, "#6a7480", rx=3)
        for i in range(4):
            s.rect(18 + i * 17, h / 2 - 10, 13, 20, "#1a1c20", rx=2, sw=1)
        s.circle(w - 18, h - 18, 5, "#c9a24a")


@drawer("Ep4Mc5")
def winch_room(s, w, h, n, P):
    s.rect(10, 10, w - 20, h - 20, "#5a6068", rx=6)
    s.circle(w / 2, h / 2, 24, "#7a8088")
    s.circle(w / 2, h / 2, 8, "#2a2e34")
    s.rect(w / 2 - 2, 10, 4, h / 2 - 20, "#202020", shade=False, stroke=None)
    if n == "lever":
        s.rect(w / 2 - 4, h / 2 - 44, 8, 40, "#8e969c", rx=2)
        s.circle(w / 2, h / 2 - 44, 6, "#c03030")
    elif n == "pulled":
        s.group(f"rotate(70 {w / 2} {h / 2})")
        s.rect(w / 2 - 4, h / 2 - 44, 8, 40, "#8e969c", rx=2)
        s.circle(w / 2, h / 2 - 44, 6, "#c03030")
        s.end()


@drawer("Ep4CableRoom")
def cable_small(s, w, h, n, P):
    s.path(f"M6,{h - 8} C{w * 0.2},2 {w * 0.8},{h} {w - 10},8", stroke="#1a1a1a", sw=5)
    s.rect(w - 14, 2, 12, 10, "#c9a24a", rx=2)


@drawer("Ep4Wire")
def wire(s, w, h, n, P):
    s.path(f"M{w / 2},0 C{w},{h * 0.3} 0,{h * 0.6} {w / 2},{h - 12}", stroke="#1a1a1a", sw=4)
    s.rect(w / 2 - 5, h - 14, 10, 12, "#c9a24a", rx=2)


@drawer("Ep4Diary")
def diary(s, w, h, n, P):
    s.group(f"rotate(-6 {w / 2} {h / 2})")
    s.rect(6, 8, w - 12, h - 16, "#7a2a2a", rx=3)
    s.rect(10, 12, w - 22, h - 24, "#efe4c8", rx=1, shade=False, sw=0.8)
    for i in range(4):
        s.line(16, 18 + i * 6, w - 18, 18 + i * 6, "#8a7a5a", 0.8)
    s.rect(w - 16, 8, 6, h - 16, "#5a1a1a", rx=1)
    s.end()


@drawer("Ep4DoorWay")
def doorway(s, w, h, n, P):
    s.poly([(w / 2 - 22, h / 2 - 18), (w / 2 + 12, h / 2 - 18), (w / 2 + 12, h / 2 - 30),
            (w / 2 + 36, h / 2), (w / 2 + 12, h / 2 + 30), (w / 2 + 12, h / 2 + 18),
            (w / 2 - 22, h / 2 + 18)], "#f0d060", sw=2, op=0.9)


# ---------------------------------------------------------------------------------------------
# Room "main2": the music room

@drawer("Ep4Room2Back")
def room2(s, w, h, n, P):
    s.rect(0, 0, w, 240, P["wall"], rx=0, stroke=None)
    for x in range(0, w, 40):
        s.line(x, 0, x, 160, darken(P["wall"], 0.15), 6)
    s.rect(0, 160, w, 80, "#4a2a1a", rx=0)
    for x in range(0, w, 80):
        s.rect(x + 8, 170, 64, 60, "#5a3422", rx=2, sw=1)
    # The tall window (light from the right), the shelf for the lock box.
    s.rect(556, 6, 100, 64, "#d8e8f0", rx=2)
    s.line(606, 6, 606, 70, INK, 3)
    s.line(556, 38, 656, 38, INK, 3)
    s.poly([(556, 70), (656, 70), (560, 240), (380, 240)], "#fff4d8", stroke=None, op=0.12)
    s.rect(548, 134, 116, 8, P["wood"], rx=1)
    # The floor and the desk of the typewriter.
    s.rect(0, 240, w, 60, P["floor"], rx=0, stroke=None)
    for i in range(10):
        s.line(0, 240 + i * 7, w, 240 + i * 7, darken(P["floor"], 0.2), 0.8)
    s.line(0, 240, w, 240, INK, 2)
    s.rect(168, 246, 144, 10, "#5a3422", rx=2)
    s.rect(176, 256, 10, 40, "#4a2a1a", rx=1)
    s.rect(294, 256, 10, 40, "#4a2a1a", rx=1)
    # A rug under the machine.
    s.ellipse(400, 285, 140, 14, "#8a2a3a", sw=1, op=0.9)


@drawer("Ep4Portrait")
def portrait(s, w, h, n, P):
    s.rect(2, 2, w - 4, h - 4, "#c9a24a", rx=2)
    s.rect(10, 10, w - 20, h - 20, "#2a3a4a", rx=1)
    s.circle(w / 2, h * 0.42, 13, "#e0b890")
    s.path(f"M{w / 2 - 16},{h * 0.32} Q{w / 2},{h * 0.12} {w / 2 + 16},{h * 0.32}", "#f0f0f0",
           sw=1)
    s.poly([(w / 2 - 20, h - 10), (w / 2 - 12, h * 0.6), (w / 2 + 12, h * 0.6),
            (w / 2 + 20, h - 10)], "#1a1a22")


@drawer("Ep4PaperRoom")
def paper_small(s, w, h, n, P):
    paper(s, 2, 2, w - 4, h - 4)
    staff(s, 5, 8, w - 10, 3)


@drawer("Ep4Mc8")
def stand_room(s, w, h, n, P):
    c = "#2a2a2e"
    s.rect(w / 2 - 3, 60, 6, h - 70, c, rx=2)
    s.poly([(w / 2, h - 20), (10, h - 2), (w / 2 - 4, h - 10)], c)
    s.poly([(w / 2, h - 20), (w - 10, h - 2), (w / 2 + 4, h - 10)], c)
    s.poly([(8, 10), (w - 8, 10), (w - 2, 64), (2, 64)], "#3a3a40")
    s.rect(0, 62, w, 6, "#1a1a1e", rx=1)
    if n == "full":
        for i in range(3):
            paper(s, 12 + i * 26, 16, 24, 44)
            staff(s, 15 + i * 26, 24, 18, 3)


@drawer("Ep4Mc9")
def typewriter_room(s, w, h, n, P):
    s.rect(10, 24, w - 20, h - 26, "#2a2a2a", rx=8)
    s.rect(4, 14, w - 8, 14, "#3a3a3a", rx=6)
    paper(s, 34, 0 if n == "printed" else 4, 52, 20)
    if n == "printed":
        s.label(60, 14, "".join(map(str, T.LOCK_DIGITS)), size=9, c="#1a1a1a")
    for r in range(3):
        for c in range(8):
            s.circle(22 + c * 11 + r * 3, 38 + r * 9, 3.5, "#d8d0b8", shade=False, sw=0.8)


@drawer("Ep4KeysRoom")
def keys_small(s, w, h, n, P):
    s.circle(8, h / 2, 6, "#c9a24a")
    for i in range(3):
        s.rect(12, h / 2 - 6 + i * 4, w - 14, 3, "#b08a3a", rx=1, sw=0.6)


@drawer("Ep4Mc10")
def lockbox_room(s, w, h, n, P):
    s.rect(4, 14, w - 8, h - 16, "#6a4428", rx=3)
    if n == "open":
        s.poly([(4, 14), (w - 4, 14), (w - 14, 0), (14, 0)], "#8a5a34")
        s.rect(10, 18, w - 20, 10, "#1a120a", rx=1, shade=False)
    else:
        s.rect(4, 10, w - 8, 12, "#7a5230", rx=3)
        for i in range(5):
            s.rect(14 + i * 13, 34, 10, 16, "#d8d0b8", rx=1, sw=0.8)
    s.rect(w / 2 - 6, 20, 12, 10, "#c9a24a", rx=2)


@drawer("Ep4SensorRoom")
def sensor_small(s, w, h, n, P):
    s.circle(w / 2, h / 2, w / 2 - 2, "#8e969c")
    s.circle(w / 2, h / 2, w / 2 - 7, "#30c0e0")


@drawer("Ep4Mc11")
def cupboard_room(s, w, h, n, P):
    s.shadow(0, h - 10, w, 12)
    s.rect(2, 10, w - 4, h - 12, "#5a3422", rx=3)
    s.rect(0, 2, w, 14, "#6a4428", rx=2)
    if n == "open":
        s.rect(10, 22, w - 20, h - 32, "#1a100a", rx=2, shade=False)
        for y in (80, 140, 200):
            s.rect(10, y, w - 20, 5, "#4a2a1a", rx=1)
        s.poly([(10, 22), (-6, 30), (-6, h - 16), (10, h - 10)], "#6a4428")
    else:
        s.rect(10, 22, w / 2 - 12, h - 32, "#6a4428", rx=2)
        s.rect(w / 2 + 2, 22, w / 2 - 12, h - 32, "#6a4428", rx=2)
        # The board lock on its door: a small grid.
        s.rect(w / 2 - 24, 70, 48, 48, "#2a2420", rx=2)
        for k in range(16):
            s.rect(w / 2 - 21 + (k % 4) * 11, 73 + (k // 4) * 11, 9, 9,
                   "#e8c060" if k in (0, 5, 10, 15) else "#4a4030", rx=1, sw=0.5)
        s.circle(w / 2 - 6, 150, 4, "#c9a24a")
        s.circle(w / 2 + 6, 150, 4, "#c9a24a")


@drawer("Ep4KeyRoom")
def key_small(s, w, h, n, P):
    s.circle(7, h / 2, 6, "#c9a24a")
    s.rect(12, h / 2 - 2, w - 14, 4, "#c9a24a", rx=1, sw=0.8)
    s.rect(w - 8, h / 2, 4, 6, "#c9a24a", rx=0, sw=0.8)


@drawer("Ep4Mc13")
def chest_room(s, w, h, n, P):
    chest(s, w, h, n == "open")
    if n != "open":
        for i in range(5):
            s.circle(20 + i * 22, h * 0.62, 4, "#111", shade=False, sw=0.8)


@drawer("Ep4BagRoom")
def bag_small(s, w, h, n, P):
    s.shadow(4, h - 8, w - 8, 8)
    s.path(f"M{w * 0.3},{h * 0.35} Q{w / 2},0 {w * 0.7},{h * 0.35}", stroke="#5a2a1a", sw=4)
    s.path(f"M6,{h * 0.35} L{w - 6},{h * 0.35} L{w - 12},{h - 6} L12,{h - 6} Z", "#a04a3a",
           shade=True)
    s.rect(w / 2 - 6, h * 0.35, 12, 8, "#c9a24a", rx=2)


@drawer("Ep4Letter")
def letter(s, w, h, n, P):
    paper(s, 4, 4, w - 8, h - 8, "#f0e6d0", rot=4)
    s.path(f"M6,8 L{w / 2},{h / 2} L{w - 6},8", stroke="#8a7a5a", sw=1.2)
    s.circle(w / 2, h / 2 + 2, 5, "#b02a2a")
    s.circle(w / 2, 4, 3, "#c9a24a")


@drawer("Ep4ExitBack")
def exit_back(s, w, h, n, P):
    s.poly([(w - 10, h / 2 - 12), (w / 2, h / 2 - 12), (w / 2, h / 2 - 24), (8, h / 2),
            (w / 2, h / 2 + 24), (w / 2, h / 2 + 12), (w - 10, h / 2 + 12)], "#f0d060", sw=2,
           op=0.9)


@drawer("Ep4Remote")
def machine(s, w, h, n, P):
    s.shadow(6, h - 10, w - 12, 14)
    # The cabinet with its pipes, the round socket for the Sensor Button and the key slot.
    s.rect(10, 34, w - 20, h - 36, "#7a4a2a", rx=8)
    for i in range(7):
        ph = 30 + (i % 4) * 8
        s.rect(22 + i * 17, 34 - ph + 30, 11, ph, "#c9a24a", rx=4, sw=1)
    s.rect(22, 46, w - 44, 10, "#5a3422", rx=2)
    socket_lit = n in ("lamp1", "lamp2", "wait", "wind", "play", "done")
    s.circle(80, 60 + 4, 22, "#3a2a1a")
    s.circle(80, 64, 14, "#30c0e0" if socket_lit else "#1a1410")
    lamps = {"idle": 0, "lamp1": 1, "lamp2": 2, "wait": 3, "wind": 3, "play": 3, "done": 3}[n]
    for i in range(3):
        s.circle(34 + i * 14, 100, 5, "#f0e060" if i < lamps else "#403820")
    s.rect(110, 108, 44, 44, "#5a3422", rx=4)
    s.rect(126, 118, 12, 24, "#0a0a0a", rx=3, shade=False)
    if n in ("wind", "play", "done"):
        s.rect(124, 124, 16, 12, "#c9a24a", rx=2)
    s.rect(20, 130, 80, 40, "#8a5a34", rx=4)
    for i in range(5):
        s.line(28 + i * 15, 134, 28 + i * 15, 166, "#3a2414", 2)
    if n in ("play", "done"):
        for i, (x, y) in enumerate([(30, 14), (80, 2), (130, 18)]):
            s.label(x, y + 14, "\u266a", size=20, c="#ffe9b0")

# The music room's classes, drawn in its palette with light from the right.
ROOM2 = {"Ep4Room2Back", "Ep4PaperRoom", "Ep4Mc8", "Ep4Mc9", "Ep4KeysRoom", "Ep4Mc10",
         "Ep4SensorRoom", "Ep4Mc11", "Ep4KeyRoom", "Ep4Mc13", "Ep4BagRoom", "Ep4Letter",
         "Ep4ExitBack", "Ep4Portrait", "Ep4Remote"} | {f"Ep4Cu{k}Back" for k in range(8, 15)}



# ---------------------------------------------------------------------------------------------
# Items, drawn in a 100 x 100 box and fitted into the strip's pictures

def it_rake(s):
    s.rect(6, 70, 66, 8, "#9a6a3a", rx=3)
    s.rect(70, 40, 10, 68 - 40 + 30, "#8e969c", rx=2)
    for i in range(6):
        s.rect(80, 42 + i * 10, 16, 4, "#8e969c", rx=1, sw=1)


def it_lever(s):
    s.rect(44, 24, 12, 70, "#8e969c", rx=3)
    s.circle(50, 22, 12, "#c03030")
    s.rect(36, 86, 28, 10, "#5a6068", rx=2)


def it_cable(s):
    s.path("M14,80 C10,30 60,20 50,50 C40,80 90,80 86,26", stroke="#1a1a1a", sw=8)
    s.path("M14,80 C10,30 60,20 50,50 C40,80 90,80 86,26", stroke="#4a4a4a", sw=3)
    s.rect(78, 10, 16, 18, "#c9a24a", rx=2)
    s.rect(81, 4, 4, 8, "#c9a24a", rx=0, sw=1)
    s.rect(87, 4, 4, 8, "#c9a24a", rx=0, sw=1)
    s.rect(6, 78, 16, 16, "#202020", rx=2)


def it_bag(s):
    s.path("M32,40 Q50,6 68,40", stroke="#5a2a1a", sw=6)
    s.path("M10,40 L90,40 L82,92 L18,92 Z", "#a04a3a", shade=True)
    s.rect(10, 38, 80, 12, "#8a3a2a", rx=3)
    s.rect(44, 42, 12, 12, "#c9a24a", rx=2)


def it_paper(s):
    paper(s, 18, 8, 64, 86, rot=-6)
    s.group("rotate(-6 50 51)")
    for r in range(3):
        staff(s, 24, 22 + r * 24, 52, 3.2)
        for i in range(4):
            note(s, 32 + i * 12, 28 + r * 24 - (i % 3) * 3, r=2.4)
    s.end()


def it_keys(s):
    s.circle(30, 30, 16, "#c9a24a", sw=2)
    s.circle(30, 30, 8, "#3a2a1a", shade=False)
    for i, (a, c) in enumerate([(20, "#c9a24a"), (45, "#b8b8c0"), (70, "#d08a4a")]):
        s.group(f"rotate({a - 45} 30 30)")
        s.rect(40, 26, 50, 8, c, rx=2)
        s.rect(78, 34, 6, 10, c, rx=1, sw=1)
        s.rect(68, 34, 5, 7, c, rx=1, sw=1)
        s.end()


def it_key(s):
    s.circle(24, 50, 18, "#c9a24a", sw=2)
    s.circle(24, 50, 8, "#3a2a1a", shade=False)
    s.rect(40, 45, 54, 10, "#c9a24a", rx=2)
    s.rect(80, 55, 8, 16, "#c9a24a", rx=1)
    s.rect(66, 55, 7, 11, "#c9a24a", rx=1)


def it_sensor(s):
    s.circle(50, 50, 40, "#8e969c", sw=2)
    s.circle(50, 50, 28, "#30c0e0")
    s.circle(42, 42, 8, "#c8f4ff", shade=False, stroke=None)
    for i in range(3):
        s.path(f"M{50 - 12 - i * 8},{16 - i * 4} Q50,{4 - i * 6} {50 + 12 + i * 8},{16 - i * 4}",
               stroke="#30c0e0", sw=2)


def it_mobile(s):
    s.rect(28, 6, 44, 88, "#2a2a30", rx=8, sw=2)
    s.rect(33, 14, 34, 62, "#70c0e8", rx=2)
    s.circle(50, 84, 4, "#5a5a60")
    s.label(50, 40, T.PAD_CODES[0], size=10, c="#102030")
    s.label(50, 56, T.PAD_CODES[1], size=10, c="#102030")


ITEM_DRAW = {1: it_rake, 2: it_lever, 3: it_cable, 4: it_bag, 5: it_paper, 6: it_keys, 7: it_key,
             8: it_key, 9: it_key, 10: it_key, 11: it_sensor, 12: it_key, 13: it_mobile}


def fit(s, w, h, fn, pad=6):
    k = min(w - 2 * pad, h - 2 * pad) / 100
    s.group(f"translate({(w - 100 * k) / 2:.1f},{(h - 100 * k) / 2:.1f}) scale({k:.3f})")
    fn(s)
    s.end()


@drawer("Ep4Slot", "Ep4ItemBox", "Ep4Flight")
def item_pic(s, w, h, n, P):
    s.rect(2, 2, w - 4, h - 4, "#efe2c0", rx=8, stroke="#5a4634", sw=2, op=0.92)
    if n.startswith("item"):
        fit(s, w, h, ITEM_DRAW[int(n[4:])], pad=max(6, w // 10))


# Items at their close-up size
def big(fn, rot=0):
    def d(s, w, h, n, P):
        if rot:
            s.group(f"rotate({rot} {w / 2} {h / 2})")
        k = min(w, h)
        s.group(f"translate({(w - k) / 2:.1f},{(h - k) / 2:.1f}) scale({k / 100:.3f})")
        fn(s)
        s.end()
        if rot:
            s.end()
    return d


def stretched(fn):
    def d(s, w, h, n, P):
        s.group(f"scale({w / 100:.3f},{h / 100:.3f})")
        fn(s)
        s.end()
    return d


DRAW.update({
    "Ep4RakeBig": stretched(it_rake), "Ep4LeverBig": stretched(it_lever),
    "Ep4CableBig": stretched(it_cable), "Ep4KeysBig": stretched(it_keys),
    "Ep4SensorBig": big(it_sensor), "Ep4KeyBig": stretched(it_key),
    "Ep4BagPaper": stretched(it_paper), "Ep4RakeWork": stretched(it_rake),
})



# ---------------------------------------------------------------------------------------------
# Close-ups of the cellar

def cu_back_cellar(s, w, h, n, P):
    stone_wall(s, 0, 0, w, h * 0.72, P["wall"], rows=5)
    s.rect(0, h * 0.72, w, h * 0.28, P["floor"], rx=0, stroke=None)
    s.line(0, h * 0.72, w, h * 0.72, INK, 2)
    s.rect(0, 0, w, h, "#000000", rx=0, stroke=None, shade=False, op=0.15)


def cu_back_music(s, w, h, n, P):
    s.rect(0, 0, w, h, P["wall"], rx=0, stroke=None)
    for x in range(0, w, 40):
        s.line(x, 0, x, h, darken(P["wall"], 0.15), 6)
    s.rect(0, h * 0.75, w, h * 0.25, "#4a2a1a", rx=0)
    s.rect(0, 0, w, h, "#000000", rx=0, stroke=None, shade=False, op=0.12)


for _k in range(1, 8):
    DRAW[f"Ep4Cu{_k}Back"] = cu_back_cellar
for _k in range(8, 15):
    DRAW[f"Ep4Cu{_k}Back"] = cu_back_music


@drawer("Ep4Cu6Back")
def cu6_back(s, w, h, n, P):
    cu_back_cellar(s, w, h, n, P)
    s.rect(40, 200, w - 80, 22, P["wood"], rx=2)
    s.poly([(70, 222), (110, 222), (70, 262)], darken(P["wood"], 0.2))
    s.poly([(w - 70, 222), (w - 110, 222), (w - 70, 262)], darken(P["wood"], 0.2))
    s.rect(60, 150, 60, 50, "#6a5040", rx=3)
    s.rect(430, 160, 70, 40, "#7a7060", rx=3)


@drawer("Ep4ChestLid")
def chest_lid(s, w, h, n, P):
    s.rect(2, 2, w - 4, h - 4, "#8a5c34", rx=6)
    s.rect(2, h - 14, w - 4, 10, "#4a4038", rx=1)
    s.rect(w / 2 - 16, h - 20, 32, 18, "#c9a24a", rx=3)


@drawer("Ep4ChestBody")
def chest_body(s, w, h, n, P):
    s.shadow(6, h - 12, w - 12, 14)
    s.rect(4, 4, w - 8, h - 10, "#7a5230", rx=4)
    s.rect(10, 8, w - 20, 30, "#1a120a", rx=2, shade=False)
    for x in (40, w - 50):
        s.rect(x, 4, 10, h - 10, "#4a4038", rx=1)


@drawer("Ep4Sack")
def sack(s, w, h, n, P):
    s.path(f"M10,{h - 6} Q0,{h * 0.3} {w * 0.3},{h * 0.15} Q{w / 2},0 {w * 0.7},{h * 0.15} "
           f"Q{w},{h * 0.3} {w - 10},{h - 6} Z", "#b09060", shade=True)
    s.path(f"M{w * 0.3},{h * 0.4} Q{w / 2},{h * 0.5} {w * 0.7},{h * 0.35}", stroke="#7a6040",
           sw=2)


@drawer("Ep4Grate")
def grate(s, w, h, n, P):
    s.ellipse(w / 2, h / 2, w / 2 - 2, h / 2 - 2, "#3a3836")
    for i in range(9):
        x = 24 + i * (w - 48) / 8
        s.line(x, 14, x, h - 14, "#8e969c", 5)
    if n == "clogged":
        for i in range(10):
            s.ellipse(30 + (i * 37) % (w - 60), 30 + (i * 23) % (h - 60), 16, 8,
                      ["#7a6a2a", "#5a6a2a", "#8a5a2a"][i % 3], sw=1)


@drawer("Ep4DrainHole")
def drain_hole(s, w, h, n, P):
    s.ellipse(w / 2, h / 2, w / 2 - 2, h / 2 - 2, "#2a2826")
    s.ellipse(w / 2, h / 2 + 4, w / 2 - 18, h / 2 - 14, "#050505", shade=False)


@drawer("Ep4Leaves")
def leaves(s, w, h, n, P):
    for i in range(12):
        s.ellipse(15 + (i * 41) % (w - 30), 15 + (i * 29) % (h - 30), 18, 9,
                  ["#7a6a2a", "#5a6a2a", "#8a5a2a"][i % 3], sw=1)


@drawer("Ep4DrainLever")
def drain_lever(s, w, h, n, P):
    s.rect(w / 2 - 6, 20, 12, h - 30, "#8e969c", rx=3)
    s.circle(w / 2, 18, 14, "#c03030")
    s.rect(2, h - 16, w - 4, 14, "#4a4038", rx=3)


@drawer("Ep4DrainWater")
def drain_water(s, w, h, n, P):
    top = 40 if n == "deep" else 190
    s.rect(0, top, w, h - top, P["water"], rx=0, stroke=None, op=0.55)
    for i in range(6):
        s.ellipse(50 + i * 90, top + 20, 30, 4, "#d0f0ff", shade=False, stroke=None, op=0.4)


@drawer("Ep4FloorClue")
def floor_clue(s, w, h, n, P):
    # Eight floor tiles; four of them carry the safe's signs, numbered 1 to 4 by dots.
    s.rect(0, 0, w, h, "#5a5046", rx=0, stroke=None)
    order = T.SAFE_SIGNS
    for i in range(4):
        for r in range(2):
            x, y = 20 + i * 132, 20 + r * 124
            s.rect(x, y, 124, 116, "#7a6e60", rx=3, sw=2)
    for i, k in enumerate(order):
        x, y = 20 + i * 132, 20 + 124
        s.rect(x + 6, y + 6, 112, 104, "#8a7e70", rx=3, sw=1)
        sign(s, k, x + 62, y + 62, 34)
        for d in range(i + 1):
            s.circle(x + 62 - i * 8 + d * 16, y + 16, 5, "#f4e7c5", sw=1)
    s.label(w / 2, 100, "1  \u2192  2  \u2192  3  \u2192  4", size=26, c="#2a2018", op=0.5)
    if n != "dry":
        s.rect(0, 0, w, h, P["water"], rx=0, stroke=None, op=0.85 if n == "wet" else 0.55)
        for i in range(8):
            s.ellipse(40 + i * 70, 60 + (i % 3) * 70, 34, 6, "#d0f0ff", shade=False, stroke=None,
                      op=0.4)


@drawer("Ep4SafeCover")
def safe_cover(s, w, h, n, P):
    s.rect(2, 2, w - 4, h - 4, "#5a6470", rx=8)
    for i in range(6):
        s.circle(20 + i * ((w - 40) / 5), 16, 4, "#8e969c", sw=1)
        s.circle(20 + i * ((w - 40) / 5), h - 16, 4, "#8e969c", sw=1)
    s.rect(w / 2 - 40, h / 2 - 12, 80, 24, "#3a4048", rx=4)


@drawer("Ep4SafeFront")
def safe_front(s, w, h, n, P):
    s.rect(2, 2, w - 4, h - 4, "#3a4048", rx=8)
    if n == "open":
        s.rect(20, 16, w - 40, h - 32, "#101214", rx=4, shade=False)
        s.rect(20, h - 40, w - 40, 24, "#2a2e34", rx=2)
    else:
        s.rect(20, 16, w - 40, h - 32, "#6a7480", rx=6)


@drawer("Ep4SignWheel")
def sign_wheel(s, w, h, n, P):
    s.rect(2, 2, w - 4, h - 4, "#d8d0b8", rx=6, sw=2)
    s.rect(2, 2, w - 4, 14, "#9a9080", rx=6, stroke=None, op=0.6)
    s.rect(2, h - 16, w - 4, 14, "#9a9080", rx=6, stroke=None, op=0.6)
    sign(s, int(n[1:]), w / 2, h / 2, min(w, h) * 0.3)


@drawer("Ep4DigitWheel")
def digit_wheel(s, w, h, n, P):
    s.rect(2, 2, w - 4, h - 4, "#efe6d0", rx=6, sw=2)
    s.rect(2, 2, w - 4, 14, "#b0a890", rx=6, stroke=None, op=0.6)
    s.rect(2, h - 16, w - 4, 14, "#b0a890", rx=6, stroke=None, op=0.6)
    s.label(w / 2, h / 2 + 14, n[1:], size=40, c="#2a1d05")


@drawer("Ep4StepBtn")
def step_btn(s, w, h, n, P):
    hand_key(s, 2, 2, w - 4, h - 4, "#4a6a9a", n == "up")
    s.poly([(w / 2 - 8, h / 2 + 4 + (n != "up") * 3), (w / 2 + 8, h / 2 + 4 + (n != "up") * 3),
            (w / 2, h / 2 - 6 + (n != "up") * 3)], "#f4ecd8", sw=1)


@drawer("Ep4LockBtn")
def lock_btn(s, w, h, n, P):
    s.circle(w / 2, h / 2, w / 2 - 3, "#c9a24a", sw=2)
    s.circle(w / 2, h / 2, w / 2 - 12, "#8a6a2a")
    if n == "open":
        s.path(f"M{w / 2 - 10},{h / 2 - 2} L{w / 2 - 10},{h / 2 - 14} A10,10 0 0 1 "
               f"{w / 2 + 10},{h / 2 - 14}", stroke="#f4ecd8", sw=4)
    else:
        s.path(f"M{w / 2 - 10},{h / 2 - 2} L{w / 2 - 10},{h / 2 - 10} A10,10 0 0 1 "
               f"{w / 2 + 10},{h / 2 - 10} L{w / 2 + 10},{h / 2 - 2}", stroke="#f4ecd8", sw=4)
    s.rect(w / 2 - 13, h / 2 - 2, 26, 18, "#f4ecd8", rx=3, sw=1.5)


@drawer("Ep4Slide1")
def slide1(s, w, h, n, P):
    paper(s, 2, 2, w - 4, h - 4)
    for i, k in enumerate(T.SAFE_SIGNS):
        sign(s, k, 24 + i * 34, h / 2, 12, sw=1)


@drawer("Ep4Winch")
def winch(s, w, h, n, P):
    s.rect(20, 10, w - 40, h - 20, "#5a6068", rx=12)
    s.circle(w / 2, h / 2, 70, "#7a8088")
    s.circle(w / 2, h / 2, 50, "#4a5058")
    for i in range(8):
        a = i * math.pi / 4
        s.line(w / 2 + 50 * math.cos(a), h / 2 + 50 * math.sin(a), w / 2 + 70 * math.cos(a),
               h / 2 + 70 * math.sin(a), "#2a2e34", 5)
    s.circle(w / 2, h / 2, 16, "#1a1c20")
    s.path(f"M{w / 2 + 70},{h / 2} L{w - 26},{h / 2} L{w - 26},{h - 10}", stroke="#3a3a3a", sw=6)


@drawer("Ep4WinchLever")
def winch_lever(s, w, h, n, P):
    s.rect(w / 2 - 6, 14, 12, h - 20, "#8e969c", rx=3)
    s.circle(w / 2, 14, 12, "#c03030")


@drawer("Ep4ControlBox")
def control_box(s, w, h, n, P):
    s.rect(20, 6, 520, 268, "#4a5058", rx=10)
    # The code screen, the state lamp and word under it, the cable socket and the phone cradle.
    s.rect(240, 24, 230, 80, "#101820", rx=6)
    lamp = {"off": "#402020", "cable": "#a03030", "mobile": "#c07020", "on": "#d0c020",
            "second": "#a0d030", "open": "#30e060"}[n]
    s.circle(500, 64, 14, lamp)
    s.label(250, 134, {"off": "OFF", "cable": "OFF", "mobile": "READY", "on": "CODE 1",
                       "second": "CODE 2", "open": "OPEN"}[n], size=18, c=lamp, anchor="start")
    s.rect(244, 196, 90, 48, "#2a2e34", rx=4)
    s.rect(254, 206, 70, 28, "#0a0a0a", rx=2, shade=False)
    s.rect(362, 140, 96, 130, "#2a2e34", rx=8)
    s.rect(372, 150, 76, 110, "#1a1c20", rx=6, shade=False)
    if n in ("off", "cable", "mobile"):
        s.rect(36, 30, 194, 230, "#3a4048", rx=6, op=0.95)
        s.label(133, 160, "\u26a1", size=48, c="#8a9098")


@drawer("Ep4CableEnd")
def cable_end(s, w, h, n, P):
    s.path(f"M0,{h - 10} C{w * 0.3},{h} {w * 0.5},{h * 0.2} {w * 0.7},{h * 0.3}", stroke="#1a1a1a",
           sw=8)
    s.rect(w * 0.62, h * 0.1, w * 0.3, h * 0.45, "#c9a24a", rx=3)


@drawer("Ep4MobileDocked")
def mobile_docked(s, w, h, n, P):
    s.group(f"scale({w / 100:.3f},{h / 100:.3f})")
    it_mobile(s)
    s.end()


for _d in range(10):
    DRAW[f"Ep4PadKey{_d}"] = (lambda d: lambda s, w, h, n, P: hand_key(
        s, 1, 1, w - 2, h - 2, "#3a3e46", n == "up", str(d)))(_d)
DRAW["Ep4PadClear"] = lambda s, w, h, n, P: hand_key(s, 1, 1, w - 2, h - 2, "#a03030",
                                                     n == "up", "\u2190", size=20)
DRAW["Ep4PadEnter"] = lambda s, w, h, n, P: hand_key(s, 1, 1, w - 2, h - 2, "#2a8a40",
                                                     n == "up", "OK", size=16)


# ---------------------------------------------------------------------------------------------
# Close-ups of the music room: the stand and its papers, the typewriter, the lock box, the
# cupboard, the chest of keyholes and the machine's key slot

PAPER_MARKS = T.PAPER_MARKS  # the six notes the papers mark, two a paper


@drawer("Ep4Stand")
def stand(s, w, h, n, P):
    s.rect(w / 2 - 6, 200, 12, 80, "#2a2a2e", rx=2)
    s.poly([(50, 10), (w - 50, 10), (w - 30, 200), (30, 200)], "#3a3a40")
    s.rect(20, 196, w - 40, 14, "#1a1a1e", rx=2)


@drawer("Ep4StandPaper")
def stand_paper(s, w, h, n, P):
    k = {"fly": 0.55, "near": 0.8, "placed": 1.0}[n]
    pw, ph = w * k, h * k
    x, y = (w - pw) / 2, (h - ph) / 2
    paper(s, x, y, pw, ph, rot=(1 - k) * 30)
    for r in range(4):
        staff(s, x + 8, y + 16 + r * ph / 4.5, pw - 16, 3 * k)


def read_paper(g):
    def d(s, w, h, n, P):
        if n == "folded":
            paper(s, w * 0.2, h * 0.35, w * 0.6, h * 0.4, rot=-4)
            staff(s, w * 0.25, h * 0.45, w * 0.5, 3)
            s.label(w / 2, h * 0.7, str(g), size=16, c="#5a4a3a")
            return
        if n == "half":
            paper(s, w * 0.1, h * 0.15, w * 0.8, h * 0.7, rot=-2)
            for r in range(3):
                staff(s, w * 0.15, h * 0.25 + r * 30, w * 0.7, 4)
            return
        paper(s, 2, 2, w - 4, h - 4)
        s.label(w / 2, 22, f"{g}", size=16, c="#5a4a3a")
        for r in range(3):
            staff(s, 10, 40 + r * 50, w - 20, 5)
            for i in range(5):
                note(s, 22 + i * 26, 60 + r * 50 - (i * 7 + r * 5) % 14, r=3.5)
        # The two marked notes: circled, with the key's letter under and its order above.
        for j, (ch, order) in enumerate(PAPER_MARKS[g]):
            x = 40 + j * 70
            s.circle(x, 112, 22, "none", shade=False, stroke="#c02020", sw=3)
            note(s, x - 3, 116, "#c02020", r=4)
            s.circle(x + 22, 84, 10, "#c02020", sw=1)
            s.label(x + 22, 89, str(order), size=13, c="#ffffff")
            s.label(x, 168, ch, size=30, c="#c02020")
    return d


for _g in range(1, 4):
    DRAW[f"Ep4ReadPaper{_g}"] = read_paper(_g)


@drawer("Ep4Typewriter")
def typewriter(s, w, h, n, P):
    s.rect(20, 70, w - 40, h - 80, "#2a2a2a", rx=20)
    s.rect(40, 40, w - 80, 40, "#3a3a3a", rx=12)
    s.rect(10, 46, 36, 24, "#5a5a5a", rx=6)
    s.rect(w - 46, 46, 36, 24, "#5a5a5a", rx=6)
    lines = {"cold": 0, "ready": 0, "print1": 1, "print2": 2, "print3": 3}[n]
    paper(s, 180, 2, 200, 62)
    for i in range(lines):
        s.line(196, 14 + i * 10, 280 + i * 20, 14 + i * 10, "#2a2a2a", 2)
    if n == "cold":
        s.rect(20, 70, w - 40, h - 80, "#000000", rx=20, stroke=None, shade=False, op=0.2)


def type_key(ch):
    return lambda s, w, h, n, P: hand_key(s, 1, 1, w - 2, h - 2, "#1e1e1e", n == "up", ch,
                                          lc="#f4ecd8", size=16)


for _ch in T.LETTERS:
    DRAW[f"Ep4TypeKey{_ch}"] = type_key(_ch)


@drawer("Ep4LoadMc")
def load_mc(s, w, h, n, P):
    paper(s, 2, 2, w - 4, h - 4)
    if n == "done":
        s.label(w / 2, h / 2 + 11, " ".join(map(str, T.LOCK_DIGITS)), size=28, c="#1a1a1a")
        return
    typed = int(n[1:])
    for i in range(6):
        s.circle(18 + i * 23, h / 2, 8, "#2a2a2a" if i < typed else "#e8e0c8", sw=1.2)


@drawer("Ep4Slide4")
def slide4(s, w, h, n, P):
    paper(s, 2, 2, w - 4, h - 4)
    s.label(w / 2, h / 2 + 8, " ".join(T.TYPED_LETTERS), size=20, c="#c02020")


@drawer("Ep4Slide5")
def slide5(s, w, h, n, P):
    paper(s, 2, 2, w - 4, h - 4)
    s.label(w / 2, h / 2 + 10, " ".join(map(str, T.LOCK_DIGITS)), size=26, c="#1a1a1a")


@drawer("Ep4LockBox")
def lock_box(s, w, h, n, P):
    s.rect(30, 30, w - 60, h - 40, "#6a4428", rx=10)
    s.rect(30, 30, w - 60, 20, "#7a5230", rx=8)
    if n == "open":
        s.rect(50, 60, w - 100, h - 90, "#1a100a", rx=6, shade=False)
        s.poly([(30, 30), (w - 30, 30), (w - 60, 0), (60, 0)], "#8a5a34")
    else:
        s.rect(50, 50, 420, 110, "#3a2414", rx=6)
        if n == "shut":
            s.rect(50, 50, 420, 110, "#5a3420", rx=6)
            s.circle(260, 105, 20, "#c9a24a")


@drawer("Ep4CupboardDoor")
def cupboard_door(s, w, h, n, P):
    s.rect(2, 2, w - 4, h - 4, "#1a100a", rx=4, shade=False)
    for y in (90, 170):
        s.rect(8, y, w - 16, 8, "#4a2a1a", rx=1)
    frac = {"shut": 1.0, "ajar": 0.6, "open": 0.15}[n]
    dw = (w / 2 - 4) * frac
    s.rect(4, 4, dw, h - 8, "#6a4428", rx=3)
    s.rect(w - 4 - dw, 4, dw, h - 8, "#6a4428", rx=3)
    if n == "shut":
        s.circle(w / 2 - 12, 220, 6, "#c9a24a")
        s.circle(w / 2 + 12, 220, 6, "#c9a24a")


@drawer("Ep4BoardLock")
def board_lock(s, w, h, n, P):
    s.rect(2, 2, w - 4, h - 4, "#2a2420", rx=6, sw=2)
    grid5(s, 12, 12, (w - 24) / 5, [1, 5, 12, 21], on="#e8c060", off="#4a4030")
    s.rect(2, 2, w - 4, h - 4, "none", rx=6, shade=False, stroke="#c9a24a", sw=3)


@drawer("Ep4Chest")
def chest_big(s, w, h, n, P):
    s.shadow(40, h - 20, w - 80, 18)
    s.rect(40, 20, w - 80, h - 40, "#7a5230", rx=8)
    s.rect(40, 20, w - 80, 16, "#4a4038", rx=4)
    if n == "open":
        s.rect(60, 40, w - 120, h - 90, "#1a120a", rx=4, shade=False)
    else:
        s.rect(40, 150, w - 80, 12, "#4a4038", rx=1)


@drawer("Ep4Keyhole")
def keyhole(s, w, h, n, P):
    s.rect(2, 2, w - 4, h - 4, "#c9a24a", rx=8, sw=2)
    s.circle(w / 2, h * 0.38, 11, "#111", shade=False)
    s.poly([(w / 2 - 6, h * 0.42), (w / 2 + 6, h * 0.42), (w / 2 + 9, h * 0.72),
            (w / 2 - 9, h * 0.72)], "#111")
    if n != "empty":
        rot = {"in1": 0, "in": 0, "turn1": 45, "turned": 90}[n]
        s.group(f"rotate({rot} {w / 2} {h * 0.4})")
        s.rect(w / 2 - 4, h * 0.4 - (26 if n != "in1" else 40), 8, 30, "#b8b8c0", rx=2)
        s.circle(w / 2, h * 0.4 - (30 if n != "in1" else 44), 9, "#b8b8c0")
        s.end()


def hole_mark(i):
    return lambda s, w, h, n, P: (s.rect(2, 2, w - 4, h - 4, "#3a2a1a", rx=4),
                                  mark(s, i, w / 2, h / 2, h * 0.36))


def tray_key(i):
    def d(s, w, h, n, P):
        s.rect(w / 2 - 4, 36, 8, h - 44, "#b8b8c0", rx=2)
        for j in range(2):
            s.rect(w / 2 + 4, h - 26 + j * 10, 8, 6, "#b8b8c0", rx=1, sw=1)
        s.circle(w / 2, 20, 18, "#b8b8c0")
        mark(s, i, w / 2, 20, 11)
    return d


for _i in range(1, 6):
    DRAW[f"Ep4HoleMark{_i}"] = hole_mark(_i)
    DRAW[f"Ep4TrayKey{_i}"] = tray_key(_i)


@drawer("Ep4Slide6")
def slide6(s, w, h, n, P):
    paper(s, 2, 2, w - 4, h - 4)
    for i in range(1, 6):
        mark(s, i, 18 + (i - 1) * 28, h / 2, 10)


@drawer("Ep4KeySlot")
def key_slot(s, w, h, n, P):
    s.rect(10, 10, w - 20, h - 20, "#7a4a2a", rx=14)
    s.circle(w / 2, h / 2, 70, "#c9a24a")
    s.circle(w / 2, h / 2, 56, "#5a3422")
    s.rect(w / 2 - 10, h / 2 - 34, 20, 68, "#0a0a0a", rx=8, shade=False)
    if n != "empty":
        rot = 0 if n == "key" else 90
        s.group(f"rotate({rot} {w / 2} {h / 2})")
        s.rect(w / 2 - 8, h / 2 - 30, 16, 60, "#c9a24a", rx=3)
        s.circle(w / 2, h / 2 - 44, 22, "#c9a24a", sw=2)
        s.circle(w / 2, h / 2 - 44, 9, "#3a2a1a", shade=False)
        s.end()


@drawer("Ep4BagBack")
def bag_back(s, w, h, n, P):
    cu_back_music(s, w, h, n, MUSIC)
    s.rect(20, h * 0.62, w - 40, h * 0.2, "#5a3422", rx=6)
    s.rect(40, h * 0.82, 16, h * 0.18, "#4a2a1a", rx=2)
    s.rect(w - 56, h * 0.82, 16, h * 0.18, "#4a2a1a", rx=2)


@drawer("Ep4BagBig")
def bag_big(s, w, h, n, P):
    s.shadow(30, h - 16, w - 60, 16)
    if n == "shut":
        s.path(f"M{w * 0.32},{h * 0.35} Q{w / 2},{h * 0.02} {w * 0.68},{h * 0.35}",
               stroke="#5a2a1a", sw=10)
        s.path(f"M30,{h * 0.35} L{w - 30},{h * 0.35} L{w - 50},{h - 14} L50,{h - 14} Z",
               "#a04a3a", shade=True)
        s.rect(30, h * 0.33, w - 60, 24, "#8a3a2a", rx=6)
        s.rect(w / 2 - 16, h * 0.35, 32, 26, "#c9a24a", rx=4)
        return
    gap = {"opening": 20, "wide": 40, "open": 56}[n]
    s.path(f"M30,{h * 0.3} L{w - 30},{h * 0.3} L{w - 50},{h - 14} L50,{h - 14} Z", "#a04a3a",
           shade=True)
    s.ellipse(w / 2, h * 0.3, w / 2 - 30, gap, "#2a100a", shade=False)
    s.path(f"M30,{h * 0.3} Q{w / 2},{h * 0.3 - gap * 1.6} {w - 30},{h * 0.3}", "#8a3a2a",
           shade=True)


# ---------------------------------------------------------------------------------------------
# The board

@drawer("Ep4BoardBack")
def board_back(s, w, h, n, P):
    s.rect(0, 0, w, h, "#4d2c40", rx=0, stroke=None)
    for x in range(0, w, 40):
        s.line(x, 0, x, h, "#432638", 6)
    s.rect(0, 0, w, h, "#000000", rx=0, stroke=None, shade=False, op=0.25)


@drawer("Ep4BoardFrame")
def board_frame(s, w, h, n, P):
    s.rect(2, 2, w - 4, h - 4, "#5a3422", rx=10, sw=3)
    s.rect(20, 20, w - 40, h - 40, "#2a1a12", rx=4, shade=False)


@drawer("Ep4Cell")
def cell(s, w, h, n, P):
    s.rect(2, 2, w - 4, h - 4, "#3a2a1e", rx=4, sw=1.5)
    if n == "piece":
        s.circle(w / 2, h / 2, w * 0.34, "#d04a3a", sw=2)
        s.circle(w / 2 - 5, h / 2 - 5, w * 0.1, "#f4b0a0", shade=False, stroke=None)


@drawer("Ep4Lamp")
def lamp(s, w, h, n, P):
    s.circle(w / 2, h / 2, w / 2 - 3, "#f0e060" if n == "on" else "#3a3420", sw=2)
    if n == "on":
        s.circle(w / 2 - 5, h / 2 - 5, 5, "#ffffff", shade=False, stroke=None, op=0.7)


@drawer("Ep4Sheet")
def sheet(s, w, h, n, P):
    k = int(n[5:])
    # The tab at its left end (the part that shows at rest) and the card far to its right.
    s.rect(2, 40, T.SHEET_TAB - 4, 220, "#efe2c0", rx=8, sw=2)
    s.label(T.SHEET_TAB / 2, 70, "\u25c0", size=22, c="#5a4634")
    grid5(s, 12, 120, 9, T.STAGES[k - 1], on="#d04a3a", off="#c8b890", line="#5a4634")
    x0 = 480
    s.rect(x0, 10, 300, 280, "#efe2c0", rx=8, sw=2)
    s.label(x0 + 150, 40, f"Stage {k}", size=20, c="#5a4634")
    grid5(s, x0 + 38, 58, 45, T.STAGES[k - 1], on="#e8c060", off="#c8b890", line="#5a4634")


@drawer("Ep4SkipBtn", "Ep4NextBtn", "Ep4PrevBtn")
def blue_button(s, w, h, n, P):
    s.rect(1, 1, w - 2, h - 2, "#35507a", rx=8)


@drawer("Ep4CloseBtnText")
def red_button(s, w, h, n, P):
    s.rect(1, 1, w - 2, h - 2, "#7a3535", rx=8)


@drawer("Ep4InfoBtn")
def info_btn(s, w, h, n, P):
    s.circle(w / 2, h / 2, w / 2 - 2, "#35507a", sw=2)
    s.label(w / 2, h / 2 + 9, "i", size=26, c="#ffffff")


@drawer("Ep4CloseBtn")
def close_btn(s, w, h, n, P):
    s.rect(2, 2, w - 4, h - 4, "#7a3535", rx=8, sw=2)
    s.line(w / 2 - 9, h / 2 - 9, w / 2 + 9, h / 2 + 9, "#ffffff", 4)
    s.line(w / 2 + 9, h / 2 - 9, w / 2 - 9, h / 2 + 9, "#ffffff", 4)



# ---------------------------------------------------------------------------------------------
# Hint layers, hint pictures, pages and the film

@drawer("Ep4GlowRing")
def glow_ring(s, w, h, n, P):
    s.rect(3, 3, w - 6, h - 6, "none", rx=12, shade=False, stroke="#ffff60", sw=5)


@drawer("Ep4HandMark")
def hand_mark(s, w, h, n, P):
    s.poly([(2, h / 2 - 8), (w - 22, h / 2 - 8), (w - 22, 2), (w - 2, h / 2), (w - 22, h - 2),
            (w - 22, h / 2 + 8), (2, h / 2 + 8)], "#ffe040", sw=2)


@drawer("Ep4DropMark")
def drop_mark(s, w, h, n, P):
    s.poly([(w / 2 - 10, 2), (w / 2 + 10, 2), (w / 2 + 10, h / 2), (w / 2 + 22, h / 2),
            (w / 2, h - 2), (w / 2 - 22, h / 2), (w / 2 - 10, h / 2)], "#ffe040", sw=2)


def pad_picture(s, code, x, y):
    """The door's pad with a code's keys marked in order."""
    s.rect(x, y, 200, 200, "#4a5058", rx=10)
    keys = {str(n % 10): ((n - 1) % 3, (n - 1) // 3) for n in range(1, 10)}
    keys["0"] = (1, 3)
    for d, (c, r) in keys.items():
        kx, ky = x + 20 + c * 58, y + 14 + r * 46
        hit = d in code
        hand_key(s, kx, ky, 50, 38, "#c0a020" if hit else "#3a3e46", True, d,
                 lc="#1a1a1a" if hit else "#f4ecd8")
    for i, d in enumerate(code):
        c, r = keys[d]
        kx, ky = x + 20 + c * 58, y + 14 + r * 46
        s.circle(kx + 46, ky + 4, 9, "#c02020", sw=1)
        s.label(kx + 46, ky + 9, str(i + 1), size=12, c="#ffffff")
    s.label(x + 310, y + 110, " ".join(code), size=40, c="#1a1a1a")


@drawer("Ep4HintPicture")
def hint_picture(s, w, h, n, P):
    s.rect(2, 2, w - 4, h - 4, "#efe2c0", rx=12, sw=3)
    if n == "stages":
        for k in range(4):
            grid5(s, 22 + k * 118, 60, 20, T.STAGES[k], on="#e8c060", off="#c8b890",
                  line="#5a4634")
            s.label(72 + k * 118, 50, f"{k + 1}", size=18, c="#5a4634")
    elif n == "rules":
        grid5(s, 40, 40, 36, [7], on="#d04a3a", off="#c8b890", line="#5a4634")
        s.path("M120,120 Q160,80 190,120", stroke="#c02020", sw=4)
        s.poly([(186, 108), (198, 124), (180, 126)], "#c02020", sw=1)
        s.circle(310, 90, 22, "#d04a3a", sw=2)
        s.label(310, 150, "\u2192", size=40, c="#5a4634")
        grid5(s, 250, 170, 14, [7, 9, 17, 19], on="#e8c060", off="#c8b890", line="#5a4634")
        for k in range(4):
            s.circle(390 + k * 26, 190, 10, "#f0e060" if k == 0 else "#3a3420", sw=1.5)
    elif n == "signs":
        for i, k in enumerate(T.SAFE_SIGNS):
            s.rect(40 + i * 110, 60, 90, 120, "#d8d0b8", rx=8, sw=2)
            sign(s, k, 85 + i * 110, 120, 30)
            s.label(85 + i * 110, 210, str(i + 1), size=22, c="#5a4634")
    elif n == "code1":
        pad_picture(s, T.PAD_CODES[0], 30, 30)
    elif n == "code2":
        pad_picture(s, T.PAD_CODES[1], 30, 30)
    elif n == "keys":
        for g in range(1, 4):
            x = 24 + (g - 1) * 156
            paper(s, x, 40, 140, 180)
            staff(s, x + 10, 70, 120, 5)
            for j, (ch, order) in enumerate(PAPER_MARKS[g]):
                cx = x + 40 + j * 60
                s.circle(cx, 80, 16, "none", shade=False, stroke="#c02020", sw=3)
                s.label(cx, 160, ch, size=34, c="#c02020")
                s.circle(cx + 16, 120, 10, "#c02020", sw=1)
                s.label(cx + 16, 125, str(order), size=12, c="#ffffff")
    elif n == "digits":
        paper(s, 60, 40, 380, 80)
        s.label(250, 100, " ".join(map(str, T.LOCK_DIGITS)), size=44, c="#1a1a1a")
        for i, d in enumerate(map(str, T.LOCK_DIGITS)):
            s.rect(70 + i * 76, 140, 60, 90, "#efe6d0", rx=6, sw=2)
            s.label(100 + i * 76, 200, d, size=40, c="#2a1d05")
    elif n == "pairs":
        for i in range(1, 6):
            x = 30 + (i - 1) * 92
            s.rect(x + 10, 40, 60, 90, "#c9a24a", rx=8, sw=2)
            s.circle(x + 40, 74, 10, "#111", shade=False)
            s.rect(x + 10, 136, 60, 30, "#3a2a1a", rx=4)
            mark(s, i, x + 40, 151, 11)
            s.line(x + 40, 172, x + 40, 188, "#5a4634", 3)
            s.circle(x + 40, 206, 16, "#b8b8c0")
            mark(s, i, x + 40, 206, 10)
            s.rect(x + 36, 222, 8, 22, "#b8b8c0", rx=2)


@drawer("Ep4Page")
def page(s, w, h, n, P):
    s.rect(2, 2, w - 4, h - 4, "#2a2030", rx=12, stroke="#c9a24a", sw=3)
    if n == "phone":
        s.group(f"translate({w - 170},30) scale(1.5)")
        it_mobile(s)
        s.end()


@drawer("Ep4ReaderPage")
def reader_page(s, w, h, n, P):
    if n == "diary":
        s.rect(2, 2, w - 4, h - 4, "#7a2a2a", rx=14, sw=2)
        s.rect(16, 12, w - 32, h - 24, "#efe4c8", rx=4, sw=1)
        for y in range(60, h - 30, 26):
            s.line(36, y, w - 36, y, "#d0c4a8", 1)
    else:
        paper(s, 6, 6, w - 12, h - 12, "#f3ead2")
        s.circle(w / 2, h - 32, 20, "#b02a2a")  # the seal, between the page's buttons


@drawer("Ep4RoomFrame")
def room_frame(s, w, h, n, P):
    side = T.ROOM_LEFT + 2
    for x0 in (0, w - side):
        s.rect(x0, 0, side, h, "#2a1a12", rx=0, stroke=None)
        for i in range(4):
            s.line(x0 + 6 + i * 12, 0, x0 + 6 + i * 12, h, "#3a2618", 3)
    s.rect(side - 6, 0, 6, h, "#c9a24a", rx=0, stroke=None)
    s.rect(w - side, 0, 6, h, "#c9a24a", rx=0, stroke=None)


@drawer("Ep4ReaderBack", "Ep4Zoom4Back")
def reader_back(s, w, h, n, P):
    s.rect(0, 0, w, h, "#2a1822", rx=0, stroke=None)
    s.rect(0, 0, w, h, "#000000", rx=0, stroke=None, shade=False, op=0.3)
    for x in range(0, w, 40):
        s.line(x, 0, x, h, "#36202c", 6)


@drawer("Ep4TitleBack")
def title_back(s, w, h, n, P):
    s.rect(0, 0, w, h, "#2a1822", rx=0, stroke=None)
    for x in range(0, w, 40):
        s.line(x, 0, x, h, "#36202c", 6)
    staff(s, 60, 300, 680, 16, "#c9a24a")
    for i in range(10):
        note(s, 100 + i * 64, 300 + (i * 37) % 64, "#c9a24a", r=9)


@drawer("Ep4CutRoom")
def cut_room(s, w, h, n, P):
    s.add(f'<g transform="scale(1,{h / 300:.3f})">')
    room2(s, w, 300, "1", MUSIC)
    s.end()
    s.rect(0, 0, w, h, "#000000", rx=0, stroke=None, shade=False, op=0.25)


@drawer("Ep4CutMachine")
def cut_machine(s, w, h, n, P):
    s.group(f"scale({w / 160:.3f},{h / 180:.3f})")
    machine(s, 160, 180, "play" if n == "glow" else "done", MUSIC)
    s.end()
    if n == "glow":
        s.circle(w / 2, h / 2, w / 2, "#ffe9b0", shade=False, stroke=None, op=0.2)


@drawer("Ep4CutHero")
def cut_hero(s, w, h, n, P):
    s.circle(w / 2, 22, 16, "#e0b890")
    s.path(f"M{w / 2 - 16},18 Q{w / 2},-2 {w / 2 + 16},18", "#5a3a1a", sw=1)
    s.rect(w / 2 - 20, 40, 40, 60, "#3a6a8a", rx=10)
    s.rect(w / 2 - 18, 98, 14, 58, "#2a2a3a", rx=5)
    s.rect(w / 2 + 4, 98, 14, 58, "#2a2a3a", rx=5)
    s.rect(w / 2 - 30, 44, 12, 46, "#3a6a8a", rx=5)
    s.rect(w / 2 + 18, 44, 12, 46, "#3a6a8a", rx=5)


@drawer("Ep4CutNotes")
def cut_notes(s, w, h, n, P):
    for i in range(6):
        s.label(30 + i * 48, 50 + (i % 3) * 26, "\u266a\u266b"[i % 2], size=34, c="#ffe9b0")


@drawer("Ep4CutDawn")
def cut_dawn(s, w, h, n, P):
    s.rect(0, 0, w, h, "#f0b070", rx=0, stroke=None, shade=False)
    s.rect(0, 0, w, h * 0.5, "#f8d8a0", rx=0, stroke=None, shade=False, op=0.7)
    s.circle(w * 0.7, h * 0.62, 60, "#fff0c0", shade=False, stroke=None)
    s.rect(0, h * 0.62, w, h * 0.38, "#4a6a3a", rx=0, stroke=None)
    s.poly([(80, h * 0.62), (160, 80), (240, h * 0.62)], "#6a3f58")
    s.rect(100, h * 0.45, 120, h * 0.17, "#6a3f58", rx=0)
    s.rect(146, h * 0.5, 28, h * 0.12, "#e8d8a0", rx=0)


def draw(cls, name):
    w, h = cls["size"]
    right = cls["name"] in ROOM2
    s = Svg(w, h, right)
    P = MUSIC if right else CELLAR
    (DRAW.get(cls["name"]) or generic)(s, w, h, name, P)
    return s.text()


def main():
    made = 0
    if os.path.isdir(OUT):
        shutil.rmtree(OUT)  # pictures no table names any more go with it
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
