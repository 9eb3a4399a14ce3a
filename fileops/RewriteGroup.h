#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "fileops/FileOperation.h"

namespace brimsel {

// One file of a group of rewrites (TFileOperation::RewriteAll): the file at `Path` is to get the
// contents `Bytes`; `Result` says afterwards what became of it, as Rewrite would have.
struct FileRewrite {
  std::string Path;
  std::string_view Bytes;
  FileOpResult Result;
};

// How many rewrites one group makes at most: each holds its new file open (and locked) until
// the file takes its name, so a group takes up to half of the descriptors the process may hold,
// at least MinRewriteGroup and at most MaxRewriteGroup. The fewer groups, the fewer waits for
// the disk (one a group).
inline constexpr std::size_t MinRewriteGroup = 16;
inline constexpr std::size_t MaxRewriteGroup = 4096;
std::size_t RewriteGroupSize();
// A group's new files are written on up to MaxRewriteThreads threads (each in its own folder,
// so side by side; more measured no faster) while its old files go to the trash on up to
// MaxTrashThreads others (each of the trash's two folders takes one change at a time, so more
// wait). The new files then take their names in the group's order, one after another.
inline constexpr unsigned MaxRewriteThreads = 4;
inline constexpr unsigned MaxTrashThreads = 2;

}  // namespace brimsel
