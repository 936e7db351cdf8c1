#!/usr/bin/env bash
# The checker's own memory is bounded whatever it judges: a class whose four programs each carry
# a 300 MB data section, judged with -j 2 with the cache and without it, takes the checker no
# further than 64 MiB of its own (its high-water mark, sampled from /proc while it runs; the
# mark only rises, so a late sample sees every earlier peak), and every program is accepted.
# Its temporary folder holds no more than what two compiles at once make (an object and a
# program each) and a copy of each for a root checker's other user: never every program.
#   checker-memory-check.sh PROJECT-SOURCE CHECKER-COMMAND...
set -uo pipefail
source=$1
shift
checker=("$@" --lang=en)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME=$work/cache NO_COLOR=1 TMPDIR=$work/tmp
mkdir -p "$work/tmp" "$work/big"
chmod 755 "$work" "$work/tmp" # where a root checker's programs may reach them
failed=0
fail() { echo "FAIL: $*"; failed=1; }
bound=$((64 * 1024)) # KiB
room=1300            # MiB, of TMPDIR at once: 4 programs' worth, of 8 ever made

for program in profile profile-const logic greeting; do
    { cat "$source/$program/$program.cpp"
      printf 'asm(".section .data\\n.space 300000000, 0\\n.previous\\n");\n'; } \
        >"$work/big/$program.cpp"
done
chmod -R a+rX "$work/big"

# The checker on the class; its status, output, and highest mark in KiB.
judge() {
    "${checker[@]}" -j 2 --memory-limit=1024 --time-limit=10 "$@" "$work/big" >"$work/out" 2>&1 &
    local pid=$! mark=0 now
    most=0
    while kill -0 "$pid" 2>/dev/null; do
        now=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
        [[ -n $now ]] && ((now > mark)) && mark=$now
        now=$(du -sm "$work/tmp" 2>/dev/null | cut -f1)
        [[ -n $now ]] && ((now > most)) && most=$now
        sleep 0.05
    done
    wait "$pid"
    status=$?
    peak=$mark
}

for run in "--no-cache" "" ""; do # the cache: kept, then found
    label=${run:-with the cache}
    judge $run
    ((status == 0)) || fail "$label: exit status $status, not 0: $(cat "$work/out")"
    for program in profile profile-const logic greeting; do
        grep -qE "^$program +accepted$" "$work/out" || fail "$label: $program is not accepted"
    done
    ((peak > 0)) || fail "$label: no mark was read"
    ((peak < bound)) || fail "$label: the checker held $peak KiB, more than $bound"
    ((most <= room)) || fail "$label: TMPDIR held $most MiB at once, more than $room"
    echo "$label: the checker's peak was $peak KiB; TMPDIR held at most $most MiB"
done
[[ -z $(ls -A "$work/tmp") ]] || fail "TMPDIR holds $(ls -A "$work/tmp")"
exit "$failed"
