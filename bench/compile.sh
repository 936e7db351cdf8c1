#!/usr/bin/env bash
# The compiles' cost with the cache empty, beside the compiler's own: a first run of FOLDERS
# folders of the four sources written with <iostream>, each source unlike every other (a
# comment), with -j 2 on two cores, beside the compile floor (the same compiles as a plain loop,
# two at a time on the same cores) and the least they can cost (the same with the header
# precompiled first); and one folder of four <bits/stdc++.h> sources on four cores, beside one
# compile of one of them. Started as root, it measures as root (whose compiler runs as user
# 65534) and as an unprivileged user (BENCH_UID, else 4242, through setpriv). Prints Markdown.
#   bench/compile.sh [FOLDERS] [RUNS]    defaults: 30 folders, the best of 3 runs
# CHECKER names another checker to measure (one built before a change); TWO_CORES and FOUR_CORES
# the cores to pin to (taskset's lists; defaults 0,1 and 0-3).
set -euo pipefail
cd "$(dirname "$0")/.."
folders=${1:-30} runs=${2:-3}
two=${TWO_CORES:-0,1} four=${FOUR_CORES:-0-3}
if [[ -z ${CHECKER:-} ]]; then
    cmake --preset release >/dev/null && cmake --build --preset release >/dev/null
    CHECKER=$PWD/build/release/bin/first-steps-check
fi
compiler=$(command -v "${CXX:-c++}")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work" # another user's checker reads the sources
for ((i = 1; i <= folders; ++i)); do
    mkdir "$work/stream-$i"
    for program in profile profile-const logic greeting; do
        { echo "#include <iostream>"; cat "$program/$program.cpp"; echo "// learner $i"; } \
            >"$work/stream-$i/$program.cpp"
    done
done
mkdir "$work/whole"
for program in profile profile-const logic greeting; do
    { echo "#include <bits/stdc++.h>"; cat "$program/$program.cpp"; } >"$work/whole/$program.cpp"
done

# Seconds for one run of the command, the best of RUNS.
best() {
    for ((i = 0; i < runs; ++i)); do
        start=$EPOCHREALTIME
        "$@" >/dev/null 2>&1 || true
        echo "$EPOCHREALTIME - $start" | bc
    done | sort -n | head -n 1 | xargs printf '%.3f'
}
ratio() { printf '%.2f' "$(echo "scale=3; $1 / $2" | bc)"; }

compile_floor() {
    rm -rf "$work/floor" && mkdir "$work/floor"
    for source in "$work"/stream-*/*.cpp; do echo "$source"; done |
        taskset -c "$two" xargs -P 2 -I{} sh -c \
            'out="$2/$(echo "$1" | tr / _)"; "$0" -std=c++17 -Wall -Wextra -o "$out" "$1"' \
            "$compiler" {} "$work/floor"
}
# The same with <iostream> precompiled first, as the compiler's own best.
precompiled_floor() {
    rm -rf "$work/floor" "$work/pch" && mkdir -p "$work/floor" "$work/pch/include"
    echo "#include <iostream>" >"$work/pch/first"
    taskset -c "$two" "$compiler" -std=c++17 -Wall -Wextra -x c++-header "$work/pch/first" \
        -o "$work/pch/include/iostream.gch"
    for source in "$work"/stream-*/*.cpp; do echo "$source"; done |
        taskset -c "$two" xargs -P 2 -I{} sh -c \
            'out="$2/$(echo "$1" | tr / _)"; "$0" -I "$3" -std=c++17 -Wall -Wextra -o "$out" "$1"' \
            "$compiler" {} "$work/floor" "$work/pch/include"
}
one_compile() { taskset -c "$four" "$compiler" -std=c++17 -Wall -Wextra -o "$work/one" "$work/whole/greeting.cpp"; }

# The checker as this user (self) or as the uid given, its cache empty each time.
as() {
    local who=$1
    shift
    local cache=$work/cache-$who
    rm -rf "$cache" && mkdir "$cache"
    if [[ $who == self ]]; then
        XDG_CACHE_HOME=$cache "$@"
    else
        chown "$who:$who" "$cache"
        setpriv --reuid="$who" --regid="$who" --clear-groups env HOME="$cache" \
            XDG_CACHE_HOME="$cache" "$@"
    fi
}
class_run() { as "$1" taskset -c "$two" "$CHECKER" -j 2 --brief "$work"/stream-*; }
folder_run() { as "$1" taskset -c "$four" "$CHECKER" --brief "$work/whole"; }

who=(self)
[[ $(id -u) != 0 ]] || who+=("${BENCH_UID:-4242}")
named() { [[ $1 == self ]] && echo "as $(id -un)" || echo "as user $1"; }
floor=$(best compile_floor)
precompiled=$(best precompiled_floor)
one=$(best one_compile)
echo "| with the cache empty | wall time, s |"
echo "|---|---:|"
echo "| the compile floor: $((folders * 4)) \`<iostream>\` compiles as a plain loop, two at a time | $floor |"
echo "| the same with \`<iostream>\` precompiled first, as a plain loop | $precompiled ($(ratio "$precompiled" "$floor") × the floor) |"
for user in "${who[@]}"; do
    name=$(named "$user")
    class=$(best class_run "$user")
    echo "| $folders folders of the four \`<iostream>\` sources, \`-j 2\` on 2 cores, $name | $class ($(ratio "$class" "$floor") × the floor) |"
done
echo "| one compile of a \`<bits/stdc++.h>\` source | $one |"
for user in "${who[@]}"; do
    name=$(named "$user")
    folder=$(best folder_run "$user")
    echo "| one folder of four \`<bits/stdc++.h>\` sources on 4 cores, $name | $folder ($(ratio "$(echo "$folder - 0.5" | bc)" "$one") × one compile, + 0.5 s) |"
done
