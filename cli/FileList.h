#pragma once

#include <string>
#include <vector>

namespace brimsel {

// One file of a batch, or one command-line path that names nothing usable.
struct FileListEntry {
  std::string Path;   // absolute and "/"-separated; as given when Error is set
  std::string Error;  // non-empty when the path could not be taken (missing, unreadable)
};

// Turns the command line's paths into the batch's file list: a file is taken as it is; a folder
// gives its listed audio files sorted by name, and with `recursive` those of its sub-folders too.
class TFileList {
 public:
  explicit TFileList(bool recursive) : recursive_(recursive) {}

  // Adds the files that `path` names, in order; a path that names nothing becomes an entry
  // with an error.
  void Add(const std::string& path);
  // Drops every later entry of a file that two paths both reached.
  void RemoveDuplicates();

  const std::vector<FileListEntry>& Entries() const { return entries_; }
  std::vector<FileListEntry>& Entries() { return entries_; }

  // Whether a folder listing shows `name`: not hidden, extension MP3, WAV or WMA in any case.
  static bool IsListedName(const std::string& name);
  // The folder that holds `path`: no trailing "/" except for "/" itself.
  static std::string Folder(const std::string& path);
  // The absolute form of `path`, with "." and ".." resolved by name (links are not followed).
  static std::string Absolute(const std::string& path);

 private:
  void AddFolder(const std::string& folder);

  bool recursive_;
  std::vector<FileListEntry> entries_;
};

}  // namespace brimsel
