#!/usr/bin/env bash
# Installs what Brimsel needs to build, run and test on Debian 12. Safe to run again: it only
# installs packages that are missing. Run as root (or with sudo available).
set -euo pipefail

packages=(
  # build
  build-essential cmake clang libclang-rt-14-dev
  # core tests and benchmarks (python3: the command-line tests; time: peak memory of the
  # batch benchmark)
  libgtest-dev libgmock-dev libbenchmark-dev python3 time
  # the simulated network share of the benchmarks (bench/share.sh)
  python3-fuse
  # Unicode in names (the core): normalisation, case mapping, transliteration
  libicu-dev
  # the command line: argument parsing and JSON
  libcli11-dev nlohmann-json3-dev
  # other audio formats (FLAC, Ogg, Opus, MP4, ASF, AIFF, ...) through TagLib; pkg-config finds it
  libtag1-dev pkg-config
  # audio identity: XXH3-128 hashes of the audio payload, MD5 of PCM samples (OpenSSL's
  # libcrypto) and FLAC decoding that checks every frame (libFLAC)
  libxxhash-dev libssl-dev libflac-dev
  # the window (qt6-tools-dev and qt6-l10n-tools: Qt Linguist's CMake support, lupdate and
  # lrelease, which compile the window's translations)
  qt6-base-dev qt6-svg-dev qt6-tools-dev qt6-l10n-tools libgl-dev xvfb xauth fonts-dejavu-core
  # Qt's own texts (Yes/No/Cancel, the folder dialog) in the window's language
  qt6-translations-l10n
  # the Debian package: building it (dpkg-shlibdeps in dpkg-dev, file), its man pages (scdoc,
  # man-db) and checking it (lintian, appstream; systemd-analyze verifies the watcher's user
  # unit); bash to test the completion with
  dpkg-dev file scdoc man-db lintian appstream systemd bash-completion
  # real encoders and taggers that the tests use to make their corpus
  lame twolame ffmpeg id3v2 eyed3 python3-mutagen kid3-cli flac
  # the byte-level duplicate finders the duplicates benchmark compares with
  jdupes rmlint
  # system call counts in the tests (each folder of a watched tree listed once a batch)
  strace
  # a case-insensitive volume for the names test (a loop-mounted exFAT or FAT image)
  exfatprogs exfat-fuse dosfstools fusefat
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
