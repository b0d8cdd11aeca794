"""Find the shape: the board Find_Shape_Screen, the three shadows
Shape_Idnt_shadow1..3 (square, circle, triangle) and ten everyday things of
each shape, Shape_Idnt_K_V (K = 1 square, 2 circle, 3 triangle; V = 1..10).

Every thing of a kind fills exactly its shadow's outline, so the picture that
jumps home covers its shadow. The game lands a triangle 12 units below the
shadow's centre, so the triangle shadow is drawn 12 units below the middle of
its picture."""
import math

import svgkit as K
import games_kit as G

OUT = G.out_dir()
F = K.f

SQ = 216          # square and circle pictures
SQ_BOX = (8, 8, 200, 200)
TW, TH = 236, 216  # triangle pictures
TRI = [(118, 10), (228, 206), (8, 206)]
TRI_DROP = 12


SQUARE_D = K.rrect_d(8, 8, 200, 200, 18)
CIRCLE_D = K.circle_d(108, 108, 100)
TRI_D = K.rounded_poly_d(TRI, 16)


def thing(name, d, bbox, fill, extra, w, h):
    ids = K.Ids(name.lower())
    body = K.blob(ids, d, fill, bbox, stroke=5, shadow=False, extra=extra)
    K.write(OUT, name, K.doc(w, h, body))


def circ(cx, cy, r, fill, op=1.0, stroke=None, sw=3):
    s = '<circle cx="%s" cy="%s" r="%s" fill="%s"' % (F(cx), F(cy), F(r), fill)
    if op != 1.0:
        s += ' fill-opacity="%s"' % F(op)
    if stroke:
        s += ' stroke="%s" stroke-width="%s"' % (stroke, F(sw))
    return s + "/>"


def rect(x, y, w, h, fill, rx=0, stroke=None, sw=3):
    s = '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"' % (F(x), F(y), F(w), F(h), F(rx), fill)
    if stroke:
        s += ' stroke="%s" stroke-width="%s"' % (stroke, F(sw))
    return s + "/>"


def path(d, fill="none", stroke=K.PLUM, sw=4):
    return '<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"/>' % (
        d, fill, stroke, F(sw))


P = K.PLUM
BROWN = "#B9773E"
DARK_BROWN = "#7A4A23"
TAN = "#E8B06A"
RED = "#E84A4A"
CHEESE = "#FFD54F"

# ---------------------------------------------------------------- squares
squares = []
# 1 a present: ribbon cross and a bow on the lid
squares.append((RED, rect(94, 8, 28, 200, K.SUNNY) + rect(8, 94, 200, 28, K.SUNNY)
                + path("M108 100C84 70 70 96 108 108C146 96 132 70 108 100Z", K.lighter(K.SUNNY, 0.3), P, 3)))
# 2 a window: sky panes, a cloud, white frame bars
squares.append((K.WHITE, rect(24, 24, 76, 76, K.SKY) + rect(116, 24, 76, 76, K.SKY)
                + rect(24, 116, 76, 76, K.SKY) + rect(116, 116, 76, 76, K.SKY)
                + circ(60, 62, 14, K.WHITE) + circ(76, 58, 16, K.WHITE) + circ(90, 66, 11, K.WHITE)
                + circ(160, 150, 18, K.SUNNY)
                + path("M108 20V196M20 108H196", "none", BROWN, 8)))
# 3 a dice: five dots
squares.append((K.WHITE, "".join(circ(x, y, 17, P) for x, y in
                                 [(56, 56), (160, 56), (108, 108), (56, 160), (160, 160)])))
# 4 a photo frame with a hill and the sun
squares.append((K.ORANGE, rect(32, 32, 152, 152, K.lighter(K.SKY, 0.4), 6)
                + path("M32 150Q80 100 130 140Q160 120 184 140V184H32Z", K.GRASS, "none", 0)
                + circ(140, 72, 20, K.SUNNY) + rect(32, 32, 152, 152, "none", 6, P, 4)))
# 5 a sticky note with writing and a folded corner
squares.append((K.SUNNY, path("M40 60H170M40 92H176M40 124H150M40 156H120", "none", K.darker(K.SUNNY, 0.35), 6)
                + path("M208 160L160 208H208Z", K.darker(K.SUNNY, 0.15), P, 4)))
# 6 a waffle: a grid of pockets
squares.append((TAN, "".join(rect(22 + 46 * i, 22 + 46 * j, 34, 34, K.darker(TAN, 0.18), 6)
                             for i in range(4) for j in range(4))))
# 7 a calendar page: red band, rings, a big 7
squares.append((K.WHITE, rect(8, 8, 200, 56, RED) + circ(64, 22, 7, P) + circ(152, 22, 7, P)
                + K.label("7", 108, 182, 110, fill=RED, stroke=P, stroke_w=5)))
# 8 a wooden crate: planks and a brace
squares.append((BROWN, path("M8 74H208M8 142H208", "none", DARK_BROWN, 5)
                + path("M30 190L186 26", "none", K.lighter(BROWN, 0.25), 22)
                + "".join(circ(x, y, 5, DARK_BROWN) for x, y in [(24, 24), (192, 24), (24, 192), (192, 192)])))
# 9 a chess board
squares.append((K.CREAM, "".join(rect(8 + 50 * i, 8 + 50 * j, 50, 50, K.darker(K.GRAPE, 0.1))
                                 for i in range(4) for j in range(4) if (i + j) % 2 == 0)))
# 10 a cracker: golden, a toasted crimped edge, a grid of deep holes and salt grains
CRACKER = "#F2B642"
TOAST = "#C9862C"


def cracker():
    edge = rect(8, 8, 200, 200, "none", 18, TOAST, 22)
    # the crimp: bumps of the toasted edge into the golden middle
    bumps = "".join(circ(x, y, 7, TOAST) for t in range(6) for x, y in
                    [(40 + 27 * t, 19), (40 + 27 * t, 197), (19, 40 + 27 * t), (197, 40 + 27 * t)])
    holes = "".join(circ(x, y + 2, 8, "#FFE2A0") + circ(x, y, 8, "#8E5A1E")
                    for x in (56, 92, 128, 164) for y in (56, 92, 128, 164))
    salt = "".join('<rect x="%s" y="%s" width="6" height="6" rx="1" fill="#FFFFFF" transform="rotate(%d %s %s)"/>'
                   % (F(x - 3), F(y - 3), a, F(x), F(y))
                   for x, y, a in [(74, 70, 20), (146, 76, 50), (110, 110, 10), (72, 146, 35), (150, 142, 65),
                                   (110, 62, 40), (112, 156, 15)])
    return edge + bumps + holes + salt


squares.append((CRACKER, cracker()))

for v, (fill, extra) in enumerate(squares, 1):
    thing("Shape_Idnt_1_%d" % v, SQUARE_D, SQ_BOX, fill, extra, SQ, SQ)

# ---------------------------------------------------------------- circles
def wedge(cx, cy, r, a0, a1, fill):
    x0, y0 = cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))
    x1, y1 = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
    return '<path d="M%s %sL%s %sA%s %s 0 0 1 %s %sZ" fill="%s"/>' % (
        F(cx), F(cy), F(x0), F(y0), F(r), F(r), F(x1), F(y1), fill)


circles = []
# 1 a beach ball
circles.append((K.WHITE, wedge(108, 108, 104, -90, -30, RED) + wedge(108, 108, 104, 30, 90, K.SKY)
                + wedge(108, 108, 104, 150, 210, K.SUNNY) + circ(108, 108, 18, K.WHITE, 1, P, 3)))
# 2 a clock
circles.append((K.WHITE, "".join(
    '<rect x="105" y="18" width="6" height="18" rx="3" fill="%s" transform="rotate(%d 108 108)"/>' % (P, a)
    for a in range(0, 360, 30)) + path("M108 108V52M108 108L150 128", "none", P, 8) + circ(108, 108, 8, RED)))
# 3 a cookie with chocolate chips
circles.append((TAN, "".join(circ(x, y, r, DARK_BROWN) for x, y, r in
                             [(70, 66, 12), (136, 60, 10), (108, 110, 13), (60, 140, 11), (150, 146, 12),
                              (104, 168, 9), (162, 100, 8)])))
# 4 a pizza
circles.append((K.ORANGE, circ(108, 108, 84, RED) + circ(108, 108, 76, CHEESE)
                + "".join(circ(x, y, 14, RED, 1, K.darker(RED, 0.3), 2) for x, y in
                          [(80, 76), (140, 80), (108, 120), (70, 140), (146, 146)])))
# 5 a doughnut with sprinkles
circles.append((TAN, circ(108, 108, 82, K.PINK) + circ(108, 108, 28, TAN, 1, P, 4)
                + "".join('<rect x="%s" y="%s" width="14" height="5" rx="2.5" fill="%s" transform="rotate(%d %s %s)"/>'
                          % (F(x), F(y), c, a, F(x + 7), F(y + 2)) for x, y, c, a in
                          [(60, 60, K.SUNNY, 30), (120, 44, K.SKY, -20), (160, 96, K.GRASS, 60),
                           (140, 150, K.WHITE, -40), (70, 160, K.SUNNY, 10), (40, 110, K.SKY, 80)])))
# 6 an orange slice
circles.append((K.ORANGE, circ(108, 108, 86, "#FFE0B0") + "".join(
    wedge(108, 108, 78, a + 4, a + 41, "#FFA94D") for a in range(0, 360, 45)) + circ(108, 108, 8, "#FFE0B0")))
# 7 a wheel
circles.append(("#4A4458", circ(108, 108, 62, "#C9CED6", 1, P, 4) + "".join(
    path("M108 108L%s %s" % (F(108 + 60 * math.cos(math.radians(a))), F(108 + 60 * math.sin(math.radians(a)))),
         "none", "#8A93A0", 7) for a in range(0, 360, 60)) + circ(108, 108, 16, "#8A93A0", 1, P, 3)))
# 8 a gold coin with a star
circles.append((K.SUNNY, circ(108, 108, 78, "none", 1, K.darker(K.SUNNY, 0.25), 6)
                + '<path d="%s" fill="%s" stroke="%s" stroke-width="4"/>' % (
                    K.star_d(108, 112, 50, 22), K.darker(K.SUNNY, 0.15), K.darker(K.SUNNY, 0.4))))
# 9 a sewing button
circles.append((K.GRAPE, circ(108, 108, 78, "none", 1, K.darker(K.GRAPE, 0.25), 6)
                + "".join(circ(x, y, 14, K.darker(K.GRAPE, 0.45)) for x, y in
                          [(84, 84), (132, 84), (84, 132), (132, 132)])))
# 10 a smiley sticker
circles.append((K.SUNNY, circ(76, 84, 12, P) + circ(140, 84, 12, P)
                + path("M62 126Q108 176 154 126", "none", P, 8)
                + circ(54, 130, 14, K.PINK, 0.5) + circ(162, 130, 14, K.PINK, 0.5)))

for v, (fill, extra) in enumerate(circles, 1):
    thing("Shape_Idnt_2_%d" % v, CIRCLE_D, SQ_BOX, fill, extra, SQ, SQ)

# --------------------------------------------------------------- triangles
TB = (8, 10, 220, 196)
tris = []
# 1 a pizza slice: a thick crust, red sauce showing at the edges, big pepperoni and basil
tris.append(("#E2452F", '<path d="%s" fill="%s"/>' % (K.rounded_poly_d([(118, 34), (200, 178), (36, 178)], 12), CHEESE)
             + rect(0, 172, TW, 48, "#C8843C") + path("M20 176H216", "none", K.darker("#C8843C", 0.25), 4)
             + "".join(circ(x, y, 17, "#C62828", 1, K.darker("#C62828", 0.35), 2.5) for x, y in [(118, 84), (88, 142), (150, 146)])
             + "".join('<ellipse cx="%s" cy="%s" rx="9" ry="5" fill="%s" transform="rotate(-30 %s %s)"/>'
                       % (F(x), F(y), K.LEAF, F(x), F(y)) for x, y in [(124, 118), (112, 160)])))
# 2 a warning sign
tris.append((RED, '<path d="%s" fill="%s"/>' % (K.rounded_poly_d([(118, 44), (198, 190), (38, 190)], 10), K.SUNNY)
             + rect(110, 90, 16, 56, P, 8) + circ(118, 166, 9, P)))
# 3 a tent with its door open
tris.append((K.ORANGE, path("M118 20L118 206", "none", K.darker(K.ORANGE, 0.3), 4)
             + path("M118 110L84 206H152Z", "#5A3A2A", P, 4)))
# 4 a party hat: stripes, dots and a pompom
tris.append((K.GRAPE, "".join(path("M0 %dL236 %d" % (y, y - 60), "none", K.SUNNY, 12) for y in (110, 160, 210, 260))
             + circ(118, 26, 14, K.PINK, 1, P, 3)))
# 5 a wedge of cheese: pale, plain, with big round holes
tris.append(("#FFE98A", "".join(circ(x, y, r, "#E8B84A", 1, K.darker("#E8B84A", 0.2), 2) for x, y, r in
                                [(116, 86, 15), (86, 150, 21), (150, 140, 13), (172, 186, 10), (54, 190, 11)])))
# 6 a watermelon slice
tris.append(("#FF6B7A", rect(0, 180, TW, 40, K.GRASS) + rect(0, 172, TW, 10, "#E8FFD8")
             + "".join('<ellipse cx="%s" cy="%s" rx="4" ry="7" fill="%s"/>' % (F(x), F(y), P)
                       for x, y in [(118, 70), (100, 110), (136, 110), (80, 150), (118, 148), (156, 150)])))
# 7 a fir tree with a star
tris.append((K.LEAF, path("M60 120Q118 140 176 120M40 170Q118 196 196 170", "none", K.GRASS, 8)
             + "".join(circ(x, y, 7, c) for x, y, c in [(100, 100, RED), (140, 150, K.SUNNY), (80, 186, K.SKY),
                                                        (160, 190, RED)])
             + '<path d="%s" fill="%s" stroke="%s" stroke-width="3"/>' % (K.star_d(118, 30, 20, 9), K.SUNNY, P)))
# 8 a mountain with snow
tris.append(("#8A93A0", path("M76 86L118 10L160 86L140 76L128 92L112 74L96 92Z", K.WHITE, "none", 0)
             + path("M118 120L150 206M90 160L70 206", "none", K.darker("#8A93A0", 0.2), 5)))
# 9 a sandwich half: a brown crust round white bread, thick lettuce, tomato and cheese
tris.append(("#B9783A", '<path d="%s" fill="%s"/>' % (K.rounded_poly_d([(118, 44), (194, 182), (42, 182)], 10), "#FFF6E0")
             + path("M60 142H176", "none", K.SUNNY, 12)
             + path("M54 160Q72 146 90 160Q108 174 126 160Q144 146 162 160Q176 170 186 162", "none", K.GRASS, 14)
             + "".join(circ(x, y, 10, RED, 1, K.darker(RED, 0.3), 2) for x, y in [(92, 122), (128, 120)])))
# 10 a toasted nacho chip with a dip of green guacamole
tris.append(("#D98A2B", "".join(circ(x, y, 5, K.darker("#D98A2B", 0.35)) for x, y in
                                [(100, 100), (140, 110), (80, 160), (120, 170), (160, 176), (60, 190)])
             + path("M96 80Q104 46 124 52Q146 48 146 76Q150 100 120 100Q92 102 96 80Z", "#7CC242", K.darker("#7CC242", 0.4), 3)))

for v, (fill, extra) in enumerate(tris, 1):
    thing("Shape_Idnt_3_%d" % v, TRI_D, TB, fill, extra, TW, TH)

# ----------------------------------------------------------------- shadows
SHADOW = '<path d="%s" fill="%s" fill-opacity="0.28" stroke="%s" stroke-opacity="0.55" stroke-width="5" stroke-dasharray="14 10" stroke-linejoin="round"/>'
K.write(OUT, "Shape_Idnt_shadow1", K.doc(SQ, SQ, SHADOW % (SQUARE_D, P, P)))
K.write(OUT, "Shape_Idnt_shadow2", K.doc(SQ, SQ, SHADOW % (CIRCLE_D, P, P)))
SH_H = TH + 2 * TRI_DROP
K.write(OUT, "Shape_Idnt_shadow3", K.doc(TW, SH_H, SHADOW % (
    K.rounded_poly_d([(x, y + 2 * TRI_DROP) for x, y in TRI], 16), P, P)))

# ------------------------------------------------------------------- board
ids = K.Ids("fsb")
BW, BH = 560, 330
board = K.rrect_d(10, 10, BW - 20, BH - 26, 30)
inner = (rect(0, 0, BW, BH, K.lighter(K.SKY, 0.55))
         + "".join('<path d="%s" fill="%s" fill-opacity="0.5"/>' % (K.star_d(x, y, r, r * 0.45), c)
                   for x, y, r, c in [(60, 60, 16, K.SUNNY), (500, 70, 12, K.PINK), (470, 260, 14, K.GRAPE),
                                      (80, 250, 10, K.GRASS), (300, 40, 8, K.SUNNY)]))
body = K.blob(ids, board, K.CREAM, (10, 10, BW - 20, BH - 26), stroke=6, shadow=True, extra=inner)
K.write(OUT, "Find_Shape_Screen", K.doc(BW, BH, body))
