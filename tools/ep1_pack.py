#!/usr/bin/env python3
"""Writes episode 1's classes from the tables below: its scenes (content/QL_1/classes/scenes.json)
and its root, engine clip and strip (content/QL_1/classes/episode.json).

The room, its close-ups and inspections, the story scenes, the hint layers and the texts are laid
out here in the 800 x 480 design; what repeats (wheels, hint marks, drag paths, dialogue steps,
bar states, the strip's slots) is generated. Run it after changing a table and commit the files:

    python3 tools/ep1_pack.py
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from packgen import Pack, picture, place, rng  # noqa: E402
from packgen.contract import (CLOSE_BTN, INSPECT_AT, PANEL_H, PANEL_W, PLAY,  # noqa: E402
                              PLAY_Y, closeup_containers, closeups_clip, cu_point, drag_hints,
                              free_hints, leave_glow, messages, play_screen, scene_glows,
                              title_screen)
from packgen import contract  # noqa: E402

OUTPUT = "content/QL_1/classes/scenes.json"
HEADER = "Made by tools/ep1_pack.py from its tables: change them there and run it again."
PACK = Pack()
cls, shape, deco, loc = PACK.cls, PACK.shape, PACK.deco, PACK.loc


HOLDER = "Ep1Holder"

# ---------------------------------------------------------------------------------------------
# episode.json: the module's root, the engine clip, the title, the strip and the play screen's
# panels, in the layout the file had when it was written by hand.

EPISODE = Pack()
FILES = [("content/QL_1/classes/episode.json", EPISODE,
          "Made by tools/ep1_pack.py from its tables: change them there and run it again.\n"
          "Episode 1's root, its engine clip, the strip and the play screen's holders; the scenes"
          " are\nin scenes.json.", 1)]
ITEMS = 8  # the strip's items 1..8, each drawn by its picture; state ITEMS_EMPTY shows none
ITEMS_EMPTY = contract.STRIP_SLOTS + 1

EPISODE.cls("QL_1", size=[800, 480], showName=False, comment="the module's root clip",
            children=[place("gamecontainer", "Ep1Engine")])
EPISODE.cls("Ep1Engine", binds="Rgamecontainer1", showName=False,
            children=[place("gameMc", "Ep1Scene")])
EPISODE.cls(HOLDER, showName=False, comment="a holder the engine fills")
EPISODE.cls("Ep1TitleBack", size=[800, 480], fill="#1a1f33", showName=False,
            scripts={"1": "ignoreTaps"})
EPISODE.cls("Ep1TitleText", localized={"english": "Episode 1", "french": "\u00c9pisode 1",
                                       "german": "Episode 1"},
            size=[800, 40], textStyle={"size": 30, "color": "#ffd76e", "bold": True})
EPISODE.cls("Ep1Placeholder", textField=True, size=[800, 340], fill="#332d45",
            textStyle={"size": 20, "color": "#f4e7c5"})
item_pics = {str(k): str(k) for k in range(1, ITEMS + 1)}
item_pics[str(ITEMS_EMPTY)] = "empty"
contract.strip(EPISODE, "Ep1", {}, HOLDER,
               pictures={"Slot": item_pics, "ItemBox": item_pics, "Flight": item_pics})
EPISODE.cls("Ep1Shade", size=[800, 480], fill="#80000000", showName=False)
EPISODE.cls("Ep1TaskPanel", states=2, size=[360, 220], showName=False, scripts={"1": "stop"},
            children=[place("mpan", HOLDER), place("txt", "Ep1TaskText", 0, 170)])

# ---------------------------------------------------------------------------------------------
# Shared pieces

cls("Ep1Hotspot", size=[100, 100], fill="#00000000", stroke="#00000000", showName=False,
    handCursor=True, comment="a room spot that opens a close-up: unseen over the object's picture")
shape("Ep1CloseBtn", 50, 40, "#e0b04a", "X", stroke="#7a5a18", size=18, handCursor=True)
shape("Ep1Button", 120, 40, "#e0b04a", stroke="#7a5a18", size=15, handCursor=True,
      comment="a button; its caption is the placement's text")
shape("Ep1SmallButton", 90, 34, "#35507a", stroke="#16243a", size=13, color="#ffffff",
      handCursor=True)
cls("Ep1SparkHolder", showName=False, input="none", comment="the engine puts its spark here")
deco("Ep1Backdrop", 560, 290, "#6a5a48", stroke="#3a2e22",
     comment="the picture behind a close-up's objects")
cls("Ep1CuTitle", textField=True, size=[440, 22], input="none",
    textStyle={"size": 14, "color": "#f4e7c5", "bold": True})

# ---------------------------------------------------------------------------------------------
# The room "main1" (scene coordinates)

deco("Ep1Wall", 800, 220, picture())
deco("Ep1FloorBoards", 800, 100, picture())
deco("Ep1RoomWindow", 90, 120, picture(), "Window", color="#c8d4e4", size=12)
deco("Ep1Desk", 150, 70, picture(), "Desk", color="#f4e7c5")
cls("Ep1RoomBack", showName=False, input="none", children=[
    place("wall", "Ep1Wall"),
    place("floor", "Ep1FloorBoards", 0, 220),
    place("window", "Ep1RoomWindow", 20, 40),
    place("desk", "Ep1Desk", 300, 190),
])

shape("Ep1Dustbin", 70, 90, picture(), "Dustbin")
shape("Ep1FileRoom", 90, 34, picture(), "File", size=13)
shape("Ep1Cat", 80, 46, picture(), "Cat", handCursor=True)

# mc3: the wall safe seen from the room ("a2" first lock open, "a3" second lock open)
# Its small display reads "Locked" until the first lock opens (the safe is known by sight).
loc("Ep1SafeWord", "Locked", 112, 20, size=12, color="#ff6b5a", bold=True)
shape("Ep1CardRoom", 50, 30, picture(), "Card", size=11)
shape("Ep1SafeRoom", 120, 100, picture({"1": "1", "a2": "2", "a3": "3"}), states=3,
      labels={"2": "a2", "3": "a3"},
      texts={"1": "", "2": "one lock open", "3": "open"}, size=11, color="#202020",
      children=[
          place("txt3", "Ep1SafeWord", 4, 3, states=1),
          place("card", "Ep1CardRoom", 35, 50, states=3),
      ])

# mc4: the cabinet ("a2" once the card is used), holding the Gun and the Battery
shape("Ep1GunRoom", 60, 24, picture(), "Gun", color="#ffffff", size=11)
shape("Ep1BatteryRoom", 34, 44, picture(), "Battery", size=9)
shape("Ep1CabinetRoom", 130, 150, picture({"1": "1", "a2": "2"}), states=2, labels={"2": "a2"},
      texts={"1": "Cabinet", "2": "Cabinet (open)"}, color="#f4e7c5",
      children=[
          place("hand", "Ep1GunRoom", 12, 100, states=2),
          place("box", "Ep1BatteryRoom", 84, 94, states=2),
      ])

# mc5: the wall mount; "a2" the Gun hangs on it, then the closing animation opens the secret
# door behind it ("a3").
shape("Ep1DoorPanel", 150, 190, picture(), "Bookcase", color="#f4e7c5",
      input="none")
deco("Ep1DoorDark", 150, 190, picture(), "Secret door", color="#ffd76e")
shape("Ep1MountGun", 70, 26, picture(), "Gun", color="#ffffff", size=11,
      input="none")
deco("Ep1MountPlate", 90, 40, picture(), "Mount", size=11)
MC5_A3 = 52
cls("Ep1MountRoom", states=MC5_A3, showName=False, labels={"1": "a1", "2": "a2", str(MC5_A3): "a3"},
    scripts={"1": "stop"}, children=[
        place("dark", "Ep1DoorDark", 0, 0, states=rng(2, MC5_A3)),
        place("door", "Ep1DoorPanel", 0, 0, states=rng(1, MC5_A3),
              at={"8": {"x": -30}, "16": {"x": -60}, "24": {"x": -90}, "32": {"x": -120},
                  "40": {"x": -150, "alpha": 0.6}, "48": {"visible": False}}),
        place("plate", "Ep1MountPlate", 30, 20, states=rng(1, MC5_A3),
              at={"8": {"alpha": 0.7}, "24": {"visible": False}}),
        place("gun", "Ep1MountGun", 40, 26, states=rng(2, MC5_A3),
              at={"24": {"visible": False}}),
    ])

# mc6: the power box ("a2" once its cover is open)
shape("Ep1PowerRoom", 90, 110, picture({"1": "1", "a2": "2"}), states=2, labels={"2": "a2"},
      texts={"1": "Power box", "2": "Power box (open)"}, size=11)

# mc7: the console: "a1" dark, "a2" powered, "a3" first switch, "a4" second switch
loc("Ep1ConsoleGunWord", "Gun in place", 120, 16, size=11, color="#90ff90")
loc("Ep1ConsoleOnWord", "POWER ON", 120, 16, size=11, color="#ffd76e", bold=True)
loc("Ep1ConsoleDoorWord", "Door unlocked", 120, 16, size=11, color="#90ff90")
deco("Ep1ConsoleGun", 40, 14, picture())
deco("Ep1ConsoleButt", 20, 20, picture())
MC7 = {"a1": 1, "a2": 10, "a3": 12, "a4": 14}
shape("Ep1ConsoleRoom", 130, 80,
      picture({"1": "dark", "2": "warm", "4": "dark", "5": "warm", "a2": "lit"}), states=MC7["a4"],
      labels={str(v): k for k, v in MC7.items()},
      texts={"1": "Console (dark)", str(MC7["a2"]): "Console", str(MC7["a3"]): "Console",
             str(MC7["a4"]): "Console"}, color="#c8d4e4", size=11,
      children=[
          place("gun", "Ep1ConsoleGun", 8, 56, states=rng(1, MC7["a3"]), visible=False),
          place("txt1", "Ep1ConsoleGunWord", 5, 60, states=rng(1, MC7["a3"]), visible=False),
          place("butt", "Ep1ConsoleButt", 104, 54, states=rng(1, MC7["a3"]), visible=False),
          place("txt2", "Ep1ConsoleOnWord", 5, 4, states=MC7["a4"]),
          place("txt3", "Ep1ConsoleDoorWord", 5, 60, states=MC7["a4"]),
      ])

# Hotspots: (close-up, x, y, w, h) in scene coordinates, each over the object it opens.
HOTSPOTS = {
    1: (22, 262, 104, 104),   # the corner with the Dustbin
    2: (292, 204, 166, 108),  # the desk with the File
    3: (318, 54, 144, 104),   # the wall safe
    4: (468, 170, 154, 162),  # the cabinet
    5: (118, 62, 174, 130),   # the wall mount with the bookcase
    6: (628, 80, 114, 130),   # the power box
    7: (468, 62, 154, 100),   # the console
}
ROOM = [
    place("roomback", "Ep1RoomBack", 0, PLAY_Y, states=7),
    place("mc5", "Ep1MountRoom", 130, 76, states=7),
    place("mc3", "Ep1SafeRoom", 330, 58, states=7),
    place("mc7", "Ep1ConsoleRoom", 480, 72, states=7),
    place("mc4", "Ep1CabinetRoom", 480, 176, states=7),
    place("mc6", "Ep1PowerRoom", 640, 90, states=7),
    place("book", "Ep1FileRoom", 330, 222, states=7),
    place("box", "Ep1Dustbin", 40, 272, states=7),
    place("cato", "Ep1Cat", 190, 282, states=7),
] + [place(f"mov{k}", "Ep1Hotspot", x, y, states=7, width=w, height=h)
     for k, (x, y, w, h) in HOTSPOTS.items()]

# ---------------------------------------------------------------------------------------------
# Close-ups: the close-up clip `panell` (at y PLAY_Y) shows close-up k at state k ("a1".."a7")
# and the inspections at "iner1".."iner3". Coordinates below are the clip's own.



def state_clip(name, labels, children, title=None, w=440, h=260, backdrop="Ep1Backdrop"):
    return contract.state_clip(PACK, name, labels, children, title, w, h, backdrop,
                               "Ep1CuTitle")


# Each view has a picture of its own behind its objects, title band included.
for view, size in (("Ep1Cu1Back", (560, 300)), ("Ep1Cu2Back", (560, 300)),
                   ("Ep1Cu3Back", (440, 280)), ("Ep1Cu4Back", (440, 280)),
                   ("Ep1Cu5Back", (440, 280)), ("Ep1Cu6Back", (440, 280)),
                   ("Ep1Cu7Back", (440, 280)), ("Ep1InspectBack", (560, 300))):
    deco(view, *size, picture())


def inspection_close(last):
    return contract.inspection_close(last, "Ep1CloseBtn")



# Close-up 1: the Dustbin
shape("Ep1DustbinBig", 130, 170, picture(), "Dustbin", size=18,
      handCursor=True)
state_clip("Ep1Cu1", {"a1": 1}, [place("box", "Ep1DustbinBig", 220, 50)],
           "A corner of the office", 560, 280, "Ep1Cu1Back")
# Close-up 2: the File
shape("Ep1FileBig", 200, 120, picture(), "File", size=18, handCursor=True)
state_clip("Ep1Cu2", {"a1": 1}, [place("book", "Ep1FileBig", 180, 80)], "The desk", 560, 280,
           "Ep1Cu2Back")

# Close-up 3: the compartment and its two locks (wheels n1..n4, button lock1)
CU3 = {"a1": 1, "a2": 3, "a3": 8, "a4": 16}
DIGITS = picture({str(i): str(i) for i in range(1, 10)})  # state n draws the digit n
shape("Ep1Wheel", 62, 84, DIGITS, states=9, size=36, color="#202020",
      texts={str(i): str(i) for i in range(1, 10)}, handCursor=True,
      comment="a code wheel: state n shows the digit n; a tap turns it on")
shape("Ep1Cover", 300, 170, picture(), "Cover: tap to open", size=17,
      handCursor=True)
loc("Ep1CoverWord", "A covered compartment in the wall", 360, 22, size=15, color="#f4e7c5")
loc("Ep1Lock1Word", "First lock", 200, 22, size=16, color="#ffd76e", bold=True)
loc("Ep1Lock2Word", "Second lock", 200, 22, size=16, color="#ffd76e", bold=True)
shape("Ep1CodePlate", 260, 36, picture(), "Code plate (blueprint needed)",
      size=12, handCursor=True)
shape("Ep1LockBtn", 96, 60, picture({"1": "1", "2": "2"}), "Open", size=18, color="#ffffff",
      handCursor=True, states=2)
deco("Ep1Bolt", 24, 120, picture())
shape("Ep1CardBig", 150, 90, picture(), "Access Card", size=16,
      handCursor=True)
deco("Ep1SafeInside", 380, 200, picture(), "")
wheels = []
for i in range(1, 5):
    wheels.append(place(f"n{i}", "Ep1Wheel", 60 + (i - 1) * 70, 70, states=rng(CU3["a2"], 15)))
state_clip("Ep1Cu3", CU3, [
    place("inside", "Ep1SafeInside", 30, 40, states=rng(CU3["a2"], CU3["a4"])),
    place("txt3", "Ep1CoverWord", 40, 32, states=rng(1, 2)),
    place("t1", "Ep1Cover", 70, 62, states=rng(1, 2), at={"2": {"y": 40, "alpha": 0.5}}),
    place("txt1", "Ep1Lock1Word", 120, 44, states=rng(CU3["a2"], CU3["a3"] - 1)),
    place("lock2word", "Ep1Lock2Word", 120, 44, states=rng(CU3["a3"], 15)),
    place("hit", "Ep1CodePlate", 40, 196, states=rng(CU3["a2"], CU3["a3"] - 1)),
    *wheels,
    place("lock1", "Ep1LockBtn", 340, 82, states=rng(CU3["a2"], 15)),
    place("bolt", "Ep1Bolt", 30, 60, states=rng(CU3["a2"], 15),
          at={"5": {"x": 20}, "7": {"x": 10}, "11": {"x": 0}, "14": {"visible": False}}),
    place("card", "Ep1CardBig", 145, 100, states=CU3["a4"]),
], "The wall safe", 440, 260, "Ep1Cu3Back")


stop_at_labels = PACK.stop_at_labels
stop_at_labels("Ep1Cu3")

# Close-up 4: the cabinet with its card reader
CU4 = {"a1": 1, "a2": 28}
shape("Ep1CardReader", 130, 90, picture(), "Card reader", color="#ffffff",
      size=14, handCursor=True)
deco("Ep1CabinetDoor", 400, 220, picture(), "Cabinet door",
     color="#f4e7c5", size=16)
shape("Ep1GunBig", 170, 60, picture(), "Gun", color="#ffffff", size=18,
      handCursor=True)
shape("Ep1BatteryBig", 80, 120, picture(), "Battery", size=16,
      handCursor=True)
state_clip("Ep1Cu4", CU4, [
    place("door", "Ep1CabinetDoor", 20, 20, states=rng(1, CU4["a2"] - 1),
          at={"6": {"scaleX": 0.8}, "12": {"scaleX": 0.55}, "18": {"scaleX": 0.3},
              "24": {"scaleX": 0.1}}),
    place("hit", "Ep1CardReader", 290, 80, states=1),
    place("spark", "Ep1SparkHolder", 355, 152, states=1),
    place("hand", "Ep1GunBig", 40, 100, states=CU4["a2"]),
    place("box", "Ep1BatteryBig", 290, 70, states=CU4["a2"]),
], "The cabinet", 440, 260, "Ep1Cu4Back")

# Close-up 5: the wall mount
CU5 = {"a1": 1, "a2": 14}
shape("Ep1MountBig", 240, 110, picture(), "Empty mount", size=16,
      handCursor=True)
deco("Ep1MountedGun", 170, 56, picture(), "Gun (mounted)", color="#ffffff", size=15)
state_clip("Ep1Cu5", CU5, [
    place("hit", "Ep1MountBig", 100, 80, states=rng(1, CU5["a2"])),
    place("spark", "Ep1SparkHolder", 220, 168, states=1),
    place("gun", "Ep1MountedGun", 135, 20, states=rng(2, CU5["a2"]),
          at={"6": {"y": 60}, "10": {"y": 106}}),
], "The wall mount", 440, 260, "Ep1Cu5Back")

# Close-up 6: the power box
CU6 = {"a1": 1, "a2": 6, "a3": 22}
shape("Ep1PowerCover", 260, 180, picture(), "Cover: tap to open", size=17,
      handCursor=True)
shape("Ep1BatterySlot", 120, 150, picture(), "Battery slot", color="#e0e0a0",
      size=14, handCursor=True)
deco("Ep1PlacedBattery", 80, 120, picture(), "Battery", size=14)
state_clip("Ep1Cu6", CU6, [
    place("t1", "Ep1PowerCover", 90, 40, states=rng(1, CU6["a2"] - 1),
          at={"3": {"x": 150, "alpha": 0.6}, "5": {"x": 250, "alpha": 0.3}}),
    place("hit", "Ep1BatterySlot", 160, 55, states=rng(CU6["a2"], CU6["a3"])),
    place("spark", "Ep1SparkHolder", 220, 175, states=CU6["a2"]),
    place("battery", "Ep1PlacedBattery", 180, -60, states=rng(CU6["a2"] + 1, CU6["a3"]),
          at={"12": {"y": 0}, "18": {"y": 70}}),
], "The power box", 440, 260, "Ep1Cu6Back")

# Close-up 7: the console
CU7 = {"a1": 1, "a2": 12, "a3": 14, "a4": 20, "a5": 26}
loc("Ep1GunLampWord", "Gun in place", 140, 20, size=14, color="#90ff90", bold=True)
deco("Ep1GunLamp", 120, 40, picture(), "Gun", color="#ffffff", size=13)
deco("Ep1Butt", 40, 40, picture())
shape("Ep1Lever", 120, 70, picture(), "Lever", size=17, handCursor=True)
shape("Ep1RedButton", 120, 70, picture(), "Red button", size=16,
      color="#ffffff", handCursor=True)
loc("Ep1PowerWord", "POWER ON", 160, 22, size=16, color="#ffd76e", bold=True)
loc("Ep1DoorWord", "Press the red button to open the door", 280, 22, size=14,
    color="#90ff90")
deco("Ep1Screen", 300, 80, picture(), "")
deco("Ep1ScreenGlow", 300, 80, picture())
state_clip("Ep1Cu7", CU7, [
    place("screen", "Ep1Screen", 70, 20, states=rng(1, CU7["a5"])),
    place("glow", "Ep1ScreenGlow", 70, 20, states=rng(2, CU7["a5"]), alpha=0.2,
          at={"4": {"alpha": 0.4}, "7": {"alpha": 0.7}, "10": {"alpha": 1}}),
    place("gun", "Ep1GunLamp", 40, 130, states=rng(1, CU7["a4"] - 1), visible=False),
    place("txt1", "Ep1GunLampWord", 30, 174, states=rng(1, CU7["a4"] - 1), visible=False),
    place("butt", "Ep1Butt", 190, 130, states=rng(1, CU7["a4"] - 1), visible=False),
    place("t1", "Ep1Lever", 270, 130, states=rng(CU7["a3"], CU7["a4"] - 1),
          at={"17": {"y": 160}}),
    place("t2", "Ep1RedButton", 270, 130, states=rng(CU7["a4"], CU7["a5"])),
    place("txt2", "Ep1PowerWord", 140, 28, states=rng(CU7["a4"], CU7["a5"])),
    place("txt3", "Ep1DoorWord", 80, 66, states=rng(CU7["a4"], CU7["a5"])),
], "The console", 440, 260, "Ep1Cu7Back")

# Clue overlays of close-up 3 (children of its container, above the state clip)
shape("Ep1Slide1", 150, 60, picture(), "Lock 1: 5 2 3 4", size=15,
      input="none")
shape("Ep1Slide2", 150, 60, picture(), "Lock 2: 3 6 9 5", size=15,
      input="none")

CLOSEUPS = {1: "Ep1Cu1", 2: "Ep1Cu2", 3: "Ep1Cu3", 4: "Ep1Cu4", 5: "Ep1Cu5", 6: "Ep1Cu6",
            7: "Ep1Cu7"}
closeup_containers(PACK, CLOSEUPS, HOLDER, extra={
    3: [place("slide1", "Ep1Slide1", 578, 96, visible=False),
        place("slide2", "Ep1Slide2", 578, 170, visible=False)]})

# Inspections: the content clip `mc` of each inspection state. Each carries its close control
# `closeBtn` where the close-up's own button stands (the engine's dispatcher closes the
# inspection on it); the close-up's button is shown only once a close-up has been open.


IN1 = {"a1": 1, "a2": 8}
shape("Ep1DustbinOpen", 180, 220, picture(), "Dustbin: tap to look inside",
      size=15, handCursor=True)
shape("Ep1Papers", 160, 100, picture(), "Blueprint piece", size=15,
      handCursor=True)
deco("Ep1BinInside", 220, 230, picture(), "inside the Dustbin", color="#c0c0c0", size=12)
state_clip("Ep1Inspect1", IN1, [
    place("inside", "Ep1BinInside", 170, 20, states=rng(2, IN1["a2"])),
    place("t1", "Ep1DustbinOpen", 190, 25, states=rng(1, IN1["a2"] - 1),
          at={"3": {"y": -20, "alpha": 0.7}, "5": {"y": -60, "alpha": 0.4}}),
    place("papers", "Ep1Papers", 200, 90, states=IN1["a2"]),
    inspection_close(IN1["a2"]),
], "Inspecting the Dustbin", 560, 280, "Ep1InspectBack")
stop_at_labels("Ep1Inspect1")

IN2 = {"a1": 1, "a2": 6}
shape("Ep1FileClosed", 240, 170, picture(), "File: tap to open", size=16,
      handCursor=True)
deco("Ep1FileOpen", 440, 200, picture(), "the open File", color="#8a7a50",
     size=12)
shape("Ep1PieceA", 150, 100, picture(), "Blueprint piece", size=14,
      handCursor=True)
state_clip("Ep1Inspect2", IN2, [
    place("open", "Ep1FileOpen", 60, 40, states=rng(2, IN2["a2"]),
          at={"2": {"alpha": 0.3}, "4": {"alpha": 0.7}, "6": {"alpha": 1}}),
    place("t1", "Ep1FileClosed", 160, 50, states=rng(1, IN2["a2"] - 1)),
    place("p5", "Ep1PieceA", 90, 90, states=IN2["a2"]),
    place("p6", "Ep1PieceA", 320, 90, states=IN2["a2"]),
    inspection_close(IN2["a2"]),
], "Inspecting the File", 560, 280, "Ep1InspectBack")
stop_at_labels("Ep1Inspect2")

# Inspection 3: the blueprint. "a1" waits for the two pieces, "a2" is the fitting puzzle, "a3"
# the solved blueprint with the two codes.
IN3 = {"a1": 1, "a2": 6, "a3": 12}
deco("Ep1Blueprint", 420, 240, picture(), "")
shape("Ep1MissingArea", 300, 70, picture(), "Two pieces are missing: drag them here",
      color="#e0ecff", size=12, handCursor=True,
      children=[place("txt", "Ep1MissingWord"),
                place("txt1", "Ep1MissingWordOne", visible=False)])
# Words read over a picture are text clips of their own (a picture hides its class's text).
cls("Ep1MissingWord", localized={"english": "Two pieces are missing: drag them here"},
    size=[300, 70], input="none",
    textStyle={"size": 13, "color": "#e0ecff", "align": "center", "bold": True})
cls("Ep1MissingWordOne", localized={"english": "One piece is missing: drag it here"},
    size=[300, 70], input="none",
    textStyle={"size": 13, "color": "#e0ecff", "align": "center", "bold": True})
cls("Ep1ClueWord", localized={"english": "Carry each part through the gap"}, size=[230, 26],
    input="none", textStyle={"size": 12, "color": "#1e1a14", "align": "center", "bold": True})
deco("Ep1PlacedPiece", 130, 60, picture(), "piece placed", size=12)
deco("Ep1PieceGap", 130, 60, picture(), "missing piece", color="#8aa8d0",
     size=12)
# The fitting puzzle. The parts start on the left, their numbered places are on the right, and
# a wall with one wide gap stands between; v1 and v2 close the board above and below. Each part's
# place lies across the gap from it, so a part carried straight to its place passes the gap,
# while a path that strays touches a wall and sends the part back.
PUZZLE_ORIGIN = INSPECT_AT
BOARD = (620, 304)
PIECE = (66, 44)
SLOT = (96, 48)
TARGET = (30, 20)  # the drop target s<k> inside slot hit<k>, centred
GAP = (100, 200)  # the opening in the middle wall, top to bottom
WALL_X, WALL_W = 300, 18
WALLS = {1: (100, 0, 420, 8), 2: (100, BOARD[1] - 8, 420, 8),
         3: (WALL_X, 8, WALL_W, GAP[0] - 8), 4: (WALL_X, GAP[1], WALL_W, BOARD[1] - 8 - GAP[1])}
PIECE_X, SLOT_X = 24, 500
PIECE_ROWS = [16, 72, 128, 184, 240]  # top to bottom
SLOT_ROWS = [20, 73, 126, 179, 232]
PIECE_ORDER = [3, 5, 1, 4, 2]  # the part on each row, top to bottom
PIECES = {k: (PIECE_X, PIECE_ROWS[i]) for i, k in enumerate(PIECE_ORDER)}
# The place of the part on row i is on row 4 - i: the straight line between them crosses the gap.
SLOTS = {k: (SLOT_X, SLOT_ROWS[len(SLOT_ROWS) - 1 - i]) for i, k in enumerate(PIECE_ORDER)}


def _boxes_touch(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def _check_fitting_puzzle():
    """Every part carried straight to its place misses the walls; a straight line to any other
    place touches one or drops onto no target of its own."""
    for k, (px, py) in PIECES.items():
        sx, sy = SLOTS[k]
        a = (px + PIECE[0] / 2, py + PIECE[1] / 2)
        b = (sx + SLOT[0] / 2, sy + SLOT[1] / 2)
        for i in range(201):
            t = i / 200
            cx, cy = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
            box = (cx - PIECE[0] / 2, cy - PIECE[1] / 2, PIECE[0], PIECE[1])
            for w in WALLS.values():
                assert not _boxes_touch(box, w), f"part {k} touches a wall on its way"
        target = (sx + (SLOT[0] - TARGET[0]) // 2, sy + (SLOT[1] - TARGET[1]) // 2) + TARGET
        for j, (ox, oy) in SLOTS.items():
            if j == k:
                continue
            other = (ox + (SLOT[0] - TARGET[0]) // 2, oy + (SLOT[1] - TARGET[1]) // 2) + TARGET
            dropped = (b[0] - PIECE[0] / 2, b[1] - PIECE[1] / 2, PIECE[0], PIECE[1])
            assert not _boxes_touch(dropped, other), f"part {k} on its place touches place {j}"
        assert sx + SLOT[0] <= BOARD[0] and py + PIECE[1] <= BOARD[1] - 8


_check_fitting_puzzle()
for k in range(1, 6):
    shape(f"Ep1Piece{k}", PIECE[0], PIECE[1], picture(), f"Part {k}",
          size=16, handCursor=True)
    shape(f"Ep1Fitted{k}", SLOT[0], SLOT[1], picture(), f"Part {k} fitted",
          size=13, children=[place(f"s{k}", "Ep1Target", (SLOT[0] - TARGET[0]) // 2,
                                   (SLOT[1] - TARGET[1]) // 2)])
    deco(f"Ep1SlotMark{k}", SLOT[0], SLOT[1], picture(), f"place {k}",
         color="#c0d8ff", size=14)
cls("Ep1Target", size=list(TARGET), showName=False, input="none", fill="#00000000",
    stroke="#00000000")
# The walls, one class for each size so that each has a picture of its own.
WALL_CLASSES = {1: "Ep1BoardWallH", 2: "Ep1BoardWallH", 3: "Ep1BoardWallTop",
                4: "Ep1BoardWallLow"}
for k, name in WALL_CLASSES.items():
    if k != 2:
        deco(name, WALLS[k][2], WALLS[k][3], picture())
shape("Ep1Clue", 230, 26, picture(), "Carry each part through the gap",
      size=12, input="none", children=[place("txt", "Ep1ClueWord")])
loc("Ep1Code1Word", "First lock:  5 2 3 4", 380, 34, size=24, color="#ffd76e", bold=True)
loc("Ep1Code2Word", "Second lock:  3 6 9 5", 380, 34, size=24, color="#ffd76e",
    bold=True)
for k in range(1, 6):
    deco(f"Ep1PlanSection{k}", 70, 34, picture(), f"Part {k}")
deco("Ep1SolvedPlan", 420, 240, picture(), "")
deco("Ep1PuzzleBoard", BOARD[0], BOARD[1], picture())
puzzle = []
for k, (x, y) in SLOTS.items():
    puzzle.append(place(f"mark{k}", f"Ep1SlotMark{k}", x, y, states=IN3["a2"]))
for k, (x, y, w, h) in WALLS.items():
    puzzle.append(place(f"v{k}", WALL_CLASSES[k], x, y, states=IN3["a2"]))
for k, (x, y) in SLOTS.items():
    puzzle.append(place(f"hit{k}", f"Ep1Fitted{k}", x, y, states=IN3["a2"], alpha=0))
for k, (x, y) in PIECES.items():
    puzzle.append(place(f"h{k}", f"Ep1Piece{k}", x, y, states=IN3["a2"]))
puzzle.append(place("cluemov", "Ep1Clue", WALL_X + WALL_W // 2 - 115, GAP[0] - 34,
                    states=IN3["a2"]))
cls("Ep1Inspect3", states=IN3["a3"], showName=False,
    labels={str(v): k for k, v in IN3.items()}, scripts={"1": "stop"}, children=[
        place("plan", "Ep1Blueprint", 120, 10, states=rng(1, IN3["a2"] - 1)),
        place("title", "Ep1CuTitle", 120, 16, states=rng(1, IN3["a2"] - 1), width=420,
              text="Model blueprint"),
        place("hit", "Ep1MissingArea", 180, 150, states=rng(1, IN3["a2"] - 1)),
        place("gap1", "Ep1PieceGap", 170, 70, states=rng(1, IN3["a2"] - 1)),
        place("gap2", "Ep1PieceGap", 350, 70, states=rng(1, IN3["a2"] - 1)),
        place("i1", "Ep1PlacedPiece", 170, 70, states=rng(1, IN3["a2"] - 1), visible=False),
        place("i2", "Ep1PlacedPiece", 350, 70, states=rng(1, IN3["a2"] - 1), visible=False),
        place("spark1", "Ep1SparkHolder", 288, 76, states=1),
        place("spark2", "Ep1SparkHolder", 468, 76, states=1),
        place("board", "Ep1PuzzleBoard", 0, 0, states=IN3["a2"]),
        *puzzle,
        place("solved", "Ep1SolvedPlan", 120, 10, states=rng(IN3["a2"] + 1, IN3["a3"]),
              at={"7": {"alpha": 0.4}, "9": {"alpha": 0.8}, "11": {"alpha": 1}}),
        place("solvedtitle", "Ep1CuTitle", 120, 16, states=IN3["a3"], width=420,
              text="Model blueprint (assembled)"),
        *[place(f"part{k}", f"Ep1PlanSection{k}", 140 + (k - 1) * 78, 50, states=IN3["a3"],
                text=f"Part {k}") for k in range(1, 6)],
        place("code1", "Ep1Code1Word", 140, 120, states=IN3["a3"]),
        place("code2", "Ep1Code2Word", 140, 170, states=IN3["a3"]),
        inspection_close(IN3["a3"]),
    ])
stop_at_labels("Ep1Inspect3")

deco("Ep1CloseUpShade", PANEL_W, PANEL_H, "#e0201a14")
closeups_clip(PACK, "Ep1CloseUps", len(CLOSEUPS),
              [("Ep1Inspect1", INSPECT_AT), ("Ep1Inspect2", INSPECT_AT),
               ("Ep1Inspect3", PUZZLE_ORIGIN)],
              "Ep1CloseUpShade", HOLDER, "Ep1CloseBtn")

# ---------------------------------------------------------------------------------------------
# Hint layers (scene coordinates; input passes through)

cls("Ep1GlowRing", size=[100, 100], fill="#30ffff00", stroke="#ffff00", showName=False,
    input="none", glow={"color": "#ffff00", "blur": 10, "strength": 2})
# The hint's mark: an arrow beside the thing it points at (contract.ARROW_FROM).
shape("Ep1HandMark", *contract.ARROW_MARK, picture(), input="none",
      glow={"color": "#ffff00", "blur": 8, "strength": 2})
shape("Ep1DropMark", 70, 30, "#fff6d8", "DROP", stroke="#d0a020", size=13, input="none",
      glow={"color": "#ffff00", "blur": 8, "strength": 2})

cls("Ep1RoomHint", size=[800, 320], fill="#40ffff00", stroke="#ffff00", showName=False,
    input="none")
scene_glows(PACK, "Ep1SceneGlows", HOTSPOTS, "Ep1GlowRing", "Ep1RoomHint", HOLDER)


# Pointing hands: state n marks the element of the table (scene coordinates of its centre).
HANDS = {
    1: cu_point(285, 135), 2: cu_point(280, 140), 3: cu_point(220, 145),
    4: cu_point(220, 145), 5: cu_point(125, 130), 6: cu_point(330, 130),
    7: cu_point(220, 130), 8: cu_point(330, 165), 9: cu_point(330, 165),
    10: cu_point(280, 135, INSPECT_AT), 14: cu_point(280, 140, INSPECT_AT),
    15: cu_point(280, 135, INSPECT_AT), 16: cu_point(165, 140, INSPECT_AT),
    17: cu_point(395, 140, INSPECT_AT), 99: cu_point(388, 112),
    100: (CLOSE_BTN[0] + 25, PLAY_Y + CLOSE_BTN[1] + 20),
}
free_hints(PACK, "Ep1FreeHints", HANDS, "Ep1HandMark", HOLDER, contract.ARROW_MARK,
           contract.ARROW_FROM)
leave_glow(PACK, "Ep1LeaveGlow", "Ep1GlowRing", "Ep1HandMark", word="",
           mark_at=contract.ARROW_AT_CLOSE)

# Drag hints: state d marks the drop target (scene coordinates of its centre).
DRAGS = {10: cu_point(355, 125), 11: cu_point(220, 135), 12: cu_point(220, 130),
         13: cu_point(330, 185, PUZZLE_ORIGIN), 14: cu_point(330, 185, PUZZLE_ORIGIN)}
drag_hints(PACK, "Ep1InvHints", DRAGS, "Ep1DropMark", HOLDER)

# ---------------------------------------------------------------------------------------------
# Hint pictures (mcHintContainer, at 150,70): 1 and 2 the lock clues, 3 the fitting puzzle, 4 the
# duel's instructions.

loc("Ep1Pic1Word", "The first lock opens with the blueprint's first code.", 410, 24, size=15,
    color="#202020")
loc("Ep1Pic2Word", "The second lock opens with the blueprint's second code.", 410, 24,
    size=15, color="#202020")
loc("Ep1Pic3Word", "Drag each part through the gap in the wall to its numbered place.", 410,
    48, size=14, color="#202020")
loc("Ep1DuelHowWord", "How to duel", 460, 30, size=22, color="#202020", bold=True)
loc("Ep1DuelHow1Word", "Tap FIRE to shoot. Four good shots win the duel.", 460, 24, size=15,
    color="#202020")
loc("Ep1DuelHow2Word", "Your shield takes the first hits. After nine hits you start again.",
    460, 24, size=14, color="#202020")
shape("Ep1Digit", 64, 80, DIGITS, size=40, color="#202020", states=9,
      texts={str(i): str(i) for i in range(1, 10)}, input="none")
# The fitting puzzle at half size: each part joined to its place by a dotted line through the gap.
deco("Ep1MiniPiece", PIECE[0] // 2, PIECE[1] // 2, "#e8c060", "", stroke="#7a5a18")
deco("Ep1MiniSlot", SLOT[0] // 2, SLOT[1] // 2 - 2, "#20406a", "", stroke="#c0d8ff",
     color="#e0ecff")
deco("Ep1MiniDot", 5, 5, "#a08040")
deco("Ep1MiniWall", 10, 10, "#c04040")
pics = []
for p, code in ((1, (5, 2, 3, 4)), (2, (3, 6, 9, 5))):
    pics.append(place("txt", f"Ep1Pic{p}Word", 20, 30, states=p))
    for i, dgt in enumerate(code):
        pics.append(place(f"d{i + 1}", "Ep1Digit", 100 + i * 80, 110, states=p,
                          initialState=dgt))
pics.append(place("txt", "Ep1Pic3Word", 20, 30, states=3))
for k in range(1, 6):
    px, py = PIECES[k]
    sx, sy = SLOTS[k]
    pics.append(place(f"pp{k}", "Ep1MiniPiece", 60 + px // 2, 80 + py // 2, states=3,
                      text=str(k)))
    pics.append(place(f"ps{k}", "Ep1MiniSlot", 60 + sx // 2, 80 + sy // 2, states=3,
                      text=str(k)))
    a = (60 + (px + PIECE[0]) // 2, 80 + (py + PIECE[1] // 2) // 2)
    b = (60 + sx // 2, 80 + (sy + SLOT[1] // 2) // 2)
    for i in range(1, 12):
        t = i / 12
        pics.append(place(f"pd{k}_{i}", "Ep1MiniDot", a[0] + (b[0] - a[0]) * t - 2,
                          a[1] + (b[1] - a[1]) * t - 2, states=3))
for k, (x, y, w, h) in WALLS.items():
    pics.append(place(f"pw{k}", "Ep1MiniWall", 60 + x // 2, 80 + y // 2, states=3,
                      width=max(2, w // 2), height=max(2, h // 2)))
pics += [place("txt", "Ep1DuelHowWord", 20, 40, states=4),
         place("txt1", "Ep1DuelHow1Word", 20, 110, states=4),
         place("txt2", "Ep1DuelHow2Word", 20, 160, states=4),
         place("but", "Ep1CloseBtn", 440, 10)]
cls("Ep1HintPicture", states=4, size=[500, 300], fill="#f4ecd8", stroke="#a08040",
    showName=False, scripts={"1": "stop"}, children=pics)

# ---------------------------------------------------------------------------------------------
# Messages 5..14 (state n of Mtxt shows message n)

MESSAGES = {
    5: "Fit each part into its numbered place on the blueprint.",
    6: "The console has power, but the mount is still empty.",
    7: "The console is dead. It needs power first.",
    8: "The cat yawns at you. It is no help at all.",
    9: "The lock needs a code. The blueprint may hold it.",
    10: "Two pieces of the blueprint are missing.",
    11: "An empty battery slot.",
    12: "An empty mount. Something should hang here.",
    13: "A card reader. It needs an access card.",
    14: "The lock does not open.",
}
messages(PACK, "Ep1Messages", MESSAGES, "Ep1Msg")

# ---------------------------------------------------------------------------------------------
# Story text `stxt` (pages 1..3), tutorial clip, final tutorial panel. The story, the pages, the
# skip question and the final panel lie on a shade over the whole play area that takes the taps
# meant for the room behind, so nothing is opened by mistake while they are read; the guided
# banner has none and leaves the room to play.

shape("Ep1TutShade", 800, 428, "#a0101018", showName=False,
      comment="takes the taps meant for the room while a page is read")


def shade(at_x, at_y, **kw):
    """The shade under a panel placed at (at_x, at_y) of the scene, from the in-game bar down."""
    return place("shade", "Ep1TutShade", -at_x, PLAY_Y - at_y, **kw)


STORY_AT = (150, 90)
STORY = [
    ("The Quillmere office",
     "A rainy night. Your informant, Mr. Pell, has vanished from his office."),
    ("A way out", "Pell never worked without a plan. Somewhere in this room he hid a way out."),
    ("Your task", "Search the room, open the two locks and find the secret door."),
]
story = [shade(*STORY_AT), place("page", "Ep1Backdrop", 0, 0, width=500, height=260, text="")]
for i, (title, body) in enumerate(STORY, 1):
    loc(f"Ep1StoryTitle{i}", title, 460, 34, size=22, color="#ffd76e", bold=True)
    loc(f"Ep1StoryBody{i}", body, 460, 90, size=16)
    story += [place("txt", f"Ep1StoryTitle{i}", 20, 20, states=i),
              place("txt1", f"Ep1StoryBody{i}", 20, 70, states=i)]
loc("Ep1SkipWord", "Skip", 90, 34, size=14, color="#ffffff")
cls("Ep1SkipBtn", size=[90, 34], fill="#35507a", stroke="#16243a", showName=False,
    handCursor=True, children=[place("txt", "Ep1SkipWord")])
n_pages = len(STORY)
story += [
    place("prevbtn", "Ep1SmallButton", 20, 210, states=rng(2, n_pages), text="< Back"),
    place("nextbtn", "Ep1SmallButton", 390, 210, states=rng(1, n_pages - 1), text="Next >"),
    place("skipbtn", "Ep1SkipBtn", 205, 210, states=rng(1, n_pages - 1)),
    place("closetextbtn", "Ep1SmallButton", 390, 210, states=n_pages, text="Start"),
]
cls("Ep1StoryText", states=n_pages, showName=False, scripts={"1": "stop"}, children=story)

# Pages 2..6: what to do, one step a page; the last one leads into the guided mode.
TUT_AT = (150, 100)
TUTORIAL = {
    2: ("Look around", "Tap a framed spot in the room to look at it closely. "
        "The X button in the corner takes you back to the room."),
    3: ("Take things", "Tap an object in a close-up to take it. "
        "It flies into your inventory at the bottom."),
    4: ("Use items", "Drag an item from the inventory and drop it onto the place "
        "where it belongs."),
    5: ("Inspect items", "Tap an item in the inventory to inspect it: some items hide "
        "more inside. The arrows scroll the inventory."),
    6: ("Hints", "Stuck? The Hint button shows the next step. During this tutorial "
        "the hints show by themselves, free of charge."),
}
tut = [shade(*TUT_AT, states="2-6"), shade(*TUT_AT, states=8)]
for s, (title, body) in TUTORIAL.items():
    loc(f"Ep1TutTitle{s}", f"{title} ({s - 1}/5)", 460, 34, size=22, color="#ffd76e",
        bold=True)
    loc(f"Ep1TutPage{s}", body, 460, 110, size=18)
    tut += [place("page", "Ep1Backdrop", 0, 0, states=s, width=500, height=260, text=""),
            place("title", f"Ep1TutTitle{s}", 20, 20, states=s),
            place("txt", f"Ep1TutPage{s}", 20, 70, states=s),
            place("btnclose", "Ep1Button", 370, 205, states=s,
                  text="Let's play" if s == 6 else "Next")]
loc("Ep1TutBannerWord", "Tutorial: follow the glowing hints", 250, 30, size=13)
loc("Ep1TutSkipWord", "Skip tutorial", 110, 30, size=13)
cls("Ep1TutSkipText", showName=False, input="none",
    children=[place("txt", "Ep1TutSkipWord")])
cls("Ep1TutSkip", size=[110, 30], fill="#35507a", stroke="#16243a", showName=False,
    handCursor=True, children=[place("txt", "Ep1TutSkipText")])
deco("Ep1Banner", 300, 86, "#e022304a", stroke="#8090c0")
loc("Ep1TutAskTitle", "Skip the tutorial?", 460, 34, size=22, color="#ffd76e", bold=True)
loc("Ep1TutAskWord", "The hints stop showing by themselves, and from now on a hint costs "
    "coins.", 460, 60, size=17)
loc("Ep1YesWord", "Yes, skip", 120, 40, size=15, color="#202020", bold=True)
loc("Ep1NoWord", "No, go on", 120, 40, size=15, color="#202020", bold=True)
cls("Ep1YesBtn", size=[120, 40], fill="#e0b04a", stroke="#7a5a18", showName=False,
    handCursor=True, children=[place("txt", "Ep1YesWord")])
cls("Ep1NoBtn", size=[120, 40], fill="#e0b04a", stroke="#7a5a18", showName=False,
    handCursor=True, children=[place("txt", "Ep1NoWord")])
# The banner of state 7 sits beside the strip, under the play area, so it covers no spot, no
# close-up object and no hint mark while the player follows the guided hints.
BANNER_AT = (488, 384)  # scene coordinates


def banner_place(name, klass, dx, dy):
    return place(name, klass, BANNER_AT[0] - TUT_AT[0] + dx, BANNER_AT[1] - TUT_AT[1] + dy,
                 states=7)


tut += [banner_place("banner", "Ep1Banner", 0, 0),
        banner_place("bannertxt", "Ep1TutBannerWord", 25, 6),
        banner_place("skip", "Ep1TutSkip", 95, 46),
        place("page", "Ep1Backdrop", 0, 0, states=8, width=500, height=260, text=""),
        place("title", "Ep1TutAskTitle", 20, 20, states=8),
        place("txt", "Ep1TutAskWord", 20, 70, states=8),
        place("yesbtn", "Ep1YesBtn", 90, 180, states=8),
        place("nobtn", "Ep1NoBtn", 290, 180, states=8)]
cls("Ep1Tutorial", states=8, showName=False, scripts={"1": "stop"}, children=tut)

# The final panel: help stays free (btclose) or the player goes on alone (btcnotclose).
FINAL_AT = (200, 100)
loc("Ep1FinalWord1", "Tutorial complete!", 380, 34, size=22, color="#ffd76e", bold=True)
loc("Ep1FinalWord2", "You know the basics now. Hints can stay free for the rest of this "
    "episode.", 380, 50, size=16)
loc("Ep1FinalWord3", "\"Play on my own\": from now on a hint costs coins.", 380, 40, size=13,
    color="#d0c8e0")
deco("Ep1FinalBack", 400, 240, "#22304a", stroke="#8090c0")
cls("Ep1FinalTut", showName=False,
    children=[shade(*FINAL_AT), place("back", "Ep1FinalBack"),
              place("txt1", "Ep1FinalWord1", 10, 16), place("txt2", "Ep1FinalWord2", 10, 60),
              place("txt3", "Ep1FinalWord3", 10, 120),
              place("btclose", "Ep1Button", 30, 180, width=160, text="Keep free hints"),
              place("btcnotclose", "Ep1Button", 210, 180, width=160,
                    text="Play on my own")])

# Task panel texts: state 1 the task, state 2 done
loc("Ep1TaskWord1", "Task: open the secret door", 360, 24, size=16)
loc("Ep1TaskWord2", "Task complete: the secret door is open", 360, 24, size=16,
    color="#90ff90")
cls("Ep1TaskText", states=2, showName=False, scripts={"1": "stop"},
    children=[place("txt", "Ep1TaskWord1", states=1), place("txt", "Ep1TaskWord2", states=2)])

# ---------------------------------------------------------------------------------------------
# Dialogue "zoom2": zm2's waiting steps and the replies between them. Cue states are absolute.

ZM2 = {"a1": 1, "a2": 20, "a3": 80, "a4": 150, "a5": 210, "a6": 250, "a7": 290, "a8": 350,
       "a9": 380, "a10": 520, "s1": 560, "a11": 580, "a12": 600}
LINES = [
    "Vane: Agent, you made it. Our informant vanished from this office last night.",
    "You: Vanished? Any idea where he went?",
    "Vane: He left a way out for us, hidden somewhere in this room.",
    "You: Then I will search every corner of it.",
    "Vane: He was drawing a blueprint of the building. Find it.",
    "You: Locks, I suppose?",
    "Vane: Two of them. The blueprint should hold the codes.",
    "Vane: Open the secret door, and watch your back in there.",
    "Vane: You found the way out and stopped the intruder. Well done, agent.",
]
for i, t in enumerate(LINES, 1):
    loc(f"Ep1Line{i}", t, 400, 70, size=16, color="#202020")
loc("Ep1ContinueWord", "Continue", 120, 36, size=15, color="#202020", bold=True)
cls("Ep1ContinueCap", showName=False, input="none",
    children=[place("cbtn1", "Ep1ContinueWord")])
deco("Ep1Bubble", 560, 90, "#fff6d8", stroke="#a08040")
deco("Ep1Talk", 120, 40, "#fff6d8", "...", stroke="#a08040", size=22)
deco("Ep1TalkNote", 300, 44, "#fff6d8", stroke="#a08040", size=18)
# The two people, each a picture with a face: the agent (the player) on the left turned to the
# right, Director Vane on the right turned to the left.
deco("Ep1Agent", 140, 220, picture())
deco("Ep1Vane", 140, 220, picture())
deco("Ep1DialogBack", 800, 320, picture())
waits = [ZM2[f"a{k}"] for k in range(2, 10)] + [ZM2["a11"]]
zm2 = [place("back", "Ep1DialogBack", states=rng(1, ZM2["a12"])),
       place("vane", "Ep1Vane", 600, 40, states=rng(1, ZM2["a12"])),
       place("you", "Ep1Agent", 60, 40, states=rng(1, ZM2["a12"])),
       place("door", "Ep1TalkNote", 250, 120, states=rng(ZM2["a10"] + 1, ZM2["a11"] - 1),
             text="The intruder is caught.")]
for i, s in enumerate(waits, 1):
    zm2 += [place("bubble", "Ep1Bubble", 80, 215, states=s),
            place(f"txt{i}", f"Ep1Line{i}", 100, 230, states=s),
            place(f"t{i}", "Ep1Button", 510, 240, states=s, width=120, height=40),
            place("cbtn", "Ep1ContinueCap", 510, 242, states=s)]
# The replies between two waiting steps: someone is talking.
opening = [ZM2[f"a{k}"] for k in range(2, 11)]  # the replies run up to "a10"
spans = [(1, ZM2["a2"] - 1)] + [(a + 1, b - 1) for a, b in zip(opening, opening[1:])]
for a, b in spans:
    zm2.append(place("talk", "Ep1Talk", 340, 120, states=rng(a, b)))
zm2.append(place("skipbtn", "Ep1SkipBtn", 700, 6, states=rng(1, ZM2["a10"])))
cls("Ep1Dialogue", states=ZM2["a12"], showName=False,
    labels={str(v): k for k, v in ZM2.items()}, scripts={"1": "stop"}, children=zm2)

# Cutscene "zoom3", seven seconds at 24 states a second: the agent faces the bookcase; it slides
# aside and uncovers a doorway (the door's sound at state 13, bound by code); eyes blink in the
# dark; the intruder steps out, raises his gun at the agent, and a flash leads into the duel.
ZM3 = {"a1": 1, "a2": 168}
CUT = {"slide": (13, 52), "eyes": (56, 84), "step": (86, 118), "aim": (122, 138),
       "flash": (156, 168)}
loc("Ep1CutWord1", "The secret door slides open...", 500, 30, size=20, color="#ffd76e")
loc("Ep1CutWord3", "Something moves in the dark...", 500, 30, size=20, color="#ffd76e")
loc("Ep1CutWord2", "Someone was waiting behind it!", 500, 30, size=20, color="#ff9080",
    bold=True)
loc("Ep1CutWord4", "He draws a gun. Get ready to fight!", 500, 30, size=20, color="#ff9080",
    bold=True)
deco("Ep1CutBack", 800, 320, picture(), comment="the office wall at the doorway, the floor")
deco("Ep1CutBookcase", 200, 220, picture())
deco("Ep1CutEyes", 40, 14, picture())
deco("Ep1CutIntruder", 120, 210, picture())
cls("Ep1CutGunArm", size=[90, 26], origin=[86, 13], pictures={"1": "1"}, showName=False,
    input="none", comment="turns about the shoulder at its right end")
deco("Ep1CutAgent", 170, 230, picture(), comment="the agent seen from behind")
deco("Ep1CutBand", 800, 44, "#a0101018", stroke="#a0101018", comment="the captions' band")
deco("Ep1CutFlash", 800, 320, "#fff6e0", stroke="#fff6e0")


def eased(first, last, a, b, step=2):
    """Values from a at `first` to b at `last`, easing in and out, keyed every `step` states."""
    out = {}
    for s in list(range(first, last, step)) + [last]:
        t = (s - first) / max(1, last - first)
        out[s] = a + (b - a) * t * t * (3 - 2 * t)
    return out


def keyed(**tracks):
    """Per-state values from named tracks of {state: value}; numbers rounded to tenths."""
    at = {}
    for prop, track in tracks.items():
        for s, v in track.items():
            at.setdefault(str(s), {})[prop] = v if isinstance(v, bool) else round(v, 1)
    return dict(sorted(at.items(), key=lambda kv: int(kv[0])))


SLIDE = eased(*CUT["slide"], 300, 96)
# The intruder walks out of the dark: from deep in the doorway (small, faint) to the floor in
# front of it. His gun arm follows his shoulder and turns up from his side to aim.
STEP = {k: eased(*CUT["step"], a, b) for k, (a, b) in
        {"x": (352, 320), "y": (66, 74), "scale": (0.82, 1.0), "alpha": (0.25, 1.0)}.items()}
SHOULDER = (30, 66)  # in the intruder's picture
ARM = {"x": {s: STEP["x"][s] + SHOULDER[0] * STEP["scale"][s] for s in STEP["x"]},
       "y": {s: STEP["y"][s] + SHOULDER[1] * STEP["scale"][s] for s in STEP["y"]},
       "scale": STEP["scale"], "alpha": STEP["alpha"]}
ARM_ROT = eased(*CUT["aim"], -72, -4)
AGENT = eased(CUT["aim"][0], CUT["aim"][1] + 6, 40, 16)  # the agent steps back
BLINK = {68: False, 71: True, 79: False, 81: True}
a2 = ZM3["a2"]
cls("Ep1Cutscene", states=a2, showName=False,
    labels={str(v): k for k, v in ZM3.items()}, scripts={"1": "stop"}, children=[
        place("back", "Ep1CutBack", states=rng(1, a2)),
        place("door", "Ep1CutBookcase", 300, 40, states=rng(1, a2), at=keyed(x=SLIDE)),
        place("eyes", "Ep1CutEyes", 368, 112, states=rng(CUT["eyes"][0], CUT["step"][0] + 4),
              alpha=0, scale=1.6, at=keyed(alpha=eased(CUT["eyes"][0], CUT["eyes"][0] + 6, 0, 1),
                                visible=BLINK)),
        place("intruder", "Ep1CutIntruder", STEP["x"][CUT["step"][0]],
              STEP["y"][CUT["step"][0]], states=rng(CUT["step"][0], a2),
              scale=STEP["scale"][CUT["step"][0]], alpha=STEP["alpha"][CUT["step"][0]],
              at=keyed(**STEP)),
        place("arm", "Ep1CutGunArm", round(ARM["x"][CUT["step"][0]], 1),
              round(ARM["y"][CUT["step"][0]], 1), states=rng(CUT["step"][0], a2),
              rotation=-72, scale=STEP["scale"][CUT["step"][0]],
              alpha=STEP["alpha"][CUT["step"][0]], at=keyed(**ARM, rotation=ARM_ROT)),
        place("agent", "Ep1CutAgent", 40, 100, states=rng(1, a2), at=keyed(x=AGENT)),
        place("band", "Ep1CutBand", 0, 4, states=rng(1, a2)),
        place("txt1", "Ep1CutWord1", 150, 10, states=rng(1, CUT["eyes"][0] - 1)),
        place("txt3", "Ep1CutWord3", 150, 10, states=rng(*CUT["eyes"])),
        place("txt2", "Ep1CutWord2", 150, 10, states=rng(CUT["eyes"][1] + 1,
                                                         CUT["aim"][0] - 1)),
        place("txt4", "Ep1CutWord4", 150, 10, states=rng(CUT["aim"][0], a2)),
        place("flash", "Ep1CutFlash", 0, 0, states=rng(*CUT["flash"]), alpha=0,
              at=keyed(alpha=eased(*CUT["flash"], 0, 0.85))),
    ])

# ---------------------------------------------------------------------------------------------
# The duel "zoom1"
#
# The player (m2, left) and the intruder (m1, right) face each other across the scene; the
# player's shield stands in front of the player. Each side's bar above shows what it has left.
# The intruder's attack: it aims ("!"), fires at "sound17" (state 30), the bullet strikes the
# shield at the second "sound17" (44) and the player at "a2". The player's shot: the bullet
# leaves at once and strikes the intruder at "s1" (20); the gun reloads until "a2".

ZM1 = {"a1": 1, "a2": 12, "a3": 30}
M1 = {"a1": 1, "a2": 56}  # the opponent's attack lands at "a2"
M2 = {"a1": 1, "s1": 20, "s2": 30, "a2": 50}  # the player's shot: s1 first, so four hits win
GLASS = {"a1": 1, "a2": 2, "a3": 3, "a4": 4, "a5": 5, "a6": 12}
M2_X, M1_X, FIGURE_Y = 70, 600, 104  # the two figures in zm1
SHIELD_X = 150  # the shield in the player's clip


def moving(first, last, x0, x1, step=2, y=None):
    """Per-state x keys moving a child from x0 at `first` to x1 at `last`."""
    keys = {}
    for s in range(first, last + 1, step):
        f = (s - first) / max(1, last - first)
        keys[str(s)] = {"x": round(x0 + (x1 - x0) * f)}
        if y is not None:
            keys[str(s)]["y"] = y
    keys[str(last)] = {"x": x1}
    return keys


deco("Ep1DuelBack", 800, 320, picture())
deco("Ep1DuelFloor", 800, 50, picture())
# The fighters are pictures: the agent (in the trench coat) turned to the right, the masked
# intruder to the left, each with a head, a body and a gun of its own.
deco("Ep1HeroHead", 44, 44, picture())
deco("Ep1EnemyHead", 44, 44, picture())
deco("Ep1Bullet", 18, 8, picture())
deco("Ep1Flash", 50, 26, picture(), comment="a muzzle flash")
deco("Ep1HeroBody", 80, 120, picture())
deco("Ep1HeroGun", 56, 14, picture(), comment="pointing right")
deco("Ep1EnemyGun", 56, 14, picture(), comment="pointing left")
deco("Ep1EnemyBody", 80, 120, picture())
deco("Ep1Aim", 26, 34, picture(), comment="the intruder takes aim")
deco("Ep1Ouch", 44, 26, picture(), comment="a hit: a burst with minus one")
deco("Ep1Impact", 40, 40, picture(), comment="a spark where a shot strikes")
loc("Ep1ReloadWord", "reloading...", 120, 20, size=13, color="#ffd76e")

# The intruder (m1). `fire` is the spark where its bullet strikes the shield; the duel hides it
# once the shield is broken, so the visibility is code's and only its alpha is keyed here.
cls("Ep1Opponent", states=M1["a2"], showName=False,
    labels={str(v): k for k, v in M1.items()}, scripts={"1": "stop"}, children=[
        place("head", "Ep1EnemyHead", 18, 0),
        place("body", "Ep1EnemyBody", 0, 46, at={"28": {"x": -4}, "32": {"x": 3},
                                                "36": {"x": 0}}),
        place("gun", "Ep1EnemyGun", -40, 80, at={"28": {"x": -44}, "32": {"x": -36},
                                                "36": {"x": -40}}),
        place("aim", "Ep1Aim", -14, 6, states=rng(3, 29)),
        place("flash", "Ep1Flash", -90, 74, states=rng(30, 33)),
        place("shot", "Ep1Bullet", -60, 82, states=rng(30, 52),
              at=moving(30, 52, -60, M2_X + 40 - M1_X)),
        place("fire", "Ep1Impact", M2_X + SHIELD_X - 10 - M1_X, 66, alpha=0,
              at={"44": {"alpha": 1}, "50": {"alpha": 0}}),
        place("ouch", "Ep1Ouch", M2_X + 66 - M1_X, 8, states=rng(52, M1["a2"])),
    ])

# The shield: intact, four crack stages, the break (the pane sinks and fades) and, at "a6",
# its shards on the floor.
deco("Ep1ShieldPane", 40, 180, picture())
deco("Ep1Crack", 4, 60, picture())
deco("Ep1Shard", 16, 10, picture())
CRACKS = [(8, 20, 25), (22, 70, -30), (10, 110, 35), (24, 40, -15)]
SINK = {6: (0.8, 10), 8: (0.6, 40), 10: (0.3, 80)}  # state: alpha, how far it has sunk


def sinking(y0):
    keys = {str(k): {"alpha": a, "y": y0 + dy} for k, (a, dy) in SINK.items()}
    keys[str(GLASS["a6"])] = {"visible": False}
    return keys


shield_kids = [place("pane", "Ep1ShieldPane", states=rng(1, GLASS["a6"]), at=sinking(0))]
shield_kids += [place(f"crack{i + 1}", "Ep1Crack", x, y, rotation=r,
                      states=rng(GLASS["a2"] + i, GLASS["a6"]), at=sinking(y))
                for i, (x, y, r) in enumerate(CRACKS)]
shield_kids += [place(f"shard{i}", "Ep1Shard", 2 + 13 * (i % 3) - 6, 160 + 8 * (i // 3),
                      states=GLASS["a6"]) for i in range(6)]
cls("Ep1Shield", size=[40, 180], fill="#00000000", stroke="#00000000", states=GLASS["a6"],
    showName=False, labels={str(v): k for k, v in GLASS.items()}, scripts={"1": "stop"},
    input="none", comment="the player's shield: a1 intact, a2..a5 cracked, the break, a6 broken",
    children=shield_kids)
# The break plays from "a5" to "a6": the shield sinks and fades; at "a6" only shards remain.
cls("Ep1ShieldHolder", showName=False, input="none", children=[
    place("glass2", "Ep1Shield")])

# The player (m2): the shot leaves at once, strikes at "s1", the gun reloads until "a2".
cls("Ep1Player", states=M2["a2"], showName=False,
    labels={str(v): k for k, v in M2.items()}, scripts={"1": "stop"}, children=[
        place("head", "Ep1HeroHead", 18, 0),
        place("body", "Ep1HeroBody", 0, 46, at={"2": {"x": -5}, "6": {"x": 0}}),
        place("gun", "Ep1HeroGun", 76, 80, at={"2": {"x": 70}, "6": {"x": 76}}),
        place("glass", "Ep1ShieldHolder", SHIELD_X, -10),
        place("flash", "Ep1Flash", 132, 74, states=rng(2, 5)),
        place("shot", "Ep1Bullet", 200, 82, states=rng(2, M2["s1"] - 1),
              at=moving(2, M2["s1"] - 1, 200, M1_X - M2_X - 10)),
        place("hit", "Ep1Ouch", M1_X - M2_X - 50, 8, states=rng(M2["s1"], M2["s1"] + 9)),
        place("reload", "Ep1ReloadWord", -10, 172, states=rng(M2["s1"] + 1, M2["a2"] - 1)),
    ])

BLOCK = "\u25a0"
shape("Ep1PlayerBar", 230, 26, "#101828", stroke="#5a6a8a", states=10, size=14,
      color="#80c0ff", texts={str(s): "You " + BLOCK * (s - 1) for s in range(1, 11)},
      input="none")
shape("Ep1EnemyBar", 230, 26, "#101828", stroke="#5a6a8a", states=8, size=14,
      color="#ff9080", texts={str(s): "Intruder " + BLOCK * (s - 1) for s in range(1, 9)},
      input="none")
shape("Ep1FireBtn", 150, 60, "#d04040", stroke="#601010", states=2, size=24, color="#ffffff",
      texts={"1": "FIRE", "2": "FIRE!"}, handCursor=True,
      comment="state 1 up, state 2 pressed")
loc("Ep1DuelWord1", "Duel", 200, 30, size=22, color="#ffd76e", bold=True)
loc("Ep1DuelWord2", "Tap FIRE to shoot the intruder before he wears you down!", 440, 22,
    size=14)
loc("Ep1LostWord", "You lost the duel.", 360, 40, size=24, color="#ff9080", bold=True)
loc("Ep1LostWord2", "The intruder hit you nine times.", 360, 30, size=15)
shape("Ep1LossShade", 800, 320, "#c0101018", comment="takes the taps meant for what it covers")
cls("Ep1LossBox", size=[400, 200], fill="#22304a", stroke="#8090c0", showName=False,
    input="none")
# The loss panel covers the whole duel, the fire button with it.
cls("Ep1LossPanel", showName=False, children=[
    place("shade", "Ep1LossShade"),
    place("box", "Ep1LossBox", 200, 50),
    place("txt1", "Ep1LostWord", 220, 76),
    place("txt2", "Ep1LostWord2", 220, 120),
    place("rsst", "Ep1Button", 330, 180, width=140, height=44, text="Try again"),
])
loc("Ep1WonWord", "The intruder is down!", 400, 40, size=26, color="#90ff90", bold=True)
cls("Ep1Duel", states=ZM1["a3"], showName=False, labels={str(v): k for k, v in ZM1.items()},
    scripts={"1": "stop"}, children=[
        place("back", "Ep1DuelBack", states=rng(1, ZM1["a3"])),
        place("floor", "Ep1DuelFloor", 0, 270, states=rng(1, ZM1["a3"])),
        place("m2", "Ep1Player", M2_X, FIGURE_Y, states=rng(1, ZM1["a3"])),
        place("m1", "Ep1Opponent", M1_X, FIGURE_Y, states=rng(1, ZM1["a3"]),
              at={"4": {"alpha": 0.7, "rotation": 20, "y": FIGURE_Y + 20},
                  "8": {"alpha": 0.4, "rotation": 60, "y": FIGURE_Y + 60},
                  "12": {"visible": False}}),
        place("l2", "Ep1PlayerBar", 20, 62, states=rng(1, ZM1["a3"])),
        place("l1", "Ep1EnemyBar", 550, 62, states=rng(1, ZM1["a3"])),
        place("txt1", "Ep1DuelWord1", 300, 4, states=rng(1, ZM1["a3"])),
        place("txt2", "Ep1DuelWord2", 180, 36, states=1),
        place("won", "Ep1WonWord", 200, 130, states=rng(2, ZM1["a3"])),
        place("attack", "Ep1FireBtn", 325, 250, states=1),
        place("t1", "Ep1SmallButton", 20, 6, states=1, width=110, text="How to play"),
        place("skipbtn", "Ep1SmallButton", 670, 6, states=1, width=110, text="Skip duel"),
        place("reset", "Ep1LossPanel", 0, 0, states=1, visible=False),
    ])

# ---------------------------------------------------------------------------------------------
# The scene clip: the fixed labels, the room, the story scenes, then the play screen's holders
# and layers (bottom first).

PLAY_SCREEN = {"closeups": "Ep1CloseUps", "glows": "Ep1SceneGlows", "free_hints": "Ep1FreeHints",
               "leave_glow": "Ep1LeaveGlow", "strip": "Ep1Strip", "scrollbar": "Ep1Scrollbar",
               "drag_hints": "Ep1InvHints", "item_box": "Ep1ItemBox", "point": "Ep1Point",
               "flight": "Ep1Flight", "shade": "Ep1Shade", "task_panel": "Ep1TaskPanel",
               "hint_picture": "Ep1HintPicture", "messages": "Ep1Messages"}
scene = ROOM + [
    place("room2", "Ep1Placeholder", 0, PLAY_Y, states=8, text="This episode has one room."),
    place("room3", "Ep1Placeholder", 0, PLAY_Y, states=9, text="This episode has one room."),
    place("zm1", "Ep1Duel", 0, PLAY_Y, states=10),
    place("zm2", "Ep1Dialogue", 0, PLAY_Y, states=11),
    place("zm3", "Ep1Cutscene", 0, PLAY_Y, states=12),
    place("puzzle", "Ep1Placeholder", 0, PLAY_Y, states="13-14", text="A puzzle screen."),
    *title_screen(HOLDER, "Ep1TitleBack", "Ep1TitleText"),
    *play_screen(HOLDER, PLAY_SCREEN, story=[
        place("stxt", "Ep1StoryText", *STORY_AT, states=7, visible=False),
        place("FinalTut", "Ep1FinalTut", *FINAL_AT, states=7, visible=False),
    ], over_hints=[place("tutorial", "Ep1Tutorial", *TUT_AT, states=PLAY, visible=False)]),
    place("congUI", HOLDER, states=15),
]
contract.scene(PACK, "Ep1Scene", scene)


if __name__ == "__main__":
    from packgen.build import write_table
    write_table(sys.modules[__name__])
