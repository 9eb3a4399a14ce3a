#!/usr/bin/env bash
# The network-share benchmark: N tagged files behind bench/slowfs.py (FUSE, 1 ms per request),
# each run on a fresh mount with the page cache dropped (root). Times the read-and-rename floor and
# `brimsel-cli rename` at its default -j, at -j 1 and at -j 16 (-j also bounds the moves made at
# once), and counts the file system's requests per file. Two tables: a mount where the kernel
# keeps what it was told for a second (FUSE's default), and one where it keeps nothing
# (attr_timeout=0, entry_timeout=0: an NFS share mounted with actimeo=0 behaves so).
#
#   bench/share.sh [N] [BUILD_DIR]       (defaults: 500, ./build)
#   BRIMSEL_SHARE_MOUNTS="cache nocache" (the tables to make, in this order)
set -euo pipefail
count="${1:-500}"
here="$(cd "$(dirname "$0")" && pwd)"
build="${2:-$here/../build}"
cli="$build/cli/brimsel-cli"
floor="$build/bench/floor_batch"
if [ "$(id -u)" -ne 0 ]; then
  echo "bench/share.sh: mounting FUSE and dropping the page cache need root; stopping" >&2
  exit 2
fi
/usr/bin/python3 -c 'import fuse' 2>/dev/null || { echo "missing python3-fuse" >&2; exit 2; }

work="$(mktemp -d "${TMPDIR:-/var/tmp}/brimsel-share.XXXXXX")"
mnt="$work/mnt"
cleanup() { fusermount -u "$mnt" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
export HOME="$work/home" XDG_STATE_HOME="$work/home/state" XDG_DATA_HOME="$work/home/data"
mkdir -p "$XDG_STATE_HOME" "$XDG_DATA_HOME" "$mnt"
python3 "$here/make_files.py" "$work/files" "$count"

# run MOUNT NAME COMMAND...: fresh files behind a fresh mount (MOUNT: cache or nocache), caches
# dropped; prints seconds and the requests per file.
run() {
  local mount="$1" name="$2"; shift 2
  rm -rf "$work/backing"; cp -a "$work/files" "$work/backing"
  /usr/bin/python3 "$here/slowfs.py" "$work/backing" "$mnt" "$work/counts.txt" 1 "$mount"
  sync; echo 3 >/proc/sys/vm/drop_caches
  local start end
  start="$(date +%s.%N)"
  "$@" >/dev/null 2>"$work/stderr.txt" || { cat "$work/stderr.txt" >&2; exit 1; }
  end="$(date +%s.%N)"
  # Another program may hold the mount for a moment (a look at every mount, say).
  local tries=0
  until fusermount -u "$mnt" 2>/dev/null; do
    tries=$((tries + 1)); [ "$tries" -lt 50 ] || { echo "cannot unmount $mnt" >&2; exit 1; }
    sleep 0.2
  done
  while [ ! -s "$work/counts.txt" ]; do sleep 0.1; done
  printf '%-30s %8.2f %10.1f   %s\n' "$name" \
    "$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')" \
    "$(awk -v n="$count" '{ s += $2 } END { print s / n }' "$work/counts.txt")" \
    "$(awk -v n="$count" '{ printf "%s %.1f, ", $1, $2 / n }' "$work/counts.txt")"
  rm -f "$work/counts.txt"
}

for mount in ${BRIMSEL_SHARE_MOUNTS:-cache nocache}; do
  case "$mount" in
    cache) printf '%s files, 1 ms per request, cold, the kernel caches for a second\n' "$count" ;;
    nocache) printf '%s files, 1 ms per request, cold, the kernel caches nothing\n' "$count" ;;
    *) echo "unknown mount kind: $mount" >&2; exit 2 ;;
  esac
  printf '%-30s %8s %10s   %s\n' run seconds "requests/file" "by kind, per file"
  run "$mount" "floor, read and rename" "$floor" "$mnt"
  run "$mount" "brimsel-cli rename (default)" "$cli" rename --json "$mnt"
  run "$mount" "brimsel-cli rename -j 1" "$cli" rename --json -j 1 "$mnt"
  run "$mount" "brimsel-cli rename -j 16" "$cli" rename --json -j 16 "$mnt"
  echo
done
