#include "fileops/FolderPruner.h"

#include "fileops/FileMover.h"
#include "fileops/FileOperation.h"

#include <utility>

namespace brimsel {

namespace {

// Whether `folder` is `outer` or lies inside it.
bool Within(const std::string& folder, const std::string& outer) {
  if (folder == outer) return true;
  if (outer == "/") return folder.starts_with('/');
  return folder.size() > outer.size() && folder.starts_with(outer) && folder[outer.size()] == '/';
}

}  // namespace

TFolderPruner::TFolderPruner(const std::vector<std::string>& named,
                             const std::vector<std::string>& kept)
    : FNamed(named.begin(), named.end()), FKept(kept) {}

void TFolderPruner::Vacated(const std::string& folder) {
  FVacated.insert(folder);
}

bool TFolderPruner::Protected(const std::string& folder) const {
  if (folder.empty() || folder == "/" || FNamed.contains(folder)) return true;
  for (const std::string& kept : FKept) {
    if (!kept.empty() && Within(kept, folder)) return true;
  }
  return false;
}

std::vector<std::string> TFolderPruner::Candidates() const {
  std::set<std::string> found;
  for (const std::string& vacated : FVacated) {
    // The levels from the vacated folder up to the nearest named folder; none when no named
    // folder holds it.
    std::vector<std::string> levels;
    std::string folder = vacated;
    bool reached = false;
    while (!folder.empty()) {
      if (FNamed.contains(folder)) {
        reached = true;
        break;
      }
      if (folder == "/") break;
      levels.push_back(folder);
      std::string parent = TFileMover::ParentOf(folder);
      if (parent == folder) break;
      folder = std::move(parent);
    }
    if (!reached) continue;
    for (const std::string& level : levels) {
      if (!Protected(level)) found.insert(level);
    }
  }
  // A folder sorts before every folder inside it: backwards, the deepest come first.
  return {found.rbegin(), found.rend()};
}

std::vector<std::string> TFolderPruner::Prune(TFileOperation& operation) const {
  std::vector<std::string> removed;
  for (const std::string& folder : Candidates()) {
    std::string reason;
    if (operation.RemoveEmptyFolder(folder, reason)) removed.push_back(folder);
  }
  return removed;
}

}  // namespace brimsel
