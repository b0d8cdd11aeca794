"""Thirteen flying music notes (the trumpet blows them out of its bell):
eighth notes, beamed pairs and quarter notes in the palette's colours. The
anchor is near the bottom (the note head)."""
import svgkit as K
import music_kit as M

F = K.f
OUT = M.out_dir()
COLOURS = [K.CHERRY, K.ORANGE, K.SUNNY, K.GRASS, K.SKY, K.GRAPE, K.PINK,
           "#2EC4B6", K.DEEP_SKY, K.MAGENTA, "#5C7CFA", K.LEAF, "#FF7F50"]
W, H = 80, 96


def head(cx, cy):
    return K.ellipse_d(cx, cy, 15, 11)


for n in range(1, 14):
    c = COLOURS[n - 1]
    kind = n % 3
    if kind == 1:      # eighth note
        d = M.eighth_note_d(10, 3, 62)   # head clear of the bottom edge
        body = M.path(d, c, K.PLUM, 4)
    elif kind == 2:    # beamed pair
        body = ('<g stroke="%s" stroke-width="4" stroke-linejoin="round">' % K.PLUM +
                '<path d="M30 76L30 18L68 10L68 68" fill="none" stroke-width="14"/>'
                '<path d="M30 76L30 18L68 10L68 68" fill="none" stroke="%s" stroke-width="6"/>' % c +
                '<path d="M26 14L72 5L72 20L26 29Z" fill="%s"/>' % c +
                '<path d="%s" fill="%s"/><path d="%s" fill="%s"/></g>'
                % (K.ellipse_d(20, 78, 14, 10), c, K.ellipse_d(58, 70, 14, 10), c))
    else:              # quarter note
        body = ('<path d="M48 80L48 10" stroke="%s" stroke-width="13" stroke-linecap="round"/>' % K.PLUM +
                '<path d="M48 80L48 10" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % c +
                M.path(K.ellipse_d(34, 80, 17, 12), c, K.PLUM, 4))
    M.save(OUT, "Music_Node%d" % n, W, H, body)
