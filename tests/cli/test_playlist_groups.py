#!/usr/bin/python3
"""Playlists and cue sheets are rewritten in groups; a fault in the middle of a group harms none.

A batch of albums, each with a cue sheet, and a playlist beside them: `rename -r -c` rewrites
them all as one group. strace makes one system call of the group fail or kills the program on
it (the third `rename` that gives a new file its name, the third `link` that keeps an old file in
the trash, the one flush of the volume), and a volume without hard links is played by refusing
every `link`. After each: every playlist holds its old bytes or its new ones, never anything
else, the failed ones are named in the output and hold their old bytes, and undo gives every
file back byte for byte. And the playlists are read on the batch's threads (-j).
"""
import os
import shutil
import signal
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

import brimsel_testfiles as testfiles  # noqa: E402
from test_cli import CLI, CliCase  # noqa: E402
from test_companions import checksums  # noqa: E402

STRACE = shutil.which("strace")
PATTERN = "%artist%/%album%/[%track:2% - ]%title%"
ALBUMS = 6
CUE = 'REM GENRE Test\r\nFILE "01.mp3" MP3\r\n  TRACK 01 AUDIO\r\nFILE "02.mp3" MP3\r\n'
# Every playlist of the batch, by its path after the batch (relative to the test's folder).
PLAYLISTS = [f"Music/Band {k}/Album {k}/album.cue" for k in range(ALBUMS)] + ["Incoming/all.m3u8"]


def old_bytes(playlist):
    if playlist.endswith(".cue"):
        return CUE.encode()
    return "".join(f"album {k}/0{n}.mp3\n" for k in range(ALBUMS) for n in (1, 2)).encode()


# What strace does to the batch, and what each playlist must hold afterwards: "new" (all of
# them), "one old" (the third of the group, named as failed; the others new), "old" (all, each
# named as failed), "old or new" (killed: each one or the other).
CASES = [
    ("the third new name fails", "rename:error=EIO:when=3", "one old"),
    ("the volume has no hard links", "link:error=EPERM", "new"),
    ("the flush of the volume fails", "syncfs:error=EIO", "old"),
    ("killed at the third new name", "rename:signal=SIGKILL:when=3", "old or new"),
    ("killed at the third old file kept in the trash", "link:signal=SIGKILL:when=3", "old or new"),
    ("killed at the flush of the volume", "syncfs:signal=SIGKILL", "old or new"),
]


class TracedCase(CliCase):
    """Batches of albums from top/Incoming into top/Music, run under strace."""

    def setUp(self):
        super().setUp()
        if STRACE is None:
            self.skipTest("strace is needed (Debian package strace)")
        # A sanitizer build's leak check cannot run under a tracer; it would fail the exit.
        self.traced = dict(self.env, ASAN_OPTIONS=(self.env.get("ASAN_OPTIONS", "") +
                                                   ":detect_leaks=0").lstrip(":"))

    def tracks(self, folder, band, album):
        for n in (1, 2):
            tag = testfiles.latin1_tag({"TIT2": f"Song {n}", "TPE1": band, "TALB": album,
                                        "TRCK": str(n)})
            self.write(f"0{n}.mp3", tag + testfiles.MP3_FRAME * 20, folder)

    def rename(self, top, prefix=(), env=None, options=()):
        return subprocess.run([*prefix, CLI, "rename", "-r", "-c", *options, "--to",
                               os.path.join(top, "Music"), "-p", PATTERN,
                               os.path.join(top, "Incoming")],
                              env=env or self.env, capture_output=True, timeout=120)


class PlaylistGroupFaultTest(TracedCase):
    def albums(self, top):
        incoming = os.path.join(top, "Incoming")
        for k in range(ALBUMS):
            folder = os.path.join(incoming, f"album {k}")
            self.tracks(folder, f"Band {k}", f"Album {k}")
            self.write("album.cue", CUE.encode(), folder)
        self.write("all.m3u8", old_bytes("all.m3u8"), incoming)
        os.makedirs(os.path.join(top, "Music"))

    def new_bytes(self):
        """Each playlist as a batch without faults leaves it (its own folder and journal)."""
        top = os.path.join(self.root, "reference")
        self.albums(top)
        env = dict(self.env, HOME=os.path.join(top, "home"),
                   XDG_STATE_HOME=os.path.join(top, "home", "state"),
                   XDG_DATA_HOME=os.path.join(top, "home", "data"))
        done = self.rename(top, env=env)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        found = {}
        for playlist in PLAYLISTS:
            with open(os.path.join(top, playlist), "rb") as f:
                found[playlist] = f.read()
            self.assertNotEqual(found[playlist], old_bytes(playlist))
        return found

    def test_a_fault_in_a_group_of_rewrites_leaves_each_playlist_old_or_new_and_undo_restores(self):
        new = self.new_bytes()
        for name, inject, expect in CASES:
            with self.subTest(name):
                top = os.path.join(self.root, name.replace(" ", "-"))
                self.albums(top)
                incoming = os.path.join(top, "Incoming")
                before = checksums(incoming)
                done = self.rename(top, prefix=(STRACE, "-f", "-qq", "-o", os.devnull, "-e",
                                                "trace=" + inject.split(":")[0], "-e",
                                                "inject=" + inject), env=self.traced)
                output = done.stdout.decode()
                if expect == "old or new":
                    self.assertEqual(done.returncode, -signal.SIGKILL, output)
                else:
                    self.assertEqual(done.returncode, 0 if expect == "new" else 1, output)
                old = []
                for playlist in PLAYLISTS:
                    with open(os.path.join(top, playlist), "rb") as f:
                        now = f.read()
                    self.assertIn(now, (old_bytes(playlist), new[playlist]), playlist)
                    if now == old_bytes(playlist):
                        old.append(playlist)
                failed = [line for line in output.splitlines() if "(playlist: failed" in line]
                if expect == "new":
                    self.assertEqual(old, [])
                elif expect == "one old":
                    self.assertEqual(old, [PLAYLISTS[2]])
                elif expect == "old":
                    self.assertEqual(old, PLAYLISTS)
                if expect != "old or new":
                    self.assertEqual(len(failed), len(old), output)
                    # Each new file took its name; none is left under a hidden one.
                    self.assertEqual([name for _, _, names in os.walk(top) for name in names
                                      if name.endswith(".part")], [])
                undone = self.run_cli("undo")
                self.assertEqual(undone.returncode, 0,
                                 undone.stdout.decode() + undone.stderr.decode())
                self.assertEqual(checksums(incoming), before)
                self.assertEqual(checksums(os.path.join(top, "Music")), {})


class PlaylistReadersTest(TracedCase):
    """With -j N the playlists that follow a batch are read on N threads; with -j 1 on one."""

    def readers(self, jobs):
        top = os.path.join(self.root, f"j{jobs}")
        folder = os.path.join(top, "Incoming", "album")
        self.tracks(folder, "Band", "Album")
        for k in range(200):
            self.write(f"disc {k:03}.cue", CUE.encode(), folder)
        os.makedirs(os.path.join(top, "Music"))
        trace = os.path.join(top, "trace")
        done = self.rename(top, (STRACE, "-f", "-qq", "-o", trace, "-e", "trace=openat"),
                           self.traced, ("-j", str(jobs)))
        self.assertEqual(done.returncode, 0, done.stdout.decode() + done.stderr.decode())
        self.assertEqual(done.stdout.decode().count("(playlist: 2 entries rewritten)"), 200)
        threads = set()
        with open(trace, encoding="utf-8", errors="replace") as lines:
            for line in lines:
                if "/Music/Band/Album/disc " in line and "O_RDONLY" in line:
                    threads.add(line.split()[0])
        return threads

    def test_the_playlists_are_read_on_the_batchs_threads(self):
        self.assertEqual(len(self.readers(1)), 1)
        self.assertGreater(len(self.readers(4)), 1)


if __name__ == "__main__":
    unittest.main()
