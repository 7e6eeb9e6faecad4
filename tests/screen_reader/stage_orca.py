#!/usr/bin/env python3
"""Starts the installed Orca for the screen reader stage, apart from any other.

Orca's launcher names its process "orca" and refuses to start while any other
process of the user named "orca" runs on the machine (it asks pgrep); with
--replace it kills them all. The stage's Orca talks only on the stage's own
buses and X server, so here it is named "ostra-orca", which no other Orca looks
for, and it looks only for another Orca of this stage: a process named
"ostra-orca" of the user whose environment carries the same OSTRA_ORCA_STAGE.
Orca 43 (Debian 12) and 48 (Debian 13) have the same launcher functions.
Usage: OSTRA_ORCA_STAGE=ID stage_orca.py ORCA_ARGUMENTS...
"""
import builtins
import importlib.machinery
import importlib.util
import os
import shutil
import sys

NAME = "ostra-orca"


def stage_orcas(stage):
    """The pids of this user's other processes named NAME of the same stage."""
    found = []
    marker = b"OSTRA_ORCA_STAGE=" + stage.encode()
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            if os.stat(f"/proc/{entry}").st_uid != os.getuid():
                continue
            with open(f"/proc/{entry}/comm", "rb") as comm:
                if comm.read().strip() != NAME.encode():
                    continue
            with open(f"/proc/{entry}/environ", "rb") as environ:
                if marker in environ.read().split(b"\0"):
                    found.append(int(entry))
        except OSError:  # ended meanwhile, or not readable
            continue
    return found


def line_buffered_open(file, mode="r", *args, **kwargs):
    """open() for the launcher: a text file it writes flushes every line."""
    if "w" in mode and "b" not in mode and not args:
        kwargs.setdefault("buffering", 1)
    return builtins.open(file, mode, *args, **kwargs)


def main():
    stage = os.environ.get("OSTRA_ORCA_STAGE")
    path = shutil.which("orca")
    if not stage or not path:
        print("not run: no OSTRA_ORCA_STAGE set, or no orca installed", file=sys.stderr)
        return 1
    # The launcher is a script whose main() runs only as __main__: loaded under
    # another name, its functions can be given the stage's name and look.
    loader = importlib.machinery.SourceFileLoader("orca_launcher", path)
    launcher = importlib.util.module_from_spec(importlib.util.spec_from_loader("orca_launcher", loader))
    loader.exec_module(launcher)
    missing = [f for f in ("setProcessName", "otherOrcas", "main") if not hasattr(launcher, f)]
    if missing:
        print(f"not run: this Orca's launcher ({path}) has no {', '.join(missing)}", file=sys.stderr)
        return 1
    set_name = launcher.setProcessName
    launcher.setProcessName = lambda _name: set_name(NAME)
    launcher.otherOrcas = lambda: stage_orcas(stage)
    # Orca's debug log is written line by line, not in blocks, so that the
    # stage can follow what Orca says while it runs.
    launcher.open = line_buffered_open
    sys.argv[0] = path
    return launcher.main()


if __name__ == "__main__":
    sys.exit(main())
