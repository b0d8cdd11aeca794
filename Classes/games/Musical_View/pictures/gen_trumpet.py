"""The trumpet, standing with its bell up, and its eight finger keys. The keys
are added under the trumpet and stick out of its right side; each key fills
its picture (the hit box)."""
import svgkit as K
import music_kit as M

F = K.f
OUT = M.out_dir()
ids = K.Ids("t")
BRASS, BRASS_D = "#FFC93C", "#E39A1B"

# Keys: 92 x 34, anchored at their left end at x 366.21, 40 apart from y 633.46 down.
KW, KH = 92, 34
for k in range(1, 9):
    colour = M.RAINBOW[k - 1]
    d = K.rrect_d(2, 2, KW - 4, KH - 4, (KH - 4) / 2)
    body = K.blob(ids, d, colour, (2, 2, KW - 4, KH - 4), stroke=3.5) + M.circle(KW - 20, KH / 2, 6, K.WHITE, K.PLUM, 2.5)
    M.save(OUT, "Trumpet_Key_%d" % k, KW, KH, body)

# Body: 300 x 860 centred (321.44, 510.23): bell from y 920 down to 780 (design),
# the valve tube x 290..372 over the keys (y 330..660), mouthpiece at the bottom
# (y 114..152).
W, H = 300, 860   # room above the bell rim (its top was cut), same centre
CX, TOP = 321.44 - (321.44 - W / 2), 940


def local(x, y):
    return x - (321.44 - W / 2), TOP - y


bx, by = local(321.44, 920)
bell = ("M%s %s" % (F(bx - 138), F(by + 8)) +
        "Q%s %s %s %s" % (F(bx), F(by - 14), F(bx + 138), F(by + 8)) +
        "Q%s %s %s %s" % (F(bx + 60), F(by + 40), F(bx + 26), F(by + 150)) +
        "L%s %s" % (F(bx - 26), F(by + 150)) +
        "Q%s %s %s %s Z" % (F(bx - 60), F(by + 40), F(bx - 138), F(by + 8)))
rim = K.ellipse_d(bx, by + 6, 132, 16)
tx0, ty0 = local(290, 780)
tube = K.rrect_d(tx0, ty0, 82, local(0, 150)[1] - ty0, 24)
loop = ("M%s %s" % local(292, 700) + "C%s %s %s %s %s %s" % (*local(200, 700), *local(200, 300), *local(292, 300)))
valves = ""
for i, y in enumerate((610, 520, 430)):
    vx, vy = local(331, y)
    valves += K.blob(ids, K.rrect_d(vx - 34, vy - 22, 68, 44, 14), BRASS_D, (vx - 34, vy - 22, 68, 44), stroke=4)
    valves += M.circle(vx, vy, 10, K.lighter(BRASS, 0.5), K.PLUM, 3)
mx, my = local(331, 152)
mouth = K.poly_d([(mx - 14, my - 4), (mx + 14, my - 4), (mx + 24, my + 34), (mx - 24, my + 34)])
body = ('<g filter="url(#shadow)">' +
        '<path d="%s" fill="none" stroke="%s" stroke-width="34" stroke-linecap="round"/>' % (loop, K.PLUM) +
        '<path d="%s" fill="none" stroke="%s" stroke-width="24" stroke-linecap="round"/>' % (loop, BRASS) +
        K.blob(ids, tube, BRASS, (tx0, ty0, 82, 660), stroke=5) +
        K.blob(ids, bell, BRASS, (bx - 138, by - 14, 276, 164), stroke=5) +
        M.path(rim, K.darker(BRASS_D, 0.2), K.PLUM, 4) +
        K.blob(ids, mouth, "#C8C8D4", (mx - 24, my - 4, 48, 38), stroke=4) + valves + '</g>')
M.save(OUT, "Trumpet", W, H, body)
