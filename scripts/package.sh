#!/usr/bin/env bash
# Builds the Debian package of Brimsel: a Release build with g++ in build-package/, then
# `cpack -G DEB`. Prints the path of the .deb.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BRIMSEL_PACKAGE_BUILD:-build-package}"
CC=gcc CXX=g++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DBRIMSEL_WERROR=ON \
  -DBRIMSEL_BUILD_TESTS=OFF -DBRIMSEL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/brimsel_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$PWD/$build"/brimsel_*.deb
