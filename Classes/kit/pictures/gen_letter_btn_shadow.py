"""The soft shadow under the letter, colour, vehicle and fruit buttons. Those buttons
share the dial pad key's size (137 x 120), so the shadow is drawn for that size,
dropped a little below it."""
import svgkit as K
import games_kit as G

KEY_W, KEY_H = 137, 120
pad_x, pad_y, dy = 12, 20, 8
w, h = KEY_W + 2 * pad_x, KEY_H + 2 * pad_y
d = K.rrect_d(pad_x, pad_y + dy, KEY_W, KEY_H, K.RADIUS_BUTTON)
K.write(G.out_dir(), "Letter_btn_shadow", G.shadow_shape(d, w, h, blur=4, opacity=0.32))
