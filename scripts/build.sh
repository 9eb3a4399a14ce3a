#!/usr/bin/env bash
# Builds Brimsel (the window, the command line and the core) into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIMSEL_BUILD_BENCH=ON -DBRIMSEL_WERROR=ON >/dev/null
cmake --build build -j"$(nproc)"
