"""Pictures of the egg surprise: the garden, the nest, ten patterned eggs in
seven parts each, thirteen surprises and the rays behind them.

How the parts meet (the game places them all at the egg's bottom centre):
  1..4  the egg, the same 300 x 380 canvas for every egg: whole with no
        crack, one crack, then (3, 4) the lower cup left when the top has
        popped off, 4 with more cracks and a chip out of its rim;
  5     a small shell chip that flies up from the cup;
  6     the inside of the cup's back wall, drawn behind the surprise, so the
        surprise sits between it and the cup's front;
  7     the popped-off top, lying tilted against the right of the cup.
The surprises have 60 units of clear canvas below them, so the small
surprise hidden at the bottom of the egg never shows under it."""
import math

import svgkit as K
import games_kit as G

F = K.f
OUT = G.out_dir()

EW, EH = 300, 380
CX = EW / 2
# The egg from top (y 10) to bottom (y 374), widest at y 250 (SVG y down).
EGG = ("M150 10C226 10 286 142 286 250C286 330 226 374 150 374"
       "C74 374 14 330 14 250C14 142 74 10 150 10Z")
FRONT_RIM = 206   # zigzag of the cup's front edge
BACK_RIM = 176    # the back wall shows above the front edge up to here


def zigzag(y, teeth=9, depth=14, phase=0.0, x0=0, x1=EW):
    pts = []
    for i in range(teeth * 2 + 1):
        x = x0 + (x1 - x0) * i / (teeth * 2)
        dy = depth * (0.5 if i % 2 == 0 else -0.5) * (1 if (i // 2 + phase) % 2 < 1 else 0.8)
        pts.append((x, y + dy))
    return pts


def below(pts):
    """Closed area below a zigzag, down past the egg's bottom."""
    return K.poly_d([(-20, pts[0][1])] + pts + [(EW + 20, pts[-1][1]), (EW + 20, EH + 20), (-20, EH + 20)])


def above(pts):
    return K.poly_d([(-20, pts[0][1])] + pts + [(EW + 20, pts[-1][1]), (EW + 20, -20), (-20, -20)])


# ---- ten egg patterns: base colour, pattern colour and a pattern drawer
def stripes(c):
    return "".join('<path d="M-20 %d L320 %d" stroke="%s" stroke-width="22"/>' % (y, y - 40, c)
                   for y in range(40, 440, 70))


def dots(c):
    rng = G.Rng(7)
    out = []
    for row, y in enumerate(range(30, 380, 52)):
        for x in range(20 + (row % 2) * 30, 300, 60):
            out.append('<circle cx="%s" cy="%d" r="%s" fill="%s"/>' % (F(x + rng.uniform(-4, 4)), y, F(13 + rng.uniform(-2, 2)), c))
    return "".join(out)


def zigzags(c):
    return "".join('<path d="M%s" fill="none" stroke="%s" stroke-width="14" stroke-linejoin="round"/>'
                   % ("L".join("%s %s" % (F(x), F(y + (14 if (x // 30) % 2 else -14))) for x in range(-30, 340, 30)), c)
                   for y in range(60, 400, 80))


def stars(c):
    out = []
    for row, y in enumerate(range(40, 380, 70)):
        for x in range(30 + (row % 2) * 40, 300, 80):
            out.append('<path d="%s" fill="%s"/>' % (K.star_d(x, y, 20, 9), c))
    return "".join(out)


def hearts(c):
    out = []
    for row, y in enumerate(range(40, 380, 70)):
        for x in range(30 + (row % 2) * 40, 300, 80):
            out.append('<path transform="translate(%d %d) scale(1.1)" d="M0 8C-14 -4 -18 -12 -10 -16C-5 -18 -1 -15 0 -11'
                       'C1 -15 5 -18 10 -16C18 -12 14 -4 0 8Z" fill="%s"/>' % (x, y, c))
    return "".join(out)


def waves(c):
    out = []
    for y in range(50, 400, 64):
        d = "M-20 %d" % y + "".join("Q%d %d %d %d" % (x + 20, y - 18, x + 40, y) + "Q%d %d %d %d" % (x + 60, y + 18, x + 80, y)
                                    for x in range(-20, 320, 80))
        out.append('<path d="%s" fill="none" stroke="%s" stroke-width="13" stroke-linecap="round"/>' % (d, c))
    return "".join(out)


def checks(c):
    out = []
    for r in range(0, 10):
        for q in range(0, 8):
            if (r + q) % 2 == 0:
                out.append('<rect x="%d" y="%d" width="40" height="40" fill="%s"/>' % (q * 40 - 10, r * 40, c))
    return "".join(out)


def flowers(c):
    out = []
    for row, y in enumerate(range(45, 380, 78)):
        for x in range(35 + (row % 2) * 45, 300, 90):
            petals = "".join('<circle cx="%s" cy="%s" r="9" fill="%s"/>'
                             % (F(x + 12 * math.cos(a)), F(y + 12 * math.sin(a)), c)
                             for a in [i * math.pi / 2.5 for i in range(5)])
            out.append(petals + '<circle cx="%d" cy="%d" r="7" fill="%s"/>' % (x, y, K.SUNNY))
    return "".join(out)


def bands(c):
    return "".join('<rect x="-10" y="%d" width="320" height="26" fill="%s"/>'
                   '<path d="M-10 %d H320" stroke="#FFFFFF" stroke-width="5" stroke-dasharray="6 10"/>'
                   % (y, c, y + 40) for y in range(50, 400, 90))


def triangles(c):
    out = []
    for y in range(40, 400, 70):
        for x in range(-10, 320, 44):
            out.append('<path d="%s" fill="%s"/>' % (K.poly_d([(x, y + 16), (x + 18, y - 16), (x + 36, y + 16)]), c))
    return "".join(out)


EGGS = [
    ("#8FD3FF", "#FFFFFF", stripes),
    ("#FFB3D1", K.MAGENTA, dots),
    ("#FFE07A", K.ORANGE, zigzags),
    ("#B9A4F5", K.SUNNY, stars),
    ("#9BE58F", K.CHERRY, hearts),
    ("#FFC58A", K.DEEP_SKY, waves),
    ("#FFF4DC", K.PINK, checks),
    ("#7FD8C9", K.WHITE, flowers),
    ("#FF8F8F", K.SUNNY, bands),
    ("#C8E86B", K.GRAPE, triangles),
]
INSIDE = "#FFF8EC"


def shell(ids, e, clip_d, extra_ink=""):
    """The egg's patterned shell inside clip_d, with highlight, shade and outline."""
    base, ink, pattern = EGGS[e]
    cid, eid = ids(), ids()
    return ('<clipPath id="%s"><path d="%s"/></clipPath><clipPath id="%s"><path d="%s"/></clipPath>'
            '<g clip-path="url(#%s)"><g clip-path="url(#%s)">'
            '<path d="%s" fill="%s"/>%s'
            '<ellipse cx="105" cy="110" rx="50" ry="70" fill="#FFF" fill-opacity="0.3" transform="rotate(-20 105 110)"/>'
            '<ellipse cx="190" cy="400" rx="200" ry="150" fill="#000" fill-opacity="0.12"/>%s</g></g>'
            % (cid, clip_d, eid, EGG, eid, cid, EGG, base, pattern(ink), extra_ink))


def outline(d, sw=6):
    return '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"/>' % (d, K.PLUM, sw)


def crack_line(pts, sw=5):
    d = "M" + "L".join("%s %s" % (F(x), F(y)) for x, y in pts)
    return ('<path d="%s" fill="none" stroke="#FFFFFF" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"/>'
            '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"/>'
            % (d, sw + 4, d, K.PLUM, sw))


CRACK_1 = [(118, 96), (136, 122), (126, 146), (152, 170), (146, 190)]
CRACK_1B = [(136, 122), (160, 116)]
CUP_CRACKS = [[(96, 230), (108, 262), (96, 292)], [(204, 226), (196, 256), (214, 280), (206, 304)]]
CUP_CRACKS_MORE = [[(150, 214), (160, 248), (146, 276), (158, 316)], [(60, 250), (78, 270), (70, 300)],
                   [(240, 260), (226, 290)]]

front = zigzag(FRONT_RIM)
back = zigzag(BACK_RIM, phase=0.5)
cup_clip = below(front)
# With a chip out of its rim at stage 4.
front_chipped = front[:]
front_chipped[9] = (front_chipped[9][0], front_chipped[9][1] + 26)
front_chipped[10] = (front_chipped[10][0], front_chipped[10][1] + 30)
cup_clip_chipped = below(front_chipped)


def cup(ids, e, clip_d, cracks):
    cid = ids()
    body = shell(ids, e, clip_d)
    body += '<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, clip_d)
    body += '<g clip-path="url(#%s)">%s</g>' % (cid, outline(EGG))
    body += '<g clip-path="url(#%s)">%s</g>' % (cid, "".join(crack_line(c, 4) for c in cracks))
    # the rim's broken edge, drawn only where it crosses the egg
    eid = ids()
    rim = "M" + "L".join("%s %s" % (F(x), F(y)) for x, y in (front_chipped if clip_d == cup_clip_chipped else front))
    body += '<clipPath id="%s"><path d="%s"/></clipPath>' % (eid, EGG)
    body += '<g clip-path="url(#%s)">%s</g>' % (eid, outline(rim, 5))
    return body


for e in range(len(EGGS)):
    n = e + 1
    ids = K.Ids("e%d" % n)
    name = lambda p: "Egg_%d_Part_%d" % (n, p)  # noqa: E731
    K.write(OUT, name(1), K.doc(EW, EH, shell(ids, e, EGG) + outline(EGG)))
    K.write(OUT, name(2), K.doc(EW, EH, shell(ids, e, EGG) + outline(EGG) + crack_line(CRACK_1) + crack_line(CRACK_1B, 4)))
    K.write(OUT, name(3), K.doc(EW, EH, cup(ids, e, cup_clip, CUP_CRACKS)))
    K.write(OUT, name(4), K.doc(EW, EH, cup(ids, e, cup_clip_chipped, CUP_CRACKS + CUP_CRACKS_MORE)))

    # 5: a chip of shell
    base, ink, _ = EGGS[e]
    chip = K.poly_d([(10, 30), (30, 8), (56, 14), (62, 40), (36, 52)])
    K.write(OUT, name(5), K.doc(72, 62, K.blob(ids, chip, base, (10, 8, 52, 44), stroke=4)
                                + '<circle cx="36" cy="30" r="6" fill="%s"/>' % ink))

    # 6: inside of the back wall: the egg below the back rim, cream and shaded
    wid = ids()
    back_clip = below(back)
    inner = ('<clipPath id="%s"><path d="%s"/></clipPath><g clip-path="url(#%s)">'
             '<path d="%s" fill="%s"/>'
             '<ellipse cx="150" cy="%d" rx="150" ry="40" fill="#C9A27A" fill-opacity="0.45"/>'
             '<ellipse cx="150" cy="%d" rx="120" ry="26" fill="#B08660" fill-opacity="0.35"/>%s</g>'
             % (wid, back_clip, wid, EGG, INSIDE, FRONT_RIM + 4, FRONT_RIM + 14, outline(EGG)))
    bid = ids()
    back_rim = "M" + "L".join("%s %s" % (F(x), F(y)) for x, y in back)
    inner += '<clipPath id="%s"><path d="%s"/></clipPath><g clip-path="url(#%s)">%s</g>' % (bid, EGG, bid, outline(back_rim, 5))
    K.write(OUT, name(6), K.doc(EW, EH, inner))

    # 7: the popped-off top, tilted, leaning against the right of the cup
    LW, LH = 600, 320
    top_clip = above(front)
    tid = ids()
    cap = shell(ids, e, top_clip)
    kid = ids()
    cap += ('<clipPath id="%s"><path d="%s"/></clipPath><clipPath id="%s"><path d="%s"/></clipPath>'
            '<g clip-path="url(#%s)">%s</g><g clip-path="url(#%s)">%s</g>'
            % (tid, top_clip, kid, EGG, tid, outline(EGG), kid,
               outline("M" + "L".join("%s %s" % (F(x), F(y)) for x, y in front), 5)))
    # Stood on its edge to the right of the cup, its broken edge towards it.
    lid = '<g transform="translate(%s %s) rotate(78) translate(-150 -108)">%s</g>' % (F(LW - 100), F(LH - 142), cap)
    K.write(OUT, name(7), K.doc(LW, LH, lid))


# ---- the surprises: 240 x 300, the object in the top 240 x 240
OW, OH = 240, 300
OBJ_C = (120, 120)
OBJ_SIZE = 196


def outlined(art, uid):
    fid = uid + "-of"
    sid = fid + "-sh"
    defs = G.outline_filter(fid, 4.5, 0, 0, 0, OW, OH)
    defs += ('<filter id="%s" filterUnits="userSpaceOnUse" x="0" y="0" width="%d" height="%d">'
             '%s<feGaussianBlur stdDeviation="2.5"/><feOffset dy="5"/>'
             '<feComponentTransfer><feFuncA type="linear" slope="0.3"/></feComponentTransfer>'
             '</filter>' % (sid, OW, OH, G._round_dilate("SourceAlpha", 4.5, "sd")))
    return defs, '<g filter="url(#%s)">%s</g><g filter="url(#%s)">%s</g>' % (sid, art, fid, art)


def carriage():
    """A round pink coach on four gold wheels, with a crown on top."""
    wheel = lambda x, y, r: ('<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="4"/>'  # noqa: E731
                             '<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="3"/>'
                             '<circle cx="%s" cy="%s" r="5" fill="%s"/>'
                             % (F(x), F(y), F(r), K.SUNNY, K.PLUM, F(x), F(y), F(r * 0.55), K.ORANGE, F(x), F(y), K.PLUM))
    body = ('<path d="M40 150C30 90 70 48 120 48C170 48 210 90 200 150Z" fill="%s" stroke="%s" stroke-width="4"/>'
            '<path d="M60 150C56 110 80 78 120 78C160 78 184 110 180 150" fill="none" stroke="%s" stroke-width="4"/>'
            '<path d="M92 92H148V136H92Z" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>'
            '<path d="M120 92V136M92 114H148" stroke="%s" stroke-width="3"/>'
            '<rect x="34" y="148" width="172" height="22" rx="11" fill="%s" stroke="%s" stroke-width="4"/>'
            '<path d="M100 48L106 30L120 40L134 30L140 48Z" fill="%s" stroke="%s" stroke-width="3.5" stroke-linejoin="round"/>'
            '<ellipse cx="92" cy="66" rx="18" ry="10" fill="#FFF" fill-opacity="0.45" transform="rotate(-25 92 66)"/>'
            % (K.PINK, K.PLUM, K.MAGENTA, K.lighter(K.SKY, 0.4), K.PLUM, K.PLUM, K.GRAPE, K.PLUM, K.SUNNY, K.PLUM))
    return body + wheel(68, 188, 26) + wheel(172, 188, 26)


def gift_trunk():
    """A treasure trunk tied up like a present: wooden box, round lid, ribbon and bow."""
    wood, wood_d = "#C98A4B", "#8A5A2B"
    return ('<path d="M30 110H210V204C210 210 206 214 200 214H40C34 214 30 210 30 204Z" fill="%s" stroke="%s" stroke-width="4"/>'
            '<path d="M30 110C30 70 60 52 120 52C180 52 210 70 210 110Z" fill="%s" stroke="%s" stroke-width="4"/>'
            '<path d="M30 150H210M30 180H210" stroke="%s" stroke-width="3"/>'
            '<path d="M106 52V214M134 52V214" stroke="none"/>'
            '<rect x="106" y="52" width="28" height="162" fill="%s" stroke="%s" stroke-width="3.5"/>'
            '<rect x="30" y="104" width="180" height="16" fill="%s" stroke="%s" stroke-width="3.5"/>'
            '<path d="M120 50C96 20 70 30 82 46C90 56 110 54 120 50ZM120 50C144 20 170 30 158 46C150 56 130 54 120 50Z" '
            'fill="%s" stroke="%s" stroke-width="3.5" stroke-linejoin="round"/>'
            '<circle cx="120" cy="50" r="9" fill="%s" stroke="%s" stroke-width="3"/>'
            '<rect x="110" y="128" width="20" height="18" rx="4" fill="%s" stroke="%s" stroke-width="3"/>'
            '<ellipse cx="70" cy="76" rx="22" ry="9" fill="#FFF" fill-opacity="0.35" transform="rotate(-15 70 76)"/>'
            % (wood, K.PLUM, K.lighter(wood, 0.15), K.PLUM, wood_d, K.CHERRY, K.PLUM, K.CHERRY, K.PLUM,
               K.CHERRY, K.PLUM, K.MAGENTA, K.PLUM, K.SUNNY, K.PLUM))


# object number, name, emoji or drawing
OBJECTS = [
    (1, "Ball", "soccer-ball"),
    (2, "Carriage", carriage),
    (3, "Castle", "castle"),
    (4, "Crown", "crown"),
    (5, "Cup", "hot-beverage"),
    (6, "Gift Trunk", gift_trunk),
    (7, "Gift", "wrapped-gift"),
    (8, "Heart", "red-heart"),
    (9, "Lips", "mouth"),
    (10, "Lipstick", "lipstick"),
    (11, "Lock", "locked"),
    (12, "Ring", "ring"),
    (13, "Rose", "rose"),
]
for num, _name, what in OBJECTS:
    if callable(what):
        defs, body = outlined(what(), "o")
    else:
        defs, body = G.outlined_emoji(what, OBJ_C[0], OBJ_C[1], OBJ_SIZE, ring=4.5, w=OW, h=OH, uid="o")
    K.write(OUT, "Egg_Object_%d" % num, K.doc(OW, OH, body, defs))


# ---- rays: soft warm wedges fading out from the middle
RS = 320
rays = []
for i in range(16):
    a0 = math.radians(i * 22.5 - 5)
    a1 = math.radians(i * 22.5 + 5)
    r = RS / 2
    rays.append(K.poly_d([(RS / 2, RS / 2), (RS / 2 + r * math.cos(a0), RS / 2 + r * math.sin(a0)),
                          (RS / 2 + r * math.cos(a1), RS / 2 + r * math.sin(a1))]))
defs = ('<radialGradient id="rf" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#FFF6C4" stop-opacity="1"/>'
        '<stop offset="0.55" stop-color="#FFE27A" stop-opacity="0.75"/><stop offset="1" stop-color="#FFD54F" stop-opacity="0"/>'
        '</radialGradient>'
        '<radialGradient id="rg" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#FFFFFF" stop-opacity="0.9"/>'
        '<stop offset="1" stop-color="#FFF4DC" stop-opacity="0"/></radialGradient>')
body = '<circle cx="%d" cy="%d" r="%d" fill="url(#rg)"/>' % (RS / 2, RS / 2, RS / 2)
body += '<path d="%s" fill="url(#rf)"/>' % "".join(rays)
K.write(OUT, "Inv_Rays", K.doc(RS, RS, body, defs))


# ---- the nest: a woven bowl of twigs, 480 x 240, its bottom on the ground
NW, NH = 480, 240
ids = K.Ids("n")
bowl = "M20 96C20 200 120 232 240 232C360 232 460 200 460 96C400 128 330 136 240 136C150 136 80 128 20 96Z"
rim = K.ellipse_d(240, 96, 222, 46)
hollow = K.ellipse_d(240, 92, 184, 30)
rng = G.Rng(12)
twigs = []
for k in range(26):
    y = 110 + 110 * k / 26
    x0 = 30 + rng.uniform(0, 60)
    x1 = 450 - rng.uniform(0, 60)
    sag = rng.uniform(10, 30)
    twigs.append('<path d="M%s %s Q240 %s %s %s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>'
                 % (F(x0), F(y), F(y + sag), F(x1), F(y + rng.uniform(-8, 8)),
                    "#7A4E24" if k % 3 else "#B77B3E", F(rng.uniform(4, 7))))
body = K.blob(ids, bowl, "#A86B34", (20, 96, 440, 136), stroke=6, extra="".join(twigs), shadow=True)
body += K.blob(ids, rim, "#C98A4B", (18, 50, 444, 92), stroke=6,
               extra="".join('<path d="M%s %s q40 -14 80 0" fill="none" stroke="#8A5A2B" stroke-width="5" stroke-linecap="round"/>'
                             % (F(40 + 60 * i), F(70 + (i % 2) * 40)) for i in range(7)))
body += '<path d="%s" fill="#6B4220" stroke="%s" stroke-width="4"/>' % (hollow, K.PLUM)
K.write(OUT, "Nest", K.doc(NW, NH, body))


# ---- the garden: 900 x 1500 (tall and wide screens see no margins)
GW, GH = 900, 1500
defs = G.vgrad("sky", "#8FDBFF", "#E6F8FF")
defs += G.vgrad("grass", "#8EE07D", "#4DBA55")
body = '<rect width="%d" height="%d" fill="url(#sky)"/>' % (GW, GH)
body += '<circle cx="700" cy="330" r="70" fill="%s" stroke="%s" stroke-width="6"/>' % (K.SUNNY, K.PLUM)
body += "".join('<path d="%s" fill="#FFFFFF" fill-opacity="0.9"/>' % K.ellipse_d(x, y, rx, ry)
                for x, y, rx, ry in [(220, 300, 90, 34), (280, 280, 60, 40), (560, 430, 80, 28), (610, 415, 50, 32)])
# hills far and near, then the lawn the nest stands on
body += '<path d="M0 860C180 760 340 800 470 860C600 780 760 760 900 840V1500H0Z" fill="#A9E89A"/>'
body += '<path d="M0 980C200 900 420 940 560 990C700 930 820 940 900 970V1500H0Z" fill="#7BD66B"/>'
body += '<path d="M0 1080C300 1040 600 1040 900 1080V1500H0Z" fill="url(#grass)"/>'
rng = G.Rng(3)
for k in range(60):
    x = rng.uniform(0, GW)
    y = rng.uniform(1100, 1480)
    body += '<path d="M%s %s l-4 -14 M%s %s l4 -12" stroke="#3FA64A" stroke-width="4" stroke-linecap="round"/>' % (
        F(x), F(y), F(x + 6), F(y))
uid = 0
for name, x, y, s in [("deciduous-tree", 140, 820, 230), ("evergreen-tree", 790, 860, 200), ("tulip", 120, 1200, 90),
                      ("sunflower", 800, 1150, 120), ("blossom", 230, 1330, 70), ("tulip", 690, 1360, 80),
                      ("butterfly", 640, 620, 70), ("mushroom", 90, 1400, 70), ("four-leaf-clover", 820, 1420, 60)]:
    uid += 1
    d, art = G.outlined_emoji(name, x, y, s, ring=3.5, w=GW, h=GH, uid="g%d" % uid, shadow=False)
    defs += d
    body += art
K.write(OUT, "Egg_Graden", K.doc(GW, GH, body, defs))
