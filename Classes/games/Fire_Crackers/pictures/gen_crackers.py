"""Pictures of the fireworks game: the night sky and nine rockets on sticks,
pointing up. The fuse fire burns at (32, 108) from the picture's bottom left:
where the body meets the stick."""
import svgkit as K
import games_kit as G

F = K.f
OUT = G.out_dir()
ids = K.Ids("c")

RW, RH = 64, 240
FUSE_Y = RH - 108          # the fuse point in SVG (y down) units
BODIES = [K.CHERRY, K.ORANGE, K.SUNNY, K.GRASS, K.MAGENTA, K.LEAF, K.GRAPE, K.SKY, K.PINK]


def save(name, w, h, body, defs=""):
    K.write(OUT, name, K.doc(w, h, body, defs))


# ---- night sky with stars and a town's roofs
W, H = 760, 1300
rng = G.Rng(77)
stars = []
for i in range(60):
    x, y = rng.uniform(10, W - 10), rng.uniform(10, H - 260)
    if i % 4 == 0:
        stars.append('<path d="%s" fill="#FFF3B0" fill-opacity="0.9"/>' % K.star_d(x, y, rng.uniform(7, 12), 3.5))
    else:
        stars.append('<circle cx="%s" cy="%s" r="%s" fill="#FFFFFF" fill-opacity="%s"/>'
                     % (F(x), F(y), F(rng.uniform(1.5, 3.2)), F(rng.uniform(0.4, 0.9))))
moon = '<circle cx="600" cy="210" r="46" fill="#FFF4C2"/><circle cx="622" cy="196" r="42" fill="#1B1446"/>'
town = []
x = 0
while x < W:
    w, h = rng.uniform(60, 110), rng.uniform(90, 200)
    town.append('<rect x="%s" y="%s" width="%s" height="%s" fill="#20174A"/>' % (F(x), F(H - h), F(w + 1), F(h)))
    for wy in range(int(H - h + 20), H - 30, 36):
        if rng.next() < 0.5:
            town.append('<rect x="%s" y="%s" width="14" height="16" rx="3" fill="#FFD54F" fill-opacity="0.8"/>'
                        % (F(x + w / 2 - 7), F(wy)))
    x += w
save("Crackers_bg", W, H, '<rect width="%d" height="%d" fill="url(#g)"/>' % (W, H) + "".join(stars) + moon + "".join(town),
     G.vgrad("g", "#0B0A2E", "#3A2A78"))

# ---- rockets: cone, striped tube, thin stick below the fuse point
cx = RW / 2
for n, colour in enumerate(BODIES, 1):
    tube = K.rrect_d(cx - 18, 46, 36, FUSE_Y - 46, 6)
    stripes = ''.join('<rect x="0" y="%s" width="%d" height="8" fill="#FFF" fill-opacity="0.55"/>' % (F(y), RW)
                      for y in range(62, FUSE_Y - 8, 22))
    cone = K.poly_d([(cx, 4), (cx - 24, 50), (cx + 24, 50)])
    stick = '<rect x="%s" y="%s" width="8" height="%s" rx="3" fill="#C98B4F" stroke="%s" stroke-width="3"/>' % (
        F(cx - 4), F(FUSE_Y - 4), F(RH - FUSE_Y + 1), K.PLUM)
    fins = K.poly_d([(cx - 18, FUSE_Y - 30), (cx - 30, FUSE_Y + 2), (cx - 18, FUSE_Y)]) + K.poly_d(
        [(cx + 18, FUSE_Y - 30), (cx + 30, FUSE_Y + 2), (cx + 18, FUSE_Y)])
    save("Crackers_%d" % n, RW, RH,
         stick +
         '<path d="%s" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % (fins, K.darker(colour, 0.2), K.PLUM) +
         K.blob(ids, tube, colour, (cx - 18, 46, 36, FUSE_Y - 46), stroke=3, extra=stripes) +
         K.blob(ids, cone, K.lighter(colour, 0.35) if n != 9 else K.WHITE, (cx - 24, 4, 48, 46), stroke=3))
