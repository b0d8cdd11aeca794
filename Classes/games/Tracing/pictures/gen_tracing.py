"""Pictures of the tracing game: twelve backgrounds, the twelve routes in grey and in colour,
the twelve characters and their goals, and the dot.

The routes are drawn from the game's own route table (TracingRoutes.cpp beside this folder), so the
drawn path lies under the dots and its start under the hidden start area."""
import math
import os
import re

import games_kit as G
import svgkit as K

F = K.f
OUT = G.out_dir()
ids = K.Ids("t")

# ---- the route table, read from the game's source
TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "TracingRoutes.cpp")
NUM = r"(-?[\d.]+)f?"
PT = r"\{" + NUM + r", " + NUM + r"\}"
src = open(TABLE, encoding="utf-8").read()
PLACES = {}
for m in re.findall(r"\{(\d+), " + PT + ", " + PT + ", " + PT + r"\},", src):
    v = [float(x) for x in m[1:]]
    PLACES[int(m[0])] = {"character": (v[0], v[1]), "goal": (v[2], v[3]), "start": (v[4], v[5])}
SEGMENTS = {}
for m in re.findall(r"\{(\d+), " + PT + ", " + PT + r", (\d+), (true|false)\},", src):
    SEGMENTS.setdefault(int(m[0]), []).append(((float(m[1]), float(m[2])), (float(m[3]), float(m[4]))))
if sorted(PLACES) != list(range(1, 13)) or sorted(SEGMENTS) != list(range(1, 13)):
    raise SystemExit("gen_tracing: could not read the twelve routes from %s" % TABLE)

# The path pictures are 640 x 1136 and stand centred at (314.21, 506.47) in the design area.
PW, PH = 640, 1136
PATH_POS = (314.21, 506.47)


def to_path_picture(p):
    """Design point (origin bottom-left) to the path picture's SVG space (y down)."""
    return (p[0] - PATH_POS[0] + PW / 2, PH / 2 - (p[1] - PATH_POS[1]))


def route_d(n):
    """The route as one polyline: from the start area through every segment; the short
    corner cuts between segments are drawn too, so the route reads as one road."""
    pts = [PLACES[n]["start"]]
    for a, b in SEGMENTS[n]:
        pts += [a, b]
    q = [to_path_picture(p) for p in pts]
    return "M" + " L".join("%s %s" % (F(x), F(y)) for x, y in q)


ROAD_W, RIM_W = 34, 6


def road(n, fill, centre=None):
    d = route_d(n)
    body = ['<g fill="none" stroke-linecap="round" stroke-linejoin="round">',
            '<path d="%s" stroke="#000" stroke-opacity="0.18" stroke-width="%s" transform="translate(0 6)"/>'
            % (d, ROAD_W + 2 * RIM_W),
            '<path d="%s" stroke="%s" stroke-width="%s"/>' % (d, K.PLUM, ROAD_W + 2 * RIM_W),
            '<path d="%s" stroke="%s" stroke-width="%s"/>' % (d, fill, ROAD_W)]
    if centre:
        body.append('<path d="%s" stroke="%s" stroke-width="10" stroke-dasharray="1 22"/>' % (d, centre))
    body.append('</g>')
    # The start pad under the hidden start area: where the finger begins.
    sx, sy = to_path_picture(PLACES[n]["start"])
    body.append(K.blob(ids, K.circle_d(sx, sy, 30), K.GRASS, (sx - 30, sy - 30, 60, 60), stroke=5))
    body.append('<path d="%s" fill="#FFF"/>' % K.star_d(sx, sy + 1, 17, 8))
    return "".join(body)


for n in range(1, 13):
    K.write(OUT, "Tracing_Path%d" % n, K.doc(PW, PH, road(n, "#EDE6F7")))
    K.write(OUT, "Tracing_Path_Color%d" % n, K.doc(PW, PH, road(n, K.ORANGE, K.SUNNY)))

# ---- characters and goals: twelve pairs a child knows
PAIRS = [
    ("honeybee", "sunflower"), ("automobile", "house-with-garden"), ("dog-face", "bone"),
    ("rabbit-face", "carrot"), ("monkey-face", "banana"), ("mouse-face", "cheese-wedge"),
    ("bird", "nest-with-eggs"), ("bear", "honey-pot"), ("cat-face", "fish"),
    ("rocket", "full-moon-face"), ("sailboat", "desert-island"), ("butterfly", "tulip"),
]
CHAR_SIZE = 92


def goal_size(n):
    """Large enough that the goal's edge comes near the route's end, so the character lands
    by it; never tiny, never crowding the route."""
    end = SEGMENTS[n][-1][1]
    d = math.dist(PLACES[n]["goal"], end)
    return max(110, min(180, 2 * (d - 14)))


for n, (char, goal) in enumerate(PAIRS, 1):
    cw = CHAR_SIZE + 24
    defs, body = G.outlined_emoji(char, cw / 2, cw / 2 - 3, CHAR_SIZE, ring=4, w=cw, h=cw, uid="c")
    K.write(OUT, "Tracing_Char%d" % n, K.doc(cw, cw, body, defs))
    s = goal_size(n)
    gw = round(s + 24)
    # A soft ground shadow under the goal, then the goal itself.
    ground = '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#000" fill-opacity="0.15"/>' % (
        F(gw / 2), F(gw / 2 + s * 0.42), F(s * 0.38), F(s * 0.08))
    defs, body = G.outlined_emoji(goal, gw / 2, gw / 2 - 3, s, ring=4, w=gw, h=gw, uid="g")
    K.write(OUT, "Tracing_Item%d" % n, K.doc(gw, gw, ground + body, defs))

# ---- backgrounds: 760 x 1300 at (320, 548), one soft scene per pair
BW, BH = 760, 1300
THEMES = [
    # sky top, sky bottom, ground colour (None: no ground), decoration
    ("#9EDBFB", "#E3F6FE", "#A6E39A", "cloud"),   # meadow
    ("#A9DDFB", "#E8F7FE", "#BFE8B4", "cloud"),   # town
    ("#FFE9A8", "#FFF7DC", "#CDEBA4", "dot"),     # yard
    ("#BDEFB0", "#EFFBEA", "#D9B48C", "dot"),     # garden
    ("#8FD7A0", "#DDF5E1", "#7BC77F", "leaf"),    # jungle
    ("#FFE1C2", "#FFF4E8", None, "tile"),         # kitchen
    ("#93D3FA", "#DDF2FE", None, "cloud"),        # sky
    ("#B5E3B9", "#EEF9EE", "#93CF8C", "leaf"),    # forest
    ("#FFD3E3", "#FFF0F5", None, "dot"),          # home
    ("#3D3F8F", "#7A72C8", None, "star"),         # night
    ("#8ED8F8", "#CFEFFC", "#6EC3EE", "wave"),    # sea
    ("#FFD9EC", "#FFF3F9", "#B8E7A8", "flower"),  # flower garden
]


def leaf_d(x, y, s, rot):
    return ('<path d="M0 %s C%s %s %s %s 0 %s C%s %s %s %s 0 %sZ" transform="translate(%s %s) rotate(%s)"/>'
            % (F(-s), F(s * 0.7), F(-s * 0.6), F(s * 0.7), F(s * 0.6), F(s), F(-s * 0.7), F(s * 0.6),
               F(-s * 0.7), F(-s * 0.6), F(-s), F(x), F(y), F(rot)))


for n, (top, bottom, ground, kind) in enumerate(THEMES, 1):
    rng = G.Rng(300 + n)
    parts = ['<rect width="%d" height="%d" fill="url(#g)"/>' % (BW, BH)]
    if ground:
        parts.append('<path d="M0 %s C%s %s %s %s %s %s V%s H0Z" fill="%s" fill-opacity="0.55"/>'
                     % (F(BH * 0.8), F(BW * 0.3), F(BH * 0.76), F(BW * 0.7), F(BH * 0.84), F(BW), F(BH * 0.79),
                        F(BH), ground))
    deco = []
    for i in range(26):
        x, y, s = rng.uniform(20, BW - 20), rng.uniform(20, BH - 20), rng.uniform(10, 24)
        if kind == "cloud" and i % 3 == 0:
            deco.append('<g fill="#FFF" fill-opacity="0.6"><circle cx="%s" cy="%s" r="%s"/><circle cx="%s" cy="%s" r="%s"/>'
                        '<circle cx="%s" cy="%s" r="%s"/></g>'
                        % (F(x - s * 1.4), F(y), F(s * 1.1), F(x), F(y - s * 0.5), F(s * 1.5), F(x + s * 1.4), F(y), F(s)))
        elif kind == "star":
            deco.append('<path d="%s" fill="#FFF6C8" fill-opacity="0.7"/>' % K.star_d(x, y, s * 0.6, s * 0.27))
        elif kind == "leaf":
            deco.append('<g fill="#FFFFFF" fill-opacity="0.3">%s</g>' % leaf_d(x, y, s, rng.uniform(0, 180)))
        elif kind == "wave" and i % 2 == 0:
            deco.append('<path d="M%s %s q%s %s %s 0 t%s 0" fill="none" stroke="#FFF" stroke-opacity="0.55" '
                        'stroke-width="4" stroke-linecap="round"/>' % (F(x), F(y), F(s), F(-s * 0.6), F(s * 2), F(s * 2)))
        elif kind == "flower" and i % 2 == 0:
            petals = "".join('<circle cx="%s" cy="%s" r="%s"/>' % (F(x + s * 0.5 * math.cos(a)), F(y + s * 0.5 * math.sin(a)),
                                                                  F(s * 0.35)) for a in [k * math.pi / 2.5 for k in range(5)])
            deco.append('<g fill="#FFFFFF" fill-opacity="0.55">%s</g>' % petals)
        elif kind == "tile" and i % 2 == 0:
            deco.append('<rect x="%s" y="%s" width="%s" height="%s" rx="6" fill="#FFFFFF" fill-opacity="0.35"/>'
                        % (F(x), F(y), F(s * 2), F(s * 2)))
        else:
            deco.append('<circle cx="%s" cy="%s" r="%s" fill="#FFFFFF" fill-opacity="0.4"/>' % (F(x), F(y), F(s * 0.4)))
    K.write(OUT, "Tracing_Bg_%d" % n, K.doc(BW, BH, "".join(parts + deco), G.vgrad("g", top, bottom)))

# ---- the dot: white, so the game tints it grey (not yet traced) or leaves it white
DS = 18
K.write(OUT, "dot", K.doc(DS, DS, '<circle cx="9" cy="9" r="6.5" fill="#FFFFFF" stroke="%s" stroke-width="2"/>' % K.PLUM))
