#!/usr/bin/env python3
"""The reports for gradebooks, each read back by a real parser: --json checked against its
schema, Gradescope's results.json, GitHub Classroom's base64 result and summary, and VPL's lines.
A class of four folders is judged: one accepted, one with a slip in layout, one whose source does
not compile, and one empty.

Then Moodle both ways: a class as its download names the folders, its grading worksheet (with
one row more and one row less than the folders) filled in, and the zip of feedback pages.

    gradebooks-check.py CHECKER-COMMAND SCHEMA BUILT-PROGRAMS FAULTS [--no-zip]

The checker's command is one argument, its words parted by ';' (a CMake list).
"""
import atexit
import base64
import csv
import html.parser
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

try:
    import jsonschema
except ImportError:  # the schema is then read as JSON only; CI has the module
    jsonschema = None

command, schema_path, built, faults = sys.argv[1:5]
# A compile cache of its own, never the user's, removed at the end.
os.environ["XDG_CACHE_HOME"] = tempfile.mkdtemp()
atexit.register(shutil.rmtree, os.environ["XDG_CACHE_HOME"], True)
zip_built = "--no-zip" not in sys.argv[5:]
checker = [word for word in command.split(";") if word] + ["--time-limit=2"]
programs = ["profile", "profile-const", "logic", "greeting"]
failed = []


def schema_errors(schema, document):
    """What keeps the document from meeting the schema; nothing where jsonschema is missing."""
    if jsonschema is None:
        print("note: python3-jsonschema is missing, so the JSON is not checked against its schema")
        return []
    jsonschema.Draft202012Validator.check_schema(schema)
    return list(jsonschema.Draft202012Validator(schema).iter_errors(document))


def check(condition, what):
    if not condition:
        failed.append(what)
        print("FAIL:", what)


def run(args, env=None, status=None):
    done = subprocess.run(checker + args, capture_output=True, text=True, env=env, timeout=120)
    if status is not None:
        check(done.returncode == status,
              f"{args}: status {done.returncode}, not {status}\n{done.stdout}{done.stderr}")
    return done


def make_class(root):
    folders = {}
    for name in ("ana", "bruno", "carla", "davi"):
        folders[name] = os.path.join(root, name)
        os.mkdir(folders[name])
    for program in programs:
        shutil.copy(os.path.join(built, program), folders["ana"])
        if program != "profile":
            shutil.copy(os.path.join(built, program), folders["bruno"])
    shutil.copy(os.path.join(faults, "missing_blank", "profile"), folders["bruno"])
    shutil.copy(os.path.join(faults, "does_not_compile", "profile-const.cpp"), folders["carla"])
    return folders


def by_program(folder):
    return {program["program"]: program for program in folder["programs"]}


def check_groups(result):
    """The groups of what to explain again: each one's folders are those whose facts say it."""
    groups = result["groups"]
    names = [folder["name"] for folder in result["folders"]]
    for group in groups:
        check(group["count"] == len(group["folders"]) and
              group["names"] == [names[i] for i in group["folders"]], group)
    # The groups that are only missing come last; the mistakes, and then those, each in the
    # programs' order, the largest first.
    only_missing = [g["finding"] == "verdict" and g["verdict"] == "MISS" for g in groups]
    check(only_missing == sorted(only_missing), f"a mistake after a program only missing: {groups}")
    order = {program: i for i, program in enumerate(programs)}
    for part in (False, True):
        sizes = [(g["program"], -g["count"]) for g, alone in zip(groups, only_missing)
                 if g["program"] and alone == part]
        check(sizes == sorted(sizes, key=lambda s: (order[s[0]], s[1])),
              f"not in the programs' order, the largest first: {sizes}")
    for group in groups:  # the folders were given by their paths
        group["names"] = [os.path.basename(name) for name in group["names"]]
    slips = [g for g in groups if g["finding"] == "slip" and g["program"] == "profile"]
    check(len(slips) == 1 and slips[0]["names"] == ["bruno"] and
          slips[0]["slip"]["slip"] == "missing_blank_at_end" and
          slips[0]["said"] == "A blank is missing at the end of line 1." and
          slips[0]["title"].startswith("profile, 1 folder: ") and
          slips[0]["title"].endswith("bruno"), slips)
    # Carla's missing programs, each a group of its verdict; davi's whole folder, once.
    missing = [g["program"] for g in groups if g["finding"] == "verdict" and g["verdict"] == "MISS"]
    check(missing == ["profile", "logic", "greeting"], f"the missing programs' groups: {missing}")
    empty = [g for g in groups if g["finding"] == "nothing_to_judge"]
    check(len(empty) == 1 and empty[0]["names"] == ["davi"] and empty[0]["program"] is None,
          empty)
    check(not any(g["program"] and "davi" in g["names"] for g in groups),
          "davi's empty folder is in a program's group")
    built = [g for g in groups if g["program"] == "profile-const"]
    check(len(built) == 1 and built[0]["verdict"] == "CE" and built[0]["names"] == ["carla"] and
          built[0]["compiler_error"] == "missing_semicolon", built)


def check_json(work, folders):
    report = os.path.join(work, "result.json")
    run(["--lang=en", "--require=all", "--json=" + report, "--"] + list(folders.values()),
        status=1)
    with open(report, encoding="utf-8") as file:
        result = json.load(file)
    with open(schema_path, encoding="utf-8") as file:
        schema = json.load(file)
    errors = schema_errors(schema, result)
    check(not errors, "the JSON does not meet its schema: " + "; ".join(e.message for e in errors[:3]))
    check(result["version"] == 2 and result["language"] == "en", "the JSON's version or language")
    check(result["settings"]["required"] == programs, result["settings"])
    rows = {os.path.basename(folder["folder"]): folder for folder in result["folders"]}
    check(list(rows) == ["ana", "bruno", "carla", "davi"], list(rows))
    check([p["verdict"] for p in rows["ana"]["programs"]] == ["AC"] * 4, rows["ana"])
    bruno = by_program(rows["bruno"])["profile"]
    check(bruno["verdict"] == "PE" and bruno["summary"] == "presentation error: line 1 of the output, column 13",
          bruno["summary"])
    difference = bruno["case"]["difference"]
    check((difference["kind"], difference["line"], difference["column"]) == ("layout", 1, 13),
          difference)
    check(difference["slips"][0]["slip"] == "missing_blank_at_end", difference["slips"])
    check(bruno["case"]["run"]["end"] == "exited" and
          bruno["case"]["run"]["out"].startswith("Hello World!\n"), bruno["case"]["run"])
    check("A blank is missing at the end of line 1." in bruno["details"], bruno["details"])
    carla = by_program(rows["carla"])["profile-const"]
    check(carla["verdict"] == "CE" and carla["case"] is None, carla["verdict"])
    check(carla["compiler"] is not None and "error" in carla["compiler"]["said"], carla["compiler"])
    check(by_program(rows["carla"])["logic"]["verdict"] == "MISS", "carla's missing logic")
    check(rows["davi"]["remark"] == "nothing handed in" and rows["davi"]["accepted"] == 0,
          rows["davi"])
    check((rows["bruno"]["grade"]["points"], rows["bruno"]["grade"]["max_points"]) == (3, 4),
          rows["bruno"]["grade"])
    check_groups(result)
    # A wrong value beside a slip in layout: the content's sentence, the slip and the lesson's hint.
    report = os.path.join(work, "slip.json")
    run(["--lang=en", "--json=" + report, os.path.join(faults, "slip_and_value")], status=1)
    with open(report, encoding="utf-8") as file:
        slip = json.load(file)
    errors = schema_errors(schema, slip)
    check(not errors, "the JSON does not meet its schema: " + "; ".join(e.message for e in errors[:3]))
    case = by_program(slip["folders"][0])["profile"]["case"]
    check(case["difference"]["kind"] == "content" and case["difference"]["line"] == 3, case["difference"])
    check(case["difference"]["slips"] and case["slips_said"], case)
    check(any("%f writes six decimals" in hint for hint in case["hints"]), case["hints"])
    print("the JSON result meets its schema and reads back as judged")


def check_gradescope(work, folder):
    report = os.path.join(work, "results.json")
    run(["--lang=en", "--gradescope=" + report, folder], status=1)
    with open(report, encoding="utf-8") as file:
        result = json.load(file)
    tests = {test["name"]: test for test in result["tests"]}
    check(list(tests) == programs, list(tests))
    check(tests["profile"]["status"] == "failed" and tests["profile"]["score"] == 0, tests["profile"])
    check("line 1 of the output, column 13" in tests["profile"]["output"], tests["profile"]["output"])
    check(all(tests[p]["status"] == "passed" and tests[p]["max_score"] == 1 for p in programs[1:]),
          tests)
    check(result["score"] == sum(test["score"] for test in result["tests"]) == 3, result["score"])
    check(result["output"].endswith("3 of 4 accepted."), result["output"])
    print("Gradescope's results.json reads back as judged")


def check_classroom(work, folder, language, message):
    output = os.path.join(work, "output")
    summary = os.path.join(work, "summary.md")
    with open(output, "w", encoding="utf-8") as file:
        file.write("earlier=1\n")  # a step's output file is shared: it is appended to
    env = dict(os.environ, GITHUB_OUTPUT=output, GITHUB_STEP_SUMMARY=summary)
    run(["--lang=" + language, "--classroom", folder], env=env, status=1)
    with open(output, encoding="utf-8") as file:
        lines = file.read().splitlines()
    check(lines[0] == "earlier=1" and len(lines) == 2 and lines[1].startswith("result="), lines)
    result = json.loads(base64.b64decode(lines[1][len("result="):], validate=True))
    check(set(result) == {"version", "status", "max_score", "tests"}, result)
    check((result["version"], result["status"], result["max_score"]) == (1, "fail", 4), result)
    tests = {test["name"]: test for test in result["tests"]}
    check(list(tests) == programs, list(tests))
    check(all(set(test) == {"name", "status", "score", "max_score", "line_no", "message"}
              for test in result["tests"]), result["tests"])
    check([test["line_no"] for test in result["tests"]] == [1, 2, 3, 4], result["tests"])
    check((tests["profile"]["status"], tests["profile"]["score"]) == ("fail", 0), tests["profile"])
    check(message in tests["profile"]["message"], tests["profile"]["message"])
    check(tests["logic"]["status"] == "pass" and tests["logic"]["score"] == 1, tests["logic"])
    with open(summary, encoding="utf-8") as file:
        said = file.read()
    check("| `profile` | " in said and "| `logic` | " in said, said)
    check("    profile: " in said, "the summary holds no details for profile")
    missing = run(["--classroom", folder], env=dict(os.environ, GITHUB_OUTPUT=""), status=2)
    check("GITHUB_OUTPUT" in missing.stderr, missing.stderr)
    print(f"GitHub Classroom's result decodes as judged ({language})")


def reporter_points(result):
    """The total GitHub Classroom's reporter gives the classroom, as its source adds it up
    (notify-classroom.js): each test's score summed, out of the result's max_score, for a result
    whose max_score is not 0."""
    if not result["max_score"]:
        return None
    return sum(test["score"] for test in result["tests"]), result["max_score"]


def check_classroom_total(work, folder):
    """With unequal points and a scale, the reporter's total is the grade the other gradebooks
    record, and each test's max_score adds up to the whole."""
    output = os.path.join(work, "output-points")
    open(output, "w").close()
    points = ["--points=profile=3,profile-const=3,logic=1,greeting=2", "--scale=10"]
    env = dict(os.environ, GITHUB_OUTPUT=output, GITHUB_STEP_SUMMARY="")
    run(["--lang=en", "--classroom"] + points + [folder], env=env, status=1)
    with open(output, encoding="utf-8") as file:
        line = file.read().splitlines()[0]
    result = json.loads(base64.b64decode(line[len("result="):], validate=True))
    scope = os.path.join(work, "points.json")
    run(["--lang=en", "--gradescope=" + scope] + points + [folder], status=1)
    with open(scope, encoding="utf-8") as file:
        recorded = json.load(file)["score"]
    total, most = reporter_points(result)
    check(abs(total - recorded) < 1e-9 and most == 10, (total, most, recorded))
    check(abs(sum(test["max_score"] for test in result["tests"]) - most) < 1e-9, result["tests"])
    check(all(0 <= test["score"] <= test["max_score"] for test in result["tests"]), result["tests"])
    print(f"GitHub Classroom's reporter totals {total}/{most}, the grade recorded")


def check_required_by_default(work, built_folder):
    """An autograder's step fails where a program is missing, unless --require says otherwise."""
    one = os.path.join(work, "one-program")
    os.mkdir(one)
    shutil.copy(os.path.join(built_folder, "greeting"), one)
    report = os.path.join(work, "one.json")
    run(["--lang=en", "--gradescope=" + report, one], status=1)
    with open(report, encoding="utf-8") as file:
        result = json.load(file)
    check(len(result["tests"]) == 4 and result["score"] == 1, result)
    run(["--lang=en", "--require=none", "--gradescope=" + report, one], status=0)
    said = run(["--lang=en", "--vpl", one], status=1).stdout
    check("Grade :=>>1\n" in said and "profile: missing" in said, said)
    print("the autograders' outputs fail a step with a program missing, unless --require=none")


def check_vpl(folder):
    said = run(["--lang=en", "--vpl", folder], status=1).stdout.splitlines()
    check(all(line.startswith(("Comment :=>>", "Grade :=>>")) for line in said), said)
    # One grade line, the last: a learner's text shown in a comment cannot start a line of its own.
    check(said[-1] == "Grade :=>>3" and sum(line.startswith("Grade") for line in said) == 1,
          said[-1:])
    check("Comment :=>>-profile: presentation error: line 1 of the output, column 13" in said, said)
    check(any(line.startswith("Comment :=>>>") and "A blank is missing" in line for line in said),
          "no preformatted details")
    print("VPL's lines read back as judged")


MOODLE = {"ana": "Ana Beatriz Souza_10001_assignsubmission_file_",
          "bruno": "Bruno Lima_10002_assignsubmission_file_",
          "carla": "Carla Dias_10003_assignsubmission_file_"}
HEADER = ["Identifier", "Full name", "Email address", "Status", "Grade", "Maximum Grade",
          "Grade can be changed", "Last modified (submission)", "Last modified (grade)",
          "Feedback comments"]


def worksheet_rows():
    """Ana's and Bruno's rows, Carla's missing, and one for a student who handed nothing in."""
    rows = []
    for number, name in ((10001, "Ana Beatriz Souza"), (10002, "Bruno Lima"), (10009, "Zoé, \"Z\"")):
        rows.append([f"Participant {number}", name, f"{number}@example.com", "Submitted for grading",
                     "", "10.00", "Yes", "Monday, 1 December 2026, 10:00 AM", "-", "earlier"])
    return rows


def write_worksheet(path, header, rows, bom, line_end):
    with open(path, "w", encoding="utf-8-sig" if bom else "utf-8", newline="") as file:
        writer = csv.writer(file, lineterminator=line_end, quoting=csv.QUOTE_ALL)
        writer.writerow(header)
        writer.writerows(rows)


def check_worksheet(work, folders, header, bom, line_end):
    path = os.path.join(work, "grades.csv")
    rows = worksheet_rows()
    order = [HEADER.index(name) for name in header]
    write_worksheet(path, header, [[row[i] for i in order] for row in rows], bom, line_end)
    points = ["--points=profile=4,profile-const=2,logic=2,greeting=2", "--scale=10"]
    done = run(["--lang=en", "--require=all", "--moodle-worksheet=" + path] + points + ["--"] + folders,
               status=1)
    graded = os.path.join(work, "grades-graded.csv")
    check(f"Worksheet rows: 2 graded, 1 with no folder, left as they were; written to {graded}"
          in done.stdout, done.stdout)
    check("Folders with no row in the worksheet: Carla Dias" in done.stdout, done.stdout)
    with open(graded, "rb") as file:
        raw = file.read()
    check(raw.startswith(b"\xef\xbb\xbf") == bom, "the byte order mark is not kept as it was")
    check((b"\r\n" in raw) == (line_end == "\r\n"), "the line ends are not kept as they were")
    table = list(csv.reader(io.StringIO(raw.decode("utf-8-sig"), newline="")))
    check(table[0] == header, table[0])
    back = [dict(zip(header, row)) for row in table[1:]]
    check(len(back) == 3, back)
    ana, bruno, other = back
    # Bruno's profile, worth 4 of 10 points, is a presentation error: no credit for it.
    check((ana["Grade"], bruno["Grade"]) == ("10", "6"), (ana["Grade"], bruno["Grade"]))
    check(ana["Feedback comments"].startswith("profile: accepted; ") and
          "\n" not in ana["Feedback comments"], ana["Feedback comments"])
    check("profile: presentation error: line 1 of the output, column 13" in bruno["Feedback comments"],
          bruno["Feedback comments"])
    check(other == dict(zip(HEADER, worksheet_rows()[2])), other)
    for row in (ana, bruno):
        check(all(row[name] == dict(zip(HEADER, worksheet_rows()[0 if row is ana else 1]))[name]
                  for name in header if name not in ("Grade", "Feedback comments")), row)
    check("Maximum Grade" not in done.stdout, "a grade above a maximum of 10")
    # Moodle's importer takes a feedback column's index only when it is not 0 (importgradeslib.php
    # tests it with empty()): one that comes first is skipped there, which the screen says.
    first = "Moodle's import skips a feedback column that comes first"
    check((first in done.stdout) == (header[0] == "Feedback comments"), done.stdout)
    low = [row[:5] + ["2.00"] + row[6:] for row in worksheet_rows()]
    write_worksheet(path, HEADER, low, False, "\n")
    done = run(["--lang=en", "--require=all", "--moodle-worksheet=" + path] + points + ["--"] + folders)
    check("Some grades are above the worksheet's Maximum Grade, 2.00, which Moodle refuses: "
          "give --scale=2.00" in done.stdout, done.stdout)
    # Moodle's importer refuses a worksheet without Identifier, Grade and Last modified (grade).
    missing = os.path.join(work, "not-a-worksheet.csv")
    write_worksheet(missing, ["Identifier", "Full name", "Grade", "Feedback comments"], [], False,
                    "\n")
    refused = run(["--lang=en", "--moodle-worksheet=" + missing] + folders, status=2)
    check("not a grading worksheet: it has no column Last modified (grade) / Última modificação "
          "(nota) /" in refused.stderr, refused.stderr)
    # --grade-absent: the row with no folder and no grade gets 0, the others are as before.
    write_worksheet(path, HEADER, worksheet_rows(), False, "\n")
    done = run(["--lang=en", "--require=all", "--grade-absent", "--moodle-worksheet=" + path] +
               points + ["--"] + folders, status=1)
    # One sentence counts the rows with no folder, those given 0 among them.
    check("Worksheet rows: 2 graded; 1 with no folder, 1 of them given 0 (--grade-absent) and 0 "
          "left as they were; written to " in done.stdout and
          done.stdout.count("Worksheet rows:") == 1, done.stdout)
    with open(graded, encoding="utf-8", newline="") as file:
        back = [dict(zip(HEADER, row)) for row in list(csv.reader(file))[1:]]
    check([(row["Grade"], row["Feedback comments"]) for row in back][2] == ("0", "nothing handed in"),
          back)
    check([row["Grade"] for row in back][:2] == ["10", "6"], back)
    print(f"the Moodle worksheet comes back graded (columns {order[:3]}..., bom {bom})")


# The worksheet's headers in a Moodle set to each language, from Moodle's own language strings
# (assign's recordid, lastmodifiedgrade, maxgrade, submissionteam; core's grade or gradenoun;
# assignfeedback_comments' pluginname). Its importer finds each column by the header in the
# uploader's language, byte for byte, and needs Identifier, Grade and Last modified (grade);
# feedback columns are optional.
LANGUAGES = {
    "pt_BR": ["Identificador", "Nome completo", "Endereço de email", "Status", "Nota",
              "Nota máxima", "Nota pode ser alterada", "Última modificação (envio)",
              "Última modificação (nota)", "Comentários de feedback"],
    "pt_PT": ["Identificador", "Nome completo do utilizador", "E-mail", "Estado", "Avaliação",
              "Nota máxima", "A nota pode ser alterada.", "Última atualização (submissão)",
              "Última atualização (avaliação)", "Comentários de feedback"],
    "es": ["Identificador", "Nombre completo del usuario", "Dirección de correo", "Estado",
           "Calificación", "Calificación máxima", "La calificación puede ser cambiada",
           "Última modificación (entrega)", "Última modificación (calificación)",
           "Comentarios de retroalimentación"],
}


def check_worksheet_languages(work, folders):
    points = ["--points=profile=4,profile-const=2,logic=2,greeting=2", "--scale=10"]
    for language, header in LANGUAGES.items():
        for comments in (True, False):
            kept = header if comments else header[:-1]
            path = os.path.join(work, f"grades-{language}.csv")
            rows = [[f"Participante {row[0].split()[-1]}"] + row[1:len(kept)]
                    for row in worksheet_rows()]
            write_worksheet(path, kept, rows, False, "\n")
            done = run(["--lang=pt", "--require=all", "--moodle-worksheet=" + path] + points +
                       ["--"] + folders, status=1)
            with open(graded_worksheet_name(path), encoding="utf-8", newline="") as file:
                table = list(csv.reader(file))
            check(table[0] == kept, (language, table[0]))
            back = [dict(zip(kept, row)) for row in table[1:]]
            check([row[kept[4]] for row in back] == ["10", "6", ""], (language, back))
            said = "A planilha não tem coluna de comentários, então só as notas"
            check((said in done.stdout) != comments, (language, comments, done.stdout))
            if comments:
                check(back[1][kept[-1]].startswith("profile: erro de apresentação"), back[1])
    print("the worksheet is read in Portuguese (Brazil, Portugal) and Spanish, with comments or not")


def graded_worksheet_name(path):
    return path[:-4] + "-graded.csv"


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.text, self.fetches = "", []

    def handle_starttag(self, tag, attrs):
        if tag in ("script", "img", "link", "iframe") or any(k in ("src", "href") for k, _ in attrs):
            self.fetches.append(tag)

    def handle_data(self, data):
        self.text += data


def check_feedback(work, folders):
    path = os.path.join(work, "feedback.zip")
    result = os.path.join(work, "moodle.json")
    done = run(["--lang=en", "--require=all", "--json=" + result, "--feedback=" + path, "--"] + folders)
    with open(result, encoding="utf-8") as file:
        ids = [folder["participant_id"] for folder in json.load(file)["folders"]]
    check(ids == ["10001", "10002", "10003"], f"participant IDs {ids}")
    if not zip_built:
        check(done.returncode == 2 and "built without libarchive" in done.stderr, done.stderr)
        print("--feedback says this build cannot write a zip")
        return
    check(done.returncode == 1, done.stderr)
    check(f"Feedback pages: 3, one folder a student; written to {path}" in done.stdout, done.stdout)
    with zipfile.ZipFile(path) as archive:
        check(archive.testzip() is None, "a damaged zip")
        names = sorted(archive.namelist())
        check(names == sorted(f"{MOODLE[n]}/first-steps-check.html" for n in ("ana", "bruno", "carla")),
              names)
        for name in names:
            # As the upload parts a folder's name: the full name, the ID, the plugin's type and name.
            parts = name.split("/")[0].split("_", 4)
            check(len(parts) >= 4 and parts[1].isdigit() and parts[2:4] == ["assignsubmission", "file"],
                  parts)
            page = Page()
            page.feed(archive.read(name).decode("utf-8"))
            check(not page.fetches, page.fetches)
            check(parts[0] + ": the programs' verdicts" in page.text, page.text[:200])
        bruno = Page()
        bruno.feed(archive.read(f"{MOODLE['bruno']}/first-steps-check.html").decode("utf-8"))
        check("profile: presentation error: line 1 of the output, column 13" in bruno.text, bruno.text)
        check("A blank is missing at the end of line 1." in bruno.text, bruno.text)
    print("the feedback zip holds a page per student, in the folders Moodle takes back")


def check_classmates_and_groups(work, moodle):
    """A classmate is named to the teacher only; a group's folder, named by the group's ID as
    Moodle names it, is graded in its members' rows by the worksheet's Group column, and its
    page goes to each member. Every name in the zip has its UTF-8 flag."""
    carla = moodle[2]
    duda = os.path.join(work, "Duda Ávila_10004_assignsubmission_file")  # Moodle 4.1 and later
    shutil.copytree(carla, duda)
    group = os.path.join(work, "Grupo Azul_7_assignsubmission_file")
    shutil.copytree(moodle[1], group)
    header = HEADER[:4] + ["Group"] + HEADER[4:]
    rows = [[f"Participant {number}", name, f"{number}@example.com", "Submitted for grading",
             team, "", "10.00", "Yes", "-", "-", ""]
            for number, name, team in ((10003, "Carla Dias", ""), (10004, "Duda Ávila", ""),
                                       (10005, "Eva Souza", "Grupo Azul"),
                                       (10006, "Fábio Cruz", "Grupo Azul"))]
    path = os.path.join(work, "groups.csv")
    write_worksheet(path, header, rows, False, "\n")
    report = os.path.join(work, "groups-report.csv")
    zipped = os.path.join(work, "groups.zip")
    done = run(["--lang=en", "--csv=" + report, "--moodle-worksheet=" + path] +
               (["--feedback=" + zipped] if zip_built else []) + ["--", carla, duda, group],
               status=1)
    check("identical to Duda Ávila's hand-in" in done.stdout, done.stdout)
    with open(report, encoding="utf-8-sig", newline="") as file:
        notes = {row["folder"]: row["note"] for row in csv.DictReader(file)}
    check(notes.get("Carla Dias") == "identical to Duda Ávila's hand-in", notes)
    with open(graded_worksheet_name(path), encoding="utf-8", newline="") as file:
        back = {row["Full name"]: row for row in csv.DictReader(file)}
    for name in ("Carla Dias", "Duda Ávila"):
        comment = back[name]["Feedback comments"]
        check(comment.startswith("profile-const: compilation error") and
              "identical" not in comment and "Duda" not in comment and "Carla" not in comment,
              comment)
    check([back[name]["Grade"] for name in ("Eva Souza", "Fábio Cruz")] == ["3", "3"], back)
    check("Worksheet rows: 4 graded, 0 with no folder" in done.stdout, done.stdout)
    if zip_built:
        with zipfile.ZipFile(zipped) as archive:
            infos = archive.infolist()
            names = sorted(info.filename for info in infos)
            check(all(info.flag_bits & 0x800 for info in infos), "a name without the UTF-8 flag")
            for info in infos:
                check("identical" not in archive.read(info).decode("utf-8"), info.filename)
        check(names == sorted(f"{who}_assignsubmission_file_/first-steps-check.html" for who in
                              ("Carla Dias_10003", "Duda Ávila_10004", "Eva Souza_10005",
                               "Fábio Cruz_10006")), names)
    # Without a Group column, the group's folder has no row, and the screen says why.
    write_worksheet(path, HEADER, [row[:4] + row[5:] for row in rows], False, "\n")
    done = run(["--lang=en", "--moodle-worksheet=" + path, "--", carla, duda, group], status=1)
    check("Folders with no row in the worksheet: Grupo Azul\nIf one is a group's folder: it is "
          "named by the group's ID, and the worksheet finds it only by its Group column" in
          done.stdout, done.stdout)
    print("no classmate in what a learner reads; a group's folder graded in its members' rows")


def check_own_files(work, folders):
    """What a run writes beside the class is never taken for a hand-in when the next run globs it."""
    class_folder = os.path.join(work, "turma")
    os.mkdir(class_folder)
    for folder in folders:
        shutil.copytree(folder, os.path.join(class_folder, os.path.basename(folder)), symlinks=True)
    written = ["result.json", "grades-graded.csv", "feedback.zip"]
    shutil.copy(os.path.join(work, "grades.csv"), class_folder)
    asked = ["--json=result.json", "--moodle-worksheet=grades.csv"]
    asked += ["--feedback=feedback.zip"] if zip_built else []
    for _ in range(2):
        names = sorted(os.listdir(class_folder))
        done = subprocess.run(checker + ["--lang=en", "--require=all"] + asked + ["--"] + names,
                              capture_output=True, text=True, timeout=120, cwd=class_folder)
        check(done.returncode == 1, f"status {done.returncode}: {done.stderr}")
        check(not any(name in done.stderr for name in written), done.stderr)
        with open(os.path.join(class_folder, "result.json"), encoding="utf-8") as file:
            check(len(json.load(file)["folders"]) == 3, "a report taken for a folder")
    print("the files a run writes are not taken for hand-ins the next time")


with tempfile.TemporaryDirectory() as work:
    folders = make_class(work)
    check_json(work, folders)
    check_gradescope(work, folders["bruno"])
    check_classroom(work, folders["bruno"], "en", "presentation error: line 1 of the output, column 13")
    check_classroom(work, folders["bruno"], "pt", "erro de apresentação: linha 1 da saída, coluna 13")
    check_classroom_total(work, folders["bruno"])
    check_required_by_default(work, folders["ana"])
    check_vpl(folders["bruno"])
    for option in ("--vpl", "--classroom", "--gradescope=x.json"):
        refused = run(["--lang=en", option, folders["ana"], folders["bruno"]], status=2)
        check("writes one student's result" in refused.stderr, refused.stderr)
    moodle = []
    for short, long in MOODLE.items():
        os.rename(folders[short], os.path.join(work, long))
        moodle.append(os.path.join(work, long))
    check_worksheet(work, moodle, HEADER, False, "\n")
    reordered = HEADER[9:] + HEADER[4:9] + HEADER[:4]
    check_worksheet(work, moodle, reordered, True, "\r\n")
    check_worksheet_languages(work, moodle)
    check_feedback(work, moodle)
    check_own_files(work, moodle)
    check_classmates_and_groups(work, moodle)
sys.exit(1 if failed else 0)
