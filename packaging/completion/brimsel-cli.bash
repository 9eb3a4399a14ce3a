# bash completion for brimsel-cli
#
# The words below are the whole command line of brimsel-cli: one list of sub-commands, and one
# list of options per sub-command. A new option goes into its sub-command's list; an option that
# takes a value also goes into _brimsel_cli_values (with its choices, if it has a few), and one
# that takes a folder into _brimsel_cli_folder_options (a file: _brimsel_cli_file_options). watch
# takes rename's options and its own.

_brimsel_cli_commands="rename watch tag inspect duplicates undo"
_brimsel_cli_global="-h --help --version"
declare -A _brimsel_cli_options=(
  [rename]="-h --help -n --dry-run --json -g --genre-folders -k --keep --on-conflict --names -r --recursive -j -p --pattern --to --prune -c --companions --playlists --formats --ascii --duplicates --from-name"
  [tag]="-h --help --from-name -n --dry-run --json -r --recursive --formats --overwrite --underscores --id3v2 -j"
  [inspect]="-h --help --json"
  [duplicates]="-h --help -r --recursive --formats --json --trash -j"
  [undo]="-h --help -n --dry-run --list --batch"
)
_brimsel_cli_options[watch]="${_brimsel_cli_options[rename]} --settle --poll --config"
# Options that take a value: their choices ("" for a free value such as a number).
declare -A _brimsel_cli_values=(
  [--on-conflict]="skip overwrite number ask"
  [--names]="auto posix windows"
  [--formats]="mpeg all"
  [--duplicates]="keep trash"
  [-j]=""
  [-p]=""
  [--pattern]=""
  [--to]=""
  [--playlists]=""
  [--batch]=""
  [--settle]=""
  [--poll]=""
  [--config]=""
  [--from-name]=""
  [--id3v2]="3 4"
)
_brimsel_cli_folder_options="--to --playlists"
_brimsel_cli_file_options="--config"

_brimsel_cli() {
  local cur="${COMP_WORDS[COMP_CWORD]}" prev="${COMP_WORDS[COMP_CWORD - 1]}"
  local command="" word i
  for ((i = 1; i < COMP_CWORD; i++)); do
    word="${COMP_WORDS[i]}"
    if [[ " $_brimsel_cli_commands " == *" $word "* ]]; then
      command="$word"
      break
    fi
  done
  COMPREPLY=()

  if [[ -z "$command" ]]; then
    COMPREPLY=($(compgen -W "$_brimsel_cli_commands $_brimsel_cli_global" -- "$cur"))
    return 0
  fi

  # --option=value: complete the value after the "=" (bash splits "=" into a word of its own
  # when it is in COMP_WORDBREAKS, as it is by default).
  local option=""
  if [[ "$cur" == --*=* ]]; then
    option="${cur%%=*}"
    cur="${cur#*=}"
  elif [[ "$cur" == "=" && "$prev" == --* ]]; then
    option="$prev"
    cur=""
  elif [[ "$prev" == "=" && $COMP_CWORD -ge 2 ]]; then
    option="${COMP_WORDS[COMP_CWORD - 2]}"
  elif [[ -v "_brimsel_cli_values[$prev]" ]]; then
    option="$prev"
  fi
  if [[ -n "$option" && " $_brimsel_cli_folder_options " == *" $option "* ]]; then
    COMPREPLY=($(compgen -d -- "$cur"))
    compopt -o filenames 2>/dev/null
    return 0
  fi
  if [[ -n "$option" && " $_brimsel_cli_file_options " == *" $option "* ]]; then
    COMPREPLY=($(compgen -f -- "$cur"))
    compopt -o filenames 2>/dev/null
    return 0
  fi
  if [[ -n "$option" && -v "_brimsel_cli_values[$option]" ]]; then
    local values="${_brimsel_cli_values[$option]}"
    # Nobody is there to answer a watcher's question.
    [[ "$command" == watch && "$option" == --on-conflict ]] && values="${values/ ask/}"
    COMPREPLY=($(compgen -W "$values" -- "$cur"))
    return 0
  fi

  if [[ "$cur" == -* ]]; then
    COMPREPLY=($(compgen -W "${_brimsel_cli_options[$command]}" -- "$cur"))
    return 0
  fi
  # Operands: folders for watch, files and folders for the others.
  if [[ "$command" == watch ]]; then
    COMPREPLY=($(compgen -d -- "$cur"))
  else
    COMPREPLY=($(compgen -f -- "$cur"))
  fi
  compopt -o filenames 2>/dev/null
  return 0
}
complete -F _brimsel_cli brimsel-cli
