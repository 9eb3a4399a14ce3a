#include "platform/TextCodec.h"

#include <algorithm>
#include <array>

#include "platform/UnicodeText.h"

namespace brimsel {

namespace {

constexpr char32_t Replacement = 0xFFFD;

// Windows-1252 code points of the bytes 0x80-0x9F; 0xFFFD marks the five undefined bytes.
constexpr std::array<char32_t, 32> Windows1252High = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80-0x87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,  // 0x88-0x8F
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90-0x97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,  // 0x98-0x9F
};

// The shape of a UTF-8 sequence by its lead byte (RFC 3629 table of well-formed byte
// sequences): its length and the allowed range of its second byte; length 0 for a byte that
// cannot lead.
struct LeadShape {
  std::size_t length;
  unsigned char low;
  unsigned char high;
};

LeadShape ShapeOf(unsigned char b0) {
  if (b0 < 0x80) return {1, 0, 0};
  if (b0 >= 0xC2 && b0 <= 0xDF) return {2, 0x80, 0xBF};
  if (b0 == 0xE0) return {3, 0xA0, 0xBF};  // no overlong forms
  if (b0 == 0xED) return {3, 0x80, 0x9F};  // no surrogates
  if (b0 >= 0xE1 && b0 <= 0xEF) return {3, 0x80, 0xBF};
  if (b0 == 0xF0) return {4, 0x90, 0xBF};  // no overlong forms
  if (b0 == 0xF4) return {4, 0x80, 0x8F};  // nothing above U+10FFFF
  if (b0 >= 0xF1 && b0 <= 0xF3) return {4, 0x80, 0xBF};
  return {0, 0, 0};
}

// How many bytes at the start of `bytes` begin a well-formed sequence (at least 1 when not
// empty), and whether that sequence is complete.
std::size_t Utf8Prefix(std::string_view bytes, bool& complete) {
  complete = false;
  if (bytes.empty()) return 0;
  const LeadShape shape = ShapeOf(static_cast<unsigned char>(bytes[0]));
  if (shape.length == 0) return 1;
  std::size_t count = 1;
  while (count < shape.length && count < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[count]);
    const unsigned char low = count == 1 ? shape.low : 0x80;
    const unsigned char high = count == 1 ? shape.high : 0xBF;
    if (b < low || b > high) break;
    ++count;
  }
  complete = count == shape.length;
  return count;
}

// The length of the well-formed UTF-8 sequence at the start of `bytes`, or 0 when it is
// malformed or cut short.
std::size_t Utf8SequenceLength(std::string_view bytes) {
  bool complete = false;
  const std::size_t count = Utf8Prefix(bytes, complete);
  return complete ? count : 0;
}

// The code point at the start of `bytes` and its length; a malformed byte stands for itself
// (above the range of code points, so it equals only itself).
char32_t NextCode(std::string_view bytes, std::size_t& length) {
  length = Utf8SequenceLength(bytes);
  const auto b0 = static_cast<unsigned char>(bytes[0]);
  if (length == 0) {
    length = 1;
    return 0x110000 + b0;
  }
  if (length == 1) return b0;
  char32_t code = b0 & (0xFF >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) {
    code = (code << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3Fu);
  }
  return code;
}

}  // namespace

bool TTextCodec::EqualIgnoringCase(std::string_view a, std::string_view b) {
  while (!a.empty() && !b.empty()) {
    std::size_t lengthA = 0;
    std::size_t lengthB = 0;
    if (TUnicodeText::FoldCase(NextCode(a, lengthA)) !=
        TUnicodeText::FoldCase(NextCode(b, lengthB))) {
      return false;
    }
    a.remove_prefix(lengthA);
    b.remove_prefix(lengthB);
  }
  return a.empty() && b.empty();
}

bool TTextCodec::EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

bool TTextCodec::Utf8ToWindows1252(std::string_view text, std::string& bytes) {
  bytes.clear();
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      bytes.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    // The code point of a two- or three-byte sequence: Windows-1252 holds nothing beyond U+FFFF.
    const std::size_t length = lead >= 0xE0 ? 3 : 2;
    if (lead < 0xC2 || lead >= 0xF0 || i + length > text.size()) return false;
    char32_t code = lead & (length == 3 ? 0x0FU : 0x1FU);
    for (std::size_t k = 1; k < length; ++k) {
      const auto trail = static_cast<unsigned char>(text[i + k]);
      if ((trail & 0xC0U) != 0x80U) return false;
      code = (code << 6) | (trail & 0x3FU);
    }
    i += length;
    if (code >= 0xA0 && code <= 0xFF) {
      bytes.push_back(static_cast<char>(code));  // where Windows-1252 equals ISO 8859-1
      continue;
    }
    const auto found = std::find(Windows1252High.begin(), Windows1252High.end(), code);
    if (code == Replacement || found == Windows1252High.end()) return false;
    bytes.push_back(static_cast<char>(0x80 + (found - Windows1252High.begin())));
  }
  return true;
}

void TTextCodec::AppendUtf8(std::string& out, char32_t code) {
  if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) code = Replacement;
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

bool TTextCodec::IsValidUtf8(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t length = Utf8SequenceLength(bytes);
    if (length == 0) return false;
    bytes.remove_prefix(length);
  }
  return true;
}

std::size_t TTextCodec::IncompleteUtf8Tail(std::string_view bytes) {
  // A sequence is at most 4 bytes long, so its lead byte is among the last 3 when it is cut.
  for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const auto b = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if (b >= 0x80 && b <= 0xBF) continue;  // a continuation byte: look further back
    std::size_t needed = 0;
    if (b >= 0xC2 && b <= 0xDF) needed = 2;
    if (b >= 0xE0 && b <= 0xEF) needed = 3;
    if (b >= 0xF0 && b <= 0xF4) needed = 4;
    return needed > back ? back : 0;
  }
  return 0;
}

std::string TTextCodec::Windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x80 && b <= 0x9F) {
      AppendUtf8(out, Windows1252High[b - 0x80u]);
    } else {
      AppendUtf8(out, b);  // the rest of Windows-1252 equals ISO 8859-1
    }
  }
  return out;
}

std::string TTextCodec::DecodeEightBit(std::string_view bytes) {
  bool high = false;
  for (const char c : bytes) high = high || static_cast<unsigned char>(c) >= 0x80;
  if (high && IsValidUtf8(bytes)) return std::string(bytes);
  return Windows1252ToUtf8(bytes);
}

std::string TTextCodec::DecodeEightBit(std::string_view bytes, bool cut) {
  const std::size_t tail = cut ? IncompleteUtf8Tail(bytes) : 0;
  if (tail == 0) return DecodeEightBit(bytes);
  const std::string_view kept = bytes.substr(0, bytes.size() - tail);
  bool high = tail >= 2;
  for (const char c : kept) high = high || static_cast<unsigned char>(c) >= 0x80;
  if (high && IsValidUtf8(kept)) return std::string(kept);
  return Windows1252ToUtf8(bytes);
}

std::string TTextCodec::DecodeUtf8(std::string_view bytes, bool cut) {
  if (cut) bytes.remove_suffix(IncompleteUtf8Tail(bytes));
  return SanitizeUtf8(bytes);
}

std::string TTextCodec::SanitizeUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    bool complete = false;
    const std::size_t length = Utf8Prefix(bytes, complete);
    if (!complete) {
      // One U+FFFD for each maximal part of a sequence that cannot be completed.
      AppendUtf8(out, Replacement);
      bytes.remove_prefix(length);
      continue;
    }
    out.append(bytes.substr(0, length));
    bytes.remove_prefix(length);
  }
  return out;
}

std::string TTextCodec::Utf16ToUtf8(std::span<const char16_t> units) {
  std::string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      const char32_t code =
          0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (units[i + 1] - 0xDC00u);
      AppendUtf8(out, code);
      ++i;
    } else {
      AppendUtf8(out, unit);  // a lone surrogate is turned into U+FFFD here
    }
  }
  return out;
}

std::string_view TTextCodec::TrimControls(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.remove_suffix(1);
  return text;
}

}  // namespace brimsel
