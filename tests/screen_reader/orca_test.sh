#!/usr/bin/env bash
# Keys calculations from the keyboard with the real Orca screen reader running
# and checks, from Orca's own log, that it spoke each result while the focus
# stayed on the key. Runs Orca, its speech, the calculator, an X server and
# openbox with a home, runtime folder, session bus and accessibility bus of
# their own; speech goes to a null sound device.
#
# Orca will not start while another Orca of the same user runs anywhere on the
# machine (it asks pgrep for any process of the user named "orca"), and stops
# every other one when asked to replace it. So this Orca, which talks only on
# the stage's own buses and X server, starts through
# tests/screen_reader/stage_orca.py under the process name "ostra-orca", and
# looks only for other Orcas of its own session: the developer's Orca neither
# sees it nor is seen, however the stage is run (as root or not, in a chroot,
# in a container that can make no namespace).
# Usage: tests/screen_reader/orca_test.sh BUILD_DIR
# -E: also where the step is in a function.
set -eEuo pipefail
# Says which step stopped the script; set -e alone stops it without a word.
trap 'echo "${0##*/}: stopped: \"$BASH_COMMAND\" failed (line $LINENO)" >&2' ERR
build=$(realpath "$1")
program=$build/app/ostra-calculator
[ -x "$program" ] || { echo "no calculator in $build" >&2; exit 2; }

here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdpyinfo dbus-daemon openbox orca speech-dispatcher xdotool xprop python3; do
    command -v "$tool" >/dev/null || { echo "not run: $tool is not installed" >&2; exit 1; }
done

runtime=$(mktemp -d)
pids=()
# shellcheck source=scripts/processes.sh
source "$here/../../scripts/processes.sh"
# A process that outlives its end (scripts/processes.sh) fails the stage: the
# EXIT trap's status becomes the script's.
# shellcheck disable=SC2317 # run by the EXIT trap
cleanup() {
    local status=$? i
    # Latest first: the calculator and Orca before the buses they talk on, and
    # what a process started of its own (the accessibility bus) before it.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        # shellcheck disable=SC2046 # one pid a word
        end_processes $(ps -o pid= --ppid "${pids[i]}" 2>/dev/null || true) "${pids[i]}" || status=1
    done
    rm -rf "$runtime"
    exit "$status"
}
trap cleanup EXIT
chmod 700 "$runtime"
mkdir -p "$runtime/home" "$runtime/run"
chmod 700 "$runtime/run"
# Settings read through GSettings (the accessibility bus's, Orca's) stay in
# memory: the stage keeps none, and writes none to the developer's dconf.
export HOME=$runtime/home XDG_RUNTIME_DIR=$runtime/run GSETTINGS_BACKEND=memory
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_SESSION_TYPE \
    XDG_CURRENT_DESKTOP WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS \
    SESSION_MANAGER DCONF_PROFILE
# No sound card: speech is synthesised into a null device.
echo 'pcm.!default { type null }' >"$HOME/.asoundrc"
log=$runtime/orca.log
speech_log=$runtime/speech-dispatcher.log

# started NAME PID: remembers a process started in the background.
started() { pids+=("$2"); }

# shellcheck source=scripts/xvfb.sh
source "$here/../../scripts/xvfb.sh"
# shellcheck source=scripts/session_bus.sh
source "$here/../../scripts/session_bus.sh"
start_xvfb 1280x900 || { started Xvfb "$xvfb_pid"; exit 1; }
started Xvfb "$xvfb_pid"
export QT_QPA_PLATFORM=xcb

exec 4< <(exec dbus-daemon --config-file="$(session_bus_config "$runtime")" --nofork --print-address=1 2>/dev/null)
started dbus $!
read -r -t 60 -u 4 address || { echo "not run: the session bus did not start" >&2; exit 1; }
export DBUS_SESSION_BUS_ADDRESS=$address
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
started at-spi $!

openbox --sm-disable >"$runtime/openbox.log" 2>&1 &
started openbox $!
# Ready once it names itself on the root window; without it no focus events flow.
deadline=$((SECONDS + 60))
while [ $SECONDS -lt $deadline ]; do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    kill -0 "${pids[-1]}" 2>/dev/null || break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    { echo "not run: openbox did not start; its log:" >&2; cat "$runtime/openbox.log" >&2; exit 1; }

# Speech through espeak-ng into ALSA's null device; Orca finds the server on
# its socket in the runtime folder.
cp -r /etc/speech-dispatcher "$runtime/speech"
echo 'AudioOutputMethod "alsa"' >>"$runtime/speech/speechd.conf"
speech-dispatcher --run-single --timeout 0 --config-dir "$runtime/speech" --log-level 4 \
    --log-dir "$runtime" >/dev/null 2>&1 &
started speech-dispatcher $!
deadline=$((SECONDS + 60))
while [ $SECONDS -lt $deadline ]; do
    grep -q 'waiting for clients' "$speech_log" 2>/dev/null && break
    kill -0 "${pids[-1]}" 2>/dev/null || break
    sleep 0.1
done
grep -q 'waiting for clients' "$speech_log" 2>/dev/null ||
    { echo "not run: speech-dispatcher did not start; its log:" >&2; cat "$speech_log" >&2 || true; exit 1; }

# spoken: how many pieces of speech have gone to the sound device so far.
spoken() {
    local count
    count=$(grep -c 'Sent to audio' "$speech_log" 2>/dev/null || true)
    echo "${count:-0}"
}
# await_speech COUNT: waits until more than COUNT pieces have been spoken.
await_speech() {
    for _ in $(seq 600); do
        [ "$(spoken)" -gt "$1" ] && return 0
        kill -0 "$orca" 2>/dev/null || break
        sleep 0.1
    done
    echo "FAIL: Orca ended, or said nothing for a minute; the end of its, its speech's and the calculator's logs:" >&2
    stop_orca
    tail -n 30 "$log" "$runtime/orca.out" "$speech_log" "$runtime"/calculator.out >&2 2>/dev/null || true
    return 1
}

# stop_orca: ends Orca, which writes out its log as it ends; one that does not
# end on being asked is named, killed and fails the stage (scripts/processes.sh).
orca_outlived=
stop_orca() {
    end_processes "$orca" || orca_outlived=1
    wait "$orca" 2>/dev/null || true
}

# Under the Python that Orca's launcher names, whichever python3 comes first
# in PATH; in English whatever the developer's locale, since the checks read
# Orca's words ("button", "space").
read -ra python < <(sed -n '1s/^#! *//p' "$(command -v orca)")
OSTRA_ORCA_STAGE=$runtime env -u LANGUAGE LC_ALL=C.UTF-8 "${python[@]}" "$here/stage_orca.py" \
    --debug-file "$log" >"$runtime/orca.out" 2>&1 &
orca=$!
started orca $orca
await_speech 0 # Orca has said that it is on
[ "$(cat "/proc/$orca/comm")" = ostra-orca ] ||
    { echo "FAIL: the stage's Orca is named '$(cat "/proc/$orca/comm")', not ostra-orca" >&2; exit 1; }

# Orca 43 ends an utterance with a full stop of its own where it has none, and
# names a push button "... push button."; Orca 48 adds no full stop, and says
# "... button.".
if grep -q 'ORCA: Launching version 43' "$log"; then
    stop=. button='push button.'
else
    stop='' button=button.
fi

# Orca writes its log line by line as it goes (stage_orca.py), so the stage
# follows what it says. lines: how long the log is now.
lines() { wc -l <"$log"; }
# said FROM [TO]: what Orca said between those lines of its log, one utterance
# a line, without its echo of the keys (what it says while it handles a key
# event): a loaded Orca may handle a key after what the key made the
# calculator do.
said() {
    awk -v from="$1" -v to="${2:-}" -v q="'" '
        /^KEYBOARD_EVENT:/ { key = 1 }
        /^\^\^\^\^\^ PROCESS ATSPI_KEY/ { key = 0 }
        to != "" && NR > to { exit }
        NR > from && !key && /SPEECH OUTPUT: '\''/ {
            text = $0
            sub(/^.*SPEECH OUTPUT: '\''/, "", text)
            print substr(text, 1, index(text, q) - 1)
        }' "$log"
}
# await_said FROM [SAID]: waits (up to half a minute) until Orca has said,
# since that line of its log, anything, or SAID. One that never comes is left
# to the checks below, which tell what was said instead.
await_said() {
    for _ in $(seq 300); do
        if [ -n "${2:-}" ]; then
            grep -qxF -- "$2" <<<"$(said "$1")" && return 0
        else
            [ -n "$(said "$1")" ] && return 0
        fi
        kill -0 "$orca" 2>/dev/null || return 0
        sleep 0.1
    done
}

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$runtime/calculator.out" 2>&1 &
started calculator $!
timeout 60 xdotool search --sync --onlyvisible --name '^Form1$' >/dev/null ||
    { echo "FAIL: the calculator showed no window:" >&2; cat "$runtime/calculator.out" >&2; exit 1; }
await_said 0 "1 $button" # the window and its focused key, "1"

# press KEY [TIMES [SAID]]: a key of the keyboard, typed as a person types.
# Each press waits until Orca has said something since it, and the last one
# until Orca has said SAID, so that a loaded machine never runs the keys ahead
# of what Orca heard. Where each press of Space came in Orca's log is kept.
marks=()
press() {
    local i from times=${2:-1}
    for ((i = 1; i <= times; i++)); do
        from=$(lines)
        [ "$1" = space ] && marks+=("$from")
        xdotool key "$1"
        if [ $i = "$times" ]; then await_said "$from" "${3:-}"; else await_said "$from"; fi
    done
}

# From "1", along the tab order; Space presses the focused key.
press space                         # "1"
press Tab 1 "2 $button"
press space                         # "12"
press Tab 13 "Decimal point $button"
press space                         # "12."
press shift+Tab 10 "5 $button"
press space                         # "12.5"
press Tab 11 "Enter $button"
press space                         # "12.5"
press shift+Tab 13 "3 $button"
press space                         # "3"
press Tab 8 "Multiply $button"
press space                         # "37.5"
press Tab 3 "0 $button"
press space                         # "0"
press shift+Tab 4 "Divide $button"
press space 1 "OK $button"          # the box: "Divide overflow"
press space 1 "0$stop"              # its OK; then "0"
press Tab 18 "Clear X $button"      # past the display
press space                         # "blank"
# The display, where a number too large for the calculator is typed; then
# back to "Enter", which cannot take it.
press shift+Tab 10 "Calculation Result text."
press ctrl+a
xdotool type --delay 200 1e999
press shift+Tab 2 "Enter $button"
press space 1 "OK $button"          # the box: "Overflow"
press space 1 "Enter $button"       # its OK

stop_orca

status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}
[ -z "$orca_outlived" ] || fail "Orca did not end when asked"
# What Orca said before the first press of Space, and between each press and
# the next (the last up to Orca's end).
segments=("$(said 0 "${marks[0]}")")
for ((i = 1; i < ${#marks[@]}; i++)); do
    segments+=("$(said "${marks[i - 1]}" "${marks[i]}")")
done
segments+=("$(said "${marks[-1]}")")
# said_after PRESS: what Orca said after that press of Space, one a line.
said_after() { [ -z "${segments[$1]:-}" ] || printf '%s\n' "${segments[$1]}"; }
# first_said_after PRESS: the first line of it, read from a string: a pipe to
# head, which ends after one line, failed a loaded run where Orca had said more.
first_said_after() {
    local said
    said=$(said_after "$1")
    echo "${said%%$'\n'*}"
}

# The first eight presses come on the key that the tab order reaches (so the
# focus never left the keys), and the display's new text is said first. The
# full stop of "12." is the display's own.
keys=("1" "2" "Decimal point" "5" "Enter" "3" "Multiply" "0")
expected=("1$stop" "12$stop" "12." "12.5$stop" "12.5$stop" "3$stop" "37.5$stop" "0$stop")
results=()
for i in "${!expected[@]}"; do
    press=$((i + 1))
    focus=$(said_after "$i" | tail -n 1)
    [ "$focus" = "${keys[i]} $button" ] ||
        fail "press $press came after '${focus:-nothing}', not on the key '${keys[i]}'"
    got=$(first_said_after "$press")
    results+=("$got")
    [ "$got" = "${expected[i]}" ] || fail "press $press: Orca said '$got', not '${expected[i]}'"
done
# expect_box PRESS TEXT: that press opened a box, and Orca said its caption,
# its text and its OK, once each, and nothing else while it was open.
expect_box() {
    local want got
    want=$(printf '%s\n' "alert ProjectOstraK." "$2$stop" "OK $button")
    got=$(said_after "$1")
    [ "$got" = "$want" ] || fail "press $1 opened the box '$2'; Orca said '${got//$'\n'/' | '}'"
}
expect_box 9 "Divide overflow"
# The result of the key whose error opened the box is told once it is closed.
[ "$(said_after 10 | grep -cxF "0$stop")" = 1 ] ||
    fail "after the box was closed Orca did not say '0$stop' once"
[ "$(first_said_after 11)" = "blank$stop" ] ||
    fail "press 11: Orca said '$(first_said_after 11)', not 'blank$stop'"
expect_box 12 "Overflow"
# Until the display is visited on purpose, the focus never went there.
for ((i = 0; i < 10; i++)); do
    [[ $(said_after "$i") == *'Calculation Result'* ]] && fail "the focus went to the display box"
done
[ "$(spoken)" -gt 0 ] || fail "no speech reached the sound device"

if [ $status -ne 0 ]; then
    echo "Orca said, after each press of Space (its echo of the keys left out):" >&2
    for i in "${!segments[@]}"; do
        echo "  press $i:" >&2
        said_after "$i" | sed 's/^/    /' >&2
    done
else
    echo "Orca spoke every result and both boxes: ${results[*]}"
fi
exit $status
