#!/usr/bin/python3
"""Writes the seed corpora of the fuzz targets to fuzz/corpus/<target>/.

Run by hand (not by the tests) after a change of the formats the targets see; the seeds are
committed. Seeds come from three places: tags and frames built here byte by byte, short files
made by lame and tagged by id3v2/mutagen (when installed), and the real files in tests/data
(cut to their first 16 KB); fuzz_formats gets tiny files of the other formats made by ffmpeg.
`make_seeds.py formats` (or tags, stream, tools, data) writes only those seeds. Crash inputs
found by fuzzing are kept in the same folders as regression cases under names starting with
"crash-"; this script never removes them.
"""
import hashlib
import os
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(ROOT.parent / "tests" / "support"))
import brimsel_testfiles as testfiles  # noqa: E402
CORPUS = ROOT / "corpus"
DATA = ROOT.parent / "tests" / "data"
MAX_SEED = 16384


def put(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(bytes(data[:MAX_SEED]))


# ---- ID3v1 and ID3v2: the test files' one writer
id3v1 = testfiles.id3v1
synchsafe = testfiles.synchsafe
frame = testfiles.frame
tag = testfiles.tag
text = testfiles.text
unsynchronise = testfiles.unsynchronise


# ---- MPEG audio frames: 4-byte header and zero side information
FRAMES = {
    # name: (header bytes, frame length)
    "mpeg1_l3_128k_44k": (b"\xff\xfb\x90\x00", 417),
    "mpeg1_l3_128k_44k_mono": (b"\xff\xfb\x90\xc0", 417),
    "mpeg2_l3_64k_22k": (b"\xff\xf3\x80\x00", 208),
    "mpeg25_l3_64k_8k": (b"\xff\xe3\x88\x00", 576),
    "mpeg1_l2_192k_48k": (b"\xff\xfd\xa4\x00", 576),
    "mpeg1_l1_128k_44k": (b"\xff\xff\x40\x00", 136),
}


def frames(name, count, first_extra=b"", vbr_at=None):
    header, length = FRAMES[name]
    out = bytearray()
    for i in range(count):
        body = bytearray(header + b"\0" * (length - 4))
        if i == 0 and first_extra:
            at = vbr_at if vbr_at is not None else 36
            body[at:at + len(first_extra)] = first_extra
        out += body
    return bytes(out)


def xing(frame_count, byte_count, quality=50, encoder=b"LAME3.100"):
    block = bytearray(128)
    block[0:4] = b"Xing"
    block[4:8] = struct.pack(">I", 0x0F)
    block[8:12] = struct.pack(">I", frame_count)
    block[12:16] = struct.pack(">I", byte_count)
    block[119] = quality
    block[120:128] = encoder[:8].ljust(8, b"\0")
    return bytes(block)


def vbri(frame_count, byte_count, quality=75):
    return (b"VBRI" + b"\0\1\0\0\0" + bytes([quality]) + struct.pack(">I", byte_count) +
            struct.pack(">I", frame_count))


def build_tag_seeds():
    put("fuzz_id3v1", "v10", id3v1(b"Title", b"Artist", b"Album", b"2001", b"comment", 17))
    put("fuzz_id3v1", "v11", id3v1(b"  Lead", b"Art\xe9", b"Album", b"1999", b"c", 200, 7))
    put("fuzz_id3v1", "utf8", b"\0" * 64 + id3v1("Ç".encode() + b" /?:*", "Дом".encode(), genre=147))
    put("fuzz_id3v1", "notag", b"\x55" * 130)
    put("fuzz_id3v1", "ctrl", id3v1(b"a\x01\x1fb\x00c", b"\x80\x81\x8d\x8f\x90\x9d\xa0", genre=255))

    rich = [("TIT2", "Title"), ("TPE1", "Artist"), ("TALB", "Album"), ("TRCK", "3/12"),
            ("TCON", "(17)Rock & Roll"), ("TYER", "2001"), ("TCOM", "Composer")]
    for version in (3, 4):
        for enc in range(4):
            frs = [frame(version, fid.encode(), text(enc, value)) for fid, value in rich]
            put("fuzz_id3v2", f"v{version}_enc{enc}", tag(version, frs, padding=64) + b"\xff\xfb\x90\x00")
    v22 = [frame(2, b"TT2", text(0, "Title")), frame(2, b"TP1", text(1, "Ärtist")),
           frame(2, b"TCO", text(0, "(13)")), frame(2, b"COM", b"\0eng\0comment")]
    put("fuzz_id3v2", "v2", tag(2, v22, padding=16))
    comm = frame(3, b"COMM", b"\1eng" + "desc".encode("utf-16") + b"\0\0" + "text".encode("utf-16"))
    wxxx = frame(3, b"WXXX", b"\0desc\0http://example.invalid/")
    put("fuzz_id3v2", "v3_comm_wxxx", tag(3, [comm, wxxx, frame(3, b"TIT2", text(0, "T"))]))
    big_apic = frame(3, b"APIC", b"\0image/jpeg\0\3\0" + b"\xff\xd8\xff\xe0" + b"\x11" * 3000)
    put("fuzz_id3v2", "v3_apic_first", tag(3, [big_apic, frame(3, b"TIT2", text(1, "After picture"))]))
    put("fuzz_id3v2", "v4_multi", tag(4, [frame(4, b"TPE1", text(3, "One\0Two\0Three")),
                                          frame(4, b"TCON", text(3, "17\x00Jazz"))]))
    put("fuzz_id3v2", "v4_plain_sizes", tag(4, [frame(4, b"TIT2", text(0, "x" * 200), plain_size=True),
                                                frame(4, b"TPE1", text(0, "y"), plain_size=True)]))
    dli = frame(4, b"TIT2", struct.pack(">I", 6) + text(0, "Title"), flags=b"\0\x01")
    put("fuzz_id3v2", "v4_data_length", tag(4, [dli, frame(4, b"TPE1", text(0, "A"))]))
    unsync_content = unsynchronise(b"\1\xff\xfeT\0i\0")
    put("fuzz_id3v2", "v4_frame_unsync", tag(4, [frame(4, b"TIT2", unsync_content, flags=b"\0\x02")]))
    put("fuzz_id3v2", "v4_compressed", tag(4, [frame(4, b"TIT2", b"\0\0\0\5x\x9c", flags=b"\0\x08"),
                                               frame(4, b"TPE1", text(0, "A"))]))
    put("fuzz_id3v2", "v3_compressed", tag(3, [frame(3, b"TIT2", b"\0\0\0\5x\x9c", flags=b"\0\x80")]))
    body3 = b"".join([frame(3, b"TIT2", text(1, "\u00ff\u01ff")), frame(3, b"TPE1", text(0, "\xff"))])
    ub = unsynchronise(body3)
    put("fuzz_id3v2", "v3_tag_unsync", b"ID3\3\0\x80" + synchsafe(len(ub)) + ub)
    ext3 = struct.pack(">I", 6) + b"\0\0\0\0\0\0"
    put("fuzz_id3v2", "v3_extended", b"ID3\3\0\x40" + synchsafe(len(ext3) + 20) + ext3 +
        frame(3, b"TIT2", text(0, "Extended")) + b"\0" * 2)
    ext4 = synchsafe(6) + b"\1\0"
    put("fuzz_id3v2", "v4_extended_footer", tag(4, [ext4, frame(4, b"TIT2", text(3, "Ω"))], flags=0x50,
                                                 footer=True))
    put("fuzz_id3v2", "huge_size", b"ID3\3\0\0\x7f\x7f\x7f\x7f" + b"TIT2\xff\xff\xff\xff\0\0\0T")
    put("fuzz_id3v2", "header_only", b"ID3\4\0\0\0\0\0\x0a" + b"TIT2")
    put("fuzz_id3v2", "v5", b"ID3\5\0\0\0\0\0\0")
    put("fuzz_id3v2", "surrogates", tag(3, [frame(3, b"TIT2", b"\1\xff\xfe\x00\xd8A\x00\x3d\xd8\x00\xde")]))


def build_stream_seeds():
    def ctl(position, limit):
        return struct.pack(">HH", position, limit)

    for name in FRAMES:
        put("fuzz_frame_search", name, ctl(36, 2000) + b"\0" * 5 + frames(name, 3))
    put("fuzz_frame_search", "xing", ctl(36, 100) + frames("mpeg1_l3_128k_44k", 2, xing(10000, 4000000)))
    put("fuzz_frame_search", "xing_mono", ctl(21, 100) +
        frames("mpeg1_l3_128k_44k_mono", 2, xing(1, 417), vbr_at=21))
    put("fuzz_frame_search", "vbri", ctl(36, 100) + frames("mpeg1_l3_128k_44k", 2, vbri(500, 200000)))
    put("fuzz_frame_search", "vbri_mpeg2", ctl(21, 100) + frames("mpeg2_l3_64k_22k", 2, vbri(5, 900), vbr_at=21))
    put("fuzz_frame_search", "lame_tail", ctl(0, 2085) + frames("mpeg1_l3_128k_44k", 3) +
        b"LAME3.100" + b"\0" * 20 + b"GOGO" + b"\0" * 7)
    put("fuzz_frame_search", "edge", ctl(0xFFFF, 0xFFFF) + b"\0" * 1725 + FRAMES["mpeg1_l3_128k_44k"][0])
    put("fuzz_frame_search", "all_ff", ctl(1, 5) + b"\xff" * 3458)

    v2 = tag(3, [frame(3, b"TIT2", text(0, "Title")), frame(3, b"TPE1", text(0, "Artist"))], padding=100)
    v1 = id3v1(b"Title", b"Artist", genre=9)
    put("fuzz_mpeg_audio", "cbr_tags", v2 + frames("mpeg1_l3_128k_44k", 20) + v1)
    put("fuzz_mpeg_audio", "xing", frames("mpeg1_l3_128k_44k", 12, xing(12, 5004)))
    put("fuzz_mpeg_audio", "vbri", v2 + frames("mpeg1_l3_128k_44k", 12, vbri(12, 5004)))
    put("fuzz_mpeg_audio", "lame_tail", frames("mpeg2_l3_64k_22k", 30) + b"LAME3.99r" + b"\0" * 40 + v1)
    put("fuzz_mpeg_audio", "damaged_start", b"\x12" * 3458 + frames("mpeg1_l2_192k_48k", 12))
    put("fuzz_mpeg_audio", "mpeg25", frames("mpeg25_l3_64k_8k", 12))
    put("fuzz_mpeg_audio", "layer1", frames("mpeg1_l1_128k_44k", 40) + v1)
    put("fuzz_mpeg_audio", "short", frames("mpeg1_l3_128k_44k", 3))
    put("fuzz_mpeg_audio", "tag_only", v2)
    put("fuzz_mpeg_audio", "big_tag", tag(3, [frame(3, b"APIC", b"\x22" * 6000)]) + frames("mpeg1_l3_128k_44k", 4))


def build_tool_seeds():
    """Short real encoder outputs, tagged by real taggers, when the tools are there."""
    if not shutil.which("lame"):
        return
    with tempfile.TemporaryDirectory() as tmp:
        tmp = pathlib.Path(tmp)
        raw = tmp / "tone.raw"
        # 0.25 s of a 440 Hz square-ish tone, 16-bit stereo 44.1 kHz.
        samples = bytearray()
        for i in range(11025):
            v = 8000 if (i // 50) % 2 else -8000
            samples += struct.pack("<hh", v, v)
        raw.write_bytes(samples)
        outputs = {
            "lame_cbr": ["-r", "-s", "44.1", "-b", "128"],
            "lame_vbr": ["-r", "-s", "44.1", "-V", "4"],
            "lame_mono_vbr": ["-r", "-s", "44.1", "-m", "m", "-V", "6"],
            "lame_mpeg2": ["-r", "-s", "44.1", "--resample", "22.05", "-b", "32"],
            "lame_mpeg25": ["-r", "-s", "44.1", "--resample", "8", "-b", "16"],
        }
        for name, args in outputs.items():
            out = tmp / (name + ".mp3")
            subprocess.run(["lame", "--quiet", *args, str(raw), str(out)], check=True)
            if shutil.which("id3v2"):
                subprocess.run(["id3v2", "-t", "Título", "-a", "Артист", "-g", "17", str(out)],
                               check=True, stdout=subprocess.DEVNULL)
            data = out.read_bytes()
            put("fuzz_mpeg_audio", name, data)
            put("fuzz_id3v2", name, data[:4096])
            put("fuzz_id3v1", name, data[-300:])
            put("fuzz_frame_search", name, struct.pack(">HH", 36, 2085) + data[:3458])


def build_data_seeds():
    """The project's real test files, cut to their first 16 KB."""
    if not DATA.is_dir():
        return
    for path in sorted(DATA.rglob("*")):
        if not path.is_file() or path.suffix.lower() not in (".mp3", ".mp2", ".wav", ".wma"):
            continue
        data = path.read_bytes()
        name = "data_" + hashlib.sha1(str(path.relative_to(DATA)).encode()).hexdigest()[:10]
        put("fuzz_mpeg_audio", name, data)
        put("fuzz_id3v2", name, data[:4096])
        put("fuzz_id3v1", name, data[-256:])
        put("fuzz_frame_search", name, struct.pack(">HH", 36, 2085) + data[:3458])


def build_format_seeds():
    """Tiny real files of the other formats, made by ffmpeg (when installed): a twentieth of a
    second of mono 8 kHz tone with a title and an artist, in each container TagLib reads."""
    if shutil.which("ffmpeg") is None:
        return
    formats = [("flac", ["-c:a", "flac"]), ("ogg", ["-c:a", "libvorbis"]),
               ("opus", ["-c:a", "libopus"]), ("m4a", ["-c:a", "aac"]),
               ("wma", ["-c:a", "wmav2"]), ("aiff", ["-c:a", "pcm_s16be", "-write_id3v2", "1"]),
               ("wav", ["-c:a", "pcm_u8"]), ("spx", ["-c:a", "libspeex"]),
               ("wv", ["-c:a", "wavpack"])]
    with tempfile.TemporaryDirectory() as work:
        for extension, codec in formats:
            out = pathlib.Path(work) / f"seed.{extension}"
            done = subprocess.run(
                ["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                 "sine=frequency=440:sample_rate=8000:duration=0.05", "-ac", "1", *codec,
                 "-metadata", "title=Seed", "-metadata", "artist=Fuzz", "-metadata",
                 "track=3/12", str(out)], capture_output=True)
            if done.returncode == 0:
                put("fuzz_formats", "seed_" + extension, out.read_bytes())


BUILDERS = {"tags": build_tag_seeds, "stream": build_stream_seeds, "tools": build_tool_seeds,
            "data": build_data_seeds, "formats": build_format_seeds}

if __name__ == "__main__":
    # make_seeds.py [BUILDER...]: all of them by default.
    import sys
    for name in sys.argv[1:] or BUILDERS:
        BUILDERS[name]()
    for target in sorted(os.listdir(CORPUS)):
        files = list((CORPUS / target).iterdir())
        print(f"{target}: {len(files)} seeds, {sum(f.stat().st_size for f in files)} bytes")
