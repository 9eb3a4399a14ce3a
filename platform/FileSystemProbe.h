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

// Whether the file system answers from beyond this machine's kernel and disks: network file
// systems (NFS, SMB/CIFS, 9p, ...) and FUSE servers (sshfs, rclone; not "fuseblk", a local disk
// through FUSE). Every request there waits for its answer from afar.
bool IsRemote(const FileSystemInfo& info);

// Whether inotify hears of every change on such a file system. It hears only of what this
// machine does through the mount: on a remote file system (above) what other machines or the
// FUSE server change is never told, so such folders are scanned instead.
bool InotifyHearsAll(const FileSystemInfo& info);

}  // namespace brimsel
