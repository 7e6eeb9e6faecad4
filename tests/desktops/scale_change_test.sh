#!/usr/bin/env bash
# A change of the screen's scale keeps the window whole at its size. Where
# mutter has X11 programs draw at the new scale themselves (Xwayland native
# scaling, GNOME 48), a fixed window must follow: the program runs beside
# GNOME's X settings daemon while the scale goes to 200 %, 100 %, 150 % and
# 100 % (mutter_scale.py), and each time the window must be its fixed size at
# that scale, in the X server's pixels and in its size hints. GNOME 43 scales
# X11 programs itself, or Qt 6.4 follows on its own, which this does not check.
# Usage: scale_change_test.sh PROGRAM (under tests/desktops/run_window_tests.sh gnome)
# shellcheck source=tests/desktops/gnome_check.sh
source "$(dirname "$0")/gnome_check.sh"

gsettings get org.gnome.mutter experimental-features | grep -q xwayland-native-scaling ||
    skip "this mutter has no Xwayland native scaling"
# The checks after this one find the screen at 100 %, whatever this one left.
# shellcheck disable=SC2317 # run by the EXIT trap
end_scale_check() {
    local status=$?
    "$here/mutter_scale.py" 1 >/dev/null || { echo "FAIL: the scale could not be set back to 100 %" >&2; status=1; }
    (exit "$status")
    end_check
}
trap end_scale_check EXIT
start_xsettings
"$binary" >"$scratch/program.log" 2>&1 &
pids+=($!)
launched_program >/dev/null
window=$(xdotool search --onlyvisible --classname '^ostra-calculator$' | head -n 1)
# window_size: the window's size in the X server's pixels, and its fixed-size
# hints, as "WxH min WxH max WxH".
window_size() {
    local size hints
    size=$(xwininfo -id "$window" | sed -n 's/ *Width: //p; s/ *Height: //p' | paste -sd x)
    hints=$(xprop -id "$window" WM_NORMAL_HINTS |
        sed -n 's/.*minimum size: \([0-9]*\) by \([0-9]*\)/min \1x\2/p; s/.*maximum size: \([0-9]*\) by \([0-9]*\)/max \1x\2/p' |
        paste -sd ' ')
    echo "$size $hints"
}
base=$(window_size | cut -d ' ' -f 1)
# At 150 % and 200 % alike mutter has X11 programs draw at twice the size
# (and shrinks them where needed).
for scale in 2 1 1.5 1; do
    taken=$("$here/mutter_scale.py" "$scale")
    factor=$(awk -v s="$taken" 'BEGIN { f = int(s); if (f < s) f++; print f }')
    want="$((${base%x*} * factor))x$((${base#*x} * factor))"
    want="$want min $want max $want"
    deadline=$((SECONDS + 10))
    while [ $SECONDS -lt $deadline ] && [ "$(window_size)" != "$want" ]; do
        sleep 0.1
    done
    echo "at $taken: $(window_size)"
    [ "$(window_size)" = "$want" ] || fail "the window is not $want at the scale $taken"
done
