"""Writes tagged MPEG files for the benchmarks.

    make_files.py FOLDER N [SIZE]
        N files "track NNNNNN.mp3" in a new FOLDER. Each has an ID3v2.3 tag (title, artist,
        genre) and MPEG-1 Layer III frames at 128 kbit/s (417 bytes each) up to about SIZE bytes
        (at least nine frames: the stream check's tail window).
    make_files.py --nested FOLDER N
        N files "Artist NNNNN/Album NN/track NN.mp3" under FOLDER: ten tracks an album, ten
        albums an artist; an ID3v2.3 tag (title, artist, album, track number) and nine frames.
    make_files.py --albums FOLDER N
        N files "album NNNNN/NN.mp3" under FOLDER, ten tracks an album, each album with two
        companions (cover.jpg, album.cue); the same tag fields and nine frames.
    make_files.py --distinct FOLDER N [EXACT RETAGGED]
        N files "NN/track NNNNNN.mp3" under FOLDER (a hundred a folder), each with audio of its
        own: 30 to 90 frames of seeded bytes at seeded bit rates, so that lengths and sizes
        differ as real VBR encoder output does (about 30 KB a file). Of the N,
        EXACT are byte-for-byte copies of earlier files and RETAGGED are copies whose ID3v2 tag
        was written again (another title, other padding, an ID3v1 tag added): the same audio in
        another file. The copies come after all the originals.
"""
import random
import os
import struct
import sys

FRAME = b"\xff\xfb\x90\x64" + bytes(413)


def frame(frame_id, text):
    content = b"\x00" + text.encode("latin-1")
    return frame_id.encode() + struct.pack(">I", len(content)) + b"\x00\x00" + content


def tagged(body, frames):
    n = len(body)
    header = b"ID3\x03\x00\x00" + bytes([(n >> 21) & 127, (n >> 14) & 127, (n >> 7) & 127, n & 127])
    return header + body + frames


def flat(folder, count, size):
    frames = FRAME * max(9, size // len(FRAME))
    os.makedirs(folder)
    for i in range(count):
        body = frame("TIT2", f"Song {i:06d}") + frame("TPE1", f"Artist {i % 97}") + frame("TCON", "Rock")
        with open(os.path.join(folder, f"track {i:06d}.mp3"), "wb") as f:
            f.write(tagged(body, frames))


def nested(folder, count):
    frames = FRAME * 9
    for i in range(count):
        track, album, artist = i % 10, (i // 10) % 10, i // 100
        where = os.path.join(folder, f"Artist {artist:05d}", f"Album {album:02d}")
        if track == 0:
            os.makedirs(where, exist_ok=True)
        body = (frame("TIT2", f"Song {i:07d}") + frame("TPE1", f"Artist {artist:05d}") +
                frame("TALB", f"Album {artist:05d}-{album:02d}") + frame("TRCK", str(track + 1)))
        fd = os.open(os.path.join(where, f"track {track:02d}.mp3"), os.O_WRONLY | os.O_CREAT, 0o644)
        os.write(fd, tagged(body, frames))
        os.close(fd)


def albums(folder, count):
    frames = FRAME * 9
    for i in range(count):
        album, track = divmod(i, 10)
        path = os.path.join(folder, f"album {album:05d}")
        if track == 0:
            os.makedirs(path)
            with open(os.path.join(path, "cover.jpg"), "wb") as f:
                f.write(b"\xff\xd8\xff\xe0 cover")
            with open(os.path.join(path, "album.cue"), "w") as f:
                f.write('FILE "01.mp3" MP3\n')
        body = (frame("TIT2", f"Song {track}") + frame("TPE1", f"Artist {album % 97}") +
                frame("TALB", f"Album {album}") + frame("TRCK", str(track + 1)))
        with open(os.path.join(path, f"{track + 1:02d}.mp3"), "wb") as f:
            f.write(tagged(body, frames))


# MPEG-1 Layer III bit rates (kbit/s) by index 1-14 (ISO/IEC 11172-3).
BIT_RATES = [32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320]


def distinct_audio(rng):
    """30 to 90 frames of seeded bytes (no 0xFF, which could form a sync word), each at a bit
    rate and padding of its own, as a VBR stream at 44.1 kHz is."""
    frames = []
    for _ in range(rng.randint(30, 90)):
        index = rng.randint(1, len(BIT_RATES))
        padded = rng.random() < 0.5
        length = 144000 * BIT_RATES[index - 1] // 44100 + padded
        header = bytes([0xFF, 0xFB, (index << 4) | (padded << 1), 0x64])
        frames.append(header + rng.randbytes(length - 4).replace(b"\xff", b"\xfe"))
    return b"".join(frames)


def distinct(folder, count, exact=0, retagged=0):
    rng = random.Random(27)
    originals = count - exact - retagged
    made = []
    for i in range(count):
        where = os.path.join(folder, f"{i // 100:02d}")
        if i % 100 == 0:
            os.makedirs(where)
        path = os.path.join(where, f"track {i:06d}.mp3")
        if i < originals:
            body = (frame("TIT2", f"Song {i:06d}") + frame("TPE1", f"Artist {i % 97}") +
                    frame("TCON", "Rock"))
            data = tagged(body, distinct_audio(rng))
            made.append(data)
        else:
            source = made[rng.randrange(len(made))]
            if i < originals + exact:
                data = source
            else:
                # Retagged: a new tag of another size before the same frames, an ID3v1 tag after.
                size = (source[6] << 21) | (source[7] << 14) | (source[8] << 7) | source[9]
                body = (frame("TIT2", f"Retagged song {i}") + frame("TPE1", "Someone else") +
                        bytes(rng.randint(0, 2048)))
                data = (tagged(body, source[10 + size:]) + b"TAG" +
                        f"Retagged {i}".encode().ljust(125, b"\0"))
        with open(path, "wb") as f:
            f.write(data)


def main():
    if sys.argv[1] == "--distinct":
        extra = [int(a) for a in sys.argv[4:6]]
        distinct(sys.argv[2], int(sys.argv[3]), *extra)
    elif sys.argv[1] == "--nested":
        nested(sys.argv[2], int(sys.argv[3]))
    elif sys.argv[1] == "--albums":
        albums(sys.argv[2], int(sys.argv[3]))
    else:
        flat(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]) if len(sys.argv) > 3 else 0)


main()
