#!/usr/bin/env bash
# Starts or stops one Wine server, with its background services, for all the tests: started by
# the first program instead, the services would hold that program's output open until they end.
# Started in a session of its own, as CTest ends what a test leaves in its own.
#   wine-server.sh start|stop WINE-COMMAND...
set -euo pipefail
action=$1
shift
server=$(dirname "${@: -1}")/wineserver
case $action in
start)
    "$@" wineboot --init </dev/null >/dev/null 2>&1
    setsid -f "${@:1:$#-1}" "$server" -p </dev/null >/dev/null 2>&1
    setsid -w "$@" wineboot </dev/null >/dev/null 2>&1
    ;;
stop) "${@:1:$#-1}" "$server" -k ;;
esac
