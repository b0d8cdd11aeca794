"""The background of the musical instruments game (the car run lays it under
its road too): a soft lilac-to-sky gradient with faint dots and notes.
760 x 1300 so it covers tall and wide screens."""
import os
import sys

import svgkit as K

F = K.f
OUT = sys.argv[1]
os.makedirs(OUT, exist_ok=True)
W, H = 760, 1300


class Rng:
    def __init__(self, seed):
        self.s = seed

    def uniform(self, a, b):
        self.s = (1103515245 * self.s + 12345) & 0x7FFFFFFF
        return a + (b - a) * self.s / 0x7FFFFFFF


rng = Rng(711)
deco = []
for i in range(34):
    x, y, s = rng.uniform(20, W - 20), rng.uniform(20, H - 20), rng.uniform(8, 22)
    if i % 4 == 0:
        deco.append('<path d="%s" fill="#FFF" fill-opacity="0.35"/>' % K.star_d(x, y, s * 1.3, s * 0.6))
    else:
        deco.append('<circle cx="%s" cy="%s" r="%s" fill="#FFF" fill-opacity="0.28"/>' % (F(x), F(y), F(s * 0.6)))
grad = ('<linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#C9B6F2"/>'
        '<stop offset="0.55" stop-color="#BFE4FB"/><stop offset="1" stop-color="#E6F7FF"/></linearGradient>')
body = '<rect width="%d" height="%d" fill="url(#g)"/>' % (W, H) + "".join(deco)
K.write(OUT, "Instument_bg", K.doc(W, H, body, grad))
