#!/usr/bin/env python3
"""A class as the platforms hand it out, judged with a grade: Moodle's download as folders (one
work one folder down, one a zip, a zip bomb, a zip with ../ paths, a zip with a link) and flat,
GitHub Classroom's clones (one leaving a process behind), __MACOSX and backups beside the work,
a stray file and last run's own report among the folders. The table, the status, standard
error, the CSV (Python's csv) and the page (html.parser) are read back; TMPDIR must be left
empty.

    intake-check.py CHECKER-COMMAND PROJECT-SOURCE FAULTS zips|no-zips

The checker's command is one argument, its words parted by ';' (a CMake list). With no-zips (a
build without libarchive), every zip must be refused for that.
"""
import atexit
import csv
import fcntl
import html.parser
import io
import json
import os
import re
import shutil
import stat
import struct
import subprocess
import sys
import tempfile
import termios
import warnings
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from shown import shown  # noqa: E402

command, source, faults, zips = sys.argv[1:]
# A compile cache of its own, never the user's, removed at the end.
os.environ["XDG_CACHE_HOME"] = tempfile.mkdtemp()
atexit.register(shutil.rmtree, os.environ["XDG_CACHE_HOME"], True)
ZIPS = zips == "zips"
checker = [word for word in command.split(";") if word]
PROGRAMS = ["profile", "profile-const", "logic", "greeting"]
failed = []


def check(condition, message):
    if not condition:
        failed.append(message)
        print("FAIL:", message)


def lesson(program):
    with open(os.path.join(source, program, program + ".cpp"), "rb") as file:
        return file.read()


def put(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as file:
        file.write(data)


def zipped(path, entries):
    """entries: (name, bytes, mode or None) each."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data, mode in entries:
            info = zipfile.ZipInfo(name)
            info.compress_type = zipfile.ZIP_DEFLATED
            if mode is not None:
                info.external_attr = mode << 16
            archive.writestr(info, data)


def moodle(name, number):
    return f"{name}_{number}_assignsubmission_file_"


def fixtures(work):
    download = os.path.join(work, "download")
    wrong = lesson("profile").replace(b'"%s \\n"', b'"%s\\n"')  # a presentation error
    assert wrong != lesson("profile")
    ana = os.path.join(download, moodle("Ana Beatriz Souza", 10001))
    for program in PROGRAMS:
        put(os.path.join(ana, program + ".cpp"), lesson(program))
    put(os.path.join(ana, "profile.cpp~"), b"an editor's backup")
    put(os.path.join(ana, "__MACOSX", "._profile.cpp"), b"resource fork")
    # The same four, one folder down, with a Mac's litter beside it.
    bruno = os.path.join(download, moodle("Bruno Lima", 10002))
    for program in PROGRAMS:
        put(os.path.join(bruno, "entrega", program + ".cpp"), lesson(program))
    put(os.path.join(bruno, "__MACOSX", "entrega", "._logic.cpp"), b"resource fork")
    put(os.path.join(bruno, ".DS_Store"), b"finder")
    zipped(os.path.join(download, moodle("Carla Dias", 10003), "lista1.zip"),
           [("lista1/profile.cpp", wrong, None), ("lista1/logic.cpp", lesson("logic"), None),
            ("lista1/notes.txt", b"read me", None), ("__MACOSX/lista1/._logic.cpp", b"x", None)])
    zipped(os.path.join(download, moodle("Davi Reis", 10004), "bomb.zip"),
           [("profile.cpp", b"\0" * (40 << 20), None)])
    zipped(os.path.join(download, moodle("Elisa Melo", 10005), "escape.zip"),
           [("greeting.cpp", lesson("greeting"), None), ("../../escaped.cpp", b"int main(){}", None)])
    zipped(os.path.join(download, moodle("Fabio Cruz", 10006), "link.zip"),
           [("profile.cpp", b"/etc/passwd", stat.S_IFLNK | 0o777)])
    # One name twice: unzip -o leaves the last copy, the checker read the first.
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")  # zipfile warns of the name written twice
        zipped(os.path.join(download, moodle("Gil Rocha", 10007), "twice.zip"),
               [("greeting.cpp", lesson("greeting"), None), ("greeting.cpp", b"int main(){}", None)])
    put(os.path.join(download, "notas.csv"), b"a stray file\n")
    put(os.path.join(download, "__MACOSX", "._notas.csv"), b"resource fork")
    put(os.path.join(download, "report.csv"), b"last run's report\n")

    # The flat form: a folder of files, each named for its student.
    flat = os.path.join(work, "flat")
    for program in ("profile", "logic"):
        put(os.path.join(flat, moodle("Gabi Nunes", 20001) + program + ".cpp"), lesson(program))
    put(os.path.join(flat, moodle("Heitor Luz", 20002) + "greeting.cpp"), lesson("greeting"))

    # GitHub Classroom's clones, each a repository; iris's program leaves a child running.
    clones = os.path.join(work, "clones")
    for user in ("iris", "joao"):
        os.makedirs(os.path.join(clones, "lista-1-" + user, ".git"))
    shutil.copy(os.path.join(faults, "outliving_child", "profile"),
                os.path.join(clones, "lista-1-iris", "profile"))
    put(os.path.join(clones, "lista-1-joao", "greeting.cpp"), lesson("greeting"))
    return download, flat, clones


def run(arguments, cwd, temporary):
    env = dict(os.environ, TMPDIR=temporary, NO_COLOR="1")
    done = subprocess.run(checker + arguments, cwd=cwd, env=env, capture_output=True,
                          timeout=300, check=False)
    check(not os.listdir(temporary), f"TMPDIR left holding {os.listdir(temporary)}")
    return done.returncode, done.stdout.decode().replace("\r", ""), done.stderr.decode()


def table_rows(out):
    """The screen table's rows, by name: its cells split at two blanks or more."""
    rows = {}
    for line in out.split("\n\n")[0].splitlines()[1:]:
        if line.startswith("!:"):
            continue
        cells = [cell for cell in line.split("  ") if cell.strip()]
        rows[cells[0].strip()] = [cell.strip() for cell in cells[1:]]
    return rows


class Page(html.parser.HTMLParser):
    """Each row's header and cells, as text."""

    def __init__(self):
        super().__init__()
        self.rows, self.head, self.row, self.cell = [], [], None, None
        self.remark = False

    def handle_starttag(self, tag, attrs):
        if tag == "small":
            self.remark = True
        elif tag == "tr":
            self.row = []
        elif tag in ("th", "td") and self.row is not None:
            self.cell = ""

    def handle_endtag(self, tag):
        if tag == "small":
            self.remark = False
        elif tag in ("th", "td") and self.cell is not None:
            self.row.append(self.cell)
            self.cell = None
        elif tag == "tr" and self.row is not None:
            (self.rows if self.head else self.head).append(self.row)
            self.row = None

    def handle_data(self, data):
        if self.cell is not None and not self.remark:
            self.cell += data


def moodle_class(work, download, temporary):
    grading = ["--points=profile=3,profile-const=3,logic=2,greeting=2", "--scale=10",
               "--credit=PE=0.5"]
    names = sorted(os.listdir(download))
    status, out, err = run(["--lang=en", "--require=all", "--csv=report.csv",
                            "--html=" + os.path.join(work, "report.html")] + grading + names,
                           download, temporary)
    print(out)
    check(status == 1, f"status {status}, not 1")
    check(err == "notas.csv: a file, not a folder; skipped\n", f"standard error: {err!r}")
    rows = table_rows(out)
    expected = {
        "Ana Beatriz Souza": ["AC", "AC", "AC", "AC", "4/4", "10/10",
                              "identical to Bruno Lima's hand-in"],
        "Bruno Lima": ["AC", "AC", "AC", "AC", "4/4", "10/10",
                       "judged in entrega, the one folder inside; identical to Ana Beatriz "
                       "Souza's hand-in"],
        "Carla Dias": ["PE", "MISS", "AC", "MISS", "1/4", "3.5/10",
                       "sources taken from lista1.zip"],
        "Davi Reis": ["MISS"] * 4 + ["0/4", "0/10",
                                     "bomb.zip not opened: it unpacks to over 100 times its "
                                     "size, as a zip bomb does"],
        "Elisa Melo": ["MISS"] * 4 + ["0/4", "0/10", "escape.zip not opened: ../../escaped.cpp "
                                      "would land outside its folder"],
        "Fabio Cruz": ["MISS"] * 4 + ["0/4", "0/10", "link.zip not opened: profile.cpp is a link"],
        "Gil Rocha": ["MISS"] * 4 + ["0/4", "0/10", "twice.zip not opened: greeting.cpp is in it "
                                     "twice, and which copy is the hand-in depends on the tool "
                                     "that unzips it"],
    }
    if not ZIPS:
        for name, zip_name in (("Carla Dias", "lista1.zip"), ("Davi Reis", "bomb.zip"),
                               ("Elisa Melo", "escape.zip"), ("Fabio Cruz", "link.zip"),
                               ("Gil Rocha", "twice.zip")):
            expected[name] = ["MISS"] * 4 + ["0/4", "0/10", zip_name + " not opened: this "
                                             "checker was built without zip support"]
    check(rows == expected, f"the table:\n{rows}")
    check(not os.path.exists(os.path.join(download, "escaped.cpp")) and
          not os.path.exists(os.path.join(work, "escaped.cpp")), "a zip wrote outside")

    with open(os.path.join(download, "report.csv"), newline="", encoding="utf-8-sig") as file:
        reader = csv.DictReader(file)
        check(reader.fieldnames == ["folder", "id"] + PROGRAMS +
              ["accepted", "out of", "points", "max points", "grade", "note"], reader.fieldnames)
        table = {row["folder"]: row for row in reader}
    check(sorted(table) == sorted(expected), sorted(table))
    carla = "3.5" if ZIPS else "0"
    check([(name, row["id"], row["points"], row["max points"], row["grade"])
           for name, row in sorted(table.items())] ==
          [("Ana Beatriz Souza", "10001", "10", "10", "10"),
           ("Bruno Lima", "10002", "10", "10", "10"),
           ("Carla Dias", "10003", carla, "10", carla),
           ("Davi Reis", "10004", "0", "10", "0"),
           ("Elisa Melo", "10005", "0", "10", "0"),
           ("Fabio Cruz", "10006", "0", "10", "0"),
           ("Gil Rocha", "10007", "0", "10", "0")], table)
    check(table["Davi Reis"]["note"] == expected["Davi Reis"][-1], table["Davi Reis"])

    page = Page()
    with open(os.path.join(work, "report.html"), encoding="utf-8") as file:
        page.feed(file.read())
    check(page.head == [["folder"] + PROGRAMS + ["accepted", "grade"]], page.head)
    shown = {row[0]: row[1:] for row in page.rows if len(row) == 7}
    check(sorted(shown) == sorted(expected), sorted(shown))
    check(shown.get("Carla Dias") == expected["Carla Dias"][:6], shown)
    check(shown.get("Ana Beatriz Souza") == ["AC"] * 4 + ["4/4", "10/10"], shown)
    print("the Moodle folders, CSV and page read back as expected")

    # One folder alone: how it was taken in, and its grade, under its verdicts.
    status, out, err = run(["--lang=en", "--require=all", "--brief"] + grading + [names[2]],
                           download, temporary)
    if ZIPS:
        check(out.endswith("\nsources taken from lista1.zip\ngrade: 3.5/10\n"), out)

    # A single run in Portuguese: the skipped line in the run's language.
    status, out, err = run(["--lang=pt", "--brief", "notas.csv", names[0]], download, temporary)
    check(err == "notas.csv: um arquivo, não uma pasta; ignorado\n", f"standard error: {err!r}")


def flat_class(work, flat, temporary):
    status, out, err = run(["--lang=en", "--csv=" + os.path.join(work, "flat.csv"), flat], work,
                           temporary)
    print(out)
    check(status == 0, f"status {status}, not 0")
    rows = table_rows(out)
    check(rows == {"Gabi Nunes": ["AC", "-", "AC", "-", "2/2"],
                   "Heitor Luz": ["-", "-", "-", "AC", "1/1"]}, rows)
    with open(os.path.join(work, "flat.csv"), newline="", encoding="utf-8-sig") as file:
        ids = {row["folder"]: row["id"] for row in csv.DictReader(file)}
    check(ids == {"Gabi Nunes": "20001", "Heitor Luz": "20002"}, ids)
    print("the flat download reads back as expected")


def clones_class(work, clones, temporary):
    folders = [os.path.join(clones, name) for name in sorted(os.listdir(clones))]
    status, out, err = run(["--lang=en", "--points=profile=2"] + folders, work, temporary)
    print(out)
    rows = table_rows(out)
    check(rows == {"iris": ["AC!", "-", "-", "-", "1/1", "2/5",
                            "built programs only, no source; left processes running"],
                   "joao": ["-", "-", "-", "AC", "1/1", "1/5"]}, rows)
    check("\n!: a program left processes running when it ended (see the details)\n" in out, out)
    check("== iris\nprofile left processes running when it ended; the checker ended them.\n" in out,
          out)
    print("the clones read back as expected")


def on_terminal(arguments, cwd, temporary, columns):
    """What the checker's screen shows on a pseudo-terminal `columns` wide."""
    leader, follower = os.openpty()
    fcntl.ioctl(follower, termios.TIOCSWINSZ, struct.pack("HHHH", 40, columns, 0, 0))
    env = dict(os.environ, TMPDIR=temporary, NO_COLOR="1")
    process = subprocess.Popen(checker + arguments, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                               stdout=follower, stderr=subprocess.DEVNULL)
    os.close(follower)
    out = b""
    while True:
        try:
            chunk = os.read(leader, 65536)
        except OSError:  # the other end closed
            break
        if not chunk:
            break
        out += chunk
    os.close(leader)
    process.wait(timeout=300)
    return shown(out.decode())


def moodle_current(work, temporary):
    """Moodle 4.1 and later, as its downloader names things (mod/assign/classes/downloader.php):
    a folder per student and plugin, "<full name>_<participant id>_<plugin type>_<plugin name>"
    with no underscore at the end (earlier versions ended it with one), the name's own
    underscores made blanks; the file plugin's files inside under their own paths, the online
    text plugin's as onlinetext.html. Folders not of that form are not Moodle's, and are named;
    so is a link, which a zip can make."""
    download = os.path.join(work, "lista1")
    jose = os.path.join(download, "José Ávila_10011_assignsubmission_file")
    for program in PROGRAMS:
        put(os.path.join(jose, program + ".cpp"), lesson(program))
    put(os.path.join(download, "José Ávila_10011_assignsubmission_onlinetext", "onlinetext.html"),
        "<p>Professor, fiz o <b>logic</b> &amp; o resto.</p>".encode())
    put(os.path.join(download, "Zoé Lima_10012_assignsubmission_onlinetext", "onlinetext.html"),
        "<p>Não consegui compilar</p>".encode())
    put(os.path.join(download, "Íris Luz_10013_assignsubmission_file_", "greeting.cpp"),
        lesson("greeting"))  # before Moodle 4.1
    put(os.path.join(download, "Ana (entregue tarde)", "profile.cpp"), lesson("profile"))
    put(os.path.join(download, "X_1_assignsubmission_file_assignsubmission_file", "logic.cpp"),
        lesson("logic"))
    put(os.path.join(download, "Bia Reis_10014_assignsubmission_comments", "x.txt"), b"x")
    solutions = os.path.join(work, "solutions")
    for program in PROGRAMS:
        put(os.path.join(solutions, program + ".cpp"), lesson(program))
    os.symlink(solutions, os.path.join(download, "Caio Melo_10015_assignsubmission_file"))
    status, out, err = run(["--lang=en", "--csv=" + os.path.join(work, "current.csv"), "lista1"],
                           work, temporary)
    print(out)
    rows = table_rows(out)
    check(rows == {"José Ávila": ["AC"] * 4 + ["4/4", "online text: Professor, fiz o logic & o "
                                               "resto."],
                   "Zoé Lima": ["MISS"] * 4 + ["0/4", "nothing handed in; online text: Não "
                                               "consegui compilar"],
                   "Íris Luz": ["-", "-", "-", "AC", "1/1"]}, rows)
    # On a terminal the table is drawn row by row as it is judged: the same rows, notes and all.
    drawn = table_rows(on_terminal(["--lang=en", "lista1"], work, temporary, 200))
    check(drawn == rows, drawn)
    skipped = {
        "lista1/Ana (entregue tarde)": "not named as Moodle names a hand-in (Full "
                                       "Name_ID_assignsubmission_file); skipped",
        "lista1/X_1_assignsubmission_file_assignsubmission_file":
            "its name holds _assignsubmission_ twice, so its ID is not clear; skipped",
        "lista1/Bia Reis_10014_assignsubmission_comments":
            "the folder of Moodle's comments plugin, which holds no program; skipped",
        "lista1/Caio Melo_10015_assignsubmission_file":
            "a link, not followed: give the folder it points at, if that is a hand-in; skipped",
    }
    said = dict(line.split(": ", 1) for line in err.splitlines())
    check(said == skipped, f"standard error: {err!r}")
    with open(os.path.join(work, "current.csv"), newline="", encoding="utf-8-sig") as file:
        ids = {row["folder"]: row["id"] for row in csv.DictReader(file)}
    check(ids == {"José Ávila": "10011", "Zoé Lima": "10012", "Íris Luz": "10013"}, ids)
    # The folders given one by one, as a shell's glob names them: the same rows, and the folder
    # not named the Moodle way is judged, as it was named.
    names = sorted(os.listdir(download))
    status, out, err = run(["--lang=en"] + names, download, temporary)
    check(table_rows(out) == dict(rows, **{"Ana (entregue tarde)": ["AC", "-", "-", "-", "1/1"]}),
          table_rows(out))
    check(sorted(dict(line.split(": ", 1) for line in err.splitlines())) ==
          sorted(name[len("lista1/"):] for name in skipped if "Ana" not in name), err)
    # The flat form of the same: a file per plugin's file, named for its student.
    flat = os.path.join(work, "flat-current")
    put(os.path.join(flat, "Lia Gomes_10016_assignsubmission_file_greeting.cpp"), lesson("greeting"))
    put(os.path.join(flat, "Lia Gomes_10016_assignsubmission_onlinetext_onlinetext.html"),
        b"<p>ok</p>")
    status, out, err = run(["--lang=en", flat], work, temporary)
    check(table_rows(out) == {"Lia Gomes": ["-", "-", "-", "AC", "1/1", "online text: ok"]},
          table_rows(out))
    print("a current Moodle's download reads back as expected")


def class_folder(work, temporary):
    """The class's folder as it was downloaded: each folder in it a learner's; a folder that
    holds sources stays one learner's, even with folders inside; a link is named, never
    followed, as a hand-in given on its own."""
    turma = os.path.join(work, "turma")
    put(os.path.join(turma, "ana", "greeting.cpp"), lesson("greeting"))
    put(os.path.join(turma, "bruno", "logic.cpp"), lesson("logic"))
    put(os.path.join(turma, "bruno", "old", "logic.cpp"), b"int main() {}\n")
    put(os.path.join(turma, "notas.csv"), b"a stray file\n")
    os.symlink(os.path.join(turma, "ana"), os.path.join(turma, "carla"))
    status, out, err = run(["--lang=en", "turma"], work, temporary)
    print(out)
    check(table_rows(out) == {"turma/ana": ["-", "-", "-", "AC", "1/1"],
                              "turma/bruno": ["-", "-", "AC", "-", "1/1"]}, table_rows(out))
    check(err == "turma/carla: a link, not followed: give the folder it points at, if that is a "
          "hand-in; skipped\nturma/notas.csv: a file, not a folder; skipped\n", err)
    status, out, err = run(["--lang=en", "--brief", "turma/bruno"], work, temporary)
    check(status == 0 and "logic" in out and "old" not in out, out)
    status, out, err = run(["--lang=en", "turma/ana", "turma/carla"], work, temporary)
    check(list(table_rows(out)) == ["turma/ana"] and "turma/carla: a link" in err, (out, err))
    print("the class's folder reads back as expected")


def person_order(work, temporary):
    """A class in the order a person reads its names: accents and case aside (Í as I), in a
    Moodle download and in a class's folder alike, on the screen, in the CSV and in the JSON."""
    expected = ["ana Souza", "Bruno Lima", "Íris Luz", "Ivo Reis", "Vinícius Melo", "Zoé Lima"]
    download = os.path.join(work, "ordem")
    sala = os.path.join(work, "sala")
    for number, name in enumerate(["Vinícius Melo", "Zoé Lima", "Ivo Reis", "Íris Luz",
                                   "Bruno Lima", "ana Souza"]):
        put(os.path.join(download, moodle(name, 20000 + number), "greeting.cpp"),
            lesson("greeting"))
        put(os.path.join(sala, name, "greeting.cpp"), lesson("greeting"))
    for given, shown in (("ordem", expected), ("sala", ["sala/" + name for name in expected])):
        csv_file = os.path.join(work, given + ".csv")
        json_file = os.path.join(work, given + ".json")
        status, out, err = run(["--lang=pt", "--csv=" + csv_file, "--json=" + json_file, given],
                               work, temporary)
        check(list(table_rows(out)) == shown, f"{given}: {list(table_rows(out))}")
        with open(csv_file, encoding="utf-8-sig") as file:
            rows = [line.split(";")[0].split(",")[0] for line in file.read().splitlines()[1:]]
        check([row.strip('"') for row in rows][:len(shown)] == shown, f"{given}: CSV {rows}")
        with open(json_file, encoding="utf-8") as file:
            names = [folder["name"] for folder in json.load(file)["folders"]]
        check(names == shown, f"{given}: JSON {names}")
    print("the class is listed as a person reads its names, accents and case aside")


def odd_names(work, temporary):
    """Names that a spreadsheet would run, whatever separator it splits at (a comma, or a
    semicolon where the decimal point is a comma, as in Brazil) and after blanks, which it
    skips; and names that look like another's, with a character that shows as nothing (U+200B,
    U+FEFF, U+3164): each shown escaped on the screen, in the CSV and on the page."""
    odd = os.path.join(work, "odd")
    names = ["ana", "ana\u200b", "\ufeffana", "\u3164", " =1+1", "a;=1+1", "b,@SUM(1)"]
    for name in names:
        put(os.path.join(odd, name, "greeting.cpp"), lesson("greeting"))
    report, page = os.path.join(work, "odd.csv"), os.path.join(work, "odd.html")
    status, out, err = run(["--lang=en", "--csv=" + report, "--html=" + page, "--"] + names, odd,
                           temporary)
    for raw in ("\u200b", "\ufeff", "\u3164"):
        check(raw not in out, f"{raw!r} reaches the screen raw")
    check(all(shown in out for shown in ("ana\\u200B", "\\uFEFFana", "\\u3164")), out)
    with open(report, "rb") as file:
        text = file.read().decode("utf-8-sig")
    for separator in (",", ";"):
        for row in csv.reader(io.StringIO(text, newline=""), delimiter=separator):
            for cell in row:
                check(not cell.lstrip(" \t\r\n") or cell.lstrip(" \t\r\n")[0] not in "=+-@",
                      f"a formula after {separator!r}: {cell!r}")
    check(all(raw not in text for raw in ("\u200b", "\u3164")), text)
    with open(page, encoding="utf-8") as file:
        html_text = file.read()
    check(all(raw not in html_text for raw in ("\u200b", "\ufeff", "\u3164")), "raw in the page")
    check("ana\\u200B" in html_text, "the page does not mark U+200B")
    print("names that a spreadsheet would run, or that look alike, are shown escaped")


def fitted_grades(work, download, temporary):
    names = sorted(os.listdir(download))[:3]
    out = on_terminal(["--lang=en", "--brief", "--scale=10"] + names, download, temporary, 70)
    print(out)
    lines = out.splitlines()
    check(all(len(line) <= 70 for line in lines), "a line past 70 columns")
    check(lines[0].split() == ["folder"] + PROGRAMS + ["accepted", "grade"], lines[0])
    # The name is too wide for the room the codes and the grade leave: a line of its own.
    check(lines[1:4] == ["Ana Beatriz Souza",
                         " " * 8 + "AC       AC             AC     AC        4/4       10/10",
                         " " * 8 + "identical to Bruno Lima's hand-in"], lines[1:4])
    print("the graded table fits 70 columns")


with tempfile.TemporaryDirectory() as work:
    temporary = os.path.join(work, "tmp")
    os.mkdir(temporary)
    download, flat, clones = fixtures(work)
    moodle_class(work, download, temporary)
    flat_class(work, flat, temporary)
    clones_class(work, clones, temporary)
    moodle_current(work, temporary)
    class_folder(work, temporary)
    odd_names(work, temporary)
    person_order(work, temporary)
    fitted_grades(work, download, temporary)

sys.exit(1 if failed else 0)
