"""Asks a window to close as a window manager's close button or Alt+F4 does: a WM_DELETE_WINDOW
message (WM_PROTOCOLS client message) sent to it. Uses the system's libX11 through ctypes.
Usage: python3 close_request.py WINDOW_ID"""
import ctypes
import sys


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]


class Event(ctypes.Union):  # an XEvent is 24 longs whatever its kind
    _fields_ = [("message", ClientMessage), ("pad", ctypes.c_long * 24)]


x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]

CLIENT_MESSAGE, NO_EVENT_MASK = 33, 0

window = int(sys.argv[1], 0)
dpy = x.XOpenDisplay(None)
if not dpy:
    sys.exit("close_request: cannot open the display")
ev = Event()
ev.message.type = CLIENT_MESSAGE
ev.message.window = window
ev.message.message_type = x.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
ev.message.format = 32
ev.message.l[0] = x.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
ev.message.l[1] = 0  # CurrentTime
if not x.XSendEvent(dpy, window, 0, NO_EVENT_MASK, ctypes.byref(ev)):
    sys.exit("close_request: the message could not be sent")
x.XSync(dpy, 0)
print("close requested", flush=True)
