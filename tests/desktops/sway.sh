# shellcheck shell=bash
# start_sway native|xwayland LOG_DIR: starts sway headless (wlroots' pixman renderer, no
# input devices) on a 2560x1600 screen, with Xwayland for xwayland, and
# exports what the tests and tools need to reach it: WAYLAND_DISPLAY and
# SWAYSOCK as paths, and DISPLAY and XAUTHORITY with Xwayland. Sets sway_pid,
# sway_log (in LOG_DIR) and sway_dir (sway's own runtime folder, made afresh; the caller
# removes it after sway has ended). Prints "not run: ..." and fails where sway
# does not start.
#
# sway refuses to run as root. As root it runs as a user of its own: a numeric
# uid that no account names and no process uses, through setpriv, so that
# nothing is added to the user database and nothing is left of that user once
# the folder is removed; the programs under test stay root and reach sway
# through its sockets. As a user, sway runs as that user. A headless sway has
# no input devices: start_sway_seat gives it a pointer and a keyboard. Sourced by
# tests/desktops/run_window_tests.sh.

# free_uid: prints a uid that no account and no process has.
free_uid() {
    local uid tries
    for tries in $(seq 100); do
        uid=$((200000 + RANDOM * 9 + tries))
        getent passwd "$uid" >/dev/null && continue
        getent group "$uid" >/dev/null && continue
        # shellcheck disable=SC2016 # awk's own variables
        awk -v id="$uid" '/^[UG]id:/ { for (i = 2; i <= 5; i++) if ($i == id) found = 1 }
            END { exit !found }' /proc/[0-9]*/status 2>/dev/null && continue
        echo "$uid"
        return 0
    done
    return 1
}

# sway_answers: sway's IPC answers and the headless output is there.
sway_answers() {
    local socket
    socket=$(find "$sway_dir" -maxdepth 1 -name 'sway-ipc.*.sock' -type s | head -n 1)
    [ -n "$socket" ] || return 1
    swaymsg -s "$socket" -t get_outputs 2>/dev/null | grep -q '"HEADLESS-1"' || return 1
    SWAYSOCK=$socket
    WAYLAND_DISPLAY=$(find "$sway_dir" -maxdepth 1 -name 'wayland-*' -type s | head -n 1)
    [ -n "$WAYLAND_DISPLAY" ] && export SWAYSOCK WAYLAND_DISPLAY
}

# xwayland_answers: sway's Xwayland has started and its window manager (sway's,
# through wlroots) names itself on the root window.
xwayland_answers() {
    [ -s "$sway_dir/xwayland" ] || return 1
    DISPLAY=$(cut -d ' ' -f 1 "$sway_dir/xwayland")
    XAUTHORITY=$sway_dir/xauthority
    export DISPLAY XAUTHORITY
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

sway_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

start_sway() {
    local xwayland=disable
    [ "$1" = xwayland ] && xwayland=force
    command -v sway >/dev/null || { echo "not run: sway is not installed" >&2; return 1; }
    sway_dir=$(mktemp -d)
    # sway's config and Xwayland's starter are copies in its own folder, which
    # its user can read wherever the repository lies (root's home, say).
    cat >"$sway_dir/config" <<CONFIG
# No bar, no wallpaper: the screen holds the programs under test alone.
output HEADLESS-1 mode 2560x1600 position 0 0
xwayland $xwayland
# The focus moves with clicks alone: following the pointer, sway would move
# it whenever a window maps, moves or closes under wherever the last click
# left the pointer, which no test can see coming.
focus_follows_mouse no
CONFIG
    install -m 755 "$sway_here/sway_xwayland.sh" "$sway_dir/xwayland-starter"
    local as=()
    if [ "$(id -u)" -eq 0 ]; then
        local uid
        uid=$(free_uid) || { echo "not run: no free uid for sway's user" >&2; return 1; }
        chown -R "$uid:$uid" "$sway_dir"
        as=(setpriv --reuid="$uid" --regid="$uid" --clear-groups)
    fi
    chmod 700 "$sway_dir"
    # Xwayland puts its socket there; only root may make it.
    [ "$xwayland" = disable ] || [ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix
    sway_log=$2/sway.log
    # sway's environment is its own: none of the stage's folders, which its
    # user cannot enter.
    (cd "$sway_dir" && exec env -i PATH="$PATH" HOME="$sway_dir" XDG_RUNTIME_DIR="$sway_dir" \
        ${LANG:+LANG="$LANG"} ${LC_ALL:+LC_ALL="$LC_ALL"} \
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        WLR_XWAYLAND="$sway_dir/xwayland-starter" OSTRA_SWAY_DIR="$sway_dir" \
        XAUTHORITY="$sway_dir/xauthority" \
        "${as[@]}" sway --config "$sway_dir/config") >"$sway_log" 2>&1 &
    # shellcheck disable=SC2034 # the caller's
    sway_pid=$!
}

# start_sway_seat LOG_DIR: gives sway's seat a pointer and a keyboard (sway_seat.py)
# and returns once sway has them; sets sway_seat_pid. Prints "not run: ..."
# and fails where they do not come.
start_sway_seat() {
    "$sway_here/sway_seat.py" >"$1/seat.log" 2>&1 &
    sway_seat_pid=$!
    local deadline=$((SECONDS + 60))
    until grep -qx ready "$1/seat.log"; do
        if ! kill -0 "$sway_seat_pid" 2>/dev/null || [ $SECONDS -ge $deadline ]; then
            echo "not run: sway's seat got no pointer and keyboard:" >&2
            cat "$1/seat.log" >&2
            return 1
        fi
        sleep 0.1
    done
}
