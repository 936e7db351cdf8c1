#!/usr/bin/env bash
# Builds the packages twice, in folders of different names and at different times, with no time
# set by hand, and requires the same bytes; on a difference it shows what differs.
#   reproducible-check.sh SOURCE-DIR CMAKE-ARG...
set -euo pipefail
source=$1
shift
unset SOURCE_DATE_EPOCH
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for build in "$work/a" "$work/a-second-folder"; do
    cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        "$@" >/dev/null
    cmake --build "$build" >/dev/null
    cpack --config "$build/CPackConfig.cmake" -B "$build/packages" >/dev/null
    sleep 1
done

status=0
cd "$work/a/packages"
for package in *.deb *.tar.gz *.zip; do
    [[ -e $package ]] || continue
    other=$work/a-second-folder/packages/$package
    if cmp -s "$package" "$other"; then
        echo "same: $package $(sha256sum <"$package" | cut -d' ' -f1)"
    else
        echo "FAIL: $package differs between two builds"
        command -v diffoscope >/dev/null && diffoscope "$package" "$other" | head -100
        status=1
    fi
done
exit $status
