#!/usr/bin/env bash
# Starts brimsel under a virtual X server in a folder of real audio files, lets it save a picture
# of its window once it is on the screen with the preview of those files, and checks the picture.
# Two files carry the same tags, so the preview shows a conflict too; a destination folder is set,
# and the first file's lyrics come along as its companion, shown under it.
# Usage: screenshot.sh BRIMSEL PNG_CHECK OUTPUT.png TEST_DATA_DIR
# BRIMSEL_SCREENSHOT_SIZE=WIDTHxHEIGHT in the environment sets the window's size (the pictures in
# docs/ are taken without it, at the designed size, under LANG=en_US.UTF-8, LANG=pt_BR.UTF-8 and
# LANG=de_DE.UTF-8). With BRIMSEL_SCREENSHOT_DIALOG=tags the picture is of "Tags from Names…" on
# a folder of untagged files (made by lame and flac) named after their tracks, artists and
# titles, and one whose name does not match the pattern.
set -euo pipefail
brimsel=$1
check=$2
out=$3
data=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/Música/Jazz" "$work/Música/Rock"
cp "$data"/real-cbr128-joint.mp3 "$data"/real-vbr-xing.mp3 "$data"/real-layer2.mp3 \
  "$data"/real-mp3-in-wav.wav "$data"/real-decoy.wma "$work/Música/"
cp "$data"/real-cbr128-joint.mp3 "$work/Música/tone (copy).mp3"
printf '[00:00.00]440 Hz\n' >"$work/Música/real-cbr128-joint.lrc"
rm -f "$out"

# The preview shows where the files would go in a library: a destination folder is set and
# companion files come along, as the window remembers them.
mkdir -p "$work/Library/Music" "$work/home/config/brimsel"
printf '[window]\ndestination=%s\ncompanions=true\n' "$work/Library/Music" \
  >"$work/home/config/brimsel/brimsel.conf"

if [ "${BRIMSEL_SCREENSHOT_DIALOG:-}" = tags ]; then
  find "$work/Música" -maxdepth 1 -type f -delete
  lame --silent "$data/real-pcm.wav" "$work/Música/05 - Artist C - Song Five.mp3"
  lame --silent "$data/real-pcm.wav" "$work/Música/06 - Artist C - Night Drive.mp3"
  flac -s -o "$work/Música/07 - Artist D - Lonely.flac" "$data/real-pcm.wav"
  cp "$data/real-vbr-xing.mp3" "$work/Música/Artist E - Intro.mp3"
  printf '[window]\nallFormats=true\ntagPattern=%%track%% - %%artist%% - %%title%%\n' \
    >"$work/home/config/brimsel/brimsel.conf"
fi

cd "$work/Música"
status=0
env HOME="$work/home" XDG_STATE_HOME="$work/home/state" XDG_DATA_HOME="$work/home/data" \
  XDG_CONFIG_HOME="$work/home/config" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=xcb BRIMSEL_SCREENSHOT="$out" \
  BRIMSEL_SCREENSHOT_SIZE="${BRIMSEL_SCREENSHOT_SIZE:-}" \
  BRIMSEL_SCREENSHOT_DIALOG="${BRIMSEL_SCREENSHOT_DIALOG:-}" \
  timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" "$brimsel" || status=$?
if [ "$status" -ne 0 ]; then
  echo "brimsel ended with exit code $status" >&2
  exit 1
fi
if [ ! -s "$out" ]; then
  echo "no screenshot at $out" >&2
  exit 1
fi
echo "screenshot: $out"
# The window is at least its design client size, 456 x 269.
"$check" "$out" 456 269
