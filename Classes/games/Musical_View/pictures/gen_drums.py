"""The drum kit seen from above: nine pieces, each filling its round picture
(the hit box): 1 high tom, 2 snare, 3 bass drum, 4 crash, 5 middle tom,
6 low tom, 7 ride, 8 floor tom, 9 hi-hat."""
import math

import svgkit as K
import music_kit as M

F = K.f
OUT = M.out_dir()
ids = K.Ids("d")
GOLD, GOLD_D = "#FFCE4F", "#E0A526"

DRUMS = [  # picture number, kind, diameter, shell colour
    (1, "tom", 140, K.SKY), (2, "snare", 160, "#D9DDE8"), (3, "bass", 190, K.CHERRY),
    (4, "cymbal", 160, None), (5, "tom", 150, K.GRASS), (6, "tom", 160, K.GRAPE),
    (7, "ride", 160, None), (8, "tom", 170, K.ORANGE), (9, "hihat", 140, None),
]


def lugs(c, r, n, colour):
    out = ""
    for i in range(n):
        a = 2 * math.pi * i / n
        out += M.circle(c + r * math.cos(a), c + r * math.sin(a), 5, colour, K.PLUM, 2.5)
    return out


def drum(kind, s, shell):
    c = s / 2
    r = c - 3
    out = M.circle(c, c, r, shell, K.PLUM, 5)                     # shell rim
    out += lugs(c, r - 9, 8, K.mix(K.WHITE, "#B8B8C8", 0.4))
    head = K.CREAM if kind != "snare" else K.WHITE
    out += K.blob(ids, K.circle_d(c, c, r - 18), head, (c - r + 18, c - r + 18, 2 * (r - 18), 2 * (r - 18)), stroke=4)
    if kind == "snare":
        out += '<path d="M%s %sL%s %s" stroke="%s" stroke-opacity="0.25" stroke-width="3"/>' % (
            F(c - r + 30), F(c + 10), F(c + r - 30), F(c + 10), K.PLUM)
    if kind == "bass":
        out += '<path d="%s" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (
            K.star_d(c, c, r * 0.42, r * 0.2), K.SUNNY, K.PLUM)
    else:
        out += '<circle cx="%s" cy="%s" r="%s" fill="%s" fill-opacity="0.12"/>' % (F(c), F(c), F(r * 0.22), K.PLUM)
    return out


def cymbal(kind, s):
    c = s / 2
    r = c - 3
    out = K.blob(ids, K.circle_d(c, c, r), GOLD, (3, 3, 2 * r, 2 * r), stroke=4)
    rings = 3 if kind == "cymbal" else 4
    for i in range(1, rings + 1):
        out += '<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="2.5" stroke-opacity="0.55"/>' % (
            F(c), F(c), F(r * (1 - i / (rings + 1.5))), GOLD_D)
    if kind == "hihat":  # the top cymbal of the pair, a little smaller
        out += M.circle(c, c, r * 0.7, K.lighter(GOLD, 0.2), K.PLUM, 3.5)
    bell = 0.24 if kind == "ride" else 0.17
    out += M.circle(c, c, r * bell, GOLD_D, K.PLUM, 3)
    out += M.circle(c, c, 5, "#6D6A75", K.PLUM, 2)
    return out


for k, kind, s, shell in DRUMS:
    body = drum(kind, s, shell) if shell else cymbal(kind, s)
    M.save(OUT, "Drum_%d" % k, s, s, body)
