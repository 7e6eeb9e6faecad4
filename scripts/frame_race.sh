#!/usr/bin/env bash
# Frame race probe: runs COPIES copies (default 96) of benchmark/frame_race_probe
# on a private headless weston (or KWin), JOBS (8) at a time, without the wait for a window's
# last frame (platform/last_frame.h) and with it, and prints how many copies of
# each the race killed. Then again with Qt's frame thread held up a millisecond
# in every answer (benchmark/frame_thread_delay.cpp), as a busy machine holds it
# up now and then: there the race shows in every copy that does not wait.
# Qt 6.4.2's Wayland client (Debian 12's) has the race; from Qt 6.4.3 on the
# copies live either way, and the wait does nothing. A probe, not a test: it
# prints figures and exits 0, saying what failed; only a compositor or bus
# that outlives its end (scripts/processes.sh) makes it exit 1.
#
# Usage: scripts/frame_race.sh [COPIES] [BUILD_DIR]
# BUILD_DIR defaults to build/benchmark, built here with the benchmark preset.
# FRAME_RACE_ROUNDS (54) sets the windows a copy closes, each way of closing in
# turn; FRAME_RACE_WAY one way alone (benchmark/frame_race_probe.cpp names them).
# FRAME_RACE_COMPOSITOR=kwin runs them on a virtual KWin in place of weston.
cd "$(dirname "$0")/.." || exit 0
source scripts/packages.sh
source scripts/session_bus.sh
source scripts/processes.sh

readonly COPIES=${1:-96} ROUNDS=${FRAME_RACE_ROUNDS:-54} AT_ONCE=${JOBS:-8}
readonly WAY=${FRAME_RACE_WAY:+--way $FRAME_RACE_WAY} COMPOSITOR=${FRAME_RACE_COMPOSITOR:-weston}

say() { echo "frame race: $*"; }

work=$(mktemp -d)
services=() # the compositor and its bus, ended latest first
# shellcheck disable=SC2317 # run by the EXIT trap
cleanup() {
    local status=$? i
    for ((i = ${#services[@]} - 1; i >= 0; i--)); do end_processes "${services[i]}" || status=1; done
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 1' INT TERM # ends through the EXIT trap

main() {
    local compositor_package=weston
    [ "$COMPOSITOR" = kwin ] && compositor_package=kwin-wayland
    install_packages "${BUILD_PACKAGES[@]}" "$compositor_package" qt6-wayland libx11-dev \
        libxdamage-dev libxtst-dev libxfixes-dev >"$work/install.log" 2>&1 ||
        { say "installing packages failed:"; tail -n 5 "$work/install.log"; }

    local build=${2:+$(realpath -m "$2")}
    if [ -z "$build" ]; then
        build=$PWD/build/benchmark
        if ! { cmake --preset benchmark &&
            cmake --build --preset benchmark -j "${JOBS:-$(nproc)}" \
                --target frame_race_probe frame_thread_delay; } >"$work/build.log" 2>&1; then
            say "building failed; no figures:"
            tail -n 20 "$work/build.log"
            return
        fi
    fi
    probe=$build/benchmark/frame_race_probe
    delay=$build/benchmark/libframe_thread_delay.so
    [ -x "$probe" ] || { say "no probe at $probe; no figures"; return; }
    [ -f "$delay" ] || { say "no frame thread delay at $delay; no figures"; return; }

    mkdir -m 700 "$work/runtime"
    export XDG_RUNTIME_DIR=$work/runtime
    local socket=frame-race-$$
    start_compositor "$socket" || return
    for _ in $(seq 100); do
        [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
        sleep 0.1
    done
    if [ ! -S "$XDG_RUNTIME_DIR/$socket" ]; then
        say "$COMPOSITOR did not start; no figures:"
        tail -n 5 "$work/compositor.log"
        return
    fi
    export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland QT_IM_MODULE=none
    unset DISPLAY

    say "Qt $(qtpaths6 --qt-version 2>/dev/null || echo '(version unknown)');" \
        "$COPIES copies each way, $AT_ONCE at a time, $ROUNDS windows a copy" \
        "${FRAME_RACE_WAY:+closed $FRAME_RACE_WAY }on $COMPOSITOR"
    run_copies "without the wait" "" ""
    run_copies "with the wait" --guard ""
    run_copies "frame thread held up, without the wait" "" "$delay"
    run_copies "frame thread held up, with the wait" --guard "$delay"
}

# start_compositor SOCKET: starts the compositor in the background, serving SOCKET.
start_compositor() {
    if [ "$COMPOSITOR" = weston ]; then
        weston --backend=headless-backend.so --use-pixman --socket="$1" --idle-time=0 \
            --width=1280 --height=1024 >"$work/compositor.log" 2>&1 &
        services+=($!)
        return
    fi
    # KWin wants a session bus: one of its own.
    exec 3< <(exec dbus-daemon --config-file="$(session_bus_config "$work")" --nofork --print-address=1 2>/dev/null)
    services+=($!)
    local address
    read -r -t 30 -u 3 address || { say "the session bus did not start; no figures"; return 1; }
    export DBUS_SESSION_BUS_ADDRESS=$address
    # The installed binary carries a file capability that keeps root from
    # running it in some containers; a copy of it runs.
    cp "$(command -v kwin_wayland)" "$work/kwin_wayland"
    "$work/kwin_wayland" --virtual --width 1280 --height 1024 --socket "$1" --no-lockscreen \
        >"$work/compositor.log" 2>&1 &
    services+=($!)
}

# run_copies LABEL FLAG PRELOAD: runs the copies, AT_ONCE at a time, and prints how they
# ended: killed by a signal (the race aborts the program), lived, or otherwise.
run_copies() {
    local label=$1 flag=$2 preload=$3 done=0 lived=0 killed=0 other=0 pids pid status statuses=
    while [ "$done" -lt "$COPIES" ]; do
        pids=()
        while [ ${#pids[@]} -lt "$AT_ONCE" ] && [ $((done + ${#pids[@]})) -lt "$COPIES" ]; do
            # In a subshell that reports the copy's end itself: bash would
            # otherwise print a line for every copy that a signal ended.
            # shellcheck disable=SC2086 # FLAG is empty or one word, WAY empty or two
            (
                LD_PRELOAD=$preload timeout 30 "$probe" $flag $WAY "$ROUNDS" >/dev/null
                exit $?
            ) 2>>"$work/copies.err" &
            pids+=($!)
        done
        for pid in "${pids[@]}"; do
            wait "$pid"
            status=$?
            if [ "$status" -eq 0 ]; then
                lived=$((lived + 1))
            elif [ "$status" -gt 128 ]; then
                killed=$((killed + 1))
            else
                other=$((other + 1))
                statuses+=" $status"
            fi
        done
        done=$((done + ${#pids[@]}))
    done
    say "$label: $killed of $COPIES copies killed by the race, $lived lived," \
        "$other failed otherwise${statuses:+ (exit status$statuses)}"
    # What the copies that failed otherwise said, each line once.
    if [ "$other" -gt 0 ]; then
        grep '^frame_race_probe:' "$work/copies.err" | sort | uniq -c | sed 's/^/    /'
    fi
    : >"$work/copies.err"
}

main "$@"
exit 0
