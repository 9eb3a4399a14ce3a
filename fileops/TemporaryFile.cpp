#include "fileops/TemporaryFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <span>
#include <vector>

#include "platform/FdIo.h"
#include "platform/PathText.h"
#include "platform/RandomBits.h"

namespace brimsel {

namespace {

// How much one copy request asks the kernel for, and the buffer of a copy it cannot make.
constexpr std::size_t CopyRangeBytes = 1U << 20U;

// Every hidden name starts so.
constexpr std::string_view NamePrefix = ".brimsel-";

// Whether `fd` is still the file named `path` (a cleaner may have removed the name); `opened`
// is what the descriptor is.
bool StillNamed(int fd, const std::string& path, FileLook& opened) {
  FileLook named;
  return LookAt(fd, "", AT_EMPTY_PATH, opened) &&
         LookAt(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, named) &&
         opened.Device == named.Device && opened.Inode == named.Inode;
}

// Errors that say the file system keeps no locks at all: the writer goes on unlocked, and a
// cleaner there never removes anything.
bool LocksUnsupported(int error) {
  return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL;
}

std::string RandomTag() {
  std::array<char, 17> text{};
  std::snprintf(text.data(), text.size(), "%016llx", static_cast<unsigned long long>(RandomBits()));
  return std::string(text.data());
}

}  // namespace

TTemporaryFile::~TTemporaryFile() {
  if (!FNamed && !FPath.empty()) ::unlink(FPath.c_str());
}

bool TTemporaryFile::Open(const std::string& folder, std::string& reason) {
  for (int attempt = 0; attempt < NameTries && !FOutput.IsOpen(); ++attempt) {
    FPath = JoinPath(folder, RandomName(FileSuffix));
    FOutput =
        TUniqueFd(::open(FPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600));
    if (!FOutput.IsOpen()) {
      const int error = errno;
      FPath.clear();  // not ours to remove
      if (error == EEXIST) continue;
      reason = TFileMover::Reason(error, folder);
      return false;
    }
    // The lock marks the file as being written. A cleaner that locked it first (between the
    // open and the lock) removes it: then this name is given up for a new one.
    // Either way the name is the cleaner's now, not ours to remove.
    if ((::flock(FOutput.Get(), LOCK_EX | LOCK_NB) != 0 && !LocksUnsupported(errno)) ||
        !StillNamed(FOutput.Get(), FPath, FOpened)) {
      FOutput.Close();
      FPath.clear();
    }
  }
  if (!FOutput.IsOpen()) {
    reason = "no free temporary name in " + folder;
    return false;
  }
  return true;
}

bool TTemporaryFile::Write(std::string_view bytes, unsigned int mode, std::string& reason) {
  if (!WriteAll(FOutput.Get(),
                std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())) ||
      (::fchmod(FOutput.Get(), mode & 07777U) != 0 && !MetadataRefused(errno))) {
    reason = TFileMover::Reason(errno, TFileMover::ParentOf(FPath));
    return false;
  }
  return true;
}

bool TTemporaryFile::CopyOf(int source, unsigned int mode, bool& reflinked, std::string& reason,
                            std::span<const std::uint8_t> head) {
  const int output = FOutput.Get();
  const auto fail = [&](int error) {
    reason = TFileMover::Reason(error, TFileMover::ParentOf(FPath));
    return false;
  };
  if (!head.empty() && !WriteAll(output, head)) return fail(errno);
  reflinked = head.empty() && ::ioctl(output, FICLONE, source) == 0;
  if (!reflinked) {
    // The kernel copies (and may still share blocks) where it can; a volume or kernel that
    // cannot (EXDEV, EINVAL, ENOSYS, EOPNOTSUPP) is copied through a buffer from the start.
    bool copied = true;
    for (;;) {
      const ssize_t count = ::copy_file_range(source, nullptr, output, nullptr, CopyRangeBytes, 0);
      if (count == 0) break;
      if (count > 0) continue;
      if (errno == EINTR) continue;
      if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
        return fail(errno);
      }
      copied = false;
      break;
    }
    if (!copied) {
      const auto start = static_cast<off_t>(head.size());
      if (::ftruncate(output, start) != 0 || ::lseek(source, 0, SEEK_SET) != 0 ||
          ::lseek(output, start, SEEK_SET) != 0) {
        return fail(errno);
      }
      std::vector<std::uint8_t> buffer(CopyRangeBytes);
      for (;;) {
        const ssize_t count = ::read(source, buffer.data(), buffer.size());
        if (count == 0) break;
        if (count < 0) {
          if (errno == EINTR) continue;
          return fail(errno);
        }
        if (!WriteAll(output, std::span(buffer).first(static_cast<std::size_t>(count)))) {
          return fail(errno);
        }
      }
    }
  }
  if (::fchmod(output, mode & 07777U) != 0 && !MetadataRefused(errno)) return fail(errno);
  return true;
}

bool TTemporaryFile::Flush(std::string& reason) {
  if (::fsync(FOutput.Get()) != 0) {
    reason = TFileMover::Reason(errno, TFileMover::ParentOf(FPath));
    return false;
  }
  return true;
}

bool TTemporaryFile::MetadataRefused(int error) {
  return error == EPERM || error == EOPNOTSUPP;
}

TFileMover::Status TTemporaryFile::Name(const std::string& to, std::string& reason,
                                        bool syncFolder) {
  const TFileMover::Status named = TFileMover::RenameNoReplace(FPath, to, reason);
  if (named != TFileMover::Status::Done) return named;
  FNamed = true;
  FOutput.Close();
  if (syncFolder) TFileMover::SyncFolder(TFileMover::ParentOf(to));
  return TFileMover::Status::Done;
}

bool TTemporaryFile::NameOver(const std::string& to, std::string& reason, bool syncFolder) {
  if (::rename(FPath.c_str(), to.c_str()) != 0) {
    reason = TFileMover::Reason(errno, to);
    return false;
  }
  FNamed = true;
  FOutput.Close();
  if (syncFolder) TFileMover::SyncFolder(TFileMover::ParentOf(to));
  return true;
}

std::string TTemporaryFile::RandomName(std::string_view suffix) {
  return std::string(NamePrefix) + RandomTag() + std::string(suffix);
}

bool TTemporaryFile::HasRandomForm(std::string_view name, std::string_view suffix) {
  return name.size() > NamePrefix.size() + suffix.size() && name.starts_with(NamePrefix) &&
         name.ends_with(suffix);
}

std::size_t TTemporaryFile::RemoveStale(const std::string& folder) {
  std::vector<std::string> names;
  {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return 0;
    while (const dirent* item = ::readdir(dir.get())) {
      if (IsTemporaryName(item->d_name)) names.emplace_back(item->d_name);
    }
  }
  return RemoveStale(folder, names);
}

std::size_t TTemporaryFile::RemoveStale(const std::string& folder,
                                        std::span<const std::string> names) {
  std::size_t removed = 0;
  for (const std::string& name : names) {
    if (!IsTemporaryName(name)) continue;
    const std::string path = JoinPath(folder, name);
    TUniqueFd fd(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.IsOpen()) continue;
    // A writer that is alive holds the lock; one that is gone (killed, crashed) holds nothing.
    FileLook info;
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0 || !StillNamed(fd.Get(), path, info) ||
        !S_ISREG(info.Mode)) {
      continue;
    }
    // Removed while locked, so a writer that opened it just now sees the name gone.
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace brimsel
