"""Writes every generated pack file from its tables and runs the drawing and sound scripts, or
checks that the committed files are what the tables and scripts make (the build and CI run the
check).

    python3 tools/packgen/build.py           # write them all
    python3 tools/packgen/build.py --check   # fail if a committed file differs
"""
import argparse
import difflib
import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source tree clean
TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ROOT = os.path.dirname(TOOLS)

# The table scripts, relative to the source root. Each one defines PACK, OUTPUT and HEADER.
GENERATED = [
    "tools/ep1_pack.py",
    "tests/fixtures/rooms/rooms_pack.py",
    "tests/fixtures/rooms/locks_pack.py",
    "tools/ep2_pack.py",
    "tools/ep3_pack.py",
    "tools/ep4_pack.py",
]

# The drawing and sound scripts, relative to the source root, with the files and folders each
# writes beside it. The check runs each as it stands in a scratch copy of its folder (the tools
# beside it) and compares what it made with what is committed: a folder must hold the same
# files, none more and none fewer.
DRAWN = [
    ("content/QL_2/draw_art.py", ["content/QL_2/art"]),
    ("content/QL_3/draw_art.py", ["content/QL_3/art"]),
    ("content/QL_4/draw_art.py", ["content/QL_4/art"]),
    ("content/QL_4/make_sounds.py", ["content/QL_4/sounds.json",
                                     "content/QL_4/classes/sounds.json"]),
]


def load_table(script):
    path = os.path.join(ROOT, script)
    name = "packtable_" + os.path.splitext(os.path.basename(script))[0]
    spec = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(spec)
    sys.path.insert(0, TOOLS)
    spec.loader.exec_module(module)
    return module


def rendered(module):
    return module.PACK.render(module.HEADER, getattr(module, "INDENT", None))


def outputs(module):
    """(file, text) for every file a table script writes: its PACK into OUTPUT, then each of its
    FILES, (output, pack, header, indent) tuples of more files from the same tables."""
    yield module.OUTPUT, rendered(module)
    for output, pack, header, indent in getattr(module, "FILES", ()):
        yield output, pack.render(header, indent)


def write_table(module):
    written = []
    for output, text in outputs(module):
        out = os.path.join(ROOT, output)
        with open(out, "w", encoding="utf-8") as f:
            f.write(text)
        written.append(out)
    return written


def short_diff(have, want, name):
    diff = difflib.unified_diff(have.splitlines(), want.splitlines(), name, "made from the tables",
                                lineterm="", n=0)
    lines = list(diff)
    return "\n".join(line[:200] for line in lines[:12]) + (
        f"\n... {len(lines) - 12} more lines" if len(lines) > 12 else "")


def check_table(module):
    """None when the committed files are what the tables make, else a short diff."""
    problems = []
    for output, want in outputs(module):
        try:
            with open(os.path.join(ROOT, output), encoding="utf-8") as f:
                have = f.read()
        except FileNotFoundError:
            problems.append(f"{output} is missing")
            continue
        if have != want:
            problems.append(short_diff(have, want, output))
    return "\n".join(problems) or None


def files_under(root, rel):
    """{path relative to the source root: bytes} of the file or folder `rel` under `root`."""
    top = os.path.join(root, rel)
    if os.path.isfile(top):
        paths = [top]
    else:
        paths = [os.path.join(d, n) for d, _, names in os.walk(top) for n in names]
    out = {}
    for path in paths:
        with open(path, "rb") as f:
            out[os.path.relpath(path, root)] = f.read()
    return out


def compare_made(made_root, committed_root, rels):
    """None when `rels` under `made_root` are the files under `committed_root`, else the paths
    that differ, are missing or are more."""
    problems = []
    for rel in rels:
        made, have = files_under(made_root, rel), files_under(committed_root, rel)
        problems += [f"  {p} differs" for p in sorted(made.keys() & have.keys())
                     if made[p] != have[p]]
        problems += [f"  {p} is made but not committed" for p in sorted(made.keys() - have.keys())]
        problems += [f"  {p} is committed but no longer made"
                     for p in sorted(have.keys() - made.keys())]
    if not problems:
        return None
    return "\n".join(problems[:12]) + (
        f"\n  ... {len(problems) - 12} more" if len(problems) > 12 else "")


def run_drawn(scripts, root):
    """Runs the scripts (source-root relative, under `root`) side by side; {script: error}."""
    env = dict(os.environ, PYTHONDONTWRITEBYTECODE="1")
    runs = {s: subprocess.Popen([sys.executable, os.path.join(root, s)], cwd=root, env=env,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            for s in scripts}
    errors = {}
    for script, run in runs.items():
        out, _ = run.communicate()
        if run.returncode != 0:
            errors[script] = "\n".join(out.splitlines()[-8:])
    return errors


def check_drawn(drawn=DRAWN, root=ROOT):
    """{script: problem} for every drawing or sound script whose output is not what is
    committed."""
    outputs = {rel for _, rels in drawn for rel in rels}
    with tempfile.TemporaryDirectory(prefix="packgen-drawn-") as scratch:
        os.symlink(os.path.join(root, "tools"), os.path.join(scratch, "tools"))
        for folder in sorted({os.path.dirname(s) for s, _ in drawn}):
            def leave_out(d, names, folder=folder):
                rel = os.path.relpath(d, root)
                return [n for n in names if os.path.normpath(os.path.join(rel, n)) in outputs]
            shutil.copytree(os.path.join(root, folder), os.path.join(scratch, folder),
                            ignore=leave_out)
        problems = run_drawn([s for s, _ in drawn], scratch)
        for script, rels in drawn:
            if script not in problems:
                problem = compare_made(scratch, root, rels)
                if problem:
                    problems[script] = problem
    return problems


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true",
                    help="compare with the committed files instead of writing them")
    args = ap.parse_args(argv)
    failed = False
    for script in GENERATED:
        module = load_table(script)
        if args.check:
            problem = check_table(module)
            if problem:
                failed = True
                print(f"a file of {script} differs from what its tables make; run "
                      f"python3 tools/packgen/build.py and commit both:\n{problem}",
                      file=sys.stderr)
        else:
            for out in write_table(module):
                print("wrote", os.path.relpath(out, ROOT))
    if args.check:
        for script, problem in check_drawn().items():
            failed = True
            print(f"what {script} makes is not what is committed; run it and commit what it "
                  f"makes:\n{problem}", file=sys.stderr)
    else:
        errors = run_drawn([s for s, _ in DRAWN], ROOT)
        for script, error in errors.items():
            failed = True
            print(f"{script} failed:\n{error}", file=sys.stderr)
        for script, _ in DRAWN:
            if script not in errors:
                print("ran", script)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
