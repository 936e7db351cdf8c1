#!/usr/bin/env python3
"""--watch as a learner uses it: on a terminal (a pseudo-terminal here), saves in place and by
write-and-rename each redraw the screen, only the saved program is compiled again, and Ctrl+C
ends it with the last round's status; on a pipe, rounds follow separators, with no escape byte.
Each run has a TMPDIR of its own, which must be empty at the end, with no process left in it.

    watch-check.py CHECKER-COMMAND PROJECT-SOURCE BUILT-PROGRAMS COMPILER|--windows

The checker's command is one argument, its words parted by ';' (a CMake list). With --windows
(the checker under Wine, whose console a pseudo-terminal cannot drive), only the pipe is tried,
with a built program for a save, and line ends are CR LF.
"""
import os
import pty
import select
import signal
import subprocess
import sys
import tempfile
import time

from terminal import Screen

command, source, built, compiler = sys.argv[1:]
checker = [word for word in command.split(";") if word]
windows = compiler == "--windows"
failed = []


def read(path):
    with open(path, encoding="utf-8") as file:
        return file.read()


saves = 0


def save(path, text, rename):
    """As an editor saves: in place, or a new file renamed over the old one. Each save of a source
    differs by a comment, so that none is a compile the checker has kept."""
    global saves
    saves += 1
    if path.endswith(".cpp"):
        text += f"// save {saves}\n"
    if rename:
        with open(path + ".swp", "w", encoding="utf-8") as file:
            file.write(text)
        os.replace(path + ".swp", path)
    else:
        with open(path, "w", encoding="utf-8") as file:
            file.write(text)


def setup(work):
    folder = os.path.join(work, "mine")
    temporary = os.path.join(work, "tmp")
    os.mkdir(folder)
    os.mkdir(temporary)
    # A compiler that notes each source it is given, and then compiles it: once the file named
    # slow is gone, when there is one, so that a save can be made while it works, on any machine.
    log = os.path.join(work, "compiled")
    slow = os.path.join(work, "slow")
    wrapper = os.path.join(work, "c++")
    with open(wrapper, "w", encoding="utf-8") as file:
        file.write(f'#!/bin/sh\nfor a; do case $a in *.cpp) echo "$a" >>"{log}";; esac; done\n'
                   f'while [ -e "{slow}" ]; do sleep 0.05; done\nexec "{compiler}" "$@"\n')
    os.chmod(wrapper, 0o755)
    env = dict(os.environ, TMPDIR=temporary, CXX=wrapper, NO_COLOR="1",
               XDG_CACHE_HOME=os.path.join(work, "cache"))
    return folder, temporary, log, env


def left_behind(temporary):
    problems = []
    if os.listdir(temporary):
        problems.append(f"TMPDIR holds {os.listdir(temporary)}")
    ps = subprocess.run(["ps", "-eo", "args"], capture_output=True, text=True).stdout
    problems += [f"a process is left: {line}" for line in ps.splitlines()
                 if temporary in line and "ps -eo" not in line]
    return problems


right = read(os.path.join(source, "profile/profile.cpp"))
wrong = right.replace("%f", "%.1f")
assert wrong != right


def on_terminal():
    with tempfile.TemporaryDirectory() as work:
        folder, temporary, log, env = setup(work)
        profile = os.path.join(folder, "profile.cpp")
        save(profile, wrong, False)
        save(os.path.join(folder, "logic.cpp"), read(os.path.join(source, "logic/logic.cpp")), False)
        pid, fd = pty.fork()
        if pid == 0:
            os.execve(checker[0], checker + ["--lang=en", "--watch", folder], env)
        seen = b""

        def frames():
            screen = Screen(1000, 1000)  # a terminal of no size: lines as long as they are
            screen.feed(seen.decode("utf-8", "replace"))
            return screen.frames

        def screen_shows(*texts, limit=60, after=0):
            """Reads until the last drawn screen, of those after the first `after`, holds every
            text."""
            nonlocal seen
            end = time.monotonic() + limit
            while time.monotonic() < end:
                drawn = frames()
                last = drawn[-1] if len(drawn) > after else ""
                if all(text in last for text in texts):
                    return last
                ready, _, _ = select.select([fd], [], [], 0.2)
                if ready:
                    try:
                        seen += os.read(fd, 65536)
                    except OSError:
                        break
            failed.append(f"the screen never showed {texts}; it shows:\n{last}")
            return last

        screen_shows("profile        wrong answer: line 3", "1 of 4 accepted.")
        save(profile, right, False)
        screen_shows("profile        accepted", "2 of 4 accepted.")
        save(profile, wrong, True)
        screen_shows("profile        wrong answer: line 3", "1 of 4 accepted.")
        save(profile, right, True)
        screen_shows("profile        accepted", "2 of 4 accepted.")
        for program in ("profile-const", "greeting"):
            with open(os.path.join(built, program), "rb") as file:
                data = file.read()
            with open(os.path.join(folder, program), "wb") as file:
                file.write(data)
            os.chmod(os.path.join(folder, program), 0o755)
        last = screen_shows("All four are accepted", "4 of 4 accepted.")
        # Saved again, and accepted again: the line stays while it is true.
        rounds = len(frames())
        with open(os.path.join(folder, "greeting.new"), "wb") as file:
            file.write(data)
        os.chmod(os.path.join(folder, "greeting.new"), 0o755)
        os.replace(os.path.join(folder, "greeting.new"), os.path.join(folder, "greeting"))
        screen_shows("greeting       accepted", "4 of 4 accepted.", after=rounds)
        last = screen_shows("All four are accepted", "4 of 4 accepted.", after=rounds)
        if "\x1b[H" not in seen.decode("utf-8", "replace"):
            failed.append("the terminal is not redrawn in place")
        # Cleared once, at the start; then each round draws only the lines that changed, each
        # round inside one synchronized update. logic's line, the same from its first round on,
        # is drawn once.
        clears = seen.count(b"\x1b[2J")
        if clears != 1:
            failed.append(f"the screen was cleared {clears} times, not once")
        if seen.count(b"\x1b[?2026h") != seen.count(b"\x1b[?2026l") or b"\x1b[?2026h" not in seen:
            failed.append("the rounds are not each one synchronized update")
        drawn = seen.count(b"logic          accepted")
        if drawn != 1:
            failed.append(f"logic's line drawn {drawn} times, though it never changed")
        compiled = read(log).split()
        if compiled.count("logic.cpp") != 1 or compiled.count("profile.cpp") != 4:
            failed.append(f"compiled {compiled}: logic.cpp once, profile.cpp at start and 3 saves")
        # A save while the compiler works on the one before: that one is judged, then this one.
        slow = os.path.join(work, "slow")
        open(slow, "w", encoding="utf-8").close()
        save(profile, wrong, False)
        end = time.monotonic() + 30
        while len(read(log).split()) == len(compiled) and time.monotonic() < end:
            time.sleep(0.02)
        save(profile, right, True)
        os.remove(slow)
        screen_shows("profile        wrong answer: line 3", "3 of 4 accepted.")
        last = screen_shows("profile        accepted", "4 of 4 accepted.")
        if read(log).split().count("profile.cpp") != 6:
            failed.append("a source saved while the one before was compiled is not judged again")
        # Saved empty for a moment, as some editors do: the learner's, said so, and the watch goes on.
        open(profile, "w", encoding="utf-8").close()
        screen_shows("profile        compilation error", "profile.cpp is empty")
        save(profile, right, False)
        last = screen_shows("profile        accepted", "4 of 4 accepted.")
        os.kill(pid, signal.SIGINT)
        _, status = os.waitpid(pid, 0)
        if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
            failed.append(f"ended with {status:#x}, not status 0 after all four were accepted")
        failed.extend(left_behind(temporary))
        print(last)


def on_pipe():
    with tempfile.TemporaryDirectory() as work:
        folder, temporary, log, env = setup(work)
        profile = os.path.join(folder, "profile.cpp")
        if not windows:
            save(profile, wrong, False)
        out = os.path.join(work, "out")
        with open(out, "wb") as file:
            child = subprocess.Popen(checker + ["--lang=en", "--watch", folder], stdout=file,
                                     stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, env=env)
            end = time.monotonic() + 60
            while "of 4 accepted" not in read(out) and time.monotonic() < end:
                time.sleep(0.1)
            if windows:
                with open(os.path.join(built, "greeting.exe"), "rb") as program:
                    data = program.read()
                save_bytes = os.path.join(folder, "greeting.exe")
                with open(save_bytes + ".part", "wb") as program:
                    program.write(data)
                os.replace(save_bytes + ".part", save_bytes)
            else:
                save(profile, right, True)
            while "accepted" not in read(out).partition("-" * 60)[2] and time.monotonic() < end:
                time.sleep(0.1)
            child.send_signal(signal.SIGINT)
            status = child.wait(60)
        text = read(out).replace("\r\n", "\n")
        rounds = text.split("-" * 60 + "\n")
        first, then = ("0 of 4", "greeting       accepted") if windows else \
            ("wrong answer", "profile        accepted")
        if "\x1b" in text:
            failed.append("an escape byte on a pipe")
        if len(rounds) != 2 or first not in rounds[0] or then not in rounds[1]:
            failed.append(f"not two rounds, the first one and then the one saved:\n{text}")
        if status != 1:
            failed.append(f"status {status}, not 1: not all four are accepted")
        if not windows:
            failed.extend(left_behind(temporary))


if not windows:
    on_terminal()
on_pipe()
for failure in failed:
    print("FAIL:", failure)
sys.exit(1 if failed else 0)
