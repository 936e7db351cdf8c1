#!/usr/bin/env bash
# Startup cost of each program, in the default (release) and the static build, beside /bin/true
# and /usr/bin/printf writing the same text. Prints a Markdown table; takes about a minute.
#   bench/startup.sh [RUNS]     RUNS: runs timed per command (default 1000)
# Needs valgrind, strace and GNU time (apt-get install valgrind strace time).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-1000}

# The loader's work grows with the environment, so every command gets the same small one.
if [[ -z ${BENCH_CLEAN_ENV:-} ]]; then
    for tool in valgrind strace /usr/bin/time; do
        command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 1; }
    done
    for preset in release static; do
        cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" >/dev/null
    done
    exec env -i BENCH_CLEAN_ENV=1 PATH=/usr/bin:/bin bash "$0" "$runs"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Instructions executed, from the first of the loader's to the exit: the same on every run.
instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
        sed -n 's/.*Collected : //p'
}

# Peak resident memory in KiB: the median of eleven runs.
peak() {
    for _ in {1..11}; do /usr/bin/time -f %M "$@" 2>&1 >/dev/null; done | sort -n | sed -n 6p
}

# System calls in all, and write calls with standard output a file, then a pipe.
syscalls() {
    strace -f -c -o "$work/file" "$@" >"$work/out"
    strace -f -c -o "$work/pipe" "$@" | cat >/dev/null
    awk '$NF == "total" { print $4 }' "$work/file"
    for where in file pipe; do
        awk '$NF == "write" { n = $4 } END { print n + 0 }' "$work/$where"
    done | paste -sd/
}

# Microseconds a run: $runs runs in five batches, and the fastest batch, which the rest of the
# machine disturbed least.
wall() {
    local batch start end best=0
    for batch in {1..5}; do
        start=$(date +%s%N)
        for ((i = 0; i < runs / 5; i++)); do "$@" >/dev/null; done
        end=$(date +%s%N)
        best=$((best == 0 || end - start < best ? end - start : best))
    done
    echo "scale=1; $best * 5 / $runs / 1000" | bc
}

ratio() { echo "scale=3; $1 / $2" | bc | sed 's/^\./0./'; }

row() {
    local name=$1 ins mem calls wall_us
    shift
    ins=$(instructions "$@")
    mem=$(peak "$@")
    calls=$(syscalls "$@" | paste -sd' ')
    wall_us=$(wall "$@")
    # The first row, /bin/true, is what the others are measured against.
    : "${base_ins:=$ins}" "${base_mem:=$mem}" "${base_wall:=$wall_us}"
    printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' "$name" "$ins" \
        "$(ratio "$ins" "$base_ins")" "$mem" "$(ratio "$mem" "$base_mem")" \
        "${calls% *}" "${calls#* }" "$wall_us" "$(ratio "$wall_us" "$base_wall")"
}

echo "| command | instructions | × true | peak KiB | × true | syscalls | writes file/pipe | µs a run | × true |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|"
row '`/bin/true`' /bin/true
for program in profile profile-const logic greeting; do
    row "\`$program\`" "build/release/bin/$program"
    row "\`$program\`, static" "build/static/bin/$program"
    text=$("build/release/bin/$program"; echo .)
    row "\`printf\`, same text" /usr/bin/printf %s "${text%.}"
done
echo
echo "$runs runs timed a command; $(uname -m), $(nproc) cores, $(ldd --version | sed -n '1s/.* //p') C library."
