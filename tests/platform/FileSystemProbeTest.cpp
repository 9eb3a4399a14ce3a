#include "platform/FileSystemProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimsel {
namespace {

struct HearingCase {
  std::string Type;
  bool Heard;
};

// Local file systems, a local disk through FUSE, and /proc are heard by inotify; network file
// systems and FUSE file systems served by a program are not, so the watcher scans them. These
// are the remote ones, whose moves a batch makes several at a time.
TEST(FileSystemProbeTest, InotifyHearsLocalFileSystemsButNotSharesOrFuseServers) {
  const std::vector<HearingCase> cases = {
      {"ext4", true},        {"btrfs", true},        {"tmpfs", true},     {"vfat", true},
      {"fuseblk", true},     {"overlay", true},      {"nfs", false},      {"nfs4", false},
      {"cifs", false},       {"smb3", false},        {"9p", false},       {"fuse", false},
      {"fuse.sshfs", false}, {"fuse.rclone", false}, {"virtiofs", false}, {"fusectl", true},
  };
  for (const HearingCase& item : cases) {
    FileSystemInfo info;
    info.Type = item.Type;
    EXPECT_EQ(InotifyHearsAll(info), item.Heard) << item.Type;
    EXPECT_EQ(IsRemote(info), !item.Heard) << item.Type;
  }
}

}  // namespace
}  // namespace brimsel
