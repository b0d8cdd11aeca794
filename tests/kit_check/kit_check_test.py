"""The kit check fails, naming the file, on each rule's small bad fixture and passes its good
twin: clipped art, a picture allowed to reach an edge, look-alike colours and pictures, a
one-shot off its target, uneven notes of one instrument and a loop with a seam."""
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.environ.get("TOYPHONE_SOURCE_DIR") or os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CHECK = os.path.join(ROOT, "tools/assets/check_kit.py")
sys.path.insert(0, os.path.dirname(CHECK))
import check_kit  # noqa: E402


def sh(*cmd):
    subprocess.run(cmd, check=True, capture_output=True)


class Kit:
    """A throw-away tree: one unit (the kit) with its pictures' names, rule files and sound rows,
    and an assets folder with the built files."""

    def __init__(self, tmp):
        self.root = tmp
        self.unit = os.path.join(tmp, "Classes", "kit")
        self.assets = os.path.join(tmp, "assets")
        for d in (os.path.join(self.unit, "pictures"), self.assets):
            os.makedirs(d)
        open(os.path.join(self.unit, "manifest.txt"), "w").close()
        self.rows = []

    def picture(self, name, *draw, size="40x40"):
        open(os.path.join(self.unit, "pictures", name + ".svg"), "w").close()  # names the group's picture
        sh("convert", "-size", size, "xc:none", *draw, "PNG32:" + os.path.join(self.assets, name + ".png"))

    def rules(self, file, text):
        with open(os.path.join(self.unit, "pictures", file), "w") as f:
            f.write(text)

    def sound(self, name, tone, row):
        """`tone` is an ffmpeg source filter; the row's target is filled in from its loudness
        plus `row['off']` LU."""
        path = os.path.join(self.assets, name)
        sh("ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i", tone, "-ac", "1", "-ar", "44100",
           "-c:a", "libmp3lame", "-b:a", "96k", path)
        lufs = check_kit.sound_facts(path)["lufs"] + row.get("off", 0)
        self.rows.append("%s | synth | %s | %s lufs=%.1f" % (name, row.get("source", "pop"), row.get("opts", ""), lufs))

    def check(self):
        with open(os.path.join(self.unit, "sounds.txt"), "w") as f:
            f.write("\n".join(self.rows) + "\n")
        env = dict(os.environ, JOBS="2")
        return subprocess.run(["/usr/bin/python3", CHECK, self.root, "--assets", self.assets],
                              capture_output=True, text=True, env=env)


def failures(r):
    return [line for line in r.stdout.splitlines() if line.startswith("kit check: ") and ": " in line[11:]
            and not line.endswith(" failed")]


class Pictures(unittest.TestCase):
    def test_clipped_art_fails_and_art_inside_or_allowed_or_filling_passes(self):
        with tempfile.TemporaryDirectory() as tmp:
            kit = Kit(tmp)
            disc = ["-fill", "red", "-draw"]
            kit.picture("Clipped", *disc, ["circle 20,28 20,40"][0])    # runs off the bottom
            kit.picture("Inside", *disc, "circle 20,20 20,34")
            kit.picture("Stand", *disc, "circle 20,28 20,40")           # allowed below
            kit.picture("Panel", "-fill", "blue", "-draw", "rectangle 0,0 39,39")
            kit.rules("edges.txt", "Stand.png bottom   # stands on the floor\n")
            r = kit.check()
            self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
            bad = failures(r)
            self.assertEqual(len(bad), 1, r.stdout)
            self.assertIn("edge: Clipped.png", bad[0])
            self.assertIn("bottom", bad[0])
            self.assertIn("edges.txt", bad[0])

    def test_look_alike_colours_and_pictures_fail_naming_both(self):
        with tempfile.TemporaryDirectory() as tmp:
            kit = Kit(tmp)
            for n, colour in enumerate(("#E8302F", "#E04038", "#1F6FEB"), 1):   # 1 and 2 both red
                kit.picture("Ring_%d" % n, "-fill", colour, "-draw", "circle 20,20 20,34")
            for n, draw in enumerate(("circle 20,20 20,34", "circle 20,20 20,33", "rectangle 4,4 35,35"), 1):
                kit.picture("Thing_%d" % n, "-fill", "#FFD54F", "-draw", draw)   # 1 and 2 alike
            kit.rules("distinct.txt", "colour 15 Ring_%d.png 1..3\nlook 0.035 Thing_%d.png 1..3\n")
            r = kit.check()
            self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
            bad = failures(r)
            self.assertEqual(len(bad), 2, r.stdout)
            self.assertTrue(any("Ring_1.png and Ring_2.png" in b and "colour" in b for b in bad), r.stdout)
            self.assertTrue(any("Thing_1.png and Thing_2.png" in b and "look" in b for b in bad), r.stdout)
            self.assertTrue(all("distinct.txt:" in b for b in bad), r.stdout)


class Sounds(unittest.TestCase):
    def test_each_sound_rule_fails_on_its_bad_fixture_only(self):
        with tempfile.TemporaryDirectory() as tmp:
            kit = Kit(tmp)
            beep = "sine=f=440:d=0.5"
            kit.sound("OnTarget.mp3", beep, {})
            kit.sound("Quiet.mp3", beep, {"off": 3})                       # 3 LU under its target
            note = {"source": "gm_note", "opts": "program=0 note=69"}
            kit.sound("Bell1.mp3", beep, note)
            kit.sound("Bell2.mp3", beep + ",volume=-4dB", note)            # on its own target, 4 LU down
            # 441 Hz over 1 s closes on whole cycles; 441.25 Hz stops a quarter way into one, at its crest.
            kit.sound("Hum1.mp3", "sine=f=441:d=1", {"opts": "loop"})
            kit.sound("Hum2.mp3", "sine=f=441.25:d=1", {"opts": "loop"})
            r = kit.check()
            self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
            bad = failures(r)
            self.assertEqual(len(bad), 3, r.stdout)
            self.assertTrue(any(b.startswith("kit check: target: Quiet.mp3") for b in bad), r.stdout)
            self.assertTrue(any(b.startswith("kit check: even: Bell*") and "Bell2.mp3" in b for b in bad), r.stdout)
            self.assertTrue(any(b.startswith("kit check: seam: Hum2.mp3") for b in bad), r.stdout)


if __name__ == "__main__":
    unittest.main()
