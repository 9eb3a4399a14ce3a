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

// The folder that holds `path`: no trailing "/" except for "/" itself.
std::string FolderOf(const std::string& path);

// The absolute form of `path`, with "." and ".." resolved by name (links are not followed) and
// no trailing "/" except for "/" itself.
std::string AbsolutePath(const std::string& path);

// `path` relative to the folder `folder` (both absolute, "/"-separated), by name: "../b/c".
std::string RelativePath(const std::string& path, const std::string& folder);

// RFC 3986 percent-decoding: each "%" with two hex digits becomes the byte they give; any other
// byte, a "%" without two hex digits included, stays.
std::string PercentDecode(std::string_view text);

// RFC 3986 percent-encoding of the path `path` in the style of `like` (an encoded path written
// before): unreserved characters and "/" stay plain; a sub-delimiter, ":" or "@" stays plain
// when `like` holds it plain; bytes of 0x80 and above stay plain when `like` holds such bytes
// plain (UTF-8 written as it is); every other byte is "%" and two hex digits, in small letters
// when `like` writes them so.
std::string PercentEncodePath(std::string_view path, std::string_view like);

}  // namespace brimsel
