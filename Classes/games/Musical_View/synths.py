"""Instrument notes of the musical instruments game: single notes, strummed
chords and drum hits played by the General MIDI sound font, cut to start at
the onset.

Rows (all values are numbers, as the list format wants):
  gm_note  program=P note=MIDI [hold=S] [dur=S] [vel=V] [rev=R]
  gm_chord program=P n1=MIDI n2=... [strum=S] [hold=S] [dur=S] [vel=V]
  gm_drum  note=GM_PERCUSSION_KEY [dur=S] [vel=V]
`hold` is how long the key is held, `dur` the length kept (the decay after
the release included)."""
import os
import subprocess
import tempfile

import numpy as np
from scipy.io import wavfile

import soundkit

SR = soundkit.SR
DRUM_CHANNEL = 9


def _render(events, program, dur, rev):
    """events: (start_s, length_s, channel, note, velocity) at 60 bpm, so
    one beat is one second."""
    channels = {0: (program, 110, 64, rev), DRUM_CHANNEL: (0, 110, 64, rev)}
    with tempfile.TemporaryDirectory() as tmp:
        mid, wav = os.path.join(tmp, "in.mid"), os.path.join(tmp, "out.wav")
        soundkit.write_midi(mid, 60.0, channels, events, 1, dur, dur + 0.5)
        subprocess.run(["fluidsynth", "-ni", "-q", "-r", str(SR), "-g", "0.5",
                        "-O", "float", "-T", "wav", "-F", wav,
                        "-o", "synth.chorus.active=0", soundkit.SOUND_FONT, mid],
                       check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        _, data = wavfile.read(wav)
    x = data.astype(np.float64).mean(axis=1)
    return _from_onset(x)[: int(dur * SR)]


def _from_onset(x, db=-40.0, lead=0.002):
    """Drops the sound font's silent lead-in, keeping `lead` seconds before
    the first sample that reaches `db` below the peak: a tap must sound at
    once."""
    env = np.abs(x)
    above = np.nonzero(env > env.max() * 10 ** (db / 20))[0]
    if not len(above):
        raise ValueError("silent render")
    return x[max(0, above[0] - int(lead * SR)):]


def _velocity(p):
    return int(p.get("vel", 100))


def syn_gm_note(p, rng):
    hold = p.get("hold", 0.8)
    dur = p.get("dur", hold + 0.6)
    ev = [(0.0, hold, 0, int(p["note"]), _velocity(p))]
    return _render(ev, int(p["program"]), dur, int(p.get("rev", 24)))


def chord_notes(p):
    """The chord's MIDI notes n1, n2, ... in strum order (low string first)."""
    out, k = [], 1
    while f"n{k}" in p:
        out.append(int(p[f"n{k}"]))
        k += 1
    if not out:
        raise ValueError("a chord needs n1=...")
    return out


def syn_gm_chord(p, rng):
    notes = chord_notes(p)
    strum = p.get("strum", 0.025)
    hold = p.get("hold", 1.4)
    dur = p.get("dur", hold + 0.6)
    vel = _velocity(p)
    # A down-stroke: each string a little later and a little softer, as the
    # pick loses speed across the strings.
    ev = [(i * strum, hold - i * strum, 0, n, max(40, vel - 3 * i))
          for i, n in enumerate(notes)]
    return _render(ev, int(p["program"]), dur, int(p.get("rev", 24)))


def syn_gm_drum(p, rng):
    dur = p.get("dur", 0.8)
    ev = [(0.0, 0.1, DRUM_CHANNEL, int(p["note"]), _velocity(p))]
    return _render(ev, 0, dur, int(p.get("rev", 16)))


SYNTHS = {"gm_note": syn_gm_note, "gm_chord": syn_gm_chord,
          "gm_drum": syn_gm_drum}
