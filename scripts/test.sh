#!/usr/bin/env bash
# Installs what the tests need, builds the calculator twice (optimised, and under
# AddressSanitizer and UndefinedBehaviorSanitizer), both with warnings as errors,
# runs every test of both builds on a private X server, fuzzes the engine for a
# minute and prints the start-up benchmark's figures.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

install_packages "${BUILD_PACKAGES[@]}" libgtest-dev locales xvfb xauth xdotool xclip \
    desktop-file-utils x11-apps xfonts-base libx11-dev libxdamage-dev libxtst-dev libxfixes-dev
install_packages openbox x11-utils weston qt6-wayland

# A locale that writes "," as its decimal point, for the locale test.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
    "${sudo[@]}" locale-gen >/dev/null
fi

jobs=$(nproc)
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DOSTRA_WARNINGS_AS_ERRORS=ON \
    -DOSTRA_BUILD_BENCHMARK=ON
cmake --build build/release -j "$jobs"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOSTRA_WARNINGS_AS_ERRORS=ON \
    -DOSTRA_SANITIZE=ON -DCMAKE_CXX_FLAGS=-O1
cmake --build build/sanitize -j "$jobs"

# One X server for the window tests, on a display number it picks itself, large
# enough for the window at twice its size.
exec 3< <(Xvfb -displayfd 1 -screen 0 2560x1600x24 -nolisten tcp 2>/dev/null)
read -r -u 3 display
export DISPLAY=":$display"
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for build in release sanitize; do
    echo "== tests of the $build build"
    ctest --test-dir "build/$build" --output-on-failure -j "$jobs" || status=1
done
# The window tests again under a window manager and on Wayland.
tests/desktops/run_window_tests.sh openbox build/release || status=1
tests/desktops/run_window_tests.sh wayland build/release || status=1
echo "== fuzzing the engine"
scripts/fuzz.sh 60 || status=1
# Figures only: the benchmark never fails the tests.
echo "== start-up benchmark"
scripts/benchmark.sh build/release/app/ostra-calculator || true
exit $status
