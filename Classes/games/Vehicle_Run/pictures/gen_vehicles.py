"""Pictures of the vehicle run: nine vehicles in side view facing left (the way they drive
off), their wheels as separate pictures that turn about their centre, a backdrop for each,
the play-area panel, the glow and the button icons.

Wheel centres are fixed by the game (node units, origin bottom-left of the body picture), so
each body is drawn around them and each backdrop puts its ground where that vehicle's wheels
touch it."""
import math

import svgkit as K
import games_kit as G

F = K.f
OUT = G.out_dir()
ids = K.Ids("v")

# Play area: the panel and the backdrops, centred at (320, 729).
AREA_Y = 729
PANEL_W, PANEL_H = 604, 494
BG_W, BG_H = 584, 474
BG_TOP = AREA_Y + BG_H / 2          # design y of the backdrop's top edge

# Rest y of each vehicle (the game's table) and the body picture sizes.
REST_Y = {1: 770.24, 2: 770.24, 3: 810.24, 4: 755.24, 5: 780.24, 6: 780.24, 7: 735, 8: 715, 9: 656}
SIZE = {1: (360, 260), 2: (470, 200), 3: (440, 250), 4: (440, 170), 5: (420, 220),
        6: (230, 190), 7: (440, 210), 8: (500, 180), 9: (500, 170)}
# Wheels: picture, radius, centres (node units) as the game places them.
WHEELS = {
    1: [("Veh1_Part2", 68, (271.83, 41.3)), ("Veh1_Part3", 34, (66.18, 7.09))],
    4: [("Veh4_Part2", 36, (73.51, 25.49)), ("Veh4_Part2", 36, (364.5, 25.49))],
    5: [("Veh5_Part2", 35, (351.59, 20.09)), ("Veh5_Part2", 35, (260, 25.49)), ("Veh5_Part2", 35, (65.73, 20.95))],
    6: [("Veh6_Part2", 62, (208.03, 38.45)), ("Veh6_Part2", 62, (20.3, 38.45))],
    7: [("Veh7_Part2", 34, (346.75, 8.91)), ("Veh7_Part2", 34, (100, 8.91))],
    8: [("Veh8_Part2", 36, (92.31, 14.23)), ("Veh8_Part2", 36, (409.46, 14.23))],
}


def save(name, w, h, body, defs=""):
    K.write(OUT, name, K.doc(w, h, body, defs))


def path(d, fill, sw=4, extra=""):
    return ('<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round" '
            'stroke-linecap="round"%s/>' % (d, fill, K.PLUM, F(sw), extra))


def rr(x, y, w, h, r, fill, sw=4):
    return path(K.rrect_d(x, y, w, h, r), fill, sw)


def circ(cx, cy, r, fill, sw=4):
    return path(K.circle_d(cx, cy, r), fill, sw)


def window(x, y, w, h, r=10):
    glass = K.mix(K.SKY, K.WHITE, 0.35)
    shine = '<path d="M%s %sL%s %s" stroke="#FFF" stroke-width="6" stroke-linecap="round" opacity="0.7"/>' % (
        F(x + w * 0.25), F(y + h * 0.75), F(x + w * 0.55), F(y + h * 0.25))
    return rr(x, y, w, h, r, glass, 3.5) + shine


# ------------------------------------------------------------------ wheels
def wheel_art(cx, cy, r, spokes=False):
    """A tyre with a rim and a hub; the bolts (or spokes) show the turning."""
    out = []
    if spokes:  # a thin bicycle wheel
        out.append(circ(cx, cy, r - 2, "none", 7))
        out.append('<circle cx="%s" cy="%s" r="%s" fill="none" stroke="#555" stroke-width="4"/>' % (F(cx), F(cy), F(r - 8)))
        for k in range(8):
            a = math.pi * k / 8
            dx, dy = (r - 9) * math.cos(a), (r - 9) * math.sin(a)
            out.append('<path d="M%s %sL%s %s" stroke="#8A8A99" stroke-width="2.5"/>' % (
                F(cx - dx), F(cy - dy), F(cx + dx), F(cy + dy)))
        out.append('<path d="M%s %sL%s %s" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % (
            F(cx), F(cy), F(cx), F(cy - r + 9), K.CHERRY))  # one red spoke to see it turn
        out.append(circ(cx, cy, 7, K.SUNNY, 3))
        return "".join(out)
    out.append(circ(cx, cy, r - 2, "#3D3A45", 4))
    out.append(circ(cx, cy, r * 0.55, "#D9DCE6", 3.5))
    for k in range(5):
        a = 2 * math.pi * k / 5 - math.pi / 2
        out.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (
            F(cx + r * 0.34 * math.cos(a)), F(cy + r * 0.34 * math.sin(a)), F(max(2.5, r * 0.07)), K.PLUM))
    out.append(circ(cx, cy, r * 0.16, K.SUNNY, 3))
    # Tread notches on the tyre.
    for k in range(10):
        a = 2 * math.pi * k / 10
        x0, y0 = cx + (r - 9) * math.cos(a), cy + (r - 9) * math.sin(a)
        x1, y1 = cx + (r - 3) * math.cos(a), cy + (r - 3) * math.sin(a)
        out.append('<path d="M%s %sL%s %s" stroke="#6B6775" stroke-width="3" stroke-linecap="round"/>' % (
            F(x0), F(y0), F(x1), F(y1)))
    return "".join(out)


def wheel_picture(name, r):
    s = 2 * r + 4
    save(name, s, s, wheel_art(s / 2, s / 2, r, spokes=name.startswith("Veh6")))


# ------------------------------------------------------------------ bodies (svg units: y down)
def tractor(w, h):
    red, dark = "#E53935", "#B71C1C"
    o = []
    o.append(rr(250, 70, 18, 40, 6, "#777", 3))                             # cab back post
    o.append(path("M190 40H320Q332 40 332 52V196H190Z", red))              # cabin
    o.append(window(206, 58, 104, 72, 10))
    o.append(path("M14 150Q14 136 28 136H200V214H28Q14 214 14 200Z", red))  # bonnet
    o.append(path("M40 150H170M40 170H170M40 190H170", "none", 3))          # grille lines
    o.append(rr(62, 84, 16, 56, 6, "#555", 3))                             # exhaust pipe
    o.append(rr(56, 76, 28, 14, 6, "#333", 3))
    o.append(path("M196 214Q200 140 272 140Q344 140 348 214Z", dark))      # rear fender
    o.append(rr(8, 196, 40, 18, 6, K.SUNNY, 3))                            # front light
    return "".join(o)


def aeroplane(w, h):
    body, dark = "#B06AC0", "#7B3F8A"
    o = []
    o.append(path("M330 96L392 20Q404 12 416 20L430 96Z", dark))          # tail fin
    o.append(path("M40 80Q60 60 120 58H400Q452 62 458 94Q452 126 400 130H110Q50 128 30 110Q22 94 40 80Z", body))
    o.append(path("M160 108L300 108L250 184Q244 192 232 192L214 192Z", dark))  # wing
    o.append(path("M360 100L440 100L420 128L376 128Z", dark))             # tail wing
    for k in range(6):
        o.append(circ(130 + 38 * k, 84, 11, K.mix(K.SKY, K.WHITE, 0.4), 3))
    o.append(path("M40 80Q60 60 92 60L92 84Q60 88 40 80Z", K.mix(K.SKY, K.WHITE, 0.3), 3))  # cockpit
    o.append(circ(28, 96, 12, K.SUNNY, 3))                                # propeller hub
    o.append(path("M24 40Q36 70 28 96Q20 122 32 152", "none", 8))          # propeller blade
    o.append(path("M60 116H410", "none", 2.5, ' stroke-dasharray="0"'))
    return "".join(o)


def boat(w, h):
    hull, stripe = "#1E88E5", "#FFFFFF"
    o = []
    o.append(rr(250, 20, 14, 110, 5, "#8D6E63", 3))                        # mast
    o.append(path("M264 24L330 40L264 56Z", K.CHERRY, 3))                  # flag
    o.append(path("M140 92H330Q344 92 344 106V160H140Z", K.WHITE))         # cabin
    for k in range(3):
        o.append(circ(176 + 52 * k, 124, 13, K.mix(K.SKY, K.WHITE, 0.4), 3.5))
    o.append(path("M10 160H430L392 236Q388 244 378 244H70Q60 244 54 236Z", hull))  # hull
    o.append(path("M26 186H418L410 202H36Z", stripe, 0))
    o.append(rr(352, 60, 26, 100, 6, K.SUNNY, 3))                           # funnel
    o.append(rr(348, 56, 34, 18, 5, K.PLUM, 0))
    return "".join(o)


def car(w, h):
    body = "#FF8A3D"
    o = []
    o.append(path("M110 82L150 26Q156 18 168 18H300Q314 18 322 28L364 82Z", body))  # roof
    o.append(path("M132 80L162 36H228V80Z", K.mix(K.SKY, K.WHITE, 0.35), 3.5))
    o.append(path("M240 80V36H300Q308 36 314 44L340 80Z", K.mix(K.SKY, K.WHITE, 0.35), 3.5))
    o.append(path("M12 104Q14 82 40 80H400Q428 82 432 108V130Q432 146 416 146H26Q10 146 10 130Z", body))
    o.append(path("M236 88V138", "none", 3))                                # door line
    o.append(rr(252, 98, 26, 8, 4, K.PLUM, 0))                             # handle
    o.append(rr(12, 96, 26, 16, 6, K.SUNNY, 3))                            # headlight
    o.append(rr(416, 96, 18, 16, 6, K.CHERRY, 3))                          # tail light
    return "".join(o)


def truck(w, h):
    cab, box = "#C2185B", "#FFD54F"
    o = []
    o.append(path("M128 18H404Q416 18 416 30V172H128Z", box))              # cargo box
    o.append(path("M150 40H394M150 150H394", "none", 3))
    o.append(K.label("TOYS", 272, 118, 52, fill=K.CHERRY))
    o.append(path("M24 60Q28 50 40 50H128V196H14V90Z", cab))               # cab
    o.append(path("M34 64H100V110H24Z", K.mix(K.SKY, K.WHITE, 0.35), 3.5))
    o.append(rr(8, 160, 120, 34, 10, K.darker(cab, 0.1)))                  # bumper side
    o.append(rr(10, 140, 24, 16, 6, K.SUNNY, 3))
    o.append(rr(128, 172, 288, 22, 6, "#777", 3))                          # chassis
    return "".join(o)


def bicycle(w, h):
    frame = "#2E9E48"
    rear, front = (208.03, h - 38.45), (20.3, h - 38.45)
    crank = (118, h - 40)
    seat = (150, 52)
    head = (52, 58)
    o = []
    tube = '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"/>'
    d = "M%s %sL%s %sL%s %sL%s %sL%s %sZ" % (F(rear[0]), F(rear[1]), F(crank[0]), F(crank[1]),
                                             F(seat[0] - 4), F(seat[1] + 10), F(head[0] + 6), F(head[1] + 20),
                                             F(crank[0]), F(crank[1]))
    d += "M%s %sL%s %sM%s %sL%s %s" % (F(rear[0]), F(rear[1]), F(seat[0] - 4), F(seat[1] + 10),
                                       F(head[0]), F(head[1]), F(front[0]), F(front[1]))
    o.append(tube % (d, K.PLUM, 15))
    o.append(tube % (d, frame, 8))
    o.append(rr(seat[0] - 22, seat[1] - 6, 48, 14, 7, "#5D4037", 3))        # saddle
    o.append(path("M%s %sQ%s %s %s %s" % (F(head[0]), F(head[1]), F(head[0] + 10), F(head[1] - 30),
                                          F(head[0] + 40), F(head[1] - 30)), "none", 6))  # handlebar
    o.append(rr(head[0] + 32, head[1] - 38, 24, 14, 6, "#333", 3))          # grip
    o.append(circ(crank[0], crank[1], 14, K.SUNNY, 3))                      # chainring
    o.append(rr(crank[0] - 4, crank[1] + 6, 26, 8, 4, "#333", 2))           # pedal
    o.append(circ(head[0] - 6, head[1] + 8, 8, K.SUNNY, 3))                 # bell
    return "".join(o)


def ambulance(w, h):
    body, stripe = "#FFFFFF", "#EDA301"
    o = []
    o.append(rr(220, 14, 60, 22, 8, K.CHERRY, 3.5))                          # roof light
    o.append(path("M150 34H420Q432 34 432 46V190H150Z", body))               # box
    o.append(path("M60 70Q66 58 80 58H150V190H14V110Z", body))               # cab
    o.append(path("M72 72H138V118H40Z", K.mix(K.SKY, K.WHITE, 0.35), 3.5))
    o.append(path("M14 150H432V168H14Z", stripe, 0))
    o.append(path("M270 70H300V96H326V126H300V152H270V126H244V96H270Z", K.CHERRY, 3.5))  # cross
    o.append(rr(8, 160, 26, 16, 6, K.SUNNY, 3))
    o.append(path("M150 34H420Q432 34 432 46V190H14V110L60 70Q66 58 80 58H150Z", "none", 4))
    return "".join(o)


def police_car(w, h):
    body, door = "#1E4FA8", "#FFFFFF"
    o = []
    o.append(rr(220, 8, 36, 20, 6, K.CHERRY, 3))                             # light bar
    o.append(rr(256, 8, 36, 20, 6, K.DEEP_SKY, 3))
    o.append(path("M120 84L168 36Q176 28 188 28H340Q354 28 362 38L402 84Z", body))
    o.append(path("M146 82L178 44H262V82Z", K.mix(K.SKY, K.WHITE, 0.35), 3.5))
    o.append(path("M274 82V44H336Q344 44 350 52L376 82Z", K.mix(K.SKY, K.WHITE, 0.35), 3.5))
    o.append(path("M12 108Q16 84 44 82H460Q488 84 490 110V148Q490 160 476 160H24Q10 160 10 148Z", body))
    o.append(path("M160 88H380V156H160Z", door, 3))
    o.append(K.label("POLICE", 270, 140, 34, fill=K.DEEP_SKY, stroke=K.PLUM))
    o.append(rr(12, 100, 28, 16, 6, K.SUNNY, 3))
    o.append(rr(474, 100, 18, 16, 6, K.CHERRY, 3))
    return "".join(o)


def train(w, h):
    green, dark = "#54A239", "#2E7D32"
    o = []
    o.append(rr(300, 60, 192, 84, 12, K.SUNNY))                             # coach
    for k in range(3):
        o.append(window(314 + 60 * k, 74, 44, 34, 8))
    o.append(rr(270, 110, 40, 12, 4, "#555", 3))                             # coupling
    o.append(path("M150 20H276Q288 20 288 32V144H150Z", green))             # cab
    o.append(window(170, 38, 98, 50, 10))
    o.append(path("M20 74Q20 62 32 62H150V144H20Z", green))                 # boiler
    o.append(rr(50, 24, 30, 40, 6, dark, 3.5))                               # chimney
    o.append(rr(42, 16, 46, 14, 6, K.PLUM, 0))
    o.append(path("M6 130L20 110V144H6Z", K.CHERRY, 3))                     # cow catcher
    o.append(rr(6, 84, 16, 22, 6, K.SUNNY, 3))                              # lamp
    o.append(rr(14, 140, 480, 10, 4, "#555", 3))                             # frame
    for cx, r in ((60, 18), (110, 18), (200, 22), (250, 22), (340, 16), (450, 16)):
        o.append(wheel_art(cx, h - r - 2, r))
    return "".join(o)


BODIES = {1: tractor, 2: aeroplane, 3: boat, 4: car, 5: truck, 6: bicycle, 7: ambulance, 8: police_car, 9: train}


def body_with_wheels(n):
    """The body and its wheels at their game places, in the body picture's svg units."""
    w, h = SIZE[n]
    behind, front = "", ""
    for name, r, (x, y) in WHEELS.get(n, []):
        art = wheel_art(x, h - y, r, spokes=(n == 6))
        if n == 6:
            behind += art
        else:
            front += art
    return behind + BODIES[n](w, h) + front


def ground_y(n):
    """Design y where vehicle n touches the ground (or the water line, for the boat)."""
    w, h = SIZE[n]
    bottom = REST_Y[n] - h / 2
    if n in WHEELS:
        return bottom + min(y - r for _, r, (_, y) in WHEELS[n])
    if n == 3:
        return bottom + 40
    if n == 9:
        return bottom + 2
    return bottom - 120   # the aeroplane flies high above the land


# ------------------------------------------------------------------ backdrops
def sky(gid, top, bottom):
    return ('<defs>%s</defs><rect width="%s" height="%s" fill="url(#%s)"/>'
            % (G.vgrad(gid, top, bottom), F(BG_W), F(BG_H), gid))


def cloud(cx, cy, s):
    # One path per puff: the circles and the rounded base wind opposite ways, so
    # in a single path their overlaps would cancel into sky-coloured holes.
    parts = (K.circle_d(cx, cy, 26 * s), K.circle_d(cx + 30 * s, cy - 14 * s, 30 * s),
             K.circle_d(cx + 62 * s, cy, 24 * s), K.rrect_d(cx - 10 * s, cy - 4 * s, 84 * s, 28 * s, 14 * s))
    return ('<g fill="#FFFFFF" opacity="0.92">%s</g>'
            % "".join('<path d="%s"/>' % d for d in parts))


def hills(y, colour, amp, seed):
    rng = G.Rng(seed)
    pts = ["M0 %s" % F(y)]
    x = 0
    while x < BG_W:
        nx = x + rng.uniform(120, 200)
        pts.append("Q%s %s %s %s" % (F((x + nx) / 2), F(y - amp * rng.uniform(0.6, 1.2)), F(nx), F(y)))
        x = nx
    pts.append("V%sH0Z" % F(BG_H))
    return '<path d="%s" fill="%s"/>' % ("".join(pts), colour)


def tree(x, y, s):
    return (rr(x - 6 * s, y - 40 * s, 12 * s, 40 * s, 4 * s, "#8D6E63", 3)
            + circ(x, y - 56 * s, 28 * s, K.LEAF, 3) + circ(x - 16 * s, y - 44 * s, 18 * s, K.GRASS, 3))


def house(x, y, s, wall, roof):
    return (path("M%s %sH%sV%sH%sZ" % (F(x), F(y), F(x + 80 * s), F(y - 70 * s), F(x)), wall, 3)
            + path("M%s %sL%s %sL%s %sZ" % (F(x - 8 * s), F(y - 70 * s), F(x + 40 * s), F(y - 112 * s),
                                            F(x + 88 * s), F(y - 70 * s)), roof, 3)
            + rr(x + 14 * s, y - 54 * s, 20 * s, 20 * s, 4, K.mix(K.SKY, K.WHITE, 0.4), 2.5)
            + rr(x + 48 * s, y - 40 * s, 20 * s, 40 * s, 4, "#8D6E63", 2.5))


def road(gy, lanes=True, colour="#6E6A78"):
    o = '<rect x="0" y="%s" width="%s" height="%s" fill="%s"/>' % (F(gy - 14), F(BG_W), F(BG_H - gy + 14), colour)
    o += '<rect x="0" y="%s" width="%s" height="8" fill="%s"/>' % (F(gy - 20), F(BG_W), "#B0ABBA")
    if lanes:
        for k in range(7):
            o += '<rect x="%s" y="%s" width="50" height="8" rx="4" fill="#FFF4DC"/>' % (F(20 + 90 * k), F(gy + 40))
    return o


def backdrop(n):
    gy = BG_TOP - ground_y(n)   # svg y of the ground line
    rng = G.Rng(100 + n)
    o = []
    if n == 1:    # a field with a barn
        o.append(sky("s1", "#8FD8FF", "#DDF5FF"))
        o.append('<circle cx="500" cy="70" r="40" fill="%s"/>' % K.SUNNY)
        o.append(cloud(80, 80, 1.0) + cloud(300, 60, 0.8))
        o.append(hills(gy - 70, K.mix(K.GRASS, K.WHITE, 0.3), 60, 11))
        o.append(house(420, gy - 30, 1.2, K.CHERRY, "#8D3A2A"))
        o.append('<rect x="0" y="%s" width="%s" height="%s" fill="#A8D26A"/>' % (F(gy - 30), F(BG_W), F(BG_H)))
        for k in range(9):
            o.append('<path d="M0 %sH%s" stroke="#7DB347" stroke-width="6"/>' % (F(gy + 20 + 28 * k), F(BG_W)))
        o.append('<rect x="0" y="%s" width="%s" height="30" fill="#C59A6A"/>' % (F(gy - 12), F(BG_W)))
    elif n == 2:  # the sky over the land
        o.append(sky("s2", "#4FA8F0", "#CDEBFF"))
        for k in range(6):
            o.append(cloud(rng.uniform(-20, 480), rng.uniform(40, 330), rng.uniform(0.7, 1.3)))
        o.append(hills(BG_H - 70, K.mix(K.GRASS, K.WHITE, 0.25), 40, 21))
        o.append(hills(BG_H - 30, K.GRASS, 30, 22))
    elif n == 3:  # the sea
        o.append(sky("s3", "#7FD0FF", "#E3F6FF"))
        o.append('<circle cx="90" cy="80" r="36" fill="%s"/>' % K.SUNNY)
        o.append(cloud(330, 70, 0.9))
        o.append(hills(gy - 40, K.mix(K.GRASS, K.WHITE, 0.35), 40, 31))
        o.append('<defs>%s</defs><rect x="0" y="%s" width="%s" height="%s" fill="url(#sea)"/>'
                 % (G.vgrad("sea", "#29B6F6", "#0D67B5"), F(gy - 40), F(BG_W), F(BG_H)))
        for k in range(6):
            y = gy - 30 + 40 * k
            d = "M0 %s" % F(y) + "".join("q25 -12 50 0t50 0" for _ in range(7))
            o.append('<path d="%s" fill="none" stroke="#FFFFFF" stroke-width="4" opacity="0.6"/>' % d)
    elif n in (4, 5):  # a road through the country (car), a highway with hills (truck)
        o.append(sky("s%d" % n, "#8FD8FF", "#E0F6FF"))
        o.append(cloud(60 + 180 * (n - 4), 70, 1.0) + cloud(380, 110, 0.7))
        o.append(hills(gy - 90, K.mix(K.LEAF, K.WHITE, 0.35), 90 if n == 5 else 50, 40 + n))
        o.append(hills(gy - 30, K.GRASS, 40, 50 + n))
        for k in range(4):
            o.append(tree(60 + 150 * k + 40 * (n - 4), gy - 24, 0.9))
        o.append(road(gy))
    elif n == 6:  # a park path
        o.append(sky("s6", "#9BE0FF", "#E8F8FF"))
        o.append('<circle cx="480" cy="80" r="36" fill="%s"/>' % K.SUNNY)
        o.append(hills(gy - 60, K.mix(K.GRASS, K.WHITE, 0.3), 50, 61))
        for k in range(5):
            o.append(tree(40 + 125 * k, gy - 30, 1.0 + 0.2 * (k % 2)))
        o.append('<rect x="0" y="%s" width="%s" height="%s" fill="%s"/>' % (F(gy - 30), F(BG_W), F(BG_H), K.GRASS))
        o.append(road(gy, lanes=False, colour="#D7B98E"))
        for k in range(8):
            o.append(circ(30 + 75 * k, gy + 90 + 20 * (k % 2), 7, [K.PINK, K.SUNNY, K.WHITE][k % 3], 2.5))
    elif n in (7, 8):  # a town (ambulance: with the hospital), a city street (police)
        o.append(sky("s%d" % n, "#86CFFF", "#E4F5FF"))
        o.append(cloud(90, 60, 0.9))
        cols = [K.PINK, K.SUNNY, K.GRAPE, K.ORANGE, K.SKY]
        x = -10
        k = 0
        while x < BG_W:
            bw = 90 + 30 * (k % 3)
            bh = 120 + 50 * ((k * 7 + n) % 4)
            o.append(rr(x, gy - 20 - bh, bw, bh + 10, 8, K.mix(cols[(k + n) % 5], K.WHITE, 0.35), 3.5))
            for r in range(int(bh // 40)):
                for c in range(int(bw // 36)):
                    o.append(rr(x + 12 + 34 * c, gy - bh + 10 + 38 * r, 20, 22, 4, K.mix(K.SKY, K.WHITE, 0.5), 2.5))
            x += bw + 6
            k += 1
        if n == 7:
            o.append(rr(20, gy - 250, 130, 230, 10, K.WHITE, 4))
            o.append(path("M70 %sh30v26h26v30h-26v26h-30v-26h-26v-30h26Z" % F(gy - 235), K.CHERRY, 3.5))
        o.append(road(gy))
    elif n == 9:  # countryside with the railway
        o.append(sky("s9", "#8FD8FF", "#E4F7FF"))
        o.append(cloud(100, 70, 1.0) + cloud(400, 50, 0.8))
        o.append(hills(gy - 110, K.mix(K.LEAF, K.WHITE, 0.3), 80, 91))
        o.append(hills(gy - 40, K.GRASS, 40, 92))
        for k in range(3):
            o.append(tree(90 + 200 * k, gy - 40, 0.8))
        o.append('<rect x="0" y="%s" width="%s" height="%s" fill="#A8D26A"/>' % (F(gy - 20), F(BG_W), F(BG_H)))
        o.append('<rect x="0" y="%s" width="%s" height="26" fill="#B59A7A"/>' % (F(gy - 2), F(BG_W)))
        for k in range(20):
            o.append(rr(6 + 30 * k, gy + 2, 16, 20, 3, "#7B5A3C", 0))
        o.append('<rect x="0" y="%s" width="%s" height="6" fill="#8A8A99"/>' % (F(gy - 2), F(BG_W)))
    clip = K.rrect_d(0, 0, BG_W, BG_H, 26)
    cid = ids()
    body = ('<clipPath id="%s"><path d="%s"/></clipPath><g clip-path="url(#%s)">%s</g>'
            % (cid, clip, cid, "".join(o)))
    save("Veh%d_Bg" % n, BG_W, BG_H, body)


def panel():
    d = K.rrect_d(3, 3, PANEL_W - 6, PANEL_H - 6, 34)
    save("Veh_Com_Bg_Scr", PANEL_W, PANEL_H, path(d, K.CREAM, 6))


def glow():
    gid = "glow"
    defs = ('<radialGradient id="%s" cx="0.5" cy="0.5" r="0.5">'
            '<stop offset="0" stop-color="#FFFFFF" stop-opacity="1"/>'
            '<stop offset="0.45" stop-color="#FFF3B0" stop-opacity="0.85"/>'
            '<stop offset="1" stop-color="#FFE082" stop-opacity="0"/></radialGradient>' % gid)
    rays = []
    cx, cy = PANEL_W / 2, PANEL_H / 2
    for k in range(16):
        a0 = 2 * math.pi * k / 16
        a1 = a0 + math.pi / 28
        r = 420
        rays.append("M%s %sL%s %sL%s %sZ" % (F(cx), F(cy), F(cx + r * math.cos(a0)), F(cy + r * math.sin(a0)),
                                             F(cx + r * math.cos(a1)), F(cy + r * math.sin(a1))))
    body = ('<path d="%s" fill="#FFFFFF" opacity="0.35"/>'
            '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="url(#%s)"/>'
            % ("".join(rays), F(cx), F(cy), F(PANEL_W / 2), F(PANEL_H / 2), gid))
    cid = ids()
    save("Veh_Effect", PANEL_W, PANEL_H, '<clipPath id="%s"><path d="%s"/></clipPath><g clip-path="url(#%s)">%s</g>'
         % (cid, K.rrect_d(0, 0, PANEL_W, PANEL_H, 34), cid, body), defs)


def icon(n, selected):
    """The vehicle with its wheels, fitted into the button's face (137 x 120)."""
    w, h = SIZE[n]
    lo_x, hi_x, lo_y, hi_y = 0, w, 0, h
    for _, r, (x, y) in WHEELS.get(n, []):
        lo_x, hi_x = min(lo_x, x - r), max(hi_x, x + r)
        hi_y = max(hi_y, h - y + r)
    bw, bh = hi_x - lo_x, hi_y - lo_y
    iw, ih = 137, 120
    k = min(108 / bw, 84 / bh)
    tx = iw / 2 - k * (lo_x + bw / 2)
    ty = ih / 2 - 4 - k * (lo_y + bh / 2)
    art = '<g transform="translate(%s %s) scale(%s)">%s</g>' % (F(tx), F(ty), F(k), body_with_wheels(n))
    back = ""
    if selected:  # a bright spot behind the chosen vehicle
        back = ('<ellipse cx="%s" cy="%s" rx="60" ry="48" fill="#FFFFFF" opacity="0.55"/>'
                % (F(iw / 2), F(ih / 2 - 4)))
        art = '<g transform="translate(%s %s) scale(1.08) translate(%s %s)">%s</g>' % (
            F(iw / 2), F(ih / 2 - 4), F(-iw / 2), F(-(ih / 2 - 4)), art)
    save("Veh_Btn%d_%d" % (n, 2 if selected else 1), iw, ih, back + art)


for n in range(1, 10):
    w, h = SIZE[n]
    save("Veh%d_Part1" % n, w, h, BODIES[n](w, h))
    backdrop(n)
    icon(n, False)
    icon(n, True)
for n, parts in sorted(WHEELS.items()):
    for name, r, _ in parts:
        wheel_picture(name, r)
panel()
glow()
