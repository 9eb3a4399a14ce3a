#pragma once

#include <cstdint>
#include <string>

#include "fileops/FileMover.h"
#include "fileops/FolderHandles.h"

namespace brimsel {

struct JournalStep;

// A move prepared for overlapped apply: checked and noted in the journal on the batch's thread,
// made on any thread (Make), finished on the batch's thread again (TFileOperation::FinishMove).
struct PreparedMove {
  std::string Source;
  std::string Destination;
  FileIdentity From;       // the source's identity, birth time included where known
  std::uint64_t Step = 0;  // its number in the journal, once noted
  // The two folders, open; null where a folder could not be opened (the move then names the
  // whole paths).
  TFolderHandles::Handle SourceFolder;
  TFolderHandles::Handle DestinationFolder;
  // Set by Make.
  bool Made = false;
  TFileMover::Status Status = TFileMover::Status::Failed;
  std::string Reason;
  // The file that the destination holds after the move; Device 0 when it could not be looked
  // at. Another program may have put a new file at the source's name (a tagger that writes a
  // copy and renames it over the old one) between the source's read and its move: the move then
  // took that file, and the journal must name it for undo to take it back.
  FileIdentity Moved;

  // Renames the source to the destination without replacing anything, on any thread. Only a
  // rename within one file system: any other outcome (a taken name, another file system) is
  // left to FinishMove, which makes the move the one-at-a-time way.
  void Make();
  // The journal's step: with the source's identity as noted before the move (`made` false), or
  // with that of the file the move left at the destination (`made`).
  JournalStep Noted(bool made) const;
};

}  // namespace brimsel
