/*
 * Tests names against the extension table and writes the same table out as a mask; both choose
 * entries through one set test, so they agree on the extensions.
 */
#include "formats/ListedExtensions.h"

#include <algorithm>

#include "platform/PathText.h"
#include "platform/TextCodec.h"

namespace brimsel {

namespace {

bool InSet(FormatSet entry, FormatSet formats) {
  return formats == FormatSet::All || entry == FormatSet::Mpeg;
}

}  // namespace

bool IsListedName(std::string_view name, FormatSet formats) {
  if (IsHiddenName(name)) return false;
  const auto dot = name.find_last_of('.');
  if (dot == std::string_view::npos) return false;
  // "a.b.mp3" gives "mp3"; a name that ends in a dot gives an empty extension, which equals no
  // entry.
  const std::string_view extension = name.substr(dot + 1);
  return std::any_of(ListedExtensions.begin(), ListedExtensions.end(),
                     [&](const ListedExtension& listed) {
                       return InSet(listed.Set, formats) &&
                              TTextCodec::EqualIgnoringAsciiCase(extension, listed.Extension);
                     });
}

std::string FileMask(FormatSet formats) {
  std::string mask;
  for (const ListedExtension& listed : ListedExtensions) {
    if (!InSet(listed.Set, formats)) continue;
    // The separator goes before each entry but the first, so none trails.
    if (!mask.empty()) mask += ';';
    mask += "*.";
    mask += listed.Extension;
  }
  return mask;
}

}  // namespace brimsel
