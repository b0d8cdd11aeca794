"""Pictures of the dial pad game: keys, display, call pop-up, caller,
call buttons, message pop-up."""
import math

import svgkit as K
import games_kit as G

F = K.f
OUT = G.out_dir()
ids = K.Ids("c")

# Keys: three per row, 50 apart, so 137 wide centres the pad on the screen.
KEY_W, KEY_H = 137, 120
# Pop-up card (shared canvas of the back, the panel, the frame and the header).
CARD_W, CARD_H = 500, 620
POP_W, POP_H = 540, 660       # canvas, card centred with room for its shadow
CX0, CY0 = (POP_W - CARD_W) / 2, (POP_H - CARD_H) / 2


def save(name, w, h, body, defs=""):
    K.write(OUT, name, K.doc(w, h, body, defs))


def key(name, fill, icon=""):
    sw = 4
    d = K.rrect_d(sw / 2, sw / 2, KEY_W - sw, KEY_H - sw, K.RADIUS_BUTTON)
    # A darker lip along the bottom gives the key some thickness.
    lip = K.rrect_d(sw / 2, KEY_H * 0.55, KEY_W - sw, KEY_H * 0.45 - sw / 2, K.RADIUS_BUTTON)
    extra = '<path d="%s" fill="%s"/>' % (lip, K.darker(fill, 0.12))
    face = K.rrect_d(sw / 2 + 2, sw / 2, KEY_W - sw - 4, KEY_H - sw - 12, K.RADIUS_BUTTON - 2)
    extra += '<path d="%s" fill="%s"/>' % (face, fill)
    save(name, KEY_W, KEY_H, K.blob(ids, d, fill, (0, 0, KEY_W, KEY_H), stroke=sw, extra=extra) + icon)


def key_shadow(name):
    pad_x, pad_y, dy = 12, 20, 8
    w, h = KEY_W + 2 * pad_x, KEY_H + 2 * pad_y
    d = K.rrect_d(pad_x, pad_y + dy, KEY_W, KEY_H, K.RADIUS_BUTTON)
    K.write(OUT, name, G.shadow_shape(d, w, h, blur=4, opacity=0.32))


# ---- dial pad keys
key("Common_btn", K.PINK)
key("Common_btn2", K.GRASS)
key_shadow("Common_btn_Shadow")

# Contact key: the call button (handset and a little person).
person = ('<g fill="#FFFFFF" stroke="%s" stroke-width="3">'
          '<circle cx="88" cy="40" r="13"/>'
          '<path d="M66 76C66 60 76 55 88 55C100 55 110 60 110 76Z" stroke-linejoin="round"/></g>' % K.PLUM)
key("Calling_Contact", K.LEAF, G.handset(48, 56, 58, 0) + person)
key_shadow("Calling_Contact_Shadow")

# Clear key: a "delete" arrow with a cross.
back = ('<path d="M44 30H104C110 30 114 34 114 40V72C114 78 110 82 104 82H44L20 56Z" fill="#FFFFFF" '
        'stroke="%s" stroke-width="3.5" stroke-linejoin="round"/>'
        '<path d="M60 42L86 70M86 42L60 70" stroke="%s" stroke-width="9" stroke-linecap="round"/>'
        % (K.PLUM, K.ORANGE))
key("Calling_Clear", K.ORANGE, back)
key_shadow("Calling_Clear_Shadow")

# ---- display and its frame (the frame is drawn over the digits)
DISP_W, DISP_H = 540, 250
gid = "disp"
defs = G.vgrad(gid, "#FFFFFF", K.CREAM)
d = K.rrect_d(0, 0, DISP_W, DISP_H, K.RADIUS_BUTTON)
inner = ('<path d="%s" fill="url(#%s)"/>' % (d, gid) +
         '<rect x="0" y="%s" width="%s" height="%s" fill="#000" fill-opacity="0.05"/>'
         % (F(DISP_H * 0.7), DISP_W, F(DISP_H * 0.3)) +
         # faint dotted guide under the digits
         "".join('<circle cx="%s" cy="%s" r="4" fill="%s" fill-opacity="0.35"/>'
                 % (F(x), F(DISP_H - 34), K.PINK) for x in range(40, DISP_W - 30, 24)) +
         '<ellipse cx="%s" cy="34" rx="%s" ry="16" fill="#FFF" fill-opacity="0.6"/>' % (F(DISP_W * 0.3), F(DISP_W * 0.22)))
save("Calling_Screen", DISP_W, DISP_H, '<g clip-path="url(#dclip)">%s</g>' % inner,
     defs + '<clipPath id="dclip"><path d="%s"/></clipPath>' % d)

FR_PAD = 14
fw, fh = DISP_W + 2 * FR_PAD, DISP_H + 2 * FR_PAD
outer = K.rrect_d(3, 3, fw - 6, fh - 6, K.RADIUS_BUTTON + FR_PAD - 3)
hole = K.rrect_d(FR_PAD + 2, FR_PAD + 2, DISP_W - 4, DISP_H - 4, K.RADIUS_BUTTON - 2)
ring = outer + hole
body = ('<path d="%s" fill="%s" fill-rule="evenodd"/>' % (ring, K.DEEP_SKY) +
        '<path d="%s" fill="none" stroke="#FFF" stroke-opacity="0.45" stroke-width="4" transform="translate(0 -3)"'
        ' clip-path="url(#fr)"/>' % K.rrect_d(9, 9, fw - 18, fh - 18, K.RADIUS_BUTTON + FR_PAD - 9) +
        '<path d="%s" fill="none" stroke="%s" stroke-width="6"/>' % (outer, K.PLUM) +
        '<path d="%s" fill="none" stroke="%s" stroke-width="4"/>' % (hole, K.PLUM))
save("Calling_Frame", fw, fh, body, '<clipPath id="fr"><path d="%s" fill-rule="evenodd"/></clipPath>' % ring)

# ---- dim overlay (its opacity is animated; the picture itself is see-through)
save("Calling_bg", 760, 1300, '<rect width="760" height="1300" fill="#1C0F26" fill-opacity="0.6"/>')

# ---- pop-up card
card_d = K.rrect_d(CX0, CY0, CARD_W, CARD_H, K.RADIUS_BUTTON)
defs = G.vgrad("sky", "#BFEBFF", "#7FD3F9") + G.soft_shadow_filter("psh", 6, 0, 0, POP_W, POP_H)
dots = "".join('<circle cx="%s" cy="%s" r="%s" fill="#FFF" fill-opacity="0.45"/>' % (F(x), F(y), F(r))
               for x, y, r in [(90, 120, 10), (140, 90, 6), (430, 110, 12), (470, 170, 6), (110, 330, 7),
                               (450, 300, 9), (80, 220, 5), (400, 60, 5)])
cloud = ('<g fill="#FFF" fill-opacity="0.7"><circle cx="120" cy="250" r="26"/><circle cx="150" cy="240" r="34"/>'
         '<circle cx="185" cy="255" r="22"/><rect x="100" y="250" width="100" height="28" rx="14"/></g>'
         '<g fill="#FFF" fill-opacity="0.7"><circle cx="400" cy="200" r="22"/><circle cx="428" cy="190" r="28"/>'
         '<circle cx="458" cy="204" r="18"/><rect x="384" y="200" width="90" height="24" rx="12"/></g>')
save("Call_Pop_Bg1", POP_W, POP_H,
     '<path d="%s" fill="#000" fill-opacity="0.3" filter="url(#psh)" transform="translate(0 10)"/>' % card_d +
     '<path d="%s" fill="url(#sky)"/>' % card_d +
     '<g clip-path="url(#cc)">%s%s</g>' % (dots, cloud),
     defs + '<clipPath id="cc"><path d="%s"/></clipPath>' % card_d)

# Lower panel: covers the caller's cut-off bottom (world y 523) and carries
# the buttons. Its top edge dips like a smile: world y 545 at the sides,
# 521 in the middle. The canvas centre is world y 568.
edge_y = POP_H / 2 + (568 - 545)
mid_y = POP_H / 2 + (568 - 521)
ctrl_y = (8 * mid_y - 2 * edge_y) / 6
edge = ("M%s %s C %s %s %s %s %s %s"
        % (F(CX0), F(edge_y), F(CX0 + CARD_W * 0.3), F(ctrl_y), F(CX0 + CARD_W * 0.7), F(ctrl_y),
           F(CX0 + CARD_W), F(edge_y)))
band = edge + " V%s H%s Z" % (F(CY0 + CARD_H), F(CX0))
defs = ('<clipPath id="bc"><path d="%s"/></clipPath>' % card_d + G.vgrad("band", "#FFFFFF", K.CREAM))
save("Call_Pop_Bg2", POP_W, POP_H,
     '<g clip-path="url(#bc)"><path d="%s" fill="url(#band)"/>' % band +
     '<path d="%s" fill="#000" fill-opacity="0.06" transform="translate(0 90)"/>' % band +
     # a row of little hearts along the bottom of the panel
     "".join('<path d="M%s %sc-9 -7 -14 -12 -14 -18a7 7 0 0 1 14 -3a7 7 0 0 1 14 3c0 6 -5 11 -14 18z" fill="%s"'
             ' fill-opacity="0.45"/>' % (F(POP_W / 2 + dx), F(CY0 + CARD_H - 40), col)
             for dx, col in [(-150, K.SKY), (-75, K.PINK), (0, K.SUNNY), (75, K.PINK), (150, K.SKY)]) +
     '<path d="%s" fill="none" stroke="%s" stroke-width="4"/></g>' % (edge, K.PLUM), defs)

# Frame: a pink border ring around the card, transparent inside.
ring_w = 16
outer = K.rrect_d(CX0 - 3, CY0 - 3, CARD_W + 6, CARD_H + 6, K.RADIUS_BUTTON + 3)
inner = K.rrect_d(CX0 + ring_w, CY0 + ring_w, CARD_W - 2 * ring_w, CARD_H - 2 * ring_w, K.RADIUS_BUTTON - 8)
save("Call_Pop_Frame", POP_W, POP_H,
     '<path d="%s" fill="%s" fill-rule="evenodd"/>' % (outer + inner, K.PINK) +
     '<path d="%s" fill="none" stroke="#FFF" stroke-opacity="0.5" stroke-width="3"/>'
     % K.rrect_d(CX0 + 5, CY0 + 5, CARD_W - 10, CARD_H - 10, K.RADIUS_BUTTON - 2) +
     '<path d="%s" fill="none" stroke="%s" stroke-width="6"/>' % (outer, K.PLUM) +
     '<path d="%s" fill="none" stroke="%s" stroke-width="4"/>' % (inner, K.PLUM))

# Header shown while calling out: a green "calling" tab at the card's top.
tab_w, tab_h = 250, 66
tx, ty = POP_W / 2 - tab_w / 2, CY0 + 22
tab = K.rrect_d(tx, ty, tab_w, tab_h, 33)
dots3 = "".join('<circle cx="%s" cy="%s" r="8" fill="#FFF" stroke="%s" stroke-width="3"/>'
                % (F(tx + 130 + i * 30), F(ty + tab_h / 2), K.PLUM) for i in range(3))
save("Call_Pop_Top", POP_W, POP_H,
     K.blob(ids, tab, K.GRASS, (tx, ty, tab_w, tab_h), stroke=4) +
     G.handset(tx + 68, ty + tab_h / 2, 48, 0) + dots3)

# Dial waves: ((( ))) beside the caller's head, 1..3 arcs.
WW, WH = 380, 220
for n in (1, 2, 3):
    arcs = []
    for i in range(n):
        r = 118 + 30 * i
        for side in (-1, 1):
            a = math.radians(32)
            x0 = WW / 2 + side * r * math.cos(a)
            y0 = WH / 2 - r * math.sin(a)
            x1 = x0
            y1 = WH / 2 + r * math.sin(a)
            p = "M%s %s A%s %s 0 0 %d %s %s" % (F(x0), F(y0), F(r), F(r), 1 if side > 0 else 0, F(x1), F(y1))
            arcs.append('<path d="%s" fill="none" stroke="%s" stroke-width="15" stroke-linecap="round"/>'
                        '<path d="%s" fill="none" stroke="#FFFFFF" stroke-width="8" stroke-linecap="round"/>'
                        % (p, K.PLUM, p))
    save("Dial_Effect_%d" % n, WW, WH, "".join(arcs))

# ---- the caller: a little prince (eyes are separate pictures at y = 65 from
# the bottom, so they can blink)
PW, PH = G.PRINCE_W, G.PRINCE_H
body, eyes, closed = G.prince(ids)
save("Call_Prince", PW, PH, body)
save("Call_Prince_Eye", G.EYES_W, G.EYES_H, eyes)
save("Call_Prince_close", G.EYES_W, G.EYES_H, closed)

# ---- call buttons
BD = 116
BC = BD / 2


def round_button(fill, icon="", r=BC):
    d = K.circle_d(BC, BC, r - 2)
    return K.blob(ids, d, fill, (BC - r, BC - r, 2 * r, 2 * r), stroke=4) + icon


def round_shadow(name, w=BD + 24, h=BD + 40):
    d = K.circle_d(w / 2, h / 2 + 8, BC - 2)
    K.write(OUT, name, G.shadow_shape(d, w, h, blur=4, opacity=0.32))


save("Pop_Call_Cut", BD, BD, round_button(K.CHERRY, G.handset(BC, BC + 4, 66, 135)))
round_shadow("Pop_Call_Cut_Shadow")
save("Call_In_Pickup1", BD, BD, round_button(K.GRASS) +
     '<circle cx="%s" cy="%s" r="%s" fill="none" stroke="#FFF" stroke-opacity="0.6" stroke-width="4"/>'
     % (F(BC), F(BC), F(BC - 14)))
IW = 80
save("Call_In_Pickup2", IW, IW, G.handset(IW / 2, IW / 2, 64, 0))
round_shadow("Call_In_Pickup_shadow")
save("Call_In_Cut1", BD, BD, round_button(K.CHERRY) +
     '<circle cx="%s" cy="%s" r="%s" fill="none" stroke="#FFF" stroke-opacity="0.6" stroke-width="4"/>'
     % (F(BC), F(BC), F(BC - 14)))
save("Call_In_Cut2", IW, IW, G.handset(IW / 2, IW / 2 + 4, 64, 135))

# ---- message pop-up: a speech bubble holding a letter, with a badge
MW, MH = 420, 380
bub = ("M40 20H380C402 20 410 28 410 50V250C410 272 402 280 380 280H170L110 340L120 280H40"
       "C18 280 10 272 10 250V50C10 28 18 20 40 20Z")
defs, letter = G.outlined_emoji("love-letter", 210, 150, 210, ring=4, w=MW, h=MH, uid="ml")
badge = (K.blob(ids, K.circle_d(372, 44, 34), K.CHERRY, (338, 10, 68, 68), stroke=4) +
         K.label("1", 372, 62, 50))
save("Calling_Mess", MW, MH, '<g filter="url(#shadow)">' + K.blob(ids, bub, K.WHITE, (10, 20, 400, 320), stroke=6) +
     '</g>' + letter + badge, defs)

CW = 84
save("Mess_close", CW, CW, K.blob(ids, K.circle_d(CW / 2, CW / 2, CW / 2 - 2), K.CHERRY, (0, 0, CW, CW), stroke=4) +
     '<path d="M28 28L56 56M56 28L28 56" stroke="%s" stroke-width="14" stroke-linecap="round"/>'
     '<path d="M28 28L56 56M56 28L28 56" stroke="#FFF" stroke-width="8" stroke-linecap="round"/>' % K.PLUM)
