"""A stand-in for a window manager's window-switching shortcut on a bare X display: it grabs
Alt+Tab on the root window and, when the shortcut reaches it, gives the focus to the window
named on the command line and prints "switched". Uses the system's libX11 through ctypes.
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

KEY_PRESS, MOD1_MASK, GRAB_MODE_ASYNC, REVERT_TO_PARENT, XK_TAB = 2, 1 << 3, 1, 2, 0xFF09

target = int(sys.argv[1], 0)
dpy = x.XOpenDisplay(None)
if not dpy:
    sys.exit("switcher: cannot open the display")
root = x.XDefaultRootWindow(dpy)
x.XGrabKey(dpy, x.XKeysymToKeycode(dpy, XK_TAB), MOD1_MASK, root, 1, GRAB_MODE_ASYNC, GRAB_MODE_ASYNC)
x.XSync(dpy, 0)
print("ready", flush=True)
event = ctypes.create_string_buffer(192)  # an XEvent
while True:
    x.XNextEvent(dpy, event)
    if ctypes.c_int.from_buffer(event).value == KEY_PRESS:
        x.XSetInputFocus(dpy, target, REVERT_TO_PARENT, 0)
        x.XFlush(dpy)
        print("switched", flush=True)
