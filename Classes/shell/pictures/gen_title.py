"""Title screen and loading screen pictures: background, the fifteen
decorations, the title plate and its letters, play and sound buttons,
the loading cloud and label."""
import math
import sys

import svgkit as K
from geometry import Placed

OUT = sys.argv[1]
f = K.f

# The title reads TOY / PHONE, the program's name, under an arch of stars. The scene lays out
# three rows of letter pictures (9, 4 and 5): row 1 holds the stars (its ninth picture sits at
# the far left, above the first), row 2 the word TOY and a glint beside its last letter, row 3
# PHONE. "*" is a star, "+" the glint.
WORDS = {1: "*********", 2: "TOY+", 3: "PHONE"}
WORD_SIZE = {1: 104, 2: 136, 3: 112}
STAR_SIZE = {1: 62, 2: 70, 3: 80, 4: 70, 5: 74, 6: 70, 7: 66, 8: 60, 9: 68}
LETTER_COLOURS = [K.CHERRY, K.ORANGE, K.SUNNY, K.GRASS, K.SKY, K.GRAPE, K.PINK]

STROKE_W, STROKE_H = 660, 540


# -------------------------------------------------------------- background

def cloud_d_circles(cx, cy, w, h):
    """Circles whose union makes a cartoon cloud of about w x h."""
    r = h * 0.36
    circles = [(cx - w * 0.3, cy + h * 0.12, r * 0.95), (cx - w * 0.08, cy - h * 0.12, r * 1.25),
               (cx + w * 0.2, cy - h * 0.02, r * 1.08), (cx + w * 0.36, cy + h * 0.16, r * 0.8),
               (cx - w * 0.42, cy + h * 0.22, r * 0.7)]
    base = (cx - w * 0.46, cy + h * 0.05, w * 0.92, h * 0.43)
    return circles, base


def cloud(cx, cy, w, h, fill="#FFF", outline=K.PLUM, sw=4, opacity=1.0, shade=True):
    circles, (bx, by, bw, bh) = cloud_d_circles(cx, cy, w, h)
    def shapes(grow):
        return ("".join('<circle cx="%s" cy="%s" r="%s"/>' % (f(x), f(y), f(r + grow)) for x, y, r in circles)
                + '<rect x="%s" y="%s" width="%s" height="%s" rx="%s"/>'
                % (f(bx - grow), f(by - grow), f(bw + 2 * grow), f(bh + 2 * grow), f(bh / 2 + grow)))
    out = '<g opacity="%s">' % f(opacity)
    if outline:
        out += '<g fill="%s">%s</g>' % (outline, shapes(sw))
    out += '<g fill="%s">%s</g>' % (fill, shapes(0))
    if shade:
        out += ('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#B3E5FC" fill-opacity="0.6"/>'
                % (f(cx + w * 0.04), f(by + bh * 0.62), f(bw * 0.4), f(bh * 0.22)))
        out += ('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#FFF"/>'
                % (f(cx - w * 0.12), f(cy - h * 0.2), f(w * 0.12), f(h * 0.08)))
    return out + "</g>"


def background():
    w, h = 900, 1500                      # covers tall phones and tablets
    p = Placed(w, h, (320, 568))
    defs = ('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#29B6F6"/><stop offset="0.55" stop-color="#8FDBFF"/>'
            '<stop offset="1" stop-color="#E1F5FE"/></linearGradient>'
            '<linearGradient id="hill1" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#9BE58C"/><stop offset="1" stop-color="%s"/></linearGradient>'
            '<linearGradient id="hill2" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
            % (K.GRASS, K.GRASS, K.LEAF))
    b = ['<rect width="%d" height="%d" fill="url(#sky)"/>' % (w, h)]
    # Soft sun rays from the top-left corner, where the sun decoration sits.
    sx, sy = p.x(14), p.y(1108)
    rays = []
    for i in range(14):
        a0 = math.radians(i * 360 / 14)
        a1 = a0 + math.radians(360 / 28)
        R = 1500
        rays.append(K.poly_d([(sx, sy), (sx + R * math.cos(a0), sy + R * math.sin(a0)),
                              (sx + R * math.cos(a1), sy + R * math.sin(a1))]))
    b.append('<path d="%s" fill="#FFF" fill-opacity="0.08"/>' % "".join(rays))
    # Faint clouds, dots and stars in lighter tints.
    for cx, cy, cw in ((-20, 880, 260), (560, 760, 230), (150, 660, 180), (700, 1180, 260), (300, 1260, 220)):
        b.append(cloud(p.x(cx), p.y(cy), cw, cw * 0.55, outline=None, opacity=0.45, shade=False))
    import random
    rnd = random.Random(7)
    for _ in range(46):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h * 0.72)
        if rnd.random() < 0.4:
            b.append('<path d="%s" fill="#FFF" fill-opacity="0.5"/>' % K.star_d(x, y, rnd.uniform(6, 11), 3.2))
        else:
            b.append('<circle cx="%s" cy="%s" r="%s" fill="#FFF" fill-opacity="0.35"/>' % (f(x), f(y), f(rnd.uniform(3, 7))))
    # Rolling meadow: higher at the sides, where flowers and the bear stand.
    y = p.y
    back = ("M0 %s C%s %s %s %s %s %s S%s %s %s %s S%s %s %s %s V%d H0Z"
            % (f(y(330)), f(p.x(-60)), f(y(340)), f(p.x(60)), f(y(260)), f(p.x(170)), f(y(220)),
               f(p.x(420)), f(y(260)), f(p.x(520)), f(y(300)), f(p.x(740)), f(y(360)), f(w), f(y(320)), h))
    front = ("M0 %s C%s %s %s %s %s %s S%s %s %s %s S%s %s %s %s V%d H0Z"
             % (f(y(230)), f(p.x(0)), f(y(220)), f(p.x(120)), f(y(140)), f(p.x(300)), f(y(120)),
                f(p.x(520)), f(y(140)), f(p.x(600)), f(y(210)), f(p.x(720)), f(y(250)), f(w), f(y(230)), h))
    b.append('<path d="%s" fill="url(#hill1)" stroke="%s" stroke-width="5"/>' % (back, K.PLUM))
    b.append('<path d="%s" fill="url(#hill2)" stroke="%s" stroke-width="5"/>' % (front, K.PLUM))
    rnd = random.Random(11)
    for _ in range(40):
        x = rnd.uniform(0, w)
        yy = rnd.uniform(y(110), h)
        c = rnd.choice([K.SUNNY, K.PINK, "#FFF", K.CHERRY])
        b.append('<circle cx="%s" cy="%s" r="5" fill="%s"/><circle cx="%s" cy="%s" r="2" fill="%s"/>'
                 % (f(x), f(yy), c, f(x), f(yy), K.SUNNY if c != K.SUNNY else "#FFF"))
    K.write(OUT, "Main_bg", K.doc(w, h, "".join(b), defs))


def balloon_bunch():
    w, h = 230, 330
    out = []
    pts = [(70, 95, 44, K.CHERRY), (150, 80, 46, K.SUNNY), (110, 150, 44, K.GRAPE)]
    for x, y, r, c in pts:
        out.append('<path d="M%s %s Q%s %s 115 310" fill="none" stroke="%s" stroke-width="3"/>'
                   % (f(x), f(y + r * 1.18), f((x + 115) / 2 + 10), f(y + 150), K.PLUM))
    ids = K.Ids("bb")
    for x, y, r, c in pts:
        knot = K.poly_d([(x, y + r * 1.18 - 2), (x - 8, y + r * 1.18 + 9), (x + 8, y + r * 1.18 + 9)])
        out.append('<path d="%s" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % (knot, c, K.PLUM))
        out.append(K.blob(ids, K.ellipse_d(x, y, r, r * 1.18), c, (x - r, y - r * 1.18, 2 * r, 2.36 * r), stroke=4))
    return w, h, '<g filter="url(#shadow)">%s</g>' % "".join(out)


def emoji_obj(name, size, rot=0, flip=False, pad=16):
    s = size + 2 * pad
    return s, s + 8, '<g filter="url(#shadow)">%s</g>' % K.emoji(name, s / 2, s / 2, size, rot=rot, flip=flip, uid="o")


def objects():
    objs = {
        1: emoji_obj("sun-with-face", 210, rot=-10),
        2: balloon_bunch(),
        3: (280, 170, '<g filter="url(#shadow)">%s</g>' % cloud(140, 85, 240, 130)),
        4: emoji_obj("deciduous-tree", 280),
        5: emoji_obj("evergreen-tree", 280),
        6: emoji_obj("kite", 220, rot=10, flip=True),
        7: emoji_obj("rainbow", 230, rot=18),
        8: emoji_obj("teddy-bear", 140),
        9: emoji_obj("sunflower", 170, rot=8),
        10: emoji_obj("glowing-star", 84, rot=-12),
        11: emoji_obj("rabbit", 120, flip=True),
        12: emoji_obj("tulip", 120, rot=-10),
        13: emoji_obj("baby-chick", 100),
        14: emoji_obj("hibiscus", 110),
        15: emoji_obj("musical-notes", 92, rot=-10),
    }
    for k, (w, h, body) in objs.items():
        K.write(OUT, "Main_Obj%d" % k, K.doc(w, h, body))


# ------------------------------------------------------------------ title

def plate_shapes(grow, dx=0, dy=0):
    """The title plate: a puffy cloud behind the two words, inside the
    stroke picture (y-down; a letter laid out at (x, y) sits at
    (x, STROKE_H - y) here). The stars above it stand on the sky."""
    H = STROKE_H
    rects = [(120, H - 300, 420, 170, 60),     # TOY row
             (86, H - 190, 488, 162, 76)]      # PHONE row
    circles = [(x, H - 296, 44) for x in (180, 262, 346, 430, 494)]
    circles += [(x, H - 40, 26) for x in (150, 230, 330, 430, 510)]
    out = []
    for x, y, w, h, r in rects:
        out.append('<rect x="%s" y="%s" width="%s" height="%s" rx="%s"/>'
                   % (f(x - grow + dx), f(y - grow + dy), f(w + 2 * grow), f(h + 2 * grow), f(r + grow)))
    for x, y, r in circles:
        out.append('<circle cx="%s" cy="%s" r="%s"/>' % (f(x + dx), f(y + dy), f(r + grow)))
    return "".join(out)


def title_stroke():
    # White plate, plum outline, a soft blue shade along its lower part and a
    # highlight upper-left.
    body = ('<clipPath id="pc">%s</clipPath>'
            '<g fill="%s">%s</g><g fill="#FFF">%s</g>'
            '<g clip-path="url(#pc)">'
            '<ellipse cx="330" cy="%s" rx="380" ry="90" fill="#B3E5FC" fill-opacity="0.55"/>'
            '<ellipse cx="330" cy="%s" rx="300" ry="40" fill="#B3E5FC" fill-opacity="0.35"/>'
            '<ellipse cx="200" cy="%s" rx="150" ry="22" fill="#E1F5FE"/>'
            '</g>'
            % (plate_shapes(0), K.PLUM, plate_shapes(7), plate_shapes(0),
               f(STROKE_H + 10), f(STROKE_H - 260), f(STROKE_H - 470)))
    K.write(OUT, "Title_Stroke", K.doc(STROKE_W, STROKE_H, body))


def title_shadow():
    # Same centre as the plate, with room for the offset and the blur.
    m = 40
    body = '<g fill="#000" fill-opacity="0.28" filter="url(#blur4)">%s</g>' % plate_shapes(8, dx=m, dy=m + 16)
    K.write(OUT, "Title_Shadow", K.doc(STROKE_W + 2 * m, STROKE_H + 2 * m, body))


def letter(word, idx, ch, colour):
    size = WORD_SIZE[word]
    d, adv, (x0, y0, x1, y1) = K.glyph(ch, size)
    pad = 18
    w, h = (x1 - x0) + 2 * pad, (y1 - y0) + 2 * pad + 6
    tx, ty = pad - x0, pad - y0
    ow = max(9, size * 0.09)
    hi = '<clipPath id="lc"><path transform="translate(%s %s)" d="%s"/></clipPath>' % (f(tx), f(ty), d)
    body = ('<g filter="url(#shadow-s)">'
            '<path transform="translate(%s %s)" d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>'
            '<path transform="translate(%s %s)" d="%s" fill="%s"/>'
            '%s<g clip-path="url(#lc)">'
            '<rect x="0" y="%s" width="%s" height="%s" fill="#000" fill-opacity="0.12"/>'
            '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#FFF" fill-opacity="0.35"/></g></g>'
            % (f(tx), f(ty), d, K.PLUM, K.PLUM, f(ow * 2), f(tx), f(ty), d, colour, hi,
               f(pad + (y1 - y0) * 0.68), f(w), f(h), f(w * 0.38), f(pad + (y1 - y0) * 0.18), f(w * 0.3), f((y1 - y0) * 0.14)))
    K.write(OUT, "Title%d_%d" % (word, idx), K.doc(w, h, body))


def star(word, idx, colour):
    """A plump star in the letters' style: plum outline, highlight, drop shadow."""
    r = STAR_SIZE[idx] / 2 if word == 1 else 22
    pad = 16
    s = 2 * (r + pad)
    ids = K.Ids("st")
    body = K.blob(ids, K.star_d(s / 2, s / 2 + r * 0.08, r, r * 0.5), colour, (s / 2 - r, s / 2 - r, 2 * r, 2 * r),
                  stroke=max(5, r * 0.16), shadow=True)
    K.write(OUT, "Title%d_%d" % (word, idx), K.doc(s, s, body))


def glint(word, idx):
    """A four-pointed white sparkle beside the word, raised to its top corner."""
    r, lift = 24, 44
    w, h = 2 * r + 24, 2 * (r + lift) + 24
    cx, cy = w / 2, 12 + r
    ids = K.Ids("gl")
    body = K.blob(ids, K.star_d(cx, cy, r, r * 0.3, points=4), "#FFF", (cx - r, cy - r, 2 * r, 2 * r),
                  stroke=5, shade=False)
    K.write(OUT, "Title%d_%d" % (word, idx), K.doc(w, h, body))


def letters():
    i = 0
    for word, text in WORDS.items():
        for idx, ch in enumerate(text, start=1):
            colour = LETTER_COLOURS[i % len(LETTER_COLOURS)]
            if ch == "*":
                star(word, idx, colour)
            elif ch == "+":
                glint(word, idx)
            else:
                letter(word, idx, ch, colour)
            i += 1


# ---------------------------------------------------------------- buttons

def play_button():
    s = 216
    c = s / 2
    ids = K.Ids("p")
    body = K.blob(ids, K.circle_d(c, c, 96), K.GRASS, (c - 96, c - 96, 192, 192), stroke=6)
    body += '<circle cx="%s" cy="%s" r="78" fill="none" stroke="#FFF" stroke-width="5" stroke-opacity="0.6"/>' % (f(c), f(c))
    tri = K.poly_d([(c - 26, c - 42), (c + 46, c), (c - 26, c + 42)])
    body += '<path d="%s" fill="#FFF" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' % (tri, K.PLUM)
    K.write(OUT, "Main_play", K.doc(s, s, body))
    sh = '<circle cx="%s" cy="%s" r="98" fill="#000" fill-opacity="0.3" filter="url(#blur4)"/>' % (f(c), f(c + 12))
    K.write(OUT, "Play_Shadow", K.doc(s, s + 24, sh.replace('cy="%s"' % f(c + 12), 'cy="%s"' % f(c + 24))))


def speaker(c, muted):
    sp = K.poly_d([(c - 30, c - 12), (c - 16, c - 12), (c + 2, c - 28), (c + 2, c + 28), (c - 16, c + 12), (c - 30, c + 12)])
    out = '<path d="%s" fill="#FFF" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (sp, K.PLUM)
    if muted:
        out += ('<g stroke="%s" stroke-width="12" stroke-linecap="round"><path d="M%s %sL%s %s M%s %sL%s %s"/></g>'
                '<g stroke="%s" stroke-width="6" stroke-linecap="round"><path d="M%s %sL%s %s M%s %sL%s %s"/></g>'
                % (K.PLUM, f(c + 12), f(c - 13), f(c + 34), f(c + 13), f(c + 34), f(c - 13), f(c + 12), f(c + 13),
                   K.CHERRY, f(c + 12), f(c - 13), f(c + 34), f(c + 13), f(c + 34), f(c - 13), f(c + 12), f(c + 13)))
    else:
        for r in (16, 30):
            out += ('<path d="M%s %s A%s %s 0 0 1 %s %s" fill="none" stroke="%s" stroke-width="11" stroke-linecap="round"/>'
                    '<path d="M%s %s A%s %s 0 0 1 %s %s" fill="none" stroke="#FFF" stroke-width="5" stroke-linecap="round"/>'
                    % (f(c + 6 + r * 0.5), f(c - r * 0.85), f(r), f(r), f(c + 6 + r * 0.5), f(c + r * 0.85), K.PLUM,
                       f(c + 6 + r * 0.5), f(c - r * 0.85), f(r), f(r), f(c + 6 + r * 0.5), f(c + r * 0.85)))
    return out


def sound_buttons():
    s = 132
    c = s / 2
    for name, muted, colour in (("Sound_Btn", False, K.SKY), ("Sound_Off", True, "#90A4AE")):
        ids = K.Ids("s")
        body = K.blob(ids, K.circle_d(c, c - 4, 56), colour, (c - 56, c - 60, 112, 112), stroke=4, shadow=True)
        body += speaker(c, muted).replace("translate", "translate")
        K.write(OUT, name, K.doc(s, s, '<g transform="translate(0 -4)">%s</g>' % body if False else body))


# ---------------------------------------------------------------- loading

def loading():
    K.write(OUT, "Loading_cloud", K.doc(310, 190, '<g filter="url(#shadow)">%s</g>' % cloud(155, 92, 256, 142)))
    w, h = 540, 220
    ids = K.Ids("l")
    body = K.blob(ids, K.rrect_d(14, 30, w - 28, 150, 75), K.CREAM, (14, 30, w - 28, 150), stroke=6, shadow=True)
    text, size = "LOADING", 74
    total = sum(K.glyph(ch, size)[1] + 2 for ch in text) + 3 * 24
    x = (w - total) / 2
    for i, ch in enumerate(text):
        d, adv, _ = K.glyph(ch, size)
        col = LETTER_COLOURS[i % len(LETTER_COLOURS)]
        body += ('<g transform="translate(%s 132)"><path d="%s" fill="%s" stroke="%s" stroke-width="12" stroke-linejoin="round"/>'
                 '<path d="%s" fill="%s"/></g>' % (f(x), d, K.PLUM, K.PLUM, d, col))
        x += adv + 2
    for i in range(3):
        body += '<circle cx="%s" cy="124" r="8" fill="%s" stroke="%s" stroke-width="3"/>' % (f(x + 8 + i * 22), K.DEEP_SKY, K.PLUM)
    K.write(OUT, "Loading", K.doc(w, h, body))


background()
objects()
title_stroke()
title_shadow()
letters()
play_button()
sound_buttons()
loading()
