"""Pictures of the insect game's five insects, built from parts, and their
squashed pictures.

Each insect is drawn once in its body's own frame (W x H, y up, as the
scene places the parts); every part picture is a window onto that drawing
at the part's position and anchor point, so the parts line up into one
animal. The body's canvas reaches above the antenna knobs (parts are placed
from its bottom-left, so a taller canvas moves nothing). Legs sit under the
body (the scene adds them below it), so their roots may reach under the
body's edge.

1 bee (wings 6/7 swing, face 8, pupils 9 dart, lids 10 blink)
2 ladybird, 3 beetle, 4 caterpillar bug, 5 ant (back 5, eye 6, lid 7)
"""

import svgkit as K
import games_kit as G

F = K.f
OUT = G.out_dir()


def save(name, w, h, body, defs=""):
    K.write(OUT, name, K.doc(w, h, body, defs))


class Frame:
    """Drawing helpers in an insect's body frame: x right, y up, origin at
    the body's bottom-left; emitted as SVG (y down) of the full body."""

    def __init__(self, w, h, prefix):
        self.w, self.h = w, h
        self.ids = K.Ids(prefix)

    def y(self, v):
        return self.h - v

    def ell_d(self, cx, cy, rx, ry):
        return K.ellipse_d(cx, self.y(cy), rx, ry)

    def blob(self, d, fill, box, stroke=4, **kw):
        x0, y0, x1, y1 = box  # y-up corners
        return K.blob(self.ids, d, fill, (x0, self.y(y1), x1 - x0, y1 - y0), stroke=stroke, **kw)

    def ell(self, cx, cy, rx, ry, fill, stroke=4, **kw):
        return self.blob(self.ell_d(cx, cy, rx, ry), fill, (cx - rx, cy - ry, cx + rx, cy + ry), stroke, **kw)

    def disc(self, cx, cy, r, fill, opacity=1.0, stroke=None, sw=3):
        s = ' stroke="%s" stroke-width="%s"' % (stroke, F(sw)) if stroke else ""
        return ('<circle cx="%s" cy="%s" r="%s" fill="%s" fill-opacity="%s"%s/>'
                % (F(cx), F(self.y(cy)), F(r), fill, F(opacity), s))

    def oval(self, cx, cy, rx, ry, fill, opacity=1.0):
        return ('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" fill-opacity="%s"/>'
                % (F(cx), F(self.y(cy)), F(rx), F(ry), fill, F(opacity)))

    def line(self, pts, colour, width, opacity=1.0):
        d = "M" + "L".join("%s %s" % (F(x), F(self.y(y))) for x, y in pts)
        return ('<path d="%s" fill="none" stroke="%s" stroke-opacity="%s" stroke-width="%s" '
                'stroke-linecap="round" stroke-linejoin="round"/>' % (d, colour, F(opacity), F(width)))

    def curve(self, x0, y0, cx, cy, x1, y1, colour, width):
        return ('<path d="M%s %sQ%s %s %s %s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>'
                % (F(x0), F(self.y(y0)), F(cx), F(self.y(cy)), F(x1), F(self.y(y1)), colour, F(width)))

    def antenna(self, x0, y0, x1, y1, bend, colour):
        """A curly feeler with a ball on its tip."""
        mx, my = (x0 + x1) / 2 + bend, (y0 + y1) / 2
        return (self.curve(x0, y0, mx, my, x1, y1, K.PLUM, 7) + self.curve(x0, y0, mx, my, x1, y1, colour, 3) +
                self.disc(x1, y1, 6, colour, stroke=K.PLUM, sw=3))

    def eye(self, cx, cy, r, look=(0, 2)):
        """White eye with a big plum pupil and two glints (cute, not staring)."""
        px, py = cx + look[0], cy + look[1]
        return (self.disc(cx, cy, r, K.WHITE, stroke=K.PLUM, sw=2.5) + self.disc(px, py, r * 0.58, K.PLUM) +
                self.disc(px + r * 0.22, py + r * 0.22, r * 0.22, K.WHITE) +
                self.disc(px - r * 0.2, py - r * 0.22, r * 0.1, K.WHITE))

    def lid(self, cx, cy, r, skin):
        """A closed eye: a lid of the head's colour with a smiling lash line."""
        return (self.disc(cx, cy, r, skin, stroke=K.PLUM, sw=2.5) +
                self.curve(cx - r * 0.6, cy + r * 0.05, cx, cy - r * 0.55, cx + r * 0.6, cy + r * 0.05, K.PLUM, 2.6))

    def cheeks(self, pts, r=6):
        return "".join(self.oval(x, y, r, r * 0.62, K.PINK, 0.6) for x, y in pts)

    def smile(self, cx, cy, half, colour=K.PLUM, width=3.2):
        return self.curve(cx - half, cy + 2, cx, cy - half * 0.7, cx + half, cy + 2, colour, width)

    def window(self, name, art, pos, size, anchor=(0.5, 0.5)):
        """Writes part NAME: the drawing `art` seen through a w x h window whose
        anchor point sits at `pos` of the body frame."""
        w, h = size
        left = pos[0] - anchor[0] * w
        top = pos[1] + (1 - anchor[1]) * h
        body = '<g transform="translate(%s %s)">%s</g>' % (F(-left), F(-(self.h - top)), art)
        save(name, w, h, body)


# ------------------------------------------------------------------ legs
LEG_W, LEG_H = 50, 38
LEG_ANCHORS = {2: (0.8, 0.5), 3: (0.8, 0.35), 4: (0.8, 0.35)}
# Leg shapes in the leg picture (y down): hip (under the body), knee, foot.
LEG_PATHS = {
    2: [(50, 19), (27, 16), (14, 27)],     # rear leg, reaching back
    3: [(50, 24.7), (26, 18), (12, 22)],   # middle leg, out to the side
    4: [(50, 24.7), (28, 16), (17, 9)],    # front leg, reaching forward (foot clear of the top)
}


def leg(name, part, colour, foot):
    pts = LEG_PATHS[part]
    d = "M" + "L".join("%s %s" % (F(x), F(y)) for x, y in pts)
    fx, fy = pts[-1]
    body = ('<path d="%s" fill="none" stroke="%s" stroke-width="12" stroke-linecap="round" stroke-linejoin="round"/>'
            '<path d="%s" fill="none" stroke="%s" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>'
            '<circle cx="%s" cy="%s" r="7" fill="%s" stroke="%s" stroke-width="3"/>'
            % (d, K.PLUM, d, colour, F(fx), F(fy), foot, K.PLUM))
    save(name, LEG_W, LEG_H, body)


def legs(t, colour, foot):
    for p in (2, 3, 4):
        leg("Insect%d_Part%d" % (t, p), p, colour, foot)


# ------------------------------------------------------------------ 1 bee
def bee():
    W, H = 120, 146
    fr = Frame(W, H, "b")
    yellow, stripe, head = K.SUNNY, "#4A3050", "#FFCF3A"
    body = fr.ell(60, 58, 50, 52, yellow, stroke=5)
    body += fr.disc(60, 9.5, 6, stripe, stroke=K.PLUM, sw=3)  # round tail tip, no sting
    fr.window("Insect1_Part1", body, (W / 2, H / 2), (W, H))

    clip = fr.ids()
    stripes = ('<clipPath id="%s"><path d="%s"/></clipPath><g clip-path="url(#%s)">' % (clip, fr.ell_d(60, 58, 47.5, 49.5), clip) +
               "".join('<rect x="0" y="%s" width="%d" height="13" fill="%s"/>' % (F(fr.y(y)), W, stripe)
                       for y in (78, 54, 30)) +
               fr.oval(42, 84, 16, 8, K.WHITE, 0.3) + '</g>')
    fr.window("Insect1_Part5", stripes, (60.85, 60.32), (104, 110))

    def wing(cx, cy, rx, ry, rot):
        return ('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" transform="rotate(%s %s %s)" fill="#E3F6FF" '
                'fill-opacity="0.85" stroke="%s" stroke-width="3.5"/>'
                '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" transform="rotate(%s %s %s)" fill="#FFFFFF" fill-opacity="0.7"/>'
                % (F(cx), F(fr.y(cy)), F(rx), F(ry), F(rot), F(cx), F(fr.y(cy)), K.PLUM,
                   F(cx - rx * 0.2), F(fr.y(cy) - ry * 0.3), F(rx * 0.4), F(ry * 0.25), F(rot), F(cx), F(fr.y(cy))))
    # Wings hinge near the head: part 6 hangs right from its top-left corner, 7 left from its top-right.
    fr.window("Insect1_Part6", wing(84, 82, 21, 28, -30), (56.59, 113.13), (56, 62), (0, 1))
    fr.window("Insect1_Part7", wing(34, 80, 21, 28, 30), (56.59, 111.42), (56, 62), (1, 1))

    face = (fr.antenna(50, 130, 36, 150, -8, stripe) + fr.antenna(70, 130, 84, 150, 8, stripe) +
            fr.ell(60, 111, 33, 27, head, stroke=4.5) +
            fr.disc(47.6, 109.4, 10.5, K.WHITE, stroke=K.PLUM, sw=2.5) +
            fr.disc(73.2, 109.0, 10.5, K.WHITE, stroke=K.PLUM, sw=2.5) +
            fr.cheeks([(36, 96), (84, 96)], 6) + fr.smile(60, 94, 7))
    fr.window("Insect1_Part8", face, (60, 115.69), (90, 92))
    pupil = fr.disc(47.2, 111.2, 6, K.PLUM) + fr.disc(49, 113, 2.2, K.WHITE)
    fr.window("Insect1_Part9", pupil, (47.2, 109.71), (18, 18))
    fr.window("Insect1_Part10", fr.lid(48.05, 109.06, 12, head), (48.05, 109.06), (30, 30))
    legs(1, stripe, stripe)


# ------------------------------------------------------------- 2 ladybird
def ladybird():
    W, H = 112, 150
    fr = Frame(W, H, "l")
    dark, red = "#4A3558", "#F2453D"
    body = (fr.antenna(46, 124, 34, 140, -6, dark) + fr.antenna(66, 124, 78, 140, 6, dark) +
            fr.ell(56, 56, 48, 48, dark, stroke=5) + fr.ell(56, 108, 34, 24, dark, stroke=4.5) +
            fr.cheeks([(32, 100), (80, 100)], 5.5) + fr.smile(56, 97, 7, K.WHITE, 3))
    fr.window("Insect2_Part1", body, (W / 2, H / 2), (W, H))
    spots = "".join(fr.disc(x, y, r, dark) for x, y, r in
                    ((36, 66, 8), (76, 66, 8), (30, 40, 7), (82, 40, 7), (44, 20, 6.5), (68, 20, 6.5)))
    shell = (fr.ell(57, 52, 45, 44, red, stroke=5, extra=spots) +
             fr.line([(57, 95), (57, 9)], K.PLUM, 3.5))
    fr.window("Insect2_Part5", shell, (57.15, 68.5), (104, 128))
    fr.window("Insect2_Part6", fr.eye(42.64, 110.53, 9.5), (42.64, 110.53), (24, 24))
    fr.window("Insect2_Part7", fr.lid(42.64, 111.39, 11.5, dark), (42.64, 111.39), (30, 30))
    legs(2, dark, dark)


# --------------------------------------------------------------- 3 beetle
def beetle():
    W, H = 132, 160
    fr = Frame(W, H, "t")
    under, shellc = "#5B3F9E", K.GRAPE
    body = (fr.antenna(55, 140, 40, 154 - 4, -8, under) + fr.antenna(75, 140, 90, 154 - 4, 8, under) +
            fr.ell(66, 62, 52, 54, under, stroke=5) + fr.ell(65, 126, 32, 24, under, stroke=4.5) +
            fr.cheeks([(42, 116), (88, 116)], 5.5) + fr.smile(65, 113, 6, K.WHITE, 3))
    fr.window("Insect3_Part1", body, (W / 2, H / 2), (W, H))
    shine = (fr.oval(44, 76, 8, 24, K.WHITE, 0.35) + fr.oval(88, 76, 8, 24, K.WHITE, 0.35) +
             "".join(fr.disc(x, y, 4.5, K.SUNNY, stroke=K.PLUM, sw=2) for x, y in ((50, 40), (82, 40), (66, 24))))
    shell = (fr.ell(66, 60, 48, 50, shellc, stroke=5, extra=shine) + fr.line([(66, 108), (66, 12)], K.PLUM, 3.5) +
             fr.ell(66, 108, 26, 9, K.lighter(shellc, 0.2), stroke=3.5))
    fr.window("Insect3_Part5", shell, (64.35, 84.02), (108, 156))
    # Eyes sit a little apart from their pictures' centres; the mirrored second one follows.
    fr.window("Insect3_Part6", fr.eye(52.5, 129.34, 9.5), (54.11, 129.34), (28, 24))
    fr.window("Insect3_Part7", fr.lid(52.5, 129.34, 11.5, under), (52.4, 128.48), (32, 30))
    legs(3, under, under)


# ------------------------------------------------------ 4 caterpillar bug
def caterpillar():
    W, H = 144, 162
    fr = Frame(W, H, "c")
    green, dark, headc = K.GRASS, K.LEAF, "#A5E89A"
    body = (fr.ell(72, 26, 46, 22, K.darker(green, 0.08), stroke=4.5) +
            fr.ell(72, 55, 54, 23, green, stroke=4.5) +
            fr.ell(72, 86, 50, 22, K.lighter(green, 0.1), stroke=4.5) +
            fr.antenna(60, 144, 46, 152, -6, dark) + fr.antenna(84, 144, 98, 152, 6, dark) +
            fr.ell(72, 124, 30, 26, headc, stroke=4.5) +
            fr.cheeks([(50, 114), (94, 114)], 5.5) + fr.smile(72, 110, 7))
    fr.window("Insect4_Part1", body, (W / 2, H / 2), (W, H))
    dots = "".join(fr.disc(x, y, r, K.SUNNY, stroke=K.PLUM, sw=2.5) for x, y, r in
                   ((56, 27, 6), (88, 27, 6), (50, 56, 7), (94, 56, 7), (54, 87, 6.5), (90, 87, 6.5)))
    dots += "".join(fr.disc(72, y, 3.5, K.WHITE, 0.7) for y in (27, 56, 87))
    fr.window("Insect4_Part5", dots, (71.56, 77.42), (70, 120))
    fr.window("Insect4_Part6", fr.eye(60.47, 128.72, 10), (60.47, 128.72), (26, 26))
    fr.window("Insect4_Part7", fr.lid(60.47, 128.72, 12, headc), (60.47, 128.72), (30, 30))
    legs(4, dark, dark)


# ------------------------------------------------------------------ 5 ant
def ant():
    W, H = 140, 158
    fr = Frame(W, H, "a")
    red, dark = "#E8743B", "#8A3F1F"
    body = (fr.ell(70, 43, 56, 39, red, stroke=5) + fr.ell(70, 88, 42, 20, K.lighter(red, 0.08), stroke=4.5) +
            fr.antenna(60, 140, 44, 148, -10, dark) + fr.antenna(80, 140, 96, 148, 10, dark) +
            fr.ell(70, 122, 32, 25, K.lighter(red, 0.12), stroke=4.5) +
            fr.cheeks([(48, 110), (92, 110)], 5.5) + fr.smile(70, 106, 6))
    fr.window("Insect5_Part1", body, (W / 2, H / 2), (W, H))
    band = (fr.curve(26, 52, 70, 36, 114, 52, K.darker(red, 0.2), 5) +
            fr.curve(32, 30, 70, 16, 108, 30, K.darker(red, 0.2), 5) +
            fr.oval(52, 62, 14, 8, K.WHITE, 0.35) + fr.oval(58, 94, 10, 5, K.WHITE, 0.35))
    fr.window("Insect5_Part5", band, (69.8, 79.67), (100, 140))
    # The eye pictures' centres stand close together; the eyes are drawn further out.
    fr.window("Insect5_Part6", fr.eye(57, 121, 9.5), (62.97, 120.72), (38, 24))
    fr.window("Insect5_Part7", fr.lid(57, 121, 11.5, K.lighter(red, 0.12)), (62.97, 120.72), (40, 30))
    legs(5, dark, dark)


# ------------------------------------------------------- squashed insects
SQUASH_W, SQUASH_H = 150, 160
SQUASHED = [  # main colour, dark colour, pattern colour
    (K.SUNNY, "#4A3050", "#4A3050"),
    ("#F2453D", "#4A3558", "#4A3558"),
    (K.GRAPE, "#5B3F9E", K.SUNNY),
    (K.GRASS, K.LEAF, K.SUNNY),
    ("#E8743B", "#8A3F1F", K.darker("#E8743B", 0.2)),
]


def squashed(t, main, dark, pattern):
    """Flattened, dizzy and unhurt: a pancake of the insect with splayed legs,
    spiral eyes and stars; nothing gory."""
    fr = Frame(SQUASH_W, SQUASH_H, "s%d" % t)
    cx, cy = SQUASH_W / 2, 70
    art = []
    for ang, ln in ((150, 58), (180, 62), (210, 56), (30, 58), (0, 62), (330, 56)):
        import math
        a = math.radians(ang)
        art.append(fr.line([(cx + 40 * math.cos(a), cy + 30 * math.sin(a)),
                            (cx + ln * math.cos(a) * 1.12, cy + ln * math.sin(a) * 0.95)], K.PLUM, 9))
        art.append(fr.line([(cx + 40 * math.cos(a), cy + 30 * math.sin(a)),
                            (cx + ln * math.cos(a) * 1.12, cy + ln * math.sin(a) * 0.95)], dark, 4))
    wob = []
    rng = G.Rng(40 + t)
    import math
    for i in range(14):
        a = 2 * math.pi * i / 14
        r = 1 + rng.uniform(-0.06, 0.08)
        wob.append((cx + 56 * r * math.cos(a), fr.y(cy + 44 * r * math.sin(a))))
    d = "M%s %s" % (F(wob[0][0]), F(wob[0][1]))
    for i in range(14):
        x0, y0 = wob[i]
        x1, y1 = wob[(i + 1) % 14]
        d += "Q%s %s %s %s" % (F(x0), F(y0), F((x0 + x1) / 2), F((y0 + y1) / 2))
    d += "Z"
    spots = "".join(fr.disc(x, y, 7, pattern, 0.8) for x, y in ((cx - 28, cy - 14), (cx + 28, cy - 14), (cx, cy - 28)))
    art.append(K.blob(fr.ids, d, main, (cx - 60, fr.y(cy + 48), 120, 96), stroke=5, extra=spots))
    art.append(fr.ell(cx, cy + 40, 32, 20, K.lighter(main, 0.15), stroke=4.5))

    def spiral(x, y):
        pts = []
        for i in range(28):
            a = i * 0.55
            r = 1.2 + i * 0.32
            pts.append((x + r * math.cos(a), y + r * math.sin(a)))
        return fr.disc(x, y, 10.5, K.WHITE, stroke=K.PLUM, sw=2.5) + fr.line(pts, K.PLUM, 2.2)

    art.append(spiral(cx - 13, cy + 44) + spiral(cx + 13, cy + 44))
    art.append('<ellipse cx="%s" cy="%s" rx="6" ry="4" fill="%s" stroke="%s" stroke-width="2"/>'
               % (F(cx), F(fr.y(cy + 29)), K.PINK, K.PLUM))
    for x, y, r in ((cx - 46, cy + 66, 9), (cx + 44, cy + 70, 8), (cx + 2, cy + 80, 7)):
        art.append('<path d="%s" fill="%s" stroke="%s" stroke-width="2.5" stroke-linejoin="round"/>'
                   % (K.star_d(x, fr.y(y), r, r * 0.45), K.SUNNY, K.PLUM))
    fr.window("Insect_%d" % t, "".join(art), (SQUASH_W / 2, SQUASH_H / 2), (SQUASH_W, SQUASH_H))


bee()
ladybird()
beetle()
caterpillar()
ant()
for n, colours in enumerate(SQUASHED, 1):
    squashed(n, *colours)
