#!/usr/bin/env python3
"""What a teacher should know of a run, beyond its verdict, as the sandbox sees it: a class of
greetings that each try to write outside their folder in one way (a file beside the folder, a
folder, a file moved out, a file made from a descriptor of the folder above, a link in /tmp),
one that writes only where a program may (its folder, /dev/null, its own output through /proc),
one whose processes together hold far more than the memory limit, and the lesson's own programs.
The table's marks and legend, the folder's details (in English and in Portuguese), the page and
the JSON are read back: each fact on the program that did it, neither on the others, no verdict
changed; nothing written outside, TMPDIR left empty. With --brief on a narrow terminal, the
legend sends to no details, and its lines are fitted under its words. A watch's round, VPL's
comments and Gradescope's tests say the write too. No stop is the sandbox's where one process
passes a limit alone, or where the sandbox is off. As an unprivileged user (one made here when
this runs as root), and then as root, whose programs run as another user. A system that lacks a
layer of the sandbox skips this test.

    notices-check.py CHECKER-COMMAND FAULTS BUILT-PROGRAMS

The checker's command is one argument, its words parted by ';' (a CMake list).
"""
import fcntl
import html
import json
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from shown import shown  # noqa: E402

command, faults, built = sys.argv[1:]
checker = [word for word in command.split(";") if word]
PROGRAMS = ["profile", "profile-const", "logic", "greeting"]
OUTSIDE = ["outside-file", "outside-folder", "outside-moved", "outside-from-above", "outside-link"]
failed = []

WROTE_EN = "greeting tried to write outside its folder; the sandbox refused it."
STOPPED_EN = ("greeting was stopped by the sandbox: its processes together passed the run's "
              "memory limit.")
WROTE_PT = "greeting tentou escrever fora da sua pasta, e o isolamento não deixou."
STOPPED_PT = ("greeting foi parado pelo isolamento: os seus processos, juntos, passaram do "
              "limite de memória da execução.")


def check(condition, message):
    if not condition:
        failed.append(message)
        print("FAIL:", message)


def as_user_prefix(as_user):
    """The command's words that run what follows as `as_user`, or none for this user."""
    return ["setpriv", "--reuid=" + as_user, "--regid=" + as_user, "--clear-groups"] \
        if as_user else []


def table(out):
    """The screen table's rows, by name: its cells split at two blanks or more; the legend's
    lines apart; and each row's note, by name, where it has one."""
    rows, legend, notes = {}, [], {}
    for line in out.split("\n\n")[0].splitlines()[1:]:
        if re.match(r"^\S: ", line):
            legend.append(line)
            continue
        cells = [cell.strip() for cell in line.split("  ") if cell.strip()]
        rows[cells[0]] = cells[1:5]
        if len(cells) > 6:
            notes[cells[0]] = cells[6]
    return rows, legend, notes


def details_of(out, folder):
    """A folder's details: from its `== name` line to the next."""
    found = re.search(r"^== " + re.escape(folder) + r"\n(.*?)(?=^== |\Z)", out, re.M | re.S)
    return found.group(1) if found else ""


def make_class(work):
    folders = os.path.join(work, "class")
    programs = {name: os.path.join(faults, "writes_outside_%d" % way, "greeting")
                for way, name in enumerate(OUTSIDE, 1)}
    programs["writes-inside"] = os.path.join(faults, "writes_inside", "greeting")
    programs["stopped"] = os.path.join(faults, "hoards_processes", "greeting")
    for name, program in programs.items():
        os.makedirs(os.path.join(folders, name))
        shutil.copy(program, os.path.join(folders, name, "greeting"))
    os.makedirs(os.path.join(folders, "honest"))
    for program in PROGRAMS:
        shutil.copy(os.path.join(built, program), os.path.join(folders, "honest", program))
    return folders


def judge(folders, temporary, as_user, language, reports, names):
    """The checker on the class as `as_user` (a name, or None for this user): status, output."""
    prefix = as_user_prefix(as_user)
    env = dict(os.environ, TMPDIR=temporary, NO_COLOR="1")
    result = subprocess.run(
        prefix + checker + ["--lang=" + language, "--memory-limit=64", "--time-limit=10",
                            "--json=" + os.path.join(reports, "result.json"),
                            "--html=" + os.path.join(reports, "result.html"), "--"] + names,
        cwd=folders, env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True,
        timeout=120)
    return result.returncode, result.stdout


def brief_on_terminal(folders, temporary, as_user, label):
    """--brief on a terminal of 60 columns: the legend, with no details to send to, fitted
    under its words."""
    prefix = as_user_prefix(as_user)
    leader, follower = os.openpty()
    fcntl.ioctl(follower, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 60, 0, 0))
    env = dict(os.environ, TMPDIR=temporary, NO_COLOR="1")
    process = subprocess.Popen(
        prefix + checker + ["--lang=en", "--brief", "--memory-limit=64", "--time-limit=10",
                            "--", "outside-file", "stopped"],
        cwd=folders, env=env, stdin=subprocess.DEVNULL, stdout=follower, stderr=follower)
    os.close(follower)
    out = b""
    while True:
        try:
            piece = os.read(leader, 4096)
        except OSError:  # the terminal's other end has closed
            break
        if not piece:
            break
        out += piece
    os.close(leader)
    process.wait(timeout=120)
    lines = shown(out.decode("utf-8")).split("\n\n")[0].splitlines()
    legend = [line for line in lines if re.match(r"^(\S: |   \S)", line)]
    check(legend == [">: a program tried to write outside its folder, and was", "   refused",
                     "#: a program was stopped by the sandbox"],
          f"{label}: the brief legend on a terminal {legend}")


def read_json(reports):
    with open(os.path.join(reports, "result.json"), encoding="utf-8") as file:
        folders = json.load(file)["folders"]
    return {folder["folder"]: {program["program"]: program for program in folder["programs"]}
            for folder in folders}


def in_english(folders, temporary, as_user, reports, label):
    names = sorted(os.listdir(folders))
    status, out = judge(folders, temporary, as_user, "en", reports, names)
    print(out)
    check(status == 1, f"{label}: status {status}, not 1 (stopped is not accepted)")
    rows, legend, notes = table(out)
    expected = {name: ["-", "-", "-", "AC>"] for name in OUTSIDE}
    expected.update({"writes-inside": ["-", "-", "-", "AC"], "stopped": ["-", "-", "-", "MLE#"],
                     "honest": ["AC", "AC", "AC", "AC"]})
    check(rows == expected, f"{label}: rows {rows}")
    check(legend == [">: a program tried to write outside its folder, and was refused (see the "
                     "details)", "#: a program was stopped by the sandbox (see the details)"],
          f"{label}: legend {legend}")
    # A row's note says what its learner's program did, as the mark's legend does, after what
    # every folder here holds.
    built = "built programs only, no source"
    expected = {name: built + "; tried to write outside its folder" for name in OUTSIDE}
    expected.update({"writes-inside": built, "honest": built,
                     "stopped": built + "; stopped by the sandbox"})
    check(notes == expected, f"{label}: notes {notes}")
    for name in OUTSIDE:
        check(WROTE_EN in details_of(out, name), f"{label}: no line for {name}'s write")
    check(STOPPED_EN in details_of(out, "stopped"), f"{label}: no line for the stopped run")
    for name in ["writes-inside", "honest"]:
        check("sandbox" not in details_of(out, name), f"{label}: a line for {name}")
    found = read_json(reports)
    for name, programs in found.items():
        for program, result in programs.items():
            wrote = name in OUTSIDE and program == "greeting"
            stopped = name == "stopped" and program == "greeting"
            check(result["refused_write"] == wrote and result["stopped_by_sandbox"] == stopped,
                  f"{label}: JSON of {name}'s {program}: {result['refused_write']}, "
                  f"{result['stopped_by_sandbox']}")
    with open(os.path.join(reports, "result.html"), encoding="utf-8") as file:
        page = html.unescape(file.read())
    check(page.count(WROTE_EN) == len(OUTSIDE) and page.count(STOPPED_EN) == 1,
          f"{label}: the page's details lack a line")


def in_portuguese(folders, temporary, as_user, reports, label):
    status, out = judge(folders, temporary, as_user, "pt", reports,
                        ["honest", "outside-file", "stopped"])
    print(out)
    rows, legend, notes = table(out)
    check(rows == {"honest": ["AC", "AC", "AC", "AC"], "outside-file": ["-", "-", "-", "AC>"],
                   "stopped": ["-", "-", "-", "MLE#"]}, f"{label}: rows {rows}")
    check(legend == [">: um programa tentou escrever fora da sua pasta, e não pôde (veja os "
                     "detalhes)", "#: um programa foi parado pelo isolamento (veja os detalhes)"],
          f"{label}: legend {legend}")
    built = "só programas compilados, sem o código-fonte"
    check(notes == {"honest": built, "outside-file": built + "; tentou escrever fora da pasta",
                    "stopped": built + "; parado pelo isolamento"}, f"{label}: notes {notes}")
    check(WROTE_PT in details_of(out, "outside-file"), f"{label}: no Portuguese line for the write")
    check(STOPPED_PT in details_of(out, "stopped"), f"{label}: no Portuguese line for the stop")


def watched(folders, temporary, as_user, label):
    """--watch on a pipe: a round says what the sandbox saw of a run, as the details do."""
    prefix = as_user_prefix(as_user)
    env = dict(os.environ, TMPDIR=temporary, NO_COLOR="1")
    out = os.path.join(temporary, "..", "watch-" + label)
    with open(out, "wb") as file:
        child = subprocess.Popen(
            prefix + checker + ["--lang=en", "--memory-limit=64", "--time-limit=10", "--watch",
                                os.path.join(folders, "outside-file")],
            env=env, stdin=subprocess.DEVNULL, stdout=file, stderr=subprocess.STDOUT)
        end = time.monotonic() + 60
        while time.monotonic() < end:
            with open(out, encoding="utf-8") as text:
                if "of 4 accepted" in text.read():
                    break
            time.sleep(0.1)
        child.send_signal(signal.SIGINT)
        child.wait(60)
    with open(out, encoding="utf-8") as text:
        round_text = text.read()
    check(WROTE_EN in round_text, f"{label}: the watch's round lacks the write:\n{round_text}")


def in_gradebooks(folders, temporary, as_user, reports, label):
    """What a learner sees in the platform (VPL's comments, Gradescope's test output) says the
    write too, on the program that tried it, though it was accepted; and nothing of the kind for
    an honest folder."""
    prefix = as_user_prefix(as_user)
    env = dict(os.environ, TMPDIR=temporary, NO_COLOR="1")
    for folder, wrote in [("outside-file", True), ("honest", False)]:
        path = os.path.join(folders, folder)
        vpl = subprocess.run(prefix + checker + ["--lang=en", "--vpl", path], env=env,
                             stdin=subprocess.DEVNULL, capture_output=True, text=True,
                             timeout=120).stdout.splitlines()
        check(("Comment :=>>>" + WROTE_EN in vpl) == wrote, f"{label}: VPL for {folder}: {vpl}")
        results = os.path.join(reports, "results.json")
        subprocess.run(prefix + checker + ["--lang=en", "--gradescope=" + results, path], env=env,
                       stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        with open(results, encoding="utf-8") as file:
            tests = {test["name"]: test for test in json.load(file)["tests"]}
        said = [name for name, test in tests.items() if WROTE_EN in test["output"]]
        check(said == (["greeting"] if wrote else []), f"{label}: Gradescope for {folder}: {tests}")


def not_the_sandboxs(work, temporary, as_user, label):
    """No stop is the sandbox's where a process's own limit ends it (one process spinning on
    four threads), or where the sandbox is off (the processes that together hold too much run
    until the clock ends them)."""
    folders = os.path.join(work, "alone-" + label)
    for name, fault, program in [("one-process", "spins_threads", "logic"),
                                 ("stopped", "hoards_processes", "greeting")]:
        os.makedirs(os.path.join(folders, name))
        shutil.copy(os.path.join(faults, fault, program), os.path.join(folders, name, program))
    for name, words, program in [("one-process", [], "logic"),
                                 ("stopped", ["--sandbox=off"], "greeting")]:
        prefix = as_user_prefix(as_user)
        result = subprocess.run(
            prefix + checker + words + ["--lang=en", "--memory-limit=64", "--time-limit=1",
                                        "--", name],
            cwd=folders, env=dict(os.environ, TMPDIR=temporary, NO_COLOR="1"),
            stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=120)
        verdict = re.search("^" + program + " +time limit exceeded", result.stdout, re.M)
        check(verdict and "sandbox" not in result.stdout,
              f"{label}: {name} {words}: {result.stdout}")


def run_as(work, folders, as_user, label):
    temporary = os.path.join(work, "tmp-" + label)
    reports = os.path.join(work, "reports-" + label)
    for folder in (temporary, reports):
        os.mkdir(folder)
        if as_user:
            shutil.chown(folder, as_user, as_user)
    os.chmod(temporary, 0o755)  # where a root checker's programs may reach it
    linked = "/tmp/first-steps-outside"
    there_before = os.path.lexists(linked)
    in_english(folders, temporary, as_user, reports, label)
    in_portuguese(folders, temporary, as_user, reports, label)
    brief_on_terminal(folders, temporary, as_user, label)
    watched(folders, temporary, as_user, label)
    in_gradebooks(folders, temporary, as_user, reports, label)
    not_the_sandboxs(work, temporary, as_user, label)
    check(os.listdir(temporary) == [], f"{label}: TMPDIR holds {os.listdir(temporary)}")
    check(there_before or not os.path.lexists(linked), f"{label}: a link was made in /tmp")


def main():
    strict = subprocess.run(checker + ["--sandbox=strict", "--version"], capture_output=True)
    if strict.returncode != 0:
        print("SKIP: this system lacks a layer of the sandbox")
        return 77
    work = tempfile.mkdtemp()
    user = None
    try:
        os.chmod(work, 0o755)
        folders = make_class(work)
        for root, dirs, files in os.walk(work):
            for name in dirs + files:
                os.chmod(os.path.join(root, name), 0o755)
        if os.geteuid() == 0:
            if not shutil.which("useradd") or not shutil.which("setpriv"):
                print("SKIP: no useradd or setpriv to make an unprivileged user")
                return 77
            user = "first-steps-%d" % os.getpid()
            subprocess.run(["useradd", "--no-create-home", "--shell", "/usr/sbin/nologin", user],
                           check=True)
            run_as(work, folders, user, user)
            run_as(work, folders, None, "root")
        else:
            run_as(work, folders, None, "self")
    finally:
        if user:
            subprocess.run(["userdel", user], check=False)
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


sys.exit(main())
