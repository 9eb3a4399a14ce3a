/*
 * Carries the window's remembered state between a plain struct and the persistent store, one key
 * per field. Loading and saving mirror each other: a field has to pass through the same key and
 * the same Qt type in both directions, or it comes back altered. Neither function checks a value's
 * meaning; that is left to the caller.
 */
#include "app/WindowSettings.h"

#include <QSettings>

namespace brimsel {

namespace {

// The keys of the settings file, one home for each.
constexpr QLatin1StringView FolderKey{"window/folder"};
constexpr QLatin1StringView GenreFoldersKey{"window/genreFolders"};
constexpr QLatin1StringView KeepOriginalKey{"window/keepOriginal"};
constexpr QLatin1StringView AllFormatsKey{"window/allFormats"};
constexpr QLatin1StringView PatternKey{"window/pattern"};
constexpr QLatin1StringView DestinationKey{"window/destination"};
constexpr QLatin1StringView CompanionsKey{"window/companions"};
constexpr QLatin1StringView PruneKey{"window/prune"};
constexpr QLatin1StringView PlaylistsKey{"window/playlists"};
constexpr QLatin1StringView TagPatternKey{"window/tagPattern"};
constexpr QLatin1StringView DuplicatesKey{"window/duplicates"};
constexpr QLatin1StringView GeometryKey{"window/geometry"};
constexpr QLatin1StringView SplitterKey{"window/splitter"};

}  // namespace

// A key that was never written yields an invalid QVariant, which converts to an empty array or
// string, so a first run returns empty values and false for each option.
WindowSettings LoadWindowSettings() {
  const QSettings store;
  WindowSettings settings;
  // Read as raw bytes because a Linux path need not be valid UTF-8: a lone byte E9 passed through
  // QString would become U+FFFD and return as EF BF BD, naming another folder.
  settings.Folder = store.value(FolderKey).toByteArray().toStdString();
  settings.GenreFolders = store.value(GenreFoldersKey, false).toBool();
  settings.KeepOriginal = store.value(KeepOriginalKey, false).toBool();
  settings.AllFormats = store.value(AllFormatsKey, false).toBool();
  // Typed text, not a path, so it goes through QString and comes out as UTF-8.
  settings.Pattern = store.value(PatternKey).toString().toStdString();
  settings.Destination = store.value(DestinationKey).toByteArray().toStdString();
  settings.Companions = store.value(CompanionsKey, false).toBool();
  settings.Prune = store.value(PruneKey, false).toBool();
  settings.Playlists = store.value(PlaylistsKey).toByteArray().toStdString();
  settings.TagPattern = store.value(TagPatternKey).toString().toStdString();
  settings.Duplicates = store.value(DuplicatesKey, false).toBool();
  settings.Geometry = store.value(GeometryKey).toByteArray();
  settings.SplitterState = store.value(SplitterKey).toByteArray();
  return settings;
}

// Empty values are written too, so a field the user cleared replaces what was stored before.
void SaveWindowSettings(const WindowSettings& settings) {
  QSettings store;
  store.setValue(FolderKey, QByteArray::fromStdString(settings.Folder));
  store.setValue(GenreFoldersKey, settings.GenreFolders);
  store.setValue(KeepOriginalKey, settings.KeepOriginal);
  store.setValue(AllFormatsKey, settings.AllFormats);
  store.setValue(PatternKey, QString::fromStdString(settings.Pattern));
  store.setValue(DestinationKey, QByteArray::fromStdString(settings.Destination));
  store.setValue(CompanionsKey, settings.Companions);
  store.setValue(PruneKey, settings.Prune);
  store.setValue(PlaylistsKey, QByteArray::fromStdString(settings.Playlists));
  store.setValue(TagPatternKey, QString::fromStdString(settings.TagPattern));
  store.setValue(DuplicatesKey, settings.Duplicates);
  store.setValue(GeometryKey, settings.Geometry);
  store.setValue(SplitterKey, settings.SplitterState);
}

}  // namespace brimsel
