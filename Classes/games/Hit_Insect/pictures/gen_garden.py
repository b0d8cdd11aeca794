"""The insect game's five garden backgrounds (760 x 1300, so no edge shows
on tall or wide screens). Soft, light ground colours with a few simple
shapes, so the plum-outlined insects stand out on every one."""
import math

import svgkit as K
import games_kit as G

F = K.f
OUT = G.out_dir()
W, H = 760, 1300


def tuft(x, y, s, colour):
    blades = []
    for dx, lean in ((-0.5, -0.5), (0, 0), (0.5, 0.5)):
        bx = x + dx * s * 0.6
        blades.append("M%s %sQ%s %s %s %sQ%s %s %s %sZ"
                      % (F(bx - s * 0.12), F(y), F(bx + lean * s * 0.3), F(y - s * 0.6), F(bx + lean * s * 0.6),
                         F(y - s * 1.1), F(bx + lean * s * 0.1), F(y - s * 0.5), F(bx + s * 0.12), F(y)))
    return '<path d="%s" fill="%s" fill-opacity="0.8"/>' % ("".join(blades), colour)


def daisy(x, y, r, petal, centre):
    petals = "".join('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" transform="rotate(%d %s %s)" fill="%s"/>'
                     % (F(x), F(y - r * 0.6), F(r * 0.32), F(r * 0.6), a, F(x), F(y), petal)
                     for a in range(0, 360, 45))
    return '<g opacity="0.9">%s<circle cx="%s" cy="%s" r="%s" fill="%s"/></g>' % (petals, F(x), F(y), F(r * 0.35), centre)


def pebble(x, y, r, colour):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" fill-opacity="0.7"/>' % (F(x), F(y), F(r), F(r * 0.7), colour)


def leaf(x, y, s, rot, colour):
    return ('<g transform="rotate(%s %s %s)"><path d="M%s %sQ%s %s %s %sQ%s %s %s %sZ" fill="%s" fill-opacity="0.75"/>'
            '<path d="M%s %sL%s %s" stroke="#FFFFFF" stroke-opacity="0.5" stroke-width="2"/></g>'
            % (F(rot), F(x), F(y), F(x - s), F(y), F(x), F(y - s * 0.6), F(x + s), F(y), F(x), F(y + s * 0.6),
               F(x - s), F(y), colour, F(x - s * 0.8), F(y), F(x + s * 0.8), F(y)))


def scatter(seed, n, fn, margin=30):
    rng = G.Rng(seed)
    return "".join(fn(rng, rng.uniform(margin, W - margin), rng.uniform(margin, H - margin)) for _ in range(n))


def ground(gid, top, bottom):
    return G.vgrad(gid, top, bottom), '<rect width="%d" height="%d" fill="url(#%s)"/>' % (W, H, gid)


def meadow():
    defs, body = ground("g", "#BFF0A8", "#E6FADB")
    body += scatter(11, 60, lambda r, x, y: tuft(x, y, r.uniform(18, 30), "#8FD977"))
    body += scatter(12, 26, lambda r, x, y: daisy(x, y, r.uniform(10, 16), "#FFFFFF", K.SUNNY))
    return defs, body


def flower_bed():
    defs, body = ground("g", "#CDEFB6", "#F1FBE6")
    colours = [K.PINK, K.SUNNY, K.GRAPE, K.ORANGE]
    body += scatter(21, 40, lambda r, x, y: tuft(x, y, r.uniform(16, 26), "#9BDB84"))
    body += scatter(22, 34, lambda r, x, y: daisy(x, y, r.uniform(12, 20), K.lighter(colours[int(r.next() * 4) % 4], 0.35),
                                                   "#FFF4DC"))
    return defs, body


def sandy_path():
    defs, body = ground("g", "#C4EBA6", "#E4F7D4")
    # A wide sandy path winding from the bottom to the top.
    pts = []
    for i in range(0, 14):
        y = H - i * 100
        pts.append((W / 2 + 150 * math.sin(i * 0.7), y))
    d = "M%s %s" % (F(pts[0][0]), F(pts[0][1] + 60))
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        d += "Q%s %s %s %s" % (F(x0), F(y0), F((x0 + x1) / 2), F((y0 + y1) / 2))
    body += '<path d="%s" fill="none" stroke="#F3E1B8" stroke-width="230" stroke-linecap="round"/>' % d
    body += '<path d="%s" fill="none" stroke="#F8EBCB" stroke-width="170" stroke-linecap="round"/>' % d
    body += scatter(31, 40, lambda r, x, y: pebble(x, y, r.uniform(6, 13), "#D9C39A"))
    body += scatter(32, 30, lambda r, x, y: tuft(x, y, r.uniform(16, 26), "#93D67C"))
    return defs, body


def pond():
    defs, body = ground("g", "#B8EBB0", "#E0F7DC")
    body += scatter(41, 36, lambda r, x, y: tuft(x, y, r.uniform(16, 28), "#8CD57E"))
    # A pond in the lower right and a small one up left, with lily pads.
    for cx, cy, rx, ry in ((560, 930, 210, 150), (150, 330, 130, 90)):
        body += ('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#BDE8F7" stroke="#9AD3EA" stroke-width="10"/>'
                 % (F(cx), F(cy), F(rx), F(ry)))
        body += ('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#FFFFFF" fill-opacity="0.35"/>'
                 % (F(cx - rx * 0.35), F(cy - ry * 0.4), F(rx * 0.3), F(ry * 0.15)))
        for k in range(3):
            a = k * 2.1 + 0.4
            px, py = cx + rx * 0.5 * math.cos(a), cy + ry * 0.45 * math.sin(a)
            body += ('<path d="M%s %sA28 20 0 1 1 %s %sL%s %sZ" fill="#8FD977" fill-opacity="0.9"/>'
                     % (F(px + 6), F(py - 3), F(px + 6), F(py + 3), F(px), F(py)))
    return defs, body


def leafy():
    defs, body = ground("g", "#D8EDB0", "#F4F8DE")
    colours = ["#F2B45A", "#E8894A", "#A8D46F", "#D6C25A"]
    body += scatter(51, 30, lambda r, x, y: tuft(x, y, r.uniform(14, 24), "#A9D889"))
    body += scatter(52, 30, lambda r, x, y: leaf(x, y, r.uniform(16, 26), r.uniform(0, 180), colours[int(r.next() * 4) % 4]))
    body += scatter(53, 24, lambda r, x, y: pebble(x, y, r.uniform(5, 10), "#D4CBA8"))
    return defs, body


for n, make in enumerate((meadow, flower_bed, sandy_path, pond, leafy), 1):
    defs, body = make()
    K.write(OUT, "Insect_Bg_%d" % n, K.doc(W, H, body, defs))
