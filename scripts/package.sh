#!/bin/sh
# Builds a release sn and packs it into a Debian package that lintian finds
# no error in, printing the package's path. Works on a fresh Debian machine: scripts/setup.sh installs
# what is missing. The build directory is build-package (or $BUILD).
set -eu
cd "$(dirname "$0")/.."

./scripts/setup.sh

build="${BUILD:-build-package}"
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSN_BUILD_TESTS=OFF -DSN_BUILD_SANDBOX=OFF >/dev/null
cmake --build "$build" --parallel "$jobs"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/sn_*.deb)
# Debian's checker (setup.sh installs it): an error in the package stops here,
# its warnings go to standard error.
lintian --fail-on error "$deb" >&2
echo "$deb"
