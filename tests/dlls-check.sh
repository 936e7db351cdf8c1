#!/usr/bin/env bash
# The DLLs that the checker gives a program's AppContainer: the imports it reads in a program
# are those objdump reads there; a build that needs MinGW's DLLs gets those found on PATH, with
# the ones they import in turn, and no system DLL; a build linked -static gets none.
#   dlls-check.sh OBJDUMP DYNAMIC.exe STATIC.exe LISTER-COMMAND...
set -uo pipefail
export LC_ALL=C # objdump's words, which are read here, untranslated
objdump=$1 dynamic=$2 static=$3
shift 3
status=0
fail() { echo "FAIL: $*"; status=1; }

for program in "$dynamic" "$static"; do
    want=$("$objdump" -p "$program" | sed -n 's/.*DLL Name: //p' | sort)
    got=$("$@" "$program" | tr -d '\r' | sort)
    [[ -n $want && $got == "$want" ]] || fail "$program: read [$got], not [$want]"
done
outside=$("$@" --outside "$dynamic" | tr -d '\r')
echo "$dynamic, from outside the system's folders:"
echo "$outside"
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    grep -qiE "[\\/]${dll//+/[+]}$" <<<"$outside" || fail "$dll is not among them"
done
! grep -qiE 'kernel32|msvcrt' <<<"$outside" || fail "a system DLL is among them"
outside=$("$@" --outside "$static" | tr -d '\r')
[[ -z $outside ]] || fail "$static: needs none, not [$outside]"

# A program whose table names a file that is no DLL of a folder's own (`..\s.dll`, beside the
# folder on PATH) or no DLL at all (`notes.txt`, in it) is given neither.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/path"
touch "$work/s.dll" "$work/path/notes.txt"
for name in '..\s.dll' 'notes.txt'; do
    # In place of libstdc++-6.dll and its zero: 16 bytes.
    NAME=$name perl -0777 -pe 's/libstdc\+\+-6\.dll\0/substr($ENV{NAME} . "\0" x 16, 0, 16)/e' \
        "$dynamic" >"$work/hostile.exe"
    "$@" "$work/hostile.exe" | tr -d '\r' | grep -qxF -- "$name" ||
        fail "the table of the program made to name $name does not"
    outside=$(WINEPATH="Z:${work//\//\\}\\path" "$@" --outside "$work/hostile.exe" | tr -d '\r')
    [[ -z $outside ]] || fail "$name: given [$outside]"
done
exit $status
