#!/usr/bin/python3
"""Small X11 helpers for the end-to-end scripts, through libX11 alone.

    xdesktop.py compositor          exits 0 when a compositing manager runs on $DISPLAY
    xdesktop.py desktop RRGGBB      maps a desktop window of that colour over the whole
                                    screen and keeps it until killed
"""
import ctypes
import os
import signal
import sys

x = ctypes.CDLL("libX11.so.6")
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
x.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XStoreName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_char_p]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]

display = x.XOpenDisplay(None)
if not display:
    sys.exit(2)
screen = x.XDefaultScreen(display)

if sys.argv[1] == "compositor":
    selection = x.XInternAtom(display, b"_NET_WM_CM_S%d" % screen, 0)
    sys.exit(0 if x.XGetSelectionOwner(display, selection) else 1)

if sys.argv[1] == "desktop":
    colour = int(sys.argv[2], 16)
    root = x.XRootWindow(display, screen)
    window = x.XCreateSimpleWindow(display, root, 0, 0, x.XDisplayWidth(display, screen),
                                   x.XDisplayHeight(display, screen), 0, 0, colour)
    x.XStoreName(display, window, b"e2e desktop")
    atom = x.XInternAtom(display, b"ATOM", 0)
    desktop = ctypes.c_ulong(x.XInternAtom(display, b"_NET_WM_WINDOW_TYPE_DESKTOP", 0))
    x.XChangeProperty(display, window, x.XInternAtom(display, b"_NET_WM_WINDOW_TYPE", 0), atom,
                      32, 0, ctypes.byref(desktop), 1)
    x.XMapWindow(display, window)
    x.XSync(display, 0)
    print(window, flush=True)
    signal.signal(signal.SIGTERM, lambda *_: os._exit(0))
    while True:
        signal.pause()
