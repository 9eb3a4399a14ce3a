#include "platform/FileSystemProbe.h"

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string_view>

namespace brimsel {

namespace {

// statfs magic numbers (linux/magic.h) of the types worth telling apart without /proc.
struct MagicName {
  std::uint64_t Magic;
  std::string_view Type;
};
constexpr std::array<MagicName, 8> MagicNames = {{
    {0x4d44, "vfat"},
    {0x2011BAB0, "exfat"},
    {0x5346544e, "ntfs"},
    {0x7366746e, "ntfs3"},
    {0xFF534D42, "cifs"},
    {0xFE534D42, "smb3"},
    {0x517B, "smbfs"},
    {0x65735546, "fuse"},
}};

// A line of /proc/self/mountinfo: "id parent major:minor root point options [tags] - type
// source super-options". True when it describes the device `device` and fills `info`.
bool ParseMountLine(const std::string& line, const std::string& device, FileSystemInfo& info) {
  std::istringstream fields(line);
  std::string id;
  std::string parent;
  std::string numbers;
  if (!(fields >> id >> parent >> numbers) || numbers != device) return false;
  const std::size_t separator = line.find(" - ");
  if (separator == std::string::npos) return false;
  std::istringstream tail(line.substr(separator + 3));
  FileSystemInfo found;
  if (!(tail >> found.Type)) return false;
  tail >> found.Source;
  info = std::move(found);
  return true;
}

// File systems that answer from elsewhere than this machine's kernel and disks: by type, and
// by the prefix of FUSE file systems' "fuse.NAME" types.
constexpr std::array<std::string_view, 12> RemoteTypes = {"nfs",   "nfs4", "cifs",     "smb3",
                                                          "smbfs", "9p",   "virtiofs", "ceph",
                                                          "afs",   "fuse", "lustre",   "gfs2"};
constexpr std::string_view RemoteTypePrefix = "fuse.";

}  // namespace

bool IsRemote(const FileSystemInfo& info) {
  const std::string_view type = info.Type;
  if (type.substr(0, RemoteTypePrefix.size()) == RemoteTypePrefix) return true;
  for (const std::string_view remote : RemoteTypes) {
    if (type == remote) return true;
  }
  return false;
}

bool InotifyHearsAll(const FileSystemInfo& info) {
  return !IsRemote(info);
}

bool ProbeFileSystem(const std::string& path, FileSystemInfo& info) {
  info = FileSystemInfo{};
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return false;
  const std::string device =
      std::to_string(major(status.st_dev)) + ":" + std::to_string(minor(status.st_dev));
  std::ifstream mounts("/proc/self/mountinfo");
  std::string line;
  bool found = false;
  // The last mount of the device is the one on top.
  while (std::getline(mounts, line)) found = ParseMountLine(line, device, info) || found;
  if (found) return true;

  struct statfs volume {};
  if (::statfs(path.c_str(), &volume) != 0) return false;
  for (const MagicName& entry : MagicNames) {
    if (static_cast<std::uint64_t>(volume.f_type) == entry.Magic) {
      info.Type = entry.Type;
      return true;
    }
  }
  return false;
}

}  // namespace brimsel
