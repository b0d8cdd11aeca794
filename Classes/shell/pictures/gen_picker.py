"""The game picker: the app button, its shadow and one app icon per game."""
import sys

import svgkit as K

OUT = sys.argv[1]
f = K.f

# The button grid steps 171 + 30 across, and the button height + 30 down.
BTN_W, BTN_H = 171, 180
THUMB = 136                 # icon tile incl. outline
T = THUMB / 2               # icon centre


def button():
    ids = K.Ids("b")
    defs = ('<linearGradient id="bf" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#FFFFFF"/><stop offset="1" stop-color="#E3F2FD"/></linearGradient>')
    lip = K.rrect_d(3, 14, BTN_W - 6, BTN_H - 17, K.RADIUS_BUTTON + 4)
    face = K.rrect_d(3, 5, BTN_W - 6, BTN_H - 17, K.RADIUS_BUTTON + 4)
    b = ['<path d="%s" fill="#64B5F6" stroke="%s" stroke-width="4"/>' % (lip, K.PLUM)]
    b.append('<path d="%s" fill="url(#bf)" stroke="%s" stroke-width="4"/>' % (face, K.PLUM))
    b.append('<path d="%s" fill="none" stroke="#FFF" stroke-width="3" stroke-opacity="0.9"/>'
             % K.rrect_d(9, 10, BTN_W - 18, BTN_H - 29, K.RADIUS_BUTTON))
    K.write(OUT, "Level_Main_button", K.doc(BTN_W, BTN_H, "".join(b), defs))


def button_shadow():
    m = 12
    w, h = BTN_W + 2 * m, BTN_H + 2 * m
    d = K.rrect_d(m + 5, m + 14, BTN_W - 10, BTN_H - 12, K.RADIUS_BUTTON + 4)
    # The button always lies over the shadow's middle (it is the button's child, centred under
    # it) and is opaque there: that part is left clear, so it is never filled. The cut stays 6
    # units inside the button's outer edge, clear of its soft edge and of filtering.
    cut = K.rrect_d(m + 3 + 6, m + 5 + 6, BTN_W - 6 - 12, BTN_H - 8 - 12, K.RADIUS_BUTTON)
    defs = ('<mask id="under" maskUnits="userSpaceOnUse" x="0" y="0" width="%d" height="%d">'
            '<rect width="%d" height="%d" fill="#FFF"/><path d="%s" fill="#000"/></mask>' % (w, h, w, h, cut))
    K.write(OUT, "Level_Main_Shadow",
            K.doc(w, h, '<g mask="url(#under)"><path d="%s" fill="#000" fill-opacity="0.3" filter="url(#blur4)"/></g>' % d,
                  defs))


# ------------------------------------------------------------------ icons
# Each icon: a coloured tile with the game's picture; coordinates 0..THUMB.

def tile(ids, colour, inner):
    d = K.rrect_d(3, 3, THUMB - 6, THUMB - 6, 30)
    return K.blob(ids, d, colour, (3, 3, THUMB - 6, THUMB - 6), stroke=0, shade=True, highlight=False,
                  extra=inner) + ('<path d="%s" fill="none" stroke="%s" stroke-width="3.5"/>' % (d, K.PLUM)) + (
        '<ellipse cx="%s" cy="22" rx="40" ry="10" fill="#FFF" fill-opacity="0.3"/>' % f(T - 18))


def balloon(cx, cy, r, colour, uid):
    ids = K.Ids(uid)
    d = K.ellipse_d(cx, cy, r, r * 1.18)
    s = ('<path d="M%s %s q-6 12 2 22 q8 10 0 24" fill="none" stroke="%s" stroke-width="2.5"/>'
         % (f(cx), f(cy + r * 1.18 + 4), K.PLUM))
    knot = K.poly_d([(cx, cy + r * 1.18 - 1), (cx - 5, cy + r * 1.18 + 6), (cx + 5, cy + r * 1.18 + 6)])
    return s + '<path d="%s" fill="%s" stroke="%s" stroke-width="2.5" stroke-linejoin="round"/>' % (knot, colour, K.PLUM) + \
        K.blob(ids, d, colour, (cx - r, cy - r * 1.18, 2 * r, 2.36 * r), stroke=3)


def shape(kind, cx, cy, r, colour, ids, sw=3):
    if kind == "circle":
        d = K.circle_d(cx, cy, r)
    elif kind == "square":
        d = K.rrect_d(cx - r, cy - r, 2 * r, 2 * r, r * 0.25)
    elif kind == "triangle":
        d = K.poly_d([(cx, cy - r * 1.1), (cx + r * 1.1, cy + r * 0.8), (cx - r * 1.1, cy + r * 0.8)])
    elif kind == "star":
        d = K.star_d(cx, cy, r * 1.2, r * 0.55)
    else:  # heart
        d = ("M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ"
             % (f(cx), f(cy + r), f(cx - r * 1.6), f(cy - r * 0.2), f(cx - r * 0.6), f(cy - r * 1.5), f(cx), f(cy - r * 0.55),
                f(cx + r * 0.6), f(cy - r * 1.5), f(cx + r * 1.6), f(cy - r * 0.2), f(cx), f(cy + r)))
    return K.blob(ids, d, colour, (cx - r, cy - r, 2 * r, 2 * r), stroke=sw)


def icon(n):
    ids = K.Ids("t%d" % n)
    E = K.emoji
    if n == 1:    # dial pad and receiver
        dots = "".join('<circle cx="%d" cy="%d" r="9" fill="#FFF" fill-opacity="0.55"/>' % (34 + 34 * (i % 3), 34 + 34 * (i // 3))
                       for i in range(9))
        return tile(ids, K.GRASS, dots), E("telephone-receiver", T + 4, T + 4, 92, uid="a")
    if n == 2:    # ABC
        return tile(ids, K.SUNNY, ""), (K.label("A", 36, 80, 58, K.CHERRY) + K.label("B", 70, 98, 58, K.DEEP_SKY)
                                        + K.label("C", 103, 80, 58, K.LEAF))
    if n == 3:    # drawing board
        paper = K.blob(ids, K.rrect_d(22, 24, 92, 88, 12), K.WHITE, (22, 24, 92, 88), stroke=3)
        scrib = ('<path d="M34 86 C44 50 56 50 60 72 S78 96 84 60" fill="none" stroke="%s" stroke-width="7" stroke-linecap="round"/>'
                 '<circle cx="92" cy="44" r="9" fill="%s"/>' % (K.CHERRY, K.SUNNY))
        return tile(ids, K.PINK, ""), paper + scrib + E("pencil", 92, 90, 62, uid="p")
    if n == 4:    # balloons
        return tile(ids, K.SKY, ""), (balloon(42, 54, 20, K.SUNNY, "b1") + balloon(96, 50, 20, K.GRASS, "b2")
                                      + balloon(68, 44, 24, K.CHERRY, "b3"))
    if n == 5:    # colour sort: rings on pegs
        out = ['<rect x="16" y="106" width="104" height="12" rx="6" fill="%s" stroke="%s" stroke-width="3"/>' % ("#A1887F", K.PLUM)]
        stacks = [(K.CHERRY, K.CHERRY, K.CHERRY), (K.SUNNY, K.SUNNY), (K.SKY, K.SKY, K.SKY)]
        for i, rings in enumerate(stacks):
            x = 36 + i * 32
            out.append('<rect x="%d" y="34" width="8" height="74" rx="4" fill="#D7CCC8" stroke="%s" stroke-width="2.5"/>' % (x - 4, K.PLUM))
            for j, c in enumerate(rings):
                y = 96 - j * 17
                out.append('<rect x="%d" y="%d" width="30" height="15" rx="7.5" fill="%s" stroke="%s" stroke-width="2.5"/>'
                           % (x - 15, y - 7, c, K.PLUM))
        return tile(ids, K.GRAPE, ""), "".join(out)
    if n == 6:    # shapes
        return tile(ids, K.DEEP_SKY, ""), (shape("circle", 42, 44, 20, K.SUNNY, ids) + shape("square", 94, 44, 19, K.CHERRY, ids)
                                           + shape("triangle", 42, 96, 20, K.GRASS, ids) + shape("star", 94, 96, 21, K.PINK, ids))
    if n == 7:    # memory cards
        back = K.blob(ids, K.rrect_d(18, 30, 54, 76, 10), K.GRAPE, (18, 30, 54, 76), stroke=3)
        q = K.label("?", 45, 84, 44, K.WHITE)
        front = K.blob(ids, K.rrect_d(62, 24, 56, 80, 10), K.WHITE, (62, 24, 56, 80), stroke=3)
        return tile(ids, K.ORANGE, ""), ('<g transform="rotate(-10 45 68)">%s%s</g>' % (back, q)
                                         + '<g transform="rotate(8 90 64)">%s%s</g>' % (front, E("red-heart", 90, 64, 40, uid="h")))
    if n == 8:    # paint splash: blobs with lobes and droplets, one outline around each
        import math
        def splat(cx, cy, r, c, seed):
            parts = [(cx, cy, r)]
            for i in range(7):
                a = math.radians(seed * 40 + i * 51.4)
                d = r * (0.8 + 0.15 * ((i + seed) % 3))
                parts.append((cx + d * math.cos(a), cy + d * math.sin(a), r * (0.28 + 0.06 * ((i * seed) % 3))))
            for i in range(3):
                a = math.radians(seed * 70 + i * 120 + 20)
                parts.append((cx + r * 1.45 * math.cos(a), cy + r * 1.45 * math.sin(a), r * 0.14))
            circ = lambda w: "".join('<circle cx="%s" cy="%s" r="%s"/>' % (f(x), f(y), f(rr + w)) for x, y, rr in parts)
            return ('<g fill="%s">%s</g><g fill="%s">%s</g>'
                    '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#FFF" fill-opacity="0.35"/>'
                    % (K.PLUM, circ(3), c, circ(0), f(cx - r * 0.35), f(cy - r * 0.45), f(r * 0.35), f(r * 0.18)))
        return tile(ids, K.CREAM, ""), (splat(48, 50, 22, K.CHERRY, 1) + splat(92, 90, 20, K.DEEP_SKY, 2)
                                        + splat(96, 40, 13, K.SUNNY, 3) + splat(42, 100, 13, K.GRASS, 4))
    if n == 9:    # chat bubbles
        b1 = K.blob(ids, "M20 30 h66 a14 14 0 0 1 14 14 v26 a14 14 0 0 1 -14 14 h-44 l-16 14 v-14 h-6 a14 14 0 0 1 -14 -14 v-26 a14 14 0 0 1 14 -14z",
                    K.WHITE, (6, 30, 94, 68), stroke=3)
        dots = "".join('<circle cx="%d" cy="57" r="6" fill="%s"/>' % (33 + 20 * i, c) for i, c in enumerate((K.PINK, K.SUNNY, K.GRASS)))
        b2 = K.blob(ids, "M62 78 h50 a12 12 0 0 1 12 12 v14 a12 12 0 0 1 -12 12 h-2 v12 l-14 -12 h-34 a12 12 0 0 1 -12 -12 v-14 a12 12 0 0 1 12 -12z",
                    K.SUNNY, (50, 78, 74, 50), stroke=3)
        return tile(ids, K.SKY, ""), b1 + dots + b2 + E("smiling-face-with-smiling-eyes", 87, 97, 26, uid="s")
    if n == 10:   # tracing a dotted path
        pts = [(30, 38), (30, 70), (70, 70), (70, 102), (104, 102)]
        path = "M" + " L".join("%d %d" % p for p in pts)
        return tile(ids, K.GRASS, ""), ('<path d="%s" fill="none" stroke="#FFF" stroke-width="14" stroke-linecap="round" stroke-linejoin="round" stroke-opacity="0.5"/>'
                                        '<path d="%s" fill="none" stroke="#FFF" stroke-width="6" stroke-dasharray="0.1 12" stroke-linecap="round"/>'
                                        % (path, path) + E("honeybee", 34, 34, 44, uid="b") + E("sunflower", 104, 98, 44, uid="f"))
    if n == 11:   # music
        return tile(ids, K.GRAPE, ""), E("musical-keyboard", T, 90, 86, uid="k") + E("musical-notes", T + 4, 40, 60, uid="m")
    if n == 12:   # egg surprise
        return tile(ids, K.SUNNY, ""), E("hatching-chick", T, T + 4, 100, uid="c")
    if n == 13:   # odd one out: three apples and a banana
        cells = []
        spots = [(42, 42), (94, 42), (42, 94), (94, 94)]
        for i, (x, y) in enumerate(spots):
            cells.append('<rect x="%d" y="%d" width="44" height="44" rx="10" fill="#FFF" fill-opacity="0.85"/>' % (x - 22, y - 22))
            cells.append(E("banana" if i == 3 else "red-apple", x, y, 36, uid="o%d" % i))
        cells.append('<circle cx="94" cy="94" r="27" fill="none" stroke="%s" stroke-width="5" stroke-dasharray="8 6"/>' % K.CHERRY)
        return tile(ids, K.DEEP_SKY, ""), "".join(cells)
    if n == 14:   # fireworks at night: bursts of sparks
        import math
        stars = "".join('<path d="%s" fill="#FFF" fill-opacity="0.8"/>' % K.star_d(x, y, 5, 2) for x, y in ((26, 30), (112, 24), (114, 112), (22, 106)))
        def burst(cx, cy, r, c):
            out = []
            for i in range(12):
                a = math.radians(i * 30)
                x1, y1 = cx + r * 0.35 * math.cos(a), cy + r * 0.35 * math.sin(a)
                x2, y2 = cx + r * math.cos(a), cy + r * math.sin(a)
                out.append('<path d="M%s %sL%s %s" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % (f(x1), f(y1), f(x2), f(y2), c))
                out.append('<circle cx="%s" cy="%s" r="3.5" fill="#FFF"/>' % (f(x2 + 5 * math.cos(a)), f(y2 + 5 * math.sin(a))))
            return "".join(out) + '<circle cx="%s" cy="%s" r="5" fill="#FFF"/>' % (f(cx), f(cy))
        return tile(ids, "#2B2F77", stars), (burst(52, 54, 32, K.PINK) + burst(96, 86, 26, K.SUNNY) + burst(46, 104, 14, K.SKY)
                                             + '<path d="M96 132 Q92 118 96 112" stroke="%s" stroke-width="3" fill="none"/>' % K.SUNNY)
    if n == 15:   # pop-it
        body = K.blob(ids, K.rrect_d(18, 18, 100, 100, 28), "#FFF", (18, 18, 100, 100), stroke=3)
        rows = [K.CHERRY, K.ORANGE, K.SUNNY, K.GRASS]
        for r, c in enumerate(rows):
            for col in range(4):
                x, y = 36 + col * 21.5, 37 + r * 21
                body += '<circle cx="%s" cy="%s" r="9" fill="%s" stroke="%s" stroke-width="2"/>' % (f(x), f(y), c, K.darker(c, 0.2))
                body += '<circle cx="%s" cy="%s" r="3" fill="#FFF" fill-opacity="0.6"/>' % (f(x - 3), f(y - 3))
        return tile(ids, K.PINK, ""), body
    if n == 16:   # find the shape
        shapes = (shape("star", 44, 44, 20, K.CHERRY, ids) + shape("heart", 100, 42, 15, K.PINK, ids)
                  + shape("circle", 38, 100, 14, K.SKY, ids))
        return tile(ids, K.SUNNY, ""), shapes + E("magnifying-glass-tilted-left", 88, 88, 72, uid="m")
    if n == 17:   # vehicles
        road = '<rect x="3" y="96" width="130" height="37" fill="#7BD66B"/><rect x="3" y="98" width="130" height="6" fill="#2E9E48"/>'
        return tile(ids, K.SKY, road + E("cloud", 32, 30, 40, uid="c")), E("bus", 60, 80, 76, uid="b") + E("helicopter", 104, 38, 44, uid="h")
    if n == 18:   # insect
        leaf = ('<path d="M18 112 C20 52 70 20 120 22 C118 74 80 114 18 112Z" fill="%s" stroke="%s" stroke-width="3"/>'
                '<path d="M26 104 C60 80 90 52 112 30" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round"/>'
                % (K.LEAF, K.PLUM, K.GRASS))
        return tile(ids, "#A8E89B", ""), leaf + E("lady-beetle", 70, 66, 66, rot=-30, uid="l")
    if n == 19:   # car on a road
        road = ('<rect x="3" y="52" width="130" height="56" fill="#6D6875"/>'
                '<path d="M8 80 H128" stroke="#FFF" stroke-width="5" stroke-dasharray="14 10"/>'
                '<rect x="3" y="48" width="130" height="5" fill="#FFF"/><rect x="3" y="107" width="130" height="5" fill="#FFF"/>')
        return tile(ids, K.GRASS, road), E("automobile", T, 72, 86, uid="c")
    if n == 20:   # maths
        return tile(ids, K.ORANGE, ""), K.label("1+2", T, 86, 56, K.WHITE)
    if n == 21:   # more or less
        dots = "".join(shape("circle", x, y, 10, K.SUNNY, ids, sw=2.5) for x, y in ((24, 52), (24, 80), (46, 66)))
        dots += shape("circle", 106, 66, 10, K.SUNNY, ids, sw=2.5)
        return tile(ids, K.DEEP_SKY, ""), dots + K.label(">", 77, 84, 56, K.PINK) + K.label("3", 34, 120, 28, K.WHITE) + K.label("1", 106, 120, 28, K.WHITE)
    if n == 22:   # animal peeking from a hole
        hole = '<ellipse cx="68" cy="104" rx="48" ry="16" fill="#5D4037" stroke="%s" stroke-width="3"/>' % K.PLUM
        peek = ('<clipPath id="hc"><path d="M0 0 H136 V104 H0Z"/></clipPath>'
                '<g clip-path="url(#hc)">%s</g>' % E("rabbit-face", 68, 72, 84, uid="r"))
        front = '<path d="M20 104 A48 16 0 0 0 116 104" fill="none" stroke="%s" stroke-width="3"/>' % K.PLUM
        return tile(ids, K.GRASS, ""), hole + peek + front
    if n == 23:   # fruit cut
        swoosh = '<path d="M18 110 C50 70 86 50 122 22" fill="none" stroke="#FFF" stroke-width="7" stroke-linecap="round" stroke-opacity="0.9"/>'
        return tile(ids, "#FFE082", ""), E("watermelon", 48, 88, 66, uid="w") + swoosh + E("kiwi-fruit", 96, 48, 50, uid="k")
    raise SystemExit("no icon %d" % n)


button()
button_shadow()
for n in range(1, 24):
    bg, art = icon(n)
    K.write(OUT, "Level_Thum_%d" % n, K.doc(THUMB, THUMB, bg + art))
