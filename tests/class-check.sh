#!/usr/bin/env bash
# A class at once: the table of verdicts, --brief, and the JUnit report read back by a real XML
# parser (Python's).
#   class-check.sh CHECKER-COMMAND PYTHON GOOD WRONG-PROFILE WRONG-LOGIC
# The checker's command is one argument, its words parted by ';' (a CMake list), and its line
# ends may be CR LF (on Windows).
set -uo pipefail
IFS=';' read -ra checker <<<"$1"
python=$2 good=$3 profile=$4 logic=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

table="folder profile profile-const logic greeting
$good AC AC AC AC
$profile PE - - -
$logic - - WA -"

"${checker[@]}" --lang=en -j 2 --junit="$work/report.xml" "$good" "$profile" "$logic" >"$work/raw"
status=$?
tr -d '\r' <"$work/raw" >"$work/out"
cat "$work/out"
((status == 1)) || fail "exit status $status, not 1"
[[ $(head -n 4 "$work/out" | awk '{ $1 = $1; print }') == "$table" ]] || fail "not the table:"$'\n'"$table"
grep -qx "== $profile" "$work/out" || fail "no details for $profile"
grep -q "== $good" "$work/out" && fail "details for $good, which is all accepted"

brief=$("${checker[@]}" --lang=en --brief "$good" "$profile" "$logic" | tr -d '\r' | awk '{ $1 = $1; print }')
[[ $brief == "$table" ]] || fail "--brief printed more than the table:"$'\n'"$brief"

"$python" - "$work/report.xml" "$good" "$profile" "$logic" <<'PYTHON' || failed=1
import re
import sys
import xml.etree.ElementTree as ET

report, good, profile, logic = sys.argv[1:]
root = ET.parse(report).getroot()
assert root.tag == "testsuites", root.tag
assert (root.get("tests"), root.get("failures"), root.get("skipped")) == ("12", "2", "6"), root.attrib
suites = {suite.get("name"): suite for suite in root.findall("testsuite")}
assert list(suites) == [good, profile, logic], list(suites)
for name, suite in suites.items():
    assert [case.get("name") for case in suite] == ["profile", "profile-const", "logic", "greeting"]
    assert all(case.get("classname") == name for case in suite)
assert all(len(case) == 0 for case in suites[good]), "a failure where all are accepted"
failure = suites[profile].find("testcase[@name='profile']/failure")
assert failure.get("type") == "PE", failure.attrib
assert failure.get("message") == "presentation error: line 1, column 13", failure.get("message")
assert re.search(r"expected: Hello\u00b7World!\u00b7(\\r)?\\n", failure.text), failure.text
assert suites[profile].find("testcase[@name='logic']/skipped") is not None
assert suites[logic].find("testcase[@name='logic']/failure").get("type") == "WA"
print("the JUnit report reads back as expected")
PYTHON
exit $failed
