"""Compose a screen mock from built pictures at game positions, so a person
can check how the pictures fit together (overlaps, framing) without the game.

    from mock import Mock
    m = Mock(margin_y=0)                  # 640 x 1136 design area (+ margins)
    m.put("Main_bg.png", 320, 568)        # centre at a design point, origin bottom-left
    m.put("Level_Thum_1.png", 115, 876, scale=1.0, opacity=1.0)
    m.clip_begin(15, 15, 620, 961) ... m.clip_end()   # like a clipping scroll view
    m.save("out.png")

Runs ImageMagick's convert; uses Debian's python only.
"""
import os
import subprocess
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
ASSETS = os.environ.get("ASSETS_DIR", os.path.join(ROOT, "assets"))


def size_of(png):
    out = subprocess.run(["identify", "-format", "%w %h", png], check=True, capture_output=True, text=True).stdout
    w, h = out.split()
    return int(w), int(h)


class Mock:
    def __init__(self, margin_x=0, margin_y=0, background="#000000"):
        self.mx, self.my = margin_x, margin_y
        self.W, self.H = 640 + 2 * margin_x, 1136 + 2 * margin_y
        self.layers = [[]]
        self.clips = []
        self.bg = background

    def put(self, name, x, y, scale=1.0, scale_y=None, opacity=1.0, rotate=0):
        png = os.path.join(ASSETS, name)
        if not os.path.exists(png):
            raise SystemExit("mock: %s not built" % png)
        w, h = size_of(png)
        sy = scale if scale_y is None else scale_y
        left = round(x - w * scale / 2 + self.mx)
        top = round((1136 - y) - h * sy / 2 + self.my)
        ops = ["(", png]
        if scale != 1 or sy != 1:
            ops += ["-resize", "%dx%d!" % (max(1, round(w * scale)), max(1, round(h * sy)))]
        if opacity < 1:
            ops += ["-alpha", "set", "-channel", "A", "-evaluate", "multiply", str(opacity), "+channel"]
        if rotate:
            ops += ["-background", "none", "-rotate", str(rotate)]
            # keep the centre where it was
            nw, nh = abs(w * scale), abs(h * sy)
            import math
            a = math.radians(rotate)
            bw = nw * abs(math.cos(a)) + nh * abs(math.sin(a))
            bh = nw * abs(math.sin(a)) + nh * abs(math.cos(a))
            left = round(x - bw / 2 + self.mx)
            top = round((1136 - y) - bh / 2 + self.my)
        ops += [")", "-geometry", "%+d%+d" % (left, top), "-compose", "over", "-composite"]
        self.layers[-1].append(ops)

    def clip_begin(self, x, y, w, h):
        """Following pictures are clipped to the design rectangle (x, y, w, h)."""
        self.clips.append((x, y, w, h))
        self.layers.append([])

    def clip_end(self):
        x, y, w, h = self.clips.pop()
        ops = self.layers.pop()
        left, top = round(x + self.mx), round(1136 - y - h + self.my)
        # Draw the group on a transparent full canvas, crop to the clip, place it.
        group = ["(", "-size", "%dx%d" % (self.W, self.H), "xc:none"] + sum(ops, []) + [
            "-crop", "%dx%d%+d%+d" % (round(w), round(h), left, top), "+repage", ")",
            "-geometry", "%+d%+d" % (left, top), "-compose", "over", "-composite"]
        self.layers[-1].append(group)

    def save(self, out):
        assert not self.clips, "clip_begin without clip_end"
        cmd = ["convert", "-size", "%dx%d" % (self.W, self.H), "xc:%s" % self.bg] + sum(self.layers[0], []) + [out]
        subprocess.run(cmd, check=True)
        return out
