#!/usr/bin/env bash
# Installs what the calculator needs, builds it optimised and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

install_packages "${BUILD_PACKAGES[@]}"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$(nproc)" --target ostra-calculator
exec build/release/app/ostra-calculator
