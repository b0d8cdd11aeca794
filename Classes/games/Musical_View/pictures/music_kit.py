"""Helpers shared by the instrument picture generators of this folder."""
import svgkit as K
import games_kit as G

F = K.f
RAINBOW = ["#FF5A5F", "#FF9F43", "#FFD54F", "#7BD66B", "#2EC4B6", "#4FC3F7", "#5C7CFA", "#9C7BEA"]


out_dir = G.out_dir


def save(out, name, w, h, body, defs=""):
    K.write(out, name, K.doc(w, h, body, defs))


def path(d, fill, stroke=K.PLUM, sw=4, extra=""):
    s = ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (stroke, F(sw)) if stroke else ""
    return '<path d="%s" fill="%s"%s%s/>' % (d, fill, s, extra)


def circle(cx, cy, r, fill, stroke=K.PLUM, sw=4):
    return path(K.circle_d(cx, cy, r), fill, stroke, sw)


def eighth_note_d(x, y, s):
    """An eighth note in a box of s x 1.3 s, head bottom-left at (x, y) top-left origin."""
    hx, hy = x + s * 0.32, y + s * 1.05
    return ("M%s %s" % (F(hx + s * 0.2), F(hy - s * 0.02)) +
            "L%s %s" % (F(hx + s * 0.2), F(y + s * 0.05)) +
            "C%s %s %s %s %s %s" % (F(hx + s * 0.45), F(y + s * 0.25), F(hx + s * 0.7), F(y + s * 0.3),
                                    F(hx + s * 0.55), F(y + s * 0.75)) +
            "C%s %s %s %s %s %s" % (F(hx + s * 0.62), F(y + s * 0.45), F(hx + s * 0.45), F(y + s * 0.35),
                                    F(hx + s * 0.3), F(y + s * 0.32)) +
            "L%s %s" % (F(hx + s * 0.3), F(hy - s * 0.02)) +
            "A%s %s -20 1 1 %s %s Z" % (F(s * 0.27), F(s * 0.2), F(hx + s * 0.2), F(hy - s * 0.02)))
