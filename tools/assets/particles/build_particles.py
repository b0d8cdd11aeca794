#!/usr/bin/python3
"""Builds particle description files (XML property lists) and their textures.

Sources: one KEY = VALUE file per effect (NAME.txt gives NAME.plist) in the
particles/ folder of the unit that uses it (a game's, or the kit's for shared
ones), and the kit's particles/textures.txt. Keys left out take the defaults
below, so every file carries the full key set a particle loader expects.
Usage: build_particles.py ROOT OUT_DIR [--check]
"""
import math, os, struct, sys, zlib
import xml.etree.ElementTree as ET

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import sources  # noqa: E402

INT_KEYS = {"maxParticles", "emitterType", "blendFuncSource",
            "blendFuncDestination", "blendAdditive"}
STRING_KEYS = {"textureFileName", "configName"}
DEFAULTS = {
    "configName": "", "textureFileName": "Particle_Soft_Dot.png",
    "emitterType": 0, "maxParticles": 50, "duration": 0.5,
    "angle": 90, "angleVariance": 0, "speed": 0, "speedVariance": 0,
    "gravityx": 0, "gravityy": 0,
    "sourcePositionx": 0, "sourcePositiony": 0,
    "sourcePositionVariancex": 0, "sourcePositionVariancey": 0,
    "particleLifespan": 1, "particleLifespanVariance": 0,
    "startParticleSize": 16, "startParticleSizeVariance": 0,
    "finishParticleSize": 16, "finishParticleSizeVariance": 0,
    "rotationStart": 0, "rotationStartVariance": 0,
    "rotationEnd": 0, "rotationEndVariance": 0,
    "radialAcceleration": 0, "radialAccelVariance": 0,
    "tangentialAcceleration": 0, "tangentialAccelVariance": 0,
    "maxRadius": 0, "maxRadiusVariance": 0, "minRadius": 0,
    "minRadiusVariance": 0, "rotatePerSecond": 0,
    "rotatePerSecondVariance": 0,
    "blendFuncSource": 770, "blendFuncDestination": 771, "blendAdditive": 0,
}
for part in ("start", "finish"):
    for ch in ("Red", "Green", "Blue", "Alpha"):
        DEFAULTS[f"{part}Color{ch}"] = 1
        DEFAULTS[f"{part}ColorVariance{ch}"] = 0
REQUIRED = set(DEFAULTS) | {"emissionRate"}


def read_params(path):
    params = {}
    for n, raw in enumerate(open(path, encoding="utf-8"), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        if "=" not in line:
            sys.exit(f"{path}:{n}: expected KEY = VALUE")
        key, value = (s.strip() for s in line.split("=", 1))
        if key not in REQUIRED:
            sys.exit(f"{path}:{n}: unknown key {key!r}")
        params[key] = value if key in STRING_KEYS else float(value)
    return params


def plist_xml(params):
    merged = dict(DEFAULTS)
    merged.update(params)
    merged.setdefault("emissionRate",
                      merged["maxParticles"] / merged["particleLifespan"])
    # -1 is the loaders' "endless"; anything else must end by itself.
    if merged["duration"] <= 0 and merged["duration"] != -1:
        sys.exit("particles: duration must be > 0 (or -1 for endless)")
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<plist version="1.0">', "<dict>"]
    for key in sorted(merged):
        value = merged[key]
        lines.append(f"\t<key>{key}</key>")
        if key in STRING_KEYS:
            lines.append(f"\t<string>{value}</string>")
        elif key in INT_KEYS:
            lines.append(f"\t<integer>{int(round(value))}</integer>")
        else:
            lines.append(f"\t<real>{float(value):.6g}</real>")
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines)


def png_bytes(rgba):
    h, w, _ = rgba.shape
    raw = b"".join(b"\x00" + rgba[y].tobytes() for y in range(h))
    def chunk(tag, data):
        return (struct.pack(">I", len(data)) + tag + data +
                struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def texture(shape, w, h):
    ss = 4  # supersampling for smooth edges
    ys, xs = np.mgrid[0:h * ss, 0:w * ss]
    x = (xs + 0.5) / ss - w / 2
    y = (ys + 0.5) / ss - h / 2
    r = np.hypot(x, y)
    if shape == "dot":
        alpha = np.clip(1 - r / (w / 2), 0, 1) ** 1.6
    elif shape == "star":
        # Five-point star: boundary radius varies with the angle.
        ang = np.arctan2(-y, x) - math.pi / 2
        k = np.cos(5 * ang)
        outer, inner = w * 0.48, w * 0.22
        edge = inner + (outer - inner) * ((k + 1) / 2) ** 2.2
        alpha = np.clip((edge - r) / 1.5 + 0.5, 0, 1)
        alpha = np.maximum(alpha, np.clip(1 - r / (w * 0.3), 0, 1) ** 2)
    elif shape == "confetti":
        hw, hh, rad = w * 0.44, w * 0.22, 2.0
        dx = np.maximum(np.abs(x) - (hw - rad), 0)
        dy = np.maximum(np.abs(y) - (hh - rad), 0)
        alpha = np.clip(rad - np.hypot(dx, dy) + 0.5, 0, 1)
    else:
        sys.exit(f"particles: unknown texture shape {shape!r}")
    alpha = alpha.reshape(h, ss, w, ss).mean(axis=(1, 3))
    rgba = np.zeros((h, w, 4), np.uint8)
    rgba[..., :3] = 255
    rgba[..., 3] = np.round(alpha * 255).astype(np.uint8)
    return png_bytes(rgba)


def write_if_changed(path, data):
    if isinstance(data, str):
        data = data.encode("utf-8")
    if os.path.exists(path) and open(path, "rb").read() == data:
        return False
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)
    return True


def check(path):
    """Parses a built plist and verifies it carries every key."""
    root = ET.parse(path).getroot()
    d = root.find("dict")
    if root.tag != "plist" or d is None:
        return "not a <plist><dict>"
    keys = [k.text for k in d.findall("key")]
    missing = REQUIRED - set(keys)
    if missing:
        return "missing keys " + ", ".join(sorted(missing))
    vals = dict(zip(keys, [v.text for v in list(d) if v.tag != "key"]))
    if float(vals["duration"]) <= 0:
        return "endless (duration <= 0)"
    return "ok duration %s s, %s particles, texture %s" % (
        vals["duration"], vals["maxParticles"], vals["textureFileName"])


def effect_sources(root):
    """{NAME.txt: path} over every unit's particles/; a name in two units is an error."""
    found = {}
    for folder in sources.particle_folders(root):
        for name in os.listdir(folder):
            if name.endswith(".txt") and name != "textures.txt":
                if name in found:
                    sys.exit(f"particles: {name} is in {found[name]} and {folder}")
                found[name] = os.path.join(folder, name)
    return dict(sorted(found.items()))


def main():
    root, out = sys.argv[1], sys.argv[2]
    effects = effect_sources(root)
    if "--check" in sys.argv[3:]:
        bad = 0
        for name in effects:
            plist = os.path.join(out, name[:-4] + ".plist")
            result = check(plist)
            bad += not result.startswith("ok")
            print(f"{os.path.basename(plist)}: {result}")
        sys.exit(1 if bad else 0)
    textures, built = {}, 0
    for raw in open(os.path.join(sources.kit(root).path, "particles", "textures.txt"), encoding="utf-8"):
        line = raw.split("#", 1)[0].strip()
        if line:
            name, shape, size = (s.strip() for s in line.split("|"))
            w, h = (int(v) for v in size.split("x"))
            textures[name] = (shape, w, h)
            if write_if_changed(os.path.join(out, name), texture(shape, w, h)):
                built += 1
                print(f"particles: built {name}")
    for name, path in effects.items():
        params = read_params(path)
        tex = params.get("textureFileName", DEFAULTS["textureFileName"])
        if tex not in textures:
            sys.exit(f"particles: {name} uses unknown texture {tex}")
        target = os.path.join(out, name[:-4] + ".plist")
        if write_if_changed(target, plist_xml(params)):
            built += 1
            print(f"particles: built {os.path.basename(target)}")
    if not built:
        print("particles: up to date")


if __name__ == "__main__":
    main()
