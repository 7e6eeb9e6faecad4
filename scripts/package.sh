#!/usr/bin/env bash
# Installs what packaging needs, builds the calculator optimised (without the
# tests, with Debian's hardening flags) and writes its Debian package into
# build/package/, the only file there.
set -euo pipefail
# Says which step stopped the script; set -e alone stops it without a word.
trap 'echo "${0##*/}: stopped: \"$BASH_COMMAND\" failed (line $LINENO)" >&2' ERR
cd "$(dirname "$0")/.."
source scripts/packages.sh

# dpkg-dev runs dpkg-shlibdeps; CPack needs file to find the binaries it inspects.
install_packages "${BUILD_PACKAGES[@]}" dpkg-dev file

# The flags Debian builds its own packages with: fortified, stack-protected,
# read-only relocations, bound at start.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# The package preset passes them on at every configure.
# Each on its own line, so that a failing dpkg-buildflags stops the script
# rather than leaving an unhardened build.
cxxflags=$(dpkg-buildflags --get CXXFLAGS)
cppflags=$(dpkg-buildflags --get CPPFLAGS)
ldflags=$(dpkg-buildflags --get LDFLAGS)
export OSTRA_PACKAGE_CXXFLAGS="$cxxflags $cppflags" OSTRA_PACKAGE_LDFLAGS=$ldflags
build=build/package-build
cmake --preset package --log-level=WARNING >/dev/null
rm -f "$build"/*.deb
cmake --build --preset package -j "${JOBS:-$(nproc)}" -- --quiet

rm -rf build/package
mkdir -p build/package
cp "$build"/*.deb build/package/
ls build/package/*.deb
