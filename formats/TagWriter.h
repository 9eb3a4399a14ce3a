#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brimsel {

// One value to write into a tag: the naming field's name ("title", "track", ...) and its text.
struct TagValue {
  std::string Field;
  std::string Value;
  bool operator==(const TagValue&) const = default;
};
using TagValues = std::vector<TagValue>;

// The ID3v2 versions a new tag may have.
inline constexpr unsigned Id3v2Version3 = 3;
inline constexpr unsigned Id3v2Version4 = 4;

// An empty ID3v2 tag of `version` (3 or 4) with room for the values a name gives: put in front
// of an MPEG file that has no ID3v2 tag, it lets WriteTagValues fill the tag where it stands
// rather than move the whole audio behind a new one. TagLib keeps the room as the tag's padding.
std::vector<std::uint8_t> RoomForNewTag(unsigned version);

// Writes `values` into the tag of the file at `path` through TagLib, in place: meant for a copy
// that nobody else sees yet (see TTagWrite). The format is recognised by the content.
// - MPEG: the ID3v2 tag keeps its version (2.2 becomes 2.4); a file without one gets a new tag
//   of version `newId3v2Version` (3 or 4). No ID3v1 tag is added and an existing one, or an APE
//   tag, is left as it is. A named field's frame is changed where it stands (its other frames of
//   the same kind go); every other frame stays, pictures and private or unknown frames included.
// - Other formats: their own tag (Vorbis comments, MP4 atoms, APEv2, ...), every item it holds
//   beyond the named fields kept.
// Track and disc totals share a field with their numbers where the format writes "3/12".
// False with a reason when the file cannot be opened, its format is not recognised, its tag
// cannot hold a field, or TagLib cannot save it. Never throws.
bool WriteTagValues(const std::string& path, std::span<const TagValue> values,
                    unsigned newId3v2Version, std::string& reason);

}  // namespace brimsel
