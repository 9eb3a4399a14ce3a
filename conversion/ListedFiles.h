#pragma once

#include <string_view>

// Which files a listing shows: formats/ListedExtensions holds the one table of extensions.
#include "formats/ListedExtensions.h"

namespace brimsel {

// The order of a listing, the same in the window and on the command line: by name with case
// ignored; names that differ only in case in the order of their bytes.
bool ListedBefore(std::string_view a, std::string_view b);

}  // namespace brimsel
