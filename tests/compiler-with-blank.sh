#!/usr/bin/env bash
# Runs a command with CXX a link to the compiler in a folder whose name has a blank, as
# C:\Program Files\ has: in a new temporary folder, where a root checker's compiler, which runs
# as another user, reaches it wherever the checkout is (a folder only its owner may enter).
#   compiler-with-blank.sh COMPILER COMMAND [ARG...]
set -uo pipefail
place=$(mktemp -d)
trap 'rm -rf "$place"' EXIT
chmod 755 "$place"
mkdir "$place/compiler with blank"
ln -s "$1" "$place/compiler with blank/c++"
shift
CXX="$place/compiler with blank/c++" "$@"
