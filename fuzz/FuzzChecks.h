#pragma once

#include <string_view>

namespace brimsel::fuzz {

// Stops the run with a message when a property the readers promise does not hold; libFuzzer
// then saves the input as a crash.
void Require(bool condition, std::string_view what);

// Well-formed UTF-8: no stray continuation byte, no overlong form, no surrogate, nothing above
// U+10FFFF. Every text value the readers give out must be this.
bool IsValidUtf8(std::string_view text);

}  // namespace brimsel::fuzz
