#!/usr/bin/env bash
# Runs the window tests of a build on one desktop: a bare X server (xvfb), the
# same under the openbox window manager (openbox), or a headless weston
# compositor (wayland). Starts what the desktop needs and ends it again.
# Usage: tests/desktops/run_window_tests.sh xvfb|openbox|wayland BUILD_DIR [CTEST_ARGS...]
set -euo pipefail
# Says which step stopped the script; set -e alone stops it without a word.
trap 'echo "${0##*/}: stopped: \"$BASH_COMMAND\" failed (line $LINENO)" >&2' ERR
desktop=$1
build=$2
shift 2

pids=()
runtime=
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ -z "$runtime" ] || rm -rf "$runtime"
}
trap cleanup EXIT

start_xvfb() {
    # Large enough for the window at twice its size; a display number of its own.
    exec 3< <(exec Xvfb -displayfd 1 -screen 0 2560x1600x24 -nolisten tcp 2>/dev/null)
    pids+=($!)
    local display
    read -r -t 30 -u 3 display || { echo "Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY
}

case $desktop in
xvfb)
    start_xvfb
    ;;
openbox)
    start_xvfb
    log=$(mktemp)
    openbox --sm-disable >"$log" 2>&1 &
    pids+=($!)
    # Ready once it names itself on the root window.
    ready=
    for _ in $(seq 100); do
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
            ready=1
            break
        fi
        kill -0 "${pids[-1]}" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$ready" ]; then
        echo "openbox did not start:" >&2
        cat "$log" >&2
        exit 1
    fi
    rm -f "$log"
    export OSTRA_WINDOW_MANAGER=openbox
    ;;
wayland)
    runtime=$(mktemp -d)
    chmod 700 "$runtime"
    export XDG_RUNTIME_DIR=$runtime
    socket="ostra-tests-$$"
    weston --backend=headless-backend.so --use-pixman --socket="$socket" --idle-time=0 \
        --width=2560 --height=1600 >"$runtime/weston.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        [ -S "$runtime/$socket" ] && break
        kill -0 "${pids[-1]}" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -S "$runtime/$socket" ]; then
        echo "weston did not start:" >&2
        cat "$runtime/weston.log" >&2
        exit 1
    fi
    export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
    # A headless weston has no seat; Qt 6.4's Wayland text input reads the
    # missing seat and crashes at the first key, so the tests type without an
    # input method there, as on X11.
    export QT_IM_MODULE=none OSTRA_NO_SEAT=1
    unset DISPLAY
    ;;
*)
    echo "usage: $0 xvfb|openbox|wayland BUILD_DIR" >&2
    exit 2
    ;;
esac

echo "== window tests of $build on $desktop"
ctest --test-dir "$build" -L window --output-on-failure "$@"
