#!/usr/bin/env bash
# Checks the Debian package that scripts/package.sh built: its file list holds the programs, the
# desktop entry, the icon, the AppStream metainfo, both man pages, the completions, the licence
# and the watcher's systemd user unit; it unpacks into a scratch root where both programs answer
# --version with the project's version and licence; the unit runs the packaged brimsel-cli and
# passes systemd-analyze verify; its man pages render; lintian reports no error.
#   tests/packaging/check_package.sh PACKAGE.deb
set -euo pipefail
deb="$1"
version="$(dpkg-deb -f "$deb" Version)"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

expected=(
  ./usr/bin/brimsel
  ./usr/bin/brimsel-cli
  ./usr/share/applications/brimsel.desktop
  ./usr/share/icons/hicolor/scalable/apps/brimsel.svg
  ./usr/share/metainfo/org.brimsel.Brimsel.metainfo.xml
  ./usr/share/man/man1/brimsel.1.gz
  ./usr/share/man/man1/brimsel-cli.1.gz
  ./usr/share/bash-completion/completions/brimsel-cli
  ./usr/share/zsh/vendor-completions/_brimsel-cli
  ./usr/share/doc/brimsel/copyright
  ./usr/share/doc/brimsel/LICENSE
  ./usr/lib/systemd/user/brimsel-watch.service
  ./usr/share/doc/brimsel/changelog.gz
)
listing="$(dpkg-deb -c "$deb" | awk '{ print $6 }')"
for path in "${expected[@]}"; do
  grep -qxF "$path" <<<"$listing" || fail "the package lacks $path"
done

# Dependencies come from dpkg-shlibdeps: the C++ runtime, Qt and ICU at least, and the audio
# identity's xxHash, libcrypto and libFLAC.
depends="$(dpkg-deb -f "$deb" Depends)"
for library in libc6 libstdc++6 libqt6widgets6 libicu libxxhash0 libssl3 libflac12; do
  grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
licence="License GPL-3.0-or-later"
out="$("$root/usr/bin/brimsel-cli" --version)" || fail "brimsel-cli --version failed"
[ "$(head -1 <<<"$out")" = "brimsel-cli $version" ] ||
  fail "brimsel-cli --version says '$out', not $version"
grep -qF "$licence" <<<"$out" || fail "brimsel-cli --version does not name the licence: $out"
# The window answers --version without a display.
out="$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/brimsel" --version)" ||
  fail "brimsel --version failed"
[ "$(head -1 <<<"$out")" = "brimsel $version" ] || fail "brimsel --version says '$out', not $version"
grep -qF "$licence" <<<"$out" || fail "brimsel --version does not name the licence: $out"

unit="$root/usr/lib/systemd/user/brimsel-watch.service"
grep -q '^ExecStart=/usr/bin/brimsel-cli watch ' "$unit" ||
  fail "the unit does not run /usr/bin/brimsel-cli watch: $(grep ExecStart "$unit")"
if command -v systemd-analyze >/dev/null; then
  mkdir -m 700 "$root/runtime"
  sed "s|^ExecStart=/usr/bin/|ExecStart=$root/usr/bin/|" "$unit" >"$root/brimsel-watch.service"
  out="$(XDG_RUNTIME_DIR="$root/runtime" systemd-analyze --user verify --man=no \
           "$root/brimsel-watch.service" 2>&1)" && [ -z "$out" ] ||
    fail "systemd-analyze verify finds fault with the unit: $out"
fi

for page in brimsel brimsel-cli; do
  text="$(MANWIDTH=80 man -l "$root/usr/share/man/man1/$page.1.gz" 2>&1)" ||
    fail "man -l $page.1.gz failed"
  grep -q "^NAME" <<<"$text" || fail "$page(1) renders without a NAME section"
done

if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/usr/share/metainfo/org.brimsel.Brimsel.metainfo.xml" \
    >/dev/null || fail "appstreamcli finds the metainfo file invalid"
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/brimsel.desktop" ||
    fail "desktop-file-validate finds the desktop entry invalid"
fi

lintian_out="$(lintian --tag-display-limit 0 "$deb" 2>&1)" || true
echo "$lintian_out"
if grep -q '^E:' <<<"$lintian_out"; then fail "lintian reports errors"; fi

if [ "$failures" -gt 0 ]; then
  echo "package check: $failures failures" >&2
  exit 1
fi
echo "package check: $deb passed ($(wc -l <<<"$listing") entries, version $version)"
