#!/usr/bin/env bash
# What the built calculator takes from the desktop session it starts in, each
# read from the running program: on GNOME under Wayland it asks Qt for X11
# first (Qt's own log of the platforms it tries, and the window shown on the X
# server in $DISPLAY); on Wayland it names its desktop entry as its app id
# (the requests it sends, through libwayland's WAYLAND_DEBUG, to a headless
# weston of its own), also when the program file has another name.
#
# Usage: session_test.sh PATH_TO_CALCULATOR
set -uo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 PATH_TO_CALCULATOR" >&2
    exit 2
fi
binary=$1
failed=0
fail() {
    echo "session: FAILED: $*" >&2
    failed=1
}

[ -x "$binary" ] || { fail "no program at $binary"; exit 1; }
[ -n "${DISPLAY:-}" ] || { fail "DISPLAY is not set"; exit 1; }
for tool in xdotool weston timeout; do
    command -v "$tool" >/dev/null || { fail "$tool is not installed"; exit 1; }
done

runtime=$(mktemp -d)
chmod 700 "$runtime"
pids=()
# shellcheck source=scripts/processes.sh
source "$(dirname "$0")/../../scripts/processes.sh"
# A program or weston that outlives its end (scripts/processes.sh) fails the
# test: the EXIT trap's status becomes the script's.
# shellcheck disable=SC2317 # run by the EXIT trap
cleanup() {
    local status=$?
    end_processes "${pids[@]}" || status=1
    rm -rf "$runtime"
    exit "$status"
}
trap cleanup EXIT
err=$runtime/err
# The programs find a home, settings and a session bus of their own, none.
export HOME=$runtime XDG_CONFIG_HOME=$runtime/config XDG_CACHE_HOME=$runtime/cache \
    XDG_DATA_HOME=$runtime/data DBUS_SESSION_BUS_ADDRESS=unix:path=$runtime/no-bus

# The environment a GNOME session on Wayland gives a program it launches, with
# a Wayland socket that answers nothing: the program must not need it.
gnome_session=(env -u QT_QPA_PLATFORM -u QT_QPA_PLATFORMTHEME XDG_RUNTIME_DIR="$runtime"
    XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME WAYLAND_DISPLAY=no-compositor
    QT_LOGGING_RULES=qt.qpa.plugin.debug=true)
"${gnome_session[@]}" "$binary" 2>"$err" &
pids+=($!)
if timeout 10 xdotool search --sync --onlyvisible --pid "${pids[-1]}" >/dev/null; then
    tried=$(sed -n 's/.*Attempting to load Qt platform plugin "\([^"]*\)".*/\1/p' "$err" | paste -sd ' ')
    [ "$tried" = xcb ] || fail "on GNOME under Wayland Qt tried '$tried', not X11 alone"
else
    fail "on GNOME under Wayland no window showed on $DISPLAY: $(cat "$err")"
fi
kill "${pids[-1]}"

# A headless weston of its own, in the private runtime folder.
XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --use-pixman --socket=weston --idle-time=0 \
    >"$runtime/weston.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    [ -S "$runtime/weston" ] && break
    kill -0 "${pids[-1]}" 2>/dev/null || break
    sleep 0.1
done
[ -S "$runtime/weston" ] || { fail "weston did not start: $(cat "$runtime/weston.log")"; exit 1; }

# The desktop matches a Wayland window to its entry by the app id, which Qt
# takes from the program file's name unless the program names its entry.
cp "$binary" "$runtime/renamed-calculator"
env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=weston QT_QPA_PLATFORM=wayland \
    WAYLAND_DEBUG=client "$runtime/renamed-calculator" 2>"$err" &
pids+=($!)
for _ in $(seq 100); do
    grep -q 'set_app_id' "$err" && break
    kill -0 "${pids[-1]}" 2>/dev/null || break
    sleep 0.1
done
# libwayland writes an object as xdg_toplevel@23 before 1.23 (Debian 12) and as
# xdg_toplevel#23 from it on (Debian 13).
app_id=$(sed -n 's/.*xdg_toplevel[@#][0-9]*\.set_app_id("\([^"]*\)").*/\1/p' "$err" | head -n 1)
[ "$app_id" = ostra-calculator ] || fail "on Wayland the app id is '$app_id', not ostra-calculator"
exit $failed
