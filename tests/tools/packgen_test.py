"""The pack generator's library: every generated file is what its tables make, and the library
writes the engine's structures the hand-written episode files carry (the fixture episode's
included), so those files can move onto it."""
import json
import os
import sys
import unittest

sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))

from packgen import Pack, build, contract  # noqa: E402

EPISODE = "content/QL_1/classes/episode.json"
FIXTURE = "tests/fixtures/rooms/QL_1/classes/episode.json"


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
    def test_the_fixture_file_renders_byte_for_byte(self):
        # Its layout (header comment, one-space indent) is the writer's indent mode.
        text, header, classes = read_classes(FIXTURE)
        pack = Pack()
        for c in classes:
            pack.cls(**c)
        self.assertEqual(pack.render(header, indent=1), text)

    def test_the_strip_is_the_episodes_strip(self):
        strip_names = ["Strip", "Window", "StripContainer", "Slot", "Scrollbar", "SlotPicture",
                       "DropPoint", "Track", "Thumb", "Arrow", "ItemBox", "Point", "Flight"]
        for rel in (EPISODE, FIXTURE):
            with self.subTest(file=rel):
                _, _, classes = read_classes(rel)
                by_name = {c["name"]: c for c in classes}
                slot = by_name["Ep1Slot"]["texts"]
                flight = by_name["Ep1Flight"].get("texts")
                pictures = {n: by_name["Ep1" + n]["pictures"]
                            for n in ("Slot", "ItemBox", "Flight") if "pictures" in by_name["Ep1" + n]}
                pack = Pack()
                contract.strip(pack, "Ep1", {k: v for k, v in slot.items() if k != "35"},
                               "Ep1Holder", flight, pictures)
                for name in strip_names:
                    self.assertEqual(normal(pack.get("Ep1" + name)),
                                     normal(by_name["Ep1" + name]), name)

    def test_the_fixture_scene_is_the_play_screen(self):
        _, _, classes = read_classes(FIXTURE)
        scene = next(c for c in classes if c["name"] == "Ep1Scene")
        kids = scene["children"]
        names = {"closeups": "FxCloseUps", "glows": "FxSceneGlows", "free_hints": "Ep1HintLayer",
                 "leave_glow": "FxLeaveGlow", "strip": "Ep1Strip", "scrollbar": "Ep1Scrollbar",
                 "drag_hints": "FxDragHints", "item_box": "Ep1ItemBox", "point": "Ep1Point",
                 "flight": "Ep1Flight", "shade": "Ep1Shade", "task_panel": "Ep1TaskPanel",
                 "hint_picture": "Ep1HintPicture", "messages": "Ep1Messages"}
        made = (kids[:2] + contract.title_screen("Ep1Holder", "Ep1TitleBack", "FxTitleText") +
                contract.play_screen("Ep1Holder", names, messages_at=(200, 330),
                                     visible_layers=True) + kids[-2:])
        pack = Pack()
        contract.scene(pack, "Ep1Scene", made)
        self.assertEqual(normal(pack.get("Ep1Scene")), normal(scene))


if __name__ == "__main__":
    unittest.main()
