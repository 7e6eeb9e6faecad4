#!/usr/bin/env python3
"""Clicks a window on sway as a user's mouse does, through sway's own seat:
moves sway's pointer onto the point and presses and releases its left button.

Usage: sway_click.py TITLE X Y

TITLE names the window (sway's name for it, its title); X and Y are a point in
logical pixels from the top left of its client area, the part the program
draws (on native Wayland the program cannot place itself on the screen, and
sway alone knows where the window is). Exits 0 once sway has handled the
click; 1, saying why, where no window has that title. The window tests call it
through OSTRA_CLICK on the sway desktops.
"""

import json
import subprocess
import sys


def swaymsg(*arguments):
    return subprocess.run(["swaymsg", *arguments], check=True, capture_output=True,
                          text=True).stdout


def windows(node):
    """Every window (a node that shows a program's surface) under node."""
    if node.get("pid") is not None and node.get("type") in ("con", "floating_con"):
        yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from windows(child)


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: sway_click.py TITLE X Y")
    title, x, y = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    tree = json.loads(swaymsg("-t", "get_tree", "-r"))
    found = [node for node in windows(tree) if node.get("name") == title]
    if not found:
        sys.exit(f"sway_click.py: no window titled {title!r} on sway")
    if len(found) > 1:
        sys.exit(f"sway_click.py: {len(found)} windows titled {title!r} on sway")
    # rect is where sway puts the window's frame on the screen; window_rect is
    # where its client area lies in that frame.
    rect, client = found[0]["rect"], found[0]["window_rect"]
    at_x, at_y = rect["x"] + client["x"] + x, rect["y"] + client["y"] + y
    # A pointer that jumps onto a point and clicks at once: sway hands the
    # motion to the window before the button, in that order.
    swaymsg("seat", "-", "cursor", "set", str(at_x), str(at_y))
    swaymsg("seat", "-", "cursor", "press", "button1")
    swaymsg("seat", "-", "cursor", "release", "button1")


if __name__ == "__main__":
    main()
