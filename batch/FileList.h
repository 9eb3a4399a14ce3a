#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/ListedExtensions.h"

namespace brimsel {

// The files of a batch, in the order they are taken. The command line adds its paths: a file is
// taken as it is; a folder gives its listed audio files sorted by name, and with `recursive`
// those of its sub-folders too; a path that names nothing usable stays in the list with an
// error. The window adds the entries its file list shows. The paths are kept end to
// end in one buffer, so that a list of 100,000 files costs a few megabytes.
class TFileList {
 public:
  explicit TFileList(bool recursive, FormatSet formats = FormatSet::Mpeg)
      : FRecursive(recursive), FFormats(formats) {}

  // Adds the files that `path` names, in order.
  void Add(const std::string& path);
  // Adds a file that a folder listing showed, as its absolute path, without looking at it
  // again: should it be gone by now, planning it says so.
  void AddListed(std::string_view path) { Push(path); }
  // Names a folder as Add would, without listing it: a limit of what the batch may prune (the
  // watcher hands over single files of the folders it watches; the window its current folder,
  // whose listed files it adds itself).
  void NameFolder(std::string folder) { Name(std::move(folder)); }
  // Drops every later entry of a file that two paths both reached.
  void RemoveDuplicates();

  std::size_t Count() const { return FEnds.size(); }
  // The entry's path: absolute and "/"-separated; as given on the command line when it has an
  // error.
  std::string Path(std::size_t index) const;
  // Why the entry's path could not be taken (missing, unreadable); empty for a file.
  const std::string& Error(std::size_t index) const;
  // The folders named through Add, and the folders of the files named through Add: the limits
  // of what a batch may prune. Absolute, each once, in the order named.
  const std::vector<std::string>& NamedFolders() const { return FNamed; }
  // Whether folders give the files of their sub-folders too.
  bool Recursive() const { return FRecursive; }
  // Whether any entry is a file rather than an error.
  bool AnyFile() const { return FErrors.size() < FEnds.size(); }

  // Whether a folder listing shows `name`: not hidden, a listed extension of the batch's formats
  // in any case.
  bool IsListedName(std::string_view name) const;
  // The folder that holds `path`: no trailing "/" except for "/" itself.
  static std::string Folder(const std::string& path);
  // The absolute form of `path`, with "." and ".." resolved by name (links are not followed).
  static std::string Absolute(const std::string& path);

 private:
  void AddFolder(const std::string& folder);
  void Push(std::string_view path, std::string error = {});
  void Name(std::string folder);
  std::string_view PathView(std::size_t index) const;

  bool FRecursive;
  FormatSet FFormats;
  std::string FPaths;                                        // every path, end to end
  std::vector<std::size_t> FEnds;                            // where each entry's path ends
  std::vector<std::pair<std::size_t, std::string>> FErrors;  // (entry, reason), by entry
  std::vector<std::string> FNamed;
};

}  // namespace brimsel
