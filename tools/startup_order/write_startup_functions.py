#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes app/startup_functions.txt: the program's own functions that its start-up runs.

    tools/startup_order/write_startup_functions.py BUILD_DIR

Runs, under callgrind, the program's start-up probe (bench/probe_program, from start to its end
after the first paint) offscreen and on X11 under Xvfb, and the program itself offscreen until it
has stood idle for a while, each with files opened before in its menu, and lists every function
of their own code that ran, by the name of the section it is compiled in
(cmake/StartupOrder.cmake links them first), with those of the list before that the program
still has. Run it again after a change to what the program
does at start: tests/desktop's startup_code check fails when start-up runs too much code outside
the list.
"""

import os
import re
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

SOURCE_DIR = Path(__file__).resolve().parents[2]
LIST = SOURCE_DIR / "app" / "startup_functions.txt"
# How long the program itself runs under callgrind: its window is built and painted well within.
PROGRAM_SECONDS = 20
# The files a start lists as opened before.
RECENT_FILES = ("session_format_1.csd", "session_foreign.csd")


def CallgrindCommand(out):
    return ["valgrind", "--tool=callgrind", "--demangle=no", "--dump-instr=no",
            f"--callgrind-out-file={out}"]


def RanFunctions(profile, binary):
    """The functions of `binary` that ran in a callgrind profile, by their symbol names."""
    objects, functions, ran = {}, {}, []
    current = None
    pattern = re.compile(r"^(c?ob|c?fn)=\((\d+)\)(?: (.*))?$")
    for line in profile.read_text().splitlines():
        match = pattern.match(line)
        if not match:
            continue
        kind, number, name = match.groups()
        table = objects if kind.endswith("ob") else functions
        if name:
            table[number] = name
        if kind == "ob":
            current = objects[number]
        elif kind == "fn" and current == binary:
            ran.append(functions[number])
    return ran


def SectionName(symbol):
    """The name of the section GCC puts a function in (after ".text."), or None for main and the
    static initialisers, which are in .text.startup already."""
    symbol = re.sub(r"'\d+$", "", symbol)  # callgrind's mark of a recursion
    if not symbol.startswith("_Z"):
        return None
    # The complete object's constructor and destructor are aliases in the base object's section.
    return re.sub(r"([CD])1(Ev|E)", r"\g<1>2\g<2>", symbol, count=1)


def DefinedSymbols(binary):
    """The names of the symbols that `binary` defines."""
    listing = subprocess.run(["nm", "--defined-only", str(binary)], check=True,
                             capture_output=True, text=True).stdout
    return {fields[2] for fields in map(str.split, listing.splitlines()) if len(fields) == 3}


def Profile(binary, env, display=(), seconds=None):
    """The functions of `binary` that ran while it ran under callgrind, on `display` (a command
    that runs it, such as xvfb-run), to its end or for `seconds`."""
    with tempfile.TemporaryDirectory() as folder:
        out = Path(folder) / "callgrind.out"
        process = subprocess.Popen([*display, *CallgrindCommand(out), str(binary)], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if seconds is None:
            process.wait()
        else:
            time.sleep(seconds)
            process.send_signal(signal.SIGTERM)  # callgrind writes its profile as the process ends
            process.wait()
        if not out.exists():
            sys.exit(f"callgrind wrote no profile for {binary}")
        return RanFunctions(out, str(binary))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build = Path(sys.argv[1]).resolve()
    probe = build / "bench" / "probe_program"
    program = build / "app" / "tivarno"
    for path in (probe, program):
        if not path.exists():
            sys.exit(f"{path} is not built")
    with tempfile.TemporaryDirectory() as home:
        runtime = Path(home) / "runtime"
        runtime.mkdir(mode=0o700)
        # A user's start lists the files of earlier runs in the menu.
        config = Path(home) / "config"
        (config / "tivarno").mkdir(parents=True)
        (config / "tivarno" / "recent-files").write_text(
            "".join(f"{SOURCE_DIR / 'tests' / 'fixtures' / name}\n" for name in RECENT_FILES))
        env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=str(runtime),
                   XDG_CONFIG_HOME=str(config))
        offscreen = dict(env, QT_QPA_PLATFORM="offscreen")
        xcb = dict(env, QT_QPA_PLATFORM="xcb")
        ran = Profile(probe, offscreen)
        ran += Profile(probe, xcb, ("xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"))
        ran += Profile(program, offscreen, seconds=PROGRAM_SECONDS)
    # What an earlier run found stays while the program has it: a start takes some paths only in
    # some settings (Qt's texts asked for at start, say).
    defined = DefinedSymbols(probe) | DefinedSymbols(program)
    kept = {name for name in LIST.read_text().split() if name in defined}
    names = sorted({name for name in map(SectionName, ran) if name} | kept)
    LIST.write_text("".join(name + "\n" for name in names))
    print(f"{LIST}: {len(names)} functions")


if __name__ == "__main__":
    main()
