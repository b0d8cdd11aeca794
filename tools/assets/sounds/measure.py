#!/usr/bin/python3
"""Prints a table of every built sound: duration, integrated loudness,
true peak (ffmpeg ebur128 on the decoded MP3) and, for loops, the sample
jump from the last sample back to the first.
Usage: measure.py ROOT"""
import os, re, subprocess, sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from build_sounds import read_tables  # noqa: E402


def decode(path):
    raw = subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-i", path,
                          "-f", "f32le", "-ac", "1", "-"],
                         capture_output=True, check=True).stdout
    return np.frombuffer(raw, np.float32).astype(np.float64)


def loudness(path):
    r = subprocess.run(["ffmpeg", "-nostdin", "-hide_banner", "-i", path,
                        "-af", "apad=pad_dur=0.5,ebur128=peak=true",
                        "-f", "null", "-"], capture_output=True, text=True)
    s = r.stderr[r.stderr.rfind("Summary:"):]
    return (float(re.search(r"I:\s+(-?[\d.]+) LUFS", s).group(1)),
            float(re.search(r"Peak:\s+(-?[\d.inf]+) dBFS", s).group(1)))


def main():
    root = sys.argv[1]
    entries = read_tables(root)
    print(f"{'file':34} {'kind':6} {'dur s':>6} {'LUFS':>6} {'dBTP':>6} "
          f"{'target':>6}  loop jump (x typical step)")
    bad = 0
    for e in entries:
        path = os.path.join(os.environ.get("ASSETS_DIR") or os.path.join(root, "assets"), e.out)
        if not os.path.exists(path):
            print(f"{e.out:34} MISSING")
            bad += 1
            continue
        x = decode(path)
        lufs, peak = loudness(path)
        note = ""
        if e.loop:
            jump = abs(x[0] - x[-1])
            step = np.percentile(np.abs(np.diff(x)), 99)
            note = f"{jump:.4f} ({jump / step:.2f}x)"
            bad += jump > 2 * step
        flag = ""
        if peak > -1.0:
            flag, bad = " PEAK>-1", bad + 1
        elif abs(lufs - e.lufs) > 1.0:
            flag = " (quieter: peak-limited)" if lufs < e.lufs else " LOUD"
            bad += lufs > e.lufs + 1.0
        said = f'  says "{e.source}"' if e.kind == "speech" else ""
        print(f"{e.out:34} {e.kind:6} {len(x) / 44100:6.2f} {lufs:6.1f} "
              f"{peak:6.1f} {e.lufs:6.0f}  {note}{flag}{said}")
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
