"""Pictures of the balloon game: the sky, twelve balloons in the colours the
game tints their bursts with, and the string."""
import svgkit as K
import games_kit as G

F = K.f
OUT = G.out_dir()
ids = K.Ids("b")

# Balloon n is drawn in colour n; the burst of balloon n takes the same colour.
COLOURS = [(52, 52, 52), (202, 15, 24), (162, 57, 148), (0, 131, 204), (211, 71, 30), (187, 37, 79),
           (18, 157, 106), (247, 179, 48), (255, 159, 108), (138, 39, 213), (75, 156, 60), (118, 39, 15)]
BW, BH = 130, 170      # the knot sits at 10 % height, where the sprite's anchor is
THREAD_W, THREAD_H = 16, 130


def save(name, w, h, body, defs=""):
    K.write(OUT, name, K.doc(w, h, body, defs))


def hexc(rgb):
    return "#%02X%02X%02X" % rgb


def cloud(x, y, s):
    return ('<g fill="#FFF" fill-opacity="0.7"><circle cx="%s" cy="%s" r="%s"/><circle cx="%s" cy="%s" r="%s"/>'
            '<circle cx="%s" cy="%s" r="%s"/><rect x="%s" y="%s" width="%s" height="%s" rx="%s"/></g>'
            % (F(x - s * 0.9), F(y), F(s * 0.7), F(x), F(y - s * 0.3), F(s), F(x + s * 0.9), F(y + s * 0.05), F(s * 0.6),
               F(x - s * 1.5), F(y), F(s * 3), F(s * 0.7), F(s * 0.35)))


# ---- sky (760 x 1300: no edge on wide or tall screens)
W, H = 760, 1300
rng = G.Rng(41)
deco = [cloud(rng.uniform(60, W - 60), rng.uniform(120, H - 320), rng.uniform(22, 40)) for _ in range(9)]
hills = ('<path d="M0 %d Q190 %d 380 %d T760 %d V1300 H0Z" fill="%s"/>' % (H - 150, H - 230, H - 160, H - 170, K.GRASS) +
         '<path d="M0 %d Q240 %d 480 %d T760 %d V1300 H0Z" fill="%s"/>' % (H - 90, H - 150, H - 95, H - 120, K.LEAF))
save("Baloon_background", W, H, '<rect width="%d" height="%d" fill="url(#g)"/>' % (W, H) + "".join(deco) + hills,
     G.vgrad("g", "#6CCBF7", "#DDF4FE"))

# ---- balloons: an oval body, a knot at the bottom
cx = BW / 2
body_d = ("M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ"
          % (F(cx), F(BH - 30), F(cx - 78), F(BH - 75), F(cx - 60), F(6), F(cx), F(6),
             F(cx + 60), F(6), F(cx + 78), F(BH - 75), F(cx), F(BH - 30)))
knot_d = K.poly_d([(cx, BH - 34), (cx - 11, BH - 16), (cx + 11, BH - 16)])
for n, rgb in enumerate(COLOURS, 1):
    c = hexc(rgb)
    shine = ('<ellipse cx="%s" cy="%s" rx="12" ry="24" fill="#FFF" fill-opacity="0.55" transform="rotate(20 %s %s)"/>'
             % (F(cx - 28), F(48), F(cx - 28), F(48)))
    save("Baloon%d" % n, BW, BH,
         '<path d="%s" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % (knot_d, K.darker(c, 0.1), K.PLUM) +
         K.blob(ids, body_d, c, (cx - 66, 6, 132, BH - 36), stroke=4, extra=shine))

# ---- string: hangs from its top right end (the sprite's anchor is its bottom right)
save("Baloon_thread", THREAD_W, THREAD_H,
     '<path d="M%s 2 C2 30 14 60 6 90 S4 120 8 %s" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round"/>'
     % (F(THREAD_W - 3), F(THREAD_H - 2), K.PLUM))
