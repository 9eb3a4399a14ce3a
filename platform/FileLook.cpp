/*
 * Fills a FileLook through statx, which can supply a birth time, or through fstatat where statx is
 * refused.
 */
#include "platform/FileLook.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>

namespace brimsel {

bool LookAt(int folderFd, const char* path, int flags, FileLook& look) {
  look = FileLook{};
  struct statx info {};
  if (::statx(folderFd, path, flags, STATX_BASIC_STATS | STATX_BTIME, &info) == 0) {
    look.Mode = info.stx_mode;
    look.Size = static_cast<std::int64_t>(info.stx_size);
    look.Device = static_cast<std::uint64_t>(::makedev(info.stx_dev_major, info.stx_dev_minor));
    look.Inode = info.stx_ino;
    // Not every file system reports a birth time; 5 s and 7 ns become 5000000007.
    if ((info.stx_mask & STATX_BTIME) != 0 && info.stx_btime.tv_sec > 0) {
      look.Birth =
          static_cast<std::uint64_t>(info.stx_btime.tv_sec) * 1000000000U + info.stx_btime.tv_nsec;
    }
    return true;
  }
  // Sandboxes may refuse statx with EPERM; other errors, such as a missing path, are final.
  if (errno != ENOSYS && errno != EPERM) return false;
  struct stat plain {};
  // Flags known only to statx would make fstatat fail.
  if (::fstatat(folderFd, path, &plain, flags & (AT_SYMLINK_NOFOLLOW | AT_EMPTY_PATH)) != 0) {
    return false;
  }
  look.Mode = plain.st_mode;
  look.Size = static_cast<std::int64_t>(plain.st_size);
  look.Device = static_cast<std::uint64_t>(plain.st_dev);
  look.Inode = static_cast<std::uint64_t>(plain.st_ino);
  return true;
}

}  // namespace brimsel
