#!/usr/bin/env bash
# Runs the output tests on the programs installed by `cmake --install` into a temporary prefix,
# or unpacked from the .deb that cpack makes: those, not the build tree's, are what users run.
set -euo pipefail
way=$1 build=$2 tests=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

case $way in
install)
    cmake --install "$build" --prefix "$work/prefix" >/dev/null
    bin=$work/prefix/bin
    ;;
deb)
    command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null ||
        { echo "SKIP: no dpkg-deb or dpkg-shlibdeps (package dpkg-dev)"; exit 77; }
    cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >/dev/null
    debs=("$work"/package/*.deb)
    dpkg-deb -x "${debs[0]}" "$work/root"
    bin=$work/root/usr/bin
    # A program linked to the C library must make the package depend on it.
    if readelf -d "$bin/$1" | grep -q 'NEEDED.*libc\.so'; then
        depends=$(dpkg-deb -f "${debs[0]}" Depends)
        [[ $depends =~ (^|, )libc6( \(>= [0-9.]+\))?(,|$) ]] ||
            { echo "FAIL: the package depends on '$depends', not on libc6"; exit 1; }
    fi
    ;;
esac

installed=$(cd "$bin" && ls | sort)
expected=$(printf '%s\n' "$@" | sort)
[[ $installed == "$expected" ]] ||
    { echo "FAIL: $bin holds"$'\n'"$installed"$'\n'"instead of"$'\n'"$expected"; exit 1; }
FIRST_STEPS_BIN_DIR=$bin "$tests" --gtest_brief=1
