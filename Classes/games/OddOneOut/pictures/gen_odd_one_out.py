"""Find_Diff: the odd-one-out hint button, a sunny pill with a magnifier.
Below the 35-picture field (its lowest row ends at y 126) it must stay under
about 110 units tall at its centre y 60."""
import svgkit as K
import games_kit as G

OUT = G.out_dir()
ids = K.Ids("od")
W, H = 210, 100
pill = K.rrect_d(5, 5, W - 10, H - 14, (H - 14) / 2)
body = K.blob(ids, pill, K.SUNNY, (5, 5, W - 10, H - 14), stroke=5, shadow=True)
defs, art = G.outlined_emoji("magnifying-glass-tilted-left", W / 2 - 40, H / 2 - 7, 66, ring=3, w=W, h=H, uid="m")
body += art + K.label("?", W / 2 + 38, H / 2 + 17, 56, fill=K.WHITE, stroke=K.PLUM, stroke_w=5)
K.write(OUT, "Find_Diff", K.doc(W, H, body, defs))
