"""The blade of the fruit cut: two quick soft swishes (across, then down) each ending in a
light chop, never sharp or scary."""
import numpy as np

import soundkit as S


def knife(p, rng):
    n = int(p["dur"] * S.SR)
    parts = []
    for k, at in enumerate((0.0, p["gap"])):
        m = int(0.13 * S.SR)
        t = np.arange(m) / S.SR
        noise = rng.standard_normal(m)
        # A band of air rising in pitch: the blade going through.
        lo = 1500 + 700 * k
        swish = S.bandpass(noise, lo, lo * 3.2) * np.sin(np.pi * t / t[-1]) ** 2
        chop = np.sin(S.glide(520 - 60 * k, 240, m)) * np.exp(-np.maximum(t - 0.09, 0) / 0.02) * (t > 0.09)
        parts.append((at, 0.7 * swish / (np.max(np.abs(swish)) + 1e-9) + 0.45 * chop))
    return S.place(parts, p["dur"])


SYNTHS = {"fruit_knife": knife}
