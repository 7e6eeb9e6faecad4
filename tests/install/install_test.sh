#!/usr/bin/env bash
# Installs the calculator under PREFIX with cmake --install and checks that the
# program, its desktop entry and its icons land where a desktop looks for them,
# and that the entry passes desktop-file-validate.
#
# Usage: install_test.sh BUILD_DIR PREFIX
set -euo pipefail
# Says which step stopped the script; set -e alone stops it without a word.
trap 'echo "${0##*/}: stopped: \"$BASH_COMMAND\" failed (line $LINENO)" >&2' ERR

build=$1
prefix=$2
fail() {
    echo "install: FAILED: $*" >&2
    exit 1
}

rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

program=$prefix/bin/ostra-calculator
entry=$prefix/share/applications/ostra-calculator.desktop
[ -x "$program" ] || fail "no program at bin/ostra-calculator"
[ -f "$entry" ] || fail "no desktop entry in share/applications"

# Not even a hint: an entry without a main category shows only in a catch-all menu.
command -v desktop-file-validate >/dev/null ||
    fail "desktop-file-validate is not installed (Debian's desktop-file-utils)"
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate rejects the entry: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(value Name)" = "ProjectOstraK" ] || fail "Name is '$(value Name)'"
[[ ";$(value Categories)" == *";Calculator;"* ]] || fail "not in the Calculator category"
[ "$(value Exec)" = "$(basename "$program")" ] || fail "Exec does not name the program"

# Each icon is a PNG of the size its folder names, under the name the entry gives.
icon=$(value Icon)
for size in 16 32 48 64 128 256; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png
    [ -f "$png" ] || fail "no ${size}x${size} icon"
    header=$(od -An -tx1 -j0 -N24 "$png" | tr -d ' \n')
    [ "${header:0:16}" = "89504e470d0a1a0a" ] || fail "${size}x${size} icon is not a PNG"
    width=$((16#${header:32:8}))
    height=$((16#${header:40:8}))
    if [ "$width" -ne "$size" ] || [ "$height" -ne "$size" ]; then
        fail "${size}x${size} icon is ${width}x${height}"
    fi
done

# The installed program finds its libraries without the build tree.
if ldd "$program" | grep -q "not found"; then
    fail "the installed program misses a library"
fi
echo "install: program, desktop entry and icons in place"
