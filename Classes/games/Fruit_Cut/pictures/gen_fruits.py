"""Pictures of the fruit cut: nine whole fruits, their button thumbnails, the glass box and the
blade's trail.

The large fruit "Fruit_Use_N" is whole: skin, stem and leaves only. The game cuts the quarters
from "Fruit_Quarters_N", the same fruit at the same size with its inside along the middle lines
(a band of flesh with seeds or a stone where the fruit has them), so every quarter shows a cut
face along its two inner edges and the whole fruit shows none."""
import math

import svgkit as K
import games_kit as G

F = K.f
OUT = G.out_dir()
ids = K.Ids("f")

FW, FH = 400, 360          # every whole fruit's canvas
CX, CY = FW / 2, FH / 2    # the cut lines
BAND = 22                  # width of the flesh band along each cut line
TW, TH = 110, 96           # thumbnail canvas (inside a 137 x 120 button)

# Glass box (deep enough a blue for the white name to read on it): the physics walls stand at x 20..620, y 525..1075; the picture is centred at
# (320, 748) and ends at the top bar (y 976), which hides the box's upper part.
BG_W, BG_H = 616, 456
BG_X0, BG_TOP = 320 - BG_W / 2, 748 + BG_H / 2


def save(name, w, h, body, defs=""):
    K.write(OUT, name, K.doc(w, h, body, defs))


def p(d, fill, sw=4, extra=""):
    return ('<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round" '
            'stroke-linecap="round"%s/>' % (d, fill, K.PLUM, F(sw), extra))


def dot(x, y, r, fill):
    return '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (F(x), F(y), F(r), fill)


def leaf(x, y, s, rot):
    d = "M0 0Q%s %s %s 0Q%s %s 0 0Z" % (F(20 * s), F(-22 * s), F(52 * s), F(20 * s), F(18 * s))
    vein = "M%s 0L%s 0" % (F(6 * s), F(42 * s))
    return ('<g transform="translate(%s %s) rotate(%s)">%s<path d="%s" stroke="%s" stroke-width="3" '
            'fill="none" stroke-linecap="round"/></g>' % (F(x), F(y), F(rot), p(d, K.GRASS, 3.5), vein, K.LEAF))


def stem(x0, y0, x1, y1):
    return p("M%s %sQ%s %s %s %s" % (F(x0), F(y0), F(x0 - 4), F((y0 + y1) / 2), F(x1), F(y1)), "none", 8) + \
        ('<path d="M%s %sQ%s %s %s %s" stroke="#7B5A3C" stroke-width="4" fill="none" stroke-linecap="round"/>'
         % (F(x0), F(y0), F(x0 - 4), F((y0 + y1) / 2), F(x1), F(y1)))


# Each fruit: the skin's path, its colour, skin details (clipped to it), the flesh colours
# (band, inner line), seeds along the band, and what sits on top (stem, leaves).
def mango():
    # A long kidney lying aslant, green at the stem end ripening to a red blush at the tip,
    # so it does not read as a round peach.
    d = ("M52 196Q40 112 120 84Q200 60 290 98Q372 136 366 214Q360 290 282 306Q214 318 176 280"
         "Q150 256 112 262Q60 268 52 196Z")
    skin = ('<ellipse cx="110" cy="150" rx="110" ry="90" fill="#7CB342" opacity="0.8"/>'
            '<ellipse cx="170" cy="130" rx="80" ry="60" fill="#AED581" opacity="0.5"/>'
            '<ellipse cx="320" cy="250" rx="90" ry="80" fill="#F4511E" opacity="0.6"/>')
    top = stem(110, 90, 96, 56) + leaf(100, 62, 1.2, -150)
    return d, "#FFC83D", skin, ("#FFB300", "#FFE082"), [], top


def watermelon():
    d = K.ellipse_d(CX, CY + 6, 186, 146)
    stripes = "".join('<path d="M%s 20Q%s 190 %s 350" stroke="#2E7D32" stroke-width="16" fill="none"/>'
                      % (F(x), F(x + (x - CX) * 0.25), F(x)) for x in range(40, 380, 46))
    seeds = [(CX - 60, CY), (CX - 120, CY), (CX + 60, CY), (CX + 120, CY), (CX, CY - 60), (CX, CY + 70),
             (CX, CY - 110), (CX, CY + 118)]
    return d, "#5DBB63", stripes, ("#FF4D5E", "#FFFFFF"), [(x, y, 6, "#3B2447") for x, y in seeds], ""


def pomegranate():
    d = K.circle_d(CX, CY + 16, 146)
    skin = '<ellipse cx="270" cy="250" rx="90" ry="60" fill="#8E1022" opacity="0.35"/>'
    crown = p("M%s 56L%s 18L%s 40L%s 10L%s 40L%s 18L%s 56Z" % (
        F(CX - 34), F(CX - 30), F(CX - 14), F(CX), F(CX + 14), F(CX + 30), F(CX + 34)), "#C2185B", 4)
    rng = G.Rng(3)
    seeds = []
    for k in range(26):
        t = rng.uniform(0, 1)
        if k % 2:
            seeds.append((CX + rng.uniform(-6, 6), 60 + t * 270, 6.5, "#B0102A"))
        else:
            seeds.append((40 + t * 320, CY + 10 + rng.uniform(-6, 6), 6.5, "#B0102A"))
    return d, "#E0323F", skin, ("#FF8FA3", "#FFE3E8"), seeds, crown


def strawberry():
    d = "M80 110Q70 70 120 62Q200 40 280 62Q330 70 320 110Q318 210 230 300Q200 334 170 300Q82 210 80 110Z"
    rng = G.Rng(4)
    dots = "".join('<ellipse cx="%s" cy="%s" rx="4" ry="6" fill="#FFE082"/>' % (
        F(rng.uniform(90, 310)), F(rng.uniform(80, 280))) for _ in range(40))
    crown = "".join(leaf(CX, 64, 1.0, a) for a in (-160, -120, -60, -20)) + stem(CX, 64, CX + 6, 30)
    seeds = [(CX + dx, CY + 10, 3.5, "#FFE082") for dx in (-100, -60, 60, 100)]
    return d, "#F2394B", dots, ("#FFB3BF", "#FFF0F2"), seeds, crown


def plum():
    d = K.circle_d(CX, CY + 12, 140)
    skin = ('<path d="M%s 60Q%s 190 %s 320" stroke="#5E2A75" stroke-width="6" fill="none" opacity="0.6"/>'
            % (F(CX + 40), F(CX + 70), F(CX + 30)))
    top = stem(CX, 60, CX + 10, 26) + leaf(CX + 10, 34, 1.0, -30)
    stone = [(CX, CY, 24, "#A0522D")]
    return d, "#8E44AD", skin, ("#F5C542", "#FFF1B8"), stone, top


def orange():
    d = K.circle_d(CX, CY + 8, 150)
    rng = G.Rng(6)
    dimples = "".join(dot(rng.uniform(70, 330), rng.uniform(50, 320), 3, "#E07B00") for _ in range(40))
    top = leaf(CX + 6, 44, 1.1, -25) + dot(CX, 46, 7, "#7B5A3C")
    pips = [(CX - 80, CY, 5, "#FFF4DC"), (CX + 80, CY, 5, "#FFF4DC"), (CX, CY - 80, 5, "#FFF4DC"),
            (CX, CY + 80, 5, "#FFF4DC")]
    return d, "#FF9800", dimples, ("#FFB74D", "#FFF4DC"), pips, top


def apple():
    d = ("M200 86Q240 48 300 60Q370 80 366 170Q362 270 290 320Q250 346 200 326Q150 346 110 320"
         "Q38 270 34 170Q30 80 100 60Q160 48 200 86Z")
    top = stem(CX, 84, CX + 12, 34) + leaf(CX + 12, 44, 1.1, -25)
    seeds = [(CX - 22, CY + 6, 5, "#6D4C41"), (CX + 22, CY + 6, 5, "#6D4C41"), (CX, CY - 24, 5, "#6D4C41"),
             (CX, CY + 34, 5, "#6D4C41")]
    return d, "#E53935", "", ("#FFF3C4", "#FFFDF0"), seeds, top


def pear():
    d = ("M200 50Q250 50 258 110Q264 160 310 200Q356 250 330 300Q300 344 200 344Q100 344 70 300"
         "Q44 250 90 200Q136 160 142 110Q150 50 200 50Z")
    skin = '<ellipse cx="250" cy="290" rx="70" ry="40" fill="#F0A830" opacity="0.35"/>'
    top = stem(CX, 54, CX + 8, 20) + leaf(CX + 8, 28, 0.9, -30)
    seeds = [(CX - 16, CY + 70, 5, "#6D4C41"), (CX + 16, CY + 70, 5, "#6D4C41")]
    return d, "#C9DB4E", skin, ("#FAF6D0", "#FFFFFF"), seeds, top


def grapes_shape():
    berries = []
    rows = [(5, 96), (4, 160), (4, 218), (3, 272), (2, 318)]
    for count, y in rows:
        for i in range(count):
            berries.append((CX + (i - (count - 1) / 2) * 62, y, 36))
    return berries


def grapes():
    berries = grapes_shape()
    d = "".join(K.circle_d(x, y, r) for x, y, r in berries)
    top = stem(CX, 66, CX - 6, 26) + leaf(CX - 4, 36, 1.3, -20)
    return d, "#7E57C2", "", ("#C5E1A5", "#F1F8E9"), [], top


FRUITS = [mango, watermelon, pomegranate, strawberry, plum, orange, apple, pear, grapes]


def skin_art(n, d, colour, details, with_inside, inside=None, seeds=()):
    cid = ids()
    out = ['<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, d)]
    out.append('<path d="%s" fill="%s"/>' % (d, colour))
    out.append('<g clip-path="url(#%s)">' % cid)
    out.append(details)
    if n == 9:  # each grape has its own shine
        for x, y, r in grapes_shape():
            out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#FFF" opacity="0.35"/>' % (
                F(x - r * 0.35), F(y - r * 0.4), F(r * 0.3), F(r * 0.18)))
            out.append('<circle cx="%s" cy="%s" r="%s" fill="none" stroke="#5E35B1" stroke-width="3"/>' % (
                F(x), F(y), F(r - 1.5)))
    else:
        out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#000" fill-opacity="0.12"/>' % (
            F(CX + 30), F(FH * 1.02), F(FW * 0.6), F(FH * 0.4)))
        out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#FFF" fill-opacity="0.35"/>' % (
            F(CX - 80), F(CY - 90), F(60), F(30)))
    if with_inside:
        flesh, line = inside
        # The cut faces: a four-point star of flesh along both middle lines, widest at the
        # centre, so every quarter shows a wedge of inside at its inner corner.
        star = K.star_d(CX, CY, FW * 0.9, 40, points=4, rot=-90)
        out.append('<path d="%s" fill="%s" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (star, flesh, line))
        for x, y, r, c in seeds:
            out.append(dot(x, y, r, c))
    out.append('</g>')
    out.append('<path d="%s" fill="none" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' % (d, K.PLUM))
    return "".join(out)


def fruit(n):
    d, colour, details, inside, seeds, top = FRUITS[n - 1]()
    save("Fruit_Quarters_%d" % n, FW, FH, skin_art(n, d, colour, details, True, inside, seeds) + top)
    whole = skin_art(n, d, colour, details, False) + top
    save("Fruit_Use_%d" % n, FW, FH, whole)
    k = min((TW - 8) / FW, (TH - 8) / FH)
    save("Fruit_Thumb_%d" % n, TW, TH, '<g transform="translate(%s %s) scale(%s) translate(%s %s)">%s</g>' % (
        F(TW / 2), F(TH / 2), F(k), F(-CX), F(-CY), whole))


def glass_box():
    wall = lambda x: x - BG_X0           # design x -> picture x
    level = lambda y: BG_TOP - y         # design y -> picture y
    left, right, floor = wall(20), wall(620), level(525)
    defs = G.vgrad("inside", "#2F9BD6", "#9ADCF7") + G.vgrad("glass", "#E3F6FF", "#A8E0FA")
    o = []
    o.append('<rect x="%s" y="0" width="%s" height="%s" rx="10" fill="url(#inside)"/>' % (
        F(left), F(right - left), F(floor)))
    # Shelf of wood under the box.
    o.append(p(K.rrect_d(left - 6, floor - 2, right - left + 12, BG_H - floor + 2, 4), "#C98F5A", 4))
    # Glass walls: pale panes with a shine, outlined.
    for x0 in (left - 6, right - 10):
        o.append(p(K.rrect_d(x0, -20, 16, floor + 18, 6), "url(#glass)", 3.5))
        o.append('<rect x="%s" y="10" width="4" height="%s" fill="#FFFFFF" opacity="0.8"/>' % (F(x0 + 4), F(floor - 40)))
    for k in range(3):  # a few soft shine streaks on the back pane
        x = left + 70 + 200 * k
        o.append('<path d="M%s 40L%s 120" stroke="#FFFFFF" stroke-width="10" stroke-linecap="round" opacity="0.6"/>'
                 % (F(x), F(x - 40)))
    save("Fruit_bg", BG_W, BG_H, "".join(o), defs)


def streak():
    """White across the stroke, fading to clear at both edges (u across, v along)."""
    defs = ('<linearGradient id="edge" x1="0" y1="0" x2="1" y2="0">'
            '<stop offset="0" stop-color="#FFF" stop-opacity="0"/>'
            '<stop offset="0.35" stop-color="#FFF" stop-opacity="0.9"/>'
            '<stop offset="0.5" stop-color="#FFF" stop-opacity="1"/>'
            '<stop offset="0.65" stop-color="#FFF" stop-opacity="0.9"/>'
            '<stop offset="1" stop-color="#FFF" stop-opacity="0"/></linearGradient>')
    save("streak_edited", 64, 128, '<rect width="64" height="128" fill="url(#edge)"/>', defs)


for n in range(1, 10):
    fruit(n)
glass_box()
streak()
