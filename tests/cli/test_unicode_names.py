#!/usr/bin/python3
"""Unicode in names, through brimsel-cli, on files tagged by mutagen, eyeD3 and kid3-cli.

Decomposed and composed spellings give one name, bidi controls and invisible characters go,
blanks at the ends of names go, the year chain finds eyeD3's release date, the pattern's
modifiers shape values, and `--ascii` transliterates names. A missing tagger skips its test.
"""
import json
import os
import sys
import unicodedata
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import mp3_taggers  # noqa: E402
from test_cli import FRAME, CliCase  # noqa: E402


class UnicodeNamesTest(CliCase):
    def tagged(self, name, tool, frames, version="2.4", folder=None):
        """A small stream at `name` tagged by `tool` (mutagen, eyeD3 or kid3-cli)."""
        path = self.write(name, FRAME * 40, folder)
        try:
            if tool == "mutagen":
                mp3_taggers.tag_with_mutagen(path, frames, version=int(version[-1]))
            elif tool == "eyeD3":
                mp3_taggers.tag_with_eyed3(path, frames, version=version)
            else:
                mp3_taggers.tag_with_kid3(path, frames, version=version)
        except mp3_taggers.Missing as missing:
            self.skipTest(str(missing))
        return path

    def names(self):
        return sorted(p for p in self.tree() if not p.endswith("/"))

    def test_decomposed_and_composed_tags_give_one_name(self):
        # kid3-cli keeps the decomposed spelling a Mac wrote, mutagen the composed one.
        decomposed = unicodedata.normalize("NFD", "Zoë Café")
        self.assertNotEqual(decomposed, "Zoë Café")
        self.tagged("a.mp3", "kid3-cli", {"TPE1": decomposed, "TIT2": "Song"})
        self.tagged("b.mp3", "mutagen", {"TPE1": "Zoë Café", "TIT2": "Song"})
        self.tagged("c.mp3", "eyeD3", {"TPE1": decomposed, "TIT2": "Other"}, version="2.3")
        args = ["rename", "-p", "%artist%/%title%", "--on-conflict=skip", self.music]
        planned = self.run_json(*args, "--dry-run")
        target = self.path("Zoë Café", "Song.mp3")
        # The dry run sees that the second file takes the name of the first.
        self.assertEqual([(l["action"], l["destination"]) for l in planned],
                         [("move", target), ("skip", target),
                          ("move", self.path("Zoë Café", "Other.mp3"))])
        self.assertEqual(self.run_json(*args), planned)
        # One folder, in composed bytes, holds both names.
        self.assertEqual(self.names(), sorted(["b.mp3", "Zoë Café/Other.mp3", "Zoë Café/Song.mp3"]))
        self.assertEqual(os.listdir(self.music.encode()).count("Zoë Café".encode()), 1)

    def test_bidi_controls_and_invisible_characters_leave_names(self):
        self.tagged("a.mp3", "mutagen", {"TPE1": "Band\u200b", "TIT2": "Holiday \u202egpj.exe"})
        self.tagged("b.mp3", "kid3-cli", {"TPE1": "\ufeffSolo", "TIT2": "\u2067Tune\u2069"})
        # The joiners of an emoji sequence and of a Persian word stay.
        family = "\U0001f468\u200d\U0001f469\u200d\U0001f467"
        persian = "\u0645\u06cc\u200c\u062e\u0648\u0627\u0647\u0645"
        self.tagged("c.mp3", "eyeD3", {"TPE1": family, "TIT2": persian})
        lines = self.run_json("rename", self.music)
        self.assertEqual([l["action"] for l in lines], ["move"] * 3)
        self.assertEqual(self.names(), sorted([
            "Band - Holiday gpj.exe.mp3", "Solo - Tune.mp3", f"{family} - {persian}.mp3"]))

    def test_a_name_never_starts_or_ends_with_a_blank(self):
        self.tagged("a.mp3", "mutagen", {"TPE1": "Band", "TIT2": "/etc/passwd"})
        self.tagged("b.mp3", "kid3-cli", {"TPE1": " Spaced ", "TIT2": "Why?"})
        self.run_json("rename", "-p", "[%album%]/%artist% /%title%", self.music)
        self.assertEqual(self.names(), ["Band/etc passwd.mp3", "Spaced/Why.mp3"])

    def test_the_year_comes_from_eyed3_s_release_date(self):
        # eyeD3 -Y writes the year as TDRL (release time) into an ID3v2.4 tag.
        path = self.tagged("a.mp3", "eyeD3", {"TPE1": "Band", "TIT2": "Song", "TALB": "Record",
                                              "year": "1999"})
        done = self.run_cli("inspect", "--json", path)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        info = json.loads(done.stdout.decode().splitlines()[0])
        # The pattern's field follows the year chain; the tag's own year keeps its reading.
        self.assertEqual((info["fields"]["year"], info["id3v2"]["year"]), ("1999", ""))
        self.run_json("rename", "-p", "[%year% - ]%album%/%title%", self.music)
        self.assertEqual(self.names(), ["1999 - Record/Song.mp3"])

    def test_modifiers_shape_a_library_tree(self):
        self.tagged("a.mp3", "eyeD3", {"TPE1": "The Beatles", "TIT2": "Help!"})
        self.tagged("b.mp3", "mutagen", {"TPE1": "Ólafur Arnalds", "TIT2": "Near Light"})
        self.tagged("c.mp3", "kid3-cli", {"TPE1": "2Pac", "TIT2": "Changes"})
        self.tagged("d.mp3", "kid3-cli", {"TPE1": "Кино", "TPE2": "A Band", "TIT2": "Группа крови"},
                    version="2.3")
        planned = self.run_json("rename", "-n", "-p", "%artist:initial%/%artist:swap%/%title%",
                                self.music)
        self.assertEqual(sorted(os.path.relpath(l["destination"], self.music) for l in planned), [
            "#/2Pac/Changes.mp3", "K/Кино/Группа крови.mp3", "O/Ólafur Arnalds/Near Light.mp3",
            "T/Beatles, The/Help!.mp3"])
        # Chained, after a list of alternatives, and ASCII.
        self.run_json("rename", "-p",
                      "%artist:swap:initial%/%albumartist|artist:swap%/%title:ascii%", self.music)
        self.assertEqual(self.names(), [
            "#/2Pac/Changes.mp3", "B/Beatles, The/Help!.mp3", "K/Band, A/Gruppa krovi.mp3",
            "O/Ólafur Arnalds/Near Light.mp3"])

    def test_ascii_transliterates_every_name_made_from_tags(self):
        self.tagged("a.mp3", "kid3-cli", {"TPE1": "Sigur Rós", "TIT2": "Ágætis byrjun",
                                          "TCON": "Post-rokk"})
        self.tagged("b.mp3", "mutagen", {"TPE1": "Кино", "TIT2": "Звезда по имени Солнце",
                                         "TCON": "Рок"})
        self.tagged("c.mp3", "eyeD3", {"TPE1": "Straße", "TIT2": "Café 🎵"})
        self.run_json("rename", "--ascii", "-g", self.music)
        self.assertEqual(self.names(), [
            "Post-rokk/Sigur Ros - Agaetis byrjun.mp3", "Rok/Kino - Zvezda po imeni Solnce.mp3",
            "Strasse - Cafe _.mp3"])
        for name in self.names():
            self.assertTrue(name.isascii(), name)

    def test_an_unknown_modifier_is_a_usage_error_with_its_position(self):
        self.write("a.mp3", FRAME * 40)
        cases = [("%artist:shout%", ["unknown modifier 'shout'", "at character 9"]),
                 ("%albumartist|artist:swap:%", ["a modifier is missing", "at character 26"]),
                 ("%artist:up%", ["upper, lower, ascii, initial or swap", "at character 9"])]
        for pattern, parts in cases:
            with self.subTest(pattern=pattern):
                done = self.run_cli("rename", "-p", pattern, self.music)
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stdout, b"")
                for part in parts:
                    self.assertIn(part, done.stderr.decode())
        self.assertEqual(self.names(), ["a.mp3"])

    def test_help_names_the_modifiers_and_ascii(self):
        out = self.run_cli("rename", "--help").stdout.decode()
        for word in ("--ascii", "%field:mod%", "upper", "lower", "initial", "swap", "TDRL", "NFC"):
            self.assertIn(word, out)


if __name__ == "__main__":
    unittest.main()
