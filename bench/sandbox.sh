#!/usr/bin/env bash
# The sandbox's cost alone: the checker on FOLDERS folders, each holding the four built
# programs, with -j 2, with its sandbox and without, beside the floor under it (the same runs as
# plain spawns, bench/spawn_floor.cpp), the three taken in turn RUNS times so that a busy
# machine weighs on each alike, and the best of each kept. Run it as the user to measure (as
# root, the programs run as user 65534: the folders are open to all, so that no copy is made).
# Pin it to two cores:
#   taskset -c 0,1 bench/sandbox.sh [FOLDERS] [RUNS]    defaults: 30 folders, the best of 12
# Needs bc. Builds nothing: the release preset's checker and programs must be there.
set -euo pipefail
cd "$(dirname "$0")/.."
folders=${1:-30} runs=${2:-12}
bin=$PWD/build/release/bin
checker=$bin/first-steps-check
[[ -x $checker ]] || { echo "build the release preset first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
export XDG_CACHE_HOME=$work/cache
for ((i = 1; i <= folders; ++i)); do
    mkdir "$work/learner-$i"
    cp "$bin"/{profile,profile-const,logic,greeting} "$work/learner-$i/"
done
c++ -O2 -std=c++17 -pthread -o "$work/spawn_floor" bench/spawn_floor.cpp
floor_runs=8 # the checker runs each program 8 times

seconds() {
    local start=$EPOCHREALTIME
    "$@" >/dev/null || true
    echo "$EPOCHREALTIME - $start" | bc
}
for ((i = 0; i < runs; ++i)); do
    echo "floor $(seconds "$work/spawn_floor" 2 "$floor_runs" "$work"/learner-*/*)"
    echo "sandbox $(seconds "$checker" -j 2 --brief "$work"/learner-*)"
    echo "off $(seconds "$checker" -j 2 --brief --sandbox=off "$work"/learner-*)"
done | awk -v folders="$folders" -v runs=$((folders * 4 * floor_runs)) '
    !($1 in best) || $2 < best[$1] { best[$1] = $2 }
    END {
        printf "| %d folders of the four programs, `-j 2` | wall time, s |\n|---|---:|\n", folders
        printf "| with the sandbox | %.3f (%.2f × the floor) |\n", best["sandbox"], best["sandbox"] / best["floor"]
        printf "| without (`--sandbox=off`) | %.3f (%.2f × the floor) |\n", best["off"], best["off"] / best["floor"]
        printf "| the floor: the same %d runs as plain spawns, on 2 threads | %.3f |\n", runs, best["floor"]
    }'
