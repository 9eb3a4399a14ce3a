#include "fileops/FileMover.h"

#include "platform/FdIo.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "fileops/TemporaryFile.h"
#include "platform/CancelToken.h"
#include "platform/FileLook.h"
#include "platform/PathText.h"
#include "platform/ReadOnlyFile.h"
#include "platform/TextCodec.h"
#include "platform/UniqueFd.h"

namespace brimsel {

namespace {

// Plain words for the errors a user meets most; any other error uses the system's own text.
struct ErrorText {
  int Error;
  std::string_view Text;
};
constexpr std::array<ErrorText, 12> ErrorTexts{{
    {EACCES, "permission denied"},
    {EPERM, "operation not permitted"},
    {ENOENT, "no such file or folder"},
    {ENOTDIR, "not a folder"},
    {EISDIR, "is a folder"},
    {EEXIST, "destination exists"},
    {ENOSPC, "no space left on device"},
    {EDQUOT, "disk quota exceeded"},
    {EROFS, "read-only file system"},
    {ENAMETOOLONG, "name too long"},
    {EIO, "input/output error"},
    {ELOOP, "too many levels of symbolic links"},
}};

// Errors that say a file system cannot make hard links at all (rather than this one).
constexpr std::array<int, 5> NoHardLinks{EPERM, EOPNOTSUPP, EMLINK, ENOSYS, EINVAL};

// The copy buffer: large enough that system calls do not dominate.
constexpr std::size_t CopyChunk = std::size_t{1} << 20;

bool Contains(std::span<const int> errors, int error) {
  for (const int e : errors) {
    if (e == error) return true;
  }
  return false;
}

bool FolderWritable(const std::string& folder) {
  return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// Turns the error of a rename-like call into a status and, on failure, a reason naming the path
// that is at fault.
TFileMover::Status FromRenameError(int error, const std::string& from, const std::string& to,
                                   std::string& reason) {
  switch (error) {
    case EEXIST:
    case ENOTEMPTY:
      return TFileMover::Status::Occupied;
    case EXDEV:
      return TFileMover::Status::CrossDevice;
    default:
      break;
  }
  struct stat info {};
  if (error == ENOENT && ::lstat(from.c_str(), &info) != 0) {
    reason = "source is missing";
  } else if (error == EACCES || error == EPERM || error == EROFS) {
    const std::string target = TFileMover::ParentOf(to);
    reason =
        TFileMover::Reason(error, FolderWritable(target) ? TFileMover::ParentOf(from) : target);
  } else {
    reason = TFileMover::Reason(error, TFileMover::ParentOf(to));
  }
  return TFileMover::Status::Failed;
}

// The target of the symbolic link `path`; false when it is none.
bool ReadLinkTarget(const std::string& path, std::string& target) {
  std::array<char, 4096> buffer{};
  const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
  if (length < 0 || static_cast<std::size_t>(length) >= buffer.size()) return false;
  target.assign(buffer.data(), static_cast<std::size_t>(length));
  return true;
}

bool IsLink(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Makes a new link at `to` that leads where the link `from` leads; never replaces a file.
TFileMover::Status MakeLinkLike(const std::string& from, const std::string& to,
                                std::string& reason) {
  std::string target;
  if (!ReadLinkTarget(from, target)) {
    reason = TFileMover::Reason(errno, from);
    return TFileMover::Status::Failed;
  }
  const std::string retargeted =
      TFileMover::RetargetLink(target, TFileMover::ParentOf(from), TFileMover::ParentOf(to));
  if (::symlink(retargeted.c_str(), to.c_str()) == 0) return TFileMover::Status::Done;
  if (errno == EEXIST) return TFileMover::Status::Occupied;
  reason = TFileMover::Reason(errno, TFileMover::ParentOf(to));
  return TFileMover::Status::Failed;
}

// The file systems (by device number) that refused the no-replace flag of renameat2 in this
// process: a refusal is learnt once, and later renames there go straight to the fallback, which
// is just as safe. Several threads may rename at once, hence the lock.
class RefusingDevices {
 public:
  bool Contains(std::uint64_t device) {
    const std::lock_guard lock(FMutex);
    return std::find(FDevices.begin(), FDevices.end(), device) != FDevices.end();
  }
  void Add(std::uint64_t device) {
    const std::lock_guard lock(FMutex);
    if (std::find(FDevices.begin(), FDevices.end(), device) == FDevices.end()) {
      FDevices.push_back(device);
    }
  }

 private:
  std::mutex FMutex;
  std::vector<std::uint64_t> FDevices;
};

RefusingDevices& NoReplaceRefused() {
  static RefusingDevices devices;
  return devices;
}

}  // namespace

std::string TFileMover::RetargetLink(const std::string& target, const std::string& fromFolder,
                                     const std::string& toFolder) {
  namespace fs = std::filesystem;
  if (target.empty() || target.front() == '/') return target;
  std::error_code error;
  const fs::path from = fs::canonical(fromFolder, error);
  if (error) return target;
  const fs::path to = fs::canonical(toFolder, error);
  if (error) return target;
  if (from == to) return target;
  std::vector<std::string> parts;
  // How many folder names at the end of `parts` belong to the way from the new folder to the
  // old one: resolved folders, so a step up right after one cancels it.
  std::size_t realNames = 0;
  for (const fs::path& part : from.lexically_relative(to)) {
    if (part == ".") continue;
    parts.push_back(part.string());
    realNames = part == ".." ? 0 : realNames + 1;
  }
  for (const fs::path& part : fs::path(target)) {
    const std::string word = part.string();
    if (word == "." || word.empty()) continue;
    if (word == ".." && realNames > 0) {
      parts.pop_back();
      --realNames;
      continue;
    }
    parts.push_back(word);
    realNames = 0;
  }
  std::string result;
  for (const std::string& part : parts) result += (result.empty() ? "" : "/") + part;
  return result.empty() ? "." : result;
}

TFileMover::Status TFileMover::RenameNoReplace(const std::string& from, const std::string& to,
                                               std::string& reason, std::uint64_t device) {
  return RenameNoReplaceAt({AT_FDCWD, from.c_str(), from}, {AT_FDCWD, to.c_str(), to}, reason,
                           device);
}

TFileMover::Status TFileMover::RenameNoReplaceAt(const NameAt& from, const NameAt& to,
                                                 std::string& reason, std::uint64_t device) {
  const bool known = device != UnknownDevice;
  int error = EINVAL;
  if (!known || !NoReplaceRefused().Contains(device)) {
    if (::renameat2(from.Folder, from.Name, to.Folder, to.Name, RENAME_NOREPLACE) == 0) {
      return Status::Done;
    }
    error = errno;
    if (error != EINVAL && error != ENOSYS) {
      return FromRenameError(error, from.Path, to.Path, reason);
    }
    if (known) NoReplaceRefused().Add(device);
  }

  // The file system refuses the no-replace flag. A hard link fails atomically when the new name
  // is taken (that failure is the look at the name); the old name goes once the new one is in
  // place.
  if (::linkat(from.Folder, from.Name, to.Folder, to.Name, 0) == 0) {
    if (::unlinkat(from.Folder, from.Name, 0) == 0) return Status::Done;
    error = errno;
    ::unlinkat(to.Folder, to.Name, 0);
    reason = Reason(error, ParentOf(from.Path));
    return Status::Failed;
  }
  error = errno;
  if (!Contains(NoHardLinks, error)) return FromRenameError(error, from.Path, to.Path, reason);

  // No hard links either: look, then rename. Only a name created by another program in the
  // moment between the two calls could be replaced here.
  struct stat info {};
  if (::fstatat(to.Folder, to.Name, &info, AT_SYMLINK_NOFOLLOW) == 0) return Status::Occupied;
  if (errno != ENOENT) return FromRenameError(errno, from.Path, to.Path, reason);
  if (::renameat(from.Folder, from.Name, to.Folder, to.Name) == 0) return Status::Done;
  return FromRenameError(errno, from.Path, to.Path, reason);
}

TFileMover::Status TFileMover::CopyNoReplace(const std::string& from, const std::string& to,
                                             std::string& reason, const TCancelToken* stop) {
  if (IsLink(from)) return MakeLinkLike(from, to, reason);
  struct stat source {};
  if (::stat(from.c_str(), &source) != 0) {
    reason = errno == ENOENT ? "source is missing" : Reason(errno, from);
    return Status::Failed;
  }
  if (!S_ISREG(source.st_mode)) {
    reason = "source is not a regular file";
    return Status::Failed;
  }
  errno = 0;
  TReadOnlyFile input(from);
  if (!input.IsOpen()) {
    reason = errno != 0 ? Reason(errno, from) : "cannot read the source";
    return Status::Failed;
  }

  // The hidden temporary name never looks like a final one, so a copy cut short (even by a
  // kill) is never taken for a finished file.
  const std::string folder = ParentOf(to);
  TTemporaryFile output;
  if (!output.Open(folder, reason)) return Status::Failed;

  std::vector<std::uint8_t> buffer(CopyChunk);
  for (bool first = true;; first = false) {
    // A copy under way is abandoned on request; one chunk (a short file whole) always goes.
    if (!first && stop != nullptr && stop->Cancelled()) {
      reason = "interrupted";
      return Status::Stopped;
    }
    std::size_t count = 0;
    if (!input.Read(buffer, count)) {
      reason = Reason(errno, from);
      return Status::Failed;
    }
    if (count == 0) break;
    if (!WriteAll(output.Fd(), std::span(buffer).first(count))) {
      reason = Reason(errno, folder);
      return Status::Failed;
    }
  }

  // Permission bits and times go on last: the writes above would change the times again.
  if (::fchmod(output.Fd(), source.st_mode & 0777) != 0 &&
      !TTemporaryFile::MetadataRefused(errno)) {
    reason = Reason(errno, folder);
    return Status::Failed;
  }
  const std::array<timespec, 2> times{source.st_atim, source.st_mtim};
  if (::futimens(output.Fd(), times.data()) != 0 && !TTemporaryFile::MetadataRefused(errno)) {
    reason = Reason(errno, folder);
    return Status::Failed;
  }
  if (::fsync(output.Fd()) != 0) {
    reason = Reason(errno, folder);
    return Status::Failed;
  }

  return output.Name(to, reason);
}

TFileMover::Status TFileMover::MoveNoReplace(const std::string& from, const std::string& to,
                                             std::string& reason, const TCancelToken* stop,
                                             std::uint64_t device) {
  // A link taken to another folder would lead elsewhere: a new link takes its place.
  if (ParentOf(from) != ParentOf(to) && IsLink(from)) {
    const Status made = MakeLinkLike(from, to, reason);
    if (made != Status::Done) return made;
    if (::unlink(from.c_str()) != 0) {
      const int error = errno;
      ::unlink(to.c_str());
      reason = "cannot remove the source: " + Reason(error, ParentOf(from));
      return Status::Failed;
    }
    SyncFolder(ParentOf(to));
    return Status::Done;
  }
  // A rename within one file system is atomic: after any crash the file has its old name or its
  // new one, so it is not flushed file by file (the file system commits it within seconds).
  const Status renamed = RenameNoReplace(from, to, reason, device);
  if (renamed != Status::CrossDevice) return renamed;

  // Another file system: copy, and remove the source only once the copy is safely on disk.
  struct stat source {};
  if (::lstat(from.c_str(), &source) != 0 || !S_ISREG(source.st_mode)) {
    reason = "only regular files can be moved to another file system";
    return Status::Failed;
  }
  const Status copied = CopyNoReplace(from, to, reason, stop);
  if (copied != Status::Done) return copied;
  if (::unlink(from.c_str()) != 0) {
    // The source stays, so the copy would be a second file the user did not ask for.
    const int error = errno;
    ::unlink(to.c_str());
    reason = "cannot remove the source: " + Reason(error, ParentOf(from));
    return Status::Failed;
  }
  SyncFolder(ParentOf(from));
  return Status::Done;
}

bool TFileMover::IsCaseOnlyRename(const std::string& from, const std::string& to) {
  const std::string folder = ParentOf(from);
  const std::string fromName = FileNameOf(from);
  const std::string toName = FileNameOf(to);
  if (ParentOf(to) != folder || fromName == toName ||
      !TTextCodec::EqualIgnoringCase(fromName, toName)) {
    return false;
  }
  struct stat info {};
  if (::lstat(to.c_str(), &info) != 0) return false;
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), &::closedir);
  if (listing == nullptr) return false;
  bool listsFrom = false;
  while (const dirent* entry = ::readdir(listing.get())) {
    if (toName == entry->d_name) return false;  // a second file (or link) of that exact name
    listsFrom = listsFrom || fromName == entry->d_name;
  }
  return listsFrom;
}

TFileMover::Status TFileMover::RenameCaseOnly(const std::string& from, const std::string& to,
                                              std::string& reason) {
  const std::string folder = ParentOf(from);
  for (int attempt = 0; attempt < TTemporaryFile::NameTries; ++attempt) {
    const std::string temporary =
        JoinPath(folder, TTemporaryFile::RandomName(TTemporaryFile::CaseSuffix));
    const Status first = RenameNoReplace(from, temporary, reason);
    if (first == Status::Occupied) continue;
    if (first != Status::Done) return first;
    const Status second = RenameNoReplace(temporary, to, reason);
    if (second == Status::Done) {
      SyncFolder(folder);
      return Status::Done;
    }
    std::string ignored;
    RenameNoReplace(temporary, from, ignored);
    return second;
  }
  reason = "no free temporary name in " + folder;
  return Status::Failed;
}

bool TFileMover::FindCaseTemporary(const std::string& folder, std::uint64_t device,
                                   std::uint64_t inode, std::string& path) {
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), &::closedir);
  if (listing == nullptr) return false;
  while (const dirent* entry = ::readdir(listing.get())) {
    const std::string_view name(entry->d_name);
    if (!TTemporaryFile::HasRandomForm(name, TTemporaryFile::CaseSuffix)) continue;
    const std::string candidate = JoinPath(folder, std::string(name));
    FileIdentity identity;
    if (Identify(candidate, identity) && identity.Device == device && identity.Inode == inode) {
      path = candidate;
      return true;
    }
  }
  return false;
}

bool TFileMover::StillTheFile(const std::string& path, const FileIdentity& old, FileIdentity* now) {
  FileIdentity there;
  bool regular = false;
  const bool same = Identify(path, there, &regular) && regular && there.Device == old.Device &&
                    there.Inode == old.Inode && there.Size == old.Size;
  if (now != nullptr) *now = there;
  return same;
}

bool TFileMover::Identify(const std::string& path, FileIdentity& identity, bool* regular,
                          bool cached) {
  identity = FileIdentity{};
  if (regular != nullptr) *regular = false;
  FileLook look;
  if (!LookAt(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW | (cached ? AT_STATX_DONT_SYNC : 0),
              look)) {
    return false;
  }
  identity = IdentityOf(look);
  if (regular != nullptr) *regular = S_ISREG(look.Mode);
  return true;
}

bool TFileMover::IdentifyAt(int folder, const char* name, FileIdentity& identity) {
  identity = FileIdentity{};
  FileLook look;
  if (!LookAt(folder, name, AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC, look)) return false;
  identity = IdentityOf(look);
  return true;
}

FileIdentity TFileMover::IdentityOf(const FileLook& look) {
  FileIdentity identity;
  identity.Device = look.Device;
  identity.Inode = look.Inode;
  identity.Size = S_ISDIR(look.Mode) ? 0 : look.Size;
  identity.Birth = look.Birth;
  return identity;
}

bool TFileMover::MakeFolders(const std::string& path, unsigned int mode, std::string& reason) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return true;
    reason = Reason(ENOTDIR, path);
    return false;
  }
  const std::string parent = ParentOf(path);
  if (parent != path && parent != "." && !MakeFolders(parent, mode, reason)) return false;
  if (::mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0) return true;
  // Another program may have made it meanwhile.
  const int error = errno;
  if (error == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
  reason = Reason(error, path);
  return false;
}

bool TFileMover::SyncFolder(const std::string& folder) {
  TUniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return fd.IsOpen() && ::fsync(fd.Get()) == 0;
}

bool TFileMover::SyncVolume(const std::string& folder, std::string& reason) {
  TUniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.IsOpen() || ::syncfs(fd.Get()) != 0) {
    reason = Reason(errno, folder);
    return false;
  }
  return true;
}

std::string TFileMover::Reason(int error, const std::string& path) {
  std::string text;
  for (const ErrorText& entry : ErrorTexts) {
    if (entry.Error == error) text = entry.Text;
  }
  if (text.empty()) {
    const char* description = ::strerrordesc_np(error);
    text = description != nullptr ? description : "error " + std::to_string(error);
    if (!text.empty()) text[0] = TTextCodec::LowerAscii(text[0]);
  }
  return path.empty() ? text : text + ": " + path;
}

std::string TFileMover::ParentOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  std::size_t end = slash;
  while (end > 0 && path[end - 1] == '/') --end;
  return end == 0 ? "/" : path.substr(0, end);
}

std::string TFileMover::InsertBeforeExtension(std::string_view name, std::string_view insert,
                                              std::size_t maxBytes) {
  // The extension starts at the last dot; a leading dot marks a hidden name, not an extension.
  const std::size_t dot = name.rfind('.');
  const bool hasExtension = dot != std::string_view::npos && dot > 0;
  std::string_view stem = hasExtension ? name.substr(0, dot) : name;
  const std::string_view extension = hasExtension ? name.substr(dot) : std::string_view{};
  const std::size_t fixed = insert.size() + extension.size();
  std::size_t keep = maxBytes > fixed ? std::min(stem.size(), maxBytes - fixed) : 0;
  // UTF-8 continuation bytes are 10xxxxxx: never cut in front of one.
  while (keep > 0 && keep < stem.size() &&
         (static_cast<unsigned char>(stem[keep]) & 0xC0U) == 0x80U) {
    --keep;
  }
  stem = stem.substr(0, keep);
  std::string result;
  result.reserve(stem.size() + fixed);
  result.append(stem).append(insert).append(extension);
  return result;
}

}  // namespace brimsel
