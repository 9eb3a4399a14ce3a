/*
 * Serialises a JSON value compactly, without indentation or trailing newline.
 */
#include "cli/JsonText.h"

namespace brimsel {

std::string JsonLine(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace brimsel
