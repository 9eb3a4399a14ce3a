#pragma once

#include <span>
#include <string>
#include <string_view>

namespace brimsel {

// Unicode on UTF-8 text through ICU: normalisation, case mapping, transliteration and the
// character properties the name rules ask about. Every function takes well-formed UTF-8 (as
// the text codec gives it); a malformed byte becomes U+FFFD. Safe to call from several threads.
class TUnicodeText {
 public:
  // Whether every byte is ASCII: such text is its own NFC and ASCII form, so the costly paths
  // are skipped for it.
  static bool IsAscii(std::string_view text);
  // The text in Normalization Form C: a decomposed "é" (e + U+0301) and the composed one become
  // the same bytes.
  static std::string Nfc(std::string_view text);
  // Full case mapping of the root locale ("ß" gives "SS", a final sigma gives "ς").
  static std::string Upper(std::string_view text);
  static std::string Lower(std::string_view text);
  // Transliterated to ASCII (ICU's "Any-Latin; Latin-ASCII"). A character that keeps no ASCII
  // form (an emoji, "€") becomes one "_" for each user-perceived character; invisible joiners
  // and variation selectors go.
  static std::string ToAscii(std::string_view text);
  // The first user-perceived character of the text: its first code point with the combining
  // marks that follow it; empty for empty text.
  static std::string_view FirstCharacter(std::string_view text);
  // The text without the code points of `removed`.
  static std::string RemoveCodePoints(std::string_view text, std::span<const char32_t> removed);
  // Whether the text starts with a letter (general category L).
  static bool StartsWithLetter(std::string_view text);
  // Simple case folding of one code point (Unicode's CaseFolding, statuses C and S); a value
  // outside the code points is returned as it is.
  static char32_t FoldCase(char32_t code);
};

}  // namespace brimsel
