"""The grown-ups' corner: the small hold button in the title's corner, the gate's number keys,
the corner's wide and half-width row buttons, and the sleeping phone of the break screen."""
import sys

import svgkit as K

OUT = sys.argv[1]
PLUM = "#3b2a5c"


def rounded(w, h, r, fill, stroke, sw):
    return (f'<rect x="{sw / 2}" y="{sw / 2}" width="{w - sw}" height="{h - sw}" rx="{r}" '
            f'fill="{fill}" stroke="{stroke}" stroke-width="{sw}"/>')


# A small grey cog with a keyhole: plain, so it does not invite a child's finger.
cog = []
for k in range(8):
    cog.append(f'<rect x="33" y="4" width="10" height="14" rx="3" fill="#8d8aa0" transform="rotate({45 * k} 38 38)"/>')
K.write(OUT, "Corner_Btn", K.doc(76, 76, "".join(cog) +
        '<circle cx="38" cy="38" r="24" fill="#8d8aa0" stroke="#5d5a70" stroke-width="3"/>'
        '<circle cx="38" cy="33" r="6" fill="#f4f2fa"/><rect x="35" y="36" width="6" height="13" rx="2" fill="#f4f2fa"/>'))
# The gate's number key and the corner's buttons: white with a plum border, text drawn by the game.
K.write(OUT, "Corner_Key", K.doc(150, 120, rounded(150, 120, 26, "#ffffff", PLUM, 6)))
K.write(OUT, "Corner_Wide", K.doc(560, 96, rounded(560, 96, 30, "#ffffff", PLUM, 6)))
K.write(OUT, "Corner_Half", K.doc(280, 96, rounded(280, 96, 30, "#ffffff", PLUM, 6)))
K.write(OUT, "Corner_Small", K.doc(96, 96, rounded(96, 96, 28, "#ffe27a", PLUM, 6)))
# The sleeping phone: a smiling phone with closed eyes under a moon and three z's.
phone = ('<rect x="70" y="90" width="260" height="420" rx="48" fill="#5fb8f0" stroke="#3b2a5c" stroke-width="10"/>' +
         '<rect x="100" y="140" width="200" height="300" rx="24" fill="#dff3ff"/>'
         '<path d="M150 250 q20 18 40 0" fill="none" stroke="#3b2a5c" stroke-width="9" stroke-linecap="round"/>'
         '<path d="M210 250 q20 18 40 0" fill="none" stroke="#3b2a5c" stroke-width="9" stroke-linecap="round"/>'
         '<path d="M170 330 q30 26 60 0" fill="none" stroke="#e0607e" stroke-width="9" stroke-linecap="round"/>'
         '<circle cx="200" cy="475" r="16" fill="#dff3ff"/>'
         '<path d="M330 40 a40 40 0 1 0 40 62 a32 32 0 1 1 -40 -62z" fill="#ffe27a" stroke="#3b2a5c" stroke-width="5"/>')
zs = "".join(f'<text x="{x}" y="{y}" font-size="{s}" font-family="Chewy Bubble" fill="#ffffff" '
             f'stroke="#3b2a5c" stroke-width="3">z</text>' for x, y, s in ((300, 170, 44), (330, 130, 54), (360, 86, 64)))
K.write(OUT, "Break_Phone", K.doc(420, 530, phone + zs))
