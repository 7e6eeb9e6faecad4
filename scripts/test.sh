#!/usr/bin/env bash
# The test command. Installs what the tests need, builds the calculator twice
# (optimised, and under AddressSanitizer and UndefinedBehaviorSanitizer), both
# with warnings as errors, runs every test of both builds on a private X server,
# runs the window tests again under openbox, on a headless weston (Wayland) and
# on GNOME's mutter (Wayland, the program on Xwayland as it chooses there),
# keys a calculation with the Orca screen reader listening, builds and checks
# the Debian package and fuzzes the engine for a minute; first of all it checks
# the sources with shellcheck and clang-format. Ends on one line that says which
# stages passed. JOBS sets the number of parallel jobs (default: every core).
set -uo pipefail
cd "$(dirname "$0")/.." || { echo "test: cannot enter the project's folder" >&2; exit 1; }
source scripts/packages.sh

jobs=${JOBS:-$(nproc)}

install_packages "${BUILD_PACKAGES[@]}" libgtest-dev locales xvfb xauth xdotool xclip \
    desktop-file-utils lintian appstream man-db openbox x11-utils weston qt6-wayland \
    shellcheck clang-format dbus-daemon at-spi2-core orca speech-dispatcher \
    speech-dispatcher-espeak-ng espeak-ng mutter xwayland dconf-service libglib2.0-bin \
    libgtk-3-bin python3-gi gir1.2-glib-2.0 ||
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

# One X server for the window tests, on a display number it picks itself, large
# enough for the window at twice its size.
exec 3< <(Xvfb -displayfd 1 -screen 0 2560x1600x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null' EXIT
read -r -t 30 -u 3 display || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

# Configures, builds and tests one preset; the configure step speaks only of trouble.
# shellcheck disable=SC2317 # called through stage
build_and_test() {
    cmake --preset "$1" --log-level=WARNING >/dev/null &&
        cmake --build --preset "$1" -j "$jobs" -- --quiet &&
        ctest --preset "$1" -j "$jobs"
}

# The scripts pass shellcheck, and the C++ sources are formatted as .clang-format
# says (clang-format 14 of Debian 12 and 19 of Debian 13 format them alike).
# shellcheck disable=SC2317 # called through stage
check_style() {
    local scripts sources failed=0
    mapfile -t scripts < <(find scripts tests -name '*.sh' | sort)
    mapfile -t sources < <(find app benchmark engine tests window -name '*.cpp' -o -name '*.h' | sort)
    shellcheck -x "${scripts[@]}" .ci/run || failed=1
    clang-format --dry-run --Werror "${sources[@]}" || failed=1
    [ "$failed" -eq 0 ] && echo "${#scripts[@]} scripts and ${#sources[@]} sources checked"
    return "$failed"
}

verdict=()
status=0
# stage NAME COMMAND...: runs one stage and records whether it passed.
stage() {
    local name=$1
    shift
    echo "== $name"
    if "$@"; then
        verdict+=("$name passed")
    else
        verdict+=("$name FAILED")
        status=1
    fi
}

stage "style" check_style
stage "release tests" build_and_test release
stage "sanitizer tests" build_and_test sanitize
stage "openbox window tests" tests/desktops/run_window_tests.sh openbox build/release
stage "wayland window tests" tests/desktops/run_window_tests.sh wayland build/release
stage "gnome window tests" tests/desktops/run_window_tests.sh gnome build/release
stage "screen reader" tests/screen_reader/orca_test.sh build/release
stage "package" tests/package/package_test.sh
stage "fuzzing" scripts/fuzz.sh 60

printf -v line '%s, ' "${verdict[@]}"
echo "== verdict: ${line%, }"
exit $status
