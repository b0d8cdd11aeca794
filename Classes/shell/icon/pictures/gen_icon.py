"""The app icon for menus and launchers: a cartoon phone on a sky tile, drawn once at
512 units and written at the sizes desktops look for (ToyPhone_Icon_N.png, 16 to 512; the
512 one's SVG is also installed as the scalable icon)."""
import sys

import svgkit as K

SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
U = 512  # drawing units


def tile(ids):
    """The rounded square background: sky gradient with a few light dots."""
    d = K.rrect_d(16, 16, U - 32, U - 32, 96)
    grad = ('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
            '</linearGradient>' % (K.lighter(K.SKY, 0.3), K.SKY))
    dots = "".join('<circle cx="%d" cy="%d" r="%d" fill="#FFF" fill-opacity="0.35"/>' % c
                   for c in ((92, 110, 22), (420, 96, 14), (440, 400, 20), (76, 392, 12)))
    return grad, K.blob(ids, d, "url(#sky)", (16, 16, U - 32, U - 32), extra=dots)


def phone(ids):
    """The pink phone casing, cream screen with four app tiles, and a home button."""
    out = K.blob(ids, K.rrect_d(150, 70, 212, 372, 44), K.PINK, (150, 70, 212, 372), shadow=True)
    out += K.blob(ids, K.rrect_d(172, 112, 168, 256, 24), K.CREAM, (172, 112, 168, 256),
                  stroke=K.OUTLINE_MEDIUM, highlight=False)
    colours = (K.SUNNY, K.GRASS, K.ORANGE, K.GRAPE)
    for i, c in enumerate(colours):
        x, y = 190 + (i % 2) * 70, 140 + (i // 2) * 74
        out += K.blob(ids, K.rrect_d(x, y, 62, 62, 16), c, (x, y, 62, 62), stroke=K.OUTLINE_SMALL + 1)
    out += K.blob(ids, K.circle_d(256, 406, 20), K.WHITE, (236, 386, 40, 40), stroke=K.OUTLINE_MEDIUM)
    out += K.blob(ids, K.rrect_d(226, 84, 60, 12, 6), K.PLUM, (226, 84, 60, 12), stroke=0,
                  highlight=False, shade=False)
    return out


def star(ids):
    return K.blob(ids, K.star_d(392, 150, 62, 28), K.SUNNY, (330, 88, 124, 124), shadow=True)


def main():
    out = sys.argv[1]
    ids = K.Ids("ic")
    defs, body = tile(ids)
    body += phone(ids) + star(ids)
    for n in SIZES:
        k = n / U
        K.write(out, "ToyPhone_Icon_%d" % n,
                K.doc(n, n, '<g transform="scale(%s)">%s</g>' % (K.f(k), body), defs))


main()
