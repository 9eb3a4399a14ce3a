#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "batch/FolderEntries.h"
#include "formats/ListedExtensions.h"

namespace brimsel {

// The files of a batch, in the order they are taken. The command line adds its paths: a file is
// taken as it is; a folder gives its listed audio files sorted by name, and with `recursive`
// those of its sub-folders too; a path that names nothing usable stays in the list with an
// error. The window adds the entries its file list shows. The folders are kept once and the
// last parts end to end in one buffer, so that a list of a million files costs a few tens of
// megabytes.
class TFileList {
 public:
  explicit TFileList(bool recursive, FormatSet formats = FormatSet::Mpeg)
      : FRecursive(recursive), FFormats(formats), FListings(std::make_unique<TFolderListings>()) {}
  // Moved, never copied: the folder index views the folders' own text.
  TFileList(const TFileList&) = delete;
  TFileList& operator=(const TFileList&) = delete;
  TFileList(TFileList&&) = default;
  TFileList& operator=(TFileList&&) = default;

  // Adds the files that `path` names, in order.
  void Add(const std::string& path);
  // Adds a file that a folder listing showed, as its absolute path, without looking at it
  // again: should it be gone by now, planning it says so.
  void AddListed(std::string_view path) { Push(path); }
  // Names a folder as Add would, without listing it: a limit of what the batch may prune (the
  // watcher hands over single files of the folders it watches; the window its current folder,
  // whose listed files it adds itself).
  void NameFolder(std::string folder) { Name(std::move(folder)); }
  // Keeps the listing of every folder that Add reads in Listings(), for the companion rules and
  // the playlist search of the batch (call before Add). Off: a folder's listing is let go once
  // its files are taken, and a list of a million files costs no more than its paths.
  void KeepListings() { FKeepListings = true; }
  // The folder listings of the batch: those Add kept, and those the batch reads as it goes.
  TFolderListings& Listings() const { return *FListings; }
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

 private:
  void AddFolder(const std::string& folder);
  void Push(std::string_view path, std::string error = {});
  void Name(std::string folder);
  std::string_view NameView(std::size_t index) const;

  bool FRecursive;
  FormatSet FFormats;
  // Each path is its folder (with the "/" after it; shared by the folder's files) and its last
  // part: a list of a million files costs some 20 bytes a file beyond the names.
  std::deque<std::string> FFolders;  // a deque: the index's views stay valid as it grows
  std::unordered_map<std::string_view, std::uint32_t> FFolderIndex;
  std::vector<std::uint32_t> FFolderOf;                      // each entry's folder
  std::string FNames;                                        // every entry's last part, end to end
  std::vector<std::size_t> FEnds;                            // where each entry's last part ends
  std::vector<std::pair<std::size_t, std::string>> FErrors;  // (entry, reason), by entry
  std::vector<std::string> FNamed;
  std::unique_ptr<TFolderListings> FListings;  // apart: the batch fills it through a const list
  bool FKeepListings = false;
};

}  // namespace brimsel
