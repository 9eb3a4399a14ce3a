#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace brimsel {

// One entry of a folder, by name: a regular file, a folder, or a symbolic link (not followed).
struct FolderEntry {
  std::string Name;
  bool Folder = false;
  bool Link = false;
};

// What one read of a folder gave: its entries that are not hidden (no leading dot), regular
// files, folders and links, sorted by name byte for byte; other kinds are left out. `Error` is
// the errno of a folder that could not be read (then there are no entries).
struct FolderListing {
  std::vector<FolderEntry> Entries;
  std::vector<std::string> Hidden;  // the hidden names, for the sweep of stale temporary files
  int Error = 0;
};

// Reads the folder `folder` now.
FolderListing ReadFolder(const std::string& folder);

// The folders of one batch, each read once: the file list, the companion rules and the playlist
// search all look at a folder through its first listing, so that the batch sees every folder as
// it was when first read and no folder is read twice.
class TFolderListings {
 public:
  // The listing of `folder` (absolute): read on the first call, kept for the batch. The reference
  // stays valid as long as the listings do.
  const FolderListing& List(const std::string& folder);
  // The listing of `folder` when it was read already; none otherwise (nothing is read).
  const FolderListing* Find(const std::string& folder) const;
  // How many folders were read.
  std::size_t Reads() const { return FListings.size(); }

 private:
  std::unordered_map<std::string, FolderListing> FListings;
};

}  // namespace brimsel
