#!/usr/bin/env bash
# Frame race probe: runs COPIES copies (default 96) of benchmark/frame_race_probe
# on a private headless weston, JOBS (8) at a time, without the wait for a window's
# last frame (platform/last_frame.h) and with it, and prints how many copies of
# each the race killed. Then again with Qt's frame thread held up a millisecond
# in every answer (benchmark/frame_thread_delay.cpp), as a busy machine holds it
# up now and then: there the race shows in every copy that does not wait.
# Qt 6.4.2's Wayland client (Debian 12's) has the race; from Qt 6.4.3 on the
# copies live either way, and the wait does nothing. A probe, not a test: it
# prints figures and always exits 0, saying what failed.
#
# Usage: scripts/frame_race.sh [COPIES] [BUILD_DIR]
# BUILD_DIR defaults to build/benchmark, built here with the benchmark preset.
# FRAME_RACE_ROUNDS (54) sets the windows a copy closes, each way of closing in
# turn; FRAME_RACE_WAY one way alone (benchmark/frame_race_probe.cpp names them).
cd "$(dirname "$0")/.." || exit 0
source scripts/packages.sh

readonly COPIES=${1:-96} ROUNDS=${FRAME_RACE_ROUNDS:-54} AT_ONCE=${JOBS:-8}
readonly WAY=${FRAME_RACE_WAY:+--way $FRAME_RACE_WAY}

say() { echo "frame race: $*"; }

work=$(mktemp -d)
weston_pid=
trap '[ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null; rm -rf "$work"' EXIT

main() {
    install_packages "${BUILD_PACKAGES[@]}" weston qt6-wayland libx11-dev libxdamage-dev \
        libxtst-dev libxfixes-dev >"$work/install.log" 2>&1 ||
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
    weston --backend=headless-backend.so --use-pixman --socket="$socket" --idle-time=0 \
        --width=1280 --height=1024 >"$work/weston.log" 2>&1 &
    weston_pid=$!
    for _ in $(seq 100); do
        [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
        sleep 0.1
    done
    if [ ! -S "$XDG_RUNTIME_DIR/$socket" ]; then
        say "weston did not start; no figures:"
        tail -n 5 "$work/weston.log"
        return
    fi
    export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland QT_IM_MODULE=none
    unset DISPLAY

    say "Qt $(qtpaths6 --qt-version 2>/dev/null || echo '(version unknown)');" \
        "$COPIES copies each way, $AT_ONCE at a time, $ROUNDS windows a copy" \
        "${FRAME_RACE_WAY:+closed $FRAME_RACE_WAY }on a headless weston"
    run_copies "without the wait" "" ""
    run_copies "with the wait" --guard ""
    run_copies "frame thread held up, without the wait" "" "$delay"
    run_copies "frame thread held up, with the wait" --guard "$delay"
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
}

main "$@"
exit 0
