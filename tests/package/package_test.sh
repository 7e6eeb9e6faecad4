#!/usr/bin/env bash
# Builds the Debian package with scripts/package.sh and checks it: exactly the
# files a desktop and a software centre need, nothing from the build tree, the
# control fields, lintian at error level, and the validators on what it installs.
set -euo pipefail
# Says which step stopped the script; set -e alone stops it without a word.
trap 'echo "${0##*/}: stopped: \"$BASH_COMMAND\" failed (line $LINENO)" >&2' ERR
cd "$(dirname "$0")/../.."
fail() {
    echo "package: FAILED: $*" >&2
    exit 1
}

# Quiet unless it fails.
if ! log=$(scripts/package.sh 2>&1); then
    echo "$log" | tail -n 30 >&2
    fail "scripts/package.sh failed"
fi
debs=(build/package/*)
[ ${#debs[@]} -eq 1 ] || fail "build/package/ holds ${#debs[@]} files, not one package"
deb=${debs[0]}
field() { dpkg-deb -f "$deb" "$1"; }

version=$(sed -n 's/^project([^ ]* VERSION \([^ ]*\) .*/\1/p' CMakeLists.txt)
architecture=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "ostra-calculator_${version}_$architecture.deb" ] ||
    fail "package file is $(basename "$deb")"

# Control fields: the dependencies come from the binary, plus the fonts.
[ "$(field Package)" = ostra-calculator ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', the project is $version"
[ "$(field Architecture)" = "$architecture" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Maintainer)" = "Ostra Calculator developers <developers@ostra-calculator.example>" ] ||
    fail "Maintainer is '$(field Maintainer)'"
if [ "$(field Section)" != math ] || [ "$(field Priority)" != optional ]; then
    fail "Section '$(field Section)', Priority '$(field Priority)'"
fi
[ "$(field Recommends)" = qt6-wayland ] || fail "Recommends is '$(field Recommends)'"
depends=", $(field Depends),"
# Debian 13 renamed the libraries built with a 64-bit time_t with a "t64"
# suffix (libqt6core6t64, which provides libqt6core6); either name will do.
for package in fonts-liberation2 fonts-dejavu-core libc6 libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6; do
    [[ $depends == *", $package"?(t64)[\ ,]* ]] || fail "Depends lacks $package: $(field Depends)"
done
[ "$(field Description | wc -l)" -gt 3 ] || fail "the description has no long part"

# The file list, exactly: anything else came from somewhere it should not.
expected=$(
    printf '%s\n' usr/bin/ostra-calculator \
        usr/share/applications/ostra-calculator.desktop \
        usr/share/metainfo/ostra-calculator.metainfo.xml \
        usr/share/man/man1/ostra-calculator.1.gz \
        usr/share/doc/ostra-calculator/copyright \
        usr/share/doc/ostra-calculator/changelog.gz
    for size in 16 32 48 64 128 256; do
        echo "usr/share/icons/hicolor/${size}x$size/apps/ostra-calculator.png"
    done
)
actual=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||')
diff <(sort <<<"$expected") <(sort <<<"$actual") >&2 || fail "unexpected file list (< missing, > extra)"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
program=$root/usr/bin/ostra-calculator
# A run path would point into the build tree; so would debug paths left unstripped.
if readelf -d "$program" | grep -Eq 'RPATH|RUNPATH'; then
    fail "the program carries a run path: $(readelf -d "$program" | grep -E 'RPATH|RUNPATH')"
fi
if strings "$program" | grep -Fq "$PWD"; then
    fail "the program names the build tree"
fi
[ "$(zcat "$root/usr/share/doc/ostra-calculator/changelog.gz" | sed -n '1s/^[^(]*(\([^)]*\)).*/\1/p')" = "$version" ] ||
    fail "the changelog's latest entry is not version $version"
grep -q '^License: MIT$' "$root/usr/share/doc/ostra-calculator/copyright" || fail "copyright does not say MIT"

# The manual page renders without a warning.
report=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$root/usr/share/man/man1/ostra-calculator.1.gz" 2>&1 >/dev/null)
[ -z "$report" ] || fail "man: $report"

# lintian: no error; its warnings and notes are shown for the reader.
lintian --fail-on error --allow-root "$deb" >&2 || fail "lintian reports an error"

entry=$root/usr/share/applications/ostra-calculator.desktop
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
# The id is the desktop entry's own, ostra-calculator, which the window also
# names; an id in reverse domain form would need a domain of the project's.
# For the same reason there is no homepage: AppStream 1.0 (Debian 13) warns of
# it, and 0.16 (Debian 12) rejects the tag's name, so it is named only to 1.0.
overrides=cid-desktopapp-is-not-rdns=info
# Its version is read in English: under de_DE it says "AppStream-Version".
appstream=$(LC_ALL=C.UTF-8 appstreamcli --version | sed -n 's/^AppStream version: *//p')
if dpkg --compare-versions "$appstream" ge 1.0; then
    overrides+=,url-homepage-missing=info
fi
appstreamcli validate-tree --no-net --override "$overrides" "$root" >/dev/null ||
    fail "appstreamcli: $(appstreamcli validate-tree --no-net "$root" 2>&1)"
grep -q '<launchable type="desktop-id">ostra-calculator.desktop</launchable>' \
    "$root/usr/share/metainfo/ostra-calculator.metainfo.xml" || fail "the metadata launches no desktop entry"
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes, checked"
