#!/usr/bin/python3
"""Begins a start-up sequence over X11, as gnome-shell does when it launches a program.

Usage: startup_sequence.py NAME WMCLASS

Broadcasts the sequence's "new:" message on the root window of the X server
(the start-up notification protocol: _NET_STARTUP_INFO_BEGIN, then
_NET_STARTUP_INFO, 20 bytes a message) and prints its id, which the launched
program is handed in DESKTOP_STARTUP_ID. The id carries the time of the
launch, as a launcher's does: the window manager times the sequence from it
and gives it up after 15 s where the program never ends it. (GTK's
gtk-launch puts the time 0 in its ids, which mutter gives up at once.)
"""
import ctypes
import os
import sys
import time

X = ctypes.cdll.LoadLibrary("libX11.so.6")
X.XOpenDisplay.restype = ctypes.c_void_p
X.XOpenDisplay.argtypes = [ctypes.c_char_p]
X.XDefaultRootWindow.restype = ctypes.c_ulong
X.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
X.XInternAtom.restype = ctypes.c_ulong
X.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
X.XCreateSimpleWindow.restype = ctypes.c_ulong
X.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + \
    [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
X.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                         ctypes.c_void_p]
X.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
CLIENT_MESSAGE = 33
PROPERTY_CHANGE_MASK = 1 << 22


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 24)]


name, wmclass = sys.argv[1], sys.argv[2]
display = X.XOpenDisplay(None)
if not display:
    sys.exit("the X server cannot be reached")
root = X.XDefaultRootWindow(display)
# The X server's time is the system's monotonic clock in milliseconds.
launched = int(time.clock_gettime(time.CLOCK_MONOTONIC) * 1000) & 0xFFFFFFFF
sequence = f"{name}-{os.getpid()}-0_TIME{launched}"
message = f'new: ID="{sequence}" NAME="{name}" SCREEN=0 WMCLASS="{wmclass}"'.encode() + b"\0"
sender = X.XCreateSimpleWindow(display, root, -100, -100, 1, 1, 0, 0, 0)
for at in range(0, len(message), 20):
    event = ClientMessage(type=CLIENT_MESSAGE, send_event=1, display=display, window=sender,
                          format=8)
    chunk = message[at:at + 20]
    ctypes.memmove(ctypes.addressof(event.data), chunk, len(chunk))
    event.message_type = X.XInternAtom(
        display, b"_NET_STARTUP_INFO_BEGIN" if at == 0 else b"_NET_STARTUP_INFO", 0)
    X.XSendEvent(display, root, 0, PROPERTY_CHANGE_MASK, ctypes.byref(event))
X.XSync(display, 0)
print(sequence)
