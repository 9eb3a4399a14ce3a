/*
 * Turns the named paths into a compact, ordered list of files. Add checks a path and either pushes
 * it, walks it as a folder, or pushes it with an error, so a bad path keeps its place. Push splits
 * each path into a shared folder and a last part, and Path joins them again. Entries are only ever
 * appended, which keeps the error list sorted for Error's binary search. RemoveDuplicates rebuilds
 * the list once the paths are in.
 */
#include "batch/FileList.h"

#include "conversion/ListedFiles.h"
#include "platform/PathText.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>

namespace brimsel {

namespace {

std::string ErrnoText(int error) {
  return std::system_category().message(error);
}

}  // namespace

bool TFileList::IsListedName(std::string_view name) const {
  return brimsel::IsListedName(name, FFormats);
}

void TFileList::Add(const std::string& path) {
  if (path.empty()) {
    Push(path, "empty path");
    return;
  }
  const std::string absolute = AbsolutePath(path);
  // stat follows links, so a link named directly is taken as whatever it points to, a folder
  // included.
  struct stat info {};
  if (stat(absolute.c_str(), &info) != 0) {
    // Saved at once, because later calls may overwrite errno.
    const int error = errno;
    Push(path, error == ENOENT ? "no such file or folder" : ErrnoText(error));
    return;
  }
  if (S_ISDIR(info.st_mode)) {
    Name(absolute);
    AddFolder(absolute);
  } else if (S_ISREG(info.st_mode)) {
    Name(FolderOf(absolute));
    Push(absolute);
  } else {
    Push(path, "not a regular file or folder");
  }
}

void TFileList::AddFolder(const std::string& folder) {
  FolderListing read;
  // Without kept listings, the local `read` holds the listing for this call only. The names wanted
  // are copied out below, so the listing is no longer used once the recursion starts.
  const FolderListing& listing =
      FKeepListings ? FListings->List(folder) : (read = ReadFolder(folder));
  if (listing.Error != 0) {
    Push(folder, "cannot list folder: " + ErrnoText(listing.Error));
    return;
  }
  std::vector<std::string> files;
  std::vector<std::string> folders;
  for (const FolderEntry& entry : listing.Entries) {
    const std::string& name = entry.Name;
    // Sub-folders are entered only through real folders, never through links, so that a link
    // cannot lead the walk in a circle.
    if (entry.Folder) {
      if (FRecursive) folders.push_back(name);
    } else if (IsListedName(name)) {
      struct stat info {};
      // Only links cost a stat here: one that is broken or leads to a folder is left out.
      if (!entry.Link ||
          (stat(JoinPath(folder, name).c_str(), &info) == 0 && S_ISREG(info.st_mode))) {
        files.push_back(name);
      }
    }
  }
  std::sort(files.begin(), files.end(), ListedBefore);
  std::sort(folders.begin(), folders.end(), ListedBefore);
  // The folder's own files go in before those of its sub-folders, whatever their names.
  for (const std::string& name : files) Push(JoinPath(folder, name));
  for (const std::string& name : folders) AddFolder(JoinPath(folder, name));
}

void TFileList::Push(std::string_view path, std::string error) {
  // FEnds has not grown yet, so its size is the index of the entry being added.
  if (!error.empty()) FErrors.emplace_back(FEnds.size(), std::move(error));
  // The folder keeps its "/", so that the path comes back exactly as given.
  const std::size_t slash = path.rfind('/');
  // "/music/a/01.mp3" splits into "/music/a/" and "01.mp3"; a path without a slash gets the empty
  // folder.
  const std::string_view folder =
      slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
  // Files come folder by folder: the folder of the entry before is the likely one.
  std::uint32_t index = 0;
  if (!FFolderOf.empty() && FFolders[FFolderOf.back()] == folder) {
    index = FFolderOf.back();
  } else {
    const auto found = FFolderIndex.find(folder);
    if (found != FFolderIndex.end()) {
      index = found->second;
    } else {
      index = static_cast<std::uint32_t>(FFolders.size());
      // The key must view the string stored in the deque, not `folder`, which views the caller's
      // text and may not outlive this call.
      FFolderIndex.emplace(FFolders.emplace_back(folder), index);
    }
  }
  FFolderOf.push_back(index);
  FNames.append(path.substr(folder.size()));
  // After "a.mp3" and "bc.mp3" the ends are 5 and 11, so the second name is the bytes from 5 up to
  // 11.
  FEnds.push_back(FNames.size());
}

void TFileList::Name(std::string folder) {
  if (std::find(FNamed.begin(), FNamed.end(), folder) == FNamed.end()) {
    FNamed.push_back(std::move(folder));
  }
}

std::string_view TFileList::NameView(std::size_t index) const {
  // An entry begins where the one before it ends. The index must be below Count(), which is not
  // checked.
  const std::size_t begin = index == 0 ? 0 : FEnds[index - 1];
  return std::string_view(FNames).substr(begin, FEnds[index] - begin);
}

std::string TFileList::Path(std::size_t index) const {
  const std::string& folder = FFolders[FFolderOf[index]];
  const std::string_view name = NameView(index);
  std::string path;
  path.reserve(folder.size() + name.size());
  path.append(folder).append(name);
  return path;
}

const std::string& TFileList::Error(std::size_t index) const {
  // Gives entries without an error an empty string that outlives the call, since a reference is
  // returned.
  static const std::string none;
  const auto found = std::lower_bound(FErrors.begin(), FErrors.end(), index,
                                      [](const std::pair<std::size_t, std::string>& item,
                                         std::size_t key) { return item.first < key; });
  return found != FErrors.end() && found->first == index ? found->second : none;
}

void TFileList::RemoveDuplicates() {
  // Sorting indices rather than the paths keeps the list order and needs little memory.
  std::vector<std::size_t> order(Count());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Each folder is kept once, so two entries of one path share their folder's index.
  const auto key = [this](std::size_t i) { return std::pair(FFolderOf[i], NameView(i)); };
  // The stable sort leaves equal paths in list order, so the first entry reached is the one kept.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
  std::vector<bool> drop(Count(), false);
  for (std::size_t i = 1; i < order.size(); ++i) {
    const std::size_t entry = order[i];
    const std::size_t previous = order[i - 1];
    // Entries with an error are never dropped, even when the same bad path was given twice.
    if (Error(entry).empty() && Error(previous).empty() && key(entry) == key(previous)) {
      drop[entry] = true;
    }
  }
  if (std::find(drop.begin(), drop.end(), true) == drop.end()) return;
  TFileList kept(FRecursive, FFormats);
  for (std::size_t i = 0; i < Count(); ++i) {
    if (!drop[i]) kept.Push(Path(i), Error(i));
  }
  // Push fills neither the named folders nor the listings, so they are carried over; otherwise the
  // assignment below would lose them.
  kept.FNamed = std::move(FNamed);
  kept.FListings = std::move(FListings);
  kept.FKeepListings = FKeepListings;
  *this = std::move(kept);
}

}  // namespace brimsel
