#!/usr/bin/env bash
# Runs a command on an X server of its own under a window manager: openbox, or
# any other manager's command line. Ends both again, by their pids; what the
# manager writes goes to the command's output if the command fails.
# Usage: tests/platform/on_x_server.sh MANAGER_COMMAND... -- COMMAND...
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/xvfb.sh
source "$here/../../scripts/xvfb.sh"
# shellcheck source=scripts/processes.sh
source "$here/../../scripts/processes.sh"

manager=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    manager+=("$1")
    shift
done
if [ $# -lt 2 ] || [ ${#manager[@]} -eq 0 ]; then
    echo "usage: $0 MANAGER_COMMAND... -- COMMAND..." >&2
    exit 2
fi
shift

# The manager's home, settings and runtime folder are its own.
scratch=$(mktemp -d)
xvfb_pid='' manager_pid=''
# shellcheck disable=SC2317 # run by the EXIT trap
cleanup() {
    # shellcheck disable=SC2086 # either may be unset yet
    end_processes $manager_pid $xvfb_pid
    rm -rf "$scratch"
}
trap cleanup EXIT
chmod 700 "$scratch"
export HOME=$scratch XDG_RUNTIME_DIR=$scratch XDG_CONFIG_HOME=$scratch/config \
    XDG_CACHE_HOME=$scratch/cache QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY WAYLAND_SOCKET

start_xvfb 1600x1200 || exit 1
"${manager[@]}" >"$scratch/manager.log" 2>&1 &
manager_pid=$!
# A window manager runs once it names itself on the root window.
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    if ! kill -0 "$manager_pid" 2>/dev/null; then
        echo "not run: ${manager[0]} did not start:" >&2
        cat "$scratch/manager.log" >&2
        exit 1
    fi
    sleep 0.1
done

"$@"
status=$?
if [ $status -ne 0 ]; then
    echo "the window manager's output:"
    cat "$scratch/manager.log"
fi
exit $status
