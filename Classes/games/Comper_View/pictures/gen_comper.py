"""Pictures of more or less: the screen, the question panel and the board in
its three looks (waiting, answered right, flashed wrong).

Sizes follow the scene (design units, y up): board 1 at y 780 and board 2 at
y 250 are 570 x 410, so board 1 ends under the top bar (976) once its
pictures are in (the highest, 9 at scale 0.6, reaches y 969) and the boards
leave 110 units between them for the panel at y 514. Pictures stand up to
x 548 and y 403 inside a board, so the board's looks differ in colour and
rim, not in corner badges a picture would hide."""
import svgkit as K
import games_kit as G

F = K.f
OUT = G.out_dir()
ids = K.Ids("cv")


def save(name, w, h, body, defs=""):
    K.write(OUT, name, K.doc(w, h, body, defs))


# ---- the screen: a soft peach-to-lilac sky with light dots and stars
SW, SH = 760, 1300
rng = G.Rng(21)
deco = []
for i in range(30):
    x, y, s = rng.uniform(20, SW - 20), rng.uniform(20, SH - 20), rng.uniform(8, 20)
    if i % 3 == 0:
        deco.append('<path d="%s" fill="#FFFFFF" fill-opacity="0.45"/>' % K.star_d(x, y, s * 1.2, s * 0.55))
    else:
        deco.append('<circle cx="%s" cy="%s" r="%s" fill="#FFFFFF" fill-opacity="0.35"/>' % (F(x), F(y), F(s * 0.5)))
save("Screen_compar", SW, SH, '<rect width="%d" height="%d" fill="url(#g)"/>' % (SW, SH) + "".join(deco),
     G.vgrad("g", "#FFD9C2", "#E6DAFF"))

# ---- the question panel: a deep sky pill for the white question text
PW, PH = 540, 100
pill = K.rrect_d(6, 6, PW - 12, PH - 20, (PH - 20) / 2)
rim = K.rrect_d(16, 14, PW - 32, PH - 36, (PH - 36) / 2)
save("Comp_Panel", PW, PH,
     K.blob(ids, pill, K.DEEP_SKY, (6, 6, PW - 12, PH - 20), stroke=5, shadow=True,
            extra='<path d="%s" fill="none" stroke="#FFFFFF" stroke-opacity="0.5" stroke-width="3"/>' % rim))

# ---- the board: cream card, a dotted rim; green when answered right, red when flashed wrong
BW, BH = 570, 410
card = K.rrect_d(6, 6, BW - 12, BH - 20, 30)
inner = K.rrect_d(22, 20, BW - 44, BH - 48, 20)
LOOKS = [
    ("Comp_Board", K.CREAM, K.ORANGE, 0.6, 4, "2 14"),
    ("Right_Box", K.lighter(K.GRASS, 0.35), K.WHITE, 1.0, 8, "none"),
    ("Wrong_Board", K.lighter(K.CHERRY, 0.3), K.WHITE, 1.0, 8, "18 12"),
]
for name, fill, rim_c, rim_o, rim_w, dash in LOOKS:
    extra = ('<path d="%s" fill="none" stroke="%s" stroke-opacity="%s" stroke-width="%s" stroke-dasharray="%s" '
             'stroke-linecap="round"/>' % (inner, rim_c, F(rim_o), F(rim_w), dash))
    save(name, BW, BH, K.blob(ids, card, fill, (6, 6, BW - 12, BH - 20), stroke=6, shadow=True, shade=False,
                              extra=extra))
