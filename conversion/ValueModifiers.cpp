#include "conversion/ValueModifiers.h"

#include <algorithm>

#include "conversion/NameRules.h"
#include "platform/TextCodec.h"
#include "platform/UnicodeText.h"

namespace brimsel {

namespace {

bool IsDigitsOnly(std::string_view value) {
  return !value.empty() &&
         std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string Padded(std::string value, std::size_t width) {
  if (width > value.size() && IsDigitsOnly(value)) value.insert(0, width - value.size(), '0');
  return value;
}

// ":initial": the first letter, folded to ASCII and upper case ("Ólafur" gives "O", "Жанна"
// "Z", "周" "Z"); "#" when the value starts with no letter, or with one whose ASCII form starts
// with no letter.
std::string Initial(const std::string& value) {
  if (value.empty()) return value;
  if (!TUnicodeText::StartsWithLetter(value)) return std::string(NoInitial);
  const std::string ascii = AsciiNameText(TUnicodeText::FirstCharacter(value));
  if (ascii.empty() || !IsAsciiLetter(ascii.front())) return std::string(NoInitial);
  return std::string(1, static_cast<char>(ascii.front() & ~0x20));
}

// ":swap": "The Beatles" gives "Beatles, The"; the article keeps its letter case. Only an
// article followed by a blank and more text moves: "The", "Theatre" and "A-ha" stay.
std::string Swapped(const std::string& value) {
  for (const std::string_view article : SwappedArticles) {
    if (value.size() <= article.size() || value[article.size()] != Blank ||
        !TTextCodec::EqualIgnoringAsciiCase(std::string_view(value).substr(0, article.size()),
                                            article)) {
      continue;
    }
    const std::string_view rest = TrimBlanks(std::string_view(value).substr(article.size()));
    if (rest.empty()) continue;
    return std::string(rest) + ", " + value.substr(0, article.size());
  }
  return value;
}

}  // namespace

std::optional<ValueModifier> FindValueModifier(std::string_view word) {
  if (word.size() == 1 && IsDigitsOnly(word)) {
    const auto width = static_cast<std::size_t>(word[0] - '0');
    if (width < MinModifierWidth || width > MaxModifierWidth) return std::nullopt;
    return ValueModifier{ValueModifierKind::Width, width};
  }
  const auto found =
      std::find_if(ValueModifierWords.begin(), ValueModifierWords.end(),
                   [word](const ValueModifierWord& entry) { return entry.Word == word; });
  if (found == ValueModifierWords.end()) return std::nullopt;
  return ValueModifier{found->Kind, 0};
}

std::string ApplyValueModifier(const ValueModifier& modifier, std::string value) {
  if (value.empty()) return value;
  switch (modifier.Kind) {
    case ValueModifierKind::Width:
      return Padded(std::move(value), modifier.Width);
    case ValueModifierKind::Upper:
      return CleanNameText(TUnicodeText::Upper(value));
    case ValueModifierKind::Lower:
      return CleanNameText(TUnicodeText::Lower(value));
    case ValueModifierKind::Ascii:
      return AsciiNameText(value);
    case ValueModifierKind::Initial:
      return Initial(value);
    case ValueModifierKind::Swap:
      return Swapped(value);
  }
  return value;
}

}  // namespace brimsel
