"""Helpers shared by the game picture generators of this folder, on top of
the house kit svgkit (palette, blob style, emoji, text as paths)."""
import os
import sys

import svgkit as K

F = K.f


def out_dir():
    if len(sys.argv) != 2:
        raise SystemExit("usage: %s OUTDIR" % os.path.basename(sys.argv[0]))
    os.makedirs(sys.argv[1], exist_ok=True)
    return sys.argv[1]


def _round_dilate(src, radius, result):
    """Round dilation of an alpha mask: blur, then a steep threshold at the
    level the blurred edge has at `radius` (two standard deviations)."""
    return ('<feGaussianBlur in="%s" stdDeviation="%s"/>'
            '<feComponentTransfer result="%s"><feFuncA type="linear" slope="24" intercept="-0.4"/>'
            '</feComponentTransfer>' % (src, F(radius / 2), result))


def outline_filter(fid, ring, white=0.0, x=0, y=0, w=1000, h=1000):
    """Filter that puts a plum outline (and optionally a white die-cut
    border inside it) around any artwork, following its silhouette with
    round corners. Used to give the emoji artwork our outline."""
    parts = ['<filter id="%s" filterUnits="userSpaceOnUse" x="%s" y="%s" width="%s" height="%s">'
             % (fid, F(x), F(y), F(w), F(h))]
    parts.append(_round_dilate("SourceAlpha", ring + white, "d2"))
    parts.append('<feFlood flood-color="%s"/><feComposite in2="d2" operator="in" result="o"/>' % K.PLUM)
    merge = ['<feMergeNode in="o"/>']
    if white > 0:
        parts.append(_round_dilate("SourceAlpha", white, "d1"))
        parts.append('<feFlood flood-color="#FFFFFF"/><feComposite in2="d1" operator="in" result="wt"/>')
        merge.append('<feMergeNode in="wt"/>')
    merge.append('<feMergeNode in="SourceGraphic"/>')
    parts.append('<feMerge>%s</feMerge></filter>' % "".join(merge))
    return "".join(parts)


def soft_shadow_filter(fid, blur=4, x=-50, y=-50, w=2000, h=2000):
    return ('<filter id="%s" filterUnits="userSpaceOnUse" x="%s" y="%s" width="%s" height="%s">'
            '<feGaussianBlur stdDeviation="%s"/></filter>' % (fid, F(x), F(y), F(w), F(h), F(blur)))


def outlined_emoji(name, cx, cy, size, ring=3.0, white=0.0, w=1000, h=1000, uid="e", fid=None, shadow=True):
    """An emoji with our outline (and drop shadow); returns (defs, body)."""
    fid = fid or (uid + "-of")
    defs = outline_filter(fid, ring, white, 0, 0, w, h)
    body = '<g filter="url(#%s)">%s</g>' % (fid, K.emoji(name, cx, cy, size, uid=uid))
    if shadow:
        sid = fid + "-sh"
        defs += ('<filter id="%s" filterUnits="userSpaceOnUse" x="0" y="0" width="%s" height="%s">'
                 '%s<feGaussianBlur stdDeviation="2.5"/><feOffset dy="5"/>'
                 '<feComponentTransfer><feFuncA type="linear" slope="0.3"/></feComponentTransfer>'
                 '</filter>' % (sid, F(w), F(h), _round_dilate("SourceAlpha", ring + white, "sd")))
        body = '<g filter="url(#%s)">%s</g>' % (sid, K.emoji(name, cx, cy, size, uid=uid + "s")) + body
    return defs, body


def shadow_shape(d, w, h, blur=4, opacity=0.3):
    """Picture of a blurred drop shadow of path d (already offset)."""
    defs = soft_shadow_filter("sb", blur, 0, 0, w, h)
    body = '<path d="%s" fill="#000" fill-opacity="%s" filter="url(#sb)"/>' % (d, F(opacity))
    return K.doc(w, h, body, defs)


def handset_d(cx, cy, s, rot=0):
    """A telephone handset silhouette (our own drawing) of size s centred
    at (cx, cy), as a <path> element transform string + path data pair."""
    # Drawn in a 100 x 100 box: earpiece top-left, mouthpiece bottom-right,
    # joined by a curved grip.
    d = ("M18 14C24 8 34 8 38 14L46 28C49 34 47 40 42 43L37 46C41 56 48 63 57 67"
         "L60 62C63 57 69 55 75 58L88 66C94 70 94 80 88 86L82 92C72 100 52 96 34 80"
         "C16 63 4 42 8 26Z")
    tr = "translate(%s %s) rotate(%s) scale(%s) translate(-50 -50)" % (F(cx), F(cy), F(rot), F(s / 100))
    return tr, d


def handset(cx, cy, s, rot=0, fill="#FFFFFF", stroke=K.PLUM, sw=3):
    tr, d = handset_d(cx, cy, s, rot)
    k = s / 100
    return ('<path transform="%s" d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>'
            % (tr, d, fill, stroke, F(sw / k)))


def vgrad(gid, top, bottom, stops=None):
    s = stops or [(0, top), (1, bottom)]
    return ('<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">%s</linearGradient>'
            % (gid, "".join('<stop offset="%s" stop-color="%s"/>' % (F(o), c) for o, c in s)))


class Rng:
    """Small fixed-seed generator (deterministic decoration placement)."""

    def __init__(self, seed):
        self.s = seed & 0xFFFFFFFF

    def next(self):
        self.s = (1103515245 * self.s + 12345) & 0x7FFFFFFF
        return self.s / 0x7FFFFFFF

    def uniform(self, a, b):
        return a + (b - a) * self.next()


# The caller of the dial pad, also the contact's avatar in the chat. Its
# eyes are separate pictures placed at y = 65 from the picture's bottom.
PRINCE_W, PRINCE_H = 240, 250
EYES_W, EYES_H = 110, 50


def prince(ids):
    """Returns (body, open eyes, closed eyes) SVG fragments."""
    PW, PH = PRINCE_W, PRINCE_H
    fy = PH - 92          # face centre (y-down), eyes at PH - 65
    skin, hair = "#FFD7B5", "#FFC93C"
    prince = []
    # shoulders with a blue cape and a collar
    prince.append(K.blob(ids, "M28 %s C40 %s 80 %s 120 %s C160 %s 200 %s 212 %s V%s H28Z"
                         % (F(PH), F(PH - 40), F(PH - 46), F(PH - 46), F(PH - 46), F(PH - 40), F(PH), F(PH + 2)),
                         K.DEEP_SKY, (28, PH - 46, 184, 46), stroke=4))
    prince.append('<path d="M84 %s L120 %s L156 %s" fill="#FFF" stroke="%s" stroke-width="4" stroke-linejoin="round"/>'
                  % (F(PH - 44), F(PH - 14), F(PH - 44), K.PLUM))
    # ears
    for ex in (52, 188):
        prince.append('<circle cx="%s" cy="%s" r="15" fill="%s" stroke="%s" stroke-width="4"/>'
                      % (F(ex), F(fy + 4), skin, K.PLUM))
    # face
    prince.append(K.blob(ids, K.circle_d(120, fy, 68), skin, (52, fy - 68, 136, 136), stroke=4, highlight=False,
                              shade=False))
    # cheeks and smile
    for cx in (82, 158):
        prince.append('<ellipse cx="%s" cy="%s" rx="13" ry="8" fill="%s" fill-opacity="0.55"/>' % (F(cx), F(PH - 50), K.PINK))
    prince.append('<path d="M104 %s Q120 %s 136 %s" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round"/>'
                  % (F(PH - 44), F(PH - 30), F(PH - 44), K.PLUM))
    # hair: a fringe over the forehead
    hair_d = ("M50 %s C48 %s 80 %s 120 %s C160 %s 192 %s 190 %s C178 %s 160 %s 146 %s C140 %s 128 %s 118 %s"
              " C110 %s 96 %s 86 %s C76 %s 62 %s 50 %s Z"
              % (F(fy - 2), F(fy - 70), F(fy - 84), F(fy - 84), F(fy - 84), F(fy - 70), F(fy - 2),
                 F(fy - 22), F(fy - 30), F(fy - 28), F(fy - 40), F(fy - 36), F(fy - 30),
                 F(fy - 40), F(fy - 38), F(fy - 28), F(fy - 34), F(fy - 26), F(fy - 2)))
    prince.append(K.blob(ids, hair_d, hair, (50, fy - 84, 140, 82), stroke=4))
    # crown
    cy_base = fy - 70
    crown_d = ("M72 %s L66 %s L92 %s L120 %s L148 %s L174 %s L168 %s Z"
               % (F(cy_base), F(cy_base - 62), F(cy_base - 34), F(cy_base - 78), F(cy_base - 34), F(cy_base - 62), F(cy_base)))
    prince.append(K.blob(ids, crown_d, K.SUNNY, (66, cy_base - 78, 108, 78), stroke=4))
    prince.append('<circle cx="120" cy="%s" r="9" fill="%s" stroke="%s" stroke-width="3"/>' % (F(cy_base - 22), K.CHERRY, K.PLUM))
    for x in (66, 120, 174):
        yy = cy_base - (78 if x == 120 else 62)
        prince.append('<circle cx="%s" cy="%s" r="7" fill="%s" stroke="%s" stroke-width="3"/>' % (F(x), F(yy), K.PINK, K.PLUM))
    body = "".join(prince)

    EW, EH = EYES_W, EYES_H
    eyes = ""
    for ex in (EW / 2 - 26, EW / 2 + 26):
        eyes += ('<ellipse cx="%s" cy="%s" rx="12" ry="16" fill="%s"/>' % (F(ex), F(EH / 2), K.PLUM) +
                 '<circle cx="%s" cy="%s" r="5" fill="#FFF"/>' % (F(ex + 4), F(EH / 2 - 6)) +
                 '<circle cx="%s" cy="%s" r="2.2" fill="#FFF"/>' % (F(ex - 4), F(EH / 2 + 6)))
    
    closed = ""
    for ex in (EW / 2 - 26, EW / 2 + 26):
        closed += ('<path d="M%s %s Q%s %s %s %s" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round"/>'
                   % (F(ex - 13), F(EH / 2 + 2), F(ex), F(EH / 2 + 13), F(ex + 13), F(EH / 2 + 2), K.PLUM))
    # The closed eyes also hide the open ones under them: skin-coloured lids.
    lids = "".join('<ellipse cx="%s" cy="%s" rx="15" ry="19" fill="%s"/>' % (F(ex), F(EH / 2), skin)
                   for ex in (EW / 2 - 26, EW / 2 + 26))
    return body, eyes, lids + closed
