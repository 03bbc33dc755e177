#!/usr/bin/env python3
"""Writes episode 4's pack classes (content/QL_4/classes/scenes.json) from the tables below.

Episode 4 is a flooded cellar ("main1", close-ups a1..a7), an old composer's music room ("main2",
close-ups a8..a14), the Hand bag's inner view "iner1", a board puzzle ("zoom2"), two story
readers ("zoom13", "zoom14"), the closing film ("zoom1") and the closing
scene, all in the 800 x 480 design. Every object is drawn by its pictures,
content/QL_4/art/<Class>/<name>.svg (content/QL_4/draw_art.py draws them from these tables). Run
it after changing a table and commit both:

    python3 tools/ep4_pack.py
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from packgen import Pack, picture, place, rng  # noqa: E402
from packgen.contract import (CLOSE_BTN, CU_ORIGIN, PANEL_H, PANEL_W, PLAY_Y,  # noqa: E402
                              closeups_clip, cu_point, drag_hints, free_hints, leave_glow,
                              messages, play_screen, scene_glows, title_screen)
from packgen import contract  # noqa: E402

OUTPUT = "content/QL_4/classes/scenes.json"
HEADER = "Made by tools/ep4_pack.py from its tables: change them there and run it again."
PACK = Pack()
cls, shape, deco, loc = PACK.cls, PACK.shape, PACK.deco, PACK.loc
pic = picture

HOLDER = "Ep4Holder"
EMPTY = 16  # the slot state that shows no item (the engine's LastFNo for this episode)
WINDOWS = 5  # the strip shows five slots at a time
CU_W, CU_H = 560, 280  # every close-up's state clip

# The scene clip's labels: the episode's own set (no "inst" or "reset" screens).
SCENE_LABELS = {"1": "add", "2": "empty", "3": "start", "4": "game", "5": "main1", "6": "main2",
                "7": "zoom1", "8": "zoom2", "9": "zoom13", "10": "zoom14", "11": "cong"}
S = {v: int(k) for k, v in SCENE_LABELS.items()}
PLAY = rng(S["game"], S["zoom14"])  # the scene states that show the play screen

# The shell covers the top 60 px of every episode after the first (its banner band), so the
# in-game bar stands under it and the rooms and close-ups under the bar, down to the strip.
# The tables below are drawn in the 800 x 300 room design from y PLAY_Y; FRAMED maps a design
# point onto the screen (a uniform scale, centred, so every picture keeps its shape).
BANNER = 60
BAR_H = 52
ROOM_TOP = BANNER + BAR_H
ROOM_H = 300  # the room design's height, from PLAY_Y to the strip
TASK_PANEL_Y = BANNER + 60  # the task panel's title clear of the bar (the class shows it there)
ZOOM_UI_H = 428  # the shared close-up frame's height
K = (contract.STRIP_Y - ROOM_TOP) / ROOM_H
ROOM_LEFT = round((800 - 800 * K) / 2)


def framed(x, y):
    """A design point of the play area (scene coordinates from PLAY_Y) on the screen."""
    return (round(ROOM_LEFT + K * x, 1), round(ROOM_TOP + K * (y - PLAY_Y), 1))


def framed_all(placements):
    """Places design placements on the screen: their point mapped, their size scaled."""
    for p in placements:
        p["x"], p["y"] = framed(p.get("x", 0), p.get("y", 0))
        p["scale"] = round(K, 4)
    return placements


def framed_rect(r):
    x, y = framed(r[0], r[1])
    return (x, y, round(r[2] * K, 1), round(r[3] * K, 1))

# The answers the clue art teaches (the class holds the same values as its own rules): the
# safe's wheels, the pad's two codes, the typewriter's keys and the lock box's wheels.
SAFE_SIGNS = [5, 4, 2, 3]
PAD_CODES = ["7136", "5885"]
TYPED = [11, 3, 8, 17, 27, 26]
LOCK_DIGITS = [6, 2, 3, 4, 5]

# ---------------------------------------------------------------------------------------------
# The module's root, the engine clip and the holders the engine fills

cls("QL_4", size=[800, 480], showName=False, comment="the module's root clip",
    children=[place("gamecontainer", "Ep4Engine")])
cls("Ep4Engine", binds="Rgamecontainer4", showName=False,
    children=[place("gameMc", "Ep4Scene")])
cls(HOLDER, showName=False, comment="a holder the engine fills")
shape("Ep4TitleBack", 800, 480, pic("1"), scripts={"1": "ignoreTaps"})
loc("Ep4TitleText", "Episode 4: The Silent Score", 800, 40, size=30, color="#ffd76e", bold=True)
cls("Ep4Shade", size=[800, 480], fill="#80000000", showName=False)

# Shared pieces
cls("Ep4Hotspot", size=[100, 100], fill="#00000000", stroke="#00000000", showName=False,
    handCursor=True, comment="a room spot that opens a close-up: invisible over its object")
shape("Ep4CloseBtn", 50, 40, pic("1"), handCursor=True)
cls("Ep4SparkHolder", showName=False, input="none", comment="the engine puts its spark here")
cls("Ep4CuTitle", textField=True, size=[440, 22], input="none",
    textStyle={"size": 14, "color": "#f4e7c5", "bold": True})
cls("Ep4Blocker", size=[100, 100], fill="#00000000", stroke="#00000000", showName=False,
    comment="a tap area that answers with a message")


def labels_of(table):
    return {str(v): k for k, v in table.items()}


def animated(name, w, h, table, looks, **kw):
    """A room clip whose labelled states are where the episode's scripts run: `looks` {state:
    picture} (numbers or labels), every labelled state stopping until code binds its script."""
    shape(name, w, h, pic(looks), states=max(table.values()), labels=labels_of(table), **kw)
    PACK.stop_at_labels(name)


# ---------------------------------------------------------------------------------------------
# Room "main1": the flooded cellar (scene coordinates). Light from the grating at the top left.

shape("Ep4Room1Back", 800, 300, pic("1"), input="none")
# The two puddles drain together after the lever of a2 ("a1" full, "a2" drained).
WATER = {"a1": 1, "a2": 30}
animated("Ep4Water1", 270, 60, WATER, {"1": "full", "10": "high", "20": "low", "a2": "gone"},
         input="none")
animated("Ep4Water2", 200, 56, WATER, {"1": "full", "10": "high", "20": "low", "a2": "gone"},
         input="none")
# The ladder comes down from the ceiling hatch after a5 ("sl" a cue on the way).
LADDER = {"a1": 1, "sl": 12, "a2": 30}
animated("Ep4Ladder", 80, 250, LADDER, {"1": "up", "8": "third", "16": "half", "24": "most",
                                        "a2": "down"}, input="none")
# The door opens after the second code of a7.
DOOR = {"a1": 1, "a2": 30}
animated("Ep4Door", 130, 250, DOOR, {"1": "shut", "8": "ajar", "16": "half", "24": "wide",
                                     "a2": "open"}, input="none")
# The door's control box follows close-up a7: "a2" cable in, "a3" mobile in, "a4" on, "a5"
# first code taken, "a6" open.
MOB = {"a1": 1, "a2": 2, "a3": 3, "a4": 4, "a5": 5, "a6": 6}
animated("Ep4Mob", 56, 76, MOB, {"1": "1", "a2": "cable", "a3": "mobile", "a4": "on",
                                 "a5": "half", "a6": "green"}, input="none")
shape("Ep4RakeRoom", 90, 24, pic("1"), input="none")
MC1 = {"a1": 1, "a2": 2, "a3": 3}
shape("Ep4Mc1", 140, 76, pic({"1": "shut", "a2": "lid", "a3": "open"}), states=3,
      labels=labels_of(MC1), input="none",
      children=[place("oc1", "Ep4RakeRoom", 26, 30, states=3)])
PACK.stop_at_labels("Ep4Mc1")
shape("Ep4Mc2", 150, 46, pic({"1": "clogged", "2": "rake", "3": "open", "4": "pulled"}),
      states=4, input="none")
shape("Ep4LeverRoom", 20, 50, pic("1"), input="none")
shape("Ep4Mc4", 100, 90, pic({"1": "shut", "2": "open"}), states=2, input="none",
      children=[place("oc2", "Ep4LeverRoom", 40, 30, states=2)])
shape("Ep4Mc5", 80, 100, pic({"1": "empty", "2": "lever", "3": "pulled"}), states=3,
      input="none")
shape("Ep4CableRoom", 50, 30, pic("1"), input="none")
shape("Ep4Wire", 30, 80, pic("1"), comment="the cable's end hangs from the high shelf")
shape("Ep4Diary", 70, 54, pic("1"), handCursor=True,
      comment="the composer's diary: a tap opens the reader of its name")
shape("Ep4DoorWay", 120, 240, pic("1"), handCursor=True,
      comment="the open door: a tap on it goes to the room of its name")

HOTSPOTS1 = {
    1: (30, 266, 140, 80),    # the tool chest on the floor
    2: (300, 300, 150, 46),   # the drain grate under the water
    3: (520, 300, 150, 50),   # the floor under the second puddle
    4: (250, 108, 110, 100),  # the wall safe
    5: (44, 118, 90, 110),    # the ladder winch
    6: (410, 60, 130, 62),    # the high shelf
    7: (578, 160, 60, 84),    # the door's control box
}
ROOM1 = [
    place("roomback", "Ep4Room1Back", 0, PLAY_Y, states=S["main1"]),
    place("door", "Ep4Door", 650, 96, states=S["main1"]),
    place("mob", "Ep4Mob", 580, 164, states=S["main1"]),
    place("ladder", "Ep4Ladder", 450, 56, states=S["main1"]),
    place("mc1", "Ep4Mc1", 30, 268, states=S["main1"]),
    place("mc2", "Ep4Mc2", 300, 300, states=S["main1"]),
    place("water1", "Ep4Water1", 240, 292, states=S["main1"]),
    place("water2", "Ep4Water2", 500, 296, states=S["main1"]),
    place("mc4", "Ep4Mc4", 255, 112, states=S["main1"]),
    place("mc5", "Ep4Mc5", 50, 124, states=S["main1"]),
    place("oc3", "Ep4CableRoom", 480, 74, states=S["main1"]),
    place("wire", "Ep4Wire", 520, 96, states=S["main1"]),
    place("zoom13", "Ep4Diary", 170, 226, states=S["main1"]),
] + [place(f"mov{k}", "Ep4Hotspot", x, y, states=S["main1"], width=w, height=h)
     for k, (x, y, w, h) in HOTSPOTS1.items()] + [
    # Shown once the door is open; its own name takes the player to the second room.
    place("main2", "Ep4DoorWay", 655, 100, states=S["main1"], visible=False),
]

# ---------------------------------------------------------------------------------------------
# Room "main2": the music room. Light from the tall window at the top right.

shape("Ep4Room2Back", 800, 300, pic("1"), input="none")
shape("Ep4PaperRoom", 22, 30, pic("1"), input="none")
shape("Ep4Mc8", 100, 190, pic({"1": "1", "2": "full"}), states=2, input="none",
      children=[place(f"r{i}", "Ep4PaperRoom", 14 + 24 * (i - 1), 30, states=1)
                for i in range(1, 4)])
shape("Ep4Mc9", 120, 70, pic({"1": "1", "2": "printed"}), states=2, input="none")
shape("Ep4KeysRoom", 30, 20, pic("1"), input="none")
shape("Ep4Mc10", 90, 64, pic({"1": "shut", "2": "open"}), states=2, input="none",
      children=[place("keys", "Ep4KeysRoom", 30, 28, states=2)])
shape("Ep4SensorRoom", 26, 26, pic("1"), input="none")
shape("Ep4Mc11", 120, 240, pic({"1": "shut", "2": "open"}), states=2, input="none",
      children=[place("oc11", "Ep4SensorRoom", 46, 110, states=2)])
shape("Ep4KeyRoom", 34, 16, pic("1"), input="none")
shape("Ep4Mc13", 130, 76, pic({"1": "shut", "2": "open"}), states=2, input="none",
      children=[place("oc12", "Ep4KeyRoom", 48, 20, states=2)])
shape("Ep4BagRoom", 70, 50, pic("1"), comment="the Hand bag on the floor: a pickup")
shape("Ep4Letter", 60, 42, pic("1"), handCursor=True,
      comment="a letter pinned to the wall: a tap opens the reader of its name")
shape("Ep4ExitBack", 50, 60, pic("1"), handCursor=True, comment="the way back to the cellar")
shape("Ep4Portrait", 80, 90, pic("1"), input="none")
# The music machine: it waits for the Sensor Button ("a1"), runs to wait for the Key ("a2",
# cues at 9, 17 and 28), plays its tune ("remo1", cue at 45) and ends ("a3").
REMOTE = {"a1": 1, "a2": 30, "remo1": 50, "a3": 60}
REMOTE_AT = (320, 162)
REMOTE_SIZE = (160, 180)
shape("Ep4Remote", *REMOTE_SIZE, pic({"1": "idle", "9": "lamp1", "17": "lamp2", "a2": "wait",
                                      "40": "wind", "remo1": "play", "a3": "done"}),
      states=REMOTE["a3"], labels=labels_of(REMOTE),
      children=[place("spark", "Ep4SparkHolder", 80, 60, states=rng(1, REMOTE["a3"])),
                place("hit", "Ep4Blocker", 30, 20, states=rng(1, REMOTE["a2"] - 1), width=100,
                      height=80)])
PACK.stop_at_labels("Ep4Remote")
# The Sensor Button and the Rake share drag hint 11: the machine's socket is the point where
# close-up a2's grate lies on the screen.
REMOTE_SOCKET = (REMOTE_AT[0] + 80, REMOTE_AT[1] + 60)

HOTSPOTS2 = {
    8: (50, 120, 110, 200),    # the music stand
    9: (180, 232, 120, 70),    # the typewriter on its desk
    10: (560, 120, 96, 70),    # the lock box on the shelf
    11: (668, 76, 124, 246),   # the cupboard
    12: (200, 70, 80, 90),     # the portrait (no close-up in play)
    13: (510, 268, 134, 80),   # the chest with five keyholes
    14: (430, 270, 44, 44),    # the machine's key slot
}
ROOM2 = [
    place("roomback", "Ep4Room2Back", 0, PLAY_Y, states=S["main2"]),
    place("portrait", "Ep4Portrait", 200, 70, states=S["main2"]),
    place("mc8", "Ep4Mc8", 55, 124, states=S["main2"]),
    place("mc9", "Ep4Mc9", 180, 236, states=S["main2"]),
    place("mc10", "Ep4Mc10", 563, 124, states=S["main2"]),
    place("mc11", "Ep4Mc11", 670, 78, states=S["main2"]),
    place("mc13", "Ep4Mc13", 512, 270, states=S["main2"]),
    place("remote", "Ep4Remote", *REMOTE_AT, states=S["main2"]),
    place("oc4", "Ep4BagRoom", 190, 306, states=S["main2"]),
    place("zoom14", "Ep4Letter", 300, 100, states=S["main2"]),
    place("main1", "Ep4ExitBack", 0, 240, states=S["main2"]),
] + [place(f"mov{k}", "Ep4Hotspot", x, y, states=S["main2"], width=w, height=h)
     for k, (x, y, w, h) in HOTSPOTS2.items()]
BAG_SPOT = (186, 300, 80, 58)  # scene glow 8: the Hand bag on the floor

# ---------------------------------------------------------------------------------------------
# Close-ups: the close-up clip `panell` (at y PLAY_Y) shows close-up k at state k ("a1".."a14").
# Coordinates below are the state clip's own (CU_W x CU_H at CU_ORIGIN of the close-up).


def state_clip(name, labels, children, title):
    """A close-up's state clip drawn over its backdrop picture `<name>Back`; every labelled
    state stops until the episode binds its own script. The backdrop takes presses, so a state
    that arms the whole clip answers a press anywhere on it (the pictures over it let presses
    through)."""
    shape(f"{name}Back", CU_W, CU_H + contract.TITLE_BAND, pic("1"))
    contract.state_clip(PACK, name, labels, children, title, CU_W, CU_H, f"{name}Back",
                        "Ep4CuTitle")
    PACK.stop_at_labels(name)


def staged(name, klass, x, y, spans, **kw):
    """One child shown through the parent's states in steps: spans [(first, last, own state)],
    each step a placement of its own at that state of `klass`."""
    return [place(name, klass, x, y, states=rng(a, b), initialState=s, **kw)
            for a, b, s in spans]


def upto(table, label):
    """The states of a table from 1 to the one before `label`."""
    return rng(1, table[label] - 1)


def span(table, a, b=None):
    """The states from label a to the one before label b (to the last state without b)."""
    last = max(table.values()) if b is None else table[b] - 1
    return rng(table[a], last)


# a1: the tool chest. A touch lifts its lid ("a2"), a second pulls the sack aside ("a3") and the
# Rake `oc1` lies free. "sound8" at 6, 14, 21 (the lid) and 28..56 (the sack).
CU1 = {"a1": 1, "a2": 24, "a3": 60}
shape("Ep4ChestLid", 300, 70, pic("1"), input="none")
shape("Ep4Sack", 260, 110, pic("1"), input="none")
shape("Ep4RakeBig", 300, 70, pic("1"), handCursor=True)
shape("Ep4ChestBody", 320, 150, pic("1"), input="none")
state_clip("Ep4Cu1", CU1, [
    place("body", "Ep4ChestBody", 120, 120, states=rng(1, CU1["a3"])),
    place("oc1", "Ep4RakeBig", 130, 150, states=CU1["a3"]),
    place("sack", "Ep4Sack", 150, 140, states=rng(1, CU1["a3"]),
          at={"28": {"x": 200, "rotation": 8}, "42": {"x": 300, "rotation": 16},
              "56": {"x": 420, "alpha": 0.6}, "60": {"visible": False}}),
    place("lid", "Ep4ChestLid", 110, 80, states=rng(1, CU1["a3"]),
          at={"6": {"y": 50, "rotation": -10}, "14": {"y": 10, "rotation": -22},
              "24": {"y": -10, "rotation": -30}}),
], "The tool chest")

# a2: the drain under the water. The Rake clears the grate ("a1" to "a2", "sound7" at 9, 21,
# 32), a touch lifts the grate ("a3"), the lever `t1` pulled ("s2aa", "a4") lets the water out.
CU2 = {"a1": 1, "a2": 36, "a3": 46, "s2aa": 50, "a4": 64}
GRATE_POINT = (REMOTE_SOCKET[0] - CU_ORIGIN[0], REMOTE_SOCKET[1] - PLAY_Y - CU_ORIGIN[1])
shape("Ep4Grate", 220, 120, pic({"1": "clogged", "2": "clean"}), states=2, input="none")
shape("Ep4Leaves", 200, 90, pic("1"), input="none")
shape("Ep4DrainHole", 200, 100, pic("1"), input="none")
shape("Ep4RakeWork", 200, 60, pic("1"), input="none")
shape("Ep4DrainLever", 50, 140, pic("1"), handCursor=True, origin=[25, 130])
shape("Ep4DrainWater", 560, 280, pic({"1": "deep", "2": "low"}), states=2, input="none")
state_clip("Ep4Cu2", CU2, [
    place("water", "Ep4DrainWater", 0, 0, states=rng(1, CU2["a4"]),
          at={"56": {"alpha": 0.6}, "64": {"alpha": 0.2}}),
    place("hole", "Ep4DrainHole", GRATE_POINT[0] - 100, GRATE_POINT[1] - 50,
          states=rng(1, CU2["a4"])),
    place("grate", "Ep4Grate", GRATE_POINT[0] - 110, GRATE_POINT[1] - 60,
          states=rng(1, CU2["a2"] - 1)),
    place("grate", "Ep4Grate", GRATE_POINT[0] - 110, GRATE_POINT[1] - 60,
          states=rng(CU2["a2"], CU2["a4"]), initialState=2,
          at={"40": {"y": GRATE_POINT[1] - 90, "alpha": 0.7},
              "46": {"y": GRATE_POINT[1] - 140, "alpha": 0.5}}),
    place("leaves", "Ep4Leaves", GRATE_POINT[0] - 100, GRATE_POINT[1] - 45,
          states=rng(1, CU2["a2"] - 1), at={"9": {"x": GRATE_POINT[0] - 40},
                                           "21": {"x": GRATE_POINT[0] + 40, "alpha": 0.6},
                                           "32": {"x": GRATE_POINT[0] + 120, "alpha": 0.3}}),
    place("rake", "Ep4RakeWork", GRATE_POINT[0] - 200, GRATE_POINT[1] - 80,
          states=rng(2, CU2["a2"] - 1), at={"9": {"x": GRATE_POINT[0] - 120},
                                           "21": {"x": GRATE_POINT[0] - 40},
                                           "32": {"x": GRATE_POINT[0] + 40}}),
    place("hit", "Ep4Blocker", GRATE_POINT[0] - 110, GRATE_POINT[1] - 60, states=1, width=220,
          height=120),
    place("spark", "Ep4SparkHolder", *GRATE_POINT, states=1),
    place("t1", "Ep4DrainLever", 470, 230, states=rng(CU2["a3"], CU2["a4"]),
          at={"50": {"rotation": 25}, "56": {"rotation": 50}, "64": {"rotation": 60}}),
], "The drain")

# a3: the floor under the second puddle: the clue to the wall safe, four signs, shows once the
# water is gone ("a1" under water, "a2" draining, "a3" seen).
CU3 = {"a1": 1, "a2": 6, "a3": 12}
shape("Ep4FloorClue", 560, 280, pic({"1": "wet", "2": "clearing", "3": "dry"}), states=3,
      input="none", comment="the floor tiles: four signs in the order of the safe's wheels")
state_clip("Ep4Cu3", CU3, [
    *staged("floor", "Ep4FloorClue", 0, 0, [(1, CU3["a2"] - 1, 1), (CU3["a2"], CU3["a3"] - 1, 2),
                                            (CU3["a3"], CU3["a3"], 3)]),
    *[place("hit", "Ep4Blocker", 0, 0, states=CU3[lab], width=CU_W, height=CU_H)
      for lab in ("a1", "a2", "a3")],
], "The floor")

# a4: the wall safe. A touch swings its cover up ("a1" to "a2", the lock cue at 6); four wheels
# `n1`..`n4` of six signs with their step buttons `a1`..`a4`; the lock opens ("s4", "a3") and
# shows the Lever `oc2`. The lock button `lock1` and the overlay `slide1` are the page's own.
CU4 = {"a1": 1, "a2": 12, "s4": 16, "a3": 26}
SIGNS = 6  # the signs on a safe wheel: state k shows sign k
WHEEL4_X = [110, 200, 290, 380]
shape("Ep4SafeCover", 400, 230, pic("1"), input="none")
shape("Ep4SafeFront", 400, 230, pic({"1": "shut", "2": "open"}), states=2, input="none")
shape("Ep4SignWheel", 64, 90, pic({str(k): f"s{k}" for k in range(1, SIGNS + 1)}),
      states=SIGNS, input="none", comment="a wheel of the safe: state k shows sign k")
shape("Ep4StepBtn", 56, 34, pic({"1": "up", "2": "down"}), states=2, handCursor=True,
      comment="turns the wheel above it one sign on")
shape("Ep4LeverBig", 60, 200, pic("1"), handCursor=True)
state_clip("Ep4Cu4", CU4, [
    *staged("front", "Ep4SafeFront", 80, 30, [(1, CU4["s4"] - 1, 1), (CU4["s4"], CU4["a3"], 2)]),
    *[place(f"n{i}", "Ep4SignWheel", x, 70, states=span(CU4, "a2", "s4"))
      for i, x in enumerate(WHEEL4_X, 1)],
    # Until the floor's signs are seen the wheels answer with a message (the buttons stay free).
    place("hit", "Ep4Blocker", 100, 64, states=span(CU4, "a2", "s4"), width=360, height=100),
    *[place(f"a{i}", "Ep4StepBtn", x + 4, 170, states=span(CU4, "a2", "s4"))
      for i, x in enumerate(WHEEL4_X, 1)],
    place("oc2", "Ep4LeverBig", 250, 40, states=CU4["a3"]),
    place("cover", "Ep4SafeCover", 80, 30, states=rng(1, CU4["a2"] - 1),
          at={"4": {"y": 0, "alpha": 0.9}, "8": {"y": -60, "alpha": 0.6},
              "11": {"y": -120, "alpha": 0.2}}),
], "The wall safe")
# The lock button and the clue overlay stand on the page, where a10's do (hand 99 points there).
LOCK_AT = (CU_ORIGIN[0] + 480, CU_ORIGIN[1] + 120)
shape("Ep4LockBtn", 64, 64, pic({"1": "shut", "2": "open"}), states=2, handCursor=True,
      comment="the lock: pressed, it tries the wheels")
shape("Ep4Slide1", 150, 60, pic("1"), input="none", comment="the safe's four signs")

# a5: the ladder winch. The Lever goes into its slot ("a1" to "a2", "fix" at 8), a touch pulls it
# ("s5", "s5a" the ladder's rattle, "a3").
CU5 = {"a1": 1, "a2": 14, "s5": 18, "s5a": 26, "a3": 34}
WINCH_POINT = (280, 150)
shape("Ep4Winch", 300, 240, pic({"1": "1"}), input="none")
shape("Ep4WinchLever", 40, 150, pic("1"), input="none", origin=[20, 140])
state_clip("Ep4Cu5", CU5, [
    place("winch", "Ep4Winch", 130, 20, states=rng(1, CU5["a3"])),
    place("hit", "Ep4Blocker", 200, 60, states=1, width=160, height=160),
    place("spark", "Ep4SparkHolder", *WINCH_POINT, states=1),
    place("lever", "Ep4WinchLever", WINCH_POINT[0], WINCH_POINT[1] + 60,
          states=rng(2, CU5["a3"]), alpha=0.3,
          at={"5": {"alpha": 0.7}, "8": {"alpha": 1}, "18": {"rotation": 30},
              "26": {"rotation": 70}, "34": {"rotation": 90}}),
], "The ladder winch")

# a6: the high shelf, reached by the ladder: the Cable `oc3` lies on it (no state clip).
shape("Ep4Cu6Back", CU_W, CU_H + contract.TITLE_BAND, pic("1"), input="none")
shape("Ep4CableBig", 240, 120, pic("1"), handCursor=True)

# a7: the door's control box. The Cable goes in ("a1" to "a2", "fix" at 11), the Mobile ("a2"
# to "a3", "fix" at 30, "on" at 36), a touch switches it on ("s7a" and 94 scan, "a4"); the pad
# takes code 1 at "a4" (scan at 123 on the way on) and code 2 at "a5" (scan at 149), "a6" open.
CU7 = {"a1": 1, "a2": 20, "a3": 40, "s7a": 70, "a4": 100, "a5": 130, "a6": 160}
PAD_KEYS = {f"q{n}": (str(n % 10), (n - 1) % 3, (n - 1) // 3) for n in range(1, 10)}
PAD_KEYS["q10"] = ("0", 1, 3)
PAD_AT = (40, 50)  # the pad's corner in the state clip
KEY_W, KEY_H, KEY_GAP = 54, 40, 8
CONTROL_POINT = (400, 200)  # the cradle and socket where the Cable and the Mobile go (13, 14)
for n in range(10):
    shape(f"Ep4PadKey{n}", KEY_W, KEY_H, pic({"1": "up", "2": "down"}), states=2,
          handCursor=True, comment=f"the pad's key {n}")
shape("Ep4PadClear", KEY_W, KEY_H, pic({"1": "up", "2": "down"}), states=2, handCursor=True,
      comment="erases the last digit")
shape("Ep4PadEnter", KEY_W, KEY_H, pic({"1": "up", "2": "down"}), states=2, handCursor=True,
      comment="tries the code")
cls("Ep4PadDigit", textField=True, size=[40, 50], input="none",
    textStyle={"size": 30, "color": "#6cff8a", "bold": True})
shape("Ep4ControlBox", 560, 280, pic({"1": "off", "2": "cable", "3": "mobile", "4": "on",
                                      "5": "second", "6": "open"}), states=6, input="none")
shape("Ep4CableEnd", 120, 60, pic("1"), input="none")
shape("Ep4MobileDocked", 80, 130, pic("1"), input="none")


def pad(states):
    """The ten-key pad, its erase and enter keys and its four digit fields, placed over
    `states`: each pad state builds instances of its own."""
    kids = []
    for name, (digit, col, row) in PAD_KEYS.items():
        kids.append(place(name, f"Ep4PadKey{digit}", PAD_AT[0] + col * (KEY_W + KEY_GAP),
                          PAD_AT[1] + row * (KEY_H + KEY_GAP), states=states))
    kids.append(place("clr", "Ep4PadClear", PAD_AT[0], PAD_AT[1] + 3 * (KEY_H + KEY_GAP),
                      states=states))
    kids.append(place("enter", "Ep4PadEnter", PAD_AT[0] + 2 * (KEY_W + KEY_GAP),
                      PAD_AT[1] + 3 * (KEY_H + KEY_GAP), states=states))
    for i, name in enumerate(["Txt", "Txt1", "Txt2", "Txt3"]):
        kids.append(place(name, "Ep4PadDigit", 262 + i * 52, 40, states=states, text=""))
    return kids


state_clip("Ep4Cu7", CU7, [
    *staged("box", "Ep4ControlBox", 0, 0, [
        (1, CU7["a2"] - 1, 1), (CU7["a2"], CU7["a3"] - 1, 2), (CU7["a3"], CU7["s7a"] - 1, 3),
        (CU7["s7a"], CU7["a5"] - 1, 4), (CU7["a5"], CU7["a6"] - 1, 5), (CU7["a6"], CU7["a6"], 6)]),
    place("cable", "Ep4CableEnd", CONTROL_POINT[0] - 150, CONTROL_POINT[1],
          states=rng(2, CU7["a6"]), alpha=0.4, at={"11": {"alpha": 1}}),
    place("mobile", "Ep4MobileDocked", CONTROL_POINT[0] - 30, CONTROL_POINT[1] - 55,
          states=rng(CU7["a2"] + 1, CU7["a6"]), alpha=0.4, at={"30": {"alpha": 1}}),
    place("hit", "Ep4Blocker", CONTROL_POINT[0] - 80, CONTROL_POINT[1] - 90,
          states=rng(1, CU7["a2"]), width=160, height=200),
    place("spark", "Ep4SparkHolder", *CONTROL_POINT, states=rng(1, CU7["a2"])),
    *pad(span(CU7, "a4", "a5")),
    *pad(span(CU7, "a5", "a6")),
], "The door's control box")

# a8: the music stand. Three Music Papers go on it (`r1`..`r3`, "a1"), then each can be read
# (`g1`..`g3`, "a2"): a paper plays from state 1, rests at 15 as it lands and at 45 unfolded.
CU8 = {"a1": 1, "a2": 10}
PAPER = 45
shape("Ep4StandPaper", 120, 160, pic({"1": "fly", "8": "near", "15": "placed"}), states=PAPER,
      input="none", comment="a paper laid on the stand: 15 landed, 45 at rest")
for g in range(1, 4):
    shape(f"Ep4ReadPaper{g}", 150, 200, pic({"1": "folded", "8": "half", "15": "open"}),
          states=PAPER, handCursor=True,
          comment=f"paper {g}: a tap unfolds it and shows its two marked notes")
shape("Ep4Stand", 560, 280, pic("1"), input="none")
state_clip("Ep4Cu8", CU8, [
    place("stand", "Ep4Stand", 0, 0, states=rng(1, CU8["a2"])),
    *[place(f"r{i}", "Ep4StandPaper", 90 + 130 * (i - 1), 30, states=rng(1, CU8["a2"] - 1))
      for i in range(1, 4)],
    place("hit", "Ep4Blocker", 80, 20, states=rng(1, CU8["a2"] - 1), width=400, height=200),
    place("spark", "Ep4SparkHolder", 280, 110, states=rng(1, CU8["a2"] - 1)),
    *[place(f"g{i}", f"Ep4ReadPaper{i}", 70 + 145 * (i - 1), 20, states=CU8["a2"])
      for i in range(1, 4)],
], "The music stand")

# a9: the typewriter: 31 keys `q1`..`q31` (26 letters and the digits 1..5), its counter
# `loadMc` on the page (state n + 1 after n keys, 7 printed). A tap readies it ("a2"); the print
# runs from "a2" ("print" at 4) to "a3".
CU9 = {"a1": 1, "a2": 3, "a3": 30}
LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ12345"
TYPE_ROWS = ["12345", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"]
TYPE_KEY = 38
TYPE_AT = {1: 150, 2: 60, 3: 78, 4: 110}  # each row's left edge
TYPE_KEYS = {}
for r, row in enumerate(TYPE_ROWS, 1):
    for c, ch in enumerate(row):
        TYPE_KEYS[f"q{LETTERS.index(ch) + 1}"] = (ch, TYPE_AT[r] + c * (TYPE_KEY + 6),
                                                  96 + (r - 1) * (TYPE_KEY + 6))
assert len(TYPE_KEYS) == 31
TYPED_LETTERS = [LETTERS[k - 1] for k in TYPED]  # K C H Q 1 Z: the papers' marked notes
# Each paper of the stand marks two of them, in order.
PAPER_MARKS = {g: [(TYPED_LETTERS[i], i + 1) for i in (2 * g - 2, 2 * g - 1)] for g in (1, 2, 3)}
# A key's letter is its picture: one class a key.
for ch in LETTERS:
    shape(f"Ep4TypeKey{ch}", TYPE_KEY, TYPE_KEY, pic({"1": "up", "2": "down"}), states=2,
          handCursor=True, comment=f"the typewriter's key {ch}")
shape("Ep4Typewriter", 560, 280, pic({"1": "cold", "2": "ready", "4": "print1",
                                      "12": "print2", "20": "print3"}), states=CU9["a3"],
      input="none")
state_clip("Ep4Cu9", CU9, [
    *staged("machine", "Ep4Typewriter", 0, 0, [(1, 1, 1), (2, 3, 2), (4, 11, 4), (12, 19, 12),
                                               (20, CU9["a3"], 20)]),
    # Until the music is read the paper roller answers with a message (the keys stay free).
    place("hit", "Ep4Blocker", 60, 10, states=CU9["a2"], width=440, height=76),
    *[place(name, f"Ep4TypeKey{ch}", x, y, states=rng(1, CU9["a3"]))
      for name, (ch, x, y) in TYPE_KEYS.items()],
], "The typewriter")
shape("Ep4LoadMc", 150, 60, pic({str(n): f"n{n - 1}" for n in range(1, 7)} | {"7": "done"}),
      states=7, input="none", comment="the keys typed so far; 7 the printout with the code")
shape("Ep4Slide4", 150, 60, pic("1"), input="none", comment="the six keys in order")

# a10: the lock box: five wheels of the digits 1..9 with their buttons; a tap readies it ("a2"),
# the lock opens ("lock" at 5, "s10" the lid, "a3") and shows the Keys `keys`.
CU10 = {"a1": 1, "a2": 3, "s10": 12, "a3": 20}
DIGITS = 9
WHEEL10_X = [70, 150, 230, 310, 390]
shape("Ep4DigitWheel", 64, 90, pic({str(k): f"d{k}" for k in range(1, DIGITS + 1)}),
      states=DIGITS, input="none", comment="a wheel of the lock box: state k shows digit k")
shape("Ep4LockBox", 560, 280, pic({"1": "shut", "2": "ready", "3": "open"}), states=3,
      input="none")
shape("Ep4KeysBig", 160, 80, pic("1"), handCursor=True)
state_clip("Ep4Cu10", CU10, [
    *staged("box", "Ep4LockBox", 0, 0, [(1, 2, 1), (3, CU10["a3"] - 1, 2),
                                        (CU10["a3"], CU10["a3"], 3)]),
    *[place(f"n{i}", "Ep4DigitWheel", x, 60, states=span(CU10, "a2", "s10"))
      for i, x in enumerate(WHEEL10_X, 1)],
    place("hit", "Ep4Blocker", 60, 54, states=span(CU10, "a2", "s10"), width=400, height=100),
    *[place(f"a{i}", "Ep4StepBtn", x + 4, 160, states=span(CU10, "a2", "s10"))
      for i, x in enumerate(WHEEL10_X, 1)],
    place("keys", "Ep4KeysBig", 200, 110, states=CU10["a3"]),
], "The lock box")
shape("Ep4Slide5", 150, 60, pic("1"), input="none", comment="the printout's five digits")

# a11: the cupboard. Its door carries the board lock "zoom2" while shut; solved, the door swings
# open ("s11" its creak, "a2") and shows the Sensor Button `oc11`.
CU11 = {"a1": 1, "s11": 3, "a2": 16}
shape("Ep4CupboardDoor", 400, 270, pic({"1": "shut", "2": "ajar", "3": "open"}), states=3,
      input="none")
shape("Ep4BoardLock", 140, 140, pic("1"), handCursor=True,
      comment="the board on the cupboard's door: a tap opens the scene of its name")
shape("Ep4SensorBig", 90, 90, pic("1"), handCursor=True)
state_clip("Ep4Cu11", CU11, [
    *staged("door", "Ep4CupboardDoor", 80, 5, [(1, 5, 1), (6, 11, 2), (12, CU11["a2"], 3)]),
    place("oc11", "Ep4SensorBig", 235, 110, states=CU11["a2"]),
    place("zoom2", "Ep4BoardLock", 210, 70, states=1),
], "The cupboard")

# a12 is not in play (its hotspot is always hidden): an empty page.
# a13: the chest with five keyholes. The Keys go in ("a1" to "a2", "fix"), five keys `k1`..`k5`
# lie in the tray and each turns in its own keyhole `m1`..`m5`; the lid opens ("s13", "a3") and
# shows the Key `oc12`.
CU13 = {"a1": 1, "a2": 10, "s13": 14, "a3": 26}
HOLE = {"a1": 1, "a2": 12, "a3": 20}  # "keyy" at 10 (the key going in), "sound5" at 15 (turning)
HOLE_X = [70, 160, 250, 340, 430]  # evenly inside the chest's front (40..520)
KEY_ORDER = [3, 5, 1, 4, 2]  # the tray's order: the keys lie mixed, each with its keyhole's mark
shape("Ep4Keyhole", 60, 90, pic({"1": "empty", "5": "in1", "a2": "in", "16": "turn1",
                                 "a3": "turned"}), states=HOLE["a3"], labels=labels_of(HOLE),
      handCursor=True)
PACK.stop_at_labels("Ep4Keyhole")
# Each keyhole and its key share a mark (colour and shape); picture 8 shows the pairs.
for i in range(1, 6):
    shape(f"Ep4HoleMark{i}", 60, 30, pic("1"), input="none", comment=f"keyhole {i}'s mark")
    shape(f"Ep4TrayKey{i}", 44, 100, pic("1"), handCursor=True, comment=f"key {i}")
shape("Ep4Chest", 560, 280, pic({"1": "locked", "2": "keys", "3": "open"}), states=3,
      input="none")
shape("Ep4KeyBig", 140, 50, pic("1"), handCursor=True)
state_clip("Ep4Cu13", CU13, [
    *staged("chest", "Ep4Chest", 0, 0, [(1, CU13["a2"] - 1, 1), (CU13["a2"], CU13["s13"], 2),
                                        (CU13["s13"] + 1, CU13["a3"], 3)]),
    *[place(f"m{i}", "Ep4Keyhole", x, 40, states=span(CU13, "a2", "s13"))
      for i, x in enumerate(HOLE_X, 1)],
    *[place(f"mark{i}", f"Ep4HoleMark{i}", x, 134, states=span(CU13, "a2", "s13"))
      for i, x in enumerate(HOLE_X, 1)],
    *[place(f"k{k}", f"Ep4TrayKey{k}", 100 + 80 * j, 172, states=span(CU13, "a2", "s13"))
      for j, k in enumerate(KEY_ORDER)],
    place("hit", "Ep4Blocker", 100, 60, states=rng(1, CU13["s13"]), width=360, height=160),
    place("spark", "Ep4SparkHolder", 280, 120, states=1),
    place("oc12", "Ep4KeyBig", 210, 120, states=CU13["a3"]),
], "The chest of keyholes")
shape("Ep4Slide6", 150, 60, pic("1"), input="none", comment="which key fits which keyhole")

# a14: the machine's key slot: the Key goes in and turns ("s14", "a2").
CU14 = {"a1": 1, "s14": 5, "a2": 16}
SLOT_POINT = (280, 140)  # drag hint 17
shape("Ep4KeySlot", 300, 240, pic({"1": "empty", "2": "key", "3": "turned"}), states=3,
      input="none")
state_clip("Ep4Cu14", CU14, [
    *staged("slot", "Ep4KeySlot", 130, 20, [(1, 1, 1), (2, 9, 2), (10, CU14["a2"], 3)]),
    place("hit", "Ep4Blocker", 200, 70, states=1, width=160, height=140),
    place("spark", "Ep4SparkHolder", *SLOT_POINT, states=1),
], "The machine's key slot")

CLOSEUPS = {1: "Ep4Cu1", 2: "Ep4Cu2", 3: "Ep4Cu3", 4: "Ep4Cu4", 5: "Ep4Cu5", 7: "Ep4Cu7",
            8: "Ep4Cu8", 9: "Ep4Cu9", 10: "Ep4Cu10", 11: "Ep4Cu11", 13: "Ep4Cu13",
            14: "Ep4Cu14"}
PAGE_EXTRA = {
    4: [place("lock1", "Ep4LockBtn", *LOCK_AT, visible=False),
        place("slide1", "Ep4Slide1", 4, 40, visible=False)],
    9: [place("loadMc", "Ep4LoadMc", CU_ORIGIN[0] + 400, CU_ORIGIN[1] + 10, visible=False),
        place("slide4", "Ep4Slide4", 4, 40, visible=False)],
    10: [place("lock1", "Ep4LockBtn", *LOCK_AT, visible=False),
         place("slide5", "Ep4Slide5", 4, 40, visible=False)],
    13: [place("slide6", "Ep4Slide6", 4, 40, visible=False)],
}
contract.closeup_containers(PACK, CLOSEUPS, HOLDER, prefix="Ep4", extra=PAGE_EXTRA)
# The shared close-up frame is drawn for a play area down to the screen's foot; here it frames the
# room's area only, above the strip.
for _k in CLOSEUPS:
    for _p in PACK.get(f"Ep4Container{_k}")["children"]:
        if _p["name"] == "zoomUI2":
            _p["scaleY"] = round(ROOM_H / ZOOM_UI_H, 4)
# Close-up 6 has no state clip: the Cable lies on the page itself.
cls("Ep4Container6", showName=False, children=[
    place("back", "Ep4Cu6Back", CU_ORIGIN[0], CU_ORIGIN[1] - contract.TITLE_BAND),
    place("title", "Ep4CuTitle", CU_ORIGIN[0], CU_ORIGIN[1] - contract.TITLE_BAND + 2,
          text="The high shelf", width=CU_W),
    place("zoomUI2", HOLDER, input="none"),
    place("oc3", "Ep4CableBig", CU_ORIGIN[0] + 160, CU_ORIGIN[1] + 110)])
# Close-up 12 and the two spare states after a14 show nothing: nothing opens them.
for k in (12, 15, 16):
    cls(f"Ep4Container{k}", showName=False, children=[place("zoomUI2", HOLDER, input="none")])

# The Hand bag's inner view "iner1": the bag `mc` ("a1" shut, a tap opens it, "a2" open) with
# the three Music Papers `oc7`, `oc8`, `oc9`; the view's close control `closeBtn` stands on the
# close-up clip's iner1 state, where the close-up's own close button does.
BAG = {"a1": 1, "a2": 12}
shape("Ep4BagPaper", 70, 90, pic("1"), handCursor=True, comment="a Music Paper in the bag")
shape("Ep4BagBig", 360, 240, pic({"1": "shut", "4": "opening", "8": "wide", "a2": "open"}),
      states=BAG["a2"], labels=labels_of(BAG), handCursor=True,
      comment="the Hand bag: a tap opens it", children=[
          place(f"oc{7 + j}", "Ep4BagPaper", 70 + 80 * j, 40, states=BAG["a2"])
          for j in range(3)])
PACK.stop_at_labels("Ep4BagBig")
INNER_AT = (220, 40)  # the bag in the middle of the desk

deco("Ep4CloseUpShade", PANEL_W, ROOM_H, "#e0100c14")  # the room dimmed, the strip not
closeups_clip(PACK, "Ep4CloseUps", 16, [("Ep4BagBig", INNER_AT)], "Ep4CloseUpShade", HOLDER,
              "Ep4CloseBtn", prefix="Ep4")
PACK.get("Ep4CloseUps")["children"].append(
    place("closeBtn", "Ep4CloseBtn", *CLOSE_BTN, states=17))
# The bag lies on the desk of the music room while its view is open.
shape("Ep4BagBack", CU_W, CU_H + contract.TITLE_BAND, pic("1"), input="none")
_kids = PACK.get("Ep4CloseUps")["children"]
_kids.insert(next(i for i, c in enumerate(_kids) if c["name"] == "mc"),
             place("bagback", "Ep4BagBack", CU_ORIGIN[0], CU_ORIGIN[1] - contract.TITLE_BAND,
                   states=17))
_kids.insert(next(i for i, c in enumerate(_kids) if c["name"] == "mc"),
             place("title", "Ep4CuTitle", CU_ORIGIN[0], CU_ORIGIN[1] - contract.TITLE_BAND + 2,
                   states=17, text="The Hand bag", width=CU_W))

# ---------------------------------------------------------------------------------------------
# The board "zoom2": 25 cells `a1`..`a25` (1 a piece, 2 empty) in five rows, four lamps
# `l1`..`l4`, the target sheet `sheet` (its state shows the stage's pattern; it rests at x 1391
# with its tab at the screen's edge and slides to x 521), and the board's own buttons `skipbtn`,
# `t1` (information) and `but` (close).
CELL = 54
BOARD_AT = (70, 40)  # the cells' corner in the board
STAGES = [[7, 9, 17, 19], [3, 11, 13, 15], [8, 12, 14, 18], [1, 7, 19, 25]]
SHEET_REST, SHEET_IN = 1391, 521
SHEET_W, SHEET_TAB = 940, 70
SHEET_ORIGIN = SHEET_REST - (800 - SHEET_TAB)  # the tab's left edge lies 70 px from the right
shape("Ep4Cell", CELL, CELL, pic({"1": "piece", "2": "empty"}), states=2, handCursor=True)
shape("Ep4Lamp", 40, 40, pic({"1": "off", "2": "on"}), states=2, input="none")
shape("Ep4Sheet", SHEET_W, 300, pic({str(k): f"stage{k}" for k in range(1, 5)}), states=4,
      origin=[SHEET_ORIGIN, 0], handCursor=True,
      comment="the target sheet: state k the pattern of stage k, its tab at its left end")
loc("Ep4SkipWord", "Skip", 90, 34, size=14, color="#ffffff")
shape("Ep4SkipBtn", 90, 34, pic("1"), handCursor=True, children=[place("txt", "Ep4SkipWord")])
shape("Ep4InfoBtn", 44, 44, pic("1"), handCursor=True, comment="the board's rules, free")
shape("Ep4BoardFrame", 330, 330, pic("1"), input="none")
cls("Ep4Board", showName=False, children=[
    place("frame", "Ep4BoardFrame", BOARD_AT[0] - 25, BOARD_AT[1] - 25),
    *[place(f"a{k}", "Ep4Cell", BOARD_AT[0] + ((k - 1) % 5) * CELL,
            BOARD_AT[1] + ((k - 1) // 5) * CELL) for k in range(1, 26)],
    *[place(f"l{k}", "Ep4Lamp", 420 + 52 * (k - 1), 60) for k in range(1, 5)],
    place("skipbtn", "Ep4SkipBtn", 420, 200),
    place("t1", "Ep4InfoBtn", 540, 195),
    place("but", "Ep4CloseBtn", CLOSE_BTN[0], CLOSE_BTN[1]),
    place("sheet", "Ep4Sheet", SHEET_REST, 70),
])
shape("Ep4BoardBack", 800, 428, pic("1"), input="none")
# The rule stands clear of the sheet's tab (from x 730) and under the sheet as it slides in.
loc("Ep4BoardWord", "Copy the sheet's pattern: four stages light four lamps.", 300, 60,
    size=15, color="#f4e7c5")

# ---------------------------------------------------------------------------------------------
# The closing film "zoom1": plays "a1" to "a2" ("sound3" at 41, 81 and 121), then "cong".

ZM1 = {"a1": 1, "a2": 160}
shape("Ep4CutRoom", 800, ROOM_H, pic("1"), input="none")  # the film fills the room's frame
shape("Ep4CutMachine", 200, 220, pic({"1": "1", "2": "glow"}), states=2, input="none")
shape("Ep4CutHero", 70, 160, pic("1"), input="none")
shape("Ep4CutNotes", 300, 120, pic("1"), input="none")
shape("Ep4CutDawn", 800, ROOM_H, pic("1"), input="none")
CAPTIONS = {1: "The machine plays the composer's last tune.",
            2: "A hidden panel slides open: the way out of the house.",
            3: "Free at last, with the silent score heard again."}
for n, t in CAPTIONS.items():
    loc(f"Ep4CutWord{n}", t, 700, 36, size=18, color="#ffe9b0", bold=True)
cls("Ep4Cutscene", states=ZM1["a2"], showName=False, labels=labels_of(ZM1),
    scripts={"1": "stop"}, children=[
        place("room", "Ep4CutRoom", states=rng(1, 120)),
        *staged("machine", "Ep4CutMachine", 300, 60, [(1, 40, 1), (41, 120, 2)]),
        place("notes", "Ep4CutNotes", 250, 20, states=rng(41, 120), alpha=0.2,
              at={"60": {"alpha": 1, "y": 0}, "81": {"y": -10, "x": 270},
                  "100": {"y": -20, "x": 290}}),
        place("hero", "Ep4CutHero", 100, 140, states=rng(1, 120),
              at={"20": {"x": 180}, "81": {"x": 220}, "110": {"x": 560}}),
        place("dawn", "Ep4CutDawn", states=rng(121, ZM1["a2"]), alpha=0.3,
              at={"130": {"alpha": 1}}),
        place("hero2", "Ep4CutHero", 300, 140, states=rng(121, ZM1["a2"]),
              at={"140": {"x": 400}, "160": {"x": 520}}),
        place("txt1", "Ep4CutWord1", 50, 12, states=rng(1, 80)),
        place("txt2", "Ep4CutWord2", 50, 12, states=rng(81, 120)),
        place("txt3", "Ep4CutWord3", 50, 12, states=rng(121, ZM1["a2"])),
    ])
PACK.stop_at_labels("Ep4Cutscene")

# ---------------------------------------------------------------------------------------------
# Hint layers (scene coordinates; input passes through)

shape("Ep4GlowRing", 100, 100, pic("1"), input="none",
      glow={"color": "#ffff00", "blur": 10, "strength": 2})
shape("Ep4HandMark", 56, 30, pic("1"), input="none",
      glow={"color": "#ffff00", "blur": 8, "strength": 2})
shape("Ep4DropMark", 70, 30, pic("1"), input="none",
      glow={"color": "#ffff00", "blur": 8, "strength": 2})
cls("Ep4RoomHint", size=[800, 300], fill="#40ffff00", stroke="#ffff00", showName=False,
    input="none")
# Scene glow n: 1..7 the hotspots of the cellar, 8 the Hand bag on the floor, 9..15 the
# hotspots mov8..mov14 of the music room (13, close-up a12, is never asked for).
GLOWS = {k: HOTSPOTS1[k] for k in range(1, 8)}
GLOWS[8] = BAG_SPOT
GLOWS.update({k + 1: HOTSPOTS2[k] for k in range(8, 15)})
scene_glows(PACK, "Ep4SceneGlows", {k: framed_rect(r) for k, r in GLOWS.items()}, "Ep4GlowRing",
            "Ep4RoomHint", HOLDER)
framed_all([c for c in PACK.get("Ep4SceneGlows")["children"] if c["name"] == "room"])

# Pointing hands: state n points at the element of the table (scene coordinates of its centre).
LOCK_CENTRE = (LOCK_AT[0] + 32, PLAY_Y + LOCK_AT[1] + 32)
HANDS = {
    1: cu_point(280, 110), 3: cu_point(300, 190), 9: cu_point(280, 185),  # a1
    10: cu_point(*GRATE_POINT), 11: cu_point(470, 170),  # a2: the grate, the lever
    12: cu_point(280, 120), 13: cu_point(280, 140),  # a4: the cover, the Lever
    14: cu_point(*WINCH_POINT),  # a5: the lever to pull
    15: cu_point(280, 180),  # a6: the Cable
    16: cu_point(*CONTROL_POINT),  # a7: the switch
    18: cu_point(145, 120), 20: cu_point(290, 120), 19: cu_point(435, 120),  # a8: g1, g2, g3
    23: cu_point(280, 180),  # a9: the typewriter
    24: cu_point(280, 140), 25: cu_point(280, 150),  # a10: the box, the Keys
    26: cu_point(280, 140), 27: cu_point(280, 155),  # a11: the board lock, the Sensor Button
    28: cu_point(280, 145),  # a13: the Key
    29: cu_point(INNER_AT[0] - CU_ORIGIN[0] + 180, INNER_AT[1] - CU_ORIGIN[1] + 120),  # the bag
    30: cu_point(INNER_AT[0] - CU_ORIGIN[0] + 180, INNER_AT[1] - CU_ORIGIN[1] + 85),  # papers
    99: LOCK_CENTRE,  # the lock button of a4 and a10
    100: (CLOSE_BTN[0] + 25, PLAY_Y + CLOSE_BTN[1] + 20),  # the close button
}
free_hints(PACK, "Ep4FreeHints", {n: framed(*pt) for n, pt in HANDS.items()}, "Ep4HandMark",
           HOLDER)
leave_glow(PACK, "Ep4LeaveGlow", "Ep4GlowRing", "Ep4HandMark")
# The close button it rings is the framed close-up's.
for c in PACK.get("Ep4LeaveGlow")["children"]:
    c["x"], c["y"] = framed(c["x"], c["y"])
    c["scale"] = round(K, 4)
# Drag hints: 11 the grate of a2 (the Rake) and the machine's socket (the Sensor Button) at one
# point, 12 the winch (Lever), 13 and 14 the control box (Cable, Mobile), 15 the stand (Music
# Paper), 16 the chest (Keys), 17 the key slot (Key).
DRAGS = {11: REMOTE_SOCKET, 12: cu_point(*WINCH_POINT), 13: cu_point(*CONTROL_POINT),
         14: cu_point(*CONTROL_POINT), 15: cu_point(280, 110), 16: cu_point(280, 120),
         17: cu_point(*SLOT_POINT)}
assert cu_point(*GRATE_POINT) == REMOTE_SOCKET
drag_hints(PACK, "Ep4InvHints", {d: framed(*pt) for d, pt in DRAGS.items()}, "Ep4DropMark",
           HOLDER, windows=WINDOWS)
PACK.get("Ep4InvHints")["states"] = max(DRAGS)  # this episode's drag hints run to 17

# Hint pictures (mcHintContainer, at 150,70): 1 the board's stages (the framed board), 2 the
# board's rules (free), 3 the safe's signs, 4 and 5 the two codes of the pad, 6 the typewriter's
# keys, 7 the lock box's digits, 8 which key fits which keyhole.
HINT_PICS = {1: "stages", 2: "rules", 3: "signs", 4: "code1", 5: "code2", 6: "keys",
             7: "digits", 8: "pairs"}
HINT_WORDS = {
    1: "Copy each target sheet with the four pieces; four lamps, four stages.",
    2: "Tap a piece, then an empty cell to move it. Make the sheet's pattern to light a lamp.",
    3: "Turn the safe's wheels to the four signs from the floor, in this order.",
    4: f"The first code on the pad: {' '.join(PAD_CODES[0])}, then the green key.",
    5: f"The second code on the pad: {' '.join(PAD_CODES[1])}, then the green key.",
    6: f"Type the six marked notes of the three papers in order: {' '.join(TYPED_LETTERS)}.",
    7: f"Set the five wheels to the printed code: {' '.join(map(str, LOCK_DIGITS))}.",
    8: "Each key fits the keyhole with its own mark.",
}
pics = []
for p, t in HINT_WORDS.items():
    loc(f"Ep4Pic{p}Word", t, 460, 40, size=14, color="#202020")
    pics.append(place("txt", f"Ep4Pic{p}Word", 20, 250, states=p))
pics.append(place("but", "Ep4CloseBtn", 440, 10))
shape("Ep4HintPicture", 500, 300, pic(HINT_PICS), states=8, children=pics)

# ---------------------------------------------------------------------------------------------
# Messages (state n of Mtxt shows message n)

MESSAGES = {
    2: "The clue to this lock has not been found yet.",
    3: "The machine's socket is empty. Something small and round fits in it.",
    6: "A cable hangs from the high shelf, far out of reach.",
    9: "Five keys, five keyholes: put each key into its own keyhole.",
    10: "That key does not turn in this keyhole.",
    12: "The control box needs to be connected first.",
    13: "The grate is clogged with leaves. Something could rake them away.",
    14: "The floor is under water. Drain it first.",
    15: "The winch has no lever.",
    16: "The stand is waiting for its sheets of music.",
    17: "The typewriter jams. The music on the stand must be read first.",
    18: "The chest is locked. It needs a bunch of keys.",
    19: "The key slot is empty.",
    20: "Wrong code. Nothing happens.",
}
messages(PACK, "Ep4Messages", MESSAGES, "Ep4Msg")

# ---------------------------------------------------------------------------------------------
# Story pages (stxt): 1 the opening, 2 after task 2, 3 at the first opening of close-up a7 (it
# explains the pad and gives the Mobile). Pages 1 and 2 can be skipped; page 3 only closed.

shape("Ep4StoryShade", 800, 480 - BANNER, "#a0100c08",
      comment="takes the taps meant for the room while a page is read")
shape("Ep4Page", 500, 260, pic({"1": "1", "3": "phone"}), states=3, input="none")
STORY_AT = (150, ROOM_TOP + 4)
STORY = {
    1: ("Trapped below", "You came to the old composer's house to find his lost score. The "
                         "cellar door slammed shut behind you, and water covers the floor."),
    2: ("The last tune", "The machine is wound and ready. Listen: the composer's tune opens the "
                         "way out."),
    3: ("A message on the phone", "The door's box takes two codes. The composer's phone keeps "
                                  f"them: first {PAD_CODES[0]}, then {PAD_CODES[1]}. Take the "
                                  "phone with you."),
}
story = [place("shade", "Ep4StoryShade", -STORY_AT[0], BANNER - STORY_AT[1]),
         *staged("page", "Ep4Page", 0, 0, [(1, 2, 1), (3, 3, 3)])]
for i, (title, body) in STORY.items():
    loc(f"Ep4StoryTitle{i}", title, 460, 34, size=22, color="#ffd76e", bold=True)
    loc(f"Ep4StoryBody{i}", body, 460 if i < 3 else 300, 110, size=16)
    story += [place("txt", f"Ep4StoryTitle{i}", 20, 20, states=i),
              place("txt1", f"Ep4StoryBody{i}", 20, 70, states=i)]
loc("Ep4NextWord", "Next >", 90, 34, size=13, color="#ffffff")
loc("Ep4PrevWord", "< Back", 90, 34, size=13, color="#ffffff")
loc("Ep4CloseWord", "Close", 90, 34, size=13, color="#ffffff")
for b, word in (("Next", "Ep4NextWord"), ("Prev", "Ep4PrevWord")):
    shape(f"Ep4{b}Btn", 90, 34, pic("1"), handCursor=True, children=[place("txt", word)])
shape("Ep4CloseBtnText", 90, 34, pic("1"), handCursor=True,
      children=[place("txt", "Ep4CloseWord")])
story += [
    place("skipbtn", "Ep4SkipBtn", 205, 210, states="1-2"),
    place("closetextbtn", "Ep4CloseBtnText", 390, 210, states="1-3"),
]
cls("Ep4StoryText", states=3, showName=False, scripts={"1": "stop"}, children=story)

# The readers: "zoom13" the composer's diary (two pages), "zoom14" his letter (three pages).
READER1 = {
    1: ("The composer's diary", "I hid my last score where only music can find it. The "
                                "cellar floods each spring; the drain must be kept clear."),
    2: ("The composer's diary", "The safe on the wall keeps its signs under the water. Let "
                                "the water out and read the floor."),
}
READER2 = {
    1: ("A letter", "My dear friend, the machine in the music room plays only for those who "
                    "bring its two parts: a button that listens and a key that winds."),
    2: ("A letter", "The button hides behind a board of four pieces. Copy each sheet, and the "
                    "cupboard will open."),
    3: ("A letter", "The key sleeps in a chest of five keyholes. Each key knows its own mark."),
}
shape("Ep4ReaderPage", 640, 250, pic({"1": "diary", "2": "letter"}), states=2, input="none")
shape("Ep4ReaderBack", 800, 428, pic("1"), input="none")


def reader(name, pages, look):
    kids = [place("page", "Ep4ReaderPage", 0, 0, initialState=look)]
    for p, (title, body) in pages.items():
        loc(f"{name}Title{p}", title, 560, 34, size=22, color="#3a2a10", bold=True)
        loc(f"{name}Body{p}", body, 560, 140, size=17, color="#2a1d05")
        kids += [place("txt", f"{name}Title{p}", 40, 16, states=p),
                 place("txt1", f"{name}Body{p}", 40, 56, states=p)]
    last = len(pages)
    kids += [place("nextbtn", "Ep4NextBtn", 520, 204, states=rng(1, last - 1)),
             place("prevbtn", "Ep4PrevBtn", 30, 204, states=rng(2, last)),
             place("closetextbtn", "Ep4CloseBtnText", 520, 204, states=last)]
    return cls(name, states=last, showName=False, scripts={"1": "stop"}, children=kids)


reader("Ep4Reader1", READER1, 1)
reader("Ep4Reader2", READER2, 2)

# Task texts: the board's `txt` at state 1..3 for task 1, task 2 and the completion.
TASKS = {1: "Task 1: open the cellar door",
         2: "Task 2: make the music machine play",
         3: "Task complete!"}
for n, t in TASKS.items():
    loc(f"Ep4TaskWord{n}", t, 360, 24, size=16, color="#90ff90" if n == 3 else "#ffffff")
cls("Ep4TaskText", states=3, showName=False, scripts={"1": "stop"},
    children=[place("txt", f"Ep4TaskWord{n}", states=n) for n in TASKS])
cls("Ep4TaskPanel", states=2, size=[360, 220], showName=False, scripts={"1": "stop"},
    children=[place("mpan", HOLDER), place("txt", "Ep4TaskText", y=170)])

# ---------------------------------------------------------------------------------------------
# The inventory strip: items 1..13, the empty state 16, five windows; the Music Paper's slot
# shows how many are held in its `txt`.

ITEM_NAMES = {  # by language key, items 1..13
    "english": ["Rake", "Lever", "Cable", "Hand bag", "Music Paper", "Keys", "Key", "Key", "Key",
                "Key", "Sensor Button", "Key", "Mobile"],
    "arabic": ["مجرفة", "رافعة", "كابل", "حقيبة يد", "ورقة موسيقية", "مفاتيح", "مفتاح", "مفتاح",
               "مفتاح", "مفتاح", "زر الاستشعار", "مفتاح", "هاتف محمول"],
    "french": ["Râteau", "Levier", "Câble", "Sac à main", "Partition", "Clés", "Clé", "Clé",
               "Clé", "Clé", "Bouton capteur", "Clé", "Portable"],
    "german": ["Rechen", "Hebel", "Kabel", "Handtasche", "Notenblatt", "Schlüsselbund",
               "Schlüssel", "Schlüssel", "Schlüssel", "Schlüssel", "Sensorknopf", "Schlüssel",
               "Handy"],
    "greek": ["Τσουγκράνα", "Μοχλός", "Καλώδιο", "Τσάντα", "Παρτιτούρα", "Κλειδιά", "Κλειδί",
              "Κλειδί", "Κλειδί", "Κλειδί", "Κουμπί αισθητήρα", "Κλειδί", "Κινητό"],
    "italian": ["Rastrello", "Leva", "Cavo", "Borsetta", "Spartito", "Chiavi", "Chiave",
                "Chiave", "Chiave", "Chiave", "Pulsante sensore", "Chiave", "Cellulare"],
    "polish": ["Grabie", "Dźwignia", "Kabel", "Torebka", "Nuty", "Klucze", "Klucz", "Klucz",
               "Klucz", "Klucz", "Przycisk czujnika", "Klucz", "Komórka"],
    "portuguese": ["Ancinho", "Alavanca", "Cabo", "Bolsa", "Partitura", "Chaves", "Chave",
                   "Chave", "Chave", "Chave", "Botão sensor", "Chave", "Celular"],
    "russian": ["Грабли", "Рычаг", "Кабель", "Сумочка", "Ноты", "Ключи", "Ключ", "Ключ", "Ключ",
                "Ключ", "Кнопка датчика", "Ключ", "Мобильный"],
    "turkish": ["Tırmık", "Kol", "Kablo", "El çantası", "Nota kâğıdı", "Anahtarlar", "Anahtar",
                "Anahtar", "Anahtar", "Anahtar", "Sensör düğmesi", "Anahtar", "Cep telefonu"],
    "chineses": ["耙子", "杠杆", "电缆", "手提包", "乐谱", "钥匙串", "钥匙", "钥匙", "钥匙", "钥匙",
                 "传感器按钮", "钥匙", "手机"],
    "chineseT": ["耙子", "槓桿", "電纜", "手提包", "樂譜", "鑰匙串", "鑰匙", "鑰匙", "鑰匙", "鑰匙",
                 "感應器按鈕", "鑰匙", "手機"],
    "danish": ["Rive", "Håndtag", "Kabel", "Håndtaske", "Nodeark", "Nøgler", "Nøgle", "Nøgle",
               "Nøgle", "Nøgle", "Sensorknap", "Nøgle", "Mobil"],
    "japanese": ["熊手", "レバー", "ケーブル", "ハンドバッグ", "楽譜", "鍵束", "鍵", "鍵", "鍵", "鍵",
                 "センサーボタン", "鍵", "携帯電話"],
    "korean": ["갈퀴", "레버", "케이블", "핸드백", "악보", "열쇠 꾸러미", "열쇠", "열쇠", "열쇠", "열쇠",
               "센서 버튼", "열쇠", "휴대폰"],
    "malay": ["Penggaru", "Tuas", "Kabel", "Beg tangan", "Kertas muzik", "Kunci-kunci", "Kunci",
              "Kunci", "Kunci", "Kunci", "Butang sensor", "Kunci", "Telefon bimbit"],
    "spanish": ["Rastrillo", "Palanca", "Cable", "Bolso", "Partitura", "Llaves", "Llave",
                "Llave", "Llave", "Llave", "Botón sensor", "Llave", "Móvil"],
    "swedish": ["Kratta", "Spak", "Kabel", "Handväska", "Notblad", "Nycklar", "Nyckel",
                "Nyckel", "Nyckel", "Nyckel", "Sensorknapp", "Nyckel", "Mobil"],
    "vietnamese": ["Cái cào", "Đòn bẩy", "Dây cáp", "Túi xách", "Bản nhạc", "Chùm chìa khóa",
                   "Chìa khóa", "Chìa khóa", "Chìa khóa", "Chìa khóa", "Nút cảm biến",
                   "Chìa khóa", "Điện thoại"],
    "dutch": ["Hark", "Hendel", "Kabel", "Handtas", "Bladmuziek", "Sleutels", "Sleutel",
              "Sleutel", "Sleutel", "Sleutel", "Sensorknop", "Sleutel", "Mobieltje"],
    "czech": ["Hrábě", "Páka", "Kabel", "Kabelka", "Noty", "Klíče", "Klíč", "Klíč", "Klíč",
              "Klíč", "Tlačítko senzoru", "Klíč", "Mobil"],
    "hebrew": ["מגרפה", "ידית", "כבל", "תיק יד", "דף תווים", "מפתחות", "מפתח", "מפתח", "מפתח",
               "מפתח", "כפתור חיישן", "מפתח", "טלפון נייד"],
    "thailand": ["คราด", "คันโยก", "สายเคเบิล", "กระเป๋าถือ", "กระดาษ โน้ตเพลง", "พวงกุญแจ", "กุญแจ",
                 "กุญแจ", "กุญแจ", "กุญแจ", "ปุ่มเซ็นเซอร์", "กุญแจ", "โทรศัพท์มือถือ"],
    "hungarian": ["Gereblye", "Kar", "Kábel", "Kézitáska", "Kotta", "Kulcsok", "Kulcs", "Kulcs",
                  "Kulcs", "Kulcs", "Érzékelőgomb", "Kulcs", "Mobil"],
    "indonesia": ["Garu", "Tuas", "Kabel", "Tas tangan", "Kertas musik", "Kunci-kunci", "Kunci",
                  "Kunci", "Kunci", "Kunci", "Tombol sensor", "Kunci", "Ponsel"],
    "hindi": ["जेली", "लीवर", "केबल", "हैंडबैग", "संगीत का कागज़", "चाबियाँ", "चाबी", "चाबी", "चाबी",
              "चाबी", "सेंसर बटन", "चाबी", "मोबाइल"],
}
ITEMS = range(1, 14)
NAME_W = 140  # an item's name under its flight: two lines, wide enough for every language's
assert len(ITEM_NAMES) == 26 and all(len(v) == 13 for v in ITEM_NAMES.values())
for k in ITEMS:
    cls(f"Ep4ItemName{k}", localized={lang: names[k - 1] for lang, names in ITEM_NAMES.items()},
        size=[NAME_W, 32], textStyle={"size": 12, "color": "#2a1d05", "align": "center",
                                      "bold": True})
item_pics = {str(k): f"item{k}" for k in ITEMS}
item_pics["14"] = "empty"
item_pics["15"] = "empty"
item_pics[str(EMPTY)] = "empty"
contract.strip(PACK, "Ep4", {}, HOLDER, windows=WINDOWS, empty=EMPTY,
               pictures={"Slot": item_pics, "ItemBox": item_pics, "Flight": item_pics},
               flight_names={k: f"Ep4ItemName{k}" for k in ITEMS})
for _p in PACK.get("Ep4Flight")["children"]:
    if _p["name"] == "name":
        _p["x"] = (90 - NAME_W) // 2  # centred under the 90-wide flight
cls("Ep4Count", textField=True, size=[26, 20], input="none",
    textStyle={"size": 14, "color": "#ffffff", "align": "center", "bold": True},
    comment="how many Music Papers the slot holds")
PACK.get("Ep4Slot")["children"].append(place("txt", "Ep4Count", 8, 12, text=""))

# ---------------------------------------------------------------------------------------------
# The scene clip: the fixed labels, both rooms, the board, the readers and the film, then the
# play screen's holders and layers (bottom first).

PLAY_SCREEN = {"closeups": "Ep4CloseUps", "glows": "Ep4SceneGlows", "free_hints": "Ep4FreeHints",
               "leave_glow": "Ep4LeaveGlow", "strip": "Ep4Strip", "scrollbar": "Ep4Scrollbar",
               "drag_hints": "Ep4InvHints", "item_box": "Ep4ItemBox", "point": "Ep4Point",
               "flight": "Ep4Flight", "shade": "Ep4Shade", "task_panel": "Ep4TaskPanel",
               "hint_picture": "Ep4HintPicture", "messages": "Ep4Messages"}
framed_all(ROOM1)
framed_all(ROOM2)
# The rooms' frame fills the bands beside the framed play area.
shape("Ep4RoomFrame", 800, contract.STRIP_Y - ROOM_TOP, pic("1"), input="none")
ROOM1.insert(0, place("frame", "Ep4RoomFrame", 0, ROOM_TOP, states=S["main1"]))
ROOM2.insert(0, place("frame", "Ep4RoomFrame", 0, ROOM_TOP, states=S["main2"]))
screen = play_screen(HOLDER, PLAY_SCREEN, story=[
    place("stxt", "Ep4StoryText", *STORY_AT, states=rng(S["main1"], S["main2"]),
          visible=False)], windows=WINDOWS)
for p in screen:
    if p["states"] == contract.PLAY:
        p["states"] = PLAY
    if p["name"] in ("gamebtn", "puzzlebtn"):
        p["y"] = BANNER
    if p["name"] == "panell":
        framed_all([p])
    if p["name"] == "mcHintContainer":
        p["y"] = ROOM_TOP + 10
    if p["name"] == "taskcompl":
        p["y"] = TASK_PANEL_Y
title = [p for p in title_screen(HOLDER, "Ep4TitleBack", "Ep4TitleText") if p["name"] != "imc"]
scene = ROOM1 + ROOM2 + [
    place("frame", "Ep4RoomFrame", 0, ROOM_TOP, states=S["zoom1"]),
    *framed_all([place("zm1", "Ep4Cutscene", 0, PLAY_Y, states=S["zoom1"])]),
    place("boardback", "Ep4BoardBack", 0, PLAY_Y, states=S["zoom2"]),
    place("boardword", "Ep4BoardWord", 420, PLAY_Y + 110, states=S["zoom2"]),
    place("puz4", "Ep4Board", 0, PLAY_Y, states=S["zoom2"]),
    place("readerback", "Ep4ReaderBack", 0, PLAY_Y, states=rng(S["zoom13"], S["zoom14"])),
    place("stxt1", "Ep4Reader1", 80, ROOM_TOP + 4, states=S["zoom13"]),
    place("stxt2", "Ep4Reader2", 80, ROOM_TOP + 4, states=S["zoom14"]),
    *title,
    *screen,
    place("congUI", HOLDER, states=S["cong"]),
]
cls("Ep4Scene", states=len(SCENE_LABELS), size=[800, 480], fill="#1e2030", showName=False,
    labels=SCENE_LABELS, children=scene)


if __name__ == "__main__":
    from packgen.build import write_table
    write_table(sys.modules[__name__])
