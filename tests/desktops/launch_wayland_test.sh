#!/usr/bin/env bash
# A launch from a GTK launcher on Wayland ends when the window shows. GTK's
# launchers on Wayland (gtk-launch, a software centre's "Open") hand the
# program an activation token; mutter shows the busy pointer until it hears
# the token back, and logs the sequence's age each second until then. The
# sequence must end within a second of the window, not time out after 15 s.
# Usage: launch_wayland_test.sh PROGRAM (under tests/desktops/run_window_tests.sh gnome)
# shellcheck source=tests/desktops/gnome_check.sh
source "$(dirname "$0")/gnome_check.sh"

seen=$(wc -l <"$mutter_log")
XDG_DATA_DIRS=$applications gtk-launch ostra-calculator
program=$(launched_program)
pids+=("$program")
token=$(tr '\0' '\n' <"/proc/$program/environ" |
    sed -n 's/^XDG_ACTIVATION_TOKEN=//p; s/^DESKTOP_STARTUP_ID=//p' | head -n 1)
[ -n "$token" ] || fail "the launcher handed the program no activation token"
# The busy pointer ends with the sequence, or with its time-out.
pointer_settled() {
    new_log_lines "$seen" | grep -F 'STARTUP: Setting' | tail -n 1 | grep -qF 'default cursor'
}
deadline=$((SECONDS + 20))
while [ $SECONDS -lt $deadline ] && ! pointer_settled; do
    sleep 0.1
done
longest=$(new_log_lines "$seen" |
    sed -n "s/.*STARTUP: Sequence used \([0-9]*\) ms vs.*: $token\$/\1/p" | sort -n | tail -n 1)
echo "the sequence $token lived ${longest:-less than 1000} ms"
pointer_settled || fail "the busy pointer never ended"
if new_log_lines "$seen" | grep -qF "Timed out sequence $token" || [ "${longest:-0}" -ge 2000 ]; then
    fail "the launch's start-up sequence $token did not end when the window showed"
fi
