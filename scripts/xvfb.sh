# shellcheck shell=bash
# start_xvfb WIDTHxHEIGHT: starts a private X server on a display number it
# picks itself, exports DISPLAY and sets xvfb_pid; returns once the server
# answers a client, or prints "not run: ..." and fails after a minute.
# Sourced by the scripts that run tests on X11; the caller ends the server.
start_xvfb() {
    # -noreset: by default an X server resets when its last client leaves and
    # drops every client connecting at that moment (a window manager, say, as
    # the accessibility bus's launcher or an xprop that looked for it leaves).
    exec 3< <(exec Xvfb -displayfd 1 -noreset -screen 0 "$1x24" -nolisten tcp 2>/dev/null)
    xvfb_pid=$!
    local display deadline=$((SECONDS + 60))
    read -r -t 60 -u 3 display || { echo "not run: Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$display"
    # It names its display as it starts to listen; a loaded machine may still
    # keep the first client waiting past that.
    until xdpyinfo >/dev/null 2>&1; do
        if [ $SECONDS -ge $deadline ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
            echo "not run: Xvfb on $DISPLAY does not answer" >&2
            return 1
        fi
        sleep 0.1
    done
}
