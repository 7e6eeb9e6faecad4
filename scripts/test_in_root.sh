#!/usr/bin/env bash
# Proves the README's commands on a fresh minimal Debian root: makes the root
# with mmdebstrap, copies a clone of this repository's committed HEAD into it
# and runs the test command (test, the default) or the run command (run: waits
# until the window shows, prints its geometry, clicks OFF and expects the
# calculator to exit 0), entered one of these ways:
#   user    as an ordinary user with sudo, the root its namespaces' own (default)
#   root    the same as root
#   chroot  as root in a plain chroot, in a private mount namespace only: the
#           machine's processes are seen, and no process namespace can be made
#           with its own /proc (the chroot's / is no mount point)
#   nocap   the same chroot without CAP_SYS_ADMIN, as a container's root is:
#           no namespace can be made at all
#
# Usage: scripts/test_in_root.sh bookworm|trixie [test|run] [user|root|chroot|nocap]
#
# The command runs with a clean environment; LANG is C.UTF-8 as a user or
# root, and unset in a chroot, as in a fresh container. OSTRA_ROOT_LANG sets
# it (empty: unset). Needs root (it asks sudo otherwise) and installs
# mmdebstrap (and libcap2-bin) if missing. The root's mounts are its own and
# vanish with it. As user or root, its own pid namespace also keeps its
# processes apart; in a chroot they share the machine's, and what the command
# left running at its end is named, ended and fails the run. X servers in a
# root take their display numbers with -displayfd, which skips every number
# whose abstract socket (shared by all roots and the desktop) is taken, so no
# two of them clash. The minimal root's tar is kept in /var/cache/ostra-calculator/
# for a day; OSTRA_NEW_ROOT=1 makes it anew. JOBS is passed on to the command.
set -euo pipefail

usage() {
    echo "usage: $0 bookworm|trixie [test|run] [user|root|chroot|nocap]" >&2
    exit 2
}
if [ $# -lt 1 ] || [ $# -gt 3 ]; then usage; fi
release=$1
mode=${2:-test}
how=${3:-user}
case $release in bookworm | trixie) ;; *) usage ;; esac
case $mode in test | run) ;; *) usage ;; esac
case $how in user | root) lang=${OSTRA_ROOT_LANG-C.UTF-8} ;; chroot | nocap) lang=${OSTRA_ROOT_LANG-} ;; *) usage ;; esac

# sudo resets the environment: the script's own variables go through env.
[ "$(id -u)" -eq 0 ] || exec sudo env ${JOBS:+"JOBS=$JOBS"} \
    ${OSTRA_NEW_ROOT:+"OSTRA_NEW_ROOT=$OSTRA_NEW_ROOT"} ${TMPDIR:+"TMPDIR=$TMPDIR"} \
    ${OSTRA_ROOT_LANG+"OSTRA_ROOT_LANG=$OSTRA_ROOT_LANG"} "$0" "$@"
# Run through sudo, git would refuse a repository that another user owns.
git() { command git -c safe.directory='*' "$@"; }
repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
head=$(git -C "$repo" rev-parse HEAD)
# shellcheck source=scripts/packages.sh
source "$repo/scripts/packages.sh"
install_packages mmdebstrap libcap2-bin

# The mirror the machine itself uses.
mirror=$(cat /etc/apt/sources.list.d/debian.sources /etc/apt/sources.list 2>/dev/null |
    sed -n -e 's/^URIs: *\([^ ]*\).*/\1/p' -e 's/^deb \(\[[^]]*\] \)\?\([^ ]*\) .*/\2/p' |
    grep -v security | head -n 1 || true)
mirror=${mirror:-http://deb.debian.org/debian}

cache=/var/cache/ostra-calculator
tarball=$cache/$release-minbase.tar
mkdir -p "$cache"
if [ -n "${OSTRA_NEW_ROOT:-}" ] || [ -z "$(find "$tarball" -mmin -1440 2>/dev/null)" ]; then
    echo "== making a minimal $release root from $mirror"
    # Written aside and renamed, so that a run beside this one never reads half a tar.
    partial=$cache/$release-minbase.$$.tar
    mmdebstrap --quiet --variant=minbase --include=git,ca-certificates,sudo \
        "$release" "$partial" "$mirror"
    mv "$partial" "$tarball"
fi

root=$(mktemp -d "${TMPDIR:-/var/tmp}/ostra-$release-XXXXXX")
# The namespace has ended (and its mounts with it) before this runs; even so,
# never cross into another file system.
trap 'rm -rf --one-file-system "$root"' EXIT
tar -x -C "$root" -f "$tarball"
chmod 755 "$root"

# An ordinary user, as a developer is, with sudo for the package installs.
cp /etc/resolv.conf "$root/etc/resolv.conf"
echo "127.0.1.1 $(hostname)" >>"$root/etc/hosts"
chroot "$root" useradd --create-home --shell /bin/bash developer
echo 'developer ALL=(ALL) NOPASSWD: ALL' >"$root/etc/sudoers.d/developer"
chmod 440 "$root/etc/sudoers.d/developer"
uid=$(chroot "$root" id -u developer)
# The runtime folder a desktop login gives.
install -d -m 700 -o "$uid" -g "$uid" "$root/run/user/$uid"

home=$root/home/developer
[ "$how" = user ] || { home=$root/root uid=0; }
git clone --quiet --no-hardlinks --upload-pack="git -c safe.directory='*' upload-pack" \
    "$repo" "$home/ostra-calculator"
git -C "$home/ostra-calculator" checkout --quiet --detach "$head"
git -C "$home/ostra-calculator" remote remove origin
chown -R "$uid:$uid" "$home/ostra-calculator"
echo "== $release root in $root ($how, LANG ${lang:-unset}), commit $(git -C "$repo" log -1 --format='%h %s' "$head")"

# What runs in the root, as root: the run mode's own tools come first.
cat >"$root/root/in_root.sh" <<'EOF'
#!/bin/bash
set -euo pipefail
mode=$1 jobs=$2 uid=$3 lang=$4
# as_developer COMMAND: runs COMMAND in the clone, with a clean environment,
# as the ordinary user (uid not 0) or as root.
as_developer() {
    if [ "$uid" -ne 0 ]; then
        chroot --userspec="$uid:$uid" / env -i HOME=/home/developer \
            USER=developer LOGNAME=developer SHELL=/bin/bash ${lang:+LANG=$lang} \
            PATH=/usr/local/bin:/usr/bin:/bin XDG_RUNTIME_DIR="/run/user/$uid" \
            ${jobs:+JOBS=$jobs} ${DISPLAY:+DISPLAY=$DISPLAY} \
            bash -c "cd ~/ostra-calculator && $*"
    else
        env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
            CI=true ${lang:+LANG=$lang} ${jobs:+JOBS=$jobs} ${DISPLAY:+DISPLAY=$DISPLAY} \
            bash -c "cd ~/ostra-calculator && $*"
    fi
}
if unshare --pid --fork true 2>/dev/null; then
    echo "== in the root a process namespace can be made"
else
    echo "== in the root no process namespace can be made"
fi
if [ "$mode" = test ]; then
    as_developer scripts/test.sh
    exit
fi

apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    xvfb xdotool x11-utils >/dev/null
exec 3< <(exec Xvfb -displayfd 1 -noreset -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
# Ended by its pid: in a chroot no namespace ends it with the root.
trap "kill $! 2>/dev/null" EXIT
read -r -t 60 -u 3 display
export DISPLAY=:$display
echo "== Xvfb on $DISPLAY"
as_developer scripts/run.sh &
run_pid=$!
# The run command installs and builds first.
window=
until [ -n "$window" ]; do
    if ! kill -0 "$run_pid" 2>/dev/null; then
        status=0
        wait "$run_pid" || status=$?
        echo "== the run command ended (status $status) before its window showed" >&2
        exit 1
    fi
    sleep 1
    window=$(xdotool search --onlyvisible --name '^Form1$' 2>/dev/null | head -n 1) || true
done
echo "== the window shows:"
xwininfo -id "$window" | grep -E 'Window id|Absolute|Width|Height|Map State'
# OFF, the first key of the last row, ends the calculator.
xdotool mousemove --window "$window" 80 372 click 1
for _ in $(seq 300); do
    kill -0 "$run_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$run_pid" 2>/dev/null && { echo "== OFF did not end the calculator" >&2; exit 1; }
status=0
wait "$run_pid" || status=$?
[ "$status" -eq 0 ] || { echo "== the run command ended with status $status" >&2; exit 1; }
echo "== OFF ended the calculator with status 0"
EOF
chmod 755 "$root/root/in_root.sh"

status=0
case $how in
user | root)
    # Private mount, pid and IPC namespaces; the kernel ends every process of
    # the root when its first process ends. The root becomes the mount
    # namespace's own root (pivot_root), not a chroot, as a developer's
    # machine or a container has it.
    # shellcheck disable=SC2016 # expanded by the shell in the namespaces
    unshare --mount --pid --ipc --fork --mount-proc="$root/proc" bash -euc '
        root=$1
        shift
        mount --rbind "$root" "$root"
        mount --rbind /sys "$root/sys"
        mount --rbind /dev "$root/dev"
        mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
        cd "$root"
        mkdir .old-root
        pivot_root . .old-root
        umount --lazy /.old-root
        rmdir /.old-root
        exec /root/in_root.sh "$@"
    ' bash "$root" "$mode" "${JOBS:-}" "$uid" "$lang" || status=$?
    ;;
chroot | nocap)
    # A private mount namespace alone: the machine's /proc, and its processes.
    enter=(chroot "$root" /root/in_root.sh "$mode" "${JOBS:-}" "$uid" "$lang")
    # shellcheck disable=SC2016 # expanded by the shell capsh starts
    [ "$how" = chroot ] || enter=(capsh --drop=cap_sys_admin -- -c 'exec "$@"' capsh "${enter[@]}")
    # shellcheck disable=SC2016 # expanded by the shell in the namespace
    unshare --mount bash -euc '
        root=$1
        shift
        mount -t proc proc "$root/proc"
        mount --rbind /sys "$root/sys"
        mount --rbind /dev "$root/dev"
        mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
        exec "$@"
    ' bash "$root" "${enter[@]}" || status=$?
    # What the command started and left running: the processes whose root is
    # the chroot's.
    left=()
    for entry in /proc/[0-9]*; do
        [ "$(readlink "$entry/root" 2>/dev/null)" = "$root" ] && left+=("${entry#/proc/}")
    done
    if [ ${#left[@]} -gt 0 ]; then
        echo "== left running by the command:" >&2
        ps -o pid,args -p "$(IFS=,; echo "${left[*]}")" >&2 || true
        kill -KILL "${left[@]}" 2>/dev/null || true
        status=1
    fi
    ;;
esac
echo "== $release $mode ($how): $([ $status -eq 0 ] && echo passed || echo "FAILED (status $status)")" \
    "after $((SECONDS / 60)) min $((SECONDS % 60)) s"
exit $status
