"""Pictures of the maths game: the chalk board with its two trays, the line
above the answers, the result box and its question cover, plus and equals,
and the answer button in three states with its shadow.

Sizes follow the scene's positions (design units, y up): the board at
(320, 721) reaches from just above the line (y 355) to under the top bar;
the trays at x 175 and 470, y 770 are 292 x 354 and leave 3 units between
them; the answer buttons sit 310 apart across and 156 apart down, so they
stay under 156 high; the result box at (539, 478) ends inside the window's
right edge (x 628)."""
import svgkit as K
import games_kit as G

F = K.f
OUT = G.out_dir()
ids = K.Ids("mv")

CHALK_BOARD = "#2F6B5A"
CHALK_LINE = "#E8F5EC"
WOOD = "#C98A4B"


def save(name, w, h, body, defs=""):
    K.write(OUT, name, K.doc(w, h, body, defs))


# ---- the board: a wooden frame round a green chalk board
BW, BH = 624, 724
frame = K.rrect_d(4, 4, BW - 8, BH - 8, 30)
inner = K.rrect_d(26, 26, BW - 52, BH - 52, 18)
smudges = []
rng = G.Rng(20)
for _ in range(26):
    x, y = rng.uniform(50, BW - 50), rng.uniform(50, BH - 50)
    rx, ry = rng.uniform(20, 60), rng.uniform(6, 16)
    smudges.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#FFFFFF" fill-opacity="0.045"/>'
                   % (F(x), F(y), F(rx), F(ry)))
board = K.blob(ids, frame, WOOD, (4, 4, BW - 8, BH - 8), stroke=6, shade=False)
board += ('<path d="%s" fill="%s" stroke="%s" stroke-width="4"/>' % (inner, CHALK_BOARD, K.PLUM) +
          "".join(smudges) +
          '<path d="%s" fill="none" stroke="#000" stroke-opacity="0.18" stroke-width="10" '
          'transform="translate(0 4)"/>' % K.rrect_d(30, 30, BW - 60, BH - 64, 16))
save("Math_View_Bg", BW, BH, board)

# ---- the line between the sum and the answers: a chalk tray ledge
LW, LH = 600, 26
ledge = K.rrect_d(3, 3, LW - 6, LH - 8, 9)
line = K.blob(ids, ledge, K.darker(WOOD, 0.15), (3, 3, LW - 6, LH - 8), stroke=3, shadow=False)
for i, (x, c) in enumerate([(120, K.WHITE), (160, K.SUNNY), (470, K.PINK)]):
    line += ('<rect x="%s" y="2" width="30" height="9" rx="4" fill="%s" stroke="%s" stroke-width="2"/>'
             % (F(x), c, K.PLUM))
save("Activity_Line", LW, LH, line)

# ---- a tray the counters stand on: a cream plate with a dotted inner edge
TW, TH = 292, 354
plate = K.rrect_d(8, 6, TW - 16, TH - 18, 28)
plate_in = K.rrect_d(22, 20, TW - 44, TH - 46, 18)
tray = K.blob(ids, plate, K.CREAM, (8, 6, TW - 16, TH - 18), stroke=5, shadow=True, shade=False,
              extra='<path d="%s" fill="none" stroke="%s" stroke-opacity="0.55" stroke-width="4" '
                    'stroke-dasharray="2 12" stroke-linecap="round"/>' % (plate_in, K.ORANGE))
save("Math_View_Put", TW, TH, tray)

# ---- the result box: a dashed chalk square the result is written into
RW, RH = 170, 196
box = K.rrect_d(8, 8, RW - 16, RH - 16, 22)
save("Math_ViewBox", RW, RH,
     '<path d="%s" fill="#FFFFFF" fill-opacity="0.10" stroke="%s" stroke-width="7" stroke-dasharray="22 12" '
     'stroke-linecap="round"/>' % (box, CHALK_LINE))

# ---- signs: plus, equals, and the "?" card over the hidden result
SW = 96
bar = 26
c, h, lo, hi = SW / 2, bar / 2, 10, SW - 10
plus = K.poly_d([(c - h, lo), (c + h, lo), (c + h, c - h), (hi, c - h), (hi, c + h), (c + h, c + h),
                 (c + h, hi), (c - h, hi), (c - h, c + h), (lo, c + h), (lo, c - h), (c - h, c - h)])
save("Math_Sign1", SW, SW + 6,
     '<g filter="url(#shadow-s)"><path d="%s" fill="%s" stroke="%s" stroke-width="5" stroke-linejoin="round"/></g>'
     % (plus, K.WHITE, K.PLUM))
EW, EH = 96, 78
eq = (K.rrect_d(8, 12, EW - 16, 22, 10) + K.rrect_d(8, EH - 34 - 6, EW - 16, 22, 10))
save("Math_Sign2", EW, EH,
     '<g filter="url(#shadow-s)"><path d="%s" fill="%s" stroke="%s" stroke-width="5"/></g>' % (eq, K.WHITE, K.PLUM))
QW, QH = 158, 184
card = K.rrect_d(8, 6, QW - 16, QH - 20, 24)
q = K.blob(ids, card, K.SUNNY, (8, 6, QW - 16, QH - 20), stroke=5, shadow=True)
q += K.label("?", QW / 2, QH / 2 + 38, 120, fill=K.WHITE, stroke=K.PLUM, stroke_w=7)
save("Math_Sign3", QW, QH, q)

# ---- answer buttons: untried (sunny), right (grass) and wrong (cherry); white number on top
BTW, BTH = 252, 138
pill = K.rrect_d(6, 6, BTW - 12, BTH - 12, 34)
rim = K.rrect_d(18, 16, BTW - 36, BTH - 34, 26)
for name, fill in (("Math_Opt_Btn", K.SUNNY), ("Math_Right_Btn", K.GRASS), ("Math_Worng_Btn", K.CHERRY)):
    extra = '<path d="%s" fill="none" stroke="#FFFFFF" stroke-opacity="0.6" stroke-width="4"/>' % rim
    save(name, BTW, BTH, K.blob(ids, pill, fill, (6, 6, BTW - 12, BTH - 12), stroke=5, extra=extra))

# the shadow under a button: same centre, shape 9 units lower, blurred
SHW, SHH = BTW + 24, BTH + 34
K.write(OUT, "Math_Btn_s",
        G.shadow_shape(K.rrect_d(12 + 6, 17 + 6 + 9, BTW - 12, BTH - 12, 34), SHW, SHH, blur=5, opacity=0.32))
