"""Pictures of the car run: the two road halves (640 x 1152 each, so the
two stack into an endless road), the child's car seen from above and its
hidden collision proxy, a spinning coin in eight frames, nine traffic
vehicles, the level crossing, five trains and five hurdles.

Everything drives up the screen, so every vehicle's front is at the top
of its picture; trains run to the right (the game turns the ones coming
from the right). The road's lanes: the child's car at x 194.83 and
452.34, traffic at 209.83 and 472.34, hurdles at 430."""
import math

import svgkit as K
import games_kit as G

F = K.f
OUT = G.out_dir()
ids = K.Ids("c")


def save(name, w, h, body, defs=""):
    K.write(OUT, name, K.doc(w, h, body, defs))


# ---------------------------------------------------------------- road
RW, RH = 640, 1152          # the game wraps the halves with the constant 1152
ROAD_L, ROAD_R = 66, 586    # asphalt
MIDDLE = 326                # dashed centre line, between the two lanes
DASH, PERIOD = 80, 144      # 1152 = 8 periods: the dashes run on across both halves
ASPHALT, ASPHALT_DARK = "#6F6A7D", "#615C6F"
VERGE = "#7BD66B"


def bush(x, y, s, tone):
    return ('<g stroke="%s" stroke-width="3"><circle cx="%s" cy="%s" r="%s" fill="%s"/>'
            '<circle cx="%s" cy="%s" r="%s" fill="%s"/><circle cx="%s" cy="%s" r="%s" fill="%s"/></g>'
            % (K.PLUM, F(x - s * 0.45), F(y + s * 0.1), F(s * 0.55), tone, F(x + s * 0.45), F(y + s * 0.15),
               F(s * 0.5), tone, F(x), F(y - s * 0.25), F(s * 0.62), K.lighter(tone, 0.15)))


def flower(x, y, c):
    petals = "".join('<circle cx="%s" cy="%s" r="4.5" fill="%s"/>'
                     % (F(x + 6 * math.cos(a)), F(y + 6 * math.sin(a)), c)
                     for a in [i * math.pi * 2 / 5 for i in range(5)])
    return petals + '<circle cx="%s" cy="%s" r="3.5" fill="%s"/>' % (F(x), F(y), K.SUNNY)


def road(name, seed):
    rng = G.Rng(seed)
    parts = ['<rect width="%d" height="%d" fill="%s"/>' % (RW, RH, VERGE)]
    # Soft mown stripes on the verges.
    for y in range(0, RH, 96):
        parts.append('<rect x="0" y="%d" width="%d" height="48" fill="#FFF" fill-opacity="0.08"/>' % (y, RW))
    parts.append('<rect x="%d" y="0" width="%d" height="%d" fill="%s"/>' % (ROAD_L, ROAD_R - ROAD_L, RH, ASPHALT))
    # Faint wheel tracks in each lane.
    for cx in (200, 462):
        for dx in (-34, 34):
            parts.append('<rect x="%s" y="0" width="16" height="%d" fill="%s"/>' % (F(cx + dx - 8), RH, ASPHALT_DARK))
    # Kerbs: red and white blocks, 48 long, so they also run on across the halves.
    for x in (ROAD_L - 14, ROAD_R):
        for i, y in enumerate(range(0, RH, 48)):
            parts.append('<rect x="%d" y="%d" width="14" height="48" fill="%s"/>'
                         % (x, y, K.CHERRY if i % 2 == 0 else K.WHITE))
        parts.append('<path d="M%s 0V%d" stroke="%s" stroke-width="3"/>' % (F(x), RH, K.PLUM))
        parts.append('<path d="M%s 0V%d" stroke="%s" stroke-width="3"/>' % (F(x + 14), RH, K.PLUM))
    for y in range(0, RH, PERIOD):
        parts.append('<rect x="%d" y="%d" width="14" height="%d" rx="4" fill="%s"/>'
                     % (MIDDLE - 7, y + (PERIOD - DASH) // 2, DASH, K.CREAM))
    # Bushes and flowers on the verges, kept clear of the picture's top and bottom edges so
    # nothing is cut where the halves meet.
    for side in (0, 1):
        y = rng.uniform(70, 140)
        while y < RH - 90:
            x = rng.uniform(12, 36) if side == 0 else rng.uniform(RW - 36, RW - 12)
            if rng.next() < 0.55:
                parts.append(bush(x, y, rng.uniform(20, 26), [K.LEAF, "#3FAF57", "#35A04E"][int(rng.next() * 3)]))
            else:
                parts.append(flower(x, y, [K.PINK, K.WHITE, K.GRAPE, K.ORANGE][int(rng.next() * 4)]))
            y += rng.uniform(110, 190)
    save(name, RW, RH, "".join(parts))


road("Car_Road_1", 81)
road("Car_Road_2", 82)


# ---------------------------------------------------------------- cars
def wheel(x, y, w, h):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="5" fill="#2C2233"/>' % (F(x), F(y), F(w), F(h))


def car(w, h, body, roof=None, stripe=None, star=False, light_bar=None, kind="car"):
    """A vehicle seen from above, front at the top, in a w x h picture. kind: car, van,
    truck or bus. Returns the SVG body."""
    m = 8                        # margin around the body for the outline and wheels
    bx, by, bw, bh = m, m, w - 2 * m, h - 2 * m
    roof = roof or K.lighter(body, 0.25)
    glass = "#BFE9FF"
    out = []
    # Wheels peek out at the sides.
    ww, wh = 12, bh * 0.17
    for wy in (by + bh * 0.14, by + bh * 0.68):
        out.append(wheel(bx - 5, wy, ww, wh))
        out.append(wheel(bx + bw - ww + 5, wy, ww, wh))
    if kind == "truck":
        cab_h = bh * 0.3
        out.append(K.blob(ids, K.rrect_d(bx, by, bw, cab_h, 18), body, (bx, by, bw, cab_h), stroke=4))
        out.append('<rect x="%s" y="%s" width="%s" height="%s" rx="8" fill="%s" stroke="%s" stroke-width="3"/>'
                   % (F(bx + 10), F(by + cab_h * 0.2), F(bw - 20), F(cab_h * 0.32), glass, K.PLUM))
        box_y = by + cab_h + 6
        out.append(K.blob(ids, K.rrect_d(bx - 2, box_y, bw + 4, by + bh - box_y, 10), roof,
                          (bx - 2, box_y, bw + 4, by + bh - box_y), stroke=4))
        for i in range(1, 4):
            yy = box_y + (by + bh - box_y) * i / 4
            out.append('<path d="M%s %sH%s" stroke="%s" stroke-width="3" stroke-opacity="0.35"/>'
                       % (F(bx + 8), F(yy), F(bx + bw - 8), K.PLUM))
    else:
        r = 26 if kind == "car" else 16
        out.append(K.blob(ids, K.rrect_d(bx, by, bw, bh, r), body, (bx, by, bw, bh), stroke=4))
        if kind == "bus":
            for i in range(5):
                yy = by + bh * 0.2 + i * bh * 0.14
                for xx in (bx + 4, bx + bw - 14):
                    out.append('<rect x="%s" y="%s" width="10" height="%s" rx="3" fill="%s" stroke="%s" stroke-width="2"/>'
                               % (F(xx), F(yy), F(bh * 0.1), glass, K.PLUM))
            out.append('<rect x="%s" y="%s" width="%s" height="%s" rx="10" fill="%s" stroke="%s" stroke-width="3"/>'
                       % (F(bx + 10), F(by + 8), F(bw - 20), F(bh * 0.09), glass, K.PLUM))
            out.append('<rect x="%s" y="%s" width="%s" height="%s" rx="10" fill="%s"/>'
                       % (F(bx + 20), F(by + bh * 0.22), F(bw - 40), F(bh * 0.66), roof))
        else:
            # Windscreen, roof and rear window.
            fy = by + bh * (0.24 if kind == "car" else 0.16)
            wsh = bh * 0.15
            out.append('<path d="M%s %sQ%s %s %s %sL%s %sH%sZ" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>'
                       % (F(bx + 10), F(fy + wsh), F(bx + bw / 2), F(fy - 10), F(bx + bw - 10), F(fy + wsh),
                          F(bx + bw - 16), F(fy + wsh + 6), F(bx + 16), glass, K.PLUM))
            rh = bh * (0.34 if kind == "car" else 0.58)
            ry = fy + wsh + 8
            out.append('<rect x="%s" y="%s" width="%s" height="%s" rx="12" fill="%s" stroke="%s" stroke-width="3"/>'
                       % (F(bx + 16), F(ry), F(bw - 32), F(rh), roof, K.PLUM))
            if kind == "car":
                rwy = ry + rh + 6
                out.append('<path d="M%s %sH%sL%s %sQ%s %s %s %sZ" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>'
                           % (F(bx + 16), F(rwy), F(bx + bw - 16), F(bx + bw - 12), F(rwy + bh * 0.1),
                              F(bx + bw / 2), F(rwy + bh * 0.14), F(bx + 12), F(rwy + bh * 0.1), glass, K.PLUM))
    if stripe:
        out.append('<rect x="%s" y="%s" width="14" height="%s" fill="%s" fill-opacity="0.9"/>'
                   % (F(w / 2 - 7), F(by + 4), F(bh - 8), stripe))
    if star:
        out.append('<path d="%s" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>'
                   % (K.star_d(w / 2, by + bh * 0.56, 20, 9), K.SUNNY, K.PLUM))
    if light_bar:
        out.append('<rect x="%s" y="%s" width="%s" height="10" rx="5" fill="%s" stroke="%s" stroke-width="2"/>'
                   % (F(bx + 18), F(by + bh * 0.5), F((bw - 36) / 2), light_bar[0], K.PLUM))
        out.append('<rect x="%s" y="%s" width="%s" height="10" rx="5" fill="%s" stroke="%s" stroke-width="2"/>'
                   % (F(w / 2), F(by + bh * 0.5), F((bw - 36) / 2), light_bar[1], K.PLUM))
    # Headlights at the front, tail lights at the back, mirrors at the sides.
    for x in (bx + 10, bx + bw - 26):
        out.append('<rect x="%s" y="%s" width="16" height="8" rx="4" fill="%s" stroke="%s" stroke-width="2"/>'
                   % (F(x), F(by + 2), K.SUNNY, K.PLUM))
        out.append('<rect x="%s" y="%s" width="16" height="7" rx="3" fill="%s" stroke="%s" stroke-width="2"/>'
                   % (F(x), F(by + bh - 9), K.CHERRY, K.PLUM))
    if kind in ("car", "van"):
        my = by + bh * 0.3
        out.append('<ellipse cx="%s" cy="%s" rx="7" ry="5" fill="%s" stroke="%s" stroke-width="2"/>' % (F(bx - 3), F(my), body, K.PLUM))
        out.append('<ellipse cx="%s" cy="%s" rx="7" ry="5" fill="%s" stroke="%s" stroke-width="2"/>' % (F(bx + bw + 3), F(my), body, K.PLUM))
    return "".join(out)


# The child's car and its proxy share one size, so at one position they cover the same place.
MAIN_W, MAIN_H = 110, 180
save("Car_Run_Main", MAIN_W, MAIN_H, car(MAIN_W, MAIN_H, K.CHERRY, stripe=K.WHITE, star=True))
# The proxy is the car's whole box with round corners: it reaches a little past the car's
# bumpers and wheels, so a coin can touch it without touching the car. It is never seen.
save("Dumy_Run_Main", MAIN_W, MAIN_H, '<path d="%s" fill="#7E57C2"/>' % K.rrect_d(0, 0, MAIN_W, MAIN_H, 22))

TRAFFIC = [
    # (w, h, body, kind, extras)
    (108, 176, K.DEEP_SKY, "car", {}),
    (108, 176, K.SUNNY, "car", {"stripe": K.PLUM}),                       # taxi
    (108, 180, K.WHITE, "car", {"light_bar": (K.CHERRY, K.DEEP_SKY)}),    # police
    (112, 196, K.GRASS, "van", {}),
    (116, 250, K.ORANGE, "truck", {}),
    (108, 176, K.PINK, "car", {}),
    (118, 262, K.SUNNY, "bus", {"roof": K.lighter(K.SUNNY, 0.3)}),
    (108, 176, K.GRAPE, "car", {"stripe": K.WHITE}),
    (112, 200, K.SKY, "van", {}),
]
for i, (w, h, body, kind, extra) in enumerate(TRAFFIC, 1):
    save("Car_Run_%d" % i, w, h, car(w, h, body, kind=kind, **extra))


# ---------------------------------------------------------------- coin
COIN = 64
GOLD, GOLD_EDGE = "#FFC93C", "#E0A100"
for k in range(8):
    # A quarter turn every two frames: the face narrows to its edge and widens again.
    a = k * math.pi / 8
    sx = max(0.12, abs(math.cos(a)))
    cx, cy, r = COIN / 2, COIN / 2, 27
    rx = r * sx
    edge = 5 * math.sin(a)                       # the rim shows while it turns
    body = []
    if abs(edge) > 0.5:
        body.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" stroke="%s" stroke-width="3"/>'
                    % (F(cx + edge), F(cy), F(rx), F(r), GOLD_EDGE, K.PLUM))
    body.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" stroke="%s" stroke-width="3"/>'
                % (F(cx), F(cy), F(rx), F(r), GOLD, K.PLUM))
    if sx > 0.3:
        body.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="none" stroke="%s" stroke-width="2.5"/>'
                    % (F(cx), F(cy), F(rx * 0.72), F(r * 0.72), GOLD_EDGE))
        body.append('<g transform="translate(%s %s) scale(%s 1)"><path d="%s" fill="%s" stroke="%s" '
                    'stroke-width="2" stroke-linejoin="round"/></g>'
                    % (F(cx), F(cy), F(sx), K.star_d(0, 0, 12, 5.5), K.lighter(K.SUNNY, 0.4), GOLD_EDGE))
        body.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#FFF" fill-opacity="0.45"/>'
                    % (F(cx - rx * 0.4), F(cy - r * 0.45), F(rx * 0.22), F(r * 0.14)))
    save("Car_Run_Coin%d" % (k + 1), COIN, COIN, "".join(body))


# ---------------------------------------------------------------- level crossing
TW, TH = 680, 96
track = ['<rect x="0" y="10" width="%d" height="%d" fill="#C9B79C"/>' % (TW, TH - 20)]
for x in range(8, TW, 34):
    track.append('<rect x="%d" y="14" width="18" height="%d" rx="3" fill="#9B6B43" stroke="%s" stroke-width="2"/>'
                 % (x, TH - 28, K.PLUM))
for y in (32, TH - 32):
    track.append('<rect x="0" y="%d" width="%d" height="8" fill="#B8C2D0" stroke="%s" stroke-width="2.5"/>' % (y - 4, TW, K.PLUM))
# Warning stripes at both edges of the crossing.
for y in (0, TH - 10):
    for i, x in enumerate(range(0, TW, 40)):
        track.append('<rect x="%d" y="%d" width="40" height="10" fill="%s"/>' % (x, y, K.SUNNY if i % 2 == 0 else K.PLUM))
save("Car_Railway_Track", TW, TH, "".join(track))


# ---------------------------------------------------------------- trains (running right)
def train(colour, trim, wagons):
    w, h = 150 + 120 * wagons, 84
    out = []
    y0, bh = 10, h - 20
    x = 8
    for i in range(wagons):
        out.append(K.blob(ids, K.rrect_d(x, y0 + 4, 108, bh - 8, 12), trim, (x, y0 + 4, 108, bh - 8), stroke=4))
        for k in range(3):
            out.append('<rect x="%s" y="%s" width="24" height="%s" rx="4" fill="%s" fill-opacity="0.35"/>'
                       % (F(x + 10 + k * 33), F(y0 + 12), F(bh - 24), K.WHITE))
        out.append('<rect x="%s" y="%s" width="12" height="8" fill="%s"/>' % (F(x + 108), F(h / 2 - 4), K.PLUM))
        x += 120
    # The engine: a long body, a cab at the back and a rounded nose at the front (right).
    ex = x
    out.append(K.blob(ids, "M%s %sH%sQ%s %s %s %sV%sQ%s %s %s %sH%sZ" % (
        F(ex), F(y0), F(ex + 108), F(ex + 138), F(y0), F(ex + 138), F(y0 + 22), F(y0 + bh - 22), F(ex + 138),
        F(y0 + bh), F(ex + 108), F(y0 + bh), F(ex)), colour, (ex, y0, 138, bh), stroke=4))
    out.append('<rect x="%s" y="%s" width="44" height="%s" rx="8" fill="%s" stroke="%s" stroke-width="3"/>'
               % (F(ex + 6), F(y0 + 6), F(bh - 12), K.lighter(colour, 0.3), K.PLUM))
    out.append('<circle cx="%s" cy="%s" r="12" fill="#4A3A55" stroke="%s" stroke-width="3"/>' % (F(ex + 92), F(h / 2), K.PLUM))
    out.append('<rect x="%s" y="%s" width="8" height="%s" rx="3" fill="%s" stroke="%s" stroke-width="2"/>'
               % (F(ex + 128), F(h / 2 - 16), 32, K.SUNNY, K.PLUM))
    out.append('<path d="M%s %sH%s" stroke="%s" stroke-width="6" stroke-linecap="round"/>'
               % (F(ex + 58), F(h / 2), F(ex + 76), trim))
    return w, h, "".join(out)


for i, (c, t, n) in enumerate([(K.CHERRY, K.SUNNY, 1), (K.DEEP_SKY, K.WHITE, 1), (K.GRASS, K.ORANGE, 1),
                               (K.GRAPE, K.PINK, 1), (K.ORANGE, K.SKY, 1)], 1):
    w, h, body = train(c, t, n)
    save("Car_Eng_%d" % i, w, h, body)


# ---------------------------------------------------------------- hurdles (right lane)
def barrier():
    w, h = 210, 76
    out = [wheel(24, 50, 14, 22), wheel(w - 38, 50, 14, 22)]
    d = K.rrect_d(6, 14, w - 12, 36, 12)
    stripes = "".join('<path d="M%s 14l30 0l-24 36h-30z" fill="%s"/>' % (F(x), K.CHERRY) for x in range(0, w + 30, 56))
    out.append(K.blob(ids, d, K.WHITE, (6, 14, w - 12, 36), stroke=4, extra=stripes))
    for x in (22, w - 22):
        out.append('<circle cx="%s" cy="10" r="8" fill="%s" stroke="%s" stroke-width="3"/>' % (F(x), K.ORANGE, K.PLUM))
    return w, h, "".join(out)


def cones():
    w, h = 210, 80
    out = []
    for x in (36, 105, 174):
        out.append(K.blob(ids, K.rrect_d(x - 30, 48, 60, 22, 8), K.ORANGE, (x - 30, 48, 60, 22), stroke=3, highlight=False))
        out.append(K.blob(ids, "M%s 10L%s 56H%sZ" % (F(x), F(x + 22), F(x - 22)), K.ORANGE, (x - 22, 10, 44, 46), stroke=3))
        out.append('<path d="M%s 30H%sL%s 40H%sZ" fill="#FFF"/>' % (F(x - 8), F(x + 8), F(x + 12), F(x - 12)))
    return w, h, "".join(out)


def barrels():
    w, h = 210, 84
    out = []
    for x in (40, 105, 170):
        out.append(K.blob(ids, K.circle_d(x, 42, 31), K.DEEP_SKY, (x - 31, 11, 62, 62), stroke=4))
        out.append('<circle cx="%s" cy="42" r="19" fill="none" stroke="%s" stroke-width="3" stroke-opacity="0.5"/>' % (F(x), K.PLUM))
        out.append('<circle cx="%s" cy="42" r="6" fill="%s" stroke="%s" stroke-width="2"/>' % (F(x), K.SUNNY, K.PLUM))
    return w, h, "".join(out)


def hay():
    w, h = 210, 80
    out = []
    for x in (8, 106):
        out.append(K.blob(ids, K.rrect_d(x, 12, 96, 58, 14), "#F2C94C", (x, 12, 96, 58), stroke=4))
        for k in range(1, 5):
            out.append('<path d="M%s 18V64" stroke="#C9962A" stroke-width="3"/>' % F(x + k * 19))
        out.append('<path d="M%s 41H%s" stroke="%s" stroke-width="4"/>' % (F(x + 4), F(x + 92), K.CHERRY))
    return w, h, "".join(out)


def sign():
    w, h = 210, 84
    out = [wheel(30, 56, 14, 20), wheel(w - 44, 56, 14, 20)]
    d = K.rrect_d(8, 22, w - 16, 30, 10)
    stripes = "".join('<path d="M%s 22l26 0l-20 30h-26z" fill="%s"/>' % (F(x), K.PLUM) for x in range(0, w + 30, 48))
    out.append(K.blob(ids, d, K.SUNNY, (8, 22, w - 16, 30), stroke=4, extra=stripes))
    out.append(K.blob(ids, K.circle_d(w / 2, 37, 24), K.CHERRY, (w / 2 - 24, 13, 48, 48), stroke=4))
    out.append('<rect x="%s" y="33" width="30" height="8" rx="3" fill="#FFF"/>' % F(w / 2 - 15))
    return w, h, "".join(out)


for i, make in enumerate([barrier, cones, barrels, hay, sign], 1):
    w, h, body = make()
    save("Car_Div_%d" % i, w, h, body)
