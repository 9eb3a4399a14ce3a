#!/usr/bin/env python3
"""The bash and zsh completions offer exactly the options that each sub-command's --help lists.

  completion_options.py BRIMSEL_CLI BASH_COMPLETION ZSH_COMPLETION
"""
import re
import subprocess
import sys

COMMANDS = ("rename", "watch", "tag", "inspect", "duplicates", "undo")
# An option word: "-n", "--dry-run" (not "-/" of a folder completion, not a "-1" value).
OPTION = re.compile(r"(?<![\w-])(--?[a-z][a-z0-9-]*)")


def help_options(cli, command):
    """The option words of the Options section of `brimsel-cli COMMAND --help`."""
    text = subprocess.run([cli, command, "--help"], check=True, capture_output=True,
                          text=True).stdout
    options, inside = set(), False
    for line in text.splitlines():
        if line.startswith("Options:"):
            inside = True
        elif inside and line and not line.startswith(" "):
            break
        elif inside and re.match(r"\s+-", line):
            options.update(line.split()[0].split(","))
    return options


def bash_options(path, command):
    """_brimsel_cli_options[COMMAND] after sourcing the bash completion."""
    script = 'source "$1"; echo "${_brimsel_cli_options[$2]}"'
    out = subprocess.run(["bash", "-c", script, "bash", path, command], check=True,
                         capture_output=True, text=True).stdout
    return set(out.split())


def zsh_options(path, command):
    """The option words of COMMAND's branch of the zsh completion (rename's list included for
    rename and watch)."""
    text = open(path, encoding="utf-8").read()
    shared = re.search(r"rename_options=\((.*?)\n  \)", text, re.S).group(1)
    branch = re.search(r"\n\s+%s\)(.*?);;" % command, text, re.S).group(1)
    if command in ("rename", "watch"):
        branch = shared + branch
    # "--on-conflict=[" and "-p+" name the options "--on-conflict" and "-p".
    return set(OPTION.findall(branch))


def main():
    cli, bash_file, zsh_file = sys.argv[1:4]
    failures = 0
    for command in COMMANDS:
        wanted = help_options(cli, command)
        if not wanted:
            print(f"FAIL: {command} --help lists no options")
            failures += 1
        for name, offered in (("bash", bash_options(bash_file, command)),
                              ("zsh", zsh_options(zsh_file, command))):
            for option in sorted(wanted - offered):
                print(f"FAIL: {name} completion of {command} lacks {option}")
                failures += 1
            for option in sorted(offered - wanted):
                print(f"FAIL: {name} completion of {command} offers {option}, which --help lacks")
                failures += 1
    print(f"{failures} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
