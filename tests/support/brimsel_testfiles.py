"""Test files for every Python test and for the fuzz seeds: ID3v1 and ID3v2 tags and MPEG audio
frames, built byte by byte from the public formats (one writer instead of one per script)."""

import struct

# ---- ID3v1: the 128-byte block at the end of a file


def id3v1(title, artist, album=b"", year=b"", comment=b"", genre=0, track=None):
    """An ID3v1 block from byte strings; with `track`, ID3v1.1 (28-byte comment, 0, track)."""
    def field(value, width):
        return value[:width].ljust(width, b"\0")
    body = b"TAG" + field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4)
    if track is None:
        body += field(comment, 30)
    else:
        body += field(comment, 28) + b"\0" + bytes([track])
    return body + bytes([genre])


# ---- ID3v2: header, frames, flags


def synchsafe(n):
    """A 28-bit number in four bytes of seven bits."""
    return bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])


def frame(version, fid, content, flags=b"\0\0", plain_size=False):
    """One frame of an ID3v2.`version` tag (2, 3 or 4); `fid` and `content` are bytes.
    ID3v2.4 sizes are synchsafe unless `plain_size`."""
    if version == 2:
        return fid[:3] + struct.pack(">I", len(content))[1:] + content
    size = struct.pack(">I", len(content)) if version == 3 or plain_size else synchsafe(len(content))
    return fid + size + flags + content


def tag(version, frames, flags=0, padding=0, footer=False):
    """An ID3v2 tag: header, the frames, `padding` zero bytes and, with `footer`, a footer."""
    body = b"".join(frames) + b"\0" * padding
    head = b"ID3" + bytes([version, 0, flags]) + synchsafe(len(body))
    tail = (b"3DI" + bytes([version, 0, flags]) + synchsafe(len(body))) if footer else b""
    return head + body + tail


def text(encoding, value, eight_bit="cp1252"):
    """A text frame's content: the encoding byte, then `value` in that encoding (0: the 8-bit
    code `eight_bit`, 1: UTF-16 with BOM, 2: UTF-16BE, 3: UTF-8)."""
    if encoding == 0:
        return b"\0" + value.encode(eight_bit)
    if encoding == 1:
        return b"\1" + value.encode("utf-16")
    if encoding == 2:
        return b"\2" + value.encode("utf-16-be")
    return b"\3" + value.encode("utf-8")


def latin1_tag(values):
    """An ID3v2.3 tag of text frames (id -> text, both str), each in ISO-8859-1."""
    return tag(3, [frame(3, fid.encode("ascii"), text(0, value, "latin-1"))
                   for fid, value in values.items()])


def wav(samples, rate=44100):
    """A 16-bit stereo PCM WAV file of `samples` (each value on both channels), for encoders."""
    data = b"".join(struct.pack("<hh", v, v) for v in samples)
    return (b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 2, rate, rate * 4, 4, 16) + b"data" +
            struct.pack("<I", len(data)) + data)


def unsynchronise(data):
    """ID3v2 unsynchronisation: a 00 after every FF that a frame sync or a 00 follows."""
    out = bytearray()
    for i, b in enumerate(data):
        out.append(b)
        if b == 0xFF and (i + 1 == len(data) or data[i + 1] >= 0xE0 or data[i + 1] == 0):
            out.append(0)
    return bytes(out)


# ---- MPEG audio: a frame header and zero side information

# One MPEG-1 Layer III frame: 128 kbit/s, 44100 Hz, joint stereo, no padding: 417 bytes.
MP3_FRAME = b"\xff\xfb\x90\x64" + bytes(413)
