#include "app/WindowSettings.h"

#include <QSettings>

namespace brimsel {

namespace {

// The keys of the settings file, one home for each.
constexpr QLatin1StringView kFolderKey{"window/folder"};
constexpr QLatin1StringView kGenreFoldersKey{"window/genreFolders"};
constexpr QLatin1StringView kKeepOriginalKey{"window/keepOriginal"};
constexpr QLatin1StringView kGeometryKey{"window/geometry"};
constexpr QLatin1StringView kSplitterKey{"window/splitter"};

}  // namespace

WindowSettings LoadWindowSettings() {
  const QSettings store;
  WindowSettings settings;
  settings.Folder = store.value(kFolderKey).toByteArray().toStdString();
  settings.GenreFolders = store.value(kGenreFoldersKey, false).toBool();
  settings.KeepOriginal = store.value(kKeepOriginalKey, false).toBool();
  settings.Geometry = store.value(kGeometryKey).toByteArray();
  settings.SplitterState = store.value(kSplitterKey).toByteArray();
  return settings;
}

void SaveWindowSettings(const WindowSettings& settings) {
  QSettings store;
  store.setValue(kFolderKey, QByteArray::fromStdString(settings.Folder));
  store.setValue(kGenreFoldersKey, settings.GenreFolders);
  store.setValue(kKeepOriginalKey, settings.KeepOriginal);
  store.setValue(kGeometryKey, settings.Geometry);
  store.setValue(kSplitterKey, settings.SplitterState);
}

}  // namespace brimsel
