"""Tests of the sound kit's speech: the table options, fitting a word into
its slot, and the speech check failing on a wrong, loud or late clip."""
import contextlib, io, os, shutil, subprocess, sys, tempfile, unittest

import numpy as np
from scipy.io import wavfile

ROOT = os.environ.get("TOYPHONE_SOURCE_DIR") or os.path.abspath(
    os.path.join(os.path.dirname(__file__), "../.."))
KIT = os.path.join(ROOT, "tools/assets/sounds")
sys.path.insert(0, KIT)
import build_sounds as kit  # noqa: E402

ASSETS = os.environ.get("ASSETS_DIR") or os.path.join(ROOT, "assets")


def entry(line):
    return kit.Entry(line, 1, "test.txt")


class TableOptions(unittest.TestCase):
    def test_speech_rows(self):
        e = entry("Egg_1.mp3 | speech | Carriage | group=eggs slot=1")
        self.assertEqual((e.group, e.slot, e.whole, e.lufs), ("eggs", 1.0, False, kit.SPEECH_LUFS))
        e = entry("Abc_Obj_Snd9.mp3 | speech | Ice Cream | group=alphabet slot=0.75 whole")
        self.assertTrue(e.whole)

    def test_bad_rows_are_refused_naming_the_fault(self):
        cases = [
            ("A.mp3 | speech | cup |", "needs group"),
            ("A.mp3 | speech | cup | group=eggs whole", "whole needs a slot"),
            ("A.mp3 | speech | cup | group=eggs slot=fast", "slot needs a number"),
            ("A.mp3 | speech | cup | group=eggs dur=1", "takes no dur"),
            ("A.mp3 | synth | pop | group=eggs dur=0.1", "for speech only"),
            ("A.mp3 | synth | pop | slot=1 dur=0.1", "for speech only"),
        ]
        for line, message in cases:
            with self.subTest(line=line):
                with self.assertRaises(SystemExit) as cm:
                    entry(line)
                self.assertIn(message, str(cm.exception))

    def test_every_speech_row_of_the_kit_is_grouped_and_only_there(self):
        # Whole rows: a row that is only part of a longer one is not in the list.
        with open(os.path.join(ROOT, "Classes/kit/speech.txt"), encoding="utf-8") as f:
            speech_rows = {line.strip() for line in f if line.strip() and not line.startswith("#")}
        for e in kit.read_tables(ROOT):
            in_speech_list = e.line in speech_rows
            self.assertEqual(e.kind == "speech", in_speech_list, e.out)


class SlotFitting(unittest.TestCase):
    def render(self, line):
        with tempfile.TemporaryDirectory() as tmp:
            e = entry(line)
            return e, kit.render_speech(e, ROOT, tmp)

    def silence_after(self, x):
        return (len(x) - kit.sound_span(x)[1]) / kit.SR

    def test_a_word_fits_its_slot_with_a_short_tail(self):
        # "Gift Trunk" is longer than 1 s at the voice's tempo: it must be sped up.
        free, x0 = self.render("a.mp3 | speech | Gift Trunk | group=eggs")
        self.assertGreater(len(x0) - int(0.05 * kit.SR), kit.SR)
        e, x = self.render("a.mp3 | speech | Gift Trunk | group=eggs slot=1")
        self.assertLessEqual(len(x), kit.SR)
        self.assertLessEqual(self.silence_after(x), kit.SLOT_TAIL + 1e-9)
        self.assertGreater(kit.sound_span(x)[1] - kit.sound_span(x)[0], 0.8 * kit.SR)

    def test_a_word_that_cannot_fit_fails_naming_it(self):
        with self.assertRaises(SystemExit) as cm:
            self.render("Long.mp3 | speech | Watermelon | group=fruits slot=0.4")
        self.assertIn('"Watermelon" (Long.mp3) does not fit its 0.4 s slot', str(cm.exception))

    def test_a_whole_word_keeps_the_voice_tempo(self):
        _, free = self.render("a.mp3 | speech | Xylophone | group=alphabet")
        _, whole = self.render("a.mp3 | speech | Xylophone | group=alphabet slot=0.75 whole")
        self.assertGreater(len(whole), 0.75 * kit.SR)
        self.assertEqual(len(whole), len(free))


class Murmur(unittest.TestCase):
    def test_a_word_ends_at_its_first_long_silence(self):
        def sound(*parts):  # (seconds, loud?) in turn
            on = np.concatenate([np.full(int(d * kit.SR), float(loud)) for d, loud in parts])
            return np.sin(2 * np.pi * 220 * np.arange(len(on)) / kit.SR) * on
        cases = [
            ("word, then murmur", sound((0.3, True), (0.3, False), (0.3, True)), 0.3),
            ("a stop's short closure", sound((0.3, True), (0.1, False), (0.3, True)), 0.7),
            ("one sound", sound((0.4, True), (0.1, False)), 0.4),
        ]
        for what, x, end in cases:
            with self.subTest(what):
                self.assertAlmostEqual(kit.first_run_end(x, 0) / kit.SR, end, delta=0.006)


class ClipJudgement(unittest.TestCase):
    def test_slot_overrun_fails_unless_the_word_plays_whole(self):
        import speech_check
        fine = {"heard": "ice cream", "lead": 0.005, "lufs": -16.4}
        cases = [
            ("slot=0.75", 0.75, []),
            ("slot=0.75", 0.80, ["a.mp3: 0.800 s does not fit its 0.75 s slot"]),
            ("slot=0.75 whole", 0.99, []),
            ("", 3.0, []),
        ]
        for opts, length, problems in cases:
            with self.subTest(opts=opts, length=length):
                e = entry(f"a.mp3 | speech | Ice Cream | group=alphabet {opts}")
                self.assertEqual(speech_check.check_clip(dict(fine, entry=e, length=length)), problems)


class Voices(unittest.TestCase):
    def kit_voice(self, env):
        code = "import build_sounds as kit; print(kit.speech_voice().name)"
        r = subprocess.run([sys.executable, "-c", code], cwd=KIT, capture_output=True, text=True,
                           env=dict(os.environ, **env))
        self.assertEqual(r.returncode, 0, r.stderr)
        return r.stdout.splitlines()

    def test_without_its_environment_the_neural_voice_falls_back_to_flite_in_one_line(self):
        with tempfile.TemporaryDirectory() as empty:
            lines = self.kit_voice({"SPEECH_VOICE": kit.NEURAL_CANDIDATE, "TOYPHONE_CACHE": empty})
        self.assertEqual(len(lines), 2, lines)
        self.assertIn(f"voice {kit.NEURAL_CANDIDATE} ({kit.VOICE_REPO}) not available", lines[0])
        self.assertIn("speaking with flite's slt voice instead", lines[0])
        self.assertEqual(lines[1], "flite-slt")

    def test_an_unknown_voice_is_refused_naming_the_choices(self):
        code = "import build_sounds as kit; kit.speech_voice()"
        r = subprocess.run([sys.executable, "-c", code], cwd=KIT, capture_output=True, text=True,
                           env=dict(os.environ, SPEECH_VOICE="robot"))
        self.assertNotEqual(r.returncode, 0)
        self.assertIn("SPEECH_VOICE=robot: not a voice of the kit", r.stderr)

    def test_the_neural_voice_speaks_the_same_clip_every_time(self):
        code = ("import build_sounds as kit, hashlib, tempfile\n"
                "v = kit.speech_voice()\n"
                "with tempfile.TemporaryDirectory() as t:\n"
                "    print(v.name, *(hashlib.sha256(kit.speak('Watermelon', 1.0, t).tobytes())"
                ".hexdigest() for _ in range(2)))\n")
        r = subprocess.run([sys.executable, "-c", code], cwd=KIT, capture_output=True, text=True,
                           env=dict(os.environ, SPEECH_VOICE=kit.NEURAL_CANDIDATE))
        self.assertEqual(r.returncode, 0, r.stderr)
        name, first, second = r.stdout.split()[-3:]
        if name != kit.NEURAL_CANDIDATE:
            self.skipTest(r.stdout.splitlines()[0])
        self.assertEqual(first, second)


class Grammars(unittest.TestCase):
    def test_no_two_words_of_a_group_sound_the_same(self):
        # A recogniser cannot tell homophones apart: a clip of one would pass
        # as the other (the letter I's "AY" as "Ay").
        import itertools, speech_check
        base = speech_check.read_dictionary(os.path.join(speech_check.MODEL, "cmudict-en-us.dict"))
        extra = speech_check.read_dictionary(os.path.join(ROOT, "Classes/kit/speech.dict"))
        groups = {}
        for e in kit.read_table(os.path.join(ROOT, "Classes/kit/speech.txt")):
            groups.setdefault(e.group, set()).add(" ".join(speech_check.words_of(e.source)))
        for group, phrases in groups.items():
            said = {}
            for phrase in sorted(phrases):
                prons = [extra.get(w) or base.get(w) or [] for w in phrase.split()]
                for pron in map(" ".join, itertools.product(*prons)):
                    with self.subTest(group=group, phrase=phrase, pron=pron):
                        self.assertNotIn(pron, said, f"{phrase} sounds like {said.get(pron)}")
                    said[pron] = phrase


class SecondCheck(unittest.TestCase):
    def test_transcripts_compare_as_the_words_they_sound_like(self):
        import speech_check
        cases = [
            ("B", "Bee.", True), ("Ay", "A", True), ("W", "Double you!", True),
            ("eight", "8.", True), ("Aeroplane", "Airplane", True), ("You did it!", "You did it.", True),
            ("Trapeezium", "trapezium", True), ("Police Car", "police car", True),
            ("B", "D.", False), ("nine", "5", False), ("Ice Cream", "I scream.", False),
            ("Heart", "", False),
        ]
        for text, heard, same in cases:
            with self.subTest(text=text, heard=heard):
                self.assertEqual(speech_check.same_words(heard) == speech_check.same_words(text), same)

    def test_the_listener_hears_built_words(self):
        # The real model from the hub, in the voice environment; skips (naming
        # why) where it cannot be had.
        import speech_check
        clips = [os.path.join(ASSETS, f"Dialing_Num_{n}.mp3") for n in (0, 7)] \
            + [os.path.join(ASSETS, "Appri_1.mp3")]
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            heard = speech_check.listen(clips, 2)
        if heard is None:
            self.skipTest(out.getvalue().strip())
        self.assertEqual([speech_check.same_words(heard[c]) for c in clips],
                         [["zero"], ["seven"], ["well", "done"]])

    def test_a_clip_names_its_voice_only_while_it_is_the_one_the_kit_stamped(self):
        import speech_check
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "build/sounds"))
            clip = os.path.join(root, "a.mp3")
            with open(clip, "wb") as f:
                f.write(b"clip")
            with open(os.path.join(root, "build/sounds/a.mp3.sig"), "w") as f:
                f.write(f"recipe {kit.file_hash(clip)} en_US-ljspeech-medium")
            e = entry("a.mp3 | speech | cup | group=eggs")
            self.assertEqual(speech_check.clip_voice(root, root, e), "en_US-ljspeech-medium")
            with open(clip, "wb") as f:
                f.write(b"another clip")
            self.assertIsNone(speech_check.clip_voice(root, root, e))


class SpeechCheck(unittest.TestCase):
    """Runs the check on a copy of the built digits with one clip damaged."""

    def run_check(self, damage):
        with tempfile.TemporaryDirectory() as tmp:
            for n in range(10):
                name = f"Dialing_Num_{n}.mp3"
                shutil.copy(os.path.join(ASSETS, name), tmp)
            damage(tmp)
            r = subprocess.run([sys.executable, os.path.join(KIT, "speech_check.py"), ROOT,
                                "--assets", tmp, "--group", "digits"],
                               capture_output=True, text=True)
            return r.returncode, r.stderr

    @staticmethod
    def rewrite(tmp, name, change):
        path = os.path.join(tmp, name)
        wav = os.path.join(tmp, "x.wav")
        subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-i", path, "-f", "wav", wav], check=True)
        rate, x = wavfile.read(wav)
        wavfile.write(wav, rate, change(x.astype(np.float64), rate).astype(np.int16))
        subprocess.run(["lame", "--quiet", wav, path], check=True)

    def test_the_built_digits_pass(self):
        code, err = self.run_check(lambda tmp: None)
        self.assertEqual(code, 0, err)

    def test_a_damaged_clip_fails_naming_it(self):
        def other_word(tmp):
            shutil.copy(os.path.join(tmp, "Dialing_Num_8.mp3"), os.path.join(tmp, "Dialing_Num_3.mp3"))
        cases = [
            ("another word", other_word, 'Dialing_Num_3.mp3: heard "eight", not "three"'),
            ("too loud", lambda tmp: self.rewrite(tmp, "Dialing_Num_5.mp3",
                                                  lambda x, r: np.clip(x * 2.5, -32768, 32767)),
             "LUFS, target -16"),
            ("late start", lambda tmp: self.rewrite(tmp, "Dialing_Num_6.mp3",
                                                    lambda x, r: np.concatenate([np.zeros(int(0.1 * r)), x])),
             "ms of silence before the word"),
            ("missing", lambda tmp: os.remove(os.path.join(tmp, "Dialing_Num_0.mp3")),
             "Dialing_Num_0.mp3: missing"),
        ]
        for what, damage, message in cases:
            with self.subTest(what):
                code, err = self.run_check(damage)
                self.assertEqual(code, 1, err)
                self.assertIn(message, err)
                self.assertEqual(err.count("FAIL"), 1, err)


if __name__ == "__main__":
    unittest.main()
