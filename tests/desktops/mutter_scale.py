#!/usr/bin/python3
"""Sets the scale of mutter's one monitor, as GNOME's Settings does.

Usage: mutter_scale.py SCALE

Goes through mutter's DisplayConfig interface on the session bus and takes the
scale nearest to SCALE among those mutter offers for the monitor's mode (GNOME
43 offers 100 % and 200 % here, GNOME 48 fractional scales between). Prints the
scale taken once mutter has applied it.
"""
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

CONFIG = "org.gnome.Mutter.DisplayConfig"
STATE = "(ua((ssss)a(siiddada{sv})a{sv})a(iiduba(ssss)a{sv})a{sv})"
TEMPORARY = 1

bus = Gio.bus_get_sync(Gio.BusType.SESSION)


def call(method, args=None, reply=None):
    return bus.call_sync(CONFIG, "/org/gnome/Mutter/DisplayConfig", CONFIG, method, args,
                         GLib.VariantType(reply) if reply else None,
                         Gio.DBusCallFlags.NONE, 10000, None)


serial, monitors, _, _ = call("GetCurrentState", reply=STATE).unpack()
connector = monitors[0][0][0]
modes = monitors[0][1]
mode = next((m for m in modes if m[6].get("is-current")), modes[0])
scale = min(mode[5], key=lambda offered: abs(offered - float(sys.argv[1])))
call("ApplyMonitorsConfig", GLib.Variant(
    "(uua(iiduba(ssa{sv}))a{sv})",
    (serial, TEMPORARY, [(0, 0, scale, 0, True, [(connector, mode[0], {})])], {})))
print(f"{scale:.2f}")
