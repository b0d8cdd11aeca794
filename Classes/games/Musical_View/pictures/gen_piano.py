"""The piano: its two case halves, eight white keys and the black key (up and
down), and the six buttons on the case (five songs and the music toggle).
The keyboard stands on its side: key 1 (C) at the top, key backs to the right
under the case, where the black keys sit."""
import svgkit as K
import music_kit as M

F = K.f
OUT = M.out_dir()
ids = K.Ids("p")

# White keys 200 x 92 (their spacing is the height less one unit); black keys
# 110 x 54. Keys fill their pictures, so the hit box is the key.
WK, HK = 200, 92
BW, BH = 110, 54
CASE = "#E8455A"


def white_key(k, down):
    colour = M.RAINBOW[k - 1]
    face = K.mix(K.WHITE, "#C9D6F0", 0.55) if down else K.WHITE
    d = K.rrect_d(2, 2, WK - 4, HK - 4, 12)
    body = ('<clipPath id="c%d"><path d="%s"/></clipPath>' % (k, d) +
            M.path(d, face, None) +
            '<g clip-path="url(#c%d)">' % k +
            # the coloured front edge (left end) the child aims at
            '<rect x="0" y="0" width="34" height="%d" fill="%s"/>' % (HK, K.darker(colour, 0.15) if down else colour) +
            ('<rect x="0" y="0" width="%d" height="10" fill="#000" fill-opacity="0.10"/>' % WK if down else
             '<rect x="0" y="%d" width="%d" height="12" fill="#000" fill-opacity="0.08"/>' % (HK - 12, WK)) +
            '<ellipse cx="110" cy="22" rx="70" ry="9" fill="#FFF" fill-opacity="%s"/>' % ("0.2" if down else "0.6") +
            '</g>' + M.path(d, "none", K.PLUM, 4))
    M.save(OUT, "Pianokey_%d_%d" % (k, 2 if down else 1), WK, HK, body)


for k in range(1, 9):
    white_key(k, False)
    white_key(k, True)

for down in (False, True):
    d = K.rrect_d(2, 2, BW - 4, BH - 4, 10)
    top = "#5A3A6E" if down else "#2B1836"
    body = (M.path(d, top, K.PLUM, 3) +
            '<rect x="14" y="10" width="%d" height="9" rx="4.5" fill="#FFF" fill-opacity="%s"/>'
            % (BW - 40, "0.25" if down else "0.35"))
    M.save(OUT, "Pianokey_0_%d" % (2 if down else 1), BW, BH, body)

# Case, left half (behind the keys): 270 x 790 centred (224.21, 534.3); the keys
# (x 145..345, y 162..891) sit in its dark well.
LW, LH = 270, 790
d = K.rrect_d(4, 4, LW - 8, LH - 16, 34)
well = K.rrect_d(50, 32, 212, 742, 14)
body = ('<g filter="url(#shadow)">' + K.blob(ids, d, CASE, (4, 4, LW - 8, LH - 16)) + '</g>' +
        M.path(well, "#4A2A3A", K.PLUM, 4))
M.save(OUT, "piano2", LW, LH, body)

# Case, right half (on top of the key backs): 200 x 800 centred (443.71, 538.15),
# a cream panel for the six round buttons (x 355..436), a speaker beside it,
# a music stand on top.
RW, RH = 200, 800
d = K.rrect_d(3, 4, RW - 9, RH - 16, 30)
panel = K.rrect_d(8, 268, 106, 362, 26)
stand = K.rrect_d(30, 40, 140, 150, 16)
lines = "".join('<rect x="48" y="%d" width="104" height="5" rx="2.5" fill="%s"/>'
                % (70 + 22 * i, K.PLUM) for i in range(5))
notes = (M.path(M.eighth_note_d(58, 62, 38), K.PLUM, None) +
         M.path(M.eighth_note_d(104, 82, 34), K.PLUM, None))
speaker = "".join('<circle cx="%d" cy="%d" r="7" fill="%s" fill-opacity="0.45"/>'
                  % (142 + 24 * (i % 2), 330 + 30 * (i // 2), K.PLUM) for i in range(20))
body = ('<g filter="url(#shadow)">' + K.blob(ids, d, CASE, (3, 4, RW - 9, RH - 16)) + '</g>' +
        K.blob(ids, stand, K.CREAM, (30, 40, 140, 150), stroke=4) + lines + notes +
        K.blob(ids, panel, K.CREAM, (8, 268, 106, 362), stroke=4) + speaker)
M.save(OUT, "piano1", RW, RH, body)

# Buttons 56 x 56: "_2" bright (ready or playing), "_1" pressed in and dim
# (a song released, or the music switched off: then the note is crossed out).
S = 56
COLOURS = [K.SKY, K.GRASS, K.SUNNY, K.ORANGE, K.GRAPE, K.PINK]
for n in range(1, 7):
    for state in (1, 2):
        c = COLOURS[n - 1] if state == 2 else K.mix(COLOURS[n - 1], "#8A8A8A", 0.55)
        disc = K.blob(ids, K.circle_d(S / 2, S / 2, S / 2 - 3), c, (3, 3, S - 6, S - 6), stroke=3,
                      highlight=state == 2)
        if n <= 5:
            mark = K.label(str(n), S / 2, S / 2 + 12, 34, fill=K.WHITE, stroke_w=3)
        else:
            mark = M.path(M.eighth_note_d(13, 6, 30), K.WHITE, K.PLUM, 2.5)
            if state == 1:
                mark += ('<path d="M12 12L44 44" stroke="%s" stroke-width="9" stroke-linecap="round"/>'
                         '<path d="M12 12L44 44" stroke="%s" stroke-width="5" stroke-linecap="round"/>'
                         % (K.PLUM, K.CHERRY))
        M.save(OUT, "Piano_music%d_%d" % (n, state), S, S, disc + mark)
