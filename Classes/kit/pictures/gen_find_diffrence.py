"""Find_Diffrence_S_V: ten sets of a picture (variant 1) and a twin of the same
kind that differs clearly but gently (variant 2), each on the same soft tile.
Variant 1 is also the counted picture of the more-or-less game."""
import svgkit as K
import games_kit as G

OUT = G.out_dir()
ids = K.Ids("fd")

# 180 x 180: at scale 0.65 and gap -63 five tiles fill a row edge to edge,
# at 0.78 and gap -30 four leave 10 units between them.
S = 180
PAIRS = [
    ("red-apple", "green-apple", "#FFE3E3"),
    ("red-heart", "blue-heart", "#FFE8F1"),
    ("automobile", "taxi", "#E3F3FF"),
    ("tropical-fish", "fish", "#DDF6FF"),
    ("baby-chick", "hatching-chick", "#FFF6D6"),
    ("lemon", "tangerine", "#FFF3D1"),
    ("ice-cream", "soft-ice-cream", "#F1E8FF"),
    ("grinning-face", "winking-face", "#FFF0D9"),
    ("tulip", "blossom", "#E9F9E3"),
    ("strawberry", "cherries", "#FFE6E6"),
]

tile = K.rrect_d(6, 6, S - 12, S - 12, 34)
for s, pair in enumerate(PAIRS, 1):
    *names, bg = pair
    for v, name in enumerate(names, 1):
        defs, art = G.outlined_emoji(name, S / 2, S / 2 - 3, 128, ring=4, w=S, h=S, uid="p")
        body = K.blob(ids, tile, bg, (6, 6, S - 12, S - 12), stroke=5) + art
        K.write(OUT, "Find_Diffrence_%d_%d" % (s, v), K.doc(S, S, body, defs))
