"""Writes N tagged MPEG files "track NNNNNN.mp3" for the benchmarks.

Each has an ID3v2.3 tag (title, artist, genre) and MPEG-1 Layer III frames at 128 kbit/s (417
bytes each) up to about SIZE bytes (at least nine frames: the stream check's tail window).

    make_files.py FOLDER N [SIZE]
"""
import os
import struct
import sys

FRAME = b"\xff\xfb\x90\x64" + bytes(413)


def frame(frame_id, text):
    content = b"\x00" + text.encode("latin-1")
    return frame_id.encode() + struct.pack(">I", len(content)) + b"\x00\x00" + content


def main():
    folder, count = sys.argv[1], int(sys.argv[2])
    size = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    frames = FRAME * max(9, size // len(FRAME))
    os.makedirs(folder)
    for i in range(count):
        body = frame("TIT2", f"Song {i:06d}") + frame("TPE1", f"Artist {i % 97}") + frame("TCON", "Rock")
        n = len(body)
        header = b"ID3\x03\x00\x00" + bytes([(n >> 21) & 127, (n >> 14) & 127, (n >> 7) & 127, n & 127])
        with open(os.path.join(folder, f"track {i:06d}.mp3"), "wb") as f:
            f.write(header + body + frames)


main()
