#include "app/FolderWatcher.h"

#include <QStringList>

#include "app/ShownText.h"

namespace brimsel {

namespace {

// How long the folder must be quiet before the change is passed on: short enough to feel
// immediate, long enough to take a burst of changes as one.
constexpr int SettleMs = 150;
constexpr int LongestWaitMs = 1000;

}  // namespace

TFolderWatcher::TFolderWatcher(QObject* parent) : QObject(parent), FWatcher(this), FSettle(this) {
  FSettle.setSingleShot(true);
  FSettle.setInterval(SettleMs);
  connect(&FWatcher, &QFileSystemWatcher::directoryChanged, this, &TFolderWatcher::Changed);
  connect(&FSettle, &QTimer::timeout, this, &TFolderWatcher::FolderChanged);
}

// Each change moves the report on by the settling time, up to the longest wait.
void TFolderWatcher::Changed() {
  if (!FSettle.isActive()) FSinceFirst.start();
  if (FSinceFirst.elapsed() < LongestWaitMs) FSettle.start();
}

void TFolderWatcher::Watch(const std::string& folder) {
  if (folder == FFolder && !FWatcher.directories().isEmpty()) return;
  if (const QStringList watched = FWatcher.directories(); !watched.isEmpty()) {
    FWatcher.removePaths(watched);
  }
  FSettle.stop();
  FFolder = folder;
  if (!folder.empty()) FWatcher.addPath(Shown(folder));
}

}  // namespace brimsel
