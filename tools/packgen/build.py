"""Writes every generated pack file from its tables, or checks that the committed files are what
the tables make (the build and CI run the check).

    python3 tools/packgen/build.py           # write them all
    python3 tools/packgen/build.py --check   # fail if a committed file differs
"""
import argparse
import difflib
import importlib.util
import os
import sys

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


def write_table(module):
    out = os.path.join(ROOT, module.OUTPUT)
    text = rendered(module)
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)
    return out


def check_table(module):
    """None when the committed file is what the tables make, else a short diff."""
    out = os.path.join(ROOT, module.OUTPUT)
    want = rendered(module)
    try:
        with open(out, encoding="utf-8") as f:
            have = f.read()
    except FileNotFoundError:
        return f"{module.OUTPUT} is missing"
    if have == want:
        return None
    diff = difflib.unified_diff(have.splitlines(), want.splitlines(), module.OUTPUT,
                                "made from the tables", lineterm="", n=0)
    lines = list(diff)
    return "\n".join(line[:200] for line in lines[:12]) + (
        f"\n... {len(lines) - 12} more lines" if len(lines) > 12 else "")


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
                print(f"{module.OUTPUT} differs from what {script} makes; run "
                      f"python3 tools/packgen/build.py and commit both:\n{problem}",
                      file=sys.stderr)
        else:
            print("wrote", os.path.relpath(write_table(module), ROOT))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
