#include "platform/UnicodeText.h"

#include <unicode/brkiter.h>
#include <unicode/bytestream.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace brimsel {

namespace {

// The transform of ToAscii: every script to Latin letters, then Latin to ASCII.
constexpr char AsciiTransform[] = "Any-Latin; Latin-ASCII";
// What a character without an ASCII form becomes.
constexpr char NoAsciiForm = '_';

std::string Utf8Of(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

icu::UnicodeString Utf16Of(std::string_view text) {
  return icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

// The shared transliterator, made once (its rules take ICU a while to build); none when ICU
// lacks the transform's data.
const icu::Transliterator* AsciiPrototype() {
  static const std::unique_ptr<icu::Transliterator> prototype = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> made(icu::Transliterator::createInstance(
        icu::UnicodeString(AsciiTransform, -1, US_INV), UTRANS_FORWARD, status));
    if (U_FAILURE(status)) made.reset();
    return made;
  }();
  return prototype.get();
}

// A transliterator keeps working state: each thread transliterates with its own copy.
icu::Transliterator* AsciiTransliterator() {
  thread_local std::unique_ptr<icu::Transliterator> own;
  if (!own) {
    static std::mutex cloning;
    const std::lock_guard<std::mutex> lock(cloning);
    if (const icu::Transliterator* prototype = AsciiPrototype()) own.reset(prototype->clone());
  }
  return own.get();
}

// Each thread finds the user-perceived characters with its own iterator, over its own copy of
// the text (an iterator keeps a reference to the text it was given).
struct CharacterBreaks {
  icu::UnicodeString Text;  // declared first: it outlives the iterator that refers to it
  std::unique_ptr<icu::BreakIterator> Iterator;
};

CharacterBreaks& ThreadCharacterBreaks() {
  thread_local CharacterBreaks own = [] {
    CharacterBreaks made;
    UErrorCode status = U_ZERO_ERROR;
    made.Iterator.reset(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) made.Iterator.reset();
    return made;
  }();
  return own;
}

bool IsMark(UChar32 code) {
  return (U_GET_GC_MASK(code) & U_GC_M_MASK) != 0;
}

// The ASCII of one user-perceived character: its ASCII code points when the rest of it is
// invisible (joiners, variation selectors) or combining marks; "_" when something visible
// keeps no ASCII form.
void AppendAsciiCharacter(const icu::UnicodeString& text, std::int32_t begin, std::int32_t end,
                          std::string& out) {
  std::string ascii;
  for (std::int32_t i = begin; i < end;) {
    const UChar32 code = text.char32At(i);
    i += U16_LENGTH(code);
    if (code < 0x80) {
      ascii.push_back(static_cast<char>(code));
    } else if (!u_hasBinaryProperty(code, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) && !IsMark(code)) {
      out.push_back(NoAsciiForm);
      return;
    }
  }
  out += ascii;
}

enum class LetterCase { Upper, Lower };

// Full case mapping of the root locale; ASCII text maps its letters A-Z alone, as ICU would.
std::string MappedCase(std::string_view text, LetterCase wanted) {
  if (TUnicodeText::IsAscii(text)) {
    const char from = wanted == LetterCase::Upper ? 'a' : 'A';
    const char to = wanted == LetterCase::Upper ? 'A' : 'a';
    std::string out(text);
    for (char& c : out) {
      if (c >= from && c <= from + 25) c = static_cast<char>(c - from + to);
    }
    return out;
  }
  icu::UnicodeString unicode = Utf16Of(text);
  if (wanted == LetterCase::Upper) {
    unicode.toUpper(icu::Locale::getRoot());
  } else {
    unicode.toLower(icu::Locale::getRoot());
  }
  return Utf8Of(unicode);
}

}  // namespace

bool TUnicodeText::IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string TUnicodeText::Nfc(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return std::string(text);
  const icu::StringPiece piece(text.data(), static_cast<std::int32_t>(text.size()));
  if (nfc->isNormalizedUTF8(piece, status) && U_SUCCESS(status)) return std::string(text);
  status = U_ZERO_ERROR;
  std::string out;
  icu::StringByteSink<std::string> sink(&out, static_cast<std::int32_t>(text.size()));
  nfc->normalizeUTF8(0, piece, sink, nullptr, status);
  return U_SUCCESS(status) ? out : std::string(text);
}

std::string TUnicodeText::Upper(std::string_view text) {
  return MappedCase(text, LetterCase::Upper);
}

std::string TUnicodeText::Lower(std::string_view text) {
  return MappedCase(text, LetterCase::Lower);
}

std::string TUnicodeText::ToAscii(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  icu::UnicodeString unicode = Utf16Of(text);
  if (icu::Transliterator* transliterator = AsciiTransliterator()) {
    transliterator->transliterate(unicode);
  }
  std::string out;
  out.reserve(static_cast<std::size_t>(unicode.length()));
  CharacterBreaks& breaks = ThreadCharacterBreaks();
  if (!breaks.Iterator) {
    // Without break data every code point counts as a character of its own.
    for (std::int32_t i = 0; i < unicode.length();) {
      const std::int32_t next = unicode.moveIndex32(i, 1);
      AppendAsciiCharacter(unicode, i, next, out);
      i = next;
    }
    return out;
  }
  breaks.Text = std::move(unicode);
  breaks.Iterator->setText(breaks.Text);
  std::int32_t begin = breaks.Iterator->first();
  for (std::int32_t end = breaks.Iterator->next(); end != icu::BreakIterator::DONE;
       begin = end, end = breaks.Iterator->next()) {
    AppendAsciiCharacter(breaks.Text, begin, end, out);
  }
  return out;
}

std::string_view TUnicodeText::FirstCharacter(std::string_view text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t end = 0;
  UChar32 code = 0;
  if (end < length) U8_NEXT(bytes, end, length, code);
  while (end < length) {
    std::int32_t next = end;
    U8_NEXT(bytes, next, length, code);
    if (code < 0 || !IsMark(code)) break;
    end = next;
  }
  return text.substr(0, static_cast<std::size_t>(end));
}

std::string TUnicodeText::RemoveCodePoints(std::string_view text,
                                           std::span<const char32_t> removed) {
  if (IsAscii(text)) {
    const bool asciiRemoved =
        std::any_of(removed.begin(), removed.end(), [](char32_t code) { return code < 0x80; });
    if (!asciiRemoved) return std::string(text);
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  std::string out;
  out.reserve(text.size());
  for (std::int32_t offset = 0; offset < length;) {
    const std::int32_t start = offset;
    UChar32 code = 0;
    U8_NEXT(bytes, offset, length, code);
    const bool drop = code >= 0 && std::find(removed.begin(), removed.end(),
                                             static_cast<char32_t>(code)) != removed.end();
    if (!drop) {
      out.append(
          text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(offset - start)));
    }
  }
  return out;
}

bool TUnicodeText::StartsWithLetter(std::string_view text) {
  if (text.empty()) return false;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  std::int32_t offset = 0;
  UChar32 code = 0;
  U8_NEXT(bytes, offset, static_cast<std::int32_t>(text.size()), code);
  return code >= 0 && u_isalpha(code);
}

char32_t TUnicodeText::FoldCase(char32_t code) {
  if (code > 0x10FFFF) return code;
  return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(code), U_FOLD_CASE_DEFAULT));
}

}  // namespace brimsel
