#!/usr/bin/python3
"""A real stop signal into a real `brimsel-cli rename` of a few thousand small files.

For SIGINT, SIGTERM and SIGHUP: the exit status is 128 plus the signal, the summary on standard
error says how far the batch got, every line on standard output is a step in the journal and
every step in the journal has its line, no partial or temporary file is left, and `undo` brings
back every original name. The program's path comes in BRIMSEL_CLI.
"""

import json
import os
import signal
import subprocess
import sys
import tempfile
import shutil
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import brimsel_testfiles as testfiles  # noqa: E402

CLI = os.environ.get("BRIMSEL_CLI", "brimsel-cli")
FILES = 3000
# Lines to wait for before the signal: the batch is then surely under way.
LINES_BEFORE_SIGNAL = 40
FRAME = testfiles.MP3_FRAME


def tagged(title, artist):
    return testfiles.latin1_tag({"TIT2": title, "TPE1": artist, "TCON": "Rock"}) + FRAME * 9


class InterruptTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="brimsel-interrupt-")
        self.addCleanup(shutil.rmtree, self.root, ignore_errors=True)
        self.music = os.path.join(self.root, "music")
        os.makedirs(self.music)
        home = os.path.join(self.root, "home")
        self.env = dict(os.environ, HOME=home, XDG_STATE_HOME=os.path.join(home, "state"),
                        XDG_DATA_HOME=os.path.join(home, "data"))
        self.journal = os.path.join(home, "state", "brimsel", "journal.jsonl")
        self.originals = {}
        for i in range(FILES):
            data = tagged(f"Song {i:05d}", f"Artist {i % 13:02d}")
            name = f"track {i:05d}.mp3"
            with open(os.path.join(self.music, name), "wb") as f:
                f.write(data)
            self.originals[name] = len(data)

    def files(self):
        found = {}
        for folder, _, names in os.walk(self.music):
            for name in names:
                full = os.path.join(folder, name)
                found[os.path.relpath(full, self.music)] = os.path.getsize(full)
        return found

    def journal_steps(self):
        steps = set()
        if not os.path.exists(self.journal):
            return steps
        with open(self.journal, encoding="utf-8") as f:
            for line in f:
                entry = json.loads(line)
                if entry.get("step") in ("move", "copy"):
                    steps.add((entry["step"], entry["source"], entry["destination"]))
        return steps

    def interrupt(self, signum, options):
        process = subprocess.Popen([CLI, "rename", "--json", "-j", "2", *options, self.music],
                                   env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   stdin=subprocess.DEVNULL)
        lines = [process.stdout.readline() for _ in range(LINES_BEFORE_SIGNAL)]
        process.send_signal(signum)
        # The rest through the same buffered reader: communicate() would read the pipe itself and
        # miss what readline() has buffered already. Standard error holds two lines at most.
        rest = process.stdout.read()
        errors = process.stderr.read()
        process.wait(timeout=120)
        lines = [line for line in lines + rest.splitlines(keepends=True) if line.strip()]
        return process.returncode, [json.loads(line) for line in lines], errors.decode()

    def test_sigint_while_moving(self):
        self.check_stop(signal.SIGINT, [])

    def test_sigterm_while_copying(self):
        self.check_stop(signal.SIGTERM, ["-k"])

    def test_sighup_with_genre_folders(self):
        self.check_stop(signal.SIGHUP, ["-g"])

    def test_a_second_stop_signal_of_another_kind_ends_the_program_at_once(self):
        # SIGINT stops the batch after the file under way; a SIGTERM right behind it ends the
        # program the usual way, as a second SIGINT does, and undo still restores every name.
        process = subprocess.Popen([CLI, "rename", "--json", "-j", "2", self.music],
                                   env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   stdin=subprocess.DEVNULL)
        for _ in range(LINES_BEFORE_SIGNAL):
            process.stdout.readline()
        process.send_signal(signal.SIGINT)
        process.send_signal(signal.SIGTERM)
        process.stdout.read()
        errors = process.stderr.read().decode()
        process.wait(timeout=120)
        process.stdout.close()
        process.stderr.close()
        # Sent back to back, the two may be taken in either order: one of them ends the program.
        self.assertIn(process.returncode, (-signal.SIGINT, -signal.SIGTERM), errors)
        self.assertNotIn("interrupted by", errors)
        undo = subprocess.run([CLI, "undo"], env=self.env, capture_output=True, timeout=120)
        self.assertEqual(undo.returncode, 0, undo.stderr.decode())
        self.assertEqual(self.files(), self.originals)

    def check_stop(self, signum, options):
        status, lines, errors = self.interrupt(signum, options)

        self.assertEqual(status, 128 + signum, errors)
        handled = len(lines)
        self.assertGreaterEqual(handled, LINES_BEFORE_SIGNAL)
        self.assertLess(handled, FILES, "the signal came after the batch")
        self.assertIn(f"interrupted by {signum.name} after {handled} of {FILES} files",
                      errors)
        word = "copy" if "-k" in options else "move"
        self.assertEqual({line["action"] for line in lines}, {word})
        shown = {(line["action"], line["source"], line["destination"]) for line in lines}
        self.assertEqual(shown, self.journal_steps())

        # No partial file, no temporary file: every file is whole under its name.
        found = self.files()
        self.assertFalse([name for name in found if ".part" in name])
        size = next(iter(self.originals.values()))
        self.assertEqual(set(found.values()), {size})
        self.assertEqual(len(found), FILES + (handled if "-k" in options else 0))

        undo = subprocess.run([CLI, "undo"], env=self.env, capture_output=True,
                              timeout=120)
        self.assertEqual(undo.returncode, 0, undo.stderr.decode())
        self.assertEqual(self.files(), self.originals)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:])
