"""Where the phone pictures sit in the 640 x 1136 design area (origin
bottom-left, like the game) and how to map design points into a picture
placed with its centre at a given design point (pictures are y-down)."""

DESIGN_W, DESIGN_H = 640, 1136

# The screen window that the casing leaves open. It frames the picker list
# (15, 15, 620 x 961) and the top bar with the status row (clock y 1064,
# back button y 1032); every play area lives inside it.
WIN_X0, WIN_X1 = 12, 628
WIN_Y0, WIN_Y1 = 10, 1092
WIN_R = 36            # corner radius of the window
BAR_Y0 = 976          # bottom edge of the top bar = top of the picker list

# Sprite centres used by the game.
PHONE_BODY_AT = (320, 568)
FRAME_AT = (320.96, 591.1)
TOP_BAR_AT = (320, 1021.91)
BACK_AT = (82.77, 1032.21)
SCREEN_AT = (320, 568)


class Placed:
    """A picture of size w x h whose centre is drawn at design point at."""

    def __init__(self, w, h, at):
        self.w, self.h = w, h
        self.left = at[0] - w / 2
        self.top = at[1] + h / 2

    def x(self, design_x):
        return design_x - self.left

    def y(self, design_y):
        return self.top - design_y

    def window(self):
        """The screen window as (x, y, w, h) in picture coordinates."""
        return (self.x(WIN_X0), self.y(WIN_Y1), WIN_X1 - WIN_X0, WIN_Y1 - WIN_Y0)
