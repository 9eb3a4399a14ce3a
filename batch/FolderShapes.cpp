/*
 * Threads share one record per folder: the first caller lists it, callers then claim files one at
 * a time through an atomic counter, and the thread whose count completes the folder builds the
 * sorted key table. The mutex guards the folder map, the flags and the count, but is released
 * during disk reads; waiters sleep until the flags are set. Lookups by name or key take no lock,
 * so they need a folder that Finished returned.
 */
#include "batch/FolderShapes.h"

#include <algorithm>

#include "batch/FileList.h"
#include "batch/FolderEntries.h"
#include "platform/PathText.h"

namespace brimsel {

TFolderShapes::Folder& TFolderShapes::Listed(const std::string& folder) {
  std::unique_lock lock(FMutex);
  std::unique_ptr<Folder>& slot = FFolders[folder];
  if (slot) {
    Folder& found = *slot;
    FChanged.wait(lock, [&] { return found.Listed; });
    return found;
  }
  // Filled before the lock is released, so a second caller finds the slot taken and waits instead
  // of listing again.
  slot = std::make_unique<Folder>();
  Folder& found = *slot;
  lock.unlock();
  std::vector<std::string> names;
  for (const FolderEntry& entry : ReadFolder(folder).Entries) {
    if (!entry.Folder && !entry.Link && FFiles.IsListedName(entry.Name)) {
      names.push_back(entry.Name);
    }
  }
  std::sort(names.begin(), names.end());
  lock.lock();
  found.Shapes.resize(names.size());
  found.Names = std::move(names);
  found.Listed = true;
  // An empty or unreadable folder gives Work nothing to count, so it must be marked here or
  // Finished would wait forever.
  found.Indexed = found.Names.empty();
  lock.unlock();
  FChanged.notify_all();
  return found;
}

void TFolderShapes::Work(Folder& folder, const std::string& path) {
  const std::size_t count = folder.Names.size();
  std::size_t read = 0;
  for (std::size_t i = folder.Next++; i < count; i = folder.Next++) {
    Shape& shape = folder.Shapes[i];
    shape.Has = ReadAudioShape(JoinPath(path, folder.Names[i]), shape.Value);
    ++read;
  }
  if (read == 0) return;
  bool all = false;
  {
    // Adding under the mutex lets exactly one thread reach the total: of 5 files, with 3 and 2
    // read, whoever adds second sees 5. It also makes the other threads' shapes visible to that
    // thread.
    const std::lock_guard lock(FMutex);
    folder.Done += read;
    all = folder.Done == count;
  }
  if (!all) return;
  // Every shape is read: this thread makes the table of them by key.
  std::vector<std::pair<std::uint64_t, std::size_t>> keys;
  for (std::size_t i = 0; i < count; ++i) {
    if (folder.Shapes[i].Has) keys.emplace_back(ShapeKey(folder.Shapes[i].Value), i);
  }
  std::sort(keys.begin(), keys.end());
  {
    const std::lock_guard lock(FMutex);
    folder.Keys = std::move(keys);
    folder.Indexed = true;
  }
  FChanged.notify_all();
}

void TFolderShapes::Help(const std::string& folder) {
  Folder& found = Listed(folder);
  Work(found, folder);
}

const TFolderShapes::Folder* TFolderShapes::Finished(const std::string& folder) {
  std::unique_lock lock(FMutex);
  const auto slot = FFolders.find(folder);
  if (slot == FFolders.end()) return nullptr;
  Folder& found = *slot->second;
  // Help locks the same non-recursive mutex.
  lock.unlock();
  Help(folder);
  lock.lock();
  FChanged.wait(lock, [&] { return found.Listed && found.Indexed; });
  return &found;
}

bool TFolderShapes::Has(const std::string& folder) {
  const std::lock_guard lock(FMutex);
  return FFolders.contains(folder);
}

bool TFolderShapes::IndexOf(const Folder& folder, std::string_view name, std::size_t& index) {
  const auto at = std::lower_bound(folder.Names.begin(), folder.Names.end(), name);
  if (at == folder.Names.end() || *at != name) return false;
  index = static_cast<std::size_t>(at - folder.Names.begin());
  return true;
}

std::span<const std::pair<std::uint64_t, std::size_t>> TFolderShapes::WithKey(const Folder& folder,
                                                                              std::uint64_t key) {
  // Only keys are compared, so the 0 is ignored: key 7 in (5,2), (7,0), (7,3), (9,1) gives the
  // middle two.
  const auto [from, to] = std::equal_range(
      folder.Keys.begin(), folder.Keys.end(), std::pair<std::uint64_t, std::size_t>{key, 0},
      [](const auto& left, const auto& right) { return left.first < right.first; });
  return {from, to};
}

}  // namespace brimsel
