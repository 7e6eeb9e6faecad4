#!/usr/bin/python3
"""Stands in for the desktop portal's settings on the session bus: the dark switch.

Usage: settings_portal.py dark|light

Owns org.freedesktop.portal.Desktop and answers org.freedesktop.portal.Settings
for org.freedesktop.appearance's color-scheme (1 dark, 2 light), as GNOME's
portal does for its Style setting. Prints "ready" once it owns the name; then
each line "dark" or "light" on its standard input switches the setting and
tells it with SettingChanged, as the portal does when the user switches. Ends
with its standard input.
"""
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
SETTINGS = "org.freedesktop.portal.Settings"
APPEARANCE = "org.freedesktop.appearance"
SCHEMES = {"dark": 1, "light": 2}
INTERFACE = Gio.DBusNodeInfo.new_for_xml(f"""
<node><interface name="{SETTINGS}">
  <method name="ReadAll"><arg type="as" direction="in"/>
    <arg type="a{{sa{{sv}}}}" direction="out"/></method>
  <method name="Read"><arg type="s" direction="in"/><arg type="s" direction="in"/>
    <arg type="v" direction="out"/></method>
  <method name="ReadOne"><arg type="s" direction="in"/><arg type="s" direction="in"/>
    <arg type="v" direction="out"/></method>
  <signal name="SettingChanged"><arg type="s"/><arg type="s"/><arg type="v"/></signal>
  <property name="version" type="u" access="read"/>
</interface></node>""").interfaces[0]

scheme = SCHEMES[sys.argv[1]]
loop = GLib.MainLoop()
bus = Gio.bus_get_sync(Gio.BusType.SESSION)


def value():
    return GLib.Variant("u", scheme)


def on_call(connection, sender, path, interface, method, args, invocation):
    if method == "ReadAll":
        invocation.return_value(
            GLib.Variant("(a{sa{sv}})", ({APPEARANCE: {"color-scheme": value()}},)))
        return
    if args.unpack() != (APPEARANCE, "color-scheme"):
        invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound", "no such setting")
    elif method == "Read":  # the older call wraps the value once more
        invocation.return_value(GLib.Variant("(v)", (GLib.Variant("v", value()),)))
    else:
        invocation.return_value(GLib.Variant("(v)", (value(),)))


def on_property(connection, sender, path, interface, name):
    return GLib.Variant("u", 2)


def on_line(channel, condition):
    global scheme
    line = channel.readline()
    if not line:
        loop.quit()
        return False
    scheme = SCHEMES[line.strip()]
    bus.emit_signal(None, PATH, SETTINGS, "SettingChanged",
                    GLib.Variant("(ssv)", (APPEARANCE, "color-scheme", value())))
    return True


bus.register_object(PATH, INTERFACE, on_call, on_property, None)
Gio.bus_own_name_on_connection(bus, NAME, Gio.BusNameOwnerFlags.NONE,
                               lambda *_: print("ready", flush=True), lambda *_: loop.quit())
GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.IO_IN | GLib.IO_HUP, on_line)
loop.run()
