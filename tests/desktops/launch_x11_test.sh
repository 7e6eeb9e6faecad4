#!/usr/bin/env bash
# A launch from the desktop over X11 ends when the window shows: gnome-shell
# starts a program with a start-up sequence over X11 where Xwayland runs, as
# GTK's launcher on X11 does here through the desktop entry. Mutter's log
# (MUTTER_DEBUG=startup) must show the sequence completed once the window
# shows; otherwise the user sees a busy pointer for 15 s.
# Usage: launch_x11_test.sh PROGRAM (under tests/desktops/run_window_tests.sh gnome)
# shellcheck source=tests/desktops/gnome_check.sh
source "$(dirname "$0")/gnome_check.sh"

seen=$(wc -l <"$mutter_log")
XDG_DATA_DIRS=$applications GDK_BACKEND=x11 gtk-launch ostra-calculator
program=$(launched_program)
pids+=("$program")
id=$(new_log_lines "$seen" |
    sed -n 's/.*STARTUP: Received startup initiated for \([^ ]*\).*/\1/p' | head -n 1)
[ -n "$id" ] || fail "mutter saw no launch begin"
completed() { new_log_lines "$seen" | grep -qF "Received startup completed for $id"; }
deadline=$((SECONDS + 60))
while [ $SECONDS -lt $deadline ] && ! completed; do
    sleep 0.1
done
new_log_lines "$seen" | grep -F "STARTUP: Received startup" | sed 's/.*STARTUP: //'
completed || fail "the launch's start-up sequence $id did not end when the window showed"
