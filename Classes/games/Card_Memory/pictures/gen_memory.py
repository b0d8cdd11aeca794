"""Pictures of the memory cards game: three backgrounds, three card backs,
the card face and its shadow, and the 14 card pictures."""
import svgkit as K
import games_kit as G

F = K.f
OUT = G.out_dir()
ids = K.Ids("m")

# Cards: at the 12-card deal (scale 0.68, 200 x 235 apart) they stay 44 and
# 58 units apart; at the 8-card deal (0.8, 240 apart) 48.
CW, CH = 230, 260


def save(name, w, h, body, defs=""):
    K.write(OUT, name, K.doc(w, h, body, defs))


# ---- backgrounds (760 x 1300 so no edge shows on wide or tall screens)
BW, BH = 760, 1300
STYLES = [
    # top, bottom, decoration colour, decoration kind
    ("#8FDcFB", "#D8F3FE", "#FFFFFF", "cloud"),
    ("#FFC2DA", "#FFEAF2", "#FFFFFF", "heart"),
    ("#B8EBA9", "#EDFBE6", "#FFFFFF", "star"),
]


def heart_d(x, y, s):
    return ("M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ"
            % (F(x), F(y + s * 0.9), F(x - s * 1.1), F(y + s * 0.2), F(x - s * 0.6), F(y - s * 0.6), F(x), F(y - s * 0.2),
               F(x + s * 0.6), F(y - s * 0.6), F(x + s * 1.1), F(y + s * 0.2), F(x), F(y + s * 0.9),
               F(x), F(y + s * 0.9), F(x), F(y + s * 0.9), F(x), F(y + s * 0.9)))


def cloud(x, y, s):
    return ('<g fill="#FFF" fill-opacity="0.55"><circle cx="%s" cy="%s" r="%s"/><circle cx="%s" cy="%s" r="%s"/>'
            '<circle cx="%s" cy="%s" r="%s"/><rect x="%s" y="%s" width="%s" height="%s" rx="%s"/></g>'
            % (F(x - s * 0.9), F(y), F(s * 0.7), F(x), F(y - s * 0.3), F(s), F(x + s * 0.9), F(y + s * 0.05), F(s * 0.6),
               F(x - s * 1.5), F(y), F(s * 3), F(s * 0.7), F(s * 0.35)))


for n, (top, bottom, deco_c, kind) in enumerate(STYLES, 1):
    rng = G.Rng(100 + n)
    deco = []
    for i in range(22):
        x, y, s = rng.uniform(30, BW - 30), rng.uniform(30, BH - 30), rng.uniform(12, 26)
        if kind == "cloud" and i % 3 == 0:
            deco.append(cloud(x, y, s * 2))
        elif kind == "heart" and i % 2 == 0:
            deco.append('<path d="%s" fill="%s" fill-opacity="0.5"/>' % (heart_d(x, y, s), deco_c))
        elif kind == "star" and i % 2 == 0:
            deco.append('<path d="%s" fill="%s" fill-opacity="0.5"/>' % (K.star_d(x, y, s * 1.2, s * 0.55), deco_c))
        else:
            deco.append('<circle cx="%s" cy="%s" r="%s" fill="%s" fill-opacity="0.4"/>' % (F(x), F(y), F(s * 0.45), deco_c))
    save("Memory_Bg_%d" % n, BW, BH, '<rect width="%d" height="%d" fill="url(#g)"/>' % (BW, BH) + "".join(deco),
         G.vgrad("g", top, bottom))

# ---- card backs
BACKS = [(K.DEEP_SKY, "star"), (K.MAGENTA, "heart"), (K.LEAF, "dot")]
card = K.rrect_d(3, 3, CW - 6, CH - 6, K.RADIUS_CARD)
inner = K.rrect_d(16, 16, CW - 32, CH - 32, K.RADIUS_CARD - 6)
for n, (fill, motif) in enumerate(BACKS, 1):
    pat = []
    for row in range(7):
        for col in range(6):
            x = 22 + col * 38 + (19 if row % 2 else 0)
            y = 24 + row * 38
            if motif == "star":
                pat.append('<path d="%s"/>' % K.star_d(x, y, 9, 4))
            elif motif == "heart":
                pat.append('<path d="%s"/>' % heart_d(x, y, 8))
            else:
                pat.append('<circle cx="%s" cy="%s" r="6"/>' % (F(x), F(y)))
    emblem = (K.blob(ids, K.circle_d(CW / 2, CH / 2, 56), K.SUNNY, (CW / 2 - 56, CH / 2 - 56, 112, 112), stroke=4) +
              K.label("?", CW / 2, CH / 2 + 27, 80, fill=K.WHITE, stroke=K.PLUM, stroke_w=5))
    extra = ('<g fill="#FFFFFF" fill-opacity="0.22">%s</g>' % "".join(pat) +
             '<path d="%s" fill="none" stroke="#FFFFFF" stroke-opacity="0.85" stroke-width="5"/>' % inner)
    save("Memory_Card_%d" % n, CW, CH, K.blob(ids, card, fill, (0, 0, CW, CH), stroke=6, extra=extra) + emblem)

# ---- card face: cream with a thin inner border
face_extra = ('<path d="%s" fill="#FFFFFF"/>' % inner +
              '<path d="%s" fill="none" stroke="%s" stroke-opacity="0.6" stroke-width="3" stroke-dasharray="2 9"'
              ' stroke-linecap="round"/>' % (inner, K.ORANGE))
save("Memory_Card", CW, CH, K.blob(ids, card, K.CREAM, (0, 0, CW, CH), stroke=6, extra=face_extra, shade=False))

# ---- shadow, drawn behind the card (same centre, shape 8 units lower)
SW_, SH_ = CW + 24, CH + 40
K.write(OUT, "Memory_Card_Shadow",
        G.shadow_shape(K.rrect_d(12, 20 + 8, CW, CH, K.RADIUS_CARD), SW_, SH_, blur=5, opacity=0.3))

# ---- the 14 pictures: distinct shapes and colours, easy to tell apart
OBJECTS = ["red-apple", "banana", "grapes", "watermelon", "butterfly", "tropical-fish", "turtle",
           "elephant", "lion", "unicorn", "rocket", "soccer-ball", "teddy-bear", "sunflower"]
OW = 170
for n, name in enumerate(OBJECTS, 1):
    defs, body = G.outlined_emoji(name, OW / 2, OW / 2 - 3, 150, ring=4, w=OW, h=OW, uid="o")
    save("Memory_Object%d" % n, OW, OW, body, defs)
