#!/usr/bin/python3
"""Tests of `brimsel-cli watch` with a real watcher process on real folders.

Each test starts the watcher with --json and short --settle/--poll values on a folder of its
own (HOME, XDG_STATE_HOME and XDG_DATA_HOME inside the test's temporary folder), writes, moves
and renames files the way downloads and users do, and reads what the watcher prints as it
happens. Every line on standard output must be a JSON object. The program's path comes in
BRIMSEL_CLI. Run one test class: test_watch.py CLASS.
"""

import collections
import hashlib
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import brimsel_testfiles as testfiles  # noqa: E402

CLI = os.environ.get("BRIMSEL_CLI", "brimsel-cli")
FRAME = testfiles.MP3_FRAME
JSON_KEYS = ["source", "action", "destination", "reason"]
SLOWFS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench",
                      "slowfs.py")
# How long a test waits for something the watcher should do in well under a second.
PATIENCE = 30


def mp3(title=None, artist=None, frames=40):
    values = {}
    if title is not None:
        values["TIT2"] = title
    if artist is not None:
        values["TPE1"] = artist
    return (testfiles.latin1_tag(values) if values else b"") + FRAME * frames


class Watcher:
    """A running `brimsel-cli watch`: its JSON lines and its standard error as they come."""

    def __init__(self, args, env, cwd, wrapper=()):
        self.process = subprocess.Popen([*wrapper, CLI, "watch", "--json", *args], env=env,
                                        cwd=cwd,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        stdin=subprocess.DEVNULL)
        self.lines = []      # (time of arrival, JSON object)
        self.errors = []     # lines of standard error
        self.bad = []        # standard output lines that are not JSON objects of our keys
        self.lock = threading.Lock()
        self.readers = [threading.Thread(target=self._read_out, daemon=True),
                        threading.Thread(target=self._read_err, daemon=True)]
        for reader in self.readers:
            reader.start()

    def _read_out(self):
        for raw in self.process.stdout:
            now = time.monotonic()
            try:
                line = json.loads(raw)
                ok = list(line.keys()) == JSON_KEYS
            except ValueError:
                line, ok = None, False
            with self.lock:
                if ok:
                    self.lines.append((now, line))
                else:
                    self.bad.append(raw)

    def _read_err(self):
        for raw in self.process.stderr:
            with self.lock:
                self.errors.append(raw.decode(errors="replace").rstrip("\n"))

    def wait_for(self, condition, what, timeout=PATIENCE):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            with self.lock:
                if condition(self):
                    return
            if self.process.poll() is not None:
                break
            time.sleep(0.02)
        with self.lock:
            if condition(self):
                return
            raise AssertionError(f"waited in vain for {what}; stderr: {self.errors}; "
                                 f"lines: {[line for _, line in self.lines]}")

    # Ready once "watching" is on standard error. The start batch's lines come on standard
    # output, through a pipe and reader of their own: wait for them too before looking.
    def wait_ready(self):
        self.wait_for(lambda w: any("watching" in e for e in w.errors), "the watcher to start")

    def sources(self):
        return [line["source"] for _, line in self.lines]

    def batches(self):
        return [e for e in self.errors if e.startswith("brimsel-cli: batch ")]

    def stop(self, signum=signal.SIGTERM):
        if self.process.poll() is None:
            self.process.send_signal(signum)
        try:
            status = self.process.wait(timeout=PATIENCE)
        except subprocess.TimeoutExpired:
            self.process.kill()
            status = self.process.wait()
        for reader in self.readers:
            reader.join(timeout=PATIENCE)
        self.process.stdout.close()
        self.process.stderr.close()
        return status


class WatchCase(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="brimsel-watch-test-")
        self.addCleanup(shutil.rmtree, self.root, ignore_errors=True)
        self.incoming = os.path.join(self.root, "incoming")
        self.outside = os.path.join(self.root, "outside")
        os.makedirs(self.incoming)
        os.makedirs(self.outside)
        home = os.path.join(self.root, "home")
        self.env = dict(os.environ, HOME=home, XDG_STATE_HOME=os.path.join(home, "state"),
                        XDG_DATA_HOME=os.path.join(home, "data"))
        for name in ("state", "data"):
            os.makedirs(os.path.join(home, name))
        self.watchers = []

    def tearDown(self):
        for watcher in self.watchers:
            if watcher.process.poll() is None:
                watcher.process.kill()
                watcher.process.wait()

    def watch(self, *options, folders=None, wrapper=()):
        watcher = Watcher([*options, *(folders or [self.incoming])], self.env, self.root,
                          wrapper)
        self.watchers.append(watcher)
        watcher.wait_ready()
        return watcher

    def finish(self, watcher, signum=signal.SIGTERM):
        status = watcher.stop(signum)
        self.assertEqual(watcher.bad, [], "standard output holds more than JSON objects")
        return status

    def put(self, name, data, folder=None):
        """Writes a file the way a download does: under a temporary name, then renamed."""
        folder = folder or self.incoming
        os.makedirs(folder, exist_ok=True)
        temporary = os.path.join(folder, name + ".part")
        with open(temporary, "wb") as f:
            f.write(data)
        os.rename(temporary, os.path.join(folder, name))
        return os.path.join(folder, name)

    def move_in_many(self, prefix, count, artist):
        """Writes `count` tagged files elsewhere, then moves them in one after the other."""
        staging = os.path.join(self.outside, "staging")
        os.makedirs(staging)
        for i in range(count):
            with open(os.path.join(staging, f"{prefix}{i:04d}.mp3"), "wb") as f:
                f.write(mp3(f"Song {i:04d}", artist, frames=10))
        for name in sorted(os.listdir(staging)):
            os.rename(os.path.join(staging, name), os.path.join(self.incoming, name))
        os.rmdir(staging)

    def cli(self, *args):
        return subprocess.run([CLI, *args], env=self.env, capture_output=True, timeout=120,
                              stdin=subprocess.DEVNULL)

    def files(self, top=None):
        found = {}
        top = top or self.incoming
        for folder, _, names in os.walk(top):
            for name in names:
                full = os.path.join(folder, name)
                with open(full, "rb") as f:
                    found[os.path.relpath(full, top)] = hashlib.sha256(f.read()).hexdigest()
        return found


class SettleTest(WatchCase):
    def test_a_file_written_in_chunks_is_renamed_once_and_whole_after_it_settles(self):
        # The tag and first frames come first, so a half-written file would already be taken
        # if the watcher did not wait; 12 chunks over 3 s, the file kept open or opened again
        # for each chunk (a close after every chunk).
        settle = 1.0
        watcher = self.watch(f"--settle={settle}")
        head = testfiles.latin1_tag({"TIT2": "Slow", "TPE1": "Writer"})
        chunks = [head + FRAME * 5] + [FRAME * 5] * 11
        for number, reopen in enumerate([False, True]):
            with self.subTest(reopen=reopen):
                name = f"slow {number}.mp3"
                path = os.path.join(self.incoming, name)
                f = open(path, "wb")
                for chunk in chunks:
                    if reopen:
                        f.close()
                        f = open(path, "ab")
                    f.write(chunk)
                    f.flush()
                    time.sleep(3.0 / len(chunks))
                f.close()
                last_write = time.monotonic()
                watcher.wait_for(lambda w, p=path: p in w.sources(), f"{name} to be renamed")
                time.sleep(settle)
                taken = [(at, line) for at, line in watcher.lines if line["source"] == path]
                self.assertEqual(len(taken), 1)
                at, line = taken[0]
                self.assertEqual(line["action"], "move")
                self.assertGreaterEqual(at, last_write + settle * 0.9)
                with open(line["destination"], "rb") as f:
                    self.assertEqual(hashlib.sha256(f.read()).hexdigest(),
                                     hashlib.sha256(b"".join(chunks)).hexdigest())
                os.remove(line["destination"])
        self.assertEqual(self.finish(watcher), 143)

    def test_files_already_there_are_renamed_at_the_start_as_rename_would(self):
        self.put("a.mp3", mp3("One", "Band"))
        self.put("b.mp3", mp3())
        watcher = self.watch("--settle=0.2")
        watcher.wait_for(lambda w: len(w.lines) >= 2, "the two files already there")
        self.assertEqual(sorted((line["action"], os.path.basename(line["source"]))
                                for _, line in watcher.lines),
                         [("move", "a.mp3"), ("skip", "b.mp3")])
        self.assertEqual(sorted(self.files()), ["Band - One.mp3", "b.mp3"])
        self.assertEqual(self.finish(watcher), 143)


class BurstTest(WatchCase):
    FILES = 1000

    def test_a_burst_of_a_thousand_files_gives_a_few_batches_and_every_rename(self):
        watcher = self.watch("--settle=1")
        start = time.monotonic()
        for i in range(self.FILES):
            self.put(f"track {i:04d}.mp3", mp3(f"Song {i:04d}", "Burst", frames=10))
        last_write = time.monotonic()
        watcher.wait_for(lambda w: len(w.lines) >= self.FILES, "every file of the burst")
        done = time.monotonic()
        time.sleep(1.5)
        self.assertEqual(len(watcher.lines), self.FILES)
        self.assertEqual({line["action"] for _, line in watcher.lines}, {"move"})
        self.assertEqual(sorted(self.files()),
                         [f"Burst - Song {i:04d}.mp3" for i in range(self.FILES)])
        batches = len(watcher.batches())
        self.assertGreaterEqual(batches, 1)
        self.assertLessEqual(batches, 10, watcher.batches())
        print(f"burst of {self.FILES}: written in {last_write - start:.2f} s, last rename "
              f"{done - last_write:.2f} s after the last write (settle 1 s), {batches} batches",
              file=sys.stderr)
        self.assertEqual(self.finish(watcher), 143)


class LeftAloneTest(WatchCase):
    def test_a_file_the_user_renames_meanwhile_is_left_alone(self):
        watcher = self.watch("--settle=1.5")
        first = self.put("new.mp3", mp3("Kept", "User"))
        time.sleep(0.3)
        chosen = os.path.join(self.incoming, "my own name.mp3")
        os.rename(first, chosen)
        # A file that arrives after it shows that a batch ran meanwhile.
        later = self.put("later.mp3", mp3("Later", "Band"))
        watcher.wait_for(lambda w: later in w.sources(), "the later file")
        time.sleep(2)
        self.assertNotIn(first, watcher.sources())
        self.assertNotIn(chosen, watcher.sources())
        self.assertEqual(sorted(self.files()), ["Band - Later.mp3", "my own name.mp3"])
        self.assertEqual(self.finish(watcher), 143)

    def test_a_download_under_a_temporary_name_is_taken_only_under_its_final_name(self):
        watcher = self.watch("--settle=0.3")
        names = ["song.mp3.part", "song.mp3.crdownload", ".song.mp3", "song.mp3.tmp"]
        for number, name in enumerate(names):
            with open(os.path.join(self.incoming, name), "wb") as f:
                f.write(mp3(f"Temporary {number}", "Download"))
        trigger = self.put("trigger.mp3", mp3("Trigger", "Band"))
        watcher.wait_for(lambda w: trigger in w.sources(), "the trigger file")
        time.sleep(1)
        self.assertEqual(watcher.sources(), [trigger])
        final = os.path.join(self.incoming, "song.mp3")
        os.rename(os.path.join(self.incoming, names[0]), final)
        watcher.wait_for(lambda w: final in w.sources(), "the download under its final name")
        self.assertEqual(sorted(self.files()), sorted(["Band - Trigger.mp3",
                                                       "Download - Temporary 0.mp3", *names[1:]]))
        self.assertEqual(self.finish(watcher), 143)


class RetryTest(WatchCase):
    def test_a_skipped_file_is_not_tried_again_until_it_changes(self):
        watcher = self.watch("--settle=0.3")
        bare = self.put("bare.mp3", mp3())
        watcher.wait_for(lambda w: bare in w.sources(), "the untagged file")
        self.assertEqual(watcher.lines[-1][1]["action"], "skip")
        # Opened for writing and closed without a change, then another file arrives: the
        # untagged file is not in that batch.
        with open(bare, "r+b"):
            pass
        trigger = self.put("trigger.mp3", mp3("Trigger", "Band"))
        watcher.wait_for(lambda w: trigger in w.sources(), "the trigger file")
        time.sleep(1)
        self.assertEqual(watcher.sources().count(bare), 1)
        # Tagged at last: now it changed, and it is taken.
        with open(bare, "wb") as f:
            f.write(mp3("Tagged", "Later"))
        watcher.wait_for(lambda w: w.sources().count(bare) == 2, "the file once it changed")
        self.assertEqual(watcher.lines[-1][1]["action"], "move")
        self.assertEqual(sorted(self.files()), ["Band - Trigger.mp3", "Later - Tagged.mp3"])
        self.assertEqual(self.finish(watcher), 143)


class RecursiveTest(WatchCase):
    def test_a_folder_moved_in_is_taken_with_r_and_left_without(self):
        for recursive in (True, False):
            with self.subTest(recursive=recursive):
                shutil.rmtree(self.incoming)
                os.makedirs(self.incoming)
                watcher = self.watch("--settle=0.3", *(["-r"] if recursive else []))
                album = os.path.join(self.outside, "Album")
                self.put("one.mp3", mp3("One", "Deep"), os.path.join(album, "CD1"))
                self.put("two.mp3", mp3("Two", "Deep"), album)
                os.rename(album, os.path.join(self.incoming, "Album"))
                # A sub-folder made after the start, and then filled.
                made = os.path.join(self.incoming, "made")
                os.makedirs(made)
                time.sleep(0.2)
                self.put("three.mp3", mp3("Three", "Deep"), made)
                trigger = self.put("trigger.mp3", mp3("Trigger", "Band"))
                expected = {"Band - Trigger.mp3"}
                if recursive:
                    watcher.wait_for(lambda w: len(w.lines) >= 4, "four files")
                    expected |= {"Album/CD1/Deep - One.mp3", "Album/Deep - Two.mp3",
                                 "made/Deep - Three.mp3"}
                else:
                    watcher.wait_for(lambda w: trigger in w.sources(), "the trigger file")
                    expected |= {"Album/CD1/one.mp3", "Album/two.mp3", "made/three.mp3"}
                time.sleep(1)
                self.assertEqual(set(self.files()), expected)
                self.assertEqual(len(watcher.lines), 4 if recursive else 1)
                self.assertEqual(self.finish(watcher), 143)


class PollTest(WatchCase):
    def test_poll_scans_instead_of_listening(self):
        # inotify never hears this watcher: it scans every 0.3 s and keeps the settle rule.
        watcher = self.watch("--poll=0.3", "--settle=0.2", "-r")
        self.assertTrue(any("scanned every 0.3 s" in e for e in watcher.errors), watcher.errors)
        self.assertFalse(any("through inotify" in e for e in watcher.errors))
        first = self.put("first.mp3", mp3("First", "Poll"))
        watcher.wait_for(lambda w: first in w.sources(), "the first file")
        # Growing across scans: taken once, whole, after it stops.
        growing = os.path.join(self.incoming, "sub", "growing.mp3")
        os.makedirs(os.path.dirname(growing))
        data = testfiles.latin1_tag({"TIT2": "Grown", "TPE1": "Poll"}) + FRAME * 5
        with open(growing, "wb") as f:
            f.write(data)
            for _ in range(8):
                f.flush()
                time.sleep(0.25)
                f.write(FRAME * 5)
                data += FRAME * 5
        watcher.wait_for(lambda w: growing in w.sources(), "the grown file")
        # Renamed by the user: left alone in a scanned folder too.
        mine = os.path.join(self.incoming, "mine.mp3")
        os.rename(os.path.join(self.incoming, "Poll - First.mp3"), mine)
        time.sleep(1.5)
        self.assertEqual(watcher.sources(), [first, growing])
        with open(os.path.join(self.incoming, "sub", "Poll - Grown.mp3"), "rb") as f:
            self.assertEqual(f.read(), data)
        self.assertTrue(os.path.exists(mine))
        self.assertEqual(self.finish(watcher), 143)

    def test_a_fuse_share_is_scanned_without_being_asked(self):
        # A FUSE file system over a backing folder: inotify on the mount hears nothing that is
        # written into the backing folder, so the watcher scans it (every 30 s by default).
        if not os.path.exists("/dev/fuse") or shutil.which("fusermount") is None:
            self.skipTest("no /dev/fuse or fusermount")
        if subprocess.run(["/usr/bin/python3", "-c", "import fuse"]).returncode != 0:
            self.skipTest("python3-fuse is missing")
        backing = os.path.join(self.root, "backing")
        mount = os.path.join(self.root, "mount")
        os.makedirs(backing)
        os.makedirs(mount)
        self.put("there.mp3", mp3("There", "Share"), backing)
        # The counts are not needed, and the file system would write them after the unmount,
        # when the test's folder may be gone already.
        mounted = subprocess.run(["/usr/bin/python3", SLOWFS, backing, mount, os.devnull, "0"],
                                 capture_output=True, timeout=60)
        if mounted.returncode != 0:
            self.skipTest("cannot mount FUSE here: " + mounted.stderr.decode())
        self.addCleanup(subprocess.run, ["fusermount", "-u", mount], capture_output=True)
        watcher = self.watch("--settle=0.2", folders=[mount])
        self.assertTrue(any(f"watching {mount} (scanned every 30 s)" in e
                            for e in watcher.errors), watcher.errors)
        watcher.wait_for(lambda w: w.lines, "the file already there")
        self.assertEqual([(line["action"], os.path.basename(line["destination"]))
                          for _, line in watcher.lines], [("move", "Share - There.mp3")])
        self.assertEqual(self.finish(watcher), 143)


class StopTest(WatchCase):
    FILES = 2000

    def test_each_stop_signal_gives_its_exit_status_and_the_summary(self):
        for signum, status in ((signal.SIGINT, 130), (signal.SIGTERM, 143),
                               (signal.SIGHUP, 129)):
            with self.subTest(signal=signum.name):
                folder = os.path.join(self.root, signum.name)
                os.makedirs(folder)
                watcher = self.watch("--settle=0.2", folders=[folder])
                arrived = self.put(f"{signum.name}.mp3", mp3(signum.name, "Stop"), folder)
                watcher.wait_for(lambda w, a=arrived: a in w.sources(), "the file")
                self.assertEqual(self.finish(watcher, signum), status)
                self.assertIn("watch, 1 batch: 1 moved, 0 copied, 0 unchanged, 0 skipped, "
                              "0 failed", watcher.errors)
                self.assertIn(f"brimsel-cli: watch stopped by {signum.name}", watcher.errors)

    def test_sigterm_mid_batch_finishes_the_file_under_way_and_journals_every_one(self):
        watcher = self.watch("--settle=0.3", "-j", "2")
        self.move_in_many("t", self.FILES, "Stopped")
        watcher.wait_for(lambda w: len(w.lines) >= 40, "the batch to be under way")
        status = self.finish(watcher, signal.SIGTERM)
        self.assertEqual(status, 143, watcher.errors)
        handled = len(watcher.lines)
        self.assertLess(handled, self.FILES, "the signal came after the batch")
        moved = len([1 for _, line in watcher.lines if line["action"] == "move"])
        self.assertIn(f"watch, 1 batch: {moved} moved, 0 copied, 0 unchanged, 0 skipped, "
                      "0 failed", watcher.errors)
        journal = os.path.join(self.env["XDG_STATE_HOME"], "brimsel", "journal.jsonl")
        with open(journal, encoding="utf-8") as f:
            steps = {(e["source"], e["destination"]) for e in map(json.loads, f)
                     if e.get("step") == "move"}
        self.assertEqual(steps, {(line["source"], line["destination"])
                                 for _, line in watcher.lines})
        self.assertEqual(len(self.files()), self.FILES)
        undo = self.cli("undo")
        self.assertEqual(undo.returncode, 0, undo.stderr.decode())
        self.assertEqual(sorted(self.files()), [f"t{i:04d}.mp3" for i in range(self.FILES)])


class KillTest(WatchCase):
    FILES = 2000

    def test_sigkill_mid_batch_then_undo_of_every_batch(self):
        originals = {}
        for i in range(3):
            originals[self.put(f"early {i}.mp3", mp3(f"Early {i}", "Killed"))] = None
        watcher = self.watch("--settle=0.3", "-j", "2")
        late = self.put("late.mp3", mp3("Late", "Killed"))
        watcher.wait_for(lambda w: late in w.sources(), "the second batch")
        self.move_in_many("k", self.FILES, "Killed")
        watcher.wait_for(lambda w: len(w.lines) >= 4 + 40, "the third batch to be under way")
        self.assertEqual(watcher.stop(signal.SIGKILL), -signal.SIGKILL)
        self.assertLess(len(watcher.lines), 4 + self.FILES, "the kill came after the batch")
        listed = self.cli("undo", "--list")
        self.assertEqual(listed.returncode, 0, listed.stderr.decode())
        batches = [line.split()[0] for line in listed.stdout.decode().splitlines()]
        self.assertEqual(len(batches), 3, listed.stdout.decode())
        for batch in batches:
            undo = self.cli("undo", "--batch", batch)
            self.assertEqual(undo.returncode, 0, undo.stderr.decode())
        expected = sorted([f"early {i}.mp3" for i in range(3)] + ["late.mp3"] +
                          [f"k{i:04d}.mp3" for i in range(self.FILES)])
        self.assertEqual(sorted(self.files()), expected)


class TroubleTest(WatchCase):
    def test_the_watched_folder_vanishing_is_said_and_ends_the_watch_with_1(self):
        for options in (["--settle=0.2"], ["--settle=0.2", "--poll=0.2"]):
            with self.subTest(options=options):
                os.makedirs(self.incoming, exist_ok=True)
                watcher = self.watch(*options)
                shutil.rmtree(self.incoming)
                watcher.wait_for(lambda w: w.process.poll() is not None, "the watcher to stop")
                self.assertEqual(self.finish(watcher), 1)
                self.assertTrue(any(f"the watched folder {self.incoming} is gone" in e
                                    for e in watcher.errors), watcher.errors)

    def test_over_the_inotify_watch_limit_the_tree_is_scanned_and_the_fix_is_said(self):
        # A user namespace of its own gets a watch limit of 2 (the machine's limit stays as it
        # is); the tree below needs 5 watches.
        limit = "echo 2 > /proc/sys/user/max_inotify_watches && exec \"$@\""
        wrapper = ["unshare", "--user", "--map-root-user", "sh", "-c", limit, "sh"]
        if subprocess.run([*wrapper, "true"], capture_output=True).returncode != 0:
            self.skipTest("no user namespace with a watch limit of its own here")
        for album in ("A", "B", "C", "D"):
            self.put("t.mp3", mp3(album, "Band"), os.path.join(self.incoming, album))
        watcher = self.watch("--settle=0.2", "-r", wrapper=wrapper)
        watcher.wait_for(lambda w: len(w.lines) >= 4, "the four files already there")
        self.assertEqual(set(self.files()), {f"{a}/Band - {a}.mp3" for a in "ABCD"})
        watcher.wait_for(lambda w: any("inotify watch limit is reached" in e for e in w.errors),
                         "the watch limit to be told")
        trouble = [e for e in watcher.errors if "inotify watch limit is reached" in e]
        self.assertIn("max_user_watches", trouble[0])
        self.assertIn(f"{self.incoming} is scanned every 30 s", trouble[0])
        self.assertEqual(self.finish(watcher), 143)

    def test_usage_errors_exit_2(self):
        cases = [
            (["--on-conflict=ask", self.incoming], "--on-conflict=ask"),
            ([], "DIR"),
            ([os.path.join(self.root, "missing")], "missing"),
            (["--settle=-1", self.incoming], "--settle"),
            (["--poll=0", self.incoming], "--poll"),
            (["--config", os.path.join(self.root, "none.conf")], "none.conf"),
        ]
        for args, word in cases:
            with self.subTest(args=args):
                done = self.cli("watch", *args)
                self.assertEqual(done.returncode, 2, done.stderr.decode())
                self.assertIn(word, done.stderr.decode())
                self.assertEqual(done.stdout, b"")

    def test_the_options_file_gives_options_and_folders(self):
        # As ~/.config/brimsel/watch.conf for the user unit: one option or folder a line; the
        # options of rename (--ascii here) are the watcher's too.
        self.put("a.mp3", mp3("Títle", "Ärtist"))
        config = os.path.join(self.root, "watch.conf")
        with open(config, "w", encoding="utf-8") as f:
            f.write("# where downloads land\n"
                    "  --settle=0.2  \n\n"
                    "-p %title% by %artist%\n"
                    "--to ~/Music\n"
                    "--ascii\n"
                    "~/../incoming\n")
        os.makedirs(os.path.join(self.env["HOME"], "Music"))
        watcher = Watcher(["--config", config], self.env, self.root)
        self.watchers.append(watcher)
        watcher.wait_ready()
        # Standard output has its own pipe and reader: its line may come after "watching".
        watcher.wait_for(lambda w: w.lines, "the file already there")
        self.assertEqual([line["destination"] for _, line in watcher.lines],
                         [os.path.join(self.env["HOME"], "Music", "Title by Artist.mp3")])
        self.assertEqual(self.finish(watcher), 143)


def directory_reads(log):
    """How often each folder was read (opened, then listed with getdents64) in an strace log."""
    opened = {}    # by file descriptor: the folder opened and not read yet
    pending = {}   # by thread: the folder of an openat not finished yet
    reads = collections.Counter()
    with open(log, "rb") as f:
        for line in f.read().decode(errors="replace").splitlines():
            thread, _, call = line.strip().partition(" ")
            call = call.strip()
            if call.startswith("getdents64("):
                fd = int(re.match(r"getdents64\((\d+)", call).group(1))
                if fd in opened:
                    reads[opened.pop(fd)] += 1
                continue
            if call.startswith("openat("):
                path = re.search(r'"([^"]*)"', call).group(1) if "O_DIRECTORY" in call else None
                if "<unfinished" in call:
                    pending[thread] = path
                    continue
            elif call.startswith("<... openat resumed>"):
                path = pending.pop(thread, None)
            else:
                continue
            result = re.search(r"= (-?\d+)", call)
            if path is not None and result and int(result.group(1)) >= 0:
                opened[int(result.group(1))] = path
    return reads


class ListingTest(WatchCase):
    def finish_traced(self, watcher, tracer):
        watcher.stop()
        try:
            tracer.wait(timeout=PATIENCE)
        except subprocess.TimeoutExpired:
            tracer.kill()
            tracer.wait()


    def test_with_companions_one_arriving_file_lists_the_tree_at_most_once(self):
        strace = shutil.which("strace")
        if strace is None:
            self.skipTest("strace is not installed (Debian package strace)")
        # 20,000 files in 200 folders, and a playlist that names the file to come.
        folders = [os.path.join(self.incoming, f"album{a:03d}") for a in range(200)]
        for folder in folders:
            os.makedirs(folder)
            for n in range(100):
                open(os.path.join(folder, f"{n:02d}.lrc"), "wb").close()
        lists = os.path.join(self.incoming, "lists")
        os.makedirs(lists)
        with open(os.path.join(lists, "all.m3u8"), "w") as f:
            f.write("../album007/new.mp3\n../album008/00.lrc\n")
        log = os.path.join(self.outside, "strace.log")
        watcher = self.watch("--settle=0.2", "-r", "-c")
        # Traced from here on: what the batch of the one arriving file reads.
        tracer = subprocess.Popen([strace, "-f", "-qq", "-e", "trace=openat,getdents64", "-o",
                                   log, "-p", str(watcher.process.pid)],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1)
        arrived = self.put("new.mp3", mp3("Song", "Band"), folders[7])
        # With -c the lines carry more keys than the plain ones: read them here.
        watcher.wait_for(lambda w: len(w.batches()) == 1, "the batch of the arriving file")
        self.finish_traced(watcher, tracer)
        done = [json.loads(line) for line in watcher.bad]
        self.assertEqual([line["source"] for line in done],
                         [arrived, os.path.join(lists, "all.m3u8")])
        self.assertEqual(done[1]["action"], "playlist")
        reads = directory_reads(log)
        # The batch of the one file looked for playlists, and each folder was read once.
        self.assertIn(lists, reads)
        self.assertEqual([path for path, count in reads.items() if count > 1], [])
        self.assertLessEqual(len(reads), len(folders) + 2)
        with open(os.path.join(lists, "all.m3u8")) as f:
            self.assertEqual(f.read(), "../album007/Band - Song.mp3\n../album008/00.lrc\n")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:])
