#!/usr/bin/env python3
"""The screen fitted to the terminal, in a pseudo-terminal of a set size: --watch at 60x20 and
then, resized, at 100x40 (each line within the width, broken at blanks only, the verdicts and
the progress always there, the details cut with a line that says so); a line that says which
program is being checked, from the start; four compile errors at 60x20, each program's fix
whole on the screen; a misnamed file saved into an empty folder; Ctrl+C
while a program is checked; a class's table at 80 columns, with long, decomposed and
bidirectional names; a class's table as it is judged, with its progress line, on a terminal and
on a pipe, and stopped by Ctrl+C; one folder checked once at 60 columns; and a closed pipe. Each run has a TMPDIR of its own, which must be empty
at the end, with no process left in it.

    screen-check.py CHECKER-COMMAND PROJECT-SOURCE BUILT-PROGRAMS COMPILER

The checker's command is one argument, its words parted by ';' (a CMake list).
"""
import fcntl
import os
import pty
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time
import unicodedata

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from shown import shown  # noqa: E402
from terminal import ESCAPE, Screen  # noqa: E402

command, source, built, compiler = sys.argv[1:]
checker = [word for word in command.split(";") if word]
failed = []


def read(path):
    with open(path, encoding="utf-8") as file:
        return file.read()


def write(path, text):
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)


def columns_of(line):
    """The columns a line takes on a terminal."""
    return sum(0 if unicodedata.combining(c) else
               2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in line)


def setup(work):
    folder = os.path.join(work, "mine")
    temporary = os.path.join(work, "tmp")
    os.mkdir(folder)
    os.mkdir(temporary)
    # A compiler that waits while a file named slow is there: until the test has seen what it
    # shows while a program is compiled, however long that takes on a busy machine.
    slow = os.path.join(work, "slow")
    wrapper = os.path.join(work, "c++")
    write(wrapper, f'#!/bin/sh\nwhile [ -e "{slow}" ]; do sleep 0.05; done\nexec "{compiler}" "$@"\n')
    os.chmod(wrapper, 0o755)
    env = dict(os.environ, TMPDIR=temporary, CXX=wrapper, NO_COLOR="1",
               XDG_CACHE_HOME=os.path.join(work, "cache"))  # a compile cache of its own
    return folder, temporary, slow, env


def left_behind(temporary):
    problems = []
    if os.listdir(temporary):
        problems.append(f"TMPDIR holds {os.listdir(temporary)}")
    ps = subprocess.run(["ps", "-eo", "args"], capture_output=True, text=True).stdout
    problems += [f"a process is left: {line}" for line in ps.splitlines()
                 if temporary in line and "ps -eo" not in line]
    return problems


class Terminal:
    """The checker on a pseudo-terminal of a set size, and what it has drawn."""

    def __init__(self, args, env, columns, rows, cwd=None):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            try:
                # Its first size before it starts, which it may read before the parent sets it.
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
                if cwd:
                    os.chdir(cwd)
                os.execve(checker[0], checker + args, env)
            finally:
                os._exit(127)
        self.seen = b""
        self.sizes = []  # where in what it wrote the terminal took each size
        self.size(columns, rows)

    def size(self, columns, rows):
        """The kernel tells the terminal's process group, by SIGWINCH."""
        self.columns, self.rows = columns, rows
        self.sizes.append((len(self.seen), columns, rows))
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))

    def read(self, seconds):
        ready, _, _ = select.select([self.fd], [], [], seconds)
        if ready:
            try:
                self.seen += os.read(self.fd, 65536)
            except OSError:
                return False
        return True

    def replayed(self):
        """The terminal, as what the checker wrote leaves it, each resize where it was."""
        screen = None
        ends = [at for at, _, _ in self.sizes[1:]] + [len(self.seen)]
        for (start, columns, rows), end in zip(self.sizes, ends):
            if screen is None:
                screen = Screen(columns, rows)
            else:
                screen.resize(columns, rows)
            screen.feed(self.seen[start:end].decode("utf-8", "replace"))
        return screen

    def screens(self):
        """Each round drawn, as the terminal showed it when its update ended."""
        return self.replayed().frames

    def shows(self, *texts, after=0, limit=60):
        """Reads until a screen drawn after the first `after` holds every text."""
        end = time.monotonic() + limit
        while time.monotonic() < end:
            drawn = self.screens()[after:]
            if drawn and all(text in drawn[-1] for text in texts):
                return drawn[-1]
            if not self.read(0.2):
                break
        drawn = self.screens()
        failed.append(f"no screen showed {texts}; the last one:\n{drawn[-1] if drawn else ''}")
        return drawn[-1] if drawn else ""

    def finish(self, limit=60):
        """Reads all it writes, until it ends; its exit status."""
        end = time.monotonic() + limit
        while time.monotonic() < end and self.read(0.2):
            pass
        _, status = os.waitpid(self.pid, 0)
        return os.waitstatus_to_exitcode(status)

    def end(self):
        os.kill(self.pid, signal.SIGINT)
        return self.finish()


def lines_of(screen):
    return screen.split("\r\n")


def fits(screen, terminal, words, what):
    """Every line within the width, and within the height: none wrapped by the terminal nor
    scrolled off its top; each word whole."""
    lines = lines_of(screen)
    overflows = terminal.replayed().overflows
    if overflows:
        failed.append(f"{what}: {overflows} lines wrapped or scrolled on a terminal of "
                      f"{terminal.columns}x{terminal.rows}:\n{screen}")
    for line in lines:
        if columns_of(line) > terminal.columns:
            failed.append(f"{what}: wider than {terminal.columns} columns: {line!r}")
        for word in line.split():
            if word not in words and not re.fullmatch(r"[0-9]+", word):
                failed.append(f"{what}: a word broken, or not the checker's: {word!r}")


def watch_on_terminal():
    with tempfile.TemporaryDirectory() as work:
        folder, temporary, slow, env = setup(work)
        right = read(os.path.join(source, "profile/profile.cpp"))
        # A wrong value and a slip: a long hint, and details longer than 20 lines.
        wrong = right.replace("%f", "%.1f").replace("World! ", "World!")
        profile = os.path.join(folder, "profile.cpp")
        write(profile, wrong)
        # Every word the screen may show, from the same folder's whole report on a pipe; not
        # kept, so that the watch compiles again, slowly, and is seen while it does.
        report = subprocess.run(checker + ["--lang=pt", "--no-cache", folder], env=env,
                                capture_output=True, text=True).stdout
        words = set(report.split()) | set(
            "de 4 aceitos. Salve um arquivo para verificar de novo; Ctrl+C para parar. "
            "conferindo profile… profile-const… logic… greeting… "
            "… e mais linhas; aumente a janela para ver tudo. Os quatro foram aceitos: muito "
            "bem! (· é um espaço, \\n uma quebra de linha)".split())
        open(slow, "w", encoding="utf-8").close()
        terminal = Terminal(["--lang=pt", "--watch", folder], env, 60, 20)
        # From the start, a line says which program is being checked: the screen is never blank.
        terminal.shows("conferindo profile…", limit=20)
        os.remove(slow)
        narrow = terminal.shows("profile        resposta errada", "greeting       ausente",
                                "0 de 4 aceitos.")
        fits(narrow, terminal, words, "at 60x20")
        for program in ("profile ", "profile-const ", "logic ", "greeting "):
            if not any(line.startswith(program) for line in lines_of(narrow)):
                failed.append(f"at 60x20, no line for {program}:\n{narrow}")
        if narrow.count("esperado:") != narrow.count("obtido:"):
            failed.append(f"at 60x20, half a comparison is shown:\n{narrow}")
        if not re.search(r"… e mais [0-9]+ linhas; aumente a janela para ver tudo\.", narrow):
            failed.append(f"at 60x20, the details are not cut with a line that says so:\n{narrow}")
        # Resized, the same round is drawn again, whole.
        drawn = len(terminal.screens())
        terminal.size(100, 40)
        wide = terminal.shows("profile        resposta errada", "Texto esperado completo", after=drawn)
        fits(wide, terminal, words, "at 100x40")
        if "e mais" in wide:
            failed.append(f"at 100x40, the details are cut, though they fit:\n{wide}")
        # All four accepted, and then Ctrl+C while profile is checked again: it is not accepted.
        for program in ("profile-const", "logic", "greeting"):
            shutil.copy(os.path.join(built, program), os.path.join(folder, program))
        write(profile + ".swp", right)
        os.replace(profile + ".swp", profile)
        terminal.shows("Os quatro foram aceitos", "4 de 4 aceitos.")
        drawn = len(terminal.screens())
        open(slow, "w", encoding="utf-8").close()
        write(profile, right + "\n")
        terminal.shows("conferindo profile…", after=drawn)
        status = terminal.end()
        said = terminal.seen.decode("utf-8", "replace").rsplit("conferindo profile…", 1)[-1]
        said = ESCAPE.sub("", said)
        if status != 1:
            failed.append(f"Ctrl+C while profile was checked: status {status}, not 1")
        stopped = "first-steps-check: interrompido enquanto conferia o profile, que não conta " \
                  "como aceito"
        if said.strip() != stopped:
            failed.append(f"Ctrl+C while profile was checked said {said!r}, not that one line")
        failed.extend(left_behind(temporary))


def compile_errors_on_small_terminal():
    """Four programs that do not compile, watched at 60x20 and at 60x16 in each language: every
    verdict, the progress, and each program's first sentence, the fix, are on the screen,
    whole."""
    sources = {
        "profile": '#include <cstdio>\nint main()\n{\n    float altura = 1,6;\n    return 0;\n}\n',
        "profile-const": '#include <cstdio>\nint main()\n{\n    char tipo = "O";\n    return 0;\n}\n',
        "logic": '#include <cstdio>\nint main()\n{\n    std::printf("E:\\n")\n    return 0;\n}\n',
        "greeting": 'int main()\n{\n    std::printf("Hello World");\n    return 0;\n}\n',
    }
    fixes = {
        "en": ["A number is written with a point in C++: 1.6, not 1,6.",
               "A char holds one letter, in single quotes: 'O', not \"O\".",
               "A semicolon (;) is missing: put it at the end of this line, or of the one before.",
               "printf and puts come from <cstdio>: put #include <cstdio> at the top."],
        "pt": ["Em C++ um número se escreve com ponto: 1.6, e não 1,6.",
               "Um char guarda uma letra só, entre aspas simples: 'O', e não \"O\".",
               "Falta um ponto e vírgula (;): ponha-o no fim desta linha, ou da anterior.",
               "printf e puts vêm de <cstdio>: coloque #include <cstdio> no começo."],
    }
    progress = {"en": "0 of 4 accepted.", "pt": "0 de 4 aceitos."}
    watch_words = {
        "en": "Save a file to check again; Ctrl+C to stop. … and more lines: make the window "
              "taller to see them. line: it.",
        "pt": "Salve um arquivo para verificar de novo; Ctrl+C para parar. … e mais linhas; "
              "linha; aumente a janela para ver tudo.",
    }
    verdict = {"en": "compilation error", "pt": "erro de compilação"}
    with tempfile.TemporaryDirectory() as work:
        folder, temporary, _, env = setup(work)
        for name, text in sources.items():
            write(os.path.join(folder, name + ".cpp"), text)
        for language, rows in (("en", 20), ("pt", 20), ("en", 16), ("pt", 16)):
            report = subprocess.run(checker + [f"--lang={language}", folder], env=env,
                                    capture_output=True, text=True).stdout
            terminal = Terminal([f"--lang={language}", "--watch", folder], env, 60, rows)
            screen = terminal.shows(progress[language], "greeting       " + verdict[language])
            fits(screen, terminal, set(report.split()) | set(progress[language].split()) |
                 set(watch_words[language].split()), f"compile errors at 60x{rows} ({language})")
            terminal.end()
            said = " ".join(screen.split())
            for name in sources:
                if not any(re.match(re.escape(name) + " +" + verdict[language], line)
                           for line in lines_of(screen)):
                    failed.append(f"60x{rows} ({language}): no verdict for {name}:\n{screen}")
            for fix in fixes[language]:
                if fix not in said:
                    failed.append(f"60x{rows} ({language}): the fix {fix!r} is not whole on the "
                                  f"screen:\n{screen}")
        failed.extend(left_behind(temporary))


def watch_misnamed():
    with tempfile.TemporaryDirectory() as work:
        folder, temporary, _, env = setup(work)
        terminal = Terminal(["--lang=en", "--watch", folder], env, 60, 20)
        terminal.shows("greeting       not there", "0 of 4 accepted.")
        drawn = len(terminal.screens())
        shutil.copy(os.path.join(source, "profile/profile.cpp"), os.path.join(folder, "Profile.cpp"))
        terminal.shows("Profile.cpp", after=drawn)
        terminal.end()
        failed.extend(left_behind(temporary))


def table_on_terminal():
    with tempfile.TemporaryDirectory() as work:
        _, temporary, _, env = setup(work)
        names = ["ana", "Leti\u0301cia", "Let\u00edcia",
                 "Maria Eduarda dos Santos Albuquerque de Oliveira", "ab\u202ecd"]
        for name in names:
            os.mkdir(os.path.join(work, name))
            for program in ("profile", "logic"):
                shutil.copy(os.path.join(built, program), os.path.join(work, name, program))
        terminal = Terminal(["--lang=en", "--brief", "--require=all"] + names, env, 80, 24,
                            cwd=work)
        status = terminal.finish()
        text = terminal.seen.decode("utf-8", "replace")
        lines = shown(text).split("\n")
        for line in lines:
            if columns_of(line) > 80:
                failed.append(f"a table row wider than 80 columns: {line!r}")
        if "\u202e" in text or "ab\\u202Ecd" not in text:
            failed.append(f"a bidirectional control reaches the terminal:\n{text}")
        rows = [line for line in lines if re.search(r"\bAC\b", line)]
        if len(rows) != len(names) or any(not re.search(r"\s2/4$", row) for row in rows):
            failed.append(f"not a row per folder, each ending in its score 2/4:\n{text}")
        # Each row's codes start in the same column, whatever form its name is in.
        starts = {columns_of(row[:row.index("AC")]) for row in rows}
        if len(starts) != 1:
            failed.append(f"the codes do not line up:\n{text}")
        if not any(line.strip() == names[3] for line in lines):
            failed.append(f"the long name has no line of its own:\n{text}")
        if status != 1:
            failed.append(f"the class ended with status {status}, not 1")
        failed.extend(left_behind(temporary))


def class_folders(work, *kinds):
    """A folder for each kind, named after its place and kind: "built" holds the four built
    programs, "source" profile.cpp, which the stand-in compiler holds while `slow` is there."""
    os.chmod(work, 0o755)  # a root checker's compiler runs as another user, who must see `slow`
    names = []
    for n, kind in enumerate(kinds):
        name = f"{chr(ord('a') + n)}-{kind}"
        os.mkdir(os.path.join(work, name))
        if kind == "source":
            shutil.copy(os.path.join(source, "profile/profile.cpp"), os.path.join(work, name))
        else:
            for program in ("profile", "profile-const", "logic", "greeting"):
                shutil.copy(os.path.join(built, program), os.path.join(work, name))
        names.append(name)
    return names


def rows_of(screen, names):
    """The folders whose rows the screen shows, in the order it shows them."""
    return [line.split()[0] for line in screen.split("\n")
            if line.split() and line.split()[0] in names]


def wait_for(terminal, text, limit):
    """Reads until the pseudo-terminal has shown the text; the seconds that took, or None."""
    start = time.monotonic()
    while time.monotonic() - start < limit:
        if text in shown(terminal.seen.decode("utf-8", "replace")):
            return time.monotonic() - start
        if not terminal.read(0.05):
            break
    return None


def class_as_judged():
    """A class on a terminal: a line that says how far it is, from the start; each row as soon
    as it and those above it are judged, so that a row judged early waits for the one above it;
    the line gone at the end, the rows in their order."""
    with tempfile.TemporaryDirectory() as work:
        _, temporary, slow, env = setup(work)
        names = class_folders(work, "built", "built", "source", "built")
        open(slow, "w", encoding="utf-8").close()
        terminal = Terminal(["--lang=en", "-j4"] + names, env, 80, 24, cwd=work)
        # Its timing is the benchmark's; here, a bound that catches a line that never comes.
        if wait_for(terminal, "folders judged", 10) is None:
            failed.append("the progress line did not appear within 10 s")
        # c-source's compile is held; d-built is judged, but its row waits for c-source's.
        if wait_for(terminal, "3 of 4 folders judged", 30) is None:
            failed.append("the progress line never said 3 of 4 folders judged")
        held = shown(terminal.seen.decode("utf-8", "replace"))
        last = held.split("\n")[-1]
        if not re.fullmatch(r"3 of 4 folders judged, [0-9]+ s; checking c-source \(profile\.cpp\)",
                            last):
            failed.append(f"while c-source compiles, the last line is {last!r}")
        if rows_of(held, names) != ["a-built", "b-built"]:
            failed.append(f"while c-source compiles, not the rows above it alone:\n{held}")
        os.remove(slow)
        status = terminal.finish()
        screen = shown(terminal.seen.decode("utf-8", "replace"))
        if "folders judged" in screen:
            failed.append(f"the progress line is left at the end:\n{screen}")
        if rows_of(screen, names) != names:
            failed.append(f"not each row once, in order:\n{screen}")
        if "4 of 4 folders: all accepted" not in screen or status != 0:
            failed.append(f"the class ended with status {status}:\n{screen}")
        for line in screen.split("\n"):
            if columns_of(line) > 80:
                failed.append(f"a line wider than 80 columns: {line!r}")
        failed.extend(left_behind(temporary))


def class_on_pipe():
    """On a pipe, the same class writes no escape and no progress: its table, a row a line."""
    with tempfile.TemporaryDirectory() as work:
        _, temporary, _, env = setup(work)
        names = class_folders(work, "built", "source", "built")
        run = subprocess.run(checker + ["--lang=en"] + names, cwd=work, env=env,
                             capture_output=True, stdin=subprocess.DEVNULL, timeout=120)
        out = run.stdout.decode("utf-8", "replace")
        if b"\x1b" in run.stdout + run.stderr or "\r" in out or "judged" in out:
            failed.append(f"on a pipe, escapes or the progress line:\n{out!r}")
        rows = [line for line in out.split("\n") if line.split() and line.split()[0] in names]
        if [row.split()[0] for row in rows] != names or \
                any(not re.search(r" [0-9]/[0-9]( |$)", row) for row in rows):
            failed.append(f"on a pipe, not a row a line, in order:\n{out}")
        failed.extend(left_behind(temporary))


def class_on_dumb_terminal():
    """A terminal that says it cannot move its cursor (TERM=dumb) gets the table whole, as a pipe
    does: no line to erase."""
    with tempfile.TemporaryDirectory() as work:
        _, temporary, _, env = setup(work)
        names = class_folders(work, "built", "source")
        terminal = Terminal(["--lang=en"] + names, dict(env, TERM="dumb"), 80, 24, cwd=work)
        terminal.finish()
        raw = terminal.seen.decode("utf-8", "replace")
        if "\x1b" in raw or "judged" in raw or rows_of(shown(raw), names) != names:
            failed.append(f"on a dumb terminal, escapes or no table:\n{raw!r}")
        failed.extend(left_behind(temporary))


def class_interrupted():
    """Ctrl+C while a class is judged: the rows judged so far stay, the line goes, and one line
    says it stopped."""
    with tempfile.TemporaryDirectory() as work:
        _, temporary, slow, env = setup(work)
        names = class_folders(work, "built", "source", "built")
        open(slow, "w", encoding="utf-8").close()
        terminal = Terminal(["--lang=en", "-j4"] + names, env, 80, 24, cwd=work)
        if wait_for(terminal, "checking b-source (profile.cpp)", 30) is None:
            failed.append("interrupted: the line never said that b-source is checked")
        status = terminal.end()
        os.remove(slow)
        screen = shown(terminal.seen.decode("utf-8", "replace"))
        lines = [line for line in screen.split("\n") if line.strip()]
        if status != 130 or rows_of(screen, names) != ["a-built"] or \
                lines[-1] != "first-steps-check: stopped; every program it started has been ended":
            failed.append(f"interrupted: status {status}, and the screen:\n{screen}")
        if "folders judged" in screen:
            failed.append(f"interrupted: the progress line is left:\n{screen}")
        failed.extend(left_behind(temporary))


def one_folder_on_terminal():
    """One folder checked once, in Portuguese, on a terminal of 60 columns: its lines fit, broken
    at blanks only, so that it says word for word what it says on a pipe."""
    with tempfile.TemporaryDirectory() as work:
        folder, temporary, _, env = setup(work)
        env = dict(env, LANG="pt_BR.UTF-8", LC_ALL="", LC_MESSAGES="")
        shutil.copy(os.path.join(built, "logic"), folder)
        write(os.path.join(folder, "greeting.cpp"),
              '#include <cstdio>\nint main() { std::printf("Hello World\\n"); }\n')
        args = ["--lang=pt", folder]
        piped = subprocess.run(checker + args, capture_output=True, text=True, env=env,
                               stdin=subprocess.DEVNULL, timeout=120).stdout
        terminal = Terminal(args, env, 60, 24)
        terminal.finish()
        shown = terminal.seen.decode("utf-8", "replace").replace("\r\n", "\n")
        for line in shown.split("\n"):
            if columns_of(line) > 60:
                failed.append(f"one folder: wider than 60 columns: {line!r}")
        if shown.split() != piped.split():
            failed.append(f"one folder: not the same words on a terminal:\n{shown}\nas on a "
                          f"pipe:\n{piped}")
        if max(columns_of(line) for line in piped.split("\n")) <= 60:
            failed.append(f"one folder: nothing to wrap, so nothing shown:\n{piped}")
        failed.extend(left_behind(temporary))


def plain_on_small_terminal():
    """Three programs that fail, checked once (no --watch) at 60x20 in each language: every
    verdict and each one's first sentence stay on the screen above the shell's prompt, a
    verdict's row wraps under its verdict, the evidence is cut whole (the line expected with the
    line found, or neither), with a line that says how to see it all; on a pipe it is whole."""
    cases = {
        "en": ("profile        wrong answer", "%f writes six decimals",
               "expected: ", "found: ",
               "make the window taller, or add > out.txt to the command"),
        "pt": ("profile        resposta errada", "%f dá seis casas decimais",
               "esperado: ", "obtido: ",
               "aumente a janela, ou acrescente > saida.txt ao comando"),
    }
    with tempfile.TemporaryDirectory() as work:
        folder, temporary, _, env = setup(work)
        write(os.path.join(folder, "profile.cpp"),
              read(os.path.join(source, "profile/profile.cpp")).replace("%f", "%.1f"))
        write(os.path.join(folder, "profile-const.cpp"),
              read(os.path.join(source, "profile-const/profile-const.cpp")).replace("%.1f", "%f"))
        write(os.path.join(folder, "logic.cpp"),
              read(os.path.join(source, "logic/logic.cpp")).replace('"%d \\n"', '"%d  \\n"'))
        for language, (verdict, fix, expected, found, how) in cases.items():
            args = [f"--lang={language}", folder]
            piped = subprocess.run(checker + args, capture_output=True, text=True, env=env,
                                   stdin=subprocess.DEVNULL, timeout=120).stdout
            terminal = Terminal(args, env, 60, 20)
            status = terminal.finish()
            text = terminal.seen.decode("utf-8", "replace")
            screen = Screen(60, 20)  # its last row for the prompt that follows
            screen.feed(text)
            said = " ".join(text.split())
            lines = text.replace("\r\n", "\n").split("\n")
            if status != 1 or screen.overflows or not text.startswith(verdict):
                failed.append(f"once at 60x20 ({language}): status {status}, "
                              f"{screen.overflows} lines wrapped or scrolled off:\n{text}")
            for name in ("profile ", "profile-const ", "logic ", "greeting "):
                if not any(line.startswith(name) for line in lines):
                    failed.append(f"once at 60x20 ({language}): no row for {name}:\n{text}")
            if fix not in said or how not in said:
                failed.append(f"once at 60x20 ({language}): the fix or the cut is not there:"
                              f"\n{text}")
            table = lines[:lines.index("")] if "" in lines else lines
            if not any(line.startswith(" " * 15) for line in table) or \
                    any(not line.startswith(("profile", "logic", "greeting", " " * 15))
                        for line in table):
                failed.append(f"once at 60x20 ({language}): a row not wrapped under its "
                              f"verdict:\n{text}")
            if said.count(expected) != said.count(found):
                failed.append(f"once at 60x20 ({language}): half a comparison:\n{text}")
            if how in piped or piped.split()[:4] != said.split()[:4]:
                failed.append(f"once on a pipe ({language}): cut, or not the same:\n{piped}")
        failed.extend(left_behind(temporary))


def closed_pipe():
    """A reader that has gone: status 2, one line, nothing left behind, and no SIGPIPE."""
    with tempfile.TemporaryDirectory() as work:
        folder, temporary, _, env = setup(work)
        shutil.copy(os.path.join(source, "profile/profile.cpp"), folder)
        for args in (["--lang=en", folder], ["--lang=en", "--watch", folder]):
            reader, writer = os.pipe()
            os.close(reader)
            child = subprocess.run(checker + args, stdout=writer, stderr=subprocess.PIPE,
                                   stdin=subprocess.DEVNULL, env=env, text=True, timeout=60)
            os.close(writer)
            said = "first-steps-check: write error: Broken pipe: whatever read the output has " \
                   "stopped\n"
            if child.returncode != 2 or child.stderr != said:
                failed.append(f"{args} on a closed pipe: status {child.returncode}, "
                              f"said {child.stderr!r}")
            failed.extend(left_behind(temporary))


watch_on_terminal()
watch_misnamed()
compile_errors_on_small_terminal()
table_on_terminal()
class_as_judged()
class_on_pipe()
class_on_dumb_terminal()
class_interrupted()
one_folder_on_terminal()
plain_on_small_terminal()
closed_pipe()
for failure in failed:
    print("FAIL:", failure)
sys.exit(1 if failed else 0)
