#pragma once

#include <string>
#include <vector>

namespace brimsel {

// Reads a file of command-line words for `watch --config=FILE` (the user unit's
// ~/.config/brimsel/watch.conf): one option or folder a line; blank lines and lines whose first
// non-blank character is "#" are passed over; blanks around a line are dropped. A line
// "-x VALUE" or "--option VALUE" gives the option and its value (use "--option=VALUE" for a
// value that itself starts with a blank); any other line is one word as written. A leading
// "~/" of a word, or of a value, stands for $HOME. False, with the reason, when the file
// cannot be read.
bool ReadOptionsFile(const std::string& path, std::vector<std::string>& words, std::string& error);

}  // namespace brimsel
