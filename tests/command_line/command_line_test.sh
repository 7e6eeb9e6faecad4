#!/usr/bin/env bash
# Runs the built calculator with command lines that must end it at once: --help
# and --version answer on stdout with status 0, and a wrong argument gets one
# line on stderr and status 2; all with no display, so that any of them that
# tried to open the window would fail. Each of Qt's options, with one dash or
# two, is taken beside --version. With --display, also shows the window through
# Qt's -platform and -display on the X server in $DISPLAY, with DISPLAY itself
# unset and QT_QPA_PLATFORM naming another platform.
#
# Usage: command_line_test.sh PATH_TO_CALCULATOR VERSION [--display]
set -uo pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 PATH_TO_CALCULATOR VERSION [--display]" >&2
    exit 2
fi
binary=$1
version=$2
on_display=${3:-}
# Where the locale is not UTF-8 (no LANG set, as in a minimal root), Qt 6.8
# warns of it on stderr before the program speaks; the answers are read under
# C.UTF-8 there, which every glibc has.
[ "$(locale charmap 2>/dev/null)" = UTF-8 ] || export LC_ALL=C.UTF-8
failed=0
fail() {
    echo "command_line: FAILED: $*" >&2
    failed=1
}

out=$(mktemp)
err=$(mktemp)
app_pid=
# shellcheck source=scripts/processes.sh
source "$(dirname "$0")/../../scripts/processes.sh"
# A program that outlives its end (scripts/processes.sh) fails the test.
# shellcheck disable=SC2317 # run by the EXIT trap
cleanup() {
    local status=$?
    [ -z "$app_pid" ] || end_processes "$app_pid" || status=1
    rm -f "$out" "$err"
    exit "$status"
}
trap cleanup EXIT
[ -x "$binary" ] || { fail "no program at $binary"; exit 1; }

# run ARGS...: runs the program with no display; sets status, and the files out and err.
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb timeout 10 "$binary" "$@" >"$out" 2>"$err"
    status=$?
}

for help in --help -h -help; do
    run "$help"
    [ $status -eq 0 ] || fail "$help: status $status, $(cat "$err")"
    grep -q -- '--version' "$out" || fail "$help does not list --version"
    grep -q -- '--platform <name>' "$out" || fail "$help does not list Qt's -platform"
    [ ! -s "$err" ] || fail "$help writes to stderr: $(cat "$err")"
done

for option in --version -v; do
    run "$option"
    [ $status -eq 0 ] || fail "$option: status $status"
    [ "$(cat "$out")" = "ostra-calculator $version" ] || fail "$option says '$(cat "$out")'"
done

# Wrong arguments, each with the start of the line it gets.
while IFS='|' read -r arguments expected; do
    read -ra words <<<"$arguments"
    run "${words[@]}"
    [ $status -eq 2 ] || fail "$arguments: status $status, not 2"
    [ ! -s "$out" ] || fail "$arguments writes to stdout"
    [ "$(wc -l <"$err")" -eq 1 ] || fail "$arguments: not one line on stderr: $(cat "$err")"
    [[ $(cat "$err") == "ostra-calculator: $expected"* ]] || fail "$arguments: $(cat "$err")"
done <<'CASES'
--bogus|Unknown option 'bogus'.
-x|Unknown option 'x'.
12.5|Unexpected argument '12.5'.
--help extra|Unexpected argument 'extra'.
-platform|Missing value after '-platform'.
CASES

# Qt's options, with a value where they take one: the program takes each, so
# that Qt reads it; --version ends the program before Qt starts.
while read -r option value; do
    for dashes in - --; do
        arguments=(--version "$dashes$option")
        [ -z "$value" ] || arguments+=("$value")
        run "${arguments[@]}"
        if [ $status -ne 0 ] || [ "$(cat "$out")" != "ostra-calculator $version" ]; then
            fail "${arguments[*]}: status $status, $(cat "$err")"
        fi
    done
done <<'QT_OPTIONS'
platform xcb
display :0
style Fusion
stylesheet calculator.qss
reverse
platformtheme gtk3
qwindowgeometry +100+50
qwindowtitle Calculator
qwindowicon calculator.png
geometry 674x440
title Calculator
icon calculator.png
platformpluginpath /usr/lib
plugin evdevmouse
session 1234
name calculator
visual 0x21
qmljsdebugger port:3768
widgetcount
testability
nograb
dograb
sync
QT_OPTIONS

if [ "$on_display" = --display ]; then
    [ -n "${DISPLAY:-}" ] || { fail "DISPLAY is not set"; exit 1; }
    command -v xdotool >/dev/null || { fail "xdotool is not installed"; exit 1; }
    x_display=$DISPLAY
    # Where Qt missed -platform it would run offscreen, showing nothing.
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$binary" -platform xcb \
        -display "$x_display" >"$out" 2>"$err" &
    app_pid=$!
    DISPLAY=$x_display timeout 10 xdotool search --sync --onlyvisible --pid "$app_pid" >/dev/null ||
        fail "no window on $x_display through -platform and -display: $(cat "$err")"
fi
exit $failed
