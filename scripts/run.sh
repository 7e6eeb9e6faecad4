#!/usr/bin/env bash
# Installs what the calculator needs, builds it optimised and starts it. It
# builds the program alone (no tests, no warnings as errors) in a folder of its
# own, so that it shares no tree and no flags with the test command's builds.
set -euo pipefail
# Says which step stopped the script; set -e alone stops it without a word.
trap 'echo "${0##*/}: stopped: \"$BASH_COMMAND\" failed (line $LINENO)" >&2' ERR
cd "$(dirname "$0")/.."
source scripts/packages.sh

install_packages "${BUILD_PACKAGES[@]}"
cmake --preset run --log-level=WARNING >/dev/null
cmake --build --preset run -j "${JOBS:-$(nproc)}" -- --quiet
exec build/run/app/ostra-calculator
