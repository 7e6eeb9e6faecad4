# shellcheck shell=bash
# Installs the Debian packages named as arguments that are not installed yet.
# Sourced by the run and test scripts.
install_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing ${missing[*]}"
    # sudo resets the environment: the variable goes through env.
    if ! "${sudo[@]}" apt-get update -qq -o DPkg::Lock::Timeout=600 ||
        ! "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
            --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"; then
        echo "Could not install ${missing[*]}" >&2
        return 1
    fi
}

# Liberation Serif stands in for the display's "Times New Roman"; DejaVu Sans is
# the keys' and menus' font, where Liberation alone would give them Liberation Mono.
# Qt's own X11 library (libxcb1-dev), for the hints Qt's X11 platform leaves out, and the
# Wayland client library are installed with Qt's; their headers are not.
# shellcheck disable=SC2034 # used by the scripts that source this file
BUILD_PACKAGES=(build-essential cmake ninja-build qt6-base-dev libxcb1-dev libwayland-dev
    fonts-liberation2 fonts-dejavu-core)
