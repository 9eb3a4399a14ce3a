#pragma once

#include <QString>
#include <algorithm>
#include <climits>
#include <cstddef>
#include <string_view>

#include "platform/PathText.h"

namespace brimsel {

// File names, paths and the core's texts are bytes (UTF-8 as a rule); the window shows them as
// QString. One home for the conversion, used by every part of the window.
inline QString Shown(std::string_view bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The name of a file or folder, as shown: the part of `path` after its last "/".
inline QString ShownFileName(std::string_view path) {
  return Shown(FileNameOf(path));
}

// A count as Qt's plural forms (%n) take it: an int, held at INT_MAX.
inline int ShownCount(std::size_t count) {
  return static_cast<int>(std::min<std::size_t>(count, INT_MAX));
}

}  // namespace brimsel
