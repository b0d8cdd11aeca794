"""Shape board pictures: the 21 shape characters (Shape_View1..21), their list
icons (Shape_Btn1..21, selected Shape_Btn_sel1..21), the eye pieces, twelve
mouths and the display backdrop.

The game puts eyes and a mouth on each character at fixed points of the
character's own picture (origin bottom-left, y up); FACES below holds them and
every outline is drawn around them, so the eyes (44 x 48) and the mouth
(hanging below its point, 64 x 44) sit on the body."""
import math

import svgkit as K
import games_kit as G

OUT = G.out_dir()
F = K.f

# index: (name, eye 1, eye 2, mouth) in the character's coordinates, y up.
FACES = {
    1: ("SQUARE", (159.2, 122.16), (56.8, 122.16), (112.27, 81.97)),
    2: ("CIRCLE", (160.49, 124.31), (58.95, 124.31), (113.56, 84.12)),
    3: ("RECTANGLE", (210.7, 101.45), (107.45, 101.45), (162.06, 62.12)),
    4: ("TRIANGLE", (206.7, 147.81), (103.45, 147.81), (156.35, 108.47)),
    5: ("HEART", (184.2, 130.66), (80.95, 130.66), (134.71, 92.18)),
    6: ("STAR", (205.35, 160.81), (105.51, 160.81), (156.71, 121.47)),
    7: ("DIAMOND", (171.2, 165.45), (67.09, 165.45), (122.56, 126.97)),
    8: ("OVAL", (157.35, 166.16), (56.65, 166.16), (109.56, 126.83)),
    9: ("ELLIPSE", (205.7, 115.45), (103.3, 115.45), (155.35, 76.97)),
    10: ("PENTAGON", (196.05, 148.95), (94.51, 148.95), (145.71, 110.47)),
    11: ("HEXAGON", (213.7, 152.1), (110.45, 152.1), (165.06, 114.47)),
    12: ("HEPTAGON", (194.35, 152.1), (93.65, 152.1), (145.71, 113.62)),
    13: ("OCTAGON", (185.2, 145.1), (83.65, 145.1), (135.71, 105.76)),
    14: ("NONAGON", (189.7, 148.45), (87.3, 148.45), (142.77, 109.12)),
    15: ("PARALLELOGRAM", (186.05, 119.52), (82.8, 119.52), (135.71, 78.47)),
    16: ("TRAPEZIUM", (239.85, 109.66), (138.3, 109.66), (191.21, 71.18)),
    17: ("KITE", (159.49, 167.95), (59.65, 167.95), (111.71, 130.33)),
    18: ("CROSS", (201.17, 159.52), (90.24, 159.52), (144, 116.76)),
    19: ("ARROW", (237.7, 148.37), (132.74, 148.37), (190.77, 125.29)),
    20: ("CRESCENT", (88.67, 146.66), (22.11, 146.66), (63.92, 105.62)),
    21: ("SEMICIRCLE", (226.26, 99.81), (123.01, 99.81), (172.5, 61.33)),
}

# No pink or pinkish shape: the list's buttons are pink.
COLOURS = [K.SKY, "#2EC4B6", K.GRASS, K.ORANGE, K.CHERRY, K.SUNNY, K.GRAPE, K.DEEP_SKY,
           K.GRASS, K.mix(K.GRASS, K.SKY, 0.5), K.SUNNY, K.DEEP_SKY,
           K.CHERRY, K.GRAPE, K.ORANGE, K.SKY, K.GRASS, K.CHERRY,
           K.DEEP_SKY, K.SUNNY, K.mix(K.ORANGE, K.SUNNY, 0.5)]
# Many-sided shapes whose list icons get sharp corners with a dot on each, so a child can
# count 7, 8 and 9 at button size.
COUNTED = {10: 5, 11: 6, 12: 7, 13: 8, 14: 9}


def regular(cx, cy, r, n, rot=-90):
    return [(cx + r * math.cos(math.radians(rot + 360 * i / n)),
             cy + r * math.sin(math.radians(rot + 360 * i / n))) for i in range(n)]


def heart_d(w, h, m):
    # A classic heart drawn in a 100 x 100 box, stretched to the picture.
    sx, sy = (w - 2 * m) / 100, (h - 2 * m) / 100
    pts = [(50, 24), (50, 6), (26, 0), (10, 8), (-4, 16), (0, 44), (14, 60), (26, 74), (42, 86), (50, 100),
           (58, 86), (74, 74), (86, 60), (100, 44), (104, 16), (90, 8), (74, 0), (50, 6), (50, 24)]
    P = [(m + x * sx, m + y * sy) for x, y in pts]
    d = "M%s %s" % (F(P[0][0]), F(P[0][1]))
    for k in range(1, len(P), 3):
        d += "C%s %s %s %s %s %s" % (F(P[k][0]), F(P[k][1]), F(P[k + 1][0]), F(P[k + 1][1]),
                                     F(P[k + 2][0]), F(P[k + 2][1]))
    return d + "Z"


def crescent_d(w, h):
    """Outer disc minus a disc cut out on the right, as a polygon of arc
    samples; the face sits on the thick left part."""
    ox, oy, orad = 132.0, h - 135.0, 126.0
    ix, iy, irad = 230.0, h - 168.0, 108.0
    def inside_outer(x, y):
        return math.hypot(x - ox, y - oy) <= orad + 1e-6
    def outside_inner(x, y):
        return math.hypot(x - ix, y - iy) >= irad - 1e-6
    N = 720
    outer = [(ox + orad * math.cos(2 * math.pi * k / N), oy + orad * math.sin(2 * math.pi * k / N)) for k in range(N)]
    keep = [outside_inner(x, y) for x, y in outer]
    # Start just after a cut so the kept outer points run in one piece.
    s = next(k for k in range(N) if keep[k] and not keep[k - 1])
    run = [outer[(s + k) % N] for k in range(N) if keep[(s + k) % N]]
    a0 = math.atan2(run[-1][1] - iy, run[-1][0] - ix)
    a1 = math.atan2(run[0][1] - iy, run[0][0] - ix)
    # Walk the inner circle from the run's end back to its start through the outer disc.
    inner = []
    for sign in (1, -1):
        inner = []
        span = (a1 - a0) % (2 * math.pi) if sign > 0 else (a0 - a1) % (2 * math.pi)
        for k in range(1, 240):
            a = a0 + sign * span * k / 240
            inner.append((ix + irad * math.cos(a), iy + irad * math.sin(a)))
        if all(inside_outer(x, y) for x, y in inner[::20]):
            break
    return K.poly_d(run[::6] + inner[::4])


def shape_geometry(i, corners=None):
    """(width, height, path data in SVG coordinates) of character i. Given a list `corners`,
    a regular polygon gets sharp corners and appends them to it."""
    m = 8  # margin for the outline and shadow
    if i == 1:
        w = h = 226
        return w, h, K.rrect_d(m, m, w - 2 * m, h - 2 * m, 30)
    if i == 2:
        w = h = 228
        return w, h, K.circle_d(w / 2, h / 2, w / 2 - m)
    if i == 3:
        w, h = 324, 204
        return w, h, K.rrect_d(m, m, w - 2 * m, h - 2 * m, 26)
    if i == 4:
        w, h = 312, 292
        return w, h, K.rounded_poly_d([(w / 2, m), (w - m, h - m), (m, h - m)], 34)
    if i == 5:
        w, h = 270, 250
        return w, h, heart_d(w, h, m)
    if i == 6:
        w, h = 312, 292
        R = 152
        cy = m + R
        pts = []
        for k in range(10):
            r = R if k % 2 == 0 else R * 0.56
            a = math.radians(-90 + 36 * k)
            pts.append((w / 2 + r * math.cos(a), cy + r * math.sin(a)))
        return w, h, K.rounded_poly_d(pts, 14)
    if i == 7:
        w, h = 242, 292
        return w, h, K.rounded_poly_d([(w / 2, m), (w - m, h / 2), (w / 2, h - m), (m, h / 2)], 22)
    if i == 8:
        w, h = 218, 292
        return w, h, K.ellipse_d(w / 2, h / 2, w / 2 - m, h / 2 - m)
    if i == 9:
        w, h = 310, 210
        return w, h, K.ellipse_d(w / 2, h / 2, w / 2 - m, h / 2 - m)
    if i in (10, 12, 13, 14):
        n = {10: 5, 12: 7, 13: 8, 14: 9}[i]
        w = {10: 292, 12: 290, 13: 272, 14: 280}[i]
        r = (w / 2 - m) / max(math.cos(math.radians(a)) for a in
                              [-90 + 360 * k / n + (180 / n if n == 8 else 0) for k in range(n)])
        rot = -90 + (180 / n if n == 8 else 0)
        pts = regular(0, 0, r, n, rot)
        ys = [p[1] for p in pts]
        h = int(max(ys) - min(ys) + 2 * m + 0.5)
        pts = [(x + w / 2, y - min(ys) + m) for x, y in pts]
        if corners is not None:
            corners.extend(pts)
        return w, h, K.rounded_poly_d(pts, 18 if corners is None else 4)
    if i == 11:
        w = 326
        r = w / 2 - m
        h = int(r * math.sqrt(3) + 2 * m + 0.5)
        pts = regular(w / 2, h / 2, r, 6, 0)
        if corners is not None:
            corners.extend(pts)
        return w, h, K.rounded_poly_d(pts, 20 if corners is None else 4)
    if i == 15:
        w, h = 272, 204
        return w, h, K.rounded_poly_d([(m + 58, m), (w - m, m), (w - m - 58, h - m), (m, h - m)], 18)
    if i == 16:
        w, h = 382, 214
        return w, h, K.rounded_poly_d([(m + 86, m), (w - m - 86, m), (w - m, h - m), (m, h - m)], 22)
    if i == 17:
        w, h = 220, 292
        return w, h, K.rounded_poly_d([(w / 2, m), (w - m, h - 196), (w / 2, h - m), (m, h - 196)], 18)
    if i == 18:
        w, h = 292, 292
        a, b = 96, w - 96   # arms a third of the width: a plus sign, not a notched square
        pts = [(a, m), (b, m), (b, a), (w - m, a), (w - m, b), (b, b), (b, h - m), (a, h - m),
               (a, b), (m, b), (m, a), (a, a)]
        return w, h, K.rounded_poly_d(pts, 16)
    if i == 19:
        w, h = 372, 262
        pts = [(m, 72), (216, 72), (216, m), (w - m, h / 2), (216, h - m), (216, h - 72), (m, h - 72)]
        return w, h, K.rounded_poly_d(pts, 14)
    if i == 20:
        w, h = 262, 270
        return w, h, crescent_d(w, h)
    if i == 21:
        w, h = 352, 190
        r = w / 2 - m
        return w, h, ("M%s %sA%s %s 0 0 1 %s %sQ%s %s %s %sZ"
                      % (F(m), F(h - m), F(r), F(r), F(w - m), F(h - m), F(w / 2), F(h - m + 2), F(m), F(h - m)))
    raise ValueError(i)


def bbox_of(w, h):
    return (0, 0, w, h)


for i in range(1, 22):
    ids = K.Ids("sv%d" % i)
    w, h, d = shape_geometry(i)
    col = COLOURS[i - 1]
    body = K.blob(ids, d, col, bbox_of(w, h), stroke=6, shadow=False)
    # Rosy cheeks under the eyes, so the face reads even while the eyes blink.
    name, e1, e2, mo = FACES[i]
    for ex, ey in (e1, e2):
        body += '<ellipse cx="%s" cy="%s" rx="13" ry="8" fill="%s" fill-opacity="0.45"/>' % (
            F(ex + (8 if ex > mo[0] else -8)), F(h - ey + 34), K.PINK if col != K.PINK else K.MAGENTA)
    K.write(OUT, "Shape_View%d" % i, K.doc(w, h, body))

    # List icons: the shape alone, scaled into a 96 x 96 box; the selected one
    # is white with a coloured rim and a sparkle, on the button's selected face.
    corners = [] if i in COUNTED else None
    if corners is not None:
        w, h, d = shape_geometry(i, corners)
    s = 84 / max(w, h)
    tr = 'transform="translate(%s %s) scale(%s) translate(%s %s)"' % (F(48), F(48), F(s), F(-w / 2), F(-h / 2))
    dots = "".join('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (F(x), F(y), F(5.5 / s), K.PLUM)
                   for x, y in corners or ())
    icon = ('<g %s filter="url(#shadow-s)"><path d="%s" fill="%s" stroke="%s" stroke-width="%s" '
            'stroke-linejoin="round"/>%s</g>' % (tr, d, col, K.PLUM, F(4 / s), dots))
    K.write(OUT, "Shape_Btn%d" % i, K.doc(96, 96, icon))
    sel = ('<g %s filter="url(#shadow-s)"><path d="%s" fill="%s" stroke="%s" stroke-width="%s" '
           'stroke-linejoin="round"/><path d="%s" fill="none" stroke="%s" stroke-width="%s" '
           'stroke-linejoin="round"/>%s</g>' % (tr, d, K.WHITE, K.PLUM, F(4 / s), d, col, F(9 / s), dots))
    sel += '<path d="%s" fill="%s" stroke="%s" stroke-width="2"/>' % (K.star_d(80, 16, 13, 6), K.SUNNY, K.PLUM)
    K.write(OUT, "Shape_Btn_sel%d" % i, K.doc(96, 96, sel))

# Eyes: a plum rim, the white, a pupil that rolls, and a closed lid that covers
# the whole eye while it blinks.
EW, EH = 44, 48
K.write(OUT, "Shape_Eye_Back", K.doc(EW, EH, '<ellipse cx="22" cy="24" rx="21" ry="23" fill="%s"/>' % K.PLUM))
K.write(OUT, "Shape_Eye", K.doc(EW, EH, '<ellipse cx="22" cy="24" rx="17" ry="19" fill="#FFFFFF"/>'))
K.write(OUT, "Shape_Eye_Ball", K.doc(22, 24, '<ellipse cx="11" cy="12" rx="9" ry="10.5" fill="%s"/>'
                                     '<circle cx="14" cy="8" r="3.2" fill="#FFFFFF"/>' % K.PLUM))
lid = ('<ellipse cx="22" cy="24" rx="21" ry="23" fill="%s"/>'
       '<ellipse cx="22" cy="24" rx="17" ry="19" fill="%s"/>'
       '<path d="M8 22Q22 36 36 22" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round"/>'
       '<path d="M13 28L10 34M22 31V38M31 28L34 34" stroke="%s" stroke-width="3" stroke-linecap="round"/>'
       % (K.PLUM, K.CREAM, K.PLUM, K.PLUM))
K.write(OUT, "Shape_Eye_Close", K.doc(EW, EH, lid))

# Mouths, 64 x 44, hung from their top centre: 1 is the closed smile the talk
# ends on; 2..12 are open shapes of different sizes, so cycling them reads as
# speech.
MW, MH = 64, 44
LIP = K.PLUM
INSIDE = "#7A1F3D"
TONGUE = "#FF8FA3"


def open_mouth(rx, ry, cy=20, tongue=True, teeth=False, smile=0.0):
    top = cy - ry
    d = ("M%s %sQ%s %s %s %sQ%s %s %s %sZ"
         % (F(32 - rx), F(cy), F(32), F(top - smile), F(32 + rx), F(cy),
            F(32), F(cy + ry * 2 + smile), F(32 - rx), F(cy)))
    s = '<clipPath id="m"><path d="%s"/></clipPath><path d="%s" fill="%s"/>' % (d, d, INSIDE)
    if tongue:
        s += '<ellipse cx="32" cy="%s" rx="%s" ry="%s" fill="%s" clip-path="url(#m)"/>' % (
            F(cy + ry * 1.5), F(rx * 0.7), F(ry * 0.8), TONGUE)
    if teeth:
        s += '<rect x="%s" y="%s" width="%s" height="7" fill="#FFFFFF" clip-path="url(#m)"/>' % (
            F(32 - rx), F(top - 4), F(rx * 2))
    s += '<path d="%s" fill="none" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (d, LIP)
    return s


mouths = {
    1: '<path d="M12 10Q32 30 52 10" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % LIP,
    2: open_mouth(14, 8, 12),
    3: open_mouth(20, 10, 12, teeth=True),
    4: open_mouth(9, 10, 12),
    5: open_mouth(24, 7, 12, smile=4),
    6: open_mouth(12, 13, 12),
    7: open_mouth(18, 12, 12, teeth=True),
    8: open_mouth(7, 6, 12, tongue=False),
    9: open_mouth(22, 9, 10, smile=6),
    10: open_mouth(16, 15, 10),
    11: open_mouth(26, 11, 10, teeth=True, smile=3),
    12: open_mouth(11, 8, 12, tongue=False, smile=2),
}
for n, art in mouths.items():
    K.write(OUT, "Shape_Lips%d" % n, K.doc(MW, MH, art))

# The display backdrop: a cream stage 600 x 400 with a soft sky rim; it spans
# y 548..948 at (320, 748), below the top bar and the back button.
ids = K.Ids("scr")
SW, SH = 600, 400
panel = K.rrect_d(8, 8, SW - 16, SH - 22, 36)
inner = ('<rect x="0" y="%s" width="%s" height="140" fill="%s" fill-opacity="0.55"/>'
         % (F(SH - 170), F(SW), K.lighter(K.SKY, 0.5)))
for k, (x, y, r) in enumerate([(70, 60, 16), (520, 80, 12), (460, 40, 8), (130, 120, 7), (560, 180, 9)]):
    inner += '<circle cx="%s" cy="%s" r="%s" fill="%s" fill-opacity="0.6"/>' % (
        F(x), F(y), F(r), [K.SUNNY, K.PINK, K.GRAPE, K.SKY, K.GRASS][k])
body = K.blob(ids, panel, K.CREAM, (8, 8, SW - 16, SH - 22), stroke=6, shadow=True, extra=inner)
K.write(OUT, "Shape_screen", K.doc(SW, SH, body))
