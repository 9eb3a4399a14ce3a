#include "fileops/Undo.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "fileops/FileMover.h"
#include "fileops/Trash.h"

namespace brimsel {

namespace {

// The state of a name, with the birth time of the file on disk when the plan has not changed
// the name.
PathState LookWithBirth(const TPathOverlay& view, const std::string& path) {
  PathState state = view.Look(path);
  FileIdentity disk;
  if (state.Present && state.Identity.Birth == 0 && TFileMover::Identify(path, disk) &&
      disk.Device == state.Identity.Device && disk.Inode == state.Identity.Inode) {
    state.Identity.Birth = disk.Birth;
  }
  return state;
}

bool SameFile(const FileIdentity& identity, const JournalStep& step) {
  return identity.Device == step.Device && identity.Inode == step.Inode &&
         (identity.Birth == 0 || step.Birth == 0 || identity.Birth == step.Birth);
}

FileIdentity IdentityOf(const JournalStep& step) {
  FileIdentity identity;
  identity.Device = step.Device;
  identity.Inode = step.Inode;
  identity.Birth = step.Birth;
  return identity;
}

// Whether the file a step left at `path` is still there (the same file, whatever was written
// into it); otherwise why not.
bool StillThere(const TPathOverlay& view, const std::string& path, const JournalStep& step,
                std::string& reason) {
  const PathState state = LookWithBirth(view, path);
  if (!state.Present) {
    reason = "no longer there: " + path;
    return false;
  }
  if (!SameFile(state.Identity, step)) {
    reason = "changed since: " + path;
    return false;
  }
  return true;
}

// Whether the folder a make-folder step made was removed since and is there made again: another
// folder by inode, born after the one the step made. A later batch that emptied and pruned it,
// then was undone, leaves it so; it is the batch's folder all the same, and undo removes it once
// it is empty. Unknown birth times decide nothing.
bool Remade(const TPathOverlay& view, const JournalStep& step) {
  const PathState state = LookWithBirth(view, step.Destination);
  return state.Present && state.Folder && step.Birth != 0 && state.Identity.Birth > step.Birth;
}

bool NameFree(const TPathOverlay& view, const std::string& path, std::string& reason) {
  if (view.Look(path).Present) {
    reason = "the name is taken: " + path;
    return false;
  }
  const std::string folder = TFileMover::ParentOf(path);
  const PathState parent = view.Look(folder);
  if (!parent.Folder) {
    reason = (parent.Present ? "not a folder: " : "folder is missing: ") + folder;
    return false;
  }
  return true;
}

// Sends a copy (or a file written anew) the batch made to the trash rather than away for good:
// it may have been edited since.
bool TrashCopy(const std::string& path, TPathOverlay& view, bool dryRun, std::string& reason) {
  if (!dryRun) {
    TrashedFile trashed;
    if (!TTrash::Send(path, trashed, reason)) {
      reason = "cannot move the copy to the trash: " + reason;
      return false;
    }
  }
  view.Free(path);
  return true;
}

// Makes a folder that the batch removed again, with the permission bits it had. A folder already
// at its name (an undo cut off after making it) counts as made.
bool RemakeFolder(const JournalStep& step, TPathOverlay& view, bool dryRun, std::string& reason) {
  const PathState at = view.Look(step.Source);
  if (at.Present) {
    if (at.Folder && !at.Link) return true;
    reason = "the name is taken: " + step.Source;
    return false;
  }
  if (!NameFree(view, step.Source, reason)) return false;
  if (!dryRun) {
    const auto mode = static_cast<mode_t>(step.Mode == 0 ? 0777U : step.Mode & 07777U);
    if (::mkdir(step.Source.c_str(), mode) != 0) {
      reason = TFileMover::Reason(errno, step.Source);
      return false;
    }
    // mkdir leaves out what the umask masks; the folder had its own bits.
    if (step.Mode != 0) ::chmod(step.Source.c_str(), mode);
    TFileMover::SyncFolder(TFileMover::ParentOf(step.Source));
  }
  view.Take(step.Source, true, view.NewIdentity());
  return true;
}

}  // namespace

UndoStepResult UndoMadeStep(const JournalStep& step, TPathOverlay& view, bool dryRun) {
  UndoStepResult result;
  result.Step = step;
  std::string& reason = result.Reason;
  const FileIdentity identity = IdentityOf(step);
  switch (step.Action) {
    case JournalStep::Kind::Move:
      if (!StillThere(view, step.Destination, step, reason)) {
        // An undo cut off after moving the file back, before its line: it is back already.
        const PathState source = view.Look(step.Source);
        if (!source.Present || !SameFile(source.Identity, step)) return result;
        break;
      }
      // A case-only rename goes back the same way, through a temporary name.
      if (TFileMover::IsCaseOnlyRename(step.Destination, step.Source)) {
        if (!dryRun && TFileMover::RenameCaseOnly(step.Destination, step.Source, reason) !=
                           TFileMover::Status::Done) {
          return result;
        }
      } else if (!NameFree(view, step.Source, reason)) {
        return result;
      } else if (!dryRun) {
        const TFileMover::Status status =
            TFileMover::MoveNoReplace(step.Destination, step.Source, reason);
        if (status == TFileMover::Status::Occupied) reason = "the name is taken: " + step.Source;
        if (status != TFileMover::Status::Done) return result;
      }
      view.Free(step.Destination);
      view.Take(step.Source, false, identity);
      break;
    case JournalStep::Kind::Copy:
    case JournalStep::Kind::Write:
      if (!StillThere(view, step.Destination, step, reason) ||
          !TrashCopy(step.Destination, view, dryRun, reason)) {
        return result;
      }
      break;
    case JournalStep::Kind::Trash:
      if (!StillThere(view, step.Destination, step, reason) ||
          !NameFree(view, step.Source, reason)) {
        return result;
      }
      if (!dryRun &&
          !TTrash::Restore(TrashedFile{step.Source, step.Destination, step.TrashInfo}, reason)) {
        return result;
      }
      view.Free(step.Destination);
      view.Take(step.Source, false, identity);
      break;
    case JournalStep::Kind::MakeFolder:
      if (!Remade(view, step) && !StillThere(view, step.Destination, step, reason)) return result;
      if (!view.FolderEmpty(step.Destination)) {
        reason = "the folder is not empty: " + step.Destination;
        return result;
      }
      if (!dryRun && ::rmdir(step.Destination.c_str()) != 0) {
        reason = TFileMover::Reason(errno, step.Destination);
        return result;
      }
      view.Free(step.Destination);
      break;
    case JournalStep::Kind::RemoveFolder:
      if (!RemakeFolder(step, view, dryRun, reason)) return result;
      break;
  }
  reason.clear();
  result.Undone = true;
  return result;
}

UndoStepResult UndoNotedStep(JournalStep step, std::int64_t batchTime, TPathOverlay& view,
                             bool dryRun) {
  // A file the step made was born after the batch began (a second's leeway for clocks that
  // tick coarsely); where the file system keeps no birth time, this cannot be told.
  const std::uint64_t since =
      batchTime > 1 ? static_cast<std::uint64_t>(batchTime - 1) * 1000000000U : 0;
  const auto madeByBatch = [since](const PathState& state) {
    return state.Identity.Birth == 0 || state.Identity.Birth >= since;
  };
  const auto made = [&](const FileIdentity& identity) {
    step.Device = identity.Device;
    step.Inode = identity.Inode;
    step.Birth = identity.Birth;
    return UndoMadeStep(step, view, dryRun);
  };
  const PathState at = LookWithBirth(view, step.Destination);
  switch (step.Action) {
    case JournalStep::Kind::Move: {
      // A case-only rename cut off between its two renames: the file is under its hidden
      // temporary name, and goes back to its old one.
      std::string temporary;
      if (!at.Present && !view.Look(step.Source).Present &&
          TFileMover::FindCaseTemporary(TFileMover::ParentOf(step.Source), step.Device, step.Inode,
                                        temporary)) {
        step.Destination = temporary;
        return made(IdentityOf(step));
      }
      if (!at.Present || at.Folder) break;
      // Renamed: the file at the destination is the source's.
      if (at.Identity.Device == step.Device && at.Identity.Inode == step.Inode) {
        return made(at.Identity);
      }
      // A link taken into another folder is a new link there; the old one goes once it is made.
      if (at.Link && madeByBatch(at)) {
        const PathState source = view.Look(step.Source);
        if (!source.Present) return made(at.Identity);
        if (source.Link && source.Identity.Device == step.Device &&
            source.Identity.Inode == step.Inode) {
          // Cut off between the new link and the removal of the old one: the new link goes.
          UndoStepResult result;
          result.Step = step;
          result.Undone = TrashCopy(step.Destination, view, dryRun, result.Reason);
          return result;
        }
      }
      // Across file systems the destination is a new file; the source goes once it is complete.
      if (at.Identity.Device == step.Device || !madeByBatch(at)) break;
      const PathState source = view.Look(step.Source);
      if (!source.Present) return made(at.Identity);
      if (source.Identity.Device == step.Device && source.Identity.Inode == step.Inode &&
          source.Identity.Size == at.Identity.Size) {
        // Cut off between the copy and the removal of the source: the copy goes.
        UndoStepResult result;
        result.Step = step;
        result.Undone = TrashCopy(step.Destination, view, dryRun, result.Reason);
        return result;
      }
      break;
    }
    case JournalStep::Kind::Copy: {
      // A copy takes its final name only once complete, so a copy there is a whole one. A link's
      // copy is a new link, whose target may be written differently.
      const PathState source = view.Look(step.Source);
      if (at.Present && !at.Folder && source.Present && madeByBatch(at) &&
          (at.Identity.Size == source.Identity.Size || (at.Link && source.Link)) &&
          !(at.Identity.Device == source.Identity.Device &&
            at.Identity.Inode == source.Identity.Inode)) {
        return made(at.Identity);
      }
      break;
    }
    case JournalStep::Kind::Trash: {
      const PathState source = view.Look(step.Source);
      if (source.Present && source.Identity.Device == step.Device &&
          source.Identity.Inode == step.Inode) {
        // Still at its name: not trashed. A second name that a replace cut off before its
        // rename gave it in the trash goes; the file keeps its own.
        TrashedFile kept;
        if (!dryRun && TTrash::Find(step.Source, step.Device, step.Inode, kept)) {
          ::unlink(kept.File.c_str());
          ::unlink(kept.Info.c_str());
        }
        break;
      }
      TrashedFile trashed;
      if (TTrash::Find(step.Source, step.Device, step.Inode, trashed)) {
        step.Destination = trashed.File;
        step.TrashInfo = trashed.Info;
        return made(IdentityOf(step));
      }
      break;
    }
    case JournalStep::Kind::MakeFolder:
      if (at.Present && at.Folder && madeByBatch(at)) return made(at.Identity);
      break;
    case JournalStep::Kind::Write:
      // A replace notes the file it replaces, which stays at the name until the new one takes
      // it in one rename: still there, the write was not made.
      if (at.Present && step.Inode != 0 && at.Identity.Device == step.Device &&
          at.Identity.Inode == step.Inode) {
        break;
      }
      // Otherwise the file it replaced went to the trash first; a file at the name born since is
      // the one written (it takes the name only once complete).
      if (at.Present && !at.Folder && madeByBatch(at)) return made(at.Identity);
      break;
    case JournalStep::Kind::RemoveFolder:
      // Removed when its name is free now: it is made again.
      if (!view.Look(step.Source).Present) return UndoMadeStep(step, view, dryRun);
      break;
  }
  UndoStepResult result;
  result.Step = step;
  result.Undone = true;
  result.NotMade = true;
  return result;
}

}  // namespace brimsel
