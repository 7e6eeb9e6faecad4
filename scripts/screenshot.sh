#!/usr/bin/env bash
# Takes docs/screenshot.png: the calculator's window on a private X server, after
# a small calculation keyed by pointer clicks (12.5 Enter 3 X, showing 37.5).
#
# Usage: scripts/screenshot.sh [PATH_TO_CALCULATOR]
# The calculator defaults to build/run/app/ostra-calculator (scripts/run.sh builds it).
set -euo pipefail
# Says which step stopped the script; set -e alone stops it without a word.
trap 'echo "${0##*/}: stopped: \"$BASH_COMMAND\" failed (line $LINENO)" >&2' ERR
root=$(cd "$(dirname "$0")/.." && pwd)
binary=$(realpath -m "${1:-$root/build/run/app/ostra-calculator}")
[ -x "$binary" ] || { echo "screenshot: no calculator at $binary; build it first" >&2; exit 1; }
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "screenshot: $tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# An X server of its own, on a display number it picks itself, so that nothing
# else on the screen can get into the picture.
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
read -r -t 10 -u 3 display || { echo "screenshot: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb

"$binary" 2>/dev/null &
app_pid=$!
win=
for _ in $(seq 100); do
    win=$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Form1$' 2>/dev/null | head -n 1) || true
    [ -n "$win" ] && break
    kill -0 "$app_pid" 2>/dev/null || { echo "screenshot: the calculator ended" >&2; exit 1; }
    sleep 0.1
done
[ -n "$win" ] || { echo "screenshot: no calculator window after 10 s" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$win")"
menu_height=$((HEIGHT - 440)) # the client area is 440 high; the menu bar sits above it

# Centres of the keys used, in client-area pixels.
declare -A key_x=([1]=432 [2]=488 [3]=544 [5]=488 [.]=488 [X]=608 [Enter]=368)
declare -A key_y=([1]=308 [2]=308 [3]=308 [5]=244 [.]=372 [X]=244 [Enter]=340)
for key in 1 2 . 5 Enter 3 X; do
    xdotool mousemove $((X + key_x[$key])) $((Y + menu_height + key_y[$key])) click 1
done
# Off the window, so that no key is drawn hovered.
xdotool mousemove 1270 1010

# The window has been drawn in full once two shots in a row are the same. The
# shots leave out the time chunks, so the same window gives the same bytes.
shot() { import -window "$win" -define png:exclude-chunks=date,time "$work/$1.png"; }
shot previous
for _ in $(seq 50); do
    sleep 0.1
    shot current
    cmp -s "$work/previous.png" "$work/current.png" && break
    mv "$work/current.png" "$work/previous.png"
done
[ -f "$work/current.png" ] || { echo "screenshot: the window kept changing" >&2; exit 1; }
mkdir -p "$root/docs"
mv "$work/current.png" "$root/docs/screenshot.png"
echo "screenshot: wrote docs/screenshot.png"
