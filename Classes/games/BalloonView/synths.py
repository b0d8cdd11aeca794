"""The balloon game's pop: a bright burst of noise over a short low thump."""
import numpy as np
import soundkit as S


def balloon_pop(p, rng):
    n = int(p["dur"] * S.SR)
    t = np.arange(n) / S.SR
    burst = S.bandpass(rng.standard_normal(n), 900, 7000) * np.exp(-t / 0.035)
    thump = np.sin(2 * np.pi * 150 * t) * np.exp(-t / 0.05)
    x = burst + 0.6 * thump
    return x / np.max(np.abs(x)) * S.env_adsr(n, 0.001, 0.03)


SYNTHS = {"balloon_pop": balloon_pop}
