#!/usr/bin/env bash
# Drives the bash completion of brimsel-cli the way bash does: sets COMP_WORDS and COMP_CWORD,
# calls the completion function and checks COMPREPLY.
#   tests/packaging/complete_cli.sh packaging/completion/brimsel-cli.bash
set -uo pipefail
# shellcheck source=/dev/null
source "$1"
failures=0

# complete WORD... : COMPREPLY after the last word (the one being typed).
complete_words() {
  COMP_WORDS=(brimsel-cli "$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="${COMP_WORDS[*]}"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _brimsel_cli brimsel-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
}

# expect "WORDS" "EXPECTED WORDS" ["ABSENT WORDS"]: COMPREPLY holds each expected word and none of
# the absent ones.
expect() {
  local words="$1" wanted="$2" unwanted="${3:-}" word
  local -a typed
  read -r -a typed <<<"$words"
  # "_" stands for the empty word under the cursor.
  [ "${typed[-1]}" = "_" ] && typed[-1]=""
  complete_words "${typed[@]}"
  local reply=" ${COMPREPLY[*]} "
  for word in $wanted; do
    [[ "$reply" == *" $word "* ]] || { echo "FAIL: '$words' lacks $word: [${COMPREPLY[*]}]"; failures=$((failures + 1)); }
  done
  for word in $unwanted; do
    [[ "$reply" != *" $word "* ]] || { echo "FAIL: '$words' offers $word: [${COMPREPLY[*]}]"; failures=$((failures + 1)); }
  done
}

# Cases: the words typed so far (the last one is being completed; "_" is an empty one), what
# must be offered, what not.
expect "_" "rename watch tag inspect undo --help --version" "--dry-run"
expect "tag --id3v2 _" "3 4"
expect "tag --o" "--overwrite"
expect "re" "rename" "inspect undo"
expect "--v" "--version" "rename"
expect "rename --" "--dry-run --json --genre-folders --keep --on-conflict --recursive --help" "--version"
expect "rename -" "-n -g -k -r -j -c" ""
expect "rename --c" "--companions" "--json --keep"
expect "inspect --" "--json --help" "--dry-run --keep"
expect "undo --" "--dry-run --help" "--json --keep"
expect "dup" "duplicates" "rename undo"
expect "duplicates --" "--recursive --formats --json --trash --help" "--dry-run --keep"
expect "rename --duplicates=" "keep trash" "--json"
expect "rename --on-conflict" "--on-conflict" ""
expect "rename --on-conflict n" "number" "skip"
expect "rename --on-conflict=" "skip overwrite number ask" "--json"
expect "rename -n --json --on-conflict=o" "overwrite" "skip number"
expect "rename --on-conflict =" "skip overwrite number ask" ""
expect "rename --on-conflict = a" "ask" "skip"
expect "rename --on-conflict _" "skip overwrite number ask" "--json"
expect "rename -g _" "" "rename --json"
expect "rename --p" "--pattern --prune" "--json"
expect "rename --names=" "auto posix windows" "--json skip"
expect "rename --names p" "posix" "auto windows"
expect "rename --formats=" "mpeg all" "--json"
expect "rename --a" "--ascii" "--json"
# --to takes a folder: folders are offered, files not.
scratch=$(mktemp -d)
mkdir "$scratch/albums"
: >"$scratch/song.mp3"
pushd "$scratch" >/dev/null || exit 1
expect "rename --to _" "albums" "song.mp3 --json"
expect "rename --to=" "albums" "song.mp3"
expect "rename _" "albums song.mp3" ""
popd >/dev/null || exit 1
rm -r "$scratch"
expect "undo --" "--list --batch --dry-run" "--json --prune"
# watch: rename's options and its own; folders as operands; no question to ask.
expect "watch --" "--settle --poll --config --json --on-conflict --recursive --pattern --to" "--list --version"
expect "watch --on-conflict=" "skip overwrite number" "ask"
expect "rename --s" "" "--settle"
scratch=$(mktemp -d)
mkdir "$scratch/incoming"
: >"$scratch/watch.conf"
pushd "$scratch" >/dev/null || exit 1
expect "watch _" "incoming" "watch.conf"
expect "watch --config _" "watch.conf incoming" "--json"
popd >/dev/null || exit 1
rm -r "$scratch"

if [ "$failures" -gt 0 ]; then
  echo "completion: $failures failures"
  exit 1
fi
echo "completion: all cases passed"
