#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace brimsel {

// What a pattern's ":modifier" does to a field's value.
enum class ValueModifierKind {
  Width,    // ":N": zero-pads a value of digits only to N digits
  Upper,    // full Unicode upper case (root locale)
  Lower,    // full Unicode lower case (root locale)
  Ascii,    // transliterated to ASCII; what has no ASCII form becomes "_"
  Initial,  // the first letter, folded to an ASCII capital; "#" when there is none
  Swap,     // a leading article moves to the end: "The Beatles" gives "Beatles, The"
};

// One modifier of a field, as a pattern names it.
struct ValueModifier {
  ValueModifierKind Kind = ValueModifierKind::Width;
  std::size_t Width = 0;  // Width: the digits to pad to
};

// The modifier words after ":" in a pattern, and what each does.
struct ValueModifierWord {
  std::string_view Word;
  ValueModifierKind Kind;
};
inline constexpr std::array<ValueModifierWord, 5> ValueModifierWords = {{
    {"upper", ValueModifierKind::Upper},
    {"lower", ValueModifierKind::Lower},
    {"ascii", ValueModifierKind::Ascii},
    {"initial", ValueModifierKind::Initial},
    {"swap", ValueModifierKind::Swap},
}};

// The widths ":N" takes.
inline constexpr std::size_t MinModifierWidth = 1;
inline constexpr std::size_t MaxModifierWidth = 9;

// The leading articles ":swap" moves to the end (any letter case, followed by a blank).
inline constexpr std::array<std::string_view, 3> SwappedArticles = {"The", "A", "An"};

// What ":initial" gives a value that does not start with a letter of an ASCII form.
inline constexpr std::string_view NoInitial = "#";

// The modifier a word names ("upper", ..., or a digit from 1 to 9); none for any other word.
std::optional<ValueModifier> FindValueModifier(std::string_view word);

// A cleaned value with one modifier applied; the result is clean again (no blanks at its
// ends). An empty value stays empty under every modifier.
std::string ApplyValueModifier(const ValueModifier& modifier, std::string value);

}  // namespace brimsel
