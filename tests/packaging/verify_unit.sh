#!/usr/bin/env bash
# The systemd user unit passes `systemd-analyze verify`, with its program pointing at the built
# brimsel-cli; skipped (77) where systemd-analyze is missing.
#   tests/packaging/verify_unit.sh UNIT_TEMPLATE BRIMSEL_CLI
set -euo pipefail
template="$1"
cli="$2"
command -v systemd-analyze >/dev/null || { echo "systemd-analyze is missing"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
sed "s|@BRIMSEL_CLI_PATH@|$cli|" "$template" >"$work/brimsel-watch.service"
grep -q "^ExecStart=$cli watch --config=%E/brimsel/watch.conf\$" "$work/brimsel-watch.service" ||
  { echo "FAIL: ExecStart does not run the watcher with watch.conf"; exit 1; }
# The user manager needs a runtime folder; the man page need not be installed yet. A key it does
# not know or a value it cannot read is only a warning to systemd-analyze: a fault here.
if ! out="$(XDG_RUNTIME_DIR="$work/runtime" systemd-analyze --user verify --man=no \
              "$work/brimsel-watch.service" 2>&1)" || [ -n "$out" ]; then
  echo "FAIL: systemd-analyze verify: $out"
  exit 1
fi
echo "unit verified"
