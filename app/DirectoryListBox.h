#pragma once

#include <QListWidget>
#include <string>

namespace brimsel {

// The directory list: the folders of the current path from the root down to the current folder,
// then the sub-folders of the current folder sorted by name (hidden ones left out). Opening an
// entry (double-click or Enter) makes it the current folder.
class TDirectoryListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit TDirectoryListBox(QWidget* parent = nullptr);

  // Moves to the folder `dir` (made absolute and normal); reads it at once.
  void SetDirectory(const std::string& dir);
  // The current folder: a full path without a trailing "/", except for the root "/" itself.
  const std::string& Directory() const { return FDirectory; }
  // Reads the current folder's sub-folders again; the caret goes to the current folder.
  void Update();
  // Reads the current folder's sub-folders again and keeps the caret and the scroll position on
  // the entry they were on while it is still there.
  void Refresh();

  // The full path that entry `row` stands for; empty for no such row.
  std::string PathAt(int row) const;

 signals:
  void DirectoryChanged();

 private:
  void OpenEntry(QListWidgetItem* entry);

  std::string FDirectory;
};

}  // namespace brimsel
