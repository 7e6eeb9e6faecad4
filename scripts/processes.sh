# shellcheck shell=bash
# end_processes PID...: ends each process and waits up to 10 s for it to be
# gone. Sourced by the scripts that start servers for the tests.
end_processes() {
    local pid
    for pid in "$@"; do
        kill "$pid" 2>/dev/null || continue
        for _ in $(seq 100); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
    done
}
