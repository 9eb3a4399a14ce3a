#include "fileops/PreparedMove.h"

#include <fcntl.h>

#include "fileops/Journal.h"
#include "platform/PathText.h"

namespace brimsel {

void PreparedMove::Make() {
  Made = true;
  // Each name relative to its open folder: the step asks for no part of the path above it.
  const std::string sourceName = FileNameOf(Source);
  const std::string destinationName = FileNameOf(Destination);
  const TFileMover::NameAt from =
      SourceFolder ? TFileMover::NameAt{SourceFolder->Get(), sourceName.c_str(), Source}
                   : TFileMover::NameAt{AT_FDCWD, Source.c_str(), Source};
  const TFileMover::NameAt to =
      DestinationFolder
          ? TFileMover::NameAt{DestinationFolder->Get(), destinationName.c_str(), Destination}
          : TFileMover::NameAt{AT_FDCWD, Destination.c_str(), Destination};
  Status = TFileMover::RenameNoReplaceAt(from, to, Reason, From.Device);
  // Which file was moved, from what the move's own walk to the new name left with the system.
  if (Status == TFileMover::Status::Done) TFileMover::IdentifyAt(to.Folder, to.Name, Moved);
}

JournalStep PreparedMove::Noted(bool made) const {
  const FileIdentity& identity = made && Moved.Device != 0 ? Moved : From;
  JournalStep step;
  step.Action = JournalStep::Kind::Move;
  step.Source = Source;
  step.Destination = Destination;
  step.Device = identity.Device;
  step.Inode = identity.Inode;
  step.Birth = identity.Birth;
  return step;
}

}  // namespace brimsel
