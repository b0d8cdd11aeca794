"""The egg surprise's cracks: a shell ticking and snapping, more of it at each
stage. `stage` 1..4 sets how many snaps there are, how crunchy they are and
how long it lasts; the fourth ends in a hollow pop as the egg opens."""
import numpy as np
import soundkit as S


def egg_crack(p, rng):
    stage = int(p["stage"])
    dur = float(p["dur"])
    n = int(dur * S.SR)
    t = np.arange(n) / S.SR
    parts = []
    snaps = 2 + 3 * stage
    for k in range(snaps):
        at = 0.005 + (dur * 0.55) * (k / snaps) ** 1.3 + 0.01 * rng.random()
        length = 0.018 + 0.006 * stage * rng.random()
        m = int(length * S.SR)
        x = S.bandpass(rng.standard_normal(m), 1800 - 150 * stage, 7000)
        x *= np.exp(-np.arange(m) / S.SR / (0.004 + 0.0015 * stage))
        parts.append((at, (0.5 + 0.5 * rng.random()) * x))
    # a body under the snaps: the shell giving way, deeper as it breaks
    body = S.bandpass(rng.standard_normal(n), 400, 2500) * np.exp(-t / (0.02 + 0.015 * stage))
    parts.append((0.0, (0.15 + 0.1 * stage) * body))
    if stage >= 4:
        m = int(0.12 * S.SR)
        pop = np.sin(S.glide(520, 260, m)) * np.exp(-np.arange(m) / S.SR / 0.04)
        parts.append((dur * 0.55, 0.8 * pop))
    x = S.place(parts, dur)
    return x / np.max(np.abs(x)) * S.env_adsr(n, 0.001, 0.03)


SYNTHS = {"egg_crack": egg_crack}
