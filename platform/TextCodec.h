#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace brimsel {

// Conversions of tag text to UTF-8, the one text type of the system.
class TTextCodec {
 public:
  // 8-bit tag text (ID3v1 fields, ID3v2 text in encoding 0), already trimmed by the reader:
  // valid UTF-8 holding a byte of 0x80 or more is kept as UTF-8 (many Linux taggers write it
  // there); anything else is Windows-1252 byte by byte, its five undefined bytes giving U+FFFD.
  static std::string DecodeEightBit(std::string_view bytes);
  // The same for 8-bit text cut off by the end of its field (`cut`): when the text is valid
  // UTF-8 except for a character the cut split at its end, it is read as UTF-8 without that
  // character, provided it holds a multi-byte character or the split one kept two bytes or
  // more (a lone Windows-1252 letter like "é" at the end stays Windows-1252).
  static std::string DecodeEightBit(std::string_view bytes, bool cut);
  // Text declared as UTF-8 whose end may be cut (`cut`): a character the cut split is dropped,
  // then every malformed sequence becomes U+FFFD.
  static std::string DecodeUtf8(std::string_view bytes, bool cut);
  // Windows-1252 byte by byte to UTF-8; 0x81, 0x8D, 0x8F, 0x90 and 0x9D give U+FFFD.
  static std::string Windows1252ToUtf8(std::string_view bytes);
  // Text declared as UTF-8 (ID3v2 encoding 3): every malformed sequence becomes U+FFFD.
  static std::string SanitizeUtf8(std::string_view bytes);
  // True when `bytes` is well-formed UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF).
  static bool IsValidUtf8(std::string_view bytes);
  // The length of the incomplete UTF-8 sequence that ends `bytes` (0 when the last sequence
  // is complete or the tail is not a valid start of one).
  static std::size_t IncompleteUtf8Tail(std::string_view bytes);
  // Removes from both ends every byte of value 0x20 or less (blanks and control codes); on
  // UTF-8 text no byte of a multi-byte character is among them.
  static std::string_view TrimControls(std::string_view text);
  // UTF-16 code units to UTF-8: surrogate pairs are joined, a lone surrogate gives U+FFFD.
  static std::string Utf16ToUtf8(std::span<const char16_t> units);
  // Whether two UTF-8 texts differ at most in letter case (Unicode's simple case folding, code
  // point by code point; malformed bytes must match exactly).
  static bool EqualIgnoringCase(std::string_view a, std::string_view b);
  // Appends the UTF-8 form of one code point (a surrogate or a value above U+10FFFF gives U+FFFD).
  static void AppendUtf8(std::string& out, char32_t code);
  // The letters A to Z as a to z, every other byte as it is: the letter case that file
  // extensions, reserved device names and typed answers ignore.
  static constexpr char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  // Whether two texts are the same but for the letter case of A to Z.
  static bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);
  // Valid UTF-8 to Windows-1252 (the inverse of Windows1252ToUtf8); false when it holds a code
  // point that Windows-1252 has no byte for.
  static bool Utf8ToWindows1252(std::string_view text, std::string& bytes);
};

}  // namespace brimsel
