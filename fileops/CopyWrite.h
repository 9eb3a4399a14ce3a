#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fileops/FileOperation.h"

namespace brimsel {

// What the caller of WriteThroughCopy does to the copy: edits it, then checks it against the
// original. Each returns false with a reason, and then the write is abandoned.
struct CopyWriteSteps {
  // Bytes the copy starts with before the file's own: room the edit fills (a tag in front).
  std::vector<std::uint8_t> Head;
  std::function<bool(const std::string& copy, std::string& reason)> Edit;
  std::function<bool(const std::string& original, const std::string& copy, std::string& reason)>
      Check;
};

// The one way a file's bytes are changed (a tag written): never in place. The file at `path` is
// copied to a hidden temporary file beside it (a reflink where the volume offers one) with its
// permission bits; `steps.Edit` edits the copy and `steps.Check` checks it. Any failure removes
// the copy and fails the file with its reason, the original untouched. Then the copy is put on
// the disk and takes the original's place through `operation` (TFileOperation::Replace: the
// original to the trash, journaled, undone byte for byte), provided the original is still the
// file that was copied. A kill at any moment leaves the original or the whole new file under
// the name; a copy left behind is a temporary file that the next batch in its folder removes.
// In a dry run nothing is copied: only the file is looked at.
FileOpResult WriteThroughCopy(TFileOperation& operation, const std::string& path,
                              const CopyWriteSteps& steps);

}  // namespace brimsel
