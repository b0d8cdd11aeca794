"""Pictures of the drawing board: board, white card, ten colouring pages,
the pencil stand (back and front), 12 pencils with glow and shadow, the
buttons and the brush dab."""
import math

import svgkit as K
import games_kit as G

F = K.f
OUT = G.out_dir()
ids = K.Ids("d")


def save(name, w, h, body, defs=""):
    K.write(OUT, name, K.doc(w, h, body, defs))


# Pencil colours, in pencil order (the game paints with the same table).
PENCILS = [(212, 29, 21), (171, 65, 162), (47, 172, 234), (217, 91, 26), (243, 67, 143), (237, 164, 1),
           (249, 152, 103), (79, 157, 56), (37, 206, 138), (54, 54, 54), (114, 1, 181), (134, 51, 5)]

# ---- board and drawing card
BW, BH = 600, 670          # board centre (323.41, 623): top edge at world 958
save("color_borad", BW, BH,
     K.blob(ids, K.rrect_d(3, 3, BW - 6, BH - 6, K.RADIUS_BUTTON), K.ORANGE, (0, 0, BW, BH), stroke=6,
            extra='<path d="%s" fill="none" stroke="#FFF" stroke-opacity="0.4" stroke-width="4"/>'
                  % K.rrect_d(12, 12, BW - 24, BH - 24, K.RADIUS_BUTTON - 8)))

# The card is larger than the page (493 x 600), so stamps at the page's
# edge (they are about 24 wide) still land on white.
DW, DH = 522, 628
save("Color_Draw", DW, DH,
     '<path d="%s" fill="#000" fill-opacity="0.18" transform="translate(0 4)"/>' % K.rrect_d(2, 2, DW - 4, DH - 4, K.RADIUS_CARD) +
     '<path d="%s" fill="#FFFFFF" stroke="%s" stroke-width="4"/>' % (K.rrect_d(2, 2, DW - 4, DH - 6, K.RADIUS_CARD), K.PLUM))

# ---- colouring pages: black outlines only, everything else transparent
PW, PH = 493, 600
INK = "#1A1A1A"


def page(n, shapes):
    body = ('<g fill="none" stroke="%s" stroke-width="7" stroke-linejoin="round" stroke-linecap="round">%s</g>'
            % (INK, "".join(shapes)))
    save("Color_Page_%d" % n, PW, PH, body)


def p(d):
    return '<path d="%s"/>' % d


def c(x, y, r):
    return '<circle cx="%s" cy="%s" r="%s"/>' % (F(x), F(y), F(r))


def e(x, y, rx, ry, rot=0):
    return ('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" transform="rotate(%s %s %s)"/>'
            % (F(x), F(y), F(rx), F(ry), F(rot), F(x), F(y)))


def dot(x, y, r=6):
    return '<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="none"/>' % (F(x), F(y), F(r), INK)


def scallop(cx, cy, rx, ry, n, bump):
    """Closed cloud-like outline: n bumps around an ellipse."""
    pts = [(cx + rx * math.cos(2 * math.pi * k / n - math.pi / 2), cy + ry * math.sin(2 * math.pi * k / n - math.pi / 2))
           for k in range(n)]
    d = "M%s %s" % (F(pts[0][0]), F(pts[0][1]))
    for k in range(n):
        x1, y1 = pts[(k + 1) % n]
        d += "A%s %s 0 0 1 %s %s" % (F(bump), F(bump), F(x1), F(y1))
    return d + "Z"


ground = p("M20 560H473")

# 1 fish
page(1, [
    p("M60 300C110 190 290 170 350 300C290 430 110 410 60 300Z"),
    p("M350 300L450 220C430 270 430 330 450 380Z"),
    p("M190 205C215 160 270 160 290 215"),
    p("M200 390C220 430 260 430 270 392"),
    c(125, 285, 18), dot(129, 282, 7),
    p("M185 250C215 280 215 320 185 350"), p("M235 250C265 280 265 320 235 350"),
    p("M92 320C102 330 114 332 124 328"),
    c(395, 150, 20), c(365, 105, 13), c(330, 75, 9),
    p("M40 560C40 520 70 500 60 460"), p("M80 560C80 530 104 510 96 480"), ground])

# 2 house
page(2, [
    p("M110 290V530H383V290"), p("M80 300L246 130L413 300Z"),
    p("M320 200V120H360V240"),
    p("M210 530V410C210 390 282 390 282 410V530"), c(268, 470, 5),
    p("M135 330H195V390H135Z"), p("M165 330V390M135 360H195"),
    p("M298 330H358V390H298Z"), p("M328 330V390M298 360H358"),
    c(246, 235, 26),
    p("M20 530H473"), p("M40 530V490L60 470L80 490V530"), p("M420 530V490L440 470L460 490V530")])

# 3 cat
page(3, [
    e(246, 420, 130, 120),
    p("M150 230L140 100L215 155"), p("M342 230L352 100L277 155"),
    c(246, 230, 110),
    e(205, 215, 16, 22), e(287, 215, 16, 22), dot(209, 210, 6), dot(291, 210, 6),
    p("M234 258L258 258L246 272Z"),
    p("M246 272C240 290 222 294 212 284M246 272C252 290 270 294 280 284"),
    p("M200 262L130 250M200 272L132 282M292 262L362 250M292 272L360 282"),
    e(196, 520, 40, 26), e(296, 520, 40, 26),
    p("M372 440C440 420 450 330 410 300"), ground])

# 4 car
page(4, [
    p("M50 420V350C50 330 62 318 84 316L150 310L190 230C196 218 206 212 220 212H330C344 212 354 218 362 230"
      "L410 312L426 316C440 320 446 332 446 350V420Z"),
    p("M204 300L226 240H290V300Z"), p("M310 300V240H334L366 300Z"),
    c(145, 425, 52), c(145, 425, 20), c(350, 425, 52), c(350, 425, 20),
    p("M60 350H90"), p("M420 350H440"), p("M240 330H270"),
    p("M20 480H473")])

# 5 flower
page(5, [
    p(scallop(246, 210, 112, 112, 8, 46)), c(246, 210, 56), dot(228, 200, 6), dot(264, 200, 6),
    p("M224 228C236 242 256 242 268 228"),
    p("M246 322V520"),
    p("M246 440C200 380 140 400 130 430C170 450 220 450 246 440Z"),
    p("M246 400C290 340 350 360 362 390C322 410 272 412 246 400Z"),
    p("M170 520H322L306 585H186Z")])

# 6 sun
rays = []
for k in range(12):
    a = math.radians(k * 30)
    ca, sa = math.cos(a), math.sin(a)
    x0, y0 = 246 + 150 * ca, 290 + 150 * sa
    tip = (246 + 220 * ca, 290 + 220 * sa)
    side = (-sa * 26, ca * 26)
    rays.append(p("M%s %sL%s %sL%s %sZ" % (F(x0 + side[0]), F(y0 + side[1]), F(tip[0]), F(tip[1]),
                                            F(x0 - side[0]), F(y0 - side[1]))))
page(6, rays + [
    c(246, 290, 125),
    e(205, 265, 14, 20), e(287, 265, 14, 20), dot(208, 260, 5), dot(290, 260, 5),
    p("M190 320C220 360 272 360 302 320"),
    e(175, 315, 18, 11), e(317, 315, 18, 11)])

# 7 butterfly
page(7, [
    p("M236 250C200 130 80 80 60 160C46 220 110 270 236 280Z"),
    p("M256 250C292 130 412 80 432 160C446 220 382 270 256 280Z"),
    p("M236 300C160 300 100 360 130 420C160 470 220 420 240 330Z"),
    p("M256 300C332 300 392 360 362 420C332 470 272 420 252 330Z"),
    e(246, 310, 22, 110),
    p("M236 206C226 160 200 130 180 120"), p("M256 206C266 160 292 130 312 120"),
    c(176, 116, 9), c(316, 116, 9),
    c(140, 180, 28), c(352, 180, 28), c(170, 380, 20), c(322, 380, 20), ground])

# 8 rocket
page(8, [
    p("M246 60C320 120 330 250 316 420H176C162 250 172 120 246 60Z"),
    c(246, 220, 40), c(246, 220, 24),
    p("M180 330L120 420L176 420Z"), p("M312 330L372 420L316 420Z"),
    p("M196 420L206 470H286L296 420"),
    p("M206 470C206 520 230 540 246 570C262 540 286 520 286 470"),
    p("M186 140H306"),
    p("M80 120L88 140L108 146L88 152L80 172L72 152L52 146L72 140Z"),
    p("M410 230L416 246L432 250L416 256L410 272L404 256L388 250L404 246Z"),
    c(420, 90, 12), c(80, 300, 10)])

# 9 apple tree
apples = [c(x, y, 20) for x, y in [(170, 200), (290, 170), (330, 280), (200, 300), (250, 240), (390, 210)]]
page(9, [
    p("M216 560V380C216 360 206 350 190 340M276 560V380C276 360 290 350 306 340M216 560H276"),
    p(scallop(246, 230, 190, 140, 14, 52)),
] + apples + [p("M20 560H473"), c(400, 540, 16), p("M400 524L404 510")])

# 10 duck
page(10, [
    p("M100 380C100 310 170 290 230 320C250 280 250 250 246 230"
      "C240 170 280 130 330 140C380 150 400 200 380 240C370 262 350 270 330 290"
      "C380 300 420 330 420 380C420 450 350 480 260 480C170 480 100 450 100 380Z"),
    p("M384 190L450 200L440 222L382 228"),
    c(330, 190, 12), dot(333, 188, 6),
    p("M170 370C220 340 290 350 310 400C260 430 200 420 170 370Z"),
    p("M40 520C70 500 100 540 130 520C160 500 190 540 220 520C250 500 280 540 310 520C340 500 370 540 400 520"
      "C420 507 440 510 455 520"),
    p("M60 570C90 550 120 590 150 570C180 550 210 590 240 570C270 550 300 590 330 570C360 550 390 590 420 570")])

# ---- pencils (64 x 250: they stand at y 148 with the stand front hiding
# their bottom; at y -148 they are fully below the screen)
PCW, PCH = 64, 250
wood = "#F6D19A"
for n, (r, g, b) in enumerate(PENCILS, 1):
    col = "#%02X%02X%02X" % (r, g, b)
    x0, x1 = 6, PCW - 6
    cone_top, cone_base = 8, 78
    body = K.rrect_d(x0, cone_base - 4, x1 - x0, PCH - cone_base + 10, 6)
    stripes = ('<rect x="%s" y="%s" width="14" height="%s" fill="#FFF" fill-opacity="0.3"/>'
               '<rect x="%s" y="%s" width="12" height="%s" fill="#000" fill-opacity="0.14"/>'
               % (F(x0 + 8), F(cone_base), F(PCH), F(x1 - 14), F(cone_base), F(PCH)))
    parts = [K.blob(ids, body, col, (x0, cone_base, x1 - x0, PCH - cone_base), stroke=4, highlight=False, extra=stripes)]
    cone = "M%s %sL%s %sL%s %sQ%s %s %s %sQ%s %s %s %sZ" % (
        F(x0), F(cone_base), F(PCW / 2), F(cone_top), F(x1), F(cone_base),
        F(x1 - 9), F(cone_base - 8), F(PCW / 2 + 9), F(cone_base), F(PCW / 2), F(cone_base - 8), F(x0), F(cone_base))
    parts.append('<path d="%s" fill="%s"/>' % (cone, wood))
    # coloured lead at the tip (the top third of the cone)
    t = 0.34
    lx0 = PCW / 2 - (PCW / 2 - x0) * t
    lx1 = PCW / 2 + (x1 - PCW / 2) * t
    ly = cone_top + (cone_base - cone_top) * t
    parts.append('<path d="M%s %sL%s %sL%s %sQ%s %s %s %sZ" fill="%s"/>'
                 % (F(lx0), F(ly), F(PCW / 2), F(cone_top), F(lx1), F(ly), F(PCW / 2), F(ly + 4), F(lx0), F(ly), col))
    parts.append('<path d="%s" fill="none" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (cone, K.PLUM))
    parts.append('<path d="M%s %sQ%s %s %s %s" fill="none" stroke="%s" stroke-width="3"/>'
                 % (F(lx0), F(ly), F(PCW / 2), F(ly + 4), F(lx1), F(ly), K.PLUM))
    parts.append('<ellipse cx="%s" cy="%s" rx="4" ry="16" fill="#FFF" fill-opacity="0.5"/>' % (F(x0 + 15), F(cone_base + 40)))
    save("Color_Pencil%d" % n, PCW, PCH, "".join(parts))

GW, GH = 124, 310
save("Color_Pencil_glow", GW, GH,
     '<path d="%s" fill="%s" filter="url(#gl)"/>' % (K.rrect_d(22, 20, GW - 44, GH - 40, 30), K.SUNNY) +
     '<path d="%s" fill="#FFFFFF" fill-opacity="0.8" filter="url(#gl2)"/>' % K.rrect_d(36, 34, GW - 72, GH - 68, 20),
     G.soft_shadow_filter("gl", 8, 0, 0, GW, GH) + G.soft_shadow_filter("gl2", 5, 0, 0, GW, GH))
SHW, SHH = 84, 120
save("Color_Pencil_shadow", SHW, SHH,
     '<rect x="4" y="0" width="%s" height="%s" rx="20" fill="url(#ps)"/>' % (F(SHW - 8), F(SHH)),
     '<linearGradient id="ps" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#000" stop-opacity="0"/>'
     '<stop offset="0.35" stop-color="#000" stop-opacity="0.35"/><stop offset="1" stop-color="#000" stop-opacity="0.35"/>'
     '</linearGradient>')

# ---- stand: 640 x 170 at (320, 66), i.e. world y -19..151 (y = 151 - world)
STW, STH = 640, 170
FRONT_TOP = 151 - 112        # the front hides the pencils below world y 112
BACK_TOP = 151 - 140
back = K.rrect_d(26, BACK_TOP, STW - 52, STH - BACK_TOP + 30, 22)
save("Color_stand", STW, STH,
     K.blob(ids, back, K.darker(K.DEEP_SKY, 0.35), (26, BACK_TOP, STW - 52, STH - BACK_TOP), stroke=6,
            highlight=False, shade=False))
front = K.rrect_d(6, FRONT_TOP, STW - 12, STH - FRONT_TOP + 30, 26)
rim = K.rrect_d(6, FRONT_TOP, STW - 12, 22, 11)
stars = "".join('<path d="%s" fill="#FFF" fill-opacity="0.5"/>' % K.star_d(x, 104, 12, 5.5)
                for x in (200, 320, 440))
save("Color_stand2", STW, STH,
     K.blob(ids, front, K.SKY, (6, FRONT_TOP, STW - 12, STH - FRONT_TOP), stroke=6,
            extra='<path d="%s" fill="#FFF" fill-opacity="0.35"/>' % rim) +
     '<path d="%s" fill="none" stroke="%s" stroke-width="6"/>' % (front, K.PLUM) + stars)

# ---- buttons
def round_btn(name, d, fill, icon):
    save(name, d, d, K.blob(ids, K.circle_d(d / 2, d / 2, d / 2 - 2), fill, (0, 0, d, d), stroke=4) + icon)


def arrow(d, right):
    m = d / 2
    a = ("M%s %sL%s %sL%s %s" % (F(m - 8), F(m - 18), F(m + 10), F(m), F(m - 8), F(m + 18)) if right else
         "M%s %sL%s %sL%s %s" % (F(m + 8), F(m - 18), F(m - 10), F(m), F(m + 8), F(m + 18)))
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="17" stroke-linecap="round" stroke-linejoin="round"/>'
            '<path d="%s" fill="none" stroke="#FFF" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>'
            % (a, K.PLUM, a))


round_btn("color_next", 80, K.SUNNY, arrow(80, True))
round_btn("color_pevt", 80, K.SUNNY, arrow(80, False))

# Delete: a white bin.
bin_icon = ('<g fill="#FFF" stroke="%s" stroke-width="3.5" stroke-linejoin="round">'
            '<path d="M28 34H60L56 68C56 71 54 72 51 72H37C34 72 32 71 32 68Z"/>'
            '<rect x="24" y="25" width="40" height="9" rx="4"/><rect x="38" y="19" width="12" height="7" rx="3"/></g>'
            '<path d="M39 42V63M49 42V63" stroke="%s" stroke-width="3.5" stroke-linecap="round"/>' % (K.PLUM, K.PLUM))
round_btn("Color_delete_button", 88, K.CHERRY, bin_icon)

# Next page: a page with a turned corner and an arrow.
page_icon = ('<path d="M24 18H52L64 30V70H24Z" fill="#FFF" stroke="%s" stroke-width="3.5" stroke-linejoin="round"/>'
             '<path d="M52 18V30H64" fill="none" stroke="%s" stroke-width="3.5" stroke-linejoin="round"/>'
             % (K.PLUM, K.PLUM) +
             '<path d="M34 52H54M47 44L55 52L47 60" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round"'
             ' stroke-linejoin="round"/>' % K.DEEP_SKY)
round_btn("Color_Page_next", 88, K.GRASS, page_icon)

# ---- brush dab: soft white round, tinted by the pencil colour in the game
BR = 24
save("Color_Brush_Size_1", BR, BR, '<circle cx="12" cy="12" r="12" fill="url(#br)"/>',
     '<radialGradient id="br" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#FFF" stop-opacity="1"/>'
     '<stop offset="0.55" stop-color="#FFF" stop-opacity="1"/><stop offset="1" stop-color="#FFF" stop-opacity="0"/>'
     '</radialGradient>')
