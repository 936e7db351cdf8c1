#!/usr/bin/env bash
# The checker's cost: the wall time to judge a class of FOLDERS folders, each holding the four
# built programs, with -j 2, with its sandbox and without, beside the floor under it (the same
# runs as plain spawns, a pipe and waitpid, on two threads), with its reports, and a class of
# the four sources; its peak memory there and while it judges a program that writes without end;
# and the watch's idle CPU and the time from a save to its new round. Then the compile cache: a
# class of the four sources written with <iostream>, each source unlike every other (a comment),
# judged with the cache empty, again with nothing changed, and again after one folder changed,
# beside the plain loop of the same compiles two at a time; and a watch started on a folder
# judged before. Prints Markdown tables. For the figures of a small machine, pin it to two cores:
#   taskset -c 0,1 bench/checker.sh [FOLDERS] [RUNS]    defaults: 30 folders, the best of 5 runs
# Needs GNU time and bc (apt-get install time bc).
set -euo pipefail
cd "$(dirname "$0")/.."
folders=${1:-30} runs=${2:-5}
command -v /usr/bin/time >/dev/null || { echo "needs GNU time (apt-get install time)" >&2; exit 1; }
cmake --preset release >/dev/null && cmake --build --preset release >/dev/null
bin=build/release/bin
checker=$bin/first-steps-check
writer=build/release/tests/faults/endless_writer

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME=$work/cache # never the user's own
for ((i = 1; i <= folders; ++i)); do
    mkdir "$work/learner-$i" "$work/source-$i"
    cp "$bin"/{profile,profile-const,logic,greeting} "$work/learner-$i/"
    cp {profile,profile-const,logic,greeting}/*.cpp "$work/source-$i/"
done
c++ -O2 -std=c++17 -pthread -o "$work/spawn_floor" bench/spawn_floor.cpp
# The checker runs each program 8 times: the 6 ways it starts one, and the 2 lost writes.
floor_runs=8

# Seconds for one run of the command, the best of RUNS.
best() {
    for ((i = 0; i < runs; ++i)); do
        start=$EPOCHREALTIME
        "$@" >/dev/null || true
        echo "$EPOCHREALTIME - $start" | bc
    done | sort -n | head -n 1 | xargs printf '%.3f'
}
# Peak resident memory in KiB, the largest of RUNS.
peak() {
    for ((i = 0; i < runs; ++i)); do
        /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1
    done | sort -n | tail -n 1
}

class=$(best "$checker" -j 2 --brief "$work"/learner-*)
floor=$(best "$work/spawn_floor" 2 "$floor_runs" "$work"/learner-*/*)
echo "| what | wall time, s | peak memory, KiB |"
echo "|---|---:|---:|"
echo "| $folders folders of the four programs, \`-j 2\` | $class ($(printf '%.2f' "$(echo "scale=3; $class / $floor" | bc)") × the floor) | $(peak "$checker" -j 2 --brief "$work"/learner-*) |"
unwalled=$(best "$checker" -j 2 --brief --sandbox=off "$work"/learner-*)
echo "| the same without the sandbox (\`--sandbox=off\`) | $unwalled ($(printf '%.2f' "$(echo "scale=3; $unwalled / $floor" | bc)") × the floor) | $(peak "$checker" -j 2 --brief --sandbox=off "$work"/learner-*) |"
echo "| the floor: the same $((folders * 4 * floor_runs)) runs as plain spawns, on 2 threads | $floor | |"
reports=(--junit="$work/class.xml" --csv="$work/class.csv" --html="$work/class.html")
echo "| the same, writing the JUnit, CSV and HTML reports too | $(best "$checker" -j 2 --brief "${reports[@]}" "$work"/learner-*) | $(peak "$checker" -j 2 --brief "${reports[@]}" "$work"/learner-*) |"
echo "| the same, one folder at a time (\`-j 1\`) | $(best "$checker" -j 1 --brief "$work"/learner-*) | $(peak "$checker" -j 1 --brief "$work"/learner-*) |"
# Compiles take long: the best of two runs.
runs=$((runs < 2 ? runs : 2))
echo "| $folders folders of the four sources ($((folders * 4)) compiles, \`--no-cache\`), \`-j 2\` | $(best "$checker" --no-cache -j 2 --brief "$work"/source-*) | $(peak "$checker" --no-cache -j 2 --brief "$work"/source-*) |"
echo "| a greeting that writes without end | $(best "$checker" "$writer") | $(peak "$checker" "$writer") |"

# The watch: its CPU over 10 idle seconds, and the time from a save of a built program (by
# rename, as editors do) to the round on its output.
watched=$work/watched
mkdir "$watched"
cp "$bin"/{profile,profile-const,logic,greeting} "$watched/"
"$checker" --watch "$watched" >"$work/watch.out" 2>&1 &
watcher=$!
rounds() { grep -c -- '-----' "$work/watch.out" || true; }
until grep -q "4 of 4\|4 de 4" "$work/watch.out"; do sleep 0.05; done
ticks() { awk '{ print $14 + $15 }' "/proc/$watcher/stat"; }
before=$(ticks)
sleep 10
idle=$(echo "scale=2; ($(ticks) - $before) * 100 / $(getconf CLK_TCK) / 10" | bc)
fastest=
for ((i = 0; i < 5; ++i)); do
    seen=$(rounds)
    cp "$bin/greeting" "$watched/.greeting.part"
    start=$EPOCHREALTIME
    mv "$watched/.greeting.part" "$watched/greeting"
    until (($(rounds) > seen)); do sleep 0.005; done
    took=$(echo "$EPOCHREALTIME - $start" | bc)
    [[ -z $fastest ]] || (($(echo "$took < $fastest" | bc))) && fastest=$took
    sleep 0.3
done
kill -INT "$watcher"
wait "$watcher" || true
echo
echo "| the watch | |"
echo "|---|---:|"
echo "| CPU while idle, over 10 s | $(printf '%.2f' "$idle") % of one core |"
echo "| from saving a built program to its new round, the best of 5 | $(printf '%.3f' "$fastest") s |"

# The compile cache, on sources written with <iostream>, each unlike every other.
for ((i = 1; i <= folders; ++i)); do
    mkdir "$work/stream-$i"
    for program in profile profile-const logic greeting; do
        { echo "#include <iostream>"; cat "$program/$program.cpp"; echo "// learner $i"; } \
            >"$work/stream-$i/$program.cpp"
    done
done
compiler=$(command -v "${CXX:-c++}")
# The floor: the same compiles as a plain loop, two at a time, each into a folder of its own.
compile_floor() {
    rm -rf "$work/floor" && mkdir "$work/floor"
    for source in "$work"/stream-*/*.cpp; do echo "$source"; done |
        xargs -P 2 -I{} sh -c 'out="$2/$(echo "$1" | tr / _)"; "$0" -std=c++17 -Wall -Wextra -o "$out" "$1"' \
            "$compiler" {} "$work/floor"
}
empty_cache() { rm -rf "$XDG_CACHE_HOME"; }
first_run() { empty_cache && "$checker" -j 2 --brief "$work"/stream-*; }
changed_run() {
    for program in profile profile-const logic greeting; do
        echo "// changed $EPOCHREALTIME" >>"$work/stream-1/$program.cpp"
    done
    "$checker" -j 2 --brief "$work"/stream-*
}
compile_floor_time=$(best compile_floor)
first=$(best first_run)
"$checker" -j 2 --brief "$work"/stream-* >/dev/null
again=$(runs=5 best "$checker" -j 2 --brief "$work"/stream-*)
changed=$(best changed_run)
ratio() { printf '%.2f' "$(echo "scale=3; $1 / $2" | bc)"; }
# A watch started on a folder judged before: the compiles it makes, and the time to its first
# round.
counter=$work/counting-c++
printf '#!/bin/sh\ncase "$*" in *.cpp*) echo >>"%s";; esac\nexec "%s" "$@"\n' "$work/calls" "$compiler" >"$counter"
chmod +x "$counter"
: >"$work/calls"
CXX=$counter "$checker" --brief "$work/stream-2" >/dev/null || true
calls_before=$(wc -l <"$work/calls")
start=$EPOCHREALTIME
CXX=$counter "$checker" --watch "$work/stream-2" >"$work/watch2.out" 2>&1 &
watcher=$!
until grep -qs "of 4 accepted\|de 4 aceitos" "$work/watch2.out"; do sleep 0.005; done
watch_first=$(echo "$EPOCHREALTIME - $start" | bc)
kill -INT "$watcher"
wait "$watcher" || true
watch_calls=$(($(wc -l <"$work/calls") - calls_before))
held=$(du -sk "$XDG_CACHE_HOME/first-steps-check" | cut -f 1)
echo
echo "| the compile cache: $folders folders of the four sources with \`<iostream>\`, \`-j 2\` | wall time, s |"
echo "|---|---:|"
echo "| the floor: the same $((folders * 4)) compiles as a plain loop, two at a time | $compile_floor_time |"
echo "| first run, the cache empty | $first ($(ratio "$first" "$compile_floor_time") × the compile floor) |"
echo "| again, nothing changed | $again ($(ratio "$again" "$class") × the built class, $class) |"
echo "| again, one folder's four sources changed | $changed |"
echo "| a watch started on a folder judged before: to its first round | $(printf '%.3f' "$watch_first") ($watch_calls compiles) |"
echo "| the cache afterwards | $((held / 1024)) MiB |"
