#!/usr/bin/env python3
"""Prints the titles of the windows on sway from the bottom to the top, one a
line, as sway stacks them: the tiled windows under the floating ones, and the
floating ones of each workspace in the order sway draws them. The window
tests call it through OSTRA_STACKING on the sway desktops.
"""

import json
import subprocess


def windows(node):
    """Every window under node, tiled ones first, each list bottom first."""
    if node.get("pid") is not None:
        yield node
    for child in node.get("nodes", []):
        yield from windows(child)
    for child in node.get("floating_nodes", []):
        yield from windows(child)


def main():
    tree = json.loads(subprocess.run(["swaymsg", "-t", "get_tree", "-r"], check=True,
                                     capture_output=True, text=True).stdout)
    for node in windows(tree):
        print(node.get("name") or "")


if __name__ == "__main__":
    main()
