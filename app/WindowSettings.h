#pragma once

#include <QByteArray>
#include <string>

namespace brimsel {

// What the window remembers between runs: the folder, the two options, its geometry and the
// place of the splitter between the folder and the file list. An empty or missing value means
// "as designed": the program's current folder, options unticked, the design size centred on the
// screen, the folder list at its design width.
struct WindowSettings {
  std::string Folder;  // the bytes of its path, whatever their encoding
  bool GenreFolders = false;
  bool KeepOriginal = false;
  QByteArray Geometry;       // QWidget::saveGeometry
  QByteArray SplitterState;  // QSplitter::saveState
};

// Reads and writes the window's settings with QSettings under the organisation and application
// names that main() sets (on Linux ~/.config/brimsel/brimsel.conf, or below XDG_CONFIG_HOME).
// A new setting is a field of WindowSettings and a key in WindowSettings.cpp.
WindowSettings LoadWindowSettings();
void SaveWindowSettings(const WindowSettings& settings);

}  // namespace brimsel
