#!/usr/bin/env bash
# Start-up benchmark: starts the calculator and, as a peer, "xcalc -rpn" in turn,
# 10 times each, on a private X server with no window manager, and prints the
# medians and per-round ratios (calculator / xcalc) of the time until the window is
# drawn, the peak resident memory and the click-to-display latency of the "1" key.
# On sway (headless, as the window tests start it), natively or through its
# Xwayland, the peer is the floor instead: an empty Qt window of the calculator's
# size (benchmark/bare_qt_window.cpp), on the same platform.
# A benchmark, not a test: it prints figures and always exits 0, saying what failed.
#
# Usage: scripts/benchmark.sh [xvfb|sway|sway-x11] [PATH_TO_CALCULATOR]
# The calculator defaults to build/benchmark/app/ostra-calculator, built here with
# the benchmark preset, as is the probe. JOBS sets the number of parallel build jobs.
cd "$(dirname "$0")/.." || exit 0
root=$PWD
source scripts/packages.sh

readonly ROUNDS=10 CLICKS=5 QUIET_MS=300
# The "1" key and the display box, in client-area pixels; the client area is 440
# high, under the menu bar.
readonly CALC_KEY=432,308 CALC_DISPLAY=56,40,513,81 CALC_CLIENT_HEIGHT=440
# xcalc's keys and LCD are subwindows of a fixed layout: points inside its "1" key
# and inside its LCD, in window pixels; the probe takes the subwindows under them.
readonly XCALC_KEY=289,136 XCALC_DISPLAY=120,17,1,1

say() { echo "benchmark: $*"; }

desktop=xvfb
case ${1:-} in xvfb | sway | sway-x11) desktop=$1 && shift ;; esac
work=$(mktemp -d)
xvfb_pid='' sway_pid='' sway_dir=''
# shellcheck disable=SC2317 # run by the EXIT trap
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    if [ -n "$sway_pid" ]; then
        kill "$sway_pid" 2>/dev/null
        wait "$sway_pid" 2>/dev/null
    fi
    rm -rf "$work" ${sway_dir:+"$sway_dir"}
}
trap cleanup EXIT

main() {
    # xcalc draws its labels in the X server's core fonts, which xfonts-base provides.
    install_packages "${BUILD_PACKAGES[@]}" x11-apps xfonts-base xvfb xauth libx11-dev libxdamage-dev \
        libxtst-dev libxfixes-dev sway xwayland qt6-wayland x11-utils python3 >"$work/install.log" 2>&1 ||
        { say "installing packages failed:"; tail -n 5 "$work/install.log"; }

    local targets=(startup_probe bare_qt_window)
    calculator=${1:+$(realpath -m "$1")}
    if [ -z "$calculator" ]; then
        calculator=$root/build/benchmark/app/ostra-calculator
        targets+=(ostra-calculator)
    fi
    probe=$root/build/benchmark/benchmark/startup_probe
    # A calculator from a build with the benchmark option has its probe beside it.
    if [ -n "${1:-}" ] && [ -x "$(dirname "$calculator")/../benchmark/startup_probe" ]; then
        probe=$(realpath "$(dirname "$calculator")/../benchmark/startup_probe")
    elif ! { cmake --preset benchmark &&
        cmake --build --preset benchmark -j "${JOBS:-$(nproc)}" --target "${targets[@]}"; } \
        >"$work/build.log" 2>&1; then
        say "building failed; no figures:"
        tail -n 20 "$work/build.log"
        return
    fi
    [ -x "$calculator" ] || { say "no calculator at $calculator; no figures"; return; }
    [ "$desktop" = xvfb ] || { on_sway; return; }
    command -v xcalc >/dev/null || { say "xcalc is not installed; no figures"; return; }

    exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
    xvfb_pid=$!
    local display
    read -r -t 10 -u 3 display || { say "Xvfb did not start; no figures"; return; }
    export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
    # Both programs in the same UTF-8 locale, as on a desktop: xcalc starts about
    # four times as fast in the "C" locale as in a UTF-8 one.
    export LC_ALL=C.UTF-8

    # Qt's start-up depends on the desktop it finds (its theme plugin, the session bus).
    say "no window manager; locale $LC_ALL;" \
        "XDG_CURRENT_DESKTOP=${XDG_CURRENT_DESKTOP:-(not set)};" \
        "session bus: ${DBUS_SESSION_BUS_ADDRESS:-(not set)}"
    say "$ROUNDS rounds of the calculator and xcalc -rpn, interleaved, $CLICKS clicks each"
    local round
    for round in $(seq "$ROUNDS"); do
        measure calc "$round" --key $CALC_KEY --area $CALC_DISPLAY \
            --client-height $CALC_CLIENT_HEIGHT -- "$calculator"
        measure xcalc "$round" --key $XCALC_KEY --area $XCALC_DISPLAY --snap -- xcalc -rpn
    done
    report
}

# on_sway: the rounds of the calculator and the floor on a headless sway, the
# programs natively on Wayland (sway) or through its Xwayland (sway-x11),
# measured by benchmark/sway_startup_probe.py: the window is drawn when sway
# shows it, which it does with the first frame drawn into it (through Xwayland
# too: Xwayland hands sway a window's pixels once they are drawn). No key is
# clicked: the X server's damage, which the X probe reads, shows nothing of
# Xwayland's windows, each of which sway composes itself.
on_sway() {
    local floor=$root/build/benchmark/benchmark/bare_qt_window how=native
    [ -x "$floor" ] || floor=$(dirname "$probe")/bare_qt_window
    [ -x "$floor" ] || { say "no floor program at $floor; no figures"; return; }
    [ "$desktop" = sway-x11 ] && how=xwayland
    # shellcheck source=tests/desktops/sway.sh
    source "$root/tests/desktops/sway.sh"
    start_sway "$how" "$work" 2>&1 || { say "sway did not start; no figures"; return; }
    local ready=sway_answers
    [ "$how" = xwayland ] && ready=xwayland_answers
    for _ in $(seq 600); do
        sway_answers && "$ready" && break
        kill -0 "$sway_pid" 2>/dev/null || break
        sleep 0.1
    done
    if ! sway_answers || ! "$ready"; then
        say "sway did not start; no figures:"
        tail -n 5 "$sway_log"
        return
    fi
    export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=wayland
    [ "$how" = native ] || QT_QPA_PLATFORM=xcb
    peer=floor
    say "sway $(sway --version | sed 's/.* //'), the programs $([ "$how" = native ] && echo natively on Wayland || echo through Xwayland);" \
        "locale $LC_ALL; session bus: ${DBUS_SESSION_BUS_ADDRESS:-(not set)}"
    say "$ROUNDS rounds of the calculator and the floor (an empty Qt window of its size), interleaved"
    local round
    for round in $(seq "$ROUNDS"); do
        probe=$root/benchmark/sway_startup_probe.py measure calc "$round" --quiet $QUIET_MS -- "$calculator"
        probe=$root/benchmark/sway_startup_probe.py measure floor "$round" --quiet $QUIET_MS -- "$floor"
    done
    report
}

# measure NAME ROUND PROBE_ARGUMENTS...: one start of one program; its figures go
# to $work/NAME as "round drawn_ms rss_kb click_ms" ("-" for a missing figure).
measure() {
    local name=$1 round=$2 line
    shift 2
    [ "${1:-}" = --quiet ] || set -- --quiet $QUIET_MS --clicks $CLICKS "$@"
    line=$(timeout 30 "$probe" "$@" 2>"$work/probe.err")
    [ -s "$work/probe.err" ] && grep -v 'key at' "$work/probe.err" | sed "s/^/benchmark: $name round $round: /"
    [[ $line =~ drawn_ms=([^ ]+)\ rss_kb=([^ ]+)\ click_ms=([^ ]+) ]] ||
        { say "$name round $round: the probe gave no figures"; line="drawn_ms=- rss_kb=- click_ms=-"; }
    [[ $line =~ drawn_ms=([^ ]+)\ rss_kb=([^ ]+)\ click_ms=([^ ]+) ]]
    echo "$round ${BASH_REMATCH[1]} ${BASH_REMATCH[2]} ${BASH_REMATCH[3]}" >>"$work/$name"
}

# Per-round lines and the summary with the targets.
# The peer: xcalc -rpn, with the calculator drawn within 1.2 times its time; on
# sway the floor, with the calculator drawn no later.
peer=xcalc
report() {
    if [ ! -s "$work/calc" ] || [ ! -s "$work/$peer" ]; then
        say "no figures"
        return
    fi
    local name="xcalc -rpn" limit=1.2 drawn="the last damage before $QUIET_MS ms of quiet"
    [ "$peer" = floor ] && name="the floor" limit=1.0
    [ "$peer" = floor ] && drawn="sway showing the window (its first frame)"
    # One line a round: round and the calculator's figures, then the peer's.
    paste -d ' ' "$work/calc" "$work/$peer" | LC_ALL=C awk -v quiet=$QUIET_MS -v clicks=$CLICKS \
        -v peer="$peer" -v name="$name" -v limit=$limit -v drawn="$drawn" '
        function ratio(a, b) { return (a == "-" || b == "-" || b == 0) ? "-" : a / b }
        function keep(list, v) { if (v != "-") list[++list[0]] = v }
        function median(list,    n, i, j, t, sorted) {
            n = list[0]
            if (n == 0) return "-"
            for (i = 1; i <= n; i++) sorted[i] = list[i]
            for (i = 2; i <= n; i++)
                for (j = i; j > 1 && sorted[j - 1] > sorted[j]; j--) {
                    t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t
                }
            return n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
        }
        function show(v, format) { return v == "-" ? "-" : sprintf(format, v) }
        function verdict(v, limit) { return v == "-" ? "not measured" : v <= limit ? "met" : "missed" }
        function mb(kb) { return kb == "-" ? "-" : kb / 1024 }
        BEGIN {
            printf "round   drawn ms: calc %6s  ratio   peak RSS MB: calc %6s  ratio   click ms: calc %6s  ratio\n",
                peer, peer, peer
            split("", cd); split("", xd); split("", rd); split("", cr); split("", xr); split("", rr)
            split("", cc); split("", xc); split("", rc)
        }
        {
            d = ratio($2, $6); r = ratio($3, $7); c = ratio($4, $8)
            printf "%5d   %15s %6s %6s   %18s %6s %6s   %15s %6s %6s\n", $1,
                show($2, "%.1f"), show($6, "%.1f"), show(d, "%.2f"),
                show(mb($3), "%.1f"), show(mb($7), "%.1f"), show(r, "%.2f"),
                show($4, "%.3f"), show($8, "%.3f"), show(c, "%.2f")
            keep(cd, $2); keep(xd, $6); keep(rd, d)
            keep(cr, mb($3)); keep(xr, mb($7)); keep(rr, r)
            keep(cc, $4); keep(xc, $8); keep(rc, c)
        }
        END {
            print ""
            printf "median of the rounds    calculator  %10s  ratio  target\n", name
            printf "window drawn (ms)       %10s  %10s  %5s  <= %s x %s: %s\n",
                show(median(cd), "%.1f"), show(median(xd), "%.1f"), show(median(rd), "%.2f"),
                limit, name, verdict(median(rd), limit)
            printf "peak RSS (MB)           %10s  %10s  %5s  <= 34 MB: %s\n",
                show(median(cr), "%.1f"), show(median(xr), "%.1f"), show(median(rr), "%.2f"),
                verdict(median(cr), 34)
            printf "click-to-display (ms)   %10s  %10s  %5s  <= 2 ms median: %s\n",
                show(median(cc), "%.3f"), show(median(xc), "%.3f"), show(median(rc), "%.2f"),
                verdict(median(cc), 2)
            printf "(ratio: median of the per-round ratios calculator / %s; MB: 1024 x 1024 bytes;\n", name
            printf " drawn: exec to %s; click: median of %d per round)\n", drawn, clicks
        }'
}

main "$@"
exit 0
