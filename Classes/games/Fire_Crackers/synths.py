"""The fireworks' bursts: a low boom, a noise crack and a tail of crackles.
`crackles` sets how many sparks pop in the tail, `low` the boom's pitch."""
import numpy as np
import soundkit as S


def firework(p, rng):
    n = int(p["dur"] * S.SR)
    t = np.arange(n) / S.SR
    boom = np.sin(S.glide(p.get("low", 90) * 1.6, p.get("low", 90), n)) * np.exp(-t / 0.3)
    crack = S.bandpass(rng.standard_normal(n), 300, 5000) * np.exp(-t / 0.09)
    parts = [(0.0, boom + 0.8 * crack)]
    for _ in range(int(p.get("crackles", 12))):
        at = 0.12 + rng.random() * (p["dur"] - 0.3)
        parts.append((at, (0.25 + 0.25 * rng.random()) * S.click(rng, 0.03) / 0.5))
    x = S.place(parts, p["dur"])
    return x / np.max(np.abs(x)) * S.env_adsr(n, 0.002, 0.15)


SYNTHS = {"firework": firework}
