#!/usr/bin/env bash
# Runs the output tests on the programs installed by `cmake --install` into a temporary prefix,
# or unpacked from the package that cpack makes: those, not the build tree's, are what users run.
#   installed-check.sh install|deb|zip|tgz BUILD-DIR "PROGRAM..." RUNNER [RUNNER-ARG...]
#   TIME_BOUND, in the environment: the time limit of the checker run on them (10 s by default).
set -euo pipefail
way=$1 build=$2
read -ra programs <<<"$3"
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

package() {
    cpack --config "$build/CPackConfig.cmake" -G "$1" -B "$work/package" >/dev/null
    packages=("$work"/package/*."$2")
}

case $way in
install)
    cmake --install "$build" --prefix "$work/prefix" >/dev/null
    bin=$work/prefix/bin
    ;;
deb)
    command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null ||
        { echo "SKIP: no dpkg-deb or dpkg-shlibdeps (package dpkg-dev)"; exit 77; }
    # dpkg-shlibdeps reads the dependency off the C library installed for the package's own
    # architecture.
    arch=${DEB_ARCH:-$(dpkg --print-architecture)}
    if [[ $arch != "$(dpkg --print-architecture)" ]]; then
        for library in libc6 libstdc++6; do
            dpkg-query -W -f='${Status}' "$library:$arch" 2>/dev/null | grep -q 'ok installed' || {
                echo "SKIP: no $library:$arch (dpkg --add-architecture $arch; apt-get install $library:$arch)"
                exit 77
            }
        done
    fi
    package DEB deb
    dpkg-deb -x "${packages[0]}" "$work/root"
    bin=$work/root/usr/bin
    # A program linked to the C library must make the package depend on it.
    if readelf -d "$bin/${programs[0]}" | grep -q 'NEEDED.*libc\.so'; then
        depends=$(dpkg-deb -f "${packages[0]}" Depends)
        [[ $depends =~ (^|, )libc6( \(>= [0-9.]+\))?(,|$) ]] ||
            { echo "FAIL: the package depends on '$depends', not on libc6"; exit 1; }
    fi
    ;;
zip | tgz)
    package "${way^^}" "${way/tgz/tar.gz}"
    (cd "$work" && cmake -E tar xf "${packages[0]}")
    bins=("$work"/*/bin)
    bin=${bins[0]}
    ;;
esac

installed=$(cd "$bin" && ls | sort)
expected=$(printf '%s\n' "${programs[@]}" | sort)
[[ $installed == "$expected" ]] ||
    { echo "FAIL: $bin holds"$'\n'"$installed"$'\n'"instead of"$'\n'"$expected"; exit 1; }
"$@" --bin-dir="$bin"
# The checker as installed, on the programs beside it: natively, or under Wine, where the
# programs it starts run too (under qemu-user they would not: it does not follow an exec).
emulator=() windows=''
for arg in "$@"; do
    case $arg in
    --emulator=*) emulator+=("${arg#--emulator=}") ;;
    --target=windows) windows=.exe ;;
    esac
done
if ((${#emulator[@]} == 0)) || [[ -n $windows ]]; then
    # The time limit only catches a hang: the tests' own bound, for programs that end.
    "${emulator[@]}" "$bin/first-steps-check$windows" --lang=en --strict \
        --time-limit="${TIME_BOUND:-10}" "$bin"
else
    echo "the checker is not run here: its programs would need the emulator too"
fi
