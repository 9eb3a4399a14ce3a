#pragma once

#include <QMimeData>
#include <string>
#include <vector>

namespace brimsel {

// What a drop on the window asks for: a folder dropped opens it; files dropped open their
// folder and select them. Only local paths count; the first one dropped decides the folder, and
// of the files dropped with it those in the same folder are selected.
class TFolderDrop {
 public:
  // Whether `data` holds a local path the window can open.
  static bool Accepts(const QMimeData& data);
  // Reads the drop; Folder is empty when it holds nothing the window can open.
  static TFolderDrop Read(const QMimeData& data);

  const std::string& Folder() const { return FFolder; }
  // The names of the files to select in Folder, in the order dropped.
  const std::vector<std::string>& Names() const { return FNames; }

 private:
  std::string FFolder;
  std::vector<std::string> FNames;
};

}  // namespace brimsel
