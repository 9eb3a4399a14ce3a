#!/usr/bin/python3
"""Duplicates found by their sound: `rename --duplicates` and `brimsel-cli duplicates`.

Real files: FLAC and MP3 made by ffmpeg and lame, retagged by mutagen and eyeD3
(tests/support/format_files.py, mp3_taggers.py); a missing tool makes the test a skip that names
it. Every test that changes the tree ends with `undo` and compares every file's bytes with the
tree as it was.
"""
import json
import os
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

import format_files  # noqa: E402
import mp3_taggers  # noqa: E402
from test_cli import CliCase  # noqa: E402

ALBUM = "Artist A - Album X (2001) [FLAC]"
PATTERN = "%albumartist|artist%/%album%/[%track:2% ]%title%"


class DuplicateCase(CliCase):
    def setUp(self):
        super().setUp()
        if shutil.which("lame") is None or shutil.which("eyeD3") is None:
            self.skipTest("lame and eyeD3 are needed (Debian packages lame, eyed3)")
        if not format_files.have_mutagen():
            self.skipTest("mutagen is not installed (Debian package python3-mutagen)")
        if format_files.FFMPEG is None:
            self.skipTest("ffmpeg is not installed (Debian package ffmpeg)")
        self.incoming = os.path.join(self.root, "Incoming")
        self.library = os.path.join(self.root, "Library")
        os.makedirs(self.library)

    def ffmpeg(self, *args):
        subprocess.run([format_files.FFMPEG, "-hide_banner", "-loglevel", "error", *args],
                       check=True, capture_output=True)

    def flac(self, path, number):
        """Track `number` of the album: a tone of its own, tagged by ffmpeg."""
        os.makedirs(os.path.dirname(path), exist_ok=True)
        self.ffmpeg("-f", "lavfi", "-i", f"sine=frequency={220 * number}:duration=0.5",
                    "-ac", "2", "-c:a", "flac", "-metadata", f"title=Track {number}",
                    "-metadata", "artist=Artist A", "-metadata", "album=Album X",
                    "-metadata", f"track={number}", path)
        return path

    def mp3(self, path, frequency, title):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        wav = path + ".wav"
        self.ffmpeg("-f", "lavfi", "-i", f"sine=frequency={frequency}:duration=1", "-ac", "2",
                    "-c:a", "pcm_s16le", wav)
        subprocess.run(["lame", "--quiet", "-b", "128", "--tt", title, "--ta", "Band", wav, path],
                       check=True)
        os.remove(wav)
        return path

    def album(self):
        """The re-downloaded album, and a library that holds its track 1 under another name."""
        folder = os.path.join(self.incoming, ALBUM)
        for number in (1, 2, 3):
            self.flac(os.path.join(folder, f"0{number} - Track {number}.flac"), number)
        self.ffmpeg("-f", "lavfi", "-i", "color=c=red:s=16x16", "-frames:v", "1",
                    os.path.join(folder, "cover.jpg"))
        self.write("01 - Track 1.lrc", b"[00:00.00]la\n", folder)
        self.write("album.cue", b'FILE "01 - Track 1.flac" WAVE\n', folder)
        self.write("album.m3u8",
                   b"01 - Track 1.flac\n02 - Track 2.flac\n03 - Track 3.flac\n", folder)
        shelf = os.path.join(self.library, "Artist A", "Album X")
        os.makedirs(shelf)
        shutil.copyfile(os.path.join(folder, "01 - Track 1.flac"),
                        os.path.join(shelf, "01 Track 1.flac"))
        shutil.copyfile(os.path.join(folder, "cover.jpg"), os.path.join(shelf, "cover.jpg"))
        return folder, shelf

    def rename(self, *options):
        return self.run_cli("rename", "-r", "-c", "--prune", "--formats=all", "--to",
                            self.library, "-p", PATTERN, *options, self.incoming)

    def json_lines(self, *args):
        done = self.run_cli(*args, "--json")
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        return [json.loads(line) for line in done.stdout.decode().splitlines()]

    def undo_restores(self, before):
        done = self.run_cli("undo")
        self.assertEqual(done.returncode, 0, done.stdout.decode() + done.stderr.decode())
        self.assertEqual(self.tree(self.root + "/Incoming"), before[0])
        self.assertEqual(self.tree(self.library), before[1])


class DuplicatesRenameTest(DuplicateCase):
    def test_album_partly_in_the_library_trashes_its_twins_and_brings_the_rest(self):
        folder, shelf = self.album()
        before = (self.tree(self.incoming), self.tree(self.library))
        done = self.rename("--duplicates=trash")
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        out = done.stdout.decode().splitlines()
        self.assertIn(f"{folder}/01 - Track 1.flac -> {shelf}/01 Track 1.flac "
                      "(duplicate, trashed)", out)
        self.assertIn(f"{folder}/cover.jpg -> {shelf}/cover.jpg (duplicate, trashed)", out)
        self.assertEqual(out[-1], "2 moved, 0 copied, 0 unchanged, 0 skipped, 0 failed, "
                                  "3 companions moved, 2 playlists rewritten, "
                                  "2 duplicates trashed, 1 pruned")
        self.assertEqual(sorted(os.listdir(shelf)),
                         ["01 Track 1.flac", "01 Track 1.lrc", "02 Track 2.flac",
                          "03 Track 3.flac", "album.cue", "album.m3u8", "cover.jpg"])
        self.assertFalse(os.path.exists(self.incoming + "/" + ALBUM))
        self.assertEqual(sorted(os.path.basename(p) for p in self.trashed())[:3],
                         ["01 - Track 1.flac", "album.cue", "album.m3u8"])
        self.undo_restores(before)

    def test_undo_words_the_duplicates_trashed_and_the_list_counts_the_batch(self):
        folder, shelf = self.album()
        before = (self.tree(self.incoming), self.tree(self.library))
        done = self.rename("--duplicates=trash")
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        # 2 tracks and 3 companions moved, 2 playlists rewritten (old one to the trash, new one
        # written), 2 duplicates trashed, 1 folder pruned.
        listed = self.run_cli("undo", "--list").stdout.decode().splitlines()
        self.assertEqual(len(listed), 1)
        self.assertIn("  done  12 steps  brimsel-cli  ", listed[0])
        dry = self.run_cli("undo", "--dry-run")
        self.assertEqual(dry.returncode, 0, dry.stderr.decode())
        lines = dry.stdout.decode().splitlines()
        words = sorted(line.split(": ", 1)[0] for line in lines[:-1])
        self.assertEqual(words, ["move"] * 5 + ["remove folder"] + ["trash"] * 2 +
                         ["trash duplicate"] * 2 + ["write"] * 2)
        for name in ("01 - Track 1.flac", "cover.jpg"):
            self.assertTrue(any(line.startswith(f"trash duplicate: {folder}/{name} -> ") and
                                line.endswith(" (would be undone)") for line in lines), lines)
        self.assertEqual(lines[-1], "dry run, nothing changed: 12 of 12 steps can be undone")
        self.undo_restores(before)

    def test_keep_leaves_the_twin_where_it_is_and_the_companions_still_follow(self):
        folder, shelf = self.album()
        lines = self.json_lines("rename", "-r", "-c", "--formats=all", "--to", self.library,
                                "-p", PATTERN, "--duplicates=keep", self.incoming)
        twin = [line for line in lines if line["action"] == "duplicate"]
        self.assertEqual(twin, [
            {"source": f"{folder}/01 - Track 1.flac", "action": "duplicate",
             "destination": f"{shelf}/01 Track 1.flac", "reason": None, "trashed": False,
             "companion_of": None},
            {"source": f"{folder}/cover.jpg", "action": "duplicate",
             "destination": f"{shelf}/cover.jpg", "reason": None, "trashed": False,
             "companion_of": folder}])
        self.assertEqual(sorted(os.listdir(folder)), ["01 - Track 1.flac", "cover.jpg"])
        self.assertIn("album.cue", os.listdir(shelf))
        # The playlist that moved leads to the library's copies, the twin's included.
        with open(os.path.join(shelf, "album.m3u8"), "rb") as f:
            self.assertEqual(f.read().decode().splitlines(),
                             ["01 Track 1.flac", "02 Track 2.flac", "03 Track 3.flac"])
        # Only the old bytes of the playlist and of the cue sheet (a playlist too) went to the
        # trash (as a rewrite's do).
        self.assertEqual(sorted(os.path.basename(p) for p in self.trashed()),
                         ["album.cue", "album.m3u8"])

    def test_copies_within_one_batch_and_retagged_copies_are_duplicates(self):
        # Two downloads of one song, retagged otherwise, filed into one folder: the second is
        # the duplicate of the first, which went there a moment before.
        first = self.mp3(os.path.join(self.incoming, "a", "song.mp3"), 500, "Song")
        second = os.path.join(self.incoming, "b", "other name.mp3")
        os.makedirs(os.path.dirname(second))
        shutil.copyfile(first, second)
        mp3_taggers.tag_with_eyed3(second, {"TIT2": "Song", "TPE1": "Band"}, version="2.3")
        other = self.mp3(os.path.join(self.incoming, "c", "live.mp3"), 700, "Song (live)")
        mp3_taggers.tag_with_eyed3(other, {"TIT2": "Song", "TPE1": "Band"}, version="2.3")
        done = self.run_cli("rename", "-r", "--to", self.library, "-p", "%artist%/%title%",
                            "--duplicates=keep", "--on-conflict=number", self.incoming)
        out = done.stdout.decode().splitlines()
        self.assertIn(f"{second} -> {self.library}/Band/Song.mp3 (duplicate)", out)
        self.assertIn(f"{other} -> {self.library}/Band/Song (2).mp3 (move)", out)
        self.assertEqual(out[-1], "2 moved, 0 copied, 0 unchanged, 0 skipped, 0 failed, "
                                  "1 duplicates")

    def test_without_the_option_nothing_changes(self):
        folder, shelf = self.album()
        done = self.rename("--on-conflict=skip")
        out = done.stdout.decode().splitlines()
        self.assertIn(f"{folder}/01 - Track 1.flac -> {shelf}/01 Track 1.flac "
                      "(skip: destination exists)", out)
        self.assertNotIn("duplicate", done.stdout.decode())


class DuplicatesCommandTest(DuplicateCase):
    def collection(self):
        """A library and an Incoming folder with exact, retagged and renamed copies of it."""
        songs = [self.mp3(os.path.join(self.library, "Band", f"Song {n}.mp3"), 300 + 100 * n,
                          f"Song {n}") for n in (1, 2, 3)]
        flac = self.flac(os.path.join(self.library, "Artist A", "01 Track 1.flac"), 1)
        copies = {
            "exact.mp3": songs[0],
            "renamed copy.mp3": songs[1],
        }
        for name, source in copies.items():
            os.makedirs(self.incoming, exist_ok=True)
            shutil.copyfile(source, os.path.join(self.incoming, name))
        retagged = os.path.join(self.incoming, "sub", "retagged.mp3")
        os.makedirs(os.path.dirname(retagged))
        shutil.copyfile(songs[1], retagged)
        mp3_taggers.tag_with_eyed3(retagged, {"TIT2": "Other title", "TPE1": "Other"},
                                   version="2.4")
        flac_copy = os.path.join(self.incoming, "sub", "track.flac")
        shutil.copyfile(flac, flac_copy)
        format_files.tag_with_mutagen(flac_copy, {"title": "Retagged " * 100})
        # Another song of the same length, and a file without audio: nobody's twin.
        self.mp3(os.path.join(self.incoming, "other.mp3"), 900, "Song 1")
        self.write("notes.mp3", b"not audio at all" * 300, self.incoming)
        return songs, flac, retagged, flac_copy

    def test_finds_every_group_and_keeps_the_first_paths_copies(self):
        songs, flac, retagged, flac_copy = self.collection()
        done = self.run_cli("duplicates", "-r", "--formats=all", "--json", self.library,
                            self.incoming)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        groups = [json.loads(line) for line in done.stdout.decode().splitlines()]
        paths = [[f["path"] for f in group["files"]] for group in groups]
        self.assertEqual(sorted(paths), sorted([
            [songs[0], os.path.join(self.incoming, "exact.mp3")],
            [songs[1], os.path.join(self.incoming, "renamed copy.mp3"), retagged],
            [flac, flac_copy]]))
        for group in groups:
            self.assertRegex(group["identity"], "^[0-9a-f]{32}$")
            self.assertEqual([f["kept"] for f in group["files"]],
                             [True] + [False] * (len(group["files"]) - 1))
        by_path = {f["path"]: f for group in groups for f in group["files"]}
        self.assertEqual(list(by_path[retagged].keys()),
                         ["path", "format", "bitrate", "duration", "size", "artist", "title",
                          "kept"])
        self.assertEqual((by_path[retagged]["format"], by_path[retagged]["bitrate"],
                          by_path[retagged]["artist"], by_path[retagged]["title"]),
                         ("MPEG", 128, "Other", "Other title"))
        self.assertEqual(by_path[retagged]["size"], os.path.getsize(retagged))
        self.assertAlmostEqual(by_path[retagged]["duration"], 1.0, delta=0.1)
        self.assertEqual(done.stderr.decode().strip(), "3 groups, 4 duplicates")
        # The order of the paths decides which copy stays.
        done = self.run_cli("duplicates", "-r", "--json", self.incoming, self.library)
        groups = [json.loads(line) for line in done.stdout.decode().splitlines()]
        self.assertEqual(groups[0]["files"][0]["path"], os.path.join(self.incoming, "exact.mp3"))

    def test_trash_then_undo_gives_back_the_tree(self):
        songs, flac, retagged, flac_copy = self.collection()
        before = (self.tree(self.incoming), self.tree(self.library))
        done = self.run_cli("duplicates", "-r", "--formats=all", "--trash", self.library,
                            self.incoming)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        out = done.stdout.decode()
        self.assertIn(f"  kept: {songs[1]} (MPEG, 128 kbit/s, 0:01, ", out)
        self.assertIn(f"  trashed: {retagged} (MPEG, 128 kbit/s, 0:01, ", out)
        self.assertEqual(out.splitlines()[-1], "3 groups, 4 duplicates trashed")
        self.assertEqual(sorted(os.listdir(self.incoming)), ["notes.mp3", "other.mp3", "sub"])
        self.assertEqual(os.listdir(os.path.join(self.incoming, "sub")), [])
        self.assertEqual(self.tree(self.library), before[1])
        listed = self.run_cli("undo", "--list").stdout.decode()
        self.assertIn("  done  4 steps  brimsel-cli  ", listed)
        dry = self.run_cli("undo", "--dry-run").stdout.decode().splitlines()
        self.assertEqual([line.split(": ", 1)[0] for line in dry[:-1]], ["trash duplicate"] * 4)
        self.undo_restores(before)

    def test_exit_status_and_a_search_without_duplicates(self):
        self.mp3(os.path.join(self.library, "a.mp3"), 440, "A")
        done = self.run_cli("duplicates", self.library)
        self.assertEqual((done.returncode, done.stdout.decode()), (0, "0 groups, 0 duplicates\n"))
        done = self.run_cli("duplicates", self.library, os.path.join(self.root, "missing"))
        self.assertEqual(done.returncode, 1)
        self.assertIn("missing", done.stderr.decode())
        self.assertEqual(self.run_cli("duplicates", "--formats=ogg", self.library).returncode, 2)
        self.assertEqual(self.run_cli("duplicates").returncode, 2)


if __name__ == "__main__":
    unittest.main()
