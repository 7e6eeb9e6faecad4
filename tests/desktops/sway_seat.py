#!/usr/bin/env python3
"""Gives a headless sway's seat a pointer and a keyboard, as a user's desktop
has, and holds them until it is ended (TERM) or sway ends.

A headless sway has no input devices, so its seat offers programs neither a
pointer nor a keyboard: no click reaches a window, and no window gets the
keyboard focus. This makes one of each through wlroots' virtual pointer and
virtual keyboard protocols (the keyboard with the US layout), writes "ready"
once sway has them, and then waits. Clicks are then made with sway's own
commands (`swaymsg seat - cursor ...`, tests/desktops/sway_click.py).

A plain Wayland client, written against the wire protocol itself, so that it
needs nothing but Python: the socket is WAYLAND_DISPLAY (a path, or a name in
XDG_RUNTIME_DIR).
"""

import os
import select
import signal
import socket
import struct
import sys
import tempfile

KEYMAP = b"""xkb_keymap {
    xkb_keycodes { include "evdev+aliases(qwerty)" };
    xkb_types { include "complete" };
    xkb_compat { include "complete" };
    xkb_symbols { include "pc+us+inet(evdev)" };
};
\0"""


class Connection:
    def __init__(self):
        name = os.environ.get("WAYLAND_DISPLAY", "wayland-0")
        path = name if name.startswith("/") else os.path.join(os.environ["XDG_RUNTIME_DIR"], name)
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.connect(path)
        self.next_id = 2  # 1 is the display
        self.buffer = b""
        self.globals = {}  # interface: (name, version)

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def send(self, target, opcode, payload=b"", fds=()):
        header = struct.pack("<II", target, (8 + len(payload)) << 16 | opcode)
        ancillary = [(socket.SOL_SOCKET, socket.SCM_RIGHTS, struct.pack(f"{len(fds)}i", *fds))]
        self.socket.sendmsg([header + payload], ancillary if fds else [])

    def receive(self):
        """The next event: (object, opcode, payload)."""
        while len(self.buffer) < 8 or len(self.buffer) < struct.unpack("<II", self.buffer[:8])[1] >> 16:
            data = self.socket.recv(4096)
            if not data:
                sys.exit("sway_seat.py: sway closed the connection")
            self.buffer += data
        target, size_opcode = struct.unpack("<II", self.buffer[:8])
        size = size_opcode >> 16
        payload, self.buffer = self.buffer[8:size], self.buffer[size:]
        if target == 1 and size_opcode & 0xFFFF == 0:  # wl_display.error
            _, code = struct.unpack("<II", payload[:8])
            sys.exit(f"sway_seat.py: protocol error {code}: {string_at(payload, 8)[0]}")
        return target, size_opcode & 0xFFFF, payload

    def roundtrip(self, on_event=lambda *event: None):
        """Waits until sway has handled every request sent before."""
        callback = self.new_id()
        self.send(1, 0, struct.pack("<I", callback))  # wl_display.sync
        while True:
            target, opcode, payload = self.receive()
            if target == callback:
                return
            on_event(target, opcode, payload)


def string(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


def string_at(payload, offset):
    (length,) = struct.unpack("<I", payload[offset:offset + 4])
    text = payload[offset + 4:offset + 4 + length - 1].decode()
    return text, offset + 4 + length + (-length % 4)


def main():
    wayland = Connection()
    registry = wayland.new_id()
    wayland.send(1, 1, struct.pack("<I", registry))  # wl_display.get_registry

    def on_global(target, opcode, payload):
        if target == registry and opcode == 0:
            (name,) = struct.unpack("<I", payload[:4])
            interface, offset = string_at(payload, 4)
            (version,) = struct.unpack("<I", payload[offset:offset + 4])
            wayland.globals[interface] = (name, version)

    wayland.roundtrip(on_global)

    def bind(interface, version):
        if interface not in wayland.globals:
            sys.exit(f"sway_seat.py: sway offers no {interface}")
        name, offered = wayland.globals[interface]
        new = wayland.new_id()
        wayland.send(registry, 0, struct.pack("<I", name) + string(interface)
                     + struct.pack("<II", min(version, offered), new))
        return new

    seat = bind("wl_seat", 1)
    pointers = bind("zwlr_virtual_pointer_manager_v1", 1)
    keyboards = bind("zwp_virtual_keyboard_manager_v1", 1)
    pointer = wayland.new_id()
    wayland.send(pointers, 0, struct.pack("<II", seat, pointer))  # create_virtual_pointer
    keyboard = wayland.new_id()
    wayland.send(keyboards, 0, struct.pack("<II", seat, keyboard))  # create_virtual_keyboard
    with tempfile.TemporaryFile() as keymap:
        keymap.write(KEYMAP)
        keymap.flush()
        # zwp_virtual_keyboard_v1.keymap: format xkb_v1, the file, its size.
        wayland.send(keyboard, 0, struct.pack("<II", 1, len(KEYMAP)), fds=[keymap.fileno()])
        wayland.roundtrip()
    print("ready", flush=True)

    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    # Held until ended; sway's events (the seat's) are read and dropped
    # meanwhile, and its end ends this too.
    while True:
        select.select([wayland.socket], [], [])
        wayland.receive()


if __name__ == "__main__":
    main()
