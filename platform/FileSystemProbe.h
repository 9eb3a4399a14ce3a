#pragma once

#include <string>

namespace brimsel {

// The file system that holds a path, as the kernel names it.
struct FileSystemInfo {
  std::string Type;    // as /proc/self/mountinfo spells it: "ext4", "vfat", "fuseblk", "fuse.sshfs"
  std::string Source;  // the mount source: "/dev/sdb1", "//server/share", "fusefat"
};

// Finds the mount of the file system that holds `path` (the device of `path` in
// /proc/self/mountinfo; without /proc, the statfs magic number of a few well-known types).
// False when `path` cannot be looked at or its file system is not found.
bool ProbeFileSystem(const std::string& path, FileSystemInfo& info);

}  // namespace brimsel
