"""Vehicle sounds: each vehicle's own seamless loop (engines, a propeller, waves and a motor, a
bicycle bell, two sirens, a train), and the typing clicks of a name being written.

Every loop repeats exactly over its length: tones are snapped to whole cycles per loop, noise
comes from soundkit.periodic_noise, and rhythms divide the loop evenly."""
import numpy as np

import soundkit as S


def _n(p):
    return int(round(p["dur"] * S.SR))


def _snap(f, dur):
    """The nearest frequency with a whole number of cycles in dur."""
    return max(1, round(f * dur)) / dur


def _pulses(n, count, width, shape=2.0):
    """`count` evenly spaced soft bumps per loop (0..1), each `width` of its period."""
    ph = (np.arange(n) * count / n) % 1.0
    return np.where(ph < width, np.sin(np.pi * ph / width) ** shape, 0.0)


def engine(p, rng):
    """A motor: a low buzz whose loudness throbs with the firing of the cylinders."""
    n, dur = _n(p), p["dur"]
    t = np.arange(n) / S.SR
    f = _snap(p["f0"], dur)
    ph = 2 * np.pi * f * t
    tone = np.sign(np.sin(ph)) * 0.35 + np.sin(ph) * 0.5 + 0.25 * np.sin(2 * ph) + 0.12 * np.sin(3 * ph)
    tone = S.bandpass(np.tile(tone, 2), 40, p.get("hi", 1800))[n:]       # filtered as if looping
    beats = max(1, round(p["rate"] * dur))
    throb = 0.45 + 0.55 * _pulses(n, beats, 0.55, 1.5)
    rumble = S.periodic_noise(rng, n, 60, 400) * 0.25
    return (tone * throb + rumble * throb) * 0.8


def propeller(p, rng):
    """An aeroplane: a steady engine drone with the whirr of the blades."""
    n, dur = _n(p), p["dur"]
    t = np.arange(n) / S.SR
    f = _snap(p["f0"], dur)
    drone = np.sin(2 * np.pi * f * t) + 0.5 * np.sin(4 * np.pi * f * t) + 0.25 * np.sin(6 * np.pi * f * t)
    blades = max(1, round(p["rate"] * dur))
    whirr = S.periodic_noise(rng, n, 300, 2500) * (0.3 + 0.7 * _pulses(n, blades, 0.6))
    return 0.45 * drone + 0.45 * whirr


def waves(p, rng):
    """A boat: slow waves washing over a soft chugging motor."""
    n, dur = _n(p), p["dur"]
    swells = max(1, round(dur / 2.0))
    wash = S.periodic_noise(rng, n, 150, 3000) * (0.15 + 0.85 * _pulses(n, swells, 0.9, 1.2))
    chug = S.periodic_noise(rng, n, 60, 300) * (0.3 + 0.7 * _pulses(n, max(1, round(p["rate"] * dur)), 0.4))
    return 0.6 * wash + 0.5 * chug


def bell(p, rng):
    """A bicycle: a pedalling tick and a ting-ting of the bell once a loop."""
    n, dur = _n(p), p["dur"]
    x = np.zeros(n)
    for at in (0.2, 0.42):
        m = int(0.9 * S.SR)
        tt = np.arange(m) / S.SR
        ring = sum(a * np.sin(2 * np.pi * p["f0"] * k * tt) for k, a in ((1, 1.0), (2.76, 0.4), (5.4, 0.2)))
        ring *= np.exp(-tt / 0.25)
        s = int(at * S.SR)
        x[s:s + m] += ring[: n - s] * 0.7
    clicks = S.bandpass(rng.standard_normal(n), 2000, 6000) * _pulses(n, max(1, round(p["rate"] * dur)), 0.05, 1)
    return x + 0.25 * clicks


def siren(p, rng):
    """An ambulance (wail: a smooth glide up and down) or a police car (two-tone, hi-lo)."""
    n, dur = _n(p), p["dur"]
    t = np.arange(n) / S.SR
    cycles = max(1, round(p["rate"] * dur))
    ph = (t * cycles / dur) % 1.0
    if p.get("two_tone", 0):
        f = np.where(ph < 0.5, p["f1"], p["f0"])
        # Round the steps a little so they do not click.
        k = np.ones(int(0.01 * S.SR)) / int(0.01 * S.SR)
        f = np.convolve(np.concatenate([f[-len(k):], f, f[:len(k)]]), k, "same")[len(k):-len(k)]
    else:
        f = p["f0"] + (p["f1"] - p["f0"]) * (0.5 - 0.5 * np.cos(2 * np.pi * ph))
    # Phase 0 at the first sample; the sample after the last (the loop's first again) must come
    # out at a whole number of cycles, so trim the phase to that.
    phase = 2 * np.pi * np.concatenate([[0.0], np.cumsum(f[1:])]) / S.SR
    total = phase[-1] + 2 * np.pi * f[0] / S.SR
    phase *= (2 * np.pi * round(total / (2 * np.pi))) / total
    tone = np.sin(phase) + 0.35 * np.sin(2 * phase) + 0.15 * np.sin(3 * phase)
    return 0.6 * tone


def train(p, rng):
    """A train: the chuff of steam in fours and the clack of the rails."""
    n, dur = _n(p), p["dur"]
    beats = max(1, round(p["rate"] * dur))
    ph = (np.arange(n) * beats / n) % 1.0
    accent = np.where((np.floor(np.arange(n) * beats / n) % 4) == 0, 1.0, 0.6)
    chuff = S.periodic_noise(rng, n, 200, 3500) * np.where(ph < 0.45, np.sin(np.pi * ph / 0.45) ** 1.5, 0) * accent
    clack = S.periodic_noise(rng, n, 800, 5000) * _pulses(n, beats * 2, 0.04, 1) * 0.6
    t = np.arange(n) / S.SR
    whistle_at, whistle_len = 0.2 * dur, 0.6
    w = (t >= whistle_at) & (t < whistle_at + whistle_len)
    tw = t - whistle_at
    env = np.where(w, np.sin(np.pi * np.clip(tw / whistle_len, 0, 1)) ** 0.5, 0)
    whistle = env * (np.sin(2 * np.pi * 740 * t) + 0.6 * np.sin(2 * np.pi * 880 * t))
    return 0.7 * chuff + clack + 0.25 * whistle


def typing(p, rng):
    """Typewriter keys: a short click every `step` s from `first` on."""
    n = _n(p)
    x = np.zeros(n)
    at = p["first"]
    k = 0
    while at < p["dur"] - 0.03:
        m = int(0.025 * S.SR)
        tt = np.arange(m) / S.SR
        pitch = 1 + 0.08 * ((k * 7) % 5 - 2) / 2
        click = S.bandpass(rng.standard_normal(m), 1800 * pitch, 6000) * np.exp(-tt / 0.004)
        knock = np.sin(2 * np.pi * 380 * pitch * tt) * np.exp(-tt / 0.008) * 0.5
        s = int(at * S.SR)
        x[s:s + m] += (click + knock)[: n - s]
        at += p["step"]
        k += 1
    return x


SYNTHS = {"veh_engine": engine, "veh_propeller": propeller, "veh_waves": waves, "veh_bell": bell,
          "veh_siren": siren, "veh_train": train, "type_clicks": typing}
