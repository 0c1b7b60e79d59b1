"""Small X requests the command-line tools lack, through libX11.

  xtool.py owner SELECTION       prints the owner of a selection (0x0 when none)
  xtool.py compositor            exits 0 when a compositing manager runs on the screen
  xtool.py backdrop COLOUR       maps a desktop window of one colour over the whole
                                 screen, prints its id and keeps it until killed or the
                                 server goes: compositing window managers paint their
                                 own backdrop over the root window
"""
import ctypes
import sys

x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XGetSelectionOwner.restype = ctypes.c_ulong
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XDefaultScreen.argtypes = [ctypes.c_void_p]
x.XRootWindow.restype = ctypes.c_ulong
x.XRootWindow.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XCreateSimpleWindow.restype = ctypes.c_ulong
x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                  ctypes.c_ulong]
x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                              ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
x.XStoreName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_char_p]
x.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]

display = x.XOpenDisplay(None)
if not display:
    sys.exit("cannot open display")
screen = x.XDefaultScreen(display)
atom = lambda name: x.XInternAtom(display, name.encode(), 0)

if sys.argv[1] == "owner":
    print(hex(x.XGetSelectionOwner(display, atom(sys.argv[2]))))
elif sys.argv[1] == "compositor":
    sys.exit(0 if x.XGetSelectionOwner(display, atom("_NET_WM_CM_S%d" % screen)) else 1)
elif sys.argv[1] == "backdrop":
    colour = int(sys.argv[2].lstrip("#"), 16)
    window = x.XCreateSimpleWindow(display, x.XRootWindow(display, screen), 0, 0,
                                   x.XDisplayWidth(display, screen),
                                   x.XDisplayHeight(display, screen), 0, 0, colour)
    x.XStoreName(display, window, b"e2e backdrop")
    desktop_type = (ctypes.c_ulong * 1)(atom("_NET_WM_WINDOW_TYPE_DESKTOP"))
    x.XChangeProperty(display, window, atom("_NET_WM_WINDOW_TYPE"), 4, 32, 0,  # XA_ATOM, Replace
                      desktop_type, 1)
    x.XMapWindow(display, window)
    x.XSync(display, 0)
    print(hex(window), flush=True)
    event = ctypes.create_string_buffer(192)
    while True:  # Xlib ends the process when the server goes away
        x.XNextEvent(display, event)
