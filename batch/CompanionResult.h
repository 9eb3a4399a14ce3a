#pragma once

#include <cstddef>
#include <string>

#include "conversion/Converter.h"

namespace brimsel {

// What became of one companion file, of a folder's companions kept back, or of one playlist
// (with BatchOptions::Companions).
struct CompanionResult {
  enum class Kind {
    Sidecar,     // a track's sidecar: Result as a track's (moved, copied, skipped, failed)
    FolderFile,  // a folder companion or a file of an artwork sub-folder: likewise
    FolderKept,  // a folder's companions stay: Result.Source is the folder, Reason says why
    Playlist,    // a playlist: Moved when rewritten, Skipped when left alone, Failed
  };
  Kind What = Kind::Sidecar;
  ConvertResult Result;
  std::string Of;           // the source path of the track followed, or the source folder
  std::size_t Entries = 0;  // Playlist: the entries rewritten
};

}  // namespace brimsel
