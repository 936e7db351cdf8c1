#!/usr/bin/env bash
# Checks one built program's ELF file: it loads no library but the C library (and, on aarch64,
# its loader), and it carries each hardening part named after it (pie, relro, now, fortify,
# static).
set -euo pipefail
export LC_ALL=C # readelf's words, which are read here, untranslated
program=$1
shift
command -v readelf >/dev/null || { echo "SKIP: no readelf"; exit 77; }

status=0
fail() { echo "FAIL: $program: $*"; status=1; }

headers=$(readelf -h -l -d -W "$program")
# On aarch64 the stack guard lives in the loader, so a protected program names it too.
loader='^$'
grep -Eq 'Machine: +AArch64' <<<"$headers" && loader='^ld-linux-aarch64\.so\.1$'
while read -r lib; do
    [[ $lib == libc.so.* || $lib =~ $loader ]] || fail "loads $lib"
done < <(sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p' <<<"$headers")

for part in "$@"; do
    case $part in
    '') ;; # a part this configuration leaves out
    pie) grep -Eq 'Type: +DYN' <<<"$headers" && grep -Eq '\(FLAGS_1\).*PIE' <<<"$headers" ||
        fail "is not a position-independent executable" ;;
    relro) grep -q GNU_RELRO <<<"$headers" || fail "has no RELRO segment" ;;
    now) grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$headers" ||
        fail "binds its symbols lazily" ;;
    fortify) grep -Eq ' __[a-z]*printf_chk' <<<"$(readelf -s -W "$program")" ||
        fail "calls no checked printf" ;;
    static) grep -Eq 'Type: +EXEC' <<<"$headers" && ! grep -q INTERP <<<"$headers" ||
        fail "is not a plain static executable" ;;
    *) fail "unknown part $part" ;;
    esac
done
exit $status
