#pragma once

#include <map>
#include <string>
#include <unordered_map>

#include "fileops/FileMover.h"

namespace brimsel {

// What is at one name, as a plan sees it.
struct PathState {
  bool Present = false;  // something has the name (a dangling link counts)
  bool Folder = false;   // it is a folder, or a link to one
  bool Link = false;     // it is a symbolic link
  FileIdentity Identity;
};

// The file system as a plan sees it: the disk, overlaid with the names the plan has taken and
// freed so far. With nothing planned it is simply the disk. Dry runs use it so that each later
// step meets the state the real run would leave behind.
class TPathOverlay {
 public:
  PathState Look(const std::string& path) const;
  void Take(const std::string& path, bool folder, const FileIdentity& identity);
  void Free(const std::string& path);
  // An identity no file on disk has, for a file the plan creates.
  FileIdentity NewIdentity();
  // Whether the folder holds nothing, counting planned changes.
  bool FolderEmpty(const std::string& path) const;
  // Whether names may be made and removed in `folder`; a planned folder is asked through the
  // nearest folder on disk above it. On false, `reason` says why.
  bool MayChange(const std::string& folder, std::string& reason) const;

 private:
  static std::string Key(const std::string& path);
  std::map<std::string, PathState> FPlan;
  // Folders on disk already found present and writable in this batch: a batch puts most of its
  // files into a few folders, and asks about each of them once.
  mutable std::unordered_map<std::string, PathState> FFolders;
  mutable std::unordered_map<std::string, bool> FWritable;
  std::uint64_t FNextInode = 0;
};

}  // namespace brimsel
