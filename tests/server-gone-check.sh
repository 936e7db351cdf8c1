#!/usr/bin/env bash
# The checker's run servers ended from outside, again and again, while it judges a class: each
# run whose server went is made again with another, every folder is judged as if nothing had
# happened, and no server is left once the checker has ended. Where the sandbox has no pid
# namespace there is no server, and nothing to test.
#   server-gone-check.sh CHECKER BIN-FOLDER
set -uo pipefail
# shellcheck source=tests/processes.sh
source "$(dirname "$0")/processes.sh"
checker=$1 bin=$2
if ! "$checker" --version | grep -q "pid namespace"; then
    echo "SKIP: this machine gives the sandbox no pid namespace"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work" # where a root checker's programs, run as another user, reach them
for ((i = 1; i <= 40; ++i)); do
    mkdir "$work/learner-$i"
    cp "$bin"/{profile,profile-const,logic,greeting} "$work/learner-$i/"
done
failed=0
fail() { echo "FAIL: $*"; failed=1; }

"$checker" -j 2 --brief --lang=en "$work"/learner-* >"$work/out" 2>&1 &
pid=$!
servers_of() { running_like "serve-thread-runs $pid\$"; }
ended=0
for ((i = 0; i < 3000; ++i)); do # 60 s at most
    state=$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null) || break
    [[ $state == Z ]] && break
    mapfile -t servers < <(servers_of)
    if ((${#servers[@]} > 0)) && kill -KILL "${servers[@]}" 2>/dev/null; then
        ((ended += ${#servers[@]}))
    fi
    sleep 0.02
done
wait "$pid"
status=$?
((ended > 0)) || fail "no server was there to end"
((status == 0)) || fail "exit status $status, not 0: $(cat "$work/out")"
grep -q "^profile  *accepted in 40 of 40 folders" "$work/out" || fail "not all accepted: $(cat "$work/out")"
for ((i = 0; i < 100; ++i)); do # they end with their threads
    [[ -z $(servers_of) ]] && break
    sleep 0.02
done
mapfile -t left < <(servers_of)
((${#left[@]} == 0)) || fail "servers left: $(described "${left[@]}")"
echo "$ended servers ended from outside"
exit $failed
