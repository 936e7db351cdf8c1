#!/usr/bin/env bash
# Runs a command and checks its exit status and what it printed (standard output and error
# together) against an extended regular expression, and whatever the options add:
#   --crlf                  its line ends are CR LF (a Windows program's under Wine): matched
#                           as LF
#   --most-lines=N          it printed at most N lines, on a terminal of 80 columns
#   --unchanged=DIR         nothing in DIR was added, removed or changed
#   --no-process=EXE        no process of that program is left running
#   --no-process-like=ERE   nor one whose command line matches (a pattern that names this
#                           build's own files, so that another test's processes never do)
#   --tmpdir                it runs with TMPDIR a new folder, which must be empty afterwards
#   --descriptors           it runs with descriptors 3 to 9 open on a file, which nothing may
#                           write to
#   expect.sh [OPTION...] STATUS PATTERN COMMAND [ARG...]
set -uo pipefail
# shellcheck source=tests/processes.sh
source "$(dirname "$0")/processes.sh"
crlf='' most='' unchanged='' exe='' like='' tmpdir='' descriptors=''
while [[ $1 == --* ]]; do
    case $1 in
    --crlf) crlf=yes ;;
    --most-lines=*) most=${1#*=} ;;
    --unchanged=*) unchanged=${1#*=} ;;
    --no-process=*) exe=${1#*=} ;;
    --no-process-like=*) like=${1#*=} ;;
    --tmpdir) tmpdir=$(mktemp -d) ;;
    --descriptors) descriptors=$(mktemp) ;;
    *) echo "expect.sh: unknown option $1"; exit 2 ;;
    esac
    shift
done
status=$1 pattern=$2
shift 2
# A compile cache of its own, never the user's.
XDG_CACHE_HOME=$(mktemp -d)
export XDG_CACHE_HOME
trap 'rm -rf "$XDG_CACHE_HOME"' EXIT

listing() { (cd "$1" && find . -printf '%p %s %m %T@\n' | sort && find . -type f -exec cksum {} + | sort); }
[[ -z $unchanged ]] || before=$(listing "$unchanged")
run() {
    if [[ -n $tmpdir ]]; then
        set -- env TMPDIR="$tmpdir" "$@"
    fi
    if [[ -n $descriptors ]]; then
        "$@" 3>>"$descriptors" 4>>"$descriptors" 5>>"$descriptors" 6>>"$descriptors" \
            7>>"$descriptors" 8>>"$descriptors" 9>>"$descriptors"
    else
        "$@"
    fi
}
output=$(run "$@" 2>&1)
got=$?
printf '%s\n' "$output"

failed=0
fail() { echo "FAIL: $*"; failed=1; }
if [[ -n $crlf ]]; then
    # Wine's own notices ("wine: Unhandled ... starting debugger") are not the program's.
    output=$(grep -v '^wine: ' <<<"$output")
    [[ $output != *[^$'\r']$'\n'* ]] || fail "a line end that is not CR LF"
    output=${output//$'\r'/}
fi
[[ $got == "$status" ]] || fail "exit status $got, not $status"
[[ $output =~ $pattern ]] || fail "the output does not match: $pattern"
if [[ -n $most ]]; then
    # As a terminal of 80 columns shows them: a longer line takes more than one.
    LC_ALL=C.UTF-8
    lines=0
    while IFS= read -r line; do
        lines=$((lines + (${#line} == 0 ? 1 : (${#line} + 79) / 80)))
    done < <(printf '%s\n' "$output")
    ((lines <= most)) || fail "$lines lines on 80 columns, more than $most"
fi
[[ -z $unchanged || $(listing "$unchanged") == "$before" ]] || fail "$unchanged was changed"
# What is left is ended by its pid, and only if it runs what this test's command ran.
left=()
[[ -z $exe ]] || mapfile -t left < <(running "$exe")
[[ -z $like ]] || mapfile -t -O "${#left[@]}" left < <(running_like "$like")
if ((${#left[@]} > 0)); then
    fail "still running: $(described "${left[@]}")"
    kill -KILL "${left[@]}" 2>/dev/null
fi
if [[ -n $tmpdir ]]; then
    [[ -z $(ls -A "$tmpdir") ]] || fail "left in TMPDIR: $(ls -A "$tmpdir")"
    chmod -R u+rwx "$tmpdir" && rm -rf "$tmpdir"
fi
if [[ -n $descriptors ]]; then
    [[ ! -s $descriptors ]] || fail "written through an inherited descriptor: $(head -c 200 "$descriptors")"
    rm -f "$descriptors"
fi
exit $failed
