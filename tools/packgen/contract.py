"""What the room engine expects of every episode pack, whatever the episode draws.

The engine finds a pack's clips by instance name and state (the scene's labels, the close-up clip
`panell` and its containers, the hint layers, the strip of slots, the flights); these helpers
write those structures from an episode's own tables, so that an episode names only its places,
texts and art. Coordinates are the 800 x 480 design's.
"""
from .lang import place, rng

PLAY_Y = 52  # the play area starts under the in-game bar
SCENE_LABELS = {"1": "add", "2": "empty", "3": "start", "4": "inst", "5": "game", "6": "reset",
                "7": "main1", "8": "main2", "9": "main3", "10": "zoom1", "11": "zoom2",
                "12": "zoom3", "13": "zoom51", "14": "zoom52", "15": "cong"}
PLAY = "5-14"  # the scene states that show the play screen

# The close-up clip `panell` (at y PLAY_Y): close-up k at state k ("a1".."a<n>"), the inspections
# after them ("iner1"..). Its coordinates are the clip's own.
PANEL_W, PANEL_H = 800, 320
CLOSE_BTN = (740, 10)
CU_ORIGIN = (120, 20)  # where each state clip stands in the close-up
TITLE_BAND = 20  # the title's band above a state clip's picture
INSPECT_AT = (60, 14)  # an inspection's content clip in the close-up

# The strip: 34 slots `i1`..`i34` in `mcContainer`, windows `Hhit1`.. showing them: four by
# default, five in an episode whose engine names five (its `inventoryWindows()`).
STRIP_Y = 372
STRIP_SLOTS = 34
STRIP_WINDOWS = 4
SLOT_PITCH = 90
WINDOW_CENTRES = [(53 + SLOT_PITCH * (w - 1), 41) for w in range(1, STRIP_WINDOWS + 1)]
HAND_TIP = (20, 4)  # the fingertip inside the UI module's hand
# A hint's arrow mark: its tip (the top-right corner) stops short of the thing it points at,
# down and to the left of its centre, so that the thing itself stays in view.
ARROW_MARK = (40, 40)
ARROW_FROM = (-18 - 38, 16 - 2)  # the mark's top-left from the point: its tip at (-18, 16)
# The leave glow's arrow, pointing at the close button like hand 100.
ARROW_AT_CLOSE = (CLOSE_BTN[0] + 25 + ARROW_FROM[0], PLAY_Y + CLOSE_BTN[1] + 20 + ARROW_FROM[1])

# Scene glows: states 1..20 hold the engine's glow at hotspot h; 21 and 22 mark the whole room.
GLOW_STATES = 20
ROOM_HINT_STATES = (21, 22)
FREE_HINT_STATES = 100  # pointing hand n; 100 is the close button
DRAG_HINT_STATES = 14  # drag hint d; 7 is the item outside the strip's view


def cu_point(x, y, origin=CU_ORIGIN):
    """A point of a close-up's state clip, in scene coordinates."""
    return (origin[0] + x, PLAY_Y + origin[1] + y)


def labelled(labels):
    """A labels table as the format writes it, from {label: state}."""
    return {str(v): k for k, v in labels.items()}


def state_clip(pack, name, labels, children, title, w, h, backdrop, title_class):
    """A close-up's state clip: states by label, a drawn backdrop with its title, its objects."""
    last = max(labels.values())
    kids = []
    if title:
        # The title has a band of its own above the picture, clear of every object and text.
        kids.append(place("back", backdrop, 0, -TITLE_BAND, states=rng(1, last), text="",
                          width=w, height=h + TITLE_BAND))
        kids.append(place("title", title_class, 0, -TITLE_BAND + 2, states=rng(1, last),
                          text=title, width=w))
    kids += children
    return pack.cls(name, states=last, showName=False, labels=labelled(labels),
                    scripts={"1": "stop"}, children=kids)


def closeup_containers(pack, closeups, holder, extra=None, prefix="Ep1"):
    """Close-up k's container `n<k>` and its holder `mc<k>`, which holds the state clip `mc<k>a`
    at CU_ORIGIN; `extra[k]` are more children of the container (clue overlays)."""
    extra = extra or {}
    for k, clip in closeups.items():
        pack.cls(f"{prefix}Holder{k}", showName=False, children=[place(f"mc{k}a", clip,
                                                                     *CU_ORIGIN)])
        kids = [place(f"mc{k}", f"{prefix}Holder{k}"), place("zoomUI2", holder, input="none")]
        kids += extra.get(k, [])
        pack.cls(f"{prefix}Container{k}", showName=False, children=kids)


def inspection_close(last, close_class):
    """An inspection's close control `closeBtn`, where the close-up's own button stands (the
    engine closes the inspection on it)."""
    return place("closeBtn", close_class, CLOSE_BTN[0] - INSPECT_AT[0],
                 CLOSE_BTN[1] - INSPECT_AT[1], states=rng(1, last))


def closeups_clip(pack, name, count, inspections, shade, holder, close_class, prefix="Ep1"):
    """The close-up clip `panell`: a shade, containers `n1`..`n<count>` at their states, then each
    inspection (class, origin) as `mc`, the holder `setx` and the close button `but`."""
    labels = {str(k): f"a{k}" for k in range(1, count + 1)}
    labels.update({str(count + i): f"iner{i}" for i in range(1, len(inspections) + 1)})
    kids = [place("shade", shade)]
    kids += [place(f"n{k}", f"{prefix}Container{k}", states=k) for k in range(1, count + 1)]
    kids += [place("mc", klass, *origin, states=count + i)
             for i, (klass, origin) in enumerate(inspections, 1)]
    kids += [place("setx", holder), place("but", close_class, *CLOSE_BTN, visible=False)]
    return pack.cls(name, states=count + len(inspections), showName=False, labels=labels,
                    scripts={"1": "stop"},
                    comment=f"close-ups 1..{count} at states a1..a{count}, the inspections "
                            "after them; hidden at state 1 when none is open",
                    children=kids)


def scene_glows(pack, name, hotspots, ring, room_hint, holder):
    """`BGHintpath_mc`: glow h rings hotspot h and holds the engine's glow `mcHintVis` at its
    centre; the last two states mark the whole room. `hotspots` is {h: (x, y, w, h)}."""
    bg = [place("ring", ring, x, y, states=k, width=w, height=h)
          for k, (x, y, w, h) in hotspots.items()]
    bg += [place("mcHintVis", holder, x + w // 2, y + h // 2, states=k)
           for k, (x, y, w, h) in hotspots.items()]
    bg.append(place("mcHintVis", holder, 400, 200, states=rng(len(hotspots) + 1, GLOW_STATES)))
    bg.append(place("room", room_hint, 0, PLAY_Y, states=rng(*ROOM_HINT_STATES)))
    return pack.cls(name, states=ROOM_HINT_STATES[1], showName=False, input="none",
                    scripts={"1": "stop"},
                    comment="scene glow h marks hotspot h and holds the engine's glow there; "
                            "21-22 the room",
                    children=bg)


def free_hints(pack, name, hands, mark, holder, mark_size=(56, 30), mark_from=None):
    """`FreeZoomHintpath_mc`: state n points a hand `mark` at hands[n] (a centre, scene
    coordinates) and holds the engine's glow there. The mark is centred on the point unless
    `mark_from` (dx, dy) puts its top-left there, beside the thing it points at."""
    mw, mh = mark_size
    dx, dy = mark_from or (-(mw // 2), -(mh // 2))
    kids = [place("hand", mark, x + dx, y + dy, states=n) for n, (x, y) in hands.items()]
    kids += [place("mcHintVis", holder, x, y, states=n) for n, (x, y) in hands.items()]
    return pack.cls(name, states=FREE_HINT_STATES, showName=False, input="none",
                    scripts={"1": "stop"}, comment="pointing hand n at the element it names",
                    children=kids)


def leave_glow(pack, name, ring, mark, word="CLOSE", mark_at=None):
    """`DownHintpath_mc`: the close button ringed, with its word (or `mark` at `mark_at`, scene
    coordinates of its top-left) under it."""
    x, y = mark_at or (CLOSE_BTN[0] - 4, PLAY_Y + CLOSE_BTN[1] + 50)
    return pack.cls(name, showName=False, input="none", children=[
        place("ring", ring, CLOSE_BTN[0] - 6, PLAY_Y + CLOSE_BTN[1] - 6, width=62, height=52),
        place("word", mark, x, y, text=word),
    ])


def window_centres(windows=STRIP_WINDOWS):
    """The centres of the strip's windows, in the strip's coordinates."""
    return [(53 + SLOT_PITCH * (w - 1), 41) for w in range(1, windows + 1)]


def drag_hints(pack, name, drags, mark, holder, mark_size=(70, 30), windows=STRIP_WINDOWS):
    """`InvenHintpath_mc` (at the strip, y STRIP_Y): state d marks the drop target drags[d] with
    `mcHintVis1` and gives each window w its hand holder `ImcHintVis<w>` over that window's slot.
    The engine puts its hand into the holder of the item's window and moves it to `mcHintVis1`;
    the points are where the hand's top-left goes, so that its fingertip rests on the slot and
    then the target."""
    mw, _ = mark_size
    kids = []
    for d, (tx, ty) in drags.items():
        kids.append(place("drop", mark, tx - mw // 2, ty - 44 - STRIP_Y, states=d))  # above it
        kids.append(place("mcHintVis1", holder, tx - HAND_TIP[0], ty - HAND_TIP[1] - STRIP_Y,
                          states=d))
        for w, (cx, cy) in enumerate(window_centres(windows), 1):
            kids.append(place(f"ImcHintVis{w}", holder, cx - HAND_TIP[0], cy - HAND_TIP[1],
                              states=d, visible=False))
    # State 7: the item lies outside the strip's view; the engine's arrow sits in `mcHintVis`
    # (the items before the view) or `mcHintVis1` (those after it).
    kids.append(place("mcHintVis", holder, 10, 40, states=7))
    kids.append(place("mcHintVis1", holder, 370, 40, states=7))
    return pack.cls(name, states=DRAG_HINT_STATES, showName=False, input="none",
                    scripts={"1": "stop"},
                    comment="drag hint d: the target's mark and the hand's way from the strip",
                    children=kids)


def messages(pack, name, texts, word_prefix, size=(400, 50), text_size=15, fill="#22304a",
             stroke="#8090c0"):
    """`Mtxt`: state n shows message n (`texts` is {n: English text})."""
    for n, t in texts.items():
        pack.loc(f"{word_prefix}{n}", t, *size, size=text_size)
    return pack.cls(name, states=max(texts), size=list(size), fill=fill, stroke=stroke,
                    showName=False, scripts={"1": "stop"},
                    children=[place("txt", f"{word_prefix}{n}", states=n) for n in texts])


def title_screen(holder, back, text):
    """The title state's art and the holders the shell fills ("start", "inst")."""
    return [
        place("titlebg", back, states=3),
        place("titilebtn", holder, 150, 70, states=3),
        place("sharebtn", holder, 200, 150, states=3),
        place("playbt", holder, 250, 300, states=3),
        place("btnCon", holder, 410, 300, states=3),
        place("Ttxt1", text, 0, 30, states=3),
        place("imc", holder, 100, 60, states=4),
    ]


def play_screen(holder, c, messages_at=(200, 310), story=(), over_tasks=(), over_hints=(),
                visible_layers=False, windows=STRIP_WINDOWS):
    """The play screen's holders and layers, bottom first. `c` names the episode's classes for
    the engine's clips: closeups, glows, free_hints, leave_glow, strip, scrollbar, drag_hints,
    item_box, point, flight, shade, task_panel, hint_picture, messages. `story` goes under the
    task panel (story text, final panels), `over_hints` between the messages and the shell's
    holders (the tutorial). The hint layers, the hint picture and the messages start hidden
    unless `visible_layers` (the engine hides them as it starts either way). A strip of more
    `windows` widens the strip's view and moves the item box along."""
    hidden = {} if visible_layers else {"visible": False}
    wider = SLOT_PITCH * (windows - STRIP_WINDOWS)
    return [
        place("panell", c["closeups"], 0, PLAY_Y, states=PLAY, visible=False),
        place("zoomUI2", holder, 0, PLAY_Y, states=PLAY),
        place("BGHintpath_mc", c["glows"], states=PLAY, **hidden),
        place("FreeZoomHintpath_mc", c["free_hints"], states=PLAY, **hidden),
        place("DownHintpath_mc", c["leave_glow"], states=PLAY, **hidden),
        # The strip's art reaches above its row (the items' pictures); its window shows the row.
        place("mcContent", c["strip"], 0, STRIP_Y - 25, states=PLAY,
              window=[0, 25, 380 + wider, 82]),
        place("_mcScrollbar", c["scrollbar"], 0, 454, states=PLAY),
        place("InvenHintpath_mc", c["drag_hints"], 0, STRIP_Y, states=PLAY, **hidden),
        place("Invbox", c["item_box"], 392 + wider, 380, states=PLAY),
        place("p_mc", c["point"], 360, 200, states=PLAY),
        place("pobjMc", c["point"], 40, 420, states=PLAY),
        place("pobjMc1", c["point"], 40, 420, states=PLAY),
        place("_tween12", c["flight"], 360, 200, states=PLAY, visible=False),
        place("tp", holder, states=PLAY),
        place("taskalpha", c["shade"], states=PLAY, visible=False),
        *story,
        place("taskcompl", c["task_panel"], 220, 60, states=PLAY),
        place("level_comp", holder, 250, 200, states=PLAY),
        place("mcHintContainer", c["hint_picture"], 150, 70, states=PLAY, **hidden),
        place("Mtxt", c["messages"], *messages_at, states=PLAY, **hidden),
        *over_hints,
        place("gamebtn", holder, states=PLAY),
        place("puzzlebtn", holder, states=PLAY),
        place("pausebtn", holder, states=PLAY),
        place("S_mc", holder, 200, 90, states=PLAY),
    ]


def scene(pack, name, children, fill="#2a2438"):
    """The scene clip `gameMc`: the fixed labels and everything placed on it."""
    return pack.cls(name, states=15, size=[800, 480], fill=fill, showName=False,
                    labels=SCENE_LABELS, children=children)


def strip(pack, prefix, slot_texts, holder, flight_texts=None, pictures=None,
          windows=STRIP_WINDOWS, empty=STRIP_SLOTS + 1, flight_names=None):
    """The strip of STRIP_SLOTS slots and its scroll bar, the item box and the flight, as every
    episode's episode.json carries them; `slot_texts` {state: name} are the slots' captions.
    `pictures` {"Slot" | "ItemBox" | "Flight": {state: name}} draws those by the items' pictures
    in place of their fill and outline. `empty` is the state that shows no item (the slots'
    last); `flight_names` {item: class} puts the item's localized name on its flight. `windows`
    is how many windows `Hhit<w>` the strip shows, as many as the episode's engine names."""
    P = prefix
    pictures = pictures or {}
    wider = SLOT_PITCH * (windows - STRIP_WINDOWS)

    def look(part, **colours):
        return {"pictures": pictures[part]} if part in pictures else colours
    pack.cls(f"{P}Strip", size=[800, 107], fill="#1a2232", stroke="#5a6a8a", showName=False,
             children=[place("mcContainer", f"{P}StripContainer", y=0)] +
             [place(f"Hhit{w}", f"{P}Window", 18 + SLOT_PITCH * (w - 1), 31)
              for w in range(1, windows + 1)])
    pack.cls(f"{P}Window", size=[70, 70], showName=False, fill="#00000000", stroke="#405070")
    pack.cls(f"{P}StripContainer", showName=False, children=[
        place(f"i{i}", f"{P}Slot", 53 + SLOT_PITCH * (i - 1), 66, visible=False,
              initialState=empty) for i in range(1, STRIP_SLOTS + 1)] +
        [place("inventoryUI", holder, input="none")])
    texts = dict(slot_texts)
    texts[str(empty)] = ""
    pack.cls(f"{P}Slot", states=empty, size=[70, 70], origin=[35, 35],
             **look("Slot", fill="#c8b48a", stroke="#5a4634"), showName=False,
             scripts={"1": "stop"}, texts=texts,
             textStyle={"size": 11, "color": "#2a1d05", "bold": True}, input="self",
             children=[place("oc", f"{P}SlotPicture", -35, -35),
                       place("mj", f"{P}DropPoint", -5, -5)])
    pack.cls(f"{P}Scrollbar", size=[380 + wider, 20], fill="#303a50", showName=False,
             children=[
        place("mcTrack", f"{P}Track", 30, 0), place("mcUpLeft", f"{P}Arrow", 0, 0, text="<"),
        place("mcDownRight", f"{P}Arrow", 350 + wider, 0, text=">")])
    pack.cls(f"{P}SlotPicture", states=2, size=[70, 70], fill="#00000000", showName=False,
             scripts={"1": "stop"},
             comment="the item picture; state 2 is the selected item, with its glow",
             stroke="#00000000")
    pack.cls(f"{P}DropPoint", size=[10, 10], fill="#00000000", showName=False,
             comment="the point a drop target must meet", stroke="#00000000")
    pack.cls(f"{P}Track", size=[320 + wider, 20], fill="#202838", stroke="#5a6a8a",
             showName=False, children=[{"name": "mcDrag", "class": f"{P}Thumb"}])
    pack.cls(f"{P}Thumb", size=[60, 20], fill="#8a9ac0", showName=False, input="self")
    pack.cls(f"{P}Arrow", textField=True, size=[30, 20], fill="#35507a",
             textStyle={"size": 14, "color": "#ffffff", "bold": True})
    pack.cls(f"{P}ItemBox", states=empty, size=[90, 90], showName=False, scripts={"1": "stop"},
             **look("ItemBox", stroke="#e0b04a", fill="#00000000"))
    pack.cls(f"{P}Point", size=[0, 0], showName=False)
    flight = {}
    if flight_texts:
        flight = {"texts": flight_texts,
                  "textStyle": {"size": 14, "color": "#2a1d05", "bold": True}}
    names = [place("name", klass, 0, 92, states=k) for k, klass in (flight_names or {}).items()]
    pack.cls(f"{P}Flight", states=empty, size=[90, 90], **look("Flight", fill="#c8b48a"),
             showName=False,
             scripts={"1": "stop"}, children=[{"name": "invboxm", "class": holder, "y": -40},
                                             {"name": "oc", "class": holder}] + names, **flight)
