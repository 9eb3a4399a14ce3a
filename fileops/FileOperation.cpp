#include "fileops/FileOperation.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

#include "fileops/FileMover.h"
#include "fileops/FileOperationState.h"
#include "fileops/Journal.h"
#include "fileops/PathOverlay.h"
#include "fileops/TemporaryFile.h"
#include "fileops/Trash.h"
#include "platform/PathText.h"

namespace brimsel {

FileOpResult TFileOperation::State::Transfer(const std::string& source,
                                             const std::string& destination, bool copy,
                                             const FileIdentity* known) {
  FileOpResult result;
  result.Destination = destination;
  const auto stop = [&result](FileOpOutcome outcome, std::string reason) {
    result.Outcome = outcome;
    result.Reason = std::move(reason);
    return result;
  };

  // The same checks in a real and a dry run, so that both give the same answers. A dry run
  // takes the source as its open found it: the disk does not change under a dry run.
  const PathState from =
      Settings.DryRun && known != nullptr ? View.LookKnown(source, *known) : View.Look(source);
  if (!from.Present) return stop(FileOpOutcome::Failed, "source is missing");
  if (from.Folder) return stop(FileOpOutcome::Failed, "source is a folder");
  const std::string folder = TFileMover::ParentOf(destination);
  const PathState target = View.Look(folder);
  if (!target.Present) return stop(FileOpOutcome::Failed, "folder is missing: " + folder);
  if (!target.Folder) return stop(FileOpOutcome::Failed, "not a folder: " + folder);
  std::string reason;
  if (!View.MayChange(folder, reason)) return stop(FileOpOutcome::Failed, reason);
  if (!copy && !View.MayChange(TFileMover::ParentOf(source), reason)) {
    return stop(FileOpOutcome::Failed, reason);
  }

  std::string candidate = destination;
  unsigned number = 1;
  int races = 0;
  std::string warning;
  // A real move first tries the no-replace rename itself: when it succeeds the name was free,
  // which is all a look would have found out; when the name is taken it changes nothing, and the
  // name is then looked at and met as a conflict like in a dry run.
  bool renameFirst = !Settings.DryRun && !copy;
  for (;;) {
    result.Destination = candidate;
    const PathState at = renameFirst ? PathState{} : View.Look(candidate);
    // Another spelling of the source itself on a volume that ignores letter case: a move
    // gives the file that spelling, a copy has nothing to do.
    if (at.Present && TFileMover::IsCaseOnlyRename(source, candidate)) {
      if (copy) {
        result.SourceItself = true;
        return stop(FileOpOutcome::Skipped, "destination is the source itself");
      }
      return RenameCase(source, candidate, from, result);
    }
    if (at.Present) {
      // A second name of the source itself is no conflict to resolve: nothing may happen.
      if (at.Identity == from.Identity) {
        result.SourceItself = true;
        return stop(FileOpOutcome::Skipped, "destination is the source itself");
      }
      switch (Decide(source, candidate)) {
        case Choice::Skip:
          return stop(FileOpOutcome::Skipped, "destination exists");
        case Choice::Number:
          if (++number > MaxNumber) return stop(FileOpOutcome::Failed, "no free numbered name");
          candidate = Numbered(destination, number);
          continue;
        case Choice::Replace:
          break;
      }
      if (at.Folder) return stop(FileOpOutcome::Failed, "a folder has the name: " + candidate);
      if (!ClearName(candidate, reason)) {
        // The occupant may have gone by itself meanwhile; then the name is simply free.
        if (View.Look(candidate).Present) {
          return stop(FileOpOutcome::Failed,
                      "cannot move the existing file to the trash: " + reason);
        }
        continue;
      }
      if (!reason.empty()) warning = reason;
      result.ReplacedExisting = true;
    }

    if (Settings.DryRun) {
      View.Take(candidate, false, copy ? View.NewIdentity() : from.Identity);
      if (!copy) View.Free(source);
      return stop(FileOpOutcome::Done, {});
    }
    const JournalStep::Kind kind = copy ? JournalStep::Kind::Copy : JournalStep::Kind::Move;
    std::uint64_t step = 0;
    if (!Note(kind, source, candidate, copy ? nullptr : &from.Identity, step)) {
      return stop(FileOpOutcome::Failed, NotJournaled);
    }
    const TFileMover::Status status =
        copy ? TFileMover::CopyNoReplace(source, candidate, reason, Settings.Stop)
             : TFileMover::MoveNoReplace(source, candidate, reason, Settings.Stop,
                                         from.Identity.Device);
    if (status != TFileMover::Status::Done) Drop(step);
    switch (status) {
      case TFileMover::Status::Done:
        // Done, but the journal could not record its completion: say so (undo still finds the
        // step from its intent).
        if (!Complete(step, kind, source, candidate)) warning = NotCompleted;
        return stop(FileOpOutcome::Done, warning);
      case TFileMover::Status::Occupied:
        if (renameFirst) {
          renameFirst = false;
          continue;
        }
        // Another program took the name just now: meet it as a conflict again.
        if (++races > MaxRaces) return stop(FileOpOutcome::Failed, "destination keeps being taken");
        continue;
      case TFileMover::Status::Stopped:
        result.Abandoned = true;
        return stop(FileOpOutcome::Failed, reason);
      case TFileMover::Status::CrossDevice:
      case TFileMover::Status::Failed:
        return stop(FileOpOutcome::Failed, reason);
    }
  }
}

bool TFileOperation::PrepareMove(const std::string& source, const std::string& destination,
                                 PreparedMove& move, const FileIdentity* known, bool knownFile) {
  State& state = *FState;
  if (state.Settings.DryRun || state.Settings.Journal == nullptr) return false;
  TPathOverlay& view = state.View;
  // The source is looked at once (here or by the caller), birth time included: the intent and
  // the completion both carry this identity (a rename keeps the file's inode), so no look
  // follows the move.
  FileIdentity from;
  bool regular = knownFile;
  if (known != nullptr && known->Device != 0) {
    from = *known;
  } else if (!TFileMover::Identify(source, from, &regular)) {
    return false;
  }
  if (!regular) return false;
  const PathState folder = view.Look(TFileMover::ParentOf(destination));
  if (!folder.Present || !folder.Folder || folder.Identity.Device != from.Device) return false;
  std::string reason;
  if (!view.MayChange(TFileMover::ParentOf(destination), reason) ||
      !view.MayChange(TFileMover::ParentOf(source), reason)) {
    return false;
  }
  // Links and folders (above), and a name that is another spelling of the source, take the
  // one-at-a-time way.
  if (TFileMover::IsCaseOnlyRename(source, destination)) return false;
  move = PreparedMove{};
  move.Source = source;
  move.Destination = destination;
  move.From = from;
  move.SourceFolder = state.Folders.Folder(TFileMover::ParentOf(source));
  move.DestinationFolder = state.Folders.Folder(TFileMover::ParentOf(destination));
  return true;
}

bool TFileOperation::NoteMoves(std::span<PreparedMove> moves) {
  std::vector<JournalStep> steps;
  steps.reserve(moves.size());
  for (const PreparedMove& move : moves) steps.push_back(move.Noted(false));
  const std::uint64_t first = FState->Settings.Journal->NoteGroup(steps);
  if (first == 0) return false;
  for (std::size_t i = 0; i < moves.size(); ++i) moves[i].Step = first + i;
  return true;
}

FileOpResult TFileOperation::FinishMove(PreparedMove& move) {
  State& state = *FState;
  if (move.Step == 0) {
    FileOpResult refused;
    refused.Destination = move.Destination;
    refused.Reason = NotJournaled;
    return refused;
  }
  if (move.Made && move.Status == TFileMover::Status::Done) {
    FileOpResult result;
    result.Outcome = FileOpOutcome::Done;
    result.Destination = move.Destination;
    // The file the move left at the destination, which undo will take back.
    if (!state.Settings.Journal->Complete(move.Step, move.Noted(true))) {
      result.Reason = NotCompleted;
    }
    return result;
  }
  // Not made: the step is dropped, and the move goes the one-at-a-time way, which meets a
  // taken name as a conflict and another file system as a copy.
  state.Drop(move.Step);
  return state.Transfer(move.Source, move.Destination, false);
}

void TFileOperation::DropMove(PreparedMove& move) {
  if (move.Step != 0 && !move.Made) FState->Drop(move.Step);
  move.Step = 0;
}

TFileOperation::TFileOperation(FileOpSettings settings)
    : FState(std::make_unique<State>(std::move(settings))) {}

// The batch ends with its journal lines on the disk.
TFileOperation::~TFileOperation() {
  if (FState->Settings.Journal != nullptr) FState->Settings.Journal->Sync();
}

FileOpResult TFileOperation::Move(const std::string& source, const std::string& destination,
                                  const FileIdentity* known) {
  return FState->Transfer(source, destination, false, known);
}

FileOpResult TFileOperation::Copy(const std::string& source, const std::string& destination) {
  return FState->Transfer(source, destination, true);
}

bool TFileOperation::DryRun() const {
  return FState->Settings.DryRun;
}

FileOpResult TFileOperation::Replace(const std::string& path, TTemporaryFile& written,
                                     const FileIdentity& original) {
  FileOpResult result;
  result.Destination = path;
  const auto stop = [&result](std::string reason) {
    result.Outcome = FileOpOutcome::Failed;
    result.Reason = std::move(reason);
    return result;
  };
  State& state = *FState;
  std::string reason;
  if (!state.View.MayChange(TFileMover::ParentOf(path), reason)) return stop(reason);
  FileIdentity now;
  if (!TFileMover::StillTheFile(path, original, &now)) {
    return stop("the file changed meanwhile: " + path);
  }
  // Both intents are in the journal before anything is made; the completions follow the rename.
  std::uint64_t trashStep = 0;
  if (!state.Note(JournalStep::Kind::Trash, path, {}, &now, trashStep)) return stop(NotJournaled);
  TrashedFile trashed;
  const bool kept = TTrash::Send(path, trashed, reason, TTrash::Way::Keep);
  if (!kept && !TTrash::Send(path, trashed, reason)) {
    state.Drop(trashStep);
    return stop("cannot move the old file to the trash: " + reason);
  }
  // What a failure after this leaves: the old file under its name again, nothing in the trash.
  const auto takeBack = [&] {
    TTrash::TakeBack(trashed, kept ? TTrash::Way::Keep : TTrash::Way::Move);
    state.Drop(trashStep);
  };
  std::uint64_t writeStep = 0;
  // The intent names the file it replaces: while that is still at the name, it was not made.
  // The file's tags are what a checked copy writes.
  if (!state.Note(JournalStep::Kind::Write, {}, path, &now, writeStep, {}, true)) {
    takeBack();
    return stop(NotJournaled);
  }
  const bool named = kept ? written.NameOver(path, reason)
                          : written.Name(path, reason) == TFileMover::Status::Done;
  if (!named) {
    state.Drop(writeStep);
    takeBack();
    return stop(reason.empty() ? "the name was taken meanwhile: " + path : reason);
  }
  std::string warning;
  if (!state.Complete(trashStep, JournalStep::Kind::Trash, path, trashed.File, trashed.Info) ||
      !state.Complete(writeStep, JournalStep::Kind::Write, {}, path, {}, {}, true)) {
    warning = NotCompleted;
  }
  result.Outcome = FileOpOutcome::Done;
  result.Reason = warning;
  return result;
}

FileOpResult TFileOperation::Trash(const std::string& path, const std::string& twin) {
  FileOpResult result;
  State& state = *FState;
  const PathState at = state.View.Look(path);
  std::string reason;
  if (!at.Present || at.Folder) {
    reason = at.Present ? "not a regular file: " + path : "no longer there: " + path;
  } else if (state.View.MayChange(TFileMover::ParentOf(path), reason)) {
    if (state.ClearName(path, reason, twin)) {
      result.Outcome = FileOpOutcome::Done;
    } else {
      reason = "cannot move the file to the trash: " + reason;
    }
  }
  result.Reason = std::move(reason);
  return result;
}

bool TFileOperation::Exists(const std::string& path) const {
  return FState->View.Look(path).Present;
}

bool TFileOperation::IsFolder(const std::string& path) const {
  return FState->View.Look(path).Folder;
}

}  // namespace brimsel
