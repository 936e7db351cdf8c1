# shellcheck shell=bash
# Sourced by the tests that look for processes a run may have left: each found by its pid, so
# that a test ends only what its own command started, never another test's processes. Neither
# starts a process per entry of /proc, so that a look takes a moment on a busy machine too.
#   running EXE       the pids of the processes that run that file
#   running_like ERE  the pids of those whose command line matches, but this shell's own
#   described PID...  each with its command line, for a failure's message

running() {
    local process
    for process in /proc/[0-9]*; do
        [[ $process/exe -ef $1 ]] && echo "${process#/proc/}"
    done
    return 0
}

command_line() {
    local words=()
    mapfile -d '' -t words 2>/dev/null <"/proc/$1/cmdline" || return 1
    echo "${words[*]}"
}

running_like() {
    local process line
    for process in /proc/[0-9]*; do
        [[ ${process#/proc/} == "$$" || ${process#/proc/} == "$BASHPID" ]] && continue
        line=$(command_line "${process#/proc/}") || continue
        [[ $line =~ $1 ]] && echo "${process#/proc/}"
    done
    return 0
}

described() {
    local pid
    for pid; do
        echo "$pid $(command_line "$pid")"
    done
}
