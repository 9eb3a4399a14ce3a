/*
 * Reads folders from disk and keeps each listing in a map under the exact path string given. List
 * reads on a miss; Find only looks. A failed read is kept too, so its error comes back without
 * another try.
 */
#include "batch/FolderEntries.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/PathText.h"

namespace brimsel {

namespace {

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

FolderListing ReadFolder(const std::string& folder) {
  FolderListing listing;
  const std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
  if (!dir) {
    listing.Error = errno;
    return listing;
  }
  while (const dirent* item = ::readdir(dir.get())) {
    const std::string_view name = item->d_name;
    if (IsHiddenName(name)) {
      // Kept whatever its type, since this comes before the type check.
      if (name != "." && name != "..") listing.Hidden.emplace_back(name);
      continue;
    }
    // The listing's own file type spares a look at each entry; file systems that do not report
    // types are asked.
    unsigned char type = item->d_type;
    if (type == DT_UNKNOWN) {
      struct stat info {};
      // lstat keeps a link a link; an entry gone since readdir named it is skipped.
      if (::lstat(JoinPath(folder, name).c_str(), &info) != 0) continue;
      type = S_ISREG(info.st_mode)   ? DT_REG
             : S_ISDIR(info.st_mode) ? DT_DIR
             : S_ISLNK(info.st_mode) ? DT_LNK
                                     : DT_UNKNOWN;
    }
    if (type == DT_REG || type == DT_DIR || type == DT_LNK) {
      listing.Entries.push_back({std::string(name), type == DT_DIR, type == DT_LNK});
    }
  }
  // readdir promises no order. Bytes decide here, so "Z" (0x5A) comes before "a" (0x61).
  std::sort(listing.Entries.begin(), listing.Entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.Name < b.Name; });
  return listing;
}

const FolderListing* TFolderListings::Find(const std::string& folder) const {
  const auto found = FListings.find(folder);
  return found == FListings.end() ? nullptr : &found->second;
}

const FolderListing& TFolderListings::List(const std::string& folder) {
  const auto found = FListings.find(folder);
  if (found != FListings.end()) return found->second;
  // A rehash does not move map elements, so a caller can hold this reference while listing further
  // folders.
  return FListings.emplace(folder, ReadFolder(folder)).first->second;
}

}  // namespace brimsel
