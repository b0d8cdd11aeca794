#!/usr/bin/python3
"""Checks that every file the asset manifests list exists in the kit.
A line is a file name or NAME_WITH_%d RANGE... (one range per %d, e.g.
"Pop_Button_%d_%d.png 1..6 1..3"); '#' starts a comment.
Every unit under Classes/ has one (tools/assets/sources.py).
Usage: check_manifests.py ROOT ASSETS_DIR"""
import itertools, os, re, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sources  # noqa: E402


def expand(line):
    parts = line.rsplit(None, line.count("%d")) if "%d" in line else [line]
    name, ranges = parts[0], parts[1:]
    if len(ranges) != name.count("%d"):
        raise ValueError("needs one range per %d")
    spans = []
    for r in ranges:
        m = re.fullmatch(r"(\d+)\.\.(\d+)", r)
        if not m:
            raise ValueError(f"bad range {r!r}")
        spans.append(range(int(m.group(1)), int(m.group(2)) + 1))
    for combo in itertools.product(*spans):
        yield name % combo if combo else name


def main():
    root, adir = sys.argv[1:3]
    missing, total = [], 0
    for unit in sources.units(root):
        path = unit.file("manifest.txt")
        mf = os.path.relpath(path, root)
        for n, raw in enumerate(open(path, encoding="utf-8"), 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            try:
                names = list(expand(line))
            except ValueError as err:
                sys.exit(f"manifest {mf}:{n}: {err}")
            for name in names:
                total += 1
                if not os.path.isfile(os.path.join(adir, name)):
                    missing.append(f"{mf}: {name}")
    for m in missing:
        print(f"manifest: missing {m}", file=sys.stderr)
    print(f"manifest: {total - len(missing)} of {total} listed files present")
    sys.exit(1 if missing else 0)


if __name__ == "__main__":
    main()
