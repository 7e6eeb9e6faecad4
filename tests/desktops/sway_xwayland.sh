#!/usr/bin/env bash
# Starts Xwayland for sway, in place of Xwayland itself (wlroots runs the
# program that WLR_XWAYLAND names, with Xwayland's arguments, the display
# first): with a cookie of its own, which it writes into
# $OSTRA_SWAY_DIR/xauthority for the clients too. Started without one, sway's
# Xwayland can refuse every client ("Authorization required"), sway's own
# included. Then it names its display and pid in $OSTRA_SWAY_DIR/xwayland.
set -euo pipefail
display=$1
auth=$OSTRA_SWAY_DIR/xauthority
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
xauth -q -f "$auth" add "$display" MIT-MAGIC-COOKIE-1 "$cookie"
echo "$display $$" >"$OSTRA_SWAY_DIR/xwayland.new"
mv "$OSTRA_SWAY_DIR/xwayland.new" "$OSTRA_SWAY_DIR/xwayland"
exec Xwayland "$@" -auth "$auth"
