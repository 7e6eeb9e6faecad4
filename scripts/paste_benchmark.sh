#!/usr/bin/env bash
# Paste benchmark: pastes texts of 1, 2, 4, 8 and 16 million characters into the
# display box of a calculator window on a private X server, each in a fresh
# process, and prints the curve: the time until the paste is drawn (median of the
# rounds), that time per million characters against the 1-million paste, a key
# typed after it, "Enter" reading the number, and the peak resident memory.
# Two texts: one number of digits (one paragraph) and lines of a log file.
# A benchmark, not a test: it prints figures and always exits 0, saying what failed.
#
# Usage: scripts/paste_benchmark.sh [PATH_TO_PASTE_PROBE]
# The probe defaults to build/benchmark/benchmark/paste_probe, built here (Release).
# PASTE_ROUNDS (3) and PASTE_TIMEOUT_S (120) change the rounds and the time allowed.
cd "$(dirname "$0")/.." || exit 0
source scripts/packages.sh

readonly ROUNDS=${PASTE_ROUNDS:-3} TIMEOUT_S=${PASTE_TIMEOUT_S:-120}
readonly MILLIONS=(1 2 4 8 16)

say() { echo "paste benchmark: $*"; }

work=$(mktemp -d)
xvfb_pid=
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT

main() {
    install_packages "${BUILD_PACKAGES[@]}" xvfb xauth libx11-dev libxdamage-dev libxtst-dev \
        libxfixes-dev >"$work/install.log" 2>&1 ||
        { say "installing packages failed:"; tail -n 5 "$work/install.log"; }

    probe=${1:+$(realpath -m "$1")}
    if [ -z "$probe" ]; then
        probe=$PWD/build/benchmark/benchmark/paste_probe
        if ! { cmake --preset benchmark &&
            cmake --build --preset benchmark -j "${JOBS:-$(nproc)}" --target paste_probe; } \
            >"$work/build.log" 2>&1; then
            say "building failed; no figures:"
            tail -n 20 "$work/build.log"
            return
        fi
    fi
    [ -x "$probe" ] || { say "no probe at $probe; no figures"; return; }

    exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
    xvfb_pid=$!
    local display
    read -r -t 10 -u 3 display || { say "Xvfb did not start; no figures"; return; }
    export DISPLAY=":$display" QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
    mkdir -m 700 "$work/runtime" && export XDG_RUNTIME_DIR=$work/runtime

    say "no window manager; $ROUNDS rounds of each size, each in a fresh process;" \
        "a paste not drawn within $TIMEOUT_S s counts as no answer"
    local kind
    for kind in digits lines; do
        measure "$kind"
        report "$kind"
    done
}

# measure KIND: every size, ROUNDS times; one line "millions round paste_ms
# type_ms enter_ms rss_kb x" per run in $work/KIND ("-" for a missing figure).
measure() {
    local kind=$1 millions round line flag=
    local figures='paste_ms=([^ ]+) type_ms=([^ ]+) answer_ms=[^ ]+ enter_ms=([^ ]+) rss_kb=([^ ]+) x=([^ ]+)'
    [ "$kind" = lines ] && flag=--lines
    for round in $(seq "$ROUNDS"); do
        for millions in "${MILLIONS[@]}"; do
            line=$(timeout "$TIMEOUT_S" "$probe" $((millions * 1000000)) $flag 2>/dev/null)
            if [[ $line =~ $figures ]]; then
                echo "$millions $round ${BASH_REMATCH[1]} ${BASH_REMATCH[2]} ${BASH_REMATCH[3]} ${BASH_REMATCH[4]} ${BASH_REMATCH[5]}"
            else
                echo "$millions $round - - - - -"
            fi >>"$work/$kind"
        done
    done
}

# The curve of one text: medians by size, and the cost per character against
# the 1-million paste (1.00: linear; more: it grows faster than the text).
report() {
    local kind=$1
    echo
    case $kind in
    digits) say "one number: \"0.\" and then digits (\"Enter\" reads 1)" ;;
    lines) say "lines of a log file, 61 characters each (\"Enter\" reads 2026)" ;;
    esac
    sort -n -k1,1 -k2,2 "$work/$kind" | LC_ALL=C awk -v rounds="$ROUNDS" '
        function median(list, n,    i, j, t) {
            if (n == 0) return "-"
            for (i = 2; i <= n; i++)
                for (j = i; j > 1 && list[j - 1] > list[j]; j--) {
                    t = list[j]; list[j] = list[j - 1]; list[j - 1] = t
                }
            return n % 2 ? list[(n + 1) / 2] : (list[n / 2] + list[n / 2 + 1]) / 2
        }
        function show(v, format) { return v == "-" ? "-" : sprintf(format, v) }
        {
            m = $1
            if (!(m in seen)) { seen[m] = 1; order[++sizes] = m }
            if ($3 == "-") { missing[m]++; next }
            n[m]++
            paste[m, n[m]] = $3; type[m, n[m]] = $4; enter[m, n[m]] = $5; rss[m, n[m]] = $6
            x[m] = $7
        }
        function column(store, m,    i, list) {
            for (i = 1; i <= n[m]; i++) list[i] = store[m, i]
            return median(list, n[m])
        }
        END {
            print "million chars   paste ms   per million   x 1M rate   typed key ms   Enter ms   peak RSS MB   Enter read"
            for (s = 1; s <= sizes; s++) {
                m = order[s]
                p = column(paste, m)
                if (s == 1) base = p == "-" ? "" : p / m
                rate = (p == "-" || base == "" || base == 0) ? "-" : (p / m) / base
                r = column(rss, m)
                note = missing[m] ? sprintf("   (%d of %d runs gave no answer)", missing[m], rounds) : ""
                printf "%13d   %8s   %11s   %9s   %12s   %8s   %11s   %10s%s\n", m,
                    show(p, "%.0f"), show(p == "-" ? "-" : p / m, "%.0f"), show(rate, "%.2f"),
                    show(column(type, m), "%.0f"), show(column(enter, m), "%.0f"),
                    show(r == "-" ? "-" : r / 1024, "%.0f"), n[m] ? x[m] : "-", note
            }
            print "(medians of the rounds; x 1M rate: time per character against the 1-million paste;"
            print " MB: 1024 x 1024 bytes)"
        }'
}

main "$@"
exit 0
