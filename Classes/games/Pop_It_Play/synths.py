"""The pop-it bubble: a soft, hollow pop, a quick rise in pitch like air
rushing into the dent, with a tiny click at the start."""
import numpy as np

import soundkit as S


def bubble_pop(p, rng):
    n = int(p["dur"] * S.SR)
    t = np.arange(n) / S.SR
    ph = S.glide(p["f0"], p["f1"], n)
    tone = (np.sin(ph) + 0.2 * np.sin(2 * ph)) * np.exp(-t / (p["dur"] / 3.5))
    click = S.bandpass(rng.standard_normal(n), 1500, 5000) * np.exp(-t / 0.004)
    x = tone + 0.25 * click / (np.max(np.abs(click)) + 1e-9)
    return x / np.max(np.abs(x)) * S.env_adsr(n, 0.001, 0.02)


SYNTHS = {"bubble_pop": bubble_pop}
