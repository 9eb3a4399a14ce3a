#pragma once

#include "conversion/Converter.h"
#include "fileops/FileOperation.h"
#include "fileops/Journal.h"

namespace brimsel {

// What becomes of a file that holds the same audio as a file already where it would go
// (--duplicates): nothing is looked for (Off), it stays where it is (Keep), or it goes to the
// trash as a journaled step (Trash).
enum class DuplicatePolicy { Off, Keep, Trash };

// Everything that decides what one batch does to its files, the same for the window and the
// command line.
struct BatchOptions {
  // What every file's conversion shares: genre folders ("Separar por Gênero", -g), copying
  // ("Manter arquivo original", -k), the naming pattern and its root, name rules, formats. Each
  // file's own folder is filled in by the planner.
  ConvertOptions Convert;
  ConflictPolicy Policy = ConflictPolicy::Skip;
  unsigned Threads = 1;  // threads that read and plan the files; 0 counts as one
  bool DryRun = false;   // plan and report every step; change nothing on disk
  // How many moves a real run makes at once where they cannot meet (overlapped apply); 0 or 1:
  // one step at a time. Outcomes, output and journal lines stay in list order either way.
  unsigned InFlight = 1;
  // Where the moves of a group are made at once, on several threads: on remote file systems
  // (network shares, FUSE servers), whose every request waits for an answer from afar. On a
  // local disk a rename takes microseconds and handing it to another thread costs more than it
  // saves: the batch's thread makes the group's moves in turn, with the same journal lines and
  // outcomes. True: on every file system (for tests of the threads).
  bool OverlapLocal = false;
  // After the files, remove the folders the batch left empty (--prune): see TFolderPruner.
  bool Prune = false;
  // Companion files (covers, lyrics, cue sheets, artwork folders) and playlists follow their
  // tracks (--companions, "Levar arquivos companheiros").
  bool Companions = false;
  // Files of the same audio as one already in their destination folder, or as an earlier file
  // of the batch gone there, are duplicates (TDuplicateFinder): kept or trashed, never moved.
  DuplicatePolicy Duplicates = DuplicatePolicy::Off;
  // Which program made the batch, and from which folders, as the journal records it.
  BatchOrigin Origin;
};

}  // namespace brimsel
