#pragma once

// Builders of ID3 tag bytes for tests. Every function returns a byte vector; a test joins the
// pieces it needs (tag, audio, ID3v1 block) with Join() and writes them with TTempDir::Write.
//
//   using namespace brimsel::test;
//   ID3v2Tag tag;                                            // version 3 by default
//   tag.frames.push_back(TextFrame("TIT2", 0, "Song"));
//   tag.frames.push_back(TextFrame("TPE1", 1, "Art\u00efst"));  // UTF-16 with FF FE
//   tag.padding = 100;
//   ID3v1Fields v1;
//   v1.title = "Song";
//   v1.track = 3;
//   dir.Write("a.mp3", Join({BuildID3v2(tag), audio, BuildID3v1(v1)}));
//
// Set the members of the option structs by name: designated initialisers that leave members
// out trip -Wmissing-field-initializers, which is an error in this build.
//
// Nothing here checks that the result is a valid tag: sizes, flags and bytes can be set to
// anything, so broken tags are as easy to make as good ones.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brimsel::test {

using Bytes = std::vector<std::uint8_t>;

// Concatenates byte vectors.
Bytes Join(std::initializer_list<std::span<const std::uint8_t>> parts);
// The bytes of a string, as they stand.
Bytes BytesOf(std::string_view text);

// ---- ID3v1 -------------------------------------------------------------------------------

// The fields of a 128-byte ID3v1 block. Texts are copied byte for byte (any bytes, cut at the
// field width) and the rest of each field is filled with `fill`. With a track the block is
// ID3v1.1: byte 125 is 0x00 and byte 126 the track, and the comment has 28 bytes.
// For anything unusual, edit the returned block (e.g. block[125] = 0x20).
struct ID3v1Fields {
  std::string marker = "TAG";  // 3 bytes
  std::string title;           // 30 bytes
  std::string artist;          // 30 bytes
  std::string album;           // 30 bytes
  std::string year;            // 4 bytes
  std::string comment;         // 30 bytes, 28 with a track
  std::optional<std::uint8_t> track;
  std::uint8_t genre = 255;
  std::uint8_t fill = 0x00;
};
Bytes BuildID3v1(const ID3v1Fields& fields);

// ---- ID3v2 frame content -----------------------------------------------------------------

// Text in an ID3v2 encoding from UTF-8 `text`, encoding byte first, no terminator:
//   0 and 3: the bytes of `text` as they stand (pass Latin-1 bytes for a true encoding 0);
//   1: FF FE then UTF-16 little-endian;   2: UTF-16 big-endian without a mark.
Bytes EncodedText(std::uint8_t encoding, std::string_view text);
// UTF-16 code units of UTF-8 `text` (surrogate pairs for code points above U+FFFF), with an
// optional leading mark, in either byte order. No encoding byte.
Bytes Utf16(std::string_view text, bool bigEndian, bool withMark);
// The terminator of a text in `encoding`: two zero bytes for UTF-16, else one.
Bytes Terminator(std::uint8_t encoding);
// COMM content: encoding, 3-byte language, description, terminator, text (texts as in
// EncodedText; with encoding 1 both description and text carry their own FF FE mark).
Bytes CommContent(std::uint8_t encoding, std::string_view language, std::string_view description,
                  std::string_view text);
// WXXX content: encoding, description, terminator, then the link in 8-bit bytes.
Bytes WxxxContent(std::uint8_t encoding, std::string_view description, std::string_view link);

// ---- ID3v2 frames and tags ---------------------------------------------------------------

struct ID3v2Frame {
  std::string id;  // 3 characters for version 2, 4 for versions 3 and 4 (written as given)
  Bytes content;   // everything after the frame header
  // The two flag bytes of a version 3/4 frame header, written as given. The options below add
  // their own bits.
  std::uint8_t statusFlags = 0;
  std::uint8_t formatFlags = 0;
  // Version 4 only: put a 4-byte synchsafe data length before the content (sets 0x01).
  bool dataLengthIndicator = false;
  // Version 4 only: unsynchronise this frame's content (sets 0x02).
  bool unsynchronise = false;
  // Version 4: write the size as a plain 32-bit number instead of a synchsafe one.
  bool plainSize = false;
  // Writes this value in the size field instead of the true size (with the coding of the
  // version: 24-bit in version 2, 32-bit in 3, synchsafe in 4 unless plainSize).
  std::optional<std::uint32_t> sizeOverride;
};

// A text frame: content EncodedText(encoding, text).
ID3v2Frame TextFrame(std::string_view id, std::uint8_t encoding, std::string_view text);
// A frame with any content.
ID3v2Frame RawFrame(std::string_view id, Bytes content);

struct ID3v2Tag {
  std::uint8_t version = 3;  // major version byte, any value
  std::uint8_t revision = 0;
  std::uint8_t flags = 0;  // header flags as written; the options below add their bits
  std::vector<ID3v2Frame> frames;
  std::size_t padding = 0;     // zero bytes after the frames, inside the declared size
  Bytes extendedHeader;        // written after the header as given; non-empty sets 0x40
  bool unsynchronise = false;  // unsynchronise everything after the header (sets 0x80)
  bool footer = false;         // a 10-byte "3DI" footer after the padding (sets 0x10)
  // Written in the header's size field instead of the true size. The value is encoded
  // synchsafe unless `rawSizeBytes` is given, which is written as it stands.
  std::optional<std::uint32_t> sizeOverride;
  std::optional<std::array<std::uint8_t, 4>> rawSizeBytes;
};

// The bytes of one frame (header and content) for a tag of major `version`.
Bytes BuildFrame(const ID3v2Frame& frame, std::uint8_t version);
// The whole tag: header, extended header, frames, padding, footer.
Bytes BuildID3v2(const ID3v2Tag& tag);

// ID3v2.3 extended header: 4-byte size (6, without itself), 2 flag bytes, 4-byte padding size.
Bytes ExtendedHeaderV3();
// ID3v2.4 extended header: synchsafe size 6 (itself included), 1 flag-byte count, 0 flags.
Bytes ExtendedHeaderV4();

// Number helpers.
std::array<std::uint8_t, 4> SynchsafeBytes(std::uint32_t value);  // 7 bits per byte
std::array<std::uint8_t, 4> BigEndianBytes(std::uint32_t value);
// Unsynchronisation: a 00 after every FF that is followed by 111xxxxx or 00, or that ends the
// data.
Bytes Unsynchronise(std::span<const std::uint8_t> bytes);

}  // namespace brimsel::test
