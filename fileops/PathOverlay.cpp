#include "fileops/PathOverlay.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <utility>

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

namespace {

constexpr std::uint8_t PlannedPresent = 1;
constexpr std::uint8_t PlannedFolder = 2;
// The text blocks of the last parts of planned names.
constexpr std::size_t NameBlockSize = 64 * 1024;
// The table is kept at most half full.
constexpr std::size_t FirstTableSize = 1024;

// A folder and the last part of a normalised path: "/a/b" is "/a" and "b", "/a" is "/" and "a",
// "a" is "." and "a".
std::pair<std::string_view, std::string_view> SplitKey(std::string_view key) {
  const std::size_t slash = key.rfind('/');
  if (slash == std::string_view::npos) return {".", key};
  if (slash == 0) return {key.substr(0, 1), key.substr(1)};
  return {key.substr(0, slash), key.substr(slash + 1)};
}

std::size_t SlotOf(std::uint32_t folder, std::string_view name, std::size_t tableSize) {
  const std::size_t hash =
      std::hash<std::string_view>{}(name) ^ (std::size_t{folder} * 0x9E3779B97F4A7C15ULL);
  return hash & (tableSize - 1);
}

}  // namespace

std::string_view TPathOverlay::NameOf(const Planned& entry) const {
  return std::string_view(FNames[entry.NameAt / NameBlockSize])
      .substr(entry.NameAt % NameBlockSize, entry.NameLength);
}

std::size_t TPathOverlay::FindIndex(std::string_view key) const {
  if (FTable.empty()) return NotPlanned;
  const auto [folder, name] = SplitKey(key);
  const auto known = FFolderIndex.find(folder);
  if (known == FFolderIndex.end()) return NotPlanned;
  for (std::size_t slot = SlotOf(known->second, name, FTable.size());;
       slot = (slot + 1) & (FTable.size() - 1)) {
    if (FTable[slot] == 0) return NotPlanned;
    const std::size_t index = FTable[slot] - 1;
    const Planned& entry = FEntries[index];
    if (entry.Folder == known->second && NameOf(entry) == name) return index;
  }
}

const TPathOverlay::Planned* TPathOverlay::Find(std::string_view key) const {
  const std::size_t index = FindIndex(key);
  return index == NotPlanned ? nullptr : &FEntries[index];
}

std::uint32_t TPathOverlay::FolderIndex(std::string_view folder) {
  const auto known = FFolderIndex.find(folder);
  if (known != FFolderIndex.end()) return known->second;
  const auto index = static_cast<std::uint32_t>(FFolderNames.size());
  FFolderNames.emplace_back(folder);
  FFolderIndex.emplace(std::string(folder), index);
  FPresentInFolder.push_back(0);
  return index;
}

void TPathOverlay::Grow() {
  std::vector<std::uint32_t> table(FTable.empty() ? FirstTableSize : FTable.size() * 2, 0);
  for (std::size_t i = 0; i < FEntries.Size(); ++i) {
    const Planned& entry = FEntries[i];
    std::size_t slot = SlotOf(entry.Folder, NameOf(entry), table.size());
    while (table[slot] != 0) slot = (slot + 1) & (table.size() - 1);
    table[slot] = static_cast<std::uint32_t>(i + 1);
  }
  FTable = std::move(table);
}

TPathOverlay::Planned& TPathOverlay::Put(std::string_view key) {
  if (const std::size_t found = FindIndex(key); found != NotPlanned) return FEntries[found];
  if ((FEntries.Size() + 1) * 2 > FTable.size()) Grow();
  const auto [folderText, name] = SplitKey(key);
  Planned entry;
  entry.Folder = FolderIndex(folderText);
  if (FNames.empty() || FNames.back().size() + name.size() > NameBlockSize) {
    FNames.emplace_back().reserve(NameBlockSize);
  }
  entry.NameAt =
      static_cast<std::uint32_t>((FNames.size() - 1) * NameBlockSize + FNames.back().size());
  entry.NameLength = static_cast<std::uint16_t>(name.size());
  FNames.back().append(name);
  const std::size_t index = FEntries.Add(entry);
  std::size_t slot = SlotOf(entry.Folder, name, FTable.size());
  while (FTable[slot] != 0) slot = (slot + 1) & (FTable.size() - 1);
  FTable[slot] = static_cast<std::uint32_t>(index + 1);
  return FEntries[index];
}

PathState TPathOverlay::StateOf(const Planned& entry) const {
  PathState state;
  state.Present = (entry.Flags & PlannedPresent) != 0;
  state.Folder = (entry.Flags & PlannedFolder) != 0;
  if (state.Present) state.Identity = FIdentities[entry.Identity];
  return state;
}

PathState TPathOverlay::Look(const std::string& path) const {
  const std::string key = Key(path);
  if (const Planned* planned = Find(key)) return StateOf(*planned);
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

PathState TPathOverlay::LookKnown(const std::string& path, const FileIdentity& identity) const {
  if (const Planned* planned = Find(Key(path))) return StateOf(*planned);
  PathState state;
  state.Present = true;
  state.Identity = identity;
  // As the overlay's own looks: without a birth time, so that identities compare alike.
  state.Identity.Birth = 0;
  return state;
}

void TPathOverlay::Take(const std::string& path, bool folder, const FileIdentity& identity) {
  Planned& entry = Put(Key(path));
  if ((entry.Flags & PlannedPresent) == 0) {
    ++FPresentInFolder[entry.Folder];
    entry.Identity = static_cast<std::uint32_t>(FIdentities.Add(identity));
  } else {
    FIdentities[entry.Identity] = identity;
  }
  entry.Flags = static_cast<std::uint8_t>(PlannedPresent | (folder ? PlannedFolder : 0));
}

void TPathOverlay::Free(const std::string& path) {
  const std::string key = Key(path);
  Planned& entry = Put(key);
  if ((entry.Flags & PlannedPresent) != 0) --FPresentInFolder[entry.Folder];
  entry.Flags = 0;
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
  // Names the plan has put into the folder.
  const auto folder = FFolderIndex.find(std::string_view(key));
  if (folder != FFolderIndex.end() && FPresentInFolder[folder->second] > 0) return false;
  // A folder the plan made (or removed) holds nothing else.
  if (const Planned* planned = Find(key)) {
    if (StateOf(*planned).Identity.Device == 0) return true;
  }
  // Names on disk that the plan has not removed.
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(path.c_str()), &::closedir);
  if (listing == nullptr) return false;
  const std::string prefix = key == "/" ? "/" : key + "/";
  while (const dirent* entry = ::readdir(listing.get())) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const Planned* planned = Find(prefix + name);
    if (planned == nullptr || (planned->Flags & PlannedPresent) != 0) return false;
  }
  return true;
}

bool TPathOverlay::MayChange(const std::string& folder, std::string& reason) const {
  std::string onDisk = folder;
  for (const Planned* planned = Find(Key(onDisk));
       planned != nullptr && (planned->Flags & PlannedPresent) != 0; planned = Find(Key(onDisk))) {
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
