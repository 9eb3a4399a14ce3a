#include "fileops/FileOperation.h"

#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <utility>

#include "fileops/FileMover.h"
#include "fileops/Journal.h"
#include "fileops/PathOverlay.h"
#include "fileops/Trash.h"

namespace brimsel {

namespace {

// File names on Linux file systems hold at most 255 bytes; a numbered name keeps within them.
constexpr std::size_t kMaxName = 255;
// The highest number tried for "name (N).ext".
constexpr unsigned kMaxNumber = 9999;
// How often another program may take a free name just before this one does, before giving up.
constexpr int kMaxRaces = 16;

enum class Choice { Skip, Replace, Number };

// "dir/Artist - Title.mp3" numbered 2 is "dir/Artist - Title (2).mp3".
std::string Numbered(const std::string& destination, unsigned number) {
  const std::size_t slash = destination.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  return destination.substr(0, nameStart) +
         TFileMover::InsertBeforeExtension(std::string_view(destination).substr(nameStart),
                                           " (" + std::to_string(number) + ")", kMaxName);
}

}  // namespace

struct TFileOperation::State {
  explicit State(FileOpSettings given) : Settings(std::move(given)) {}

  FileOpSettings Settings;
  // ReplaceAll or SkipAll, once the callback has said so.
  std::optional<ConflictAnswer> Standing;
  // The disk as the batch sees it; names change in it only in a dry run.
  TPathOverlay View;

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

  // `known` is the identity of the file now at `destination` when the caller knows it already.
  bool Record(JournalStep::Kind kind, const std::string& source, const std::string& destination,
              const std::string& trashInfo = {}, const FileIdentity* known = nullptr) {
    if (Settings.Journal == nullptr) return true;
    JournalStep step;
    step.Action = kind;
    step.Source = source;
    step.Destination = destination;
    step.TrashInfo = trashInfo;
    FileIdentity identity;
    if (known != nullptr) {
      identity = *known;
    } else {
      TFileMover::Identify(destination, identity);
    }
    step.Device = identity.Device;
    step.Inode = identity.Inode;
    step.Size = identity.Size;
    return Settings.Journal->Record(step);
  }

  // Sends the file at `occupied` to the trash so that its name is free.
  bool ClearName(const std::string& occupied, std::string& reason) {
    if (Settings.DryRun) {
      View.Free(occupied);
      return true;
    }
    TrashedFile trashed;
    if (!TTrash::Send(occupied, trashed, reason)) return false;
    if (!Record(JournalStep::Kind::Trash, occupied, trashed.File, trashed.Info)) {
      reason = "not recorded in the journal";
    }
    return true;
  }

  FileOpResult Transfer(const std::string& source, const std::string& destination, bool copy);
};

FileOpResult TFileOperation::State::Transfer(const std::string& source,
                                             const std::string& destination, bool copy) {
  FileOpResult result;
  result.Destination = destination;
  const auto stop = [&result](FileOpOutcome outcome, std::string reason) {
    result.Outcome = outcome;
    result.Reason = std::move(reason);
    return result;
  };

  // The same checks in a real and a dry run, so that both give the same answers.
  const PathState from = View.Look(source);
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
          if (++number > kMaxNumber) return stop(FileOpOutcome::Failed, "no free numbered name");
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
    const TFileMover::Status status =
        copy ? TFileMover::CopyNoReplace(source, candidate, reason)
             : TFileMover::MoveNoReplace(source, candidate, reason, from.Identity.Device);
    switch (status) {
      case TFileMover::Status::Done:
        // A move within one file system is a rename: the file keeps its device and inode.
        if (!Record(copy ? JournalStep::Kind::Copy : JournalStep::Kind::Move, source, candidate, {},
                    !copy && target.Identity.Device == from.Identity.Device ? &from.Identity
                                                                            : nullptr)) {
          warning = "not recorded in the journal";
        }
        // Done, but the journal could not take the step: say so, since undo will not know it.
        return stop(FileOpOutcome::Done, warning);
      case TFileMover::Status::Occupied:
        if (renameFirst) {
          renameFirst = false;
          continue;
        }
        // Another program took the name just now: meet it as a conflict again.
        if (++races > kMaxRaces)
          return stop(FileOpOutcome::Failed, "destination keeps being taken");
        continue;
      case TFileMover::Status::CrossDevice:
      case TFileMover::Status::Failed:
        return stop(FileOpOutcome::Failed, reason);
    }
  }
}

TFileOperation::TFileOperation(FileOpSettings settings)
    : FState(std::make_unique<State>(std::move(settings))) {}

// The batch ends with its journal lines on the disk.
TFileOperation::~TFileOperation() {
  if (FState->Settings.Journal != nullptr) FState->Settings.Journal->Sync();
}

FileOpResult TFileOperation::Move(const std::string& source, const std::string& destination) {
  return FState->Transfer(source, destination, false);
}

FileOpResult TFileOperation::Copy(const std::string& source, const std::string& destination) {
  return FState->Transfer(source, destination, true);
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
  if (::mkdir(path.c_str(), 0777) != 0) {
    const int error = errno;
    // Another program may have made it just now; a folder is what was asked for.
    if (error == EEXIST && view.Look(path).Folder) return true;
    reason = TFileMover::Reason(error, path);
    return false;
  }
  TFileMover::SyncFolder(parent);
  // The folder exists either way; a journal that cannot take the step only costs its undo.
  FState->Record(JournalStep::Kind::MakeFolder, {}, path);
  return true;
}

bool TFileOperation::Exists(const std::string& path) const {
  return FState->View.Look(path).Present;
}

bool TFileOperation::IsFolder(const std::string& path) const {
  return FState->View.Look(path).Folder;
}

}  // namespace brimsel
