#!/usr/bin/env bash
# Builds one program with a user's flags that turn each hardening part off, and checks that
# they won: the build adds none of its own parts over them.
#   user-flags-check.sh SOURCE-DIR CMAKE-ARG...   (the compiler or the toolchain file)
set -euo pipefail
export LC_ALL=C # readelf's words, which are read here, untranslated
source=$1
shift
command -v readelf >/dev/null || { echo "SKIP: no readelf"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S "$source" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    "$@" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
    -DCMAKE_CXX_FLAGS="-fno-pie -fno-stack-protector -U_FORTIFY_SOURCE" \
    -DCMAKE_EXE_LINKER_FLAGS="-no-pie -Wl,-z,norelro -Wl,-z,lazy" >/dev/null
cmake --build "$work" --target greeting >/dev/null

status=0
fail() { echo "FAIL: $*"; status=1; }
program=$work/bin/greeting
headers=$(readelf -h -l -d -W "$program")
grep -Eq 'Type: +EXEC' <<<"$headers" || fail "linked as PIE over -no-pie"
grep -q GNU_RELRO <<<"$headers" && fail "has RELRO over -z norelro"
grep -Eq 'BIND_NOW|FLAGS_1\).* NOW' <<<"$headers" && fail "binds now over -z lazy"
grep -q -- -fstack-protector-strong "$work/compile_commands.json" &&
    fail "compiled with -fstack-protector-strong over -fno-stack-protector"
grep -q -- -D_FORTIFY_SOURCE "$work/compile_commands.json" &&
    fail "defines _FORTIFY_SOURCE over -U_FORTIFY_SOURCE"
exit $status
