#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace brimsel {

// The values a naming pattern can use, one per field of NameFieldNames, in that order.
enum class NameField : std::size_t {
  Artist,
  Title,
  Album,
  Genre,
  Composer,
  Year,
  AlbumArtist,
  Disc,
  DiscTotal,
  Track,
  TrackTotal,
  FileName,
};

inline constexpr std::size_t NameFieldCount = 12;

// The names of the pattern fields as they are written between "%" signs, in NameField order.
inline constexpr std::array<std::string_view, NameFieldCount> NameFieldNames = {
    "artist",      "title", "album",     "genre", "composer",   "year",
    "albumartist", "disc",  "disctotal", "track", "tracktotal", "filename",
};

// The field of a name; none when the name is not in NameFieldNames (names are lower case).
std::optional<NameField> FindNameField(std::string_view name);

// The values of one file for a naming pattern, cleaned as they may stand in a name. Any source
// of tags fills the same record; an empty value is a field without a value.
struct NameFields {
  std::array<std::string, NameFieldCount> Values;

  std::string& operator[](NameField field) { return Values[static_cast<std::size_t>(field)]; }
  const std::string& operator[](NameField field) const {
    return Values[static_cast<std::size_t>(field)];
  }
  void Clear() {
    for (std::string& value : Values) value.clear();
  }
};

}  // namespace brimsel
