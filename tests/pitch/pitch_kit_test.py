"""The pitch check passes a built note at its own note and fails it, naming the file, when its
row claims another note a semitone away (a single note and one chord tone)."""
import os
import subprocess
import tempfile
import unittest

ROOT = os.environ.get("TOYPHONE_SOURCE_DIR") or os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CHECK = os.path.join(ROOT, "tools/assets/sounds/check_pitch.py")
ROWS = {
    "right": ["Piano_white1.mp3 | synth | gm_note | program=0 note=60",
              "Trumpet_5.mp3 | synth | gm_note | program=56 note=67",
              "Guitar_1.mp3 | synth | gm_chord | program=25 n1=48 n2=52 n3=55 n4=60 n5=64"],
    "wrong": ["Piano_white1.mp3 | synth | gm_note | program=0 note=61",
              "Trumpet_5.mp3 | synth | gm_note | program=56 note=66",
              "Guitar_1.mp3 | synth | gm_chord | program=25 n1=48 n2=52 n3=55 n4=61 n5=64"],
}


def run_check(rows):
    with tempfile.TemporaryDirectory() as root:
        kit = os.path.join(root, "Classes", "kit")
        os.makedirs(kit)
        open(os.path.join(kit, "manifest.txt"), "w").close()
        with open(os.path.join(kit, "sounds.txt"), "w") as f:
            f.write("\n".join(rows) + "\n")
        env = dict(os.environ, ASSETS_DIR=os.path.join(ROOT, "assets"))
        return subprocess.run(["/usr/bin/python3", CHECK, root], capture_output=True, text=True, env=env)


class PitchCheck(unittest.TestCase):
    def test_notes_at_their_own_pitch_pass(self):
        r = run_check(ROWS["right"])
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertIn("3 tuned files checked, 0 failed", r.stdout)

    def test_a_note_claimed_a_semitone_off_fails_naming_the_file(self):
        r = run_check(ROWS["wrong"])
        self.assertEqual(r.returncode, 1, r.stdout)
        bad = [line for line in r.stdout.splitlines() if "OUT OF TUNE" in line]
        self.assertEqual(len(bad), 3, r.stdout)
        for name in ("Piano_white1.mp3", "Trumpet_5.mp3", "Guitar_1.mp3"):
            self.assertTrue(any(name in line for line in bad), name)


if __name__ == "__main__":
    unittest.main()
