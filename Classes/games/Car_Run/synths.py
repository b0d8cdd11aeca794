"""The car run's sounds: a soft engine hum that loops with no seam, a coin
chime, a gentle cartoon bump for a crash and a friendly two-note horn."""
import numpy as np
import soundkit as S


def engine_loop(p, rng):
    # Every part repeats a whole number of times over the loop, so its end flows into its start.
    n = int(round(p["dur"] * S.SR))
    t = np.arange(n) / S.SR
    cycles = lambda f: round(f * n / S.SR) * S.SR / n   # nearest frequency that fits the loop
    f0 = cycles(p["f0"])
    hum = sum(a * np.sin(2 * np.pi * f0 * k * t) for k, a in ((1, 1.0), (2, 0.55), (3, 0.3), (4, 0.15)))
    throb = 0.75 + 0.25 * np.sin(2 * np.pi * cycles(p["beat"]) * t)   # the cylinders' beat
    rumble = S.periodic_noise(rng, n, 60, 400)
    return (hum * throb + 0.25 * rumble) / 2.2


def coin_chime(p, rng):
    def bell(f, dur):
        m = int(dur * S.SR)
        tt = np.arange(m) / S.SR
        x = np.sin(2 * np.pi * f * tt) + 0.3 * np.sin(2 * np.pi * 2 * f * tt) + 0.12 * np.sin(2 * np.pi * 3 * f * tt)
        return x * np.exp(-tt / 0.12) * S.env_adsr(m, 0.002, 0.02)
    return S.place([(0.0, bell(p["f0"], 0.14)), (0.08, bell(p["f1"], p["dur"] - 0.08))], p["dur"])


def soft_bump(p, rng):
    # A low, round thud and a short springy wobble: a cartoon bump, nothing that frightens.
    n = int(p["dur"] * S.SR)
    t = np.arange(n) / S.SR
    thud = np.sin(S.glide(150, 55, n)) * np.exp(-t / 0.09)
    wob_f = 240 * (1 + 0.18 * np.sin(2 * np.pi * 11 * t)) * np.exp(-t / 0.5)
    wobble = np.sin(2 * np.pi * np.cumsum(wob_f) / S.SR) * np.exp(-t / 0.16) * 0.45
    puff = S.bandpass(rng.standard_normal(n), 200, 900) * np.exp(-t / 0.03) * 0.25
    x = thud + wobble + puff
    return x / np.max(np.abs(x)) * S.env_adsr(n, 0.004, 0.05)


def horn(p, rng):
    def toot(dur):
        m = int(dur * S.SR)
        tt = np.arange(m) / S.SR
        x = np.zeros(m)
        for f in (p["f0"], p["f0"] * 1.26):          # a major third: bright, friendly
            for k, a in ((1, 1.0), (2, 0.35), (3, 0.18)):
                x += a * np.sin(2 * np.pi * f * k * tt)
        return np.tanh(1.5 * x) * S.env_adsr(m, 0.01, 0.04)
    return S.place([(0.0, toot(0.14)), (0.2, toot(0.22))], p["dur"])


SYNTHS = {"car_engine_loop": engine_loop, "car_coin_chime": coin_chime, "car_soft_bump": soft_bump,
          "car_horn": horn}
