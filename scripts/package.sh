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
# The package preset passes them on at every configure.
export OSTRA_PACKAGE_CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
export OSTRA_PACKAGE_LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
build=build/package-build
cmake --preset package --log-level=WARNING >/dev/null
rm -f "$build"/*.deb
cmake --build --preset package -j "${JOBS:-$(nproc)}" -- --quiet

rm -rf build/package
mkdir -p build/package
cp "$build"/*.deb build/package/
ls build/package/*.deb
