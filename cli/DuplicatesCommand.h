#pragma once

#include <string>
#include <vector>

#include "cli/RenameCommand.h"

namespace brimsel {

// The options of `brimsel-cli duplicates`.
struct DuplicatesSettings {
  bool Recursive = false;
  std::string Formats = "mpeg";  // "mpeg" or "all"
  bool Json = false;
  bool Trash = false;  // --trash: every file of a group but the kept one goes to the trash
  unsigned Jobs = DefaultReadThreads();
  std::vector<std::string> Paths;
};

// Shows the groups of files of the same audio under the given paths (FindDuplicates): a block
// per group in text, the kept file first, or one JSON object per group. The file kept is the
// first in command-line order: files of an earlier path first, then by name. With --trash the
// others go to the trash as one journaled batch that undo reverses. A long search shows its
// progress on a terminal. The result is the exit status: 0 whether or not duplicates were
// found, 1 when a file could not be read (or trashed).
class TDuplicatesCommand {
 public:
  explicit TDuplicatesCommand(DuplicatesSettings settings) : FSettings(std::move(settings)) {}

  int Run();

 private:
  DuplicatesSettings FSettings;
};

}  // namespace brimsel
