"""Mocks of the shell screens at the game's positions:
title, loading, picker (at the top of its list and scrolled), a game frame
with the celebration dimming. Usage: mock_shell.py OUTDIR [MARGIN_Y [MARGIN_X]]
Margins > 0 also show what a taller (20:9: 143) or wider (3:4 tablet: 106)
screen sees around the design area."""
import os
import sys

from mock import Mock, size_of, ASSETS

out = sys.argv[1] if len(sys.argv) > 1 else "build/mocks"
margin = int(sys.argv[2]) if len(sys.argv) > 2 else 0
margin_x = int(sys.argv[3]) if len(sys.argv) > 3 else 0
os.makedirs(out, exist_ok=True)
suffix = ("_tall" if margin else "") + ("_wide" if margin_x else "")

STROKE_AT, STROKE_SCALE = (321.35, 782.2), 0.8
LETTERS = {
    1: [(88.29, 306.54), (183.29, 339.75), (254.53, 379.22), (310.94, 333.98), (384.56, 341.2),
        (458.78, 344.09), (530.62, 335.9), (592.97, 303.17), (28.32, 413.4)],
    2: [(213.57, 215.56), (315.1, 230.97), (410.09, 224.71), (492.62, 215.08)],
    3: [(174.97, 100.52), (268.19, 123.14), (349.53, 132.29), (428.5, 122.66), (508.06, 107.74)],
}
OBJECTS = [(13.86, 1108.56), (-57.86, 535.75), (360.43, 1094.12), (657.91, 0.48), (-43.42, 0.48), (702.19, 477.5),
           (654.06, 1033.95), (607.37, 271.96), (13.38, 251.27), (519.28, 552.11), (168.37, 62.57), (52.37, 0),
           (439.86, 11.55), (311.33, 2.89), (100.02, 435.14)]


def status_bar(m):
    # The clock is a text label in the game; a white box marks its place.
    m.put("Phone_Top_Bettry1.png", 556.37, 1057.81)
    m.put("Phone_Top_Bettry5.png", 556.37, 1057.81)
    for k in (1, 2, 3, 4):
        m.put("Phone_Top_net%d.png" % k, 483.84, 1059.52)


def title():
    m = Mock(margin_x=margin_x, margin_y=margin)
    m.put("Main_bg.png", 320, 568)
    for k, (x, y) in enumerate(OBJECTS, start=1):
        m.put("Main_Obj%d.png" % k, x, y)
    sw, sh = size_of(os.path.join(ASSETS, "Title_Stroke.png"))
    def child(px, py):
        return (STROKE_AT[0] + STROKE_SCALE * (px - sw / 2), STROKE_AT[1] + STROKE_SCALE * (py - sh / 2))
    m.put("Title_Shadow.png", *STROKE_AT, scale=STROKE_SCALE)
    m.put("Title_Stroke.png", *STROKE_AT, scale=STROKE_SCALE)
    for word, pts in LETTERS.items():
        for i, (x, y) in enumerate(pts, start=1):
            m.put("Title%d_%d.png" % (word, i), *child(x, y), scale=STROKE_SCALE)
    pw, ph = size_of(os.path.join(ASSETS, "Main_play.png"))
    m.put("Play_Shadow.png", 324.2, 381.8)
    m.put("Main_play.png", 324.2, 381.8)
    m.put("Sound_Btn.png", 527.46, 180.99)
    m.save(os.path.join(out, "title%s.png" % suffix))


def loading():
    m = Mock(margin_x=margin_x, margin_y=margin)
    m.put("Main_bg.png", 320, 568)
    for x, y in ((800, 1100), (600, 1000), (340, 760), (200, 800)):
        m.put("Loading_cloud.png", x, y, scale=0.85)
    m.put("Loading.png", 320, 568)
    m.save(os.path.join(out, "loading%s.png" % suffix))


def frame(m, screen=True):
    if screen:
        m.put("Phone_SCREEN.png", 320, 568)
    m.put("Phone_Top_blue.png", 320, 1021.91)
    m.put("Phone_Frame.png", 320.96, 591.1)
    m.put("Phone_Top_Back.png", 82.77, 1032.21)


def picker(scroll_px=0, name="picker"):
    m = Mock(margin_x=margin_x, margin_y=margin)
    frame(m)
    bw, bh = size_of(os.path.join(ASSETS, "Level_Main_button.png"))
    m.clip_begin(15, 15, 620, 961)
    inner_h = 1730
    for i in range(23):
        col, row = i % 3, i // 3
        x = 100 + 201 * col
        y = 1630 - row * (bh + 30)
        dx, dy = 15 + x, 15 + 961 - inner_h + y + scroll_px
        m.put("Level_Main_Shadow.png", dx, dy)
        m.put("Level_Main_button.png", dx, dy)
        m.put("Level_Thum_%d.png" % (i + 1), dx, dy)
    m.clip_end()
    m.put("Main_Phone_1.png", 320, 568)
    status_bar(m)
    m.save(os.path.join(out, "%s%s.png" % (name, suffix)))


def game_with_celebration():
    m = Mock(margin_x=margin_x, margin_y=margin)
    frame(m)
    m.put("Effect.png", 320, 568, opacity=0.6)
    m.put("Black_Image.png", 320, 568, opacity=180 / 255)
    m.put("Ind_Hand.png", 225, 190)
    m.put("Main_Phone_1.png", 320, 568)
    status_bar(m)
    m.save(os.path.join(out, "frame_dim%s.png" % suffix))


title()
loading()
picker()
picker(scroll_px=1730 - 961, name="picker_bottom")
game_with_celebration()
print("mocks in", out)
