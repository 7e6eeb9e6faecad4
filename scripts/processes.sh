# shellcheck shell=bash
# end_processes PID...: ends each process in turn: TERM, then a wait of up to
# 30 s for it to be gone. One that outlives the wait is a fault, a hang at its
# end, which the tests must not hide: it is named with its command and pid,
# killed with whatever it started, and the function fails (status 1) once it
# has ended the rest. The longest end seen on a machine loaded past its cores
# was Orca's, 0.6 s (mutter, weston, Xvfb, the buses: under 0.2 s); 30 s keeps
# a loaded machine far from a false failure, and a process that ends in time
# costs only its own end. Sourced by the scripts that start processes for the
# tests; each makes a failure of it a failure of its stage or test.
end_processes() {
    local pid status=0 waited
    for pid in "$@"; do
        kill "$pid" 2>/dev/null || continue
        waited=0
        while process_runs "$pid" && [ "$waited" -lt 300 ]; do
            sleep 0.1
            waited=$((waited + 1))
        done
        process_runs "$pid" || continue
        status=1
        kill_outliving "$pid"
    done
    return "$status"
}

# process_runs PID: whether PID runs. A zombie, which has ended and waits for its
# parent to read its status, does not.
process_runs() {
    local stat
    [ -d /proc/self ] || { kill -0 "$1" 2>/dev/null; return; }
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
    # The state follows the command name, which is in parentheses.
    stat=${stat##*) }
    [ "${stat%% *}" != Z ]
}

# kill_outliving PID: names PID and what it started (its children's children
# too), each with its command and pid, and kills them all.
kill_outliving() {
    local pids=("$1") i=0 child name
    while [ "$i" -lt "${#pids[@]}" ]; do
        for child in $(ps -o pid= --ppid "${pids[i]}" 2>/dev/null); do pids+=("$child"); done
        i=$((i + 1))
    done
    for i in "${!pids[@]}"; do
        name=$(cat "/proc/${pids[i]}/comm" 2>/dev/null) || name='(ended)'
        if [ "$i" -eq 0 ]; then
            echo "FAIL: $name (pid ${pids[i]}) still ran 30 s after it was asked to end; killed" >&2
        else
            echo "FAIL: $name (pid ${pids[i]}), started by pid $1, killed with it" >&2
        fi
    done
    kill -KILL "${pids[@]}" 2>/dev/null || true
}
