#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brimsel {

// One line of a JSON-lines file: a flat JSON object whose members are strings, non-negative
// whole numbers or lists of strings. Writing escapes what JSON requires; reading accepts exactly
// that shape (any other JSON, or a line cut short, is refused as a whole).
class TJsonLine {
 public:
  void Add(std::string_view key, std::string_view value);
  void Add(std::string_view key, std::uint64_t value);
  void Add(std::string_view key, std::span<const std::string> values);
  // The object as one line of text, without the line break.
  std::string Text() const;

  // Reads one line; false (and no members) unless it is a complete flat object as above.
  bool Parse(std::string_view line);
  // The member `key`; false when missing or of the other kind.
  bool Get(std::string_view key, std::string& value) const;
  bool Get(std::string_view key, std::uint64_t& value) const;
  bool Get(std::string_view key, std::vector<std::string>& values) const;

 private:
  struct Member {
    std::string Key;
    enum class Type { Text, Number, List };
    Type Kind = Type::Text;
    std::string Text;
    std::uint64_t Number = 0;
    std::vector<std::string> List;
  };
  const Member* Find(std::string_view key) const;
  std::vector<Member> FMembers;
};

}  // namespace brimsel
