#!/usr/bin/env bash
# Runs Debian's lintian on the .deb that cpack makes: no error and no warning may stand.
#   lintian-check.sh BUILD-DIR
set -euo pipefail
build=$1
for tool in lintian dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || { echo "SKIP: no $tool (apt-get install lintian dpkg-dev)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TMPDIR=$work # lintian's own temporary files go with the rest
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >/dev/null
debs=("$work"/*.deb)
lintian --fail-on error,warning --display-info "${debs[0]}" 2>&1 | grep -v 'root privileges' || true
lintian --fail-on error,warning "${debs[0]}" >/dev/null 2>&1 || { echo "FAIL: lintian"; exit 1; }
echo "lintian: no error, no warning"
