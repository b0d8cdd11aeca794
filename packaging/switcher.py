"""A stand-in for a window manager's shortcuts on a bare X display: it grabs Alt+Tab on the root
window and, when the shortcut reaches it, gives the focus to the window named on the command
line and prints "switched"; the Super and Menu keys (which open a desktop's launcher and menu)
are bound too and print "super" and "menu" when they reach it. Uses the system's libX11
through ctypes.
Usage: python3 switcher.py WINDOW_ID"""
import ctypes
import sys

x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XGrabKey.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int,
                       ctypes.c_int, ctypes.c_int]
x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]


class KeyEvent(ctypes.Structure):  # the head of an XKeyEvent, up to its keycode
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("root", ctypes.c_ulong),
                ("subwindow", ctypes.c_ulong), ("time", ctypes.c_ulong), ("x", ctypes.c_int), ("y", ctypes.c_int),
                ("x_root", ctypes.c_int), ("y_root", ctypes.c_int), ("state", ctypes.c_uint),
                ("keycode", ctypes.c_uint)]


KEY_PRESS, MOD1_MASK, ANY_MODIFIER, GRAB_MODE_ASYNC, REVERT_TO_PARENT = 2, 1 << 3, 1 << 15, 1, 2
XK_TAB, XK_SUPER_L, XK_SUPER_R, XK_MENU = 0xFF09, 0xFFEB, 0xFFEC, 0xFF67

target = int(sys.argv[1], 0)
dpy = x.XOpenDisplay(None)
if not dpy:
    sys.exit("switcher: cannot open the display")
root = x.XDefaultRootWindow(dpy)
tab = x.XKeysymToKeycode(dpy, XK_TAB)
x.XGrabKey(dpy, tab, MOD1_MASK, root, 1, GRAB_MODE_ASYNC, GRAB_MODE_ASYNC)
named = {}
for keysym, name in ((XK_SUPER_L, "super"), (XK_SUPER_R, "super"), (XK_MENU, "menu")):
    code = x.XKeysymToKeycode(dpy, keysym)
    if code:
        named[code] = name
        x.XGrabKey(dpy, code, ANY_MODIFIER, root, 1, GRAB_MODE_ASYNC, GRAB_MODE_ASYNC)
x.XSync(dpy, 0)
print("ready", flush=True)
event = ctypes.create_string_buffer(192)  # an XEvent
while True:
    x.XNextEvent(dpy, event)
    key = KeyEvent.from_buffer(event)
    if key.type != KEY_PRESS:
        continue
    if key.keycode in named:
        print(named[key.keycode], flush=True)
    elif key.keycode == tab:
        x.XSetInputFocus(dpy, target, REVERT_TO_PARENT, 0)
        x.XFlush(dpy)
        print("switched", flush=True)
