#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/NameFields.h"
#include "conversion/NameRules.h"
#include "conversion/ValueModifiers.h"

namespace brimsel {

// Why a pattern text cannot be read, and where: Position counts characters from 1.
struct PatternError {
  std::size_t Position = 0;
  std::string Message;
};

// What a pattern is read for: to give names (Naming), or to read values out of names that it
// gave (Reading: see NameReading). Reading takes one field per %...%, without modifiers, and
// the word "ignore" for text that is matched and dropped.
enum class PatternUse { Naming, Reading };

// A naming pattern: literal text, %field%, %field:N% (zero padding), %a|b|c% (the first field
// with a value), modifiers chained after the field or the list (%artist:swap:initial%: upper,
// lower, ascii, initial, swap, N; see ValueModifiers), [optional sections] kept only when a
// field inside has a value, "/" between folder levels and "\" before a character taken
// literally. The file's extension is always appended; a pattern never names it.
class TNamePattern {
 public:
  // The pattern that gives the names Brimsel has always given: "Artist - Title.ext".
  static constexpr std::string_view DefaultText = "%artist% - %title%";

  // The default pattern.
  TNamePattern();

  // Reads `text`; on false the pattern is unchanged and `error` names the problem and where.
  bool Parse(std::string_view text, PatternError& error, PatternUse use = PatternUse::Naming);

  const std::string& Text() const { return FText; }
  // Whether this is the default pattern, which keeps the name rules of "Artist - Title.ext".
  bool IsDefault() const { return FText == DefaultText; }

  // The path that the pattern gives a file: its folder levels, then its file name with
  // `extension` appended. Every level is cleaned, made safe under `rules` and shortened on its
  // own; a folder level left empty or made only of dots is dropped. The file name is empty when
  // the pattern leaves nothing usable for it (the result then still holds it, as the last
  // element). `ascii`: every level and the file name are transliterated to ASCII after
  // cleaning, before the name rules (`rename --ascii`).
  std::vector<std::string> Expand(const NameFields& fields, std::string_view extension,
                                  NameRules rules = NameRules::Posix, bool ascii = false) const;

  // The node of a parsed pattern; public only so that the parser's helpers can build it.
  struct Node {
    enum class Kind { Text, Field, Level, Section };
    Kind What = Kind::Text;
    std::string Literal;                   // Text: the text as written, escapes resolved
    std::vector<NameField> Choices;        // Field: the alternatives, in order
    std::vector<ValueModifier> Modifiers;  // Field: applied to the value, left to right
    std::vector<Node> Children;            // Section: its contents
    bool Ignored = false;                  // Field, when reading: "%ignore%", no field at all
  };
  // The parsed pattern, for the reader of names.
  const std::vector<Node>& Nodes() const { return FNodes; }

 private:
  std::string FText;
  std::vector<Node> FNodes;
};

}  // namespace brimsel
