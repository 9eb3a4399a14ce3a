#!/usr/bin/python3
"""Playlists and cue sheets keep finding their files: `brimsel-cli rename -c` on real files.

FLAC files are made by ffmpeg, MP3 files by lame and tagged by eyeD3; the playlists are written
as desktop players and Windows write them: an .m3u8 of percent-encoded file URLs, a Windows-1252
.m3u with backslashes and CR LF, a .pls, an .xspf, cue sheets naming each track or one image
file, and a Playlists folder passed with --playlists. After each batch every entry is resolved by
a reader of this test's own (URLs and backslashes decoded), the bytes around the entries are
compared, and undo must give every file back byte for byte.
"""
import os
import re
import subprocess
import sys
import unittest
import urllib.parse
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from test_companions import CompanionCase, checksums, format_files  # noqa: E402

ALBUM_X = "Artist A - Album X (2001) [FLAC]"
TITLES_X = ["Track 1", "Été", "Track 3"]
TITLES_B = ["Road", "Rock & Roll", "Don’t Stop"]
SOURCES_B = ["track01.mp3", "track02.mp3", "Don’t Stop.mp3"]
PATTERN = "%albumartist|artist%/%album%/[%track:2% ]%title%"


def url(path):
    """A file URL as desktop players write it: every byte but unreserved ones and "/" encoded."""
    return "file://" + urllib.parse.quote(path, safe="/")


def entries(path):
    """(entry text, kind) of every entry of a playlist or cue sheet, by this test's own reading."""
    with open(path, "rb") as f:
        data = f.read()
    extension = path.rsplit(".", 1)[-1].lower()
    try:
        text = data.decode("utf-8-sig")
    except UnicodeDecodeError:
        text = data.decode("cp1252")
    lines = text.splitlines()
    if extension in ("m3u", "m3u8"):
        return [line for line in lines if line and not line.startswith("#")]
    if extension == "pls":
        return [line.split("=", 1)[1] for line in lines if re.match(r"(?i)file\d+=", line)]
    if extension == "cue":
        found = []
        for line in lines:
            match = re.match(r'\s*FILE\s+(?:"([^"]*)"|(\S+))', line, re.IGNORECASE)
            if match:
                found.append(match.group(1) or match.group(2))
        return found
    tree = ElementTree.fromstring(data)
    return [element.text.strip() for element in tree.iter("{http://xspf.org/ns/0/}location")]


def target(playlist, entry):
    """Where an entry leads: None for a URL that names no file on this machine."""
    folder = os.path.dirname(playlist)
    xspf = playlist.endswith(".xspf")
    if entry.lower().startswith("file:"):
        parts = urllib.parse.urlsplit(entry)
        return urllib.parse.unquote(parts.path)
    if "://" in entry or re.match(r"[A-Za-z]:\\", entry):
        return None
    if xspf:
        entry = urllib.parse.unquote(entry)
    if not os.path.exists(os.path.join(folder, entry)):
        entry = entry.replace("\\", "/")
    return os.path.normpath(os.path.join(folder, entry))


def skeleton(path):
    """The bytes of a playlist with each entry's text cut out: what must stay byte for byte."""
    with open(path, "rb") as f:
        data = f.read()
    if path.endswith(".xspf"):
        return re.sub(rb"<location>[^<]*</location>", b"<location/>", data)
    if path.endswith(".cue"):
        return re.sub(rb'(?im)^(\s*FILE\s+)("[^"]*"|\S+)', rb"\1*", data)
    if path.endswith(".pls"):
        return re.sub(rb"(?im)^(file\d+=).*$", rb"\1*", data)
    return re.sub(rb"(?m)^[^#\r\n][^\r\n]*", b"*", data)


class PlaylistsTest(CompanionCase):
    def flac_track(self, path, title, track, artist="Artist A", album="Album X"):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        subprocess.run([format_files.FFMPEG, "-hide_banner", "-loglevel", "error", "-i",
                        self.flac, "-c", "copy", "-metadata", f"title={title}", "-metadata",
                        f"artist={artist}", "-metadata", f"album={album}", "-metadata",
                        f"track={track}", path], check=True, capture_output=True)

    def rename(self, *options, top=None, pattern=PATTERN):
        done = self.run_cli("rename", "-r", "--formats=all", "--to", self.library, "-p", pattern,
                            "-c", *options, top or self.incoming)
        self.assertEqual(done.returncode, 0, done.stdout.decode() + done.stderr.decode())
        return done

    def library_folder(self):
        """Incoming: a FLAC album with a cue sheet per track and one for the album, a FLAC
        image with its cue sheet, an MP3 album; desktop and Windows playlists beside them;
        Music/Playlists with a .pls, an .xspf and an .m3u8 of the kept-elsewhere kind."""
        album = os.path.join(self.incoming, ALBUM_X)
        for n, title in enumerate(TITLES_X, 1):
            name = f"0{n} - Track {n}.flac"
            self.flac_track(os.path.join(album, name), title, n)
            self.put(os.path.join(album, f"0{n} - Track {n}.cue"),
                     f'REM COMMENT "ripped"\nFILE "{name}" WAVE\n  TRACK 01 AUDIO\n'
                     "    INDEX 01 00:00:00\n")
        whole = "\ufeffPERFORMER \"The Band\"\r\n" + "".join(
            f'FILE "0{n} - Track {n}.flac" WAVE\r\n  TRACK 0{n} AUDIO\r\n    INDEX 01 00:00:00\r\n'
            for n in (1, 2, 3))
        self.put(os.path.join(album, "Album X.cue"), whole.encode("utf-8"))
        image = os.path.join(self.incoming, "image")
        self.flac_track(os.path.join(image, "CDImage.flac"), "Live Set", 1, "Artist C", "Live")
        self.put(os.path.join(image, "CDImage.cue"),
                 ('TITLE "Don’t Stop Live"\r\nFILE "CDImage.flac" WAVE\r\n'
                  "  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n  TRACK 02 AUDIO\r\n"
                  "    INDEX 01 00:00:10\r\n").encode("cp1252"))
        for n, (source, title) in enumerate(zip(SOURCES_B, TITLES_B), 1):
            self.mp3_track(os.path.join(self.incoming, "b_album", source), title, "Band B",
                           "B Album [Live]", track=n)
        flac = [os.path.join(album, f"0{n} - Track {n}.flac") for n in (1, 2, 3)]
        mp3 = [os.path.join(self.incoming, "b_album", name) for name in SOURCES_B]
        self.put(os.path.join(self.incoming, "desktop.m3u8"),
                 "#EXTM3U\n" + "".join(f"#EXTINF:1,x\n{url(path)}\n" for path in flac) +
                 url(mp3[2]).replace("file://", "file://localhost") + "\n"
                 "http://radio.example/live.mp3\n")
        self.put(os.path.join(self.incoming, "windows.m3u"),
                 ("#EXTM3U\r\n#EXTINF:1,Band B - Road\r\nb_album\\track02.mp3\r\n"
                  "b_album\\Don’t Stop.mp3\r\nC:\\Music\\elsewhere.mp3\r\n").encode("cp1252"))
        lists = os.path.join(self.library, "Playlists")
        self.put(os.path.join(lists, "Road trip.pls"),
                 "[playlist]\nFile1=../../Incoming/b_album/track01.mp3\nTitle1=Road\n"
                 f"Length1=1\nFile2={url(flac[1])}\nTitle2=Été\nLength2=1\n"
                 "NumberOfEntries=2\nVersion=2\n")
        self.put(os.path.join(lists, "Mix.xspf"),
                 '<?xml version="1.0" encoding="UTF-8"?>\n'
                 '<playlist version="1" xmlns="http://xspf.org/ns/0/">\n  <trackList>\n'
                 f"    <track><location>{url(flac[0])}</location>"
                 "<title>Track &amp; 1</title></track>\n"
                 "    <track><location>" + urllib.parse.quote("../../Incoming/b_album/track02.mp3")
                 + "</location></track>\n  </trackList>\n</playlist>\n")
        self.put(os.path.join(lists, "Best.m3u8"), f"{mp3[0]}\n../../Incoming/{ALBUM_X}/"
                 f"03 - Track 3.flac\n{url(image + '/CDImage.flac')}\n")

    def playlists(self, top):
        return sorted(os.path.join(folder, name) for folder, _, names in os.walk(top)
                      for name in names
                      if name.rsplit(".", 1)[-1] in ("m3u", "m3u8", "pls", "xspf", "cue"))

    def assert_every_entry_resolves(self, top):
        for playlist in self.playlists(top):
            for entry in entries(playlist):
                path = target(playlist, entry)
                if path is None:
                    continue
                self.assertTrue(os.path.isfile(path), (playlist, entry, path))

    def test_every_entry_of_every_kind_follows_and_undo_gives_every_byte_back(self):
        self.library_folder()
        lists = os.path.join(self.library, "Playlists")
        before_incoming = checksums(self.incoming)
        before_library = checksums(self.library)
        before_skeletons = {os.path.relpath(p, self.root): skeleton(p)
                            for p in self.playlists(self.root)}
        self.rename("--dry-run", "--playlists", lists)
        self.assertEqual(checksums(self.incoming), before_incoming)
        self.assertEqual(checksums(self.library), before_library)
        output = self.rename("--playlists", lists).stdout.decode()

        # Every playlist and cue sheet, where it lies now, leads to existing files.
        self.assert_every_entry_resolves(self.incoming)
        self.assert_every_entry_resolves(self.library)
        self.assertIn(f"{self.incoming}/windows.m3u (playlist: 2 entries rewritten)", output)
        self.assertIn(f"{self.incoming}/desktop.m3u8 (playlist: 4 entries rewritten)", output)
        self.assertIn(f"{lists}/Road trip.pls (playlist: 2 entries rewritten)", output)
        self.assertIn(f"{lists}/Mix.xspf (playlist: 2 entries rewritten)", output)
        self.assertIn(f"{lists}/Best.m3u8 (playlist: 3 entries rewritten)", output)
        album = os.path.join(self.library, "Artist A", "Album X")
        self.assertIn(f"{album}/Album X.cue (playlist: 3 entries rewritten)", output)
        self.assertIn(f"{album}/02 Été.cue (playlist: 1 entry rewritten)", output)
        # Around the entries every byte stayed (the moved cue sheets under their new names).
        moved = {f"Incoming/{ALBUM_X}/0{n} - Track {n}.cue": f"Music/Artist A/Album X/0{n} "
                 f"{title}.cue" for n, title in enumerate(TITLES_X, 1)}
        moved[f"Incoming/{ALBUM_X}/Album X.cue"] = "Music/Artist A/Album X/Album X.cue"
        moved["Incoming/image/CDImage.cue"] = "Music/Artist C/Live/01 Live Set.cue"
        for old, shape in before_skeletons.items():
            now = os.path.join(self.root, moved.get(old, old))
            self.assertEqual(skeleton(now), shape, now)
        # The Windows playlist is still Windows-1252 with backslashes; the URLs still encoded.
        with open(os.path.join(self.incoming, "windows.m3u"), "rb") as f:
            self.assertIn("b_album\\..\\..\\Music\\Band B\\B Album [Live]\\03 Don’t Stop.mp3"
                          .replace("b_album\\..\\", "").encode("cp1252"), f.read())
        with open(os.path.join(self.incoming, "desktop.m3u8"), "rb") as f:
            self.assertIn(b"file:///", f.read())
            f.seek(0)
            self.assertIn(b"%C3%89t%C3%A9.flac", f.read())

        self.undo()
        self.assertEqual(checksums(self.incoming), before_incoming)
        self.assertEqual(checksums(self.library), before_library)

    def test_reorganising_a_library_in_place_keeps_every_playlist_working(self):
        self.library_folder()
        lists = os.path.join(self.library, "Playlists")
        before_incoming = checksums(self.incoming)
        before_library = checksums(self.library)
        self.rename("--playlists", lists)
        self.rename("--playlists", lists, top=self.library, pattern="%album%/%track:2% - %title%")
        self.assertTrue(os.path.isdir(os.path.join(self.library, "B Album [Live]")))
        self.assert_every_entry_resolves(self.library)
        self.undo()
        self.undo()
        self.assertEqual(checksums(self.incoming), before_incoming)
        self.assertEqual(checksums(self.library), before_library)


if __name__ == "__main__":
    unittest.main()
