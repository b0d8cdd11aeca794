"""The guitar, standing: round body below with the eight short strings over
its sound hole, the neck with its eight chord buttons, the head on top.
Buttons and strings fill their pictures (the hit boxes)."""
import svgkit as K
import music_kit as M

F = K.f
OUT = M.out_dir()
ids = K.Ids("g")
WOOD, WOOD_D = "#F2A65A", "#B86B2E"

# Body picture 440 x 860 centred (305.08, 518.42): design y 88..948 (clear of the foot and head).
W, H = 440, 860
X0, YT = 305.08 - W / 2, 518.42 + H / 2


def local(x, y):
    return x - X0, YT - y


lx, ly = local(303, 262)
ux, uy = local(306, 455)
shape = ("M%s %s" % (F(ux - 120), F(uy)) +
         "C%s %s %s %s %s %s" % (F(ux - 130), F(uy - 120), F(ux + 130), F(uy - 120), F(ux + 120), F(uy)) +
         "C%s %s %s %s %s %s" % (F(ux + 110), F(uy + 50), F(lx + 200), F(ly - 90), F(lx + 200), F(ly)) +
         "C%s %s %s %s %s %s" % (F(lx + 200), F(ly + 220), F(lx - 200), F(ly + 220), F(lx - 200), F(ly)) +
         "C%s %s %s %s %s %s Z" % (F(lx - 200), F(ly - 90), F(ux - 110), F(uy + 50), F(ux - 120), F(uy)))
nx, ny = local(309, 850)
neck = K.rrect_d(nx - 50, ny, 100, local(0, 440)[1] - ny, 12)
hx, hy = local(309, 938)
head = K.rrect_d(hx - 62, hy, 124, 100, 30)
pegs = ""
for i in range(3):
    for side in (-1, 1):
        pegs += M.circle(hx + side * 74, hy + 24 + 28 * i, 10, K.CREAM, K.PLUM, 3)
frets = "".join('<rect x="%s" y="%s" width="100" height="5" fill="%s" fill-opacity="0.6"/>' % (
    F(nx - 50), F(local(0, y)[1]), "#6D6A75") for y in (482, 534, 584, 633, 682, 731, 779, 826))
hole = K.ellipse_d(lx, ly - 10, 110, 120)
bridge = K.rrect_d(lx - 105, local(0, 138)[1], 210, 28, 12)
nut = K.rrect_d(lx - 100, local(0, 432)[1], 200, 18, 9)
body = ('<g filter="url(#shadow)">' + K.blob(ids, head, WOOD_D, (hx - 62, hy, 124, 100), stroke=5) + pegs +
        K.blob(ids, neck, "#8A5A33", (nx - 50, ny, 100, 420), stroke=5) + frets +
        K.blob(ids, shape, WOOD, (lx - 200, uy - 120, 400, ly + 220 - (uy - 120)), stroke=6) + '</g>' +
        M.path(hole, "#4A2A3A", K.PLUM, 5) +
        K.blob(ids, bridge, WOOD_D, (lx - 105, 0, 210, 28), stroke=4) +
        K.blob(ids, nut, K.CREAM, (lx - 100, 0, 200, 18), stroke=3))
M.save(OUT, "Guitar", W, H, body)

# Chord buttons 44 x 44 on the neck, bottom (1) to top (8).
B = 44
for k in range(1, 9):
    disc = K.blob(ids, K.circle_d(B / 2, B / 2, B / 2 - 3), M.RAINBOW[k - 1], (3, 3, B - 6, B - 6), stroke=3)
    dots = "".join(M.circle(B / 2 + dx, B / 2 + 1, 3.5, K.WHITE, K.PLUM, 1.5) for dx in (-8, 0, 8))
    M.save(OUT, "Guitar_btn%d" % k, B, B, disc + dots)

# Strings 16 x 300 across the sound hole, rainbow, with a shine.
SW, SH = 16, 300
for k in range(1, 9):
    d = K.rrect_d(2, 2, SW - 4, SH - 4, (SW - 4) / 2)
    body = (M.path(d, M.RAINBOW[k - 1], K.PLUM, 3) +
            '<rect x="5" y="10" width="3" height="%d" rx="1.5" fill="#FFF" fill-opacity="0.55"/>' % (SH - 20))
    M.save(OUT, "Guitar_Thred%d" % k, SW, SH, body)
