#!/usr/bin/python3
"""Builds the game's TrueType fonts from the npm web-font packages.

Each woff2 is decompressed to TTF with woff2_decompress, renamed (the OFL
forbids reserved font names on modified copies, and these are subsets) and
checked for the characters the game's labels need.
Usage: build_fonts.py SRC_TABLE NODE_MODULES OUT_DIR
"""
import hashlib, os, shutil, subprocess, sys, tempfile
from fontTools.ttLib import TTFont

NEEDED = ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
          ".,:;?!'\"-()&+/ ")


def rename(font, family):
    ps = family.replace(" ", "") + "-Regular"
    names = {1: family, 2: "Regular", 3: ps + ";toyphone", 4: family,
             6: ps, 16: family, 17: "Regular"}
    table = font["name"]
    for rec in list(table.names):
        if rec.nameID in (21, 22, 25):
            table.removeNames(nameID=rec.nameID)
    for rec in table.names:
        if rec.nameID in names:
            rec.string = names[rec.nameID]
    # Subfamily must match "Regular" so every loader picks the only face.
    font["OS/2"].fsSelection = (font["OS/2"].fsSelection & ~0x61) | 0x40


def build(line, modules, out_dir):
    out_name, package, inner, family = [p.strip() for p in line.split("|")]
    src = os.path.join(modules, package, inner)
    if not os.path.isfile(src):
        sys.exit(f"fonts: missing source {src} (run npm ci in tools/assets)")
    with tempfile.TemporaryDirectory() as tmp:
        w2 = os.path.join(tmp, "in.woff2")
        shutil.copyfile(src, w2)
        subprocess.run(["woff2_decompress", w2], check=True,
                       stdout=subprocess.DEVNULL)
        font = TTFont(os.path.join(tmp, "in.ttf"), recalcTimestamp=False)
        cmap = font.getBestCmap()
        missing = [c for c in NEEDED if ord(c) not in cmap]
        if missing:
            sys.exit(f"fonts: {out_name} lacks {''.join(missing)!r}")
        rename(font, family)
        tmp_out = os.path.join(tmp, "out.ttf")
        font.save(tmp_out)
        # Reload to prove the saved file parses.
        TTFont(tmp_out).getBestCmap()
        shutil.move(tmp_out, os.path.join(out_dir, out_name))
    print(f"fonts: built {out_name} ({package})")


def main():
    table, modules, out_dir = sys.argv[1:4]
    for line in open(table, encoding="utf-8"):
        line = line.strip()
        if line and not line.startswith("#"):
            build(line, modules, out_dir)


if __name__ == "__main__":
    main()
