#!/usr/bin/env bash
# A program that takes away its own rights on a folder it made: the checker, run as a user whom
# those rights bind (not root), still removes its temporary folders.
#   locked-folder-check.sh PROGRAM CHECKER
# PROGRAM is a greeting that does so. As root, the checker runs as nobody, through setpriv.
set -uo pipefail
program=$1 checker=$2
work=$(mktemp -d)
trap 'chmod -R u+rwx "$work"; rm -rf "$work"' EXIT
mkdir "$work/tmp" "$work/learner"
cp "$program" "$work/learner/greeting"
cp "$checker" "$work/first-steps-check"
as=()
if ((EUID == 0)); then
    command -v setpriv >/dev/null || { echo "SKIP: as root, this needs setpriv (util-linux)"; exit 77; }
    chown -R nobody "$work"
    chmod 755 "$work"
    as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
"${as[@]}" env TMPDIR="$work/tmp" "$work/first-steps-check" --lang=en --brief "$work/learner"
status=$?
failed=0
((status == 0)) || { echo "FAIL: exit status $status, not 0"; failed=1; }
[[ -z $(ls -A "$work/tmp") ]] || { echo "FAIL: left in TMPDIR: $(ls -A "$work/tmp")"; failed=1; }
exit $failed
