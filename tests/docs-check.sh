#!/usr/bin/env bash
# Checks that the manual page stays the reference of every option and that no guide drifts from
# them: each option `first-steps-check --help` lists (the same in both languages) has an entry in
# the page's list of options, and every long option a README or a page of docs/ names is one
# --help lists, or another tool's.
#   docs-check.sh CHECKER PAGE SOURCE_DIR
set -euo pipefail
checker=$1 page=$2 source=$3
status=0
fail() { echo "FAIL: $*"; status=1; }

# Other tools' options that the guides show in their commands (CMake, the linker, dpkg). A new
# one goes here on purpose, so that a checker option removed from --help cannot hide among them.
others=" --preset --workflow --build --install --prefix --as-needed --add-architecture "

# The options are the words that start with a dash on the lines that start with one.
options() {
    "$checker" --lang="$1" --help | sed -n 's/^ \{1,3\}\(-.*\)/\1/p' | sed 's/  .*//' |
        grep -oE '(^|[ ,])--?[a-z][a-z0-9-]*' | tr -d ' ,' | sort -u
}
listed=$(options en)
[[ $(options pt) == "$listed" ]] || fail "--help lists other options in Portuguese:"$'\n'"$(options pt)"
[[ $(wc -l <<<"$listed") -ge 20 ]] || fail "--help lists only: $listed"
grep -qx -- '--sandbox' <<<"$listed" || fail "--help's options are not read: $listed"

# In the page, each is an entry of its list: `.It Fl -time-limit ...` or `.It Fl j ...`.
entries=$(grep '^\.It Fl' "$page")
while read -r option; do
    grep -qE "(^| )Fl ${option#-}( |$)" <<<"$entries" ||
        fail "$page: no entry for $option, which --help lists"
done <<<"$listed"

shopt -s nullglob
docs=("$source"/README*.md "$source"/docs/*.md)
((${#docs[@]} >= 2)) || fail "no guide found in $source"
for doc in "${docs[@]}"; do
    while IFS=: read -r line option; do
        grep -qx -- "$option" <<<"$listed" || [[ $others == *" $option "* ]] ||
            fail "${doc#"$source"/}:$line: $option is not an option --help lists"
    done < <(grep -noE '(^|[^A-Za-z0-9_-])--[a-z][a-z0-9-]*' "$doc" | sed 's/:[^-]*--/:--/')
done
exit $status
