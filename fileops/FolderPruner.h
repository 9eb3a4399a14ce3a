#pragma once

#include <set>
#include <string>
#include <vector>

namespace brimsel {

class TFileOperation;

// Which folders a batch has left empty, and their removal ("--prune"): the folders that held a
// file the batch moved away, and the folders above them up to (not including) the folder the
// user named that holds them. A named folder is never removed, nor a folder to keep (the
// pattern's target folder) or one above it, nor a folder that still holds anything. A file
// whose folders no named folder holds (the window's own entries) leaves its folders alone.
class TFolderPruner {
 public:
  // `named`: the folders the user named, as absolute paths; `kept`: folders never removed,
  // together with the folders above them.
  TFolderPruner(const std::vector<std::string>& named, const std::vector<std::string>& kept);

  // A file was moved out of `folder` (an absolute path).
  void Vacated(const std::string& folder);
  // The folders that may be removed, deepest first.
  std::vector<std::string> Candidates() const;
  // Removes the candidates that hold nothing, deepest first, through `operation` (journaled;
  // in a dry run only planned). Returns the folders removed.
  std::vector<std::string> Prune(TFileOperation& operation) const;

 private:
  bool Protected(const std::string& folder) const;

  std::set<std::string> FNamed;
  std::vector<std::string> FKept;
  std::set<std::string> FVacated;
};

}  // namespace brimsel
