#pragma once

#include <QByteArray>
#include <string>

namespace brimsel {

// What the window remembers between runs: the folder, the options (the two designed check
// boxes, the formats box, the naming pattern, the destination folder, the companions and
// emptied-folders boxes, the playlists folder, the pattern of tags from names), its geometry and
// the place of the splitter between the folder and the file list. An empty or missing value means
// "as designed": the program's current folder, options unticked, the design size centred on the
// screen, the folder list at its design width.
struct WindowSettings {
  std::string Folder;  // the bytes of its path, whatever their encoding
  bool GenreFolders = false;
  bool KeepOriginal = false;
  bool AllFormats = false;  // "Todos os formatos": every format TagLib reads, not only MPEG
  std::string Pattern;      // the naming pattern as typed; empty means the default pattern
  std::string Destination;  // "Destino:" as typed; empty means each file's own folder
  bool Companions = false;  // "Levar arquivos companheiros"
  bool Prune = false;       // "Remover pastas esvaziadas"
  std::string Playlists;    // "Pasta de listas:" as typed; empty means none
  bool Duplicates = false;  // "Mover duplicatas para a lixeira"
  // "Etiquetas pelo nome…": the pattern as typed; empty means the first preset.
  std::string TagPattern;
  QByteArray Geometry;       // QWidget::saveGeometry
  QByteArray SplitterState;  // QSplitter::saveState
};

// Reads and writes the window's settings with QSettings under the organisation and application
// names that main() sets (on Linux ~/.config/brimsel/brimsel.conf, or below XDG_CONFIG_HOME).
// A new setting is a field of WindowSettings and a key in WindowSettings.cpp.
WindowSettings LoadWindowSettings();
void SaveWindowSettings(const WindowSettings& settings);

}  // namespace brimsel
