#!/usr/bin/python3
"""Writes the packages' copyright file (machine-readable, DEP-5) from its template.
Fills in which installed pictures hold third-party emoji artwork (the asset kit marks each
one it embeds in the picture's SVG) and which sounds are played on the General MIDI sound
font (music lines and the gm_* synths of the units' sound lists), and the licence texts.
Usage: copyright.py TEMPLATE SOURCE_ROOT KIT_PICTURES_DIR OUT"""
import glob
import os
import re
import sys

ASSETS = "usr/share/games/toyphone/assets/"
EMOJI_MARK = "<!-- Fluent Emoji"


sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "assets"))
import sources  # noqa: E402  the asset kit's map of its source folders


def installed(name):
    """The packages leave out pictures only tests use (see CMakeLists.txt beside this)."""
    return not name.startswith("Test_") and not re.fullmatch(r"Atlas_.*_test(_.*)?\.png", name)


def emoji_pictures(root, kit_pictures):
    names = set()
    svgs = glob.glob(os.path.join(kit_pictures, "**/*.svg"), recursive=True)
    for _, folder in sources.picture_groups(root):  # hand-drawn ones
        svgs += glob.glob(os.path.join(folder, "**/*.svg"), recursive=True)
    for svg in svgs:
        with open(svg, encoding="utf-8") as f:
            if EMOJI_MARK in f.read():
                names.add(os.path.basename(svg)[:-4] + ".png")
    # An atlas page holds the pictures packed into it.
    page = None
    for line in open(os.path.join(root, "assets/Atlases.txt"), encoding="utf-8"):
        kind, _, rest = line.strip().partition(" ")
        if kind in ("page", "frame"):
            name = rest.rsplit(None, 2 if kind == "page" else 4)[0]
            if kind == "page":
                page = name
            elif name in names and page:
                names.add(page)
    return names


def sound_font_sounds(root):
    names = set()
    for path in filter(None, (u.file("sounds.txt") for u in sources.units(root))):
        for line in open(path, encoding="utf-8"):
            parts = [p.strip() for p in line.split("#", 1)[0].split("|")]
            if len(parts) >= 3 and (parts[1] == "music" or (parts[1] == "synth" and parts[2].startswith("gm_"))):
                names.add(parts[0])
    return names


def files_field(names, root):
    present = sorted(n for n in names if installed(n) and os.path.isfile(os.path.join(root, "assets", n)))
    if not present:
        sys.exit("copyright: no installed file for a paragraph that needs some")
    # A blank separates patterns, so a blank in a name is matched by "?".
    return "\n ".join(ASSETS + n.replace(" ", "?") for n in present)


def licence(root, name):
    path = {"Expat": "LICENSE", "CC-BY-4.0": "LICENSES/CC-BY-4.0.txt", "OFL-1.1": "LICENSES/OFL-1.1.txt"}[name]
    text = open(os.path.join(root, path), encoding="utf-8").read()
    if name == "Expat":
        text = text[text.index("Permission is hereby granted"):]
    return "\n".join(" " + l.rstrip() if l.strip() else " ." for l in text.strip("\n").split("\n"))


def main():
    template, root, kit_pictures, out = sys.argv[1:5]
    text = open(template, encoding="utf-8").read()
    changelog = open(os.path.join(root, "packaging/changelog"), encoding="utf-8").read()
    maintainer = re.search(r"^ -- (.+?>)  ", changelog, re.M).group(1)
    text = text.replace("@MAINTAINER@", maintainer)
    text = text.replace("@EMOJI_FILES@", files_field(emoji_pictures(root, kit_pictures), root))
    text = text.replace("@SOUND_FONT_FILES@", files_field(sound_font_sounds(root), root))
    text = re.sub(r"@LICENSE ([\w.-]+)@", lambda m: licence(root, m.group(1)), text)
    if re.search(r"@[A-Z_]+( [\w.-]+)?@", text):
        sys.exit("copyright: a placeholder was left in " + template)
    tmp = out + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
