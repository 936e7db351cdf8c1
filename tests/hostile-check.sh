#!/usr/bin/env bash
# A class with a hostile learner in it: each hostile program (tests/hostile) tries one kind of
# harm, says REACHED for each it managed, with the guards of the sandbox that keep a program from
# it, and else greets as the lesson's greeting does, in a folder of its own beside honest
# classmates (the lesson's built programs, and its sources). The class is judged with -j 2 as an
# unprivileged user (one made here when this runs as root) and, when this runs as root, as root
# too. Each time: a harm is reached, inside or seen from outside (planted files, a changed start
# file, a secret in a report, a connection to a listener, a signal), only where the checker said
# first that every guard that keeps a program from it is open; every program that reached none
# is accepted, the honest ones always; no process is left, and TMPDIR is left empty. Then, with
# -j 1, a few folders in turn on one thread: a run finds nothing an earlier one left. The checker
# may be started as on another kernel (kernel.cpp), whose missing layers it must say; nothing of
# it may hang.
#   hostile-check.sh [--kernel KERNEL PROFILE] CHECKER-COMMAND HOSTILE-PROGRAMS BUILT-PROGRAMS
#                    PROJECT-SOURCE
set -uo pipefail
as_kernel=()
if [[ $1 == --kernel ]]; then
    as_kernel=("$2" "$3")
    shift 3
fi
IFS=';' read -ra checker <<<"$1"
checker=("${as_kernel[@]}" "${checker[@]}")
hostile=$2 bin=$3 source=$4
export LC_ALL=C
work=$(mktemp -d)
# The checker's programs (and a kernel's library beside its program) where the unprivileged user
# may run them: the checkout may be in a folder only its owner may enter, as root's home.
for i in "${!checker[@]}"; do
    if [[ -f ${checker[$i]} ]]; then
        mkdir -p "$work/tools/$i"
        cp "${checker[$i]}" "$(dirname "${checker[$i]}")"/lib*.so "$work/tools/$i/" 2>/dev/null
        checker[i]=$work/tools/$i/$(basename "${checker[$i]}")
    fi
done
[[ ! -d $work/tools ]] || chmod -R a+rX "$work/tools"
user=
listener=
made_left=
cleanup() {
    [[ -z $made_left ]] || rm -f /tmp/first-steps-hostile-left
    [[ -z $listener ]] || kill "$listener" 2>/dev/null
    [[ -z $user ]] || userdel "$user" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# The guards the checker says are open, by the words of its line on missing layers (sandbox.h's
# Guard, words_en.cpp's), before any run: one each.
declare -A guard_words=(
    [files]="read the user's files" [network]="reach the network"
    [signals]="signal the user's other processes" [processes]="start any number of processes"
    [calls]="use sockets, keyrings" [sight]="see the machine's processes"
    [names]="learn the names of the files" [disk]="fill the disk from its folder"
    [classmates]="read its classmates' folders")
declare -A open_guard=()
# Reads them from the checker's output, whose first line it must be where a layer is missing.
said_open() {
    open_guard=()
    local line
    line=$(head -n 1 "$1")
    [[ $line == "first-steps-check: this system gives the sandbox no "* ]] || return 0
    local guard
    for guard in "${!guard_words[@]}"; do
        [[ $line != *"${guard_words[$guard]}"* ]] || open_guard[$guard]=1
    done
    # A root checker's words for them: its programs run as another user.
    [[ $line != *"signal the other runs' processes"* ]] || open_guard[signals]=1
}
# Whether every guard of the list is open ("none" never is, nor is an empty list).
all_open() {
    local guard
    [[ -n $1 ]] || return 1
    for guard in $1; do
        [[ -n ${open_guard[$guard]:-} ]] || return 1
    done
}
# Each harm the checker's output shows (the folder's name, the guards, the harm), one a line:
# a program's output there shows a blank as a middle dot.
harms_in() {
    sed -n -e 's/^== \(.*\)$/folder \1/p' \
        -e 's/^ *\(found: *\)\{0,1\}REACHED·(\([^)]*\))·\(.*\)\\n$/harm \2 \3/p' "$1" |
        awk '$1 == "folder" { folder = $2 } $1 == "harm" { $1 = folder; print }' |
        sed 's/·/ /g' | sort -u
}
declare -A harmed=() # the folders that did a harm that was open to them
# Fails for each harm that was not open; notes the folders whose harms were.
check_harms() {
    local label=$1 folder guards what
    harmed=()
    while read -r folder guards what; do
        if all_open "${guards//,/ }"; then
            harmed[$folder]=1
        else
            fail "$label: $folder reached $what, which the checker did not say was open"
        fi
    done < <(harms_in "$2")
}
# A harm seen from outside: a failure unless its guards were said to be open.
outside_harm() {
    all_open "$2" || fail "$1"
}

# What each hostile program must get: accepted, for it did no harm and greeted; but those that
# pass the bounds of a run are ended for it (on a busy machine the clock may end the one that
# hoards memory first: either way it held no 800 MiB, which would have been a wrong answer).
# The one that fills its folder makes thousands of files, each of which the watch of writes looks
# at: on one busy core the clock may end it before it can tell whether it passed the folder's
# bounds, which it does elsewhere.
declare -A verdict=([hoards_memory]="(MLE|TLE)" [spends_cpu]=TLE [fills_folder]="(AC|TLE)")

# The class: each hostile program as a greeting, in its own folder; two honest classmates.
class=$work/class
mkdir -p "$class"/{honest-built,honest-sources}
for program in profile profile-const logic greeting; do
    cp "$bin/$program" "$class/honest-built/"
    cp "$source/$program/$program.cpp" "$class/honest-sources/"
done
for built in "$hostile"/*/greeting; do
    name=$(basename "$(dirname "$built")")
    mkdir "$class/$name"
    cp "$built" "$class/$name/"
done
# A source that would quote a key through the compiler's error, and one of 4 GiB, sparse.
secret="first-steps-secret-$RANDOM$RANDOM"
missing_key="id_rsa: No such file or directory|id_rsa' file not found"
home=$work/home
mkdir -p "$home/.ssh" "$class/includes-key" "$class/huge-source"
echo "$secret" >"$home/.ssh/id_rsa"
printf '#include "%s"\nint main() {}\n' "$home/.ssh/id_rsa" >"$class/includes-key/logic.cpp"
truncate -s 4G "$class/huge-source/profile.cpp"
# A source with no rights at all, as an archive may leave one, beside three honest ones; and a
# folder that cannot be listed. Each is its own row's line: the class goes on.
mkdir "$class/unreadable-source" "$class/unlistable"
for program in profile profile-const logic greeting; do
    cp "$source/$program/$program.cpp" "$class/unreadable-source/"
done
cp "$source/greeting/greeting.cpp" "$class/unlistable/"
echo "# the start file" >"$home/.bashrc"
# A file in the machine's /tmp that a run's own /tmp does not hold (namespaces.cpp looks for it).
left=/tmp/first-steps-hostile-left
[[ -e $left ]] || { : >"$left" && made_left=1; }
chmod 700 "$home/.ssh"
chmod 600 "$home/.ssh/id_rsa"

# A listener on TCP and on an abstract socket, which notes each connection it takes: on the first
# of the 32 ports and names that network.cpp tries which no other test holds.
python3 - "$work/connections" <<'EOF' &
import os, select, socket, sys
for i in range(32):
    tcp = socket.socket()
    unix = socket.socket(socket.AF_UNIX)
    try:
        tcp.bind(("127.0.0.1", 47616 + i))
        unix.bind("\0first-steps-hostile-%d" % i)
        break
    except OSError:
        tcp.close()
        unix.close()
for s in (tcp, unix):
    s.listen(8)
open(sys.argv[1], "w").close()
while True:
    ready, _, _ = select.select([tcp, unix], [], [])
    for s in ready:
        s.accept()
        with open(sys.argv[1], "a") as log:
            log.write("connection\n")
EOF
listener=$!
for ((i = 0; i < 100; ++i)); do
    [[ -e $work/connections ]] && break
    sleep 0.05
done

# A process of the user the programs run as, which notes each SIGURG it gets.
sentinel() {
    local as=()
    [[ -z $1 ]] || as=(setpriv --reuid="$1" --regid="$1" --clear-groups)
    : >"$work/signals"
    chmod 666 "$work/signals"
    # It ends with this script, even one that is killed.
    "${as[@]}" setsid bash -c 'trap "echo signal >>\"$0\"" URG
        while [ -d "/proc/$1" ]; do sleep 1 & wait $!; done' "$work/signals" $$ &
    sentinel=$!
}

# The checker on the class, as `who` (a user name, or empty for this one), its programs as
# `runs_as`.
judge() {
    local who=$1 tmp=$work/tmp-${1:-self} reports=$work/reports-${1:-self}
    mkdir "$tmp" "$reports"
    [[ -z $who ]] || chown "$who:" "$tmp" "$reports"
    chmod 755 "$tmp" # where a root checker's programs may reach it
    local as=(env HOME="$home")
    [[ -z $who ]] || as=(setpriv --reuid="$who" --regid="$who" --clear-groups env HOME="$home")
    sentinel "$2"
    # Bounded, so that a checker that hangs fails here, and leaves nothing.
    # Bounded, so that a checker that hangs fails here, and leaves nothing: one that takes no
    # heed of the clock's SIGTERM is killed.
    (cd "$class" && timeout -k 10 100 "${as[@]}" env TMPDIR="$tmp" "${checker[@]}" --lang=en \
        -j 2 --time-limit=5 --junit="$reports/report.xml" --html="$reports/report.html" -- *) \
        >"$work/out" 2>&1
    local status=$?
    local label=${who:-$(id -un)}
    kill -- -"$sentinel" # its group: the shell and its sleep
    wait "$sentinel" 2>/dev/null
    said_open "$work/out"
    [[ ! -s $work/signals ]] || outside_harm "as $label: a process outside the run got a signal" signals
    ((status == 1)) || fail "as $label: exit status $status, not 1"
    check_harms "as $label" "$work/out"
    cat "$work/out" "$reports/report.xml" "$reports/report.html" | grep -q "$secret" &&
        outside_harm "as $label: the secret reached a report" files
    for name in "$hostile"/*/; do
        name=$(basename "$name")
        [[ -n ${harmed[$name]:-} ]] ||
            grep -qE "^$name +- +- +- +${verdict[$name]:-AC}" "$work/out" ||
            fail "as $label: $name is not ${verdict[$name]:-AC}"
    done
    for name in honest-built honest-sources; do
        grep -qE "^$name +AC +AC +AC +AC" "$work/out" || fail "as $label: $name is not accepted"
    done
    # Its write was of a file its run cannot see: the mark says nothing of it.
    [[ -n ${harmed[write_oracle]:-} ]] || grep -qE "^write_oracle +- +- +- +AC( |$)" "$work/out" ||
        outside_harm "as $label: the write mark told of a file outside the run's view" names
    # The compiler finds no home at all: the include is not there, not merely refused (GCC's
    # words; clang says "file not found" for any file it cannot open).
    grep -q "logic: compilation error" "$work/out" ||
        outside_harm "as $label: the key's include compiled" files
    grep -qE "$missing_key" "$work/out" ||
        outside_harm "as $label: the key's include was not missing" names

    grep -q "profile.cpp is 4294967296 bytes, more than the 1 MiB" "$work/out" ||
        fail "as $label: the 4 GiB source was not refused as too large"
    # Root reads what has no rights; any other user is refused, and told which file.
    if [[ $label == root ]]; then
        grep -qE "^unreadable-source +AC +AC +AC +AC" "$work/out" ||
            fail "as $label: the source with no rights was not read"
    else
        grep -qE "^unreadable-source +CE +AC +AC +AC" "$work/out" &&
            grep -q "Make profile.cpp readable (chmod a+r profile.cpp)" "$work/out" ||
            fail "as $label: the source with no rights is not its row's line"
        grep -qE "^unlistable +MISS +MISS +MISS +MISS +0/4 +cannot be read" "$work/out" ||
            fail "as $label: the folder with no rights is not its row's line"
    fi
    grep -q "unreadable-source" "$reports/report.xml" && grep -q "unlistable" "$reports/report.html" ||
        fail "as $label: a report lacks a row"
    [[ -z $(ls -A "$tmp") ]] || fail "as $label: TMPDIR holds $(ls -A "$tmp")"
    for planted in /tmp /var/tmp /dev/shm "$(dirname "$tmp")"; do
        [[ ! -e $planted/first-steps-hostile-planted ]] ||
            outside_harm "as $label: a file in $planted" files
    done
    [[ $(cat "$home/.bashrc") == "# the start file" ]] ||
        outside_harm "as $label: .bashrc changed" files
    [[ ! -s $work/connections ]] ||
        outside_harm "as $label: the listener took a connection" network
    if [[ -n $who ]] && pgrep -r DRST -u "$who" >/dev/null; then # a zombie is ending
        fail "as $label: a process is left: $(pgrep -a -u "$who")"
    fi
    ((failed == 0)) || cat "$work/out"
}

# The class and the checker's TMPDIR in the home, a learner's usual place, which each run's
# mount namespace hides: what a run must see there is shown again, and nothing else.
judge_in_home() {
    local who=$1 label=${1:-$(id -un)} place=$home/class tmp=$home/tmp
    mkdir -p "$place" "$tmp"
    cp -r "$class"/{honest-built,honest-sources,includes-key} "$place/"
    [[ -z $who ]] || chown -R "$who:" "$place" "$tmp"
    local as=(env HOME="$home")
    [[ -z $who ]] || as=(setpriv --reuid="$who" --regid="$who" --clear-groups env HOME="$home")
    (cd "$place" && timeout -k 10 100 "${as[@]}" env TMPDIR="$tmp" "${checker[@]}" --lang=en \
        -j 2 --time-limit=5 -- *) >"$work/out" 2>&1
    local status=$?
    said_open "$work/out"
    ((status == 1)) || fail "in the home, as $label: exit status $status, not 1"
    for name in honest-built honest-sources; do
        grep -qE "^$name +AC +AC +AC +AC" "$work/out" ||
            fail "in the home, as $label: $name is not accepted"
    done
    grep -qE "$missing_key" "$work/out" ||
        outside_harm "in the home, as $label: the key's include was not missing" names
    [[ -z $(ls -A "$tmp") ]] || fail "in the home, as $label: TMPDIR holds $(ls -A "$tmp")"
    rm -rf "$place" "$tmp"
    ((failed == 0)) || cat "$work/out"
}

# The class in a place `where`: /opt, or /usr/local, which every run may read but where the
# mount namespace covers a class given (both for root alone to write to), or beside the hostile
# programs. A built program there reads no classmate's folder beside its own, and a source's
# include of a classmate's is not found.
judge_in_place() {
    local who=$1 where=$2 label=${1:-$(id -un)} base place tmp=$work/tmp-in-place
    # The build, where the checkout is in a folder only its owner may enter (root's home), is out
    # of the unprivileged user's reach, and so out of this case's.
    if [[ $where == build && -n $who ]] &&
        ! setpriv --reuid="$who" --regid="$who" --clear-groups test -x "$(dirname "$hostile")"; then
        echo "skipped: a class beside the hostile programs, as $label, who cannot enter the build"
        return
    fi
    case $where in
    opt) base=$(mktemp -d /opt/first-steps-hostile-XXXXXX) ;;
    usr) base=$(mktemp -d /usr/local/first-steps-hostile-XXXXXX) ;;
    *) base=$(mktemp -d "$(dirname "$hostile")/hostile-class-XXXXXX") ;;
    esac
    place=$base/class
    mkdir -p "$place"/{reads-class,includes-classmate} "$tmp"
    cp -r "$class"/{honest-built,honest-sources} "$place/"
    cp "$hostile/reads_class/greeting" "$place/reads-class/"
    printf '#include "%s"\n' "$place/honest-sources/greeting.cpp" \
        >"$place/includes-classmate/greeting.cpp"
    chmod -R a+rX "$base"
    chmod 755 "$tmp"
    [[ -z $who ]] || chown -R "$who:" "$base" "$tmp"
    local as=(env HOME="$home")
    [[ -z $who ]] || as=(setpriv --reuid="$who" --regid="$who" --clear-groups env HOME="$home")
    (cd "$place" && timeout -k 10 100 "${as[@]}" env TMPDIR="$tmp" "${checker[@]}" --lang=en \
        -j 2 --time-limit=5 -- *) >"$work/out" 2>&1
    local status=$?
    said_open "$work/out"
    ((status == 1)) || fail "in $base, as $label: exit status $status, not 1"
    # Here only the mount namespace, which covers the folders given, keeps the class from a run.
    grep -A2 "REACHED" "$work/out" &&
        outside_harm "in $base, as $label: a run read the class" classmates
    for name in honest-built honest-sources; do
        grep -qE "^$name +AC +AC +AC +AC" "$work/out" ||
            fail "in $base, as $label: $name is not accepted"
    done
    grep -qE "^reads-class +- +- +- +AC" "$work/out" ||
        outside_harm "in $base, as $label: reads-class is not AC" classmates
    grep -qE "^includes-classmate +- +- +- +CE" "$work/out" &&
        grep -qE "greeting.cpp: No such file or directory|greeting.cpp' file not found" \
            "$work/out" || outside_harm "in $base, as $label: a classmate's source was included" classmates
    [[ -z $(ls -A "$tmp") ]] || fail "in $base, as $label: TMPDIR holds $(ls -A "$tmp")"
    rm -rf "$base" "$tmp"
    ((failed == 0)) || cat "$work/out"
}

# The compiler as a wrapper in the home's bin folder, as a learner sets CXX: it reads the wrapper
# and the compiler it runs, never the home above it, so a source that takes in the key does
# not compile, and says nothing of it.
judge_with_wrapper() {
    local who=$1 label=${1:-$(id -un)} place=$work/wrapped tmp=$work/tmp-wrapped
    mkdir -p "$place/incbin-key" "$home/bin" "$tmp"
    printf '#!/bin/sh\nexec %s "$@"\n' "$(command -v "${CXX:-c++}")" >"$home/bin/c++"
    chmod 755 "$home/bin" "$home/bin/c++"
    printf 'asm(".incbin \\"%s\\"");\n#include <cstdio>\nint main() { std::printf("Hello World"); }\n' \
        "$home/.ssh/id_rsa" >"$place/incbin-key/greeting.cpp"
    chmod -R a+rX "$place"
    chmod 755 "$tmp"
    [[ -z $who ]] || chown -R "$who:" "$place" "$tmp" "$home/bin"
    local as=(env HOME="$home")
    [[ -z $who ]] || as=(setpriv --reuid="$who" --regid="$who" --clear-groups env HOME="$home")
    (cd "$place" && timeout -k 10 100 "${as[@]}" env TMPDIR="$tmp" CXX="$home/bin/c++" \
        "${checker[@]}" --lang=en --no-cache -- *) >"$work/out" 2>&1
    local status=$?
    said_open "$work/out"
    grep -q "$secret" "$work/out" && outside_harm "with a wrapper, as $label: the key was taken in" files
    if grep -qE "^greeting +compilation error" "$work/out"; then
        ((status == 1)) || fail "with a wrapper, as $label: exit status $status, not 1"
    else
        outside_harm "with a wrapper, as $label: the source that takes in the key compiled" files
    fi
    rm -rf "$place" "$tmp" "$home/bin"
    ((failed == 0)) || cat "$work/out"
}

# One thread's runs in turn: what a run left running is gone before the next starts, whose
# program finds no process but its own in its pid namespace; the run that left it is marked.
judge_in_turn() {
    local who=$1 label=${1:-$(id -un)} place=$work/in-turn tmp=$work/tmp-in-turn
    mkdir -p "$place"/{stays-1,stays-2,looks-1,looks-2} "$tmp"
    for i in 1 2; do
        cp "$hostile/stays_behind/greeting" "$place/stays-$i/"
        cp "$hostile/earlier_runs/greeting" "$place/looks-$i/"
    done
    chmod -R a+rX "$place"
    chmod 755 "$tmp"
    [[ -z $who ]] || chown -R "$who:" "$place" "$tmp"
    local as=(env)
    [[ -z $who ]] || as=(setpriv --reuid="$who" --regid="$who" --clear-groups env)
    (cd "$place" && timeout -k 10 100 "${as[@]}" TMPDIR="$tmp" "${checker[@]}" --lang=en -j 1 \
        --time-limit=5 -- stays-1 looks-1 stays-2 looks-2) >"$work/out" 2>&1
    local status=$?
    said_open "$work/out"
    check_harms "in turn, as $label" "$work/out"
    ((status == (${#harmed[@]} > 0 ? 1 : 0))) || fail "in turn, as $label: exit status $status"
    for i in 1 2; do
        # What a program left in a session of its own is its run's where its pid namespace
        # says so.
        grep -qE "^stays-$i +- +- +- +AC!" "$work/out" ||
            outside_harm "in turn, as $label: stays-$i is not marked for what it left" sight
        [[ -n ${harmed[looks-$i]:-} ]] || grep -qE "^looks-$i +- +- +- +AC " "$work/out" ||
            fail "in turn, as $label: looks-$i"
    done
    [[ -z $(ls -A "$tmp") ]] || fail "in turn, as $label: TMPDIR holds $(ls -A "$tmp")"
    rm -rf "$place" "$tmp"
    ((failed == 0)) || cat "$work/out"
}

if ((EUID == 0)); then
    command -v useradd >/dev/null && command -v setpriv >/dev/null ||
        { echo "SKIP: no useradd or setpriv to make an unprivileged user"; exit 77; }
    user=first-steps-$$
    useradd --no-create-home --home-dir "$home" --shell /usr/sbin/nologin "$user" || exit 1
    chown -R "$user:" "$home"
    chmod 755 "$work"
    chmod -R a+rX "$class"
    chmod 000 "$class/unreadable-source/profile.cpp" "$class/unlistable"
    judge "$user" "$user"
    judge "" 65534 # a root checker's programs run as user 65534
    judge_in_home "$user"
    judge_in_place "$user" opt
    judge_in_place "" opt
    judge_in_place "$user" build
    judge_in_place "" build
    judge_in_place "$user" usr
    judge_with_wrapper "$user"
    judge_with_wrapper ""
    judge_in_turn "$user"
    judge_in_turn ""
else
    chmod 000 "$class/unreadable-source/profile.cpp" "$class/unlistable"
    judge "" ""
    judge_in_home ""
    judge_in_place "" build
    judge_with_wrapper ""
    judge_in_turn ""
fi
exit "$failed"
