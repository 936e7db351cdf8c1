#!/usr/bin/env bash
# A program's figures are its own, never the checker's: a checker whose memory once held 300 MiB
# (a preloaded ballast) judges the lesson's built programs with a limit of 256 MiB, and each is
# accepted, the runs that rightly fail on a full /dev/full too (a peak inherited from the checker
# would have made them memory limit exceeded); a program that does hoard memory is still that.
#   own-figures-check.sh BALLAST CHECKER BUILT-PROGRAMS HOARDER-FOLDER
set -uo pipefail
ballast=$1 checker=$2 bin=$3 hoarder=$4
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# The ballast is there: a process that loads it keeps the mark.
mark=$(LD_PRELOAD=$ballast awk '/^VmHWM:/ { print $2 }' /proc/self/status)
((mark >= 300 * 1024)) || { echo "SKIP: the ballast was not loaded (a mark of $mark kB)"; exit 77; }

out=$(LD_PRELOAD=$ballast NO_COLOR=1 "$checker" --lang=en --memory-limit=256 "$bin" 2>&1)
status=$?
((status == 0)) || fail "exit status $status, not 0: $out"
for program in profile profile-const logic greeting; do
    grep -qE "^$program +accepted$" <<<"$out" || fail "$program is not accepted: $out"
done
out=$(LD_PRELOAD=$ballast NO_COLOR=1 "$checker" --lang=en --memory-limit=256 "$hoarder" 2>&1)
grep -qE "^greeting +memory limit exceeded" <<<"$out" || fail "the hoarder is not MLE: $out"
exit "$failed"
