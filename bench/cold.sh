#!/usr/bin/env bash
# The cold-cache benchmark: N tagged MPEG files of about SIZE bytes; before each run the page
# cache is dropped (/proc/sys/vm/drop_caches, so it needs root: without it, it says so and stops).
# Times the read-and-rename floor (bench/floor_batch) and `brimsel-cli rename` at each -j in one
# run, and prints files per second and the ratio to the floor.
#
#   bench/cold.sh [N] [SIZE] [BUILD_DIR]     (defaults: 2000, 1200000, ./build)
#   BRIMSEL_BENCH_JOBS="1 2 4 8 16 32"       the -j values to time
set -euo pipefail
count="${1:-2000}"
size="${2:-1200000}"
build="${3:-$(cd "$(dirname "$0")/.." && pwd)/build}"
cli="$build/cli/brimsel-cli"
floor="$build/bench/floor_batch"
if [ "$(id -u)" -ne 0 ] || [ ! -w /proc/sys/vm/drop_caches ]; then
  echo "bench/cold.sh: dropping the page cache needs root (/proc/sys/vm/drop_caches); stopping" >&2
  exit 2
fi
for program in "$cli" "$floor"; do
  [ -x "$program" ] || { echo "missing $program: build with -DBRIMSEL_BUILD_BENCH=ON" >&2; exit 2; }
done
echo "dropping the page cache before each run (running as root)"

work="$(mktemp -d "${TMPDIR:-/var/tmp}/brimsel-cold.XXXXXX")"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_STATE_HOME="$work/home/state" XDG_DATA_HOME="$work/home/data"
mkdir -p "$XDG_STATE_HOME" "$XDG_DATA_HOME"
python3 "$(dirname "$0")/make_files.py" "$work/files" "$count" "$size"

drop() { sync; echo 3 >/proc/sys/vm/drop_caches; }
elapsed() {  # seconds of one command, page cache dropped first
  drop
  local start end
  start="$(date +%s.%N)"
  "$@" >/dev/null 2>"$work/stderr.txt" || { cat "$work/stderr.txt" >&2; exit 1; }
  end="$(date +%s.%N)"
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}
rate() { awk -v n="$count" -v s="$1" 'BEGIN { printf "%.0f", n / s }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# A fresh folder of hard links to the generated files, under their generated names.
fresh() { rm -rf "$work/run"; mkdir "$work/run"; for f in "$work/files"/*; do ln "$f" "$work/run/"; done; }

fresh
floor_s="$(elapsed "$floor" "$work/run")"
printf '%s files of %s bytes, %s cores, cold page cache\n' "$count" "$size" "$(nproc)"
printf '%-28s %9s %9s %14s\n' run seconds files/s "floor/run"
printf '%-28s %9s %9s %14s\n' "floor, read and rename" "$floor_s" "$(rate "$floor_s")" 1.00
for jobs in ${BRIMSEL_BENCH_JOBS:-1 2 4 8 16 32}; do
  fresh
  seconds="$(elapsed "$cli" rename --json -j "$jobs" "$work/run")"
  printf '%-28s %9s %9s %14s\n' "brimsel-cli rename -j $jobs" "$seconds" "$(rate "$seconds")" \
    "$(ratio "$floor_s" "$seconds")"
done
