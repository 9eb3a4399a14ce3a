#!/usr/bin/python3
"""Tests of `brimsel-cli tag --from-name` and of `rename`/`watch --from-name`.

The files are real: lame and ffmpeg encode a tone, mutagen and lame put the tags a download
would have; eyeD3, mutagen and kid3-cli read back what was written and `ffmpeg -f md5` decodes
the audio before and after. A missing tool makes the test a skip that names it. Run one test
class: test_tag.py CLASS.
"""
import json
import os
import random
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

import brimsel_testfiles as testfiles  # noqa: E402
from test_cli import CLI, CliCase  # noqa: E402

TAG_KEYS = ["source", "action", "destination", "reason", "tags"]
DOWNLOAD_PATTERN = "[%track% - ]%artist% - %title%"


def need(tool, package):
    if shutil.which(tool) is None:
        raise unittest.SkipTest(f"{tool} is not installed (Debian package {package})")


def mutagen():
    try:
        import mutagen as module
    except ImportError:
        raise unittest.SkipTest("mutagen is not installed (Debian package python3-mutagen)")
    return module


def tone(path, seconds=1):
    """A stereo 44.1 kHz tone in the format the extension names (MP3 through lame)."""
    need("ffmpeg", "ffmpeg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if path.endswith(".mp3"):
        need("lame", "lame")
        wav = path + ".wav"
        subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                        f"sine=frequency=440:sample_rate=44100:duration={seconds}", "-ac", "2",
                        wav], check=True)
        subprocess.run(["lame", "--quiet", "-b", "128", wav, path], check=True)
        os.unlink(wav)
        return path
    codec = {".flac": ["flac"], ".ogg": ["libvorbis"], ".opus": ["libopus"],
             ".m4a": ["aac"]}[os.path.splitext(path)[1]]
    subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                    f"sine=frequency=440:sample_rate=48000:duration={seconds}", "-ac", "2",
                    "-map_metadata", "-1", "-c:a", *codec, path], check=True)
    return path


def audio_md5(path):
    done = subprocess.run(["ffmpeg", "-loglevel", "error", "-i", path, "-map", "0:a", "-f", "md5",
                           "-"], check=True, capture_output=True)
    return done.stdout.strip()


def id3v2_frames(path):
    """The version of the ID3v2 tag at the start of the file and its frames as (id, bytes)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:3] != b"ID3":
        return None, []
    version = data[3]
    size = 0
    for byte in data[6:10]:
        size = size * 128 + byte
    body, frames, at = data[10:10 + size], [], 0
    while at + 10 <= len(body) and body[at:at + 4] != b"\0\0\0\0":
        raw = body[at + 4:at + 8]
        length = struct.unpack(">I", raw)[0] if version == 3 else \
            sum(byte << (7 * (3 - k)) for k, byte in enumerate(raw))
        frames.append((body[at:at + 4].decode("latin-1"), body[at + 10:at + 10 + length]))
        at += 10 + length
    return version, frames


def kid3_get(path, field):
    need("kid3-cli", "kid3-cli")
    done = subprocess.run(["kid3-cli", "-c", f"get {field}", path], check=True,
                          capture_output=True)
    return done.stdout.decode().strip()


def eyed3_values(path):
    need("eyeD3", "eyed3")
    import eyed3  # noqa: F401  (the tool's own module: a plain read)
    tag = eyed3.load(path).tag
    return {"artist": tag.artist, "title": tag.title, "album": tag.album,
            "track": str(tag.track_num[0]) if tag.track_num[0] else None,
            "version": tag.version}


class TagCase(CliCase):
    def run_tag(self, *args, expect=0):
        done = self.run_cli("tag", *args, "--json")
        self.assertEqual(done.returncode, expect, done.stderr.decode())
        lines = [json.loads(line) for line in done.stdout.decode().splitlines()]
        for line in lines:
            self.assertEqual(list(line.keys()), TAG_KEYS)
            self.assertIsNone(line["destination"])
        return {os.path.basename(line["source"]): line for line in lines}, done.stderr.decode()

    def no_temporary_files(self, top=None):
        left = [name for _, _, files in os.walk(top or self.music) for name in files
                if name.startswith(".brimsel-")]
        self.assertEqual(left, [])


class TagCommandTest(TagCase):
    def download(self):
        folder = self.path("untagged")
        os.makedirs(folder)
        tone(os.path.join(folder, "05 - Artist C - Song Five.mp3"))
        tone(os.path.join(folder, "Artist D - Lonely.mp3"))
        tone(os.path.join(folder, "Symphony no. 5.mp3"))
        return folder

    def test_text_lines_summary_and_exit_statuses(self):
        folder = self.download()
        before = self.tree()
        done = self.run_cli("tag", "-n", "--from-name=" + DOWNLOAD_PATTERN, folder)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout.decode().splitlines(), [
            f'{folder}/05 - Artist C - Song Five.mp3 (tag: artist "Artist C", title "Song '
            'Five", track "5")',
            f'{folder}/Artist D - Lonely.mp3 (tag: artist "Artist D", title "Lonely")',
            f"{folder}/Symphony no. 5.mp3 (skip: the name does not match the pattern)",
            "dry run, nothing changed: 2 tagged, 0 unchanged, 1 skipped, 0 failed"])
        self.assertEqual(self.tree(), before)
        # A pattern that cannot be read is a wrong command line; so is a missing pattern.
        for args in (["--from-name=%artist|title%", folder], ["--from-name=%nope%", folder],
                     [folder]):
            self.assertEqual(self.run_cli("tag", *args).returncode, 2, args)
        lines, summary = self.run_tag("--from-name=" + DOWNLOAD_PATTERN, folder)
        self.assertEqual(lines["Artist D - Lonely.mp3"]["tags"],
                         {"artist": "Artist D", "title": "Lonely"})
        self.assertEqual(summary, "2 tagged, 0 unchanged, 1 skipped, 0 failed\n")
        again, _ = self.run_tag("--from-name=" + DOWNLOAD_PATTERN, folder)
        self.assertEqual([line["action"] for line in again.values()].count("unchanged"), 2)

    def test_fields_already_set_are_kept_unless_overwrite(self):
        m = mutagen()
        path = tone(self.path("Band - Right Title.mp3"))
        testfiles_tag = m.File(path, easy=True)
        testfiles_tag.add_tags()
        testfiles_tag["title"] = "Old Title"
        testfiles_tag.save(v2_version=3)
        lines, _ = self.run_tag("--from-name=%artist% - %title%", path)
        self.assertEqual(lines["Band - Right Title.mp3"]["tags"], {"artist": "Band"})
        self.assertEqual(m.File(path, easy=True)["title"], ["Old Title"])
        lines, _ = self.run_tag("--overwrite", "--from-name=%artist% - %title%", path)
        self.assertEqual(lines["Band - Right Title.mp3"]["tags"], {"title": "Right Title"})
        self.assertEqual(m.File(path, easy=True)["title"], ["Right Title"])
        self.assertEqual(m.File(path).tags.version[:2], (2, 3))

    def test_new_tag_version_and_folder_levels(self):
        path = tone(self.path("Artist E", "Album Z", "01_Intro_.mp3"))
        lines, _ = self.run_tag("--id3v2=3", "--underscores", "-r",
                                "--from-name=%albumartist%/%album%/%track% %title%", self.music)
        self.assertEqual(lines["01_Intro_.mp3"]["tags"],
                         {"title": "Intro", "album": "Album Z", "albumartist": "Artist E",
                          "track": "1"})
        self.assertEqual(id3v2_frames(path)[0], 3)
        self.assertEqual(kid3_get(path, "albumartist"), "Artist E")


class TagRealFilesTest(TagCase):
    """Every kind of file a download holds, written, read back by three taggers, undone."""

    def corpus(self):
        m = mutagen()
        from mutagen import id3
        files = {}
        files["plain"] = tone(self.path("Band - Plain.mp3"))
        files["v1"] = tone(self.path("Band - Old.mp3"))
        with open(files["v1"], "ab") as f:
            f.write(testfiles.id3v1(b"", b"", album=b"Kept Album", year=b"1999"))
        files["cover"] = tone(self.path("Band - Cover.mp3"))
        tag = id3.ID3()
        tag.add(id3.TALB(encoding=1, text=["Record"]))
        tag.add(id3.APIC(encoding=0, mime="image/png", type=3, desc="",
                         data=b"\x89PNG\r\n\x1a\n" + os.urandom(4000)))
        tag.add(id3.PRIV(owner="org.example.brimsel", data=os.urandom(48)))
        tag.save(files["cover"], v2_version=3, v1=0)
        for ext in ("flac", "ogg", "opus", "m4a"):
            files[ext] = tone(self.path(f"Band - Tone {ext}.{ext}"))
        del m
        return files

    def test_written_values_read_back_audio_and_other_frames_unchanged_undo_exact(self):
        files = self.corpus()
        before = self.tree()
        sound = {key: audio_md5(path) for key, path in files.items()}
        cover_frames = dict(id3v2_frames(files["cover"])[1])
        lines, _ = self.run_tag("--formats=all", "--from-name=%artist% - %title%", self.music)
        self.assertEqual({name: line["action"] for name, line in lines.items()},
                         {os.path.basename(path): "tag" for path in files.values()})
        self.no_temporary_files()
        import mutagen as m
        for key, path in files.items():
            with self.subTest(file=key):
                title = os.path.splitext(os.path.basename(path))[0].split(" - ")[1]
                self.assertEqual(audio_md5(path), sound[key])
                tags = m.File(path, easy=True)
                self.assertEqual((tags["artist"], tags["title"]), (["Band"], [title]))
                self.assertEqual((kid3_get(path, "artist"), kid3_get(path, "title")),
                                 ("Band", title))
                if path.endswith(".mp3"):
                    read = eyed3_values(path)
                    self.assertEqual((read["artist"], read["title"]), ("Band", title))
        # The ID3v2.3 tag stays 2.3; its picture, private frame and album keep their bytes.
        version, frames = id3v2_frames(files["cover"])
        self.assertEqual(version, 3)
        for frame_id, data in cover_frames.items():
            self.assertEqual(dict(frames)[frame_id], data, frame_id)
        # No ID3v1 tag is added; the one there stays as it was, and its values are kept.
        with open(files["plain"], "rb") as f:
            self.assertNotEqual(f.read()[-128:][:3], b"TAG")
        with open(files["v1"], "rb") as f:
            self.assertEqual(f.read()[-128:], before["Band - Old.mp3"][-128:])
        self.assertEqual(eyed3_values(files["v1"])["album"], "Kept Album")
        self.assertEqual(id3v2_frames(files["plain"])[0], 4)

        done = self.run_cli("undo")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(self.tree(), before)


class TagKillTest(TagCase):
    """A SIGKILL at random points of a 300-file batch, then undo."""

    def test_every_file_comes_back_byte_identical(self):
        source = tone(os.path.join(self.root, "source.mp3"), seconds=0.3)
        with open(source, "rb") as f:
            audio = f.read()
        for n in range(300):
            # Some files hold a tag already, so that ID3v2 tags are rewritten too.
            data = testfiles.latin1_tag({"TALB": f"Album {n}"}) + audio if n % 3 == 0 else audio
            self.write(f"Band {n % 7} - Song {n}.mp3", data)
        before = self.tree()
        rng = random.Random(28)
        for round_ in range(3):
            process = subprocess.Popen([CLI, "tag", "-j", "2", "--from-name=%artist% - %title%",
                                        self.music], env=self.env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            time.sleep(rng.uniform(0.05, 0.6))
            process.send_signal(signal.SIGKILL)
            process.wait()
            done = self.run_cli("undo")
            self.assertIn(done.returncode, (0, 1), done.stderr)
            with self.subTest(round=round_):
                self.assertEqual(self.tree(), before)
                self.no_temporary_files()


class TagFullVolumeTest(TagCase):
    """A volume too full for the copy: the file fails, the original untouched."""

    def test_a_full_tmpfs_fails_files_cleanly(self):
        volume = os.path.join(self.root, "small")
        os.makedirs(volume)
        if os.geteuid() != 0 or subprocess.run(
                ["mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", volume],
                capture_output=True).returncode != 0:
            self.skipTest("cannot mount a small tmpfs here")
        self.addCleanup(subprocess.run, ["umount", "-l", volume])
        path = tone(os.path.join(self.root, "Band - Full.mp3"), seconds=40)
        shutil.move(path, os.path.join(volume, "Band - Full.mp3"))
        self.assertGreater(os.path.getsize(os.path.join(volume, "Band - Full.mp3")), 512 * 1024)
        before = self.tree(volume)
        done = self.run_cli("tag", "--from-name=%artist% - %title%", volume)
        self.assertEqual(done.returncode, 1, done.stdout)
        self.assertRegex(done.stdout.decode(), r"\(fail: .*no space")
        self.assertEqual(self.tree(volume), before)


class FromNameTest(TagCase):
    def download(self):
        incoming = self.path("Incoming")
        os.makedirs(incoming)
        self.library = self.path("Library")
        os.makedirs(self.library)
        tone(os.path.join(incoming, "05 - Artist C - Song Five.mp3"))
        tone(os.path.join(incoming, "Artist D - Lonely.mp3"))
        return incoming

    def test_rename_files_both_untagged_files_and_undo_restores_them(self):
        incoming = self.download()
        before = self.tree()
        plain = self.run_cli("rename", "-r", "--to", self.library, incoming, "-n")
        dry = self.run_cli("rename", "-r", "-n", "--from-name=" + DOWNLOAD_PATTERN, "--to",
                           self.library, incoming)
        self.assertEqual(dry.returncode, 0, dry.stderr)
        self.assertIn(f"-> {self.library}/Artist D - Lonely.mp3 (move; tag: artist \"Artist D\", "
                      f"title \"Lonely\")", dry.stdout.decode())
        self.assertEqual(self.tree(), before)
        done = self.run_cli("rename", "--json", "-r", "--from-name=" + DOWNLOAD_PATTERN, "--to",
                            self.library, incoming)
        self.assertEqual(done.returncode, 0, done.stderr)
        lines = [json.loads(line) for line in done.stdout.decode().splitlines()]
        self.assertEqual([list(line) for line in lines], [TAG_KEYS, TAG_KEYS])
        self.assertEqual(lines[0]["tags"], {"artist": "Artist C", "title": "Song Five",
                                            "track": "5"})
        self.assertEqual(sorted(os.listdir(self.library)),
                         ["Artist C - Song Five.mp3", "Artist D - Lonely.mp3"])
        self.assertEqual(self.run_cli("undo").returncode, 0)
        self.assertEqual(self.tree(), before)
        # Without the option not one byte of the output changes.
        self.assertEqual(self.run_cli("rename", "-r", "--to", self.library, incoming,
                                      "-n").stdout, plain.stdout)
        self.assertIn(b"(skip: no ID3 tag)", plain.stdout)

    def test_watch_files_them_as_they_arrive(self):
        incoming = self.download()
        arriving = os.path.join(self.root, "arriving.mp3")
        tone(arriving)
        watcher = subprocess.Popen(
            [CLI, "watch", "--json", "--settle=0.2", "--from-name=" + DOWNLOAD_PATTERN, "--to",
             self.library, incoming], env=self.env, stdout=subprocess.PIPE,
            stderr=subprocess.PIPE, stdin=subprocess.DEVNULL)
        try:
            want = ["Artist C - Song Five.mp3", "Artist D - Lonely.mp3", "Artist F - Late.mp3"]
            end = time.monotonic() + 30
            moved = False
            while time.monotonic() < end and sorted(os.listdir(self.library)) != want:
                if not moved and len(os.listdir(self.library)) == 2:
                    shutil.move(arriving, os.path.join(incoming, "Artist F - Late.mp3"))
                    moved = True
                time.sleep(0.1)
            self.assertEqual(sorted(os.listdir(self.library)), want)
        finally:
            watcher.send_signal(signal.SIGTERM)
            out, err = watcher.communicate(timeout=30)
        tagged = [json.loads(line) for line in out.decode().splitlines()]
        self.assertEqual(sorted(line["tags"]["title"] for line in tagged),
                         ["Late", "Lonely", "Song Five"], err)


if __name__ == "__main__":
    tempfile.tempdir = os.environ.get("TMPDIR", tempfile.gettempdir())
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
