#include "fileops/FileOperation.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

#include "fileops/FileMover.h"
#include "fileops/Journal.h"
#include "fileops/PathOverlay.h"
#include "fileops/TemporaryFile.h"
#include "fileops/Trash.h"
#include "platform/PathText.h"

namespace brimsel {

namespace {

// Why a step was not made: the journal could not note it, so it could not have been undone.
constexpr const char* NotJournaled = "the journal cannot take the step; nothing was done";
// A step made whose completion the journal could not take.
constexpr const char* NotCompleted = "not recorded in the journal";
// The highest number tried for "name (N).ext".
constexpr unsigned MaxNumber = 9999;
// How often another program may take a free name just before this one does, before giving up.
constexpr int MaxRaces = 16;

enum class Choice { Skip, Replace, Number };

// "dir/Artist - Title.mp3" numbered 2 is "dir/Artist - Title (2).mp3".
std::string Numbered(const std::string& destination, unsigned number) {
  const std::size_t slash = destination.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  return destination.substr(0, nameStart) +
         TFileMover::InsertBeforeExtension(std::string_view(destination).substr(nameStart),
                                           " (" + std::to_string(number) + ")", MaxNameBytes);
}

}  // namespace

struct TFileOperation::State {
  explicit State(FileOpSettings given) : Settings(std::move(given)) {}

  FileOpSettings Settings;
  // ReplaceAll or SkipAll, once the callback has said so.
  std::optional<ConflictAnswer> Standing;
  // The disk as the batch sees it; names change in it only in a dry run.
  TPathOverlay View;
  // The folders of prepared moves, opened once.
  TFolderHandles Folders;

  Choice Decide(const std::string& source, const std::string& occupied) {
    switch (Settings.Policy) {
      case ConflictPolicy::Skip:
        return Choice::Skip;
      case ConflictPolicy::Replace:
        return Choice::Replace;
      case ConflictPolicy::Number:
        return Choice::Number;
      case ConflictPolicy::Ask:
        break;
    }
    if (!Standing && Settings.Ask) {
      const ConflictAnswer answer = Settings.Ask(source, occupied);
      if (answer == ConflictAnswer::ReplaceAll || answer == ConflictAnswer::SkipAll) {
        Standing = answer;
      }
      if (answer == ConflictAnswer::Replace) return Choice::Replace;
      if (answer == ConflictAnswer::Skip) return Choice::Skip;
    }
    return Standing == ConflictAnswer::ReplaceAll ? Choice::Replace : Choice::Skip;
  }

  // Notes a step in the journal before it is made; false when the journal cannot take it, and
  // then the step must not be made. `number` is 0 without a journal.
  bool Note(JournalStep::Kind kind, const std::string& source, const std::string& destination,
            const FileIdentity* sourceIdentity, std::uint64_t& number) {
    number = 0;
    if (Settings.Journal == nullptr) return true;
    JournalStep step;
    step.Action = kind;
    step.Source = source;
    step.Destination = destination;
    if (sourceIdentity != nullptr) {
      step.Device = sourceIdentity->Device;
      step.Inode = sourceIdentity->Inode;
      step.Birth = sourceIdentity->Birth;
    }
    number = Settings.Journal->Note(step);
    return number != 0;
  }

  // Records a noted step as made, with the identity of the file now at `destination` (for a
  // move across file systems, the new file).
  bool Complete(std::uint64_t number, JournalStep::Kind kind, const std::string& source,
                const std::string& destination, const std::string& trashInfo = {}) {
    if (Settings.Journal == nullptr) return true;
    JournalStep step;
    step.Action = kind;
    step.Source = source;
    step.Destination = destination;
    step.TrashInfo = trashInfo;
    FileIdentity identity;
    TFileMover::Identify(destination, identity);
    step.Device = identity.Device;
    step.Inode = identity.Inode;
    step.Birth = identity.Birth;
    return Settings.Journal->Complete(number, step);
  }

  // Records that a noted step was not made.
  void Drop(std::uint64_t number) {
    if (Settings.Journal != nullptr) Settings.Journal->Drop(number);
  }

  // Sends the file at `occupied` to the trash so that its name is free.
  bool ClearName(const std::string& occupied, std::string& reason) {
    if (Settings.DryRun) {
      View.Free(occupied);
      return true;
    }
    std::uint64_t number = 0;
    const PathState at = View.Look(occupied);
    if (!Note(JournalStep::Kind::Trash, occupied, {}, &at.Identity, number)) {
      reason = NotJournaled;
      return false;
    }
    TrashedFile trashed;
    if (!TTrash::Send(occupied, trashed, reason)) {
      Drop(number);
      return false;
    }
    if (!Complete(number, JournalStep::Kind::Trash, occupied, trashed.File, trashed.Info)) {
      reason = NotCompleted;
    }
    return true;
  }

  FileOpResult Transfer(const std::string& source, const std::string& destination, bool copy,
                        const FileIdentity* known = nullptr);

  // A case-only rename: one step in the journal, as any move.
  FileOpResult RenameCase(const std::string& source, const std::string& destination,
                          const PathState& from, FileOpResult result) {
    result.Destination = destination;
    if (Settings.DryRun) {
      View.Free(source);
      View.Take(destination, false, from.Identity);
      result.Outcome = FileOpOutcome::Done;
      return result;
    }
    std::uint64_t step = 0;
    if (!Note(JournalStep::Kind::Move, source, destination, &from.Identity, step)) {
      result.Outcome = FileOpOutcome::Failed;
      result.Reason = NotJournaled;
      return result;
    }
    std::string reason;
    if (TFileMover::RenameCaseOnly(source, destination, reason) != TFileMover::Status::Done) {
      Drop(step);
      result.Outcome = FileOpOutcome::Failed;
      result.Reason = reason.empty() ? "cannot change the letter case" : reason;
      return result;
    }
    result.Outcome = FileOpOutcome::Done;
    if (!Complete(step, JournalStep::Kind::Move, source, destination)) {
      result.Reason = NotCompleted;
    }
    return result;
  }
};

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

FileOpResult TFileOperation::Rewrite(const std::string& path, std::string_view bytes) {
  FileOpResult result;
  result.Destination = path;
  const auto stop = [&result](FileOpOutcome outcome, std::string reason) {
    result.Outcome = outcome;
    result.Reason = std::move(reason);
    return result;
  };
  State& state = *FState;
  const PathState at = state.View.Look(path);
  if (!at.Present) return stop(FileOpOutcome::Failed, "no longer there: " + path);
  std::string reason;
  if (!state.View.MayChange(TFileMover::ParentOf(path), reason)) {
    return stop(FileOpOutcome::Failed, reason);
  }
  if (state.Settings.DryRun) {
    if (at.Folder) return stop(FileOpOutcome::Failed, "not a regular file: " + path);
    return stop(FileOpOutcome::Done, {});
  }
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return stop(FileOpOutcome::Failed, "not a regular file: " + path);
  }
  // The new bytes are on disk under a hidden name before the old file goes to the trash: a
  // write that fails (a full disk) leaves the old file where it was.
  TTemporaryFile output;
  if (!output.Open(TFileMover::ParentOf(path), reason) ||
      !output.WriteWhole(bytes, static_cast<unsigned>(info.st_mode), reason)) {
    return stop(FileOpOutcome::Failed, reason);
  }
  if (!state.ClearName(path, reason)) {
    return stop(FileOpOutcome::Failed, "cannot move the old file to the trash: " + reason);
  }
  std::string warning = reason;
  std::uint64_t step = 0;
  if (!state.Note(JournalStep::Kind::Write, {}, path, nullptr, step)) {
    return stop(FileOpOutcome::Failed, NotJournaled);
  }
  const TFileMover::Status status = output.Name(path, reason);
  if (status != TFileMover::Status::Done) {
    state.Drop(step);
    return stop(FileOpOutcome::Failed, status == TFileMover::Status::Occupied
                                           ? "the name was taken meanwhile: " + path
                                           : reason);
  }
  if (!state.Complete(step, JournalStep::Kind::Write, {}, path)) warning = NotCompleted;
  return stop(FileOpOutcome::Done, warning);
}

FileOpResult TFileOperation::Trash(const std::string& path) {
  FileOpResult result;
  State& state = *FState;
  const PathState at = state.View.Look(path);
  std::string reason;
  if (!at.Present || at.Folder) {
    reason = at.Present ? "not a regular file: " + path : "no longer there: " + path;
  } else if (state.View.MayChange(TFileMover::ParentOf(path), reason)) {
    if (state.ClearName(path, reason)) {
      result.Outcome = FileOpOutcome::Done;
    } else {
      reason = "cannot move the file to the trash: " + reason;
    }
  }
  result.Reason = std::move(reason);
  return result;
}

bool TFileOperation::MakeFolder(const std::string& path, std::string& reason) {
  TPathOverlay& view = FState->View;
  const PathState at = view.Look(path);
  if (at.Present) {
    if (at.Folder) return true;
    reason = "not a folder: " + path;
    return false;
  }
  const std::string parent = TFileMover::ParentOf(path);
  const PathState above = view.Look(parent);
  if (!above.Present) {
    reason = "folder is missing: " + parent;
    return false;
  }
  if (!above.Folder) {
    reason = "not a folder: " + parent;
    return false;
  }
  if (!view.MayChange(parent, reason)) return false;
  if (FState->Settings.DryRun) {
    view.Take(path, true, view.NewIdentity());
    return true;
  }
  std::uint64_t number = 0;
  if (!FState->Note(JournalStep::Kind::MakeFolder, {}, path, nullptr, number)) {
    reason = NotJournaled;
    return false;
  }
  // Made relative to its open parent, where it opens: only the new name is walked to.
  const TFolderHandles::Handle parentFolder = FState->Folders.Folder(parent);
  const std::string name = FileNameOf(path);
  if ((parentFolder && !name.empty() ? ::mkdirat(parentFolder->Get(), name.c_str(), 0777)
                                     : ::mkdir(path.c_str(), 0777)) != 0) {
    const int error = errno;
    FState->Drop(number);
    // Another program may have made it just now; a folder is what was asked for.
    if (error == EEXIST && view.Look(path).Folder) return true;
    reason = TFileMover::Reason(error, path);
    return false;
  }
  TFileMover::SyncFolder(parent);
  // The folder exists either way; undo still finds it from the step's intent.
  FState->Complete(number, JournalStep::Kind::MakeFolder, {}, path);
  return true;
}

bool TFileOperation::RemoveEmptyFolder(const std::string& path, std::string& reason) {
  TPathOverlay& view = FState->View;
  const PathState at = view.Look(path);
  if (!at.Present || !at.Folder || at.Link) {
    reason = "not a folder: " + path;
    return false;
  }
  if (!view.FolderEmpty(path)) {
    reason = "the folder is not empty: " + path;
    return false;
  }
  const std::string parent = TFileMover::ParentOf(path);
  if (!view.MayChange(parent, reason)) return false;
  if (FState->Settings.DryRun) {
    view.Free(path);
    return true;
  }
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    reason = "not a folder: " + path;
    return false;
  }
  JournalStep step;
  step.Action = JournalStep::Kind::RemoveFolder;
  step.Source = path;
  step.Mode = static_cast<std::uint32_t>(info.st_mode & 07777U);
  std::uint64_t number = 0;
  if (FState->Settings.Journal != nullptr) {
    number = FState->Settings.Journal->Note(step);
    if (number == 0) {
      reason = NotJournaled;
      return false;
    }
  }
  // rmdir itself refuses a folder that something has entered since it was looked at.
  if (::rmdir(path.c_str()) != 0) {
    const int error = errno;
    FState->Drop(number);
    reason = TFileMover::Reason(error, path);
    return false;
  }
  TFileMover::SyncFolder(parent);
  if (FState->Settings.Journal != nullptr) FState->Settings.Journal->Complete(number, step);
  return true;
}

bool TFileOperation::Exists(const std::string& path) const {
  return FState->View.Look(path).Present;
}

bool TFileOperation::IsFolder(const std::string& path) const {
  return FState->View.Look(path).Folder;
}

}  // namespace brimsel
