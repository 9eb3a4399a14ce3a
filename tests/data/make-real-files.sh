#!/usr/bin/env bash
# Makes the small real audio fixtures of this folder with real encoders (lame, twolame, ffmpeg)
# and tags the MP3s with id3v2 / eyeD3. Run by hand from anywhere; CI uses the committed files.
# Needs: lame twolame ffmpeg ffprobe id3v2 eyed3 (Debian packages of those names).
# Afterwards it prints what ffprobe reports for each file; the figures in tests/mpeg and
# README.md were taken from that output.
set -euo pipefail
cd "$(dirname "$0")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One second of a 440 Hz tone, 16-bit PCM: stereo 44.1 kHz, mono 44.1 kHz, mono 22.05 / 8 kHz.
ffmpeg -loglevel error -f lavfi -i sine=frequency=440:duration=1:sample_rate=44100 \
  -ac 2 -c:a pcm_s16le "$work/stereo44.wav"
ffmpeg -loglevel error -f lavfi -i sine=frequency=440:duration=1:sample_rate=44100 \
  -ac 1 -c:a pcm_s16le "$work/mono44.wav"

# MPEG-1 Layer III, constant 128 kbit/s, joint stereo, 44.1 kHz (LAME writes an "Info" frame).
lame --quiet -b 128 -m j "$work/stereo44.wav" real-cbr128-joint.mp3
# MPEG-1 Layer III, variable bit rate: LAME's "Xing" header in the first frame.
lame --quiet -V 2 -m j "$work/stereo44.wav" real-vbr-xing.mp3
# MPEG-1 Layer III, variable bit rate, mono: the "Xing" header at 21 bytes from the frame start.
lame --quiet -V 4 -m m "$work/mono44.wav" real-vbr-mono.mp3
# MPEG-2 Layer III at 22.05 kHz, constant 64 kbit/s.
lame --quiet -b 64 -m j --resample 22.05 "$work/stereo44.wav" real-mpeg2-22k.mp3
# MPEG 2.5 Layer III at 8 kHz, constant 32 kbit/s, mono.
lame --quiet -b 32 -m m --resample 8 "$work/mono44.wav" real-mpeg25-8k.mp3
# MPEG-1 Layer II, 192 kbit/s stereo, 44.1 kHz.
twolame --quiet -b 192 "$work/stereo44.wav" real-layer2.mp3
# A RIFF WAVE file whose data chunk carries the MP3 frames of the CBR file (format tag 0x55).
ffmpeg -loglevel error -y -i real-cbr128-joint.mp3 -map_metadata -1 -c:a copy -f wav \
  "$work/mp3.wav"
cp "$work/mp3.wav" real-mp3-in-wav.wav
# Decoys: PCM WAV (44.1 kHz mono 16-bit) and Windows Media Audio (WMA v2, 32 kbit/s).
cp "$work/mono44.wav" real-pcm.wav
ffmpeg -loglevel error -y -i "$work/mono44.wav" -map_metadata -1 -c:a wmav2 -b:a 32k \
  real-decoy.wma

# Tags. id3v2 writes ID3v2.3 and ID3v1; eyeD3 writes ID3v2.4 only (--to-v2.4, no v1).
id3v2 -t "Tone CBR" -a "Brimsel Lab" -g 13 real-cbr128-joint.mp3                # Pop; v2.3 + v1
eyeD3 --quiet --to-v2.4 -t "Tone VBR" -a "Brimsel Lab" -G "Electronic" real-vbr-xing.mp3
id3v2 --id3v2-only -t "Tone Mono" -a "Mono Voice" -g 28 real-vbr-mono.mp3      # Vocal; v2.3
id3v2 -t "Tone MPEG2" -a "Brimsel Lab" -g 24 real-mpeg2-22k.mp3                # Soundtrack
eyeD3 --quiet --to-v2.4 -t "Tone Eight" -a "Low Rate" -G "Ambient" real-mpeg25-8k.mp3
id3v2 --id3v2-only -t "Tone Layer2" -a "Brimsel Lab" -g 32 real-layer2.mp3     # Classical

for f in real-*; do
  echo "== $f $(stat -c %s "$f") bytes"
  ffprobe -v error -show_entries \
    format=duration,bit_rate:stream=codec_name,sample_rate,channels,bit_rate \
    -of compact "$f"
done
