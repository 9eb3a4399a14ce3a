#!/usr/bin/python3
"""Tests of `brimsel-cli rename --formats=all` and `inspect` on files of other formats.

The files are made at test time by ffmpeg and tagged by ffmpeg, kid3-cli and mutagen
(tests/support/format_files.py); a missing tool makes the test a skip that names it.
"""
import json
import os
import shutil
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

import format_files  # noqa: E402
from test_cli import DATA, CliCase  # noqa: E402

MP3 = os.path.join(DATA, "real-cbr128-joint.mp3")
# What the designed way says of a file without a valid MPEG stream.
NO_STREAM = "no valid MPEG audio stream"


class FormatCase(CliCase):
    def corpus(self):
        try:
            return format_files.make_corpus(self.music, MP3)
        except format_files.Missing as missing:
            self.skipTest(str(missing))

    def by_source(self, lines):
        return {os.path.basename(line["source"]): line for line in lines}


class FormatsRenameTest(FormatCase):
    def test_every_file_renamed_as_its_tags_say_or_skipped_with_its_reason(self):
        cases = self.corpus()
        lines = self.by_source(self.run_json("rename", "--formats=all", "--on-conflict=skip",
                                             self.music))
        self.assertEqual(sorted(lines), sorted(case.name for case in cases))
        for case in cases:
            with self.subTest(file=case.name):
                line = lines[case.name]
                if case.destination is None:
                    self.assertEqual((line["action"], line["reason"]), ("skip", case.reason))
                    self.assertTrue(os.path.exists(self.path(case.name)))
                else:
                    self.assertEqual(line["action"], "move", line["reason"])
                    self.assertEqual(line["destination"], self.path(case.destination))
                    self.assertTrue(os.path.exists(self.path(case.destination)))
                    self.assertFalse(os.path.exists(self.path(case.name)))

    def test_default_changes_nothing_from_the_designed_way(self):
        cases = self.corpus()
        before = self.tree()
        lines = self.by_source(self.run_json("rename", self.music))
        # The designed mask lists only .mp3, .wav and .wma; none of these holds an MPEG stream.
        listed = sorted(case.name for case in cases
                        if os.path.splitext(case.name)[1].lower() in (".mp3", ".wav", ".wma"))
        self.assertEqual(sorted(lines), listed)
        for name in listed:
            self.assertEqual((lines[name]["action"], lines[name]["reason"]), ("skip", NO_STREAM))
        self.assertEqual(self.tree(), before)
        # A file named on the command line is taken whatever its name: the MP3 named .flac goes
        # the designed way, the FLAC file is skipped.
        named = self.run_json("rename", "--formats=mpeg", self.path("mp3 named.flac"),
                              self.path("a.flac"))
        self.assertEqual([line["action"] for line in named], ["move", "skip"])
        self.assertEqual(named[0]["destination"], self.path("Brimsel Lab - Tone CBR.flac"))
        self.assertEqual(named[1]["reason"], NO_STREAM)

    def test_genre_folders_keep_numbered_conflicts_and_undo(self):
        try:
            format_files.encode(self.path("one.flac"), ["flac"],
                                {"title": "Same", "artist": "Band", "genre": "Jazz/Funk"})
            format_files.encode(self.path("two.flac"), ["flac"],
                                {"title": "Same", "artist": "Band", "genre": "Jazz/Funk"})
        except format_files.Missing as missing:
            self.skipTest(str(missing))
        before = self.tree()
        lines = self.run_json("rename", "--formats=all", "-g", "-k", "--on-conflict=number",
                              self.music)
        self.assertEqual([line["action"] for line in lines], ["copy", "copy"])
        self.assertEqual([line["destination"] for line in lines],
                         [self.path("Jazz Funk", "Band - Same.flac"),
                          self.path("Jazz Funk", "Band - Same (2).flac")])
        self.assertTrue(os.path.exists(self.path("one.flac")))
        done = self.run_cli("undo")
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        self.assertEqual(self.tree(), before)

    def test_recursive_listing_takes_every_listed_extension_in_any_case(self):
        try:
            # (name, codec, container) with names in upper, mixed and lower case.
            for name, codec, container in (("x.Opus", "libopus", "opus"),
                                           ("sub/y.AIF", "pcm_s16be", "aiff"),
                                           ("sub/z.oga", "libvorbis", "ogg")):
                os.makedirs(os.path.dirname(self.path(name)), exist_ok=True)
                format_files.encode(self.path(name), [codec], {"title": "T", "artist": "R"},
                                    extra=["-f", container, "-write_id3v2", "1"])
        except format_files.Missing as missing:
            self.skipTest(str(missing))
        self.write("notes.txt", b"not audio")
        lines = self.run_json("rename", "-r", "--formats=all", "-n", self.music)
        self.assertEqual([os.path.relpath(line["source"], self.music) for line in lines],
                         ["x.Opus", "sub/y.AIF", "sub/z.oga"])
        self.assertEqual({line["action"] for line in lines}, {"move"})

    def test_wrong_formats_value_is_a_usage_error(self):
        done = self.run_cli("rename", "--formats=flac", self.music)
        self.assertEqual(done.returncode, 2)
        self.assertIn("--formats", done.stderr.decode())


class FormatsInspectTest(FormatCase):
    def test_format_tags_and_stream_properties(self):
        cases = {case.name: case for case in self.corpus()}
        for name in ("a.flac", "b.ogg", "c.opus", "d.m4a", "e.wma", "f.aiff", "g.wav", "m.flac",
                     "n.m4a"):
            with self.subTest(file=name):
                done = self.run_cli("inspect", "--json", self.path(name))
                self.assertEqual(done.returncode, 0, done.stderr.decode())
                info = json.loads(done.stdout)
                self.assertEqual(info["format"], cases[name].format)
                self.assertIsNone(info["reason"])
                properties = info["properties"]
                # Opus streams always run at 48 kHz.
                rate = 48000 if cases[name].format == "Opus" else 44100
                self.assertEqual((properties["sample_rate"], properties["channels"]), (rate, 2))
                self.assertAlmostEqual(properties["duration"], 0.5, delta=0.1)
                self.assertGreater(properties["bit_rate"], 0)
                artist, title = cases[name].destination.rsplit(".", 1)[0].split(" - ")
                self.assertEqual(info["tags"]["title"].replace("/", " "), title)
        flac = json.loads(self.run_cli("inspect", "--json", self.path("a.flac")).stdout)["tags"]
        self.assertEqual((flac["genre"], flac["track"], flac["tracktotal"], flac["year"]),
                         ("Рок", "3", "12", "1988"))
        multi = json.loads(self.run_cli("inspect", "--json", self.path("m.flac")).stdout)["tags"]
        self.assertEqual((multi["artist"], multi["genre"], multi["track"], multi["tracktotal"]),
                         ("First Voice", "Jazz", "3", "12"))
        mp4 = json.loads(self.run_cli("inspect", "--json", self.path("n.m4a")).stdout)["tags"]
        self.assertEqual((mp4["track"], mp4["tracktotal"]), ("3", "12"))

    def test_reasons_and_plain_output(self):
        self.corpus()
        info = json.loads(self.run_cli("inspect", "--json", self.path("zero.flac")).stdout)
        self.assertEqual((info["format"], info["reason"]), ("FLAC", "zero length"))
        info = json.loads(self.run_cli("inspect", "--json", self.path("noise.ogg")).stdout)
        self.assertEqual((info["format"], info["reason"]), (None, "unrecognised format"))
        # A valid MPEG stream is shown as before, whatever its name.
        info = json.loads(self.run_cli("inspect", "--json", self.path("mp3 named.flac")).stdout)
        self.assertEqual(list(info.keys()), ["path", "id3v1", "id3v2", "stream", "fields", "audio"])
        out = self.run_cli("inspect", self.path("b.ogg")).stdout.decode().splitlines()
        for line in ("format: Ogg Vorbis", "tags.title: 夜曲", "tags.artist: 周杰伦",
                     "properties.sample_rate: 44100", "reason: -"):
            self.assertIn(line, out)


if __name__ == "__main__":
    unittest.main()
