#pragma once

#include <string>
#include <string_view>

#include "conversion/NameFields.h"
#include "conversion/NamePattern.h"

namespace brimsel {

// How a name is read.
struct NameReadingOptions {
  bool Underscores = false;  // every "_" of the name is read as a blank
};

// The reason of a name that the pattern does not give.
inline constexpr std::string_view NameNotMatched = "the name does not match the pattern";

// Reads the values of a file's name with a pattern parsed for PatternUse::Reading: the naming
// pattern run backwards. The pattern's last level is matched against the file's name without
// its extension, each level before it against the folder above, upwards. The match is exact,
// with no guessing and no fallback:
// - literal text stands as written (names and pattern compared in NFC);
// - track, tracktotal, disc and disctotal take the whole run of digits where they start (at
//   least one), year exactly four digits not followed by a fifth;
// - a text field (and "ignore") takes as few characters as it can while the rest of its level
//   still matches; the last field of a level takes the rest;
// - an optional part [...] is read when the name holds it, else left out;
// - values lose the blanks at their ends, a text field's value is never blank, numbers lose
//   their leading zeros, and a field named twice must read the same both times.
// True with the values in `fields` (the rest left empty); false with `reason` (NameNotMatched).
bool ReadNameFields(const TNamePattern& pattern, std::string_view path,
                    const NameReadingOptions& options, NameFields& fields, std::string& reason);

// The fields a pattern can fill, in the order they first appear in it.
std::vector<NameField> PatternFields(const TNamePattern& pattern);

}  // namespace brimsel
