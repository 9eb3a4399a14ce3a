#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/PathText.h"

namespace brimsel {

// Whether `c` is a byte after the first of a UTF-8 character.
bool IsUtf8Continuation(char c);

// Whether a name is made only of dots ("." and ".." among them): such a name never stands for a
// folder or file of its own.
bool IsDotsOnly(std::string_view name);

// The text before the first NUL: a multi-value ID3v2.4 text gives its first value.
std::string CutAtNul(std::string_view value);

// Drops whole UTF-8 characters from the end until `value` has at most `maxBytes` bytes.
std::string ShortenUtf8(std::string_view value, std::size_t maxBytes);

// The extension of a path: from the last dot after the last "/" to the end, dot included;
// empty when there is no such dot.
std::string ExtensionOf(std::string_view path);

// One name of a path (a folder, or a file name without its extension) made from a pattern's
// text: cleaned by CleanNameText, then shortened to `maxBytes` at a character boundary (a blank
// the cut leaves at the end goes too). Every level a naming pattern gives, and the genre
// folder, pass here.
std::string NameComponent(std::string_view text, std::size_t maxBytes);

// "artist - title.ext"; when that is longer than MaxNameBytes, the title and then the artist
// are shortened at a character boundary until it fits. Empty when even that cannot fit.
std::string MakeFileName(const std::string& artist, const std::string& title,
                         const std::string& extension);

}  // namespace brimsel
