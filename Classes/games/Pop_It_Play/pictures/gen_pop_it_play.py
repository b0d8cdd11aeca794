"""Pictures of the pop-it board: the background (clear above the play area), ten board outlines, the
bubbles in six row colours (socket, raised dome, popped dent) and the reset
button.

Sizes the scene relies on:
- bubbles 77 x 77: a row's x positions step by the raised bubble's width plus
  the row's gap, so six bubbles at gap 14 from x 94.72 centre on 320;
- outlines 640 x 700 at (320, 593): each is drawn around its board's bubble
  centres, taken from the same table the scene uses (BOARDS below), so every
  bubble sits inside its shape; the next, previous and reset buttons at
  y 240 and 90 stay below them."""
import math

import svgkit as K
import games_kit as G

F = K.f
OUT = G.out_dir()
ids = K.Ids("pp")

W_BUBBLE = 77
ROW_COLOURS = [K.CHERRY, K.ORANGE, K.SUNNY, K.GRASS, K.SKY, K.GRAPE]
SHAPE_COLOURS = ["#FFE3EC", "#E4F6FF", "#FFF1D6", "#E8FBE3", "#F1E9FF",
                 "#FFF4DC", "#E4F6FF", "#FFE3EC", "#FFF1D6", "#E8FBE3"]

# Per shape, per row (top to bottom, y), the runs (first x, count, gap).
BOARDS = {
    1: [(844.48, [(94.72, 6, 14)]), (751.08, [(94.72, 6, 14)]), (657.68, [(94.72, 6, 14)]),
        (564.28, [(94.72, 6, 14)]), (474.88, [(94.72, 6, 14)]), (377.48, [(94.72, 6, 14)])],
    2: [(844.48, [(275, 2, 14)]), (751.08, [(145, 5, 11)]), (657.68, [(98, 6, 11)]),
        (564.28, [(98, 6, 11)]), (470.88, [(145, 5, 11)]), (380.48, [(275, 2, 14)])],
    3: [(844.48, [(133, 2, 14), (417, 2, 14)]), (751.08, [(93, 6, 14)]), (657.68, [(93, 6, 14)]),
        (564.28, [(139, 5, 14)]), (470.88, [(229.54, 3, 14)]), (379.19, [(320.52, 1, 0)])],
    4: [(844.48, [(238, 2, 10)]), (751.08, [(108.58, 4, 10)]), (657.68, [(239, 2, 0)]),
        (564.28, [(172, 5, 11)]), (470.88, [(153.28, 5, 11)]), (377.48, [(292.65, 2, 11)])],
    5: [(844.48, [(318.94, 1, 0)]), (751.08, [(183.78, 4, 14)]), (657.68, [(94, 6, 13)]),
        (564.28, [(139, 5, 14)]), (470.88, [(139.61, 5, 12)]), (377.48, [(183, 4, 14)])],
    6: [(844.48, [(131.19, 1, 0), (490.92, 1, 0)]), (751.08, [(89.12, 6, 14)]), (657.68, [(87.5, 6, 14)]),
        (564.28, [(90.69, 6, 13)]), (470.88, [(131.19, 5, 13)]), (379.98, [(267.4, 2, 14)])],
    7: [(844.48, [(221.12, 3, 14)]), (751.08, [(186.94, 4, 14)]), (657.68, [(86.49, 6, 13)]),
        (564.28, [(91.75, 6, 12)]), (470.88, [(181, 4, 14)]), (377.48, [(223.23, 3, 14)])],
    8: [(844.48, [(272.66, 2, 12)]), (751.08, [(188, 4, 11)]), (657.68, [(190, 4, 11)]),
        (564.28, [(190, 4, 11)]), (470.88, [(227.96, 3, 14)]), (378.68, [(225, 3, 14)])],
    9: [(844.48, [(316, 1, 0)]), (751.08, [(276, 2, 11)]), (657.68, [(98, 6, 11)]),
        (564.28, [(184.83, 4, 14)]), (470.88, [(189, 4, 13)]), (381.82, [(168.53, 1, 0)]),
        (378.67, [(471.46, 1, 0)])],
    10: [(844.48, [(317, 1, 0)]), (751.08, [(277, 2, 11)]), (657.68, [(232, 3, 11)]),
         (564.28, [(191, 4, 11)]), (470.88, [(141, 5, 11)]), (377.48, [(95, 6, 13)])],
}


def save(name, w, h, body, defs=""):
    K.write(OUT, name, K.doc(w, h, body, defs))


# ---- background 760 x 1300 at (320, 570): a soft sky with bubbles under the play
# area only; it is drawn after the top bar, so it stays clear above design y 976.
BW, BH = 760, 1300
TOP = BH / 2 + 570 - 976      # picture row of design y 976
rng = G.Rng(15)
deco = []
for i in range(24):
    x, y, r = rng.uniform(20, BW - 20), rng.uniform(TOP + 30, BH - 20), rng.uniform(10, 30)
    deco.append('<circle cx="%s" cy="%s" r="%s" fill="#FFFFFF" fill-opacity="0.35" stroke="#FFFFFF" '
                'stroke-opacity="0.6" stroke-width="3"/>' % (F(x), F(y), F(r)))
save("PopItPlay_bg", BW, BH, '<rect y="%s" width="%d" height="%s" fill="url(#g)"/>' % (F(TOP), BW, F(BH - TOP)) +
     "".join(deco), G.vgrad("g", "#BFE6FA", "#FFD9E8"))

# ---- outlines 640 x 700 at (320, 593): a rounded slab under each row run,
# joined into one silhouette; picture y = 593 + 350 - design y.
OW, OH = 640, 700
CX, CY = 320, 593
PAD_X, HALF_H = 50, 56


def to_pic(x, y):
    return x - CX + OW / 2, CY + OH / 2 - y


for shape, rows in BOARDS.items():
    rects = []
    for y, runs in rows:
        for x0, count, gap in runs:
            x1 = x0 + (count - 1) * (W_BUBBLE + gap)
            px0, py = to_pic(x0 - PAD_X, y)
            px1, _ = to_pic(x1 + PAD_X, y)
            rects.append(K.rrect_d(px0, py - HALF_H, px1 - px0, 2 * HALF_H, 46))
    d = " ".join(rects)
    colour = SHAPE_COLOURS[shape - 1]
    # Outline: the union drawn thick in plum under itself filled, so inner seams vanish.
    body = ('<g filter="url(#shadow)"><path d="%s" fill="%s" stroke="%s" stroke-width="14" '
            'stroke-linejoin="round"/></g>' % (d, K.PLUM, K.PLUM) +
            '<path d="%s" fill="%s" stroke="%s" stroke-width="2" stroke-linejoin="round"/>' % (d, colour, colour) +
            '<path d="%s" fill="#FFFFFF" fill-opacity="0.25" transform="translate(0 -6)" '
            'clip-path="url(#c%d)"/>' % (d, shape))
    save("Pop_Img_%d" % shape, OW, OH, body, '<clipPath id="c%d"><path d="%s"/></clipPath>' % (shape, d))

# ---- bubbles 77 x 77 per row colour: 1 socket, 2 raised dome, 3 popped dent
S = W_BUBBLE
for c, colour in enumerate(ROW_COLOURS, 1):
    dark = K.darker(colour, 0.3)
    socket = ('<circle cx="%s" cy="%s" r="35" fill="%s" stroke="%s" stroke-width="3"/>'
              % (F(S / 2), F(S / 2 + 1), dark, K.PLUM))
    save("Pop_Button_%d_1" % c, S, S, socket)
    dome = (K.blob(ids, K.circle_d(S / 2, S / 2 - 2, 31), colour, (S / 2 - 31, S / 2 - 33, 62, 62), stroke=3) +
            '<ellipse cx="%s" cy="%s" rx="12" ry="8" fill="#FFFFFF" fill-opacity="0.6"/>' % (F(S / 2 - 10), F(S / 2 - 16)))
    save("Pop_Button_%d_2" % c, S, S, dome)
    gid = "d%d" % c
    dent = ('<radialGradient id="%s" cx="0.5" cy="0.62" r="0.6"><stop offset="0" stop-color="%s"/>'
            '<stop offset="0.7" stop-color="%s"/><stop offset="1" stop-color="%s"/></radialGradient>'
            % (gid, K.lighter(colour, 0.15), colour, K.darker(colour, 0.35)))
    popped = ('<circle cx="%s" cy="%s" r="30" fill="url(#%s)" stroke="%s" stroke-width="3"/>'
              % (F(S / 2), F(S / 2 + 1), gid, K.PLUM) +
              '<path d="M%s %s A22 22 0 0 1 %s %s" fill="none" stroke="#000" stroke-opacity="0.22" '
              'stroke-width="5" stroke-linecap="round"/>' % (F(S / 2 - 20), F(S / 2 - 6), F(S / 2 + 20), F(S / 2 - 6)) +
              '<path d="M%s %s A22 22 0 0 0 %s %s" fill="none" stroke="#FFF" stroke-opacity="0.45" '
              'stroke-width="4" stroke-linecap="round"/>' % (F(S / 2 - 18), F(S / 2 + 12), F(S / 2 + 18), F(S / 2 + 12)))
    save("Pop_Button_%d_3" % c, S, S, popped, dent)

# ---- reset button 150 x 110: a round green key with a turning arrow
RW, RH = 150, 110
key = K.rrect_d(6, 6, RW - 12, RH - 16, 40)
acx, acy, ar = RW / 2, RH / 2 - 5, 24


def on_arc(deg, r=ar):
    return acx + r * math.cos(math.radians(deg)), acy + r * math.sin(math.radians(deg))


(ax, ay), (bx, by) = on_arc(120), on_arc(60)
arc = "M%s %s A%s %s 0 1 1 %s %s" % (F(ax), F(ay), F(ar), F(ar), F(bx), F(by))
tx, ty = bx - 0.87 * 14, by + 0.5 * 14      # the tip, along the turn
head = K.poly_d([(bx + 0.5 * 12, by + 0.87 * 12), (bx - 0.5 * 12, by - 0.87 * 12), (tx, ty)])
arrow = ('<path d="%s" fill="none" stroke="%s" stroke-width="14" stroke-linecap="round"/>' % (arc, K.PLUM) +
         '<path d="%s" fill="#FFFFFF" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (head, K.PLUM) +
         '<path d="%s" fill="none" stroke="#FFFFFF" stroke-width="7" stroke-linecap="round"/>' % arc)
save("Pop_Reset_Button", RW, RH, K.blob(ids, key, K.GRASS, (6, 6, RW - 12, RH - 16), stroke=5, shadow=True) + arrow)
