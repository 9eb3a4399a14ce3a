#pragma once

#include <string_view>

namespace brimsel {

// The licence of both programs, as the second and further lines of their --version say it.
inline constexpr std::string_view LicenceText =
    "License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.";

}  // namespace brimsel
