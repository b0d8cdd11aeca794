#!/usr/bin/python3
"""Where the asset kit finds its sources: every folder under Classes/ that holds a manifest.txt
is a unit (the kit, the shell, the app icon, each game, the hit test's fixtures), named after
its folder. A unit keeps its sources beside its code:
    manifest.txt        every file of assets/ the unit names (checked after the build)
    pictures/           picture generators gen_*.py and hand-drawn SVGs: the picture group
                        named after the unit
    sounds.txt          its sound list (OUTPUT | KIND | SOURCE | OPTIONS); the kit's speech.txt
                        holds every spoken word
    notes/              note lists of its music (a list looks in its own notes/, then the kit's)
    particles/          particle descriptions; the kit's particles/textures.txt their textures
    CREDITS.md          its credits part (CREDITS.<part>.md for further parts)
Adding a game is making its folder under Classes/games/: nothing here names a game.

Usage (for the shell builders): sources.py ROOT groups     -> "GROUP<TAB>FOLDER" a line
                                sources.py ROOT credits    -> credit files in part order
                                sources.py ROOT manifests  -> "UNIT<TAB>MANIFEST" a line
                                sources.py ROOT particles  -> particle folders, one a line
                                sources.py ROOT unit NAME  -> the unit's folder (exit 1: none)
"""
import os
import sys

KIT = "kit"


class Unit:
    def __init__(self, name, path):
        self.name, self.path = name, path

    def file(self, name):
        path = os.path.join(self.path, name)
        return path if os.path.isfile(path) else None

    def folder(self, name):
        path = os.path.join(self.path, name)
        return path if os.path.isdir(path) else None


def units(root):
    """Every unit under ROOT/Classes, in name order; two units of one name are an error."""
    found = {}
    for here, dirs, files in os.walk(os.path.join(root, "Classes")):
        dirs.sort()
        if "manifest.txt" in files:
            name = os.path.basename(here)
            if name in found:
                raise SystemExit(f"sources: two units named {name}: {found[name].path} and {here}")
            found[name] = Unit(name, here)
    if KIT not in found:
        raise SystemExit(f"sources: no {KIT} folder with a manifest.txt under {root}/Classes")
    return [found[n] for n in sorted(found)]


def kit(root):
    return next(u for u in units(root) if u.name == KIT)


def picture_groups(root):
    return [(u.name, u.folder("pictures")) for u in units(root) if u.folder("pictures")]


def sound_lists(root):
    """(unit, list file) for every sounds.txt and speech.txt, units in name order."""
    return [(u, u.file(f)) for u in units(root) for f in ("sounds.txt", "speech.txt") if u.file(f)]


def note_file(root, unit_path, source):
    """A music entry's note list: its unit's notes/, else the kit's (shared tunes)."""
    for folder in filter(None, (unit_path, kit(root).path)):
        path = os.path.join(folder, "notes", source)
        if os.path.isfile(path):
            return path
    raise SystemExit(f"sounds: no note list {source} in {unit_path}/notes or the kit's notes/")


def particle_folders(root):
    return [u.folder("particles") for u in units(root) if u.folder("particles")]


def credits(root):
    """Credit files ordered by their part's name (CREDITS.md is the unit's own part)."""
    parts = []
    for u in units(root):
        for f in sorted(os.listdir(u.path)):
            if f == "CREDITS.md":
                parts.append((u.name, os.path.join(u.path, f)))
            elif f.startswith("CREDITS.") and f.endswith(".md"):
                parts.append((f[len("CREDITS."):-len(".md")], os.path.join(u.path, f)))
    return [p for _, p in sorted(parts, key=lambda p: p[0].encode())]


def main():
    root, what = sys.argv[1], sys.argv[2]
    if what == "unit":
        found = [u.path for u in units(root) if u.name == sys.argv[3]]
        if not found:
            sys.exit(1)
        lines = found
    elif what == "groups":
        lines = [f"{g}\t{d}" for g, d in picture_groups(root)]
    elif what == "credits":
        lines = credits(root)
    elif what == "manifests":
        lines = [f"{u.name}\t{u.file('manifest.txt')}" for u in units(root)]
    elif what == "particles":
        lines = particle_folders(root)
    else:
        raise SystemExit(f"sources: unknown question {what!r}")
    print("\n".join(lines))


if __name__ == "__main__":
    main()
