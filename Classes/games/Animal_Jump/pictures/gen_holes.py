"""Pictures of the animal jump: the meadow, the three rows of holes (each
row's holes and its front ground as separate full-width pictures), the
holder's empty box and six animals that come up out of the holes."""
import svgkit as K
import games_kit as G

F = K.f
OUT = G.out_dir()
ids = K.Ids("h")

W = 760                 # full width: no edge on wide screens
SHIFT = (W - 640) / 2   # design x 0 lies this far into the picture
HOLE_X = (155.38, 477)
# Row: centre y of the picture in the design area, picture height, y of its holes. The pictures
# reach below the screen so each hole's mound has room above it.
ROWS = [(289.29, 680, 541.52), (190.61, 480, 354.76), (92.42, 300, 160.0)]
HOLE_RX, HOLE_RY = 100, 34
DIRT, DIRT_DARK = "#A66A3F", "#7A4A2A"
GROUND = ["#8EDB74", "#7BD66B", "#6CC95B"]   # far rows lighter

# The holder box is 180 x 200; the animal hangs 20 above its bottom, so a
# 360-tall animal picture ends at the box's top.
HOLDER_W, HOLDER_H = 180, 200
ANIMAL_W, ANIMAL_H = 180, 360
ANIMALS = [("rabbit-face", "#E9E4EE"), ("bear", "#B07848"), ("hamster", "#F2B56B"),
           ("frog", "#7DC24B"), ("monkey-face", "#9C6B4A"), ("panda", "#F4F4F4")]


def save(name, w, h, body, defs=""):
    K.write(OUT, name, K.doc(w, h, body, defs))


def cloud(x, y, s):
    return ('<g fill="#FFF" fill-opacity="0.75"><circle cx="%s" cy="%s" r="%s"/><circle cx="%s" cy="%s" r="%s"/>'
            '<circle cx="%s" cy="%s" r="%s"/><rect x="%s" y="%s" width="%s" height="%s" rx="%s"/></g>'
            % (F(x - s * 0.9), F(y), F(s * 0.7), F(x), F(y - s * 0.3), F(s), F(x + s * 0.9), F(y + s * 0.05), F(s * 0.6),
               F(x - s * 1.5), F(y), F(s * 3), F(s * 0.7), F(s * 0.35)))


# ---- meadow: sky above, grass from just above the first row of holes
BH = 1300
grass_top = BH / 2 + 568 - 620     # design y 620 in picture units (the picture is centred on 568)
rng = G.Rng(22)
sky = "".join(cloud(rng.uniform(60, W - 60), rng.uniform(160, grass_top - 160), rng.uniform(24, 40)) for _ in range(6))
sun = '<circle cx="620" cy="220" r="62" fill="%s" stroke="%s" stroke-width="5"/>' % (K.SUNNY, K.PLUM)
meadow = '<path d="M0 %s Q380 %s 760 %s V1300 H0Z" fill="%s"/>' % (F(grass_top + 20), F(grass_top - 40), F(grass_top + 20), GROUND[0])
save("Hole_Tap_Bg", W, BH, '<rect width="%d" height="%d" fill="url(#g)"/>' % (W, BH) + sky + sun + meadow,
     G.vgrad("g", "#7FD3F9", "#E2F6FF"))


def hole_at(row, k):
    cy, h, hy = ROWS[row]
    return HOLE_X[k] + SHIFT, cy + h / 2 - hy


# ---- rows: one picture per hole (mound behind, dark opening) and the front ground, which
# carries the near half of each opening and its rim: an animal is hidden below the centre line.
def near_half_d(x, y, rx, ry, lift=0):
    # `lift` raises the straight edge a little so no seam shows between the two pictures.
    return "M%s %s L%s %s A%d %d 0 0 0 %s %s L%s %sZ" % (F(x - rx), F(y - lift), F(x - rx), F(y), rx, ry,
                                                      F(x + rx), F(y), F(x + rx), F(y - lift))


for r, (cy, h, hy) in enumerate(ROWS):
    for k in range(2):
        x, y = hole_at(r, k)
        mound = K.blob(ids, K.ellipse_d(x, y - 6, HOLE_RX + 24, HOLE_RY + 18), DIRT,
                       (x - HOLE_RX - 24, y - HOLE_RY - 24, 2 * HOLE_RX + 48, 2 * HOLE_RY + 36), stroke=5, shade=False)
        opening = '<ellipse cx="%s" cy="%s" rx="%d" ry="%d" fill="#2A1A22"/>' % (F(x), F(y), HOLE_RX, HOLE_RY)
        back_wall = '<ellipse cx="%s" cy="%s" rx="%d" ry="%d" fill="%s"/>' % (
            F(x), F(y - HOLE_RY * 0.55), HOLE_RX - 14, int(HOLE_RY * 0.4), DIRT_DARK)
        save("Hole%d_%d" % (r + 1, k + 1), W, h, mound + opening + back_wall)
    line_y = hole_at(r, 0)[1]
    # The next row's front takes over 30 below its own holes' line; below that stays empty,
    # so the renderer skips it.
    next_line = ROWS[r + 1][2] - 30 if r + 1 < len(ROWS) else -1000
    ground_bottom = min(h, cy + h / 2 - next_line)
    ground = '<path d="M0 %s H%d V%s H0Z" fill="%s"/>' % (F(line_y), W, F(ground_bottom), GROUND[r])
    tufts = []
    for i in range(10):
        tx, ty = rng.uniform(20, W - 20), rng.uniform(line_y + 70, ground_bottom - 10)
        tufts.append('<path d="M%s %s l6 -18 l6 18 l6 -14 l4 14" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round"/>'
                     % (F(tx), F(ty), K.LEAF))
    near = []
    for k in range(2):
        x, y = hole_at(r, k)
        rim = near_half_d(x, y, HOLE_RX + 24, HOLE_RY + 22)
        near.append(K.blob(ids, rim, DIRT, (x - HOLE_RX - 24, y, 2 * HOLE_RX + 48, HOLE_RY + 22), stroke=0, highlight=False))
        near.append('<path d="M%s %s A%d %d 0 0 0 %s %s" fill="none" stroke="%s" stroke-width="5"/>'
                    % (F(x - HOLE_RX - 24), F(y), HOLE_RX + 24, HOLE_RY + 22, F(x + HOLE_RX + 24), F(y), K.PLUM))
        near.append('<path d="%s" fill="#2A1A22"/>' % near_half_d(x, y, HOLE_RX, HOLE_RY, lift=2))
        near.append('<path d="M%s %s A%d %d 0 0 0 %s %s" fill="none" stroke="%s" stroke-width="4"/>'
                    % (F(x - HOLE_RX), F(y), HOLE_RX, HOLE_RY, F(x + HOLE_RX), F(y), K.PLUM))
    save("Hole%d_3" % (r + 1), W, h, ground + "".join(tufts) + "".join(near))

# ---- holder: an empty box of the size that is hit
save("Dumy_Hole", HOLDER_W, HOLDER_H, "")

# ---- animals: a face on a body that reaches down into the hole
for n, (name, fur) in enumerate(ANIMALS, 1):
    bx = (ANIMAL_W - 120) / 2
    body = K.blob(ids, K.rrect_d(bx, 90, 120, ANIMAL_H - 92, 50), fur, (bx, 90, 120, ANIMAL_H - 92), stroke=5)
    belly = '<ellipse cx="%s" cy="210" rx="36" ry="60" fill="#FFF" fill-opacity="0.45"/>' % F(ANIMAL_W / 2)
    defs, face = G.outlined_emoji(name, ANIMAL_W / 2, 84, 160, ring=4, uid="a%d" % n, fid="af%d" % n, w=ANIMAL_W, h=ANIMAL_H)
    save("Hole_Tap_%d" % n, ANIMAL_W, ANIMAL_H, body + belly + face, defs)
