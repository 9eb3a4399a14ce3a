/*
 * Orders listed names in two stages, first without ASCII case, then by raw bytes.
 */
#include "conversion/ListedFiles.h"

#include <algorithm>

#include "platform/TextCodec.h"

namespace brimsel {

bool ListedBefore(std::string_view a, std::string_view b) {
  const auto byLower = [](char x, char y) {
    return static_cast<unsigned char>(TTextCodec::LowerAscii(x)) <
           static_cast<unsigned char>(TTextCodec::LowerAscii(y));
  };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), byLower)) return true;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), byLower)) return false;
  // Reached only when the names match apart from ASCII case: "A.mp3" then goes before "a.mp3".
  return a < b;
}

}  // namespace brimsel
