#!/usr/bin/env bash
# Drives the built calculator as a person does, on the X server in $DISPLAY: real
# pointer clicks on its keys, the display read back through the clipboard, the
# "Divide overflow" box answered with Return, and OFF to end it.
#
# Usage: end_to_end.sh PATH_TO_CALCULATOR PATH_TO_KEY_PLACES
set -uo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 PATH_TO_CALCULATOR PATH_TO_KEY_PLACES" >&2
    exit 2
fi
binary=$1
key_places=$2
step="starting"

fail() {
    echo "end_to_end: FAILED while $step: $*" >&2
    exit 1
}

[ -x "$binary" ] || fail "no program at $binary"
[ -n "${DISPLAY:-}" ] || fail "DISPLAY is not set"
for tool in xdotool xclip timeout; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done

# Where the window puts the display box and each key, the centre in pixels of
# its client area, as tests/e2e/key_places.cpp reads them from the window's
# own widgets: the clicks follow the key table.
step="reading the keys' places"
places=$("$key_places") || fail "$key_places failed"
declare -A key_x key_y
while read -r name x y; do
    key_x[$name]=$x key_y[$name]=$y
done <<<"$places"
for name in client display; do
    [[ -v key_x[$name] ]] || fail "$key_places named no $name"
done
readonly CLIENT_WIDTH=${key_x[client]} CLIENT_HEIGHT=${key_y[client]}
readonly DISPLAY_CENTRE_X=${key_x[display]} DISPLAY_CENTRE_Y=${key_y[display]}
unset 'key_x[client]' 'key_y[client]' 'key_x[display]' 'key_y[display]'

app_pid=
clip_pid=
# shellcheck source=scripts/processes.sh
source "$(dirname "$0")/../../scripts/processes.sh"
# A program that outlives its end (scripts/processes.sh) fails the test: the
# EXIT trap's status becomes the script's.
cleanup() {
    local status=$?
    # shellcheck disable=SC2086 # either may be unset
    end_processes $clip_pid $app_pid || status=1
    exit "$status"
}
trap cleanup EXIT

# Microseconds since the epoch; the locale may write the point as a comma.
now() { echo "${EPOCHREALTIME//[.,]/}"; }

# Runs a command until it succeeds, for at most $1 seconds.
poll() {
    local deadline=$(($(now) + $1 * 1000000))
    shift
    until "$@"; do
        [ "$(now)" -lt $deadline ] || return 1
        sleep 0.05
    done
}

running() { kill -0 "$app_pid" 2>/dev/null; }
stopped() { ! running; }

require_running() {
    running && return 0
    wait "$app_pid"
    local status=$?
    app_pid=
    fail "the program ended unasked, exit status $status"
}

# Sets $found to the calculator's mapped window titled $1.
find_window() {
    found=$(xdotool search --all --onlyvisible --pid "$app_pid" --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$found" ]
}

window_gone() { ! find_window "$1"; }

press() {
    local caption
    for caption in "$@"; do
        [[ -v key_x[$caption] ]] || fail "the script knows no key \"$caption\""
        xdotool mousemove $((win_x + key_x[$caption])) $((win_y + menu_height + key_y[$caption])) click 1
    done
}

clipboard_is() {
    local text
    text=$(timeout 2 xclip -o -selection clipboard 2>/dev/null && printf x) || return 1
    [ "${text%x}" = "$1" ]
}

clipboard_is_not() { ! clipboard_is "$1"; }

# Sets $display_text to the display box's text: click into it, select all, copy,
# read the clipboard. A marker put on the clipboard first tells a copy that has
# not landed yet from the text of an earlier one.
read_display() {
    local marker="<nothing copied>"
    for _ in 1 2 3; do
        [ -n "$clip_pid" ] && kill "$clip_pid" 2>/dev/null
        printf '%s' "$marker" | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
        clip_pid=$!
        poll 2 clipboard_is "$marker" || continue
        xdotool mousemove $((win_x + DISPLAY_CENTRE_X)) $((win_y + menu_height + DISPLAY_CENTRE_Y)) click 1
        # Without a window manager nobody gives the window the keyboard focus.
        xdotool windowfocus "$win"
        xdotool key ctrl+a ctrl+c
        if poll 2 clipboard_is_not "$marker"; then
            display_text=$(timeout 2 xclip -o -selection clipboard 2>/dev/null && printf x)
            display_text=${display_text%x}
            return 0
        fi
    done
    return 1
}

expect_display() {
    require_running
    read_display || fail "could not copy the display's text"
    [ "$display_text" = "$1" ] || fail "the display shows \"$display_text\", expected \"$1\""
}

step="waiting for the Form1 window"
"$binary" &
app_pid=$!
found=
poll 10 find_window Form1 || { require_running; fail "no window after 10 s"; }
win=$found
eval "$(xdotool getwindowgeometry --shell "$win")"
win_x=$X win_y=$Y
menu_height=$((HEIGHT - CLIENT_HEIGHT))
if [ "$WIDTH" -ne "$CLIENT_WIDTH" ] || [ "$menu_height" -le 0 ]; then
    fail "the window is ${WIDTH}x$HEIGHT, expected $CLIENT_WIDTH wide and $CLIENT_HEIGHT plus a menu bar high"
fi

step="reading the banner"
expect_display $'Tobal\'s Ostra Calculator\n'

# Keys pressed, and what the display then shows.
calculations=(
    "3 Enter 4 +| 7"
    "1 2 . 5 Enter 2 X| 25"
    "2 Enter 9 -|-7"
)
for calculation in "${calculations[@]}"; do
    keys=${calculation%%|*}
    step="keying $keys"
    read -ra key_list <<<"$keys"
    press "${key_list[@]}"
    expect_display "${calculation#*|}"
done

step="dividing by zero"
press 5 Enter 0 /
poll 5 find_window ProjectOstraK || { require_running; fail "no \"ProjectOstraK\" box within 5 s"; }
box=$found
# The box is modal: this key must do nothing.
press 9
step="dismissing the box with Return"
xdotool windowfocus "$box"
xdotool key Return
poll 5 window_gone ProjectOstraK || fail "the box is still open 5 s after Return"
expect_display " 0"

step="pressing OFF"
require_running
press OFF
poll 5 stopped || fail "the program still runs 5 s after OFF"
wait "$app_pid"
status=$?
app_pid=
[ $status -eq 0 ] || fail "the program ended with exit status $status, expected 0"

echo "end_to_end: passed"
