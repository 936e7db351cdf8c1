#!/usr/bin/env bash
# Packs the build at hand, then builds the project again in a folder of another name, at another
# time, with no time set by hand, and requires the same bytes; on a difference it shows what
# differs.
#   reproducible-check.sh SOURCE-DIR BUILD-DIR CMAKE-ARG...
set -euo pipefail
source=$1 build=$2
shift 2
unset SOURCE_DATE_EPOCH
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work/first" >/dev/null
sleep 1
second=$work/a-second-folder
cmake -S "$source" -B "$second" -G Ninja -DBUILD_TESTING=OFF "$@" >/dev/null
cmake --build "$second" >/dev/null
cpack --config "$second/CPackConfig.cmake" -B "$second/packages" >/dev/null

status=0
cd "$work/first"
for package in *.deb *.tar.gz *.zip; do
    [[ -e $package ]] || continue
    other=$second/packages/$package
    if cmp -s "$package" "$other"; then
        echo "same: $package $(sha256sum <"$package" | cut -d' ' -f1)"
    else
        echo "FAIL: $package differs between two builds"
        # Its first lines: the rest of its output, cut, must not end the script.
        command -v diffoscope >/dev/null && { diffoscope "$package" "$other" | head -100 || true; }
        status=1
    fi
done
exit $status
