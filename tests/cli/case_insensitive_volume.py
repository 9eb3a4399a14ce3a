#!/usr/bin/python3
"""Names on a real case-insensitive volume: a loop-mounted exFAT image (exfat-fuse) or, failing
that, a FAT image (fusefat), driven through brimsel-cli with --names=auto:

- a case-only rename ("artist - title.mp3" -> "Artist - Title.mp3") and its undo;
- a genre with a trailing dot ("Rock.") and a reserved device name ("con") as genre folders,
  and their undo.

Needs root, a free loop device and /dev/fuse; otherwise the test says why and is skipped
(exit status 77).
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import brimsel_testfiles as testfiles  # noqa: E402

CLI = os.environ.get("BRIMSEL_CLI", "brimsel-cli")
SKIP = 77
FRAME = testfiles.MP3_FRAME  # MPEG-1 Layer III, 128 kbit/s, 44.1 kHz


def mp3(title, artist, genre=None):
    values = {"TIT2": title, "TPE1": artist}
    if genre is not None:
        values["TCON"] = genre
    return testfiles.latin1_tag(values) + FRAME * 40


def skip(message):
    print(f"SKIP: {message}")
    sys.exit(SKIP)


class Volume:
    """A loop-mounted image; unmounted and detached again on exit."""

    def __init__(self, work):
        self.work = work
        self.loop = None
        self.mount = os.path.join(work, "volume")
        self.mounted = False
        self.kind = None

    def __enter__(self):
        if os.geteuid() != 0:
            skip("mounting a volume needs root")
        if not os.path.exists("/dev/fuse"):
            skip("no /dev/fuse")
        os.makedirs(self.mount)
        image = os.path.join(self.work, "volume.img")
        with open(image, "wb") as f:
            f.truncate(16 * 1024 * 1024)
        tried = []
        if shutil.which("mkfs.exfat") and shutil.which("mount.exfat-fuse") and \
                shutil.which("losetup"):
            if self._exfat(image):
                return self
            tried.append("exfat-fuse")
        if shutil.which("mkfs.vfat") and shutil.which("fusefat"):
            if self._fat(image):
                return self
            tried.append("fusefat")
        skip("cannot mount a case-insensitive volume (tried: " + (", ".join(tried) or
             "nothing; exfatprogs with exfat-fuse, or dosfstools with fusefat, are missing") +
             ")")

    def _exfat(self, image):
        loop = subprocess.run(["losetup", "-f", "--show", image], capture_output=True, text=True)
        if loop.returncode != 0:
            return False
        self.loop = loop.stdout.strip()
        if subprocess.run(["mkfs.exfat", self.loop], capture_output=True).returncode != 0 or \
                subprocess.run(["mount.exfat-fuse", self.loop, self.mount],
                               capture_output=True, timeout=30).returncode != 0:
            # __exit__ does not run for a volume that never mounted: detach here.
            subprocess.run(["losetup", "-d", self.loop], capture_output=True)
            self.loop = None
            return False
        self.mounted, self.kind = True, "exfat-fuse"
        return True

    def _fat(self, image):
        if subprocess.run(["mkfs.vfat", image], capture_output=True).returncode != 0:
            return False
        if subprocess.run(["fusefat", "-o", "rw+", image, self.mount],
                          capture_output=True, timeout=30).returncode != 0:
            return False
        self.mounted, self.kind = True, "fusefat"
        return True

    def __exit__(self, *exc):
        if self.mounted:
            subprocess.run(["umount", self.mount], capture_output=True)
        if self.loop:
            subprocess.run(["losetup", "-d", self.loop], capture_output=True)


def run(args, env):
    proc = subprocess.run([CLI, *args], env=env, capture_output=True, text=True, timeout=120)
    return proc.returncode, proc.stdout, proc.stderr


def listing(folder):
    result = []
    for base, dirs, files in os.walk(folder):
        rel = os.path.relpath(base, folder)
        result += [os.path.normpath(os.path.join(rel, d)) + "/" for d in dirs]
        result += [os.path.normpath(os.path.join(rel, f)) for f in files]
    return sorted(result)


def main():
    failures = []

    def check(condition, message):
        print(("ok   " if condition else "FAIL ") + message)
        if not condition:
            failures.append(message)

    with tempfile.TemporaryDirectory(prefix="brimsel-volume-") as work:
        env = dict(os.environ)
        for var in ("HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"):
            env[var] = os.path.join(work, var.lower())
            os.makedirs(env[var])
        with Volume(work) as volume:
            print(f"volume: {volume.kind}")
            music = os.path.join(volume.mount, "music")
            os.makedirs(music)

            # The case-only rename, then its undo.
            with open(os.path.join(music, "artist - title.mp3"), "wb") as f:
                f.write(mp3("Title", "Artist"))
            code, out, err = run(["rename", "--json", "-n", music], env)
            lines = [json.loads(line) for line in out.splitlines()]
            check(code == 0 and lines and lines[0]["action"] == "move" and
                  lines[0]["destination"].endswith("/Artist - Title.mp3"),
                  f"a dry run plans the case-only rename: {out.strip()}")
            code, out, err = run(["rename", "--json", "-k", music], env)
            lines = [json.loads(line) for line in out.splitlines()]
            check(code == 0 and lines and lines[0]["action"] == "unchanged" and
                  listing(music) == ["artist - title.mp3"],
                  f"a copy to another case of its own name is no copy: {out.strip()}")
            code, out, err = run(["rename", "--json", music], env)
            lines = [json.loads(line) for line in out.splitlines()]
            check(code == 0 and lines and lines[0]["action"] == "move",
                  f"case-only rename is a move: {out.strip()} {err.strip()}")
            check(listing(music) == ["Artist - Title.mp3"],
                  f"the file has its new case: {listing(music)}")
            code, out, err = run(["undo"], env)
            check(code == 0, f"undo succeeds: {out.strip()} {err.strip()}")
            check(listing(music) == ["artist - title.mp3"],
                  f"undo puts the old case back: {listing(music)}")
            os.remove(os.path.join(music, "artist - title.mp3"))

            # A trailing-dot genre and a reserved device name under the Windows rules (auto).
            with open(os.path.join(music, "a.mp3"), "wb") as f:
                f.write(mp3("Song", "Band", "Rock."))
            with open(os.path.join(music, "b.mp3"), "wb") as f:
                f.write(mp3("Other", "Band", "con"))
            code, out, err = run(["rename", "--json", "-g", music], env)
            check(code == 0, f"rename -g succeeds: {out.strip()} {err.strip()}")
            check(listing(music) == ["Rock/", "Rock/Band - Song.mp3", "con_/",
                                     "con_/Band - Other.mp3"],
                  f"genre folders follow the Windows rules: {listing(music)}")
            code, out, err = run(["undo"], env)
            check(code == 0, f"undo succeeds: {out.strip()} {err.strip()}")
            check(listing(music) == ["a.mp3", "b.mp3"],
                  f"undo brings the names back and removes the folders: {listing(music)}")

    print(f"case-insensitive volume: {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
