/*
 * Turns a field name into its NameField by position, so NameFieldNames and the enum must keep one
 * order.
 */
#include "conversion/NameFields.h"

#include <algorithm>

namespace brimsel {

std::optional<NameField> FindNameField(std::string_view name) {
  const auto found = std::find(NameFieldNames.begin(), NameFieldNames.end(), name);
  if (found == NameFieldNames.end()) return std::nullopt;
  return static_cast<NameField>(found - NameFieldNames.begin());
}

}  // namespace brimsel
