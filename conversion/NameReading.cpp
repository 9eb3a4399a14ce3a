#include "conversion/NameReading.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "conversion/DestinationName.h"
#include "platform/UnicodeText.h"

namespace brimsel {

namespace {

using Node = TNamePattern::Node;

// The most alternatives the optional parts of one level give (each part read or left out):
// ten optional parts in one level, far beyond any real pattern.
constexpr std::size_t MaxAlternatives = 1024;

// The fields that hold numbers: the whole run of digits.
constexpr std::array<NameField, 4> NumberFields = {NameField::Track, NameField::TrackTotal,
                                                   NameField::Disc, NameField::DiscTotal};
// The year: exactly this many digits.
constexpr std::size_t YearDigits = 4;

enum class FieldShape { Text, Number, Year };

FieldShape ShapeOf(const Node& node) {
  if (node.Ignored || node.Choices.empty()) return FieldShape::Text;
  const NameField field = node.Choices.front();
  if (field == NameField::Year) return FieldShape::Year;
  return std::find(NumberFields.begin(), NumberFields.end(), field) != NumberFields.end()
             ? FieldShape::Number
             : FieldShape::Text;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// "05" is 5: a number loses its leading zeros, "0" stays.
std::string WithoutLeadingZeros(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string("0") : std::string(digits.substr(first));
}

// One way to read a level: its literal texts (in NFC) and fields in order, optional parts
// decided.
struct Item {
  const Node* Field = nullptr;  // null: literal text
  std::string Literal;
};
using Sequence = std::vector<Item>;

// Every sequence a level's nodes give, the ones with an optional part read before those
// without it; false when there would be more than MaxAlternatives.
bool Alternatives(const std::vector<const Node*>& nodes, std::size_t from, Sequence prefix,
                  std::vector<Sequence>& out) {
  for (std::size_t k = from; k < nodes.size(); ++k) {
    const Node& node = *nodes[k];
    if (node.What == Node::Kind::Section) {
      std::vector<const Node*> with(nodes.begin() + static_cast<std::ptrdiff_t>(k) + 1,
                                    nodes.end());
      std::vector<const Node*> inner;
      for (const Node& child : node.Children) inner.push_back(&child);
      inner.insert(inner.end(), with.begin(), with.end());
      if (!Alternatives(inner, 0, prefix, out)) return false;
      return Alternatives(nodes, k + 1, std::move(prefix), out);
    }
    if (node.What == Node::Kind::Field) {
      prefix.push_back(Item{&node, {}});
    } else if (!prefix.empty() && prefix.back().Field == nullptr) {
      prefix.back().Literal += TUnicodeText::Nfc(node.Literal);
    } else {
      prefix.push_back(Item{nullptr, TUnicodeText::Nfc(node.Literal)});
    }
  }
  if (out.size() >= MaxAlternatives) return false;
  out.push_back(std::move(prefix));
  return true;
}

// Matches one sequence against a whole level, by backtracking.
class TLevelMatch {
 public:
  TLevelMatch(const Sequence& sequence, std::string_view text, NameFields& fields,
              std::array<bool, NameFieldCount>& set)
      : FSequence(sequence), FText(text), FFields(fields), FSet(set) {}

  bool From(std::size_t k, std::size_t at) {
    if (k == FSequence.size()) return at == FText.size();
    const Item& item = FSequence[k];
    if (item.Field == nullptr) {
      if (FText.substr(at).starts_with(item.Literal)) return From(k + 1, at + item.Literal.size());
      return false;
    }
    switch (ShapeOf(*item.Field)) {
      case FieldShape::Number: {
        std::size_t end = at;
        while (end < FText.size() && IsDigit(FText[end])) ++end;
        return end > at && Take(k, at, end);
      }
      case FieldShape::Year: {
        std::size_t end = at;
        while (end < FText.size() && IsDigit(FText[end])) ++end;
        return end - at == YearDigits && Take(k, at, end);
      }
      case FieldShape::Text:
        break;
    }
    // The last item of the level takes the rest; any other text field as little as it can.
    if (k + 1 == FSequence.size()) return Take(k, at, FText.size());
    for (std::size_t end = at + 1; end <= FText.size(); ++end) {
      if (end < FText.size() && IsUtf8Continuation(FText[end])) continue;
      if (Take(k, at, end)) return true;
    }
    return false;
  }

 private:
  // Gives item k the text from `at` to `end`, and matches the rest after it.
  bool Take(std::size_t k, std::size_t at, std::size_t end) {
    const Node& node = *FSequence[k].Field;
    const std::string_view raw = FText.substr(at, end - at);
    if (node.Ignored) return From(k + 1, end);
    const NameField field = node.Choices.front();
    const std::string_view trimmed = Trimmed(raw);
    if (trimmed.empty()) return false;
    const std::string value =
        ShapeOf(node) == FieldShape::Number ? WithoutLeadingZeros(trimmed) : std::string(trimmed);
    const auto index = static_cast<std::size_t>(field);
    if (FSet[index]) return FFields[field] == value && From(k + 1, end);
    FSet[index] = true;
    FFields[field] = value;
    if (From(k + 1, end)) return true;
    FSet[index] = false;
    FFields[field].clear();
    return false;
  }

  const Sequence& FSequence;
  std::string_view FText;
  NameFields& FFields;
  std::array<bool, NameFieldCount>& FSet;
};

// The pattern's nodes split into levels at "/".
std::vector<std::vector<const Node*>> Levels(const std::vector<Node>& nodes) {
  std::vector<std::vector<const Node*>> levels(1);
  for (const Node& node : nodes) {
    if (node.What == Node::Kind::Level) {
      levels.emplace_back();
    } else {
      levels.back().push_back(&node);
    }
  }
  return levels;
}

// The path's names from the file's own upwards, the file's without its extension.
std::vector<std::string_view> NamesUpwards(std::string_view path) {
  std::vector<std::string_view> names;
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  bool first = true;
  while (!path.empty()) {
    const std::size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    if (name.empty()) continue;
    if (first) {
      const std::size_t dot = name.rfind('.');
      if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
      first = false;
    }
    names.push_back(name);
  }
  return names;
}

void CollectFields(const std::vector<Node>& nodes, std::vector<NameField>& fields) {
  for (const Node& node : nodes) {
    if (node.What == Node::Kind::Section) CollectFields(node.Children, fields);
    if (node.What != Node::Kind::Field || node.Ignored || node.Choices.empty()) continue;
    if (std::find(fields.begin(), fields.end(), node.Choices.front()) == fields.end()) {
      fields.push_back(node.Choices.front());
    }
  }
}

}  // namespace

bool ReadNameFields(const TNamePattern& pattern, std::string_view path,
                    const NameReadingOptions& options, NameFields& fields, std::string& reason) {
  fields.Clear();
  const std::vector<std::vector<const Node*>> levels = Levels(pattern.Nodes());
  const std::vector<std::string_view> names = NamesUpwards(path);
  reason = std::string(NameNotMatched);
  if (names.size() < levels.size()) return false;
  std::array<bool, NameFieldCount> set{};
  // Levels from the file's name upwards, each against its own name.
  for (std::size_t up = 0; up < levels.size(); ++up) {
    std::string text = TUnicodeText::Nfc(names[up]);
    if (options.Underscores) std::replace(text.begin(), text.end(), '_', ' ');
    std::vector<Sequence> alternatives;
    if (!Alternatives(levels[levels.size() - 1 - up], 0, {}, alternatives)) return false;
    bool matched = false;
    for (const Sequence& sequence : alternatives) {
      // A failed alternative leaves no values behind (Take clears what it set).
      if (TLevelMatch(sequence, text, fields, set).From(0, 0)) {
        matched = true;
        break;
      }
    }
    if (!matched) {
      fields.Clear();
      return false;
    }
  }
  reason.clear();
  return true;
}

std::vector<NameField> PatternFields(const TNamePattern& pattern) {
  std::vector<NameField> fields;
  CollectFields(pattern.Nodes(), fields);
  return fields;
}

}  // namespace brimsel
