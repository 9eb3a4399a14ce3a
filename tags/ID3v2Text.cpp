/*
 * Turns the raw bytes of tag frames into UTF-8 text and derives track numbers, years and genres
 * from text already decoded. A frame's first byte picks the decoder: both functions that take raw
 * frames end in DecodeText, which sends encodings 1 and 2 to the UTF-16 path and trims the rest
 * before converting. Nothing is kept between calls.
 */
#include "tags/ID3v2Text.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/TextCodec.h"
#include "tags/ID3v1.h"

namespace brimsel {

namespace {

// ID3v2 text encodings: 0 ISO-8859-1 (8-bit, the default of every branch below), 1 UTF-16 with
// byte-order mark, 2 UTF-16BE, 3 UTF-8.
constexpr std::uint8_t Utf16Bom = 1;
constexpr std::uint8_t Utf16BE = 2;
constexpr std::uint8_t Utf8 = 3;

constexpr char16_t ByteOrderMark = 0xFEFF;

// The ID3v2.3 genre references that are not numbers.
struct NamedReference {
  std::string_view code;
  std::string_view name;
};
constexpr std::array<NamedReference, 2> NamedReferences = {{{"RX", "Remix"}, {"CR", "Cover"}}};

bool IsUtf16(std::uint8_t encoding) {
  return encoding == Utf16Bom || encoding == Utf16BE;
}

std::string_view AsChars(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// UTF-16 text: the code order comes from a leading mark (encoding 1) or is big-endian
// (encoding 2); a zero code ends the text; U+FEFF codes are marks and are dropped.
std::string DecodeUtf16(std::uint8_t encoding, std::span<const std::uint8_t> bytes, bool cut) {
  // An odd last byte is left out, which keeps the read of bytes[2 * i + 1] inside the span.
  const std::size_t count = bytes.size() / 2;
  bool bigEndian = encoding == Utf16BE;
  if (encoding == Utf16Bom && count > 0) {
    bigEndian = bytes[0] == 0xFE && bytes[1] == 0xFF;  // FF FE and no mark read low byte first
  }
  std::vector<char16_t> units;
  units.reserve(count);
  bool ended = false;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t first = bytes[2 * i];
    const std::uint8_t second = bytes[2 * i + 1];
    const auto unit =
        static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    if (unit == 0) {
      // A text that ended at a zero code is complete, so a cut further on cannot have split its
      // last character.
      ended = true;
      break;
    }
    // A leading mark needs no skipping of its own: read in the order it announces, it is always
    // FEFF, as FF FE read low byte first shows.
    if (unit == ByteOrderMark) continue;
    units.push_back(unit);
  }
  // A surrogate pair split by the end of the kept bytes loses only its character.
  if (cut && !ended && !units.empty() && units.back() >= 0xD800 && units.back() <= 0xDBFF) {
    units.pop_back();
  }
  return std::string(TTextCodec::TrimControls(TTextCodec::Utf16ToUtf8(units)));
}

std::string DecodeText(std::uint8_t encoding, std::span<const std::uint8_t> bytes, bool cut) {
  if (IsUtf16(encoding)) return DecodeUtf16(encoding, bytes, cut);
  // Bytes can be trimmed before decoding here because UTF-8 never uses 0x00-0x20 inside a longer
  // character. In UTF-16 the same step could strip the zero half of a letter.
  const std::string_view text = TTextCodec::TrimControls(AsChars(bytes));
  if (encoding == Utf8) return TTextCodec::DecodeUtf8(text, cut);
  return TTextCodec::DecodeEightBit(text, cut);
}

bool AllDigits(std::string_view text) {
  // Without this, the empty reference in "()" would count as number 0 and name the first genre.
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The name a genre reference stands for: a number 0-147 in the ID3v1 list, "RX", "CR".
std::string NameOfReference(std::string_view reference) {
  if (AllDigits(reference)) {
    std::size_t number = 0;
    for (const char c : reference) {
      number = number * 10 + static_cast<std::size_t>(c - '0');
      // Tested after each digit, so a long run of digits stops before the number can overflow;
      // "017" still gives entry 17.
      if (number >= GenreNames.size()) return {};
    }
    return std::string(GenreNames[number]);
  }
  for (const auto& named : NamedReferences) {
    if (reference == named.code) return std::string(named.name);
  }
  return {};
}

// Free text wins over references: "(4)Dub" gives "Dub", while "(4)(RX)" has no text left and gives
// the name of entry 4. "((Live)" stops the loop at once and loses one bracket, giving "(Live)"; an
// unclosed "(Live" is kept as it is.
std::string CleanGenreValue(std::string_view value) {
  if (AllDigits(value)) return NameOfReference(value);
  if (value.empty() || value[0] != '(') return std::string(value);
  std::size_t position = 0;
  bool referenced = false;
  std::string_view first;
  while (position < value.size() && value[position] == '(') {
    if (position + 1 < value.size() && value[position + 1] == '(') break;  // "((" is a "("
    const std::size_t close = value.find(')', position + 1);
    if (close == std::string_view::npos) break;
    if (!referenced) first = value.substr(position + 1, close - position - 1);
    referenced = true;
    position = close + 1;
  }
  std::string_view rest = TTextCodec::TrimControls(value.substr(position));
  if (rest.starts_with("((")) rest.remove_prefix(1);
  if (!rest.empty()) return std::string(rest);
  return referenced ? NameOfReference(first) : std::string();
}

}  // namespace

std::string TID3v2Text::DecodeFrameText(std::span<const std::uint8_t> data, bool cut) {
  if (data.empty()) return {};
  return DecodeText(data[0], data.subspan(1), cut);
}

std::string TID3v2Text::TextAfterDescription(std::span<const std::uint8_t> data, bool withLanguage,
                                             bool cut) {
  if (data.empty()) return {};
  const std::uint8_t encoding = data[0];
  // Skips the encoding byte and, if present, the language; a frame shorter than that leaves an
  // empty rest.
  std::span<const std::uint8_t> rest =
      data.subspan(std::min<std::size_t>(data.size(), withLanguage ? 4 : 1));
  if (IsUtf16(encoding)) {
    for (std::size_t i = 0; i + 1 < rest.size(); i += 2) {
      // Only whole code units are compared: in 41 00 00 01, low byte first, the two middle zeros
      // belong to different characters and end nothing.
      if (rest[i] == 0 && rest[i + 1] == 0) {
        rest = rest.subspan(i + 2);
        break;
      }
    }
  } else {
    for (std::size_t i = 0; i < rest.size(); ++i) {
      if (rest[i] == 0) {
        rest = rest.subspan(i + 1);
        break;
      }
    }
  }
  // With encoding 1 the byte order comes from the mark at the start of this rest, not from the
  // description's. If no terminator was found, everything after the header is decoded as the text.
  return DecodeText(encoding, rest, cut);
}

bool TID3v2Text::StrictToInt(std::string_view text, std::int32_t& value) {
  value = 0;
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  unsigned base = 10;
  // Deliberate: the design's number conversion takes a leading "$" as hexadecimal ("$0A" is 10).
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= text.size()) return false;
  // Decimal numbers must fit the signed range; hexadecimal ones may use all 32 bits.
  const std::uint64_t limit = base == 16 ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
  std::uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    unsigned digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return false;
    }
    magnitude = magnitude * base + digit;
    // Checking at every digit keeps the magnitude within 32 bits, so the next multiplication
    // cannot overflow 64.
    if (magnitude > limit) return false;
  }
  // Negating in unsigned arithmetic also covers -2147483648, whose magnitude has no positive
  // signed counterpart; "$FFFFFFFF" comes out as -1.
  const auto bits = static_cast<std::uint32_t>(negative ? 0u - magnitude : magnitude);
  value = static_cast<std::int32_t>(bits);
  return true;
}

std::uint16_t TID3v2Text::ParseTrack(std::string_view text) {
  const std::size_t slash = text.find('/');
  if (slash != std::string_view::npos) text = text.substr(0, slash);
  std::int32_t number = 0;
  // "7/12" gives 7, but "7 /12" gives 0, because the blank left after the digit is a stray
  // character.
  if (!StrictToInt(text, number)) return 0;
  return static_cast<std::uint16_t>(static_cast<std::uint32_t>(number) & 0xFFFFu);
}

std::string TID3v2Text::PickYear(std::string year, std::string_view date) {
  if (!year.empty()) return year;
  // The first 4 characters: count UTF-8 lead bytes, not continuation bytes.
  std::size_t characters = 0;
  std::size_t end = 0;
  for (; end < date.size(); ++end) {
    if ((static_cast<unsigned char>(date[end]) & 0xC0) != 0x80) {
      // Stopping only at the fifth lead byte keeps the continuation bytes of the fourth character;
      // a shorter date is taken whole.
      if (characters == 4) break;
      ++characters;
    }
  }
  return std::string(date.substr(0, end));
}

std::string TID3v2Text::CleanGenre(std::string_view text) {
  const std::size_t nul = text.find('\0');
  if (nul == std::string_view::npos) return CleanGenreValue(text);
  return CleanGenreValue(text.substr(0, nul)) + std::string(text.substr(nul));
}

}  // namespace brimsel
