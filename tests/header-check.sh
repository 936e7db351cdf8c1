#!/usr/bin/env bash
# Precompiled standard headers: a learner's program gets the same verdicts, warnings and errors
# with them (the cache) as without (--no-cache), where they could differ: a forgotten include, a
# name the header declares, a macro defined before the first include, a second standard header,
# a compilation error, a warning. Once a class large enough to pay for them has made them, GCC is
# seen to use the header where it is valid, and to read the real one where it is not.
#   header-check.sh COMPILER CHECKER-COMMAND...
set -uo pipefail
compiler=$1
shift
checker=("$@" --lang=en -j 2)
"$compiler" --version 2>/dev/null | grep -q "Free Software Foundation" ||
    { echo "SKIP: precompiled headers are GCC's only"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME=$work/cache NO_COLOR=1
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# A compiler that, given a precompiled header's folder, notes whether GCC uses it (-H marks a
# precompiled header it reads with "!"), by the case's name in the source's last line.
log=$work/used
cat >"$work/c++" <<EOF
#!/bin/sh
case "\$*" in
*first-steps-check/headers/*)
    for a; do case \$a in *.cpp) name=\$(sed -n 's|^// case ||p' "\$a");; esac; done
    if "$compiler" "\$@" -fsyntax-only -H 2>&1 | grep -q '^! .*\.gch'; then
        echo "\$name used" >>"$log"
    else
        echo "\$name not used" >>"$log"
    fi;;
esac
exec "$compiler" "\$@"
EOF
chmod +x "$work/c++"
export CXX=$work/c++
: >"$log"

# Each case: its name, whether GCC may use the precompiled header, and greeting.cpp.
cases=(
    plain used '#include <iostream>
int main() { std::cout << "Hello World"; }'
    forgotten-include used '#include <iostream>
int main() { std::vector<int> v{1}; std::cout << "Hello World" << v[0]; }'
    name-it-declares used '// My greeting.

#include <iostream>
int main() { cout << "Hello World"; }'
    macro-it-uses "not used" '#define endl "!"
#include <iostream>
int main() { std::cout << "Hello World" << std::endl; }'
    macro-it-does-not-use used '#define GREETING "Hello World"
#include <iostream>
int main() { std::cout << GREETING; }'
    second-header used '#include <iostream>
#include <iomanip>
int main() { std::cout << std::setw(11) << "Hello World"; }'
    compilation-error used '#include <iostream>
int main() { int x = 1 std::cout << "Hello World"; }'
    warning used '#include <iostream>
int main() { int unused = 1; std::cout << "Hello"; }'
    whole-library used '#include <bits/stdc++.h>
using namespace std;
int main() { string s = "Hello World" cout << s; }'
)
for ((i = 0; i < ${#cases[@]}; i += 3)); do
    mkdir "$work/${cases[i]}"
    printf '%s\n// case %s\n' "${cases[i + 2]}" "${cases[i]}" >"$work/${cases[i]}/greeting.cpp"
    folders+=("$work/${cases[i]}")
done

without=$("${checker[@]}" --no-cache "${folders[@]}" 2>&1; echo "status $?")
[[ ! -s $log ]] || fail "--no-cache used a precompiled header: $(cat "$log")"
# The headers are made in a run of enough sources that include them, each unlike the others,
# and kept: then every case finds them made.
for header in iostream bits/stdc++.h; do
    for i in 1 2 3; do
        many=$work/many-${header//\//-}-$i
        mkdir "$many"
        for program in profile profile-const logic greeting; do
            printf '#include <%s>\nint main() {}\n// %s\n' "$header" "$many" >"$many/$program.cpp"
        done
        padding+=("$many")
    done
done
"${checker[@]}" "${padding[@]}" >/dev/null 2>&1
made=("$XDG_CACHE_HOME"/first-steps-check/headers/*/include/{iostream,bits/stdc++.h}.gch)
[[ -f ${made[0]} && -f ${made[1]} ]] || fail "a class of 12 sources of each header did not make both: ${made[*]}"
: >"$log"
with=$("${checker[@]}" "${folders[@]}" 2>&1; echo "status $?")
[[ $with == "$without" ]] || { fail "with precompiled headers it says otherwise:"; diff <(echo "$without") <(echo "$with"); }
for ((i = 0; i < ${#cases[@]}; i += 3)); do
    grep -qx "${cases[i]} ${cases[i + 1]}" "$log" ||
        fail "${cases[i]}: the precompiled header is not ${cases[i + 1]}: $(grep "^${cases[i]} " "$log")"
done
# What the cases say, so that a wrong sameness shows.
for row in "plain AC" "forgotten-include CE" "name-it-declares CE" "macro-it-uses CE" \
    "macro-it-does-not-use AC" "second-header AC" "compilation-error CE" "warning WA" \
    "whole-library CE"; do
    [[ $with =~ /${row% *}\ +-\ +-\ +-\ +${row#* }\  ]] || fail "no row \"$row\" in:"$'\n'"$with"
done
for text in "did you forget to .#include <vector>" "In file included from greeting.cpp:3:" \
    "The compiler warned:"; do
    [[ $with =~ $text ]] || fail "no \"$text\" in:"$'\n'"$with"
done

# A damaged precompiled header is made again, and the verdicts stay the same.
for form in "$XDG_CACHE_HOME"/first-steps-check/headers/*/include/iostream.gch; do
    truncate -s 1000 "$form"
done
rm -f "$XDG_CACHE_HOME"/first-steps-check/[0-9a-f]*
: >"$log"
again=$("${checker[@]}" "${folders[@]}" 2>&1; echo "status $?")
[[ $again == "$without" ]] || fail "after damage it says otherwise:"$'\n'"$again"
# Made again beside the compiles, which went on without it: the next run finds it whole.
rm -f "$XDG_CACHE_HOME"/first-steps-check/[0-9a-f]*
: >"$log"
"${checker[@]}" "${folders[@]}" >/dev/null 2>&1
grep -qx "plain used" "$log" || fail "a damaged header was not made again: $(cat "$log")"
exit $failed
