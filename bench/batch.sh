#!/usr/bin/env bash
# The batch benchmark: makes N small tagged MPEG files in a temporary folder and times, in one
# run, `brimsel-cli rename --dry-run`, a real `brimsel-cli rename` on a fresh copy, and the floor
# (bench/floor_batch: only the system calls each file needs), read-only and renaming.
# Then the same two runs with a three-level naming pattern and with a pattern of modifiers
# (%artist:initial%/%albumartist|artist:swap%/%title:ascii%), against the default pattern's runs;
# then N small tagged FLAC files with `--formats=all` (dry run against the read-only floor);
# then the same files as albums of 10 tracks with 2 companions each (a cover and a cue sheet),
# filed into a library by a real rename with -c against the same rename without it.
# Prints files per second, the ratios to the floor and the peak memory of each run: each run
# repeated BRIMSEL_BENCH_RUNS times (default 5), the median time reported. The three warm ratios
# (dry run, real rename, FLAC) come from the floor and the run alternating, with CPU time too.
#
#   bench/batch.sh [--dry-run-only | --albums-only] [N] [BUILD_DIR]   (defaults: 10000, ./build)
#
# --dry-run-only skips the renaming runs (for the memory figure at 100000 files); --albums-only
# runs only the two albums rows (to compare two builds in alternation).
# The build folder must hold cli/brimsel-cli and bench/floor_batch (configure with
# -DBRIMSEL_BUILD_BENCH=ON; scripts/build.sh does). TMPDIR chooses where the files go.
set -euo pipefail

dry_only=0
albums_only=0
if [ "${1:-}" = "--dry-run-only" ]; then dry_only=1; shift; fi
if [ "${1:-}" = "--albums-only" ]; then albums_only=1; shift; fi
count="${1:-10000}"
here="$(cd "$(dirname "$0")" && pwd)"
build="${2:-$here/../build}"
# shellcheck source=bench/common.sh
. "$here/common.sh"
bench_begin "$build" brimsel-bench

if [ "$albums_only" = 0 ]; then
# N files "track NNNNNN.mp3": an ID3v2.3 tag (title, artist, genre) and nine MPEG-1 Layer III
# frames at 128 kbit/s (0.23 s, 3753 bytes: enough for the stream check's tail window).
/usr/bin/python3 "$here/make_files.py" "$work/files" "$count"

# A three-level pattern: the genre, the artist, then the file; the sections for album and track
# are read and dropped (the files have neither).
pattern='%genre%/%albumartist|artist%/[%album% - ][%track:2% ]%title%'
# A pattern that shapes every value: the artist's initial, the artist with its article moved
# (through a list of alternatives), the title in ASCII.
modifiers='%artist:initial%/%albumartist|artist:swap%/%title:ascii%'
# N FLAC files "track NNNNNN.flac" (0.2 s of tone, a Vorbis comment with title, artist and
# genre), made from one ffmpeg file by the tests' corpus helper.
flac_made=0
if command -v ffmpeg >/dev/null; then
  PYTHONPATH="$(cd "$(dirname "$0")/.." && pwd)/tests/support" /usr/bin/python3 -c \
    'import sys, format_files; format_files.make_flac_batch(sys.argv[1], int(sys.argv[2]))' \
    "$work/flac" "$count" && flac_made=1
else
  echo "ffmpeg is missing: no FLAC run" >&2
fi

fi
copy() { rm -rf "$work/run"; cp -a "$work/files" "$work/run"; sync; }

# How often each run is repeated; the median time is reported (BRIMSEL_BENCH_RUNS, default 5).
runs="${BRIMSEL_BENCH_RUNS:-5}"

# The three warm ratios (a run of ours against its floor) are measured in pairs: the floor and
# the run alternate, $runs times each, so that a change in the machine's load meets both alike.
# Elapsed time comes from bash's microsecond clock; user+system CPU time (10 ms steps) and peak
# memory from /usr/bin/time. measure_pair sets floor_s, ours_s (median elapsed seconds),
# floor_cpu, ours_cpu (median CPU seconds) and floor_pkb, ours_pkb (highest peak), running the
# arrays pair_floor and pair_ours.
median() { printf '%s\n' "$@" | sort -g | awk '{ t[NR] = $1 } END { printf "%.3f", t[int((NR + 1) / 2)] }'; }
measure_pair() {
  local stats="$work/time.txt" i which start end user system kb
  local -a floor_times=() ours_times=() floor_cpus=() ours_cpus=()
  floor_pkb=0; ours_pkb=0
  for ((i = 0; i < runs; ++i)); do
    for which in floor ours; do
      "$prepare"
      if [ "$which" = floor ]; then set -- "${pair_floor[@]}"; else set -- "${pair_ours[@]}"; fi
      start="${EPOCHREALTIME/,/.}"
      /usr/bin/time -f "%U %S %M" -o "$stats" "$@" >/dev/null 2>"$work/stderr.txt" || {
        echo "failed: $* (exit $?)" >&2; cat "$work/stderr.txt" >&2; exit 1; }
      end="${EPOCHREALTIME/,/.}"
      read -r user system kb <"$stats"
      if [ "$which" = floor ]; then
        floor_times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')")
        floor_cpus+=("$(awk -v u="$user" -v s="$system" 'BEGIN { print u + s }')")
        floor_pkb=$((kb > floor_pkb ? kb : floor_pkb))
      else
        ours_times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')")
        ours_cpus+=("$(awk -v u="$user" -v s="$system" 'BEGIN { print u + s }')")
        ours_pkb=$((kb > ours_pkb ? kb : ours_pkb))
      fi
    done
  done
  floor_s="$(median "${floor_times[@]}")"; ours_s="$(median "${ours_times[@]}")"
  floor_cpu="$(median "${floor_cpus[@]}")"; ours_cpu="$(median "${ours_cpus[@]}")"
  # CPU time has a resolution of 10 ms; never divide by zero.
  floor_cpu="$(awk -v s="$floor_cpu" 'BEGIN { print (s < 0.01 ? 0.01 : s) }')"
}
# A fresh copy of the files and an empty journal: each real run of a pair does the same work
# (a journal that grows from run to run would weigh on the later runs alone).
fresh() { copy; rm -rf "$XDG_STATE_HOME/brimsel"; }

rate() { awk -v n="$count" -v s="$1" 'BEGIN { printf "%.0f", n / s }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

if [ "$albums_only" = 0 ]; then
copy
find "$work/files" -type f -exec cat {} + >/dev/null  # warm the page cache: runs read from memory
pair_floor=("$floor" --read-only "$work/run"); pair_ours=("$cli" rename --dry-run --json "$work/run")
measure_pair
floor_read="$floor_s"; floor_read_kb="$floor_pkb"; dry="$ours_s"; dry_kb="$ours_pkb"
dry_cpu_ratio="$(ratio "$ours_cpu" "$floor_cpu")"
measure "$cli" rename --dry-run --json -p "$pattern" "$work/run"
dry_pattern="$seconds"; dry_pattern_kb="$peak_kb"
measure "$cli" rename --dry-run --json -p "$modifiers" "$work/run"
dry_modifiers="$seconds"; dry_modifiers_kb="$peak_kb"
if [ "$dry_only" = 0 ]; then
  prepare=fresh
  pair_floor=("$floor" "$work/run"); pair_ours=("$cli" rename --json "$work/run")
  measure_pair
  floor_rename="$floor_s"; floor_rename_kb="$floor_pkb"; real="$ours_s"; real_kb="$ours_pkb"
  real_cpu_ratio="$(ratio "$ours_cpu" "$floor_cpu")"
  moved="$(find "$work/run" -name 'Artist *' | wc -l)"
  prepare=copy
  measure "$cli" rename --json -p "$pattern" "$work/run"
  real_pattern="$seconds"; real_pattern_kb="$peak_kb"
  moved_pattern="$(find "$work/run" -mindepth 3 -name 'Song *' | wc -l)"
  measure "$cli" rename --json -p "$modifiers" "$work/run"
  real_modifiers="$seconds"; real_modifiers_kb="$peak_kb"
  moved_modifiers="$(find "$work/run" -mindepth 3 -path '*/A/Artist */Song *' | wc -l)"
  prepare=:
fi

if [ "$flac_made" = 1 ]; then
  find "$work/flac" -type f -exec cat {} + >/dev/null
  pair_floor=("$floor" --read-only "$work/flac")
  pair_ours=("$cli" rename --dry-run --json --formats=all "$work/flac")
  measure_pair
  flac_floor="$floor_s"; flac_floor_kb="$floor_pkb"; flac_dry="$ours_s"; flac_dry_kb="$ours_pkb"
  flac_cpu_ratio="$(ratio "$ours_cpu" "$floor_cpu")"
  "$cli" rename --dry-run --json --formats=all "$work/flac" 2>/dev/null >"$work/flac.jsonl"
  flac_planned="$(grep -c '"action":"move"' "$work/flac.jsonl" || true)"
fi

printf '%s files of %s bytes, %s cores, build %s\n' "$count" \
  "$(stat -c %s "$work/files/track 000000.mp3")" "$(nproc)" "$build"
printf '%-34s %9s %11s %9s %10s\n' run seconds files/s ratio "peak MB"
printf '%-34s %9s %11s %9s %10.1f\n' "floor, read only" "$floor_read" "$(rate "$floor_read")" 1.00 \
  "$(awk -v k="$floor_read_kb" 'BEGIN { print k / 1024 }')"
printf '%-34s %9s %11s %9s %10.1f\n' "brimsel-cli rename --dry-run" "$dry" "$(rate "$dry")" \
  "$(ratio "$dry" "$floor_read")" "$(awk -v k="$dry_kb" 'BEGIN { print k / 1024 }')"
if [ "$dry_only" = 0 ]; then
  printf '%-34s %9s %11s %9s %10.1f\n' "floor, read and rename" "$floor_rename" \
    "$(rate "$floor_rename")" 1.00 "$(awk -v k="$floor_rename_kb" 'BEGIN { print k / 1024 }')"
  printf '%-34s %9s %11s %9s %10.1f\n' "brimsel-cli rename" "$real" "$(rate "$real")" \
    "$(ratio "$real" "$floor_rename")" "$(awk -v k="$real_kb" 'BEGIN { print k / 1024 }')"
  printf 'real rename moved %s of %s files\n' "$moved" "$count"
fi
printf '%-34s %9s %11s %9s %10.1f\n' "dry run, three-level pattern" "$dry_pattern" \
  "$(rate "$dry_pattern")" "$(ratio "$dry_pattern" "$dry")" \
  "$(awk -v k="$dry_pattern_kb" 'BEGIN { print k / 1024 }')"
if [ "$dry_only" = 0 ]; then
  printf '%-34s %9s %11s %9s %10.1f\n' "rename, three-level pattern" "$real_pattern" \
    "$(rate "$real_pattern")" "$(ratio "$real_pattern" "$real")" \
    "$(awk -v k="$real_pattern_kb" 'BEGIN { print k / 1024 }')"
  printf 'pattern rename moved %s of %s files into the tree\n' "$moved_pattern" "$count"
fi
printf '%-34s %9s %11s %9s %10.1f\n' "dry run, modifier pattern" "$dry_modifiers" \
  "$(rate "$dry_modifiers")" "$(ratio "$dry_modifiers" "$dry")" \
  "$(awk -v k="$dry_modifiers_kb" 'BEGIN { print k / 1024 }')"
if [ "$dry_only" = 0 ]; then
  printf '%-34s %9s %11s %9s %10.1f\n' "rename, modifier pattern" "$real_modifiers" \
    "$(rate "$real_modifiers")" "$(ratio "$real_modifiers" "$real")" \
    "$(awk -v k="$real_modifiers_kb" 'BEGIN { print k / 1024 }')"
  printf 'modifier rename moved %s of %s files into the tree\n' "$moved_modifiers" "$count"
fi
printf 'the pattern rows give their ratio to the default pattern'"'"'s row of the same kind\n'
if [ "$flac_made" = 1 ]; then
  printf '%-34s %9s %11s %9s %10.1f\n' "floor, read only, FLAC" "$flac_floor" \
    "$(rate "$flac_floor")" 1.00 "$(awk -v k="$flac_floor_kb" 'BEGIN { print k / 1024 }')"
  printf '%-34s %9s %11s %9s %10.1f\n' "rename -n --formats=all, FLAC" "$flac_dry" \
    "$(rate "$flac_dry")" "$(ratio "$flac_dry" "$flac_floor")" \
    "$(awk -v k="$flac_dry_kb" 'BEGIN { print k / 1024 }')"
  printf 'FLAC dry run planned %s moves of %s files of %s bytes\n' "$flac_planned" "$count" \
    "$(stat -c %s "$work/flac/track 000000.flac")"
fi
fi
# Albums: N files in folders of 10, each with cover.jpg and album.cue; -r into a library tree,
# with -c (the companions follow) and without (they stay), each on a fresh copy.
if [ "$dry_only" = 0 ]; then
  /usr/bin/python3 "$here/make_files.py" --albums "$work/albums" "$count"
  # Each run starts with an empty journal and an empty trash, as the warm pairs' real runs do:
  # what earlier runs left there would weigh on the later runs alone (the -c runs' 1,000 cue
  # sheets a run go to the trash).
  albums() {
    rm -rf "$work/run" "$work/library" "$XDG_STATE_HOME/brimsel" "$XDG_DATA_HOME/Trash"
    cp -a "$work/albums" "$work/run"; mkdir "$work/library"; sync
    find "$work/run" -type f -exec cat {} + >/dev/null
  }
  album_pattern='%artist%/%album%/[%track:2% - ]%title%'
  prepare=albums
  # The two runs alternate, as the warm ratios' pairs do: the volume's own work (its commits and
  # write-back) weighs on both alike.
  pair_floor=("$cli" rename -r --json --to "$work/library" -p "$album_pattern" "$work/run")
  pair_ours=("$cli" rename -r -c --json --to "$work/library" -p "$album_pattern" "$work/run")
  measure_pair
  albums_plain="$floor_s"; albums_plain_kb="$floor_pkb"
  albums_companions="$ours_s"; albums_companions_kb="$ours_pkb"
  followed="$(find "$work/library" -name cover.jpg | wc -l)"
  printf '%-34s %9s %11s %9s %10.1f\n' "rename -r, albums of 10" "$albums_plain" \
    "$(rate "$albums_plain")" 1.00 "$(awk -v k="$albums_plain_kb" 'BEGIN { print k / 1024 }')"
  printf '%-34s %9s %11s %9s %10.1f\n' "rename -r -c, + 2 companions each" "$albums_companions" \
    "$(rate "$albums_companions")" "$(ratio "$albums_companions" "$albums_plain")" \
    "$(awk -v k="$albums_companions_kb" 'BEGIN { print k / 1024 }')"
  printf 'with -c %s covers followed their albums\n' "$followed"
fi
printf 'medians of %s runs each; peak memory the highest of them\n' "$runs"
if [ "$albums_only" = 0 ]; then
printf 'warm ratios (floor and run alternating, elapsed; CPU user+system in brackets): dry run %s (%s)' \
  "$(ratio "$dry" "$floor_read")" "$dry_cpu_ratio"
if [ "$dry_only" = 0 ]; then
  printf ', real rename %s (%s)' "$(ratio "$real" "$floor_rename")" "$real_cpu_ratio"
fi
if [ "$flac_made" = 1 ]; then
  printf ', FLAC --formats=all %s (%s)' "$(ratio "$flac_dry" "$flac_floor")" "$flac_cpu_ratio"
fi
printf '\n'
fi
printf 'targets: dry run within 1.5x of the read-only floor, real rename within 1.5x of the floor, FLAC with --formats=all within 2x of its floor, peak memory under 64 MB at 100000 files, a pattern within 2x of the default pattern, the modifier pattern within 1.5x, -c within 1.3x of the same batch without it\n'
