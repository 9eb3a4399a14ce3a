#include "conversion/NamePattern.h"

#include <algorithm>

#include "conversion/DestinationName.h"

namespace brimsel {

namespace {

using Node = TNamePattern::Node;

// The characters that shape a pattern; "\" before any character makes it literal text.
constexpr char FieldMark = '%';
constexpr char SectionOpen = '[';
constexpr char SectionClose = ']';
constexpr char LevelSeparator = '/';
constexpr char Escape = '\\';
constexpr char Alternative = '|';
constexpr char ModifierMark = ':';
// The word of a field matched and dropped, when a pattern reads names.
constexpr std::string_view IgnoreWord = "ignore";

// The 1-based character position of the byte at `offset` of `text` (UTF-8).
std::size_t CharacterPosition(std::string_view text, std::size_t offset) {
  const std::string_view before = text.substr(0, offset);
  return 1 + static_cast<std::size_t>(std::count_if(before.begin(), before.end(),
                                                    [](char c) { return !IsUtf8Continuation(c); }));
}

class TPatternParser {
 public:
  TPatternParser(std::string_view text, PatternUse use) : FText(text), FUse(use) {}

  bool Run(std::vector<Node>& nodes, PatternError& error) {
    std::vector<Node> top;
    // The sections being read, innermost last, with the offset of each one's "[".
    std::vector<std::pair<Node, std::size_t>> open;
    auto current = [&]() -> std::vector<Node>& {
      return open.empty() ? top : open.back().first.Children;
    };
    std::string literal;
    auto flush = [&] {
      if (literal.empty()) return;
      Node text;
      text.Literal = std::move(literal);
      literal.clear();
      current().push_back(std::move(text));
    };
    std::size_t i = 0;
    while (i < FText.size()) {
      const char c = FText[i];
      if (c == Escape) {
        if (i + 1 >= FText.size()) return Fail(i, "a \\ at the end escapes nothing", error);
        // The whole next character, all its bytes.
        std::size_t end = i + 2;
        while (end < FText.size() && IsUtf8Continuation(FText[end])) ++end;
        literal.append(FText.substr(i + 1, end - i - 1));
        i = end;
      } else if (c == FieldMark) {
        flush();
        const std::size_t close = FText.find(FieldMark, i + 1);
        if (close == std::string_view::npos) {
          return Fail(i, "a % without its closing %", error);
        }
        Node field;
        if (!ReadField(i, close, field, error)) return false;
        current().push_back(std::move(field));
        i = close + 1;
      } else if (c == SectionOpen) {
        flush();
        Node section;
        section.What = Node::Kind::Section;
        open.emplace_back(std::move(section), i);
        ++i;
      } else if (c == SectionClose) {
        flush();
        if (open.empty()) return Fail(i, "a ] without its [", error);
        Node section = std::move(open.back().first);
        open.pop_back();
        current().push_back(std::move(section));
        ++i;
      } else if (c == LevelSeparator) {
        flush();
        // A name's levels are its folders: an optional one could not tell which folder it is.
        if (FUse == PatternUse::Reading && !open.empty()) {
          return Fail(i, "a / inside [...] cannot be read from a name", error);
        }
        Node level;
        level.What = Node::Kind::Level;
        current().push_back(std::move(level));
        ++i;
      } else {
        literal.push_back(c);
        ++i;
      }
    }
    flush();
    if (!open.empty()) return Fail(open.back().second, "a [ without its ]", error);
    nodes = std::move(top);
    return true;
  }

 private:
  // Reads "%names[:modifier...]%" between the offsets of its two "%" signs; a problem is
  // reported at the first place it shows, reading from the left.
  bool ReadField(std::size_t begin, std::size_t close, Node& field, PatternError& error) const {
    field.What = Node::Kind::Field;
    if (close == begin + 1) return Fail(begin, "an empty %% names no field", error);
    const std::size_t namesEnd = std::min(FText.find(ModifierMark, begin + 1), close);
    std::size_t start = begin + 1;
    for (;;) {
      const std::size_t bar = std::min(FText.find(Alternative, start), namesEnd);
      const std::string_view name = FText.substr(start, bar - start);
      if (name.empty()) return Fail(start, "a field name is missing", error);
      if (FUse == PatternUse::Reading) {
        if (bar < namesEnd) return Fail(bar, "a name is read into one field, not several", error);
        if (namesEnd < close) {
          return Fail(namesEnd, "a name is read without modifiers", error);
        }
        if (name == IgnoreWord) {
          field.Ignored = true;
          return true;
        }
        if (name == NameFieldNames[static_cast<std::size_t>(NameField::FileName)]) {
          return Fail(start, "filename cannot be read from a name", error);
        }
      }
      const std::optional<NameField> known = FindNameField(name);
      if (!known) return Fail(start, "unknown field '" + std::string(name) + "'", error);
      field.Choices.push_back(*known);
      if (bar >= namesEnd) break;
      start = bar + 1;
    }
    for (std::size_t colon = namesEnd; colon < close;) {
      const std::size_t wordStart = colon + 1;
      const std::size_t wordEnd = std::min(FText.find(ModifierMark, wordStart), close);
      const std::string_view word = FText.substr(wordStart, wordEnd - wordStart);
      const std::optional<ValueModifier> modifier = FindValueModifier(word);
      if (!modifier) {
        if (word.empty()) {
          return Fail(wordStart, "a modifier is missing after : (" + ModifierList() + ")", error);
        }
        if (word.front() >= '0' && word.front() <= '9') {
          return Fail(wordStart, "the width after : must be one digit from 1 to 9", error);
        }
        return Fail(wordStart,
                    "unknown modifier '" + std::string(word) + "' (" + ModifierList() + ")", error);
      }
      field.Modifiers.push_back(*modifier);
      colon = wordEnd;
    }
    return true;
  }

  // The modifiers a pattern takes, for the error messages: from their one table.
  static std::string ModifierList() {
    std::string list = "a width from " + std::to_string(MinModifierWidth) + " to " +
                       std::to_string(MaxModifierWidth);
    for (std::size_t i = 0; i < ValueModifierWords.size(); ++i) {
      list += i + 1 == ValueModifierWords.size() ? " or " : ", ";
      list += ValueModifierWords[i].Word;
    }
    return list;
  }

  bool Fail(std::size_t offset, std::string message, PatternError& error) const {
    error.Position = CharacterPosition(FText, offset);
    error.Message = std::move(message);
    return false;
  }

  std::string_view FText;
  PatternUse FUse;
};

// The text of a pattern's nodes: the levels, split where the pattern has "/", and whether any
// field among the nodes had a value.
struct Expansion {
  std::vector<std::string> Levels{std::string()};
  bool AnyValue = false;
};

void ExpandNodes(const std::vector<Node>& nodes, const NameFields& fields, Expansion& out) {
  for (const Node& node : nodes) {
    switch (node.What) {
      case Node::Kind::Text:
        out.Levels.back() += node.Literal;
        break;
      case Node::Kind::Level:
        out.Levels.emplace_back();
        break;
      case Node::Kind::Field: {
        const auto chosen = std::find_if(node.Choices.begin(), node.Choices.end(),
                                         [&](NameField f) { return !fields[f].empty(); });
        if (chosen == node.Choices.end()) break;
        out.AnyValue = true;
        if (node.Modifiers.empty()) {
          out.Levels.back() += fields[*chosen];
          break;
        }
        std::string value = fields[*chosen];
        for (const ValueModifier& modifier : node.Modifiers) {
          value = ApplyValueModifier(modifier, std::move(value));
        }
        out.Levels.back() += value;
        break;
      }
      case Node::Kind::Section: {
        Expansion inner;
        ExpandNodes(node.Children, fields, inner);
        // A section stays only when a field inside it has a value; then so does its text.
        if (!inner.AnyValue) break;
        out.AnyValue = true;
        out.Levels.back() += inner.Levels.front();
        for (std::size_t k = 1; k < inner.Levels.size(); ++k) {
          out.Levels.push_back(std::move(inner.Levels[k]));
        }
        break;
      }
    }
  }
}

}  // namespace

TNamePattern::TNamePattern() {
  PatternError error;
  Parse(DefaultText, error);
}

bool TNamePattern::Parse(std::string_view text, PatternError& error, PatternUse use) {
  std::vector<Node> nodes;
  if (!TPatternParser(text, use).Run(nodes, error)) return false;
  FText = std::string(text);
  FNodes = std::move(nodes);
  return true;
}

std::vector<std::string> TNamePattern::Expand(const NameFields& fields, std::string_view extension,
                                              NameRules rules, bool ascii) const {
  Expansion expansion;
  ExpandNodes(FNodes, fields, expansion);
  // With `ascii`, a level is transliterated once it is clean, before it is shortened.
  const auto shaped = [ascii](const std::string& level) {
    return ascii ? AsciiNameText(CleanNameText(level)) : level;
  };
  std::vector<std::string> path;
  path.reserve(expansion.Levels.size());
  for (std::size_t k = 0; k + 1 < expansion.Levels.size(); ++k) {
    std::string folder = NameComponent(shaped(expansion.Levels[k]), MaxNameBytes);
    if (folder.empty() || IsDotsOnly(folder)) continue;
    folder = SafeNameComponent(folder, rules);
    if (folder.empty()) continue;
    path.push_back(std::move(folder));
  }
  const std::string ext(extension);
  if (IsDefault()) {
    // The default pattern keeps the name rules it has always had: an empty artist or title
    // still leaves the separator in the name, and a name that is too long gives up the title's
    // end first, then the artist's, but never the separator.
    path.push_back(SafeNameComponent(
        MakeFileName(shaped(fields[NameField::Artist]), shaped(fields[NameField::Title]), ext),
        rules, ext));
    return path;
  }
  std::string stem;
  if (ext.size() < MaxNameBytes) {
    stem = NameComponent(shaped(expansion.Levels.back()), MaxNameBytes - ext.size());
  }
  path.push_back(stem.empty() || IsDotsOnly(stem) ? std::string()
                                                  : SafeNameComponent(stem + ext, rules, ext));
  return path;
}

}  // namespace brimsel
