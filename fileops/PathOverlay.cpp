#include "fileops/PathOverlay.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// What a node holds.
constexpr std::uint8_t NodePlanned = 1;       // the plan has taken or freed the name
constexpr std::uint8_t NodePresent = 2;       // planned: taken
constexpr std::uint8_t NodeFolder = 4;        // planned: taken as a folder
constexpr std::uint8_t NodeDiskFolder = 8;    // found on disk as a folder (not planned)
constexpr std::uint8_t NodeDiskLink = 16;     // ... through a symbolic link
constexpr std::uint8_t NodeWritable = 32;     // found on disk as a folder that may change
constexpr std::uint8_t NodeHasIdentity = 64;  // Identity indexes FIdentities
constexpr std::uint32_t AbsoluteTop = 0;
constexpr std::uint32_t RelativeTop = 1;
// The text blocks of last parts.
constexpr std::size_t NameBlockSize = 64 * 1024;
// The table is kept at most three quarters full.
constexpr std::size_t FirstTableSize = 1024;

std::size_t SlotOf(std::uint32_t parent, std::string_view name, std::size_t tableSize) {
  const std::size_t hash =
      std::hash<std::string_view>{}(name) ^ (std::size_t{parent} * 0x9E3779B97F4A7C15ULL);
  return hash & (tableSize - 1);
}

}  // namespace

std::string_view TPathOverlay::NameOf(const Node& node) const {
  return std::string_view(FText[node.NameAt / NameBlockSize])
      .substr(node.NameAt % NameBlockSize, node.NameLength);
}

void TPathOverlay::Grow() const {
  std::vector<std::uint32_t> table(FTable.empty() ? FirstTableSize : FTable.size() * 2, 0);
  // The two tops are in no folder and not in the table.
  for (std::size_t i = 2; i < FNodes.Size(); ++i) {
    const Node& node = FNodes[i];
    std::size_t slot = SlotOf(node.Parent, NameOf(node), table.size());
    while (table[slot] != 0) slot = (slot + 1) & (table.size() - 1);
    table[slot] = static_cast<std::uint32_t>(i + 1);
  }
  FTable = std::move(table);
}

std::uint32_t TPathOverlay::Child(std::uint32_t parent, std::string_view name, bool add) const {
  if (!FTable.empty()) {
    for (std::size_t slot = SlotOf(parent, name, FTable.size());;
         slot = (slot + 1) & (FTable.size() - 1)) {
      if (FTable[slot] == 0) break;
      const std::uint32_t index = FTable[slot] - 1;
      const Node& node = FNodes[index];
      if (node.Parent == parent && NameOf(node) == name) return index;
    }
  }
  if (!add) return NoNode;
  if ((FNodes.Size() + 1) * 4 > FTable.size() * 3) Grow();
  Node node;
  node.Parent = parent;
  if (FText.empty() || FText.back().size() + name.size() > NameBlockSize) {
    FText.emplace_back().reserve(NameBlockSize);
  }
  node.NameAt =
      static_cast<std::uint32_t>((FText.size() - 1) * NameBlockSize + FText.back().size());
  node.NameLength = static_cast<std::uint16_t>(name.size());
  FText.back().append(name);
  const auto index = static_cast<std::uint32_t>(FNodes.Add(node));
  std::size_t slot = SlotOf(parent, name, FTable.size());
  while (FTable[slot] != 0) slot = (slot + 1) & (FTable.size() - 1);
  FTable[slot] = index + 1;
  return index;
}

std::uint32_t TPathOverlay::Walk(std::string_view key, bool add) const {
  if (FNodes.Size() == 0) {
    if (!add) return NoNode;
    FNodes.Add(Node{NoNode, 0, 0, 0, 0});  // "/"
    FNodes.Add(Node{NoNode, 0, 0, 0, 0});  // "."
  }
  if (key == "/") return AbsoluteTop;
  if (key == ".") return RelativeTop;
  const bool absolute = key.starts_with('/');
  const std::size_t slash = key.rfind('/');
  std::uint32_t folder = absolute ? AbsoluteTop : RelativeTop;
  if (slash != std::string_view::npos && slash > 0) {
    // The folder: found lately, or walked down from the top one part at a time.
    const std::string_view folderKey = key.substr(0, slash);
    const auto recent = std::find_if(FRecent.begin(), FRecent.end(), [&](const Recent& item) {
      return item.Folder == folderKey && !item.Folder.empty();
    });
    if (recent != FRecent.end()) {
      folder = recent->Node;
    } else {
      std::string_view rest = folderKey.substr(absolute ? 1 : 0);
      while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('/'), rest.size());
        folder = Child(folder, rest.substr(0, end), add);
        if (folder == NoNode) return NoNode;
        rest.remove_prefix(std::min(end + 1, rest.size()));
      }
      Recent& slot = FRecent[FRecentNext++ % FRecent.size()];
      slot.Folder.assign(folderKey);
      slot.Node = folder;
    }
  }
  return Child(folder, key.substr(slash == std::string_view::npos ? 0 : slash + 1), add);
}

std::uint32_t TPathOverlay::Find(std::string_view key) const {
  return Walk(key, false);
}

std::uint32_t TPathOverlay::Add(std::string_view key) const {
  return Walk(key, true);
}

void TPathOverlay::SetIdentity(Node& node, const FileIdentity& identity) const {
  const StoredIdentity stored{identity.Device, identity.Inode, identity.Size};
  if ((node.Flags & NodeHasIdentity) != 0) {
    FIdentities[node.Identity] = stored;
  } else {
    node.Identity = static_cast<std::uint32_t>(FIdentities.Add(stored));
    node.Flags |= NodeHasIdentity;
  }
  if (identity.Birth != 0) {
    FBirths[node.Identity] = identity.Birth;
  } else if (!FBirths.empty()) {
    FBirths.erase(node.Identity);
  }
}

FileIdentity TPathOverlay::IdentityOf(const Node& node) const {
  const StoredIdentity& stored = FIdentities[node.Identity];
  FileIdentity identity;
  identity.Device = stored.Device;
  identity.Inode = stored.Inode;
  identity.Size = stored.Size;
  if (!FBirths.empty()) {
    const auto birth = FBirths.find(node.Identity);
    if (birth != FBirths.end()) identity.Birth = birth->second;
  }
  return identity;
}

PathState TPathOverlay::PlannedState(const Node& node) const {
  PathState state;
  state.Present = (node.Flags & NodePresent) != 0;
  state.Folder = (node.Flags & NodeFolder) != 0;
  if (state.Present) state.Identity = IdentityOf(node);
  return state;
}

PathState TPathOverlay::Look(const std::string& path) const {
  const std::string key = Key(path);
  if (const std::uint32_t index = Find(key); index != NoNode) {
    const Node& node = FNodes[index];
    if ((node.Flags & NodePlanned) != 0) return PlannedState(node);
    if ((node.Flags & NodeDiskFolder) != 0) {
      PathState state;
      state.Present = true;
      state.Folder = true;
      state.Link = (node.Flags & NodeDiskLink) != 0;
      state.Identity = IdentityOf(node);
      return state;
    }
  }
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
  // Folders found on disk are remembered: a batch asks about the same few again and again.
  if (state.Folder) {
    Node& node = FNodes[Add(key)];
    node.Flags |= static_cast<std::uint8_t>(NodeDiskFolder | (state.Link ? NodeDiskLink : 0));
    SetIdentity(node, state.Identity);
  }
  return state;
}

PathState TPathOverlay::LookKnown(const std::string& path, const FileIdentity& identity) const {
  // A name the plan has touched, or a folder already met, is seen as Look sees it.
  if (const std::uint32_t index = Find(Key(path));
      index != NoNode && (FNodes[index].Flags & (NodePlanned | NodeDiskFolder)) != 0) {
    return Look(path);
  }
  PathState state;
  state.Present = true;
  state.Identity = identity;
  // As the overlay's own looks: without a birth time, so that identities compare alike.
  state.Identity.Birth = 0;
  return state;
}

void TPathOverlay::Take(const std::string& path, bool folder, const FileIdentity& identity) {
  Node& node = FNodes[Add(Key(path))];
  if ((node.Flags & (NodePlanned | NodePresent)) != (NodePlanned | NodePresent)) {
    ++FPresentIn[node.Parent];
  }
  SetIdentity(node, identity);
  node.Flags = static_cast<std::uint8_t>((node.Flags & (NodeWritable | NodeHasIdentity)) |
                                         NodePlanned | NodePresent | (folder ? NodeFolder : 0));
}

void TPathOverlay::Free(const std::string& path) {
  Node& node = FNodes[Add(Key(path))];
  if ((node.Flags & (NodePlanned | NodePresent)) == (NodePlanned | NodePresent)) {
    --FPresentIn[node.Parent];
  }
  node.Flags =
      static_cast<std::uint8_t>((node.Flags & (NodeWritable | NodeHasIdentity)) | NodePlanned);
}

FileIdentity TPathOverlay::NewIdentity() {
  // No file system has device 0 with these inodes counting down from the top.
  FileIdentity identity;
  identity.Inode = ~std::uint64_t{0} - FNextInode++;
  return identity;
}

bool TPathOverlay::FolderEmpty(const std::string& path) const {
  const std::string key = Key(path);
  const std::uint32_t folder = Find(key);
  if (folder != NoNode) {
    // Names the plan has put into the folder.
    const auto present = FPresentIn.find(folder);
    if (present != FPresentIn.end() && present->second > 0) return false;
    // A folder the plan made (or removed) holds nothing else.
    const Node& node = FNodes[folder];
    if ((node.Flags & NodePlanned) != 0 && PlannedState(node).Identity.Device == 0) return true;
  }
  // Names on disk that the plan has not removed.
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(path.c_str()), &::closedir);
  if (listing == nullptr) return false;
  while (const dirent* entry = ::readdir(listing.get())) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::uint32_t child = folder == NoNode ? NoNode : Child(folder, name, false);
    if (child == NoNode) return false;
    const std::uint8_t flags = FNodes[child].Flags;
    if ((flags & NodePlanned) == 0 || (flags & NodePresent) != 0) return false;
  }
  return true;
}

bool TPathOverlay::MayChange(const std::string& folder, std::string& reason) const {
  // A planned folder is asked through the nearest folder on disk above it.
  std::string onDisk = folder;
  std::uint32_t index = Find(Key(onDisk));
  while (index != NoNode &&
         (FNodes[index].Flags & (NodePlanned | NodePresent)) == (NodePlanned | NodePresent)) {
    const std::string parent = TFileMover::ParentOf(onDisk);
    if (parent == onDisk) break;
    onDisk = parent;
    index = Find(Key(onDisk));
  }
  if (index != NoNode && (FNodes[index].Flags & NodeWritable) != 0) return true;
  if (::faccessat(AT_FDCWD, onDisk.c_str(), W_OK | X_OK, AT_EACCESS) == 0) {
    FNodes[index != NoNode ? index : Add(Key(onDisk))].Flags |= NodeWritable;
    return true;
  }
  reason = TFileMover::Reason(errno, folder);
  return false;
}

}  // namespace brimsel
