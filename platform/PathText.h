#pragma once

#include <string>
#include <string_view>

namespace brimsel {

// Joins a folder and a name with one "/" (a folder that already ends in one, like the root "/",
// gets no second one).
std::string JoinPath(std::string_view folder, std::string_view name);

}  // namespace brimsel
