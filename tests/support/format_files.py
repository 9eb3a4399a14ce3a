"""Audio files of other formats, made at test time by Debian's tools.

ffmpeg encodes a short tone (FLAC, Ogg Vorbis, Opus, AAC in MP4, WMA v2 in ASF, PCM AIFF, PCM
WAV) and writes tags with -metadata; kid3-cli and mutagen tag some files again. Beside them come
the damaged files: cut short, empty, of zero length, and mislabelled (an MP3 named .flac, a FLAC
named .mp3). Each file is a FormatCase with what `brimsel-cli rename --formats=all` must do with
it. Used by tests/cli/test_formats.py and the batch benchmark's FLAC run.
"""
import dataclasses
import os
import shutil
import struct
import subprocess

FFMPEG = shutil.which("ffmpeg")
KID3 = shutil.which("kid3-cli")


class Missing(Exception):
    """A tool the corpus needs is not installed."""


@dataclasses.dataclass
class FormatCase:
    name: str                 # the file's name in the folder
    destination: str = None   # its new name with --formats=all; None when it is skipped
    reason: str = None        # the reason of the skip
    format: str = None        # what `inspect` names its format


def have_mutagen():
    try:
        import mutagen  # noqa: F401
    except ImportError:
        return False
    return True


def encode(path, codec, metadata=None, seconds=0.5, extra=()):
    """A stereo 44.1 kHz tone of `seconds` in the container the path's extension names."""
    if FFMPEG is None:
        raise Missing("ffmpeg is not installed (Debian package ffmpeg)")
    args = [FFMPEG, "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
            f"sine=frequency=440:sample_rate=44100:duration={seconds}", "-ac", "2",
            "-c:a", *codec, *extra]
    for key, value in (metadata or {}).items():
        args += ["-metadata", f"{key}={value}"]
    subprocess.run(args + [path], check=True, capture_output=True)
    return path


def tag_with_kid3(path, values):
    if KID3 is None:
        raise Missing("kid3-cli is not installed (Debian package kid3-cli)")
    args = [KID3]
    for key, value in values.items():
        args += ["-c", f"set {key} '{value}'"]
    subprocess.run(args + [path], check=True, capture_output=True)


def tag_with_mutagen(path, values):
    """Sets each key (a list gives several values) in the file's own tag through mutagen."""
    if not have_mutagen():
        raise Missing("mutagen is not installed for this python3 (Debian package python3-mutagen)")
    import mutagen
    audio = mutagen.File(path)
    if audio.tags is None:
        audio.add_tags()
    for key, value in values.items():
        audio[key] = value
    audio.save()


def flac_blocks(data):
    """The metadata blocks of a FLAC file: (type, last, offset of the data, length)."""
    assert data[:4] == b"fLaC"
    blocks, offset = [], 4
    while True:
        header = data[offset]
        length = int.from_bytes(data[offset + 1:offset + 4], "big")
        blocks.append((header & 0x7F, bool(header & 0x80), offset + 4, length))
        offset += 4 + length
        if header & 0x80:
            return blocks


def with_vorbis_comment(flac, comments):
    """A FLAC file whose Vorbis comment block holds `comments` (name, value) and nothing else."""
    blocks = flac_blocks(flac)
    audio_start = blocks[-1][2] + blocks[-1][3]
    kept = [flac[start - 4:start + length] for kind, _, start, length in blocks
            if kind not in (1, 4)]  # no padding, no old comment
    vendor = b"brimsel"
    body = struct.pack("<I", len(vendor)) + vendor + struct.pack("<I", len(comments))
    for name, value in comments:
        item = f"{name}={value}".encode("utf-8")
        body += struct.pack("<I", len(item)) + item
    out = b"fLaC"
    for block in kept:
        out += bytes([block[0] & 0x7F]) + block[1:]
    out += bytes([0x84]) + len(body).to_bytes(3, "big") + body
    return out + flac[audio_start:]


def zero_length_flac(flac):
    """The same FLAC with STREAMINFO's total sample count set to zero (length unknown)."""
    data = bytearray(flac)
    start = flac_blocks(flac)[0][2]
    # STREAMINFO bytes 13..17: 4 bits of channels/bits, then the 36-bit sample count.
    data[start + 13] &= 0xF0
    data[start + 14:start + 18] = b"\0\0\0\0"
    return bytes(data)


def make_corpus(folder, mp3_path):
    """Writes the corpus into `folder` and returns its FormatCases. `mp3_path` is a real MP3
    with the ID3 tag "Brimsel Lab" / "Tone CBR" (tests/data/real-cbr128-joint.mp3)."""
    os.makedirs(folder, exist_ok=True)
    path = lambda name: os.path.join(folder, name)  # noqa: E731
    cases = []

    # ffmpeg's own tags, non-Latin values, a forbidden character, track "3/12".
    encode(path("a.flac"), ["flac"], {"title": "Ночь", "artist": "Кино", "genre": "Рок",
                                       "track": "3/12", "date": "1988-06-01"})
    cases.append(FormatCase("a.flac", "Кино - Ночь.flac", format="FLAC"))
    encode(path("b.ogg"), ["libvorbis"], {"title": "夜曲", "artist": "周杰伦"})
    cases.append(FormatCase("b.ogg", "周杰伦 - 夜曲.ogg", format="Ogg Vorbis"))
    encode(path("c.opus"), ["libopus"], {"title": "Song/Part", "artist": "A:B"})
    cases.append(FormatCase("c.opus", "A B - Song Part.opus", format="Opus"))
    encode(path("d.m4a"), ["aac"], {"title": "Jóga", "artist": "Björk", "genre": "Pop"})
    cases.append(FormatCase("d.m4a", "Björk - Jóga.m4a", format="MP4"))
    encode(path("e.wma"), ["wmav2"], {"title": "Windows Tune", "artist": "Media Band"})
    cases.append(FormatCase("e.wma", "Media Band - Windows Tune.wma", format="ASF"))
    encode(path("f.aiff"), ["pcm_s16be"], {"title": "Apple Tone", "artist": "Ἀθῆναι"},
           extra=["-write_id3v2", "1"])
    cases.append(FormatCase("f.aiff", "Ἀθῆναι - Apple Tone.aiff", format="AIFF"))
    encode(path("g.wav"), ["pcm_s16le"], {"title": "Wave Tone", "artist": "PCM Band"})
    cases.append(FormatCase("g.wav", "PCM Band - Wave Tone.wav", format="WAV"))
    encode(path("h.M4B"), ["aac"], {"title": "Chapter", "artist": "Reader"})
    cases.append(FormatCase("h.M4B", "Reader - Chapter.M4B", format="MP4"))

    # kid3-cli and mutagen tag again; mutagen writes several values in one field.
    encode(path("k.ogg"), ["libvorbis"])
    tag_with_kid3(path("k.ogg"), {"title": "Kid Song", "artist": "Kid Tagger"})
    cases.append(FormatCase("k.ogg", "Kid Tagger - Kid Song.ogg", format="Ogg Vorbis"))
    encode(path("m.flac"), ["flac"])
    tag_with_mutagen(path("m.flac"), {"title": ["Многоголосие", "Second Title"],
                                      "artist": ["First Voice", "Second Voice"],
                                      "genre": ["Jazz", "Blues"], "tracknumber": "3/12"})
    cases.append(FormatCase("m.flac", "First Voice - Многоголосие.flac", format="FLAC"))
    encode(path("n.m4a"), ["aac"])
    tag_with_mutagen(path("n.m4a"), {"\xa9nam": ["Mutagen MP4"], "\xa9ART": ["ム・タ・ゲン"],
                                     "trkn": [(3, 12)]})
    cases.append(FormatCase("n.m4a", "ム・タ・ゲン - Mutagen MP4.m4a", format="MP4"))
    encode(path("o.opus"), ["libopus"])
    tag_with_kid3(path("o.opus"), {"artist": "Only Artist"})
    cases.append(FormatCase("o.opus", "Only Artist -.opus", format="Opus"))

    # Damaged and mislabelled files.
    with open(path("a.flac"), "rb") as f:
        flac = f.read()
    with open(path("cut.flac"), "wb") as f:
        f.write(flac[:20])  # cut inside STREAMINFO
    cases.append(FormatCase("cut.flac", reason="FLAC file: damaged or cut short", format="FLAC"))
    with open(path("empty.opus"), "wb"):
        pass
    cases.append(FormatCase("empty.opus", reason="empty file"))
    with open(path("zero.flac"), "wb") as f:
        f.write(zero_length_flac(with_vorbis_comment(flac, [("TITLE", "Z"), ("ARTIST", "Z")])))
    cases.append(FormatCase("zero.flac", reason="FLAC file: zero length", format="FLAC"))
    with open(path("noise.ogg"), "wb") as f:
        f.write(bytes(range(256)) * 8)
    cases.append(FormatCase("noise.ogg", reason="unrecognised format"))
    with open(path("untagged.flac"), "wb") as f:
        f.write(with_vorbis_comment(flac, [("GENRE", "Rock")]))
    cases.append(FormatCase("untagged.flac", reason="the tag has neither title nor artist",
                            format="FLAC"))
    shutil.copyfile(mp3_path, path("mp3 named.flac"))
    cases.append(FormatCase("mp3 named.flac", "Brimsel Lab - Tone CBR.flac"))
    with open(path("flac named.mp3"), "wb") as f:
        f.write(with_vorbis_comment(flac, [("TITLE", "Hidden FLAC"), ("ARTIST", "Misnamed")]))
    cases.append(FormatCase("flac named.mp3", "Misnamed - Hidden FLAC.mp3", format="FLAC"))
    return cases


def make_flac_batch(folder, count):
    """`count` small tagged FLAC files "track NNNNNN.flac" for the batch benchmark."""
    os.makedirs(folder, exist_ok=True)
    template = os.path.join(folder, "template.flac.tmp")
    encode(template, ["flac"], seconds=0.2, extra=["-f", "flac"])
    with open(template, "rb") as f:
        flac = f.read()
    os.remove(template)
    for i in range(count):
        data = with_vorbis_comment(flac, [("TITLE", f"Song {i:06d}"),
                                          ("ARTIST", f"Artist {i % 97}"), ("GENRE", "Rock")])
        with open(os.path.join(folder, f"track {i:06d}.flac"), "wb") as f:
            f.write(data)
