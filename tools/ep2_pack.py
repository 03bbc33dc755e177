#!/usr/bin/env python3
"""Writes episode 2's pack classes (content/QL_2/classes/scenes.json) from the tables below.

Episode 2 is an intro cutscene, a workshop ("main1", close-ups a1..a7), a cold laboratory
("main2", close-ups a8..a15), a two-stage path puzzle ("zoom51") and the closing scene, all in
the 800 x 480 design. Every object is drawn by its pictures, content/QL_2/art/<Class>/<name>.svg
(content/QL_2/draw_art.py draws them from these tables). Run it after changing a table and
commit both:

    python3 tools/ep2_pack.py
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from packgen import Pack, picture, place, rng  # noqa: E402
from packgen.contract import (CLOSE_BTN, CU_ORIGIN, PANEL_H, PANEL_W, PLAY, PLAY_Y,  # noqa: E402
                              closeup_containers, closeups_clip, cu_point, drag_hints,
                              free_hints, leave_glow, messages, play_screen, scene_glows,
                              title_screen)
from packgen import contract  # noqa: E402

OUTPUT = "content/QL_2/classes/scenes.json"
HEADER = "Made by tools/ep2_pack.py from its tables: change them there and run it again."
PACK = Pack()
cls, shape, deco, loc = PACK.cls, PACK.shape, PACK.deco, PACK.loc
pic = picture

HOLDER = "Ep2Holder"
EMPTY = 16  # the slot state that shows no item (the engine's LastFNo for this episode)
WINDOWS = 5  # the strip shows five slots at a time
CU_W, CU_H = 560, 280  # every close-up's state clip

# ---------------------------------------------------------------------------------------------
# The module's root, the engine clip and the holders the engine fills

# From episode 2 on, the game page covers its banner area, the top 60 pixels, over the episode:
# the whole play screen sits below it, at the scale that fills the rest of the screen's height,
# and what rests outside the play screen (the task strip's slide) stays out of sight.
BANNER = 60
PLAY_SCALE = (480 - BANNER) / 480
cls("QL_2", size=[800, 480], fill="#141a26", showName=False,
    comment="the module's root clip; its fill frames the play screen",
    children=[place("gamecontainer", "Ep2Engine", round(800 * (1 - PLAY_SCALE) / 2), BANNER,
                    scale=PLAY_SCALE, window=[0, 0, 800, 480])])
cls("Ep2Engine", binds="Rgamecontainer2", showName=False,
    children=[place("gameMc", "Ep2Scene")])
cls(HOLDER, showName=False, comment="a holder the engine fills")
shape("Ep2TitleBack", 800, 480, pic("1"), scripts={"1": "ignoreTaps"})
loc("Ep2TitleText", "Episode 2: The Cold Room", 800, 40, size=30, color="#ffd76e", bold=True)
cls("Ep2Shade", size=[800, 480], fill="#80000000", showName=False)

# Shared pieces
cls("Ep2Hotspot", size=[100, 100], fill="#00000000", stroke="#00000000", showName=False,
    handCursor=True, comment="a room spot that opens a close-up: invisible over its object")
shape("Ep2CloseBtn", 50, 40, pic("1"), handCursor=True)
cls("Ep2SparkHolder", showName=False, input="none", comment="the engine puts its spark here")
cls("Ep2CuTitle", textField=True, size=[440, 22], input="none",
    textStyle={"size": 14, "color": "#f4e7c5", "bold": True})
cls("Ep2Blocker", size=[100, 100], fill="#00000000", stroke="#00000000", showName=False,
    comment="a tap area that answers with a message")

# ---------------------------------------------------------------------------------------------
# Room "main1": the workshop (scene coordinates). Light from the lamp at the top left.

shape("Ep2Room1Back", 800, 300, pic("1"), input="none")
shape("Ep2Dust", 800, 300, pic("1"), input="none",
      comment="dust in the lamp's light; taps pass to what lies beneath")
# The box whose two lamps light as a2 and a3 are done; it opens from "a3" to "a4", with the
# "pull" cue at its frames 7 and 42.
BOX = {"a1": 1, "a2": 2, "a3": 3, "a4": 50}
shape("Ep2Box", 120, 100, pic({"1": "shut", "a2": "lamp1", "a3": "lamp2", "10": "lid1",
                               "25": "lid2", "40": "lid3", "a4": "open"}),
      states=BOX["a4"], labels={str(v): k for k, v in BOX.items()})
DOOR = {"a1": 1, "a2": 30}
shape("Ep2Door", 140, 210, pic({"1": "shut", "8": "ajar", "16": "half", "24": "wide",
                                "a2": "open"}),
      states=DOOR["a2"], labels={str(v): k for k, v in DOOR.items()})
shape("Ep2LeverRoom", 60, 20, pic("1"), input="none")
shape("Ep2Mc1", 100, 60, pic("1", a2="open"), states=2, labels={"2": "a2"},
      children=[place("oc1", "Ep2LeverRoom", 20, 8, states=2)])
shape("Ep2Mc2", 80, 110, pic("1", **{"2": "lever"}), states=2)
shape("Ep2Mc4", 110, 80, pic("1", **{"2": "solved"}), states=2)
shape("Ep2Mc5", 110, 80, pic("1", **{"2": "solved"}), states=2)
shape("Ep2Mc7", 130, 44, pic("1", **{"2": "open", "3": "deep"}), states=3)
shape("Ep2Rope", 30, 90, pic("1"), input="none")
shape("Ep2Cat", 64, 60, pic("1"), handCursor=True)
shape("Ep2Exit", 70, 60, pic("1"), handCursor=True, comment="the way to the other room")
shape("Ep2ExitBack", 70, 60, pic("1"), handCursor=True, comment="the way back")

HOTSPOTS1 = {
    1: (246, 272, 108, 68),   # the toolbox on the floor
    2: (176, 112, 88, 118),   # the lever slot on the wall
    3: (282, 52, 50, 110),    # the hatch in the ceiling and its rope
    4: (340, 106, 118, 88),   # the left screen
    5: (480, 106, 118, 88),   # the right screen
    6: (666, 150, 60, 74),    # the switch box behind the door
    7: (426, 296, 138, 50),   # the floor hatch
}
ROOM1 = [
    place("roomback", "Ep2Room1Back", 0, PLAY_Y, states=7),
    place("door", "Ep2Door", 626, 96, states=7),
    place("box", "Ep2Box", 40, 232, states=7),
    place("mc1", "Ep2Mc1", 250, 276, states=7),
    place("mc2", "Ep2Mc2", 180, 116, states=7),
    place("rope", "Ep2Rope", 292, 70, states=7),
    place("mc4", "Ep2Mc4", 344, 110, states=7),
    place("mc5", "Ep2Mc5", 484, 110, states=7),
    place("mc7", "Ep2Mc7", 430, 300, states=7),
    place("cato", "Ep2Cat", 160, 282, states=7),
    place("dust", "Ep2Dust", 0, PLAY_Y, states=7),
] + [place(f"mov{k}", "Ep2Hotspot", x, y, states=7, width=w, height=h)
     for k, (x, y, w, h) in HOTSPOTS1.items()] + [
    # Hidden until close-up a7 is done; its own name takes the player to the second room.
    place("main2", "Ep2Exit", 660, 236, states=7, visible=False),
]

# ---------------------------------------------------------------------------------------------
# Room "main2": the cold laboratory. Light from the window at the top right.

shape("Ep2Room2Back", 800, 300, pic("1"), input="none")
shape("Ep2HandleRoom", 40, 24, pic("1"), input="none")
shape("Ep2Mc8", 100, 110, pic("1", **{"2": "open"}), states=2,
      children=[place("oc2", "Ep2HandleRoom", 30, 60, states=2)])
shape("Ep2Mc9", 80, 80, pic("1", **{"2": "handle", "3": "turned"}), states=3)
shape("Ep2Water", 200, 40, pic("1"), input="none")
shape("Ep2HammerRoom", 60, 24, pic("1"), handCursor=True)
shape("Ep2GunRoom", 50, 24, pic("1"), input="none")
shape("Ep2Mc11", 90, 80, pic("1", **{"2": "broken"}), states=2,
      children=[place("oc4", "Ep2GunRoom", 20, 34, states="1-2")])
shape("Ep2CardRoom", 30, 20, pic("1"), input="none")
shape("Ep2Mc12", 90, 70, pic("1", **{"2": "cracked", "3": "broken"}), states=3,
      children=[place("oc5", "Ep2CardRoom", 30, 30, states="1-3")])
shape("Ep2Mc13", 80, 110, pic("1", **{"2": "on"}), states=2)
shape("Ep2LampPanelRoom", 90, 60, pic("1"), input="none")
EYE = {"a1": 1, "a2": 40}
shape("Ep2Eye", 140, 64, pic({"1": "shut", "10": "slit", "20": "half", "30": "open",
                              "a2": "lit"}),
      states=EYE["a2"], labels={str(v): k for k, v in EYE.items()}, input="none")
WATER1 = {"a1": 1, "a2": 30}
shape("Ep2Water1", 150, 180, pic({"1": "full", "10": "high", "20": "low", "a2": "empty"}),
      states=WATER1["a2"], labels={str(v): k for k, v in WATER1.items()}, input="none")
for _c in ("Ep2Box", "Ep2Door", "Ep2Eye", "Ep2Water1"):
    PACK.stop_at_labels(_c)
shape("Ep2Man", 90, 150, pic("1", **{"2": "awake"}), states=2, input="none")

HOTSPOTS2 = {
    8: (36, 116, 108, 118),    # the cabinet
    9: (168, 126, 88, 90),     # the valve socket
    10: (322, 282, 160, 60),   # the drained tank's floor
    11: (536, 116, 98, 88),    # the glass case
    12: (536, 246, 98, 80),    # the ice block
    13: (656, 104, 88, 118),   # the card terminal
    14: (656, 104, 88, 118),   # its screen, once the discs are matched
    15: (650, 246, 100, 70),   # the lamp panel
}
ROOM2 = [
    place("roomback", "Ep2Room2Back", 0, PLAY_Y, states=8),
    place("man", "Ep2Man", 356, 130, states=8),
    place("water1", "Ep2Water1", 326, 102, states=8),
    place("eye", "Ep2Eye", 330, 56, states=8),
    place("mc8", "Ep2Mc8", 40, 120, states=8),
    place("mc9", "Ep2Mc9", 172, 130, states=8),
    place("water", "Ep2Water", 300, 300, states=8),
    place("oc3", "Ep2HammerRoom", 380, 310, states=8),
    place("mc11", "Ep2Mc11", 540, 120, states=8),
    place("mc12", "Ep2Mc12", 540, 250, states=8),
    place("mc13", "Ep2Mc13", 660, 108, states=8),
    place("lamps", "Ep2LampPanelRoom", 655, 250, states=8),
    place("cato", "Ep2Cat", 250, 282, states=8),
] + [place(f"mov{k}", "Ep2Hotspot", x, y, states=8, width=w, height=h)
     for k, (x, y, w, h) in HOTSPOTS2.items()] + [
    place("main1", "Ep2ExitBack", 4, 250, states=8),
]
HOTSPOTS = {**HOTSPOTS1, **HOTSPOTS2}

# ---------------------------------------------------------------------------------------------
# Close-ups: the close-up clip `panell` (at y PLAY_Y) shows close-up k at state k ("a1".."a15").
# Coordinates below are the state clip's own (CU_W x CU_H at CU_ORIGIN of the close-up).


def state_clip(name, labels, children, title):
    """A close-up's state clip drawn over its backdrop picture `<name>Back`; every labelled
    state stops until the episode binds its own script. The backdrop takes the taps none of the
    objects take, so a tap anywhere on the picture reaches the state clip (its "tap on the
    clip" steps)."""
    shape(f"{name}Back", CU_W, CU_H + contract.TITLE_BAND, pic("1"), input="self")
    contract.state_clip(PACK, name, labels, children, title, CU_W, CU_H, f"{name}Back",
                        "Ep2CuTitle")
    PACK.stop_at_labels(name)


def staged(name, klass, x, y, spans, **kw):
    """One child shown through the parent's states in steps: spans [(first, last, own state)],
    each step a placement of its own at that state of `klass`."""
    return [place(name, klass, x, y, states=rng(a, b), initialState=s, **kw)
            for a, b, s in spans]


# a1: the toolbox; a tap lifts its lid ("s1") and shows the Lever ("a2").
CU1 = {"a1": 1, "s1": 4, "a2": 12}
shape("Ep2ToolboxLid", 240, 60, pic("1"), input="none")
shape("Ep2LeverBig", 180, 56, pic("1"), handCursor=True)
state_clip("Ep2Cu1", CU1, [
    place("lid", "Ep2ToolboxLid", 160, 110, states=rng(1, CU1["a2"]),
          # Lifted and tilted, its raised end still below the caption band.
          at={"4": {"y": 92, "rotation": -5}, "8": {"y": 76, "rotation": -9},
              "12": {"y": 62, "x": 150, "rotation": -12}}),
    place("oc1", "Ep2LeverBig", 190, 170, states=CU1["a2"]),
], "A toolbox on the floor")

# a2: the lever slot; the Lever goes in ("a1" to "a2"), then `t1` is pulled ("a2" to "a3").
CU2 = {"a1": 1, "ss": 3, "ss1": 10, "a2": 20, "a3": 50}
SLOT_POINT = (280, 150)  # the drop target of a2 and a13 (drag hint 11 marks it)
shape("Ep2SlotLever", 60, 150, pic("1"), input="none")
shape("Ep2PullLever", 60, 150, pic("1"), handCursor=True, origin=[30, 140])
state_clip("Ep2Cu2", CU2, [
    place("hit", "Ep2Blocker", 230, 70, states=1, width=100, height=160),
    place("spark", "Ep2SparkHolder", *SLOT_POINT, states=1),
    place("lever", "Ep2SlotLever", 250, -60, states=rng(2, CU2["a2"] - 1),
          at={"3": {"y": -30}, "6": {"y": 0}, "10": {"y": 30}, "14": {"y": 60}}),
    place("t1", "Ep2PullLever", 280, 210, states=rng(CU2["a2"], CU2["a3"]),
          at={"28": {"rotation": 20}, "36": {"rotation": 45}, "44": {"rotation": 70}}),
], "The lever slot")

# a3: the ceiling hatch and its rope ("s1" the pull).
CU3 = {"a1": 1, "s1": 5, "a2": 16}
shape("Ep2RopeBig", 40, 220, pic("1"), handCursor=True)
state_clip("Ep2Cu3", CU3, [
    place("hit", "Ep2Blocker", 200, 10, states=rng(1, CU3["a2"]), width=160, height=60),
    place("rope", "Ep2RopeBig", 260, 30, states=rng(1, CU3["a2"]),
          at={"5": {"y": 45}, "10": {"y": 60}, "16": {"y": 50}}),
], "A hatch in the ceiling")

# a4: the slide-into-column puzzle. Cells a1..a6 are the top row, a7..a12 the bottom row; a
# cell's states 1..5 are the five symbols, 6 an empty cell. The legend at the right shows which
# symbol goes under which.
CU4 = {"a1": 1, "a2": 10, "a3": 12}
CELL, CELL_GAP = 56, 6
shape("Ep2Symbol", CELL, CELL, pic({str(s): f"s{s}" for s in range(1, 7)}), states=6,
      handCursor=True, comment="a cell: symbols 1..5, 6 empty")
cells = []
for k in range(1, 13):
    col, row = (k - 1) % 6, (k - 1) // 6
    cells.append(place(f"a{k}", "Ep2Symbol", col * (CELL + CELL_GAP), row * (CELL + 40)))
cls("Ep2Board4", showName=False, children=cells)
shape("Ep2ScreenOff", 400, 200, pic("1"), input="none")
shape("Ep2Legend4", 110, 250, pic("1"), input="none",
      comment="the clue: each column's symbol over the one that belongs under it")
shape("Ep2Solved4", 400, 200, pic("1"), input="none")
state_clip("Ep2Cu4", CU4, [
    place("off", "Ep2ScreenOff", 20, 40, states=rng(1, CU4["a2"] - 1),
          at={"4": {"alpha": 0.7}, "7": {"alpha": 0.3}}),
    place("puz4", "Ep2Board4", 38, 66, states=CU4["a2"]),
    place("solved", "Ep2Solved4", 20, 40, states=CU4["a3"]),
    place("legend", "Ep2Legend4", 440, 16, states=rng(1, CU4["a3"])),
], "The left screen")

# a5: the six-tile swap puzzle. Tiles n1..n6 stand on rails joining the swap partners
# (1-4, 2-3, 3-4, 3-6, 4-5); a tile's states 1..6 show one to six pips. The chart beside the
# board shows the goal: 1, 6, 2, 5, 3, 4 from n1 to n6.
CU5 = {"a1": 1, "a2": 10, "a3": 20}
TILE = 70
SWAP_AT = {1: (250, 0), 2: (30, 90), 3: (140, 90), 4: (250, 90), 5: (360, 90), 6: (140, 180)}
shape("Ep2SwapTile", TILE, TILE, pic({str(s): f"p{s}" for s in range(1, 7)}), states=6,
      handCursor=True, comment="a tile: state n shows n pips")
shape("Ep2SwapRails", 440, 260, pic("1"), input="none")
cls("Ep2Board5", showName=False, children=[place("rails", "Ep2SwapRails", 0, 0)] +
    [place(f"n{k}", "Ep2SwapTile", x, y) for k, (x, y) in SWAP_AT.items()])
shape("Ep2SwapCover", 460, 270, pic("1"),
      comment="covers the board until the left screen is done")
shape("Ep2SwapChart", 110, 120, pic("1"), input="none",
      comment="the clue: the board with each tile's pips in its goal place")
shape("Ep2ScreenOff5", 460, 270, pic("1"), input="none")
state_clip("Ep2Cu5", CU5, [
    place("off", "Ep2ScreenOff5", 0, 5, states=rng(1, CU5["a2"] - 1),
          at={"4": {"alpha": 0.7}, "7": {"alpha": 0.3}}),
    place("puz", "Ep2Board5", 10, 10, states=rng(CU5["a2"], CU5["a3"])),
    place("hit", "Ep2SwapCover", 0, 5, states=CU5["a2"]),
    place("chart", "Ep2SwapChart", 448, 150, states=rng(1, CU5["a3"])),
], "The right screen")

# a6: the switch box behind the door ("s1" the click).
CU6 = {"a1": 1, "s1": 5, "a2": 14}
shape("Ep2Breaker", 80, 140, pic("1"), handCursor=True, origin=[40, 120])
state_clip("Ep2Cu6", CU6, [
    place("sw", "Ep2Breaker", 280, 220, states=rng(1, CU6["a2"]),
          at={"4": {"rotation": 30}, "8": {"rotation": 90}, "14": {"rotation": 150}}),
], "The switch box")

# a7: the floor hatch. It slides open ("ss"), shows the maze panel `zoom51` ("a3"), and once the
# path puzzle is solved opens the way down ("ss1", "a4").
CU7 = {"a1": 1, "ss": 4, "a2": 12, "a3": 14, "ss1": 18, "a4": 30}
shape("Ep2HatchLid", 380, 200, pic("1"), input="none")
shape("Ep2MazePanel", 200, 120, pic("1"), handCursor=True,
      comment="the entry to the path puzzle: a tap on it opens the scene of its name")
shape("Ep2HatchInner", 380, 200, pic("1", **{"2": "open"}), states=2, input="none")
state_clip("Ep2Cu7", CU7, [
    *staged("inner", "Ep2HatchInner", 90, 50, [(1, 17, 1), (18, CU7["a4"], 2)]),
    place("zoom51", "Ep2MazePanel", 180, 90, states=CU7["a3"]),
    place("lidc", "Ep2HatchLid", 90, 50, states=rng(1, CU7["a2"]),
          at={"4": {"x": 150}, "8": {"x": 260, "alpha": 0.7}, "12": {"visible": False}}),
    place("hit", "Ep2Blocker", 90, 50, states=1, width=380, height=200),
], "The floor hatch")

# a8: the cabinet with the Handle ("ss" the doors, "fix" at state 6).
CU8 = {"a1": 1, "ss": 3, "a2": 12}
shape("Ep2CabinetDoors", 300, 230, pic("1", **{"2": "ajar", "3": "open"}), states=3,
      input="none")
shape("Ep2HandleBig", 120, 70, pic("1"), handCursor=True)
state_clip("Ep2Cu8", CU8, [
    *staged("doors", "Ep2CabinetDoors", 130, 25, [(1, 3, 1), (4, 7, 2), (8, CU8["a2"], 3)]),
    place("oc2", "Ep2HandleBig", 220, 110, states=CU8["a2"]),
], "The cabinet")

# a9: the valve socket; the Handle goes in ("ss"), then turns ("ss1").
CU9 = {"a1": 1, "ss": 4, "a2": 12, "ss1": 15, "a3": 24}
VALVE_POINT = (280, 140)  # drag hint 12
shape("Ep2ValveHandle", 120, 70, pic("1"), handCursor=True, origin=[60, 35])
state_clip("Ep2Cu9", CU9, [
    place("hit", "Ep2Blocker", 210, 80, states=1, width=140, height=120),
    place("spark", "Ep2SparkHolder", *VALVE_POINT, states=1),
    place("handle", "Ep2ValveHandle", *VALVE_POINT, states=rng(2, CU9["a3"]), alpha=0.3,
          at={"6": {"alpha": 0.7}, "10": {"alpha": 1}, "15": {"rotation": 30},
              "19": {"rotation": 60}, "24": {"rotation": 90}}),
], "The valve socket")

# a10: the drained tank's floor, with the Hammer (no state clip).
shape("Ep2HammerBig", 150, 60, pic("1"), handCursor=True)
shape("Ep2FloorWater", 400, 60, pic("1"), input="none")

# a11: the glass case with the Gun; the Hammer breaks it ("ss", "ss1").
CU11 = {"a1": 1, "ss": 4, "ss1": 12, "a2": 20}
shape("Ep2Glass", 260, 170, pic("1", **{"2": "cracked", "3": "broken"}), states=3,
      input="none")
shape("Ep2GunBig", 160, 70, pic("1"), handCursor=True)
state_clip("Ep2Cu11", CU11, [
    place("oc4", "Ep2GunBig", 200, 120, states=CU11["a2"]),
    *staged("glass", "Ep2Glass", 150, 70, [(1, 7, 1), (8, 11, 2), (12, CU11["a2"], 3)]),
    place("hit", "Ep2Blocker", 150, 70, states=1, width=260, height=170),
    place("spark", "Ep2SparkHolder", 280, 150, states=1),
], "The glass case")

# a12: the ice block with the Access card; the Gun melts it ("ss", "ice" at state 25), the Hammer
# breaks it ("ss1", hammer at 49 and 55, "snow" at 61). Its warning lamp `mon` blinks.
CU12 = {"a1": 1, "ss": 4, "a2": 30, "ss1": 40, "a3": 70}
MON = {"a1": 1, "a2": 20}
shape("Ep2WarnLamp", 40, 40, pic({"1": "off", "10": "on"}), states=MON["a2"],
      labels={str(v): k for k, v in MON.items()}, input="none")
shape("Ep2IceBlock", 200, 170, pic({"1": "1", "2": "wet", "3": "cracked", "4": "split",
                                    "5": "broken"}), states=5, input="none")
shape("Ep2CardBig", 110, 70, pic("1"), handCursor=True)
state_clip("Ep2Cu12", CU12, [
    *staged("ice", "Ep2IceBlock", 40, 80, [(1, 11, 1), (12, CU12["a2"] - 1, 2),
                                           (CU12["a2"], 49, 3), (50, 69, 4),
                                           (CU12["a3"], CU12["a3"], 5)]),
    place("oc5", "Ep2CardBig", 85, 150, states=CU12["a3"]),
    place("mon", "Ep2WarnLamp", 20, 20, states=rng(1, CU12["a3"])),
    place("hit", "Ep2Blocker", 40, 80, states=rng(1, CU12["a2"]), width=200, height=170),
    place("spark", "Ep2SparkHolder", 140, 160, states=rng(1, CU12["a2"])),
], "The ice block")
# Beside the ice, a window into the tank: the man, its water, the valve's handle and the Hammer
# on its floor (children of the close-up's container, in its coordinates).
TANK_AT = (CU_ORIGIN[0] + 300, CU_ORIGIN[1] + 20)
shape("Ep2TankWindow", 240, 250, pic("1"), input="none")
shape("Ep2ManSmall", 80, 130, pic("1", **{"2": "awake"}), states=2, input="none")
shape("Ep2TankWater", 200, 170, pic("1"), input="none")
shape("Ep2PipeHandle", 60, 40, pic("1", **{"2": "turned"}), states=2, input="none")
shape("Ep2HammerSmall", 80, 32, pic("1"), handCursor=True)

# a13: the card terminal and its twin-disc puzzle. The card goes in ("ss", "ss1", "ss2"), the
# screen comes on ("a2"), the rings show ("a3"); four matched pairs solve it ("a4").
CU13 = {"a1": 1, "ss": 3, "ss1": 8, "ss2": 14, "a2": 20, "a3": 22, "a4": 24}
for d in range(1, 5):
    shape(f"Ep2Disc{d}", 44, 44, pic({"1": "dim", "2": "lit"}), states=2, handCursor=True,
          origin=[22, 22], comment="a disc: its sign matches the disc of the same number")
RING_R = 62
RING_SPOTS = [(0, -RING_R), (RING_R, 0), (0, RING_R), (-RING_R, 0)]
shape("Ep2Ring", 180, 180, pic("1"), origin=[90, 90], input="children",
      children=[place(f"s{k}", f"Ep2Disc{k}", *RING_SPOTS[k - 1]) for k in range(1, 5)])
# The second ring holds the same signs in another order, so no pair faces itself.
N_ORDER = [3, 1, 4, 2]
shape("Ep2Ring1", 180, 180, pic("1"), origin=[90, 90], input="children",
      children=[place(f"n{k}", f"Ep2Disc{k}", *RING_SPOTS[i]) for i, k in enumerate(N_ORDER)])
cls("Ep2Board13", showName=False, children=[place("cir", "Ep2Ring", 130, 130),
                                            place("cir1", "Ep2Ring1", 370, 130)])
shape("Ep2Terminal", 520, 260, pic("1", **{"2": "on", "3": "rings", "4": "solved"}),
      states=4, input="none")
shape("Ep2CardSlot", 120, 50, pic("1", **{"2": "card"}), states=2, input="none")
state_clip("Ep2Cu13", CU13, [
    *staged("screen", "Ep2Terminal", 20, 10, [(1, CU13["ss2"] - 1, 1),
                                              (CU13["ss2"], CU13["a3"] - 1, 2),
                                              (CU13["a3"], CU13["a4"] - 1, 3),
                                              (CU13["a4"], CU13["a4"], 4)]),
    *staged("slot", "Ep2CardSlot", SLOT_POINT[0] - 60, SLOT_POINT[1] - 25,
            [(1, CU13["ss"] - 1, 1), (CU13["ss"], CU13["a2"] - 1, 2)]),
    place("hit", "Ep2Blocker", SLOT_POINT[0] - 70, SLOT_POINT[1] - 40, states=1, width=140,
          height=80),
    place("spark", "Ep2SparkHolder", *SLOT_POINT, states=1),
    place("puz51", "Ep2Board13", 20, 10, states=rng(CU13["a3"], CU13["a4"])),
], "The card terminal")

# a14: the clue to the lamp code (no state clip): five strips, each lighting one more lamp, in
# the order 2, 1, 5, 3, 4.
shape("Ep2LampClue", CU_W, CU_H + contract.TITLE_BAND, pic("1"), input="none",
      comment="the lamp order: each row lights one more lamp")
LAMP_CODE = [2, 1, 5, 3, 4]

# a15: the lamp code. The selector `s1` shows a position 1..5 (state 6 is the wrap back to 1),
# `a1` steps it forward, `a2` back, `ent` lights the lamp at it.
CU15 = {"a1": 1, "a2": 10}
shape("Ep2Lamp", 60, 60, pic({"1": "off", "2": "on"}), states=2, input="none")
shape("Ep2Selector", 400, 40, pic({str(p): f"p{p}" for p in range(1, 6)} | {"6": "p1"}),
      states=6, input="none", comment="the pointer under the lamp of its position")
shape("Ep2KeyFwd", 80, 60, pic({"1": "up", "2": "down"}), states=2, handCursor=True)
shape("Ep2KeyBack", 80, 60, pic({"1": "up", "2": "down"}), states=2, handCursor=True)
shape("Ep2KeyEnter", 80, 60, pic({"1": "up", "2": "down"}), states=2, handCursor=True)
shape("Ep2LampCover", 500, 250, pic("1"),
      comment="the cover over the panel until the clue has been seen")
state_clip("Ep2Cu15", CU15, [
    *[place(f"n{p}", "Ep2Lamp", 80 + (p - 1) * 85, 40, states=rng(1, CU15["a2"]))
      for p in range(1, 6)],
    place("s1", "Ep2Selector", 70, 108, states=rng(1, CU15["a2"])),
    place("a2", "Ep2KeyBack", 120, 180, states=rng(1, CU15["a2"])),
    place("ent", "Ep2KeyEnter", 240, 180, states=rng(1, CU15["a2"])),
    place("a1", "Ep2KeyFwd", 360, 180, states=rng(1, CU15["a2"])),
    place("hit", "Ep2LampCover", 30, 20, states=1),
], "The lamp panel")

CLOSEUPS = {1: "Ep2Cu1", 2: "Ep2Cu2", 3: "Ep2Cu3", 4: "Ep2Cu4", 5: "Ep2Cu5", 6: "Ep2Cu6",
            7: "Ep2Cu7", 8: "Ep2Cu8", 9: "Ep2Cu9", 11: "Ep2Cu11", 12: "Ep2Cu12",
            13: "Ep2Cu13", 15: "Ep2Cu15"}
# The hint overlays left by a closed hint picture (a5, a13, a15), over the state clip.
shape("Ep2Slide2", 150, 110, pic("1"), input="none", comment="the swap puzzle's goal")
shape("Ep2Slide3", 150, 80, pic("1"), input="none", comment="the disc pairs")
shape("Ep2Slide4", 150, 60, pic("1"), input="none", comment="the lamp order")
closeup_containers(PACK, CLOSEUPS, HOLDER, prefix="Ep2", extra={
    5: [place("slide2", "Ep2Slide2", 4, 40, visible=False)],
    12: [place("tank", "Ep2TankWindow", *TANK_AT),
         place("man", "Ep2ManSmall", TANK_AT[0] + 80, TANK_AT[1] + 60),
         place("water", "Ep2TankWater", TANK_AT[0] + 20, TANK_AT[1] + 60),
         place("handle", "Ep2PipeHandle", TANK_AT[0] + 10, TANK_AT[1] + 14),
         place("hammer", "Ep2HammerSmall", TANK_AT[0] + 120, TANK_AT[1] + 200)],
    13: [place("slide3", "Ep2Slide3", 4, 40, visible=False)],
    15: [place("slide4", "Ep2Slide4", 4, 40, visible=False)]})
# Close-ups 10 and 14 have no state clip: their content is the container's own.
shape("Ep2Cu10Back", CU_W, CU_H + contract.TITLE_BAND, pic("1"), input="none")
cls("Ep2Container10", showName=False, children=[
    place("back", "Ep2Cu10Back", CU_ORIGIN[0], CU_ORIGIN[1] - contract.TITLE_BAND),
    place("zoomUI2", HOLDER, input="none"),
    place("water", "Ep2FloorWater", CU_ORIGIN[0] + 80, CU_ORIGIN[1] + 200),
    place("oc3", "Ep2HammerBig", CU_ORIGIN[0] + 200, CU_ORIGIN[1] + 180)])
cls("Ep2Container14", showName=False, children=[
    place("clue", "Ep2LampClue", CU_ORIGIN[0], CU_ORIGIN[1] - contract.TITLE_BAND),
    place("zoomUI2", HOLDER, input="none")])

deco("Ep2CloseUpShade", PANEL_W, PANEL_H, "#e0140e0a")
closeups_clip(PACK, "Ep2CloseUps", 15, [], "Ep2CloseUpShade", HOLDER, "Ep2CloseBtn",
              prefix="Ep2")

# ---------------------------------------------------------------------------------------------
# The path puzzle "zoom51": 30 tiles of three states each in a 6 x 5 grid; tiles a1..a20 lie
# along the stage's path in order (its goal states join them), a21..a30 fill the rest. Each
# stage has its own tiles, its own path and its own ball.

GRID_AT = (220, 96)  # the board's corner in the scene
TILE_PX = 60
PATH1 = [(0, 0), (1, 0), (2, 0), (2, 1), (1, 1), (0, 1), (0, 2), (0, 3), (1, 3), (1, 2),
         (2, 2), (3, 2), (3, 1), (3, 0), (4, 0), (5, 0), (5, 1), (4, 1), (4, 2), (5, 2)]
PATH2 = [(0, 4), (1, 4), (1, 3), (0, 3), (0, 2), (0, 1), (1, 1), (1, 2), (2, 2), (2, 1),
         (2, 0), (3, 0), (4, 0), (4, 1), (3, 1), (3, 2), (3, 3), (4, 3), (5, 3), (5, 2)]
MAN_ARRAY = [2, 3, 2, 2, 2, 3, 3, 2, 3, 3, 3, 3, 3, 3, 2, 3, 3, 3, 3, 2,
             1, 2, 3, 2, 1, 3, 1, 2, 1, 2]
GOAL1 = [1, 3, 3, 3, 3, 1, 1, 3, 2, 2, 2, 2, 2, 2, 3, 1, 1, 1, 1, 3]
MAN_ARRAY1 = [1, 3, 3, 1, 2, 3, 3, 2, 3, 1, 3, 1, 1, 3, 2, 3, 3, 3, 3, 2,
              1, 2, 2, 2, 1, 3, 1, 2, 1, 2]
GOAL2 = [1, 3, 1, 1, 1, 1, 3, 2, 2, 2, 2, 2, 2, 3, 1, 1, 3, 3, 3, 3]
SEGMENTS = ["h", "v", "ur", "rd", "dl", "lu"]  # the pieces a tile can show
DIRS = {(1, 0): "r", (-1, 0): "l", (0, 1): "d", (0, -1): "u"}


SIDES = {"h": {"l", "r"}, "v": {"u", "d"}, "ur": {"u", "r"}, "rd": {"r", "d"},
         "dl": {"d", "l"}, "lu": {"l", "u"}}


def _segment(path, i):
    """The piece of the path at its i-th cell: the sides it enters and leaves by (it comes in
    from the left and leaves to the right of the board)."""
    x, y = path[i]
    a = "l" if i == 0 else DIRS[(path[i - 1][0] - x, path[i - 1][1] - y)]
    b = "r" if i == len(path) - 1 else DIRS[(path[i + 1][0] - x, path[i + 1][1] - y)]
    return next(s for s in SEGMENTS if SIDES[s] == {a, b})


def _check_path(path):
    assert len(path) == 20 and len(set(path)) == 20
    assert path[0][0] == 0 and path[-1][0] == 5
    for a, b in zip(path, path[1:]):
        assert abs(a[0] - b[0]) + abs(a[1] - b[1]) == 1, (a, b)


WRONG = {"h": ["v", "rd"], "v": ["h", "ur"], "ur": ["rd", "dl"], "rd": ["dl", "lu"],
         "dl": ["lu", "ur"], "lu": ["ur", "rd"]}
FILLER = ["h", "ur", "v"]  # what the tiles beside the path show, by their state


def _tiles(stage, path, goal, start):
    """The stage's tiles: a1..a20 along the path, each showing its piece at its goal state and
    two wrong pieces at its other states; a21..a30 on the free cells."""
    _check_path(path)
    free = [(x, y) for y in range(5) for x in range(6) if (x, y) not in path]
    kids = []
    for k in range(1, 31):
        if k <= 20:
            right = _segment(path, k - 1)
            wrong = list(WRONG[right])
            looks = [None, None, None]
            looks[goal[k - 1] - 1] = right
            for s in range(3):
                if looks[s] is None:
                    looks[s] = wrong.pop(0)
            x, y = path[k - 1]
        else:
            looks = FILLER[(k % 3):] + FILLER[:(k % 3)]
            x, y = free[k - 21]
        name = "Ep2Tile" + "".join(s.capitalize() for s in looks)
        if name not in PACK._names:
            shape(name, TILE_PX, TILE_PX, pic({"1": looks[0], "2": looks[1], "3": looks[2]}),
                  states=3, handCursor=True, comment="a path tile: a tap turns it on")
        kids.append(place(f"a{k}", name, x * TILE_PX, y * TILE_PX, states=stage,
                          initialState=start[k - 1]))
    return kids


def _roll(path, states):
    """Per-state keys rolling the ball from the board's left edge along the path and out."""
    pts = [(-TILE_PX // 2, path[0][1] * TILE_PX + TILE_PX // 2)]
    pts += [(x * TILE_PX + TILE_PX // 2, y * TILE_PX + TILE_PX // 2) for x, y in path]
    pts.append((6 * TILE_PX + TILE_PX // 2, path[-1][1] * TILE_PX + TILE_PX // 2))
    keys = {}
    for s in range(1, states + 1):
        f = (s - 1) / (states - 1) * (len(pts) - 1)
        i = min(int(f), len(pts) - 2)
        t = f - i
        keys[str(s)] = {"x": round(pts[i][0] + (pts[i + 1][0] - pts[i][0]) * t - 14),
                        "y": round(pts[i][1] + (pts[i + 1][1] - pts[i][1]) * t - 14)}
    return keys


shape("Ep2Orb", 28, 28, pic("1"), input="none")
BALL = {"a1": 1, "a2": 60}  # the stage-1 roll; "mball" again at its frame 46
BALL1 = {"a1": 1, "a2": 50}
for name, path, labels in (("Ep2Ball", PATH1, BALL), ("Ep2Ball1", PATH2, BALL1)):
    keys = _roll(path, labels["a2"])
    first = keys.pop("1")
    cls(name, states=labels["a2"], showName=False, input="none", scripts={"1": "stop"},
        labels={str(v): k for k, v in labels.items()},
        children=[place("orb", "Ep2Orb", first["x"], first["y"], at=keys)])
    PACK.stop_at_labels(name)
shape("Ep2PathFrame", 6 * TILE_PX + 120, 5 * TILE_PX + 40, pic("1", **{"2": "stage2"}),
      states=2, input="none", comment="the board's frame: where the ball comes in and goes out")
cls("Ep2PathBoard", states=2, showName=False, labels={"1": "a1", "2": "a2"},
    scripts={"1": "stop"}, children=[
        *staged("frame", "Ep2PathFrame", -60, -20, [(1, 1, 1), (2, 2, 2)]),
        *_tiles(1, PATH1, GOAL1, MAN_ARRAY),
        *_tiles(2, PATH2, GOAL2, MAN_ARRAY1),
        place("ball", "Ep2Ball", 0, 0, states=1),
        place("ball1", "Ep2Ball1", 0, 0, states=2),
    ])
PACK.stop_at_labels("Ep2PathBoard")
shape("Ep2PathBack", 800, 428, pic("1"), input="none")

# ---------------------------------------------------------------------------------------------
# The intro and closing cutscene "zoom1": the intro plays "a1" to "a2" (cues at 13, 48, 113,
# 146), the closing scene "a2" to "a3" (cues at 179, 209); it rests at "cong" afterwards.

ZM1 = {"a1": 1, "a2": 160, "a3": 240, "cong": 241}
shape("Ep2CutNight", 800, 320, pic("1"), input="none")
shape("Ep2CutStairs", 800, 320, pic("1"), input="none")
shape("Ep2CutDawn", 800, 320, pic("1"), input="none")
shape("Ep2CutHero", 70, 160, pic("1"), input="none")
shape("Ep2CutFriend", 70, 160, pic("1"), input="none")
shape("Ep2CutSlam", 160, 100, pic("1"), input="none")
CAPTIONS = {1: "Midnight. A signal led you to an old factory by the river.",
            2: "Below it, a hidden workshop. The door slams shut behind you!",
            3: "You are out, and your partner is free. Dawn breaks over the river.",
            4: "Case closed."}
for n, t in CAPTIONS.items():
    loc(f"Ep2CutWord{n}", t, 700, 36, size=18, color="#ffe9b0", bold=True)
loc("Ep2SkipWord", "Skip", 90, 34, size=14, color="#ffffff")
shape("Ep2SkipBtn", 90, 34, pic("1"), handCursor=True,
      children=[place("txt", "Ep2SkipWord")])
cls("Ep2Cutscene", states=ZM1["cong"], showName=False,
    labels={str(v): k for k, v in ZM1.items()}, scripts={"1": "stop"}, children=[
        place("night", "Ep2CutNight", states=rng(1, 100)),
        place("stairs", "Ep2CutStairs", states=rng(90, ZM1["a2"] - 1), alpha=0,
              at={"96": {"alpha": 0.5}, "101": {"alpha": 1}}),
        place("hero", "Ep2CutHero", 60, 130, states=rng(1, ZM1["a2"] - 1),
              at={"13": {"x": 150}, "30": {"x": 260}, "48": {"x": 360}, "80": {"x": 470},
                  "100": {"x": 330, "y": 110}, "113": {"x": 380, "y": 140},
                  "130": {"x": 420, "y": 150}}),
        place("slam", "Ep2CutSlam", 560, 70, states=rng(146, ZM1["a2"] - 1), alpha=0.3,
              at={"148": {"alpha": 1}}),
        place("txt1", "Ep2CutWord1", 50, 12, states=rng(1, 100)),
        place("txt2", "Ep2CutWord2", 50, 12, states=rng(101, ZM1["a2"] - 1)),
        place("dawn", "Ep2CutDawn", states=rng(ZM1["a2"], ZM1["cong"])),
        place("hero2", "Ep2CutHero", 300, 140, states=rng(ZM1["a2"], ZM1["cong"]),
              at={"179": {"x": 380}, "209": {"x": 470}, "240": {"x": 520}}),
        place("friend", "Ep2CutFriend", 220, 140, states=rng(ZM1["a2"], ZM1["cong"]),
              at={"179": {"x": 300}, "209": {"x": 390}, "240": {"x": 440}}),
        place("txt3", "Ep2CutWord3", 50, 12, states=rng(ZM1["a2"], ZM1["a3"] - 1)),
        place("txt4", "Ep2CutWord4", 50, 12, states=rng(ZM1["a3"], ZM1["cong"])),
        place("skipbtn", "Ep2SkipBtn", 700, 280, states=rng(1, ZM1["a3"] - 1)),
    ])
PACK.stop_at_labels("Ep2Cutscene")

# ---------------------------------------------------------------------------------------------
# Hint layers (scene coordinates; input passes through)

shape("Ep2GlowRing", 100, 100, pic("1"), input="none",
      glow={"color": "#ffff00", "blur": 10, "strength": 2})
shape("Ep2HandMark", *contract.ARROW_MARK, pic("1"), input="none",
      glow={"color": "#ffff00", "blur": 8, "strength": 2})
shape("Ep2DropMark", 70, 30, pic("1"), input="none",
      glow={"color": "#ffff00", "blur": 8, "strength": 2})
cls("Ep2RoomHint", size=[800, 300], fill="#40ffff00", stroke="#ffff00", showName=False,
    input="none")
scene_glows(PACK, "Ep2SceneGlows", HOTSPOTS, "Ep2GlowRing", "Ep2RoomHint", HOLDER)

# Pointing hands: state n points at the element of the table (scene coordinates of its centre).
HANDS = {
    1: cu_point(280, 150), 2: cu_point(280, 198), 3: cu_point(280, 150),
    4: cu_point(220, 140), 5: cu_point(280, 150), 6: cu_point(280, 150),
    7: cu_point(280, 140), 8: cu_point(*VALVE_POINT), 9: cu_point(275, 210),
    10: cu_point(280, 155), 11: cu_point(140, 185), 12: cu_point(*SLOT_POINT),
    14: cu_point(230, 140), 41: cu_point(280, 140),
    39: (695, 266),  # the way to the second room
    45: cu_point(280, 150),  # the open way down in a7
}
free_hints(PACK, "Ep2FreeHints", HANDS, "Ep2HandMark", HOLDER, contract.ARROW_MARK,
           contract.ARROW_FROM)
leave_glow(PACK, "Ep2LeaveGlow", "Ep2GlowRing", "Ep2HandMark", word="",
           mark_at=contract.ARROW_AT_CLOSE)
DRAGS = {11: cu_point(*SLOT_POINT), 12: cu_point(*VALVE_POINT), 13: cu_point(280, 155),
         14: cu_point(140, 165)}
drag_hints(PACK, "Ep2InvHints", DRAGS, "Ep2DropMark", HOLDER, windows=WINDOWS)

# Hint pictures (mcHintContainer, at 150,70): 1 and 7 the path of each stage, 2 and 8 what the
# path puzzle asks, 3 the column pairs of a4, 4 the swap goal of a5, 5 the disc pairs of a13,
# 6 the lamp order of a15.
HINT_PICS = {1: "path1", 2: "goal1", 3: "columns", 4: "swap", 5: "discs", 6: "lamps",
             7: "path2", 8: "goal2"}
HINT_WORDS = {
    1: "Turn the tiles so that one path runs from the ball to the exit.",
    2: "Stage 1: join the ball's entrance to the exit.",
    3: "Move each bottom symbol under the one it pairs with, column by column.",
    4: "Swap tiles along the rails until the pips read as shown.",
    5: "Pick two discs with the same sign; four pairs open the lock.",
    6: "Light the lamps in this order.",
    7: "Stage 2: a new path, from the lower entrance to the exit.",
    8: "Stage 2: join the lower entrance to the exit.",
}
pics = []
for p, t in HINT_WORDS.items():
    loc(f"Ep2Pic{p}Word", t, 460, 40, size=14, color="#202020")
    pics.append(place("txt", f"Ep2Pic{p}Word", 20, 250, states=p))
pics.append(place("but", "Ep2CloseBtn", 440, 10))
shape("Ep2HintPicture", 500, 300, pic(HINT_PICS), states=8, children=pics)

# ---------------------------------------------------------------------------------------------
# Messages (state n of Mtxt shows message n)

MESSAGES = {
    2: "The screen is locked. Solve the left screen first.",
    4: "It is out of reach for now.",
    6: "The cat watches the box with great interest.",
    9: "The cat stares at the floor hatch.",
    11: "The hatch is locked. Something behind the door must release it.",
    12: "The cat shivers in the cold.",
    13: "An empty slot. Something long would fit in it.",
    14: "The rope is pulled. The box clicked somewhere below.",
    15: "The door is locked tight.",
    16: "The screen is dark. Tap to switch it on.",
    17: "The valve has no handle.",
    18: "The terminal wants an access card.",
    19: "The panel is covered. Maybe a clue is somewhere else.",
    21: "Slide each symbol along the bottom row into its column.",
    22: "Swap neighbouring tiles to put them in order.",
    23: "Find the matching pairs of discs.",
    24: "Enter the lamp code.",
}
messages(PACK, "Ep2Messages", MESSAGES, "Ep2Msg")

# ---------------------------------------------------------------------------------------------
# Story pages (stxt) 1..7: 1-3 the opening, 4-5 after task 1, 6 after the eye, 7 on arriving in
# the second room. Pages 6 and 7 have only their close button.

shape("Ep2StoryShade", 800, 428, "#a0100c08",
      comment="takes the taps meant for the room while a page is read")
shape("Ep2Page", 500, 260, pic("1"), input="none")
STORY_AT = (150, 90)
STORY = {
    1: ("Locked in", "The door is shut and bolted. The workshop hums with old machines."),
    2: ("A way out", "Someone built this place to keep visitors in. There must be a way."),
    3: ("Your first task", "Find out how to open the box under the lamp."),
    4: ("The box is open", "Inside, wires lead to the two screens and the door."),
    5: ("Next", "Solve the screens, open the door and find the way down."),
    6: ("The eye is open", "The great eye has seen you. The last lock is released."),
    7: ("The cold room", "Your partner is trapped in the frozen tank. Free him."),
}
story = [place("shade", "Ep2StoryShade", -STORY_AT[0], PLAY_Y - STORY_AT[1]),
         place("page", "Ep2Page", 0, 0)]
for i, (title, body) in STORY.items():
    loc(f"Ep2StoryTitle{i}", title, 460, 34, size=22, color="#ffd76e", bold=True)
    loc(f"Ep2StoryBody{i}", body, 460, 90, size=16)
    story += [place("txt", f"Ep2StoryTitle{i}", 20, 20, states=i),
              place("txt1", f"Ep2StoryBody{i}", 20, 70, states=i)]
loc("Ep2NextWord", "Next >", 90, 34, size=13, color="#ffffff")
loc("Ep2PrevWord", "< Back", 90, 34, size=13, color="#ffffff")
loc("Ep2CloseWord", "Close", 90, 34, size=13, color="#ffffff")
for b, word in (("Next", "Ep2NextWord"), ("Prev", "Ep2PrevWord")):
    shape(f"Ep2{b}Btn", 90, 34, pic("1"), handCursor=True, children=[place("txt", word)])
story += [
    place("nextbtn", "Ep2NextBtn", 390, 210, states="1-2"),
    place("nextbtn", "Ep2NextBtn", 390, 210, states=4),
    place("prevbtn", "Ep2PrevBtn", 20, 210, states="2-3"),
    place("prevbtn", "Ep2PrevBtn", 20, 210, states=5),
    place("skipbtn", "Ep2SkipBtn", 205, 210, states="1-5"),
    place("closetextbtn", "Ep2CloseBtnText", 390, 210, states=3),
    place("closetextbtn", "Ep2CloseBtnText", 390, 210, states="5-7"),
]
shape("Ep2CloseBtnText", 90, 34, pic("1"), handCursor=True,
      children=[place("txt", "Ep2CloseWord")])
cls("Ep2StoryText", states=7, showName=False, scripts={"1": "stop"}, children=story)

# Task texts: the board's `txt` at state 1..3 for task 1..3, 4 the completion.
TASKS = {1: "Task 1: open the box under the lamp",
         2: "Task 2: open the floor hatch",
         3: "Task 3: wake the great eye",
         4: "Task complete!"}
for n, t in TASKS.items():
    loc(f"Ep2TaskWord{n}", t, 360, 24, size=16, color="#90ff90" if n == 4 else "#ffffff")
cls("Ep2TaskText", states=4, showName=False, scripts={"1": "stop"},
    children=[place("txt", f"Ep2TaskWord{n}", states=n) for n in TASKS])
cls("Ep2TaskPanel", states=2, size=[360, 220], showName=False, scripts={"1": "stop"},
    children=[place("mpan", HOLDER), place("txt", "Ep2TaskText", y=170)])

# ---------------------------------------------------------------------------------------------
# The inventory strip: items 1..5, the empty state 16, five windows.

ITEMS = {1: "Lever", 2: "Handle", 3: "Hammer", 4: "Gun", 5: "Access card"}
ITEM_NAMES = {  # by language key, items 1..5
    "english": ["Lever", "Handle", "Hammer", "Gun", "Access card"],
    "arabic": ["رافعة", "مقبض", "شاكوش", "بندقية", "بطاقة الدخول"],
    "french": ["levier", "gérer", "marteau", "pistolet", "carte d'accès"],
    "german": ["Hebel", "handhaben", "Hammer", "Pistole", "Zugangskarte"],
    "greek": ["μοχλός", "λαβή", "σφυρί", "όπλο", "κάρτα πρόσβασης"],
    "italian": ["leva", "maniglia", "martello", "pistola", "scheda di accesso"],
    "polish": ["dźwignia", "uchwyt", "młotek", "pistolet", "karta dostępu"],
    "portuguese": ["alavanca", "lidar", "martelo", "pistola", "cartão de acesso"],
    "russian": ["рычаг", "ручка", "молоток", "пистолет", "карта доступа"],
    "turkish": ["kaldıraç", "halletmek", "çekiç", "silah", "Giriş kartı"],
    "chineses": ["杠杆", "处理", "锤子", "枪", "门禁卡"],
    "chineseT": ["槓桿", "處理", "錘子", "槍", "門禁卡"],
    "danish": ["håndtag", "håndtere", "Hammer", "pistol", "adgangskort"],
    "japanese": ["レバー", "取り持つ", "ハンマー", "銃", "アクセスカード"],
    "korean": ["지렛대", "핸들", "망치", "총", "권한 카드"],
    "malay": ["tuas", "mengendalikan", "tukul", "pistol", "kad akses"],
    "spanish": ["palanca", "manejar", "martillo", "pistola", "tarjeta de acceso"],
    "swedish": ["spak", "hantera", "hammare", "pistol", "passerkort"],
    "vietnamese": ["đòn bẩy", "xử lý", "cây búa", "súng", "thẻ truy cập"],
    "dutch": ["hefboom", "hendel", "hamer", "pistool", "toegangskaart"],
    "czech": ["páka", "Rukojeť", "kladivo", "pistole", "přístupová karta"],
    "hebrew": ["מָנוֹף", "ידית", "פטיש", "אֶקְדָח", "כרטיס גישה"],
    "thailand": ["คันโยก", "รับมือ", "ค้อน", "ปืน", "บัตรผ่านประตู"],
    "hungarian": ["kar", "fogantyú", "kalapács", "pisztoly", "belépőkártya"],
    "indonesia": ["tuas", "menangani", "Palu", "senjata", "kartu akses"],
    "hindi": ["लीवर", "सँभालना", "हथौड़ा", "बंदूक", "कार्ड एक्सेस करे"],
}
for k in ITEMS:
    # Two lines' room under the flight: the longer names of some languages wrap.
    cls(f"Ep2ItemName{k}", localized={lang: names[k - 1] for lang, names in ITEM_NAMES.items()},
        size=[90, 32], textStyle={"size": 10, "color": "#2a1d05", "align": "center",
                                  "bold": True})
item_pics = {str(k): f"item{k}" for k in ITEMS}
item_pics[str(EMPTY)] = "empty"
contract.strip(PACK, "Ep2", {}, HOLDER, windows=WINDOWS, empty=EMPTY,
               pictures={"Slot": item_pics, "ItemBox": item_pics, "Flight": item_pics},
               flight_names={k: f"Ep2ItemName{k}" for k in ITEMS})

# ---------------------------------------------------------------------------------------------
# The scene clip: the fixed labels, both rooms, the cutscene and the path puzzle, then the play
# screen's holders and layers (bottom first).

PLAY_SCREEN = {"closeups": "Ep2CloseUps", "glows": "Ep2SceneGlows", "free_hints": "Ep2FreeHints",
               "leave_glow": "Ep2LeaveGlow", "strip": "Ep2Strip", "scrollbar": "Ep2Scrollbar",
               "drag_hints": "Ep2InvHints", "item_box": "Ep2ItemBox", "point": "Ep2Point",
               "flight": "Ep2Flight", "shade": "Ep2Shade", "task_panel": "Ep2TaskPanel",
               "hint_picture": "Ep2HintPicture", "messages": "Ep2Messages"}
screen = play_screen(HOLDER, PLAY_SCREEN, story=[
    place("stxt", "Ep2StoryText", *STORY_AT, states="7-8", visible=False)],
    windows=WINDOWS)
scene = ROOM1 + ROOM2 + [
    place("zm1", "Ep2Cutscene", 0, PLAY_Y, states=10),
    place("puzzleback", "Ep2PathBack", 0, PLAY_Y, states=13),
    place("puz51", "Ep2PathBoard", *GRID_AT, states=13),
    *title_screen(HOLDER, "Ep2TitleBack", "Ep2TitleText"),
    *screen,
    place("butt", "Ep2CloseBtn", CLOSE_BTN[0], PLAY_Y + CLOSE_BTN[1], states=13),
    place("congUI", HOLDER, states=15),
]
contract.scene(PACK, "Ep2Scene", scene)


if __name__ == "__main__":
    from packgen.build import write_table
    write_table(sys.modules[__name__])
