"""The xylophone: two slanted wooden rails and eight rainbow bars, longest
(lowest note) at the top. Bars fill their pictures, so the hit box is the bar."""
import svgkit as K
import music_kit as M

F = K.f
OUT = M.out_dir()
ids = K.Ids("x")

BAR_H = 70
BAR_GAP = 12
TOP_Y = 842.85           # centre of bar 1, design units
CX = 323                 # centre of every bar


def bar_len(k):
    return 380 - 22 * (k - 1)


def bar_y(k):
    return TOP_Y - (k - 1) * (BAR_H + BAR_GAP)


# The rails run under the bar ends, converging as the bars shorten: on bar 1
# they sit 145 in from its centre, on bar 8 only 87.
def rail_x(y, side):
    t = (TOP_Y - y) / (TOP_Y - bar_y(8))
    off = 145 + (87 - 145) * t
    return CX + side * off


# Rails: pictures 140 x 760 centred (228.54 | 419.16, 510.23).
RW, RH, RCY = 140, 760, 510.23
WOOD = "#C98B4E"
for name, cx, side in (("Xylophone_Stand", 228.54, -1), ("Xylophone_Stand2", 419.16, 1)):
    def local(x, y):
        return x - (cx - RW / 2), (RCY + RH / 2) - y
    top, bottom = TOP_Y + 40, bar_y(8) - 70
    x0, y0 = local(rail_x(top, side), top)
    x1, y1 = local(rail_x(bottom, side), bottom)
    w = 30
    beam = K.poly_d([(x0 - w / 2, y0), (x0 + w / 2, y0), (x1 + w / 2, y1), (x1 - w / 2, y1)])
    leg_y = y1
    foot = K.rrect_d(x1 - 34, leg_y - 6, 68, 26, 13)
    wheel = K.circle_d(x1, leg_y + 26, 13)
    body = ('<g filter="url(#shadow)">' + K.blob(ids, beam, WOOD, (x0 - w, y0, 2 * w, y1 - y0), stroke=4) +
            K.blob(ids, foot, K.darker(WOOD, 0.2), (x1 - 34, leg_y - 6, 68, 26), stroke=4) +
            M.path(wheel, "#6D6A75", K.PLUM, 4) + '</g>')
    M.save(OUT, name, RW, RH, body)

# Bars: red (C5) to violet (C6); two pins where they rest on the rails.
for k in range(1, 9):
    L = bar_len(k)
    colour = M.RAINBOW[k - 1]
    d = K.rrect_d(3, 3, L - 6, BAR_H - 6, 20)
    pins = ""
    for side in (-1, 1):
        px = rail_x(bar_y(k), side) - (CX - L / 2)
        pins += M.circle(px, BAR_H / 2, 7, K.mix(K.WHITE, "#B8B8C8", 0.5), K.PLUM, 3)
    body = K.blob(ids, d, colour, (3, 3, L - 6, BAR_H - 6), stroke=4) + pins
    M.save(OUT, "Xylophone_%d" % k, L, BAR_H, body)
