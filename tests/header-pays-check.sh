#!/usr/bin/env bash
# A standard header is precompiled only where it pays, and then used in the compiler's sandbox:
# a learner's folder of four sources, with one job or several, makes none (four compiles cost
# less than making it); a class of many makes it, and a compile after it uses it, as GCC itself
# tells (-H marks a precompiled header it reads with "!") through a stand-in compiler whose
# words the report shows. For a checker started as root that compile runs as another user, who
# cannot read root's cache.
#   header-pays-check.sh COMPILER CHECKER-COMMAND...
set -uo pipefail
compiler=$1
shift
checker=("$@" --lang=en)
"$compiler" --version 2>/dev/null | grep -q "Free Software Foundation" ||
    { echo "SKIP: precompiled headers are GCC's only"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME=$work/cache NO_COLOR=1
headers=$XDG_CACHE_HOME/first-steps-check/headers
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# Given a header's folder, it says on its standard error whether GCC reads the form there.
cat >"$work/c++" <<EOF
#!/bin/sh
case "\$*" in
"-I "* | *" -I "*)
    if "$compiler" "\$@" -fsyntax-only -H 2>&1 | grep -q '^! .*\.gch'; then
        echo "precompiled header: used" >&2
    else
        echo "precompiled header: not used" >&2
    fi;;
esac
exec "$compiler" "\$@"
EOF
chmod +x "$work/c++"
export CXX=$work/c++

# A folder of the four programs written with <iostream>, each source unlike any other's.
fill() {
    mkdir -p "$1"
    for program in profile profile-const logic greeting; do
        printf '#include <iostream>\nint main() { std::cout << "Hello World"; }\n// %s\n' \
            "$1/$program" >"$1/$program.cpp"
    done
}
made() { find "$headers" -name '*.gch' 2>/dev/null | wc -l | tr -d ' '; }

for jobs in 1 4; do
    rm -rf "$XDG_CACHE_HOME"
    fill "$work/alone-$jobs"
    "${checker[@]}" -j "$jobs" "$work/alone-$jobs" >/dev/null 2>&1
    (($(made) == 0)) || fail "one folder of four sources, -j $jobs: a header was made"
done

rm -rf "$XDG_CACHE_HOME"
for learner in ana bia caio davi; do
    fill "$work/class/$learner"
done
out=$("${checker[@]}" -j 2 "$work/class"/* 2>&1)
(($(made) == 1)) || fail "a class of 16 sources made $(made) headers, not 1: $out"
# A later compile (its program wrong, so that the report shows what the compiler said).
mkdir "$work/later"
printf '#include <iostream>\nint main() { std::cout << "Hello"; }\n' >"$work/later/greeting.cpp"
out=$("${checker[@]}" "$work/later" 2>&1)
[[ $out == *"precompiled header: used"* ]] || fail "the compile after the class: $out"
exit $failed
