/*
 * Turns the URLs of a drop into one folder to open and the file names to select in it. Accepting
 * and reading both start from the same extracted local paths, but accepting does not look at the
 * disk, so an accepted drop can still read as an empty folder.
 */
#include "app/FolderDrop.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QUrl>
#include <filesystem>
#include <system_error>

#include "batch/FileList.h"
#include "platform/PathText.h"

namespace brimsel {

namespace {

// The local paths of a drop, as the bytes of their names (whatever their encoding).
std::vector<std::string> LocalPaths(const QMimeData& data) {
  std::vector<std::string> paths;
  if (!data.hasUrls()) return paths;
  for (const QUrl& url : data.urls()) {
    if (!url.isLocalFile()) continue;
    const QByteArray bytes = QFile::encodeName(url.toLocalFile());
    if (!bytes.isEmpty())
      paths.emplace_back(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  }
  return paths;
}

bool IsFolder(const std::string& path) {
  // With an error code a missing path counts as no folder instead of throwing.
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

}  // namespace

bool TFolderDrop::Accepts(const QMimeData& data) {
  return !LocalPaths(data).empty();
}

TFolderDrop TFolderDrop::Read(const QMimeData& data) {
  TFolderDrop drop;
  const std::vector<std::string> paths = LocalPaths(data);
  if (paths.empty()) return drop;
  const std::string first = AbsolutePath(paths.front());
  if (IsFolder(first)) {
    drop.FFolder = first;
    return drop;
  }
  drop.FFolder = FolderOf(first);
  if (!IsFolder(drop.FFolder)) {
    drop.FFolder.clear();
    return drop;
  }
  for (const std::string& path : paths) {
    const std::string absolute = AbsolutePath(path);
    // Files from elsewhere and dropped folders are passed over: /a/x, /b/y and /a/z give folder /a
    // with names x and z.
    if (FolderOf(absolute) == drop.FFolder && !IsFolder(absolute)) {
      drop.FNames.emplace_back(FileNameOf(absolute));
    }
  }
  return drop;
}

}  // namespace brimsel
