#!/usr/bin/env bash
# Checks one built Windows program: it imports no DLL but Windows' own, so it runs where no
# compiler runtime is installed, and it carries each hardening part named after it
# (dynamicbase, high-entropy-va, nxcompat).
#   pe-check.sh OBJDUMP PROGRAM.exe [PART...]
set -euo pipefail
export LC_ALL=C # objdump's words, which are read here, untranslated
objdump=$1 program=$2
shift 2
[[ -x $objdump ]] || { echo "SKIP: no objdump for Windows programs"; exit 77; }

status=0
fail() { echo "FAIL: $program: $*"; status=1; }

headers=$("$objdump" -p "$program")
while read -r dll; do
    # ADVAPI32 is where libssp, the stack guard's library, takes the guard's random value from;
    # SHELL32 is where the checker reads its command line as Unicode from.
    [[ ${dll,,} =~ ^(kernel32|msvcrt|ucrtbase|advapi32|shell32|api-ms-win-crt-.*)\.dll$ ]] ||
        fail "imports $dll"
done < <(sed -n 's/.*DLL Name: //p' <<<"$headers")

flags=$(sed -n '/^DllCharacteristics/,/^[A-Z]/p' <<<"$headers")
for part in "$@"; do
    case $part in
    dynamicbase) grep -qw DYNAMIC_BASE <<<"$flags" || fail "has no DYNAMIC_BASE (ASLR)" ;;
    high-entropy-va) grep -qw HIGH_ENTROPY_VA <<<"$flags" || fail "has no HIGH_ENTROPY_VA" ;;
    nxcompat) grep -qw NX_COMPAT <<<"$flags" || fail "has no NX_COMPAT (DEP)" ;;
    *) fail "unknown part $part" ;;
    esac
done
exit $status
