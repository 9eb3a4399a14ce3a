/*
 * Fills a selector with the root, the home folder and the mounted device volumes, and keeps the
 * entry shown in step with a folder given from outside. Each entry carries its path as item data,
 * which both the emitted choice and the search for the holding entry read. Refresh rebuilds the
 * entries without restoring the one shown, so opening the popup and a language change follow it
 * with ShowDriveOf on the remembered folder.
 */
#include "app/DriveComboBox.h"

#include <QDir>
#include <QEvent>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStringList>
#include <algorithm>
#include <array>
#include <string_view>

namespace brimsel {

namespace {

constexpr int PathRole = Qt::UserRole;
constexpr int ShortestShownName = 12;  // characters

// File systems that hold no user files even when they are mounted from a device.
constexpr std::array<std::string_view, 3> NotUserFileSystems{"squashfs", "iso9660", "swap"};

bool IsUserVolume(const QStorageInfo& volume) {
  if (!volume.isValid() || !volume.isReady()) return false;
  if (!volume.device().startsWith("/dev/")) return false;  // proc, tmpfs, overlay, cgroup, ...
  const std::string_view type(volume.fileSystemType().constData(),
                              static_cast<std::size_t>(volume.fileSystemType().size()));
  return std::find(NotUserFileSystems.begin(), NotUserFileSystems.end(), type) ==
         NotUserFileSystems.end();
}

// The added slash keeps "/mnt/ab" out of "/mnt/a". The root is handled apart because "/" plus a
// slash gives "//", which would not match "/mnt".
bool IsWithin(const QString& dir, const QString& root) {
  if (root == QStringLiteral("/")) return dir.startsWith(QLatin1Char('/'));
  return dir == root || dir.startsWith(root + QLatin1Char('/'));
}

}  // namespace

TDriveComboBox::TDriveComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(false);
  // Long volume names do not widen the selector: it keeps the width the window gives it.
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(ShortestShownName);
  // Qt emits activated for the user's choice, not for setCurrentIndex, so ShowDriveOf moves
  // nothing.
  connect(this, &QComboBox::activated, this,
          [this](int index) { emit DriveChosen(itemData(index, PathRole).toString()); });
  Refresh();
}

void TDriveComboBox::Refresh() {
  // Clearing and adding change the current index; listeners must not take that for a choice.
  const QSignalBlocker quiet(this);
  clear();
  const auto add = [this](const QString& name, const QString& path) {
    addItem(QStringLiteral("%1 (%2)").arg(name, path), path);
  };

  const QStorageInfo root = QStorageInfo::root();
  add(root.name().isEmpty() ? tr("System") : root.name(), QStringLiteral("/"));
  const QString home = QDir::homePath();
  if (home != QStringLiteral("/")) add(tr("Home folder"), home);

  // Home starts as seen, so a home that is its own mount is not listed twice.
  QStringList seen{QStringLiteral("/"), home};
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    const QString path = volume.rootPath();
    if (seen.contains(path) || !IsUserVolume(volume)) continue;
    seen.append(path);
    // A volume without a name displays its root path; "/media/usb" then reads "usb (/media/usb)".
    add(volume.displayName() == path ? QDir(path).dirName() : volume.displayName(), path);
  }
}

void TDriveComboBox::ShowDriveOf(const std::string& dir) {
  FShownDir = dir;
  const QString folder = QString::fromUtf8(dir.data(), static_cast<qsizetype>(dir.size()));
  // For "/home/u/disk/x", the entries "/", "/home/u" and "/home/u/disk" match with lengths 1, 7
  // and 12, and the last wins. An empty folder matches none, and -1 leaves no entry current.
  int best = -1;
  qsizetype bestLength = -1;
  for (int i = 0; i < count(); ++i) {
    const QString path = itemData(i, PathRole).toString();
    if (IsWithin(folder, path) && path.size() > bestLength) {
      best = i;
      bestLength = path.size();
    }
  }
  const QSignalBlocker quiet(this);
  setCurrentIndex(best);
}

void TDriveComboBox::showPopup() {
  const std::string shown = FShownDir;
  Refresh();
  ShowDriveOf(shown);
  QComboBox::showPopup();
}

void TDriveComboBox::changeEvent(QEvent* event) {
  QComboBox::changeEvent(event);
  if (event->type() != QEvent::LanguageChange) return;
  const std::string shown = FShownDir;
  Refresh();
  ShowDriveOf(shown);
}

std::string TDriveComboBox::PathAt(int index) const {
  if (index < 0 || index >= count()) return {};
  return itemData(index, PathRole).toString().toStdString();
}

}  // namespace brimsel
