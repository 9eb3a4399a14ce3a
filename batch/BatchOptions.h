#pragma once

#include "fileops/FileOperation.h"

namespace brimsel {

// Everything that decides what one batch does to its files, the same for the window and the
// command line. A file's own folder is the folder its genre folder and its new name go into.
struct BatchOptions {
  bool GenreFolders = false;  // "Separar por Gênero", -g
  bool KeepOriginal = false;  // "Manter arquivo original", -k: copy instead of move
  ConflictPolicy Policy = ConflictPolicy::Skip;
  unsigned Threads = 1;  // threads that read and plan the files; 0 counts as one
  bool DryRun = false;   // plan and report every step; change nothing on disk
};

}  // namespace brimsel
