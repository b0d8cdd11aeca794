"""The asset kit's atlas packer (tools/assets/pictures/atlas.py) on small fixtures, and the
built kit's pages checked against the loose pictures they hold."""
import os
import shutil
import sys
import tempfile
import unittest

import numpy as np

ROOT = os.environ.get("TOYPHONE_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "assets", "pictures"))
import atlas  # noqa: E402


def picture(w, h, seed):
    y, x = np.mgrid[0:h, 0:w]
    px = np.zeros((h, w, 4), np.uint8)
    px[..., 0] = (x * 7 + seed * 40) % 256
    px[..., 1] = (y * 11 + seed * 13) % 256
    px[..., 2] = seed * 30
    px[..., 3] = np.where((x < 2) & (y < 2), 0, 255)  # a transparent corner
    return px


def parse(index, solids=None):
    """Pages and frames of a frame list; its solid lines go into `solids` when given."""
    pages, frames, page = {}, {}, None
    for line in open(index, encoding="utf-8"):
        f = line.split()
        if not f or f[0].startswith("#"):
            continue
        if f[0] == "page":
            page = f[1]
            pages[page] = (int(f[2]), int(f[3]))
        elif f[0] == "frame":
            frames[f[1]] = (page,) + tuple(int(v) for v in f[2:6])
        elif f[0] == "solid" and solids is not None:
            solids[f[1]] = tuple(int(v) for v in f[2:8])
    return pages, frames


class Kit:
    """A source tree (src/GROUP/*.svg stand-ins), a build folder and an assets folder."""

    def __init__(self, root):
        self.src, self.gen, self.assets = (os.path.join(root, d) for d in ("src", "gen", "assets"))
        for d in (self.src, self.gen, self.assets):
            os.makedirs(d, exist_ok=True)
        self.svgs = []

    def add(self, group, name, w, h, seed):
        os.makedirs(os.path.join(self.src, group), exist_ok=True)
        svg = os.path.join(self.src, group, name + ".svg")
        open(svg, "w").close()  # the packer only needs the name and the group
        if svg not in self.svgs:
            self.svgs.append(svg)
        atlas.write_png(os.path.join(self.assets, name + ".png"), picture(w, h, seed))

    def build(self):
        lst = os.path.join(self.gen, "list")
        with open(lst, "w") as f:
            f.write("".join(f"{os.path.basename(os.path.dirname(s))}\t{s}\n" for s in sorted(self.svgs)))
        sys.argv = ["atlas.py", lst, self.gen, self.assets]
        from io import StringIO
        out, saved = StringIO(), sys.stdout
        sys.stdout = out
        try:
            atlas.main()
        finally:
            sys.stdout = saved
        return out.getvalue()

    def page_bytes(self):
        return {f: open(os.path.join(self.assets, f), "rb").read()
                for f in sorted(os.listdir(self.assets)) if f.startswith("Atlas_")}


class AtlasPackerTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="atlas-kit-")
        self.kit = self.make(os.path.join(self.tmp, "a"))

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def make(self, root):
        kit = Kit(root)
        kit.add("shell", "Level_Thum_1", 40, 30, 1)
        kit.add("shell", "Level_Thum_2", 40, 30, 2)
        kit.add("shell", "Level_Main_button", 60, 50, 3)
        kit.add("shell", "level2_extra", 20, 20, 4)    # same letters, case folded
        kit.add("shell", "Main_bg", 300, 200, 5)       # too large
        kit.add("shell", "Lonely_one", 30, 30, 6)      # a family of one
        kit.add("game", "Level_Other", 30, 30, 7)      # same family, another group
        kit.add("game", "Level_More", 30, 30, 8)
        kit.add("icon", "Icon_32", 32, 32, 9)          # never packed
        kit.add("icon", "Icon_48", 48, 48, 10)
        return kit

    def test_rule_groups_families_and_sizes(self):
        self.kit.build()
        pages, frames = parse(os.path.join(self.kit.assets, atlas.INDEX))
        self.assertEqual(sorted(pages), ["Atlas_game_level.png", "Atlas_shell_level.png"])
        self.assertEqual(sorted(n for n, f in frames.items() if f[0] == "Atlas_shell_level.png"),
                         ["Level_Main_button.png", "Level_Thum_1.png", "Level_Thum_2.png", "level2_extra.png"])
        for loose in ("Main_bg.png", "Lonely_one.png", "Icon_32.png"):
            self.assertNotIn(loose, frames)

    def test_frames_hold_their_pictures_with_repeated_edges(self):
        self.kit.build()
        pages, frames = parse(os.path.join(self.kit.assets, atlas.INDEX))
        e = atlas.EXTRUDE
        for name, (page, x, y, w, h) in frames.items():
            with self.subTest(name):
                pw, ph = pages[page]
                px = atlas.read_rgba(os.path.join(self.kit.assets, page), pw, ph)
                own = atlas.read_rgba(os.path.join(self.kit.assets, name), w, h)
                np.testing.assert_array_equal(px[y:y + h, x:x + w], own)
                ring = px[y - e:y + h + e, x - e:x + w + e]
                np.testing.assert_array_equal(ring, np.pad(own, ((e, e), (e, e), (0, 0)), mode="edge"))
        # No two frames' rings overlap.
        boxes = sorted((f[0], f[1] - e, f[2] - e, f[1] + f[3] + e, f[2] + f[4] + e) for f in frames.values())
        for i, a in enumerate(boxes):
            for b in boxes[i + 1:]:
                if a[0] == b[0]:
                    self.assertTrue(a[3] <= b[1] or b[3] <= a[1] or a[4] <= b[2] or b[4] <= a[2], (a, b))

    def test_deterministic_and_incremental(self):
        self.assertIn("pages written 2, up to date 0", self.kit.build())
        first = self.kit.page_bytes()
        index = open(os.path.join(self.kit.assets, atlas.INDEX), "rb").read()
        other = self.make(os.path.join(self.tmp, "b"))
        other.build()
        self.assertEqual(other.page_bytes(), first)
        self.assertEqual(open(os.path.join(other.assets, atlas.INDEX), "rb").read(), index)
        # Nothing changed: nothing written.
        self.assertIn("pages written 0, up to date 2", self.kit.build())
        # One picture redrawn: only its page is written again, with the new pixels.
        t = os.path.getmtime(os.path.join(self.kit.assets, "Atlas_game_level.png")) + 5
        self.kit.add("shell", "Level_Thum_2", 40, 30, 12)
        os.utime(os.path.join(self.kit.assets, "Level_Thum_2.png"), (t, t))
        self.assertIn("pages written 1, up to date 1", self.kit.build())
        self.assertNotEqual(self.kit.page_bytes()["Atlas_shell_level.png"], first["Atlas_shell_level.png"])
        # A family shrunk to one picture: its page goes, and the list no longer names it.
        os.remove(self.kit.svgs.pop(self.kit.svgs.index(os.path.join(self.kit.src, "game", "Level_More.svg"))))
        self.kit.build()
        self.assertNotIn("Atlas_game_level.png", self.kit.page_bytes())
        self.assertNotIn("Atlas_game_level.png", open(os.path.join(self.kit.assets, atlas.INDEX)).read())

    def test_a_family_too_large_for_one_page_takes_several(self):
        kit = Kit(os.path.join(self.tmp, "c"))
        for i in range(80):
            kit.add("big", f"Tile_{i}", 250, 250, i % 7)
        kit.build()
        pages, frames = parse(os.path.join(kit.assets, atlas.INDEX))
        self.assertGreater(len(pages), 1)
        self.assertEqual(len(frames), 80)
        for w, h in pages.values():
            self.assertLessEqual(max(w, h), atlas.MAX_PAGE)


class SolidPictureTest(unittest.TestCase):
    """Larger pictures of one colour are listed with their colour; nothing else is."""

    def test_one_colour_pictures_are_listed(self):
        tmp = tempfile.mkdtemp(prefix="atlas-kit-")
        self.addCleanup(shutil.rmtree, tmp)
        kit = Kit(tmp)
        kit.add("game", "Noisy_bg", 300, 280, 3)
        for name, w, h, colour in (("Dim_sheet", 300, 280, (27, 15, 37, 153)), ("Black_sheet", 400, 300, (0, 0, 0, 255)),
                                   ("Clear_sheet", 300, 280, (0, 0, 0, 0)), ("Small_dot", 40, 40, (9, 9, 9, 255))):
            px = np.zeros((h, w, 4), np.uint8)
            px[...] = colour
            kit.svgs.append(os.path.join(kit.src, "game", name + ".svg"))
            atlas.write_png(os.path.join(kit.assets, name + ".png"), px)
        kit.build()
        solids = {}
        parse(os.path.join(kit.assets, atlas.INDEX), solids)
        self.assertEqual(solids, {"Dim_sheet.png": (300, 280, 27, 15, 37, 153),
                                  "Black_sheet.png": (400, 300, 0, 0, 0, 255)})


class BuiltKitTest(unittest.TestCase):
    """The kit as built into assets/: every frame is its loose picture, pixel for pixel."""

    def test_pages_match_the_pictures(self):
        assets = os.path.join(ROOT, "assets")
        index = os.path.join(assets, atlas.INDEX)
        if not os.path.exists(index):
            self.skipTest("assets not built")
        pages, frames = parse(index)
        self.assertGreater(len(frames), 0)
        decoded = {p: atlas.read_rgba(os.path.join(assets, p), w, h) for p, (w, h) in pages.items()}
        for name, (page, x, y, w, h) in sorted(frames.items()):
            with self.subTest(name):
                own = atlas.read_rgba(os.path.join(assets, name), w, h)
                np.testing.assert_array_equal(decoded[page][y:y + h, x:x + w], own)
                self.assertLessEqual(max(w, h), atlas.MAX_SIDE)

    def test_solid_pictures_are_one_colour(self):
        index = os.path.join(ROOT, "assets", atlas.INDEX)
        if not os.path.exists(index):
            self.skipTest("assets not built")
        solids = {}
        parse(index, solids)
        for name, (w, h, r, g, b, a) in sorted(solids.items()):
            with self.subTest(name):
                own = atlas.read_rgba(os.path.join(ROOT, "assets", name), w, h).reshape(-1, 4)
                self.assertTrue((own == (r, g, b, a)).all())
                self.assertGreater(a, 0)


if __name__ == "__main__":
    unittest.main()
