"""The language catalogues: every text the game's packs show, one gettext catalogue a language.

    python3 tools/i18n.py extract [--qpack BUILD/tools/qpack/qpack]
        write content/locale/quillmere.pot from the packs' sources and bring every
        content/locale/<language key>.po up to it (msgmerge); a missing catalogue is made empty
    python3 tools/i18n.py check [--qpack ...] [--report]
        msgfmt --check on each catalogue, the template current, placeholders and numbers as in
        English, and completeness: strict for a catalogue whose header has
        "X-Quillmere-Complete: yes", reported for the others (--report lists what each lacks)
    python3 tools/i18n.py fit --textfit BUILD/tools/textfit/qm-textfit --public KEY PACK...
        every text of the packs fits its box in every language: failing for the complete
        languages, noted for the others
    python3 tools/i18n.py translations --module Main --out FILE
        the catalogues' texts for one module as JSON, for `qpack build --translations` (the build
        runs this)

A text's context (msgctxt) names its clip: "Module/Class" for a localized text clip or the texts
a clip shows in its states, "Module/Class/child" for the text of a placed child. The msgid is the English text, written once in the content or the pack tables.
A translation left empty or marked fuzzy shows the English text.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
import unicodedata

sys.dont_write_bytecode = True
try:
    import polib
except ImportError:  # Debian's python3-polib, seen from another interpreter
    sys.path.append("/usr/lib/python3/dist-packages")
    import polib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LOCALE = os.path.join(ROOT, "content", "locale")
TEMPLATE = os.path.join(LOCALE, "quillmere.pot")
# A catalogue whose header says "X-Quillmere-Complete: yes" is finished: the check then fails when
# it lacks a text. Kept in each catalogue, so translators of different languages touch no shared
# file.
COMPLETE = "X-Quillmere-Complete"
# The packs the game shows, in the template's order; the episodes' are found by their folders.
SHELL_MODULES = ["Main", "DesignPanel", "QUI"]
# Names, shown the same in every language: each language's own name on the language panel.
NAMES = [re.compile(r"DesignPanel/languagepanel_mc1/l\d+")]


def languages():
    with open(os.path.join(ROOT, "content", "languages.json"), encoding="utf-8") as f:
        return json.load(f)


def modules():
    episodes = sorted((d for d in os.listdir(os.path.join(ROOT, "content"))
                       if re.fullmatch(r"QL_\d+", d)), key=lambda d: int(d[3:]))
    return SHELL_MODULES + episodes


def find_qpack(given, required=True):
    if given:
        return given
    for build in ("build", "build-test"):
        p = os.path.join(ROOT, build, "tools", "qpack", "qpack")
        if os.access(p, os.X_OK):
            return p
    if required:
        sys.exit("qpack not found: build it (cmake --build build --target qpack) or pass --qpack")
    return None


def module_texts(qpack, module):
    out = subprocess.run([qpack, "texts", "--src", f"content/{module}"], cwd=ROOT,
                         capture_output=True, text=True)
    if out.returncode != 0:
        sys.exit(f"qpack texts content/{module} failed:\n{out.stderr}")
    return json.loads(out.stdout)


def fit_note(t):
    w, h = t["box"]
    box = f"box {w:g} x {h:g}" if w and h else "no box"
    return f"{box}, size {t['size']:g}{', bold' if t['bold'] else ''}; wraps at spaces"


def template(qpack):
    """The template the sources make, as a polib file."""
    pot = polib.POFile(wrapwidth=100)
    pot.metadata = {"Project-Id-Version": "Quillmere", "MIME-Version": "1.0",
                    "Content-Type": "text/plain; charset=UTF-8",
                    "Content-Transfer-Encoding": "8bit"}
    seen = {}
    for module in modules():
        for t in module_texts(qpack, module):
            key = (t["context"], t["english"])
            if key in seen or any(n.fullmatch(t["context"]) for n in NAMES):  # one clip placed twice with one text: one entry
                continue
            entry = polib.POEntry(msgctxt=t["context"], msgid=t["english"], msgstr="",
                                  comment=fit_note(t), occurrences=[(t["source"], "")])
            seen[key] = entry
            pot.append(entry)
    return pot


def po_path(lang):
    return os.path.join(LOCALE, f"{lang}.po")


# The language keys' ISO codes, for translators' tools (spelling, fonts).
ISO = {"english": "en", "arabic": "ar", "french": "fr", "german": "de", "greek": "el",
       "italian": "it", "polish": "pl", "portuguese": "pt", "russian": "ru", "turkish": "tr",
       "chineses": "zh_CN", "chineseT": "zh_TW", "danish": "da", "japanese": "ja", "korean": "ko",
       "malay": "ms", "spanish": "es", "swedish": "sv", "vietnamese": "vi", "dutch": "nl",
       "czech": "cs", "hebrew": "he", "thailand": "th", "hungarian": "hu", "indonesia": "id",
       "hindi": "hi"}


def header(lang):
    return {"Project-Id-Version": "Quillmere", "PO-Revision-Date": "2026-12-29 00:00+0000",
            "Last-Translator": "Quillmere team", "Language-Team": "Quillmere team",
            "Language": ISO.get(lang, lang), "MIME-Version": "1.0",
            "Content-Type": "text/plain; charset=UTF-8", "Content-Transfer-Encoding": "8bit"}


def new_catalogue(lang):
    po = polib.POFile(wrapwidth=0)
    po.metadata = header(lang)
    return po


def extract(args):
    pot = template(find_qpack(args.qpack))
    os.makedirs(LOCALE, exist_ok=True)
    pot.save(TEMPLATE)
    for lang in languages():
        if lang == "english":
            continue
        path = po_path(lang)
        if not os.path.exists(path):
            new_catalogue(lang).save(path)
        else:  # a header gettext's check accepts without warnings, keeping what is there
            po = polib.pofile(path, wrapwidth=0)
            missing = {k: v for k, v in header(lang).items() if k not in po.metadata}
            if po.metadata.get("Language") == lang and ISO.get(lang, lang) != lang:
                missing["Language"] = ISO[lang]
            if missing:
                po.metadata.update(missing)
                po.save(path)
        subprocess.run(["msgmerge", "--quiet", "--update", "--backup=none", "--no-wrap",
                        "--previous", path, TEMPLATE], check=True)
    print(f"wrote {os.path.relpath(TEMPLATE, ROOT)} ({len(pot)} texts) and brought "
          f"{len(languages()) - 1} catalogues up to it")
    return 0


# Placeholders and numbers a translation keeps: {name}, printf conversions, digit groups (in any
# script's digits).
PLACEHOLDER = re.compile(r"\{[A-Za-z0-9_]*\}|%[-+ #0]*\d*(?:\.\d+)?[sdifu%]")


def kept_tokens(text):
    tokens = PLACEHOLDER.findall(text)
    rest = PLACEHOLDER.sub(" ", text)
    digits = "".join(str(unicodedata.digit(c)) if unicodedata.digit(c, None) is not None
                     else " " for c in rest)
    return sorted(tokens + digits.split())


def utf8_problem(path):
    """Where a catalogue is not valid UTF-8 (the game would draw the bad bytes as U+FFFD)."""
    with open(path, "rb") as f:
        data = f.read()
    try:
        data.decode("utf-8")
    except UnicodeDecodeError as e:
        line = data.count(b"\n", 0, e.start) + 1
        return (f"{os.path.relpath(path, ROOT)}:{line}: not valid UTF-8 "
                f"(byte {data[e.start]:#04x}: {e.reason})")
    return None


def check(args):
    problems = []
    langs = [lang for lang in languages() if lang != "english"]
    pot = polib.pofile(TEMPLATE)
    qpack = find_qpack(args.qpack, required=False)
    if not qpack:
        print("no qpack built: the template is not compared with the sources")
    else:
        fresh = template(qpack)
        have = {(e.msgctxt, e.msgid) for e in pot}
        want = {(e.msgctxt, e.msgid) for e in fresh}
        if have != want:
            added, gone = want - have, have - want
            problems.append(
                f"content/locale/quillmere.pot is not what the packs' sources make "
                f"({len(added)} texts new, {len(gone)} gone, e.g. "
                f"{next(iter(added or gone))}); run python3 tools/i18n.py extract and commit "
                f"the template and the catalogues")
    for lang in langs:
        path = po_path(lang)
        rel = os.path.relpath(path, ROOT)
        if not os.path.exists(path):
            problems.append(f"{rel} is missing; run python3 tools/i18n.py extract")
            continue
        bad = utf8_problem(path)
        if bad:
            problems.append(bad)
            continue
        run = subprocess.run(["msgfmt", "--check", "-o", os.devnull, path],
                             capture_output=True, text=True)
        if run.returncode != 0:
            problems.append(f"{rel}: msgfmt --check:\n{run.stderr.strip()}")
            continue
        po = polib.pofile(path)
        strict = po.metadata.get(COMPLETE, "").strip().lower() == "yes"
        done = {(e.msgctxt, e.msgid): e for e in po if e.translated() and not e.obsolete}
        lacking = []
        for e in pot:
            t = done.get((e.msgctxt, e.msgid))
            if t is None:
                lacking.append(e)
                continue
            if kept_tokens(t.msgstr) != kept_tokens(e.msgid):
                problems.append(f"{rel}: \"{e.msgctxt}\": placeholders or numbers differ from "
                                f"English: {kept_tokens(e.msgid)} against "
                                f"{kept_tokens(t.msgstr)} in \"{t.msgstr}\"")
        if lacking:
            line = f"{lang}: {len(pot) - len(lacking)} of {len(pot)} texts translated"
            if strict:
                problems.append(f"{rel} is marked complete but {len(lacking)} texts lack a "
                                f"translation (or are fuzzy), e.g. \"{lacking[0].msgctxt}\" "
                                f"({lacking[0].msgid!r}); python3 tools/i18n.py check --report "
                                f"lists them")
            print(line)
            if args.report:
                for e in lacking:
                    print(f"  {e.msgctxt}: {e.msgid!r}")
        else:
            print(f"{lang}: complete ({len(pot)} texts){'' if strict else ', not yet marked'}")
    for p in problems:
        print("error:", p, file=sys.stderr)
    return 1 if problems else 0


def complete_languages():
    """The languages whose catalogue is marked complete."""
    out = []
    for lang in languages():
        path = po_path(lang)
        if lang != "english" and os.path.exists(path):
            if polib.pofile(path).metadata.get(COMPLETE, "").strip().lower() == "yes":
                out.append(lang)
    return out


def fit(args):
    """qm-textfit over the packs, strict for the complete languages."""
    strict = complete_languages()
    # Texts the catalogues give; those a pack writes in every language itself are only noted.
    with tempfile.NamedTemporaryFile("w", suffix=".txt", encoding="utf-8") as contexts:
        contexts.write("".join(f"{c}\n" for c in sorted({e.msgctxt for e in
                                                         polib.pofile(TEMPLATE)})))
        contexts.flush()
        cmd = [args.textfit, "--public", args.public, "--languages",
               os.path.join(ROOT, "content", "languages.json"),
               "--catalogue-contexts", contexts.name] + args.packs
        if strict:
            cmd += ["--strict", ",".join(strict)]
        print("strict for:", ", ".join(strict) or "none", flush=True)
        return subprocess.run(cmd).returncode


def translations(args):
    """{context: {English: {language key: text}}} of one module's texts."""
    prefix = args.module + "/"
    out = {}
    for lang in languages():
        path = po_path(lang)
        if lang == "english" or not os.path.exists(path):
            continue
        bad = utf8_problem(path)
        if bad:
            print("error:", bad, file=sys.stderr)
            return 1
        for e in polib.pofile(path):
            if e.obsolete or not e.translated() or not (e.msgctxt or "").startswith(prefix):
                continue
            out.setdefault(e.msgctxt, {}).setdefault(e.msgid, {})[lang] = e.msgstr
    text = json.dumps(out, ensure_ascii=False, indent=0, sort_keys=True) + "\n"
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = ap.add_subparsers(dest="command", required=True)
    ex = sub.add_parser("extract", help="write the template and update the catalogues")
    ex.add_argument("--qpack", help="the qpack tool (default: build/tools/qpack/qpack)")
    ck = sub.add_parser("check", help="check the catalogues")
    ck.add_argument("--qpack", help="the qpack tool, to check the template is current")
    ck.add_argument("--report", action="store_true", help="list each language's missing texts")
    tr = sub.add_parser("translations", help="one module's texts as JSON for qpack")
    tr.add_argument("--module", required=True)
    tr.add_argument("--out", required=True)
    ft = sub.add_parser("fit", help="every text fits its box (strict for complete languages)")
    ft.add_argument("--textfit", required=True, help="the qm-textfit tool")
    ft.add_argument("--public", required=True, help="the packs' public key")
    ft.add_argument("packs", nargs="+")
    args = ap.parse_args(argv)
    return {"extract": extract, "check": check, "translations": translations,
            "fit": fit}[args.command](args)


if __name__ == "__main__":
    sys.exit(main())
