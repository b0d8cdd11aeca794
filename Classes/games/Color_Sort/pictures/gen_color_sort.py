"""Pictures of the colour sort: the playroom background, the tray, the stand
(base plate) and its overlay (the stick), and for each of twelve colours a
tray thumb and the back and front halves of a ring.

Sizes the scene relies on:
- rings 180 x 110: a ring's front half height sets the stacking step
  (110 / 2 - 15 = 40), so rings 1..3 sit at 162, 202 and 242 above the base
  ring at 110 and the top ring ends at 297, under the stick's top at 310;
- stand and overlay 220 x 310: the stick point is the top centre, so the
  upper stands at y 795 end at 950, just under the top bar;
- thumbs 139 x 139: four to a page at x 90, 243, 396, 549 (14 apart)."""
import svgkit as K
import games_kit as G

F = K.f
OUT = G.out_dir()
ids = K.Ids("cs")


def save(name, w, h, body, defs=""):
    K.write(OUT, name, K.doc(w, h, body, defs))


# Twelve colours a child names differently (one green, one blue, one pink): sorting is by
# colour, so no two may read as shades of one another.
COLOURS = ["#E8302F", "#FF8C1A", "#FFDD33", "#3DBB4C", "#1F6FEB", "#A23BD0",
           "#FF80C4", "#8D5A2F", "#33303A", "#FFFFFF", "#1CC9C0", "#9AA3AD"]

# ---- background: a soft playroom wall with a floor, 760 x 1300
BW, BH = 760, 1300
rng = G.Rng(55)
deco = []
for i in range(26):
    x, y, s = rng.uniform(30, BW - 30), rng.uniform(40, BH - 330), rng.uniform(10, 20)
    c = COLOURS[i % len(COLOURS)]
    if i % 2:
        deco.append('<path d="%s" fill="%s" fill-opacity="0.22"/>' % (K.star_d(x, y, s, s * 0.45), c))
    else:
        deco.append('<circle cx="%s" cy="%s" r="%s" fill="%s" fill-opacity="0.18"/>' % (F(x), F(y), F(s * 0.6), c))
floor_y = BH - 300
floor = ('<rect y="%d" width="%d" height="%d" fill="url(#fl)"/>' % (floor_y, BW, BH - floor_y) +
         '<rect y="%d" width="%d" height="8" fill="%s" fill-opacity="0.35"/>' % (floor_y, BW, K.PLUM))
save("Hoope_Bg1", BW, BH, '<rect width="%d" height="%d" fill="url(#g)"/>' % (BW, BH) + "".join(deco) + floor,
     G.vgrad("g", "#FFF1D6", "#FFE0EC") + G.vgrad("fl", "#F3C99A", "#E2AD78"))

# ---- tray: 640 x 240, the thumbs stand on it at y 170 and the arrows at 53
TW, TH = 640, 240
tray = K.rrect_d(6, 8, TW - 12, TH, 40)
save("Hoop_pannel", TW, TH, K.blob(ids, tray, "#8ED1F5", (6, 8, TW - 12, TH), stroke=6) +
     '<rect x="26" y="150" width="%d" height="10" rx="5" fill="#FFFFFF" fill-opacity="0.5"/>' % (TW - 52))

# ---- stand (base plate) and overlay (stick), 220 x 310, same frame
SW, SH = 220, 310
plate = K.rrect_d(14, SH - 52, SW - 28, 46, 22)
save("hoop_stand", SW, SH, K.blob(ids, plate, "#C98A55", (14, SH - 52, SW - 28, 46), stroke=5) +
     '<ellipse cx="%s" cy="%s" rx="22" ry="8" fill="%s" fill-opacity="0.35"/>' % (F(SW / 2), F(SH - 44), K.PLUM))
stick = K.rrect_d(SW / 2 - 11, 4, 22, SH - 50, 11)
save("hoop_stand1", SW, SH, K.blob(ids, stick, "#E8B27A", (SW / 2 - 11, 4, 22, SH - 50), stroke=4))

# ---- rings: a flat torus seen from above, 180 x 110; the back half is the
# part above the hole's centre line, the front half the rest.
RW, RH = 180, 110
CX, CY = RW / 2, 46          # centre of the top face
RX, RY, WALL = 84, 36, 24    # outer radii and the side wall's height
HX, HY = 38, 13              # the hole


def ring_parts(colour, n):
    side = K.darker(colour, 0.22)
    top_face = ('M%s %s A%s %s 0 1 0 %s %s A%s %s 0 1 0 %s %s Z '
                'M%s %s A%s %s 0 1 1 %s %s A%s %s 0 1 1 %s %s Z'
                % (F(CX - RX), F(CY), F(RX), F(RY), F(CX + RX), F(CY), F(RX), F(RY), F(CX - RX), F(CY),
                   F(CX - HX), F(CY), F(HX), F(HY), F(CX + HX), F(CY), F(HX), F(HY), F(CX - HX), F(CY)))
    wall = ('M%s %s A%s %s 0 0 0 %s %s L%s %s A%s %s 0 0 1 %s %s Z'
            % (F(CX - RX), F(CY), F(RX), F(RY), F(CX + RX), F(CY), F(CX + RX), F(CY + WALL),
               F(RX), F(RY), F(CX - RX), F(CY + WALL)))
    inner_wall = ('M%s %s A%s %s 0 0 1 %s %s L%s %s A%s %s 0 0 0 %s %s Z'
                  % (F(CX - HX), F(CY), F(HX), F(HY), F(CX + HX), F(CY), F(CX + HX), F(CY + 8),
                     F(HX), F(HY), F(CX - HX), F(CY + 8)))
    art = ('<path d="%s" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (wall, side, K.PLUM) +
           '<path d="%s" fill="%s" fill-rule="evenodd" stroke="%s" stroke-width="4"/>' % (top_face, colour, K.PLUM) +
           '<path d="%s" fill="%s" fill-opacity="0.6"/>' % (inner_wall, side) +
           '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="none" stroke="#FFFFFF" stroke-opacity="0.45" '
           'stroke-width="7" stroke-dasharray="60 400" stroke-linecap="round" transform="rotate(0)"/>'
           % (F(CX - 4), F(CY - 3), F((RX + HX) / 2), F((RY + HY) / 2)))
    back_clip = '<clipPath id="b%d"><rect width="%d" height="%s"/></clipPath>' % (n, RW, F(CY))
    front_clip = '<clipPath id="f%d"><rect y="%s" width="%d" height="%s"/></clipPath>' % (n, F(CY), RW, F(RH - CY))
    save("Hoope_Use%d" % n, RW, RH, back_clip + '<g clip-path="url(#b%d)">%s</g>' % (n, art))
    save("Hoope_Use_Front%d" % n, RW, RH, front_clip + '<g clip-path="url(#f%d)">%s</g>' % (n, art))
    return art


# ---- thumbs: a cream tile holding the whole ring, 139 x 139
TS = 139
tile = K.rrect_d(5, 5, TS - 10, TS - 10, 28)
for n, colour in enumerate(COLOURS, 1):
    art = ring_parts(colour, n)
    body = (K.blob(ids, tile, K.CREAM, (5, 5, TS - 10, TS - 10), stroke=5) +
            '<g transform="translate(%s %s) scale(0.68)">%s</g>' % (F(TS / 2 - RW * 0.34), F(TS / 2 - RH * 0.34 + 4), art))
    save("Hoope_Thumb%d" % n, TS, TS, body)
