#!/usr/bin/env python3
"""Writes episode 4's sound recipes (sounds.json, made into Ogg files by gensound at build time)
and the sound classes that name them (classes/sounds.json). The engine plays a cue by its name
followed by "_4"; the music classes are the rooms' three loops. Run it after changing a recipe:

    python3 content/QL_4/make_sounds.py
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def tone(freq, to=None, length=0.1, wave="square", gain=0.8, decay=10, at=None):
    p = {"wave": wave, "freq": freq, "length": length, "gain": gain, "attack": 0.002,
         "decay": decay, "release": 0.03}
    if to:
        p["to"] = to
    if at is not None:
        p["at"] = at
    return p


def noise(cutoff, to=None, length=0.3, q=1.2, gain=0.8, at=None, kind="band"):
    p = {"wave": "noise", "filter": kind, "cutoff": cutoff, "q": q, "length": length,
         "gain": gain, "attack": 0.002, "release": 0.05}
    if to:
        p["cutoffTo"] = to
    if at is not None:
        p["at"] = at
    return p


def notes(seq, step, length, wave="triangle", gain=0.5, decay=4, at=None):
    p = {"wave": wave, "step": step, "length": length, "gain": gain, "attack": 0.01,
         "decay": decay, "release": 0.08, "notes": seq}
    if at is not None:
        p["at"] = at
    return p


MUSIC = {
    "MsoundBg4": ("cellar music: slow drips of a music box over a low hum, looped every 8 s", 8, [
        notes("E4 - G4 - B4 - A4 - G4 - E4 - D4 - E4 -", 0.5, 0.45, "sine", 0.4, 3),
        {"wave": "sine", "step": 4, "length": 4, "gain": 0.35, "attack": 0.6, "release": 0.8,
         "filter": "low", "cutoff": 400, "notes": "E2+B2 C2+G2"}]),
    "MsoundBg4b": ("cellar music once the water runs: the same tune, brighter, looped every 8 s",
                   8, [
        notes("E4 G4 B4 G4 A4 C5 B4 G4 G4 B4 D5 B4 A4 G4 E4 G4", 0.5, 0.4, "triangle", 0.4, 4),
        {"wave": "sine", "step": 2, "length": 2, "gain": 0.35, "attack": 0.3, "release": 0.5,
         "filter": "low", "cutoff": 500, "notes": "E2+B2 C2+G2 G2+D3 D2+A2"}]),
    "MsoundBg4a": ("music-room waltz: a gentle piano figure in three, looped every 7.2 s", 7.2, [
        notes("C4 E4 G4 A3 C4 F4 G3 B3 D4 C4 E4 G4", 0.6, 0.55, "triangle", 0.4, 3),
        {"wave": "sine", "step": 1.8, "length": 1.8, "gain": 0.35, "attack": 0.2,
         "release": 0.4, "filter": "low", "cutoff": 600, "notes": "C2+G2 F2+C3 G2+D3 C2+G2"}]),
}
CUES = {
    "sound1": ("a sack is dragged aside", [noise(500, 1400, 0.5, 2)]),
    "sound3": ("a chord swells in the closing film", [
        notes("C4+E4+G4", 1, 1.2, "sine", 0.6, 1.5)]),
    "sound4": ("the machine's gears turn", [tone(180, 120, 0.12), tone(200, 130, 0.12, at=0.18),
                                            noise(900, 600, 0.3, at=0.05, gain=0.4)]),
    "sound5": ("a key turns in its lock", [tone(700, 500, 0.05, decay=30),
                                           tone(500, 380, 0.06, decay=25, at=0.12)]),
    "sound6": ("a lock wheel clicks one step", [tone(1100, 900, 0.035, decay=40)]),
    "sound7": ("the rake scrapes the grate", [noise(1500, 800, 0.4, 2)]),
    "sound8": ("a heavy lid creaks", [noise(300, 700, 0.45, 3, 0.7),
                                      tone(110, 90, 0.3, "saw", 0.3, 4)]),
    "sound9": ("a board piece is touched", [tone(880, None, 0.06, "sine", 0.7, 20)]),
    "sound10": ("the machine's lamps come on", [tone(440, 880, 0.25, "sine", 0.6, 5)]),
    "sound11": ("a board piece slides", [noise(1800, 900, 0.4, 1.5, 0.6)]),
    "sound12": ("the target sheet swishes past", [noise(2500, 1200, 0.5, 1, 0.5)]),
    "fix": ("a part snaps into place with a short ring", [tone(340, 170, 0.08),
                                                          tone(1200, 900, 0.05, "sine", 0.3, 30)]),
    "lever": ("the drain lever is hauled", [noise(700, 400, 0.3),
                                            tone(150, 90, 0.1, decay=14, at=0.25)]),
    "steelb": ("a steel cover is lifted", [noise(2200, 3200, 0.25, 4, 0.6),
                                           tone(620, 600, 0.3, "sine", 0.4, 6)]),
    "pull": ("the winch lever is pulled and the drum turns", [noise(520, 1500, 0.5, 2),
                                                             tone(90, 70, 0.3, "saw", 0.3, 6,
                                                                  at=0.2)]),
    "ladder": ("the ladder rattles down", [tone(260, 200, 0.06, decay=20),
                                           tone(240, 190, 0.06, decay=20, at=0.15),
                                           tone(220, 170, 0.06, decay=20, at=0.3),
                                           tone(200, 150, 0.08, decay=20, at=0.45)]),
    "door": ("the cellar door swings open", [noise(250, 600, 0.9, 3, 0.7),
                                             tone(95, 80, 0.5, "saw", 0.3, 3)]),
    "finald": ("the machine plays its tune", [
        notes("C5 E5 G5 C6 G5 E5 C5", 0.18, 0.3, "sine", 0.6, 5)]),
    "paper": ("a sheet of paper rustles", [noise(4000, 2500, 0.35, 0.8, 0.6, kind="high")]),
    "cscan": ("a soft chime as the first paper opens", [tone(1320, None, 0.4, "sine", 0.5, 6)]),
    "cub": ("a cupboard door creaks open", [noise(400, 900, 0.7, 4, 0.7)]),
    "steel": ("the key slot's steel turns", [tone(420, 300, 0.2, "saw", 0.4, 8),
                                             noise(2600, None, 0.15, 3, 0.3)]),
    "button": ("a pad key beeps", [tone(1200, None, 0.06, "sine", 0.6, 15)]),
    "on": ("the control box hums to life", [tone(120, 240, 0.5, "saw", 0.35, 3)]),
    "scan": ("the control box scans", [tone(600, 1400, 0.35, "sine", 0.5, 4)]),
    "writer": ("a typewriter key strikes", [noise(3000, None, 0.05, 2, 0.8),
                                            tone(180, 120, 0.04, decay=40)]),
    "print": ("the typewriter prints a line", [noise(2800, None, 0.05, 2, 0.7, at=t)
                                               for t in (0, 0.12, 0.24, 0.36, 0.48)] + [
        tone(900, 1100, 0.2, "sine", 0.4, 8, at=0.6)]),
    "suit": ("the chest's lid springs open", [tone(300, 600, 0.2, "triangle", 0.6, 6),
                                              noise(1500, None, 0.2, 2, 0.4, at=0.1)]),
    "keyy": ("a key slides into a keyhole", [noise(3500, 2000, 0.2, 3, 0.6)]),
    "bag": ("the hand bag's clasp opens", [tone(1500, 1000, 0.05, decay=30),
                                           noise(1800, 1200, 0.3, 1.5, 0.5, at=0.05)]),
}


def main():
    recipes, classes = {}, []
    for name, (comment, length, parts) in MUSIC.items():
        entry = f"assets/sounds/{name}.ogg"
        recipes[entry] = {"comment": comment, "length": length, "peak": 0.5, "parts": parts}
        classes.append({"name": name, "kind": "sound", "sound": entry})
    for cue, (comment, parts) in CUES.items():
        entry = f"assets/sounds/{cue}_4.ogg"
        recipes[entry] = {"comment": comment, "peak": 0.6, "parts": parts}
        classes.append({"name": f"{cue}_4", "kind": "sound", "sound": entry})
    with open(os.path.join(HERE, "sounds.json"), "w", encoding="utf-8") as f:
        f.write("// Episode 4's music and cues, made at build time by gensound"
                " (written by make_sounds.py).\n")
        f.write(json.dumps(recipes, indent=1) + "\n")
    with open(os.path.join(HERE, "classes", "sounds.json"), "w", encoding="utf-8") as f:
        f.write("// Episode 4's music and cues; their files are made from ../sounds.json.\n")
        f.write(json.dumps(classes, indent=1) + "\n")
    print(f"wrote {len(recipes)} sounds")


if __name__ == "__main__":
    main()
