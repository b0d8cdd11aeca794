"""Pictures of the colour fill: the easel background, the wiper sheet, the
button panel, twelve buttons (eleven paint pots and the sponge) and five
light paint blobs that the game tints.

Sizes the scene relies on:
- buttons 137 x 120, the size "Letter_btn_shadow.png" is drawn for; the grid
  steps 180 across and 160 down, so 43 and 40 units stay free between them;
- the panel 600 x 680 at (320, 323) holds the grid's rows 580..100;
- the wiper sheet 760 x 1600: it waits above the top edge with its top
  anchored and moves down 1.5 x its height in 2 s, so at 1 s its bottom edge
  is at 1136 - 0.75 x 1600 = -64, under the screen, when the blobs go;
- blobs about 230 across, light grey to white so the tint gives the colour."""
import math

import svgkit as K
import games_kit as G

F = K.f
OUT = G.out_dir()
ids = K.Ids("cb")

PAINT = {1: (228, 52, 37), 2: (192, 79, 172), 3: (48, 162, 238), 4: (238, 148, 32),
         5: (243, 67, 143), 6: (134, 135, 5), 7: (247, 209, 8), 9: (138, 233, 40),
         10: (54, 54, 54), 11: (246, 246, 246), 12: (175, 97, 51)}


def hexc(rgb):
    return "#%02X%02X%02X" % rgb


def save(name, w, h, body, defs=""):
    K.write(OUT, name, K.doc(w, h, body, defs))


def splat_d(cx, cy, r, rng, lobes=9, wobble=0.22):
    """A paint splash: a round body with bulging lobes, as one closed path."""
    pts = []
    n = lobes * 6
    phase = rng.uniform(0, 2 * math.pi)
    amps = [rng.uniform(0.4, 1.0) for _ in range(lobes)]
    for i in range(n):
        a = 2 * math.pi * i / n
        k = i // 6
        bump = amps[k] * math.sin(math.pi * (i % 6) / 6) ** 2
        rr = r * (1 - wobble / 2 + wobble * bump + 0.05 * math.sin(3 * a + phase))
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    # Smooth closed curve through the points (Catmull-Rom as cubic Beziers).
    d = "M%s %s" % (F(pts[0][0]), F(pts[0][1]))
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += "C%s %s %s %s %s %s" % (F(c1[0]), F(c1[1]), F(c2[0]), F(c2[1]), F(p2[0]), F(p2[1]))
    return d + "Z"


# ---- background: an easel wall, light so the paint shows; 760 x 1300
BW, BH = 760, 1300
rng = G.Rng(81)
deco = []
for i in range(22):
    x, y, s = rng.uniform(30, BW - 30), rng.uniform(60, 700), rng.uniform(12, 26)
    c = hexc(PAINT[[1, 3, 4, 5, 7, 9, 2][i % 7]])
    deco.append('<circle cx="%s" cy="%s" r="%s" fill="%s" fill-opacity="0.12"/>' % (F(x), F(y), F(s), c))
save("Color_bg", BW, BH,
     '<rect width="%d" height="%d" fill="url(#g)"/>' % (BW, BH) + "".join(deco) +
     '<rect y="760" width="%d" height="%d" fill="url(#t)"/>' % (BW, BH - 760),
     G.vgrad("g", "#FFFDF6", "#FFF1DC") + G.vgrad("t", "#BFE6FA", "#8ED1F5"))

# ---- wiper sheet: a rainbow of soft bands with a wavy, foamy leading (bottom) edge
WW, WH = 760, 1600
bands = [K.CHERRY, K.ORANGE, K.SUNNY, K.GRASS, K.SKY, K.GRAPE, K.PINK]
stops = "".join('<stop offset="%s" stop-color="%s"/>' % (F(i / (len(bands) - 1)), c) for i, c in enumerate(bands))
wave_y = WH - 40
wave = "M0 0H%d V%s" % (WW, F(wave_y))
for i in range(8, -1, -1):
    x = WW * i / 8
    wave += " Q%s %s %s %s" % (F(x + WW / 16), F(wave_y + (34 if i % 2 else -6)), F(x), F(wave_y))
wave += " V0Z"
foam = "".join('<circle cx="%s" cy="%s" r="%s" fill="#FFFFFF" fill-opacity="0.85"/>'
               % (F(WW * (i + 0.5) / 12), F(wave_y - 12 + 10 * (i % 2)), F(18 + 6 * (i % 3))) for i in range(12))
shine = "".join('<rect x="%s" y="0" width="26" height="%s" rx="13" fill="#FFFFFF" fill-opacity="0.18"/>'
                % (F(60 + 130 * i), F(wave_y - 60)) for i in range(6))
save("Full_Color", WW, WH,
     '<path d="%s" fill="url(#rb)"/>' % wave + shine + foam +
     '<path d="%s" fill="none" stroke="%s" stroke-width="6" stroke-opacity="0.5"/>' % (wave, K.PLUM),
     '<linearGradient id="rb" x1="0" y1="0" x2="1" y2="0">%s</linearGradient>' % stops)

# ---- button panel: 600 x 680, a cream tray with a rim
PW, PH = 600, 680
panel = K.rrect_d(8, 8, PW - 16, PH - 24, 40)
save("Color_button_bg", PW, PH, K.blob(ids, panel, K.CREAM, (8, 8, PW - 16, PH - 24), stroke=6, shadow=True) +
     '<path d="%s" fill="none" stroke="%s" stroke-width="10" stroke-opacity="0.35"/>'
     % (K.rrect_d(26, 26, PW - 52, PH - 60, 30), K.SKY))

# ---- buttons 137 x 120: a rounded key with a paint pot; 8 is the sponge
BW_, BH_ = 137, 120
for n in range(1, 13):
    key = K.rrect_d(4, 4, BW_ - 8, BH_ - 8, K.RADIUS_BUTTON)
    defs = ""
    if n == 8:
        body = K.blob(ids, key, K.SKY, (4, 4, BW_ - 8, BH_ - 8), stroke=4)
        defs, sponge = G.outlined_emoji("sponge", BW_ / 2, BH_ / 2 + 2, 78, ring=3, uid="sp", w=BW_, h=BH_)
        body += sponge
    else:
        paint = hexc(PAINT[n])
        body = K.blob(ids, key, K.WHITE, (4, 4, BW_ - 8, BH_ - 8), stroke=4)
        # A round splash of the paint, with a drip and a shine.
        r = G.Rng(100 + n)
        sd = splat_d(BW_ / 2, BH_ / 2 + 2, 40, r, lobes=7, wobble=0.25)
        body += K.blob(ids, sd, paint, (28, 22, 82, 82), stroke=4)
        body += '<ellipse cx="%s" cy="%s" rx="12" ry="7" fill="#FFFFFF" fill-opacity="0.55"/>' % (F(BW_ / 2 - 14), F(BH_ / 2 - 14))
    save("Color_Btn_%d" % n, BW_, BH_, body, defs)

# ---- blobs: five light splashes with a few drops, about 230 across
SW = 240
for k in range(1, 6):
    r = G.Rng(200 + k)
    d = splat_d(SW / 2, SW / 2, 88, r, lobes=7 + k % 3, wobble=0.3)
    drops = ""
    for i in range(3 + k % 2):
        a = r.uniform(0, 2 * math.pi)
        dist = r.uniform(98, 108)
        rad = r.uniform(7, 12)
        drops += '<circle cx="%s" cy="%s" r="%s" fill="#F4F4F4" stroke="#B8B8B8" stroke-width="3"/>' % (
            F(SW / 2 + dist * math.cos(a)), F(SW / 2 + dist * math.sin(a)), F(rad))
    body = ('<path d="%s" fill="#F2F2F2" stroke="#B8B8B8" stroke-width="4" stroke-linejoin="round"/>' % d +
            '<ellipse cx="%s" cy="%s" rx="38" ry="20" fill="#FFFFFF" transform="rotate(-25 %s %s)"/>'
            % (F(SW / 2 - 26), F(SW / 2 - 30), F(SW / 2 - 26), F(SW / 2 - 30)) + drops)
    save("Screen_Color_%d" % k, SW, SW, body)
