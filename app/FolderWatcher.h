#pragma once

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <string>

namespace brimsel {

// Watches one folder for files and sub-folders that come, go or are renamed, by this program or
// another one, and says so once a burst of changes has settled: a batch that renames a thousand
// files gives one FolderChanged, not a thousand. A folder that never settles is reported at
// least once a second.
class TFolderWatcher : public QObject {
  Q_OBJECT

 public:
  explicit TFolderWatcher(QObject* parent = nullptr);

  // Watches `folder` from now on (none: the empty text); the folder watched before is let go.
  void Watch(const std::string& folder);
  const std::string& Folder() const { return FFolder; }

 signals:
  // The folder's entries changed, or the folder itself went away.
  void FolderChanged();

 private:
  void Changed();

  std::string FFolder;
  QFileSystemWatcher FWatcher;
  QTimer FSettle;
  QElapsedTimer FSinceFirst;  // since the first change not yet reported
};

}  // namespace brimsel
