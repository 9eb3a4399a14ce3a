#pragma once

#include <string>
#include <string_view>

#include "conversion/NameFields.h"
#include "tags/ID3v1.h"
#include "tags/ID3v2.h"

namespace brimsel {

// A tag value as it may stand in a name: cut at its first NUL, then cleaned by CleanNameText
// (invisible and bidi characters removed, NFC, forbidden and control characters blanked, the
// blanks at its ends trimmed).
std::string FieldValue(std::string_view value);

// A genre as the genre folder names it: cleaned, trimmed of control characters and blanks,
// shortened to a name's length; a genre of dots only counts as none.
std::string GenreFieldValue(std::string_view genre);

// Fills every field that an ID3v2 tag gives (all but filename). The year is the first four
// characters of the first date frame that has four: TYER, TDRC, TDRL, TDOR, TORY (ID3v2.2:
// TYE, TOR, TRD); empty when none has.
void FillFieldsFromID3v2(const TID3v2& tag, NameFields& fields);
// Fills every field that an ID3v1 tag gives: artist, title, album, genre, year and, in an
// ID3v1.1 tag, track (a track byte of 0 means none).
void FillFieldsFromID3v1(const TID3v1& tag, NameFields& fields);
// The year field from the ID3v1 year: the year of an ID3v1 tag, and the last link of the year
// chain of a file whose ID3v2 tag gives no year.
void FillYearFromID3v1(const TID3v1& tag, NameFields& fields);
// The filename field: the last name of `path` without its extension, cleaned.
std::string FileNameField(std::string_view path);

}  // namespace brimsel
