#!/usr/bin/env bash
# The tag benchmark: `brimsel-cli tag --from-name` on N untagged MP3 files of MB megabytes each,
# against kid3-cli filling the same tags from the same names (`totag`, into an ID3v2.4 tag as
# ours) and against a floor that copies each file and renames the copy into place
# (copy_floor.py), in one run, each on a fresh copy of the files with a warm page cache.
#
# The three run in turn, ROUNDS times (default 2), so that a shared machine's load falls on all
# of them alike; each round prints its times and ratios.
#
#   bench/tag.sh [N] [MB] [BUILD_DIR] [ROUNDS]   # defaults: 1000 files of 4 MB, ./build, 2
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
count="${1:-1000}"
megabytes="${2:-4}"
build="${3:-build}"
rounds="${4:-2}"
cli="$build/cli/brimsel-cli"
for program in "$cli" lame ffmpeg kid3-cli /usr/bin/time python3; do
  command -v "$program" >/dev/null || { echo "missing $program" >&2; exit 2; }
done
work="$(mktemp -d "${TMPDIR:-/tmp}/brimsel-tag.XXXXXX")"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_STATE_HOME="$work/home/state" XDG_DATA_HOME="$work/home/data"
mkdir -p "$XDG_STATE_HOME" "$XDG_DATA_HOME"

# One untagged MP3 of the size asked for (128 kbit/s: 16,000 bytes a second), by lame.
seconds=$((megabytes * 1024 * 1024 / 16000))
ffmpeg -loglevel error -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=$seconds" \
  -ac 2 "$work/tone.wav"
lame --quiet -b 128 "$work/tone.wav" "$work/master.mp3"
rm "$work/tone.wav"

# fresh: the files anew, "NNNN - Artist K - Title NNNN.mp3", on the disk before the clock runs.
fresh() {
  rm -rf "$work/files" "$XDG_DATA_HOME/Trash"
  mkdir "$work/files"
  local i
  for ((i = 1; i <= count; ++i)); do
    cp --reflink=never "$work/master.mp3" \
      "$work/files/$(printf '%04d - Artist %d - Title %04d.mp3' "$i" $((i % 10)) "$i")"
  done
  sync
}

# timed NAME COMMAND...: the elapsed seconds of one run.
timed() {
  local name="$1"
  shift
  /usr/bin/time -f "%e" -o "$work/time.txt" "$@" >/dev/null 2>"$work/stderr.txt" || {
    echo "failed: $*" >&2; cat "$work/stderr.txt" >&2; exit 1; }
  printf -v "$name" '%s' "$(tail -n 1 "$work/time.txt")"
}

echo "files: $count of $(stat -c %s "$work/master.mp3") bytes"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
for ((round = 1; round <= rounds; ++round)); do
  fresh
  timed ours "$cli" tag --from-name='%track% - %artist% - %title%' "$work/files"
  fresh
  timed kid3 kid3-cli -c "config Tag.id3v2Version 1" -c "select all" \
    -c "totag '%{track} - %{artist} - %{title}' 2" -c save "$work/files"
  fresh
  timed floor python3 "$here/copy_floor.py" "$work/files"
  echo "round $round: brimsel-cli tag $ours s, kid3-cli totag $kid3 s, copy+rename floor $floor s;" \
    "brimsel/kid3 = $(ratio "$ours" "$kid3"), brimsel/floor = $(ratio "$ours" "$floor")"
done
