#!/usr/bin/env bash
# Runs the window tests of a build on one desktop: a bare X server (xvfb), the
# same under the openbox window manager (openbox), a headless weston
# compositor (wayland), or GNOME's compositor mutter, headless on Wayland with
# Xwayland (gnome). Starts what the desktop needs and ends it again. Each
# desktop gets a home, config folder and runtime folder of its own, so that
# nothing it or a test sets reaches the developer's settings (their dconf
# database above all). A desktop that does not start is reported on a line
# "not run: ...".
# sway headless, the programs on native Wayland (sway) or through its
# Xwayland (sway-x11; tests/desktops/sway.sh starts it).
# Usage: tests/desktops/run_window_tests.sh xvfb|openbox|wayland|gnome|sway|sway-x11 BUILD_DIR [CTEST_ARGS...]
set -euo pipefail
# Says which step stopped the script; set -e alone stops it without a word.
trap 'echo "${0##*/}: stopped: \"$BASH_COMMAND\" failed (line $LINENO)" >&2' ERR
desktop=$1
build=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)

# Mutter 43 (Debian 12) now and then ends of an X error of its own on a loaded
# machine: a request it sends unguarded for an X11 window that its client has
# just destroyed ("BadWindow"), which GDK, its X11 library, answers by ending
# it. Where that ended the gnome desktop's tests, they run once more on a
# fresh mutter; mutter ending again fails them. The tests that failed before
# mutter ended (the line "== mutter ended" tells when) failed of their own, and
# fail the stage whatever the second run finds: after the second run they are
# shown again, with their output. Where the second run passes and none failed
# before, the last line says the stage passed on its second run, and why.
if [ "$desktop" = gnome ] && [ -z "${OSTRA_MUTTER_RERUN:-}" ]; then
    first=$(mktemp)
    trap 'rm -f "$first"' EXIT
    status=0
    OSTRA_MUTTER_RERUN=1 "$BASH" "$0" "$desktop" "$build" "$@" 2>&1 | tee "$first" || status=$?
    if [ $status -eq 0 ] || ! grep -q '^mutter ended before the tests did' "$first" ||
        ! grep -q "The program 'mutter' received an X Window System error" "$first"; then
        exit $status
    fi
    # What ctest told of each test that ended failed before mutter did, and
    # its listing of them as failed.
    early=$(awk '
        function is_test_line(line) {
            return line ~ /^ *Start +[0-9]+: / || line ~ /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / ||
                line ~ /^[0-9]+% tests passed/
        }
        { lines[NR] = $0 }
        /^== mutter ended$/ && !ended { ended = NR }
        !ended && /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: .*\*\*\*/ {
            name = $0
            sub(/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: /, "", name)
            sub(/ .*/, "", name)
            at[name] = NR
        }
        /^The following tests FAILED:/ { listing = 1; next }
        listing && /^[ \t]+[0-9]+ - / {
            name = $0
            sub(/^[ \t]+[0-9]+ - /, "", name)
            sub(/ .*/, "", name)
            if (name in at && !(name in listed)) {
                listed[name] = $0
                order[++failures] = name
            }
            next
        }
        { listing = 0 }
        END {
            last = ended ? ended : NR
            for (i = 1; i <= failures; i++)
                for (n = at[order[i]]; n <= last && (n == at[order[i]] || !is_test_line(lines[n])); n++)
                    print lines[n]
            if (failures)
                print "The following tests FAILED:"
            for (i = 1; i <= failures; i++)
                print listed[order[i]]
        }' "$first")
    echo "== the tests run once more on a fresh mutter: mutter ended of its own X error"
    status=0
    OSTRA_MUTTER_RERUN=2 "$BASH" "$0" "$desktop" "$build" "$@" || status=$?
    if [ -n "$early" ]; then
        echo "== failed on the first run before mutter ended, so failed whatever the second run found:"
        echo "$early"
        exit 1
    fi
    [ $status -ne 0 ] || echo "== passed on a second run: mutter ended of its own X error"
    exit $status
fi

pids=()
late_pids=() # the session bus and mutter of the gnome desktop
# shellcheck source=scripts/processes.sh
source "$here/../../scripts/processes.sh"
# The desktop's server (window manager, compositor) and its log, once it
# runs (see await_start).
server='' server_pid='' server_log=''
# A process that outlives its end (scripts/processes.sh) fails the desktop's
# tests: the EXIT trap's status becomes the script's.
cleanup() {
    local status=$?
    # Ended, or a zombie that this shell has not yet reaped.
    if [ -n "$server_pid" ] && { ! kill -0 "$server_pid" 2>/dev/null ||
        ps -o stat= -p "$server_pid" | grep -q '^Z'; }; then
        echo "$server ended before the tests did; the end of its log:" >&2
        tail -n 30 "$server_log" >&2
    fi
    end_processes "${pids[@]}" || status=1
    # Ended in the reverse order of their start, so that mutter
    # outlives its clients and its session bus outlives it.
    for ((i = ${#late_pids[@]} - 1; i >= 0; i--)); do end_processes "${late_pids[i]}" || status=1; done
    rm -rf "$runtime" ${sway_dir:+"$sway_dir"}
    exit "$status"
}
trap cleanup EXIT

# The desktop's own runtime folder, home and config folder. dconf, which
# mutter and gsettings write through, keeps its database in the config folder
# of the session bus that starts it, so they are set before any bus starts.
runtime=$(mktemp -d)
chmod 700 "$runtime"
mkdir "$runtime/home"
export XDG_RUNTIME_DIR=$runtime HOME=$runtime/home XDG_CONFIG_HOME=$runtime/home/.config \
    XDG_CACHE_HOME=$runtime/home/.cache XDG_DATA_HOME=$runtime/home/.local/share \
    XDG_STATE_HOME=$runtime/home/.local/state
unset DCONF_PROFILE GSETTINGS_BACKEND DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SESSION_MANAGER

# shellcheck source=scripts/xvfb.sh
source "$here/../../scripts/xvfb.sh"
# shellcheck source=scripts/session_bus.sh
source "$here/../../scripts/session_bus.sh"
# An X server large enough for the window at twice its size.
start_x11() {
    start_xvfb 2560x1600 || { pids+=("$xvfb_pid"); exit 1; }
    pids+=("$xvfb_pid")
    export QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY
}

# await_start NAME PID LOG COMMAND...: waits up to a minute for COMMAND to
# succeed while NAME (process PID) runs; otherwise shows NAME's LOG and stops.
# Should NAME end before the tests do, its LOG is shown at the end.
await_start() {
    local name=$1 pid=$2 log=$3
    shift 3
    local deadline=$((SECONDS + 60))
    while [ $SECONDS -lt $deadline ]; do
        "$@" && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if "$@"; then
        server=$name server_pid=$pid server_log=$log
        return 0
    fi
    echo "not run: $name did not start; its log:" >&2
    cat "$log" >&2
    exit 1
}

# The double-click time of every window manager the desktops start: a manager
# kept waiting on a loaded machine, or mutter drawing the large screen without
# a GPU, may take half a second between the clicks of a double click.
double_click_ms=1500

# A window manager runs once it names itself on the root window.
window_manager_runs() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# Mutter runs once it names its X display, and manages it.
mutter_runs() {
    local display
    display=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$runtime/mutter.log")
    [ -n "$display" ] && [ -S "$runtime/$socket" ] || return 1
    export DISPLAY=$display WAYLAND_DISPLAY=$socket
    XAUTHORITY=$(find "$runtime" -maxdepth 1 -name '.mutter-Xwaylandauth.*' | head -n 1)
    export XAUTHORITY
    window_manager_runs
}

case $desktop in
xvfb)
    start_x11
    ;;
openbox)
    start_x11
    # Openbox's own settings, with the double-click time of the stage's own.
    sed "s|<doubleClickTime>[0-9]*</doubleClickTime>|<doubleClickTime>$double_click_ms</doubleClickTime>|" \
        /etc/xdg/openbox/rc.xml >"$runtime/openbox.xml"
    grep -q "<doubleClickTime>$double_click_ms</doubleClickTime>" "$runtime/openbox.xml" ||
        { echo "not run: openbox's rc.xml sets no double-click time" >&2; exit 1; }
    openbox --sm-disable --config-file "$runtime/openbox.xml" >"$runtime/openbox.log" 2>&1 &
    pids+=($!)
    await_start openbox "${pids[-1]}" "$runtime/openbox.log" window_manager_runs
    # Openbox names on the root window the settings it took.
    xprop -root _OB_CONFIG_FILE | grep -qF "\"$runtime/openbox.xml\"" ||
        { echo "not run: openbox did not take the stage's settings; its log:" >&2; cat "$runtime/openbox.log" >&2; exit 1; }
    export OSTRA_WINDOW_MANAGER=openbox
    ;;
wayland)
    socket="ostra-tests-$$"
    weston --backend=headless-backend.so --use-pixman --socket="$socket" --idle-time=0 \
        --width=2560 --height=1600 >"$runtime/weston.log" 2>&1 &
    pids+=($!)
    await_start weston "${pids[-1]}" "$runtime/weston.log" test -S "$runtime/$socket"
    export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
    # A headless weston has no seat; Qt 6.4's Wayland text input reads the
    # missing seat and crashes at the first key, so the tests type without an
    # input method there, as on X11.
    export QT_IM_MODULE=none OSTRA_NO_SEAT=1
    unset DISPLAY
    ;;
gnome)
    # A GNOME session's own session bus.
    bus=$(dbus-daemon --config-file="$(session_bus_config "$runtime")" --fork --print-address=1 --print-pid=1) ||
        { echo "not run: the session bus did not start" >&2; exit 1; }
    late_pids+=("$(sed -n 2p <<<"$bus")")
    DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
    export DBUS_SESSION_BUS_ADDRESS
    # A window that mutter is still opening, scaled up from the middle, is not
    # where the pointer tests click.
    gsettings set org.gnome.desktop.interface enable-animations false
    gsettings set org.gnome.desktop.peripherals.mouse double-click "$double_click_ms"
    # Mutter 48 leaves its frames, and the clicks on them, to a GTK 4 program of
    # its own (mutter-x11-frames), which takes the double-click time from GTK's
    # settings: with no X settings daemon, from this file.
    mkdir -p "$XDG_CONFIG_HOME/gtk-4.0"
    printf '[Settings]\ngtk-double-click-time=%s\n' "$double_click_ms" >"$XDG_CONFIG_HOME/gtk-4.0/settings.ini"
    # Xwayland puts its socket there; only root may make it.
    [ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix
    socket="ostra-tests-$$"
    # As a GNOME session has it from the start: mutter takes its settings for
    # GNOME (Debian 13's turn fractional and Xwayland native scaling on).
    export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME
    # The launch's start-up sequence goes to mutter's log. Mutter alone holds
    # the writing end of a pipe, which its end closes: the line "== mutter
    # ended" tells, among ctest's, the moment it ends (see the top).
    exec {mutter_alive}> >(read -r _ || echo "== mutter ended")
    pids+=($!)
    MUTTER_DEBUG=startup mutter --headless --wayland --virtual-monitor 2560x1600 \
        --wayland-display "$socket" >"$runtime/mutter.log" 2>&1 &
    late_pids+=($!)
    exec {mutter_alive}>&-
    await_start mutter "${late_pids[-1]}" "$runtime/mutter.log" mutter_runs
    # As a GNOME session on Wayland has it: the program chooses its platform.
    export OSTRA_WINDOW_MANAGER=mutter OSTRA_MUTTER_LOG=$runtime/mutter.log
    export OSTRA_DOUBLE_CLICK=$here/mutter_double_click.py
    unset QT_QPA_PLATFORM
    ;;
sway | sway-x11)
    # shellcheck source=tests/desktops/sway.sh
    source "$here/sway.sh"
    how=native
    [ "$desktop" = sway-x11 ] && how=xwayland
    start_sway "$how" "$runtime" || exit 1
    pids+=("$sway_pid")
    await_start sway "$sway_pid" "$sway_log" sway_answers
    # A pointer and a keyboard on sway's seat, ended before sway.
    seated=0
    start_sway_seat "$runtime" || seated=$?
    pids=("$sway_seat_pid" "${pids[@]}")
    [ "$seated" -eq 0 ] || exit 1
    export OSTRA_CLICK=$here/sway_click.py OSTRA_STACKING=$here/sway_stacking.py
    if [ "$how" = native ]; then
        export QT_QPA_PLATFORM=wayland
        unset DISPLAY XAUTHORITY
    else
        await_start "sway's Xwayland" "$sway_pid" "$sway_log" xwayland_answers
        server=sway
        # Ends with sway; ended after it should it outlive it.
        pids+=("$(cut -d ' ' -f 2 "$sway_dir/xwayland")")
        export QT_QPA_PLATFORM=xcb OSTRA_WINDOW_MANAGER=sway
    fi
    ;;
*)
    echo "usage: $0 xvfb|openbox|wayland|gnome|sway|sway-x11 BUILD_DIR" >&2
    exit 2
    ;;
esac

# A sanitizer build's tests run with the options of its test preset, as
# `ctest --preset sanitize` runs them: a leak fails them, the toolkit's own
# suppressed (tests/lsan.supp).
if grep -q '^OSTRA_SANITIZE:BOOL=ON$' "$build/CMakeCache.txt" 2>/dev/null; then
    mapfile -t settings < <(python3 - "$(realpath "$here/../..")" <<'END'
import json, sys
root = sys.argv[1]
with open(root + "/CMakePresets.json") as presets:
    for preset in json.load(presets)["testPresets"]:
        if preset["name"] == "sanitize":
            for name, value in preset["environment"].items():
                print(name + "=" + value.replace("${sourceDir}", root))
END
    )
    [ ${#settings[@]} -gt 0 ] || { echo "not run: the sanitize test preset has no options" >&2; exit 1; }
    export "${settings[@]}"
    # Qt's Wayland client and Mesa's driver keep no frame pointers: the fast
    # unwinder stops at their first frame, where no suppression can tell whose
    # a leak is.
    export ASAN_OPTIONS=$ASAN_OPTIONS:fast_unwind_on_malloc=0:malloc_context_size=16
fi

echo "== window tests of $build on $desktop"
ctest --test-dir "$build" -L window --output-on-failure "$@"
[ "$desktop" = gnome ] || exit 0

echo "== the window manager's tests with GNOME's three-button layout"
layout='appmenu:minimize,maximize,close'
gsettings set org.gnome.desktop.wm.preferences button-layout "$layout"
[ "$(gsettings get org.gnome.desktop.wm.preferences button-layout)" = "'$layout'" ] ||
    { echo "the button layout did not reach GNOME's settings" >&2; exit 1; }
ctest --test-dir "$build" -R '^window_manager$' --output-on-failure "$@"

echo "== the desktop's own checks: a launch over X11 and on Wayland, a change of scale, the dark switch"
ctest --test-dir "$build" -L gnome --no-tests=error --output-on-failure "$@"
