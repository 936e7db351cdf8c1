#!/usr/bin/env bash
# The compile cache, as processes see it: through a compiler that notes each source it is given
# and then compiles it, the checker run again compiles nothing and says the same; a damaged entry
# is built again; --no-cache neither reads nor writes it; byte-identical sources in a run are
# compiled once; two checkers at once share it; it keeps to its bound. And the class is judged
# program by program, not folder by folder, and so is a folder judged alone.
#   cache-check.sh PROJECT-SOURCE COMPILER FAULT-SOURCES CHECKER-COMMAND...
set -uo pipefail
source=$1 compiler=$2 faults=$3
shift 3
checker=("$@" --lang=en)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME=$work/cache NO_COLOR=1
cache=$XDG_CACHE_HOME/first-steps-check
failed=0
fail() { echo "FAIL: $*"; failed=1; }

log=$work/compiled
cat >"$work/c++" <<EOF
#!/bin/sh
for a; do case \$a in *.cpp) echo "\$a" >>"$log";; esac; done
exec "$compiler" "\$@"
EOF
chmod +x "$work/c++"
export CXX=$work/c++
: >"$log"
compiles() { wc -l <"$log" | tr -d ' '; }

# A learner's folder of the four sources, each with a comment of its own: no two alike.
fill() {
    mkdir -p "$1"
    for program in profile profile-const logic greeting; do
        { cat "$source/$program/$program.cpp"; echo "// $2"; } >"$1/$program.cpp"
    done
}
fill "$work/class/ana" ana
mkdir "$work/class/iris"
cp "$faults/does_not_compile.cpp" "$work/class/iris/profile-const.cpp"

# Runs the checker on the class; its output and status in $out, and the compiles it made.
judge() {
    local before
    before=$(compiles)
    out=$("${checker[@]}" "$@" 2>&1; echo "status $?")
    made=$(($(compiles) - before))
}
listing() { (cd "$cache" && find . -type f -exec cksum {} + | sort); }

judge "$work/class/ana" "$work/class/iris"
first=$out
((made == 5)) || fail "first run: $made compiles, not 5"
[[ $first == *"profile-const  compilation error"* || $first == *"CE"* ]] ||
    fail "first run: no compilation error: $first"
judge "$work/class/ana" "$work/class/iris"
((made == 0)) || fail "run again: $made compiles, not 0"
[[ $out == "$first" ]] || fail "run again: it says otherwise:"$'\n'"$out"$'\n'"first:"$'\n'"$first"
judge "$work/class/iris"
[[ $out == *"said:"*"profile-const.cpp:"*"error:"* ]] ||
    fail "a kept compilation error lost the compiler's text: $out"

# Nothing in it may be run where it is, nor read by another user.
[[ -z $(find "$cache" -type f -perm /111) ]] || fail "an executable file in the cache"
[[ $(stat -c %a "$cache") == 700 ]] || fail "the cache is $(stat -c %a "$cache"), not 700"

# A watch started on a folder judged before compiles nothing.
"${checker[@]}" --watch "$work/class/ana" >"$work/watch.out" 2>&1 &
watcher=$!
for ((i = 0; i < 600; ++i)); do
    grep -q "of 4 accepted" "$work/watch.out" && break
    sleep 0.1
done
kill -INT "$watcher"
wait "$watcher"
grep -q "4 of 4 accepted" "$work/watch.out" || fail "the watch: $(cat "$work/watch.out")"
[[ $(compiles) == 5 ]] || fail "the watch compiled $(($(compiles) - 5))"

# Damage: one entry cut short, one with a byte changed. Each is built again, and kept sound.
mapfile -t entries < <(find "$cache" -maxdepth 1 -type f | sort)
((${#entries[@]} == 5)) || fail "${#entries[@]} entries, not 5"
truncate -s 100 "${entries[0]}"
size=$(stat -c %s "${entries[1]}")
printf 'X' | dd of="${entries[1]}" bs=1 seek=$((size / 2)) conv=notrunc status=none
judge "$work/class/ana" "$work/class/iris"
((made == 2)) || fail "damaged entries: $made compiles, not 2"
[[ $out == "$first" ]] || fail "damaged entries: it says otherwise:"$'\n'"$out"
judge "$work/class/ana" "$work/class/iris"
((made == 0)) || fail "after damage: $made compiles, not 0"

# --no-cache compiles all, and leaves the cache as it was.
before=$(listing)
judge --no-cache "$work/class/ana" "$work/class/iris"
((made == 5)) || fail "--no-cache: $made compiles, not 5"
[[ $out == "$first" ]] || fail "--no-cache: it says otherwise:"$'\n'"$out"
[[ $(listing) == "$before" ]] || fail "--no-cache changed the cache"

# The same bytes in three folders, judged at once: compiled once.
for name in bruno carla davi; do
    mkdir -p "$work/same/$name"
    cp "$work/class/ana"/*.cpp "$work/same/$name/"
done
judge --no-cache -j 3 "$work/same"/*
((made == 4)) || fail "three folders of the same sources: $made compiles, not 4"
[[ $out == *"3 of 3 folders: all accepted"* ]] || fail "three folders of the same sources: $out"

# Two checkers at once on an empty cache: both judge the class; the cache is whole afterwards.
rm -rf "$cache"
for n in 1 2 3 4 5 6; do fill "$work/many/learner-$n" "learner $n"; done
"${checker[@]}" -j 2 "$work/many"/* >"$work/one.out" 2>&1 &
one=$!
"${checker[@]}" -j 2 "$work/many"/* >"$work/two.out" 2>&1 &
two=$!
wait "$one" || fail "the first of two checkers at once: status $?"
wait "$two" || fail "the second of two checkers at once: status $?"
cmp -s "$work/one.out" "$work/two.out" || fail "two checkers at once said different things"
grep -q "6 of 6 folders: all accepted" "$work/one.out" || fail "two at once: $(cat "$work/one.out")"
[[ -z $(find "$cache" -name '.new-*') ]] || fail "a temporary entry is left in the cache"
judge "$work/many"/*
((made == 0)) || fail "after two checkers at once: $made compiles, not 0"

# The bound: programs of 400 KiB each, in a cache of 1 MiB, which holds two; the latest used
# are kept.
rm -rf "$cache"
mkdir "$work/big" "$work/last"
for program in profile profile-const logic greeting; do
    { cat "$source/$program/$program.cpp"; echo "char ballast[400000] = {1};"; } \
        >"$work/big/$program.cpp"
done
cp "$work/big/greeting.cpp" "$work/last/"
export FIRST_STEPS_CHECK_CACHE_MIB=1
judge -j 1 "$work/big"
held=$(find "$cache" -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }')
((held > 800000 && held <= 1048576)) || fail "the cache holds $held bytes, bound to 1 MiB"
judge "$work/last"
((made == 0)) || fail "the program kept last was compiled again"
unset FIRST_STEPS_CHECK_CACHE_MIB

# The class scheduled by program: with -j 4, a folder's four compiles run at once, in a class
# and in a folder judged alone. Each waits (30 s at most) until all four have started.
started=$work/started met=$work/met
cat >"$work/gathering-c++" <<EOF
#!/bin/sh
case "\$*" in *.cpp*) ;; *) exec "$compiler" "\$@";; esac
echo >>"$started"
i=0
while [ "\$(wc -l <"$started")" -lt 4 ] && [ \$i -lt 300 ]; do sleep 0.1; i=\$((i + 1)); done
[ "\$(wc -l <"$started")" -lt 4 ] || echo >>"$met"
exec "$compiler" "\$@"
EOF
chmod +x "$work/gathering-c++"
: >"$started"
: >"$met"
CXX=$work/gathering-c++ judge --no-cache -j 4 "$work/class/ana" "$work/class/iris"
[[ $(wc -l <"$started") == 5 && $(wc -l <"$met") == 5 ]] ||
    fail "a folder's four compiles did not run at once: $(wc -l <"$met") of $(wc -l <"$started")"
[[ $out == *"ana "*"iris "* ]] || fail "the class lost its order: $out"
: >"$started"
: >"$met"
CXX=$work/gathering-c++ judge --no-cache -j 4 "$work/class/ana"
[[ $(wc -l <"$started") == 4 && $(wc -l <"$met") == 4 ]] ||
    fail "one folder's four compiles did not run at once: $(wc -l <"$met") of $(wc -l <"$started")"
[[ $out == *"greeting       accepted"*"status 0" ]] || fail "the folder judged alone: $out"

exit $failed
