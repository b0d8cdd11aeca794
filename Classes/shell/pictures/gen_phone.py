"""The phone frame pieces: casing (Main_Phone_N), screen wallpaper, top bar,
glass rim, back button, status icons, hint hand, glow and dimming sheet."""
import sys

import svgkit as K
from geometry import (BACK_AT, BAR_Y0, FRAME_AT, PHONE_BODY_AT, SCREEN_AT,
                      TOP_BAR_AT, WIN_R, WIN_X0, WIN_X1, WIN_Y0, WIN_Y1, Placed)

OUT = sys.argv[1]
f = K.f

# Casing colours per phone number: (body, light, dark).
CASINGS = {
    1: (K.DEEP_SKY, K.SKY, "#1565C0"),
    2: (K.PINK, "#FF9CC4", K.MAGENTA),
    3: (K.GRASS, "#A8E89B", K.LEAF),
}
BODY_W, BODY_H = 860, 1420   # covers 20:9 phones and 3:4 tablets around the design area


def casing(n):
    body, light, dark = CASINGS[n]
    p = Placed(BODY_W, BODY_H, PHONE_BODY_AT)
    wx, wy, ww, wh = p.window()
    ids = K.Ids("c")
    outer = K.rrect_d(3, 3, BODY_W - 6, BODY_H - 6, 110)
    window = K.rrect_d(wx, wy, ww, wh, WIN_R)
    defs = ('<linearGradient id="cg" x1="0" y1="0" x2="1" y2="1">'
            '<stop offset="0" stop-color="%s"/><stop offset="0.45" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient>' % (light, body, dark))
    b = []
    # Body with the window cut out.
    b.append('<path d="%s %s" fill="url(#cg)" fill-rule="evenodd"/>' % (outer, window))
    # Soft highlight on the upper-left shoulder and shade at the bottom.
    b.append('<clipPath id="cc"><path d="%s %s" clip-rule="evenodd"/></clipPath>' % (outer, window))
    b.append('<g clip-path="url(#cc)">'
             '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#FFF" fill-opacity="0.35"/>'
             '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#000" fill-opacity="0.12"/>'
             '</g>' % (f(BODY_W * 0.28), f(60), f(BODY_W * 0.3), f(80),
                       f(BODY_W * 0.5), f(BODY_H + 40), f(BODY_W * 0.7), f(160)))
    # Lip around the window: a darker ring, then the plum edge of the glass.
    b.append('<path d="%s" fill="none" stroke="%s" stroke-width="22"/>'
             % (K.rrect_d(wx - 11, wy - 11, ww + 22, wh + 22, WIN_R + 11), dark))
    b.append('<path d="%s" fill="none" stroke="%s" stroke-width="2" stroke-opacity="0.6"/>'
             % (K.rrect_d(wx - 21, wy - 21, ww + 42, wh + 42, WIN_R + 21), lighter(body)))
    b.append('<path d="%s" fill="none" stroke="%s" stroke-width="6"/>'
             % (K.rrect_d(wx - 3, wy - 3, ww + 6, wh + 6, WIN_R + 3), K.PLUM))
    b.append('<path d="%s" fill="none" stroke="%s" stroke-width="6"/>' % (outer, K.PLUM))
    # Top bezel: speaker slot, camera and two star stickers (all on screen on
    # a 640 x 1136 display, the bezel there is 44 units high).
    cy = p.y(1114)
    b.append('<rect x="%s" y="%s" width="96" height="14" rx="7" fill="%s"/>' % (f(p.x(320) - 48), f(cy - 7), K.PLUM))
    b.append('<circle cx="%s" cy="%s" r="9" fill="%s"/><circle cx="%s" cy="%s" r="3.5" fill="#8FB8FF"/>'
             % (f(p.x(410)), f(cy), K.PLUM, f(p.x(407)), f(cy - 3)))
    for sx in (150, 490):
        b.append('<path d="%s" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>'
                 % (K.star_d(p.x(sx), cy, 15, 7), K.SUNNY, K.PLUM))
    # Home button below the screen (seen on tall displays).
    hx, hy = p.x(320), p.y(-72)
    b.append('<circle cx="%s" cy="%s" r="46" fill="%s" stroke="%s" stroke-width="6"/>' % (f(hx), f(hy), dark, K.PLUM))
    b.append('<circle cx="%s" cy="%s" r="34" fill="%s"/>' % (f(hx), f(hy), light))
    b.append('<rect x="%s" y="%s" width="28" height="28" rx="8" fill="none" stroke="#FFF" stroke-width="5"/>'
             % (f(hx - 14), f(hy - 14)))
    # Side keys (seen on wide displays).
    for y0, hgt in ((p.y(900), 110), (p.y(740), 70)):
        b.append('<rect x="%s" y="%s" width="18" height="%s" rx="9" fill="%s" stroke="%s" stroke-width="4"/>'
                 % (f(22), f(y0), hgt, dark, K.PLUM))
    K.write(OUT, "Main_Phone_%d" % n, K.doc(BODY_W, BODY_H, "".join(b), defs))


def lighter(c):
    return K.lighter(c, 0.6)


def screen():
    w, h = 640, 1136
    defs = ('<linearGradient id="sg" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#DDF3FF"/><stop offset="1" stop-color="%s"/></linearGradient>' % K.CREAM)
    b = ['<rect width="%d" height="%d" fill="url(#sg)"/>' % (w, h)]
    # A quiet pattern of tinted dots and tiny stars.
    tints = [K.SKY, K.PINK, K.SUNNY, K.GRASS, K.GRAPE]
    i = 0
    for row in range(14):
        for col in range(7):
            x = 46 + col * 92 + (46 if row % 2 else 0)
            y = 40 + row * 84
            c = tints[i % len(tints)]
            i += 1
            if (row + col) % 3 == 0:
                b.append('<path d="%s" fill="%s" fill-opacity="0.18"/>' % (K.star_d(x, y, 11, 5), c))
            else:
                b.append('<circle cx="%d" cy="%d" r="7" fill="%s" fill-opacity="0.16"/>' % (x, y, c))
    K.write(OUT, "Phone_SCREEN", K.doc(w, h, "".join(b), defs))


def top_bar():
    # Opaque from the bar's bottom edge up to beyond the window top (the part
    # outside the window lies under the casing); transparent elsewhere so a
    # pixel-exact hit test claims only the bar itself.
    w, h = 628, 152
    p = Placed(w, h, TOP_BAR_AT)
    y1 = p.y(BAR_Y0)
    defs = ('<linearGradient id="tb" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
            % ("#42A5F5", K.DEEP_SKY))
    b = ['<rect x="0" y="0" width="%d" height="%s" fill="url(#tb)"/>' % (w, f(y1))]
    b.append('<rect x="0" y="%s" width="%d" height="10" fill="#FFF" fill-opacity="0.25"/>' % (f(p.y(WIN_Y1) + 4), w))
    b.append('<rect x="0" y="%s" width="%d" height="8" fill="#000" fill-opacity="0.12"/>' % (f(y1 - 12), w))
    b.append('<rect x="0" y="%s" width="%d" height="4" fill="%s"/>' % (f(y1 - 4), w, K.PLUM))
    K.write(OUT, "Phone_Top_blue", K.doc(w, h, "".join(b), defs))


def frame():
    # Glass rim: a soft inner shadow along the window edge; the middle is clear.
    w, h = 660, 1184
    p = Placed(w, h, FRAME_AT)
    wx, wy, ww, wh = p.window()
    win = K.rrect_d(wx, wy, ww, wh, WIN_R)
    b = ['<clipPath id="fw"><path d="%s"/></clipPath>' % win,
         '<g clip-path="url(#fw)">'
         '<path d="%s" fill="none" stroke="%s" stroke-width="22" stroke-opacity="0.45" filter="url(#blur4)"/>'
         '<path d="%s" fill="none" stroke="#FFF" stroke-width="2" stroke-opacity="0.5"/>'
         '</g>' % (win, K.PLUM, K.rrect_d(wx + 7, wy + 7, ww - 14, wh - 14, WIN_R - 7))]
    K.write(OUT, "Phone_Frame", K.doc(w, h, "".join(b)))


def back_button():
    s = 72
    ids = K.Ids("b")
    c = s / 2
    body = K.blob(ids, K.circle_d(c, c - 3, 30), K.ORANGE, (c - 30, c - 33, 60, 60), stroke=4)
    arrow = K.poly_d([(c - 16, c - 3), (c - 1, c - 17), (c - 1, c - 9), (c + 15, c - 9),
                      (c + 15, c + 3), (c - 1, c + 3), (c - 1, c + 11)])
    body += '<path d="%s" fill="#FFF" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % (arrow, K.PLUM)
    K.write(OUT, "Phone_Top_Back", K.doc(s, s, '<g filter="url(#shadow-s)">%s</g>' % body))


def batteries():
    # Pictures stack at one place; each is a whole battery with its level.
    w, h = 62, 34
    shell = ('<rect x="3" y="4" width="49" height="26" rx="7" fill="%s" fill-opacity="0.45" stroke="#FFF" stroke-width="3"/>'
             '<rect x="53" y="12" width="6" height="10" rx="2" fill="#FFF"/>' % K.PLUM)
    def bars(n, colour):
        out = []
        for i in range(n):
            out.append('<rect x="%s" y="8.5" width="8.5" height="17" rx="2.5" fill="%s"/>' % (f(7.5 + i * 10.5), colour))
        return "".join(out)
    levels = {1: "", 2: bars(1, K.SUNNY), 3: bars(2, K.GRASS), 4: bars(3, K.GRASS), 5: bars(4, K.GRASS),
              6: '<rect x="7.5" y="8.5" width="5" height="17" rx="2" fill="%s"/>' % K.CHERRY}
    for n, inner in levels.items():
        K.write(OUT, "Phone_Top_Bettry%d" % n, K.doc(w, h, shell + inner))


def signal():
    w, h = 50, 36
    xs, heights = (5, 16, 27, 38), (9, 16, 23, 30)
    def bar(i, ghost=False):
        x, bh = xs[i], heights[i]
        if ghost:
            return '<rect x="%d" y="%d" width="8" height="%d" rx="2.5" fill="#FFF" fill-opacity="0.3"/>' % (x, 33 - bh, bh)
        return ('<rect x="%d" y="%d" width="8" height="%d" rx="2.5" fill="#FFF" stroke="%s" stroke-width="1.5"/>'
                % (x, 33 - bh, bh, K.PLUM))
    # Signal 1 never hides: it also carries the empty slots of the others.
    K.write(OUT, "Phone_Top_net1", K.doc(w, h, bar(1, True) + bar(2, True) + bar(3, True) + bar(0)))
    for i in (1, 2, 3):
        K.write(OUT, "Phone_Top_net%d" % (i + 1), K.doc(w, h, bar(i)))


def hand():
    # Fingertip near the top, right of centre: games place the hand's centre
    # below-left of the target (or its top-right corner on it).
    w, h = 130, 150
    art = K.emoji("backhand-index-pointing-up", 66, 72, 126, rot=24, uid="h")
    # A plum outline inside a white rim: the yellow hand reads on yellow pictures and the rim
    # on dark ones.
    edge = ('<filter id="hand-edge" x="-15%" y="-15%" width="130%" height="130%">'
            '<feMorphology in="SourceAlpha" operator="dilate" radius="3" result="inner"/>'
            '<feFlood flood-color="{plum}"/><feComposite in2="inner" operator="in" result="plum"/>'
            '<feMorphology in="SourceAlpha" operator="dilate" radius="6" result="outer"/>'
            '<feFlood flood-color="#FFFFFF"/><feComposite in2="outer" operator="in" result="rim"/>'
            '<feMerge><feMergeNode in="rim"/><feMergeNode in="plum"/><feMergeNode in="SourceGraphic"/>'
            '</feMerge></filter>').format(plum=K.PLUM)
    K.write(OUT, "Ind_Hand", K.doc(w, h, '<g filter="url(#shadow-s)"><g filter="url(#hand-edge)">%s</g></g>' % art,
                                   edge))


def glow():
    s = 800
    c = s / 2
    defs = ('<radialGradient id="g"><stop offset="0" stop-color="#FFF" stop-opacity="1"/>'
            '<stop offset="0.35" stop-color="#FFF" stop-opacity="0.8"/>'
            '<stop offset="0.7" stop-color="#FFF" stop-opacity="0.25"/>'
            '<stop offset="1" stop-color="#FFF" stop-opacity="0"/></radialGradient>')
    rays = []
    for i in range(12):
        rays.append('<path d="%s" transform="rotate(%d %s %s)"/>'
                    % (K.poly_d([(c, c), (c - 34, 10), (c + 34, 10)]), i * 30, f(c), f(c)))
    body = ('<g fill="#FFF" fill-opacity="0.22" filter="url(#blur4)">%s</g>'
            '<circle cx="%s" cy="%s" r="%s" fill="url(#g)"/>' % ("".join(rays), f(c), f(c), f(c)))
    K.write(OUT, "Effect", K.doc(s, s, body, defs))


def black():
    w, h = 900, 1500
    K.write(OUT, "Black_Image", K.doc(w, h, '<rect width="%d" height="%d" fill="#000"/>' % (w, h)))


for n in CASINGS:
    casing(n)
screen()
top_bar()
frame()
back_button()
batteries()
signal()
hand()
glow()
black()
