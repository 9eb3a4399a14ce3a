#!/usr/bin/python3
"""The audio identity of real files, read through `brimsel-cli inspect --json`.

lame, ffmpeg and flac make the files from one recording; eyeD3 (ID3v2.3 and 2.4), mutagen,
kid3-cli and TagLib (taglib_retag) retag copies of them. A retag never changes the identity; one
changed audio byte, another bit rate or another encoder setting always does. A FLAC and the WAV
it was encoded from are the same audio, at any compression level; a FLAC with a changed audio
byte is damaged. A missing tool makes the test a skip that names it.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

import format_files  # noqa: E402
import mp3_taggers  # noqa: E402

CLI = os.environ.get("BRIMSEL_CLI")
TAGLIB_RETAG = os.environ.get("BRIMSEL_TAGLIB_RETAG")
TOOLS = {"lame": "lame", "ffmpeg": "ffmpeg", "flac": "flac", "eyeD3": "eyed3",
         "kid3-cli": "kid3-cli", "metaflac": "flac"}


def run(*args):
    subprocess.run(args, check=True, capture_output=True)


def content(path):
    with open(path, "rb") as f:
        return f.read()


def flip_middle_byte(path):
    data = bytearray(content(path))
    data[len(data) // 2] ^= 0x10
    with open(path, "wb") as f:
        f.write(bytes(data))


class RealFilesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        missing = [package for tool, package in TOOLS.items() if shutil.which(tool) is None]
        if not format_files.have_mutagen():
            missing.append("python3-mutagen")
        if missing or not CLI or not TAGLIB_RETAG:
            raise unittest.SkipTest("missing: " + ", ".join(missing or ["BRIMSEL_CLI"]))
        cls.work = tempfile.mkdtemp(prefix="brimsel-identity-")
        cls.wav = cls.path("source.wav")
        # Two seconds of seeded noise: every frame's audio differs from the next one's.
        run("ffmpeg", "-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i",
            "anoisesrc=duration=2:color=pink:seed=7:sample_rate=44100", "-ac", "2",
            "-c:a", "pcm_s16le", cls.wav)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    @classmethod
    def path(cls, name):
        return os.path.join(cls.work, name)

    def audio(self, path):
        done = subprocess.run([CLI, "inspect", "--json", path], capture_output=True)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        return json.loads(done.stdout)["audio"]

    def copy(self, source, name, tag):
        target = self.path(name)
        shutil.copyfile(source, target)
        tag(target)
        self.assertNotEqual(content(source), content(target), name)
        return target

    def assert_same(self, original, copies, kind):
        expected = self.audio(original)
        self.assertEqual(expected["kind"], kind)
        self.assertRegex(expected["identity"] or "", "^[0-9a-f]{32}$")
        self.assertFalse(expected["damaged"])
        for copy in copies:
            with self.subTest(copy=os.path.basename(copy)):
                self.assertEqual(self.audio(copy), expected)

    def assert_other(self, original, others):
        expected = self.audio(original)["identity"]
        for other in others:
            with self.subTest(other=os.path.basename(other)):
                self.assertNotEqual(self.audio(other)["identity"], expected)

    def test_mp3_retagged_by_every_tagger_keeps_its_identity(self):
        mp3 = self.path("lame.mp3")
        run("lame", "--quiet", "-b", "128", "--tt", "Title", "--ta", "Artist", self.wav, mp3)
        frames = {"TIT2": "Another title that is longer", "TPE1": "Band"}
        copies = [
            self.copy(mp3, "eyed3-23.mp3",
                      lambda p: mp3_taggers.tag_with_eyed3(p, frames, version="2.3")),
            self.copy(mp3, "eyed3-24.mp3",
                      lambda p: mp3_taggers.tag_with_eyed3(p, frames, version="2.4")),
            self.copy(mp3, "eyed3-no-v1.mp3", lambda p: run("eyeD3", "-Q", "--remove-v1", p)),
            self.copy(mp3, "mutagen-24.mp3",
                      lambda p: mp3_taggers.tag_with_mutagen(p, frames, version=4)),
            self.copy(mp3, "mutagen-23-v1.mp3", lambda p: self.mutagen_id3(p, frames)),
            self.copy(mp3, "kid3.mp3",
                      lambda p: mp3_taggers.tag_with_kid3(p, frames, version="2.3")),
            self.copy(mp3, "taglib.mp3", lambda p: run(TAGLIB_RETAG, p, "TagLib")),
        ]
        self.assert_same(mp3, copies, "mpeg-frames")
        flipped = self.copy(mp3, "flipped.mp3", flip_middle_byte)
        bitrate = self.path("160.mp3")
        run("lame", "--quiet", "-b", "160", "--tt", "Title", "--ta", "Artist", self.wav, bitrate)
        setting = self.path("q9.mp3")
        run("lame", "--quiet", "-b", "128", "-q", "9", "--tt", "Title", "--ta", "Artist",
            self.wav, setting)
        self.assert_other(mp3, [flipped, bitrate, setting])

    def mutagen_id3(self, path, frames):
        from mutagen import id3
        tag = id3.ID3(path)
        for frame_id, text in frames.items():
            tag.add(getattr(id3, frame_id)(encoding=1, text=[text]))
        tag.save(path, v2_version=3, v1=2, padding=lambda info: 4000)

    def test_flac_and_its_wav_are_the_same_audio_at_any_compression_level(self):
        fast = self.path("fast.flac")
        best = self.path("best.flac")
        run("flac", "-s", "-1", "-o", fast, self.wav)
        run("flac", "-s", "-8", "-o", best, self.wav)
        ffmpeg = self.path("ffmpeg.flac")
        run("ffmpeg", "-hide_banner", "-loglevel", "error", "-i", self.wav, "-c:a", "flac", ffmpeg)
        aiff = self.path("source.aiff")
        run("ffmpeg", "-hide_banner", "-loglevel", "error", "-i", self.wav, aiff)
        copies = [
            best, ffmpeg, aiff, fast,
            self.copy(fast, "metaflac.flac",
                      lambda p: run("metaflac", "--set-tag=TITLE=Song", "--add-padding=9000", p)),
            self.copy(fast, "mutagen.flac",
                      lambda p: format_files.tag_with_mutagen(p, {"title": "Song " * 300})),
            self.copy(fast, "kid3.flac",
                      lambda p: format_files.tag_with_kid3(p, {"title": "Song"})),
            self.copy(fast, "taglib.flac", lambda p: run(TAGLIB_RETAG, p, "TagLib")),
        ]
        self.assert_same(self.wav, copies, "pcm-md5")
        damaged = self.copy(fast, "damaged.flac", flip_middle_byte)
        audio = self.audio(damaged)
        self.assertTrue(audio["damaged"])
        self.assertTrue(audio["reason"])
        self.assertNotEqual(audio["identity"], self.audio(fast)["identity"])

    def test_ogg_opus_and_m4a_retagged_keep_their_identity(self):
        for codec, name in ((("libvorbis",), "a.ogg"), (("libopus",), "a.opus"),
                            (("aac", "-b:a", "128k"), "a.m4a")):
            with self.subTest(name=name):
                original = self.path(name)
                run("ffmpeg", "-hide_banner", "-loglevel", "error", "-i", self.wav,
                    "-metadata", "title=Song", "-c:a", *codec, original)
                stem, ext = os.path.splitext(name)
                copies = [
                    self.copy(original, f"{stem}-mutagen{ext}",
                              lambda p: format_files.tag_with_mutagen(
                                  p, {"\xa9nam" if ext == ".m4a" else "title": "Long " * 3000})),
                    self.copy(original, f"{stem}-kid3{ext}",
                              lambda p: format_files.tag_with_kid3(p, {"title": "Other"})),
                    self.copy(original, f"{stem}-taglib{ext}",
                              lambda p: run(TAGLIB_RETAG, p, "TagLib")),
                ]
                kind = "mp4-samples" if ext == ".m4a" else "ogg-packets"
                self.assert_same(original, copies, kind)
                self.assert_other(original,
                                  [self.copy(original, f"{stem}-flipped{ext}", flip_middle_byte)])


if __name__ == "__main__":
    unittest.main()
