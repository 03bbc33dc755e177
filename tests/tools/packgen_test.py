"""The pack generator's library: every generated file is what its tables make (the room-engine
test episode's among them), and the library writes the engine's structures the hand-written
episode files carry, so those files can move onto it."""
import json
import os
import sys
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
        module = build.load_table(build.GENERATED[0])
        module.PACK.classes[0] = dict(module.PACK.classes[0], comment="edited by hand")
        self.assertIn("edited by hand", build.check_table(module))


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


class HandWrittenFilesOnTheLibrary(unittest.TestCase):
    def test_the_strip_is_the_episodes_strip(self):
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
