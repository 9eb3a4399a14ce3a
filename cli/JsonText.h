#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace brimsel {

// One line of JSON text. Bytes that are not valid UTF-8 (a file name or a tag value that a
// reader passed on as it stood) become U+FFFD instead of failing the output.
std::string JsonLine(const nlohmann::ordered_json& value);

}  // namespace brimsel
