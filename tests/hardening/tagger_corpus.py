#!/usr/bin/python3
"""Files from real taggers: short encoder outputs tagged by one tool in every ID3 version it
writes, then read back through `brimsel-cli inspect --json` and renamed by `brimsel-cli rename`.

    tagger_corpus.py --cli PATH --tool NAME

For every file the title, artist and genre the tool was told to write must come back, and the
file must get the name "Artist - Title.mp3" in its genre folder. Where a tool writes something
the readers take differently, the case is listed in KNOWN_CASES with the reason and the values
the readers give instead, and those values are checked. A missing tool ends the run with exit
code 77 (reported as skipped) and says which tool and how to install it.

ID3v2.2: none of the tools here writes it (lame, id3v2, eyeD3 and kid3-cli write v2.3, eyeD3,
mutagen, ffmpeg and kid3-cli v2.3 and v2.4; mutagen and eyeD3 only read v2.2), so v2.2 is
covered by the hand-built tags of the reader tests only.
"""
import argparse
import dataclasses
import hashlib
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unicodedata

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "support"))
import brimsel_testfiles as testfiles  # noqa: E402

SKIP = 77

# The nine characters a file name cannot hold become blanks.
FORBIDDEN = '\\/:*?"<>|'
# The bidi controls and invisible characters names lose (the joiners U+200C and U+200D stay).
REMOVED = set("\u200e\u200f\u061c\u202a\u202b\u202c\u202d\u202e\u2066\u2067\u2068\u2069"
              "\u200b\u2060\ufeff")

# ID3v1 genre names used below, by index.
V1_GENRES = {9: "Metal", 17: "Rock", 52: "Electronic"}


@dataclasses.dataclass
class TagSet:
    name: str
    title: str
    artists: list
    genres: list          # as given to the tool: a number is an ID3v1 genre reference
    genre_name: str       # what the reader names the genre (single values)
    v1_genre: int         # the genre index for an ID3v1 tag
    picture: bool = False


TAGSETS = {
    t.name: t for t in [
        TagSet("latin", "Café au lait", ["Zoë Keating"], ["17"], "Rock", 17),
        TagSet("nonlatin", "Привет мир", ["東京事変"], ["Поп-рок"], "Поп-рок", 52),
        TagSet("forbidden", 'What? Why/How: "*Now*"', ['AC/DC <Live> |x|\\'], ["Rock/Pop"],
               "Rock/Pop", 9),
        TagSet("multi", "Duet", ["Artist One", "Artist Two"], ["Rock", "Jazz"], "Rock", 17),
        TagSet("multi_numeric", "Duet", ["Artist One", "Artist Two"], ["17", "Jazz"], "Rock", 17),
        TagSet("picture", "Picture First", ["Cover Artist"], ["Electronic"], "Electronic", 52,
               picture=True),
    ]
}


def cp1252(raw):
    """8-bit tag text as the readers decode it: UTF-8 when it is valid UTF-8 with a byte of
    0x80 or more, else Windows-1252 with its five undefined bytes as U+FFFD."""
    try:
        if any(b >= 0x80 for b in raw):
            return raw.decode("utf-8")
    except UnicodeDecodeError:
        pass
    return "".join(bytes([b]).decode("cp1252", errors="replace") for b in raw)


def cut_eight_bit(raw):
    """8-bit text cut off by the end of its field: when it is valid UTF-8 except for a character
    split at its end (and surely UTF-8: a multi-byte character before, or two bytes or more of
    the split one), the readers give the UTF-8 text without the split character."""
    for tail in (1, 2, 3):
        if len(raw) < tail:
            break
        try:
            raw[-tail:].decode("utf-8")
            continue  # a whole character at the end: nothing split here
        except UnicodeDecodeError as error:
            if error.reason != "unexpected end of data":
                continue
        kept = raw[:-tail]
        try:
            text = kept.decode("utf-8")
        except UnicodeDecodeError:
            break
        if tail >= 2 or any(b >= 0x80 for b in kept):
            return text
        break
    return cp1252(raw)


def v1_field(text, width=30):
    """What an ID3v1 reader gives for `text` (UTF-8 bytes, as ffmpeg writes) cut to the field."""
    raw = text.encode("utf-8")[:width]
    return cut_eight_bit(raw.rstrip(bytes(range(0, 33))))


# ffmpeg's ID3v1 cases: a non-Latin title longer than the 30-byte field.
FFMPEG_V1_TITLES = {"nonlatin": "Привет, мир, как дела у вас"}

# Cases where a tool writes something the readers take differently than the tool meant.
# Key: (tool, version, tagset). Value: the reason and the values the readers give instead.
KNOWN_CASES = {
    ("ffmpeg", "1.0", "nonlatin"): dict(
        reason="ffmpeg writes ID3v1 text as UTF-8 bytes and cuts them at 30 bytes in the "
               "middle of a character; the reader reads them as UTF-8 and drops the cut "
               "character",
        title=v1_field("Привет, мир, как дела у вас")),
    ("kid3-cli", "2.3", "forbidden"): dict(
        reason="kid3-cli takes '|' in a value as its separator of multiple values; ID3v2.3 "
               "holds one value, so it writes only the text before the first '|'",
        artist="AC/DC <Live>"),
    ("kid3-cli", "2.4", "forbidden"): dict(
        reason="kid3-cli takes '|' in a value as its separator of multiple values and writes "
               "them NUL-separated into the ID3v2.4 frame; the name takes the first value",
        artist="AC/DC <Live> \x00x\x00\\"),
}


class Missing(Exception):
    pass


def need(tool):
    if not shutil.which(tool):
        raise Missing(f"{tool} is not installed (scripts/setup.sh installs it)")


def run(args, **kwargs):
    result = subprocess.run(args, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(map(str, args))} failed ({result.returncode}): "
                           f"{result.stderr.strip()[:400]}")
    return result


# ---------------------------------------------------------------- audio and picture sources
def tone_wav(path, seconds=0.5, rate=44100):
    """A short 16-bit stereo tone in a WAV file, made here so no tool is needed for it."""
    frames = int(seconds * rate)
    path.write_bytes(testfiles.wav(
        (6000 if (i * 440 * 2 // rate) % 2 else -6000 for i in range(frames)), rate))


def picture(path):
    """A JPEG of about 100 KB (noise compresses badly), or random bytes behind a JPEG marker
    when ffmpeg is missing."""
    if shutil.which("ffmpeg"):
        run(["ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
             "nullsrc=s=400x400,geq=lum='random(1)*255':cb=128:cr=128",
             "-frames:v", "1", "-q:v", "3", str(path)])
    else:
        path.write_bytes(b"\xff\xd8\xff\xe0" + os.urandom(100000))


def encoder_outputs(work):
    """A few short MPEG streams: lame CBR, lame VBR with its Xing header, MPEG-2 at 22.05 kHz."""
    need("lame")
    wav = work / "tone.wav"
    tone_wav(wav)
    bases = []
    for name, args in [("cbr", ["-b", "128"]), ("vbr", ["-V", "5"]),
                       ("mpeg2", ["--resample", "22.05", "-b", "64"])]:
        out = work / f"base_{name}.mp3"
        run(["lame", "--quiet", *args, str(wav), str(out)])
        bases.append(out)
    return wav, bases


# ---------------------------------------------------------------- the taggers
# Each writer tags `path` (an untagged MPEG file) with the tag set in the given ID3 version.

def write_lame(path, version, ts, ctx):
    need("lame")
    args = ["lame", "--quiet", "-b", "128", "--tt", ts.title, "--ta", ts.artists[0]]
    if version.startswith("2"):
        args += ["--id3v2-only", "--tg", ts.genres[0]]
        if any(ord(c) > 0xFF for c in ts.title + ts.artists[0] + ts.genres[0]):
            args.append("--id3v2-utf16")
        if ts.picture:
            args += ["--ti", str(ctx["picture"])]
    else:
        args += ["--id3v1-only", "--tg", str(ts.v1_genre)]
        if version == "1.1":
            args += ["--tn", "3"]
    run(args + [str(ctx["wav"]), str(path)])


def write_id3v2(path, version, ts, ctx):
    need("id3v2")
    if version == "2.3":
        run(["id3v2", "-2", "-t", ts.title, "-a", ts.artists[0], "-g", ts.genres[0], str(path)])
    else:
        args = ["id3v2", "-1", "-t", ts.title, "-a", ts.artists[0], "-g", str(ts.v1_genre)]
        if version == "1.1":
            args += ["-T", "3"]
        run(args + [str(path)])


def write_eyed3(path, version, ts, ctx):
    need("eyeD3")
    if version.startswith("1"):
        # eyeD3 always writes the v1.1 layout; without a track number that is a v1.0 block.
        args = ["eyeD3", "--no-color", "-Q", "--v1", "-t", ts.title, "-a", ts.artists[0],
                "-G", str(ts.v1_genre)]
        if version == "1.1":
            args += ["-n", "3"]
    else:
        encoding = "utf16" if version == "2.3" else "utf8"
        args = ["eyeD3", "--no-color", "-Q", f"--to-v{version}", "--encoding", encoding,
                "-t", ts.title, "-a", ts.artists[0], "-G", ts.genres[0]]
        if ts.picture:
            args += ["--add-image", f"{ctx['picture']}:FRONT_COVER"]
    run(args + [str(path)], env=ctx["env"])


def write_mutagen(path, version, ts, ctx):
    try:
        from mutagen.id3 import APIC, ID3, TCON, TIT2, TPE1, TRCK
    except ImportError:
        raise Missing("mutagen is not installed for /usr/bin/python3 (python3-mutagen; "
                      "scripts/setup.sh installs it)")
    latin = all(ord(c) <= 0xFF for c in ts.title + "".join(ts.artists) + "".join(ts.genres))
    # Spread the text encodings over the tag sets: Latin-1 where it fits, then UTF-16 with a
    # byte-order mark, UTF-16 big-endian and UTF-8 (v2.4 only knows the last two).
    encoding = 0 if latin else (1 if version != "2.4" else ctx["mutagen_encodings"].pop(0))
    tag = ID3()
    if ts.picture:
        tag.add(APIC(encoding=0, mime="image/jpeg", type=3, desc="",
                     data=ctx["picture"].read_bytes()))
    tag.add(TIT2(encoding=encoding, text=[ts.title]))
    tag.add(TPE1(encoding=encoding, text=ts.artists))
    if version.startswith("2"):
        tag.add(TCON(encoding=encoding, text=ts.genres))
        tag.save(str(path), v2_version=int(version[-1]), v1=0)
    else:
        tag.add(TCON(encoding=0, text=[str(ts.v1_genre)]))
        if version == "1.1":
            tag.add(TRCK(encoding=0, text=["3"]))
        tag.save(str(path), v2_version=3, v1=2)
        ID3(str(path)).delete(str(path), delete_v1=False, delete_v2=True)


def write_ffmpeg(path, version, ts, ctx):
    need("ffmpeg")
    source = path.with_suffix(".src.mp3")
    path.rename(source)
    meta = {"title": ts.title, "artist": ";".join(ts.artists), "genre": ts.genres[0]}
    if version.startswith("2"):
        args = ["-id3v2_version", version[-1], "-write_id3v1", "0"]
    else:
        # ffmpeg writes an ID3v1 tag only beside an ID3v2 one.
        args = ["-id3v2_version", "3", "-write_id3v1", "1"]
        meta["genre"] = V1_GENRES[ts.v1_genre]
        if version == "1.1":
            meta["track"] = "3"
        meta["title"] = FFMPEG_V1_TITLES.get(ts.name, ts.title)
    metadata = [x for key, value in meta.items() for x in ("-metadata", f"{key}={value}")]
    run(["ffmpeg", "-loglevel", "error", "-y", "-i", str(source), "-map", "0:a", "-c", "copy",
         *args, *metadata, str(path)])
    source.unlink()


def write_kid3(path, version, ts, ctx):
    need("kid3-cli")
    if version.startswith("2"):
        config = ["-c", f"config Tag.id3v2Version {0 if version == '2.3' else 1}",
                  "-c", f"config Tag.textEncoding {1 if version == '2.3' else 2}",
                  "-c", "config Tag.genreNotNumeric false"]
        sets = ["-c", "tag 2", "-c", f"set title {quote(ts.title)}",
                "-c", f"set artist {quote(ts.artists[0])}",
                "-c", f"set genre {quote(ts.genres[0])}"]
    else:
        config = []
        sets = ["-c", "tag 1", "-c", f"set title {quote(ts.title)}",
                "-c", f"set artist {quote(ts.artists[0])}",
                "-c", f"set genre {quote(V1_GENRES[ts.v1_genre])}"]
        if version == "1.1":
            sets += ["-c", "set track 3"]
    run(["kid3-cli", *config, *sets, "-c", "save", str(path)], env=ctx["env"])


def quote(text):
    return "'" + text.replace("\\", "\\\\").replace("'", "\\'") + "'"


# tool -> (writer, the versions it writes, the tag sets it is given)
TOOLS = {
    "lame": (write_lame, ["2.3", "1.0", "1.1"], ["latin", "nonlatin", "forbidden", "picture"]),
    "id3v2": (write_id3v2, ["2.3", "1.0", "1.1"], ["latin", "nonlatin", "forbidden"]),
    "eyeD3": (write_eyed3, ["2.3", "2.4", "1.0", "1.1"], ["latin", "nonlatin", "forbidden", "picture"]),
    "mutagen": (write_mutagen, ["2.3", "2.4", "1.0", "1.1"],
                ["latin", "nonlatin", "forbidden", "multi", "multi_numeric", "picture"]),
    "ffmpeg": (write_ffmpeg, ["2.3", "2.4", "1.0", "1.1"], ["latin", "nonlatin", "forbidden"]),
    "kid3-cli": (write_kid3, ["2.3", "2.4", "1.0", "1.1"], ["latin", "nonlatin", "forbidden"]),
}


def applies(tool, version, ts):
    """ID3v1 holds Latin-1 text only; multi-value tags are a v2 matter of mutagen's."""
    if version.startswith("1"):
        if ts.picture or ts.name.startswith("multi"):
            return False
        if ts.name == "nonlatin":
            # ffmpeg writes UTF-8 bytes into ID3v1 fields (one case is enough).
            return tool == "ffmpeg" and version == "1.0"
    if ts.name == "multi_numeric" and version != "2.4":
        return False
    return True


# ---------------------------------------------------------------- expectations
def expected(tool, version, ts):
    """The values inspect must show and the name rename must give."""
    if version.startswith("2"):
        multi = len(ts.artists) > 1
        if multi and version == "2.3":
            # v2.3 has no multi-value texts: mutagen joins the values with "/".
            artist, genre = "/".join(ts.artists), "/".join(ts.genres)
        elif multi:
            # v2.4 separates values with NUL; a bare number among them is a genre reference.
            named = [V1_GENRES.get(int(g), g) if g.isdigit() else g for g in ts.genres]
            artist, genre = "\x00".join(ts.artists), "\x00".join(named)
        elif tool == "ffmpeg":
            artist, genre = ";".join(ts.artists), ts.genre_name
        else:
            artist, genre = ts.artists[0], ts.genre_name
        values = dict(tag="id3v2", title=ts.title, artist=artist, genre=genre)
    else:
        values = dict(tag="id3v1", title=ts.title, artist=ts.artists[0],
                      genre=V1_GENRES[ts.v1_genre])
        if tool == "ffmpeg":
            # The ID3v2 tag beside it decides the name; it holds the same values, and the
            # whole of a title that the ID3v1 field cuts.
            values["also_v2"] = True
            values["name"] = dict(values, title=FFMPEG_V1_TITLES.get(ts.name, ts.title))
    known = KNOWN_CASES.get((tool, version, ts.name))
    if known:
        values.update({k: v for k, v in known.items() if k != "reason"})
    return values, known


def clean(text):
    """A value as names take it: its first value, the bidi controls and invisible characters
    removed, composed (NFC), forbidden and control characters as blanks, blanks at the ends
    trimmed."""
    text = text.split("\x00")[0]
    text = unicodedata.normalize("NFC", "".join(c for c in text if c not in REMOVED))
    text = "".join(" " if c in FORBIDDEN or ord(c) < 0x20 or 0x7F <= ord(c) <= 0x9F else c
                   for c in text)
    return text.strip(" ")


def expected_name(values):
    name = f"{clean(values['artist'])} - {clean(values['title'])}".strip(" ") + ".mp3"
    genre = clean(values["genre"]).strip("".join(chr(c) for c in range(33)))
    if genre.strip(".") == "":
        genre = ""
    return os.path.join(genre, name) if genre else name


def sha(path):
    return hashlib.sha256(pathlib.Path(path).read_bytes()).hexdigest()


def picture_before_title(path):
    data = pathlib.Path(path).read_bytes()
    return 0 <= data.find(b"APIC") < data.find(b"TIT2")


# ---------------------------------------------------------------- the run
def check_case(cli, env, work, tool, version, ts, base, ctx):
    writer = TOOLS[tool][0]
    case = f"{tool} v{version} {ts.name}"
    folder = work / f"{tool}-{version}-{ts.name}"
    folder.mkdir()
    path = folder / "input.mp3"
    shutil.copyfile(base, path)
    writer(path, version, ts, ctx)
    values, known = expected(tool, version, ts)
    problems = []

    if ts.picture and tool == "eyeD3" and not picture_before_title(path):
        problems.append("eyeD3 no longer puts the picture before the title")
    if ts.picture and os.path.getsize(path) < 100000:
        problems.append("the picture is smaller than expected")

    result = subprocess.run([cli, "inspect", "--json", str(path)], capture_output=True,
                            text=True, env=env)
    if result.returncode != 0:
        return case, [f"inspect exit {result.returncode}: {result.stderr.strip()[:300]}"], known
    info = json.loads(result.stdout.splitlines()[0])
    if not info["stream"]["valid"]:
        problems.append(f"stream not valid: {info['stream']}")
    v2present = bool(info["id3v2"]["present"])
    if values["tag"] == "id3v2":
        if not v2present:
            problems.append("no ID3v2 tag found")
        elif str(info["id3v2"]["version"]) != version[-1]:
            problems.append(f"ID3v2 version {info['id3v2']['version']}, written {version}")
    else:
        if v2present and not values.get("also_v2"):
            problems.append("an ID3v2 tag where only ID3v1 was written")
        if not info["id3v1"]["present"]:
            problems.append("no ID3v1 tag found")
        elif info["id3v1"]["version"] != version:
            problems.append(f"ID3v1 version {info['id3v1']['version']}, written {version}")
    tag = info[values["tag"]]
    for key in ("title", "artist", "genre"):
        if tag[key] != values[key]:
            problems.append(f"{values['tag']}.{key} = {tag[key]!r}, expected {values[key]!r}")

    before = sha(path)
    result = subprocess.run([cli, "rename", "--json", "-g", "--on-conflict=skip", str(folder)],
                            capture_output=True, text=True, env=env)
    lines = [json.loads(line) for line in result.stdout.splitlines() if line.strip()]
    want = os.path.realpath(folder / expected_name(values.get("name", values)))
    if result.returncode != 0 or len(lines) != 1:
        problems.append(f"rename exit {result.returncode}, output {result.stdout!r} "
                        f"{result.stderr.strip()[:300]}")
    else:
        line = lines[0]
        got = os.path.realpath(line["destination"]) if line["destination"] else None
        if line["action"] != "move" or got != want:
            problems.append(f"rename gave {line['action']} -> {line['destination']!r}, "
                            f"expected move -> {want!r} ({line.get('reason')})")
        elif not os.path.isfile(want) or sha(want) != before or path.exists():
            problems.append("the renamed file is not the same file under the new name")
    return case, problems, known


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--tool", required=True, choices=sorted(TOOLS))
    args = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="brimsel-taggers-") as tmp:
        work = pathlib.Path(tmp)
        env = dict(os.environ)
        for var, sub in [("HOME", "home"), ("XDG_DATA_HOME", "data"),
                         ("XDG_STATE_HOME", "state"), ("XDG_CONFIG_HOME", "config")]:
            (work / sub).mkdir()
            env[var] = str(work / sub)
        env["LC_ALL"] = "C.UTF-8"
        try:
            wav, bases = encoder_outputs(work)
            pic = work / "cover.jpg"
            picture(pic)
            ctx = dict(wav=wav, picture=pic, env=env, mutagen_encodings=[1, 2, 3, 3, 3])
            writer, versions, tagsets = TOOLS[args.tool]
            cases = [(v, TAGSETS[t]) for v in versions for t in tagsets
                     if applies(args.tool, v, TAGSETS[t])]
            failures, known_seen, passed = 0, 0, 0
            for index, (version, ts) in enumerate(cases):
                base = bases[index % len(bases)]
                case, problems, known = check_case(args.cli, env, work, args.tool, version, ts,
                                                   base, ctx)
                if problems:
                    failures += 1
                    print(f"FAIL {case} ({base.name}):")
                    for p in problems:
                        print(f"     {p}")
                elif known:
                    known_seen += 1
                    print(f"KNOWN {case}: {known['reason']}")
                else:
                    passed += 1
                    print(f"ok   {case} ({base.name})")
        except Missing as missing:
            print(f"SKIPPED: {missing}")
            return SKIP
    print(f"{args.tool}: {passed + known_seen} passed, {failures} failed "
          f"({known_seen} known cases checked with their stated values)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
