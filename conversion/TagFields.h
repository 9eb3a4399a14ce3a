#pragma once

#include <string>
#include <string_view>

#include "conversion/NameFields.h"
#include "tags/ID3v1.h"
#include "tags/ID3v2.h"

namespace brimsel {

// A tag value as it may stand in a name: cut at its first NUL, forbidden characters and
// control characters blanked.
std::string FieldValue(std::string_view value);

// A genre as the genre folder names it: cleaned, trimmed of control characters and blanks,
// shortened to a name's length; a genre of dots only counts as none.
std::string GenreFieldValue(std::string_view genre);

// Fills every field that an ID3v2 tag gives (all but filename).
void FillFieldsFromID3v2(const TID3v2& tag, NameFields& fields);
// Fills every field that an ID3v1 tag gives: artist, title, album, genre, year and, in an
// ID3v1.1 tag, track (a track byte of 0 means none).
void FillFieldsFromID3v1(const TID3v1& tag, NameFields& fields);
// The filename field: the last name of `path` without its extension, cleaned.
std::string FileNameField(std::string_view path);

}  // namespace brimsel
