"""ID3v2 tags written into MP3 files by Debian's taggers, for the tests that drive brimsel-cli.

Each function tags an existing MP3 file in place with one tool, the values given as a dict of
ID3v2 frame ids (TIT2, TPE1, TPE2, TDRL, ...) to texts, exactly as the tool is asked to write
them. A tool that is not installed raises Missing, naming its Debian package.

    mp3_taggers.tag_with_mutagen(path, {"TIT2": "Cafe\u0301", "TPE1": "Band"}, version=4)
    mp3_taggers.tag_with_eyed3(path, {"TIT2": "Song", "TDRL": "1999"}, version="2.4")
    mp3_taggers.tag_with_kid3(path, {"TIT2": "Song", "TPE1": "Band"}, version="2.4")
"""
import shutil
import subprocess


class Missing(Exception):
    """A tagger is not installed."""


def tag_with_mutagen(path, frames, version=4):
    """Writes the frames with mutagen in UTF-8 (ID3v2.4) or UTF-16 (ID3v2.3)."""
    try:
        from mutagen import id3
    except ImportError:
        raise Missing("mutagen is not installed for this python3 (Debian package python3-mutagen)")
    encoding = 3 if version == 4 else 1
    tag = id3.ID3()
    for frame_id, text in frames.items():
        tag.add(getattr(id3, frame_id)(encoding=encoding, text=[text]))
    tag.save(str(path), v2_version=version, v1=0)


# eyeD3's options for the frames the tests write.
EYED3_OPTIONS = {"TIT2": "--title", "TPE1": "--artist", "TPE2": "--album-artist",
                 "TALB": "--album", "TCON": "--genre", "TDRC": "--recording-date",
                 "TDRL": "--release-date", "TDOR": "--orig-release-date"}


def tag_with_eyed3(path, frames, version="2.4"):
    """Writes the frames with eyeD3 (`-Y` writes a year: TDRL in ID3v2.4, TYER in v2.3)."""
    if shutil.which("eyeD3") is None:
        raise Missing("eyeD3 is not installed (Debian package eyed3)")
    args = ["eyeD3", "--no-color", "-Q", f"--to-v{version}",
            "--encoding", "utf8" if version == "2.4" else "utf16"]
    for frame_id, text in frames.items():
        if frame_id == "year":
            args += ["-Y", text]
        else:
            args += [EYED3_OPTIONS[frame_id], text]
    subprocess.run(args + [str(path)], check=True, capture_output=True)


# kid3-cli's names of the frames the tests write.
KID3_NAMES = {"TIT2": "title", "TPE1": "artist", "TPE2": "albumartist", "TALB": "album",
              "TCON": "genre", "TDRC": "date"}


def kid3_quote(text):
    return "'" + text.replace("\\", "\\\\").replace("'", "\\'") + "'"


def tag_with_kid3(path, frames, version="2.4"):
    """Writes the frames with kid3-cli into an ID3v2.3 (UTF-16) or ID3v2.4 (UTF-8) tag."""
    if shutil.which("kid3-cli") is None:
        raise Missing("kid3-cli is not installed (Debian package kid3-cli)")
    args = ["kid3-cli", "-c", f"config Tag.id3v2Version {0 if version == '2.3' else 1}",
            "-c", f"config Tag.textEncoding {1 if version == '2.3' else 2}", "-c", "tag 2"]
    for frame_id, text in frames.items():
        args += ["-c", f"set {KID3_NAMES[frame_id]} {kid3_quote(text)}"]
    subprocess.run(args + ["-c", "save", str(path)], check=True, capture_output=True)
