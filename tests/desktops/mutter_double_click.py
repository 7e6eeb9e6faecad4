#!/usr/bin/python3
"""Double-clicks the left button at a point of mutter's screen, as a mouse does.

Usage: mutter_double_click.py X Y

Mutter handles the pointer on its frames itself, so input made inside Xwayland
(xdotool) never reaches them. This goes through mutter's remote desktop
interface on the session bus. Its pointer moves by relative steps, unaccelerated:
first far up and left, where the screen's corner stops it, then to the point.
Where the pointer lands is read back from the X server (xdotool).
"""
import subprocess
import sys
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

REMOTE = "org.gnome.Mutter.RemoteDesktop"
LEFT_BUTTON = 0x110  # BTN_LEFT of the Linux input codes

bus = Gio.bus_get_sync(Gio.BusType.SESSION)


def call(path, interface, method, args=None, reply=None):
    # On two loaded cores mutter, drawing the large screen without a GPU, was
    # seen to take more than 10 s to answer a button.
    return bus.call_sync(REMOTE, path, interface, method, args,
                         GLib.VariantType(reply) if reply else None,
                         Gio.DBusCallFlags.NONE, 60000, None)


x, y = float(sys.argv[1]), float(sys.argv[2])
session, = call("/org/gnome/Mutter/RemoteDesktop", REMOTE, "CreateSession", reply="(o)").unpack()
device = REMOTE + ".Session"
call(session, device, "Start")


def pointer_at(px, py):
    """Whether the X server has the pointer at px, py."""
    shell = subprocess.run(["xdotool", "getmouselocation", "--shell"],
                           capture_output=True, text=True, check=False).stdout
    at = dict(line.split("=", 1) for line in shell.split())
    return (at.get("X"), at.get("Y")) == (str(int(px)), str(int(py)))


def moved_to(px, py, *steps):
    """Moves the pointer by each step (dx, dy) and waits a moment for it to reach px, py."""
    for step in steps:
        call(session, device, "NotifyPointerMotionRelative", GLib.Variant("(dd)", step))
    for _ in range(10):
        if pointer_at(px, py):
            return True
        time.sleep(0.05)
    return False


# Mutter adds the session's pointer in its input thread, a while after Start;
# what comes before that is lost, so the steps are sent again until the
# pointer is seen on the point. It reaches the point from a pixel beside it,
# even where it is on the point already (left there by the last double
# click): without a motion there mutter would not look again for the window
# under it, which may have changed. The X server sees the pointer only over its
# own windows: the pixel beside is on the same title bar.
deadline = time.monotonic() + 20
while not (moved_to(x + 1, y, (-100000.0, -100000.0), (x + 1, y)) and moved_to(x, y, (-1.0, 0.0))):
    if time.monotonic() > deadline:
        sys.exit("the pointer never reached %d,%d" % (x, y))
time.sleep(0.5)  # a pointer at rest on the point, as a hand leaves it
for _ in range(2):
    for pressed in (True, False):
        call(session, device, "NotifyPointerButton", GLib.Variant("(ib)", (LEFT_BUTTON, pressed)))
    time.sleep(0.08)  # well inside the double-click time
time.sleep(0.2)  # lets mutter take the clicks before the device goes
call(session, device, "Stop")
