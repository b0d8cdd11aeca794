"""Pictures of the alphabet board: the display panel above the letter list
and the case button in its two states (capitals, small letters). The object
pictures are in the shared group (the maths game counts with them)."""
import svgkit as K
import games_kit as G

OUT = G.out_dir()
ids = K.Ids("a")

# Display panel: centred at (326.83, 814.61), over the list's top (y 650) up
# to the top bar (y 976): 584 x 304 leaves a little of the screen around it.
PW, PH = 596, 316
pad = 6
w, h = PW - 2 * pad, PH - 2 * pad - 6
board = K.rrect_d(pad, pad, w, h, 34)
inner = K.rrect_d(pad + 16, pad + 16, w - 32, h - 32, 24)
defs = G.vgrad("pg", "#FFFFFF", K.CREAM)
dots = "".join('<circle cx="%d" cy="%d" r="%d" fill="%s" fill-opacity="0.35"/>' % (x, y, r, c)
               for x, y, r, c in [(60, 64, 9, K.SKY), (540, 262, 11, K.PINK), (300, 40, 6, K.SUNNY),
                                  (70, 250, 7, K.GRASS), (520, 60, 6, K.GRAPE), (250, 272, 8, K.ORANGE)])
body = K.blob(ids, board, K.lighter(K.SKY, 0.35), (pad, pad, w, h), stroke=6, shadow=True)
body += '<path d="%s" fill="url(#pg)" stroke="%s" stroke-width="4"/>' % (inner, K.lighter(K.DEEP_SKY, 0.2))
body += dots
K.write(OUT, "Alphabet_Screen", K.doc(PW, PH, body, defs))

# Case button: 84 x 78 (its right edge clear of the casing at x 615), the case it shows written on it.
BW, BH = 84, 78


def case_button(name, text, fill):
    sw = 4
    d = K.rrect_d(sw / 2, sw / 2, BW - sw, BH - sw - 6, 20)
    lip = K.rrect_d(sw / 2, BH * 0.5, BW - sw, BH * 0.5 - sw / 2 - 6, 22)
    extra = '<path d="%s" fill="%s"/>' % (lip, K.darker(fill, 0.15))
    face = K.rrect_d(sw / 2 + 2, sw / 2, BW - sw - 4, BH - sw - 16, 20)
    extra += '<path d="%s" fill="%s"/>' % (face, fill)
    art = K.blob(ids, d, fill, (0, 0, BW, BH - 6), stroke=sw, extra=extra, shadow=True)
    art += K.label(text, BW / 2, 50, 34, fill=K.WHITE, stroke=K.PLUM, stroke_w=5)
    K.write(OUT, name, K.doc(BW, BH, art))


case_button("Case_btn1", "ABC", K.ORANGE)
case_button("Case_btn2", "abc", K.GRAPE)
