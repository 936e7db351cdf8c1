#!/usr/bin/env bash
# The checker on a folder that holds the four programs' own sources, as a learner's folder holds
# them: each is compiled ($CXX) and must be accepted, strictly.
#   sources-check.sh SOURCE-DIR CHECKER-COMMAND...
set -uo pipefail
source_dir=$1
shift
work=$(mktemp -d)
XDG_CACHE_HOME=$(mktemp -d) # a compile cache of its own, never the user's
export XDG_CACHE_HOME
trap 'rm -rf "$work" "$XDG_CACHE_HOME"' EXIT
for program in profile profile-const logic greeting; do
    cp "$source_dir/$program/$program.cpp" "$work/"
done
"$@" --lang=en --strict "$work"
status=$?
((status == 0)) || { echo "FAIL: exit status $status, not 0"; exit 1; }
[[ $(LC_ALL=C ls "$work") == $'greeting.cpp\nlogic.cpp\nprofile-const.cpp\nprofile.cpp' ]] ||
    { echo "FAIL: the folder now holds:"; ls "$work"; exit 1; }
