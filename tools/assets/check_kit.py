#!/usr/bin/python3
"""The kit's look-and-listen rules over the built assets. Fails naming every file that breaks one:

pictures (each unit's pictures/ folder is a group)
  edge      opaque pixels on a canvas edge: clipped art. A picture that touches all four edges
            fills its canvas and passes; others may be allowed, side by side, in the unit's
            pictures/edges.txt ("PATTERN [top] [bottom] [left] [right]   # why").
  distinct  two pictures of a group the child must tell apart closer than the set distance, for
            the groups the unit's pictures/distinct.txt names: "colour MIN NAME_%d.png FIRST..LAST"
            (the commonest opaque colour, CIE94 delta E, lightness weighed half) or "look MIN NAME_%d.png FIRST..LAST"
            (the pictures shrunk to 24 x 24 on grey, mean colour difference 0..1).
sounds (every row of every sounds.txt and speech.txt)
  target    a one-shot more than 1.5 LU off its loudness target;
  even      notes of one instrument (tuned rows, named NAME<number>) more than 1 LU apart;
  seam      a loop whose last-to-first sample step is above 1.25 times its typical step (the
            99th percentile of its steps): a loop must flow over its seam like anywhere else.

Measurements are kept by file hash under build/kit_check/, so an unchanged file is not measured
again. Usage: check_kit.py ROOT [--assets DIR]   (env ASSETS_DIR, JOBS)"""
import concurrent.futures as cf
import fnmatch
import hashlib
import json
import os
import re
import struct
import subprocess
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "sounds"))
import sources  # noqa: E402

ONE_SHOT_LU = 1.5
INSTRUMENT_SPREAD_LU = 1.0
SEAM_STEPS = 1.25
OPAQUE = 128           # alpha from which a pixel counts as drawn
SIDES = ("top", "bottom", "left", "right")
TUNED = ("gm_note", "gm_chord", "gm_drum")
FACTS = "2"            # raise when what is measured changes, so cached facts are measured again


def run(cmd):
    return subprocess.run(cmd, capture_output=True, check=True).stdout


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def rgba(path):
    w, h = png_size(path)
    px = np.frombuffer(run(["convert", path, "-depth", "8", "RGBA:-"]), np.uint8)
    return px.reshape(h, w, 4)


# ------------------------------------------------------------------ measurements
def picture_facts(path):
    px = rgba(path)
    drawn = px[:, :, 3] >= OPAQUE
    touches = [s for s, edge in zip(SIDES, (drawn[0], drawn[-1], drawn[:, 0], drawn[:, -1])) if edge.any()]
    # The main colour: the commonest of the opaque pixels (outlines and shading are smaller).
    solid = px[px[:, :, 3] == 255][:, :3]
    if len(solid):
        colours, counts = np.unique(solid, axis=0, return_counts=True)
        main = colours[np.argmax(counts)]
    else:
        main = np.zeros(3)
    # The look: the picture on mid grey, shrunk to 24 x 24 (kept square, centred).
    small = np.frombuffer(run(["convert", path, "-background", "#808080", "-gravity", "center",
                               "-extent", "%dx%d" % ((max(px.shape[:2]),) * 2), "-flatten",
                               "-resize", "24x24!", "-depth", "8", "RGB:-"]), np.uint8)
    return {"touches": touches, "colour": [float(v) for v in main], "look": small.tolist()}


def sound_facts(path):
    r = subprocess.run(["ffmpeg", "-nostdin", "-hide_banner", "-i", path, "-af",
                        "apad=pad_dur=0.5,ebur128=peak=true", "-f", "null", "-"],
                       capture_output=True, text=True)
    s = r.stderr[r.stderr.rfind("Summary:"):]
    lufs = float(re.search(r"I:\s+(-?[\d.]+) LUFS", s).group(1))
    x = np.frombuffer(run(["ffmpeg", "-nostdin", "-v", "error", "-i", path, "-f", "f32le", "-ac", "1", "-"]),
                      np.float32).astype(np.float64)
    step = float(np.percentile(np.abs(np.diff(x)), 99)) if len(x) > 2 else 0.0
    seam = float(abs(x[0] - x[-1]) / step) if step > 0 else 0.0
    return {"lufs": lufs, "seam": seam}


class Cache:
    """Facts by file content: a changed file is measured again, an unchanged one is not."""

    def __init__(self, path):
        self.path = path
        try:
            with open(path) as f:
                self.facts = json.load(f)
        except (OSError, ValueError):
            self.facts = {}
        self.used = {}

    def get(self, files, measure, jobs):
        keys = {f: FACTS + hashlib.sha256(open(f, "rb").read()).hexdigest() for f in files}
        todo = [f for f in files if keys[f] not in self.facts]
        with cf.ThreadPoolExecutor(max_workers=jobs) as pool:
            for f, facts in zip(todo, pool.map(measure, todo)):
                self.facts[keys[f]] = facts
        for f in files:
            self.used[keys[f]] = self.facts[keys[f]]
        return {f: self.facts[keys[f]] for f in files}

    def save(self):
        os.makedirs(os.path.dirname(self.path), exist_ok=True)
        tmp = self.path + ".tmp"
        with open(tmp, "w") as f:
            json.dump(self.used, f)
        os.replace(tmp, self.path)


# ------------------------------------------------------------------ rule files
def read_rules(path):
    """Lines of a rule file without comments, with their line numbers."""
    if not os.path.isfile(path):
        return []
    out = []
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].split()
            if line:
                out.append((n, line))
    return out


def edge_allowances(path):
    allowed = []
    for n, words in read_rules(path):
        sides = words[1:] or list(SIDES)
        bad = [s for s in sides if s not in SIDES]
        if bad:
            raise SystemExit(f"{path}:{n}: unknown side {' '.join(bad)}")
        allowed.append((words[0], set(sides)))
    return allowed


def numbered(pattern, span, where):
    m = re.fullmatch(r"(\d+)\.\.(\d+)", span)
    if "%d" not in pattern or not m:
        raise SystemExit(f"{where}: need NAME_%d.png FIRST..LAST, got {pattern} {span}")
    return [pattern % k for k in range(int(m.group(1)), int(m.group(2)) + 1)]


def distinct_groups(path):
    groups = []
    for n, words in read_rules(path):
        where = f"{path}:{n}"
        if len(words) != 4 or words[0] not in ("colour", "look"):
            raise SystemExit(f"{where}: need 'colour|look MIN NAME_%d.png FIRST..LAST'")
        groups.append((where, words[0], float(words[1]), numbered(words[2], words[3], where)))
    return groups


# ------------------------------------------------------------------ distances
def lab(rgb):
    c = np.asarray(rgb, np.float64) / 255
    c = np.where(c > 0.04045, ((c + 0.055) / 1.055) ** 2.4, c / 12.92)
    xyz = c @ np.array([[0.4124, 0.3576, 0.1805], [0.2126, 0.7152, 0.0722], [0.0193, 0.1192, 0.9505]]).T
    xyz /= np.array([0.95047, 1.0, 1.08883])
    f = np.where(xyz > 0.008856, np.cbrt(xyz), 7.787 * xyz + 16 / 116)
    return np.array([116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])])


def colour_distance(a, b):
    """CIE94 with lightness weighed half (kL = 2): a child tells colours apart by hue first, so
    a light and a dark blue stay close."""
    (l1, a1, b1), (l2, a2, b2) = lab(a["colour"]), lab(b["colour"])
    c1, c2 = np.hypot(a1, b1), np.hypot(a2, b2)
    c = np.sqrt(c1 * c2)
    dc = c1 - c2
    dh2 = max(0.0, (a1 - a2) ** 2 + (b1 - b2) ** 2 - dc ** 2)
    return float(np.sqrt(((l1 - l2) / 2) ** 2 + (dc / (1 + 0.045 * c)) ** 2 + dh2 / (1 + 0.015 * c) ** 2))


def look_distance(a, b):
    return float(np.abs(np.array(a["look"], np.float64) - np.array(b["look"], np.float64)).mean() / 255)


# ------------------------------------------------------------------ the rules
def check_pictures(root, assets, cache, jobs):
    failures, count = [], 0
    for group, folder in sources.picture_groups(root):
        gen = os.path.join(root, "build", "pictures", group)
        names = set()
        for d in (folder, gen):
            for here, _, files in os.walk(d):
                names.update(f[:-4] + ".png" for f in files if f.endswith(".svg"))
        files = [os.path.join(assets, n) for n in sorted(names) if os.path.isfile(os.path.join(assets, n))]
        facts = cache.get(files, picture_facts, jobs)
        count += len(files)
        rules = os.path.join(folder, "edges.txt")
        allowed = edge_allowances(rules)
        for f in files:
            name, touches = os.path.basename(f), set(facts[f]["touches"])
            if not touches or touches == set(SIDES):
                continue
            for pattern, sides in allowed:
                if fnmatch.fnmatchcase(name, pattern):
                    touches -= sides
            if touches:
                failures.append(f"edge: {name} ({group}): opaque pixels on its {' and '.join(sorted(touches))} "
                                f"edge (clipped art? a picture meant to reach it is listed in {os.path.relpath(rules, root)})")
        by_name = {os.path.basename(f): facts[f] for f in files}
        for where, kind, least, members in distinct_groups(os.path.join(folder, "distinct.txt")):
            missing = [m for m in members if m not in by_name]
            if missing:
                failures.append(f"distinct: {where}: not built: {' '.join(missing)}")
                continue
            dist = colour_distance if kind == "colour" else look_distance
            for i, a in enumerate(members):
                for b in members[i + 1:]:
                    d = dist(by_name[a], by_name[b])
                    if d < least:
                        failures.append(f"distinct: {a} and {b} ({group}): {kind} distance {d:.3g} "
                                        f"under {least:g} ({where})")
    return failures, count


def check_sounds(root, assets, cache, jobs):
    from build_sounds import read_tables
    entries = [e for e in read_tables(root) if os.path.isfile(os.path.join(assets, e.out))]
    facts = cache.get([os.path.join(assets, e.out) for e in entries], sound_facts, jobs)
    failures, instruments = [], {}
    for e in entries:
        f = facts[os.path.join(assets, e.out)]
        if e.loop:
            if f["seam"] > SEAM_STEPS:
                failures.append(f"seam: {e.out}: the loop's seam step is {f['seam']:.2f} times its typical step "
                                f"(at most {SEAM_STEPS})")
        elif abs(f["lufs"] - e.lufs) > ONE_SHOT_LU:
            failures.append(f"target: {e.out}: {f['lufs']:.1f} LUFS, target {e.lufs:g} "
                            f"(within {ONE_SHOT_LU} LU)")
        m = re.fullmatch(r"(.*?)(\d+)\.mp3", e.out)
        if e.kind == "synth" and e.source in TUNED and m:
            instruments.setdefault(m.group(1), []).append((f["lufs"], e.out))
    for name, notes in sorted(instruments.items()):
        (low, quiet), (high, loud) = min(notes), max(notes)
        if high - low > INSTRUMENT_SPREAD_LU:
            failures.append(f"even: {name}*: {quiet} {low:.1f} LUFS and {loud} {high:.1f} LUFS are "
                            f"{high - low:.1f} LU apart (at most {INSTRUMENT_SPREAD_LU})")
    return failures, len(entries)


def main():
    args = sys.argv[1:]
    if not args:
        raise SystemExit(__doc__)
    root = os.path.abspath(args[0])
    assets = args[args.index("--assets") + 1] if "--assets" in args else \
        os.environ.get("ASSETS_DIR") or os.path.join(root, "assets")
    jobs = int(os.environ.get("JOBS") or os.cpu_count())
    cache_dir = os.path.join(root, "build", "kit_check")
    pictures = Cache(os.path.join(cache_dir, "pictures.json"))
    sounds = Cache(os.path.join(cache_dir, "sounds.json"))
    bad_p, n_p = check_pictures(root, assets, pictures, jobs)
    bad_s, n_s = check_sounds(root, assets, sounds, jobs)
    pictures.save()
    sounds.save()
    for line in bad_p + bad_s:
        print("kit check: " + line)
    print(f"kit check: {n_p} pictures, {n_s} sounds, {len(bad_p) + len(bad_s)} failed")
    sys.exit(1 if bad_p or bad_s else 0)


if __name__ == "__main__":
    main()
