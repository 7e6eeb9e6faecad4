#!/usr/bin/env bash
# Runs a command as under a screen reader: on a session bus of its own, with
# the desktop's accessibility bus on it, and with Qt's accessibility on. Ends
# both buses again.
set -euo pipefail
# shellcheck source=scripts/session_bus.sh
source "$(dirname "$0")/../../scripts/session_bus.sh"
# shellcheck source=scripts/processes.sh
source "$(dirname "$0")/../../scripts/processes.sh"
runtime=$(mktemp -d)
pids=()
# A bus that outlives its end (scripts/processes.sh) fails the test: the EXIT
# trap's status becomes the script's.
cleanup() {
    local status=$? pid children=()
    # The launcher's own bus goes first, then the launcher, then the session bus.
    for pid in "${pids[@]}"; do
        for child in $(ps -o pid= --ppid "$pid" 2>/dev/null); do children+=("$child"); done
    done
    end_processes "${children[@]}" "${pids[@]}" || status=1
    rm -rf "$runtime"
    exit "$status"
}
trap cleanup EXIT
chmod 700 "$runtime"
# A Wayland compositor's socket lies in the runtime folder left behind.
if [ -n "${WAYLAND_DISPLAY:-}" ] && [ "${WAYLAND_DISPLAY#/}" = "$WAYLAND_DISPLAY" ]; then
    export WAYLAND_DISPLAY=${XDG_RUNTIME_DIR:-}/$WAYLAND_DISPLAY
fi
export XDG_RUNTIME_DIR=$runtime

exec 4< <(exec dbus-daemon --config-file="$(session_bus_config "$runtime")" --nofork --print-address=1 2>/dev/null)
pids=($! "${pids[@]}")
read -r -t 30 -u 4 address || { echo "the session bus did not start" >&2; exit 1; }
export DBUS_SESSION_BUS_ADDRESS=$address
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids=($! "${pids[@]}")
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$@"
