"""Small X requests the command-line tools lack, through libX11.

  xtool.py owner SELECTION       prints the owner of a selection (0x0 when none)
  xtool.py compositor            exits 0 when a compositing manager runs on the screen
  xtool.py backdrop COLOUR       maps a desktop window of one colour over the whole
                                 screen, prints its id and keeps it until killed or the
                                 server goes: compositing window managers paint their
                                 own backdrop over the root window
  xtool.py dragprobe X Y [--compositor]
                                 maps a 200 x 150 window at X, Y that a drag with any button
                                 moves by hand, as the timer moves its windows: every
                                 pointer event's place, as the X server hands it over, and
                                 the window's place then, one line each ("ready" first).
                                 --compositor: the first move of a drag hands it to the
                                 window manager (_NET_WM_MOVERESIZE, with the drag's button)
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
x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x.XMoveWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int]
x.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                    ctypes.c_int, ctypes.POINTER(ctypes.c_int),
                                    ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong)]
x.XSetWMNormalHints.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
x.XUngrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]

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
elif sys.argv[1] == "dragprobe":
    import struct
    root = x.XRootWindow(display, screen)
    window = x.XCreateSimpleWindow(display, root, int(sys.argv[2]), int(sys.argv[3]), 200, 150, 0, 0,
                                   0x3050a0)
    x.XStoreName(display, window, b"e2e drag probe")
    # No frame, as the timer's windows: its place is the window's own.
    motif = (ctypes.c_long * 5)(2, 0, 0, 0, 0)  # flags: decorations; none
    x.XChangeProperty(display, window, atom("_MOTIF_WM_HINTS"), atom("_MOTIF_WM_HINTS"), 32, 0, motif, 5)
    # Placed where asked (a program-specified position), not where the manager likes.
    hints = (ctypes.c_long * 18)()
    hints[0] = 4  # PPosition
    hints[1], hints[2] = int(sys.argv[2]), int(sys.argv[3])
    x.XSetWMNormalHints(display, window, hints)
    button_press, button_release, motion, structure = 1 << 2, 1 << 3, 1 << 6, 1 << 17
    x.XSelectInput(display, window, button_press | button_release | motion | structure)
    x.XMapWindow(display, window)
    x.XSync(display, 0)

    def place():
        ax, ay, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        x.XTranslateCoordinates(display, window, root, 0, 0, ctypes.byref(ax), ctypes.byref(ay),
                                ctypes.byref(child))
        return ax.value, ay.value

    def hand_over(rx, ry, button):
        x.XUngrabPointer(display, 0)
        message = ctypes.create_string_buffer(192)
        # XClientMessageEvent: type, window, message_type, format, then five longs.
        struct.pack_into("i", message, 0, 33)
        struct.pack_into("L", message, 32, window)
        struct.pack_into("L", message, 40, atom("_NET_WM_MOVERESIZE"))
        struct.pack_into("i", message, 48, 32)
        struct.pack_into("5l", message, 56, rx, ry, 8, button, 1)  # _NET_WM_MOVERESIZE_MOVE
        x.XSendEvent(display, root, 0, (1 << 20) | (1 << 19), message)
        x.XFlush(display)

    compositor = "--compositor" in sys.argv[4:]
    print("ready %s" % hex(window), flush=True)
    event = ctypes.create_string_buffer(192)
    offset = None
    while True:
        x.XNextEvent(display, event)
        kind = struct.unpack_from("i", event.raw, 0)[0]
        if kind in (4, 5, 6):  # ButtonPress, ButtonRelease, MotionNotify
            ex, ey, rx, ry = struct.unpack_from("4i", event.raw, 64)
            wx, wy = place()
            name = {4: "press", 5: "release", 6: "motion"}[kind]
            # The window goes where the grabbed point is under the event's place.
            if kind == 4:
                offset = (rx - wx, ry - wy)
                button = struct.unpack_from("I", event.raw, 84)[0]
            elif kind == 6 and offset and compositor:
                # The first step by hand, as the timer does: the manager's move keeps the
                # window where it is relative to the pointer from here on.
                x.XMoveWindow(display, window, rx - offset[0], ry - offset[1])
                x.XSync(display, 0)
                hand_over(rx, ry, button)
                offset = None
            elif kind == 6 and offset:
                x.XMoveWindow(display, window, rx - offset[0], ry - offset[1])
                x.XFlush(display)
            elif kind == 5:
                offset = None
            print("%s root %d %d local %d %d window %d %d" % (name, rx, ry, ex, ey, wx, wy), flush=True)
