"""Sounds of the colour fill: the soft splat of a paint blob landing and the
cheerful wipe of the sponge sheet."""
import numpy as np

import soundkit as S


def _t(n):
    return np.arange(n) / S.SR


def paint_splat(p, rng):
    """A wet, round splat: a low body falling in pitch under a short band of noise,
    then a few small drips."""
    n = int(p["dur"] * S.SR)
    t = _t(n)
    body = np.sin(S.glide(p["f0"], p["f1"], n)) * np.exp(-t / 0.07)
    noise = S.bandpass(rng.standard_normal(n), 400, 2500) * np.exp(-t / 0.05)
    x = 0.9 * body + 0.5 * noise / (np.max(np.abs(noise)) + 1e-9)
    drips = []
    for i, at in enumerate((0.16, 0.27, 0.36)):
        m = int(0.06 * S.SR)
        tt = _t(m)
        drip = np.sin(S.glide(900 + 180 * i, 1500 + 200 * i, m)) * np.exp(-tt / 0.015)
        drips.append((at, drip * (0.35 - 0.08 * i)))
    y = S.place([(0, x)] + drips, p["dur"])
    return y / np.max(np.abs(y)) * S.env_adsr(n, 0.002, 0.05)


def wipe(p, rng):
    """A sponge sweeping down: a band of noise sliding from bright to soft, with a
    rising three-note sparkle on top so it sounds cheerful."""
    n = int(p["dur"] * S.SR)
    x = S.band_sweep(rng.standard_normal(n), 4000, 900)
    x /= np.max(np.abs(x)) + 1e-9
    x *= np.sin(np.linspace(0, np.pi, n)) ** 1.5
    notes = []
    for i, f in enumerate((784.0, 988.0, 1319.0)):
        m = int(0.18 * S.SR)
        tt = _t(m)
        tone = (np.sin(2 * np.pi * f * tt) + 0.3 * np.sin(4 * np.pi * f * tt)) * np.exp(-tt / 0.06)
        notes.append((0.08 + 0.11 * i, tone * 0.5))
    y = S.place([(0, 0.7 * x)] + notes, p["dur"])
    return y / np.max(np.abs(y)) * S.env_adsr(n, 0.004, 0.06)


SYNTHS = {"paint_splat": paint_splat, "wipe": wipe}
