#!/usr/bin/python3
"""Packs small pictures into atlas pages, so a screen of buttons, thumbs and icons
is drawn with a handful of draw calls.

The rule: a picture is packed when both its sides are at most MAX_SIDE px. Packed
pictures share a page with the others of their source group (the unit whose pictures/
folder made them: a game, the shell, the kit) whose names start with the same letters (the name up to its
first digit or '_', case folded: Level_Thum_3 and Level_Main_button are "level",
Insect_2 and Insect4_Part1 are "insect"). A family of one stays loose, and so do
the groups in NOT_PACKED and the families in LOOSE_FAMILIES; OWN_FAMILY puts a few
pictures in a family of their own. The loose PNGs stay in
assets/ as well: the engine falls back to them when a page is missing or damaged.

Each frame is surrounded by its own edge texels repeated EXTRUDE times, so linear
filtering at a frame's edge sees what it saw at the edge of the loose picture
(clamped), at any scale.

Writes assets/Atlas_<group>_<family>[_<n>].png and the frame list assets/Atlases.txt:
    page Atlas_shell_level.png 1024 642
    frame Level_Main_button.png 2 2 171 180      (x y w h of the picture in the page)
    solid Black_Image.png 900 1500 0 0 0 255     (w h and the colour, straight RGBA)
A solid line names a larger picture of one colour that is not fully transparent: the
engine makes it without decoding the file (a dim sheet would otherwise be decoded
whole, megabytes, to be stored as one texel).
Incremental (a page is written again only when a member picture is newer, its
layout changed or this script changed; the layouts are kept in GEN_DIR/.atlas/) and deterministic (sorted input, fixed
packing, PNGs without dates).

Usage: atlas.py SVG_LIST GEN_DIR ASSETS_DIR
  SVG_LIST: file with every SVG, one a line: its group, a tab and its path (as the picture
  build lists them).
"""
import os
import re
import struct
import subprocess
import sys
import tempfile
import zlib

import numpy as np

MAX_SIDE = 256
MAX_PAGE = 2048
# A page is decoded whole and then copied to the GL, so while it loads it costs twice its size
# on top of everything else: no page holds more than 512 x 1024 texels (2 MiB). The picker's
# tiles may fill 4 MiB, so that its screen stays a handful of draw calls.
MAX_PAGE_AREA = 512 * 1024
PAGE_AREA_OF = {("shell", "level"): 1024 * 1024}
EXTRUDE = 2
NOT_PACKED = {"icon"}  # the app icon is for the desktop, never drawn by the game
# Families shown one picture (or one pair) at a time: a page of them would load them all to
# show one. The 26 alphabet objects (the alphabet board's object, a maths question's counters),
# the find-the-difference sets (one set a round; the tracing's cross is one of the family) and
# the tracing's character and goal (one pair a level), the find-the-shape pictures (four and a
# shadow a round, of 33).
LOOSE_FAMILIES = {("kit", "alphabet"), ("kit", "find"), ("Tracing", "tracing"), ("FindShape", "shape")}
# Pictures other games show too, on a small page of their own: the arrows and the brush dot would
# otherwise load the drawing board's page of pencils in every game that pages or draws.
OWN_FAMILY = {"color_next": "controls", "color_pevt": "controls", "Color_Page_next": "controls",
              "Color_Brush_Size_1": "controls"}
INDEX = "Atlases.txt"


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(33)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    return struct.unpack(">II", head[16:24])


def family(name):
    if name in OWN_FAMILY:
        return OWN_FAMILY[name]
    m = re.match(r"[A-Za-z]+", name)
    return (m.group(0) if m else name).lower()


def families(svgs, assets):
    fam = {}
    for g, svg in svgs:
        if g in NOT_PACKED:
            continue
        name = os.path.basename(svg)[:-4] + ".png"
        w, h = png_size(os.path.join(assets, name))
        if w <= MAX_SIDE and h <= MAX_SIDE:
            fam.setdefault((g, family(name[:-4])), []).append((name, w, h))
    return {k: sorted(v) for k, v in fam.items() if len(v) > 1 and k not in LOOSE_FAMILIES}


def solids(svgs, assets):
    """[(name, w, h, (r, g, b, a))] for pictures larger than MAX_SIDE on a side that are
    one colour, not fully transparent. Only files that compress to almost nothing are
    decoded to look."""
    found = []
    for name in sorted({os.path.basename(svg)[:-4] + ".png" for _, svg in svgs}):
        path = os.path.join(assets, name)
        w, h = png_size(path)
        if (w <= MAX_SIDE and h <= MAX_SIDE) or os.path.getsize(path) > w * h // 50:
            continue
        px = read_rgba(path, w, h).reshape(-1, 4)
        first = px[0]
        if first[3] > 0 and (px == first).all():
            found.append((name, w, h, tuple(int(v) for v in first)))
    return found


def shelf_pack(items, width):
    """Tallest first, left to right in rows. Returns [(name, x, y, w, h)], height."""
    order = sorted(items, key=lambda it: (-it[2], -it[1], it[0]))
    placed, x, y, row = [], 0, 0, 0
    for name, w, h in order:
        cw, ch = w + 2 * EXTRUDE, h + 2 * EXTRUDE
        if x + cw > width:
            x, y, row = 0, y + row, 0
        placed.append((name, x + EXTRUDE, y + EXTRUDE, w, h))
        x += cw
        row = max(row, ch)
    return placed, y + row


def pages_for(items, max_area):
    """Splits a family into pages no taller than MAX_PAGE and no larger than
    max_area, each at the width that gives it the least area."""
    pages, rest = [], list(items)
    while rest:
        best = None
        for width in (256, 512, 1024, 2048):
            if width < max(w for _, w, _ in rest) + 2 * EXTRUDE:
                continue
            # As many pictures as fit (in pack order) under the height limit.
            take = list(rest)
            while True:
                placed, height = shelf_pack(take, width)
                if (height <= MAX_PAGE and width * height <= max_area) or len(take) == 1:
                    break
                take = take[:-1]
            key = (-len(take), width * height)
            if best is None or key < best[0]:
                best = (key, width, height, placed, take)
        _, width, height, placed, take = best
        pages.append((width, height, placed))
        taken = {t[0] for t in take}
        rest = [it for it in rest if it[0] not in taken]
    return pages


def read_rgba(path, w, h):
    raw = subprocess.run(["convert", path, "-depth", "8", "RGBA:-"], check=True,
                         stdout=subprocess.PIPE).stdout
    if len(raw) != w * h * 4:
        raise ValueError(f"{path}: decoded {len(raw)} bytes, expected {w * h * 4}")
    return np.frombuffer(raw, np.uint8).reshape(h, w, 4)


def write_png(path, pixels):
    """RGBA PNG, no dates or other chunks that change from build to build."""
    h, w, _ = pixels.shape
    rows = np.zeros((h, 1 + w * 4), np.uint8)
    rows[:, 1:] = pixels.reshape(h, w * 4)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows.tobytes(), 9)) + chunk(b"IEND", b""))
    fd, tmp = tempfile.mkstemp(dir=os.path.dirname(path), prefix=".atlas.")
    with os.fdopen(fd, "wb") as f:
        f.write(data)
    os.chmod(tmp, 0o644)
    os.replace(tmp, path)


def compose(width, height, placed, assets):
    page = np.zeros((height, width, 4), np.uint8)
    e = EXTRUDE
    for name, x, y, w, h in placed:
        px = read_rgba(os.path.join(assets, name), w, h)
        # The picture with its edge rows and columns repeated outwards.
        padded = np.pad(px, ((e, e), (e, e), (0, 0)), mode="edge")
        page[y - e:y + h + e, x - e:x + w + e] = padded
    return page


def main():
    svg_list, gen, assets = sys.argv[1:4]
    svgs = [tuple(l.rstrip("\n").split("\t", 1)) for l in open(svg_list, encoding="utf-8") if l.strip()]
    me = os.path.abspath(__file__)
    os.makedirs(os.path.join(gen, ".atlas"), exist_ok=True)
    lines = [f"# Picture atlases made by the asset kit; frame: name x y w h (pixels, top-left origin)"]
    wanted, written, kept = set(), 0, 0
    for (g, fam), items in sorted(families(svgs, assets).items()):
        pages = pages_for(items, PAGE_AREA_OF.get((g, fam), MAX_PAGE_AREA))
        for i, (width, height, placed) in enumerate(pages):
            page = f"Atlas_{g}_{fam}" + (f"_{i + 1}" if len(pages) > 1 else "") + ".png"
            wanted.add(page)
            lines.append(f"page {page} {width} {height}")
            lines += [f"frame {n} {x} {y} {w} {h}" for n, x, y, w, h in sorted(placed)]
            out = os.path.join(assets, page)
            # The member list lives in the frame list: a change of members rewrites the page.
            members = [os.path.join(assets, p[0]) for p in placed] + [me]
            layout = "\n".join(lines[-len(placed) - 1:])
            stamp = os.path.join(gen, ".atlas", page + ".layout")
            fresh = (os.path.exists(out) and os.path.exists(stamp) and
                     open(stamp, encoding="utf-8").read() == layout and
                     all(os.path.getmtime(m) <= os.path.getmtime(out) for m in members))
            if fresh:
                kept += 1
                continue
            write_png(out, compose(width, height, placed, assets))
            with open(stamp + ".tmp", "w", encoding="utf-8") as f:
                f.write(layout)
            os.replace(stamp + ".tmp", stamp)
            written += 1
    one_colour = solids(svgs, assets)
    lines += [f"solid {n} {w} {h} {r} {g_} {b} {a}" for n, w, h, (r, g_, b, a) in one_colour]
    # Pages no rule makes any more go, so the engine never finds a stale one.
    for f in os.listdir(assets):
        if f.startswith("Atlas_") and f.endswith(".png") and f not in wanted:
            os.remove(os.path.join(assets, f))
    text = "\n".join(lines) + "\n"
    index = os.path.join(assets, INDEX)
    if not os.path.exists(index) or open(index, encoding="utf-8").read() != text:
        with open(index + ".tmp", "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(index + ".tmp", index)
    frames = sum(1 for l in lines if l.startswith("frame "))
    print(f"atlases: {len(wanted)} pages, {frames} frames, {len(one_colour)} solid; "
          f"pages written {written}, up to date {kept}")


if __name__ == "__main__":
    main()
