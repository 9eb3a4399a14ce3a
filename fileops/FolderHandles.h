#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/UniqueFd.h"

namespace brimsel {

// The folders a batch moves files out of and into, each opened once (without reading it: a
// path handle) and kept while the batch runs, so that a step names only its file relative to its
// folder. On a share that keeps no names for the kernel, every part of a path is asked for again
// at every step; relative to an open folder, only the file's own name is.
//
// The handle stays with the folder it opened: a folder renamed while the batch runs still takes
// the batch's files under its new name (never lost, never replacing; undo then finds them
// missing under the journaled names and refuses, as for any file moved by another program).
class TFolderHandles {
 public:
  using Handle = std::shared_ptr<const TUniqueFd>;

  // The open folder at `path`; null when it cannot be opened (a step then goes by its path). A
  // handle lives as long as the last holder keeps it, also once it has left this cache.
  Handle Folder(const std::string& path);

 private:
  // How many folders stay open at once: a batch over thousands of folders holds no more.
  static constexpr std::size_t MaxOpen = 32;
  // The folders opened last, the most recent at the back.
  std::vector<std::pair<std::string, Handle>> FOpen;
};

}  // namespace brimsel
