"""The pack generator's library: every generated file is what its tables make (the room-engine
test episode's among them), the drawing and sound scripts make what is committed, and the
library writes the engine's structures the episodes' files carry."""
import json
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))

from packgen import Pack, build, contract  # noqa: E402

EPISODE = "content/QL_1/classes/episode.json"


def read_classes(rel):
    with open(os.path.join(ROOT, rel), encoding="utf-8") as f:
        text = f.read()
    header = "\n".join(line[3:] for line in text.splitlines() if line.startswith("// "))
    body = "\n".join(line for line in text.splitlines() if not line.startswith("//"))
    return text, header, json.loads(body)


def normal(value):
    """A class or placement with the format's defaults spelled out (x, y 0), for comparing
    meaning rather than layout."""
    if isinstance(value, list):
        return [normal(v) for v in value]
    if isinstance(value, dict):
        out = {k: normal(v) for k, v in value.items()}
        if "class" in out:
            out.setdefault("x", 0)
            out.setdefault("y", 0)
        return out
    return value


class GeneratedPacks(unittest.TestCase):
    def test_committed_files_are_what_the_tables_make(self):
        for script in build.GENERATED:
            with self.subTest(script=script):
                self.assertIsNone(build.check_table(build.load_table(script)))

    def test_check_reports_a_hand_edit(self):
        # Episode 1's tables write two files (scenes.json, then episode.json from FILES).
        for which in ("scenes", "episode"):
            with self.subTest(which):
                module = build.load_table(build.GENERATED[0])
                pack = module.PACK if which == "scenes" else module.FILES[0][1]
                pack.classes[0] = dict(pack.classes[0], comment="edited by hand")
                problem = build.check_table(module)
                self.assertIn("edited by hand", problem)
                self.assertIn(f"content/QL_1/classes/{which}.json", problem)


class DrawnFiles(unittest.TestCase):
    def test_committed_art_and_sounds_are_what_the_scripts_make(self):
        self.assertEqual(build.check_drawn(), {})

    def test_check_reports_a_changed_missing_or_left_over_file_and_a_failing_script(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "tools"))
            os.makedirs(os.path.join(root, "m", "art"))
            with open(os.path.join(root, "m", "draw.py"), "w") as f:
                f.write("import os\nhere = os.path.dirname(os.path.abspath(__file__))\n"
                        "os.makedirs(os.path.join(here, 'art'), exist_ok=True)\n"
                        "for n in ('a', 'b'):\n"
                        "    open(os.path.join(here, 'art', n + '.svg'), 'w').write(n)\n")
            with open(os.path.join(root, "m", "broken.py"), "w") as f:
                f.write("raise SystemExit('no tables')\n")
            for name, text in (("a.svg", "edited"), ("c.svg", "c")):
                with open(os.path.join(root, "m", "art", name), "w") as f:
                    f.write(text)
            problems = build.check_drawn([("m/draw.py", ["m/art"]), ("m/broken.py", [])], root)
        self.assertEqual(sorted(problems), ["m/broken.py", "m/draw.py"])
        self.assertIn("no tables", problems["m/broken.py"])
        self.assertEqual(problems["m/draw.py"].splitlines(), [
            "  m/art/a.svg differs", "  m/art/b.svg is made but not committed",
            "  m/art/c.svg is committed but no longer made"])


class Pictures(unittest.TestCase):
    def test_a_picture_in_place_of_the_fill_leaves_no_fill_or_outline(self):
        from packgen import picture
        pack = Pack()
        pack.shape("Lamp", 48, 64, picture("off", a2="on"), "Lamp", stroke="#000000",
                   states=2, labels={"2": "a2"})
        pack.shape("Box", 48, 64, "#ff0000", "Box", stroke="#000000")
        lamp, box = pack.get("Lamp"), pack.get("Box")
        self.assertEqual(lamp["pictures"], {"1": "off", "a2": "on"})
        self.assertNotIn("fill", lamp)
        self.assertNotIn("stroke", lamp)
        self.assertEqual(lamp["texts"], {"1": "Lamp"})  # kept for the code; not drawn
        self.assertNotIn("pictures", box)


class EpisodeOneOnTheLibrary(unittest.TestCase):
    def test_the_strip_is_the_shared_strip_drawn_by_its_items(self):
        strip_names = ["Strip", "Window", "StripContainer", "Slot", "Scrollbar", "SlotPicture",
                       "DropPoint", "Track", "Thumb", "Arrow", "ItemBox", "Point", "Flight"]
        _, _, classes = read_classes(EPISODE)
        by_name = {c["name"]: c for c in classes}
        slot = by_name["Ep1Slot"]["texts"]
        flight = by_name["Ep1Flight"].get("texts")
        pictures = {n: by_name["Ep1" + n]["pictures"]
                    for n in ("Slot", "ItemBox", "Flight") if "pictures" in by_name["Ep1" + n]}
        pack = Pack()
        contract.strip(pack, "Ep1", {k: v for k, v in slot.items() if k != "35"}, "Ep1Holder",
                       flight, pictures)
        for name in strip_names:
            self.assertEqual(normal(pack.get("Ep1" + name)), normal(by_name["Ep1" + name]), name)


class StripWindows(unittest.TestCase):
    def test_the_strip_draws_the_windows_its_engine_names(self):
        # Four by default (episode 1's strip); five where the engine shows five, one pitch on.
        for windows, want in ((None, 4), (4, 4), (5, 5)):
            with self.subTest(windows=windows):
                pack = Pack()
                more = {} if windows is None else {"windows": windows}
                contract.strip(pack, "P", {}, "PHolder", **more)
                marks = [c for c in pack.get("PStrip")["children"] if c["class"] == "PWindow"]
                self.assertEqual([m["name"] for m in marks],
                                 [f"Hhit{w}" for w in range(1, want + 1)])
                self.assertEqual([m["x"] for m in marks],
                                 [18 + contract.SLOT_PITCH * w for w in range(want)])


if __name__ == "__main__":
    unittest.main()
