#pragma once

#include <array>
#include <string>
#include <string_view>

namespace brimsel {

// Which files a batch takes: the designed MPEG way only, or every format TagLib reads as well.
enum class FormatSet { Mpeg, All };

struct ListedExtension {
  std::string_view Extension;  // without the dot, as the designed mask writes it
  FormatSet Set;               // the smallest set that lists it
};

// The extensions a folder listing shows, in any letter case: the window's designed mask
// "*.MP3;*.WAV;*.WMA", then the formats that are listed only when every format is asked for.
inline constexpr std::array<ListedExtension, 18> ListedExtensions = {{
    {"MP3", FormatSet::Mpeg},
    {"WAV", FormatSet::Mpeg},
    {"WMA", FormatSet::Mpeg},
    {"FLAC", FormatSet::All},
    {"OGG", FormatSet::All},
    {"OGA", FormatSet::All},
    {"OPUS", FormatSet::All},
    {"SPX", FormatSet::All},
    {"M4A", FormatSet::All},
    {"M4B", FormatSet::All},
    {"MP4", FormatSet::All},
    {"ASF", FormatSet::All},
    {"AIF", FormatSet::All},
    {"AIFF", FormatSet::All},
    {"AIFC", FormatSet::All},
    {"APE", FormatSet::All},
    {"WV", FormatSet::All},
    {"MPC", FormatSet::All},
}};

// Whether a folder listing of `formats` shows the file `name`: not hidden (no leading dot) and
// its extension, after the last dot, one of the table's for that set, in any letter case.
bool IsListedName(std::string_view name, FormatSet formats = FormatSet::Mpeg);

// The listing as a file mask, "*.MP3;*.WAV;*.WMA" for the designed set.
std::string FileMask(FormatSet formats);

}  // namespace brimsel
