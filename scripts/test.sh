#!/usr/bin/env bash
# Runs the whole test suite twice: a plain build, then one with AddressSanitizer and
# UndefinedBehaviorSanitizer; then the bounded fuzzing runs. Between the two it builds the Debian
# package and checks it.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"

export QT_QPA_PLATFORM=offscreen

echo "== plain build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIMSEL_BUILD_BENCH=ON -DBRIMSEL_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

echo "== Debian package (Release build with g++)"
deb="$(scripts/package.sh | tail -n 1)"
tests/packaging/check_package.sh "$deb"

echo "== sanitized build (ASan + UBSan)"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DBRIMSEL_SANITIZE=ON -DBRIMSEL_WERROR=ON >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

if [ -x fuzz/run.sh ]; then
  echo "== fuzzing (bounded)"
  fuzz/run.sh
fi
