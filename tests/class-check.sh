#!/usr/bin/env bash
# A class at once, as a teacher hands it in: twelve folders that hold every kind of hand-in,
# judged once with --require=all, and the table, the sums, the status and each report read back
# by a real parser (Python's csv and XML; the page by html.parser, and in Chromium when there).
#   class-check.sh CHECKER-COMMAND PYTHON PROJECT-SOURCE BUILT-PROGRAMS FAULTS [CHROMIUM]
# The checker's command is one argument, its words parted by ';' (a CMake list), and its line
# ends may be CR LF (on Windows).
set -uo pipefail
export LC_ALL=C # the folders in byte order, whatever the locale
IFS=';' read -ra checker <<<"$1"
python=$2 source=$3 bin=$4 faults=$5 chromium=${6:-}
work=$(mktemp -d)
XDG_CACHE_HOME=$(mktemp -d) # a compile cache of its own, never the user's
export XDG_CACHE_HOME
trap 'rm -rf "$work" "$XDG_CACHE_HOME"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
exe=
[[ -e $bin/profile.exe ]] && exe=.exe

# The class, in the order a shell's glob gives it.
class=$work/class
odd='<b>joão & "x"'
# A name that a spreadsheet would take for a formula.
formula='=x'
mkdir -p "$class"/{ana,bruno,carla,davi,elisa,fabio,gabi,heitor,iris,kaua/entrega} "$class/$odd" \
    "$class/$formula"
for program in profile profile-const logic greeting; do
    cp "$source/$program/$program.cpp" "$class/ana/"
    for folder in bruno gabi heitor "$odd" "$formula"; do cp "$bin/$program$exe" "$class/$folder/"; done
    [[ $program == logic ]] || cp "$source/$program/$program.cpp" "$class/fabio/"
    [[ $program == profile-const ]] || cp "$source/$program/$program.cpp" "$class/iris/"
done
cp "$source/profile/profile.cpp" "$class/davi/profile.c"
cp "$source/logic/logic.cpp" "$class/davi/logic.c"
cp "$source/profile/profile.cpp" "$class/elisa/Profile.cpp"
cp "$source/greeting/greeting.cpp" "$class/elisa/"
cp "$source/profile/profile.cpp" "$class/kaua/entrega/"
cp "$faults/endless_loop/logic$exe" "$class/gabi/"
cp "$faults/missing_blank/profile$exe" "$class/heitor/"
cp "$faults/does_not_compile/profile-const.cpp" "$class/iris/"

built="built programs only, no source"
table="folder profile profile-const logic greeting accepted
$odd AC AC AC AC 4/4 $built
$formula AC AC AC AC 4/4 $built
ana AC AC AC AC 4/4
bruno AC AC AC AC 4/4 $built
carla MISS MISS MISS MISS 0/4 nothing handed in
davi MISS MISS MISS MISS 0/4 no file named after the four programs; found: logic.c, profile.c
elisa MISS MISS MISS AC 1/4
fabio AC AC MISS AC 3/4
gabi AC AC TLE AC 3/4 $built
heitor PE AC AC AC 3/4 $built
iris AC CE AC AC 3/4
kaua AC MISS MISS MISS 1/4 judged in entrega, the one folder inside

4 of 12 folders: all accepted
profile accepted in 8 of 12 folders
profile-const accepted in 7 of 12 folders
logic accepted in 6 of 12 folders
greeting accepted in 9 of 12 folders"

cd "$class" || exit 1
"${checker[@]}" --lang=en -j 4 --time-limit=1 --require=all --junit="$work/report.xml" \
    --csv="$work/report.csv" --html="$work/report.html" -- * >"$work/raw"
status=$?
tr -d '\r' <"$work/raw" >"$work/out"
cat "$work/out"
((status == 1)) || fail "exit status $status, not 1"
[[ $(head -n 19 "$work/out" | awk '{ $1 = $1; print }') == "$table" ]] || fail "not the table:"$'\n'"$table"
grep -qx "== heitor" "$work/out" || fail "no details for heitor"
grep -q "== ana" "$work/out" && fail "details for ana, which is all accepted"
grep -qx "profile: missing" "$work/out" || fail "no line for elisa's missing profile"
grep -qx "  The file is named Profile.cpp: rename it profile.cpp, in small letters." "$work/out" ||
    fail "elisa's Profile.cpp is not named"
# The notes that every folder would repeat stand once, at the end.
(($(grep -c "is a blank" "$work/out") == 1)) || fail "the legend is not said exactly once"
(($(grep -c "^Note: in 1 of the folders, programs do not check that their text was really written" "$work/out") == 1)) ||
    fail "the lost-write note is not said exactly once"

brief=$("${checker[@]}" --lang=en --brief -j 4 --time-limit=1 --require=all -- * | tr -d '\r' | awk '{ $1 = $1; print }')
[[ $brief == "$table" ]] || fail "--brief printed more than the table and its sums:"$'\n'"$brief"

# Without --require a missing program is not there, and does not count; a folder that holds
# none of the four still does.
loose=$("${checker[@]}" --lang=en --brief -j 4 fabio carla | tr -d '\r' | awk '{ $1 = $1; print }')
[[ $loose == *"fabio AC AC - AC 3/3"*"carla MISS MISS MISS MISS 0/4 nothing handed in"* ]] ||
    fail "without --require:"$'\n'"$loose"

"$python" - "$work" "$odd" "$formula" <<'PYTHON' || failed=1
import csv
import html.parser
import re
import sys
import xml.etree.ElementTree as ET

work, odd, formula = sys.argv[1:]
rows = {}
with open(f"{work}/report.csv", newline="", encoding="utf-8-sig") as file:
    reader = csv.DictReader(file)
    assert reader.fieldnames == ["folder", "profile", "profile-const", "logic", "greeting",
                                 "accepted", "out of", "note"], reader.fieldnames
    rows = {row["folder"]: row for row in reader}
assert len(rows) == 12, list(rows)
assert rows[odd]["profile"] == "AC" and rows[odd]["accepted"] == "4", rows[odd]
# A cell that starts as a formula would gets a ' before it: the folder's name, and any other.
assert formula not in rows and rows["'" + formula]["accepted"] == "4", list(rows)
assert all(not value or value[0] not in "=+-@" for row in rows.values() for value in row.values()), rows
assert [rows["gabi"][p] for p in ("profile", "logic")] == ["AC", "TLE"], rows["gabi"]
assert (rows["elisa"]["accepted"], rows["elisa"]["out of"]) == ("1", "4"), rows["elisa"]
assert rows["carla"]["note"] == "nothing handed in", rows["carla"]
print("the CSV report reads back as expected")

root = ET.parse(f"{work}/report.xml").getroot()
assert (root.get("tests"), root.get("failures"), root.get("skipped")) == ("48", "18", "0"), root.attrib
suites = {suite.get("name"): suite for suite in root.findall("testsuite")}
assert odd in suites and formula in suites and len(suites) == 12, list(suites)
for name, suite in suites.items():
    assert [case.get("name") for case in suite] == ["profile", "profile-const", "logic", "greeting"]
    assert all(float(case.get("time")) >= 0 for case in suite), name
assert float(suites["gabi"].find("testcase[@name='logic']").get("time")) >= 0.9
assert suites["fabio"].find("testcase[@name='logic']/failure").get("type") == "MISS"
failure = suites["heitor"].find("testcase[@name='profile']/failure")
assert failure.get("type") == "PE", failure.attrib
assert failure.get("message") == "presentation error: line 1 of the output, column 13", failure.get("message")
assert "expected: Hello\u00b7World!\u00b7" in failure.text, failure.text
print("the JUnit report reads back as expected")

# The page: a cell per folder and program with its code, and the learners' text as text.
class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.rows, self.fetches = {}, []
        self.name = self.cell = self.current = None
        self.in_remark = False

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        # Its one script is inline: nothing the page shows is fetched. A link to a place on the
        # page itself (#folder-1) fetches nothing.
        fetched = "href" in attrs and not (attrs["href"] or "").startswith("#")
        if tag in ("img", "link", "iframe", "object", "embed") or "src" in attrs or fetched:
            self.fetches.append(tag)
        if tag == "th" and attrs.get("scope") == "row":
            self.name = ""
        elif tag == "small":
            self.in_remark = True
        elif tag == "td" and "v" in (attrs.get("class") or "").split():
            self.cell = ""

    def handle_endtag(self, tag):
        if tag == "small":
            self.in_remark = False
        elif tag == "th" and self.name is not None:
            self.current, self.name = self.name, None
            self.rows[self.current] = []
        elif tag == "td" and self.cell is not None:
            self.rows[self.current].append(self.cell)
            self.cell = None

    def handle_data(self, data):
        if self.name is not None and not self.in_remark:
            self.name += data
        if self.cell is not None:
            self.cell += data

page = Page()
page.feed(open(f"{work}/report.html", encoding="utf-8").read())
assert not page.fetches, page.fetches
assert len(page.rows) == 12, list(page.rows)
assert page.rows[odd] == ["AC"] * 4, page.rows
assert page.rows[formula] == ["AC"] * 4, page.rows
assert page.rows["gabi"] == ["AC", "AC", "TLE", "AC"], page.rows["gabi"]
assert page.rows["carla"] == ["MISS"] * 4, page.rows["carla"]
# Each code's colours: dark text on a light ground, above WCAG AA's 4.5:1.
def luminance(colour):
    channels = [int(colour[i:i + 2], 16) / 255 for i in (1, 3, 5)]
    linear = [c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4 for c in channels]
    return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]

page_text = open(f"{work}/report.html", encoding="utf-8").read()
rules = re.findall(r"((?:\.[A-Z]+,? ?)+) \{ background: (#[0-9a-f]{6}); color: (#[0-9a-f]{6});", page_text)
assert {"AC", "PE", "WA", "RE", "MLE", "TLE", "OLE", "CE", "MISS"} <= {
    code.strip(" .,") for selectors, _, _ in rules for code in selectors.split(",")}, rules
for selectors, ground, text in rules:
    light, dark = sorted((luminance(ground), luminance(text)), reverse=True)
    assert (light + 0.05) / (dark + 0.05) >= 4.5, selectors
print("the HTML page reads back as expected")
PYTHON

if [[ -n $chromium ]]; then
    # A real browser, with every address it could reach mapped to nothing.
    browse() {
        "$chromium" --headless --no-sandbox --disable-gpu --no-first-run --disable-extensions \
            --host-resolver-rules="MAP * ~NOTFOUND" --user-data-dir="$work/profile" "$@" \
            "file://$work/report.html" 2>/dev/null
    }
    browse --dump-dom >"$work/dom.html" || fail "Chromium could not load the page"
    browse --screenshot="$work/page.png" --window-size=1000,900 >/dev/null ||
        fail "Chromium took no screenshot"
    "$python" - "$work/dom.html" "$work/page.png" "$odd" <<'PYTHON' || failed=1
import re
import struct
import sys
import zlib

dom, png, odd = sys.argv[1:]
text = open(dom, encoding="utf-8").read()
cells = re.findall(r'<td class="v (\w+)"[^>]*>(\w+|-)</td>', text)
assert len(cells) == 48, len(cells)
assert all(kind == shown for kind, shown in cells), cells
assert "&lt;b&gt;joão &amp; \"x\"" in text or "&lt;b&gt;joão &amp; &quot;x&quot;" in text, "the odd name"
assert "<b>joão" not in text, "the folder's name became markup"

data = open(png, "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
width, height, depth, colour = struct.unpack(">IIBB", data[16:26])
idat, at = b"", 8
while at < len(data):
    size, kind = struct.unpack(">I4s", data[at:at + 8])
    if kind == b"IDAT":
        idat += data[at + 8:at + 8 + size]
    at += 12 + size
pixels = zlib.decompress(idat)
assert len(set(pixels[: width * 4 * 400])) > 8, "the screenshot is blank"
print(f"Chromium shows the page: {len(cells)} cells, a {width}x{height} screenshot")
PYTHON
fi
exit $failed
