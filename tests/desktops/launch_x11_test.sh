#!/usr/bin/env bash
# A launch from the desktop over X11 ends when the window shows: where
# Xwayland runs, gnome-shell starts a program of a desktop entry that asks for
# it (StartupNotify) with a start-up sequence over X11, timed from the launch
# (startup_sequence.py does the same), and hands the program its id. Mutter's
# log (MUTTER_DEBUG=startup) must show the sequence completed once the window
# shows, not given up; otherwise the user sees a busy pointer for 15 s.
# Usage: launch_x11_test.sh PROGRAM (under tests/desktops/run_window_tests.sh gnome)
# shellcheck source=tests/desktops/gnome_check.sh
source "$(dirname "$0")/gnome_check.sh"

entry=$applications/applications/ostra-calculator.desktop
grep -qx 'StartupNotify=true' "$entry" || fail "the desktop entry asks for no start-up sequence"
wmclass=$(sed -n 's/^StartupWMClass=//p' "$entry")
seen=$(wc -l <"$mutter_log")
id=$("$here/startup_sequence.py" ostra-calculator "$wmclass")
DESKTOP_STARTUP_ID=$id "$binary" >"$scratch/program.log" 2>&1 &
pids+=($!)
launched_program >/dev/null
completed() { new_log_lines "$seen" | grep -qF "Received startup completed for $id"; }
# Until mutter hears the sequence completed, or gives it up after its 15 s.
timed_out() { new_log_lines "$seen" | grep -qF "Timed out sequence $id"; }
deadline=$((SECONDS + 60))
while [ $SECONDS -lt $deadline ] && ! completed && ! timed_out; do
    sleep 0.1
done
new_log_lines "$seen" | grep -F -e "STARTUP: Received startup" -e "STARTUP: Timed out" | sed 's/.*STARTUP: //'
new_log_lines "$seen" | grep -qF "Received startup initiated for $id" || fail "mutter saw no launch begin"
if timed_out || ! completed; then
    fail "the launch's start-up sequence $id did not end when the window showed"
fi
