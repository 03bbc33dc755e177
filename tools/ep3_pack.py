#!/usr/bin/env python3
"""Writes episode 3's pack classes (content/QL_3/classes/scenes.json) from the tables below.

Episode 3 is a phone call ("zoom3"), a dark storeroom ("main1", close-ups a1..a8), the old
watchmaker's study ("main2", close-ups a9..a16, the inner views of the Sand clock "iner1" and of
the Globe table "iner2"), a magic-square tile puzzle ("zoom51") and the book of the finale
("zoom2"), all in the 800 x 480 design. Every object is drawn by its pictures,
content/QL_3/art/<Class>/<name>.svg (content/QL_3/draw_art.py draws them from these tables).
Run it after changing a table and commit both:

    python3 tools/ep3_pack.py
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from packgen import Pack, picture, place, rng  # noqa: E402
from packgen.contract import (CLOSE_BTN, CU_ORIGIN, PANEL_H, PANEL_W, PLAY_Y,  # noqa: E402
                              closeup_containers, closeups_clip, cu_point, drag_hints,
                              free_hints, leave_glow, messages, play_screen, scene_glows,
                              title_screen)
from packgen import contract  # noqa: E402

OUTPUT = "content/QL_3/classes/scenes.json"
HEADER = "Made by tools/ep3_pack.py from its tables: change them there and run it again."
PACK = Pack()
cls, shape, deco, loc = PACK.cls, PACK.shape, PACK.deco, PACK.loc
pic = picture

HOLDER = "Ep3Holder"
EMPTY = 55  # the slot state that shows no item (the engine's LastFNo for this episode)
WINDOWS = 5  # the strip shows five slots at a time
CU_W, CU_H = 560, 280  # every close-up's state clip
ROOM1, ROOM2, ZOOM2, ZOOM3, ZOOM51 = 7, 8, 11, 12, 13  # the scene's states (contract labels)


def labelled(labels):
    return {str(v): k for k, v in labels.items()}


def staged(name, klass, w, h, stages, labels, last, x=0, y=0, **kw):
    """A picture that changes with its parent's states: `stages` {parent state or label: picture}
    makes the class `klass` with one state per stage, placed once per stage (each a placement
    of its own, from that state up to the next stage)."""
    starts = sorted((labels[k] if k in labels else int(k), v) for k, v in stages.items())
    kw.setdefault("input", "none")
    shape(klass, w, h, pic({str(i): v for i, (_, v) in enumerate(starts, 1)}),
          states=len(starts), **kw)
    ends = [a - 1 for a, _ in starts[1:]] + [last]
    return [place(name, klass, x, y, states=rng(a, b), initialState=i)
            for i, ((a, _), b) in enumerate(zip(starts, ends), 1)]


# ---------------------------------------------------------------------------------------------
# The module's root, the engine clip and the holders the engine fills

# From episode 2 on, the game page covers its banner area, the top 60 pixels, over the episode:
# the whole play screen sits below it, at the scale that fills the rest of the screen's height,
# and what rests outside the play screen (the task strip's slide) stays out of sight.
BANNER = 60
PLAY_SCALE = (480 - BANNER) / 480
cls("QL_3", size=[800, 480], fill="#141a26", showName=False,
    comment="the module's root clip; its fill frames the play screen",
    children=[place("gamecontainer", "Ep3Engine", round(800 * (1 - PLAY_SCALE) / 2), BANNER,
                    scale=PLAY_SCALE, window=[0, 0, 800, 480])])
cls("Ep3Engine", binds="Rgamecontainer3", showName=False,
    children=[place("gameMc", "Ep3Scene")])
cls(HOLDER, showName=False, comment="a holder the engine fills")
shape("Ep3TitleBack", 800, 480, pic("1"), scripts={"1": "ignoreTaps"})
loc("Ep3TitleText", "Episode 3: The Watchmaker's Book", 800, 40, size=30, color="#ffd76e",
    bold=True)
cls("Ep3Shade", size=[800, 480], fill="#80000000", showName=False)

# Shared pieces
cls("Ep3Hotspot", size=[100, 100], fill="#00000000", stroke="#00000000", showName=False,
    handCursor=True, comment="a room spot that opens a close-up: invisible over its object")
shape("Ep3CloseBtn", 50, 40, pic("1"), handCursor=True)
cls("Ep3SparkHolder", showName=False, input="none", comment="the engine puts its spark here")
cls("Ep3CuTitle", textField=True, size=[440, 22], input="none",
    textStyle={"size": 14, "color": "#f4e7c5", "bold": True})
cls("Ep3Blocker", size=[100, 100], fill="#00000000", stroke="#00000000", showName=False,
    comment="a tap area that answers with a message")
cls("Ep3TapArea", size=[100, 100], fill="#00000000", stroke="#00000000", showName=False,
    handCursor=True, comment="an invisible button over a drawn object")

# ---------------------------------------------------------------------------------------------
# Room "main1": the storeroom, dark until the fuses are back (scene coordinates). Light from the
# bulb at the top middle once the power is on.

shape("Ep3Room1Back", 800, 300, pic("1"), input="none")
shape("Ep3BinRoom", 60, 80, pic("1"), input="none")
shape("Ep3BottleRoom", 24, 50, pic("1"), input="none")
# The sink and its mirror: "a2" the Bottle broken on it, "a3" the mirror wiped (the code shows).
shape("Ep3Mc2", 130, 150, pic("1", a2="broken", a3="clean"), states=3,
      labels={"2": "a2", "3": "a3"}, input="none")
shape("Ep3ShardsRoom", 44, 44, pic("1"), input="none")
shape("Ep3Mc3", 100, 60, pic("1", a2="shards"), states=2, labels={"2": "a2"}, input="none",
      children=[place("oc3", "Ep3ShardsRoom", 52, 12, states=2)])
shape("Ep3ClothRoom", 60, 40, pic("1"), input="none")
shape("Ep3Mc4", 110, 190, pic("1", a2="cut"), states=2, labels={"2": "a2"}, input="none",
      children=[place("oc4", "Ep3ClothRoom", 26, 148, states=2)])
shape("Ep3FuseRoom", 18, 30, pic("1"), input="none")
# The vent high on the wall and the floor under it: "a2" the bin stands below, "a3" the vent open.
shape("Ep3Mc6", 110, 290, pic("1", a2="bin", a3="open"), states=3,
      labels={"2": "a2", "3": "a3"}, input="none",
      children=[place("oc6", "Ep3FuseRoom", 34, 22, states=3),
                place("oc66", "Ep3FuseRoom", 58, 22, states=3)])
shape("Ep3Mc7", 70, 90, pic("1", a2="open"), states=2, labels={"2": "a2"}, input="none")
shape("Ep3Mc8", 100, 250, pic("1", a2="unlocked"), states=2, labels={"2": "a2"}, input="none")
shape("Ep3Exit", 80, 210, pic("1"), handCursor=True, comment="the open door to the study")
# light1: the red lamp over the fuse box starts to blink once the Fuses are in hand.
LIGHT1 = {"a1": 1, "a2": 12}
shape("Ep3Light1", 40, 40, pic({"1": "off", "3": "on", "5": "off", "7": "on", "9": "off",
                                "a2": "on"}),
      states=LIGHT1["a2"], labels=labelled(LIGHT1), input="none")
# light2: the room's light; `dlight` is the darkness over the room (1) or the lamp's glow (2).
LIGHT2 = {"a1": 1, "a2": 12}
shape("Ep3DarkLight", 800, 300, pic({"1": "dark", "2": "lit"}), states=2, input="none")
cls("Ep3Light2", states=LIGHT2["a2"], showName=False, input="none", labels=labelled(LIGHT2),
    scripts={"1": "stop"}, children=[
        place("dlight", "Ep3DarkLight", 0, 0),
        *staged("bulb", "Ep3Bulb", 50, 50, {"1": "off", "4": "on", "6": "off", "8": "on"},
                LIGHT2, LIGHT2["a2"], 285, 0),
    ])
PACK.stop_at_labels("Ep3Light1")

HOTSPOTS1 = {
    1: (20, 236, 130, 110),   # the corner with the bin and the bottle
    2: (170, 96, 130, 160),   # the sink and its mirror
    3: (176, 272, 110, 70),   # the floor under the sink
    4: (320, 80, 110, 180),   # the curtain on its pipe
    5: (460, 250, 110, 96),   # the floor under the vent
    6: (460, 60, 110, 80),    # the vent
    7: (596, 96, 80, 100),    # the fuse box
    8: (690, 70, 100, 260),   # the door with its keypad
}
ROOM1_KIDS = [
    place("roomback", "Ep3Room1Back", 0, PLAY_Y, states=ROOM1),
    place("oc1", "Ep3BinRoom", 40, 256, states=ROOM1),
    place("oc1a", "Ep3BottleRoom", 112, 290, states=ROOM1),
    place("mc2", "Ep3Mc2", 170, 100, states=ROOM1),
    place("mc3", "Ep3Mc3", 180, 276, states=ROOM1),
    place("mc4", "Ep3Mc4", 320, 84, states=ROOM1),
    place("mc6", "Ep3Mc6", 460, 56, states=ROOM1),
    place("mc7", "Ep3Mc7", 600, 100, states=ROOM1),
    place("light1", "Ep3Light1", 615, 56, states=ROOM1),
    place("mc8", "Ep3Mc8", 690, 74, states=ROOM1),
    place("light2", "Ep3Light2", 0, PLAY_Y, states=ROOM1),
] + [place(f"mov{k}", "Ep3Hotspot", x, y, states=ROOM1, width=w, height=h)
     for k, (x, y, w, h) in HOTSPOTS1.items()] + [
    # Shown once the power is back and the door is open; its name takes the player to the study.
    place("main2", "Ep3Exit", 700, 94, states=ROOM1, visible=False),
]

# ---------------------------------------------------------------------------------------------
# Room "main2": the watchmaker's study. Light from the window at the top right.

shape("Ep3Room2Back", 800, 300, pic("1"), input="none")
shape("Ep3ScissorRoom", 50, 30, pic("1"), input="none")
shape("Ep3SandClockRoom", 36, 60, pic("1"), input="none")
shape("Ep3HandleRoom", 40, 20, pic("1"), input="none")
shape("Ep3Mc11", 110, 90, pic({"1": "1", "2": "open"}), states=2, input="none",
      children=[place("oc14", "Ep3HandleRoom", 36, 30, states=2)])
shape("Ep3CableRoom", 30, 24, pic("1"), input="none")
shape("Ep3LeverRoom", 34, 14, pic("1"), input="none")
shape("Ep3BoltRoom", 14, 24, pic("1"), input="none")
shape("Ep3Mc12", 120, 150, pic({"1": "1", "2": "handle", "3": "screw1", "4": "screws",
                                "5": "open"}), states=5, input="none",
      children=[place("oc15", "Ep3CableRoom", 20, 96, states=5),
                place("oc16", "Ep3LeverRoom", 56, 100, states=5),
                place("oc17", "Ep3BoltRoom", 94, 96, states=5)])
shape("Ep3Mc13", 80, 100, pic({"1": "1", "2": "cable", "3": "on", "4": "chip"}), states=4,
      input="none")
shape("Ep3Mc15", 110, 200, pic({"1": "1", "2": "ajar", "3": "lock", "4": "open"}), states=4,
      input="none")
shape("Ep3BookRoom", 40, 30, pic("1"), input="none")
shape("Ep3Mc16", 100, 130, pic({"1": "1", "2": "open"}), states=2, input="none",
      children=[place("oc16", "Ep3BookRoom", 30, 70, states=2)])
# The great wheel on the wall turns once when the cabinet's lock is done ("w1" its creak).
WHEEL = {"a1": 1, "w1": 4, "a2": 24}
cls("Ep3Wheel", states=WHEEL["a2"], showName=False, input="none", labels=labelled(WHEEL),
    scripts={"1": "stop"}, children=[
        place("rim", "Ep3WheelRim", 45, 45,
              at={str(s): {"rotation": (s - 1) * 15} for s in range(2, WHEEL["a2"] + 1)})])
shape("Ep3WheelRim", 90, 90, pic("1"), origin=[45, 45], input="none")
PACK.stop_at_labels("Ep3Wheel")
shape("Ep3GlobeRoom", 60, 90, pic("1"), handCursor=True,
      comment="the Globe table on the floor: a tap takes it")

HOTSPOTS2 = {
    9: (24, 196, 130, 90),    # the desk with the Scissor
    10: (40, 70, 110, 100),   # the shelf with the Sand clock
    11: (170, 236, 120, 100),  # the locked drawer
    12: (300, 86, 130, 160),  # the crank machine
    13: (444, 96, 92, 110),   # the wall socket
    14: (444, 96, 92, 110),   # its chip reader, once the switch is on
    15: (556, 86, 120, 210),  # the cabinet with the wheel lock
    16: (686, 86, 108, 140),  # the panel in the wall
}
GLOBE_AT = (470, 256, 60, 90)
ROOM2_KIDS = [
    place("roomback", "Ep3Room2Back", 0, PLAY_Y, states=ROOM2),
    place("oc9", "Ep3ScissorRoom", 66, 222, states=ROOM2),
    place("oc10", "Ep3SandClockRoom", 78, 96, states=ROOM2),
    place("mc11", "Ep3Mc11", 174, 240, states=ROOM2),
    place("mc12", "Ep3Mc12", 304, 90, states=ROOM2),
    place("mc13", "Ep3Mc13", 450, 100, states=ROOM2),
    place("mc15", "Ep3Mc15", 560, 90, states=ROOM2),
    place("mc16", "Ep3Mc16", 690, 90, states=ROOM2),
    place("wheel", "Ep3Wheel", 696, 232, states=ROOM2),
] + [place(f"mov{k}", "Ep3Hotspot", x, y, states=ROOM2, width=w, height=h)
     for k, (x, y, w, h) in HOTSPOTS2.items()] + [
    place("oc19", "Ep3GlobeRoom", *GLOBE_AT[:2], states=ROOM2),
]
HOTSPOTS = {**HOTSPOTS1, **HOTSPOTS2}

# ---------------------------------------------------------------------------------------------
# Close-ups: the close-up clip `panell` (at y PLAY_Y) shows close-up k at state k ("a1".."a16")
# and the inner views after them ("iner1", "iner2"). Coordinates below are the state clip's own
# (CU_W x CU_H at CU_ORIGIN of the close-up).


def state_clip(name, labels, children, title, back=None, taps=()):
    """A close-up's state clip drawn over its backdrop `<name>Back` (a picture per stage, from
    the parent's state or label it names on); every labelled state stops until the episode binds
    its own script. The title has a band of its own above the picture. The backdrop takes taps,
    so a state clip tapped as a whole (the labels `taps`) answers anywhere on its picture, with
    a hand cursor there."""
    last = max(labels.values())
    back = dict(back or {"1": "1"})
    starts = sorted((labels[k] if k in labels else int(k), v) for k, v in back.items())
    for t in taps:  # a tapped state begins a stage of its own, which shows the hand
        if labels[t] not in dict(starts):
            back[str(labels[t])] = [v for a, v in starts if a < labels[t]][-1]
    kids = staged("back", f"{name}Back", CU_W, CU_H + contract.TITLE_BAND, back, labels, last,
                  0, -contract.TITLE_BAND, input="all")
    tapped = {labels[t] for t in taps}
    for p in kids:
        if int(str(p["states"]).partition("-")[0]) in tapped:
            p["handCursor"] = True
    kids.append(place("title", "Ep3CuTitle", 0, -contract.TITLE_BAND + 2, states=rng(1, last),
                      text=title, width=CU_W))
    cls(name, states=last, showName=False, labels=labelled(labels), scripts={"1": "stop"},
        children=kids + children)
    PACK.stop_at_labels(name)


def upto(labels, label):
    """The states from 1 up to the one before `label`."""
    return rng(1, labels[label] - 1)


def span(labels, a, b=None):
    """States from label a up to the one before label b (or to the clip's last state)."""
    last = max(labels.values())
    return rng(labels[a], (labels[b] - 1) if b else last)


# Drop targets, in the state clip's coordinates; a drag hint's hand ends on them. Close-ups that
# share a drag hand put their targets at the same point.
T9 = (280, 150)    # a2: the sink (Bottle) and the mirror (Cloth)
T10 = (280, 180)   # a4: the curtain's knot; a5: the floor under the vent
T11 = (280, 150)   # a7: the fuse sockets; a8: the keyhole
T12 = (280, 150)   # a11: the drawer's lock
T13 = (280, 140)   # a12: the crank socket, the screw plate, the cable tie
T14 = (280, 150)   # a13: the socket
T15 = (280, 150)   # a16: the empty piece
T17 = (280, 130)   # iner2: the globe's socket and bolt hole
T22 = (280, 140)   # iner1: the Sand clock's binding


def target(klass, pt, w, h, name="hit", **kw):
    return place(name, klass, pt[0] - w // 2, pt[1] - h // 2, width=w, height=h, **kw)


# a1: the corner with the Garbage bin and the Bottle (no state clip; the container's own).
shape("Ep3Cu1Back", CU_W, CU_H + contract.TITLE_BAND, pic("1"), input="none")
shape("Ep3BinBig", 140, 180, pic("1"), handCursor=True)
shape("Ep3BottleBig", 60, 150, pic("1"), handCursor=True)
BIN1_AT, BOTTLE1_AT = (130, 70), (360, 100)

# a2: the sink and its mirror. The Bottle breaks on the sink ("a1" to "a2": state 3 stops the
# effects, 31 the "bottle" cue), the Cloth wipes the mirror ("a2" to "a3": 60 the "wipe" cue);
# the wiped mirror shows the door's code.
CU2 = {"a1": 1, "a2": 40, "a3": 72}
shape("Ep3BottleFly", 50, 120, pic("1"), input="none", origin=[25, 60])
shape("Ep3ClothWipe", 110, 70, pic("1"), input="none", origin=[55, 35])
state_clip("Ep3Cu2", CU2, [
    place("bottle", "Ep3BottleFly", 280, 40, states=rng(2, 30), alpha=0.9,
          at={"8": {"y": 80, "rotation": 40}, "16": {"y": 120, "rotation": 90},
              "24": {"y": 150, "rotation": 130}}),
    place("cloth", "Ep3ClothWipe", 200, 70, states=rng(CU2["a2"] + 2, CU2["a3"] - 2),
          at={"46": {"x": 330}, "52": {"x": 220, "y": 90}, "58": {"x": 340, "y": 60},
              "64": {"x": 240, "y": 100}}),
    target("Ep3Blocker", T9, 300, 240, states=rng(1, CU2["a3"] - 1)),
    place("spark", "Ep3SparkHolder", *T9, states=rng(1, CU2["a3"] - 1)),
], "The sink and its mirror",
    back={"1": "1", "31": "broken", "a2": "broken", "50": "half", "a3": "clean"})

# a3: the floor under the sink, with the Broken bottle (no state clip).
shape("Ep3Cu3Back", CU_W, CU_H + contract.TITLE_BAND, pic("1"), input="none")
shape("Ep3BrokenBig", 120, 120, pic("1"), handCursor=True)
BROKEN3_AT = (220, 120)

# a4: the curtain tied to its pipe. The Broken bottle cuts the knot ("s4" the "ground" cue as the
# curtain falls); its Cloth lies on the floor at "a2".
CU4 = {"a1": 1, "s4": 6, "a2": 14}
shape("Ep3ClothBig", 150, 90, pic("1"), handCursor=True)
state_clip("Ep3Cu4", CU4, [
    target("Ep3Blocker", T10, 160, 100, states=1),
    place("spark", "Ep3SparkHolder", *T10, states=1),
    place("oc4", "Ep3ClothBig", 300, 180, states=CU4["a2"]),
], "A curtain tied to a pipe",
    back={"1": "1", "3": "cut", "s4": "falling", "10": "fallen"})

# a5: the floor under the vent; the Garbage bin goes there ("s5" the "bin" cue) to stand on.
CU5 = {"a1": 1, "s5": 6, "a2": 14}
shape("Ep3BinPlaced", 140, 180, pic("1"), input="none")
state_clip("Ep3Cu5", CU5, [
    target("Ep3Blocker", T10, 200, 160, states=1),
    place("spark", "Ep3SparkHolder", *T10, states=1),
    place("bin", "Ep3BinPlaced", T10[0] - 70, 40, states=rng(2, CU5["a2"]), alpha=0.4,
          at={"4": {"alpha": 0.7}, "s5": {"alpha": 1}, "8": {"y": 90}}),
], "The floor under a high vent", back={"1": "1"})

# a6: the vent, reached from the bin: a tap opens its grille ("s6" the "steel" cue), two Fuses lie
# inside.
CU6 = {"a1": 1, "s6": 6, "a2": 14}
shape("Ep3FuseBig", 50, 90, pic("1"), handCursor=True)
shape("Ep3Grille", 300, 180, pic("1"), input="none", origin=[0, 0])
FUSE6_AT, FUSE66_AT = (200, 110), (310, 110)
state_clip("Ep3Cu6", CU6, [
    place("grille", "Ep3Grille", 130, 50, states=rng(1, CU6["a2"] - 1),
          at={"4": {"y": 80, "rotation": 8}, "s6": {"y": 150, "rotation": 20},
              "10": {"y": 230, "alpha": 0.5}}),
    place("oc6", "Ep3FuseBig", *FUSE6_AT, states=CU6["a2"]),
    place("oc66", "Ep3FuseBig", *FUSE66_AT, states=CU6["a2"]),
], "The vent", back={"1": "1", "4": "open"}, taps=("a1",))

# a7: the fuse box. A tap opens it ("s7" the "steel" cue); its Key hangs inside; the Fuses go
# into the two sockets ("s7a" the "fuse" cue on the first), the second restores the power.
CU7 = {"a1": 1, "s7": 5, "a2": 12, "s7a": 16, "a3": 22, "a4": 30}
shape("Ep3KeyBig", 50, 110, pic("1"), handCursor=True)
KEY7_AT = (440, 80)
state_clip("Ep3Cu7", CU7, [
    target("Ep3Blocker", T11, 200, 140, states=span(CU7, "a2", "a4")),
    place("spark", "Ep3SparkHolder", *T11, states=span(CU7, "a2", "a4")),
    place("oc7", "Ep3KeyBig", *KEY7_AT, states=span(CU7, "a2")),
], "The fuse box",
    back={"1": "1", "3": "ajar", "s7": "open", "a2": "empty", "s7a": "one", "a3": "one",
              "26": "both", "a4": "both"}, taps=("a1",))

# a8: the door. Its keypad (keys a1..a10 showing 1..9 and 0, enter `etr`, clear `clr`, the display
# `disptxt`) lies under a cover `hit` until the code is known; the code slides the keypad away
# ("s8aa" the "calsi" chime) and shows the keyhole; the Key turns ("s8") and the door opens
# ("s8a"): `room` is the room behind it, dark (1) or lit (2), `main2` the way there.
CU8 = {"a1": 1, "s8aa": 5, "a2": 12, "s8": 15, "s8a": 22, "a3": 32}
KEYPAD_AT = (190, 8)  # the keypad's corner
KEY_W, KEY_H, KEY_GAP = 56, 44, 8
KEYPAD_FACES = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "0"]  # key k shows face k
for k, face in enumerate(KEYPAD_FACES, 1):
    shape(f"Ep3PadKey{face}", KEY_W, KEY_H, pic({"1": "up", "2": "down"}), states=2,
          handCursor=True, comment=f"the keypad's key {face}: 1 up, 2 pressed")
shape("Ep3PadEnter", KEY_W, KEY_H, pic({"1": "up", "2": "down"}), states=2, handCursor=True)
shape("Ep3PadClear", KEY_W, KEY_H, pic({"1": "up", "2": "down"}), states=2, handCursor=True)
shape("Ep3Keypad", 210, 264, pic("1"), input="none")
cls("Ep3PadDisplay", textField=True, size=[180, 36], input="none",
    textStyle={"size": 24, "color": "#7dff9a", "align": "center", "bold": True})
shape("Ep3PadCover", 210, 264, pic("1"), comment="covers the keypad until the code is known")
shape("Ep3RoomBeyond", 150, 200, pic({"1": "dark", "2": "lit"}), states=2, input="none")
shape("Ep3DoorWay", 150, 200, pic("1"), handCursor=True,
      comment="the open doorway: its name takes the player to the study")


def pad_at(col, row):
    return (KEYPAD_AT[0] + 15 + col * (KEY_W + KEY_GAP), KEYPAD_AT[1] + 56 + row * (KEY_H + 4))


def pad_key(k):
    """Key k's place: 1 2 3 / 4 5 6 / 7 8 9 / clear 0 enter."""
    return pad_at(1, 3) if k == 10 else pad_at((k - 1) % 3, (k - 1) // 3)


keypad = [place("pad", "Ep3Keypad", *KEYPAD_AT, states=upto(CU8, "a2"),
                at={"7": {"x": KEYPAD_AT[0] - 140, "alpha": 0.6},
                    "10": {"x": KEYPAD_AT[0] - 300, "alpha": 0.2}})]
keypad += [place(f"a{k}", f"Ep3PadKey{face}", *pad_key(k), states=1)
           for k, face in enumerate(KEYPAD_FACES, 1)]
keypad += [place("clr", "Ep3PadClear", *pad_at(0, 3), states=1),
           place("etr", "Ep3PadEnter", *pad_at(2, 3), states=1),
           place("disptxt", "Ep3PadDisplay", KEYPAD_AT[0] + 15, KEYPAD_AT[1] + 12, states=1,
                 text="")]
DOORWAY_AT = (205, 40)
state_clip("Ep3Cu8", CU8, keypad + [
    place("hit", "Ep3PadCover", *KEYPAD_AT, states=1),
    target("Ep3Blocker", T11, 120, 120, states=span(CU8, "a2", "a3")),
    place("spark", "Ep3SparkHolder", *T11, states=span(CU8, "a2", "a3")),
    place("room", "Ep3RoomBeyond", *DOORWAY_AT, states=CU8["a3"]),
    place("main2", "Ep3DoorWay", *DOORWAY_AT, states=CU8["a3"]),
    place("hit", "Ep3Blocker", *DOORWAY_AT, states=CU8["a3"], width=150, height=200),
], "The door",
    back={"1": "1", "a2": "keyhole", "s8": "key", "s8a": "ajar", "27": "wide",
              "a3": "open"})

# a9: the desk with the Scissor; a10: the shelf with the Sand clock (no state clips).
shape("Ep3Cu9Back", CU_W, CU_H + contract.TITLE_BAND, pic("1"), input="none")
shape("Ep3ScissorBig", 140, 80, pic("1"), handCursor=True)
SCISSOR9_AT = (210, 130)
shape("Ep3Cu10Back", CU_W, CU_H + contract.TITLE_BAND, pic("1"), input="none")
shape("Ep3SandClockBig", 90, 150, pic("1"), handCursor=True)
SAND10_AT = (235, 60)

# a11: the locked drawer; the Key turns ("s11" the "key" cue) and it slides out ("s11a" "wood");
# the Handle lies inside.
CU11 = {"a1": 1, "s11": 5, "s11a": 10, "a2": 16}
shape("Ep3HandleBig", 150, 70, pic("1"), handCursor=True)
state_clip("Ep3Cu11", CU11, [
    target("Ep3Blocker", T12, 120, 100, states=1),
    place("spark", "Ep3SparkHolder", *T12, states=1),
    place("oc14", "Ep3HandleBig", 210, 150, states=CU11["a2"]),
], "A locked drawer",
    back={"1": "1", "s11": "key", "s11a": "sliding", "a2": "open"})

# a12: the crank machine. The Handle goes on its socket ("a1" to "a2", "fix" at state 13); two
# screw holes `k1` and `k2` take the Screws; the plate slides up ("s12a" the "silde" cue) and
# shows a cable tie; the Scissor cuts it ("s12" the "pin" cue): Cable, Lever and Bolt.
CU12 = {"a1": 1, "a2": 20, "s12a": 26, "a3": 34, "s12": 40, "a4": 48}
SCREW = {"a1": 1, "a2": 8}
shape("Ep3ScrewHole", 50, 50, pic({"1": "empty", "3": "turn1", "5": "turn2", "a2": "filled"}),
      states=SCREW["a2"], labels=labelled(SCREW), input="none", origin=[25, 25])
PACK.stop_at_labels("Ep3ScrewHole")
K1_AT, K2_AT = (T13[0] - 60, T13[1]), (T13[0] + 60, T13[1])
shape("Ep3CableBig", 120, 70, pic("1"), handCursor=True)
shape("Ep3LeverBig", 130, 40, pic("1"), handCursor=True)
shape("Ep3BoltBig", 40, 80, pic("1"), handCursor=True)
state_clip("Ep3Cu12", CU12, [
    target("Ep3Blocker", T13, 140, 120, states=1),
    place("spark", "Ep3SparkHolder", *T13, states=1),
    target("Ep3Blocker", T13, 220, 120, states=span(CU12, "a2", "a3")),
    place("k1", "Ep3ScrewHole", *K1_AT, states=span(CU12, "a2", "a3")),
    place("k2", "Ep3ScrewHole", *K2_AT, states=span(CU12, "a2", "a3")),
    place("spark1", "Ep3SparkHolder", *K1_AT, states=span(CU12, "a2", "a3")),
    place("spark2", "Ep3SparkHolder", *K2_AT, states=span(CU12, "a2", "a3")),
    target("Ep3Blocker", T13, 140, 100, states=span(CU12, "a3", "a4")),
    place("spark", "Ep3SparkHolder", *T13, states=span(CU12, "a3", "a4")),
    place("oc15", "Ep3CableBig", 90, 170, states=CU12["a4"]),
    place("oc16", "Ep3LeverBig", 230, 190, states=CU12["a4"]),
    place("oc17", "Ep3BoltBig", 400, 160, states=CU12["a4"]),
], "The crank machine",
    back={"1": "1", "13": "handle", "a2": "handle", "s12a": "sliding", "a3": "tie",
              "s12": "cut", "a4": "open"})

# a13: the wall socket. The Cable plugs in ("s13" the UI "fix"), then a tap on the switch turns
# it on.
CU13 = {"a1": 1, "s13": 5, "a2": 12, "a3": 20}
state_clip("Ep3Cu13", CU13, [
    target("Ep3Blocker", T14, 140, 120, states=1),
    place("spark", "Ep3SparkHolder", *T14, states=1),
], "A wall socket",
    back={"1": "1", "s13": "cable", "a2": "cable", "16": "on", "a3": "on"}, taps=("a2",))

# a14: the chip reader. A tap on the chip lights it ("s14" the "light" cue): it shows the signs of
# the cabinet's lock in their order. The cover `hit` stays while the socket is off.
CU14 = {"a1": 1, "s14": 6, "a2": 14}
shape("Ep3Chip", 120, 90, pic("1"), handCursor=True)
shape("Ep3ChipCover", 300, 200, pic("1"), comment="the dark reader, until the power is on")
state_clip("Ep3Cu14", CU14, [
    place("chip", "Ep3Chip", 220, 150, states=1),
    place("hit", "Ep3ChipCover", 130, 40, states=1),
], "The chip reader",
    back={"1": "1", "4": "glow", "a2": "clue"})

# a15: the cabinet with the wheel lock. Two taps open its doors ("s15" the "book" cue) and slide
# its panel ("s15a" "silde"); at "a3" the lock: wheels n1..n4 of six signs each, stepped by the
# buttons a1..a4 under them, under a cover `hit` until the chip's clue is known; the lock button
# `lock1` is the container's. A tap at "a4" lifts the lid; "a5" is done.
CU15 = {"a1": 1, "s15": 5, "a2": 12, "s15a": 16, "a3": 24, "a4": 36, "a5": 48}
WHEEL_SIGNS = 6
WHEEL_AT = [(130 + 80 * i, 90) for i in range(4)]
shape("Ep3LockWheel", 64, 80, pic({str(s): f"s{s}" for s in range(1, WHEEL_SIGNS + 1)}),
      states=WHEEL_SIGNS, input="none", comment="a lock wheel: state s shows sign s")
shape("Ep3WheelBtn", 64, 40, pic({"1": "up", "2": "down"}), states=2, handCursor=True)
shape("Ep3LockCover", 340, 180, pic("1"), comment="seals the wheels until the clue is found")
shape("Ep3Lock1", 70, 70, pic({"1": "shut", "2": "open"}), states=2, handCursor=True)
lock_kids = []
for i, (x, y) in enumerate(WHEEL_AT, 1):
    lock_kids.append(place(f"n{i}", "Ep3LockWheel", x, y, states=span(CU15, "a3", "a4")))
    lock_kids.append(place(f"a{i}", "Ep3WheelBtn", x, y + 90, states=span(CU15, "a3", "a4")))
state_clip("Ep3Cu15", CU15, lock_kids + [
    place("hit", "Ep3LockCover", 110, 80, states=CU15["a3"]),
], "A cabinet with a wheel lock",
    back={"1": "1", "s15": "ajar", "a2": "panel", "s15a": "sliding", "a3": "lock",
              "40": "lid", "a5": "open"}, taps=("a1", "a2", "a4"))
LOCK1_AT = (CU_ORIGIN[0] + 470, CU_ORIGIN[1] + 110)

# a16: the panel in the wall. It opens once the lock is done ("a1" to "a2"); a tap slides it
# ("s16" the "silde" cue) and shows the piece's empty place; with the Puzzle piece in, the
# tile board `zoom51` leads to the puzzle; once solved the compartment opens on the Book.
CU16 = {"a1": 1, "a2": 8, "s16": 12, "a3": 20, "a4": 28, "a5": 36}
shape("Ep3BoardSmall", 160, 160, pic("1"), handCursor=True,
      comment="the tile board in the wall: a tap opens the scene of its name")
shape("Ep3BookBig", 130, 100, pic("1"), handCursor=True)
state_clip("Ep3Cu16", CU16, [
    place("hit", "Ep3Blocker", 180, 40, states=1, width=200, height=200),
    target("Ep3Blocker", T15, 120, 120, states=span(CU16, "a3", "a4")),
    place("spark", "Ep3SparkHolder", *T15, states=span(CU16, "a3", "a4")),
    place("zoom51", "Ep3BoardSmall", T15[0] - 80, T15[1] - 80, states=CU16["a4"]),
    place("oc16", "Ep3BookBig", 215, 110, states=CU16["a5"]),
], "A panel in the wall",
    back={"1": "1", "a2": "unlocked", "s16": "sliding", "a3": "slot", "a4": "board",
              "30": "opening", "a5": "open"}, taps=("a2",))

# ---------------------------------------------------------------------------------------------
# The inner views, shown over the study when the Sand clock or the Globe table is pressed in the
# inventory: `panell` at "iner1" or "iner2" holds the view `mc` at CU_ORIGIN; its close control
# `closeBtn` stands where the close-up's own button does.


def view_close(last):
    return place("closeBtn", "Ep3CloseBtn", CLOSE_BTN[0] - CU_ORIGIN[0],
                 CLOSE_BTN[1] - CU_ORIGIN[1], states=rng(1, last))


# iner1, the Sand clock: the Scissor cuts its binding ("r1" the "pin" cue), its base comes off
# ("r1a" "bottom") and the sand runs out ("r1aa" "pour"); two Screws lie in the base; once both
# are taken its inner drum opens on the Key.
IN1 = {"a1": 1, "r1": 4, "r1a": 10, "r1aa": 16, "a2": 24, "a3": 34}
shape("Ep3ScrewBig", 60, 100, pic("1"), handCursor=True)
shape("Ep3KeySmallBig", 50, 110, pic("1"), handCursor=True)
SCREW11_AT, SCREW12_AT, KEY13_AT = (110, 150), (390, 150), (255, 110)
state_clip("Ep3Inner1", IN1, [
    target("Ep3Blocker", T22, 200, 220, states=1),
    place("spark", "Ep3SparkHolder", *T22, states=1),
    place("oc11", "Ep3ScrewBig", *SCREW11_AT, states=span(IN1, "a2", "a3")),
    place("oc12", "Ep3ScrewBig", *SCREW12_AT, states=span(IN1, "a2", "a3")),
    place("oc13", "Ep3KeySmallBig", *KEY13_AT, states=IN1["a3"]),
    view_close(IN1["a3"]),
], "Inside the Sand clock",
    back={"1": "1", "r1": "cut", "r1a": "base", "r1aa": "pour", "20": "empty",
              "a2": "empty", "28": "drum", "a3": "drum"})

# iner2, the Globe table: the Lever goes into its socket and is pulled ("r2" the "lever" cue),
# the Bolt into its hole (state 14 the UI "fix"); the globe opens on the Puzzle piece.
IN2 = {"a1": 1, "r2": 5, "a2": 10, "a3": 20}
shape("Ep3PieceBig", 100, 100, pic("1"), handCursor=True)
state_clip("Ep3Inner2", IN2, [
    target("Ep3Blocker", T17, 160, 140, states=span(IN2, "a1", "a3")),
    place("spark", "Ep3SparkHolder", *T17, states=span(IN2, "a1", "a3")),
    place("oc18", "Ep3PieceBig", 230, 100, states=IN2["a3"]),
    view_close(IN2["a3"]),
], "The Globe table",
    back={"1": "1", "r2": "lever", "a2": "lever", "14": "bolt", "17": "opening",
              "a3": "open"})

# Close-up containers: `n<k>` holds the frame's holder and, where the close-up has steps, the
# state clip `mc<k>.mc<k>a`; a1, a3, a9 and a10 hold their objects themselves.
CLOSEUPS = {2: "Ep3Cu2", 4: "Ep3Cu4", 5: "Ep3Cu5", 6: "Ep3Cu6", 7: "Ep3Cu7", 8: "Ep3Cu8",
            11: "Ep3Cu11", 12: "Ep3Cu12", 13: "Ep3Cu13", 14: "Ep3Cu14", 15: "Ep3Cu15",
            16: "Ep3Cu16"}
# The overlays a closed hint picture leaves: the code on a8, the lock's signs on a15.
shape("Ep3Slide1", 130, 90, pic("1"), input="none", comment="a note with the door's code")
shape("Ep3Slide2", 120, 100, pic("1"), input="none", comment="a note with the lock's signs")
closeup_containers(PACK, CLOSEUPS, HOLDER, prefix="Ep3", extra={
    8: [place("slide1", "Ep3Slide1", CU_ORIGIN[0] + 420, CU_ORIGIN[1] + 20, visible=False)],
    15: [place("lock1", "Ep3Lock1", *LOCK1_AT, visible=False),
         place("slide2", "Ep3Slide2", CU_ORIGIN[0] + 4, CU_ORIGIN[1] + 20, visible=False)]})
for k, kids in {
        1: [place("oc1", "Ep3BinBig", *BIN1_AT), place("oc1a", "Ep3BottleBig", *BOTTLE1_AT)],
        3: [place("oc3", "Ep3BrokenBig", *BROKEN3_AT)],
        9: [place("oc9", "Ep3ScissorBig", *SCISSOR9_AT)],
        10: [place("oc10", "Ep3SandClockBig", *SAND10_AT)]}.items():
    cls(f"Ep3Container{k}", showName=False, children=[
        place("back", f"Ep3Cu{k}Back", CU_ORIGIN[0], CU_ORIGIN[1] - contract.TITLE_BAND),
        place("zoomUI2", HOLDER, input="none")] + [
        dict(p, x=p["x"] + CU_ORIGIN[0], y=p["y"] + CU_ORIGIN[1]) for p in kids])
deco("Ep3CloseUpShade", PANEL_W, PANEL_H, "#e0140e0a")
closeups_clip(PACK, "Ep3CloseUps", 16, [("Ep3Inner1", CU_ORIGIN), ("Ep3Inner2", CU_ORIGIN)],
              "Ep3CloseUpShade", HOLDER, "Ep3CloseBtn", prefix="Ep3")

# ---------------------------------------------------------------------------------------------
# The phone call "zoom3": the phone rings ("ring"), then each step from "a2" to "a9" waits for its
# continue button (t1..t7; "a6" keeps the button t4 of "a5"); after "a9" the clip plays out and
# wraps to "a1".

CALL = {"a1": 1, "ring": 3, "a2": 16, "a3": 26, "a4": 36, "a5": 46, "a6": 48, "a7": 50,
        "a8": 60, "a9": 70}
CALL_LAST = 84
CALL_STEPS = ["a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9"]
CALL_WORDS = {
    "a2": "The phone rings in the dark. You pick it up: \"Hello? Who is this?\"",
    "a3": "A calm voice: \"Welcome to the old watchmaker's house. The door behind you is "
          "locked.\"",
    "a4": "\"Somewhere in this house lies his book of secrets. Find it, and you may go.\"",
    "a5": "\"The power is out. Start with what others threw away.\"",
    "a6": "\"Every lock here has its clue. Look closely at everything you find.\"",
    "a7": "You ask: \"Why me?\" The voice laughs softly.",
    "a8": "\"Because you never leave a puzzle unsolved. Good luck.\"",
    "a9": "The line goes dead. You are alone in the dark storeroom.",
}
CALL_BUTTONS = {"a2": "t1", "a3": "t2", "a4": "t3", "a5": "t4", "a7": "t5", "a8": "t6",
                "a9": "t7"}
shape("Ep3Phone", 90, 70, pic({"1": "1", "2": "lifted"}), states=2, input="none",
      origin=[45, 35])
loc("Ep3SkipWord", "Skip", 90, 34, size=14, color="#ffffff")
shape("Ep3SkipBtn", 90, 34, pic("1"), handCursor=True, children=[place("txt", "Ep3SkipWord")])
loc("Ep3ContinueWord", "Continue", 120, 36, size=15, color="#ffffff", bold=True)
cls("Ep3ContinueCaption", showName=False, input="none",
    children=[place("cbtn1", "Ep3ContinueWord")])
shape("Ep3ContinueBtn", 120, 36, pic("1"), handCursor=True)
call = staged("back", "Ep3CallBack", 800, 300, {"1": "ring", "a2": "talk", "a9": "dead",
                                                "76": "dark"}, CALL, CALL_LAST)
call += [place("phone", "Ep3Phone", 250, 196, states=rng(1, CALL["a2"] - 1),
               at={str(s): {"rotation": 10 if s % 2 else -10} for s in range(3, 15)}),
         place("phone", "Ep3Phone", 250, 196, initialState=2, states=rng(CALL["a2"], CALL_LAST))]
ends = CALL_STEPS[1:] + [None]
for i, (step, nxt) in enumerate(zip(CALL_STEPS, ends), 1):
    loc(f"Ep3CallWord{i}", CALL_WORDS[step], 520, 90, size=17, color="#fff6dc")
    last = CALL[nxt] - 1 if nxt else CALL_LAST
    call.append(place("txt1" if step == "a2" else "txt2", f"Ep3CallWord{i}", 250, 24,
                      states=rng(CALL[step], last)))
for step, name in CALL_BUTTONS.items():
    last = CALL["a6"] if name == "t4" else CALL[step]  # a6 waits on a5's button
    call.append(place(name, "Ep3ContinueBtn", 640, 240, states=rng(CALL[step], last)))
# The captions lie over the buttons (they take no taps, so a press reaches the button below).
for step in CALL_STEPS:
    call.append(place("cbtn", "Ep3ContinueCaption", 640, 240, states=CALL[step]))
call.append(place("skipbtn", "Ep3SkipBtn", 20, 256, states=rng(1, CALL_LAST)))
cls("Ep3Call", states=CALL_LAST, showName=False, labels=labelled(CALL),
    scripts={"1": "stop"}, children=call)
PACK.stop_at_labels("Ep3Call")

# ---------------------------------------------------------------------------------------------
# The book of the finale "zoom2": closed at "a1", it opens ("b1" the "bko" cue, "f1" the "flip"
# of its pages) to "a2"; its page `paper` carries the text `txt`.

BOOK = {"a1": 1, "b1": 4, "f1": 12, "a2": 20}
shape("Ep3BookScene", 800, 300, pic("1"), input="none")
loc("Ep3BookWord", "To whoever finds this book: every answer in my house was written in plain "
    "sight. You saw them all. The door is open. - The Watchmaker", 200, 180, size=14,
    color="#3a2a14")
cls("Ep3Paper", showName=False, input="none", children=[place("txt", "Ep3BookWord")])
cls("Ep3Book", states=BOOK["a2"], showName=False, input="none", labels=labelled(BOOK),
    scripts={"1": "stop"}, children=[
        *staged("open", "Ep3BookOpen", 520, 280, {"1": "closed", "b1": "lifting", "8": "half",
                                                  "f1": "flip", "16": "open"},
                BOOK, BOOK["a2"]),
        place("paper", "Ep3Paper", 290, 50, states=rng(1, BOOK["a2"]), alpha=0,
              at={"16": {"alpha": 0.5}, "a2": {"alpha": 1}}),
    ])
PACK.stop_at_labels("Ep3Book")

# ---------------------------------------------------------------------------------------------
# The magic-square tile puzzle "zoom51": 25 tiles `n1`..`n25` in a 5 x 5 grid, tile state k shows
# the number k; rows and columns must each add up to 65. `zm53` rests at "a1" and plays its solved
# animation to "a2" ("gear" at 6, "bar" at 14, the cue channel stopped at 21).

ZM53 = {"a1": 1, "a2": 30}
TILE, TILE_GAP = 60, 4
GRID_AT = (240, 84)  # the grid's corner in the scene
ZM53_START = [1, 6, 11, 16, 21, 2, 7, 12, 17, 22, 3, 8, 13, 18, 23, 4, 9, 14, 19, 24, 5, 10, 15,
              20, 25]
shape("Ep3NumberTile", TILE, TILE, pic({str(s): f"n{s}" for s in range(1, 26)}), states=25,
      handCursor=True, comment="a tile: state k shows the number k")
shape("Ep3SolvedGlow", 5 * (TILE + TILE_GAP) + 20, 5 * (TILE + TILE_GAP) + 20, pic("1"),
      input="none")
shape("Ep3Gear", 80, 80, pic("1"), input="none", origin=[40, 40])
tiles = [place(f"n{k}", "Ep3NumberTile", ((k - 1) % 5) * (TILE + TILE_GAP),
               ((k - 1) // 5) * (TILE + TILE_GAP), initialState=ZM53_START[k - 1])
         for k in range(1, 26)]
cls("Ep3TileBoard", states=ZM53["a2"], showName=False, labels=labelled(ZM53),
    scripts={"1": "stop"}, children=[
        place("glow", "Ep3SolvedGlow", -10, -10, states=rng(2, ZM53["a2"]), alpha=0.2,
              at={"10": {"alpha": 0.6}, "20": {"alpha": 1}}),
        *tiles,
        place("gear", "Ep3Gear", -70, 150, states=rng(1, ZM53["a2"]),
              at={str(s): {"rotation": (s - 1) * 20} for s in range(2, ZM53["a2"] + 1)}),
    ])
PACK.stop_at_labels("Ep3TileBoard")
shape("Ep3PuzzleBack", 800, 428, pic("1"), input="none")

# ---------------------------------------------------------------------------------------------
# Hint layers (scene coordinates; input passes through)

shape("Ep3GlowRing", 100, 100, pic("1"), input="none",
      glow={"color": "#ffff00", "blur": 10, "strength": 2})
shape("Ep3HandMark", *contract.ARROW_MARK, pic("1"), input="none",
      glow={"color": "#ffff00", "blur": 8, "strength": 2})
shape("Ep3DropMark", 70, 30, pic("1"), input="none",
      glow={"color": "#ffff00", "blur": 8, "strength": 2})
cls("Ep3RoomHint", size=[800, 300], fill="#40ffff00", stroke="#ffff00", showName=False,
    input="none")
# Scene glows: 1..8 the spots of the storeroom, 9 the Globe table, 10..17 the spots of the study.
GLOWS = {k: HOTSPOTS1[k] for k in range(1, 9)}
GLOWS[9] = GLOBE_AT
GLOWS.update({g: HOTSPOTS2[g - 1] for g in range(10, 18)})
scene_glows(PACK, "Ep3SceneGlows", GLOWS, "Ep3GlowRing", "Ep3RoomHint", HOLDER)


def centre(at, w, h):
    return cu_point(at[0] + w // 2, at[1] + h // 2)


# Pointing hands: state n points at the element of the table (scene coordinates of its centre).
HANDS = {
    1: centre(BIN1_AT, 140, 180), 2: centre(BOTTLE1_AT, 60, 150),
    3: centre(BROKEN3_AT, 120, 120), 4: centre((300, 180), 150, 90),
    5: cu_point(280, 140), 6: centre(FUSE6_AT, 50, 90), 7: centre(FUSE66_AT, 50, 90),
    8: cu_point(280, 150), 9: centre(KEY7_AT, 50, 110),
    11: centre(SCISSOR9_AT, 140, 80), 12: centre(SAND10_AT, 90, 150),
    13: centre((210, 150), 150, 70), 14: centre((90, 170), 120, 70),
    15: centre((230, 190), 130, 40), 16: centre((400, 160), 40, 80),
    17: cu_point(420, 130),  # the switch beside the socket
    18: centre((220, 150), 120, 90), 19: cu_point(280, 150), 20: cu_point(280, 150),
    21: cu_point(*T15), 22: centre((215, 110), 130, 100),
    23: centre(SCREW11_AT, 60, 100), 24: centre(SCREW12_AT, 60, 100),
    25: centre(KEY13_AT, 50, 110), 26: centre((230, 100), 100, 100),
    28: centre(DOORWAY_AT, 150, 200),
    50: (LOCK1_AT[0] + 35, PLAY_Y + LOCK1_AT[1] + 35),  # the lock button
    100: (CLOSE_BTN[0] + 25, PLAY_Y + CLOSE_BTN[1] + 20),  # the close button
}
free_hints(PACK, "Ep3FreeHints", HANDS, "Ep3HandMark", HOLDER, contract.ARROW_MARK,
           contract.ARROW_FROM)
leave_glow(PACK, "Ep3LeaveGlow", "Ep3GlowRing", "Ep3HandMark", word="",
           mark_at=contract.ARROW_AT_CLOSE)
DRAGS = {9: cu_point(*T9), 10: cu_point(*T10), 11: cu_point(*T11), 12: cu_point(*T12),
         13: cu_point(*T13), 14: cu_point(*T14), 15: cu_point(*T15), 17: cu_point(*T17),
         22: cu_point(*T22)}
drag_hints(PACK, "Ep3InvHints", DRAGS, "Ep3DropMark", HOLDER, windows=WINDOWS)
PACK.get("Ep3InvHints")["states"] = max(DRAGS)

# Hint pictures (mcHintContainer, at 150,70): 1 the door's code, 3 the lock's signs, 8 the tile
# puzzle's rule, 9 how tiles swap (the puzzle bar's identify); the other states are unused.
HINT_PICS = {1: "code", 3: "lock", 8: "rule", 9: "swap"}
HINT_WORDS = {
    1: "The wiped mirror shows the door's code: 8 0 5 2.",
    3: "Set the wheels to the chip's signs, left to right.",
    8: "Every row and every column must add up to 65.",
    9: "Tap two tiles to swap them. Make each row and column add up to 65.",
}
pics = []
for p, t in HINT_WORDS.items():
    loc(f"Ep3Pic{p}Word", t, 460, 40, size=14, color="#202020")
    pics.append(place("txt", f"Ep3Pic{p}Word", 20, 250, states=p))
pics.append(place("but", "Ep3CloseBtn", 440, 10))
shape("Ep3HintPicture", 500, 300, pic(HINT_PICS), states=9, children=pics)

# ---------------------------------------------------------------------------------------------
# Messages (state n of Mtxt shows message n)

MESSAGES = {
    1: "A metal flap covers the keypad. Find the code first.",
    2: "It will not move.",
    3: "Nothing else here.",
    4: "Something is missing here.",
    5: "The mirror is too dirty to see anything.",
    6: "The power is back! The lights come on.",
    7: "Two empty screw holes.",
    8: "Wrong code.",
    9: "It is pitch dark behind the door. Bring the power back first.",
    10: "The panel is stuck. Something else must release it.",
    11: "The vent is too high to reach.",
    12: "Nothing happens.",
    13: "The machine's crank is missing.",
    14: "The drawer is locked.",
    15: "The socket needs a cable.",
    16: "The lock is sealed. Find its clue first.",
    17: "The fuse sockets are empty.",
    18: "The curtain is tied too tightly to pull down.",
    19: "The chip shows four signs. Remember their order!",
}
messages(PACK, "Ep3Messages", MESSAGES, "Ep3Msg")

# ---------------------------------------------------------------------------------------------
# Story texts: `stxt` after the call, `stxt1` when the door is open but dark, `stxt2` after the
# book. Each page has `txt` and `txt1`; every page but the last can be skipped, the last closed.

shape("Ep3StoryShade", 800, 428, "#a0100c08",
      comment="takes the taps meant for the room while a page is read")
shape("Ep3Page", 500, 260, pic("1"), input="none")
STORY_AT = (150, 90)
STORIES = {
    "": [("Locked in", "The storeroom is dark and the door is locked. A bin, a bottle, a "
                       "sink... somebody left you everything you need."),
         ("Your task", "Bring the power back and open the door.")],
    "1": [("The door is open", "But the room behind it is pitch dark. You will not find "
                               "anything there without light."),
          ("Power", "Put the fuses back into the fuse box.")],
    "2": [("The Watchmaker's Book", "You open the book. Its first page is addressed to you."),
          ("Free", "Behind you a lock clicks. The house lets you go.")],
}
loc("Ep3NextWord", "Next >", 90, 34, size=13, color="#ffffff")
loc("Ep3PrevWord", "< Back", 90, 34, size=13, color="#ffffff")
loc("Ep3CloseWord", "Close", 90, 34, size=13, color="#ffffff")
for b, word in (("Next", "Ep3NextWord"), ("Prev", "Ep3PrevWord"), ("CloseText", "Ep3CloseWord")):
    shape(f"Ep3{b}Btn", 90, 34, pic("1"), handCursor=True, children=[place("txt", word)])
for suffix, pages in STORIES.items():
    n = len(pages)
    kids = [place("shade", "Ep3StoryShade", -STORY_AT[0], PLAY_Y - STORY_AT[1]),
            place("page", "Ep3Page", 0, 0)]
    for i, (title, body) in enumerate(pages, 1):
        loc(f"Ep3Story{suffix}Title{i}", title, 460, 34, size=22, color="#ffd76e", bold=True)
        loc(f"Ep3Story{suffix}Body{i}", body, 460, 90, size=16)
        kids += [place("txt", f"Ep3Story{suffix}Title{i}", 20, 20, states=i),
                 place("txt1", f"Ep3Story{suffix}Body{i}", 20, 70, states=i)]
    kids += [place("nextbtn", "Ep3NextBtn", 390, 210, states=rng(1, n - 1)),
             place("prevbtn", "Ep3PrevBtn", 20, 210, states=rng(2, n)),
             place("skipbtn", "Ep3SkipBtn", 205, 210, states=rng(1, n - 1)),
             place("closetextbtn", "Ep3CloseTextBtn", 390, 210, states=n)]
    cls(f"Ep3StoryText{suffix}", states=n, showName=False, scripts={"1": "stop"},
        children=kids)

# Task texts: the board's `txt` at state 1 task 1, 2 task 2, 3 the completion.
TASKS = {1: "Task 1: get out of the dark storeroom",
         2: "Task 2: find the watchmaker's book",
         3: "Task complete!"}
for n, t in TASKS.items():
    loc(f"Ep3TaskWord{n}", t, 360, 24, size=16, color="#90ff90" if n == 3 else "#ffffff")
cls("Ep3TaskText", states=3, showName=False, scripts={"1": "stop"},
    children=[place("txt", f"Ep3TaskWord{n}", states=n) for n in TASKS])
cls("Ep3TaskPanel", states=2, size=[360, 220], showName=False, scripts={"1": "stop"},
    children=[place("mpan", HOLDER), place("txt", "Ep3TaskText", y=170)])

# ---------------------------------------------------------------------------------------------
# The inventory strip: items 1..20 (7, 8 and 12 are never given), the empty state 55, five
# windows; the Fuse (5) and the Screws (11) show their count on the slot.

ITEMS = [1, 2, 3, 4, 5, 6, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20]
ITEM_NAMES = {  # by language key, in the order of ITEMS
    "english": ["Garbage bin", "Cloth", "Bottle", "Broken bottle", "Fuse", "Key", "Scissor",
                "Sand clock", "Screws", "Key", "Handle", "Cable", "Lever", "Bolt",
                "Puzzle piece", "Globe table", "Book"],
    "arabic": ["سلة المهملات", "قماش", "زجاجة", "زجاجة مكسورة", "فيوز", "مفتاح", "مقص",
               "ساعة رملية", "أفسد", "مفتاح", "مقبض", "كابل", "رافعة", "بولت", "قطعة اللغز",
               "طاولة الكرة الأرضية", "كتاب"],
    "french": ["Poubelle", "Chiffon", "Bouteille", "Bouteille cassée", "Fusible", "Clé",
               "Ciseaux", "Horloge de sable", "Vis", "Clé", "Gérer", "Câble", "Levier",
               "Verrouiller", "Pièce de puzzle", "tableau globe", "Livre"],
    "german": ["Mülleimer", "Tuch", "Flasche", "Zerbrochene Flasche", "Sicherung", "Taste",
               "Schere", "Sanduhr", "Schrauben", "Taste", "Handhaben", "Kabel", "Hebel",
               "Bolzen", "Puzzleteil", "Globustisch", "Buch"],
    "greek": ["Σκουπιδοτενεκές", "Πανί", "Μπουκάλι", "«Σπασμένο μπουκάλι»",
              "Ασφάλεια ηλεκτρική", "Κλειδί", "Ψαλιδίζω", "«Ρολόι άμμου»", "Βίδα", "Κλειδί",
              "Λαβή", "Καλώδιο", "Μοχλός", "Μπουλόνι", "Κομμάτι του παζλ",
              "«Τραπέζι υδρόγειο»", "Βιβλίο"],
    "italian": ["Secchio della spazzature", "Stoffa", "Bottiglia", "Bottiglia rotta",
                "Fusibile", "Chiave", "Forbice", "Orologio della sabbia", "Vite", "Chiave",
                "Maniglia", "Cavo", "Leva", "Bullone", "Pezzo del puzzle", "Tavolo globo",
                "Libro"],
    "polish": ["Kosz na śmieci", "Płótno", "Butelka", "Rozbita butelka", "Bezpiecznik",
               "Klucz", "Nożycowy", "Zegar piaskowy", "Śruba", "Klucz", "Uchwyt", "Kabel",
               "Dźwignia", "Śruba", "Kawałek układanki", "stół globu", "Książka"],
    "portuguese": ["Lata de lixo", "Pano", "Garrafa", "Garrafa quebrada", "Fusível", "Chave",
                   "Tesoura", "Relógio de areia", "Parafuso", "Chave", "Lidar", "Cabo",
                   "Alavanca", "Parafuso", "Peça de quebra-cabeças", "mesa globo", "Livro"],
    "russian": ["Корзина для мусора", "Ткань", "Бутылка", "Разбитая бутылка",
                "Предохранитель", "Ключ", "Ножницы", "Песочные часы", "Винт", "Ключ", "Ручка",
                "Кабель", "Рычаг", "Болт", "Кусок головоломки", "стол глобус", "Книга"],
    "turkish": ["Çöp Kutusu", "Kumaş", "Şişe", "Kırık şişe", "Sigorta", "Anahtar", "makas",
                "Kum saati", "Vida", "Anahtar", "Halletmek", "Kablo", "Kaldıraç", "Cıvata",
                "Yapboz parçası", "Küre tablosu", "Kitap"],
    "chineses": ["垃圾桶\u200b\u200b", "布", "瓶子", "破瓶子", "保险丝", "钥匙", "剪刀", "沙钟",
                 "拧紧", "钥匙", "处理", "电缆", "杠杆", "螺栓", "一块拼图", "地球表", "书"],
    "chineseT": ["垃圾桶\u200b\u200b", "布", "瓶子", "破瓶子", "保險絲", "鑰匙", "剪刀", "沙鐘",
                 "擰緊", "鑰匙", "處理", "電纜", "槓桿", "螺栓", "一塊拼圖", "地球表", "書"],
    "danish": ["Skraldespand", "Klæde", "Flaske", "Knust flaske", "Sikring", "Nøgle", "Saks",
               "Sandur", "Skrue", "Nøgle", "Håndtere", "Kabel", "Håndtag", "Bolt",
               "puslespil", "Globe tabel", "Bestil"],
    "japanese": ["ゴミ箱", "布", "ボトル", "「壊れたボトル」", "ヒューズ", "鍵", "「はさみ」",
                 "「砂時計」", "スクリュー", "鍵", "取り持つ", "ケーブル", "レバー", "ボルト",
                 "「パズルピース」", "グローブテーブル", "本"],
    "korean": ["쓰레기통", "옷감", "병", "깨진 병", "퓨즈", "열쇠", "가위", "모래시계", "나사",
               "열쇠", "핸들", "케이블", "지렛대", "볼트", "퍼즐 조각", "글로브 테이블", "책"],
    "malay": ["Tong sampah", "Kain", "Botol", "Botol pecah", "Fius", "Kunci", "Gunting",
              "Jam pasir", "Skru", "Kunci", "Pegang", "Kabel", "Tuas", "Bolt",
              "Kepingan teka-teki", "Jadual glob", "Buku"],
    "spanish": ["Tacho de basura", "Paño", "Botella", "Botella rota", "Fusible", "Llave",
                "Cortar con tijeras", "Reloj de arena", "Tornillo", "Llave", "Manejar", "Cable",
                "Palanca", "Tornillo", "Pieza de puzzle", "Mesa del globo", "Libro"],
    "swedish": ["Soptunna", "Trasa", "Flaska", "Krossad flaska", "Säkring", "Nyckel", "sax",
                "Sandklocka", "Skruva", "Nyckel", "Hantera", "Kabel", "Spak", "Bult",
                "Pusselbit", "Globe table", "Bok"],
    "vietnamese": ["Thùng rác", "Vải", "Chai", "Vỡ chai", "Cầu chì", "Chìa khóa", "Cái kéo",
                   "Đồng hồ cát", "Đinh ốc", "Chìa khóa", "Xử lý", "Cáp", "Đòn bẩy", "Chớp",
                   "Mảnh ghép", "Bảng địa cầu", "Sách"],
    "dutch": ["Afvalbak", "Lap", "Fles", "Gebroken fles", "Samensmelten", "Sleutel", "Schaar",
              "Zandloper", "Schroef", "Sleutel", "Hendel", "Kabel", "Hefboom", "Bout",
              "Puzzelstukje", "Globe tafel", "Boek"],
    "czech": ["Odpadkový koš", "Tkanina", "Láhev", "Rozbitá láhev", "Pojistka", "Klíč",
              "Nůžky", "Písečné hodiny", "Šroub", "Klíč", "Rukojeť", "Kabel", "Páka", "Šroub",
              "Kousek skládačky", "Glóbusový stůl", "Rezervovat"],
    "hebrew": ["פח אשפה", "בַּד", "בקבוק", "בקבוק שבור", "נתיך", "מַפְתֵחַ", "מספריים",
               "שעון חול", "לִדפּוֹק", "מַפְתֵחַ", "ידית", "כֶּבֶל", "מָנוֹף", "בְּרִיחַ",
               "חתיכת פאזל", "שולחן גלובוס", "סֵפֶר"],
    "thailand": ["ถังขยะ", "ผ้า", "ขวด", "ขวดแตก", "ฟิวส์", "สำคัญ", "กรรไกร", "นาฬิกาทราย",
                 "กรู", "สำคัญ", "รับมือ", "เคเบิล", "คันโยก", "สายฟ้า", "ชิ้นส่วนปริศนา",
                 "ตารางลูกโลก", "หนังสือ"],
    "hungarian": ["Szemeteskuka", "Szövet", "Üveg", "Broken palack", "Biztosíték", "Kulcs",
                  "olló", "Homokóra", "Csavar", "Kulcs", "Fogantyú", "Kábel", "kar", "Csavar",
                  "Kirakós darab", "Globe table", "Könyv"],
    "indonesia": ["Tempat sampah", "Kain", "Botol", "Botol pecah", "Sekering", "Kunci",
                  "Menggunting", "Jam pasir", "Baut", "Kunci", "Menangani", "Kabel", "Tuas",
                  "Baut", "Potongan teka-teki", "Meja dunia", "Buku"],
    "hindi": ["कचरा बिन", "कपड़ा", "बोतल", "टूटी बोतल", "फ्यूज", "चाबी", "कैंची", "बालू घड़ी",
              "पेंच", "चाबी", "सँभालना", "केबल", "लीवर", "बोल्ट", "पहेली का अंश", "ग्लोब टेबल",
              "किताब"],
}
NAME_W, NAME_H = 136, 46  # room for the longest name of any language, in up to three lines
for i, k in enumerate(ITEMS):
    cls(f"Ep3ItemName{k}", localized={lang: names[i] for lang, names in ITEM_NAMES.items()},
        size=[NAME_W, NAME_H], textStyle={"size": 12, "color": "#2a1d05", "align": "center",
                                          "bold": True})
STACKED = (5, 11)  # the Fuse and the Screws: one slot each, with a count
item_pics = {str(k): f"item{k}" for k in ITEMS}
for k in (7, 8, 12, 21, EMPTY):  # never given, and the states after the last item
    item_pics[str(k)] = "empty"
contract.strip(PACK, "Ep3", {}, HOLDER, windows=WINDOWS, empty=EMPTY,
               pictures={"Slot": item_pics, "ItemBox": item_pics, "Flight": item_pics},
               flight_names={k: f"Ep3ItemName{k}" for k in ITEMS})
for _p in PACK.get("Ep3Flight")["children"]:  # each name centred under its 90-wide item
    if _p["name"] == "name":
        _p["x"] = (90 - NAME_W) // 2
cls("Ep3Count", textField=True, size=[26, 20], fill="#c0392b", stroke="#ffffff",
    input="none", textStyle={"size": 13, "color": "#ffffff", "align": "center", "bold": True},
    comment="the count of a stacked item, written by the code")
PACK.get("Ep3Slot")["children"] += [place("txt", "Ep3Count", 8, 12, states=k, text="")
                                    for k in STACKED]

# ---------------------------------------------------------------------------------------------
# Music and cues: the rooms' music and every cue the episode plays, as "<cue>_3" (their files are
# made from content/QL_3/sounds.json).

MUSIC = ["MsoundBg3", "MsoundBg3a"]
CUES = ["bottle", "wipe", "ground", "bin", "steel", "fuse", "key", "door", "calsi", "button",
        "wood", "pin", "silde", "fix", "switch", "light", "book", "lock", "round", "pour",
        "bottom", "lever", "gear", "s15", "sswap", "ring", "bko", "flip"]
for s in MUSIC + [f"{c}_3" for c in CUES]:
    cls(s, kind="sound", sound=f"assets/sounds/{s}.ogg")

# ---------------------------------------------------------------------------------------------
# The scene clip: the fixed labels, both rooms, the call, the book and the tile puzzle, then the
# play screen's holders and layers (bottom first).

PLAY_SCREEN = {"closeups": "Ep3CloseUps", "glows": "Ep3SceneGlows", "free_hints": "Ep3FreeHints",
               "leave_glow": "Ep3LeaveGlow", "strip": "Ep3Strip", "scrollbar": "Ep3Scrollbar",
               "drag_hints": "Ep3InvHints", "item_box": "Ep3ItemBox", "point": "Ep3Point",
               "flight": "Ep3Flight", "shade": "Ep3Shade", "task_panel": "Ep3TaskPanel",
               "hint_picture": "Ep3HintPicture", "messages": "Ep3Messages"}
screen = play_screen(HOLDER, PLAY_SCREEN, story=[
    place("stxt", "Ep3StoryText", *STORY_AT, states=ROOM1, visible=False),
    place("stxt1", "Ep3StoryText1", *STORY_AT, states=ROOM1, visible=False),
    place("stxt2", "Ep3StoryText2", *STORY_AT, states=ZOOM2, visible=False)],
    windows=WINDOWS)
for _p in screen:  # the dragged item's box starts empty
    if _p["name"] == "Invbox":
        _p["initialState"] = EMPTY
scene = ROOM1_KIDS + ROOM2_KIDS + [
    place("bookback", "Ep3BookScene", 0, PLAY_Y, states=ZOOM2),
    place("book", "Ep3Book", 140, PLAY_Y + 10, states=ZOOM2),
    place("callig", "Ep3Call", 0, PLAY_Y, states=ZOOM3),
    place("puzzleback", "Ep3PuzzleBack", 0, PLAY_Y, states=ZOOM51),
    place("zm53", "Ep3TileBoard", *GRID_AT, states=ZOOM51),
    *title_screen(HOLDER, "Ep3TitleBack", "Ep3TitleText"),
    *screen,
    place("butt", "Ep3CloseBtn", CLOSE_BTN[0], PLAY_Y + CLOSE_BTN[1], states=ZOOM51),
    place("congUI", HOLDER, states=15),
]
contract.scene(PACK, "Ep3Scene", scene)


if __name__ == "__main__":
    from packgen.build import write_table
    write_table(sys.modules[__name__])
