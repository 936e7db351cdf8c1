#!/usr/bin/env bash
# A compile ended by the system's trouble, not by its source, is the checker's own failure: a
# compiler killed, one whose driver could not fork, or that ran out of the system's memory, disk
# or quota. Each is said as the checker's (status 2, nothing of a compilation error), kept by no
# cache (the next run compiles again), and without the sentence for the compiler's memory bound.
# A source that says such words itself is a compilation error still, and cached.
#   transient-compile-check.sh SOURCE CHECKER-COMMAND...
set -uo pipefail
source=$1
shift
checker=("$@" --lang=en)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME=$work/cache NO_COLOR=1
failed=0
fail() { echo "FAIL: $*"; failed=1; }
mkdir "$work/class"
cp "$source" "$work/class/greeting.cpp"

# Each case: what the stand-in compiler does, and what the checker must say.
declare -A does=(
    [killed]='kill -9 $$'
    [gcc_killed]='echo "g++: fatal error: Killed signal terminated program cc1plus" >&2; exit 1'
    [clang_killed]='echo "clang++: error: unable to execute command: Killed" >&2; exit 1'
    [quota]='echo "/usr/bin/ld: final link failed: Disk quota exceeded" >&2; exit 1'
    [fork]='echo "g++: fatal error: cannot execute '"'"'cc1plus'"'"': vfork: Resource temporarily unavailable" >&2; exit 1'
    [memory]='echo "cc1plus: out of memory allocating 65536 bytes after a total of 1048576 bytes" >&2; exit 1'
)
declare -A says=(
    [killed]="the compiler was ended from outside \(a kill\)"
    [gcc_killed]="the compiler was ended from outside \(a kill\)"
    [clang_killed]="the compiler was ended from outside \(a kill\)"
    [quota]="cannot make a temporary folder in [^:]*: Disk quota exceeded"
    [fork]="cannot make a process: Resource temporarily unavailable"
    [memory]="cannot make a process: Not enough memory"
)
# A stand-in's line that notes each compile of a source, not its other calls (its --version).
noting() { printf 'for a; do case $a in *.cpp) echo >>"%s.log";; esac; done' "$1"; }
for name in "${!does[@]}"; do
    compiler=$work/$name
    printf '#!/bin/sh\n%s\n%s\n' "$(noting "$compiler")" "${does[$name]}" >"$compiler"
    chmod +x "$compiler"
    for run in 1 2; do
        out=$(CXX=$compiler "${checker[@]}" "$work/class" 2>&1)
        status=$?
        ((status == 2)) || fail "$name, run $run: exit status $status, not 2: $out"
        grep -qE "${says[$name]}" <<<"$out" || fail "$name, run $run: it said: $out"
        grep -qE "compilation error|needed more than" <<<"$out" && fail "$name, run $run: $out"
    done
    calls=$(wc -l <"$compiler.log")
    ((calls == 2)) || fail "$name: $calls compiles in two runs, not 2: one was kept"
done

# In a class, such a failure is its folder's row: the other folders are judged, every report is
# written, and the status is still the checker's.
mkdir -p "$work/two/ana" "$work/two/bob"
cp "$source" "$work/two/ana/greeting.cpp"
{ cat "$source"; echo "// bob's"; } >"$work/two/bob/greeting.cpp"
compiler=$work/quota-for-ana
cat >"$compiler" <<EOF
#!/bin/sh
for a; do
    if [ "\$a" = greeting.cpp ] && ! grep -q "bob's" greeting.cpp; then ${does[quota]}; fi
done
exec $(command -v "${CXX:-c++}") "\$@"
EOF
chmod +x "$compiler"
out=$(cd "$work/two" && CXX=$compiler "${checker[@]}" --no-cache --csv="$work/two.csv" \
    --html="$work/two.html" ana bob 2>&1)
status=$?
((status == 2)) || fail "a class: exit status $status, not 2: $out"
grep -qE "^ana +- +- +- +- +0/0 +greeting not judged, for the checker's own failure" <<<"$out" ||
    fail "a class: ana's row does not say the checker's failure: $out"
grep -qE "^bob +- +- +- +AC +1/1" <<<"$out" || fail "a class: bob was not judged: $out"
grep -q "^1 of 2 folders: all accepted" <<<"$out" || fail "a class: ana counted as accepted: $out"
grep -q "^ana,.*greeting not judged" "$work/two.csv" && grep -q "bob" "$work/two.html" ||
    fail "a class: a report was not written"

# The words in a source's own error are its own: a compilation error, kept.
printf '#error Killed signal terminated program cc1plus\n' >"$work/class/greeting.cpp"
compiler=$work/says
printf '#!/bin/sh\n%s\necho "greeting.cpp:1:2: error: #error Killed signal terminated program cc1plus" >&2\nexit 1\n' \
    "$(noting "$compiler")" >"$compiler"
chmod +x "$compiler"
for run in 1 2; do
    out=$(CXX=$compiler "${checker[@]}" "$work/class" 2>&1)
    status=$?
    ((status == 1)) || fail "its own words, run $run: exit status $status, not 1: $out"
    grep -qE "greeting +compilation error" <<<"$out" || fail "its own words, run $run: $out"
done
calls=$(wc -l <"$compiler.log")
((calls == 1)) || fail "its own words: $calls compiles in two runs, not 1"
exit "$failed"
