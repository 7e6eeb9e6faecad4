#!/usr/bin/env bash
# The test command: installs what the tests need (only what is missing), builds
# the calculator and runs every stage of its tests, each whether or not the one
# before it passed, then ends on the verdict, one line that says which stages
# passed, and after it each failing test with its first failed check. The
# stages, what each needs and how to run one alone: docs/building-and-testing.md.
# The stages run with a home, config folder, runtime folder and session bus of
# their own, so the developer's settings, desktop and screen reader stay as they
# were. JOBS sets the number of parallel jobs (default: every core).
set -uo pipefail
cd "$(dirname "$0")/.." || { echo "test: cannot enter the project's folder" >&2; exit 1; }
source scripts/packages.sh
source scripts/processes.sh

jobs=${JOBS:-$(nproc)}

install_packages "${BUILD_PACKAGES[@]}" libgtest-dev locales xvfb xauth xdotool xclip \
    desktop-file-utils lintian appstream man-db openbox x11-utils weston qt6-wayland \
    shellcheck pyflakes3 clang-format dbus-daemon at-spi2-core orca speech-dispatcher \
    speech-dispatcher-espeak-ng espeak-ng mutter xwayland dconf-service libglib2.0-bin \
    libgtk-3-bin gnome-settings-daemon qt6-gtk-platformtheme python3-gi gir1.2-glib-2.0 procps \
    sway grim python3 ||
    { echo "test: the packages the tests need could not be installed" >&2; exit 1; }

# The locale test reads numbers under a locale that writes "," as its decimal point.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    echo "The locale test needs de_DE.UTF-8: adding it to /etc/locale.gen and generating it"
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen ||
        echo 'de_DE.UTF-8 UTF-8' | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
    "${sudo[@]}" locale-gen >/dev/null || { echo "test: locale-gen failed" >&2; exit 1; }
fi
# Elsewhere the locale test skips where the locale is missing; here it must run.
export OSTRA_REQUIRE_GERMAN_LOCALE=1

# What the stages write goes to a folder of their own, never to the developer's
# home or settings; what they start is ended by its pid.
scratch=$(mktemp -d)
chmod 700 "$scratch"
mkdir -p "$scratch/home" "$scratch/run" "$scratch/logs"
chmod 700 "$scratch/run"
xvfb_pid=
bus_pid=
# Ends the test command's own X server and bus; one that outlives its end
# fails the command.
# shellcheck disable=SC2317 # run by the EXIT trap
cleanup() {
    local status=$?
    # shellcheck disable=SC2086 # either may be unset yet
    end_processes $bus_pid $xvfb_pid || status=1
    rm -rf "$scratch"
    exit "$status"
}
trap cleanup EXIT
export HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/run XDG_CONFIG_HOME=$scratch/home/.config \
    XDG_CACHE_HOME=$scratch/home/.cache XDG_DATA_HOME=$scratch/home/.local/share \
    XDG_STATE_HOME=$scratch/home/.local/state
unset DCONF_PROFILE GSETTINGS_BACKEND AT_SPI_BUS_ADDRESS SESSION_MANAGER WAYLAND_DISPLAY \
    XDG_SESSION_TYPE XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP

# One X server for the window tests, large enough for the window at twice its size.
source scripts/xvfb.sh
source scripts/session_bus.sh
start_xvfb 2560x1600 || exit 1
export QT_QPA_PLATFORM=xcb
# A session bus of the stages' own, so that no test reaches the developer's
# (and their screen reader), and none starts one that outlives the run.
bus=$(dbus-daemon --config-file="$(session_bus_config "$scratch")" --fork --print-address=1 --print-pid=1) ||
    { echo "test: not run: the session bus did not start" >&2; exit 1; }
bus_pid=$(sed -n 2p <<<"$bus")
DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
export DBUS_SESSION_BUS_ADDRESS

# Configures, builds and tests one preset; the configure step speaks only of trouble.
# shellcheck disable=SC2317 # called through stage
build_and_test() {
    cmake --preset "$1" --log-level=WARNING >/dev/null &&
        cmake --build --preset "$1" -j "$jobs" -- --quiet &&
        ctest --preset "$1" -j "$jobs"
}

verdict=()
failed_stages=()
status=0
# stage NAME COMMAND...: runs one stage, its output shown and kept, and records
# whether it passed. A stage that could not run its tool says "not run: WHY";
# one that passed only on a second run says "== passed on a second run: WHY".
stage() {
    local name=$1 log again
    shift
    log=$scratch/logs/${#verdict[@]}.log
    echo "== $name"
    "$@" 2>&1 | tee "$log"
    if [ "${PIPESTATUS[0]}" -eq 0 ]; then
        again=$(sed -n 's/^== passed on a second run: //p' "$log" | tail -n 1)
        verdict+=("$name passed${again:+ (on a second run: $again)}")
    elif grep -q 'not run: ' "$log"; then
        verdict+=("$name FAILED ($(grep -o -m 1 'not run: .*' "$log"))")
        failed_stages+=("$name|$log")
        status=1
    else
        verdict+=("$name FAILED")
        failed_stages+=("$name|$log")
        status=1
    fi
}

stage "style" scripts/check_style.sh
stage "release tests" build_and_test release
stage "sanitizer tests" build_and_test sanitize
stage "openbox window tests" tests/desktops/run_window_tests.sh openbox build/release
stage "wayland window tests" tests/desktops/run_window_tests.sh wayland build/release
stage "wayland sanitizer tests" tests/desktops/run_window_tests.sh wayland build/sanitize
stage "gnome window tests" tests/desktops/run_window_tests.sh gnome build/release
stage "sway window tests" tests/desktops/run_window_tests.sh sway build/release
stage "sway xwayland window tests" tests/desktops/run_window_tests.sh sway-x11 build/release
stage "screen reader" tests/screen_reader/orca_test.sh build/release
stage "packaging" tests/package/package_test.sh
stage "fuzzing" scripts/fuzz.sh 60

# The X server and bus end before the verdict, so that it tells of one that
# outlives its end.
log=$scratch/logs/end.log
# shellcheck disable=SC2086 # either may be unset
if ! end_processes $bus_pid $xvfb_pid 2>&1 | tee "$log"; then
    verdict+=("the test command's X server and bus FAILED to end")
    failed_stages+=("the test command's X server and bus|$log")
    status=1
fi
bus_pid='' xvfb_pid=''

printf -v line '%s, ' "${verdict[@]}"
echo "== verdict: ${line%, }"
# The last screen tells what failed: each failing stage's tests and checks.
for entry in "${failed_stages[@]}"; do
    echo "${entry%%|*}:"
    awk -f scripts/test_failures.awk "${entry#*|}"
done
exit $status
