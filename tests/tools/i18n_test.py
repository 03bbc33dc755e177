"""The catalogue tool: what a translation must keep, and the texts it hands each pack."""
import json
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))

import i18n  # noqa: E402


class KeptTokens(unittest.TestCase):
    def test_numbers_and_placeholders_must_match(self):
        same = [("First lock:  5 2 3 4", "Premier verrou : 5 2 3 4"),
                ("Solve it for you for 10 coins", "ينحلّها لك مقابل ١٠ قطع"),  # Arabic digits
                ("Look around (1/5)", "Regardez autour (1/5)"),
                ("{count} coins", "{count} pièces"),
                ("Loading video...", "Chargement…")]
        for english, translated in same:
            self.assertEqual(i18n.kept_tokens(english), i18n.kept_tokens(translated), translated)
        differ = [("Lock 1: 5 2 3 4", "Verrou 1 : 5 2 3"),
                  ("{count} coins", "{nombre} pièces"),
                  ("Watch video +5", "Regarder une vidéo +10"),
                  ("%d keys", "clés")]
        for english, translated in differ:
            self.assertNotEqual(i18n.kept_tokens(english), i18n.kept_tokens(translated),
                                translated)


class Translations(unittest.TestCase):
    def test_a_module_gets_its_own_finished_texts_only(self):
        with tempfile.TemporaryDirectory() as d:
            po = i18n.new_catalogue("french")
            po.append(i18n.polib.POEntry(msgctxt="QL_1/Ep1SkipWord", msgid="Skip",
                                         msgstr="Passer"))
            po.append(i18n.polib.POEntry(msgctxt="QL_1/Ep1NoWord", msgid="No, go on",
                                         msgstr="Non", flags=["fuzzy"]))
            po.append(i18n.polib.POEntry(msgctxt="QL_1/Ep1YesWord", msgid="Yes, skip",
                                         msgstr=""))
            po.append(i18n.polib.POEntry(msgctxt="QL_10/Ep10Word", msgid="Other", msgstr="Autre"))
            po.save(os.path.join(d, "french.po"))
            old, i18n.LOCALE = i18n.LOCALE, d
            try:
                out = os.path.join(d, "QL_1.json")
                i18n.main(["translations", "--module", "QL_1", "--out", out])
            finally:
                i18n.LOCALE = old
            with open(out, encoding="utf-8") as f:
                self.assertEqual(json.load(f), {"QL_1/Ep1SkipWord": {"Skip": {"french": "Passer"}}})


class InvalidUtf8(unittest.TestCase):
    def test_a_catalogue_with_bad_bytes_is_refused(self):
        with tempfile.TemporaryDirectory() as d:
            po = i18n.new_catalogue("french")
            po.append(i18n.polib.POEntry(msgctxt="QL_1/Ep1SkipWord", msgid="Skip",
                                         msgstr="Passer"))
            path = os.path.join(d, "french.po")
            po.save(path)
            self.assertIsNone(i18n.utf8_problem(path))
            with open(path, "rb") as f:
                data = f.read().replace("Passer".encode(), b"Pas\xc3ser")
            with open(path, "wb") as f:
                f.write(data)
            self.assertIn("not valid UTF-8", i18n.utf8_problem(path))
            old, i18n.LOCALE = i18n.LOCALE, d
            try:
                out = os.path.join(d, "QL_1.json")
                self.assertEqual(i18n.main(["translations", "--module", "QL_1", "--out", out]), 1)
            finally:
                i18n.LOCALE = old
            self.assertFalse(os.path.exists(out))


if __name__ == "__main__":
    unittest.main()
