#!/usr/bin/env bash
# Installs what packaging needs, builds the calculator optimised (without the
# tests, with Debian's hardening flags) and writes its Debian package into
# build/package/, the only file there.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

# dpkg-dev runs dpkg-shlibdeps; CPack needs file to find the binaries it inspects.
install_packages "${BUILD_PACKAGES[@]}" dpkg-dev file

# The flags Debian builds its own packages with: fortified, stack-protected,
# read-only relocations, bound at start.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
build=build/package-build
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOSTRA_BUILD_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
rm -f "$build"/*.deb
cmake --build "$build" -j "$(nproc)" --target package

rm -rf build/package
mkdir -p build/package
cp "$build"/*.deb build/package/
ls build/package/*.deb
