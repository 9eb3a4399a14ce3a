#!/usr/bin/env bash
# Flat cost: N small tagged files in nested album folders (Artist/Album/track), read by the
# read-only floor (bench/floor_batch --recursive) and planned by `brimsel-cli rename --dry-run
# --json -r` with the pattern "%artist%/%album%/%track:2% %title%" into a new folder. Prints the
# time, files per second and peak memory of both, the dry run's bytes per file beyond a fixed
# base (its peak at N against its peak at BASE files, BRIMSEL_SCALE_BASE, default 10000) and
# the time per file against that of a run of N/10 files.
#
#   bench/scale.sh [N] [BUILD_DIR]     (defaults: 1000000, ./build; TMPDIR chooses the disk)
#
# The files take about 4 KB each on disk (some 4 GB at a million, and as many inodes); each run
# makes its own and they are removed at the end.
set -euo pipefail
count="${1:-1000000}"
here="$(cd "$(dirname "$0")" && pwd)"
build="${2:-$here/../build}"
base="${BRIMSEL_SCALE_BASE:-10000}"
# shellcheck source=bench/common.sh
. "$here/common.sh"
bench_begin "$build" brimsel-scale

pattern='%artist%/%album%/%track:2% %title%'
# run N: makes N files, warms the cache, times floor and dry run; sets the figures for N.
run() {
  local n="$1"
  rm -rf "$work/files" "$work/out"
  mkdir -p "$work/files" "$work/out"
  /usr/bin/python3 "$here/make_files.py" --nested "$work/files" "$n"
  find "$work/files" -type f -exec cat {} + >/dev/null
  measure "$floor" --read-only --recursive "$work/files"
  floor_s="$seconds"; floor_kb="$peak_kb"
  measure "$cli" rename --dry-run --json -r -p "$pattern" --to "$work/out" "$work/files"
  dry_s="$seconds"; dry_kb="$peak_kb"
}

row() {  # row NAME N SECONDS KB
  printf '%-34s %9s %9s %11.0f %10.1f\n' "$1" "$2" "$3" \
    "$(awk -v n="$2" -v s="$3" 'BEGIN { print n / s }')" "$(awk -v k="$4" 'BEGIN { print k / 1024 }')"
}

printf '%-34s %9s %9s %11s %10s\n' run files seconds files/s "peak MB"
run "$base"; base_kb="$dry_kb"
row "dry run (base)" "$base" "$dry_s" "$dry_kb"
tenth=$((count / 10))
run "$tenth"; tenth_s="$dry_s"
row "floor, read only" "$tenth" "$floor_s" "$floor_kb"
row "dry run" "$tenth" "$dry_s" "$dry_kb"
run "$count"
row "floor, read only" "$count" "$floor_s" "$floor_kb"
row "dry run" "$count" "$dry_s" "$dry_kb"
printf 'dry run at %s files: %.2f x the floor'"'"'s time, %.0f bytes a file beyond the base (%s files)\n' \
  "$count" "$(awk -v a="$dry_s" -v b="$floor_s" 'BEGIN { print a / b }')" \
  "$(awk -v k="$dry_kb" -v b="$base_kb" -v n="$count" -v m="$base" 'BEGIN { print (k - b) * 1024 / (n - m) }')" "$base"
printf 'time per file at %s against %s files: %.2f\n' "$count" "$tenth" \
  "$(awk -v a="$dry_s" -v b="$tenth_s" -v n="$count" -v m="$tenth" 'BEGIN { print (a / n) / (b / m) }')"
printf 'targets: at most 200 bytes a file beyond the base, time per file within 1.2x of N/10\n'
