"""The animal jump's hammer: a wooden knock, a low body and a short click."""
import numpy as np
import soundkit as S


def hammer(p, rng):
    n = int(p["dur"] * S.SR)
    t = np.arange(n) / S.SR
    body = np.sin(S.glide(260, 120, n)) * np.exp(-t / 0.06)
    wood = S.bandpass(rng.standard_normal(n), 600, 2500) * np.exp(-t / 0.012)
    x = body + 0.7 * wood
    return x / np.max(np.abs(x)) * S.env_adsr(n, 0.001, 0.04)


SYNTHS = {"hammer": hammer}
