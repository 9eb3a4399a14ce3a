#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brimsel {

// The longest file or folder name most Linux file systems take, in bytes.
inline constexpr std::size_t MaxNameBytes = 255;

// Joins a folder and a name with one "/" (a folder that already ends in one, like the root "/",
// gets no second one).
std::string JoinPath(std::string_view folder, std::string_view name);

// Whether a file or folder name is hidden: it starts with "." (an empty name counts as hidden).
// Hidden files and folders are never listed, followed or watched.
bool IsHiddenName(std::string_view name);

// The file name of a path: what follows its last "/" (the whole path when it has none).
std::string FileNameOf(std::string_view path);

}  // namespace brimsel
