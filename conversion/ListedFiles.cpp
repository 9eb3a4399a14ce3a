#include "conversion/ListedFiles.h"

#include <algorithm>

namespace brimsel {

namespace {

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

}  // namespace

bool IsListedName(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  const auto dot = name.find_last_of('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view extension = name.substr(dot + 1);
  return std::any_of(
      ListedExtensions.begin(), ListedExtensions.end(),
      [&](std::string_view listed) { return EqualsIgnoringCase(extension, listed); });
}

bool ListedBefore(std::string_view a, std::string_view b) {
  const auto byLower = [](char x, char y) {
    return static_cast<unsigned char>(LowerAscii(x)) < static_cast<unsigned char>(LowerAscii(y));
  };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), byLower)) return true;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), byLower)) return false;
  return a < b;
}

}  // namespace brimsel
