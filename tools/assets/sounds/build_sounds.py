#!/usr/bin/python3
"""Builds every sound of the kit (MP3) from the units' lists (tools/assets/sources.py: each
game's, the shell's and the kit's sounds.txt, and the kit's speech.txt for every spoken word).

Each entry is rendered to float samples (FluidSynth for note lists, flite
for speech, numpy for synthesised effects), shaped (soft attack, clean
ends), normalised to its loudness target with the peak kept below -1 dBTP,
and encoded with LAME at fixed settings. Outputs whose recipe (entry line,
note list, these scripts) is unchanged are skipped.
Usage: build_sounds.py ROOT [-j N] [--force]
"""
import concurrent.futures as cf
import hashlib, os, re, subprocess, sys, tempfile, warnings, zlib

import numpy as np
from scipy import signal

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import sources  # noqa: E402
from scipy.io import wavfile

SR = 44100
SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
PEAK_LIMIT_DBTP = -1.5  # leaves room for MP3 encoding overshoot (< -1)
FASTEST_STRETCH = 0.9  # a word squeezed into its slot is never spoken faster than this
SPEECH_LUFS = -16.0
SPEECH_THRESHOLD_DB = -45  # quieter than this below the loudest moment counts as silence
SPEECH_LEAD = 0.005  # silence kept before the first sound
SLOT_TAIL = 0.015  # silence kept after the last sound of a slot-bound word
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
# FluidSynth writes an extra WAV chunk that scipy reports and skips.
warnings.filterwarnings("ignore", category=wavfile.WavFileWarning)


# ---------------------------------------------------------------- table
class Entry:
    def __init__(self, line, lineno, where="sounds.txt"):
        parts = [p.strip() for p in line.split("|")]
        if len(parts) != 4:
            raise SystemExit(f"{where}:{lineno}: need 4 fields: {line}")
        self.out, self.kind, self.source, opts = parts
        self.line = line
        self.unit = None  # the folder of the list it came from
        self.flags, self.params = set(), {}
        self.group = None
        for tok in opts.split():
            k, eq, v = tok.partition("=")
            if not eq:
                self.flags.add(tok)
            elif k == "group":
                self.group = v
            else:
                try:
                    self.params[k] = float(v)
                except ValueError:
                    raise SystemExit(f"{where}:{lineno}: {k} needs a number: {tok}")
        self.loop = "loop" in self.flags
        self.stereo = "stereo" in self.flags
        self.whole = "whole" in self.flags
        self.lufs = self.params.pop("lufs", SPEECH_LUFS if self.kind == "speech" else -16.0)
        self.slot = self.params.pop("slot", None)
        if self.kind not in ("music", "speech", "synth"):
            raise SystemExit(f"{where}:{lineno}: unknown kind {self.kind}")
        if self.kind == "speech":
            if not self.group:
                raise SystemExit(f"{where}:{lineno}: speech needs group=NAME: {line}")
            if self.whole and self.slot is None:
                raise SystemExit(f"{where}:{lineno}: whole needs a slot: {line}")
            if self.params:
                raise SystemExit(f"{where}:{lineno}: speech takes no {', '.join(self.params)}")
        elif self.group or self.slot is not None or self.whole:
            raise SystemExit(f"{where}:{lineno}: group, slot and whole are for speech only")


def read_table(path, where=None):
    """The entries of one list; each knows its unit's folder (where its note lists are)."""
    entries = []
    where = where or os.path.basename(path)
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.strip()
            if line and not line.startswith("#"):
                e = Entry(line, n, where)
                e.unit = os.path.dirname(os.path.abspath(path))
                entries.append(e)
    return entries


def read_tables(root):
    """Every unit's lists, units in name order; an output named twice is an error naming
    both lists."""
    entries, seen = [], {}
    for _, path in sources.sound_lists(root):
        name = os.path.relpath(path, root)
        for e in read_table(path, name):
            if e.out in seen:
                raise SystemExit(f"sounds: {e.out} is listed in {seen[e.out]} and {name}")
            seen[e.out] = name
            entries.append(e)
    return entries


# ---------------------------------------------------------------- notes
NOTE_RE = re.compile(r"^([A-Ga-g])([#b]?)(-?\d)$")
SEMI = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
CHORDS = {"C": (0, 4, 7), "Dm": (2, 5, 9), "Em": (4, 7, 11),
          "F": (5, 9, 12), "G": (7, 11, 14), "G7": (7, 11, 14, 17),
          "Am": (9, 12, 16)}


def midi_note(name):
    if name.startswith("n"):
        return int(name[1:])
    m = NOTE_RE.match(name)
    if not m:
        raise SystemExit(f"notes: bad note {name!r}")
    letter, acc, octave = m.groups()
    return 12 * (int(octave) + 1) + SEMI[letter.upper()] + \
        {"#": 1, "b": -1, "": 0}[acc]


def parse_notes(path):
    """Returns (tempo, beats, tail, channels, events); events are
    (start_beat, dur_beats, channel, note, velocity)."""
    tempo, beats, tail = 120.0, None, 0.0
    channels, events = {}, []
    for n, raw in enumerate(open(path, encoding="utf-8"), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        head, _, body = line.partition(":") if " : " in line else (line, "", "")
        words = head.split()
        cmd, args = words[0], words[1:]
        try:
            if cmd == "tempo":
                tempo = float(args[0])
            elif cmd == "beats":
                beats = float(args[0])
            elif cmd == "tail":
                tail = float(args[0])
            elif cmd == "channel":
                ch, prog, vol, pan, rev = (int(a) for a in args)
                channels[ch] = (prog, vol, pan, rev)
            elif cmd == "voice":
                ch, vel, t = int(args[0]), int(args[1]), float(args[2])
                bars = body.split("|")
                for bar in bars if len(bars) > 1 else []:
                    total = sum(float(tok.split(":")[1]) for tok in bar.split())
                    if abs(total - 4) > 1e-6:
                        raise ValueError(f"a bar of {total} beats (need 4)")
                for tok in body.replace("|", " ").split():
                    name, dur = tok.split(":")
                    dur = float(dur)
                    if name != "r":
                        for part in name.split("+"):
                            events.append((t, dur, ch, midi_note(part), vel))
                    t += dur
            elif cmd in ("chords", "bass"):
                ch, vel, t = int(args[0]), int(args[1]), float(args[2])
                style = args[3] if cmd == "chords" else "bass"
                for sym in body.split():
                    halves = sym.split("/")
                    for h in halves:
                        events += chord_events(style, CHORDS[h], t,
                                               4.0 / len(halves), ch, vel)
                        t += 4.0 / len(halves)
            elif cmd == "drums":
                ch, bars = int(args[0]), int(args[1])
                for bar in range(bars):
                    for hit in args[2:]:
                        at, note, vel = hit.split(":")
                        events.append((bar * 4 + float(at), 0.25, ch,
                                       int(note), int(vel)))
            else:
                raise ValueError(f"unknown command {cmd}")
        except (ValueError, IndexError, KeyError) as err:
            raise SystemExit(f"{path}:{n}: {err}")
    if beats is None:
        raise SystemExit(f"{path}: missing 'beats'")
    return tempo, beats, tail, channels, events


def chord_events(style, tones, t, length, ch, vel):
    out = []
    if style == "arp":  # eighth notes up and down the chord, octave 4
        seq = [48 + 12 + tones[0] - 12, 60 + tones[1] % 12, 60 + tones[2] % 12,
               72 + tones[0] % 12]
        seq = seq + seq[-2:0:-1]
        for i in range(int(length * 2)):
            out.append((t + i * 0.5, 0.5, ch, seq[i % len(seq)],
                        vel if i % 2 == 0 else vel - 10))
    elif style == "hold":  # one soft chord per span, octave 5
        for tone in tones[:3]:
            out.append((t, length, ch, 72 + tone % 12, vel))
    elif style == "bass":  # root then fifth, octave 2
        root = 36 + tones[0] % 12
        half = length / 2
        out.append((t, half, ch, root, vel))
        out.append((t + half, half, ch, root + 7, vel - 8))
    else:
        raise ValueError(f"unknown chord style {style}")
    return out


def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def write_midi(path, tempo, channels, events, copies, period, end_beat):
    ppq = 480
    msgs = []  # (tick, order, bytes)
    us = int(round(60_000_000 / tempo))
    msgs.append((0, 0, b"\xff\x51\x03" + us.to_bytes(3, "big")))
    for ch, (prog, vol, pan, rev) in sorted(channels.items()):
        msgs.append((0, 1, bytes([0xC0 | ch, prog])))
        msgs.append((0, 1, bytes([0xB0 | ch, 7, vol])))
        msgs.append((0, 1, bytes([0xB0 | ch, 10, pan])))
        msgs.append((0, 1, bytes([0xB0 | ch, 91, rev])))
        msgs.append((0, 1, bytes([0xB0 | ch, 93, 0])))
    for c in range(copies):
        for start, dur, ch, note, vel in events:
            on = int(round((start + c * period) * ppq))
            off = int(round((start + dur + c * period) * ppq)) - 1
            msgs.append((on, 3, bytes([0x90 | ch, note, vel])))
            msgs.append((off, 2, bytes([0x80 | ch, note, 0])))
    end = int(round(end_beat * ppq))
    msgs.sort(key=lambda m: (m[0], m[1], m[2]))
    track, last = bytearray(), 0
    for tick, _, data in msgs:
        track += vlq(tick - last) + data
        last = tick
    track += vlq(max(0, end - last)) + b"\xff\x2f\x00"
    with open(path, "wb") as f:
        f.write(b"MThd" + (6).to_bytes(4, "big") + (0).to_bytes(2, "big") +
                (1).to_bytes(2, "big") + ppq.to_bytes(2, "big"))
        f.write(b"MTrk" + len(track).to_bytes(4, "big") + bytes(track))


def render_music(entry, root, tmp):
    path = sources.note_file(root, entry.unit, entry.source)
    tempo, beats, tail, channels, events = parse_notes(path)
    mid, wav = os.path.join(tmp, "in.mid"), os.path.join(tmp, "out.wav")
    spb = 60.0 / tempo
    if entry.loop:
        write_midi(mid, tempo, channels, events, 3, beats, 3 * beats + 1)
    else:
        write_midi(mid, tempo, channels, events, 1, beats,
                   beats + tail / spb)
    subprocess.run(["fluidsynth", "-ni", "-q", "-r", str(SR), "-g", "0.5",
                    "-O", "float", "-T", "wav", "-F", wav,
                    "-o", "synth.chorus.active=0", SOUND_FONT, mid],
                   check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    rate, data = wavfile.read(wav)
    assert rate == SR, rate
    data = data.astype(np.float64)
    if entry.loop:
        period = int(round(beats * spb * SR))
        data = data[period:2 * period]
    else:
        data = data[: int(round((beats * spb + tail) * SR))]
    return data if entry.stereo else data.mean(axis=1)


# ---------------------------------------------------------------- voices
class Voice:
    """Who speaks: a neural voice from the model hub, or flite's slt voice
    when that cannot be had. stretch is the pace for small listeners (1 is
    the voice's own; slot-bound words may go down to FASTEST_STRETCH)."""

    def __init__(self, name, stretch, model=None, accent=None, pause=0.0, noise=0.0,
                 noise_w=0.0, say=None):
        self.name, self.stretch, self.model = name, stretch, model
        self.accent, self.pause, self.noise, self.noise_w = accent, pause, noise, noise_w
        self.say = say or {}

    def text(self, text):
        """What this voice is given for a list's text: the list spells some
        words for flite ("Ay"), which a neural voice reads otherwise."""
        return self.say.get(text, text)


FLITE = Voice("flite-slt", 1.15)
# flite's pitch target, set inside the synthesiser (its own mean is about
# 170 Hz): shifting the finished audio would move the formants too and blur
# the words.
FLITE_F0_MEAN = 200
# The neural voices tried (rhasspy/piper-voices at a fixed revision, so an
# upload there cannot change every clip unasked): file, pace, pause between
# sentences, accent of the phonemiser (the voice's own: the files name only
# "en", which turns an American voice British), the scales of the network's
# random draws of the sound and of the phonemes' lengths (each voice's own).
# The README says why the default was chosen.
VOICE_REPO = "rhasspy/piper-voices"
VOICE_REVISION = "787e2bde51f316fdd6727dbe37b765f37c766413"
NEURAL_VOICES = {
    "en_US-ljspeech-medium": ("en/en_US/ljspeech/medium/en_US-ljspeech-medium.onnx", 1.1, 0.3,
                              "en-us", 0.667, 0.333),
    "en_US-john-medium": ("en/en_US/john/medium/en_US-john-medium.onnx", 1.1, 0.3, "en-us",
                          0.667, 0.8),
    "en_GB-cori-high": ("en/en_GB/cori/high/en_GB-cori-high.onnx", 1.1, 0.3, "en", 0.667, 0.8),
}
# The list spells "A" as "Ay" for flite; the neural voices' phonemiser reads
# "Ay" as "I".
NEURAL_SAY = {"Ay": "A"}
# The best of them on the measures (README), but not yet the default: with it
# the recogniser gate of the speech check still misses letters and words
# that it passes with flite.
NEURAL_CANDIDATE = "en_US-ljspeech-medium"
DEFAULT_VOICE = "flite"
NEURAL_VOICE_SCRIPT = os.path.join(HERE, "neural_voice.py")
_voice = None


def speech_voice():
    """The voice of this build (SPEECH_VOICE names another, "flite" forces
    the fallback), found once: the model is downloaded by name into the
    kit's cache the first time. Without it the kit says why in one line and
    speaks with flite, so the game still builds."""
    global _voice
    if _voice:
        return _voice
    import voice_env
    name = os.environ.get("SPEECH_VOICE") or DEFAULT_VOICE
    if name == "flite":
        _voice = FLITE
        return _voice
    if name not in NEURAL_VOICES:
        raise SystemExit(f"sounds: SPEECH_VOICE={name}: not a voice of the kit "
                         f"({', '.join(list(NEURAL_VOICES) + ['flite'])})")
    path, stretch, pause, accent, noise, noise_w = NEURAL_VOICES[name]
    python, why = voice_env.python("voice"), "no voice environment (run tools/setup.sh)"
    if python:
        r = subprocess.run([python, NEURAL_VOICE_SCRIPT, "fetch", VOICE_REPO, VOICE_REVISION,
                            path, os.path.join(voice_env.cache_dir(), "models")],
                           capture_output=True, text=True)
        if r.returncode == 0:
            _voice = Voice(name, stretch, r.stdout.strip(), accent, pause, noise, noise_w,
                           say=NEURAL_SAY)
            return _voice
        last = (r.stderr.strip().splitlines() or ["no answer"])[-1]
        why = f"download failed: {last[:160]}"
    print(f"sounds: voice {name} ({VOICE_REPO}) not available, {why}; "
          f"speaking with flite's slt voice instead", flush=True)
    _voice = FLITE
    return _voice


# ---------------------------------------------------------------- speech
def speak(text, stretch, tmp):
    """The voice saying text at the given duration stretch, at SR."""
    voice = speech_voice()
    raw, wav = os.path.join(tmp, "tts.wav"), os.path.join(tmp, "tts44.wav")
    if voice.model:
        import voice_env
        text = voice.text(text)
        subprocess.run([voice_env.python("voice"), NEURAL_VOICE_SCRIPT, "speak", voice.model,
                        voice.accent, f"{stretch:.3f}", f"{voice.noise:g}", f"{voice.noise_w:g}",
                        f"{voice.pause:g}", str(zlib.crc32(text.encode())), raw, text], check=True)
    else:
        subprocess.run(["flite", "-voice", "slt",
                        "--setf", f"duration_stretch={stretch:.3f}",
                        "--setf", f"int_f0_target_mean={FLITE_F0_MEAN}",
                        "-t", text, "-o", raw], check=True)
    subprocess.run(["sox", "-R", "-D", raw, "-b", "32", "-e", "floating-point",
                    wav, "rate", "-v", str(SR)], check=True)
    return wavfile.read(wav)[1].astype(np.float64)


def sound_span(x, frame=0.005):
    """Start and end (samples) of the part louder than the silence threshold,
    judged on short RMS frames: the voice's faint noise floor has single
    samples above it that are not sound."""
    n = int(frame * SR)
    frames = len(x) // n
    rms = np.sqrt(np.mean(x[: frames * n].reshape(frames, n) ** 2, axis=1))
    loud = np.nonzero(rms > np.max(rms) * 10 ** (SPEECH_THRESHOLD_DB / 20))[0]
    return loud[0] * n, (loud[-1] + 1) * n


def first_run_end(x, start, gap=0.2, frame=0.005):
    """Where the sound that begins at start first falls silent for gap
    seconds (or the end of the sound): a neural voice may murmur on after a
    short word, and that is not the word."""
    n = int(frame * SR)
    frames = len(x) // n
    rms = np.sqrt(np.mean(x[: frames * n].reshape(frames, n) ** 2, axis=1))
    loud = rms > np.max(rms) * 10 ** (SPEECH_THRESHOLD_DB / 20)
    need, quiet, last = int(round(gap / frame)), 0, start // n
    for i in range(start // n, frames):
        if loud[i]:
            quiet, last = 0, i
        else:
            quiet += 1
            if quiet >= need:
                break
    return (last + 1) * n


def phase_rotate(x, freq=300.0, q=0.7, stages=4):
    """All-pass filters that smear the voice's sharp glottal pulses in time:
    the same sound with lower peaks, so short words reach the loudness target
    with less limiting."""
    w = 2 * np.pi * freq / SR
    alpha = np.sin(w) / (2 * q)
    b = [1 - alpha, -2 * np.cos(w), 1 + alpha]
    a = [1 + alpha, -2 * np.cos(w), 1 - alpha]
    for _ in range(stages):
        x = signal.lfilter(b, a, x)
    return x


def level_voice(x, tmp):
    """Evens out the neural voice (ffmpeg's compressor, 4:1 above 25 dB
    under the peak): it speaks short vowels and firm consonant bursts, so a
    short word's peaks stand far above its loudness and would stop it
    short of the target at the limiter."""
    src, out = os.path.join(tmp, "level_in.wav"), os.path.join(tmp, "level_out.wav")
    wavfile.write(src, SR, (x / max(1e-9, np.max(np.abs(x)))).astype(np.float32))
    subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-y", "-i", src, "-af",
                    "acompressor=threshold=-25dB:ratio=4:attack=3:release=60:knee=4:detection=rms",
                    "-c:a", "pcm_f32le", out], check=True)
    return wavfile.read(out)[1].astype(np.float64)


def fit_stretches(entry):
    """Stretches to try, slowest first: a slot-bound word is sped up step by
    step until it fits, never beyond FASTEST_STRETCH; a word marked whole
    plays out, so it keeps the voice's tempo."""
    pace = speech_voice().stretch
    if entry.slot is None or entry.whole:
        return [pace]
    steps = int(round((pace - FASTEST_STRETCH) / 0.025))
    return [pace - 0.025 * k for k in range(steps + 1)]


def render_speech(entry, root, tmp):
    for stretch in fit_stretches(entry):
        data = phase_rotate(speak(entry.source, stretch, tmp))
        a, b = sound_span(data)
        if speech_voice() is not FLITE and not re.search(r"[.!?]\s", entry.source):
            # One sentence: anything after its first long silence is murmur.
            b = min(b, first_run_end(data, a))
        lead = int(SPEECH_LEAD * SR)
        if entry.loop:
            # All of the pause between repeats goes after the words, so each
            # pass starts speaking at once.
            tail = int(0.68 * SR)
        elif entry.slot is not None and not entry.whole:
            # The silence gives way first (tail, then lead), so a word that
            # only just fits is not spoken faster.
            spare = int(entry.slot * SR) - (b - a)
            if spare < 0:
                continue
            tail = min(int(SLOT_TAIL * SR), spare)
            lead = min(lead, spare - tail)
        else:
            tail = int(0.05 * SR)
        word = data[a:b] if speech_voice() is FLITE else level_voice(data[a:b], tmp)
        return np.concatenate([np.zeros(lead), word, np.zeros(tail)])
    raise SystemExit(f'speech: "{entry.source}" ({entry.out}) does not fit its '
                     f"{entry.slot:g} s slot even at {FASTEST_STRETCH} stretch "
                     f"({(b - a) / SR:.3f} s); shorten it or mark it whole")


# ---------------------------------------------------------------- synth
def env_adsr(n, attack, release):
    e = np.ones(n)
    a, r = int(attack * SR), int(release * SR)
    if a:
        e[:a] = np.sin(np.linspace(0, np.pi / 2, a)) ** 2
    if r:
        e[-r:] *= np.cos(np.linspace(0, np.pi / 2, r)) ** 2
    return e


def glide(f0, f1, n):
    """Phase of a sine gliding exponentially from f0 to f1."""
    f = f0 * (f1 / f0) ** np.linspace(0, 1, n)
    return 2 * np.pi * np.cumsum(f) / SR


def bandpass(x, lo, hi, order=2):
    sos = signal.butter(order, [lo, hi], btype="band", fs=SR, output="sos")
    return signal.sosfilt(sos, x)


def periodic_noise(rng, n, lo, hi):
    """Band-limited noise that repeats seamlessly every n samples."""
    spec = np.fft.rfft(rng.standard_normal(n))
    f = np.fft.rfftfreq(n, 1 / SR)
    shape = 1 / (1 + (lo / np.maximum(f, 1)) ** 4) / (1 + (f / hi) ** 4)
    x = np.fft.irfft(spec * shape, n)
    return x / np.max(np.abs(x))


def syn_pop(p, rng):
    n = int(p["dur"] * SR)
    ph = glide(p["f0"], p["f1"], n)
    t = np.arange(n) / SR
    x = (np.sin(ph) + 0.25 * np.sin(2 * ph)) * np.exp(-t / (p["dur"] / 4))
    return x * env_adsr(n, 0.004, 0.02)


def syn_whoop(p, rng):
    n = int(p["dur"] * SR)
    ph = glide(p["f0"], p["f1"], n)
    x = np.sin(ph) + 0.2 * np.sin(2 * ph)
    return x * np.sin(np.linspace(0, np.pi, n)) ** 1.5


def clap_one(rng):
    n = int(0.09 * SR)
    t = np.arange(n) / SR
    burst = np.zeros(n)
    for k in range(3):  # a real clap is a few quick reflections
        s = int((0.0 + 0.008 * k + rng.uniform(0, 0.002)) * SR)
        burst[s:] += np.exp(-(t[: n - s]) / 0.004) * (0.6 if k < 2 else 1)
    tail = np.exp(-t / 0.028)
    noise = rng.standard_normal(n)
    x = bandpass(noise, 900 + rng.uniform(-150, 150), 3200) * (burst + tail)
    return x * env_adsr(n, 0.0015, 0.01)


def syn_clap(p, rng):
    n = int(p["dur"] * SR)
    out = np.zeros(n + SR)
    for _ in range(int(p["clappers"])):
        rate = rng.uniform(4.2, 5.6)
        t = rng.uniform(0, 0.08)
        while t < p["dur"] - 0.15:
            c = clap_one(rng) * rng.uniform(0.5, 1.0)
            s = int(t * SR)
            out[s:s + len(c)] += c
            t += 1 / rate + rng.uniform(-0.02, 0.02)
    out = out[:n]
    return out * env_adsr(n, 0.005, 0.6)


def syn_ringback(p, rng):
    n = int(p["dur"] * SR)
    t = np.arange(n) / SR
    x = np.sin(2 * np.pi * 440 * t) + np.sin(2 * np.pi * 480 * t)
    return x * env_adsr(n, 0.03, 0.08)


def beep(f0, f1, dur, decay=None):
    n = int(dur * SR)
    ph = glide(f0, f1, n)
    x = np.sin(ph) + 0.15 * np.sin(3 * ph)
    if decay:
        x *= np.exp(-np.arange(n) / SR / decay)
    return x * env_adsr(n, 0.005, 0.03)


def click(rng, dur=0.02):
    n = int(dur * SR)
    x = bandpass(rng.standard_normal(n), 1500, 6000)
    return 0.5 * x * np.exp(-np.arange(n) / SR / 0.004) * env_adsr(n, 0.001, 0.005)


def place(parts, total):
    out = np.zeros(int(total * SR))
    for at, x in parts:
        s = int(at * SR)
        out[s:s + len(x)] += x[: len(out) - s]
    return out


def syn_pickup(p, rng):
    return place([(0.0, click(rng)), (0.05, beep(520, 540, 0.14, 0.12)),
                  (0.2, beep(780, 800, 0.26, 0.14))], p["dur"])


def syn_hangup(p, rng):
    return place([(0.0, beep(700, 680, 0.13, 0.1)),
                  (0.16, beep(470, 450, 0.22, 0.12)),
                  (0.4, click(rng))], p["dur"])


def band_sweep(noise, f_from, f_to):
    """Noise through a band that slides from f_from to f_to Hz: filtered in short
    overlapping frames, each centred a little further along."""
    n = len(noise)
    x = np.zeros(n)
    frame = 512
    win = np.hanning(2 * frame)
    centres = np.geomspace(f_from, f_to, n // frame + 2)
    for i, c in enumerate(centres[:-1]):
        s = i * frame
        seg = noise[s:s + 2 * frame]
        if len(seg) < 2 * frame:
            break
        x[s:s + 2 * frame] += bandpass(seg, c * 0.7, c * 1.4) * win
    return x


def syn_swoosh(p, rng):
    n = int(p["dur"] * SR)
    x = band_sweep(rng.standard_normal(n), 700, 5000)
    x /= np.max(np.abs(x))
    e = np.sin(np.linspace(0, np.pi, n)) ** 2
    pop = beep(600, 1300, 0.08, 0.03)
    return place([(0, x * e * 0.8), (p["dur"] - 0.09, pop * 0.6)], p["dur"])


def syn_flip(p, rng):
    n = int(p["dur"] * SR)
    x = bandpass(rng.standard_normal(n), 1800, 7000)
    e = np.exp(-((np.arange(n) / SR - 0.03) / 0.025) ** 2)
    thump = beep(180, 120, 0.06, 0.02) * 0.5
    return place([(0, x * e), (0.02, thump)], p["dur"]) * env_adsr(n, 0.002, 0.02)


def syn_brush(p, rng):
    # Crayon on paper: band noise, gently pulsed as the hand moves back and
    # forth. Noise and pulse both repeat exactly over the loop, so it loops
    # with no seam.
    n = int(p["dur"] * SR)
    strokes = int(p["strokes"])
    n -= n % strokes
    base = periodic_noise(rng, n, 900, 4500)
    grit = periodic_noise(rng, n, 3000, 9000)
    t = np.arange(n) / n
    pulse = 0.55 + 0.45 * np.sin(np.pi * strokes * t) ** 2
    flutter = 1 + 0.15 * np.sin(2 * np.pi * 7 * strokes * t)
    return (base + 0.35 * grit) * pulse * flutter


SYNTHS = {"pop": syn_pop, "whoop": syn_whoop, "clap": syn_clap,
          "ringback": syn_ringback, "pickup": syn_pickup,
          "hangup": syn_hangup, "swoosh": syn_swoosh, "flip": syn_flip,
          "brush": syn_brush}


def load_synth_plugins():
    """A game's own generators live in its folder's synths.py, with a SYNTHS dict, so adding
    a game's sounds touches its own files only. They reach the shared shaping helpers
    (env_adsr, glide, bandpass, SR...) as `import soundkit`."""
    import importlib.util
    sys.modules.setdefault("soundkit", sys.modules[__name__])
    files = []
    for unit in sources.units(os.path.join(HERE, "..", "..", "..")):
        path = unit.file("synths.py")
        if not path:
            continue
        spec = importlib.util.spec_from_file_location("synth_" + unit.name, path)
        mod = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(mod)
        for key, fn in mod.SYNTHS.items():
            if key in SYNTHS:
                raise SystemExit(f"sounds: synth {key} defined twice ({path})")
            SYNTHS[key] = fn
        files.append(path)
    return files


SYNTH_PLUGIN_FILES = load_synth_plugins()


def render_synth(entry, root, tmp):
    if entry.source not in SYNTHS:
        raise SystemExit(f"sounds: unknown synth {entry.source}")
    seed = zlib.crc32(entry.out.encode())
    return SYNTHS[entry.source](entry.params, np.random.default_rng(seed))


# ---------------------------------------------------------------- finishing
def measure(x, tmp):
    """Integrated loudness (LUFS) and true peak (dBTP) by ffmpeg's ebur128.
    Short sounds are padded with silence, which the gate ignores."""
    path = os.path.join(tmp, "m.wav")
    wavfile.write(path, SR, x.astype(np.float32))
    r = subprocess.run(["ffmpeg", "-nostdin", "-hide_banner", "-i", path,
                        "-af", "apad=pad_dur=0.5,ebur128=peak=true",
                        "-f", "null", "-"], capture_output=True, text=True)
    summary = r.stderr[r.stderr.rfind("Summary:"):]
    lufs = float(re.search(r"I:\s+(-?[\d.]+) LUFS", summary).group(1))
    peak = float(re.search(r"Peak:\s+(-?[\d.inf]+) dBFS", summary).group(1))
    return lufs, peak


from scipy.ndimage import minimum_filter1d


def limit(x, ceiling_db):
    """Look-ahead peak limiter: a smooth gain curve that dips just enough
    around each peak, so short transients are tamed without distortion."""
    ceiling = 10 ** (ceiling_db / 20)
    # Peaks between samples count too (the true peak is measured 4x oversampled): a click's
    # can stand well above its samples, and the final check would scale the whole sound down.
    up = np.abs(signal.resample_poly(x, 4, 1, axis=0))
    up = up.reshape(len(x), 4, -1).max(axis=(1, 2)) if x.ndim == 2 else up.reshape(len(x), 4).max(axis=1)
    mono = np.maximum(up, np.max(np.abs(x), axis=1) if x.ndim == 2 else np.abs(x))
    need = np.minimum(1.0, ceiling / np.maximum(mono, 1e-9))
    w = int(0.004 * SR) | 1
    held = minimum_filter1d(need, size=2 * w + 1, mode="nearest")
    kernel = np.hanning(w + 2)[1:-1]
    kernel /= kernel.sum()
    g = np.minimum(np.convolve(held, kernel, mode="same"), need)
    return x * (g[:, None] if x.ndim == 2 else g)


MAX_LIMIT_DB = 4.0  # at most this much peak reduction to reach the target
MAX_EXTRA_DB = 9.0  # a synth short of its target after that is raised this much more at most


def soft_clip(x, ceiling_db):
    """Rounds off what rises above two thirds of the ceiling (a tanh knee): a pop or a click is
    nearly all peak, which a limiter only turns down, while rounding its top adds loudness."""
    ceiling = 10 ** (ceiling_db / 20)
    knee = ceiling * 2 / 3
    a = np.abs(x)
    over = a > knee
    y = x.copy()
    y[over] = np.sign(x[over]) * (knee + (ceiling - knee) * np.tanh((a[over] - knee) / (ceiling - knee)))
    return y


def trim_tail(x, db=-55):
    """Drops the inaudible end of a decaying sound."""
    mono = np.max(np.abs(x), axis=1) if x.ndim == 2 else np.abs(x)
    idx = np.nonzero(mono > np.max(mono) * 10 ** (db / 20))[0]
    return x[: min(len(x), idx[-1] + int(0.02 * SR))]


def shape_ends(entry, x):
    if entry.loop:
        return x
    # Soft attack and clean end, so no sound starts or stops with a click.
    x = trim_tail(x)
    e = env_adsr(len(x), 0.003, 0.02)
    return x * (e[:, None] if x.ndim == 2 else e)


def finish(entry, x, tmp, ceiling=PEAK_LIMIT_DBTP):
    """Scales to the loudness target. Peaks that would cross the ceiling are
    limited, by up to MAX_LIMIT_DB; a synth needing more is soft-clipped."""
    lufs, peak = measure(x, tmp)
    # Loudness is gated at -70 LUFS, so a quiet render's faint tail only counts once it is
    # turned up: bring it near its target first, then measure what the gain must be.
    for _ in range(3):
        if abs(entry.lufs - lufs) < 0.1:
            break
        x = x * 10 ** ((entry.lufs - lufs) / 20)
        lufs, peak = measure(x, tmp)
    gain = entry.lufs - lufs
    if peak + gain <= ceiling:
        return x * 10 ** (gain / 20)
    gain = min(gain, ceiling - peak + MAX_LIMIT_DB)
    for _ in range(3):
        y = limit(x * 10 ** (gain / 20), ceiling - 0.3)
        l2, p2 = measure(y, tmp)
        short = entry.lufs - l2
        if short < 0.2 or gain >= ceiling - peak + MAX_LIMIT_DB:
            break
        gain = min(gain + short, ceiling - peak + MAX_LIMIT_DB)
    if entry.kind == "synth" and short > 0.3:
        # Still under its target (a hit or a mallet with one tall first peak): effects and
        # notes go through a soft clipper rather than stay quieter than the others. The
        # overtones it adds above the coder's band are cut before measuring, as the coder would.
        top = gain + MAX_EXTRA_DB
        for _ in range(6):
            gain = min(gain + short, top)
            y = limit(band_limit(entry, soft_clip(x * 10 ** (gain / 20), ceiling - 0.5)), ceiling - 0.3)
            l2, p2 = measure(y, tmp)
            short = entry.lufs - l2
            if abs(short) < 0.2 or gain >= top:
                break
    if p2 > ceiling:
        y = y * 10 ** ((ceiling - p2) / 20)
    return y


def encode_mp3(x, tmp):
    pcm = np.clip(np.round(x * 32767), -32768, 32767).astype(np.int16)
    wav = os.path.join(tmp, "final.wav")
    wavfile.write(wav, SR, pcm)
    mode, rate = ("j", "160") if x.ndim == 2 else ("m", "96")
    mp3 = os.path.join(tmp, "out.mp3")
    subprocess.run(["lame", "--quiet", "--noreplaygain", "-q", "2", "--cbr",
                    "-b", rate, "-m", mode, "--resample", "44.1", wav, mp3],
                   check=True)
    return mp3


def mp3_peak(mp3, tmp, channels):
    # Decoded in its own channels: a mono file spread to two would read 3 dB low.
    raw = subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-i", mp3,
                          "-f", "f32le", "-ac", str(channels), "-"], capture_output=True,
                         check=True).stdout
    y = np.frombuffer(raw, np.float32)
    return measure((y.reshape(-1, 2) if channels == 2 else y).astype(np.float64), tmp)[1]


def encode(entry, x, tmp, out):
    # MP3 coding can push peaks up a little: check the decoded file and
    # back off the gain if it crossed -1 dBTP.
    mp3 = encode_mp3(x, tmp)
    peak = mp3_peak(mp3, tmp, x.ndim)
    if peak > -1.2:
        mp3 = encode_mp3(x * 10 ** ((-1.2 - peak) / 20), tmp)
    os.replace(mp3, out)


RENDER = {"music": render_music, "speech": render_speech,
          "synth": render_synth}


def band_limit(entry, x):
    """Cuts what the MP3 coder drops anyway (above about 15 kHz mono, 16.5 kHz stereo) before the
    loudness is set: a sampled note with strong overtones up there was set to its target and
    then came out of the coder several LU quieter. A loop is filtered as one of its repeats."""
    from scipy.signal import butter, sosfiltfilt
    sos = butter(8, (16500 if x.ndim == 2 else 15000) / (SR / 2), output="sos")
    if not entry.loop:
        return sosfiltfilt(sos, x, axis=0)
    n = len(x)
    return sosfiltfilt(sos, np.concatenate([x, x, x]), axis=0)[n:2 * n]


def build_one(entry, root, out_dir):
    with tempfile.TemporaryDirectory() as tmp:
        x = shape_ends(entry, band_limit(entry, RENDER[entry.kind](entry, root, tmp)))
        y = finish(entry, x, tmp)
        if entry.kind == "synth":
            # A clipped click can overshoot in the coder: finish again under a lower ceiling,
            # so the loudness holds where backing off the gain would lose it.
            ceiling = PEAK_LIMIT_DBTP
            for _ in range(2):
                over = mp3_peak(encode_mp3(y, tmp), tmp, y.ndim) + 1.2
                if over <= 0:
                    break
                ceiling -= over + 0.1
                y = finish(entry, x, tmp, ceiling)
        encode(entry, y, tmp, os.path.join(out_dir, entry.out))
    return entry.out


def signature(entry, root):
    h = hashlib.sha256(entry.line.encode())
    files = [os.path.join(HERE, "build_sounds.py")] + SYNTH_PLUGIN_FILES
    if entry.kind == "music":
        files.append(sources.note_file(root, entry.unit, entry.source))
    if entry.kind == "speech":
        # Another voice, or the same one from other code, makes another clip.
        h.update(speech_voice().name.encode())
        files += [NEURAL_VOICE_SCRIPT, os.path.join(HERE, "voice_requirements.txt")]
    for f in files:
        h.update(open(f, "rb").read())
    return h.hexdigest()


def file_hash(path):
    return hashlib.sha256(open(path, "rb").read()).hexdigest()


VOICE_LIST = "Voices.txt"


def write_voice_list(entries, out_dir):
    """The spoken words' file names, one a line, so the game plays them at the listener's
    voice volume (rewritten only when it changes)."""
    text = "".join(e.out + "\n" for e in sorted(entries, key=lambda e: e.out) if e.kind == "speech")
    path = os.path.join(out_dir, VOICE_LIST)
    if not os.path.exists(path) or open(path, encoding="utf-8").read() != text:
        with open(path + ".tmp", "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(path + ".tmp", path)


def main():
    root = os.path.abspath(sys.argv[1])
    jobs = int(sys.argv[sys.argv.index("-j") + 1]) if "-j" in sys.argv \
        else os.cpu_count()
    force = "--force" in sys.argv
    out_dir = os.environ.get("ASSETS_DIR") or os.path.join(root, "assets")
    stamp_dir = os.path.join(root, "build/sounds")
    os.makedirs(out_dir, exist_ok=True)
    os.makedirs(stamp_dir, exist_ok=True)
    todo = []
    entries = read_tables(root)
    write_voice_list(entries, out_dir)
    if any(e.kind == "speech" for e in entries):
        print(f"sounds: speech by {speech_voice().name}")
    for e in entries:
        sig = signature(e, root)
        stamp = os.path.join(stamp_dir, e.out + ".sig")
        out = os.path.join(out_dir, e.out)
        # The stamp holds the recipe's hash and the output's hash, so an
        # edited recipe or a replaced or damaged output is rebuilt (and, for
        # speech, the voice's name, which the speech check reports).
        fresh = (os.path.exists(out) and os.path.exists(stamp) and
                 open(stamp).read().split()[:2] == [sig, file_hash(out)])
        if force or not fresh:
            todo.append((e, sig, stamp))
    if not todo:
        print("sounds: up to date")
        return
    failed = 0
    with cf.ProcessPoolExecutor(max_workers=jobs) as pool:
        futs = {pool.submit(build_one, e, root, out_dir): (e, sig, stamp)
                for e, sig, stamp in todo}
        for fut in cf.as_completed(futs):
            e, sig, stamp = futs[fut]
            try:
                fut.result()
            except (Exception, SystemExit) as err:  # report every failure, then fail
                failed += 1
                print(f"sounds: FAILED {e.out}: {err}", file=sys.stderr)
                continue
            with open(stamp, "w") as f:
                f.write(sig + " " + file_hash(os.path.join(out_dir, e.out))
                        + (" " + speech_voice().name if e.kind == "speech" else ""))
            print(f"sounds: built {e.out}")
    if failed:
        sys.exit(1)


if __name__ == "__main__":
    main()
