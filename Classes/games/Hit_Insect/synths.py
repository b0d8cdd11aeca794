"""Squash sounds of the insect game: short, funny, cartoon-soft (a squish,
a spring boing, a rubber squeak, a plop), never wet or crunchy."""
import numpy as np

import soundkit as S


def _t(n):
    return np.arange(n) / S.SR


def squish(p, rng):
    """A soft squeeze: a vowel-like band of noise sliding down, on a round thump."""
    n = int(p["dur"] * S.SR)
    t = _t(n)
    noise = rng.standard_normal(n)
    centre = p["f0"] * (p["f1"] / p["f0"]) ** (t / p["dur"])
    x = np.zeros(n)
    frame = 256
    win = np.hanning(2 * frame)
    for s in range(0, n - 2 * frame, frame):
        c = centre[s]
        x[s:s + 2 * frame] += S.bandpass(noise[s:s + 2 * frame], c * 0.75, c * 1.3) * win
    x /= np.max(np.abs(x)) + 1e-9
    body = x * np.exp(-t / (p["dur"] / 1.6))
    thump = np.sin(S.glide(180, 90, n)) * np.exp(-t / 0.04)
    return (0.8 * body + 0.25 * thump) * S.env_adsr(n, 0.003, 0.04)


def boing(p, rng):
    """A cartoon spring: a tone wobbling fast around a falling pitch."""
    n = int(p["dur"] * S.SR)
    t = _t(n)
    base = p["f0"] * (p["f1"] / p["f0"]) ** (t / p["dur"])
    wobble = 1 + 0.18 * np.sin(2 * np.pi * p["rate"] * t) * np.exp(-t / (p["dur"] / 2))
    ph = 2 * np.pi * np.cumsum(base * wobble) / S.SR
    x = np.sin(ph) + 0.3 * np.sin(2 * ph)
    return x * np.exp(-t / (p["dur"] / 2.5)) * S.env_adsr(n, 0.004, 0.05)


def squeak(p, rng):
    """A rubber toy pressed flat: two quick squeaks gliding up."""
    parts = []
    for k, at in enumerate((0.0, p["gap"])):
        d = 0.12 if k == 0 else 0.16
        m = int(d * S.SR)
        ph = S.glide(p["f0"] * (1 + 0.12 * k), p["f1"] * (1 + 0.12 * k), m)
        tone = np.sin(ph) + 0.35 * np.sin(2 * ph) + 0.15 * np.sin(3 * ph)
        parts.append((at, tone * np.sin(np.linspace(0, np.pi, m)) ** 0.7))
    return S.place(parts, p["dur"])


def plop(p, rng):
    """A plop: a short rising bubble tone after a soft tap."""
    n = int(p["dur"] * S.SR)
    t = _t(n)
    bubble = np.sin(S.glide(p["f0"], p["f1"], n)) * np.exp(-t / (p["dur"] / 3.5))
    tap = S.bandpass(rng.standard_normal(n), 300, 1500) * np.exp(-t / 0.01)
    return (bubble + 0.3 * tap) * S.env_adsr(n, 0.002, 0.04)


SYNTHS = {"insect_squish": squish, "insect_boing": boing, "insect_squeak": squeak, "insect_plop": plop}
