#!/usr/bin/env python3
"""Starts one program on sway (SWAYSOCK) and measures:
  drawn_ms  from just before exec until sway shows its first window: sway maps
            a Wayland window on the first frame the program draws into it, and
            tells it on its IPC (the "new" window event);
  rss_kb    its peak resident memory (VmHWM), read once it has been quiet for
            the quiet period after that.
It prints one line "drawn_ms=... rss_kb=... click_ms=-" (no clicks: sway has no
pointer of its own here) and exits 1, saying why on stderr, where a figure is
missing.

Usage: sway_startup_probe.py [--quiet MS] -- PROGRAM [ARGUMENTS...]
"""

import json
import os
import select
import signal
import socket
import struct
import subprocess
import sys
import time

MAGIC = b"i3-ipc"
SUBSCRIBE = 2
WINDOW_EVENT = 0x80000003


def send(ipc, kind, payload):
    data = payload.encode()
    ipc.sendall(MAGIC + struct.pack("<II", len(data), kind) + data)


def receive(ipc):
    header = b""
    while len(header) < 14:
        chunk = ipc.recv(14 - len(header))
        if not chunk:
            raise EOFError("sway closed its IPC")
        header += chunk
    length, kind = struct.unpack("<II", header[6:])
    body = b""
    while len(body) < length:
        chunk = ipc.recv(length - len(body))
        if not chunk:
            raise EOFError("sway closed its IPC")
        body += chunk
    return kind, json.loads(body)


def peak_rss_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return None


def main():
    arguments = sys.argv[1:]
    quiet_ms = 300.0
    if arguments[:1] == ["--quiet"]:
        quiet_ms = float(arguments[1])
        arguments = arguments[2:]
    if arguments[:1] != ["--"] or len(arguments) < 2:
        sys.exit("usage: sway_startup_probe.py [--quiet MS] -- PROGRAM [ARGUMENTS...]")
    program = arguments[1:]

    ipc = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    ipc.connect(os.environ["SWAYSOCK"])
    send(ipc, SUBSCRIBE, '["window"]')
    kind, reply = receive(ipc)
    if kind != SUBSCRIBE or not reply.get("success"):
        sys.exit("sway_startup_probe.py: sway refused the subscription")

    started = time.monotonic()
    child = subprocess.Popen(program, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    drawn = None
    deadline = started + 15
    while drawn is None and time.monotonic() < deadline and child.poll() is None:
        if not select.select([ipc], [], [], 0.05)[0]:
            continue
        kind, event = receive(ipc)
        if (kind == WINDOW_EVENT and event.get("change") == "new"
                and event["container"].get("pid") == child.pid):
            drawn = (time.monotonic() - started) * 1000
    rss = None
    if child.poll() is None:
        time.sleep(quiet_ms / 1000)  # a benchmark's settling time, not a test's wait
        rss = peak_rss_kb(child.pid)
        child.send_signal(signal.SIGTERM)
        try:
            child.wait(5)
        except subprocess.TimeoutExpired:
            child.kill()
            child.wait()
    if drawn is None:
        print("sway_startup_probe.py: no window shown within 15 s", file=sys.stderr)
    print(f"drawn_ms={'-' if drawn is None else f'{drawn:.1f}'} rss_kb={rss or '-'} click_ms=-")
    sys.exit(0 if drawn is not None and rss else 1)


if __name__ == "__main__":
    main()
