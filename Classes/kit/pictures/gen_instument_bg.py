"""The background of the musical instruments game (the car run lays it under
its road too): a soft lilac-to-sky gradient with faint dots and notes.
760 x 1300 so it covers tall and wide screens."""
import svgkit as K
import games_kit as G

F = K.f
OUT = G.out_dir()
W, H = 760, 1300

rng = G.Rng(711)
deco = []
for i in range(34):
    x, y, s = rng.uniform(20, W - 20), rng.uniform(20, H - 20), rng.uniform(8, 22)
    if i % 4 == 0:
        deco.append('<path d="%s" fill="#FFF" fill-opacity="0.35"/>' % K.star_d(x, y, s * 1.3, s * 0.6))
    else:
        deco.append('<circle cx="%s" cy="%s" r="%s" fill="#FFF" fill-opacity="0.28"/>' % (F(x), F(y), F(s * 0.6)))
grad = G.vgrad("g", None, None, [(0, "#C9B6F2"), (0.55, "#BFE4FB"), (1, "#E6F7FF")])
body = '<rect width="%d" height="%d" fill="url(#g)"/>' % (W, H) + "".join(deco)
K.write(OUT, "Instument_bg", K.doc(W, H, body, grad))
