#!/usr/bin/python3
"""Albums move whole: `brimsel-cli rename -c` on a download folder of real files.

FLAC files are made by ffmpeg and tagged by ffmpeg and mutagen, MP3 files by lame and tagged by
eyeD3, the cover is a real JPEG from ffmpeg (tests/support/format_files.py); a missing tool makes
the test a skip that names it. Every test ends with `undo` and compares the checksum of every
file with the tree as it was.
"""
import hashlib
import json
import os
import shutil
import signal
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

import brimsel_testfiles as testfiles  # noqa: E402
import format_files  # noqa: E402
from test_cli import CLI, CliCase  # noqa: E402

LAME = shutil.which("lame")
EYED3 = shutil.which("eyeD3")
PATTERN = "%albumartist|artist%/[%year% - ]%album%/[%disc%-][%track:2% - ]%title%"
ALBUM = "Some Album (2019) [FLAC]"
ROAD_TRIP = ("#EXTM3U\r\n#EXTINF:1,The Band - Song 2\r\n../" + ALBUM + "/02.flac\r\n"
             "#EXTINF:1,Duo - B\r\n../mp3s/cd2/02.mp3\r\nhttp://radio.example/live.mp3\r\n"
             "")
ALBUM_LIST = "#EXTM3U\n01.flac\n02.flac\n03.flac\n"


def checksums(top):
    """Every file under `top` by relative path, with the SHA-256 of its bytes; folders too."""
    found = {}
    for folder, folders, files in os.walk(top):
        for name in folders:
            found[os.path.relpath(os.path.join(folder, name), top) + "/"] = None
        for name in files:
            with open(os.path.join(folder, name), "rb") as f:
                found[os.path.relpath(os.path.join(folder, name), top)] = \
                    hashlib.sha256(f.read()).hexdigest()
    return found


def entries(playlist):
    """The entries of a playlist that name files (no comments, no URLs)."""
    with open(playlist, "rb") as f:
        lines = f.read().decode("utf-8").splitlines()
    return [line for line in lines if line and not line.startswith("#") and "://" not in line]


class CompanionCase(CliCase):
    def setUp(self):
        super().setUp()
        if LAME is None or EYED3 is None:
            self.skipTest("lame and eyeD3 are needed (Debian packages lame, eyed3)")
        if not format_files.have_mutagen():
            self.skipTest("mutagen is not installed (Debian package python3-mutagen)")
        self.incoming = os.path.join(self.root, "Incoming")
        self.library = os.path.join(self.root, "Music")
        os.makedirs(self.library)
        templates = os.path.join(self.root, "templates")
        os.makedirs(templates)
        try:
            self.flac = format_files.encode(os.path.join(templates, "t.flac"), ["flac"],
                                            seconds=0.2)
            self.wav = format_files.encode(os.path.join(templates, "t.wav"), ["pcm_s16le"],
                                           seconds=1)
            self.jpeg = os.path.join(templates, "cover.jpg")
            subprocess.run([format_files.FFMPEG, "-hide_banner", "-loglevel", "error", "-f",
                            "lavfi", "-i", "color=c=red:s=16x16", "-frames:v", "1", self.jpeg],
                           check=True, capture_output=True)
        except format_files.Missing as missing:
            self.skipTest(str(missing))

    def flac_track(self, path, title, track):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        subprocess.run([format_files.FFMPEG, "-hide_banner", "-loglevel", "error", "-i",
                        self.flac, "-c", "copy", "-metadata", f"title={title}", "-metadata",
                        "artist=The Band", "-metadata", "album=Some Album", "-metadata",
                        "date=2019", "-metadata", f"track={track}", path],
                       check=True, capture_output=True)
        format_files.tag_with_mutagen(path, {"albumartist": "The Band"})

    def mp3_track(self, path, title=None, artist="Duo", album="Two Discs", disc=None, track=None):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        subprocess.run([LAME, "--quiet", "-b", "64", self.wav, path], check=True)
        if title is None:
            return
        args = [EYED3, "--quiet", "-t", title, "-a", artist, "-A", album, "-Y", "2020"]
        if disc is not None:
            args += ["-d", str(disc)]
        if track is not None:
            args += ["-n", str(track)]
        subprocess.run(args + [path], check=True, capture_output=True)

    def put(self, path, data):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data.encode() if isinstance(data, str) else data)

    def cover(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        shutil.copyfile(self.jpeg, path)

    def download_folder(self):
        """The download folder of the issue: a FLAC album with cover, lyrics, cue sheet and a
        playlist; a two-disc MP3 album (a cover in cd1); unrelated singles with a playlist and a
        note; a folder of which one file does not qualify."""
        album = os.path.join(self.incoming, ALBUM)
        for n in (1, 2, 3):
            self.flac_track(os.path.join(album, f"0{n}.flac"), f"Song {n}", n)
        self.cover(os.path.join(album, "cover.jpg"))
        self.put(os.path.join(album, "01.lrc"), "[00:00.00]Song 1\n")
        self.put(os.path.join(album, "album.cue"), 'FILE "01.flac" WAVE\n')
        self.put(os.path.join(album, "album.m3u8"), ALBUM_LIST)
        for disc in (1, 2):
            for n, title in ((1, "A"), (2, "B")):
                self.mp3_track(os.path.join(self.incoming, "mp3s", f"cd{disc}", f"0{n}.mp3"),
                               f"{title}{disc}", disc=disc, track=n)
        self.cover(os.path.join(self.incoming, "mp3s", "cd1", "folder.jpg"))
        misc = os.path.join(self.incoming, "misc")
        self.mp3_track(os.path.join(misc, "one.mp3"), "Lonely", "Solo", "First Single")
        self.mp3_track(os.path.join(misc, "two.mp3"), "Other", "Pair", "Second Single")
        self.put(os.path.join(misc, "notes.nfo"), "ripped by nobody\n")
        self.put(os.path.join(misc, "Road trip.m3u8"), ROAD_TRIP)
        half = os.path.join(self.incoming, "half")
        self.mp3_track(os.path.join(half, "good.mp3"), "Good", "Half", "Half Album")
        self.put(os.path.join(half, "bad.mp3"), b"not audio at all")
        self.cover(os.path.join(half, "cover.jpg"))

    def rename(self, *options, stdin=None, expect=0):
        done = self.run_cli("rename", "-r", "--formats=all", "--to", self.library, "-p", PATTERN,
                            "--prune", "-c", *options, self.incoming, stdin=stdin)
        self.assertEqual(done.returncode, expect, done.stderr.decode())
        return done

    def undo(self):
        done = self.run_cli("undo")
        self.assertEqual(done.returncode, 0, done.stdout.decode() + done.stderr.decode())

    def assert_plays(self, playlist):
        folder = os.path.dirname(playlist)
        for entry in entries(playlist):
            self.assertTrue(os.path.isfile(os.path.join(folder, entry)), (playlist, entry))


class CompanionsTest(CompanionCase):
    def test_the_download_folder_moves_whole_and_undo_gives_it_back(self):
        self.download_folder()
        before = checksums(self.incoming)
        planned = self.rename("--dry-run").stdout.decode()
        self.assertEqual(checksums(self.incoming), before)
        done = self.rename()
        output = done.stdout.decode()
        # The dry run foresaw every line.
        self.assertEqual(planned.splitlines()[:-1], output.splitlines()[:-1])

        # Incoming holds the folder of the file that did not qualify and misc's leftovers.
        self.assertEqual(sorted(k for k in checksums(self.incoming) if not k.endswith("/")),
                         ["half/bad.mp3", "half/cover.jpg", "misc/Road trip.m3u8",
                          "misc/notes.nfo"])
        flac = os.path.join(self.library, "The Band", "2019 - Some Album")
        discs = os.path.join(self.library, "Duo", "2020 - Two Discs")
        self.assertEqual(sorted(os.listdir(flac)),
                         ["01 - Song 1.flac", "01 - Song 1.lrc", "02 - Song 2.flac",
                          "03 - Song 3.flac", "album.cue", "album.m3u8", "cover.jpg"])
        self.assertEqual(sorted(os.listdir(discs)),
                         ["01-01 - A1.mp3", "01-02 - B1.mp3", "02-01 - A2.mp3",
                          "02-02 - B2.mp3", "folder.jpg"])
        self.assertEqual(before[os.path.join(ALBUM, "cover.jpg")],
                         checksums(flac)["cover.jpg"])
        # Both playlists play; the album's stays relative, the road trip's keeps its bytes
        # beyond the two entries.
        self.assert_plays(os.path.join(flac, "album.m3u8"))
        road = os.path.join(self.incoming, "misc", "Road trip.m3u8")
        with open(road, "rb") as f:
            rewritten = f.read().decode()
        self.assertEqual(rewritten, ROAD_TRIP.replace(
            "../" + ALBUM + "/02.flac", "../../Music/The Band/2019 - Some Album/02 - Song 2.flac")
            .replace("../mp3s/cd2/02.mp3", "../../Music/Duo/2020 - Two Discs/02-02 - B2.mp3"))
        self.assertIn(f"{self.incoming}/misc (kept: the folder's tracks go to 2 folders)",
                      output)
        self.assertIn(f"{self.incoming}/half (kept: 1 track of the folder stays)", output)
        self.assertIn(f"{road} (playlist: 2 entries rewritten)", output)
        self.assertIn(f"{flac}/album.m3u8 (playlist: 3 entries rewritten)", output)
        # The cue sheet is a playlist too: its FILE line names the track's new name.
        self.assertIn(f"{flac}/album.cue (playlist: 1 entry rewritten)", output)
        with open(os.path.join(flac, "album.cue"), "rb") as f:
            self.assertEqual(f.read(), b'FILE "01 - Song 1.flac" WAVE\n')
        # The lyrics come right after their track's line.
        lines = output.splitlines()
        track = next(i for i, line in enumerate(lines) if "/01.flac ->" in line)
        self.assertEqual(lines[track + 1],
                         f"{self.incoming}/{ALBUM}/01.lrc -> {flac}/01 - Song 1.lrc (move)")
        self.assertTrue(lines[-1].endswith(", 5 companions moved, 3 playlists rewritten, "
                                           "4 pruned"), lines[-1])

        self.undo()
        self.assertEqual(checksums(self.incoming), before)
        self.assertEqual(checksums(self.library), {})

    def test_with_keep_the_copies_go_and_the_download_folder_stays(self):
        self.download_folder()
        before = checksums(self.incoming)
        lines = [json.loads(line) for line in
                 self.rename("-k", "--json").stdout.decode().splitlines()]
        self.assertEqual(checksums(self.incoming), before)
        flac = os.path.join(self.library, "The Band", "2019 - Some Album")
        self.assert_plays(os.path.join(flac, "album.m3u8"))
        self.assert_plays(os.path.join(self.incoming, "misc", "Road trip.m3u8"))
        self.assertTrue(os.path.isfile(os.path.join(flac, "01 - Song 1.lrc")))
        # The pinned keys: tracks with "companion_of": null, companions with their track or
        # folder, a playlist with its entries.
        by_source = {line["source"]: line for line in lines}
        track = by_source[os.path.join(self.incoming, ALBUM, "01.flac")]
        self.assertEqual(list(track), ["source", "action", "destination", "reason",
                                       "companion_of"])
        self.assertIsNone(track["companion_of"])
        lyrics = by_source[os.path.join(self.incoming, ALBUM, "01.lrc")]
        self.assertEqual((lyrics["action"], lyrics["companion_of"]),
                         ("copy", track["source"]))
        cover = by_source[os.path.join(self.incoming, "mp3s", "cd1", "folder.jpg")]
        self.assertEqual(cover["companion_of"], os.path.join(self.incoming, "mp3s", "cd1"))
        playlist = by_source[os.path.join(flac, "album.m3u8")]
        self.assertEqual(playlist, {"source": os.path.join(flac, "album.m3u8"),
                                    "action": "playlist",
                                    "destination": os.path.join(flac, "album.m3u8"),
                                    "reason": None, "entries": 3})

        self.undo()
        self.assertEqual(checksums(self.incoming), before)
        self.assertEqual(checksums(self.library), {})

    def test_without_the_option_nothing_but_the_tracks_moves(self):
        self.download_folder()
        done = self.run_cli("rename", "-r", "--formats=all", "--to", self.library, "-p", PATTERN,
                            "--prune", "--json", self.incoming)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        for line in done.stdout.decode().splitlines():
            self.assertEqual(list(json.loads(line)), ["source", "action", "destination",
                                                      "reason"])
        self.assertTrue(os.path.isfile(os.path.join(self.incoming, ALBUM, "cover.jpg")))
        with open(os.path.join(self.incoming, "misc", "Road trip.m3u8")) as f:
            self.assertEqual(f.read(), ROAD_TRIP.replace("\r\n", "\n"))


class CompanionConflictTest(CompanionCase):
    """Two discs into one folder, each with a cover.jpg of its own: the second meets the first."""

    def discs(self):
        for disc in (1, 2):
            self.mp3_track(os.path.join(self.incoming, f"cd{disc}", "01.mp3"), f"T{disc}",
                           disc=disc, track=1)
            self.put(os.path.join(self.incoming, f"cd{disc}", "cover.jpg"), f"cover {disc}")
        return os.path.join(self.library, "Duo", "2020 - Two Discs")

    def test_each_policy_meets_the_taken_cover_name(self):
        cases = [
            # (policy options, stdin, covers in the album folder, cd2 left with its cover)
            (["--on-conflict=skip"], None, {"cover.jpg": "cover 1"}, True),
            (["--on-conflict=number"], None,
             {"cover.jpg": "cover 1", "cover (2).jpg": "cover 2"}, False),
            (["--on-conflict=overwrite"], None, {"cover.jpg": "cover 2"}, False),
            (["--on-conflict=ask"], b"r\n", {"cover.jpg": "cover 2"}, False),
            (["--on-conflict=ask"], b"s\n", {"cover.jpg": "cover 1"}, True),
        ]
        album = self.discs()
        before = checksums(self.incoming)
        for options, stdin, covers, left in cases:
            with self.subTest(options=options, answer=stdin):
                self.rename(*options, stdin=stdin)
                found = {}
                for name in os.listdir(album):
                    if name.endswith(".jpg"):
                        with open(os.path.join(album, name)) as f:
                            found[name] = f.read()
                self.assertEqual(found, covers)
                self.assertEqual(os.path.exists(os.path.join(self.incoming, "cd2", "cover.jpg")),
                                 left)
                self.undo()
                self.assertEqual(checksums(self.incoming), before)
                self.assertEqual(checksums(self.library), {})
                shutil.rmtree(os.path.join(self.env["XDG_DATA_HOME"], "Trash"),
                              ignore_errors=True)


class CompanionKillTest(CliCase):
    """A SIGKILL in the middle of a batch with companions, then undo: every file comes back."""

    def test_undo_after_a_kill_gives_back_every_file(self):
        incoming = os.path.join(self.root, "Incoming")
        library = os.path.join(self.root, "Music")
        os.makedirs(library)
        for album in range(300):
            folder = os.path.join(incoming, f"album {album:03d}")
            for n in (1, 2, 3):
                tag = testfiles.latin1_tag({"TIT2": f"Song {n}", "TPE1": f"Band {album}",
                                            "TALB": f"Album {album}", "TRCK": str(n)})
                self.write(f"0{n}.mp3", tag + testfiles.MP3_FRAME * 20, folder)
            self.write("01.lrc", f"lyrics {album}".encode(), folder)
            self.write("cover.jpg", f"cover {album}".encode(), folder)
        before = checksums(incoming)
        process = subprocess.Popen(
            [CLI, "rename", "-r", "-c", "--prune", "--to", library, "-p",
             "%artist%/%album%/[%track:2% - ]%title%", incoming],
            env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        for _ in range(200):
            if not process.stdout.readline():
                break
        process.send_signal(signal.SIGKILL)
        process.wait()
        process.stdout.close()
        self.assertEqual(process.returncode, -signal.SIGKILL, "the batch ended before the kill")
        self.assertNotEqual(checksums(incoming), before)
        done = self.run_cli("undo")
        self.assertEqual(done.returncode, 0, done.stdout.decode() + done.stderr.decode())
        self.assertEqual(checksums(incoming), before)
        self.assertEqual(checksums(library), {})


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:])
