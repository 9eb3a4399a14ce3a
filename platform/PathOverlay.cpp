/*
 * Answers questions about paths as they would stand after the steps planned so far, without
 * touching the disk. Take and Free write into one ordered map keyed by Key's spelling, and Look
 * prefers that map to the file system. FolderEmpty and MayChange merge both sources, so steps must
 * be entered in the order they will run.
 */
#include "platform/PathOverlay.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>

namespace brimsel {

std::string TPathOverlay::Key(const std::string& path) {
  // "a//b" and "a/./b" name the same file as "a/b".
  std::string key = std::filesystem::path(path).lexically_normal().string();
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  return key;
}

PathState TPathOverlay::Look(const std::string& path) const {
  const auto planned = plan_.find(Key(path));
  if (planned != plan_.end()) return planned->second;
  PathState state;
  if (!TFileMover::Identify(path, state.Identity)) return state;
  state.Present = true;
  struct stat info {};
  // stat follows links, so a link to a folder counts as a folder.
  state.Folder = ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  return state;
}

void TPathOverlay::Take(const std::string& path, bool folder, const FileIdentity& identity) {
  plan_[Key(path)] = PathState{true, folder, identity};
}

void TPathOverlay::Free(const std::string& path) {
  plan_[Key(path)] = PathState{};
}

FileIdentity TPathOverlay::NewIdentity() {
  // No file system has device 0 with these inodes counting down from the top.
  FileIdentity identity;
  // Device keeps its default here; FolderEmpty takes zero there to mean that nothing on disk lies
  // below.
  identity.Inode = ~std::uint64_t{0} - nextInode_++;
  return identity;
}

bool TPathOverlay::FolderEmpty(const std::string& path) const {
  const std::string key = Key(path);
  const std::string prefix = key == "/" ? "/" : key + "/";
  // Names the plan has put into the folder.
  for (auto it = plan_.lower_bound(prefix); it != plan_.end() && it->first.starts_with(prefix);
       ++it) {
    // Only direct children count: for "/a/", the entry "/a/b/c" is passed over. Freed names are
    // too.
    if (it->second.Present && it->first.find('/', prefix.size()) == std::string::npos) {
      return false;
    }
  }
  const auto planned = plan_.find(key);
  if (planned != plan_.end() && planned->second.Identity.Device == 0) return true;
  // Names on disk that the plan has not removed.
  const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(path.c_str()), &::closedir);
  // A folder that cannot be listed counts as not empty.
  if (folder == nullptr) return false;
  while (const dirent* entry = ::readdir(folder.get())) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const auto it = plan_.find(prefix + name);
    if (it == plan_.end() || it->second.Present) return false;
  }
  return true;
}

bool TPathOverlay::MayChange(const std::string& folder, std::string& reason) const {
  std::string onDisk = folder;
  // Climbs past folders that exist only in the plan: with "/a/new" taken, "/a" is asked instead.
  for (auto planned = plan_.find(Key(onDisk)); planned != plan_.end() && planned->second.Present;
       planned = plan_.find(Key(onDisk))) {
    const std::string parent = TFileMover::ParentOf(onDisk);
    if (parent == onDisk) break;
    onDisk = parent;
  }
  // Adding or removing names needs both write and search permission, tested for the effective
  // user.
  if (::faccessat(AT_FDCWD, onDisk.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return true;
  reason = TFileMover::Reason(errno, folder);
  return false;
}

}  // namespace brimsel
