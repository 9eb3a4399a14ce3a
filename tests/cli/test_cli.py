#!/usr/bin/python3
"""Tests of brimsel-cli, run from the outside against the built program.

The program's path comes in BRIMSEL_CLI, the test data folder in BRIMSEL_TEST_DATA. Every test
works in its own temporary folder, and HOME, XDG_STATE_HOME and XDG_DATA_HOME point into it, so
the journal and the trash of a test are its own.
"""

import glob
import json
import os
import shutil
import subprocess
import tempfile
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import brimsel_testfiles as testfiles  # noqa: E402

CLI = os.environ.get("BRIMSEL_CLI", "brimsel-cli")
DATA = os.environ.get("BRIMSEL_TEST_DATA", "")

FRAME = testfiles.MP3_FRAME
JSON_KEYS = ["source", "action", "destination", "reason"]
ACTIONS = {"move", "copy", "unchanged", "skip", "fail", "prune"}


def id3v1(title, artist, genre=255):
    return testfiles.id3v1(title.encode("latin-1"), artist.encode("latin-1"), year=b"2001",
                           genre=genre, track=1)


def mp3(title=None, artist=None, genre=None, frames=40):
    """A small valid stream, with an ID3v2.3 tag when any value is given."""
    values = {}
    if title is not None:
        values["TIT2"] = title
    if artist is not None:
        values["TPE1"] = artist
    if genre is not None:
        values["TCON"] = genre
    return (testfiles.latin1_tag(values) if values else b"") + FRAME * frames


class CliCase(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="brimsel-cli-test-")
        self.addCleanup(shutil.rmtree, self.root, ignore_errors=True)
        self.music = os.path.join(self.root, "music")
        os.makedirs(self.music)
        home = os.path.join(self.root, "home")
        self.env = dict(os.environ)
        self.env.update({
            "HOME": home,
            "XDG_STATE_HOME": os.path.join(home, "state"),
            "XDG_DATA_HOME": os.path.join(home, "data"),
        })
        for name in ("state", "data"):
            os.makedirs(os.path.join(home, name))

    def write(self, name, data, folder=None):
        path = os.path.join(folder or self.music, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def run_cli(self, *args, stdin=None):
        return subprocess.run([CLI, *args], env=self.env, capture_output=True, timeout=120,
                              input=stdin if stdin is not None else b"",
                              cwd=self.root)

    def run_json(self, *args, stdin=None, expect=0):
        done = self.run_cli(*args, "--json", stdin=stdin)
        self.assertEqual(done.returncode, expect, done.stderr.decode())
        lines = [json.loads(line) for line in done.stdout.decode().splitlines()]
        for line in lines:
            self.assertEqual(list(line.keys()), JSON_KEYS)
            self.assertIn(line["action"], ACTIONS)
        return lines

    def path(self, *parts):
        return os.path.join(self.music, *parts)

    def tree(self, top=None):
        """Every folder and file under `top`, with the files' contents."""
        top = top or self.music
        found = {}
        for folder, folders, files in os.walk(top):
            for name in folders:
                found[os.path.relpath(os.path.join(folder, name), top) + "/"] = None
            for name in files:
                full = os.path.join(folder, name)
                with open(full, "rb") as f:
                    found[os.path.relpath(full, top)] = f.read()
        return found

    def trashed(self):
        return glob.glob(os.path.join(self.env["XDG_DATA_HOME"], "Trash", "files", "*"))


class UsageTest(CliCase):
    def test_version_and_help(self):
        done = self.run_cli("--version")
        self.assertEqual(done.returncode, 0)
        self.assertRegex(done.stdout.decode(), r"^brimsel-cli \d+\.\d+\.\d+")
        self.assertIn("License GPL-3.0-or-later", done.stdout.decode())
        for args in (["--help"], ["rename", "--help"], ["watch", "--help"], ["inspect", "--help"]):
            done = self.run_cli(*args)
            self.assertEqual(done.returncode, 0, args)
            self.assertIn("Usage", done.stdout.decode(), args)

    def test_usage_errors_exit_2_and_name_the_problem(self):
        cases = [
            ([], "subcommand"),
            (["shuffle"], "shuffle"),
            (["rename"], "PATH"),
            (["inspect"], "FILE"),
            (["rename", "--on-conflict=maybe", "x"], "maybe"),
            (["rename", "-j", "0", "x"], "-j: Value 0"),
            (["rename", "-j", "many", "x"], "-j: Value many"),
            (["rename", "--frobnicate", "x"], "--frobnicate"),
            (["rename", "--names=dos", "x"], "dos"),
            # Only the words name a choice, not the numbers behind them.
            (["rename", "--names=1", "x"], "--names: 1"),
            (["rename", "--on-conflict=2", "x"], "--on-conflict: 2"),
            (["undo", "extra"], "extra"),
        ]
        for args, word in cases:
            with self.subTest(args=args):
                done = self.run_cli(*args)
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stdout, b"")
                self.assertIn(word, done.stderr.decode())


class RenameTest(CliCase):
    def test_folder_lists_audio_files_by_name_and_moves_them(self):
        self.write("b.MP3", mp3("Second", "Band"))
        self.write("a.mp3", mp3("First", "Band"))
        self.write("c.Wav", mp3("Third", "Band"))
        self.write("notes.txt", mp3("Not", "Listed"))
        self.write(".hidden.mp3", mp3("Hidden", "Band"))
        self.write("sub/d.mp3", mp3("Deep", "Band"))
        done = self.run_cli("rename", self.music)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        self.assertEqual(done.stdout.decode().splitlines(), [
            f"{self.path('a.mp3')} -> {self.path('Band - First.mp3')} (move)",
            f"{self.path('b.MP3')} -> {self.path('Band - Second.MP3')} (move)",
            f"{self.path('c.Wav')} -> {self.path('Band - Third.Wav')} (move)",
            "3 moved, 0 copied, 0 unchanged, 0 skipped, 0 failed",
        ])
        self.assertEqual(sorted(self.tree()), [
            ".hidden.mp3", "Band - First.mp3", "Band - Second.MP3", "Band - Third.Wav",
            "notes.txt", "sub/", "sub/d.mp3"])

    def test_recursive_renames_each_file_in_its_own_folder(self):
        self.write("a.mp3", mp3("Top", "Band"))
        self.write("one/b.mp3", mp3("Middle", "Band"))
        self.write("one/two/c.mp3", mp3("Bottom", "Band"))
        self.write(".secret/d.mp3", mp3("Hidden", "Band"))
        lines = self.run_json("rename", "-r", self.music)
        self.assertEqual([(l["source"], l["destination"]) for l in lines], [
            (self.path("a.mp3"), self.path("Band - Top.mp3")),
            (self.path("one", "b.mp3"), self.path("one", "Band - Middle.mp3")),
            (self.path("one", "two", "c.mp3"), self.path("one", "two", "Band - Bottom.mp3")),
        ])
        self.assertTrue(os.path.exists(self.path(".secret", "d.mp3")))

    def test_file_paths_are_taken_as_they_are_and_keep_copies(self):
        self.write("song.ogg", mp3("Any", "Name"))
        relative = os.path.relpath(self.path("song.ogg"), self.root)
        lines = self.run_json("rename", "-k", relative)
        self.assertEqual(lines, [{"source": self.path("song.ogg"), "action": "copy",
                                  "destination": self.path("Name - Any.ogg"), "reason": None}])
        self.assertEqual(self.tree()["song.ogg"], self.tree()["Name - Any.ogg"])

    def test_a_file_reached_twice_is_taken_once(self):
        self.write("a.mp3", mp3("Song", "Band"))
        self.write("b.mp3", mp3("Tune", "Band"))
        lines = self.run_json("rename", "-n", self.path("b.mp3"), self.music,
                              os.path.join(self.music, ".", "a.mp3"))
        self.assertEqual([l["source"] for l in lines], [self.path("b.mp3"), self.path("a.mp3")])

    def test_genre_folders(self):
        self.write("a.mp3", mp3("Song", "Band", genre="Rock"))
        self.write("b.mp3", mp3("Tune", "Band", genre=""))
        lines = self.run_json("rename", "-g", self.music)
        self.assertEqual([l["destination"] for l in lines],
                         [self.path("Rock", "Band - Song.mp3"), self.path("Band - Tune.mp3")])
        self.assertEqual(sorted(self.tree()), ["Band - Tune.mp3", "Rock/", "Rock/Band - Song.mp3"])

    def test_names_option_chooses_the_rules(self):
        # On the test's own file system auto means posix; windows is asked for explicitly.
        cases = [
            ([], ["Rock./", "Rock./Band - Song.mp3", "_Hidden - Con.mp3", "con/",
                  "con/Band - Tune.mp3"]),
            (["--names=posix"], ["Rock./", "Rock./Band - Song.mp3", "_Hidden - Con.mp3", "con/",
                                 "con/Band - Tune.mp3"]),
            (["--names=windows"], ["Rock/", "Rock/Band - Song.mp3", "_Hidden - Con.mp3", "con_/",
                                   "con_/Band - Tune.mp3"]),
        ]
        for args, expected in cases:
            with self.subTest(args=args):
                shutil.rmtree(self.music)
                self.write("a.mp3", mp3("Song", "Band", genre="Rock."))
                self.write("b.mp3", mp3("Tune", "Band", genre="con"))
                self.write("c.mp3", mp3("Con", ".Hidden"))
                lines = self.run_json("rename", "-g", *args, self.music)
                self.assertEqual([l["action"] for l in lines], ["move"] * 3)
                self.assertEqual(sorted(self.tree()), expected)

    def test_control_characters_become_blanks(self):
        self.write("a.mp3", mp3("Tab\tTitle\nNewline", "Ctrl\x01Artist"))
        done = self.run_cli("rename", self.music)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        self.assertEqual(sorted(self.tree()), ["Ctrl Artist - Tab Title Newline.mp3"])
        # One line per file: no name breaks the output in two.
        self.assertEqual(len(done.stdout.decode().splitlines()), 2)

    def test_files_that_do_not_qualify_are_skipped_not_failed(self):
        self.write("a.mp3", mp3())  # a stream without any tag
        self.write("b.mp3", testfiles.latin1_tag({"TIT2": "Song", "TPE1": "Band"}) + b"no audio" * 1000)
        self.write("c.mp3", FRAME * 40 + id3v1("Old", "Tagger"))
        self.write("Band - Same.mp3", mp3("Same", "Band"))
        lines = self.run_json("rename", self.music)
        actions = {os.path.basename(l["source"]): l for l in lines}
        self.assertEqual(actions["a.mp3"]["action"], "skip")
        self.assertIsNone(actions["a.mp3"]["destination"])
        self.assertIsNotNone(actions["a.mp3"]["reason"])
        self.assertEqual(actions["b.mp3"]["action"], "skip")
        self.assertEqual(actions["c.mp3"]["destination"], self.path("Tagger - Old.mp3"))
        self.assertEqual(actions["Band - Same.mp3"]["action"], "unchanged")

    def test_missing_path_fails_with_a_reason_and_the_rest_goes_on(self):
        self.write("a.mp3", mp3("Song", "Band"))
        missing = self.path("nowhere")
        for extra in ([], ["--json"]):
            with self.subTest(json=bool(extra)):
                done = self.run_cli("rename", "-n", *extra, missing, self.music)
                self.assertEqual(done.returncode, 1)
                out = done.stdout.decode().splitlines()
                if extra:
                    first = json.loads(out[0])
                    self.assertEqual(first, {"source": missing, "action": "fail",
                                             "destination": None,
                                             "reason": "no such file or folder"})
                    self.assertEqual(json.loads(out[1])["action"], "move")
                    self.assertIn("1 failed", done.stderr.decode())
                else:
                    self.assertEqual(out[0], f"{missing} (fail: no such file or folder)")
                    self.assertIn("1 failed", out[-1])

    def test_progress_line_only_on_a_terminal_and_for_long_batches(self):
        import pty
        for i in range(120):
            self.write(f"{i:03d}.mp3", mp3(f"Song {i}", "Band"))
        for args, shown in ((["rename", "-n", self.music], True),
                            (["rename", "-n", self.path("000.mp3")], False)):
            master, slave = pty.openpty()
            try:
                done = subprocess.run([CLI, *args], env=self.env, stdout=subprocess.PIPE,
                                      stderr=slave, stdin=subprocess.DEVNULL, timeout=120)
                os.close(slave)
                seen = b""
                while True:
                    try:
                        chunk = os.read(master, 65536)
                    except OSError:
                        break
                    if not chunk:
                        break
                    seen += chunk
            finally:
                os.close(master)
            self.assertEqual(done.returncode, 0)
            self.assertEqual(b"files" in seen, shown, seen)
            self.assertNotIn(b"/120 files", done.stdout)
            if shown:
                self.assertIn(b"120/120 files", seen)

    def test_json_summary_goes_to_standard_error(self):
        self.write("a.mp3", mp3("Song", "Band"))
        done = self.run_cli("rename", "--json", self.music)
        self.assertEqual(len(done.stdout.decode().splitlines()), 1)
        self.assertIn("1 moved", done.stderr.decode())

    def test_invalid_utf8_in_names_keeps_json_valid(self):
        self.write(b"\xff\xfe.mp3".decode("utf-8", "surrogateescape"), mp3("Song", "Band"))
        lines = self.run_json("rename", "-n", self.music)
        self.assertEqual(len(lines), 1)
        self.assertIn("\ufffd", lines[0]["source"])


class PlanTest(CliCase):
    def make_batch(self, folder):
        """Files whose destinations meet each other and a file already there."""
        for i in range(12):
            self.write(f"{i:02d}.mp3", mp3(f"Song {i % 5}", "Band", genre=["Rock", "Pop"][i % 2]),
                       folder)
        self.write("Pop/Band - Song 1.mp3", mp3("Occupant", "Other"), folder)
        self.write("x.mp3", mp3(), folder)

    def test_dry_run_changes_nothing_and_plans_what_the_real_run_does(self):
        for policy in ("skip", "number", "overwrite"):
            with self.subTest(policy=policy):
                folder = os.path.join(self.root, policy)
                self.make_batch(folder)
                before = self.tree(folder)
                args = ["rename", "-g", f"--on-conflict={policy}", folder]
                planned = self.run_json(*args, "--dry-run")
                self.assertEqual(self.tree(folder), before)
                self.assertFalse(os.path.exists(os.path.join(folder, "Rock")))
                done = self.run_json(*args)
                self.assertEqual(planned, done)
                # Files 01, 10 and 11 meet the occupant or an earlier file of the batch.
                actions = [l["action"] for l in done]
                self.assertEqual(actions.count("move"), 9 if policy == "skip" else 12)
                self.assertEqual(done[-1]["action"], "skip")  # x.mp3 has no tag

    def test_results_are_the_same_for_every_thread_count(self):
        outputs = []
        for jobs in ("1", "2", "4"):
            folder = os.path.join(self.root, "jobs")
            self.make_batch(folder)
            lines = self.run_json("rename", "-g", "--on-conflict=number", "-j", jobs, folder)
            outputs.append((lines, self.tree(folder)))
            shutil.rmtree(folder)
        self.assertEqual(outputs[0], outputs[1])
        self.assertEqual(outputs[0], outputs[2])


class ConflictTest(CliCase):
    def setUp(self):
        super().setUp()
        self.first = self.write("a.mp3", mp3("Song", "Band"))
        self.second = self.write("b.mp3", mp3("Song", "Band", frames=41))
        self.occupant = self.write("Band - Song.mp3", b"occupant" * 1000)
        self.target = self.path("Band - Song.mp3")

    def test_each_policy(self):
        numbered = [self.path("Band - Song (2).mp3"), self.path("Band - Song (3).mp3")]
        # policy, answers typed at the prompt, expected (action, destination) per file,
        # occupants sent to the trash
        cases = [
            ("skip", None, [("skip", self.target), ("skip", self.target)], 0),
            ("number", None, [("move", numbered[0]), ("move", numbered[1])], 0),
            ("overwrite", None, [("move", self.target), ("move", self.target)], 2),
            ("ask", b"s\nr\n", [("skip", self.target), ("move", self.target)], 1),
            ("ask", b"a\n", [("move", self.target), ("move", self.target)], 2),
            ("ask", b"k\n", [("skip", self.target), ("skip", self.target)], 0),
            ("ask", b"what\nreplace\nskip\n", [("move", self.target), ("skip", self.target)], 1),
            ("ask", b"", [("skip", self.target), ("skip", self.target)], 0),
        ]
        for policy, answers, expected, trashed in cases:
            with self.subTest(policy=policy, answers=answers):
                self.tearDownFiles()
                lines = self.run_json("rename", f"--on-conflict={policy}", self.first,
                                      self.second, stdin=answers)
                self.assertEqual([(l["action"], l["destination"]) for l in lines], expected)
                self.assertEqual(len(self.trashed()), trashed)
                for (action, _), source in zip(expected, (self.first, self.second)):
                    self.assertEqual(os.path.exists(source), action == "skip")
                if trashed == 0:
                    self.assertEqual(self.tree()["Band - Song.mp3"], b"occupant" * 1000)

    def test_default_without_a_terminal_is_skip(self):
        lines = self.run_json("rename", self.first)
        self.assertEqual(lines[0]["action"], "skip")
        self.assertIsNotNone(lines[0]["reason"])

    def tearDownFiles(self):
        shutil.rmtree(self.music)
        shutil.rmtree(self.env["XDG_DATA_HOME"])
        os.makedirs(self.env["XDG_DATA_HOME"])
        self.write("a.mp3", mp3("Song", "Band"))
        self.write("b.mp3", mp3("Song", "Band", frames=41))
        self.write("Band - Song.mp3", b"occupant" * 1000)


class UndoTest(CliCase):
    def test_undo_dry_run_then_undo(self):
        self.write("a.mp3", mp3("Song", "Band", genre="Rock"))
        self.write("b.mp3", mp3("Tune", "Band", genre="Rock"))
        self.write("Rock/Band - Tune.mp3", b"occupant")
        original = self.tree()
        self.run_json("rename", "-g", "--on-conflict=overwrite", self.music)
        renamed = self.tree()
        self.assertNotEqual(renamed, original)

        done = self.run_cli("undo", "--dry-run")
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        out = done.stdout.decode()
        self.assertIn(self.path("a.mp3"), out)
        self.assertIn("would be undone", out)
        self.assertEqual(self.tree(), renamed)

        done = self.run_cli("undo")
        self.assertEqual(done.returncode, 0, done.stdout.decode() + done.stderr.decode())
        self.assertIn("(undone)", done.stdout.decode())
        self.assertEqual(self.tree(), original)

    def test_undo_leaves_a_replaced_file_alone_and_fails(self):
        self.write("a.mp3", mp3("Song", "Band"))
        self.run_json("rename", self.music)
        # Another file in its place (written beside it and renamed over it): not the batch's.
        self.write("new.tmp", b"another file")
        os.replace(self.path("new.tmp"), self.path("Band - Song.mp3"))
        done = self.run_cli("undo")
        self.assertEqual(done.returncode, 1)
        self.assertIn("left alone: changed since", done.stdout.decode())
        self.assertIn("1 step left in batch", done.stdout.decode())
        self.assertTrue(os.path.exists(self.path("Band - Song.mp3")))
        self.assertFalse(os.path.exists(self.path("a.mp3")))

    def test_undo_after_retagging(self):
        self.write("a.mp3", mp3("Song", "Band"))
        self.run_json("rename", self.music)
        # A tagger rewrites the tag in place: the size changes, the file is the same.
        renamed = self.path("Band - Song.mp3")
        with open(renamed, "r+b") as f:
            data = f.read()
            f.seek(0)
            f.write(mp3("Song (Live)", "Band") + b"padding")
            f.truncate()
        self.assertNotEqual(os.path.getsize(renamed), len(data))
        done = self.run_cli("undo")
        self.assertEqual(done.returncode, 0, done.stdout.decode())
        self.assertEqual(self.tree(), {"a.mp3": mp3("Song (Live)", "Band") + b"padding"})

    def test_undo_of_a_move_onto_another_file_system(self):
        shm = "/dev/shm"
        if (not os.path.isdir(shm) or not os.access(shm, os.W_OK)
                or os.stat(shm).st_dev == os.stat(self.root).st_dev):
            self.skipTest("/dev/shm is not a separate writable file system here")
        other = tempfile.mkdtemp(prefix="brimsel-cli-test-", dir=shm)
        self.addCleanup(shutil.rmtree, other, ignore_errors=True)
        os.symlink(other, self.path("Rock"))
        self.write("a.mp3", mp3("Song", "Band", genre="Rock"))
        self.write("b.mp3", mp3("Tune", "Band", genre="Rock"))
        original = self.tree()
        lines = self.run_json("rename", "-g", self.music)
        self.assertEqual([line["action"] for line in lines], ["move", "move"])
        self.assertEqual(sorted(os.listdir(other)), ["Band - Song.mp3", "Band - Tune.mp3"])
        done = self.run_cli("undo")
        self.assertEqual(done.returncode, 0, done.stdout.decode())
        self.assertEqual(os.listdir(other), [])
        self.assertEqual({k: v for k, v in self.tree().items() if k != "Rock"}, original)

    def test_a_partial_undo_is_retried(self):
        self.write("a.mp3", mp3("Song", "Band"))
        self.write("b.mp3", mp3("Tune", "Band"))
        original = self.tree()
        self.run_json("rename", self.music)
        self.write("a.mp3", b"in the way")
        done = self.run_cli("undo")
        self.assertEqual(done.returncode, 1)
        out = done.stdout.decode()
        self.assertIn("left alone: the name is taken: " + self.path("a.mp3"), out)
        self.assertIn("1 of 2 steps undone", out)
        self.assertIn("partly undone (1 of 2)", self.run_cli("undo", "--list").stdout.decode())
        os.remove(self.path("a.mp3"))
        done = self.run_cli("undo")
        self.assertEqual(done.returncode, 0, done.stdout.decode())
        out = done.stdout.decode()
        self.assertIn("retrying batch", out)
        self.assertIn("1 step left by an earlier undo", out)
        self.assertIn("1 of 1 steps undone", out)
        self.assertEqual(self.tree(), original)
        self.assertIn("nothing to undo", self.run_cli("undo").stdout.decode())

    def journal(self):
        return os.path.join(self.env["XDG_STATE_HOME"], "brimsel", "journal.jsonl")

    def journal_lines(self):
        with open(self.journal()) as f:
            return [json.loads(line) for line in f]

    def test_a_step_cut_off_before_its_completion_line_is_undone(self):
        # As a SIGKILL between the rename and its completion leaves it: the intent alone.
        source = self.write("a.mp3", mp3("Song", "Band"))
        destination = self.path("Band - Song.mp3")
        info = os.stat(source)
        os.makedirs(os.path.dirname(self.journal()))
        with open(self.journal(), "w") as f:
            for line in ({"v": 2, "batch": "20260101T000000Z-1-00000001", "step": "begin",
                          "time": int(info.st_mtime), "program": "brimsel-cli",
                          "folders": [self.music]},
                         {"v": 2, "batch": "20260101T000000Z-1-00000001", "n": 1,
                          "step": "intent", "kind": "move", "source": source,
                          "destination": destination, "device": info.st_dev,
                          "inode": info.st_ino}):
                f.write(json.dumps(line) + "\n")
        os.rename(source, destination)
        done = self.run_cli("undo")
        self.assertEqual(done.returncode, 0, done.stdout.decode())
        self.assertIn("(undone)", done.stdout.decode())
        self.assertEqual(sorted(self.tree()), ["a.mp3"])

    def test_every_step_of_a_killed_batch_is_noted_before_it_is_made(self):
        for i in range(300):
            self.write(f"{i:03}.mp3", mp3(f"T{i:03}", "Band"))
        original = self.tree()
        proc = subprocess.Popen([CLI, "rename", "--json", "-j", "1", self.music], env=self.env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                stdin=subprocess.DEVNULL)
        while proc.poll() is None and not any(n.startswith("Band") for n in os.listdir(self.music)):
            pass
        proc.kill()
        proc.wait()
        moved = sum(1 for n in os.listdir(self.music) if n.startswith("Band"))
        intents = sum(1 for line in self.journal_lines() if line["step"] == "intent")
        self.assertGreaterEqual(intents, moved)
        done = self.run_cli("undo")
        self.assertEqual(done.returncode, 0, done.stdout.decode())
        self.assertEqual(self.tree(), original)

    def test_list_and_undo_of_one_batch(self):
        self.write("a.mp3", mp3("Song", "Band", genre="Rock"))
        self.write("b.mp3", mp3("Tune", "Band"), folder=os.path.join(self.root, "other"))
        self.run_json("rename", self.music)
        self.run_json("rename", os.path.join(self.root, "other"))
        self.run_json("rename", "-g", "-k", self.path("Band - Song.mp3"))
        done = self.run_cli("undo", "--list")
        self.assertEqual(done.returncode, 0)
        lines = done.stdout.decode().splitlines()
        self.assertEqual(len(lines), 3)
        ids = [line.split()[0] for line in lines]  # latest first
        for line, folder, steps in zip(lines, [self.music, os.path.join(self.root, "other"),
                                               self.music], ["2 steps", "1 step", "1 step"]):
            self.assertRegex(line, r"^\S+  \d{4}-\d\d-\d\d \d\d:\d\d:\d\d  done  ")
            self.assertTrue(line.endswith(f"  {steps}  brimsel-cli  {folder}"), line)
        # The first batch's file was copied by the latest: refused until that one is undone.
        done = self.run_cli("undo", "--batch", ids[2])
        self.assertEqual(done.returncode, 1)
        self.assertIn(f"cannot undo batch {ids[2]}: a later batch, {ids[0]}, moved the same "
                      f"files ({self.path('Band - Song.mp3')}); undo it first",
                      done.stderr.decode())
        self.assertTrue(os.path.exists(self.path("Band - Song.mp3")))
        # The middle batch touched other files: undone out of turn.
        done = self.run_cli("undo", "--batch", ids[1])
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        self.assertTrue(os.path.exists(os.path.join(self.root, "other", "b.mp3")))
        self.assertEqual(self.run_cli("undo", "--batch", "nonesuch").returncode, 1)
        self.assertEqual(self.run_cli("undo", "--list", "--batch", ids[0]).returncode, 2)
        # Plain undo takes the latest batch with steps left, then the first.
        self.assertEqual(self.run_cli("undo").returncode, 0)
        self.assertEqual(self.run_cli("undo").returncode, 0)
        self.assertEqual(sorted(self.tree()), ["a.mp3"])
        states = [line.split("  ")[2] for line in
                  self.run_cli("undo", "--list").stdout.decode().splitlines()]
        self.assertEqual(states, ["undone", "undone", "undone"])

    def test_lines_of_the_first_format_still_read(self):
        renamed = self.write("Band - Song.mp3", mp3("Song", "Band"))
        info = os.stat(renamed)
        os.makedirs(os.path.dirname(self.journal()))
        with open(self.journal(), "w") as f:
            f.write(json.dumps({"batch": "20250102T101500Z-2-00000001", "step": "move",
                                "source": self.path("a.mp3"), "destination": renamed,
                                "device": info.st_dev, "inode": info.st_ino,
                                "size": info.st_size - 1}) + "\n")
        lines = self.run_cli("undo", "--list").stdout.decode().splitlines()
        self.assertEqual(len(lines), 1)
        self.assertTrue(lines[0].startswith("20250102T101500Z-2-00000001  "), lines[0])
        self.assertTrue(lines[0].endswith("  done  1 step  unknown program  " + self.music),
                        lines[0])
        done = self.run_cli("undo")
        self.assertEqual(done.returncode, 0, done.stdout.decode())
        self.assertEqual(sorted(self.tree()), ["a.mp3"])

    def test_a_batch_prunes_the_journal_to_the_latest_batches(self):
        os.makedirs(os.path.dirname(self.journal()))
        with open(self.journal(), "w") as f:
            for i in range(105):
                f.write(json.dumps({"v": 2, "batch": f"old-{i:03}", "n": 1, "step": "move",
                                    "source": "/x", "destination": "/y", "device": 1,
                                    "inode": 1}) + "\n")
        self.write("a.mp3", mp3("Song", "Band"))
        self.run_json("rename", self.music)
        ids = [line.split()[0] for line in
               self.run_cli("undo", "--list").stdout.decode().splitlines()]
        self.assertEqual(len(ids), 100)
        self.assertEqual(ids[-1], "old-006")
        self.assertEqual(ids[1], "old-104")
        self.assertEqual({line["batch"] for line in self.journal_lines()}, set(ids))

    def test_dry_run_rename_records_nothing(self):
        self.write("a.mp3", mp3("Song", "Band"))
        self.run_json("rename", "-n", self.music)
        done = self.run_cli("undo")
        self.assertEqual(done.returncode, 0)
        self.assertIn("nothing to undo", done.stdout.decode())


class InspectTest(CliCase):
    def test_synthetic_file_values(self):
        tag = testfiles.latin1_tag({"TIT2": "Song", "TPE1": "Band", "TALB": "Record", "TRCK": "7/12",
                      "TCON": "(17)Rock", "TCOM": "Writer", "TINT": "Extra"})
        path = self.write("a.mp3", tag + FRAME * 40 + id3v1("Old", "Tagger", genre=17))
        done = self.run_cli("inspect", "--json", path)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        info = json.loads(done.stdout)
        self.assertEqual(list(info.keys()), ["path", "id3v1", "id3v2", "stream", "fields", "audio"])
        self.assertEqual(info["path"], path)
        v1, v2, stream = info["id3v1"], info["id3v2"], info["stream"]
        self.assertEqual((v1["present"], v1["version"], v1["title"], v1["artist"], v1["year"],
                          v1["track"], v1["genre_index"], v1["genre"]),
                         (True, "1.1", "Old", "Tagger", "2001", 1, 17, "Rock"))
        self.assertEqual((v2["present"], v2["version"], v2["tag_size"]), (True, 3, len(tag)))
        self.assertEqual((v2["title"], v2["artist"], v2["album"], v2["track"], v2["track_text"],
                          v2["genre"], v2["composer"]),
                         ("Song", "Band", "Record", 7, "7/12", "Rock", "Writer"))
        self.assertEqual(v2["extra_text"], {"TINT": "Extra"})
        self.assertEqual((stream["loaded"], stream["valid"], stream["bit_rate"], stream["version"],
                          stream["layer"], stream["sample_rate"], stream["channel_mode"],
                          stream["frame_position"], stream["frame_length"]),
                         (True, True, 128, "MPEG 1", "Layer III", 44100, "Joint Stereo", 0, 417))
        self.assertAlmostEqual(stream["duration"], 417 * 40 * 8 / 128000, places=6)
        self.assertEqual(stream["vbr"], {"id": None, "frames": 0, "bytes": 0})
        # The pattern fields come from the ID3v2 tag, which hides the ID3v1 tag, all but the
        # year: the ID3v2 tag has none, and the year chain ends in the ID3v1 year.
        self.assertEqual(info["fields"], {
            "artist": "Band", "title": "Song", "album": "Record", "genre": "Rock",
            "composer": "Writer", "year": "2001", "albumartist": "", "disc": "", "disctotal": "",
            "track": "7", "tracktotal": "12", "filename": "a"})
        self.assertEqual(v2["year"], "")

    def test_plain_output_and_files_that_cannot_be_read(self):
        path = self.write("a.mp3", mp3("Song", "Band"))
        done = self.run_cli("inspect", path, self.path("missing.mp3"), self.music)
        self.assertEqual(done.returncode, 1)
        out = done.stdout.decode().splitlines()
        self.assertIn(f"path: {path}", out)
        self.assertIn("id3v2.title: Song", out)
        self.assertIn("stream.valid: true", out)
        self.assertIn("fields.title: Song", out)
        err = done.stderr.decode()
        self.assertIn("missing.mp3: no such file", err)
        self.assertIn("not a regular file", err)

    def test_real_encoder_files(self):
        # What lame, id3v2 and eyeD3 wrote into the committed fixtures (tests/data/README.md).
        cases = [
            ("real-cbr128-joint.mp3",
             {"present": True, "title": "Tone CBR", "artist": "Brimsel Lab", "genre_index": 13,
              "genre": "Pop"},
             {"present": True, "version": 3, "tag_size": 1297, "title": "Tone CBR",
              "artist": "Brimsel Lab"},
             {"loaded": True, "valid": True, "bit_rate": 128, "version": "MPEG 1",
              "layer": "Layer III", "sample_rate": 44100, "channel_mode": "Joint Stereo",
              "vbr": {"id": None, "frames": 0, "bytes": 0}},
             1.070938),
            ("real-vbr-xing.mp3",
             {"present": False},
             {"present": True, "version": 4, "tag_size": 328, "title": "Tone VBR",
              "artist": "Brimsel Lab", "genre": "Electronic"},
             {"loaded": True, "valid": True, "bit_rate": 60, "sample_rate": 44100,
              "vbr": {"id": "Xing", "frames": 40, "bytes": 7831}, "encoder": ""},
             1.044898),
            ("real-vbr-mono.mp3",
             {"present": False},
             {"present": True, "version": 3, "tag_size": 836, "title": "Tone Mono",
              "artist": "Mono Voice"},
             {"valid": True, "bit_rate": 41, "channel_mode": "Mono",
              "vbr": {"id": "Xing", "frames": 40, "bytes": 5308}},
             1.044898),
            ("real-pcm.wav", {"present": False}, {"present": False},
             {"loaded": True, "valid": False, "bit_rate": 0}, 0.0),
        ]
        for name, v1, v2, stream, duration in cases:
            with self.subTest(file=name):
                path = os.path.join(DATA, name)
                done = self.run_cli("inspect", "--json", path)
                self.assertEqual(done.returncode, 0, done.stderr.decode())
                info = json.loads(done.stdout)
                for part, expected in (("id3v1", v1), ("id3v2", v2), ("stream", stream)):
                    found = {key: info[part][key] for key in expected}
                    self.assertEqual(found, expected, part)
                self.assertAlmostEqual(info["stream"]["duration"], duration, places=5)
        # A constant-bit-rate lame file without a Xing header: its "LAME" signature at the end.
        info = json.loads(self.run_cli("inspect", "--json",
                                       os.path.join(DATA, "real-cbr128-joint.mp3")).stdout)
        self.assertTrue(info["stream"]["encoder"].startswith("LAME"), info["stream"]["encoder"])

    def test_not_a_stream(self):
        path = self.write("short.mp3", b"ID3")
        info = json.loads(self.run_cli("inspect", "--json", path).stdout)
        self.assertEqual((info["stream"]["loaded"], info["stream"]["valid"]), (False, False))
        self.assertFalse(info["id3v1"]["present"])


def mutagen_tagged(path, frames):
    """Writes a small stream to `path` and tags it with mutagen as ID3v2.4 (id -> text)."""
    import mutagen.id3  # python3-mutagen, as the set-up installs it

    with open(path, "wb") as f:
        f.write(FRAME * 40)
    tag = mutagen.id3.ID3()
    for frame_id, text in frames.items():
        tag.add(getattr(mutagen.id3, frame_id)(encoding=3, text=[text]))
    tag.save(path, v2_version=4)
    return path


class PatternTest(CliCase):
    LIBRARY = "%albumartist|artist%/[%year% - ]%album%/[%disc%-][%track:2% - ]%title%"

    def make_incoming(self):
        """An album of three tracks tagged by mutagen (two discs, album artist on one), and a
        single without album or track, in an "Incoming" folder with a sub-folder."""
        incoming = os.path.join(self.root, "Incoming")
        os.makedirs(os.path.join(incoming, "cd2"))
        album = {"TALB": "Record", "TDRC": "1999-04-01", "TPE1": "Band", "TCON": "Rock"}
        mutagen_tagged(os.path.join(incoming, "one.mp3"),
                       {**album, "TIT2": "First", "TRCK": "1/12", "TPOS": "1/2", "TPE2": "Group"})
        mutagen_tagged(os.path.join(incoming, "two.mp3"),
                       {**album, "TIT2": "Second", "TRCK": "2/12", "TPOS": "1/2", "TPE2": "Group"})
        mutagen_tagged(os.path.join(incoming, "cd2", "three.mp3"),
                       {**album, "TIT2": "Third", "TRCK": "3", "TPOS": "2/2", "TPE2": "Group"})
        self.write("single.mp3", mp3("Alone", "Solo", genre="Pop"), incoming)
        return incoming

    def test_to_builds_one_tree_from_a_three_level_pattern(self):
        incoming = self.make_incoming()
        lines = self.run_json("rename", "-r", "--to", self.music, "-p", self.LIBRARY, incoming)
        self.assertEqual([l["action"] for l in lines], ["move"] * 4)
        self.assertEqual(sorted(p for p in self.tree() if not p.endswith("/")), [
            "Group/1999 - Record/1-01 - First.mp3",
            "Group/1999 - Record/1-02 - Second.mp3",
            "Group/1999 - Record/2-03 - Third.mp3",
            "Solo/Alone.mp3",  # no album: its level is dropped; no track, no disc: no prefix
        ])
        self.assertEqual(sorted(os.listdir(incoming)), ["cd2"])

    def test_genre_level_comes_before_the_pattern(self):
        incoming = self.make_incoming()
        self.run_json("rename", "-r", "-g", "--to=" + self.music, "--pattern=%artist%/%title%",
                      incoming)
        self.assertEqual(sorted(p for p in self.tree() if not p.endswith("/")), [
            "Pop/Solo/Alone.mp3", "Rock/Band/First.mp3", "Rock/Band/Second.mp3",
            "Rock/Band/Third.mp3"])

    def test_without_to_the_tree_grows_in_each_file_s_folder(self):
        self.write("a.mp3", mp3("Song", "Band"))
        self.write("sub/b.mp3", mp3("Tune", "Band"))
        self.run_json("rename", "-r", "-p", "%artist%/%title%", self.music)
        self.assertEqual(sorted(p for p in self.tree() if not p.endswith("/")),
                         ["Band/Song.mp3", "sub/Band/Tune.mp3"])

    def test_undo_takes_the_tree_away(self):
        incoming = self.make_incoming()
        before_incoming, before_music = self.tree(incoming), self.tree()
        self.run_json("rename", "-r", "-g", "--to", self.music, "-p", self.LIBRARY, incoming)
        self.assertIn("Rock/Group/1999 - Record/", self.tree())
        done = self.run_cli("undo")
        self.assertEqual(done.returncode, 0, done.stdout.decode() + done.stderr.decode())
        # The files are back and every folder the pattern made is gone again.
        self.assertEqual(self.tree(incoming), before_incoming)
        self.assertEqual(self.tree(), before_music)

    def make_to_prune(self):
        """Incoming/a/x.mp3, Incoming/a/b/y.mp3 (b with mode 0750), Incoming/c/z.mp3 beside a
        cover, Incoming/d/w.mp3 beside a hidden file, and Incoming/top.mp3."""
        incoming = os.path.join(self.root, "Incoming")
        for name, title in (("a/x.mp3", "X"), ("a/b/y.mp3", "Y"), ("c/z.mp3", "Z"),
                            ("d/w.mp3", "W"), ("top.mp3", "T")):
            mutagen_tagged(self.write(name, b"", incoming), {"TIT2": title, "TPE1": "Band"})
        self.write("c/cover.jpg", b"jpeg", incoming)
        self.write("d/.directory", b"", incoming)
        os.chmod(os.path.join(incoming, "a", "b"), 0o750)
        return incoming

    def test_prune_removes_the_folders_the_batch_emptied_and_undo_makes_them_again(self):
        incoming = self.make_to_prune()
        before = self.tree(incoming)
        args = ["rename", "-r", "--to", self.music, "-p", "%artist%/%title%", "--prune", incoming]
        emptied = [os.path.join(incoming, "a", "b"), os.path.join(incoming, "a")]

        planned = self.run_cli(*args, "-n")
        self.assertEqual(planned.returncode, 0, planned.stderr.decode())
        text = planned.stdout.decode().splitlines()
        self.assertEqual(text[-3:-1], [folder + " (prune)" for folder in emptied])
        self.assertTrue(text[-1].endswith(", 0 failed, 2 pruned"), text[-1])
        self.assertEqual(self.tree(incoming), before)

        lines = self.run_json(*args)
        self.assertEqual([l["action"] for l in lines], ["move"] * 5 + ["prune"] * 2)
        self.assertEqual(lines[-2:], [{"source": folder, "action": "prune", "destination": None,
                                       "reason": None} for folder in emptied])
        # The folder named is kept, and so are the folders that still hold something.
        self.assertEqual(sorted(self.tree(incoming)),
                         ["c/", "c/cover.jpg", "d/", "d/.directory"])
        self.assertEqual(sorted(p for p in self.tree() if not p.endswith("/")),
                         ["Band/T.mp3", "Band/W.mp3", "Band/X.mp3", "Band/Y.mp3", "Band/Z.mp3"])

        done = self.run_cli("undo")
        self.assertEqual(done.returncode, 0, done.stdout.decode() + done.stderr.decode())
        self.assertIn("remove folder: " + emptied[0] + " (undone)", done.stdout.decode())
        self.assertEqual(self.tree(incoming), before)
        self.assertEqual(os.stat(emptied[0]).st_mode & 0o7777, 0o750)
        self.assertEqual(self.tree(), {})

    def test_prune_keeps_the_folder_of_a_file_named_and_the_target_folder(self):
        single = self.write("only.mp3", b"", os.path.join(self.root, "Single"))
        mutagen_tagged(single, {"TIT2": "One", "TPE1": "Band"})
        target = os.path.join(self.music, "inner")
        os.makedirs(target)
        lines = self.run_json("rename", "--to", target, "-p", "%artist%/%title%", "--prune",
                              single)
        self.assertEqual([l["action"] for l in lines], ["move"])
        self.assertEqual(os.listdir(os.path.join(self.root, "Single")), [])
        # A file under the target folder, moved deeper, leaves the target folder standing.
        moved = os.path.join(target, "Band", "One.mp3")
        lines = self.run_json("rename", "-r", "--to", target, "-p", "x/%title%", "--prune",
                              self.music)
        self.assertEqual([(l["action"], l["source"]) for l in lines],
                         [("move", moved), ("prune", os.path.join(target, "Band"))])
        self.assertEqual(sorted(self.tree()), ["inner/", "inner/x/", "inner/x/One.mp3"])

    def test_dry_run_sees_conflicts_in_folders_it_would_make(self):
        incoming = os.path.join(self.root, "Incoming")
        for name in ("a.mp3", "b.mp3"):
            self.write(name, testfiles.latin1_tag({"TIT2": "Same", "TPE1": "Band", "TALB": "Record",
                                     "TPOS": "2", "TRCK": "4"}) + FRAME * 40, incoming)
        args = ["rename", "--to", self.music, "-p",
                "%artist%/%album%/[Disc %disc%]/%track:2% %title%", "--on-conflict=skip", incoming]
        planned = self.run_json(*args, "-n")
        self.assertEqual(self.tree(), {})
        done = self.run_json(*args)
        self.assertEqual(planned, done)
        target = self.path("Band", "Record", "Disc 2", "04 Same.mp3")
        self.assertEqual([(l["action"], l["destination"]) for l in done],
                         [("move", target), ("skip", target)])

    def test_an_empty_name_skips_the_file_with_a_reason(self):
        self.write("a.mp3", mp3("Song", "Band"))
        lines = self.run_json("rename", "-p", "%artist%/[%album%]", self.music)
        self.assertEqual((lines[0]["action"], lines[0]["reason"]),
                         ("skip", "the pattern gives the file an empty name"))
        self.assertEqual(list(self.tree()), ["a.mp3"])

    def test_pattern_errors_are_usage_errors_that_name_the_position(self):
        self.write("a.mp3", mp3("Song", "Band"))
        cases = [("%artist%/%band%", "unknown field 'band' at character 11"),
                 ("x%%", "empty %% names no field at character 2"),
                 ("[%track% - %title%", "a [ without its ] at character 1"),
                 ("%title%]", "a ] without its [ at character 8")]
        for pattern, message in cases:
            with self.subTest(pattern=pattern):
                done = self.run_cli("rename", "-p", pattern, self.music)
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stdout, b"")
                self.assertIn(message, done.stderr.decode())
        self.assertEqual(list(self.tree()), ["a.mp3"])
        done = self.run_cli("rename", "--to", os.path.join(self.root, "nowhere"), self.music)
        self.assertEqual(done.returncode, 2)
        self.assertIn("nowhere", done.stderr.decode())

    def test_help_lists_the_fields_and_the_syntax(self):
        out = self.run_cli("rename", "--help").stdout.decode()
        for word in ("albumartist", "tracktotal", "filename", "%field:N%", "%a|b|c%", "[ ... ]",
                     "--pattern", "--to", "from 1"):
            self.assertIn(word, out)


if __name__ == "__main__":
    unittest.main()
