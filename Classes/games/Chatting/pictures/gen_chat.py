"""Pictures of the chat game: background, sticker panel, bubbles, avatars,
page buttons and the 48 stickers."""
import svgkit as K
import games_kit as G

F = K.f
OUT = G.out_dir()
ids = K.Ids("h")


def save(name, w, h, body, defs=""):
    K.write(OUT, name, K.doc(w, h, body, defs))


# Full-screen pictures are 760 x 1300, centred on the design area (320, 568),
# so world y maps to picture y = 1218 - world_y.
BW, BH = 760, 1300


def wy(world_y):
    return 1218 - world_y


# ---- chat background: soft sky to cream with light dots and hearts
rng = G.Rng(9)
deco = []
for i in range(26):
    x, y, r = rng.uniform(20, 740), rng.uniform(40, wy(300)), rng.uniform(6, 16)
    if i % 3 == 0:
        deco.append('<path d="%s" fill="#FFFFFF" fill-opacity="0.45"/>' % K.star_d(x, y, r * 1.4, r * 0.6))
    else:
        deco.append('<circle cx="%s" cy="%s" r="%s" fill="#FFFFFF" fill-opacity="0.4"/>' % (F(x), F(y), F(r)))
save("Chating_Screen", BW, BH, '<rect width="%d" height="%d" fill="url(#bg)"/>' % (BW, BH) + "".join(deco),
     G.vgrad("bg", "", "", [(0, "#A9E2FB"), (0.6, "#D9F2FD"), (1, K.CREAM)]))

# ---- sticker panel: opaque under the panel line (world y 283), clear above
top = wy(283)
panel = K.rrect_d(-20, top, BW + 40, BH - top + 40, 36)
save("Chat_Thumb_Panel", BW, BH,
     '<path d="%s" fill="#000" fill-opacity="0.12" transform="translate(0 -8)" filter="url(#blur4)"/>' % panel +
     '<path d="%s" fill="url(#pg)"/>' % panel +
     "".join('<circle cx="%s" cy="%s" r="5" fill="%s" fill-opacity="0.25"/>' % (F(x), F(y), K.SKY)
             for x in range(40, BW, 48) for y in (top + 30,)),
     G.vgrad("pg", "#FFFFFF", K.CREAM))
LW, LH = 600, 12
save("Chat_Panel_Line", LW, LH, '<rect x="2" y="2" width="%s" height="%s" rx="4" fill="%s" stroke="%s" stroke-width="2"/>'
     % (F(LW - 4), F(LH - 4), K.SKY, K.PLUM))

# ---- bubbles: 340 x 150; the tail points at the avatar beside the bubble
PW, PH = 340, 150
TAIL = 24


def bubble(name, fill, left):
    x0 = TAIL if left else 4
    x1 = PW - 4 if left else PW - TAIL
    y0, y1 = 6, PH - 6
    r = 30
    if left:
        d = ("M%s %sH%sA%s %s 0 0 1 %s %sV%sA%s %s 0 0 1 %s %sH%sA%s %s 0 0 1 %s %sV%s"
             "L%s %sL%s %sV%sA%s %s 0 0 1 %s %sZ"
             % (F(x0 + r), F(y0), F(x1 - r), r, r, F(x1), F(y0 + r), F(y1 - r), r, r, F(x1 - r), F(y1),
                F(x0 + r), r, r, F(x0), F(y1 - r), F(PH / 2 + 18), F(4), F(PH / 2), F(x0), F(PH / 2 - 18),
                F(y0 + r), r, r, F(x0 + r), F(y0)))
    else:
        d = ("M%s %sH%sA%s %s 0 0 1 %s %sV%sL%s %sL%s %sV%sA%s %s 0 0 1 %s %sH%sA%s %s 0 0 1 %s %sV%s"
             "A%s %s 0 0 1 %s %sZ"
             % (F(x0 + r), F(y0), F(x1 - r), r, r, F(x1), F(y0 + r), F(PH / 2 - 18), F(PW - 4), F(PH / 2),
                F(x1), F(PH / 2 + 18), F(y1 - r), r, r, F(x1 - r), F(y1), F(x0 + r), r, r, F(x0), F(y1 - r),
                F(y0 + r), r, r, F(x0 + r), F(y0)))
    save(name, PW, PH, K.blob(ids, d, fill, (x0, y0, x1 - x0, y1 - y0), stroke=4))


bubble("Chat_Panel1", K.WHITE, True)
bubble("Chat_Panel2", "#C9F2BF", False)

# ---- avatars: the contact is the caller of the dial pad (a little prince),
# the child a smiling kid
AV = 116


def avatar(name, ring, art):
    c = AV / 2
    defs = '<clipPath id="av"><circle cx="%s" cy="%s" r="%s"/></clipPath>' % (F(c), F(c), F(c - 6))
    body = ('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (F(c), F(c), F(c - 3), ring) +
            '<circle cx="%s" cy="%s" r="%s" fill="#FFFFFF" fill-opacity="0.55"/>' % (F(c), F(c), F(c - 10)) +
            '<g clip-path="url(#av)">%s</g>' % art +
            '<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="4"/>' % (F(c), F(c), F(c - 3), K.PLUM) +
            '<ellipse cx="%s" cy="%s" rx="22" ry="9" fill="#FFF" fill-opacity="0.35" transform="rotate(-30 %s %s)"/>'
            % (F(c - 22), F(c - 30), F(c - 22), F(c - 30)))
    save(name, AV, AV, body, defs)


# The prince, scaled so his face fills the circle (face centre 120, 158).
pb, pe, _ = G.prince(ids)
k = 0.56
tx, ty = AV / 2 - 120 * k, AV / 2 + 6 - 158 * k
prince_art = ('<g transform="translate(%s %s) scale(%s)">%s<g transform="translate(%s %s)">%s</g></g>'
              % (F(tx), F(ty), F(k), pb, F(120 - G.EYES_W / 2), F(G.PRINCE_H - 65 - G.EYES_H / 2), pe))
avatar("Chat_Char_Use1", K.SUNNY, prince_art)
avatar("Chat_Char_Use2", K.PINK, K.emoji("girl", AV / 2, AV / 2 + 12, AV * 0.98, uid="a"))

# ---- page buttons
NW, NH = 56, 100   # narrow, so the stickers' boxes beside them stay clear


def page_button(name, right):
    d = K.rrect_d(2, 2, NW - 4, NH - 4, 22)
    if right:
        arrow = "M20 30L38 50L20 70"
    else:
        arrow = "M36 30L18 50L36 70"
    body = (K.blob(ids, d, K.DEEP_SKY, (0, 0, NW, NH), stroke=4) +
            '<path d="%s" fill="none" stroke="%s" stroke-width="16" stroke-linecap="round" stroke-linejoin="round"/>'
            '<path d="%s" fill="none" stroke="#FFF" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>'
            % (arrow, K.PLUM, arrow))
    save(name, NW, NH, body)


page_button("Chat_Next", True)
page_button("Chat_Prev", False)

# ---- stickers. 1..24 are faces (110 x 110, four to a row, 120 apart);
# 25..48 animals and things (150 x 125, three to a row at width - 5).
FACES = ["grinning-face", "face-with-tears-of-joy", "smiling-face-with-heart-eyes", "winking-face",
         "face-blowing-a-kiss", "smiling-face-with-sunglasses", "star-struck", "partying-face",
         "hugging-face", "thinking-face", "sleeping-face", "astonished-face",
         "loudly-crying-face", "upside-down-face", "zany-face", "smiling-face-with-halo",
         "nerd-face", "cowboy-hat-face", "clown-face", "ghost",
         "alien", "robot", "sun-with-face", "grinning-squinting-face"]
THINGS = ["cat-face", "dog-face", "rabbit-face", "bear", "panda", "koala",
          "tiger-face", "lion", "cow-face", "pig-face", "frog", "monkey-face",
          "baby-chick", "penguin", "unicorn", "owl", "red-heart", "star",
          "rainbow", "balloon", "birthday-cake", "soft-ice-cream", "teddy-bear", "thumbs-up"]
assert len(FACES) == 24 and len(THINGS) == 24

for i, name in enumerate(FACES, 1):
    w = h = 110
    defs, body = G.outlined_emoji(name, w / 2, h / 2 - 2, 88, ring=3, white=4, w=w, h=h, uid="s")
    save("Chat_Thumb_%d" % i, w, h, body, defs)
for i, name in enumerate(THINGS, 25):
    w, h = 150, 125
    defs, body = G.outlined_emoji(name, w / 2, h / 2 - 3, 108, ring=3, white=4, w=w, h=h, uid="s")
    save("Chat_Thumb_%d" % i, w, h, body, defs)
