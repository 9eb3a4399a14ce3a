#include "fileops/PathOverlay.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>

namespace brimsel {

namespace {

// Whether a path holds "//", a "." or ".." component, or a trailing "/".
bool NeedsNormalising(std::string_view path) {
  if (path.size() > 1 && path.back() == '/') return true;
  for (std::size_t at = path.find('/'); at != std::string_view::npos; at = path.find('/', at + 1)) {
    const std::string_view rest = path.substr(at + 1);
    if (rest.starts_with('/') || rest == "." || rest.starts_with("./") || rest == ".." ||
        rest.starts_with("../")) {
      return true;
    }
  }
  return path == "." || path.starts_with("./") || path == ".." || path.starts_with("../");
}

}  // namespace

std::string TPathOverlay::Key(const std::string& path) {
  // "a//b" and "a/./b" name the same file as "a/b"; most paths are plain already.
  if (!NeedsNormalising(path)) return path;
  std::string key = std::filesystem::path(path).lexically_normal().string();
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  return key;
}

PathState TPathOverlay::Look(const std::string& path) const {
  const std::string key = Key(path);
  const auto planned = FPlan.find(key);
  if (planned != FPlan.end()) return planned->second;
  const auto known = FFolders.find(key);
  if (known != FFolders.end()) return known->second;
  PathState state;
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return state;
  state.Present = true;
  state.Link = S_ISLNK(info.st_mode);
  state.Identity.Device = static_cast<std::uint64_t>(info.st_dev);
  state.Identity.Inode = static_cast<std::uint64_t>(info.st_ino);
  state.Identity.Size = S_ISDIR(info.st_mode) ? 0 : static_cast<std::int64_t>(info.st_size);
  // A link counts as a folder when it leads to one.
  state.Folder =
      S_ISDIR(info.st_mode) ||
      (S_ISLNK(info.st_mode) && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode));
  if (state.Folder) FFolders[key] = state;
  return state;
}

void TPathOverlay::Take(const std::string& path, bool folder, const FileIdentity& identity) {
  FPlan[Key(path)] = PathState{true, folder, false, identity};
}

void TPathOverlay::Free(const std::string& path) {
  const std::string key = Key(path);
  FPlan[key] = PathState{};
  FFolders.erase(key);
}

FileIdentity TPathOverlay::NewIdentity() {
  // No file system has device 0 with these inodes counting down from the top.
  FileIdentity identity;
  identity.Inode = ~std::uint64_t{0} - FNextInode++;
  return identity;
}

bool TPathOverlay::FolderEmpty(const std::string& path) const {
  const std::string key = Key(path);
  const std::string prefix = key == "/" ? "/" : key + "/";
  // Names the plan has put into the folder.
  for (auto it = FPlan.lower_bound(prefix); it != FPlan.end() && it->first.starts_with(prefix);
       ++it) {
    if (it->second.Present && it->first.find('/', prefix.size()) == std::string::npos) {
      return false;
    }
  }
  const auto planned = FPlan.find(key);
  if (planned != FPlan.end() && planned->second.Identity.Device == 0) return true;
  // Names on disk that the plan has not removed.
  const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(path.c_str()), &::closedir);
  if (folder == nullptr) return false;
  while (const dirent* entry = ::readdir(folder.get())) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const auto it = FPlan.find(prefix + name);
    if (it == FPlan.end() || it->second.Present) return false;
  }
  return true;
}

bool TPathOverlay::MayChange(const std::string& folder, std::string& reason) const {
  std::string onDisk = folder;
  for (auto planned = FPlan.find(Key(onDisk)); planned != FPlan.end() && planned->second.Present;
       planned = FPlan.find(Key(onDisk))) {
    const std::string parent = TFileMover::ParentOf(onDisk);
    if (parent == onDisk) break;
    onDisk = parent;
  }
  if (FWritable.contains(onDisk)) return true;
  if (::faccessat(AT_FDCWD, onDisk.c_str(), W_OK | X_OK, AT_EACCESS) == 0) {
    FWritable.emplace(onDisk, true);
    return true;
  }
  reason = TFileMover::Reason(errno, folder);
  return false;
}

}  // namespace brimsel
