#pragma once

#include <array>
#include <string_view>

namespace brimsel {

// The extensions of the audio files a folder listing shows (the window's mask
// "*.MP3;*.WAV;*.WMA"), matched without regard to case.
inline constexpr std::array<std::string_view, 3> ListedExtensions = {"mp3", "wav", "wma"};

// Whether a folder listing shows the file `name`: not hidden, a listed extension in any case.
bool IsListedName(std::string_view name);

// The order of a listing, the same in the window and on the command line: by name with case
// ignored; names that differ only in case in the order of their bytes.
bool ListedBefore(std::string_view a, std::string_view b);

}  // namespace brimsel
