"""Review aid (not part of the build): composes the built pictures of the
dial pad, chat, memory and drawing scenes at their layout positions into
640 x 1136 mock screenshots, to check sizes and overlaps by eye.

Usage: python3 mocks.py ASSETS_DIR OUT_DIR
"""
import os
import subprocess
import sys

ASSETS, OUTD = sys.argv[1], sys.argv[2]
os.makedirs(OUTD, exist_ok=True)
W, H = 640, 1136


def size(name):
    out = subprocess.run(["identify", "-format", "%w %h", os.path.join(ASSETS, name)],
                         capture_output=True, text=True, check=True).stdout.split()
    return int(out[0]), int(out[1])


class Mock:
    def __init__(self):
        self.ops = []

    def sprite(self, name, x, y, ax=0.5, ay=0.5, sx=1.0, sy=None, opacity=1.0, flip=False, rot=0):
        """Place picture NAME with its anchor at design point (x, y)."""
        sy = sx if sy is None else sy
        w, h = size(name)
        sw, sh = max(1, round(w * sx)), max(1, round(h * sy))
        left = x - ax * sw
        top = H - (y + (1 - ay) * sh)
        img = ["(", os.path.join(ASSETS, name), "-resize", "%dx%d!" % (sw, sh)]
        if flip:
            img += ["-flop"]
        if rot:
            img += ["-background", "none", "-rotate", str(rot)]
        if opacity < 1:
            img += ["-channel", "A", "-evaluate", "multiply", str(opacity), "+channel"]
        img += [")", "-geometry", "%+d%+d" % (round(left), round(top)), "-composite"]
        self.ops += img
        return (x - ax * sw, y - ay * sh, sw, sh)   # bottom-left and size, design units

    def text(self, s, x, y, font, size_, fill, stroke=None, sw=0, gravity_anchor_bottom=True):
        # Labels: anchor (0.5, 0) → x is the centre, y the bottom of the line box.
        op = ["-font", os.path.join(ASSETS, font), "-pointsize", str(size_), "-fill", fill]
        if stroke:
            op += ["-stroke", stroke, "-strokewidth", str(sw)]
        else:
            op += ["-stroke", "none"]
        op += ["-gravity", "NorthWest", "-annotate", "+%d+%d" % (round(x - size_ * 0.3), round(H - y - size_ * 1.05)), s,
               "-stroke", "none"]
        self.ops += op

    def save(self, name):
        path = os.path.join(OUTD, name)
        subprocess.run(["convert", "-size", "%dx%d" % (W, H), "xc:#808080"] + self.ops + [path], check=True)
        print(path)


def frame_top(m, bar_z_second=False):
    m.sprite("Phone_Top_blue.png", 320, 1021.91)


# ---------------------------------------------------------------- dial pad
def dial(popup=None):
    m = Mock()
    m.sprite("Phone_SCREEN.png", 320, 568)
    m.sprite("Phone_Top_blue.png", 320, 1021.91)
    m.sprite("Calling_Screen.png", 320, 818)
    x = 128
    for d in "4207":
        m.text(d, x, 745, "Chewy Bubble.ttf", 165, "rgb(197,47,119)")
        x += 95 + 10
    m.sprite("Calling_Frame.png", 320, 818)
    kw, kh = size("Common_btn.png")
    rows = [570 - i * (kh + 14) for i in range(4)]
    cols = [133 + i * (kw + 50) for i in range(3)]
    digit = 1
    for r in range(3):
        for c in range(3):
            m.sprite("Common_btn_Shadow.png", cols[c], rows[r])
            m.sprite("Common_btn2.png" if digit == 7 else "Common_btn.png", cols[c], rows[r])
            m.text(str(digit), cols[c], rows[r] + 5 - 45, "POETSENONE-REGULAR.TTF", 70, "white",
                   "rgb(65,133,31)" if digit == 7 else "rgb(179,38,106)", 4)
            digit += 1
    for name, sh, c in [("Calling_Clear.png", "Calling_Clear_Shadow.png", 0), ("Common_btn.png", "Common_btn_Shadow.png", 1),
                        ("Calling_Contact.png", "Calling_Contact_Shadow.png", 2)]:
        m.sprite(sh, cols[c], rows[3] - 5)
        m.sprite(name, cols[c], rows[3])
        if c == 1:
            m.text("0", cols[c], rows[3] + 5 - 45, "POETSENONE-REGULAR.TTF", 70, "white", "rgb(179,38,106)", 4)
    m.sprite("Phone_Frame.png", 320.96, 591.1)
    m.sprite("Phone_Top_blue.png", 322.56, 1034.77)
    m.sprite("Main_Phone_1.png", 320, 568)
    m.sprite("Phone_Top_Back.png", 82.77, 1032.21)
    if popup:
        m.sprite("Calling_bg.png", 320, 568)
        if popup in ("in", "out"):
            m.sprite("Call_Pop_Bg1.png", 320, 568)
            cx, cy, cw, ch = m.sprite("Call_Prince.png", 320, 548, 0.5, 0.1)
            m.sprite("Call_Prince_Eye.png", cx + cw / 2, cy + 65)
            if popup == "out":
                m.sprite("Call_Pop_Top.png", 320, 568)
                m.sprite("Dial_Effect_3.png", 320, 568 + 85)
            m.sprite("Call_Pop_Bg2.png", 320, 568)
            m.sprite("Call_Pop_Frame.png", 320, 568)
            if popup == "out":
                m.sprite("Pop_Call_Cut_Shadow.png", 320, 473)
                m.sprite("Pop_Call_Cut.png", 320, 473)
            else:
                m.sprite("Call_In_Pickup_shadow.png", 440, 473, flip=True)
                m.sprite("Call_In_Pickup1.png", 440, 473)
                m.sprite("Call_In_Pickup2.png", 440, 473, rot=-5)
                m.sprite("Call_In_Pickup_shadow.png", 200, 473)
                m.sprite("Call_In_Cut1.png", 200, 473)
                m.sprite("Call_In_Cut2.png", 200, 473)
        else:
            m.sprite("Calling_Mess.png", 320, 568)
            m.sprite("Mess_close.png", 568, 980)
    m.save("mock_dial%s.png" % ("_" + popup if popup else ""))


# -------------------------------------------------------------------- chat
def chat():
    m = Mock()
    m.sprite("Chating_Screen.png", 320, 568)
    pw, ph = size("Chat_Panel1.png")
    for kind, y, thumb in [("in", 850, 3), ("out", 690, 26), ("in", 530, 40), ("out", 370, 12)]:
        if kind == "in":
            bx, by, bw, bh = m.sprite("Chat_Panel1.png", 390, y)
            m.sprite("Chat_Thumb_%d.png" % thumb, bx + bw / 2, by + bh / 2)
            m.sprite("Chat_Char_Use1.png", bx - 80, by + bh / 2)
        else:
            bx, by, bw, bh = m.sprite("Chat_Panel2.png", 250, y)
            m.sprite("Chat_Thumb_%d.png" % thumb, bx + bw / 2, by + bh / 2)
            m.sprite("Chat_Char_Use2.png", bx + bw + 80, by + bh / 2)
    m.sprite("Chat_Thumb_Panel.png", 320, 568)
    m.sprite("Chat_Panel_Line.png", 320, 283)
    m.sprite("Chat_Next.png", 590, 160)
    m.sprite("Chat_Prev.png", 55, 160, opacity=180 / 255)
    for k in range(8):
        m.sprite("Chat_Thumb_%d.png" % (k + 1), 140 + 120 * (k % 4), 210 if k < 4 else 80)
    m.sprite("Phone_Top_blue.png", 320, 1021.91)
    m.sprite("Phone_Frame.png", 320.96, 591.1)
    m.sprite("Phone_Top_Back.png", 82.77, 1032.21)
    m.sprite("Main_Phone_1.png", 320, 568)
    m.save("mock_chat.png")
    # a page of the big stickers (pages 4..7)
    m = Mock()
    m.sprite("Chating_Screen.png", 320, 568)
    m.sprite("Chat_Thumb_Panel.png", 320, 568)
    m.sprite("Chat_Panel_Line.png", 320, 283)
    m.sprite("Chat_Next.png", 590, 160)
    m.sprite("Chat_Prev.png", 55, 160)
    sw, _ = size("Chat_Thumb_25.png")
    for k in range(6):
        m.sprite("Chat_Thumb_%d.png" % (25 + k), 145 + (k % 3) * (sw - 5), 210 if k < 3 else 80)
    m.sprite("Phone_Frame.png", 320.96, 591.1)
    m.sprite("Main_Phone_1.png", 320, 568)
    m.save("mock_chat_page4.png")


# ------------------------------------------------------------------ memory
DEALS = {
    8: (0.8, [(170, 925), (170, 685), (170, 445), (170, 205), (475, 920), (475, 680), (475, 440), (475, 200)]),
    10: (0.68, [(120, 900), (320, 900), (520, 900), (230, 670), (430, 670), (120, 440), (320, 440), (520, 440),
                (230, 210), (430, 210)]),
    12: (0.68, [(x, y) for y in (925, 690, 455, 220) for x in (120, 320, 520)]),
    6: (1.0, [(170, 910), (475, 910), (170, 590), (475, 590), (170, 270), (475, 270)]),
}


def memory(n, style):
    m = Mock()
    m.sprite("Memory_Bg_%d.png" % style, 320, 548)
    m.sprite("Phone_Top_blue.png", 320, 1021.91)
    m.sprite("Phone_Frame.png", 320.96, 591.1)
    m.sprite("Phone_Top_Back.png", 82.77, 1032.21)
    s, pos = DEALS[n]
    cw, ch = size("Memory_Card.png")
    for i, (x, y) in enumerate(pos):
        # card centre: anchor (0.5, 0.8) at (x, y)
        cx, cy = x, y - 0.3 * ch * s
        m.sprite("Memory_Card_Shadow.png", cx, cy, sx=s)
        if i % 2 == 0:
            m.sprite("Memory_Card.png", cx, cy, sx=s)
            m.sprite("Memory_Object%d.png" % (i // 2 + 1 + (7 if n == 8 else 0)), cx, cy, sx=s)
        else:
            m.sprite("Memory_Card_%d.png" % style, cx, cy, sx=s)
    m.sprite("Main_Phone_1.png", 320, 568)
    m.save("mock_memory_%d.png" % n)


# ----------------------------------------------------------------- drawing
def drawing(page=1, set2=False):
    m = Mock()
    m.sprite("Phone_SCREEN.png", 320, 568)
    m.sprite("Phone_Top_blue.png", 320, 1021.91)
    m.sprite("Phone_Frame.png", 320.96, 591.1)
    m.sprite("Phone_Top_Back.png", 82.77, 1032.21)
    m.sprite("color_borad.png", 323.41, 623)
    m.sprite("Color_Draw.png", 323.41, 630.12)
    m.sprite("Color_Page_%d.png" % page, 323.41, 630.12)
    m.sprite("Color_stand.png", 320, 66)
    first = 7 if set2 else 1
    for n in range(1, 13):
        x = 79 + 96 * ((n - 1) % 6)
        on = (first <= n < first + 6)
        y = (195 if n == first else 148) if on else -148
        if n == first:
            m.sprite("Color_Pencil_glow.png", x, y)
        m.sprite("Color_Pencil%d.png" % n, x, y)
        m.sprite("Color_Pencil_shadow.png", x, 66 if on else -66)
    m.sprite("Color_stand2.png", 320, 66)
    m.sprite("color_next.png", 540, 53)
    m.sprite("color_pevt.png", 100, 53)
    m.sprite("Color_delete_button.png", 547, 902)
    m.sprite("Color_Page_next.png", 108, 902)
    m.sprite("Main_Phone_1.png", 320, 568)
    m.save("mock_drawing_%d%s.png" % (page, "_set2" if set2 else ""))


dial()
dial("in")
dial("out")
dial("msg")
chat()
memory(12, 1)
memory(8, 2)
memory(6, 3)
memory(10, 1)
drawing(1)
drawing(9, True)
