#pragma once

#include <cstdint>

namespace brimsel {

// What one look at a file finds: its type and permission bits, its size, and which file it is
// (device, inode, and birth time in nanoseconds since 1970 where the file system gives it,
// else 0).
struct FileLook {
  std::uint32_t Mode = 0;
  std::int64_t Size = 0;
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  std::uint64_t Birth = 0;
};

// Looks at `path` relative to the folder `folderFd` (AT_FDCWD, or a descriptor itself with
// AT_EMPTY_PATH and ""), as statx does with `flags` (AT_SYMLINK_NOFOLLOW, AT_EMPTY_PATH,
// AT_STATX_DONT_SYNC), birth time included. Where the system has no statx (or a filter refuses
// it) fstatat looks instead, without the birth time. False when the look fails; errno says why.
bool LookAt(int folderFd, const char* path, int flags, FileLook& look);

}  // namespace brimsel
