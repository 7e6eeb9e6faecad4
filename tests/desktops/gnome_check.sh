# shellcheck shell=bash
# What each of the gnome desktop's own checks (the gnome_* tests) needs: the
# built program, named as the check's argument; mutter's log, which
# tests/desktops/run_window_tests.sh gnome names in OSTRA_MUTTER_LOG when it
# runs them (ctest -L gnome); a desktop entry that starts the program; and
# the processes the check starts, ended by their pid at its end. Elsewhere
# the checks skip. Sourced by the checks.
set -euo pipefail
# Says which step stopped the check; set -e alone stops it without a word.
trap 'echo "${0##*/}: stopped: \"$BASH_COMMAND\" failed (line $LINENO)" >&2' ERR
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=scripts/processes.sh
source "$here/../../scripts/processes.sh"

# fail WHY: the check fails, in words the test command's failure list shows.
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# skip WHY: what the check looks for is not there to see (ctest's SKIP_RETURN_CODE).
skip() {
    echo "SKIP: $*"
    exit 77
}

[ "${OSTRA_WINDOW_MANAGER:-}" = mutter ] ||
    skip "no GNOME desktop runs here: tests/desktops/run_window_tests.sh gnome runs this check"
if [ -z "${OSTRA_MUTTER_LOG:-}" ] || [ ! -r "$OSTRA_MUTTER_LOG" ]; then
    echo "not run: mutter's log (OSTRA_MUTTER_LOG) cannot be read" >&2
    exit 1
fi
mutter_log=$OSTRA_MUTTER_LOG
binary=$(realpath "$1")

pids=()
scratch=$(mktemp -d)
# A process that outlives its end fails the check (see end_processes).
# shellcheck disable=SC2317 # run by the EXIT trap
end_check() {
    local status=$?
    end_processes "${pids[@]}" || status=1
    rm -rf "$scratch"
    exit "$status"
}
trap end_check EXIT

# The desktop entry, starting the built program, where the launchers look.
applications=$scratch/share
mkdir -p "$applications/applications"
sed "s|^Exec=.*|Exec=$binary|" "$here/../../app/ostra-calculator.desktop" \
    >"$applications/applications/ostra-calculator.desktop"

# launched_program: waits for the launched program's window and prints the
# program's pid, once it is known to be the built program.
launched_program() {
    timeout 30 xdotool search --sync --name '^Form1$' >/dev/null ||
        fail "the launched program showed no window"
    # Mutter 48 names its frame windows after the window they frame, and they
    # belong to its own frames process: the program is found by its class.
    local window program
    window=$(xdotool search --classname '^ostra-calculator$' | head -n 1)
    program=$(xprop -id "$window" _NET_WM_PID | sed 's/.* = //')
    [ "$(readlink -f "/proc/$program/exe")" = "$binary" ] ||
        fail "the window found is not the launched program's"
    echo "$program"
}

# new_log_lines SEEN: mutter's log after its first SEEN lines.
new_log_lines() {
    tail -n +"$(($1 + 1))" "$mutter_log"
}

# start_xsettings: starts GNOME's X settings daemon, as a GNOME session has
# it: it tells X11 programs the scale and the fonts. A program hears of
# changes only where the daemon's settings window is there when it starts.
start_xsettings() {
    /usr/libexec/gsd-xsettings >"$scratch/xsettings.log" 2>&1 &
    pids+=($!)
    local deadline=$((SECONDS + 60)) id
    while [ $SECONDS -lt $deadline ] && kill -0 "${pids[-1]}" 2>/dev/null; do
        for id in $(xwininfo -root -children | grep -o '^ *0x[0-9a-f]*'); do
            xprop -id "$id" _XSETTINGS_SETTINGS 2>/dev/null | grep -q '=' && return 0
        done
        sleep 0.1
    done
    echo "not run: gsd-xsettings did not start; its log:" >&2
    cat "$scratch/xsettings.log" >&2
    exit 1
}
