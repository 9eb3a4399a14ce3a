/*
 * Turns plain option structs into the raw bytes of ID3v1 blocks and ID3v2 tags. An ID3v2 tag is
 * built from the inside out: text is encoded into frame content, BuildFrame() puts a header before
 * it, and BuildID3v2() gathers the frames and writes the tag header last, because its size and
 * flags depend on the finished body. The functions share no state.
 */
#include "tests/support/ID3Writer.h"

#include <algorithm>

namespace brimsel::test {

namespace {

void Append(Bytes& out, std::span<const std::uint8_t> bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// Cuts text at width and leaves the bytes after a shorter text untouched, so the caller's fill
// shows through. The block must already reach offset + width.
void PutField(Bytes& block, std::size_t offset, std::size_t width, std::string_view text) {
  const std::size_t count = std::min(width, text.size());
  for (std::size_t i = 0; i < count; ++i) block[offset + i] = static_cast<std::uint8_t>(text[i]);
}

// Decodes UTF-8 to code points; a malformed byte stands for itself (as Latin-1).
std::vector<char32_t> CodePoints(std::string_view text) {
  std::vector<char32_t> codes;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    // Length 0 is a continuation byte (0x80 to 0xBF) where a lead byte is due; the second test
    // stops a sequence cut off by the end of the text from being read past it.
    if (length == 0 || i + length > text.size()) {
      codes.push_back(b);
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead byte. For C3 A9 it is 0x1F, so C3 gives 3 and
    // the loop makes (3 << 6) | 0x29 = 0xE9.
    char32_t code = length == 1 ? b : b & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
      code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    }
    codes.push_back(code);
    i += length;
  }
  return codes;
}

}  // namespace

// EncodedText without its encoding byte.
static Bytes TextBytes(std::uint8_t encoding, std::string_view text) {
  Bytes out = EncodedText(encoding, text);
  out.erase(out.begin());
  return out;
}

Bytes Join(std::initializer_list<std::span<const std::uint8_t>> parts) {
  Bytes out;
  for (const auto& part : parts) Append(out, part);
  return out;
}

Bytes BytesOf(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

Bytes BuildID3v1(const ID3v1Fields& fields) {
  Bytes block(128, fields.fill);
  // Clears the fill from the marker field, so a short or empty marker is followed by zeros
  // whatever fill is.
  block[0] = block[1] = block[2] = 0;
  PutField(block, 0, 3, fields.marker);
  PutField(block, 3, 30, fields.title);
  PutField(block, 33, 30, fields.artist);
  PutField(block, 63, 30, fields.album);
  PutField(block, 93, 4, fields.year);
  if (fields.track) {
    PutField(block, 97, 28, fields.comment);
    block[125] = 0;
    block[126] = *fields.track;
  } else {
    PutField(block, 97, 30, fields.comment);
  }
  block[127] = fields.genre;
  return block;
}

Bytes Utf16(std::string_view text, bool bigEndian, bool withMark) {
  Bytes out;
  const auto put = [&out, bigEndian](char32_t unit) {
    const auto high = static_cast<std::uint8_t>((unit >> 8) & 0xFF);
    const auto low = static_cast<std::uint8_t>(unit & 0xFF);
    out.push_back(bigEndian ? high : low);
    out.push_back(bigEndian ? low : high);
  };
  if (withMark) put(0xFEFF);
  for (const char32_t code : CodePoints(text)) {
    if (code >= 0x10000) {
      // U+1F3B5 less 0x10000 is 0xF3B5: the top ten bits, 0x3C, give D83C and the low ten, 0x3B5,
      // give DFB5.
      put(0xD800 + ((code - 0x10000) >> 10));
      put(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      put(code);
    }
  }
  return out;
}

Bytes EncodedText(std::uint8_t encoding, std::string_view text) {
  Bytes out{encoding};
  if (encoding == 1) {
    Append(out, Utf16(text, false, true));
  } else if (encoding == 2) {
    Append(out, Utf16(text, true, false));
  } else {
    Append(out, BytesOf(text));
  }
  return out;
}

Bytes Terminator(std::uint8_t encoding) {
  return (encoding == 1 || encoding == 2) ? Bytes{0, 0} : Bytes{0};
}

Bytes CommContent(std::uint8_t encoding, std::string_view language, std::string_view description,
                  std::string_view text) {
  Bytes out{encoding};
  Bytes lang = BytesOf(language);
  // A short code is padded with spaces ("en" becomes "en "), a longer one cut, so the description
  // starts at byte 4.
  lang.resize(3, ' ');
  Append(out, lang);
  Append(out, TextBytes(encoding, description));
  Append(out, Terminator(encoding));
  Append(out, TextBytes(encoding, text));
  return out;
}

Bytes WxxxContent(std::uint8_t encoding, std::string_view description, std::string_view link) {
  Bytes out{encoding};
  Append(out, TextBytes(encoding, description));
  Append(out, Terminator(encoding));
  Append(out, BytesOf(link));
  return out;
}

ID3v2Frame TextFrame(std::string_view id, std::uint8_t encoding, std::string_view text) {
  return RawFrame(id, EncodedText(encoding, text));
}

ID3v2Frame RawFrame(std::string_view id, Bytes content) {
  ID3v2Frame frame;
  frame.id = std::string(id);
  frame.content = std::move(content);
  return frame;
}

std::array<std::uint8_t, 4> SynchsafeBytes(std::uint32_t value) {
  return {static_cast<std::uint8_t>((value >> 21) & 0x7F),
          static_cast<std::uint8_t>((value >> 14) & 0x7F),
          static_cast<std::uint8_t>((value >> 7) & 0x7F), static_cast<std::uint8_t>(value & 0x7F)};
}

std::array<std::uint8_t, 4> BigEndianBytes(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
          static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

Bytes Unsynchronise(std::span<const std::uint8_t> bytes) {
  Bytes out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out.push_back(bytes[i]);
    if (bytes[i] != 0xFF) continue;
    // Looks at the source bytes, not at the output, so an inserted 00 is never escaped again. The
    // end test comes first to keep bytes[i + 1] in range.
    if (i + 1 == bytes.size() || bytes[i + 1] >= 0xE0 || bytes[i + 1] == 0x00) out.push_back(0);
  }
  return out;
}

Bytes BuildFrame(const ID3v2Frame& frame, std::uint8_t version) {
  Bytes content;
  std::uint8_t format = frame.formatFlags;
  if (version == 4 && frame.dataLengthIndicator) {
    // Holds the length before unsynchronisation, while the frame size below counts these four
    // bytes and the inserted zeros. Content FF FE with both options gives the length 2, then FF 00
    // FE, and a frame size of 7.
    Append(content, SynchsafeBytes(static_cast<std::uint32_t>(frame.content.size())));
    format |= 0x01;
  }
  if (version == 4 && frame.unsynchronise) {
    Append(content, Unsynchronise(frame.content));
    format |= 0x02;
  } else {
    Append(content, frame.content);
  }
  const auto size = frame.sizeOverride.value_or(static_cast<std::uint32_t>(content.size()));
  Bytes out = BytesOf(frame.id);
  if (version == 2) {
    const auto bytes = BigEndianBytes(size);
    // Drops the top byte to leave a 24-bit size; version 2 frames get no flag bytes either.
    Append(out, std::span(bytes).subspan(1));
  } else {
    Append(out, version == 4 && !frame.plainSize ? SynchsafeBytes(size) : BigEndianBytes(size));
    out.push_back(frame.statusFlags);
    out.push_back(format);
  }
  Append(out, content);
  return out;
}

Bytes BuildID3v2(const ID3v2Tag& tag) {
  std::uint8_t flags = tag.flags;
  Bytes body = tag.extendedHeader;
  if (!tag.extendedHeader.empty()) flags |= 0x40;
  for (const auto& frame : tag.frames) Append(body, BuildFrame(frame, tag.version));
  // Padding must be in place before unsynchronisation: an FF ending the last frame is then
  // followed by 00 and gets its extra zero.
  body.resize(body.size() + tag.padding, 0);
  if (tag.unsynchronise) {
    body = Unsynchronise(body);
    flags |= 0x80;
  }
  if (tag.footer) flags |= 0x10;
  // Taken after unsynchronisation, so inserted zeros count, but the ten bytes each of header and
  // footer do not. The footer repeats this size and the same flags, which is why all flag bits are
  // set above.
  const auto size = tag.rawSizeBytes.value_or(
      SynchsafeBytes(tag.sizeOverride.value_or(static_cast<std::uint32_t>(body.size()))));
  Bytes header{'I', 'D', '3', tag.version, tag.revision, flags};
  Append(header, size);
  Bytes out = Join({header, body});
  if (tag.footer) {
    Bytes footer{'3', 'D', 'I', tag.version, tag.revision, flags};
    Append(footer, size);
    Append(out, footer);
  }
  return out;
}

Bytes ExtendedHeaderV3() {
  return {0, 0, 0, 6, 0, 0, 0, 0, 0, 0};
}

Bytes ExtendedHeaderV4() {
  return {0, 0, 0, 6, 1, 0};
}

}  // namespace brimsel::test
