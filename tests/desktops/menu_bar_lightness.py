#!/usr/bin/python3
"""Prints the lightness (0 to 255) of the back of a window's menu bar.

Usage: menu_bar_lightness.py WINDOW

Reads one row of the window's pixels near its top edge from the X server and
takes the colour most of them have: the menu bar's back, not its captions.
"""
import collections
import ctypes
import sys

X = ctypes.cdll.LoadLibrary("libX11.so.6")
X.XOpenDisplay.restype = ctypes.c_void_p
X.XOpenDisplay.argtypes = [ctypes.c_char_p]
X.XGetImage.restype = ctypes.c_void_p
X.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                        ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
X.XGetPixel.restype = ctypes.c_ulong
X.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
Z_PIXMAP = 2
WIDTH = 300

display = X.XOpenDisplay(None)
image = X.XGetImage(display, int(sys.argv[1], 0), 0, 3, WIDTH, 1, 0xFFFFFFFF, Z_PIXMAP)
if not display or not image:
    sys.exit("the window's pixels could not be read")
pixel = collections.Counter(X.XGetPixel(image, x, 0) for x in range(WIDTH)).most_common(1)[0][0]
red, green, blue = (pixel >> 16) & 255, (pixel >> 8) & 255, pixel & 255
print((max(red, green, blue) + min(red, green, blue)) // 2)
