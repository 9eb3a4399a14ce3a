#pragma once

#include <string>
#include <vector>

namespace brimsel {

// One entry of a folder: a regular file or a folder, by name.
struct FolderEntry {
  std::string Name;
  bool Folder = false;
};

// The regular files and folders in `folder` that are not hidden (no leading dot), sorted by
// name byte for byte; links and other kinds are left out. Empty when it cannot be read.
std::vector<FolderEntry> ListFolder(const std::string& folder);

}  // namespace brimsel
