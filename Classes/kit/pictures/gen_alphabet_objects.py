"""Alphabet_Object1..26: one object per letter, Apple to Zipper, for the
alphabet board and as counters in the maths game. Every picture is the same
220 x 220 canvas with the object filling it and our plum outline around its
silhouette, so it stays readable when shown small. Objects with no fitting
emoji (ball, jug, xylophone, zipper) are drawn here in the same manner."""
import math

import svgkit as K
import games_kit as G

F = K.f
OUT = G.out_dir()
S = 220            # canvas side
CX, CY = 110, 104  # object centre (room for the shadow below)
SIZE = 186         # emoji width
RING = 4.5         # outline ring around the silhouette


def outlined(art, uid):
    """Our outline ring and soft drop shadow around any artwork (the same
    treatment the emoji get), so drawn and emoji objects match."""
    fid = uid + "-of"
    sid = fid + "-sh"
    defs = G.outline_filter(fid, RING, 0, 0, 0, S, S)
    defs += ('<filter id="%s" filterUnits="userSpaceOnUse" x="0" y="0" width="%d" height="%d">'
             '%s<feGaussianBlur stdDeviation="2.5"/><feOffset dy="5"/>'
             '<feComponentTransfer><feFuncA type="linear" slope="0.3"/></feComponentTransfer>'
             '</filter>' % (sid, S, S, G._round_dilate("SourceAlpha", RING, "sd")))
    body = '<g filter="url(#%s)">%s</g><g filter="url(#%s)">%s</g>' % (sid, art, fid, art)
    return defs, body


def gloss(cid, d, bbox):
    """Highlight upper-left and shade below, clipped to path d."""
    x, y, w, h = bbox
    return ('<clipPath id="%s"><path d="%s"/></clipPath><g clip-path="url(#%s)">'
            '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#000" fill-opacity="0.12"/>'
            '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#FFF" fill-opacity="0.4"/></g>'
            % (cid, d, cid, F(x + w * 0.55), F(y + h * 1.15), F(w * 0.85), F(h * 0.45),
               F(x + w * 0.32), F(y + h * 0.22), F(w * 0.2), F(h * 0.11)))


def ball():
    """Beach ball: six coloured gores meeting at a pole up-left."""
    r = 86
    px, py = CX - 22, CY - 30
    cols = [K.CHERRY, K.WHITE, K.SUNNY, K.WHITE, K.DEEP_SKY, K.WHITE]
    parts = ['<clipPath id="bc"><circle cx="%d" cy="%d" r="%d"/></clipPath><g clip-path="url(#bc)">'
             % (CX, CY, r)]
    for i, c in enumerate(cols):
        a0 = math.radians(-90 + i * 60 + 15)
        a1 = math.radians(-90 + (i + 1) * 60 + 15)
        far = r * 2.2
        pts = [(px, py), (px + far * math.cos(a0), py + far * math.sin(a0)),
               (px + far * math.cos((a0 + a1) / 2) * 1.1, py + far * math.sin((a0 + a1) / 2) * 1.1),
               (px + far * math.cos(a1), py + far * math.sin(a1))]
        parts.append('<path d="%s" fill="%s" stroke="%s" stroke-width="2.5" stroke-linejoin="round"/>'
                     % (K.poly_d(pts), c, K.PLUM))
    parts.append('<ellipse cx="%d" cy="%d" rx="13" ry="11" fill="#FFF" stroke="%s" stroke-width="2.5"/>'
                 % (px, py, K.PLUM))
    # soft shade on the lower right only, so the white gores stay white
    parts.append('<path d="M%d %d A%d %d 0 0 1 %d %d A%d %d 0 0 0 %d %d Z" fill="#000" fill-opacity="0.10"/>'
                 % (CX + r, CY, r, r, CX, CY + r, r * 1.1, r * 1.1, CX + r, CY))
    parts.append('<ellipse cx="%d" cy="%d" rx="26" ry="14" fill="#FFF" fill-opacity="0.55" transform="rotate(-35 %d %d)"/>'
                 % (CX + 36, CY - 50, CX + 36, CY - 50))
    parts.append('</g>')
    return "".join(parts)


def jug():
    """Blue water jug with a handle, a spout and a white band."""
    body = ("M30 36 C46 38 56 42 64 44 L152 40 C154 56 146 64 146 78 "
            "C180 104 184 168 154 198 L68 198 C38 168 40 106 74 78 C76 62 58 48 30 36 Z")
    handle = "M146 82 C204 82 206 160 158 168"
    band = ("M48 128 C80 138 142 138 174 128 L176 150 C142 160 80 160 46 150 Z")
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="22" stroke-linecap="round"/>'
            '<path d="%s" fill="none" stroke="%s" stroke-width="13" stroke-linecap="round"/>'
            '<path d="%s" fill="%s"/>'
            '<clipPath id="jc"><path d="%s"/></clipPath><g clip-path="url(#jc)">'
            '<path d="%s" fill="%s"/>'
            '<circle cx="84" cy="139" r="5" fill="%s"/><circle cx="110" cy="143" r="5" fill="%s"/>'
            '<circle cx="136" cy="139" r="5" fill="%s"/></g>'
            '%s'
            '<ellipse cx="108" cy="44" rx="42" ry="6" fill="%s"/>'
            '<path d="%s" fill="none" stroke="%s" stroke-width="3.5" stroke-linejoin="round"/>'
            % (handle, K.PLUM, handle, K.DEEP_SKY, body, K.SKY, body, band, K.WHITE,
               K.CHERRY, K.SUNNY, K.GRASS, gloss("jg", body, (40, 40, 140, 158)),
               K.lighter(K.SKY, 0.6), body, K.PLUM))


def xylophone():
    """Rainbow bars on two wooden rails, with a mallet."""
    cols = [K.CHERRY, K.ORANGE, K.SUNNY, K.GRASS, K.SKY, K.DEEP_SKY, K.GRAPE]
    n, bw, gap = 7, 18, 5
    x0 = S / 2 - (n * bw + (n - 1) * gap) / 2
    cy = 96
    wood = "#C98A4B"
    bars, nails = [], []
    top_pts, bot_pts = [], []
    for i, c in enumerate(cols):
        h = 150 - i * 11
        x = x0 + i * (bw + gap)
        y = cy - h / 2
        d = K.rrect_d(x, y, bw, h, 7)
        bars.append('<path d="%s" fill="%s" stroke="%s" stroke-width="3"/>' % (d, c, K.PLUM))
        bars.append('<rect x="%s" y="%s" width="5" height="%s" rx="2.5" fill="#FFF" fill-opacity="0.45"/>'
                    % (F(x + 4), F(y + 8), F(h - 16)))
        for yy in (y + 18, y + h - 18):
            nails.append('<circle cx="%s" cy="%s" r="3.5" fill="#FFF" stroke="%s" stroke-width="1.5"/>'
                         % (F(x + bw / 2), F(yy), K.PLUM))
        top_pts.append((x + bw / 2, y + 18))
        bot_pts.append((x + bw / 2, y + h - 18))
    rails = []
    for pts in (top_pts, bot_pts):
        (ax, ay), (bx, by) = pts[0], pts[-1]
        ex, ey = (bx - ax) * 0.06, (by - ay) * 0.06
        rails.append('<path d="M%s %s L%s %s" stroke="%s" stroke-width="16" stroke-linecap="round"/>'
                     '<path d="M%s %s L%s %s" stroke="%s" stroke-width="10" stroke-linecap="round"/>'
                     % (F(ax - ex), F(ay - ey), F(bx + ex), F(by + ey), K.PLUM,
                        F(ax - ex), F(ay - ey), F(bx + ex), F(by + ey), wood))
    mallet = ('<path d="M196 206 L140 168" stroke="%s" stroke-width="11" stroke-linecap="round"/>'
              '<path d="M196 206 L140 168" stroke="%s" stroke-width="5" stroke-linecap="round"/>'
              '<circle cx="134" cy="164" r="15" fill="%s" stroke="%s" stroke-width="3"/>'
              '<circle cx="129" cy="159" r="5" fill="#FFF" fill-opacity="0.6"/>'
              % (K.PLUM, wood, K.MAGENTA, K.PLUM))
    return "".join(rails) + "".join(bars) + "".join(nails) + mallet


def zipper():
    """A zip half open: closed teeth above the slider, the two tapes parting
    below it, and a pull tab hanging from the slider."""
    tape = K.PINK
    tooth = "#FFC93C"
    out = []
    sy = 104  # slider

    def half(side):
        # side -1: left tape, +1: right tape; teeth on the inner edge
        rot = side * -14
        g = ['<g transform="rotate(%s 110 %s)">' % (F(rot), F(sy))]
        x = 110 - 42 if side < 0 else 110
        g.append('<path d="%s" fill="%s" stroke="%s" stroke-width="3"/>'
                 % (K.rrect_d(x, sy, 42, 92, 8), tape, K.PLUM))
        for k in range(8):
            ty = sy + 10 + k * 10 + (5 if side > 0 else 0)
            tx = 110 - 14 if side < 0 else 110 - 2
            g.append('<rect x="%s" y="%s" width="16" height="7" rx="2" fill="%s" stroke="%s" stroke-width="1.6"/>'
                     % (F(tx), F(ty), tooth, K.PLUM))
        g.append('</g>')
        return "".join(g)

    out.append(half(-1))
    out.append(half(1))
    # closed part above the slider
    out.append('<path d="%s" fill="%s" stroke="%s" stroke-width="3"/>' % (K.rrect_d(66, 16, 88, 96, 8), tape, K.PLUM))
    out.append('<rect x="72" y="22" width="8" height="84" rx="4" fill="#FFF" fill-opacity="0.35"/>')
    for k in range(9):
        ty = 22 + k * 9.5
        tx = 110 - 14 if k % 2 == 0 else 110 - 2
        out.append('<rect x="%s" y="%s" width="16" height="7" rx="2" fill="%s" stroke="%s" stroke-width="1.6"/>'
                   % (F(tx), F(ty), tooth, K.PLUM))
    # slider and pull tab
    silver, silver_d = "#D5DAE3", "#9AA3B5"
    out.append('<path d="M92 %s L128 %s L122 %s L98 %s Z" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>'
               % (F(sy - 14), F(sy - 14), F(sy + 14), F(sy + 14), silver, K.PLUM))
    tab = K.rrect_d(96, sy + 8, 28, 62, 14)
    out.append('<path d="%s" fill="%s" stroke="%s" stroke-width="3"/>' % (tab, silver, K.PLUM))
    out.append('<path d="%s" fill="%s" stroke="%s" stroke-width="2.5"/>'
               % (K.rrect_d(104, sy + 36, 12, 24, 6), silver_d, K.PLUM))
    out.append('<circle cx="110" cy="%s" r="5" fill="%s" stroke="%s" stroke-width="2"/>' % (F(sy + 4), silver_d, K.PLUM))
    return "".join(out)


# index, word, emoji name or drawing
OBJECTS = [
    (1, "Apple", "red-apple"),
    (2, "Ball", ball),
    (3, "Crown", "crown"),
    (4, "Dress", "dress"),
    (5, "Egg", "egg"),
    (6, "Flower", "hibiscus"),
    (7, "Gift", "wrapped-gift"),
    (8, "Heart", "red-heart"),
    (9, "Ice Cream", "soft-ice-cream"),
    (10, "Jug", jug),
    (11, "Kite", "kite"),
    (12, "Lips", "mouth"),
    (13, "Mango", "mango"),
    (14, "Nest", "nest-with-eggs"),
    (15, "Orange", "tangerine"),
    (16, "Pizza", "pizza"),
    (17, "Queen", "princess"),
    (18, "Rose", "rose"),
    (19, "Strawberry", "strawberry"),
    (20, "Train", "locomotive"),
    (21, "Umbrella", "umbrella"),
    (22, "Van", "minibus"),
    (23, "Watermelon", "watermelon"),
    (24, "Xylophone", xylophone),
    (25, "Yacht", "sailboat"),
    (26, "Zipper", zipper),
]

for idx, _word, what in OBJECTS:
    if callable(what):
        defs, body = outlined(what(), "o")
    else:
        defs, body = G.outlined_emoji(what, CX, CY, SIZE, ring=RING, w=S, h=S, uid="o")
    K.write(OUT, "Alphabet_Object%d" % idx, K.doc(S, S, body, defs))
