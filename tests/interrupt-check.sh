#!/usr/bin/env bash
# The checker stopped by a signal while a program of its runs sleeps: it ends that program, leaves
# its temporary folders removed, says in one line that it stopped, and exits 128 + the signal.
# The checker may be started as on another kernel (kernel.cpp).
#   interrupt-check.sh FOLDER CHECKER-COMMAND...
# FOLDER holds a program, greeting, that sleeps; its processes are found by that file.
set -uo pipefail
# shellcheck source=tests/processes.sh
source "$(dirname "$0")/processes.sh"
# The program where a root checker's programs, which run as another user, reach it as it is:
# the checkout may be in a folder only its owner may enter, and a copy would not be found.
reachable=$(mktemp -d)
trap 'rm -rf "$reachable"' EXIT
chmod 755 "$reachable"
cp -r "$1" "$reachable/"
folder=$reachable/$(basename "$1") program=$reachable/$(basename "$1")/greeting
shift
failed=0
fail() { echo "FAIL: $*"; failed=1; }
for signal in INT TERM HUP; do
    tmp=$(mktemp -d)
    TMPDIR=$tmp "$@" --lang=en "$folder" >"$tmp.out" 2>&1 &
    checker=$!
    for ((i = 0; i < 100; ++i)); do # until the program runs, 10 s at most
        [[ -n $(running "$program") ]] && break
        sleep 0.1
    done
    [[ -n $(running "$program") ]] || fail "SIG$signal: the program never started"
    kill -s "$signal" "$checker"
    wait "$checker"
    status=$?
    expected=$((128 + $(kill -l "$signal")))
    cat "$tmp.out"
    ((status == expected)) || fail "SIG$signal: exit status $status, not $expected"
    # Beside the line on the sandbox's missing layers, on a kernel that lacks some.
    [[ $(grep -v "^first-steps-check: this system gives the sandbox no " "$tmp.out") == \
        "first-steps-check: stopped; every program it started has been ended" ]] ||
        fail "SIG$signal: not the one line that says it stopped"
    mapfile -t left < <(running "$program")
    if ((${#left[@]} > 0)); then
        fail "SIG$signal: still running: $(described "${left[@]}")"
        kill -KILL "${left[@]}"
    fi
    # Its run servers end with the threads they serve.
    for ((i = 0; i < 100; ++i)); do
        [[ -z $(running_like "serve-thread-runs $checker\$") ]] && break
        sleep 0.02
    done
    mapfile -t left < <(running_like "serve-thread-runs $checker\$")
    if ((${#left[@]} > 0)); then
        fail "SIG$signal: run servers still running: $(described "${left[@]}")"
        kill -KILL "${left[@]}"
    fi
    [[ -z $(ls -A "$tmp") ]] || fail "SIG$signal: left in TMPDIR: $(ls -A "$tmp")"
    rm -rf "$tmp" "$tmp.out"
done
exit $failed
