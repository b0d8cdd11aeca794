#!/usr/bin/python3
"""Checks that every tuned note of the sound lists sounds at its note: rows
`gm_note` (one note, `note=MIDI`) and `gm_chord` (`n1=`, `n2=`, ... MIDI).
Prints one line per file with the error in cents and fails when any note is
more than LIMIT_CENTS off.

Single notes are measured with aubio's pitch detector (Debian aubio-tools)
over the sustained part, median of its frames. Piano and xylophone are
inharmonic (their upper partials run sharp or, for bars, far from the
harmonic series), so a periodicity detector reads them tens of cents off;
for them the harmonic-comb detector, which locks on the fundamental, is the
right one. Chords are checked note by note: the spectral peak nearest each
chord note's fundamental, over the first second, which must stand clear of the
spectrum around it.
Usage: check_pitch.py ROOT"""
import concurrent.futures as cf
import os
import subprocess
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from build_sounds import SR, read_tables  # noqa: E402

LIMIT_CENTS = 15.0
# A chord note's spectral peak stands this far above the spectrum within a semitone of it;
# sounding notes measure 17 dB or more, absent ones under 10.
MIN_PROMINENCE_DB = 13.0
# GM program -> aubio method; yin for the harmonic instruments.
COMB_PROGRAMS = {0, 13}
WINDOW = (0.04, 0.4)  # seconds after the onset: past the strike, while it sounds


def cents(f, target):
    return 1200 * np.log2(f / target)


def midi_hz(n):
    return 440.0 * 2 ** ((n - 69) / 12)


def aubio_pitch(path, method):
    out = subprocess.run(["aubiopitch", "-i", path, "-p", method, "-B", "4096",
                          "-H", "512"], capture_output=True, text=True,
                         check=True).stdout
    frames = [tuple(map(float, line.split())) for line in out.splitlines() if line.strip()]
    voiced = [hz for t, hz in frames if WINDOW[0] < t < WINDOW[1] and hz > 0]
    if not voiced:
        raise ValueError("no pitch found")
    return float(np.median(voiced))


def decode(path):
    raw = subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-i", path, "-f", "f32le",
                          "-ac", "1", "-ar", str(SR), "-"], capture_output=True,
                         check=True).stdout
    return np.frombuffer(raw, np.float32).astype(np.float64)


def peak_near(spectrum, freqs, target):
    """Frequency of the strongest bin within half a semitone of target,
    refined by a parabola through the log magnitudes (half a semitone keeps
    the other strings' overtones a semitone away out of it), and how far, in
    dB, it stands above the median spectrum within a semitone."""
    band = (freqs > target * 2 ** (-1 / 24)) & (freqs < target * 2 ** (1 / 24))
    i = int(np.argmax(np.where(band, spectrum, 0)))
    a, b, c = np.log(spectrum[i - 1:i + 2] + 1e-12)
    shift = 0.5 * (a - c) / (a - 2 * b + c)
    around = (freqs > target * 2 ** (-1 / 12)) & (freqs < target * 2 ** (1 / 12))
    prominence = 20 * np.log10(spectrum[i] / np.median(spectrum[around]))
    return (i + shift) * (freqs[1] - freqs[0]), prominence


def chord_errors(path, notes):
    """Cents error of each chord note; a note without a clear peak of its own counts as
    missing (infinitely off). A wrong note that falls on another string's overtone cannot be
    told apart this way."""
    x = decode(path)[int(0.08 * SR):int(1.0 * SR)]
    size = 1 << 20
    spectrum = np.abs(np.fft.rfft(x * np.hanning(len(x)), size))
    freqs = np.fft.rfftfreq(size, 1 / SR)
    errors = []
    for n in notes:
        f, prominence = peak_near(spectrum, freqs, midi_hz(n))
        errors.append(cents(f, midi_hz(n)) if prominence >= MIN_PROMINENCE_DB else float("inf"))
    return errors


def measure(e, assets):
    """(entry, what, cent errors) or (entry, None, error text)."""
    path = os.path.join(assets, e.out)
    try:
        if e.source == "gm_note":
            note = int(e.params["note"])
            method = "fcomb" if int(e.params["program"]) in COMB_PROGRAMS else "yin"
            return e, f"note {note} ({method})", [cents(aubio_pitch(path, method), midi_hz(note))]
        notes, k = [], 1
        while f"n{k}" in e.params:
            notes.append(int(e.params[f"n{k}"]))
            k += 1
        return e, "chord " + " ".join(str(n) for n in notes), chord_errors(path, notes)
    except (OSError, ValueError, subprocess.CalledProcessError) as err:
        return e, None, str(err)


def main():
    root = sys.argv[1]
    assets = os.environ.get("ASSETS_DIR") or os.path.join(root, "assets")
    tuned = [e for e in read_tables(root)
             if e.kind == "synth" and e.source in ("gm_note", "gm_chord")]
    with cf.ThreadPoolExecutor(max_workers=int(os.environ.get("JOBS") or os.cpu_count())) as pool:
        results = list(pool.map(lambda e: measure(e, assets), tuned))
    bad = 0
    for e, what, errs in results:
        if what is None:
            print(f"pitch: {e.out}: cannot measure: {errs}")
            bad += 1
            continue
        worst = max(errs, key=abs)
        verdict = "ok" if abs(worst) <= LIMIT_CENTS else "OUT OF TUNE"
        bad += verdict != "ok"
        detail = " ".join(f"{c:+.1f}" if np.isfinite(c) else "missing" for c in errs)
        print(f"pitch: {e.out:24} {what:28} cents {detail}  {verdict}")
    print(f"pitch: {len(results)} tuned files checked, {bad} failed (limit {LIMIT_CENTS:g} cents)")
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
