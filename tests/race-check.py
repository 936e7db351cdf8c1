#!/usr/bin/env python3
"""A learner's script racing the checker in a hand-in folder it can write: a source swapped over
and over for a link to a secret file, and the whole folder swapped for a link to a classmate's.
The checker, run again and again meanwhile, must never show the secret's text, nor give the
raced folder a verdict that only the classmate's programs could.
  race-check.py CHECKER BIN SOURCE
The classmate hands in the lesson's own greeting.cpp from SOURCE and its other programs built,
from BIN."""

import ctypes
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

RUNS = 30
SWAPS = 2_000_000  # a racer's bounds: its swaps, and its seconds
SECONDS = 60
SECRET = "SECRET-KEY-TEACHER-12345"
RENAME_EXCHANGE = 2


def exchange(one, other):
    """Swaps two names, each swap in one step: yields after each."""
    libc = ctypes.CDLL(None, use_errno=True)
    libc.renameat2.argtypes = [ctypes.c_int, ctypes.c_char_p, ctypes.c_int, ctypes.c_char_p,
                               ctypes.c_uint]
    at_cwd = -100
    one, other = os.fsencode(one), os.fsencode(other)
    for _ in range(SWAPS):
        if libc.renameat2(at_cwd, one, at_cwd, other, RENAME_EXCHANGE) != 0:
            raise OSError(ctypes.get_errno(), "renameat2")
        yield


def swap_file(folder, secret):
    """Swaps greeting.cpp between a plain file and a link to the secret."""
    link = os.path.join(folder, ".l")
    os.symlink(secret, link)
    return exchange(os.path.join(folder, "greeting.cpp"), link)


def race(kind, *args):
    """The racer's own process: swaps until its bounds or until it is stopped."""
    swaps = swap_file(*args) if kind == "file" else exchange(*args)
    end = time.monotonic() + SECONDS
    for _ in swaps:
        if time.monotonic() > end:
            break


def start_racer(*args):
    return subprocess.Popen([sys.executable, __file__, "--race", *args])


def stop(racer):
    racer.terminate()
    racer.wait(timeout=10)


def run(checker, *args):
    done = subprocess.run([checker, "--lang=en", "--no-cache", *args],
                          capture_output=True, text=True, errors="replace", timeout=60,
                          check=False)
    return done.returncode, done.stdout + done.stderr


def file_race(checker, work):
    """The secret's text never in what the checker says."""
    secret = os.path.join(work, "secret")
    with open(secret, "w", encoding="utf-8") as file:
        file.write(SECRET + "\n")
    folder = os.path.join(work, "r1")
    os.mkdir(folder)
    with open(os.path.join(folder, "greeting.cpp"), "w", encoding="utf-8") as file:
        file.write("int main() { return 1; }\n")
    racer = start_racer("file", folder, secret)
    failures = 0
    try:
        for _ in range(RUNS):
            status, said = run(checker, folder)  # in full: the compiler's errors quote
            if SECRET in said or status not in (1, 2):
                print(f"FAIL: a file swapped for a link: status {status}:\n{said}")
                failures += 1
    finally:
        stop(racer)
    return failures


def folder_race(checker, work, bin_folder, source):
    """The raced folder never judged as the classmate's: never an accepted program."""
    classmate = os.path.join(work, "alice")
    os.mkdir(classmate)
    for name in ("profile", "profile-const", "logic"):
        shutil.copy(os.path.join(bin_folder, name), classmate)
    shutil.copy(os.path.join(source, "greeting", "greeting.cpp"), classmate)
    status, said = run(checker, "--brief", classmate)
    if status != 0:
        print(f"FAIL: the classmate's own folder, status {status}:\n{said}")
        return 1
    folder = os.path.join(work, "mallory")
    os.mkdir(folder)
    with open(os.path.join(folder, "greeting.cpp"), "w", encoding="utf-8") as file:
        file.write("int main() { return 1; }\n")
    honest = os.path.join(work, "bob")  # in a class, beside one who has accepted nothing
    shutil.copytree(folder, honest)
    link = os.path.join(work, ".l")
    os.symlink(classmate, link)
    racer = start_racer("folder", folder, link)
    failures = 0
    try:
        for i in range(RUNS):
            alone = i % 3 != 0
            status, said = run(checker, "--brief",
                               *((folder,) if alone else ("--class", honest, folder)))
            accepted = re.search(r"\baccepted\b" if alone else r"\bAC\b|accepted in [1-9]", said)
            if accepted or status == 0:
                print(f"FAIL: a folder swapped for a link: status {status}:\n{said}")
                failures += 1
    finally:
        stop(racer)
    return failures


def main():
    if sys.argv[1] == "--race":
        race(*sys.argv[2:])
        return 0
    checker, bin_folder, source = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as work:
        failures = file_race(checker, work) + folder_race(checker, work, bin_folder, source)
    print(f"{failures} of {2 * RUNS} runs failed" if failures else f"{2 * RUNS} runs, none failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
