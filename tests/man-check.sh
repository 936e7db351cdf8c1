#!/usr/bin/env bash
# Checks one program's manual page: man and mandoc find nothing to warn of, and the output it
# shows is the one in the output tests' table, so that the page cannot drift from its program.
# Without NAME and RUNNER, only the warnings are checked.
#   man-check.sh PAGE [NAME RUNNER]
set -euo pipefail
page=$1 name=${2:-} runner=${3:-}
status=0
fail() { echo "FAIL: $page: $*"; status=1; }

if command -v mandoc >/dev/null; then
    lint=$(mandoc -Tlint -W warning "$page" 2>&1) || fail "mandoc -Tlint: $lint"
else
    echo "no mandoc: its lint is left out"
fi
if command -v man >/dev/null; then
    warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) || true
    [[ -z $warnings ]] || fail "man --warnings: $warnings"
else
    echo "no man: its warnings are left out"
fi

[[ -n $runner ]] || exit $status
# The first literal display, as it reads once its escapes are undone.
shown=$(sed -n '/^\.Bd -literal/,/^\.Ed/{/^\./d;s/\\ / /g;s/\\e/\\/g;p}' "$page"; echo .)
shown=${shown%.}
expected=$("$runner" --expected="$name"; echo .)
expected=${expected%.}
if [[ $expected == *$'\n' ]]; then
    [[ $shown == "$expected" ]] || fail "shows"$'\n'"$shown"$'\n'"instead of"$'\n'"$expected"
else
    [[ $shown == "$expected"$'\n' ]] || fail "shows"$'\n'"$shown"$'\n'"instead of"$'\n'"$expected"
    grep -q 'no line end' "$page" || fail "does not say that the last line has no line end"
fi
exit $status
