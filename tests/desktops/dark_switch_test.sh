#!/usr/bin/env bash
# The desktop's dark switch reaches the menu bar, at start and while the
# program runs. Qt 6.8 hears of it through its GTK platform theme, from the
# desktop portal's settings; here a stand-in for the portal
# (settings_portal.py) answers, as GNOME's portal does for its Style setting.
# The back of the menu bar, read from the X server (menu_bar_lightness.py),
# must be dark, turn light when the switch goes to light, and dark again.
# OSTRA_QT_VERSION and OSTRA_QT_PLUGINS tell the version of the Qt the
# program was built with and where its plugins are (set by CMake).
# Usage: dark_switch_test.sh PROGRAM (under tests/desktops/run_window_tests.sh gnome)
# shellcheck source=tests/desktops/gnome_check.sh
source "$(dirname "$0")/gnome_check.sh"

if [ -z "${OSTRA_QT_VERSION:-}" ] || [ -z "${OSTRA_QT_PLUGINS:-}" ]; then
    echo "not run: the build's Qt is not named (OSTRA_QT_VERSION, OSTRA_QT_PLUGINS)" >&2
    exit 1
fi
qt=$OSTRA_QT_VERSION
[ "$(printf '%s\n' 6.8 "$qt" | sort -V | head -n 1)" = 6.8 ] || skip "Qt $qt reports no dark switch"
[ -e "$OSTRA_QT_PLUGINS/platformthemes/libqgtk3.so" ] ||
    fail "Qt's GTK platform theme (qt6-gtk-platformtheme) is not installed"
start_xsettings
coproc portal { exec "$here/settings_portal.py" dark; }
pids+=("$portal_PID")
ready=
read -r -t 10 -u "${portal[0]}" ready || true
[ "$ready" = ready ] || fail "the settings portal did not start"
"$binary" >"$scratch/program.log" 2>&1 &
pids+=($!)
launched_program >/dev/null
window=$(xdotool search --onlyvisible --classname '^ostra-calculator$' | head -n 1)
# await_menu_bar dark|light: waits for the menu bar's back to turn so.
await_menu_bar() {
    local lightness deadline=$((SECONDS + 20))
    while :; do
        lightness=$("$here/menu_bar_lightness.py" "$window")
        if { [ "$1" = dark ] && [ "$lightness" -lt 80 ]; } ||
            { [ "$1" = light ] && [ "$lightness" -gt 160 ]; }; then
            echo "menu bar $1: lightness $lightness"
            return 0
        fi
        [ $SECONDS -lt $deadline ] || fail "the menu bar did not turn $1 (lightness $lightness)"
        sleep 0.1
    done
}
await_menu_bar dark
echo light >&"${portal[1]}"
await_menu_bar light
echo dark >&"${portal[1]}"
await_menu_bar dark
